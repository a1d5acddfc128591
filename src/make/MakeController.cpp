/*
 * Drives the Make section: it reads the settings and the order from the ContentStore, derives
 * readiness, folder name and preview through makeplan, and runs the copy. runMake takes copies of
 * items, tags and options, hands them to a worker and gets progress back through the worker's
 * poster. onRunDone leads to finishMake, which writes the extras in turn, order PDF then Folio,
 * before the report. When a reveal is set, the report waits for its answer or for a timer,
 * whichever comes first. m_running, m_pendingReport and m_resultMessage are the state these steps
 * share, each change signalled to the view.
 */
#include "MakeController.h"

#include "FolderName.h"
#include "SubfolderKeys.h"

#include "platform/Dialogs.h"
#include "store/ContentStore.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

MakeController::MakeController(ContentStore &store, Dialogs &dialogs, MakeEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_env(std::move(environment))
{
    // The section's controls edit the studio settings in place; the store
    // saves them.
    for (const auto signal : { &ContentStore::settingsChanged, &ContentStore::itemsChanged, &ContentStore::cartChanged,
             &ContentStore::folioTagsChanged, &ContentStore::customerNameChanged })
        connect(&store, signal, this, &MakeController::changed);
    connect(&store, &ContentStore::itemsUpdated, this, &MakeController::changed);
    m_revealWait.setSingleShot(true);
    m_revealWait.setInterval(revealWaitMs);
    // A file manager that neither shows the folder nor fails is not waited for.
    connect(&m_revealWait, &QTimer::timeout, this, [this] {
        // The timer and revealAnswered both take m_pendingReport by exchange, so whichever runs
        // first reports and the other finds it empty.
        if (m_pendingReport)
            report(*std::exchange(m_pendingReport, std::nullopt));
    });
}

MakeController::~MakeController() = default;

const AppSettings &MakeController::settings() const
{
    return m_store.settings();
}

void MakeController::setResultMessage(const std::optional<QString> &message)
{
    if (m_resultMessage == message)
        return;
    m_resultMessage = message;
    emit resultMessageChanged();
}

QDateTime MakeController::now() const
{
    // An injected clock, when set, replaces the system time for the name and the extras.
    return m_env.now ? m_env.now() : QDateTime::currentDateTime();
}

std::vector<ImageItem> MakeController::orderedItems() const
{
    return makeplan::orderedItems(m_store.items(), m_store.orderedImageIDs());
}

std::optional<QString> MakeController::sourceFolder() const
{
    return makeplan::sourceFolder(m_locatedSource, orderedItems(), m_store.items());
}

std::optional<makeplan::SourceCheck> MakeController::sourceCheck() const
{
    return makeplan::sourceCheck(sourceFolder(), orderedItems());
}

bool MakeController::sourceVerified() const
{
    return makeplan::isVerified(sourceCheck());
}

std::optional<QString> MakeController::destinationBase() const
{
    return makeplan::destinationBase(settings(), sourceFolder());
}

QString MakeController::folderName() const
{
    return foldername::folderName(settings().makeFolderTemplate, m_store.customerName(), settings().makeLabel, now());
}

std::optional<QString> MakeController::orderFolderPath() const
{
    const std::optional<QString> base = destinationBase();
    // None while no destination base is known; otherwise the name is joined beneath it.
    if (!base)
        return std::nullopt;
    return QDir(*base).filePath(folderName());
}

std::vector<makeplan::PreviewLine> MakeController::previewLines() const
{
    return makeplan::previewLines(settings(), m_store.items(), int(orderedItems().size()), m_store.allTags(), folderName());
}

makeplan::Readiness MakeController::readiness() const
{
    makeplan::Readiness readiness;
    readiness.running = m_running;
    readiness.hasOrderFolder = destinationBase().has_value();
    readiness.hasCopySelection = makeplan::hasCopySelection(settings());
    readiness.hasAnyOutput = makeplan::hasAnyOutput(settings());
    // The file checks only matter when something is to be copied.
    readiness.sourceVerified = readiness.hasCopySelection && readiness.hasOrderFolder && sourceVerified();
    return readiness;
}

std::optional<QString> MakeController::chooseFolder(const QString &message)
{
    OpenPanelRequest request;
    request.message = message;
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.multipleSelection = false;
    const QStringList chosen = m_dialogs.openPanel(request);
    // Nothing chosen gives none.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

void MakeController::locateOriginals()
{
    const std::optional<QString> chosen
        = chooseFolder(QStringLiteral("Choose the folder containing this order's original images"));
    if (!chosen)
        return;
    QStringList names;
    for (const ImageItem &image : orderedItems())
        names.append(image.filename);
    const int present = makerunner::countPresent(names, *chosen);
    // A folder is accepted only when every ordered file name is found in it; 8 of 10 present is
    // rejected, and 8 and 10 go to the rejection text.
    if (present == names.size()) {
        m_locatedSource = chosen;
        emit changed();
        return;
    }
    setResultMessage(maketexts::locateRejection(present, int(names.size())));
}

void MakeController::chooseDestination()
{
    const std::optional<QString> chosen = chooseFolder(QStringLiteral("Choose where to create the order folder"));
    if (chosen)
        editSettings([&chosen](AppSettings &settings) { settings.makeDestinationPath = chosen; });
}

void MakeController::editSettings(const std::function<void(AppSettings &)> &edit)
{
    // A copy is edited and written back whole, so each edit is one setSettings call.
    AppSettings settings = m_store.settings();
    edit(settings);
    m_store.setSettings(settings);
}

bool MakeController::hasSubfolder(const QString &key) const
{
    const std::vector<QString> &keys = settings().makeSubfolders;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void MakeController::setSubfolder(const QString &key, bool on)
{
    editSettings([&key, on](AppSettings &settings) {
        // withKey and withoutKey take the list by move and return the new list.
        settings.makeSubfolders = on ? subfolderkeys::withKey(std::move(settings.makeSubfolders), key)
                                     : subfolderkeys::withoutKey(std::move(settings.makeSubfolders), key);
    });
}

void MakeController::setRunning(bool running)
{
    // No signals when nothing changes.
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
    emit changed();
}

void MakeController::runMake()
{
    if (!canMake())
        return;
    const std::optional<QString> folder = orderFolderPath();
    if (!folder)
        return;
    // With nothing to copy there may be no source folder; the run then copies nothing.
    const QString source = sourceFolder().value_or(*folder);
    // The store's data is copied now; the worker uses only these copies, so edits during the run
    // do not reach it.
    const std::vector<ImageItem> items = m_store.items();
    const QSet<QUuid> orderedIDs = m_store.orderedImageIDs();
    const std::vector<TagDef> tags = m_store.allTags();
    makerunner::Options options;
    options.copyOrdered = settings().makeCopyOrdered;
    for (const QString &key : settings().makeSubfolders)
        options.subfolders.insert(key);

    m_runFolder = *folder;
    m_progressDone = 0;
    // The total is planned from the same copies and options, so the done count rises toward it.
    m_progressTotal = makerunner::plannedCopies(items, orderedIDs, tags, options);
    setRunning(true);
    emit progressChanged();
    const QString destination = *folder;
    // Progress is queued to the main thread while this object lives; a report
    // queued when it goes goes with it.
    makerunner::Progress progress = [this, post = m_worker.poster()](int done, int) {
        post([this, done] {
            m_progressDone = done;
            emit progressChanged();
        });
    };
    // An injected runner replaces makerunner::run when the environment has one.
    std::function<decltype(makerunner::run)> copies = m_env.runCopies ? m_env.runCopies : makerunner::run;
    m_worker.start([this, copies = std::move(copies), progress = std::move(progress), items, orderedIDs, tags, source,
                       destination, options] {
        // A job must not throw: a run that does (out of memory) still ends with a message.
        RunOutcome outcome = [&]() -> RunOutcome {
            try {
                return copies(items, orderedIDs, tags, source, destination, options, progress);
            } catch (...) {
                return Failure { QStringLiteral("the copying stopped without an answer") };
            }
        }();
        // The reply hands the outcome back to onRunDone.
        return DetachableWorkers::Reply { [this, outcome = std::move(outcome)] { onRunDone(outcome); }, {} };
    });
}

void MakeController::onRunDone(const RunOutcome &outcome)
{
    if (outcome) {
        finishMake(m_runFolder, *outcome);
        return;
    }
    // A failed run skips the extras and the reveal and reports at once.
    report(maketexts::runFailure(outcome.error()));
}

void MakeController::finishMake(const QString &folder, const makerunner::Summary &result)
{
    writeExtras(folder, [this, folder, result](const maketexts::Extras &extras) {
        const QString message = maketexts::runMessage(result, extras);
        // Without a reveal the message goes out at once.
        if (!m_env.reveal)
            return report(message);
        // One alert says it all: the message waits for the reveal's answer.
        m_pendingReport = message;
        // The timer caps the wait at revealWaitMs; if it fires first the message goes out alone,
        // and a later failed reveal is added to it through setResultMessage.
        m_revealWait.start();
        // The QPointer drops an answer that arrives after this controller is gone.
        m_env.reveal(folder, [guard = QPointer<MakeController>(this), folder](bool shown) {
            if (guard)
                guard->revealAnswered(folder, shown);
        });
    });
}

void MakeController::revealAnswered(const QString &folder, bool shown)
{
    const QString where = filereveal::revealFailedText(folder);
    if (m_pendingReport) {
        m_revealWait.stop();
        const QString message = *std::exchange(m_pendingReport, std::nullopt);
        report(shown ? message : message + QStringLiteral("\n\n") + where);
        return;
    }
    // A late success needs nothing more; a late failure is added below the message.
    if (shown)
        return;
    // After the run's own message when that is still to be read.
    setResultMessage(m_resultMessage ? *m_resultMessage + QStringLiteral("\n\n") + where : where);
}

void MakeController::report(const QString &message)
{
    // Running is cleared before the message and runFinished, so views that react see the run as
    // over.
    setRunning(false);
    setResultMessage(message);
    emit runFinished();
}

void MakeController::writeExtras(const QString &folder, std::function<void(const maketexts::Extras &)> done)
{
    const QDateTime moment = now();
    // Named afresh: the template's inputs may have changed during the copy.
    const QString name
        = foldername::folderName(settings().makeFolderTemplate, m_store.customerName(), settings().makeLabel, moment);
    const QDir dir(folder);
    // An empty path means no Folio; writeFolio then calls done at once.
    const QString folio = settings().makeIncludeFolio ? dir.filePath(name + QStringLiteral(".qfo")) : QString();
    // With the PDF off or the cart empty no PDF is written, but the Folio still is.
    if (!settings().makeIncludeOrderPDF || m_store.cart().empty()) {
        writeFolio(folio, {}, std::move(done));
        return;
    }
    // A PDF asked for with no writer in the environment counts as failed.
    if (!m_env.writeOrderPDF) {
        maketexts::Extras extras;
        extras.orderPdfFailed = true;
        writeFolio(folio, extras, std::move(done));
        return;
    }
    // The PDF is written on a worker; the Folio follows once it has.
    m_env.writeOrderPDF(dir.filePath(name + QStringLiteral(".pdf")), moment,
        [self = QPointer<MakeController>(this), folio, done = std::move(done)](const Result<void> &written) mutable {
            if (!self)
                return;
            maketexts::Extras extras;
            if (written)
                extras.saved.append(QStringLiteral("order PDF"));
            else
                extras.orderPdfFailed = true;
            self->writeFolio(folio, extras, std::move(done));
        });
}

void MakeController::writeFolio(
    const QString &path, maketexts::Extras extras, std::function<void(const maketexts::Extras &)> done)
{
    // No Folio to write: the extras gathered so far go straight to done.
    if (path.isEmpty()) {
        done(extras);
        return;
    }
    // The copy becomes the current Folio, so later saves go into the order folder.
    // The archive is written on the store's worker; the run ends when it has.
    QPointer<MakeController> self(this);
    // extras is captured by value and changed inside the callback, hence mutable; done gets it
    // with the Folio saved or flagged as failed.
    m_store.saveFolio(QUrl::fromLocalFile(path), [self, extras, done = std::move(done)](bool ok) mutable {
        if (!self)
            return;
        if (ok)
            extras.saved.append(QStringLiteral("Folio"));
        else
            extras.folioFailed = true;
        done(extras);
    });
}
