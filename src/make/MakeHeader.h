#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The Make section's header: the title "Make." with the description of the
// tab shown, and on the right the coral tile with the tab's symbol.
class MakeHeader : public QWidget
{
    Q_OBJECT
public:
    explicit MakeHeader(QWidget *parent = nullptr);

    void setTab(const QString &description, const QString &symbol);
    QString description() const;
    QString symbol() const;

private:
    QLabel *m_description = nullptr;
    QWidget *m_tile = nullptr;
};
