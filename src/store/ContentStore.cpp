#include "ContentStore.h"

#include "ContainedRemoval.h"
#include "PresentationScreen.h"
#include "StoragePaths.h"

#include "model/Money.h"
#include "model/SystemLog.h"
#include "platform/QuitDeadline.h"

#include <QTimeZone>

#include <cmath>
#include <exception>
#include <utility>

ContentStore::ContentStore(StoreEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_autosaveTimer([this] { runSafetyNets(); }, m_env.autosaveInterval)
    , m_logoThread(new PdfPictureThread(m_env.drawPdfLogo))
    , m_folioWriter(m_env.folioStallLimit)
    , m_saveWriter(m_env.writeSavedFile, [this](SavedFile file, const Result<void> &written) {
        if (!written)
            reportSaveFailure(file, written.error());
    })
{
    connect(m_logoThread.get(), &PdfPictureThread::drawn, this, &ContentStore::onLogoDrawn);
    if (!m_env.writeFolio)
        m_env.writeFolio = foliofile::writeFolio;
    m_lastAutosave = now();
    m_lastBackup = QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()); // never
    // No delay: a change waits one pass of the event loop at most, so a kill
    // loses no more than the changes of that pass and the write under way.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &ContentStore::flushPendingSave);
    m_cartPicturesWaitTimer.setSingleShot(true);
    connect(&m_cartPicturesWaitTimer, &QTimer::timeout, this, [this] { endCartPictureWaits(false); });
    load();

    connect(&m_importer, &ImageImporter::importStarted, this, [this] {
        setIsImporting(true);
        setImportTotal(m_importer.importTotal());
        setImportProgress(m_importer.importProgress());
    });
    connect(&m_importer, &ImageImporter::imageImported, this, &ContentStore::onImageImported);
    connect(&m_importer, &ImageImporter::importFinished, this, &ContentStore::onImportFinished);
}

ContentStore::~ContentStore()
{
    // A change not handed to the writer yet is written too, without the
    // after-save callback, whose owner may be gone. A save or backup still
    // being written is given a bounded while to finish (never past the
    // program's end), then left to its thread; a failed save is still
    // reported, a Folio write's outcome no longer is. A cart picture that
    // lands within that while is saved with its line, not left behind as a
    // file that no line names.
    const auto deadline = quitdeadline::Clock::now() + quitdeadline::bounded(SaveWriter::shutdownLimit);
    if (cartPicturesPending() > 0)
        landCartPicturesUntil(quitdeadline::Clock::now() + quitdeadline::bounded(cartPicturesEndWithin) / 2);
    {
        const std::lock_guard lock(m_cartPictureOutbox->mutex);
        m_cartPictureOutbox->closed = true;
    }
    takeCartPictureOutcomes();
    // No line can take these any more.
    if (const int lost = cartPicturesPending(); lost > 0) {
        systemlog::logSystem(QStringLiteral("not written when the program ended: ")
            + (lost == 1 ? QStringLiteral("a cart line's picture") : QStringLiteral("%1 cart lines' pictures").arg(lost)));
    }
    if (m_unsaved & SavedFile::globals)
        saveGlobals();
    if (m_unsaved & SavedFile::library)
        saveLibrary();
    m_saveWriter.waitUntilWritten(quitdeadline::timeLeft(deadline));
    m_folioWriter.waitForWrites(quitdeadline::timeLeft(deadline), FolioWriter::Answers::drop);
}

QDateTime ContentStore::now() const
{
    return m_env.now ? m_env.now() : QDateTime::currentDateTime();
}

template <class T, class V>
void ContentStore::assign(T &field, V &&value, void (ContentStore::*changed)(), std::optional<SavedFile> file)
{
    if (field == value)
        return;
    field = std::forward<V>(value);
    if (file)
        markUnsaved(*file);
    emit(this->*changed)();
}

void ContentStore::setItems(const std::vector<ImageItem> &value)
{
    assign(m_items, value, &ContentStore::itemsChanged, SavedFile::library);
}
void ContentStore::setItems(std::vector<ImageItem> &&value)
{
    assign(m_items, std::move(value), &ContentStore::itemsChanged, SavedFile::library);
}
void ContentStore::setSettings(const AppSettings &value)
{
    if (m_settings == value)
        return;
    const bool newCurrency = value.currencyCode != m_settings.currencyCode;
    m_settings = value;
    markUnsaved(SavedFile::globals);
    // The order's money follows the currency (from the settings pane or
    // another computer's row alike), so a unit price times its quantity stays
    // the line total shown; every listener then finds the rounded amounts.
    const MoneyRounded rounded = newCurrency ? roundMoneyToCurrency() : MoneyRounded {};
    emit settingsChanged();
    if (rounded.cart)
        emit cartChanged();
    if (rounded.adjustment)
        emit priceAdjustmentChanged();
}
void ContentStore::setFolioTags(const std::vector<TagDef> &value)
{
    assign(m_folioTags, value, &ContentStore::folioTagsChanged, SavedFile::library);
}
void ContentStore::setShuffledOrder(const std::vector<QUuid> &value)
{
    assign(m_shuffledOrder, value, &ContentStore::shuffledOrderChanged, SavedFile::library);
}
void ContentStore::setSelectedDisplayID(std::optional<quint32> value)
{
    assign(m_selectedDisplayID, value, &ContentStore::selectedDisplayIDChanged);
}
void ContentStore::setFrames(const std::vector<FrameStyle> &value)
{
    assign(m_frames, value, &ContentStore::framesChanged, SavedFile::globals);
}
void ContentStore::setCart(const std::vector<CartItem> &value)
{
    assign(m_cart, value, &ContentStore::cartChanged, SavedFile::library);
}
void ContentStore::setCustomerName(const QString &value)
{
    assign(m_customerName, value, &ContentStore::customerNameChanged, SavedFile::library);
}
void ContentStore::setCustomerEmail(const QString &value)
{
    assign(m_customerEmail, value, &ContentStore::customerEmailChanged, SavedFile::library);
}
void ContentStore::setCustomerNickname(const QString &value)
{
    assign(m_customerNickname, value, &ContentStore::customerNicknameChanged, SavedFile::library);
}
void ContentStore::setOrderNotes(const QString &value)
{
    assign(m_orderNotes, value, &ContentStore::orderNotesChanged, SavedFile::library);
}
void ContentStore::setPriceAdjustment(double value)
{
    // A value that is not a finite number could never be saved; it counts as
    // none. Kept in whole minor units, as the cart's prices are.
    assign(m_priceAdjustment, money::storedAdjustment(value, m_settings.moneyDecimals()), &ContentStore::priceAdjustmentChanged,
        SavedFile::library);
}
void ContentStore::setCustomLayouts(const std::vector<CustomLayout> &value)
{
    assign(m_customLayouts, value, &ContentStore::customLayoutsChanged, SavedFile::globals);
}
void ContentStore::setIsImporting(bool value)
{
    assign(m_isImporting, value, &ContentStore::isImportingChanged);
}
void ContentStore::setImportProgress(double value)
{
    assign(m_importProgress, value, &ContentStore::importProgressChanged);
}
void ContentStore::setImportTotal(qint64 value)
{
    assign(m_importTotal, value, &ContentStore::importTotalChanged);
}
void ContentStore::setCurrentFolioURL(const QUrl &value)
{
    assign(m_currentFolioURL, value, &ContentStore::currentFolioURLChanged);
}

void ContentStore::persist()
{
    markUnsaved(SavedFile::globals | SavedFile::library);
    flushPendingSave();
}

void ContentStore::markUnsaved(SavedFiles files)
{
    m_unsaved |= files;
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void ContentStore::markChanged(SavedFile file)
{
    markFolioChanged();
    markUnsaved(file);
}

void ContentStore::flushPendingSave()
{
    m_saveTimer.stop();
    const SavedFiles files = m_unsaved;
    if (!files)
        return;
    // Each hand-over clears its own mark.
    if (files & SavedFile::globals)
        saveGlobals();
    if (files & SavedFile::library)
        saveLibrary();
    finishSave(files);
}

void ContentStore::finishSave(SavedFiles files)
{
    markFolioChanged();
    if (m_onGlobalsSaved)
        m_onGlobalsSaved(files);
}

void ContentStore::whenSaved(std::function<void()> done)
{
    flushPendingSave();
    m_saveWriter.whenWritten(std::move(done));
}

bool ContentStore::waitForSaves(std::chrono::milliseconds limit)
{
    flushPendingSave();
    const bool written = m_saveWriter.waitUntilWritten(limit);
    if (!written)
        systemlog::logSystem(QStringLiteral("saves are still being written"));
    return written;
}

void ContentStore::saveGlobals()
{
    m_unsaved &= ~SavedFiles(SavedFile::globals);
    // A copy of the studio data is small; the writer encodes it.
    m_saveWriter.hand(SavedFile::globals, m_env.paths.globalsFile(),
        [globals = Globals { m_settings, m_frames, m_customLayouts }] { return jsonkit::dumpJson(globals.toJson()); });
}

void ContentStore::saveLibrary()
{
    m_unsaved &= ~SavedFiles(SavedFile::library);
    // The images' texts are shared, not copied: the encoder keeps them, and
    // only a changed image is encoded again here. Those it has not seen yet
    // (a session just loaded or opened) are encoded by the writer.
    LibraryEncoder::Snapshot snapshot;
    try {
        snapshot = m_libraryEncoder.snapshot(m_items, sessionWithoutImages());
    } catch (const std::exception &e) {
        reportSaveFailure(SavedFile::library, QString::fromUtf8(e.what()));
        return;
    }
    m_saveWriter.hand(
        SavedFile::library, m_env.paths.libraryFile(), [snapshot = std::move(snapshot)] { return snapshot.text(); });
}

void ContentStore::reportSaveFailure(SavedFile file, const QString &error)
{
    const QString operation = file == SavedFile::globals ? QStringLiteral("saveGlobals") : QStringLiteral("saveLibrary");
    systemlog::logFailure(operation, error);
    if (m_env.reportError)
        m_env.reportError(operation + QStringLiteral(" failed"), error);
}

FolioData ContentStore::folioData() const
{
    FolioData f = sessionWithoutImages();
    f.items = m_items;
    return f;
}

FolioData ContentStore::sessionWithoutImages() const
{
    FolioData f;
    f.shuffledOrder = m_shuffledOrder;
    f.cart = m_cart;
    f.orderNotes = m_orderNotes;
    f.priceAdjustment = m_priceAdjustment;
    f.customerName = m_customerName;
    f.customerEmail = m_customerEmail;
    f.customerNickname = m_customerNickname;
    f.folioTags = m_folioTags;
    return f;
}

std::vector<TagDef> ContentStore::allTags() const
{
    std::vector<TagDef> tags = m_settings.tags;
    tags.insert(tags.end(), m_folioTags.begin(), m_folioTags.end());
    return tags;
}

QString ContentStore::customerDisplayName() const
{
    // Blanks and tabs only; line breaks stay.
    qsizetype start = 0;
    qsizetype end = m_customerNickname.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(m_customerNickname.at(start)))
        ++start;
    while (end > start && blank(m_customerNickname.at(end - 1)))
        --end;
    if (end > start)
        return m_customerNickname.mid(start, end - start);
    return m_customerName;
}

std::optional<quint32> ContentStore::presentationScreen() const
{
    const std::vector<quint32> screens = m_env.screenIDs ? m_env.screenIDs() : std::vector<quint32> {};
    return presentationscreen::choosePresentationScreen(screens, m_selectedDisplayID);
}
