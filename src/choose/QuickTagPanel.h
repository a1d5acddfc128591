#pragma once

#include <QPointer>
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
    // The look of the compare grid's and the reviewer's panel: its own count
    // line ("1 photo"), a darker backdrop and a card without an outline.
    static QuickTagPanel *fullScreen(const QString &countLine, QWidget *parent);

    // Hides and deletes the panel and forgets it; true when one was shown.
    static bool dismiss(QPointer<QuickTagPanel> &panel);

    QLineEdit *field() const { return m_field; }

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
    QuickTagPanel(const QString &countLine, double dim, bool outline, QWidget *parent);

    const double m_dim;
    QWidget *m_card = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_tag = nullptr;
};
