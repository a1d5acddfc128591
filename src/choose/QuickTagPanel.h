#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The quick-tag panel over the Choose section: the section dimmed behind a
// card that asks for a tag name for the whole selection.
class QuickTagPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 360;

    // Covers `parent` and follows its size.
    QuickTagPanel(qsizetype selectionCount, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    QPushButton *tagButton() const { return m_tag; }

signals:
    // Return in the field or the Tag button, with the text as typed.
    void applied(const QString &text);
    // Cancel, Escape or a click on the dimmed area.
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_card = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_tag = nullptr;
};
