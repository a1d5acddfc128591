#pragma once

class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

// A heading of the Buy panels: semibold, in the secondary colour.
QLabel *panelHeading(const QString &text, QWidget *parent);

// "Product" above a row with the category picker, 6 points apart.
QVBoxLayout *productPickerColumn(QWidget *categoryPicker, QWidget *parent);
