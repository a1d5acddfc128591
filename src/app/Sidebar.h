#pragma once

#include "AppSection.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QListWidget;
class SidebarHeader;
class StudioSync;
class SymbolButton;
class SyncStatusButton;

// The main window's left column: the wordmark, one row per section and a
// footer with the settings, sync and account buttons, on a faint coral wash.
// It only reports what was chosen; the window decides.
class Sidebar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int columnWidth = 200;

    Sidebar(StudioSync &sync, const QColor &coral, QWidget *parent = nullptr);

    // The highlighted row; none clears the highlight.
    void setSelection(std::optional<AppSection> section);
    std::optional<AppSection> selection() const;
    void setSettingsHighlighted(bool highlighted);
    void setAccountHighlighted(bool highlighted);
    void setAccountHelp(const QString &text);

signals:
    void sectionChosen(AppSection section);
    void settingsClicked();
    void accountClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void styleList();

    QColor m_coral;
    SidebarHeader *m_header = nullptr;
    QListWidget *m_list = nullptr;
    SymbolButton *m_settings = nullptr;
    SyncStatusButton *m_sync = nullptr;
    SymbolButton *m_account = nullptr;
};
