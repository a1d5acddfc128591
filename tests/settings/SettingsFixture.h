#pragma once

#include "settings/SettingsView.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

// A store over a temporary data folder that records its saves, and the
// settings pane over it, shown.
class SettingsFixture : public ::testing::Test
{
protected:
    SettingsFixture()
    {
        fixture.setAllMigrationFlags();
        store = fixture.makeObservedStore();
    }

    SettingsView &open(SettingsTab tab, std::optional<QString> scrollTo = std::nullopt, QSize size = { 900, 700 })
    {
        view = std::make_unique<SettingsView>(SettingsContext { *store, dialogs,
                                                  [this](const QString &folder, RevealFailed failed) {
                                                      openedFolders << folder;
                                                      if (std::exchange(failNextOpen, false))
                                                          failed();
                                                  },
                                                  {} },
            tab, std::move(scrollTo));
        // Listening from the start: on a slow machine the scroll can come
        // while the window is still being exposed.
        scrolled = std::make_unique<QSignalSpy>(view.get(), &SettingsView::scrolledToAnchor);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // Whether the pane has scrolled to its anchor, or does within ten seconds.
    bool scrolledToAnchor() { return scrolled->count() > 0 || scrolled->wait(10000); }

    QWidget *section(const char *title) { return view->section(QString::fromUtf8(title)); }

    void edit(const std::function<void(AppSettings &)> &change)
    {
        AppSettings settings = store->settings();
        change(settings);
        store->setSettings(settings);
    }

    // Types into the field with the focus and presses Return.
    static void commit(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store;
    FakeDialogs dialogs;
    QStringList openedFolders;
    // Makes the next folder opening report that nothing could open it.
    bool failNextOpen = false;
    std::unique_ptr<SettingsView> view;
    std::unique_ptr<QSignalSpy> scrolled;
};
