/*
 * Checks the ways a file is shown or opened: the D-Bus ShowItems call a file manager would
 * receive, the fallback to xdg-open when no session bus is reachable, and the failure texts shown
 * to the user. The fallback tests clear the bus address and set PATH to a temporary folder holding
 * a scripted xdg-open. The script's exit code then decides whether the failure callback, or the
 * answering reveal's boolean, reports success. Opening runs asynchronously, so each result is
 * awaited with QTRY_COMPARE while the event loop spins.
 */
#include "platform/FileReveal.h"

#include "support/QtTryAsserts.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FileRevealTest, ShowItemsCarriesTheEncodedUri)
{
    // The path holds quotes, shell syntax, spaces and a percent sign. It must reach the file
    // manager as a single encoded URI and never as text for a shell.
    const QDBusMessage call = filereveal::fileManagerShowItemsCall(QStringLiteral("/orders/Jane \"Smith\" $(rm -rf ~)/100%"));
    EXPECT_EQ(call.service(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.path(), QStringLiteral("/org/freedesktop/FileManager1"));
    EXPECT_EQ(call.interface(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.member(), QStringLiteral("ShowItems"));
    const QList<QVariant> arguments = call.arguments();
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0].toStringList(),
        QStringList { QStringLiteral("file:///orders/Jane%20%22Smith%22%20$(rm%20-rf%20~)/100%25") });
    // The second argument is an empty string.
    EXPECT_EQ(arguments[1].toString(), QString());
}

// With no file manager on the session bus the folder goes to the desktop's
// opener; when that fails too (or is missing), the caller hears of it.
TEST(FileRevealTest, SaysWhenNothingCouldShowTheFile)
{
    // Without a session bus address the D-Bus route cannot be taken, so the reveal falls back to
    // the opener.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir bin;
    QTemporaryDir shoot;
    ASSERT_TRUE(bin.isValid() && shoot.isValid());
    const QString video = shoot.filePath(QStringLiteral("show.mp4"));
    QFile(video).open(QIODevice::WriteOnly);
    // An opener that finds no application, as xdg-open on a bare desktop.
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Shell built-ins only: PATH holds nothing but this folder.
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(bin.filePath(QStringLiteral("asked")))
            + "'\necho 'no method available' >&2\nexit 3\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // With PATH reduced to this folder, the scripted opener is the only xdg-open that can be
    // found.
    qputenv("PATH", bin.path().toLocal8Bit());
    int failures = 0;
    filereveal::revealInFileManager(video, [&failures] { ++failures; });
    QTRY_COMPARE(failures, 1);
    QFile asked(bin.filePath(QStringLiteral("asked")));
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // The reveal hands the opener the folder holding the file, not the file itself.
    EXPECT_EQ(QString::fromLocal8Bit(asked.readAll()), shoot.path()) << "the folder holding the file";

    filereveal::openWithDefaultApplication(video, [&failures] { ++failures; });
    QTRY_COMPARE(failures, 2);

    // No opener at all.
    QFile::remove(opener);
    // With the opener deleted nothing can start, and the failure callback must still run once.
    filereveal::revealInFileManager(shoot.path(), [&failures] { ++failures; });
    QTRY_COMPARE(failures, 3);
    qputenv("PATH", path);

    EXPECT_EQ(filereveal::revealFailedText(video),
        QStringLiteral("No file manager could show \u201Cshow.mp4\u201D. It is in ") + shoot.path() + ".");
    EXPECT_EQ(filereveal::openFailedText(QStringLiteral("/home/anna/Order 2026-03-07.pdf")),
        QStringLiteral("No application could open \u201COrder 2026-03-07.pdf\u201D. It is in /home/anna."));
}

// The answering reveal says both ways how it went, by the opener's exit.
TEST(FileRevealTest, TheAnsweringRevealSaysWhetherTheOpenerShowedIt)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir bin;
    QTemporaryDir shoot;
    ASSERT_TRUE(bin.isValid() && shoot.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    struct Case
    {
        const char *name;
        int exitCode;
        bool shown;
    };
    // Exit 0 must answer true and exit 3 must answer false.
    const Case cases[] = { { "shown", 0, true }, { "no method available", 3, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        // Truncate lets each case rewrite the same script from the start.
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nexit " + QByteArray::number(c.exitCode) + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        std::vector<bool> answers;
        filereveal::revealInFileManagerAnswered(shoot.path(), [&answers](bool shown) { answers.push_back(shown); });
        QTRY_COMPARE(answers.size(), size_t(1));
        EXPECT_EQ(answers.front(), c.shown);
    }
    qputenv("PATH", path);
}

} // namespace
