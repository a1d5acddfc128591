#pragma once

#include <QWidget>

class CapsuleLabel;
class ElidedLabel;
class MakeController;
class QPushButton;

// The "Source folder" card's content: the folder of the originals with its
// check badge and "Change…", or, when none is found, the way to locate it.
class MakeSourcePanel : public QWidget
{
    Q_OBJECT
public:
    MakeSourcePanel(MakeController &controller, QWidget *parent = nullptr);

    void refresh();

private:
    MakeController &m_controller;
    QWidget *m_found = nullptr;
    ElidedLabel *m_path = nullptr;
    CapsuleLabel *m_badge = nullptr;
    QPushButton *m_change = nullptr;
    QWidget *m_notFound = nullptr;
    QPushButton *m_locate = nullptr;
};
