/*
 * Hosts one content view at a time. replace hands the old view to deferred deletion and adds the
 * new one to a layout with no margins. paintEvent draws the window colour with a fading coral band
 * at the top.
 */
#include "DetailPane.h"

#include "platform/DeleteWhenIdle.h"
#include "platform/ShellStyle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

DetailPane::DetailPane(const QColor &coral, QWidget *parent)
    : QWidget(parent)
    , m_coral(coral)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

DetailPane::~DetailPane()
{
    // A view whose deferred deletion has already run reads as null here, and deleting null does
    // nothing.
    for (const QPointer<QWidget> &view : std::as_const(m_retired))
        delete view.data();
}

void DetailPane::replace(const QString &key, QWidget *content)
{
    // Drops entries whose views are already gone, so the list does not grow with each switch.
    m_retired.removeAll(nullptr);
    if (m_content)
        m_retired.append(m_content);
    deletewhenidle::deleteWhenIdle(m_content);
    m_key = key;
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_layout->addWidget(m_content);
        m_content->show();
    }
}

void DetailPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QLinearGradient glow(0, 0, 0, glowHeight);
    // The alpha falls from 0.1 at the top to 0 at glowHeight, 320 pixels down.
    glow.setColorAt(0.0, shellstyle::withAlpha(m_coral, 0.1));
    glow.setColorAt(1.0, shellstyle::withAlpha(m_coral, 0.0));
    painter.fillRect(QRectF(0, 0, width(), glowHeight), glow);
}
