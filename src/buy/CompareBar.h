#pragma once

#include <QWidget>

class BuyModel;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The compare bar under the design actions: "Compare n" with "Clear", a strip
// of the options' thumbnails with remove buttons, and "Compare side by side"
// (from two options on). Hidden while there are no options.
class CompareBar : public QWidget
{
    Q_OBJECT
public:
    explicit CompareBar(BuyModel &model, QWidget *parent = nullptr);

private:
    void refresh();

    BuyModel &m_model;
    QLabel *m_count = nullptr;
    QPushButton *m_clear = nullptr;
    QHBoxLayout *m_strip = nullptr;
    QPushButton *m_sideBySide = nullptr;
    std::vector<QUuid> m_shownIDs;
};
