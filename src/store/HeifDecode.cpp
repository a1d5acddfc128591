#include "HeifDecode.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace {

struct HeifDeleter
{
    void operator()(heif_context *p) const { heif_context_free(p); }
    void operator()(const heif_image_handle *p) const { heif_image_handle_release(p); }
    void operator()(const heif_image *p) const { heif_image_release(p); }
    void operator()(heif_decoding_options *p) const { heif_decoding_options_free(p); }
};
template <typename T> using HeifPtr = std::unique_ptr<T, HeifDeleter>;

QImage fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

QString heifMessage(const heif_error &e)
{
    return QString::fromUtf8(e.message ? e.message : "unknown error");
}

} // namespace

bool isHeifFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64);
    if (head.size() < 12)
        return false;
    return heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))
           == heif_filetype_yes_supported;
}

QImage decodeHeif(const QString &path, QString *error, qint64 maxPixels)
{
    const HeifPtr<heif_context> context(heif_context_alloc());
    if (!context)
        return fail(error, QStringLiteral("out of memory"));
    const QByteArray file = QFile::encodeName(path);
    heif_error e = heif_context_read_from_file(context.get(), file.constData(), nullptr);
    if (e.code != heif_error_Ok)
        return fail(error, QStringLiteral("not a readable HEIF file: ") + heifMessage(e));

    heif_image_handle *rawHandle = nullptr;
    e = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    const HeifPtr<const heif_image_handle> handle(rawHandle);
    if (e.code != heif_error_Ok || !handle)
        return fail(error, QStringLiteral("no picture in the HEIF file: ") + heifMessage(e));

    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0)
        return fail(error, QStringLiteral("the HEIF picture has no size"));
    if (width * height > maxPixels)
        return fail(error, QStringLiteral("the picture is too large (%1 × %2 pixels)").arg(width).arg(height));

    const HeifPtr<heif_decoding_options> options(heif_decoding_options_alloc());
    heif_image *rawImage = nullptr;
    e = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get());
    const HeifPtr<const heif_image> image(rawImage);
    if (e.code != heif_error_Ok || !image)
        return fail(error, QStringLiteral("the HEIF picture could not be decoded: ") + heifMessage(e));

    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || w <= 0 || h <= 0 || qint64(w) * h > maxPixels)
        return fail(error, QStringLiteral("the HEIF picture could not be decoded"));
    // Copied out, since libheif owns the plane.
    QImage out = QImage(pixels, w, h, stride, QImage::Format_RGBA8888).copy();
    if (out.isNull())
        return fail(error, QStringLiteral("out of memory"));
    return out;
}
