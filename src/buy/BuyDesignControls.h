#pragma once

#include "BuyModel.h"
#include "DesignControls.h"
#include "DesignStudio.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>

class ContentStore;
class QHBoxLayout;
class QLabel;
struct CustomLayout;

// The design row of the active kind under its heading ("Layout" or
// "Shape"): the Layout menu, the "Custom" layout menu, the aspect menu and
// the length sliders, and for a cluster the shared mount with the popover of
// own mounts per frame. It holds no state: every control reads and writes
// the Buy screen's designs, and the row is rebuilt only when the controls
// shown change, so a slider keeps its drag.
class BuyDesignControls : public QWidget
{
    Q_OBJECT
public:
    BuyDesignControls(BuyModel &model, ContentStore &store, std::function<DesignStudio()> studio,
        std::function<void(const CustomLayout &)> editLayout, QWidget *parent = nullptr);
    ~BuyDesignControls() override;

    // Off when the row sits in a section that has its own heading.
    void setHeadingShown(bool shown);
    // The per-frame mount popover while it is open.
    QFrame *frameMountsPopover() const { return m_popover; }

    // Runs a "Custom" menu command for kind.
    void runCustomCommand(ProductKind kind, designcontrols::CustomCommand command);

private:
    void refresh();
    void rebuild();
    QWidget *makeControl(const designcontrols::RowControl &item);
    void showFrameMounts(QWidget *anchor);

    BuyModel &m_model;
    ContentStore &m_store;
    std::function<DesignStudio()> m_studio;
    std::function<void(const CustomLayout &)> m_editLayout;
    QLabel *m_heading = nullptr;
    QWidget *m_row = nullptr;
    // Closing deletes the popover (it deletes itself on close).
    QPointer<QFrame> m_popover;
    QString m_shape; // what the current row was built for
    bool m_headingShown = true;
};
