#pragma once

#include <QScrollArea>

// The cart's list of lines. Moving the focus with Tab scrolls the list only
// when the newly focused field would otherwise be hidden, and then only as
// far as needed: a list that moves by itself puts the next click on another
// line.
class CartScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override;
};
