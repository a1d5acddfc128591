#pragma once

#include "platform/DetachableWorkers.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

#include <chrono>
#include <functional>

// The small copies of the cart lines' pictures that the cart sheet shows.
// A line's picture file is large (some 1,600 pixels across, for the order
// document), and a PNG is decoded whole whatever size is asked for, about a
// tenth of a second each: the sheet never reads one on the main thread. picture()
// answers at once with a small copy, else with a null image while the file is
// read and scaled down in the background, and loaded() then tells the sheet.
// The copies outlive the sheet, so opening it again reads nothing; a copy
// handed in by keep() (the picture just written) is never read at all. A file
// that cannot be read is not asked for again. Going away never waits on a
// read that does not return (see platform/DetachableWorkers.h).
class CartPictureLoader : public QObject
{
    Q_OBJECT
public:
    // Longest side of a small copy, in pixels: a cart row's picture of 76
    // points at up to three pixels per point.
    static constexpr int smallSide = 240;
    // Small copies kept, by bytes: some 80 lines' pictures.
    static constexpr qsizetype budgetBytes = 16 * 1024 * 1024;
    // The longest the destructor waits for the reads under way.
    static constexpr std::chrono::milliseconds readsEndWithin { 1000 };

    // Reads the picture at path fitted within most, on a reader thread; a
    // null image when it cannot be read.
    using Reader = std::function<QImage(const QString &path, QSize most)>;

    // An empty reader reads through outsidepicture::readOutsidePictureWithin.
    explicit CartPictureLoader(Reader reader = {}, QObject *parent = nullptr);
    ~CartPictureLoader() override;

    // The small copy of the picture at path; none yet: a null image, and a
    // read in the background unless one is under way or the file could not
    // be read before. An empty path gives a null image and reads nothing.
    QImage picture(const QString &path);
    // Keeps the small copy of a picture written at path just now.
    void keep(const QString &path, const QImage &smallCopy);
    // The picture scaled down to fit within smallSide (never enlarged).
    static QImage smallCopyOf(const QImage &picture);
    // A read of the picture at path is running or queued.
    bool isLoading(const QString &path) const { return m_pending.contains(path); }

signals:
    // A read has ended; ok is false when the file could not be read.
    void loaded(const QString &path, bool ok);

private:
    void finish(const QString &path, const QImage &smallCopy);

    Reader m_reader;
    QCache<QString, QImage> m_copies;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    // Last, so that it goes first.
    DetachableWorkers m_readers;
};
