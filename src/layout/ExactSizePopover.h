#pragma once

#include <QFrame>
#include <QUuid>

class ContentStore;
class DesignerNumberField;
class LayoutDesignerState;
class QPushButton;

// "Box size": the popover in which a box's real width and height are typed
// in the display unit. Apply (or Return) sets the size and closes it; closing
// it any other way, such as a click outside, changes nothing.
class ExactSizePopover : public QFrame
{
    Q_OBJECT
public:
    ExactSizePopover(LayoutDesignerState &state, const ContentStore &store, const QUuid &cellID, QWidget *parent = nullptr);

    // Shows the popover under (or, without room, above) the given screen rectangle.
    void showPointingAt(const QRect &globalAnchor);

    void apply();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    LayoutDesignerState &m_state;
    const ContentStore &m_store;
    QUuid m_cellID;
    DesignerNumberField *m_width = nullptr;
    DesignerNumberField *m_height = nullptr;
    QPushButton *m_apply = nullptr;
    bool m_applied = false;
};
