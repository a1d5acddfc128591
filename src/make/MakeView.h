#pragma once

#include "MakeEnvironment.h"
#include "MakeTab.h"

#include <QScrollArea>

#include <map>

class ContentStore;
class Dialogs;
class MakeCardColumn;
class MakeController;
class MakeCopyOptionsPanel;
class MakeDestinationPanel;
class MakeHeader;
class MakeReadinessRow;
class MakeSourcePanel;
class MakeStepCard;
class MakeTabButton;

// The Make section of the main window: the header, the tabs "Export files"
// and "Export slideshow", and the numbered step cards of the order folder
// with the readiness row. Every outcome message shows in one alert titled
// "Make". The state lives as long as the view; the detail pane makes a new
// one each time the section is opened.
class MakeView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int maximumContentWidth = 760;

    MakeView(ContentStore &store, Dialogs &dialogs, MakeEnvironment environment, QWidget *parent = nullptr);
    ~MakeView() override;

    MakeTab makeTab() const { return m_tab; }
    void setMakeTab(MakeTab tab);

    // The content of the "Export slideshow" tab, shown in its "Export
    // slideshow video" card in place of the previous content; the view
    // takes ownership. Until it is set, the card holds an empty placeholder.
    void setSlideshowContent(QWidget *content);
    QWidget *slideshowContent() const { return m_slideshowContent; }

    // Shows a message in the section's alert.
    void showResult(const QString &message);

    MakeController &controller() const { return *m_controller; }
    MakeHeader *header() const { return m_header; }
    MakeTabButton *tabButton(MakeTab tab) const { return m_tabButtons.at(tab); }

private:
    QWidget *makeTabSwitcher();
    MakeCardColumn *makeFilesPage();
    MakeCardColumn *makeSlideshowPage();
    void refresh();
    void showPendingAlert();

    Dialogs &m_dialogs;
    MakeController *m_controller = nullptr;
    MakeTab m_tab = MakeTab::files;
    MakeHeader *m_header = nullptr;
    std::map<MakeTab, MakeTabButton *> m_tabButtons;
    MakeCardColumn *m_filesPage = nullptr;
    MakeCardColumn *m_slideshowPage = nullptr;
    MakeStepCard *m_slideshowCard = nullptr;
    QWidget *m_slideshowContent = nullptr;
    MakeSourcePanel *m_source = nullptr;
    MakeCopyOptionsPanel *m_copyOptions = nullptr;
    MakeDestinationPanel *m_destination = nullptr;
    MakeReadinessRow *m_readiness = nullptr;
    bool m_alertUp = false;
};
