/*
 * Detects and decodes HEIF pictures with libheif. isHeifFile reads up to the first 64 bytes of a
 * regular file and passes them to isHeifHead, which uses libheif's file-type check. decodeHeif
 * reads the whole file into memory itself and refuses files over kMaxHeifFileBytes. libheif then
 * parses that buffer, and the declared size is checked against maxPixels before decoding. The
 * result is a QImage that borrows libheif's decoded plane.
 */
#include "HeifDecode.h"

#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <memory>

#include <libheif/heif.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One deleter with an overload for each libheif type. HeifPtr<T> therefore frees each object with
// its matching libheif call on every early return.
struct HeifDeleter
{
    void operator()(heif_context *p) const { heif_context_free(p); }
    void operator()(const heif_image_handle *p) const { heif_image_handle_release(p); }
    void operator()(const heif_image *p) const { heif_image_release(p); }
    void operator()(heif_decoding_options *p) const { heif_decoding_options_free(p); }
};
template <typename T> using HeifPtr = std::unique_ptr<T, HeifDeleter>;

QString heifMessage(const heif_error &e)
{
    // libheif may leave message null, so a fixed text keeps the failure readable.
    return QString::fromUtf8(e.message ? e.message : "unknown error");
}

} // namespace

namespace heifdecode {

bool isHeifFile(const QString &path)
{
    const Result<int> opened = regularfile::openRegularFile(path);
    if (!opened)
        return false;
    // A short file gives fewer bytes. A failed read (-1) or an empty file (0) makes the answer
    // false.
    char head[64];
    const ssize_t n = ::read(*opened, head, sizeof head);
    ::close(*opened);
    return n > 0 && isHeifHead(QByteArray(head, int(n)));
}

bool isHeifHead(const QByteArray &head)
{
    // Fewer than 12 bytes is always no, without asking libheif. Only a type libheif reports as
    // supported counts as yes.
    return head.size() >= 12
        && heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))
        == heif_filetype_yes_supported;
}

Result<QImage> decodeHeif(const QString &path, qint64 maxPixels)
{
    // The whole file is read first, from a regular file only and up to a bound,
    // so libheif never opens anything itself.
    const Result<int> opened = regularfile::openRegularFile(path);
    if (!opened)
        return Failure { opened.error() };
    QByteArray bytes;
    {
        struct stat info = {};
        // When fstat fails, the buffer starts empty and nothing is read. libheif then gets zero
        // bytes and the parse below fails.
        const bool sized = ::fstat(*opened, &info) == 0;
        if (sized && info.st_size > kMaxHeifFileBytes) {
            ::close(*opened);
            return Failure { QStringLiteral("the file is too large for a HEIF picture") };
        }
        bytes.resize(sized ? qsizetype(info.st_size) : 0);
        qsizetype got = 0;
        // Fills the buffer, retrying on EINTR. An error or end of file stops early, and truncate
        // keeps only what arrived: a file that shrank to 10 bytes after fstat leaves a 10-byte
        // buffer.
        while (got < bytes.size()) {
            const ssize_t n = ::read(*opened, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        ::close(*opened);
        bytes.truncate(got);
    }

    const HeifPtr<heif_context> context(heif_context_alloc());
    if (!context)
        return Failure { QStringLiteral("out of memory") };
    // libheif refuses a larger picture before allocating it; the declared
    // size is checked against maxPixels below as well.
    heif_context_set_maximum_image_size_limit(context.get(), kMaxHeifSide);
    // libheif reads straight from bytes without copying. bytes is declared before context, so it
    // is destroyed after it.
    heif_error e = heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    if (e.code != heif_error_Ok)
        return Failure { QStringLiteral("not a readable HEIF file: ") + heifMessage(e) };

    heif_image_handle *rawHandle = nullptr;
    e = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    // Wrapped at once so the handle is released on every path below, including when the call
    // reported an error.
    const HeifPtr<const heif_image_handle> handle(rawHandle);
    if (e.code != heif_error_Ok || !handle)
        return Failure { QStringLiteral("no picture in the HEIF file: ") + heifMessage(e) };

    // Widened to qint64 before multiplying, so the product of two int sides cannot overflow.
    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0)
        return Failure { QStringLiteral("the HEIF picture has no size") };
    if (width * height > maxPixels)
        return Failure { QStringLiteral("the picture is too large (%1 × %2 pixels)").arg(width).arg(height) };

    const HeifPtr<heif_decoding_options> options(heif_decoding_options_alloc());
    heif_image *rawImage = nullptr;
    e = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get());
    if (e.code != heif_error_Ok || !rawImage) {
        heif_image_release(rawImage);
        return Failure { QStringLiteral("the HEIF picture could not be decoded: ") + heifMessage(e) };
    }

    int stride = 0;
    uint8_t *pixels = heif_image_get_plane(rawImage, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(rawImage, heif_channel_interleaved);
    const int h = heif_image_get_height(rawImage, heif_channel_interleaved);
    // The decoded plane's own size is checked again rather than relying on the handle's declared
    // one.
    if (!pixels || w <= 0 || h <= 0 || qint64(w) * h > maxPixels) {
        heif_image_release(rawImage);
        return Failure { QStringLiteral("the HEIF picture could not be decoded") };
    }
    // The picture keeps libheif's plane (no copy of the whole picture) and
    // gives it back when the last copy of the image goes.
    return QImage(
        pixels, w, h, stride, QImage::Format_RGBA8888, [](void *image) { heif_image_release(static_cast<heif_image *>(image)); },
        rawImage);
}

} // namespace heifdecode
