#pragma once

#include "model/AlbumColour.h"

#include <QImage>
#include <QPushButton>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

class PictureLoader;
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
    // The textures are read by pictures, at the size of the swatches, off the
    // main thread: a swatch shows its hex colour until its texture arrives.
    // pictures must outlive the field.
    AlbumColourField(PictureLoader &pictures, QString swatchesFolder, QWidget *parent = nullptr);

    void setColours(const std::vector<AlbumColour> &colours, const std::optional<QUuid> &selection);
    std::optional<QUuid> selection() const { return m_selection; }
    bool isOpen() const;
    // Shows the popover (always opens, never toggles).
    void open();

    // One swatch picture: the texture filling the shape, else (a null
    // texture) the hex colour.
    static QPixmap swatch(const QImage &texture, const AlbumColour &colour, int size, double radius, qreal devicePixelRatio);

signals:
    void selectionChosen(const QUuid &id);

private:
    void refresh();
    void fillPopover();
    // Runs show with the colour's texture read at size points (context
    // living), unless the colour has none.
    void readTexture(const AlbumColour &colour, int size, QObject *context, std::function<void(const QImage &)> show);

    PictureLoader &m_pictures;
    QString m_swatchesFolder;
    std::vector<AlbumColour> m_colours;
    std::optional<QUuid> m_selection;
    QFrame *m_popover = nullptr;
    QScrollArea *m_scroll = nullptr;
    // Counts the closed field's swatches: an answer for an earlier one is stale.
    int m_shownSwatch = 0;
    // The closed field's texture, once read, and its file.
    QString m_texturePath;
    QImage m_texture;
};
