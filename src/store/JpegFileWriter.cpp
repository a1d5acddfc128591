/*
 * Writes a JPEG through libjpeg into a QTemporaryFile beside the destination, then renames it over
 * the destination. open, writeRow and finish must be called in that order, and each sets its own
 * setjmp point, because jpegFail jumps to whichever one was set last. A libjpeg failure becomes a
 * false return, with libjpeg's message kept as the error. The destructor releases whatever the
 * steps left open.
 */
#include "JpegFileWriter.h"

#include <QFile>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include <unistd.h>

// Plain C-style libjpeg calls between setjmp and longjmp in each step.

JpegFileWriter::JpegFileWriter(const QString &path)
    : m_path(path)
    , m_file(path + QStringLiteral(".XXXXXX"))
{
}

JpegFileWriter::~JpegFileWriter()
{
    // m_created is true from jpeg_create_compress until finish destroys the object, so a writer
    // abandoned partway still frees libjpeg's state; the temporary file is removed by
    // QTemporaryFile's auto-remove.
    if (m_created)
        jpeg_destroy_compress(&m_cinfo);
    if (m_out)
        std::fclose(m_out);
}

bool JpegFileWriter::open(QSize size, int quality, const QColorSpace &colorSpace)
{
    if (!m_file.open())
        return fail(m_file.errorString());
    if (size.isEmpty())
        return fail(QStringLiteral("No image"));
    const QByteArray icc = colorSpace.isValid() ? colorSpace.iccProfile() : QByteArray();
    // Encoded straight into the file, through a stream of its own on a
    // copy of the descriptor, in large pieces (the stream's own buffer would
    // be a few kilobytes, a system call each).
    const int fd = ::dup(m_file.handle());
    m_out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!m_out) {
        // fdopen did not take the duplicated descriptor, so it is closed here.
        if (fd >= 0)
            ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    try {
        m_buffer.resize(64 * 1024);
        std::setvbuf(m_out, m_buffer.data(), _IOFBF, m_buffer.size());
    } catch (const std::bad_alloc &) { // the stream's own buffer then
    }
    m_cinfo.err = jpegerrormanager::installJpegErrorManager(m_err);
    // setjmp returns non-zero when jpegFail jumps back during any libjpeg call below.
    if (setjmp(m_err.jump))
        return failed();
    jpeg_create_compress(&m_cinfo);
    m_created = true;
    jpeg_stdio_dest(&m_cinfo, m_out);
    m_cinfo.image_width = JDIMENSION(size.width());
    m_cinfo.image_height = JDIMENSION(size.height());
    m_cinfo.input_components = 4;
    m_cinfo.in_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32
    jpeg_set_defaults(&m_cinfo);
    jpeg_set_quality(&m_cinfo, quality, TRUE);
    jpeg_start_compress(&m_cinfo, TRUE);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&m_cinfo, reinterpret_cast<const JOCTET *>(icc.constData()), unsigned(icc.size()));
    return true;
}

bool JpegFileWriter::writeRow(const uchar *pixels)
{
    if (setjmp(m_err.jump))
        return failed();
    // libjpeg takes non-const row pointers but only reads the pixels.
    JSAMPROW row = const_cast<JSAMPROW>(pixels);
    jpeg_write_scanlines(&m_cinfo, &row, 1);
    return true;
}

bool JpegFileWriter::finish()
{
    if (setjmp(m_err.jump))
        return failed();
    jpeg_finish_compress(&m_cinfo);
    jpeg_destroy_compress(&m_cinfo);
    m_created = false;
    const bool written = std::fflush(m_out) == 0 && !std::ferror(m_out);
    // errno is saved before fclose can overwrite it.
    const int writeError = errno;
    std::fclose(m_out);
    m_out = nullptr;
    if (!written)
        return fail(QString::fromLocal8Bit(std::strerror(writeError)));
    m_file.close();
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The temporary name no longer exists after the rename, so the file must not be auto-removed.
    m_file.setAutoRemove(false);
    // QTemporaryFile creates its file readable by the owner only; the finished copy is opened for
    // reading to group and others.
    QFile::setPermissions(
        m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

bool JpegFileWriter::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool JpegFileWriter::failed()
{
    return fail(QString::fromLocal8Bit(m_err.message));
}
