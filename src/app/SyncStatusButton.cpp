/*
 * Keeps a SymbolButton in step with the studio sync. refresh maps the sync status to a symbol,
 * colour and tooltip. It runs on construction, on every statusChanged and on each show, and
 * spinning is allowed only while syncing and visible.
 */
#include "SyncStatusButton.h"

#include "HelpTexts.h"

#include "cloud/StudioSync.h"
#include "platform/Palette.h"

#include <QVariantAnimation>

SyncStatusButton::SyncStatusButton(StudioSync &sync, QWidget *parent)
    : SymbolButton(QStringLiteral("icloud"), parent)
    , m_sync(sync)
    , m_spin(new QVariantAnimation(this))
{
    // One turn from 0 to 360 degrees each second, repeated without end (loop count -1). Each value
    // becomes the symbol's rotation.
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setRotation(value.toDouble()); });
    connect(&m_sync, &StudioSync::statusChanged, this, &SyncStatusButton::refresh);
    connect(this, &QAbstractButton::clicked, this, [this] { m_sync.sync(); });
    refresh();
}

void SyncStatusButton::refresh()
{
    const SyncStatus status = m_sync.status();
    switch (status.kind) {
    case SyncStatus::Kind::synced:
        setSymbol(QStringLiteral("checkmark.icloud"));
        setSymbolColour({});
        break;
    case SyncStatus::Kind::error:
        setSymbol(QStringLiteral("exclamationmark.icloud"));
        setSymbolColour(palette::orange());
        break;
    case SyncStatus::Kind::idle:
        setSymbol(QStringLiteral("icloud"));
        setSymbolColour({});
        break;
    case SyncStatus::Kind::syncing:
        setSymbol(QStringLiteral("arrow.triangle.2.circlepath"));
        setSymbolColour(palette().color(QPalette::Highlight));
        break;
    }
    setToolTip(helptexts::syncHelpText(status));
    // During construction the widget is not yet visible, so spinning waits for the refresh in
    // showEvent; hideEvent stops it.
    setSpinning(status.kind == SyncStatus::Kind::syncing && isVisible());
}

void SyncStatusButton::showEvent(QShowEvent *event)
{
    SymbolButton::showEvent(event);
    refresh();
}

void SyncStatusButton::hideEvent(QHideEvent *event)
{
    SymbolButton::hideEvent(event);
    setSpinning(false);
}

void SyncStatusButton::setSpinning(bool spinning)
{
    if (spinning == m_spinning)
        return;
    m_spinning = spinning;
    if (spinning) {
        m_spin->start();
    } else {
        m_spin->stop();
        // Stopping leaves the symbol at its last angle, so the rotation is set back to upright.
        setRotation(0);
    }
}
