#include "DesignerNumberField.h"

#include "DesignerNumber.h"

DesignerNumberField::DesignerNumberField(int width, Qt::Alignment alignment, QWidget *parent)
    : QLineEdit(parent)
{
    setFixedWidth(width);
    setAlignment(alignment | Qt::AlignVCenter);
    setText(designernumber::designerNumberText(m_value));
    connect(this, &QLineEdit::editingFinished, this, &DesignerNumberField::commit);
}

void DesignerNumberField::setValue(double value)
{
    m_value = value;
    if (hasFocus() && isModified())
        return;
    const QString text = designernumber::designerNumberText(value);
    if (text != this->text())
        setText(text);
}

void DesignerNumberField::commit()
{
    if (!isModified())
        return;
    setModified(false);
    const std::optional<double> typed = designernumber::parseDesignerNumber(text());
    if (typed)
        emit committed(*typed);
    // Show what is stored now (the receiver may have set a new value), or the old value for bad text.
    setText(designernumber::designerNumberText(m_value));
}
