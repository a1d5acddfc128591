/*
 * Builds fonts from the application font at fixed pixel sizes, and label colours by giving the
 * palette's window-text colour a per-role alpha. setRole paints a widget's WindowText and
 * ButtonText with that colour and records the role as an int dynamic property. restyle walks a
 * root's descendants and, for each one that carries the property, computes the colour again from
 * the root's palette. A widget whose palette roles were set explicitly no longer picks up those
 * roles from an ancestor's palette, so restyle has to run after such a change.
 */
#include "TextStyle.h"

#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

// Dynamic property that marks a widget as role-coloured; its value is the Role as an int, which
// restyle reads back.
const char *const roleProperty = "ksvTextRole";

double strength(textstyle::Role role)
{
    switch (role) {
    case textstyle::Role::primary:
        return 0.85;
    case textstyle::Role::secondary:
        return 0.55;
    case textstyle::Role::tertiary:
        return 0.35;
    case textstyle::Role::quaternary:
        return 0.15;
    }
    // Reached only for an int outside the four enumerators; such a value gets the full, opaque
    // text colour.
    return 1.0;
}

QColor roleColour(textstyle::Role role, const QPalette &palette)
{
    QColor c = palette.color(QPalette::WindowText);
    // setAlphaF replaces the opacity rather than scaling it, so secondary always ends at 0.55,
    // whatever alpha the palette colour had.
    c.setAlphaF(float(strength(role)));
    return c;
}

void paint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace

QFont textstyle::font(Style style)
{
    QFont f = QApplication::font();
    switch (style) {
    case Style::title2:
        f.setPixelSize(17);
        break;
    case Style::title3:
        f.setPixelSize(15);
        break;
    case Style::headline:
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        break;
    case Style::body:
        f.setPixelSize(13);
        break;
    case Style::callout:
        f.setPixelSize(12);
        break;
    case Style::subheadline:
        f.setPixelSize(11);
        break;
    case Style::caption:
    case Style::caption2:
        f.setPixelSize(10);
        break;
    }
    return f;
}

QColor textstyle::colour(Role role, const QWidget *widget)
{
    return roleColour(role, widget->palette());
}

QColor textstyle::primary(const QWidget *widget)
{
    return colour(Role::primary, widget);
}

QColor textstyle::secondary(const QWidget *widget)
{
    return colour(Role::secondary, widget);
}

QColor textstyle::tertiary(const QWidget *widget)
{
    return colour(Role::tertiary, widget);
}

QColor textstyle::quaternary(const QWidget *widget)
{
    return colour(Role::quaternary, widget);
}

QLabel *textstyle::plainLabel(const QString &text, Style style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(style));
    return label;
}

void textstyle::setMonospacedDigits(QLabel *label)
{
    const QFont current = label->font();
    QFont font = fonts::sizedLike(QFontDatabase::systemFont(QFontDatabase::FixedFont), current);
    font.setWeight(current.weight());
    label->setFont(font);
}

void textstyle::setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void textstyle::setRole(QWidget *widget, Role role)
{
    widget->setProperty(roleProperty, int(role));
    const QWidget *source = widget->parentWidget();
    // Reads the parent's palette, which still holds the unfaded text colour, rather than the
    // widget's own. A widget with no parent falls back to the application palette for its class.
    paint(widget, roleColour(role, source ? source->palette() : QApplication::palette(widget)));
}

void textstyle::restyle(QWidget *root)
{
    const QPalette base = root->palette();
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    // findChildren searches recursively, so nested widgets at any depth are repainted; root itself
    // is not in the list and keeps its colours.
    for (QWidget *w : children) {
        const QVariant role = w->property(roleProperty);
        if (role.isValid())
            paint(w, roleColour(Role(role.toInt()), base));
    }
}
