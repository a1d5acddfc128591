#include "ImageDecode.h"

#include "HeifDecode.h"
#include "JpegErrorManager.h"
#include "RegularFile.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <jerror.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imagedecode {

QSize fitWithin(QSize size, int maxPixelSize)
{
    if (size.isEmpty() || maxPixelSize <= 0)
        return {};
    const int w = size.width();
    const int h = size.height();
    if (std::max(w, h) <= maxPixelSize)
        return size;
    if (w >= h)
        return { maxPixelSize, std::max(1, int(qRound64(double(h) * maxPixelSize / w))) };
    return { std::max(1, int(qRound64(double(w) * maxPixelSize / h))), maxPixelSize };
}

int exifOrientation(const QByteArray &app1Payload)
{
    static constexpr char exifHeader[] = { 'E', 'x', 'i', 'f', 0, 0 };
    if (app1Payload.size() < 6 + 8 || std::memcmp(app1Payload.constData(), exifHeader, 6) != 0)
        return 1;
    const auto *tiff = reinterpret_cast<const uchar *>(app1Payload.constData()) + 6;
    const qsizetype length = app1Payload.size() - 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return 1;
    auto u16 = [&](qsizetype at) -> quint32 {
        return little ? quint32(tiff[at] | tiff[at + 1] << 8) : quint32(tiff[at] << 8 | tiff[at + 1]);
    };
    auto u32 = [&](qsizetype at) -> quint32 { return little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2)); };
    if (u16(2) != 42)
        return 1;
    const quint32 ifd = u32(4);
    if (ifd > quint32(length - 2))
        return 1;
    const quint32 count = u16(ifd);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = qsizetype(ifd) + 2 + qsizetype(i) * 12;
        if (entry + 12 > length)
            return 1;
        if (u16(entry) == 0x0112) {
            if (u16(entry + 2) != 3) // SHORT
                return 1;
            const quint32 value = u16(entry + 8);
            return (value >= 1 && value <= 8) ? int(value) : 1;
        }
    }
    return 1;
}

PictureFormat pictureFormat(const QByteArray &head)
{
    if (head.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::jpeg;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::png;
    if (heifdecode::isHeifHead(head))
        return PictureFormat::heif;
    return PictureFormat::other;
}

QString unreadablePictureText()
{
    return QStringLiteral("Unsupported image format");
}

QImage applyExifOrientation(QImage image, int orientation)
{
    // Mirror or flip first, then turn; the exact quarter turns copy pixels
    // without resampling.
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

} // namespace imagedecode

namespace {

std::atomic<qint64> s_decodes { 0 };
std::atomic<qint64> s_decodedPixels { 0 };
thread_local imagedecode::DecodeCounts t_decoded;

// Counts one picture the decoder is about to make, of that size.
void noteDecode(QSize decoded)
{
    const qint64 pixels = qint64(decoded.width()) * decoded.height();
    ++s_decodes;
    s_decodedPixels += pixels;
    ++t_decoded.decodes;
    t_decoded.pixels += pixels;
}

[[noreturn]] void jpegFailWith(j_common_ptr cinfo, const char *why)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", why);
    std::longjmp(err->jump, 1);
}

// Called between scans: a progressive file may hold thousands of tiny scans
// that each cost a pass over the whole image.
void jpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        jpegFailWith(cinfo, "Too many progressive scans");
}

// One row of CMYK (Adobe files store it inverted) to RGB32.
void cmykRowToRgb(const uchar *cmyk, QRgb *out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// libjpeg only warns when data is missing or damaged and fills the gap with
// grey; a photo with a grey band is no photo to show a client.
void jpegMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
        jpegerrormanager::jpegFail(cinfo);
    default:
        break;
    }
}

// What a decode that went through left: the image, or nothing when its rows
// went to the consumer.
enum class JpegDecoded { image, streamed };

// An image of `size` in `memory` (kept by the caller from photo to photo), or
// in memory of its own when `reuse` is false; null when the image cannot be
// allocated. Throws std::bad_alloc when `memory` cannot grow.
QImage scratchImage(std::vector<uchar> &memory, QSize size, bool reuse)
{
    if (!reuse)
        return QImage(size, QImage::Format_RGB32);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const std::size_t needed = std::size_t(bytesPerLine) * std::size_t(size.height());
    if (memory.size() < needed)
        memory.resize(needed);
    return QImage(memory.data(), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32);
}

// Hands the decoder's rows to the downscale one at a time, from one row of
// memory (CMYK converted on the way).
struct RowReader
{
    j_decompress_ptr cinfo;
    uchar *row;
    uchar *cmykRow; // null unless the file is CMYK
    int read; // the last row read, -1 before the first
};

const uchar *readRow(void *context, int y)
{
    auto *reader = static_cast<RowReader *>(context);
    while (reader->read < y) {
        JSAMPROW dest = reader->cmykRow ? reader->cmykRow : reader->row;
        jpeg_read_scanlines(reader->cinfo, &dest, 1);
        if (reader->cmykRow)
            cmykRowToRgb(reader->cmykRow, reinterpret_cast<QRgb *>(reader->row), int(reader->cinfo->output_width),
                reader->cinfo->saw_Adobe_marker);
        ++reader->read;
    }
    return reader->row;
}

// Plain C-style decoding between setjmp and longjmp: every object that lives
// across the jump is created before setjmp. A consumer that refuses the rows
// fails it with an empty text: the consumer knows why.
Result<JpegDecoded> decodeJpeg(std::FILE *file, int maxPixelSize, DecodeScratch &scratch, ImageRowConsumer *consumer, QImage &out,
    int &orientation, QByteArray &icc)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    jpeg_progress_mgr progress;
    std::vector<uchar> cmykRow;
    RowReader reader {};
    QColorSpace colorSpace;
    cinfo.err = jpegerrormanager::installJpegErrorManager(err);
    err.pub.emit_message = jpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = QImage();
        return Failure { QString::fromLocal8Bit(err.message) };
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    jpeg_stdio_src(&cinfo, file);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // Refused from the header alone, before the decoder allocates anything
    // for the pixels.
    if (qint64(cinfo.image_width) * qint64(cinfo.image_height) > kMaxDecodePixels)
        jpegFailWith(reinterpret_cast<j_common_ptr>(&cinfo), "Image too large");
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;

    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            orientation = imagedecode::exifOrientation(
                QByteArray::fromRawData(reinterpret_cast<const char *>(m->data), int(m->data_length)));
            break;
        }
    }
    JOCTET *iccData = nullptr;
    unsigned int iccLength = 0;
    if (jpeg_read_icc_profile(&cinfo, &iccData, &iccLength)) {
        icc = QByteArray(reinterpret_cast<const char *>(iccData), int(iccLength));
        std::free(iccData);
    }

    const QSize full(int(cinfo.image_width), int(cinfo.image_height));
    const QSize target = imagedecode::fitWithin(full, maxPixelSize);
    if (!target.isValid()) {
        jpeg_destroy_decompress(&cinfo);
        return Failure { QStringLiteral("Invalid image size") };
    }
    // BGRX is the byte order of QImage::Format_RGB32; CMYK is converted row by row.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    // The smallest DCT scale M/8 whose output (libjpeg rounds up) still
    // covers the target; the smooth scale below does the rest.
    cinfo.scale_denom = 8;
    for (unsigned int m = 1; m <= 8; ++m) {
        cinfo.scale_num = m;
        jpeg_calc_output_dimensions(&cinfo);
        if (int(cinfo.output_width) >= target.width() && int(cinfo.output_height) >= target.height())
            break;
    }
    // Without a scale left after the DCT scaling, rows are decoded straight
    // into the image; otherwise one row at a time straight into the downscale,
    // so the larger decode is never held whole.
    const QSize decoded(int(cinfo.output_width), int(cinfo.output_height));
    const bool streamed = decoded != target;
    // Upright rows scaled after the DCT scaling go straight on to a
    // consumer, through one row of memory.
    const bool toConsumer = consumer && streamed && orientation == 1;
    bool allocated = true;
    try {
        if (toConsumer)
            scratch.scaled.resize(std::size_t(target.width()) * 4);
        else
            out = scratchImage(streamed ? scratch.scaled : scratch.decoded, streamed ? target : decoded, scratch.reuseMemory);
        if (streamed) {
            scratch.decoded.resize(std::size_t(decoded.width()) * 4 + 16);
            imageresample::downscaleStart(scratch.resample, decoded, target);
        }
        if (cmyk)
            cmykRow.resize(std::size_t(decoded.width()) * 4); // one row: within the pixel budget
    } catch (const std::bad_alloc &) {
        allocated = false;
    }
    if (!allocated || (!toConsumer && out.isNull())) {
        jpeg_destroy_decompress(&cinfo);
        out = QImage();
        return Failure { QStringLiteral("Out of memory") };
    }
    if (toConsumer) {
        if (!icc.isEmpty())
            colorSpace = QColorSpace::fromIccProfile(icc);
        if (!consumer->begin(target, colorSpace.isValid() ? colorSpace : QColorSpace())) {
            jpeg_destroy_decompress(&cinfo);
            return Failure {};
        }
    }
    noteDecode(decoded);
    jpeg_start_decompress(&cinfo);
    if (streamed) {
        // libjpeg-turbo writes rows to 16-byte aligned memory with
        // non-temporal stores, which bypass the cache: the downscale reading
        // each row right back would then wait on main memory. A row starting
        // 4 bytes past such a boundary is written through the cache.
        uchar *row = scratch.decoded.data();
        row += (20 - reinterpret_cast<std::uintptr_t>(row) % 16) % 16;
        reader = { &cinfo, row, cmyk ? cmykRow.data() : nullptr, -1 };
        // Every decoded row goes into the downscale, which completes an
        // output row now and then.
        int y = 0;
        for (int r = 0; r < decoded.height(); ++r) {
            uchar *scaled = toConsumer ? scratch.scaled.data() : out.scanLine(std::min(y, target.height() - 1));
            if (!imageresample::downscalePush(scratch.resample, readRow(&reader, r), scaled))
                continue;
            ++y;
            if (toConsumer && !consumer->row(scaled)) {
                jpeg_destroy_decompress(&cinfo);
                return Failure {};
            }
        }
    } else if (cmyk) {
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = int(cinfo.output_scanline);
            JSAMPROW row = cmykRow.data();
            jpeg_read_scanlines(&cinfo, &row, 1);
            cmykRowToRgb(cmykRow.data(), reinterpret_cast<QRgb *>(out.scanLine(y)), out.width(), cinfo.saw_Adobe_marker);
        }
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[4];
        const int batch = std::min(4, int(cinfo.output_height - cinfo.output_scanline));
        for (int i = 0; i < batch; ++i)
            rows[i] = out.scanLine(int(cinfo.output_scanline) + i);
        jpeg_read_scanlines(&cinfo, rows, JDIMENSION(batch));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return toConsumer ? JpegDecoded::streamed : JpegDecoded::image;
}

// A picture decoded whole (or larger than asked), scaled to fit.
QImage scaledWithin(QImage image, int maxPixelSize)
{
    const QSize fitted = imagedecode::fitWithin(image.size(), maxPixelSize);
    if (fitted.isValid() && fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// A PNG, read from the file already open by Qt's own PNG decoder, named
// outright: no image plugin ever decides from the content what a file is.
Result<QImage> decodePng(std::FILE *file, int maxPixelSize)
{
    QFile device;
    if (!device.open(file, QIODevice::ReadOnly, QFile::DontCloseHandle))
        return Failure { device.errorString() };
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > kMaxDecodePixels)
        return Failure { QStringLiteral("Image too large") };
    const QSize target = imagedecode::fitWithin(declared, maxPixelSize);
    if (target.isValid() && target != declared)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return Failure { reader.errorString() };
    // Qt's PNG decoder decodes the whole picture before any scaling.
    noteDecode(declared.isValid() ? declared : image.size());
    // A file whose size could not be told up front is scaled once decoded.
    image = scaledWithin(std::move(image), maxPixelSize);
    // Only pixels and colour profile leave this function.
    QImage clean(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    clean = clean.copy();
    clean.setColorSpace(image.colorSpace());
    return clean;
}

} // namespace

namespace imagedecode {

Result<QImage> decodeImageScaled(const QString &path, int maxPixelSize)
{
    DecodeScratch scratch;
    scratch.reuseMemory = false; // the image outlives the scratch
    return decodeImageScaled(path, maxPixelSize, scratch);
}

} // namespace imagedecode

namespace {

// decodeImageScaled, or with a consumer: its rows handed straight over
// (*streamed set) where the decode allows it.
Result<QImage> decodeImage(
    const QString &path, int maxPixelSize, DecodeScratch &scratch, ImageRowConsumer *consumer, bool *streamed)
{
    if (maxPixelSize <= 0)
        return Failure { QStringLiteral("Invalid maximum size") };

    // Opening never blocks (a FIFO put in the file's place), and only a
    // regular file is read.
    const Result<int> opened = regularfile::openRegularFile(path);
    if (!opened)
        return Failure { opened.error() };
    const int fd = *opened;
    std::FILE *file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return Failure { QString::fromLocal8Bit(std::strerror(errno)) };
    }
    // Read in large pieces (the stream's own buffer would be a few
    // kilobytes, a system call each).
    try {
        scratch.input.resize(64 * 1024);
        std::setvbuf(file, scratch.input.data(), _IOFBF, scratch.input.size());
    } catch (const std::bad_alloc &) {
    }
    char head[64];
    const PictureFormat format = imagedecode::pictureFormat(QByteArray(head, qsizetype(std::fread(head, 1, sizeof head, file))));
    std::rewind(file);
    if (format == PictureFormat::other) {
        std::fclose(file);
        return Failure { imagedecode::unreadablePictureText() };
    }
    if (format == PictureFormat::png) {
        Result<QImage> image = decodePng(file, maxPixelSize);
        std::fclose(file);
        return image;
    }
    if (format == PictureFormat::heif) {
        std::fclose(file);
        // libheif is handed the whole file, read again from a regular file only.
        Result<QImage> image = heifdecode::decodeHeif(path);
        if (!image)
            return image;
        noteDecode(image->size());
        return scaledWithin(std::move(image).value(), maxPixelSize);
    }

    QImage image;
    int orientation = 1;
    QByteArray icc;
    const Result<JpegDecoded> decoded = decodeJpeg(file, maxPixelSize, scratch, consumer, image, orientation, icc);
    std::fclose(file);
    if (!decoded)
        return Failure { decoded.error() };
    if (*decoded == JpegDecoded::streamed) {
        *streamed = true;
        return QImage();
    }

    image = imagedecode::applyExifOrientation(std::move(image), orientation);
    if (!icc.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(icc);
        if (space.isValid())
            image.setColorSpace(space);
    }
    return image;
}

} // namespace

namespace imagedecode {

Result<QImage> decodeImageScaled(const QString &path, int maxPixelSize, DecodeScratch &scratch)
{
    bool streamed = false;
    return decodeImage(path, maxPixelSize, scratch, nullptr, &streamed);
}

DecodeCounts decodedForTests()
{
    return { s_decodes.load(), s_decodedPixels.load() };
}

DecodeCounts decodedOnThisThreadForTests()
{
    return t_decoded;
}

Result<void> decodeImageRows(const QString &path, int maxPixelSize, DecodeScratch &scratch, ImageRowConsumer &consumer)
{
    bool streamed = false;
    const Result<QImage> decoded = decodeImage(path, maxPixelSize, scratch, &consumer, &streamed);
    if (streamed)
        return {};
    if (!decoded)
        return Failure { decoded.error() };
    const QImage &image = *decoded;
    // Any other format is turned into the 32-bit one first (alpha dropped).
    const QImage pixels = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return Failure { QStringLiteral("Out of memory") };
    if (!consumer.begin(pixels.size(), pixels.colorSpace()))
        return Failure {};
    for (int y = 0; y < pixels.height(); ++y) {
        if (!consumer.row(pixels.constScanLine(y)))
            return Failure {};
    }
    return {};
}

} // namespace imagedecode
