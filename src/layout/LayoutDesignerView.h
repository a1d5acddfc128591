#pragma once

#include "model/CustomLayout.h"

#include <QWidget>

class ContentStore;
class DesignerNumberField;
class LayoutCanvas;
class LayoutDesignerState;
class LayoutSidePanel;
class Preferences;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The custom layout designer: a 1060 x 760 sheet (smaller on a screen
// without room for it) with a top bar (name, canvas size or proportions,
// presets, kind, Cancel, Save), the side panel and the canvas. It edits its
// own copy of the layout and reads only the display unit from the store.
// Save reports the edited copy, Cancel and Escape report a cancel; it never
// closes itself: whoever presents it does.
class LayoutDesignerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sheetWidth = 1060;
    static constexpr int sheetHeight = 760;

    LayoutDesignerView(
        const CustomLayout &layout, const ContentStore &store, Preferences &preferences, QWidget *parent = nullptr);
    ~LayoutDesignerView() override;

    LayoutDesignerState &state() const { return *m_state; }
    DesignerNumberField *widthField() const;
    DesignerNumberField *heightField() const;

signals:
    // Save: the working copy exactly as edited.
    void saveRequested(const CustomLayout &layout);
    // Cancel or Escape.
    void cancelRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeTopBar();
    void refresh();
    double factor() const;

    const ContentStore &m_store;
    LayoutDesignerState *m_state = nullptr;
    LayoutSidePanel *m_sidePanel = nullptr;
    LayoutCanvas *m_canvas = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_sizeCaption = nullptr;
    QWidget *m_lockedFields = nullptr;
    DesignerNumberField *m_lockedW = nullptr;
    DesignerNumberField *m_lockedH = nullptr;
    QLabel *m_unit = nullptr;
    QWidget *m_ratioFields = nullptr;
    DesignerNumberField *m_ratioW = nullptr;
    DesignerNumberField *m_ratioH = nullptr;
    QToolButton *m_presets = nullptr;
    QLabel *m_kindBadge = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    bool m_appeared = false;
};
