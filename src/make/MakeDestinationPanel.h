#pragma once

#include <QWidget>

class ElidedLabel;
class MakeController;
class MakePreviewCard;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

// The "Destination" card's content: inside the source folder or a chosen
// folder, the folder-name template and label with the date-format tip, and
// the preview of the order folder.
class MakeDestinationPanel : public QWidget
{
    Q_OBJECT
public:
    MakeDestinationPanel(MakeController &controller, QWidget *parent = nullptr);

    void refresh();

    // The date-format tip; showDateTip of the section.
    bool showDateTip() const;
    void setShowDateTip(bool show);

private:
    QFrame *makeTip();

    MakeController &m_controller;
    QCheckBox *m_sameAsSource = nullptr;
    QWidget *m_destinationRow = nullptr;
    ElidedLabel *m_destination = nullptr;
    QPushButton *m_choose = nullptr;
    QLineEdit *m_template = nullptr;
    QLineEdit *m_label = nullptr;
    QToolButton *m_tipButton = nullptr;
    QFrame *m_tip = nullptr;
    MakePreviewCard *m_preview = nullptr;
};
