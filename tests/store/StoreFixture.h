#pragma once

#include "RecordingDisk.h"

#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"
#include "store/StoreEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

// A data folder, preferences and fakes of the outside services for one store.
struct StoreFixture
{
    QTemporaryDir tmp;
    StoragePaths paths { tmp.path() + QStringLiteral("/data"), tmp.path() + QStringLiteral("/Documents") };
    Preferences prefs { tmp.path() + QStringLiteral("/prefs.ini") };
    // Everything the store told the outside, in order: "report:<message>|<context>" and "saved".
    QStringList events;
    std::vector<quint32> screens;
    QDateTime clock { QDate(2026, 1, 2), QTime(3, 4, 5) };
    // Behind every store's save writer: records the writes of "globals.json"
    // and "library.json", and can hold them back or fail them.
    RecordingDisk disk;

    StoreEnvironment environment();
    std::unique_ptr<ContentStore> makeStore();
    // A store whose after-save callback records "saved".
    std::unique_ptr<ContentStore> makeObservedStore();
    // Writes what the setup's changes left to save, waits for the writer and
    // forgets the events and writes so far: what is recorded from here on is
    // the test's own.
    void settle(ContentStore &store);

    // Marks every one-time migration as done, so a load changes nothing by them.
    void setAllMigrationFlags();
    static QStringList migrationFlags();

    void writeGlobals(
        const AppSettings &settings, const std::vector<FrameStyle> &frames = {}, const std::vector<CustomLayout> &layouts = {});
    void writeLibrary(const Json &json);
    // A file in the folder, created with the given bytes; returns its path.
    QString makeFile(const QString &folder, const QString &name, const QByteArray &bytes = "x");
    // An image whose display copy and thumbnail exist in the cache folder.
    ImageItem makeImage(const QString &filename);

    // Saves through the Folio worker and waits for the result.
    static bool saveFolio(ContentStore &store, const QUrl &destination);
    // The session saved in a Folio file, and the names of the pictures it
    // carries, sorted.
    static FolioData savedFolio(const QString &folio);
    static QStringList picturesInFolio(const QString &folio);

    // Runs a studio import (handing it the callback) and waits until it
    // calls back: what it refused. A callback that never comes fails the test.
    static RefusedFiles landed(const std::function<void(ContentStore::StudioImportDone)> &import);
    // importLogo, waited for in the same way: its outcome.
    static Result<void> landedLogo(ContentStore &store, const QUrl &file);

    // The studio's tags become the one named `name`, which it returns.
    static TagDef setStudioTag(ContentStore &store, const QString &name);

    static QByteArray readBytes(const QString &path);
    // A silent mono 16-bit PCM WAV file of the given length.
    static QByteArray wavFile(int sampleRate, int samples);
    static void writeBytes(const QString &path, const QByteArray &bytes);
};
