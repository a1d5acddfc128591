#pragma once

#include <QWidget>

class NumberField;
class QLabel;

// A small field for one length in the display unit, followed by the unit:
// the text is the plain number (24, 60.96, 609.5999999999999); on Return or
// leaving the field a comma reads as a decimal point and the whole text must
// be one number, else the field snaps back to the value held.
class InchesField : public QWidget
{
    Q_OBJECT
public:
    InchesField(const QString &placeholder, QWidget *parent = nullptr);

    NumberField *field() const { return m_field; }
    QLabel *unitLabel() const { return m_unit; }

private:
    NumberField *m_field = nullptr;
    QLabel *m_unit = nullptr;
};
