// Cart lines and the order totals.
#include "ContentStore.h"
#include "StoragePaths.h"

#include "model/Money.h"
#include "model/SystemLog.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <limits>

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

void ContentStore::addCartLine(const CartItem &line, CartPictureDrawing drawing, const QStringList &reads)
{
    std::vector<PicturedCartLine> lines;
    lines.push_back({ line, std::move(drawing), reads });
    addCartLines(std::move(lines));
}

void ContentStore::addCartLines(std::vector<PicturedCartLine> lines)
{
    if (lines.empty())
        return;
    for (PicturedCartLine &added : lines) {
        appendCartLine(added.line);
        queueCartPicture(added.line.id, std::move(added.drawing), added.reads);
    }
    emit cartChanged();
    markChanged(SavedFile::library);
}

void ContentStore::queueCartPicture(const QUuid &lineID, CartPictureDrawing drawing, const QStringList &reads)
{
    if (!drawing)
        return;
    auto write = m_env.writeCartPicture;
    if (!write) {
        write = [](const QString &path, const QImage &picture) -> Result<void> {
            if (!QDir().mkpath(QFileInfo(path).absolutePath()))
                return Failure { QStringLiteral("cannot make the folder") };
            // zlib's fastest levels: at its default a picture of some 1,600
            // pixels spends most of a second in deflate, for a file only a
            // sixth smaller.
            return atomicfile::writeImageAtomically(path, picture, "PNG", AtomicFile::Flush::none, cartPictureQuality);
        };
    }
    CartPictureOutcome outcome;
    outcome.number = ++m_cartPicturesQueued;
    outcome.lineID = lineID;
    outcome.session = m_sessionCount;
    m_cartPicturesUnderWay.insert(outcome.number);
    // What the drawing reads stays until it has read it: "Remove All Images"
    // a moment after "Add all" would otherwise leave it a blank print.
    if (!reads.isEmpty()) {
        drawing = [drawing = std::move(drawing), reading = holdPictures(reads)]() mutable {
            Result<QImage> picture = drawing();
            reading.reset();
            return picture;
        };
    }
    // Drawing and encoding a picture of some 1,600 pixels takes a tenth of a
    // second or more: the line shows at once, and its picture follows.
    m_cartPictureWriter.start([this, outcome, path = m_env.paths.newCartThumbnailPath(), outbox = m_cartPictureOutbox,
                                  drawing = std::move(drawing), write = std::move(write)]() mutable -> DetachableWorkers::Reply {
        const Result<QImage> picture = drawing();
        const Result<void> written = picture ? write(path, *picture) : Result<void>(Failure { picture.error() });
        if (written) {
            outcome.path = path;
            outcome.smallCopy = CartPictureLoader::smallCopyOf(*picture);
        } else {
            systemlog::logFailure(
                QStringLiteral("writing a cart picture"), QFileInfo(path).fileName() + QStringLiteral(": ") + written.error());
        }
        const quint64 number = outcome.number;
        {
            const std::lock_guard lock(outbox->mutex);
            // The store has taken in its last pictures and is going: no
            // line can name this one any more.
            if (outbox->closed) {
                if (written)
                    QFile::remove(path);
                return {};
            }
            outbox->outcomes.push_back(std::move(outcome));
            ++outbox->handedCount;
        }
        outbox->handed.notify_all();
        // The store takes it in at the next pass of its event loop, unless the
        // program's end has taken it in already. A file nobody took in goes
        // with the store.
        return { [this] { takeCartPictureOutcomes(); },
            [outbox, number, path = written ? path : QString()] {
                const std::lock_guard lock(outbox->mutex);
                const auto left = std::find_if(outbox->outcomes.begin(), outbox->outcomes.end(),
                    [number](const CartPictureOutcome &o) { return o.number == number; });
                if (left == outbox->outcomes.end())
                    return;
                outbox->outcomes.erase(left);
                if (!path.isEmpty())
                    QFile::remove(path);
            } };
    });
}

void ContentStore::takeCartPictureOutcomes()
{
    std::deque<CartPictureOutcome> outcomes;
    {
        const std::lock_guard lock(m_cartPictureOutbox->mutex);
        outcomes.swap(m_cartPictureOutbox->outcomes);
    }
    for (const CartPictureOutcome &outcome : outcomes)
        cartPictureEnded(outcome);
}

bool ContentStore::landCartPicturesUntil(std::chrono::steady_clock::time_point deadline)
{
    {
        std::unique_lock lock(m_cartPictureOutbox->mutex);
        m_cartPictureOutbox->handed.wait_until(
            lock, deadline, [this] { return m_cartPictureOutbox->handedCount >= m_cartPicturesQueued; });
    }
    takeCartPictureOutcomes();
    return cartPicturesPending() == 0;
}

void ContentStore::cartPictureEnded(const CartPictureOutcome &outcome)
{
    m_cartPicturesUnderWay.erase(outcome.number);
    if (!outcome.path.isEmpty()) {
        // The waits that were waiting for it carry it, and keep it until
        // they have ended, whatever becomes of its line meanwhile.
        for (CartPictureWait &wait : m_cartPictureWaits) {
            if (wait.upTo < outcome.number)
                continue;
            wait.written.insert(outcome.lineID, outcome.path);
            wait.held << outcome.path;
            ++m_picturesHeld[outcome.path];
        }
        CartItem *line = outcome.session == m_sessionCount ? findCartLine(outcome.lineID) : nullptr;
        if (line) {
            m_cartPictures.keep(outcome.path, outcome.smallCopy);
            line->thumbnailPath = outcome.path;
            emit cartChanged();
            markChanged(SavedFile::library);
        } else {
            removeSessionFiles({ outcome.path });
        }
    }
    endCartPictureWaits(false);
}

int ContentStore::cartPictureThreads()
{
    return std::max(2, QThread::idealThreadCount() - 1);
}

void ContentStore::whenCartPicturesDrawn(std::function<void(const CartPictures &pictures)> then) const
{
    if (cartPicturesPending() == 0) {
        then({});
        return;
    }
    // Bounded from the call, not from the last picture in: pictures landing
    // one after another never hold a save past it.
    m_cartPictureWaits.push_back(
        { m_cartPicturesQueued, std::chrono::steady_clock::now() + m_env.cartPicturesWaitLimit, {}, {}, std::move(then) });
    scheduleCartPictureWaits();
}

void ContentStore::scheduleCartPictureWaits() const
{
    if (m_cartPictureWaits.empty()) {
        m_cartPicturesWaitTimer.stop();
        return;
    }
    const auto first = std::min_element(
        m_cartPictureWaits.begin(), m_cartPictureWaits.end(), [](const CartPictureWait &a, const CartPictureWait &b) {
            return a.until < b.until;
        })->until;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
    m_cartPicturesWaitTimer.start(std::max(left, std::chrono::milliseconds(0)));
}

void ContentStore::endCartPictureWaits(bool all)
{
    // Pictures land in any order: a wait ends once none up to its last is
    // still under way.
    const quint64 firstUnderWay
        = m_cartPicturesUnderWay.empty() ? std::numeric_limits<quint64>::max() : *m_cartPicturesUnderWay.begin();
    const auto now = std::chrono::steady_clock::now();
    // Taken out first: what a wait runs may wait for the pictures again.
    std::vector<CartPictureWait> ended;
    std::vector<CartPictureWait> waiting;
    bool timedOut = false;
    for (CartPictureWait &wait : m_cartPictureWaits) {
        const bool landed = wait.upTo < firstUnderWay;
        timedOut = timedOut || (!all && !landed && wait.until <= now);
        (all || landed || wait.until <= now ? ended : waiting).push_back(std::move(wait));
    }
    m_cartPictureWaits = std::move(waiting);
    scheduleCartPictureWaits();
    if (timedOut) {
        systemlog::logSystem(QStringLiteral("cart pictures still being drawn after %1 s; what waited for them goes without them")
                                 .arg(double(m_env.cartPicturesWaitLimit.count()) / 1000));
    }
    for (CartPictureWait &wait : ended) {
        wait.then(wait.written);
        releasePictures(wait.held);
    }
}

ContentStore::PictureHold ContentStore::holdPictures(const QStringList &paths) const
{
    QStringList held;
    for (const QString &path : paths) {
        if (!path.isEmpty() && !held.contains(path))
            held << path;
    }
    if (held.isEmpty())
        return {};
    for (const QString &path : std::as_const(held))
        ++m_picturesHeld[path];
    // Let go of on whatever thread the last copy goes; the release comes
    // back here, and is dropped once the store has gone.
    return PictureHold(
        nullptr, [post = m_cartPictureWriter.poster(), self = const_cast<ContentStore *>(this), held](const void *) {
            post([self, held] { self->releasePictures(held); });
        });
}

void ContentStore::releasePictures(const QStringList &paths)
{
    QStringList due;
    for (const QString &path : paths) {
        const auto held = m_picturesHeld.find(path);
        if (held == m_picturesHeld.end() || --*held > 0)
            continue;
        m_picturesHeld.erase(held);
        if (m_removalsDue.contains(path))
            due << path;
    }
    if (!due.isEmpty())
        removeDueSessionFiles(due);
}

void ContentStore::takeCartPictures(std::vector<CartItem> &lines, const CartPictures &pictures)
{
    if (pictures.isEmpty())
        return;
    for (CartItem &line : lines) {
        if (!line.thumbnailPath.isEmpty())
            continue;
        if (const auto picture = pictures.find(line.id); picture != pictures.end())
            line.thumbnailPath = *picture;
    }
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
