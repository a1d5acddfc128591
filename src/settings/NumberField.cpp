/*
 * Implements the number field with a parse and a format function. setValue holds the value and
 * rewrites the text only when the value changed and the field lacks focus. commit, run on
 * editingFinished, emits a readable typed value and then restores the held text.
 */
#include "NumberField.h"

#include "SettingsText.h"

#include "order/LocaleNumber.h"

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
    return new NumberField([](const QString &text) { return settingstext::parseLocaleFieldText(text); },
        [](double value) { return settingstext::localeFieldText(value); }, parent);
}

NumberField *NumberField::moneyField(QWidget *parent)
{
    return new NumberField([](const QString &text) { return localenumber::parseLocaleNumber(text); },
        [](double value) { return settingstext::localeFieldText(value); }, parent);
}

void NumberField::setValue(double value)
{
    // The first call always writes the text, even for 0, because m_shown starts false.
    const bool changed = !m_shown || value != m_value;
    m_value = value;
    m_shown = true;
    if (changed && !hasFocus()) {
        setText(m_format(m_value));
        home(false); // a number wider than the field shows its first digits
    }
}

void NumberField::commit()
{
    // Passing through a field without typing stores nothing, even where the
    // shown text is rounded.
    if (isModified()) {
        // Unreadable text emits nothing; either way the text then returns to the held value, which
        // the owner may just have updated.
        if (const std::optional<double> typed = m_parse(text()))
            emit valueCommitted(*typed);
    }
    setText(m_format(m_value));
    setModified(false);
}
