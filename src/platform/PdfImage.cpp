/*
 * Renders the first page of a PDF through poppler, scaled so that its longer side fits a limit.
 * readPdfPageImage renders with no limits. The two drawPdfFirstPage overloads load the document
 * and pass it to drawFirstPage with a DrawLimits holding a deadline and an optional stop flag.
 * poppler polls limitReached while it draws, and limitReached reads the DrawLimits back from an
 * address carried in a QVariant. After drawing, the flag and the deadline are checked again, so a
 * cut-off drawing is told apart from a failed one.
 */
#include "PdfImage.h"

#include <QFile>
#include <QVariant>

#include <memory>

#include <poppler-qt6.h>

namespace pdfimage {

bool isPdfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first five bytes are compared; a shorter file reads fewer bytes and fails.
    return file.read(5) == "%PDF-";
}

QImage readPdfPageImage(const QString &path, QSize most)
{
    if (most.isEmpty())
        return {};
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1)
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    if (points.isEmpty())
        return {};
    const QSizeF fitted = points.scaled(QSizeF(most), Qt::KeepAspectRatio);
    // Points are 1/72 inch, so the scale of the fitted size gives the dpi. A 612×792 page fitted
    // into 1024×1024 is about 791.3 wide, giving 72 × 791.3 / 612 ≈ 93.1 dpi.
    const double dpi = 72.0 * fitted.width() / points.width();
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace pdfimage

namespace {

// What the render's abort question looks at; its address is the payload.
struct DrawLimits
{
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool> *stop = nullptr;

    bool reached() const { return std::chrono::steady_clock::now() > deadline || (stop && stop->load()); }
};

bool limitReached(const QVariant &limits)
{
    // The payload is the address of the caller's DrawLimits, which outlives the render call.
    return reinterpret_cast<const DrawLimits *>(limits.value<quintptr>())->reached();
}

Result<QImage> drawFirstPage(const std::unique_ptr<Poppler::Document> &document, const DrawLimits &limits, int maxSide)
{
    if (!document || document->isLocked() || document->numPages() < 1)
        return Failure { QStringLiteral("The PDF could not be opened.") };
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return Failure { QStringLiteral("The PDF has no page.") };
    const QSizeF points = page->pageSizeF();
    // Written as a positive test so that a NaN size fails as well.
    if (!(points.width() > 0 && points.height() > 0))
        return Failure { QStringLiteral("The PDF's page has no size.") };
    if (points.width() > kPdfPageMaxPoints || points.height() > kPdfPageMaxPoints)
        return Failure { QStringLiteral("The PDF's page is too large to use as a logo.") };
    const QSizeF fitted = points.scaled(QSizeF(maxSide, maxSide), Qt::KeepAspectRatio);
    const double dpi = 72.0 * fitted.width() / points.width();
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage image = page->renderToImage(
        dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr, limitReached, QVariant::fromValue(quintptr(&limits)));
    // The stop flag is tested before the deadline, so a requested stop is reported as such even
    // when time has also run out.
    if (limits.stop && limits.stop->load())
        return Failure { QStringLiteral("The PDF's drawing was stopped.") };
    if (std::chrono::steady_clock::now() > limits.deadline)
        return Failure { QStringLiteral("The PDF's page takes too long to draw to use as a logo.") };
    if (image.isNull())
        return Failure { QStringLiteral("The PDF's page could not be drawn.") };
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

namespace pdfimage {

Result<QImage> drawPdfFirstPage(
    const QString &path, int maxSide, std::chrono::milliseconds timeLimit, const std::atomic<bool> *stop)
{
    const DrawLimits limits { std::chrono::steady_clock::now() + timeLimit, stop };
    return drawFirstPage(Poppler::Document::load(path), limits, maxSide);
}

Result<QImage> drawPdfFirstPage(
    QIODevice &device, int maxSide, std::chrono::milliseconds timeLimit, const std::atomic<bool> *stop)
{
    const DrawLimits limits { std::chrono::steady_clock::now() + timeLimit, stop };
    return drawFirstPage(Poppler::Document::load(&device), limits, maxSide);
}

} // namespace pdfimage
