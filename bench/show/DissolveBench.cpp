// Paints dissolve frames between two 2560-pixel display copies through the
// show's own painting functions, at 1920 × 1080 and 3840 × 2160, on one
// thread, and prints the mean and the worst time per frame. The pictures are
// prepared (scaled) once per slide, as the show does; that cost is printed
// apart.
//
//   cmake --build build --target bench_dissolve && QT_QPA_PLATFORM=offscreen build/bench/show/bench_dissolve

#include "show/SlidePainting.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

namespace {

// A 2560-pixel display copy with some detail, so nothing is uniform.
QImage displayCopy(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + seed) & 255, (y * 5 + seed * 3) & 255, ((x ^ y) + seed) & 255);
    }
    return image;
}

void run(const QSize &frameSize, int frames)
{
    const QImage landscape = displayCopy(2560, 1707, 1);
    const QImage portrait = displayCopy(1707, 2560, 2);

    QElapsedTimer prep;
    prep.start();
    const QImage from = slidepainting::fitted(landscape, QSizeF(frameSize));
    const QImage to = slidepainting::fitted(portrait, QSizeF(frameSize));
    const double prepMs = double(prep.nsecsElapsed()) / 1e6;

    QImage frame(frameSize, QImage::Format_RGB32);
    double total = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&frame);
        slidepainting::paintDissolve(painter, QSizeF(frameSize), from, to, double(i + 1) / (frames + 1));
        painter.end();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        total += ms;
        worst = std::max(worst, ms);
    }
    std::printf("%dx%d: %d frames, mean %.2f ms, worst %.2f ms per frame; preparing both pictures %.1f ms\n", frameSize.width(),
        frameSize.height(), frames, total / frames, worst, prepMs);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // One core: no worker threads for the painting engine.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    run(QSize(1920, 1080), 120);
    run(QSize(3840, 2160), 60);
    return 0;
}
