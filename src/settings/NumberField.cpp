#include "NumberField.h"

#include "SettingsText.h"

NumberField::NumberField(Parse parse, Format format, QWidget *parent)
    : QLineEdit(parent)
    , m_parse(std::move(parse))
    , m_format(std::move(format))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &NumberField::commit);
}

NumberField *NumberField::localeField(QWidget *parent)
{
    return new NumberField([](const QString &text) { return parseLocaleFieldText(text); },
                           [](double value) { return localeFieldText(value); }, parent);
}

void NumberField::setValue(double value)
{
    const bool changed = !m_shown || value != m_value;
    m_value = value;
    m_shown = true;
    if (changed && !hasFocus())
        setText(m_format(m_value));
}

void NumberField::commit()
{
    if (const std::optional<double> typed = m_parse(text()))
        emit valueCommitted(*typed);
    setText(m_format(m_value));
}
