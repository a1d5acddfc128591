#pragma once

#include "JpegErrorManager.h"

#include <QColorSpace>
#include <QSize>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <vector>

// A baseline JPEG written row by row (libjpeg reads the BGRX bytes of
// QImage::Format_RGB32 as they are) with the colour profile and nothing
// else, into a temporary file beside the destination that is renamed over
// it when complete, so a failed write never leaves a half file; no sync to
// disk, these copies can be remade.
class JpegFileWriter
{
public:
    explicit JpegFileWriter(const QString &path);
    ~JpegFileWriter();
    JpegFileWriter(const JpegFileWriter &) = delete;
    JpegFileWriter &operator=(const JpegFileWriter &) = delete;

    // Each step false, with error() saying why, when it fails; after a
    // failure nothing more is written and the destination is left as it was.
    bool open(QSize size, int quality, const QColorSpace &colorSpace);
    // The next row: size.width() pixels.
    bool writeRow(const uchar *pixels);
    // Ends the file and puts it in the destination's place.
    bool finish();

    QString error() const { return m_error; }

private:
    bool fail(const QString &why);
    bool failed();

    QString m_path;
    QTemporaryFile m_file;
    std::FILE *m_out = nullptr;
    std::vector<char> m_buffer; // the stream's, outlives it
    jpeg_compress_struct m_cinfo {};
    JpegErrorManager m_err {};
    bool m_created = false;
    QString m_error;
};
