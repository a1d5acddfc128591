#pragma once

#include "model/CustomLayout.h"

#include <QDialog>
#include <QMargins>

#include <functional>

class ContentStore;
class LayoutDesignerView;
class Preferences;

// Presents the layout designer as a window-modal sheet over its parent and
// closes it for the designer: after handing the edited layout to onSave, or
// on Cancel and Escape, when the edited copy is dropped. It keeps the
// designer's own size where the owner's screen has room for it, and fits the
// screen's available area where it has not (a 1366 x 768 laptop).
class LayoutDesignerSheet : public QDialog
{
    Q_OBJECT
public:
    // The window manager's frame (its title bar) when the owner's tells nothing.
    static constexpr QMargins assumedFrame { 0, 32, 0, 0 };

    LayoutDesignerSheet(const CustomLayout &layout, const ContentStore &store, Preferences &preferences,
        std::function<void(const CustomLayout &)> onSave, QWidget *parent = nullptr);

    LayoutDesignerView *view() const { return m_view; }

private:
    void fitToScreen();

    LayoutDesignerView *m_view = nullptr;
};
