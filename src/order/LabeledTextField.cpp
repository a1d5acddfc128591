/*
 * Lays out a caption label above a line edit in a margin-free column, relays only the user's edits
 * as textEdited, and reads or writes the text straight on the line edit.
 */
#include "LabeledTextField.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LabeledTextField::LabeledTextField(const QString &label, const QString &text, const QString &prompt, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(label, this))
    , m_field(new QLineEdit(text, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QFont caption = m_label->font();
    caption.setPixelSize(10);
    m_label->setFont(caption);
    QPalette secondary = m_label->palette();
    QColor ink = secondary.color(QPalette::WindowText);
    // 0.55 alpha on the palette's own text colour, so the caption stays secondary in light and
    // dark palettes.
    ink.setAlphaF(0.55f);
    secondary.setColor(QPalette::WindowText, ink);
    m_label->setPalette(secondary);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_label->setBuddy(m_field);
    column->addWidget(m_label);
    column->addWidget(m_field);
    connect(m_field, &QLineEdit::textEdited, this, &LabeledTextField::textEdited);
}

QString LabeledTextField::text() const
{
    return m_field->text();
}

void LabeledTextField::setText(const QString &text)
{
    // Skipping an equal text keeps the cursor position and undo history that QLineEdit::setText
    // would reset.
    if (m_field->text() != text)
        m_field->setText(text);
}
