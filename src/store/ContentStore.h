#pragma once

#include "AutosaveTimer.h"
#include "CartPictureLoader.h"
#include "FolioData.h"
#include "FolioFile.h"
#include "FolioOpening.h"
#include "FolioWriter.h"
#include "Globals.h"
#include "ImageImporter.h"
#include "LibraryEncoder.h"
#include "OrderTotals.h"
#include "PdfPictureThread.h"
#include "SafetyNet.h"
#include "SaveWriter.h"
#include "SavedFile.h"
#include "StoreEnvironment.h"
#include "StudioFiles.h"

#include "model/AppSettings.h"
#include "model/CartItem.h"
#include "model/CollectionPreset.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/ImageItem.h"
#include "model/ProductKind.h"
#include "model/Result.h"
#include "model/TagDef.h"
#include "platform/DetachableWorkers.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The one store of the program: the current Folio (images, show order, Folio
// tags, cart, customer and order fields) and the studio data (settings,
// frames, custom layouts). Lives on the main thread. Views read the
// properties and change the store through its operations or its setters, and
// never save: the store does. Every operation or setter that changes saved
// data marks the file it changes ("globals.json" for the studio data,
// "library.json" for the session); at the next pass of the event loop the
// store hands a snapshot of each marked file to its writer thread, which
// writes it while this thread goes on.
class ContentStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::vector<ImageItem> items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(std::vector<TagDef> folioTags READ folioTags WRITE setFolioTags NOTIFY folioTagsChanged)
    Q_PROPERTY(std::vector<QUuid> shuffledOrder READ shuffledOrder WRITE setShuffledOrder NOTIFY shuffledOrderChanged)
    Q_PROPERTY(std::optional<quint32> selectedDisplayID READ selectedDisplayID WRITE setSelectedDisplayID NOTIFY
            selectedDisplayIDChanged)
    Q_PROPERTY(std::vector<FrameStyle> frames READ frames WRITE setFrames NOTIFY framesChanged)
    Q_PROPERTY(std::vector<CartItem> cart READ cart WRITE setCart NOTIFY cartChanged)
    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName NOTIFY customerNameChanged)
    Q_PROPERTY(QString customerEmail READ customerEmail WRITE setCustomerEmail NOTIFY customerEmailChanged)
    Q_PROPERTY(QString customerNickname READ customerNickname WRITE setCustomerNickname NOTIFY customerNicknameChanged)
    Q_PROPERTY(QString orderNotes READ orderNotes WRITE setOrderNotes NOTIFY orderNotesChanged)
    Q_PROPERTY(double priceAdjustment READ priceAdjustment WRITE setPriceAdjustment NOTIFY priceAdjustmentChanged)
    Q_PROPERTY(std::vector<CustomLayout> customLayouts READ customLayouts WRITE setCustomLayouts NOTIFY customLayoutsChanged)
    Q_PROPERTY(bool isImporting READ isImporting WRITE setIsImporting NOTIFY isImportingChanged)
    Q_PROPERTY(double importProgress READ importProgress WRITE setImportProgress NOTIFY importProgressChanged)
    Q_PROPERTY(qint64 importTotal READ importTotal WRITE setImportTotal NOTIFY importTotalChanged)
    Q_PROPERTY(QUrl currentFolioURL READ currentFolioURL WRITE setCurrentFolioURL NOTIFY currentFolioURLChanged)

public:
    // Loads the saved state from the data folder (synchronously) and rewrites
    // "globals.json".
    explicit ContentStore(StoreEnvironment environment, QObject *parent = nullptr);
    ~ContentStore() override;

    // --- Published fields ---------------------------------------------------
    const std::vector<ImageItem> &items() const { return m_items; }
    const AppSettings &settings() const { return m_settings; }
    const std::vector<TagDef> &folioTags() const { return m_folioTags; }
    const std::vector<QUuid> &shuffledOrder() const { return m_shuffledOrder; }
    std::optional<quint32> selectedDisplayID() const { return m_selectedDisplayID; }
    const std::vector<FrameStyle> &frames() const { return m_frames; }
    const std::vector<CartItem> &cart() const { return m_cart; }
    const QString &customerName() const { return m_customerName; }
    const QString &customerEmail() const { return m_customerEmail; }
    const QString &customerNickname() const { return m_customerNickname; }
    const QString &orderNotes() const { return m_orderNotes; }
    double priceAdjustment() const { return m_priceAdjustment; }
    const std::vector<CustomLayout> &customLayouts() const { return m_customLayouts; }
    bool isImporting() const { return m_isImporting; }
    double importProgress() const { return m_importProgress; }
    qint64 importTotal() const { return m_importTotal; }
    // Empty while the session has no Folio file.
    const QUrl &currentFolioURL() const { return m_currentFolioURL; }

    // Setters notify when the value changes. A change of a saved property marks
    // its file and is saved at the next pass of the event loop (see
    // flushPendingSave()); the import progress, the selected display and the
    // current Folio are not saved. A change of the currency also rounds the
    // cart's prices and the adjustment to its minor unit (see
    // roundMoneyToCurrency()), saved as every cart change is.
    void setItems(const std::vector<ImageItem> &value);
    void setItems(std::vector<ImageItem> &&value);
    void setSettings(const AppSettings &value);
    void setFolioTags(const std::vector<TagDef> &value);
    void setShuffledOrder(const std::vector<QUuid> &value);
    void setSelectedDisplayID(std::optional<quint32> value);
    void setFrames(const std::vector<FrameStyle> &value);
    void setCart(const std::vector<CartItem> &value);
    void setCustomerName(const QString &value);
    void setCustomerEmail(const QString &value);
    void setCustomerNickname(const QString &value);
    void setOrderNotes(const QString &value);
    void setPriceAdjustment(double value);
    void setCustomLayouts(const std::vector<CustomLayout> &value);
    void setIsImporting(bool value);
    void setImportProgress(double value);
    void setImportTotal(qint64 value);
    void setCurrentFolioURL(const QUrl &value);

    // --- Persistence --------------------------------------------------------
    // Saving happens in two places. On this thread, a change marks its file
    // (an operation also marks the Folio changed at once); at the next pass
    // of the event loop (or at flushPendingSave()) a snapshot of each marked
    // file goes to the writer, then the Folio is marked changed and the
    // after-save callback runs. On the
    // writer's thread (SaveWriter) the snapshot becomes the file through the
    // atomic writer; a failure comes back here, where it is logged and
    // reported, never thrown, and the next change of that file writes it
    // again.

    // Both files marked and handed to the writer now, then the Folio mark and
    // the after-save callback: a save of everything, at once.
    void persist();
    // Hands a snapshot of the one file to the writer now and clears its mark;
    // no Folio mark, no after-save callback.
    void saveGlobals();
    void saveLibrary();
    // The save the changes left pending, now instead of at the next pass of
    // the event loop: the marked files go to the writer, then the Folio is
    // marked changed and the after-save callback follows.
    // Nothing when no file is marked. Quitting, and replacing the session,
    // call it first: the event loop may not come round again, and the old
    // session's changes must be in the writer's hands before the new session's.
    void flushPendingSave();
    // The files changed since they last went to the writer.
    SavedFiles unsavedFiles() const { return m_unsaved; }
    // Hands what is pending, then runs `done` on this thread once the writer
    // has written everything handed so far and its failures have been
    // reported; at once when nothing is left to write.
    void whenSaved(std::function<void()> done);
    // Hands what is pending and blocks until the writer has written it, for
    // at most `limit`: for the quit, after which the event loop does not come
    // round again, a log-out and a Folio opened or started in place of the
    // session. False when the time ran out.
    bool waitForSaves(std::chrono::milliseconds limit = SaveWriter::shutdownLimit);
    // The session as saved in "library.json" and in a Folio's manifest.
    FolioData folioData() const;

    // Called each time changes go to the writer, with the files they changed;
    // the settings sync installs itself here.
    using AfterSave = std::function<void(SavedFiles files)>;
    void setOnGlobalsSaved(AfterSave callback) { m_onGlobalsSaved = std::move(callback); }
    const AfterSave &onGlobalsSaved() const { return m_onGlobalsSaved; }

    // --- Start-up load steps --------------------------------------------------
    // They install through the setters and write nothing themselves: the
    // start-up load writes "globals.json" and leaves "library.json" as it read
    // it, unless amounts in it had to be rounded (applyFolioData), and the
    // other callers save the file a step changed.
    // Installs studio data (from "globals.json", the older layout or the
    // studio sync): bare file names, "Art Panel" read as "Wall Art", frame
    // names re-parsed, rooms and frames whose files are missing dropped.
    void applyGlobals(const Globals &globals);
    // Whether the start-up load found "globals.json" unreadable and set it
    // aside: the studio data now held is a stand-in (built-in defaults or the
    // older layout), not the studio's own, and must not replace the
    // account's copy.
    bool globalsSetAsideAtLoad() const { return m_globalsSetAside; }
    // The studio data as the settings sync sends and receives it.
    using SyncPayload = Globals;
    SyncPayload syncPayload() const;
    // Installs studio data received from the studio sync with the same
    // normalisation as applyGlobals, except that frames and rooms whose files
    // are missing stay, then saves "globals.json" alone: no library write,
    // no Folio mark, no after-save callback.
    void applySyncPayload(const SyncPayload &payload);
    // The frames and room scenes whose files are in the data folder: what
    // pickers offer while a synced file has not arrived yet.
    std::vector<FrameStyle> framesWithSwatch() const;
    std::vector<RoomScene> roomScenesWithPhoto() const;
    // Installs a session: images without a display copy dropped, "undecided"
    // read as "yes". With the check in the background, the images are
    // installed at once and those whose display copy is not a file are looked
    // for on a worker thread: they are taken out (itemsRemoved) when the
    // answer arrives, unless another session has replaced this one, and
    // displayCopiesChecked() follows. Nothing is saved or marked changed by
    // it, as at load.
    enum class DisplayCopyCheck { now, inBackground };
    // True when a price, quantity or the adjustment had to be brought within
    // the bounds or rounded, as every entry keeps them (setCartPrice).
    bool applyFolioData(FolioData data, DisplayCopyCheck check = DisplayCopyCheck::now);
    // Moves the older single-song setting into the song list.
    void migrateLegacySong();
    // Turns the older "no photography" slide into a welcome slide, once.
    void migrateWelcomeSlides();

    // --- Folio state ----------------------------------------------------------
    bool folioDirty() const { return m_folioDirty; }
    void markFolioChanged()
    {
        m_folioDirty = true;
        ++m_changeCount;
    }
    // Saving or opening a Folio clears the mark.
    void markFolioClean() { m_folioDirty = false; }
    bool bucketingStarted() const { return m_bucketingStarted; }
    QDateTime lastAutosave() const { return m_lastAutosave; }
    QDateTime lastBackup() const { return m_lastBackup; }

    // --- Derived values -------------------------------------------------------
    // Studio tags, then Folio tags.
    std::vector<TagDef> allTags() const;
    // The nickname trimmed of blanks and tabs when that is not empty, else
    // the customer name as stored.
    QString customerDisplayName() const;
    // Display number of the screen for customer-facing windows: the selected
    // display when connected, else the second screen, else the first, else none.
    std::optional<quint32> presentationScreen() const;

    // --- Cart and order -------------------------------------------------------
    // Ids of the images any cart line uses.
    QSet<QUuid> orderedImageIDs() const;
    // Every price, quantity and adjustment the store takes in (the operations
    // here, setPriceAdjustment, and the lines of a session it loads or opens)
    // is kept within the bounds of model/Money.h, so the totals are finite,
    // and prices and the adjustment are rounded to the currency's minor unit
    // (AppSettings::roundedAmount), so that a unit price times its quantity is
    // the line total every document shows; setCart alone takes lines as they are.
    // A negative price, or one that is not a finite number, is stored as 0;
    // one above the bound as the largest whole amount of the currency within
    // it (money::maxAmount); −0 as 0.
    void setCartPrice(const QUuid &lineID, double price);
    // Below 1 is stored as 1, above maxCartQuantity as maxCartQuantity.
    void setCartQuantity(const QUuid &lineID, qint64 quantity);
    void setCartTitle(const QUuid &lineID, const QString &title);
    // Deletes the line's own thumbnail file, then the line.
    void removeCartLine(const QUuid &lineID);
    // Deletes the lines' own thumbnails, empties the cart, the order notes,
    // the adjustment and the customer fields.
    void clearOrder();
    void addCollection(const CollectionPreset &preset, bool zeroOtherPrices);
    // One "Digital file" line per image, one save after the last.
    void addDigitalFiles(const QString &title, double price, const std::vector<ImageItem> &images);
    void addDigitalOption(const QString &title, double price);
    void addCustomItem();
    // Appends the line with a quantity of 1 (every line starts so) and
    // saves; its price is kept as setCartPrice keeps one.
    void addCartLine(const CartItem &line);
    // The longest the store's end waits for a cart picture being drawn; one
    // still under way then is left to end by itself, its file deleted.
    static constexpr std::chrono::milliseconds cartPicturesEndWithin { 1000 };
    // The PNG quality of a cart line's picture (QImageWriter's): one of
    // zlib's fastest levels.
    static constexpr int cartPictureQuality = 80;
    // Draws a cart line's picture on one of the store's cart picture threads:
    // it may use only what it holds, and no pixmap or other screen resource.
    using CartPictureDrawing = std::function<Result<QImage>()>;
    // Adds the line as addCartLine does, at once and without a picture; the
    // picture is drawn and written as a PNG with a new name into the cart
    // folder on a cart picture thread (several pictures at once, landing in
    // any order), and the line takes its path once
    // the file is in place (cartChanged, saved), its small copy kept by
    // cartPictures(). A line whose picture cannot be drawn or written keeps
    // none; a picture that lands after its line or its session has gone is
    // deleted, once what waited for it (whenCartPicturesDrawn) has it.
    // The session files at the paths `reads` (the photo's display copy the
    // drawing reads) stay on disk until the drawing has run, also when their
    // photo is removed meanwhile (as holdPictures keeps them).
    void addCartLine(const CartItem &line, CartPictureDrawing drawing, const QStringList &reads = {});
    // A line to add with its picture, as addCartLine takes it.
    struct PicturedCartLine
    {
        CartItem line;
        CartPictureDrawing drawing;
        QStringList reads;
    };
    // Each line as addCartLine adds it, with one change told and one save
    // for them all.
    void addCartLines(std::vector<PicturedCartLine> lines);
    // Pictures being drawn or written for lines added with a drawing.
    int cartPicturesPending() const { return int(m_cartPicturesUnderWay.size()); }
    // The cart picture threads: one per core but one, so that "Add all" of
    // thirty prints lands within a couple of seconds and the window keeps a
    // core to answer on.
    static int cartPictureThreads();
    // The pictures written for cart lines, by line id.
    using CartPictures = QHash<QUuid, QString>;
    // Runs `then` on this thread once every cart picture being drawn at the
    // call has been written or has failed, with the pictures written
    // meanwhile, whether or not their lines are still in the cart; at once,
    // with none, when no picture is being drawn; with those that have landed
    // by then when the environment's cartPicturesWaitLimit has passed since
    // the call, or when the program's end stops waiting. What a Folio write or
    // an order made from the cart uses, so that it carries every picture
    // that can be drawn; a picture it got stays on disk from its landing at
    // least until `then` has returned, whatever becomes of its line
    // meanwhile (a hold taken in `then` keeps it longer). Never blocks.
    void whenCartPicturesDrawn(std::function<void(const CartPictures &pictures)> then) const;
    // The lines of a copy of the cart taken while their pictures were being
    // drawn take the pictures that have landed since.
    static void takeCartPictures(std::vector<CartItem> &lines, const CartPictures &pictures);
    // Keeps the session files at these paths on disk, whatever becomes of the
    // lines or photos that name them, until the hold and every copy of it
    // have gone, on any thread: for what reads them later on a thread of its
    // own (the order PDF's pages). A file whose removal came due meanwhile
    // goes then, unless the session names it again. Never blocks.
    using PictureHold = std::shared_ptr<const void>;
    PictureHold holdPictures(const QStringList &paths) const;
    // The small copies of the lines' pictures that the cart sheet shows.
    CartPictureLoader &cartPictures() { return m_cartPictures; }
    // Each amount rounded to the currency's minor unit (AppSettings::roundedAmount):
    // items is the sum of the lines' rounded totals, vat the tax the gross holds
    // (AppSettings::vatIn), net the gross less that tax.
    OrderTotals totals() const;

    // --- Session operations ---------------------------------------------------
    // The custom layouts made for `kind`, in stored order.
    std::vector<CustomLayout> customLayoutsOfKind(ProductKind kind) const;
    // Replaces the first layout with the same id in place, else appends it.
    void saveCustomLayout(const CustomLayout &layout);
    // Removes every layout with that id; saves also when none matched.
    void deleteCustomLayout(const QUuid &layoutID);
    // The images in show order (ids not in the session skipped, a repeated id
    // giving its image again); the session's images in import order when the
    // show order finds none.
    std::vector<ImageItem> slideshowItems() const;
    // The first decision of a session starts the autosave and backup timer.
    void setDecision(Decision decision, const QUuid &imageID);
    void toggleFavorite(const QUuid &imageID);
    // Removes the first occurrence of the tag id, else appends it.
    void toggleTag(const QUuid &tagID, const QUuid &imageID);
    // The same three for many images at once, with one save at the end;
    // unknown ids are skipped, and nothing is saved when none is known.
    void setDecisions(Decision decision, const QList<QUuid> &imageIDs);
    void toggleFavorites(const QList<QUuid> &imageIDs);
    void toggleTags(const QUuid &tagID, const QList<QUuid> &imageIDs);
    // The known tags the image carries, in the order of allTags().
    std::vector<TagDef> tagsForImage(const ImageItem &image) const;
    TagDef addFolioTag(const QString &name);
    // A fresh random show order over all images.
    void reshuffle();
    // Takes the images out of the session with their display copies and
    // thumbnails, and every cart line that uses any of them with its own
    // thumbnail. The originals are never touched.
    void removeImages(const QSet<QUuid> &imageIDs);
    // Removes every image and deletes the cache folder but for the pictures
    // the cart names (a digital-file line shows its photo's thumbnail); the
    // cart, the Folio tags and the customer fields stay.
    void clearLibrary();

    // --- Image import -----------------------------------------------------------
    // Imports the JPEGs among the files and folders that the session does not
    // hold yet, in the background, and returns at once. The files are listed
    // on a thread of the store's own; once they are back, isImporting(),
    // importTotal() and importProgress() are set (nothing changes when no
    // file is new). Each new image is appended to items() as it is ready; at
    // the end the show order is drawn afresh on another thread, then put in
    // place and the session saved here. isImporting() stays true until that
    // is done for the last of overlapping imports.
    void importImages(const QList<QUrl> &urls);
    // From importImages() until every import it started has been listed,
    // run, reordered and saved.
    bool importUnderWay() const { return m_importListings > 0 || m_isImporting; }

    // --- Studio files --------------------------------------------------------------
    // Copies of the chosen files in the data folder, named in the settings;
    // each operation saves "globals.json". A copy that fails is logged, changes nothing
    // and is returned with its reason, for the user; a file replaced by an
    // import goes only once its successor is written. Stored names that are
    // not plain file names are never used.
    // An import returns at once: the chosen files (which may lie on a share
    // that stopped answering) are read and copied on the store's studio copy
    // thread, one import after the other in the order asked, and the
    // settings change here once the copies are in place. `done` (may be
    // empty) then runs on this thread with what was refused; it never runs
    // once the store has gone, nor for a logo or intro song given up for a
    // later choice (or a removal) made while it was being copied.
    using StudioImportDone = std::function<void(RefusedFiles)>;
    // The photos keep their own names in the rooms folder (one already there
    // is used where it lies); a new scene named after each file.
    void importRoomScenes(const QList<QUrl> &files, StudioImportDone done);
    // Deletes the photo unless another scene shows it.
    void removeRoomScene(const QUuid &sceneID);
    void updateRoomScene(const RoomScene &scene);
    // "logo-<UUID>.<ext>"; choosing the logo in use again changes nothing.
    // A PDF is drawn once, on the logo's drawing thread, into a picture kept
    // beside it (see OutsidePicture.h), and becomes the logo only when its
    // picture is there; one whose page cannot be drawn within the bounds
    // (PdfImage.h) is refused then, through logoRefused(). `done` gets the
    // reason a copy was refused, for the user; for a PDF it runs once the PDF
    // is handed to the drawing. A later choice (or removeLogo) gives up a
    // logo still being copied or drawn.
    void importLogo(const QUrl &file, std::function<void(Result<void>)> done);
    // Deletes the logo and the picture drawn from it.
    void removeLogo();
    // Has the picture of a PDF logo that has none yet (one from another
    // computer, or from before pictures were kept) drawn on the logo's
    // drawing thread, and returns at once: whoever needs the logo now goes
    // without it, and logoPictureChanged() tells when it is there. A logo
    // whose drawing was refused is not drawn again until its file changes
    // (its modification time or size). Run at load, after a sync and before
    // an order PDF.
    void requestLogoPicture() const;
    // "welcome-<UUID>.<ext>" image slides of 6 seconds; switches the welcome
    // slides on, even when nothing could be copied.
    void importWelcomeSlides(const QList<QUrl> &files, StudioImportDone done);
    void addWelcomeSlide(WelcomeSlide::Kind kind);
    // Deletes the slide's image and removes every slide with its id.
    void removeWelcomeSlide(const WelcomeSlide &slide);
    // Swaps the slide with the one offset places away, when there is one.
    void moveWelcomeSlide(const QUuid &slideID, int offset);
    // "welcome-<UUID>.<ext>" in the music folder; choosing the song in use
    // again changes nothing. A later choice (or removeIntroMusic) gives up a
    // song still being copied.
    void importIntroMusic(const QUrl &file, StudioImportDone done);
    void removeIntroMusic();
    // Songs keep their own names; a song of a listed name replaces that
    // track in place. The older single-song setting is cleared.
    void importMusic(const QList<QUrl> &files, StudioImportDone done);
    void removeMusicTrack(const MusicTrack &track);
    // Frames from the swatch images among the files and folders, skipping
    // names already known; frames stay sorted by name. A file chosen by name
    // that is not a regular file is refused.
    void importFrameSwatches(const QList<QUrl> &urls, StudioImportDone done);
    void setFrameWidthOverride(const QUuid &frameID, std::optional<double> width);
    void removeFrame(const QUuid &frameID);

    // --- Folio files ---------------------------------------------------------------
    // Writes the session as a Folio archive at `destination` (a local file),
    // replacing a file there only once the new one is complete. The archive is
    // written on the Folio worker thread from a copy of the session taken now
    // (whose lines with a picture still being drawn take it once it is in,
    // see whenCartPicturesDrawn);
    // back on this thread, when the write has succeeded, that file becomes the
    // current Folio, the session counts as saved (unless it changed meanwhile)
    // and the autosave time is set, and then, once the saved files handed
    // before it are written too, `done` hears whether it worked. Nothing
    // changes when another session was opened or started meanwhile. A save
    // the changes left pending goes to the writer first, so that the changes
    // before the copy count as saved with it. Until the outcome is in, that
    // file is not opened (readFolio).
    void saveFolio(const QUrl &destination, std::function<void(bool ok)> done = {});
    // Blocks until every Folio write started so far has finished (or been
    // given up, see FolioWriter.h), those held for the cart pictures once
    // the pictures are in, then runs their completions, and until
    // the saved files handed so far are written, which a Folio save's `done`
    // waits for: for at most `limit` in all. False when the time ran out.
    bool waitForFolioWrites(std::chrono::milliseconds limit = SaveWriter::shutdownLimit);

    // --- The end of the program ------------------------------------------------------
    // Whether every cart picture being drawn, every save handed so far and
    // every Folio write started so far (the at-quit backup among them, which
    // waits for the pictures) has landed. Never blocks.
    bool writesLanded() const;
    // Blocks until the cart pictures being drawn are in (their lines saved
    // with them), for at most half the time left until `deadline`; then what
    // waits for them goes on with those that are in (a Folio save or backup
    // held for them goes to its writer), what is pending is handed, and it
    // blocks until the saves and the Folio writes have landed, or until
    // `deadline` has come, whichever is first. Logs what has not landed by
    // then; false then. A picture that lands after this, while the store
    // still lives, is taken in by its line and saved with it when the store
    // goes.
    bool waitForWritesUntil(std::chrono::steady_clock::time_point deadline);
    // Replaces the session with the Folio in `file` and saves "library.json"
    // alone. An archive becomes the current Folio; a session saved as bare
    // JSON (the older form) leaves no current Folio, so that nothing
    // autosaves over that file. Unreadable, with nothing changed, when the
    // file is neither; still being saved, with nothing changed and nothing
    // read, while a saveFolio to that same file (by any path that leads to
    // it: a link, "." or "..") is held for the cart pictures, queued or under
    // way, so that the session shown and the file never part once it lands.
    // A save the changes left pending for the closing session goes
    // to the writer before the session is replaced; the writer writes it
    // before anything of the next session, and a newer snapshot of a file
    // takes the place of an older one still waiting, so what lands last is
    // the newest session. Nothing here waits for the disk.
    FolioOpening readFolio(const QUrl &file);
    // "Open Folio…": refused as readFolio refuses, then reads the file; only
    // when it reads, a backup of the session being closed, then the opened
    // session replaces it (after the closing session's pending save, as in
    // readFolio).
    FolioOpening openFolio(const QUrl &file);
    // "New Folio": the closing session's pending save, handed as in
    // readFolio, and a backup of it, then an empty session with no current
    // Folio (the order's pictures go once the backup has read them); autosave
    // and backups wait for the next first decision.
    void newFolio();

    // --- Autosave and backups ---------------------------------------------------
    // Creates the repeating timer once per store; it is never stopped. Each
    // firing runs autosaveTick() and then backupTick().
    void startAutosaveTimer();
    bool autosaveTimerStarted() const { return m_autosaveTimer.isStarted(); }
    // Re-saves the current Folio once autosaveMinutes have passed since the
    // last save, while bucketing has started and there are unsaved changes.
    void autosaveTick();
    // A backup every ten minutes while bucketing has started and the session
    // has images or cart lines; the first one at once.
    void backupTick();
    // A timestamped Folio of the session in the backups folder (when it has
    // images or cart lines), then the oldest backups beyond "ksv.backupKeep"
    // are deleted. Never becomes the current Folio. Written on the Folio
    // worker thread; the last-backup time is set once it has succeeded.
    void writeBackup();

    // Deletes session files (display copies, thumbnails or cart thumbnails)
    // that the session no longer uses, but only those inside the cache or
    // cart folder, and never while a Folio write that may read them is queued
    // or under way: then they go once those writes have ended, and once every
    // Folio write queued since that reads them has ended too, unless a Folio
    // opened meanwhile has taken them into the session again. Called after
    // the records that named them have left the session. Returns at once
    // either way.
    void removeSessionFiles(const QStringList &paths);

    const StoreEnvironment &environment() const { return m_env; }
    // The environment's clock, else the system's.
    QDateTime now() const;

signals:
    // The image list changed in some other way than the three below (replaced,
    // or changed by a setter).
    void itemsChanged();
    // The images at these rows (ascending) changed fields in place (a
    // decision, a favourite, a tag); every image keeps its row.
    void itemsUpdated(const QList<int> &rows);
    // `count` images were appended at rows first..first+count-1 (an import).
    void itemsAppended(int first, int count);
    // The images at these rows (of the list before the removal, ascending)
    // were taken out; the others keep their order.
    void itemsRemoved(const QList<int> &rows);
    void settingsChanged();
    void folioTagsChanged();
    void shuffledOrderChanged();
    void selectedDisplayIDChanged();
    void framesChanged();
    void cartChanged();
    void customerNameChanged();
    void customerEmailChanged();
    void customerNicknameChanged();
    void orderNotesChanged();
    void priceAdjustmentChanged();
    void customLayoutsChanged();
    void isImportingChanged();
    void importProgressChanged();
    void importTotalChanged();
    void currentFolioURLChanged();
    // A new session was started or a Folio opened in place of the one before:
    // work in progress on the old session (a design being made) starts afresh.
    void sessionReplaced();
    // The background check of the display copies has answered (see
    // applyFolioData).
    void displayCopiesChecked();
    // The logo's picture was drawn: views showing the logo read it again.
    void logoPictureChanged();
    // A PDF chosen as the logo was refused (importLogo), for the user.
    void logoRefused(const QString &reason);

private:
    // A studio copy under way, known by a number of the store's own and by
    // its job, to let it go.
    struct StudioCopy
    {
        quint64 token = 0;
        quint64 job = 0;
    };

    void load();
    // Stores the value and notifies when it differs; a saved property marks
    // its file first, so that a listener's own save leaves nothing pending.
    template <class T, class V>
    void assign(T &field, V &&value, void (ContentStore::*changed)(), std::optional<SavedFile> file = std::nullopt);
    // Marks the files unsaved and starts the save timer.
    void markUnsaved(SavedFiles files);
    // How an operation ends: the Folio counts as changed at once, and the
    // file is saved with the other changes of this pass of the event loop.
    void markChanged(SavedFile file);
    // What persist() and a pending save end with: the Folio marked changed,
    // the after-save callback.
    void finishSave(SavedFiles files);
    // Logs and reports a failed save of the file, as every failed save is.
    void reportSaveFailure(SavedFile file, const QString &error);
    void installStudioData(const Globals &globals, bool dropMissingFiles);
    QStringList assetFolders() const;
    FolioData sessionWithoutImages() const;
    // Queues a Folio write of data on the Folio writer: `write` gets the data
    // on the writer's thread. The pictures data names count as read by it
    // until its outcome is in.
    using FolioWrite = std::function<bool(const FolioData &data, const WriteWatch &watch)>;
    void startFolioWrite(FolioData data, FolioWrite write, std::function<void(bool)> done);
    // The pictures the session names: display copies, thumbnails and cart
    // pictures.
    QSet<QString> sessionPictures() const;
    // Deletes those of the files whose removal is still due that are neither
    // the session's nor read by a Folio write queued by now, inside the cache
    // or cart folder; those a write reads wait for the writes again. Then
    // removes `folder` when given and left empty.
    void removeDueSessionFiles(const QStringList &paths, const QString &folder = {});
    // A Folio opened: the removals still due of the files it has brought
    // back into the session are called off.
    void keepSessionFilesDueForRemoval();
    std::optional<FolioReadResult> readFolioFile(const QUrl &file) const;
    // Whether a saveFolio whose outcome has not come back writes that file.
    bool folioBeingSaved(const QUrl &file) const;
    void applyOpenedFolio(const FolioReadResult &read, const QUrl &file);
    void runOneTimeMigrations();
    void checkDisplayCopies();
    void dropImagesWithoutDisplayCopy(const std::vector<std::pair<QUuid, QString>> &missing);
    // The cart line with that id, or null.
    CartItem *findCartLine(const QUuid &lineID);
    // Rounds the cart's prices and the adjustment to the minor unit of the
    // settings' currency, as the load and every entry keep them; marks the
    // session changed when that changed any. Whether the cart, and whether
    // the adjustment, changed; the caller notifies.
    struct MoneyRounded
    {
        bool cart = false;
        bool adjustment = false;
    };
    MoneyRounded roundMoneyToCurrency();
    // What the cart picture thread hands back, one for each picture queued,
    // in the order queued: the path of the written file, or none.
    struct CartPictureOutcome
    {
        quint64 number = 0;
        QUuid lineID;
        quint64 session = 0;
        QString path;
        QImage smallCopy;
    };
    // Where the thread leaves them, and says so: the program's end takes
    // them in without the event loop.
    struct CartPictureOutbox
    {
        std::mutex mutex;
        std::condition_variable handed;
        std::deque<CartPictureOutcome> outcomes;
        // How many outcomes have been handed in all.
        quint64 handedCount = 0;
        // Set as the store goes: a picture that lands later is deleted by
        // its thread.
        bool closed = false;
    };
    // Takes in the outcomes the thread has handed back so far.
    void takeCartPictureOutcomes();
    // A line's picture written at path: the line takes it, or the file goes
    // when the line or its session has gone; the waits for the pictures
    // (whenCartPicturesDrawn) take it either way.
    void cartPictureEnded(const CartPictureOutcome &outcome);
    // Runs the waits for the pictures that have all landed, and those whose
    // time is up; every wait when `all`.
    void endCartPictureWaits(bool all);
    // Sets the wait timer for the first wait whose time comes.
    void scheduleCartPictureWaits() const;
    // Blocks until every cart picture queued has been handed back or the
    // deadline has come, then takes them in: for the program's end, after
    // which the event loop does not come round again. False when one is
    // still being drawn then.
    bool landCartPicturesUntil(std::chrono::steady_clock::time_point deadline);
    // Whether a hold (holdPictures) keeps the file at path.
    bool isPictureHeld(const QString &path) const { return m_picturesHeld.contains(path); }
    // Deletes the session file at path (inside the cache or cart folder) now,
    // or, while a hold keeps it, once the hold has gone.
    void removeUnlessHeld(const QString &path);
    // A hold has gone: the files it alone kept whose removal is due go.
    void releasePictures(const QStringList &paths);
    // Whether no Folio write is queued, under way, or held for the cart
    // pictures.
    bool folioWritesIdle() const { return m_folioWritesHeld == 0 && m_folioWriter.idle(); }
    // Runs `then` once the Folio writes queued, under way or held now have
    // ended.
    void afterFolioWrites(std::function<void()> then);
    // Queues a Folio write on the writer at once; its pictures already
    // counted as read by it.
    void queueFolioWrite(FolioData data, QStringList pictures, FolioWrite write, std::function<void(bool)> done);
    void appendCartLine(CartItem line);
    // Draws and writes the line's picture on a cart picture thread (see
    // addCartLine); nothing without a drawing. The files at reads are held
    // until the drawing has run.
    void queueCartPicture(const QUuid &lineID, CartPictureDrawing drawing, const QStringList &reads);
    void onImageImported(const ImageItem &item);
    // Emits itemsUpdated for these rows, in any order, repeats allowed.
    void announceUpdatedRows(std::vector<std::size_t> rows);
    // Once a studio file is copied into folder as name: deletes the file the
    // setting named and sets it to name.
    void replaceStudioFile(const QString &folder, const QString &name, std::optional<QString> &setting);
    // Lets a logo or intro song still being copied go: a later choice wins.
    void giveUpStudioCopy(std::optional<StudioCopy> &copy);
    // A chosen logo's copy (as name, into the branding folder) has landed:
    // it becomes the logo when it was copied; the reason when it failed.
    Result<void> takeLogo(const QString &name, const Result<bool> &copied);
    // Copies a chosen PDF, its picture drawn, on the studio copy thread.
    void copyDrawnLogo(const QUrl &file, const QString &name, const QString &picture);
    // Deletes the file the setting names, clears it and saves "globals.json".
    void removeStudioFileSetting(const QString &folder, std::optional<QString> &setting);
    void onImportFinished();
    // The show order drawn at an import's end, on this thread.
    void finishImport(std::vector<QUuid> order, quint64 session);
    // The outcome of a drawing of the logo's thread.
    void onLogoDrawn(quint64 id, const QString &refusal, const QString &writeError);
    quint64 queueLogoDrawing(const QString &pdfPath, const QString &picturePath) const;
    void runSafetyNets();
    SafetyNetState safetyNetState() const;

    StoreEnvironment m_env;

    std::vector<ImageItem> m_items;
    AppSettings m_settings;
    std::vector<TagDef> m_folioTags;
    AfterSave m_onGlobalsSaved;
    std::vector<QUuid> m_shuffledOrder;
    std::optional<quint32> m_selectedDisplayID;
    std::vector<FrameStyle> m_frames;
    std::vector<CartItem> m_cart;
    QString m_customerName;
    QString m_customerEmail;
    QString m_customerNickname;
    QString m_orderNotes;
    double m_priceAdjustment = 0;
    std::vector<CustomLayout> m_customLayouts;
    bool m_isImporting = false;
    double m_importProgress = 0;
    qint64 m_importTotal = 0;
    QUrl m_currentFolioURL;
    bool m_bucketingStarted = false;
    bool m_folioDirty = false;
    bool m_globalsSetAside = false;
    QDateTime m_lastAutosave;
    AutosaveTimer m_autosaveTimer; // started by the first decision
    QDateTime m_lastBackup;
    ImageImporter m_importer;
    LibraryEncoder m_libraryEncoder;

    // Files changed since they last went to the writer; the timer (single
    // shot, no delay) hands them over at the next pass of the event loop.
    SavedFiles m_unsaved;
    QTimer m_saveTimer;

    quint64 m_changeCount = 0; // markFolioChanged calls
    quint64 m_sessionCount = 0; // sessions opened or started
    bool m_autosavePending = false;
    bool m_backupPending = false;
    // The PDF logo's picture. A logo file is known by its path, modification
    // time and size; the drawing under way for the logo in use, the one file
    // whose drawing was refused, and a chosen PDF that becomes the logo once
    // drawn. Each drawing is known by its id; what every one writes is
    // remembered until its outcome arrives.
    struct LogoFileStamp
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const LogoFileStamp &) const = default;
    };
    struct LogoDrawing
    {
        quint64 id = 0;
        LogoFileStamp file;
    };
    struct LogoImport
    {
        quint64 id = 0;
        QUrl file;
        QString name;
    };
    std::unique_ptr<PdfPictureThread, PdfPictureThreadDisposer> m_logoThread;
    mutable quint64 m_lastLogoDrawing = 0;
    mutable std::map<quint64, QString> m_logoPictures; // drawing id: picture path
    mutable std::optional<LogoDrawing> m_logoDrawing;
    mutable std::optional<LogoFileStamp> m_logoRefused;
    std::optional<LogoImport> m_logoImport;
    // The studio copy of a logo and of an intro song under way: only that
    // one's outcome is taken.
    quint64 m_lastStudioCopy = 0;
    std::optional<StudioCopy> m_logoCopy;
    std::optional<StudioCopy> m_introMusicCopy;

    // The pictures that the Folio writes queued or under way read, each with
    // the number of those writes; and the session files whose removal waits
    // behind the Folio writes (removeSessionFiles). Before the writer, which
    // may still hold the writes' and the removals' answers when it goes.
    QHash<QString, int> m_picturesBeingWritten;
    QSet<QString> m_removalsDue;
    // The absolute paths of the Folios saveFolio writes whose outcome has not
    // come back, once for each such write.
    QStringList m_foliosBeingSaved;
    FolioWriter m_folioWriter;
    // Last: it goes first, and waits for the writes handed to it.
    SaveWriter m_saveWriter;

    // Listings of chosen files not handed to the importer yet, and show
    // orders being drawn at an import's end.
    int m_importListings = 0;
    int m_importReorders = 0;
    // Last, so that they go first: a folder on a share that stopped
    // answering may never finish listing, and is then left behind.
    DetachableWorkers m_importListing { this, 1, ImageImporter::readsEndWithin };
    DetachableWorkers m_importReorder { this, 1, ImageImporter::readsEndWithin };
    // One thread, so that the studio files chosen land in the order chosen.
    DetachableWorkers m_studioCopies { this, 1, ImageImporter::readsEndWithin };
    // The start-up look for the display copies, on a disk that may stop
    // answering.
    DetachableWorkers m_displayCheck { this, 1, ImageImporter::readsEndWithin };
    // The cart lines' pictures: drawn and written on several threads at
    // once, so they land in any order.
    // Pictures are numbered as queued; a wait for them (whenCartPicturesDrawn)
    // is known by the number of the last one queued at its call, and ends
    // once none up to that number is under way; it holds the pictures that
    // land meanwhile (holdPictures) until it has ended.
    quint64 m_cartPicturesQueued = 0;
    std::set<quint64> m_cartPicturesUnderWay;
    struct CartPictureWait
    {
        quint64 upTo = 0;
        std::chrono::steady_clock::time_point until;
        CartPictures written;
        QStringList held;
        std::function<void(const CartPictures &)> then;
    };
    mutable std::vector<CartPictureWait> m_cartPictureWaits;
    mutable QTimer m_cartPicturesWaitTimer;
    // The files kept by holds (holdPictures), each with the number of holds.
    mutable QHash<QString, int> m_picturesHeld;
    std::shared_ptr<CartPictureOutbox> m_cartPictureOutbox = std::make_shared<CartPictureOutbox>();
    // Folio writes held until the cart pictures being drawn have landed, and
    // what runs once they have been written too (afterFolioWrites).
    int m_folioWritesHeld = 0;
    std::vector<std::function<void()>> m_afterHeldFolioWrites;
    CartPictureLoader m_cartPictures { m_env.readCartPicture };
    DetachableWorkers m_cartPictureWriter { this, cartPictureThreads(), cartPicturesEndWithin };
    // A removed frame's swatch: a camera-size file holds the disk for
    // milliseconds while it is let go of, so it goes here. Swatch names carry
    // the frame's id, so no later swatch can take the name before it goes.
    DetachableWorkers m_swatchRemovals { this, 1, ImageImporter::readsEndWithin };
};
