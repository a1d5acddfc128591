// Cart lines and the order totals.
#include "ContentStore.h"
#include "StoragePaths.h"

#include "model/Money.h"
#include "model/SystemLog.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QSet<QUuid> ContentStore::orderedImageIDs() const
{
    QSet<QUuid> ids;
    for (const CartItem &line : m_cart) {
        for (const QUuid &id : line.imageIDs)
            ids.insert(id);
    }
    return ids;
}

CartItem *ContentStore::findCartLine(const QUuid &lineID)
{
    const auto it = std::find_if(m_cart.begin(), m_cart.end(), [&](const CartItem &line) { return line.id == lineID; });
    return it == m_cart.end() ? nullptr : &*it;
}

void ContentStore::setCartPrice(const QUuid &lineID, double price)
{
    CartItem *line = findCartLine(lineID);
    if (!line)
        return;
    line->price = money::storedPrice(price, m_settings.moneyDecimals());
    emit cartChanged();
    markChanged(SavedFile::library);
}

ContentStore::MoneyRounded ContentStore::roundMoneyToCurrency()
{
    const int decimals = m_settings.moneyDecimals();
    MoneyRounded rounded;
    for (CartItem &line : m_cart) {
        const double price = money::storedPrice(line.price, decimals);
        if (price != line.price) {
            line.price = price;
            rounded.cart = true;
        }
    }
    const double adjustment = money::storedAdjustment(m_priceAdjustment, decimals);
    if (adjustment != m_priceAdjustment) {
        m_priceAdjustment = adjustment;
        rounded.adjustment = true;
    }
    if (rounded.cart || rounded.adjustment)
        markChanged(SavedFile::library);
    return rounded;
}

void ContentStore::setCartQuantity(const QUuid &lineID, qint64 quantity)
{
    CartItem *line = findCartLine(lineID);
    if (!line)
        return;
    line->quantity = money::storedQuantity(quantity);
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::setCartTitle(const QUuid &lineID, const QString &title)
{
    CartItem *line = findCartLine(lineID);
    if (!line)
        return;
    line->title = title;
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::removeCartLine(const QUuid &lineID)
{
    const auto it = std::find_if(m_cart.begin(), m_cart.end(), [&](const CartItem &line) { return line.id == lineID; });
    if (it == m_cart.end())
        return;
    const QString thumbnail = it->thumbnailPath;
    m_cart.erase(it);
    // A digital-file line shows its photo's own thumbnail, which stays.
    removeSessionFiles({ thumbnail });
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::clearOrder()
{
    QStringList thumbnails;
    for (const CartItem &line : m_cart)
        thumbnails << line.thumbnailPath;
    setCart({});
    removeSessionFiles(thumbnails);
    setOrderNotes({});
    setPriceAdjustment(0);
    setCustomerName({});
    setCustomerEmail({});
    setCustomerNickname({});
    markChanged(SavedFile::library);
}

void ContentStore::appendCartLine(CartItem line)
{
    line.quantity = 1;
    // As in setCartPrice: a price that is not a finite number could never be
    // saved, and would stop every later save of the session; one beyond the
    // bounds would make totals that are not; one with digits below the
    // currency's minor unit would show a unit price and a line total that do
    // not multiply.
    line.price = money::storedPrice(line.price, m_settings.moneyDecimals());
    m_cart.push_back(std::move(line));
}

void ContentStore::addCollection(const CollectionPreset &preset, bool zeroOtherPrices)
{
    if (zeroOtherPrices) {
        for (CartItem &line : m_cart)
            line.price = 0;
    }
    CartItem line;
    line.title = preset.name;
    line.subtitle = QStringLiteral("Collection");
    line.price = preset.price;
    line.kind = CartLineKind::collection;
    appendCartLine(std::move(line));
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::addDigitalFiles(const QString &title, double price, const std::vector<ImageItem> &images)
{
    for (const ImageItem &image : images) {
        CartItem line;
        line.title = title;
        line.subtitle = QStringLiteral("Digital file");
        line.detail = image.filename;
        line.thumbnailPath = image.thumbnailPath;
        line.price = price;
        line.kind = CartLineKind::digital;
        line.imageIDs = { image.id };
        appendCartLine(std::move(line));
    }
    if (!images.empty())
        emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::addDigitalOption(const QString &title, double price)
{
    CartItem line;
    line.title = title;
    line.subtitle = QStringLiteral("Digital");
    line.price = price;
    line.kind = CartLineKind::digital;
    appendCartLine(std::move(line));
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::addCartLine(const CartItem &line)
{
    appendCartLine(line);
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::addCartLine(const CartItem &line, CartPictureDrawing drawing)
{
    addCartLine(line);
    if (!drawing)
        return;
    ++m_cartPicturesPending;
    auto write = m_env.writeCartPicture;
    if (!write) {
        write = [](const QString &path, const QImage &picture) -> Result<void> {
            if (!QDir().mkpath(QFileInfo(path).absolutePath()))
                return Failure { QStringLiteral("cannot make the folder") };
            return atomicfile::writeImageAtomically(path, picture, "PNG", AtomicFile::Flush::none);
        };
    }
    // Drawing and encoding a picture of some 1,600 pixels takes a good part
    // of a second: the line shows at once, and its picture follows.
    m_cartPictureWriter.start([this, lineID = line.id, session = m_sessionCount, path = m_env.paths.newCartThumbnailPath(),
                                  drawing = std::move(drawing), write = std::move(write)]() -> DetachableWorkers::Reply {
        const Result<QImage> picture = drawing();
        const Result<void> written = picture ? write(path, *picture) : Result<void>(Failure { picture.error() });
        if (!written) {
            systemlog::logFailure(
                QStringLiteral("writing a cart picture"), QFileInfo(path).fileName() + QStringLiteral(": ") + written.error());
            return { [this] { --m_cartPicturesPending; }, {} };
        }
        const QImage smallCopy = CartPictureLoader::smallCopyOf(*picture);
        return { [this, lineID, session, path, smallCopy] { cartPictureWritten(lineID, session, path, smallCopy); },
            [path] { QFile::remove(path); } };
    });
}

void ContentStore::cartPictureWritten(const QUuid &lineID, quint64 session, const QString &path, const QImage &smallCopy)
{
    --m_cartPicturesPending;
    CartItem *line = session == m_sessionCount ? findCartLine(lineID) : nullptr;
    if (!line) {
        removeSessionFiles({ path });
        return;
    }
    m_cartPictures.keep(path, smallCopy);
    line->thumbnailPath = path;
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::addCustomItem()
{
    CartItem line;
    line.title = QStringLiteral("Custom item");
    line.subtitle = QStringLiteral("Custom");
    line.kind = CartLineKind::custom;
    appendCartLine(std::move(line));
    emit cartChanged();
    markChanged(SavedFile::library);
}

OrderTotals ContentStore::totals() const
{
    // Every amount rounded once to the currency's minor unit; sums of rounded
    // amounts are rounded again only to shed the noise of binary addition.
    const AppSettings &s = m_settings;
    OrderTotals t;
    for (const CartItem &line : m_cart)
        t.items += s.roundedAmount(line.lineTotal());
    t.items = s.roundedAmount(t.items);
    t.adjustment = s.roundedAmount(m_priceAdjustment);
    const double sum = s.roundedAmount(t.items + t.adjustment);
    t.gross = sum >= 0 ? sum : 0; // a sum that is not a number also gives 0
    t.vat = s.vatIn(t.gross);
    // The rows add up: net and tax make the total to the cent.
    t.net = s.roundedAmount(t.gross - t.vat);
    return t;
}
