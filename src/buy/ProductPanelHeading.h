#pragma once

class QFrame;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

namespace productpanelheading {

// A heading of the Buy panels: semibold, in the secondary colour.
QLabel *panelHeading(const QString &text, QWidget *parent);

// A plain line across, in the mid colour, between parts of the Buy screen.
QFrame *panelDivider(QWidget *parent);

// The Buy screen's one "Product" row over every category's panel: the
// heading and the category picker, in the same place whatever is shown.
QWidget *productBar(QWidget *categoryPicker, QWidget *parent);

} // namespace productpanelheading
