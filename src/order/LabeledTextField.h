#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// A text field with its label above it: the label as a small secondary
// caption, 4 points above a rounded text field that shows the prompt while
// empty. The caller connects the field to the value it edits.
class LabeledTextField : public QWidget
{
    Q_OBJECT
public:
    LabeledTextField(const QString &label, const QString &text, const QString &prompt, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QLineEdit *field() const { return m_field; }
    QString text() const;
    // Sets the text without announcing textEdited.
    void setText(const QString &text);

signals:
    // Each keystroke of the user.
    void textEdited(const QString &text);

private:
    QLabel *m_label = nullptr;
    QLineEdit *m_field = nullptr;
};
