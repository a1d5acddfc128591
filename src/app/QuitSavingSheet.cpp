/*
 * Builds the quit-wait sheet: a headline, a wrapped secondary detail line, and one right-aligned
 * Quit Anyway button, in a window-modal dialog 380 wide. The button's click is passed on as
 * quitAnywayRequested, and reject is overridden to do nothing.
 */
#include "QuitSavingSheet.h"

#include "platform/SheetWork.h"
#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QuitSavingSheet::QuitSavingSheet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("quitSavingSheet"));
    setWindowTitle(QStringLiteral("Kestova"));
    setWindowModality(Qt::WindowModal);
    // Marked staysUp; the menu keys read this mark and let no command through while this sheet is
    // open.
    sheetwork::setOnClose(*this, sheetwork::OnClose::staysUp);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    QLabel *message = textstyle::plainLabel(messageText, textstyle::Style::headline, this);
    message->setObjectName(QStringLiteral("messageLabel"));
    QLabel *detail = textstyle::plainLabel(detailText, textstyle::Style::callout, this);
    detail->setObjectName(QStringLiteral("detailLabel"));
    detail->setWordWrap(true);
    textstyle::setRole(detail, textstyle::Role::secondary);
    column->addWidget(message);
    column->addWidget(detail);
    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *quitAnyway = new QPushButton(quitAnywayText, this);
    quitAnyway->setObjectName(QStringLiteral("quitAnywayButton"));
    // Not auto-default, so Return pressed in the sheet does not quit at once and risk the newest
    // changes.
    quitAnyway->setAutoDefault(false);
    buttons->addWidget(quitAnyway);
    column->addLayout(buttons);
    setFixedWidth(380);
    connect(quitAnyway, &QPushButton::clicked, this, &QuitSavingSheet::quitAnywayRequested);
}

void QuitSavingSheet::reject()
{
    // Only the saves landing, or Quit Anyway, end the wait.
}
