#pragma once

#include <QWidget>

class ContentStore;
class DesignerNumberField;
class LayoutDesignerState;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The designer's left column: the selected box (shape or own mount, exact
// size, Duplicate and Delete), the layout's switches and default mount, the
// cell count, and at its foot the menu that adds boxes. It has no state of
// its own; it shows the designer state and sends every edit back to it.
class LayoutSidePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int columnWidth = 240;

    LayoutSidePanel(LayoutDesignerState &state, const ContentStore &store, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void rebuildAddMenu();
    double factor() const;

    LayoutDesignerState &m_state;
    const ContentStore &m_store;

    QLabel *m_nothingSelected = nullptr;
    QWidget *m_shapeBlock = nullptr;
    QComboBox *m_shape = nullptr;
    QWidget *m_mountBlock = nullptr;
    DesignerNumberField *m_mount = nullptr;
    QLabel *m_mountUnit = nullptr;
    QPushButton *m_useDefaultMount = nullptr;
    QWidget *m_sizeBlock = nullptr;
    QLabel *m_sizeCaption = nullptr;
    DesignerNumberField *m_boxW = nullptr;
    DesignerNumberField *m_boxH = nullptr;
    QPushButton *m_duplicate = nullptr;
    QPushButton *m_delete = nullptr;

    QCheckBox *m_lockSize = nullptr;
    QCheckBox *m_transparent = nullptr;
    QCheckBox *m_snap = nullptr;
    DesignerNumberField *m_defaultMount = nullptr;
    QLabel *m_defaultMountUnit = nullptr;
    QLabel *m_cellCount = nullptr;
    QToolButton *m_add = nullptr;
    bool m_addMenuForCluster = false;
};
