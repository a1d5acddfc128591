/*
 * Shows, beneath the cards, whether the order folder can be made. It has a status icon and text, a
 * progress bar while a run is going, and the Make button, which calls the controller's runMake.
 * refresh reads running and canMake from the MakeController and picks one of three states:
 * copying, ready, or blocked with the controller's message. The controller's progressChanged
 * signal updates only the bar. The icon and bar are never shown together, because refresh sets one
 * visible exactly when the other is hidden.
 */
#include "MakeReadinessRow.h"

#include "ElidedLabel.h"
#include "MakeButton.h"
#include "MakeController.h"
#include "MakeStyle.h"

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

MakeReadinessRow::MakeReadinessRow(MakeController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    row->addWidget(m_icon);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(90, 8);
    row->addWidget(m_progress);
    m_status = new ElidedLabel(Qt::ElideRight, this);
    m_status->setFont(textstyle::font(textstyle::Style::callout));
    row->addWidget(m_status, 1);
    m_button = new MakeButton(this);
    m_button->setObjectName(QStringLiteral("makeButton"));
    row->addWidget(m_button);

    connect(m_button, &MakeButton::clicked, &controller, &MakeController::runMake);
    connect(&controller, &MakeController::progressChanged, this, &MakeReadinessRow::showProgress);
    // The constructor runs refresh once so the row is correct before any change arrives; later
    // calls come from the owner.
    refresh();
}

void MakeReadinessRow::showProgress()
{
    // Busy until the copy count is known, then how many are done.
    m_progress->setRange(0, m_controller.progressTotal());
    m_progress->setValue(m_controller.progressDone());
}

void MakeReadinessRow::refresh()
{
    const bool running = m_controller.running();
    const bool canMake = m_controller.canMake();
    // Whether the button is enabled follows canMake alone, so any rule against starting a second
    // run while one is going lives in the controller.
    m_button->setEnabled(canMake);
    m_progress->setVisible(running);
    m_icon->setVisible(!running);
    if (running) {
        // The bar is brought up to date right away instead of waiting for the next
        // progressChanged.
        showProgress();
        m_status->setText(QStringLiteral("Copying…"));
        textstyle::setTextColour(m_status, textstyle::secondary(this));
        return;
    }
    if (canMake) {
        m_icon->setPixmap(
            symbolicons::symbolPixmap(QStringLiteral("checkmark.circle.fill"), makestyle::green(), 15, devicePixelRatioF()));
        m_status->setText(QStringLiteral("Ready to create this folder"));
        textstyle::setTextColour(m_status, textstyle::secondary(this));
    } else {
        m_icon->setPixmap(
            symbolicons::symbolPixmap(QStringLiteral("info.circle"), textstyle::tertiary(this), 15, devicePixelRatioF()));
        // A blocked state shows the controller's reason in tertiary colour with an info icon,
        // quieter than the green check of the ready state.
        m_status->setText(m_controller.blockingMessage());
        textstyle::setTextColour(m_status, textstyle::tertiary(this));
    }
}

QString MakeReadinessRow::statusText() const
{
    return m_status->text();
}
