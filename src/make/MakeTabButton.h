#pragma once

#include <QAbstractButton>

// One tab of the Make section: its symbol and name on a capsule, coral
// when selected, faint otherwise.
class MakeTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    MakeTabButton(const QString &symbol, const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;

    QString m_symbol;
};
