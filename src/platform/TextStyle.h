#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QString;
class QWidget;

// The text styles and label colours the cards and sheets use, in
// device-independent pixels on the application's font.
namespace textstyle {

enum class Style { title2, title3, headline, body, callout, subheadline, caption, caption2 };
// How strongly a label's text stands out: the palette's text colour at 85, 55, 35 or 15 %.
enum class Role { primary, secondary, tertiary, quaternary };

QFont font(Style style);

// The palette's text colour at the label strengths.
QColor primary(const QWidget *widget);
QColor secondary(const QWidget *widget);
QColor tertiary(const QWidget *widget);
QColor quaternary(const QWidget *widget);
QColor colour(Role role, const QWidget *widget);

// A label that shows its text as it is (never as rich text), in the style.
QLabel *plainLabel(const QString &text, Style style, QWidget *parent);
// Shows the label's digits at one width each, at the label's size, so a
// changing number does not jitter.
void setMonospacedDigits(QLabel *label);
// Sets the widget's text colour.
void setTextColour(QWidget *widget, const QColor &colour);

// Colours the widget's text in that role, from its parent's palette, and
// remembers the role so restyle() can colour it again.
void setRole(QWidget *widget, Role role);
// Colours every widget under root that has a role again from root's
// palette; for root's palette-change handling, so a switch between light
// and dark keeps the text readable.
void restyle(QWidget *root);

} // namespace textstyle
