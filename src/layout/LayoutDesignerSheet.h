#pragma once

#include "model/CustomLayout.h"

#include <QDialog>

#include <functional>

class ContentStore;
class LayoutDesignerView;
class Preferences;

// Presents the layout designer as a window-modal sheet over its parent and
// closes it for the designer: after handing the edited layout to onSave, or
// on Cancel and Escape, when the edited copy is dropped.
class LayoutDesignerSheet : public QDialog
{
    Q_OBJECT
public:
    LayoutDesignerSheet(const CustomLayout &layout, const ContentStore &store, Preferences &preferences,
        std::function<void(const CustomLayout &)> onSave, QWidget *parent = nullptr);

    LayoutDesignerView *view() const { return m_view; }

private:
    LayoutDesignerView *m_view = nullptr;
};
