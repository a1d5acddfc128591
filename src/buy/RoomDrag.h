#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

// The product's displacement on the room photo from the pane's centre, in
// pane points, moved by drags. The offset is not limited.
class RoomDrag
{
public:
    QSizeF offset() const { return m_offset; }
    // Choosing a room, or leaving the room view, recentres the product.
    void recentre() { m_offset = QSizeF(0, 0); }
    void changed(const QPointF &translation)
    {
        if (!m_base)
            m_base = m_offset;
        m_offset = *m_base + QSizeF(translation.x(), translation.y());
    }
    void ended() { m_base.reset(); }

private:
    QSizeF m_offset { 0, 0 };
    std::optional<QSizeF> m_base;
};
