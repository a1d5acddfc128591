/*
 * Builds test pictures and saves them as HEIC through libheif's HEVC encoder. writeHeic turns the
 * picture into packed 8-bit RGB, copies it row by row into a libheif image plane, encodes that
 * image into a context, and writes the context to the file. Each libheif handle is owned by a
 * unique_ptr with HeifDeleter, so every early return releases what was allocated so far.
 * quadrantPicture paints four flat-coloured quadrants, so a decoder can be checked by sampling one
 * pixel inside each.
 */
#include "HeicFixtures.h"

#include <QFile>
#include <QPainter>

#include <cstring>
#include <memory>

#include <libheif/heif.h>

namespace {

// Overloaded call operators let one deleter type release all three libheif handle kinds, each with
// its own free or release function.
struct HeifDeleter
{
    void operator()(heif_context *p) const { heif_context_free(p); }
    void operator()(heif_image *p) const { heif_image_release(p); }
    void operator()(heif_encoder *p) const { heif_encoder_release(p); }
};

} // namespace

bool writeHeic(const QImage &image, const QString &path, int quality)
{
    // RGB888 holds three bytes per pixel, matching the interleaved RGB chroma asked for below, so
    // each row copies as exactly width*3 bytes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::unique_ptr<heif_context, HeifDeleter> context(heif_context_alloc());
    heif_encoder *rawEncoder = nullptr;
    // A libheif built without an HEVC encoder fails here; the context is still freed by its owner.
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code != heif_error_Ok)
        return false;
    std::unique_ptr<heif_encoder, HeifDeleter> encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), quality);

    heif_image *rawImage = nullptr;
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage).code
        != heif_error_Ok)
        return false;
    std::unique_ptr<heif_image, HeifDeleter> picture(rawImage);
    if (heif_image_add_plane(picture.get(), heif_channel_interleaved, rgb.width(), rgb.height(), 8).code != heif_error_Ok)
        return false;
    int stride = 0;
    // The plane's stride can exceed width*3 because of row padding, and QImage rows can be padded
    // too, so each row is copied on its own to offset y*stride instead of in one block.
    uint8_t *plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), std::size_t(rgb.width()) * 3);

    if (heif_context_encode_image(context.get(), picture.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok)
        return false;
    return heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()).code == heif_error_Ok;
}

QImage quadrantPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // Integer halves let the rectangles tile the image with no gap: for width 129 the left column
    // is 64 wide and the right one 129-64 = 65.
    const int w = width / 2;
    const int h = height / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, width - w, h, Qt::green);
    painter.fillRect(0, h, w, height - h, Qt::blue);
    painter.fillRect(w, h, width - w, height - h, Qt::white);
    return image;
}
