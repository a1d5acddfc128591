#include "ImageDecode.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

QSize fitWithin(QSize size, int maxPixelSize)
{
    if (size.isEmpty() || maxPixelSize <= 0)
        return {};
    const int w = size.width();
    const int h = size.height();
    if (std::max(w, h) <= maxPixelSize)
        return size;
    if (w >= h)
        return {maxPixelSize, std::max(1, int(qRound64(double(h) * maxPixelSize / w)))};
    return {std::max(1, int(qRound64(double(w) * maxPixelSize / h))), maxPixelSize};
}

int exifOrientation(const QByteArray &app1Payload)
{
    static constexpr char exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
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
    auto u32 = [&](qsizetype at) -> quint32 {
        return little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2));
    };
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

QImage applyExifOrientation(QImage image, int orientation)
{
    // Mirror or flip first, then turn; the exact quarter turns copy pixels
    // without resampling.
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

namespace {

struct JpegErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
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
        jpegFail(cinfo);
    default:
        break;
    }
}

enum class JpegResult { ok, failed, notHandled };

// Plain C-style decoding between setjmp and longjmp: every object that lives
// across the jump is created before setjmp.
JpegResult decodeJpeg(std::FILE *file, int maxPixelSize, QImage &out, int &orientation, QByteArray &icc,
                      QString &error)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegFail;
    err.pub.emit_message = jpegMessage;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = QImage();
        error = QString::fromLocal8Bit(err.message);
        return JpegResult::failed;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);

    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::notHandled;
    }

    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6
            && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            orientation = exifOrientation(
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
    const QSize target = fitWithin(full, maxPixelSize);
    if (!target.isValid()) {
        jpeg_destroy_decompress(&cinfo);
        error = QStringLiteral("Invalid image size");
        return JpegResult::failed;
    }
    // The smallest DCT scale M/8 that still covers the target; the smooth
    // scale below does the rest.
    cinfo.scale_num = 8;
    cinfo.scale_denom = 8;
    for (unsigned int m = 1; m < 8; ++m) {
        if (full.width() * qint64(m) >= target.width() * qint64(8)
            && full.height() * qint64(m) >= target.height() * qint64(8)) {
            cinfo.scale_num = m;
            break;
        }
    }
    cinfo.out_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32
    jpeg_calc_output_dimensions(&cinfo);
    if (int(cinfo.output_width) < target.width() || int(cinfo.output_height) < target.height()) {
        cinfo.scale_num = 8;
        jpeg_calc_output_dimensions(&cinfo);
    }
    out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (out.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        error = QStringLiteral("Out of memory");
        return JpegResult::failed;
    }
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[4];
        const int batch = std::min(4, int(cinfo.output_height - cinfo.output_scanline));
        for (int i = 0; i < batch; ++i)
            rows[i] = out.scanLine(int(cinfo.output_scanline) + i);
        jpeg_read_scanlines(&cinfo, rows, JDIMENSION(batch));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (out.size() != target)
        out = out.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return JpegResult::ok;
}

// Any other format the image plugins know (a PNG named .jpg, a CMYK JPEG).
QImage decodeWithReader(const QString &path, int maxPixelSize, QString *error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize target = fitWithin(reader.size(), maxPixelSize);
    if (target.isValid() && target != reader.size())
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    // Plugins that cannot scale while decoding leave it to us.
    const QSize upright = image.size();
    const QSize fitted = fitWithin(upright, maxPixelSize);
    if (fitted.isValid() && fitted != upright)
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only pixels and colour profile leave this function.
    QImage clean(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    clean = clean.copy();
    clean.setColorSpace(image.colorSpace());
    return clean;
}

} // namespace

QImage decodeImageScaled(const QString &path, int maxPixelSize, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (maxPixelSize <= 0)
        return fail(QStringLiteral("Invalid maximum size"));

    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    unsigned char magic[3] = {0, 0, 0};
    const bool isJpeg = std::fread(magic, 1, 3, file) == 3 && magic[0] == 0xFF && magic[1] == 0xD8
                        && magic[2] == 0xFF;
    if (!isJpeg) {
        std::fclose(file);
        return decodeWithReader(path, maxPixelSize, error);
    }
    std::rewind(file);

    QImage image;
    int orientation = 1;
    QByteArray icc;
    QString why;
    const JpegResult result = decodeJpeg(file, maxPixelSize, image, orientation, icc, why);
    std::fclose(file);
    if (result == JpegResult::notHandled)
        return decodeWithReader(path, maxPixelSize, error);
    if (result == JpegResult::failed)
        return fail(why);

    image = applyExifOrientation(std::move(image), orientation);
    if (!icc.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(icc);
        if (space.isValid())
            image.setColorSpace(space);
    }
    return image;
}
