// Test entry point: isolates every test process from the user's real data
// (fresh HOME and XDG folders in a temporary directory, offscreen platform),
// then runs GoogleTest inside a Qt application object.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#if defined(KSV_TEST_APP_WIDGETS)
#include <QApplication>
using TestApp = QApplication;
#elif defined(KSV_TEST_APP_GUI)
#include <QGuiApplication>
using TestApp = QGuiApplication;
#else
using TestApp = QCoreApplication;
#endif

int main(int argc, char **argv)
{
#if defined(KSV_TEST_SCREENS_CONFIG)
    // Several offscreen screens, as the config file declares them.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KSV_TEST_SCREENS_CONFIG);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kestova-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QString h = home.path();
    for (const char *sub : { "data", "config", "cache", "Documents", "runtime" })
        QDir(h).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(
        h + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", h.toUtf8());
    qputenv("XDG_DATA_HOME", (h + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (h + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (h + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (h + QStringLiteral("/runtime")).toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (h + QStringLiteral("/Documents")).toUtf8());
    qunsetenv("KESTOVA_BACKEND_URL");
    qunsetenv("KESTOVA_BACKEND_KEY");

    ::testing::InitGoogleTest(&argc, argv);
    TestApp app(argc, argv);
    return RUN_ALL_TESTS();
}
