/*
 * Checks othercomputerlock::askToOpenAnyway against a lock file written by hand to name a
 * different host. For each of four answers given to the shown QMessageBox, only a click on Open
 * Anyway returns Held, and the lock then names this process and host. Every other answer returns
 * HeldOnAnotherComputer and leaves each file's hash and time as before. A zero-delay timer finds
 * the modal box once the dialog's event loop runs, checks its texts and drives it.
 */
#include "app/OtherComputerLock.h"

#include "platform/QtDialogs.h"
#include "support/ButtonWithText.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every file of the folder with its contents and time.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Each value is the SHA-256 hex of the contents, a space, and the modification time in
    // milliseconds. A change to contents or time therefore breaks equality.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files.insert(file.fileName(),
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex() + ' '
                + QByteArray::number(QFileInfo(file).lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

} // namespace

// The photographer's answer, given as a person gives it, to the question
// about a lock that names another computer.
TEST(OtherComputerLock, OnlyOpenAnywayTakesTheLockAndQuitLeavesTheFolderAsItWas)
{
    // Pairs a trace label with the action that answers the box and the outcome that action must
    // produce.
    struct Answer
    {
        const char *what;
        std::function<void(QMessageBox &)> give;
        InstanceLock::Outcome expected;
    };
    const std::vector<Answer> answers {
        { "a click on Open Anyway", [](QMessageBox &box) { EXPECT_TRUE(realClick(buttonWithText(box, "Open Anyway"))); },
            InstanceLock::Outcome::Held },
        { "a click on Quit", [](QMessageBox &box) { EXPECT_TRUE(realClick(buttonWithText(box, "Quit"))); },
            InstanceLock::Outcome::HeldOnAnotherComputer },
        // A key pressed out of habit never opens.
        { "Return", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); },
            InstanceLock::Outcome::HeldOnAnotherComputer },
        { "Escape", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); },
            InstanceLock::Outcome::HeldOnAnotherComputer },
    };
    for (const Answer &answer : answers) {
        SCOPED_TRACE(answer.what);
        QTemporaryDir folder;
        InstanceLock start(folder.path());
        {
            QFile lock(start.lockPath());
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            // The lines hold pid, application name and host name. Because the host differs from
            // this machine, the pid cannot be checked, so acquire reports HeldOnAnotherComputer.
            lock.write("4242\nkestova\nstudio-mac\n");
        }
        ASSERT_EQ(start.acquire(), InstanceLock::Outcome::HeldOnAnotherComputer);
        // Taken after acquire, so the comparison covers only what the question and the answer
        // change.
        const QMap<QString, QByteArray> before = snapshot(folder.path());

        bool asked = false;
        // This runs only after askToOpenAnyway has entered the dialog's event loop. If no modal
        // box is active by then, the failure is recorded.
        QTimer::singleShot(0, qApp, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no question shown";
                return;
            }
            asked = true;
            EXPECT_EQ(box->text(), "Kestova may be open on another computer.");
            EXPECT_TRUE(box->informativeText().contains(QStringLiteral("\u201cstudio-mac\u201d")))
                << box->informativeText().toStdString();
            answer.give(*box);
        });
        QtDialogs dialogs;
        const InstanceLock::Outcome outcome = othercomputerlock::askToOpenAnyway(start, dialogs);
        // Proves the box was actually shown and answered, not skipped.
        EXPECT_TRUE(asked);
        EXPECT_EQ(outcome, answer.expected);

        if (answer.expected == InstanceLock::Outcome::Held) {
            qint64 pid = 0;
            QString host;
            // Reads the pid and host now written in the lock file.
            ASSERT_TRUE(QLockFile(start.lockPath()).getLockInfo(&pid, &host, nullptr));
            EXPECT_EQ(pid, QCoreApplication::applicationPid());
            EXPECT_EQ(host, QSysInfo::machineHostName());
        } else {
            EXPECT_EQ(snapshot(folder.path()), before);
        }
    }
}
