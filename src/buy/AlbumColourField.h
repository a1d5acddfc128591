#pragma once

#include "model/AlbumColour.h"

#include <QPushButton>
#include <QUuid>

#include <optional>
#include <vector>

class ImageCache;
class QFrame;
class QScrollArea;

// The album panel's colour chooser: the chosen colour as a small swatch with
// its name; a click opens a popover with every offered colour as a round
// swatch, grouped by material. Choosing a swatch sets the selection and closes
// the popover.
class AlbumColourField : public QPushButton
{
    Q_OBJECT
public:
    // The textures come through cache.
    AlbumColourField(ImageCache &cache, QString swatchesFolder, QWidget *parent = nullptr);

    void setColours(const std::vector<AlbumColour> &colours, const std::optional<QUuid> &selection);
    std::optional<QUuid> selection() const { return m_selection; }
    bool isOpen() const;
    // Shows the popover (always opens, never toggles).
    void open();

    // One swatch picture: the texture filling the shape, else the hex colour.
    static QPixmap swatch(ImageCache &cache, const AlbumColour &colour, const QString &swatchesFolder, int size, double radius,
        qreal devicePixelRatio);

signals:
    void selectionChosen(const QUuid &id);

private:
    void refresh();
    void fillPopover();

    ImageCache &m_cache;
    QString m_swatchesFolder;
    std::vector<AlbumColour> m_colours;
    std::optional<QUuid> m_selection;
    QFrame *m_popover = nullptr;
    QScrollArea *m_scroll = nullptr;
};
