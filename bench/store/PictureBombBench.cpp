// The picture bomb against the reader of outside pictures: a JPEG of a few
// hundred bytes that declares 40,000 x 40,000 pixels, read the ways the
// program reads outside pictures. Prints the time of each read and the peak
// resident memory of the whole run. Targets: under half a second, under 100 MB.
#include "store/OutsidePicture.h"
#include "support/PictureBomb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.jpg"));
    const QByteArray bomb = pictureBombJpeg();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bomb) != bomb.size())
        return 1;
    file.close();
    std::printf("picture bomb: %lld bytes declaring 40000 x 40000\n", static_cast<long long>(bomb.size()));

    struct Read
    {
        const char *what;
        int side;
    };
    const Read reads[] = { { "full size (room photo, intro slide, swatch)", 0 }, { "display size", 2560 }, { "thumbnail", 88 } };
    double slowest = 0;
    for (const Read &r : reads) {
        QElapsedTimer timer;
        timer.start();
        const Result<QImage> image = outsidepicture::readOutsidePicture(path, r.side);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        slowest = std::max(slowest, seconds);
        std::printf(
            "  %-45s %.6f s  %s\n", r.what, seconds, !image ? qPrintable(QStringLiteral("refused: ") + image.error()) : "READ");
    }
    QElapsedTimer timer;
    timer.start();
    const Result<QImage> boxed = outsidepicture::readOutsidePictureWithin(path, QSize(176, 22));
    std::printf("  %-45s %.6f s  %s\n", "logo box 176 x 22", double(timer.nsecsElapsed()) / 1e9, !boxed ? "refused" : "READ");

    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("slowest read %.6f s (target < 0.5 s), peak resident memory %.1f MB (target < 100 MB)\n", slowest,
        double(usage.ru_maxrss) / 1024.0);
    return 0;
}
