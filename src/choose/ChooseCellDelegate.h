#pragma once

#include <QSize>
#include <QStyledItemDelegate>

class ChooseGridModel;
class ThumbnailLoader;

// Draws one cell of the Choose grid: the photo's thumbnail cell in a rounded
// square, the accent outline and the numbered badge of a selected photo, and
// the file name below, truncated in the middle.
class ChooseCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int radius = 8;
    static constexpr int outlineWidth = 3;
    static constexpr int badgeSize = 22;
    static constexpr int badgeInset = 6;
    static constexpr int nameGap = 4;

    ChooseCellDelegate(ChooseGridModel &model, ThumbnailLoader &thumbnails, QObject *parent = nullptr);

    // The square's side; the grid sets it from its width.
    void setSide(int side) { m_side = side; }
    int side() const { return m_side; }
    // The side plus the file name's line.
    QSize cellSize() const;
    // The file name's line: tall enough for every glyph of the name, the
    // underscore too, which some fonts draw below their descent.
    static int nameLineHeight(const QFontMetrics &metrics);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ChooseGridModel &m_model;
    ThumbnailLoader &m_thumbnails;
    int m_side = 170;
};
