/*
 * Lays out a length field and its unit label in a row without margins: the NumberField reads text
 * with parseInchesFieldText and shows it with numberText, and the label, in the secondary colour,
 * starts empty for its owner to fill.
 */
#include "InchesField.h"

#include "NumberField.h"
#include "SettingsText.h"

#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>

InchesField::InchesField(const QString &placeholder, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new NumberField([](const QString &text) { return settingstext::parseInchesFieldText(text); },
        [](double value) { return settingstext::numberText(value); }, this);
    m_field->setPlaceholderText(placeholder);
    m_field->setFixedWidth(60);
    m_unit = new QLabel(this);
    textstyle::setTextColour(m_unit, textstyle::secondary(m_unit));
    row->addWidget(m_field);
    row->addWidget(m_unit);
}
