/*
 * Builds the Make section as a scroll area holding a centred, width-capped column: the header, a
 * row of tab buttons and two card pages, of which setMakeTab shows one. The MakeController created
 * here is parented to the view. Its changed signal refreshes the files page's panels, and its
 * result message is shown later by showPendingAlert in an alert. The panels take the controller by
 * reference, so it is created in the initialiser list before any of them.
 */
#include "MakeView.h"

#include "MakeController.h"
#include "MakeCopyOptionsPanel.h"
#include "MakeDestinationPanel.h"
#include "MakeHeader.h"
#include "MakeReadinessRow.h"
#include "MakeSourcePanel.h"
#include "MakeStepCard.h"
#include "MakeTabButton.h"

#include "platform/DeleteWhenIdle.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

MakeView::MakeView(ContentStore &store, Dialogs &dialogs, MakeEnvironment environment, QWidget *parent)
    : QScrollArea(parent)
    , m_dialogs(dialogs)
    , m_controller(new MakeController(store, dialogs, std::move(environment), this))
{
    setObjectName(QStringLiteral("makeView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // With widgetResizable set and no horizontal scroll bar, the page always takes the viewport's
    // width and only scrolls vertically.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The detail pane's background and glow show through.
    viewport()->setAutoFillBackground(false);

    auto *page = new QWidget(this);
    page->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(28, 26, 28, 26);
    auto *content = new QWidget(page);
    content->setMaximumWidth(maximumContentWidth);
    // The column takes the width up to its maximum; what is left goes equally to both sides.
    centre->addStretch(1);
    // The stretch factors 1 : 1000 : 1 give the content almost all the spare width until it
    // reaches maximumContentWidth. For example, a 1000 px viewport leaves 944 px inside the
    // margins: the content takes 760, and 92 px go to each side.
    centre->addWidget(content, 1000);
    centre->addStretch(1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    m_header = new MakeHeader(content);
    column->addWidget(m_header);
    column->addWidget(makeTabSwitcher());
    m_filesPage = makeFilesPage();
    m_filesPage->setObjectName(QStringLiteral("filesPage"));
    m_slideshowPage = makeSlideshowPage();
    m_slideshowPage->setObjectName(QStringLiteral("slideshowPage"));
    column->addWidget(m_filesPage);
    column->addWidget(m_slideshowPage);
    column->addStretch(1);
    setWidget(page);

    // refresh does nothing while the slideshow tab is shown; setMakeTab calls it again when the
    // files tab comes back.
    connect(m_controller, &MakeController::changed, this, &MakeView::refresh);
    connect(m_controller, &MakeController::resultMessageChanged, this, [this] {
        // Out of the signal that set it, so the alert never runs inside a store update.
        QTimer::singleShot(0, this, &MakeView::showPendingAlert);
    });
    // This call must come last. It uses m_header, both pages and the panels created above, and its
    // refresh fills the panels for the first time.
    setMakeTab(MakeTab::files);
}

MakeView::~MakeView() = default;

QWidget *MakeView::makeTabSwitcher()
{
    auto *switcher = new QWidget(this);
    auto *row = new QHBoxLayout(switcher);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(8);
    for (const MakeTab tab : allMakeTabs) {
        auto *button = new MakeTabButton(maketab::makeTabSymbol(tab), maketab::makeTabText(tab), switcher);
        // The tab is captured by value, so each button always selects its own tab.
        connect(button, &MakeTabButton::clicked, this, [this, tab] { setMakeTab(tab); });
        // tabButton looks buttons up with at(), which works for every tab because each one in
        // allMakeTabs gets an entry here.
        m_tabButtons[tab] = button;
        row->addWidget(button);
    }
    row->addStretch(1);
    return switcher;
}

MakeCardColumn *MakeView::makeFilesPage()
{
    auto *page = new MakeCardColumn(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto *sourceCard = new MakeStepCard(1, QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("Source folder"), page);
    m_source = new MakeSourcePanel(*m_controller, sourceCard);
    m_source->setObjectName(QStringLiteral("sourcePanel"));
    sourceCard->content()->addWidget(m_source);
    column->addWidget(sourceCard);

    auto *copyCard = new MakeStepCard(2, QStringLiteral("doc.on.doc.fill"), QStringLiteral("What to copy"), page);
    m_copyOptions = new MakeCopyOptionsPanel(*m_controller, copyCard);
    m_copyOptions->setObjectName(QStringLiteral("copyOptions"));
    copyCard->content()->addWidget(m_copyOptions);
    column->addWidget(copyCard);

    auto *destinationCard = new MakeStepCard(3, QStringLiteral("folder.badge.plus"), QStringLiteral("Destination"), page);
    m_destination = new MakeDestinationPanel(*m_controller, destinationCard);
    m_destination->setObjectName(QStringLiteral("destination"));
    destinationCard->content()->addWidget(m_destination);
    column->addWidget(destinationCard);

    m_readiness = new MakeReadinessRow(*m_controller, page);
    m_readiness->setObjectName(QStringLiteral("readinessRow"));
    column->addWidget(m_readiness);
    return page;
}

MakeCardColumn *MakeView::makeSlideshowPage()
{
    auto *page = new MakeCardColumn(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 16); // room for the card's shadow
    m_slideshowCard = new MakeStepCard(std::nullopt, QStringLiteral("film.fill"), QStringLiteral("Export slideshow video"), page);
    m_slideshowCard->setObjectName(QStringLiteral("slideshowCard"));
    column->addWidget(m_slideshowCard);
    // An empty placeholder fills the card until a caller supplies real content.
    setSlideshowContent(new QWidget(m_slideshowCard));
    return page;
}

void MakeView::setSlideshowContent(QWidget *content)
{
    // The previous content, which is null on the first call, is handed to deleteWhenIdle before
    // the member is replaced.
    deletewhenidle::deleteWhenIdle(m_slideshowContent);
    m_slideshowContent = content;
    // Passing null leaves the card with no content under its header.
    if (content) {
        // Reparenting makes the card the owner, so the content is deleted with it.
        content->setParent(m_slideshowCard);
        m_slideshowCard->content()->addWidget(content);
        content->show();
    }
}

void MakeView::setMakeTab(MakeTab tab)
{
    m_tab = tab;
    // The buttons are checkable but not grouped. This loop keeps exactly one of them checked, and
    // it rechecks the current tab's button after a click has toggled it off.
    for (const auto &[each, button] : m_tabButtons)
        button->setChecked(each == tab);
    m_header->setTab(maketab::makeTabDescription(tab), maketab::makeTabSymbol(tab));
    m_filesPage->setVisible(tab == MakeTab::files);
    m_slideshowPage->setVisible(tab == MakeTab::slideshow);
    refresh();
}

void MakeView::showResult(const QString &message)
{
    m_controller->setResultMessage(message);
}

void MakeView::refresh()
{
    // Only the files page has panels to refresh.
    if (m_tab != MakeTab::files)
        return;
    m_source->refresh();
    m_copyOptions->refresh();
    m_destination->refresh();
    m_readiness->refresh();
    // Repainting the column lets the card shadows it draws follow any size change of the panels.
    m_filesPage->update();
}

void MakeView::showPendingAlert()
{
    // m_alertUp stops a second alert from opening while one is showing. Without a message there is
    // nothing to show.
    if (m_alertUp || !m_controller->resultMessage())
        return;
    m_alertUp = true;
    AlertRequest request;
    request.title = QStringLiteral("Make");
    // A copy is kept because the controller's message may change while the alert is up.
    const QString shown = *m_controller->resultMessage();
    request.informativeText = shown;
    request.buttons = { QStringLiteral("OK") };
    m_dialogs.alert(request);
    m_alertUp = false;
    // "OK" and any other way of closing the alert clear the message; what was
    // added while the alert was up (the folder could not be shown) comes
    // next, without what has been read.
    const std::optional<QString> now = m_controller->resultMessage();
    if (now && *now != shown) {
        // For example, if shown is "Copied 3 files…" and now is that text plus "\n\nThe folder
        // could not be shown", only the trimmed tail stays. A message that does not start with
        // shown is kept whole. Either way, it is shown by a fresh deferred call.
        m_controller->setResultMessage(now->startsWith(shown) ? now->mid(shown.size()).trimmed() : *now);
        QTimer::singleShot(0, this, &MakeView::showPendingAlert);
        return;
    }
    // The message is cleared only when nothing new arrived while the alert was up.
    m_controller->setResultMessage(std::nullopt);
}
