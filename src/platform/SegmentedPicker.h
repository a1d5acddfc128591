#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QPushButton;

// A row of joined segments, one of which is chosen: the settings' tab picker
// and unit picker.
class SegmentedPicker : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedPicker(const QStringList &labels, QWidget *parent = nullptr);

    int currentIndex() const;
    // Changes the chosen segment without emitting indexChosen.
    void setCurrentIndex(int index);
    QPushButton *segment(int index) const;
    int count() const;

signals:
    // The user chose a segment.
    void indexChosen(int index);

private:
    QButtonGroup *m_group = nullptr;
};
