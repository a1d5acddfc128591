#include "CartPictureLoader.h"

#include "OutsidePicture.h"

namespace {

qsizetype costOf(const QImage &image)
{
    return image.sizeInBytes() / 1024 + 1;
}

} // namespace

CartPictureLoader::CartPictureLoader(Reader reader, QObject *parent)
    : QObject(parent)
    , m_reader(std::move(reader))
    , m_copies(budgetBytes / 1024)
    // Two readers: a sheet of many lines fills in at twice the pace, and an
    // import or a show keeps the other cores.
    , m_readers(this, 2, readsEndWithin)
{
    if (!m_reader) {
        m_reader = [](const QString &path, QSize most) {
            return outsidepicture::readOutsidePictureWithin(path, most).valueOr(QImage());
        };
    }
}

CartPictureLoader::~CartPictureLoader() = default;

QImage CartPictureLoader::picture(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (const QImage *kept = m_copies.object(path))
        return *kept;
    if (m_failed.contains(path) || m_pending.contains(path))
        return {};
    m_pending.insert(path);
    // The job holds its own reader, so a read left behind needs nothing of
    // this loader; its reply runs here only while this lives.
    m_readers.start([this, reader = m_reader, path] {
        const QImage copy = smallCopyOf(reader(path, QSize(smallSide, smallSide)));
        return DetachableWorkers::Reply { [this, path, copy] { finish(path, copy); }, {} };
    });
    return {};
}

void CartPictureLoader::keep(const QString &path, const QImage &smallCopy)
{
    if (path.isEmpty() || smallCopy.isNull())
        return;
    m_failed.remove(path);
    m_copies.insert(path, new QImage(smallCopy), costOf(smallCopy));
}

QImage CartPictureLoader::smallCopyOf(const QImage &picture)
{
    if (picture.isNull() || (picture.width() <= smallSide && picture.height() <= smallSide))
        return picture;
    return picture.scaled(QSize(smallSide, smallSide), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void CartPictureLoader::finish(const QString &path, const QImage &smallCopy)
{
    m_pending.remove(path);
    if (smallCopy.isNull())
        m_failed.insert(path);
    else
        m_copies.insert(path, new QImage(smallCopy), costOf(smallCopy));
    emit loaded(path, !smallCopy.isNull());
}
