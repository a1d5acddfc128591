/*
 * Fills the "Source folder" card with one of two stacked views, chosen by whether the controller
 * reports a source folder. The found view shows the path, a "Change…" button and a badge with the
 * result of the source check. The not-found view explains that the originals are missing and
 * offers a Locate button. Both buttons call the controller's locateOriginals. refresh switches
 * views and, when a folder exists, rewrites the path and badge; the constructor calls it once.
 */
#include "MakeSourcePanel.h"

#include "CapsuleLabel.h"
#include "ElidedLabel.h"
#include "MakeController.h"
#include "MakeStyle.h"
#include "MakeTexts.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MakeSourcePanel::MakeSourcePanel(MakeController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_found = new QWidget(this);
    m_found->setObjectName(QStringLiteral("foundView"));
    auto *foundColumn = new QVBoxLayout(m_found);
    foundColumn->setContentsMargins(0, 0, 0, 0);
    foundColumn->setSpacing(14);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *folderIcon = new QLabel(m_found);
    folderIcon->setPixmap(symbolicons::symbolPixmap(QStringLiteral("folder.fill"), palette::coral(), 16, devicePixelRatioF()));
    row->addWidget(folderIcon);
    // Middle elision keeps the start of the path and the folder's own name visible in a narrow
    // card.
    m_path = new ElidedLabel(Qt::ElideMiddle, m_found);
    m_path->setObjectName(QStringLiteral("pathLabel"));
    m_path->setFont(textstyle::font(textstyle::Style::callout));
    row->addWidget(m_path, 1);
    m_change = new QPushButton(QStringLiteral("Change…"), m_found);
    m_change->setObjectName(QStringLiteral("changeButton"));
    row->addWidget(m_change);
    foundColumn->addLayout(row);
    QFont badgeFont = textstyle::font(textstyle::Style::caption);
    badgeFont.setWeight(QFont::Medium);
    m_badge = new CapsuleLabel(badgeFont, 10, 5, m_found);
    m_badge->setObjectName(QStringLiteral("badge"));
    // Left alignment keeps the badge at its text width instead of stretching it across the column.
    foundColumn->addWidget(m_badge, 0, Qt::AlignLeft);
    stack->addWidget(m_found);

    m_notFound = new QWidget(this);
    auto *notFoundColumn = new QVBoxLayout(m_notFound);
    notFoundColumn->setContentsMargins(0, 0, 0, 0);
    notFoundColumn->setSpacing(14);
    auto *missing = textstyle::plainLabel(
        QStringLiteral("The original files aren't where they were imported from."), textstyle::Style::callout, m_notFound);
    textstyle::setTextColour(missing, textstyle::secondary(this));
    missing->setWordWrap(true);
    notFoundColumn->addWidget(missing);
    // The magnifying-glass icon takes the palette's button-text colour as it is at construction.
    m_locate
        = new QPushButton(symbolicons::symbolIcon(QStringLiteral("magnifyingglass"), palette().color(QPalette::ButtonText), 14),
            QStringLiteral("Locate original images…"), m_notFound);
    m_locate->setObjectName(QStringLiteral("locateButton"));
    notFoundColumn->addWidget(m_locate, 0, Qt::AlignLeft);
    stack->addWidget(m_notFound);

    connect(m_change, &QPushButton::clicked, &controller, &MakeController::locateOriginals);
    connect(m_locate, &QPushButton::clicked, &controller, &MakeController::locateOriginals);
    refresh();
}

void MakeSourcePanel::refresh()
{
    const std::optional<QString> source = m_controller.sourceFolder();
    m_found->setVisible(source.has_value());
    m_notFound->setVisible(!source.has_value());
    // With no source folder the found view is hidden, and its path and badge keep their last texts
    // until a folder appears again.
    if (!source)
        return;
    m_path->setText(*source);
    const std::optional<makeplan::SourceCheck> check = m_controller.sourceCheck();
    // Verified needs at least one ordered image and every one of them found. For example, 5 of 5
    // gives green, 4 of 5 gives orange, and 0 of 0 also gives orange.
    const bool verified = makeplan::isVerified(check);
    const QColor colour = verified ? makestyle::green() : makestyle::orange();
    QColor fill = colour;
    // The badge background is the badge colour at 12 % opacity.
    fill.setAlphaF(0.12f);
    // When there is a folder but no check, the badge text is built from a default check of zero
    // found of zero, with verified false.
    m_badge->setText(maketexts::sourceBadge(check.value_or(makeplan::SourceCheck {}), verified));
    m_badge->setSymbol(verified ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill"));
    m_badge->setColours(colour, fill);
}
