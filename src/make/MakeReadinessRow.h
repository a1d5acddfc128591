#pragma once

#include <QWidget>

class ElidedLabel;
class MakeButton;
class MakeController;
class QLabel;
class QProgressBar;

// Under the cards: whether the order folder can be made now, or why not, or
// how far the copy is, and the "Make folder" button.
class MakeReadinessRow : public QWidget
{
    Q_OBJECT
public:
    MakeReadinessRow(MakeController &controller, QWidget *parent = nullptr);

    void refresh();

    // The status text shown ("Copying…", "Ready to create this folder", or why not).
    QString statusText() const;
    QProgressBar *progress() const { return m_progress; }

private:
    void showProgress();

    MakeController &m_controller;
    QLabel *m_icon = nullptr;
    QProgressBar *m_progress = nullptr;
    ElidedLabel *m_status = nullptr;
    MakeButton *m_button = nullptr;
};
