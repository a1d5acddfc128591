#pragma once

#include <QLineEdit>

// A number field of the layout designer: shows a plain number in the user's
// locale and reports a typed number when the edit is committed (Return or
// leaving the field). Text that is no finite number restores the shown value.
class DesignerNumberField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DesignerNumberField(int width, Qt::Alignment alignment = Qt::AlignRight, QWidget *parent = nullptr);

    // Shows value, unless the user is in the middle of typing into the field.
    void setValue(double value);
    double value() const { return m_value; }
    // Commits the typed text now, as Return would.
    void commit();

signals:
    void committed(double value);

private:
    double m_value = 0;
};
