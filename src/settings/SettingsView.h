#pragma once

#include "SettingsContext.h"
#include "SettingsSection.h"
#include "SettingsTab.h"

#include "store/PictureLoader.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class FeedbackDraft;
class QScrollArea;
class QVBoxLayout;
class SegmentedPicker;

// The settings pane: a tab picker over one scrolling form that holds the
// sections of the chosen tab. It edits the store's studio settings in place;
// the store saves every change. Opened with an anchor, it scrolls that
// section to the top shortly after it is first shown.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    // The delayed scroll to an anchor: its wait and its animation.
    static constexpr int scrollDelayMs = 50;
    static constexpr int scrollAnimationMs = 250;

    SettingsView(const SettingsContext &context, SettingsTab tab, std::optional<QString> scrollTo, QWidget *parent = nullptr);

    SettingsTab tab() const { return m_tab; }
    // Shows the tab's sections from the top of the form.
    void setTab(SettingsTab tab);

    // The shown section with that title, or null.
    QWidget *section(const QString &title) const;
    // The shown section carrying that anchor, or null.
    QWidget *anchorView(const QString &anchor) const;

signals:
    // The delayed scroll has reached its anchor (or found none to go to).
    void scrolledToAnchor();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    QWidget *sectionRows(SettingsSection section);
    void scrollToAnchor();

    SettingsContext m_context;
    // Reads the pictures the lists show (swatches, rooms, slides, the logo).
    PictureLoader m_pictures;
    SettingsTab m_tab;
    std::optional<QString> m_scrollTo;
    FeedbackDraft *m_feedback = nullptr; // with the account services only
    SegmentedPicker *m_picker = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_form = nullptr;
    QVBoxLayout *m_formLayout = nullptr;
    std::vector<QWidget *> m_sections; // of the shown tab, in order
    bool m_shownOnce = false;
};
