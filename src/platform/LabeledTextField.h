#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// A captioned single-line text field: the label exactly as given, in caption
// style and secondary colour, above a rounded text field with the prompt as
// its placeholder; 4 pixels apart, leading-aligned. Used by the cart sheet and
// the Show section's viewing form. Typing emits textEdited; setText shows a
// value from the owner without emitting it.
class LabeledTextField : public QWidget
{
    Q_OBJECT
public:
    LabeledTextField(const QString &label, const QString &prompt, QWidget *parent = nullptr);

    QString text() const;
    // Leaves the field (and its cursor) alone when it already shows the text.
    void setText(const QString &text);

    QLabel *caption() const { return m_caption; }
    QLineEdit *field() const { return m_field; }

signals:
    void textEdited(const QString &text);

private:
    QLabel *m_caption = nullptr;
    QLineEdit *m_field = nullptr;
};
