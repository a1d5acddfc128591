#pragma once

#include <QWidget>

class ContentStore;
class Preferences;
class QToolButton;

// The Buy section's way into the layout designer until the Buy screen's own
// layout menus take over: a "Custom" menu that starts a new collage, Wall Art
// or cluster layout or edits a stored one in the designer sheet, and stores
// the layout when the designer saves.
class LayoutDesignerEntry : public QWidget
{
    Q_OBJECT
public:
    LayoutDesignerEntry(ContentStore &store, Preferences &preferences, QWidget *parent = nullptr);

private:
    void fillMenu();

    ContentStore &m_store;
    Preferences &m_preferences;
    QToolButton *m_button = nullptr;
};
