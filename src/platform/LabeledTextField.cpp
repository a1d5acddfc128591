/*
 * Stacks a caption label over a line edit, with no margins and 4 pixels between them, and forwards
 * the field's textEdited signal.
 */
#include "LabeledTextField.h"

#include "platform/TextStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LabeledTextField::LabeledTextField(const QString &label, const QString &prompt, QWidget *parent)
    : QWidget(parent)
    , m_caption(textstyle::plainLabel(label, textstyle::Style::caption, this))
    , m_field(new QLineEdit(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    textstyle::setTextColour(m_caption, textstyle::secondary(m_caption));
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setClearButtonEnabled(false);
    column->addWidget(m_caption, 0, Qt::AlignLeft);
    column->addWidget(m_field);
    // textEdited fires only on user typing, not on setText, so a value pushed by the owner is not
    // echoed back.
    connect(m_field, &QLineEdit::textEdited, this, &LabeledTextField::textEdited);
}

QString LabeledTextField::text() const
{
    return m_field->text();
}

void LabeledTextField::setText(const QString &text)
{
    if (m_field->text() != text)
        m_field->setText(text);
}
