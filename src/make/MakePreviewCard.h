#pragma once

#include "MakePlan.h"

#include <QWidget>

#include <vector>

class CapsuleLabel;
class ElidedLabel;
class QLabel;
class QVBoxLayout;

// The preview of the order folder: its name, the folder it is made in, and
// one line per group of images or extra file that it will hold.
class MakePreviewCard : public QWidget
{
    Q_OBJECT
public:
    explicit MakePreviewCard(QWidget *parent = nullptr);

    void setPreview(const QString &folderName, const QString &parentPath, const std::vector<makeplan::PreviewLine> &lines);

    QString folderName() const;
    QString parentPath() const;
    // The labels and pill texts of the lines as shown ("Yes/ · 3 files").
    QStringList lineTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_name = nullptr;
    ElidedLabel *m_parent = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QStringList m_lineTexts;
};
