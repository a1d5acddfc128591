#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

// A text field for one number. It shows the value in its format, leaves what
// the user is typing alone while it has the focus, and on Return or leaving
// the field reads the text the user typed: a number it can read is committed,
// and in every case the field then shows the value held, so refused text
// snaps back.
class NumberField : public QLineEdit
{
    Q_OBJECT
public:
    using Parse = std::function<std::optional<double>(const QString &)>;
    using Format = std::function<QString(double)>;

    NumberField(Parse parse, Format format, QWidget *parent = nullptr);
    // The settings' locale number fields: decimal text in the user's locale.
    static NumberField *localeField(QWidget *parent = nullptr);
    // A locale field for a price: it reads amounts as the cart's fields do,
    // refusing one beyond the bounds of model/Money.h and reading "-0" as 0.
    static NumberField *moneyField(QWidget *parent = nullptr);

    double value() const { return m_value; }
    // The value held; the text follows unless the field has the focus.
    void setValue(double value);

signals:
    // A readable text was committed; the owner stores the value and hands
    // back what it holds through setValue.
    void valueCommitted(double value);

private:
    void commit();

    Parse m_parse;
    Format m_format;
    double m_value = 0;
    bool m_shown = false;
};
