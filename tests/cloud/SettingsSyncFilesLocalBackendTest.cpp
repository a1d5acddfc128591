// Which studio files the settings sync sends and asks for when several
// computers share one account, counted at each computer's network on the way
// to the local backend program on 127.0.0.1.
#include "RecordingNetwork.h"
#include "StudioCloudFiles.h"
#include "StudioComputer.h"

#include "localbackend/testing/LocalBackendProcess.h"
#include "model/AlbumColour.h"
#include "support/QtPrinters.h"

#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString objectPath = QStringLiteral("/storage/v1/object/") + SettingsSync::bucket + QLatin1Char('/');
const QString rowWrite = QStringLiteral("POST /rest/v1/") + SettingsSync::table;

// One computer of the studio with a network of its own, so what it sends can be counted.
struct CountedComputer
{
    explicit CountedComputer(const ksvtest::LocalBackendProcess &backend)
        : client(BackendConfig::fromValues(backend.origin(), backend.publishableKey()), &network)
        , computer(client)
    {
    }

    // The files it sent the method for ("GET" asks for a file, "POST" uploads
    // one), by their keys under the account's folder.
    QStringList files(const char *method, const QString &account) const
    {
        const QString prefix = QString::fromLatin1(method) + QLatin1Char(' ') + objectPath + account + QLatin1Char('/');
        QStringList out;
        for (const QString &line : network.sent) {
            if (line.startsWith(prefix))
                out << studiocloud::fileKey(line.mid(prefix.size()));
        }
        return out;
    }

    RecordingNetwork network;
    BackendClient client;
    StudioComputer computer;
};

class SettingsSyncFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_backend.isRunning()) << qPrintable(m_backend.errorString()); }

    // A new computer signed in to the account; the first one of an account makes it.
    CountedComputer &addComputer(const QString &email = QStringLiteral("studio@x.test"))
    {
        const bool first = !m_emails.contains(email);
        m_emails << email;
        m_computers.push_back(std::make_unique<CountedComputer>(m_backend));
        StudioComputer &c = m_computers.back()->computer;
        EXPECT_TRUE(first ? c.signUp(email) : c.signIn(email));
        m_account = c.sync->rowID();
        return *m_computers.back();
    }

    static void addFrame(StudioComputer &c, const QString &swatch)
    {
        std::vector<FrameStyle> frames = c.store->frames();
        FrameStyle frame;
        frame.name = swatch;
        frame.swatchPath = swatch;
        frames.push_back(frame);
        c.store->setFrames(frames);
        c.store->persist();
    }
    // The album and ribbon colours as the program starts with them: their
    // textures are named, and no computer has their files.
    static void useBuiltInColours(StudioComputer &c)
    {
        AppSettings s = c.store->settings();
        s.albumColours = albumcolour::defaultAlbumColours();
        s.ribbonColours = albumcolour::defaultRibbonColours();
        c.store->setSettings(s);
        c.store->persist();
    }
    QString rowCompany() const
    {
        const QJsonArray rows = m_backend.rows(SettingsSync::table, m_account);
        return rows.isEmpty() ? QString()
                              : rows[0].toObject()["data"].toObject()["settings"].toObject()["companyName"].toString();
    }
    // What a computer reading the row gets for the file.
    std::optional<QByteArray> cloudFile(const QString &path) const { return studiocloud::listedFile(m_backend, m_account, path); }
    static SyncStatus::Kind kind(const StudioComputer &c) { return c.sync->status().kind; }

    ksvtest::LocalBackendProcess m_backend;
    std::vector<std::unique_ptr<CountedComputer>> m_computers;
    QStringList m_emails;
    QString m_account;
};

} // namespace

// B replaces a swatch under the same name and pushes, or goes offline between
// the upload and the row write; A, whose swatch never changed, pushes after
// it: the cloud holds A's swatch under A's settings, without A sending it
// again, and a third computer gets the two together.
TEST_F(SettingsSyncFiles, APushLeavesTheCloudHoldingThisComputersFiles)
{
    struct Case
    {
        const char *name;
        QString email;
        bool bWritesItsRow;
        bool aTakesBsRowFirst;
    };
    const Case cases[] = {
        { "A pushes without syncing", QStringLiteral("pushes@x.test"), true, false },
        { "A takes B's row first", QStringLiteral("takes@x.test"), true, true },
        { "B's row write never arrives", QStringLiteral("offline@x.test"), false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountedComputer &a = addComputer(c.email);
        CountedComputer &b = addComputer(c.email);
        StudioComputer &ca = a.computer;
        StudioComputer &cb = b.computer;

        ca.makeFile(ca.paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK OF A");
        addFrame(ca, QStringLiteral("oak.jpg"));
        ca.setCompany(QStringLiteral("A"));
        ASSERT_TRUE(ca.firePush());
        ASSERT_EQ(kind(ca), SyncStatus::Kind::synced) << ca.sync->status().text.toStdString();
        ASSERT_EQ(cloudFile(QStringLiteral("frames/oak.jpg")), QByteArray("OAK OF A"));

        cb.clock = ca.clock.addSecs(60);
        ASSERT_TRUE(cb.run(&SettingsSync::sync));
        ASSERT_EQ(StudioComputer::read(cb.paths->framesFolder() + "/oak.jpg"), "OAK OF A");
        cb.makeFile(cb.paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK OF B");
        cb.setCompany(QStringLiteral("B"));
        b.network.sent.clear();
        if (!c.bWritesItsRow)
            b.network.offlineFor = [](const QString &line) { return line == rowWrite; };
        ASSERT_TRUE(cb.firePush());
        b.network.offlineFor = nullptr;
        ASSERT_EQ(b.files("POST", m_account), QStringList { QStringLiteral("frames/oak.jpg") });
        if (c.bWritesItsRow) {
            ASSERT_EQ(kind(cb), SyncStatus::Kind::synced) << cb.sync->status().text.toStdString();
            ASSERT_EQ(cloudFile(QStringLiteral("frames/oak.jpg")), QByteArray("OAK OF B"));
        } else {
            ASSERT_EQ(kind(cb), SyncStatus::Kind::error);
            ASSERT_EQ(b.network.sent.filter(rowWrite).size(), 1);
            ASSERT_EQ(rowCompany(), "A");
        }

        ca.clock = cb.clock.addSecs(60);
        if (c.aTakesBsRowFirst) {
            ASSERT_TRUE(ca.run(&SettingsSync::sync));
            ASSERT_EQ(ca.store->settings().companyName, "B");
            // A file already here is never replaced by the cloud's.
            ASSERT_EQ(StudioComputer::read(ca.paths->framesFolder() + "/oak.jpg"), "OAK OF A");
            ca.clock = ca.clock.addSecs(60);
        }
        // B's swatch went under its own digest: A's is in the cloud still and
        // is not sent again.
        a.network.sent.clear();
        ca.setCompany(QStringLiteral("A again"));
        ASSERT_TRUE(ca.firePush());
        EXPECT_EQ(kind(ca), SyncStatus::Kind::synced) << ca.sync->status().text.toStdString();
        EXPECT_EQ(a.files("POST", m_account), QStringList());
        EXPECT_EQ(rowCompany(), "A again");
        EXPECT_EQ(cloudFile(QStringLiteral("frames/oak.jpg")), QByteArray("OAK OF A"));

        a.network.sent.clear();
        ca.clock = ca.clock.addSecs(60);
        ca.setCompany(QStringLiteral("A once more"));
        ASSERT_TRUE(ca.firePush());
        EXPECT_EQ(a.files("POST", m_account), QStringList());

        StudioComputer &cc = addComputer(c.email).computer;
        ASSERT_TRUE(cc.run(&SettingsSync::sync));
        EXPECT_EQ(kind(cc), SyncStatus::Kind::synced) << cc.sync->status().text.toStdString();
        EXPECT_EQ(cc.store->settings().companyName, "A once more");
        EXPECT_EQ(StudioComputer::read(cc.paths->framesFolder() + "/oak.jpg"), "OAK OF A");
    }
}

// A swatch imported while the cloud's copy was on its way is kept.
TEST_F(SettingsSyncFiles, ADownloadNeverReplacesAFileImportedWhileItWasFetched)
{
    StudioComputer &ca = addComputer().computer;
    CountedComputer &b = addComputer();
    StudioComputer &cb = b.computer;
    ca.makeFile(ca.paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK OF A");
    addFrame(ca, QStringLiteral("oak.jpg"));
    ASSERT_TRUE(ca.firePush());

    // The import lands the moment B asks for the file.
    bool imported = false;
    const QString fetch = QStringLiteral("GET ") + objectPath
        + SettingsSync::objectKey(m_account + QStringLiteral("/frames/oak.jpg"), StudioUploadRecord::entryOf("OAK OF A").sha256);
    b.network.beforeSending = [&](const QString &line) {
        if (line == fetch) {
            cb.makeFile(cb.paths->framesFolder(), QStringLiteral("oak.jpg"), "IMPORTED ON B");
            imported = true;
        }
    };
    ASSERT_TRUE(cb.run(&SettingsSync::sync));
    b.network.beforeSending = nullptr;
    ASSERT_TRUE(imported);
    EXPECT_EQ(kind(cb), SyncStatus::Kind::synced) << cb.sync->status().text.toStdString();
    EXPECT_EQ(StudioComputer::read(cb.paths->framesFolder() + "/oak.jpg"), "IMPORTED ON B");
    EXPECT_EQ(cb.store->framesWithSwatch().size(), 1u);
}

// The built-in colours name textures no computer has: a second computer's
// start asks only for the files the pushing computer had, and a file the
// cloud did not have is not asked for again until a newer push.
TEST_F(SettingsSyncFiles, ASecondComputersStartAsksForNoFileTheCloudNeverHad)
{
    StudioComputer &ca = addComputer().computer;
    useBuiltInColours(ca);
    ca.makeFile(ca.paths->framesFolder(), QStringLiteral("oak.jpg"), "OAK");
    addFrame(ca, QStringLiteral("oak.jpg"));
    addFrame(ca, QStringLiteral("ghost.jpg")); // named, but on no computer
    ASSERT_TRUE(ca.firePush());
    ASSERT_EQ(kind(ca), SyncStatus::Kind::synced) << ca.sync->status().text.toStdString();
    // The row lists the one file A had.
    const QJsonObject listed = m_backend.rows(SettingsSync::table, m_account)[0]
                                   .toObject()["data"]
                                   .toObject()[QLatin1String(SettingsSync::filesKey)]
                                   .toObject();
    EXPECT_EQ(listed.keys(), QStringList { QStringLiteral("frames/oak.jpg") });
    EXPECT_EQ(listed["frames/oak.jpg"].toObject()["size"].toInt(), 3);
    QStringList named;
    for (const SettingsSync::AssetRef &asset : SettingsSync::collectAssets(ca.store->syncPayload(), *ca.paths, m_account))
        named << asset.key.mid(m_account.size() + 1);
    ASSERT_GT(named.size(), 20);
    // What an older version's row makes B ask for: each file not here, once.
    QStringList notHere = named;
    notHere.removeAll(QStringLiteral("frames/oak.jpg"));
    notHere.removeDuplicates();

    CountedComputer &b = addComputer();
    StudioComputer &cb = b.computer;
    struct Step
    {
        const char *name;
        std::function<void()> before; // what happens before B's sync
        void (SettingsSync::*operation)(SettingsSync::Done);
        QStringList asked;
    };
    const QDateTime later = ca.clock.addSecs(600);
    const Step steps[] = {
        { "the first start", [] {}, &SettingsSync::sync, { QStringLiteral("frames/oak.jpg") } },
        { "a restart", [&] { ASSERT_TRUE(cb.restartSync()); }, &SettingsSync::sync, {} },
        { "a forced download", [] {}, &SettingsSync::forceDownload, {} },
        { "a row an older version wrote", [&] { ASSERT_TRUE(ca.writeRowAsOlderVersions(later)); }, &SettingsSync::sync, notHere },
        { "a restart after it", [&] { ASSERT_TRUE(cb.restartSync()); }, &SettingsSync::forceDownload, {} },
        { "a newer row of an older version", [&] { ASSERT_TRUE(ca.writeRowAsOlderVersions(later.addSecs(60))); },
            &SettingsSync::forceDownload, notHere },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        b.network.sent.clear();
        ASSERT_TRUE(cb.run(step.operation));
        EXPECT_EQ(kind(cb), SyncStatus::Kind::synced) << cb.sync->status().text.toStdString();
        EXPECT_EQ(b.files("GET", m_account), step.asked);
        EXPECT_EQ(StudioComputer::read(cb.paths->framesFolder() + "/oak.jpg"), "OAK");
    }
}

// A computer that has just signed in fetches the studio's files; its first
// change of the studio data (one custom layout saved) sends the row alone,
// also after a restart in between.
TEST_F(SettingsSyncFiles, TheFirstChangeAfterASignInSendsNoFileItDownloaded)
{
    StudioComputer &ca = addComputer().computer;
    const QStringList swatches { QStringLiteral("oak.jpg"), QStringLiteral("ash.jpg"), QStringLiteral("elm.jpg") };
    for (const QString &swatch : swatches) {
        ca.makeFile(ca.paths->framesFolder(), swatch, swatch.toUtf8().toUpper());
        addFrame(ca, swatch);
    }
    ca.makeFile(ca.paths->brandingFolder(), QStringLiteral("logo.png"), "LOGO");
    AppSettings s = ca.store->settings();
    s.logoPath = QStringLiteral("logo.png");
    ca.store->setSettings(s);
    ca.store->persist();
    ASSERT_TRUE(ca.firePush());
    ASSERT_EQ(kind(ca), SyncStatus::Kind::synced) << ca.sync->status().text.toStdString();

    for (const bool restart : { false, true }) {
        SCOPED_TRACE(restart ? "restarted before the change" : "the change right after the sign-in");
        CountedComputer &laptop = addComputer();
        StudioComputer &cl = laptop.computer;
        cl.clock = ca.clock.addSecs(restart ? 600 : 60);
        ASSERT_TRUE(cl.run(&SettingsSync::sync));
        ASSERT_EQ(kind(cl), SyncStatus::Kind::synced) << cl.sync->status().text.toStdString();
        ASSERT_EQ(laptop.files("GET", m_account).size(), 4);
        ASSERT_EQ(StudioComputer::read(cl.paths->brandingFolder() + "/logo.png"), "LOGO");
        if (restart) {
            ASSERT_TRUE(cl.restartSync());
        }

        laptop.network.sent.clear();
        cl.clock = cl.clock.addSecs(60);
        CustomLayout layout;
        layout.name = QStringLiteral("Three in a row");
        cl.store->saveCustomLayout(layout);
        cl.store->flushPendingSave();
        ASSERT_TRUE(cl.firePush());
        EXPECT_EQ(kind(cl), SyncStatus::Kind::synced) << cl.sync->status().text.toStdString();
        EXPECT_EQ(laptop.files("POST", m_account), QStringList());
        EXPECT_EQ(laptop.network.sent.filter(rowWrite).size(), 1);
        ca.clock = cl.clock;
    }

    // The row the laptop wrote still brings every file to a new computer.
    StudioComputer &cn = addComputer().computer;
    cn.clock = ca.clock.addSecs(60);
    ASSERT_TRUE(cn.run(&SettingsSync::sync));
    EXPECT_EQ(cn.store->customLayouts().size(), 2u);
    for (const QString &swatch : swatches)
        EXPECT_EQ(StudioComputer::read(cn.paths->framesFolder() + "/" + swatch), swatch.toUtf8().toUpper());
    EXPECT_EQ(StudioComputer::read(cn.paths->brandingFolder() + "/logo.png"), "LOGO");
}
