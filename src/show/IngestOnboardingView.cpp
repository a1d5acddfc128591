/*
 * A sheet for a new viewing: a title, the number of imported photos, three fields that write each
 * keystroke to the store's customer name, e-mail and nickname, and Not now and Save Folio buttons.
 * The Save button's enabled state follows the store's customer name through customerNameChanged,
 * not the field's own text. Not now, Escape and a successful save all end by calling the onClose
 * callback given by the owner; none of them calls close or accept here. Saving asks Dialogs for a
 * path, then hands the write to the store and waits for its callback.
 */
#include "IngestOnboardingView.h"

#include "ShowSectionRules.h"

#include "model/SanitizeFileName.h"
#include "platform/Dialogs.h"
#include "platform/LabeledTextField.h"
#include "platform/SymbolIcons.h"
#include "platform/WidgetInk.h"
#include "store/ContentStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

IngestOnboardingView::IngestOnboardingView(
    ContentStore &store, Dialogs &dialogs, const QColor &coral, std::function<void()> onClose, QWidget *parent)
    : QDialog(parent, Qt::Sheet)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_coral(coral)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("ingestOnboarding"));
    setWindowTitle(QStringLiteral("New viewing"));
    // Combined with Qt::Sheet, this blocks only the parent window, not the whole application.
    setWindowModality(Qt::WindowModal);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(22);
    setFixedWidth(420);

    const QFont wordFont = widgetink::sized(font(), 34, QFont::Black);
    // Rich text lets the trailing dot be drawn in the coral colour.
    auto *word = new QLabel(QStringLiteral("Kestova<span style=\"color:%1\">.</span>").arg(coral.name()));
    word->setTextFormat(Qt::RichText);
    word->setFont(wordFont);
    column->addWidget(word, 0, Qt::AlignHCenter);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto *headline = new QLabel(QStringLiteral("New viewing"));
    headline->setFont(widgetink::sized(font(), 13, QFont::DemiBold));
    // The count is read once, at construction, and is not updated afterwards.
    auto *count = new QLabel(showsectionrules::photosImportedText(qsizetype(store.items().size())));
    count->setObjectName(QStringLiteral("photoCount"));
    count->setFont(widgetink::sized(font(), 10));
    widgetink::set(count, widgetink::faded(this, 0.55f));
    titles->addWidget(headline, 0, Qt::AlignHCenter);
    titles->addWidget(count, 0, Qt::AlignHCenter);
    column->addLayout(titles);

    auto *fields = new QVBoxLayout;
    fields->setSpacing(12);
    m_name = new LabeledTextField(QStringLiteral("Customer name"), QStringLiteral("Full name"));
    m_name->setObjectName(QStringLiteral("nameField"));
    // The fields start with what the store already holds, so reopening the sheet shows earlier
    // input.
    m_name->setText(store.customerName());
    auto *email = new LabeledTextField(QStringLiteral("Email (optional)"), QStringLiteral("name@example.com"));
    email->setText(store.customerEmail());
    auto *nickname
        = new LabeledTextField(QStringLiteral("Nickname for slideshow (optional)"), QStringLiteral("e.g. The Ambleys"));
    nickname->setText(store.customerNickname());
    // textEdited is emitted only for typing, so the setText calls above do not write back to the
    // store.
    connect(m_name, &LabeledTextField::textEdited, &store, &ContentStore::setCustomerName);
    connect(email, &LabeledTextField::textEdited, &store, &ContentStore::setCustomerEmail);
    connect(nickname, &LabeledTextField::textEdited, &store, &ContentStore::setCustomerNickname);
    fields->addWidget(m_name);
    fields->addWidget(email);
    fields->addWidget(nickname);
    column->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    m_notNow = new QPushButton(QStringLiteral("Not now"));
    m_notNow->setObjectName(QStringLiteral("notNowButton"));
    // With auto-default off, Return does not press Not now.
    m_notNow->setAutoDefault(false);
    m_save = new QPushButton(
        symbolicons::symbolIcon(QStringLiteral("tray.and.arrow.down"), Qt::white, 16), QStringLiteral("Save Folio"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setMinimumHeight(32);
    m_save->setStyleSheet(widgetink::prominentButtonStyle(coral));
    buttons->addWidget(m_notNow);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_notNow, &QPushButton::clicked, this, [this] { m_onClose(); });
    connect(m_save, &QPushButton::clicked, this, &IngestOnboardingView::saveFolio);
    connect(&store, &ContentStore::customerNameChanged, this, &IngestOnboardingView::updateSave);
    // Sets the button's initial state from the name already in the store.
    updateSave();
}

void IngestOnboardingView::updateSave()
{
    // A name made only of blanks leaves the button disabled.
    m_save->setEnabled(!showsectionrules::trimmedOfBlanks(m_store.customerName()).isEmpty());
}

void IngestOnboardingView::saveFolio()
{
    // The fallback keeps the proposed file name from being just the suffix.
    QString name = m_store.customerName().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    SavePanelRequest request;
    request.message = QStringLiteral("Save this viewing as a Folio");
    // A name typed with "/" or ":" must not steer the panel into a folder.
    request.proposedName = sanitizefilename::sanitizeFileName(name) + QStringLiteral(".qfo");
    request.nameFilters = { QStringLiteral("Folio (*.qfo)") };
    request.defaultSuffix = QStringLiteral("qfo");
    const std::optional<QString> path = m_dialogs.savePanel(request);
    // An empty result means the panel was cancelled, and nothing happens.
    if (!path)
        return;
    // The archive is written on the store's worker; the prompt closes once it
    // has been written, and stays with the alert when it could not be.
    QPointer<IngestOnboardingView> self(this);
    m_store.saveFolio(QUrl::fromLocalFile(*path), [self](bool ok) {
        // The write finishes later, so the sheet may be gone by the time the callback runs.
        if (!self)
            return;
        if (!ok) {
            self->m_dialogs.alert(
                { QStringLiteral("Folio"), QStringLiteral("The Folio could not be saved."), {}, AlertStyle::Warning });
            return;
        }
        self->m_onClose();
    });
}

void IngestOnboardingView::reject()
{
    // The base reject is not called, so the sheet stays open until onClose acts.
    m_onClose();
}

void IngestOnboardingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Over the window colour, a vertical wash runs from coral at 10 % opacity at the top to fully
    // transparent at the bottom.
    QLinearGradient wash(0, 0, 0, height());
    QColor top = m_coral;
    top.setAlphaF(0.1f);
    QColor bottom = m_coral;
    bottom.setAlphaF(0);
    wash.setColorAt(0, top);
    wash.setColorAt(1, bottom);
    painter.fillRect(rect(), wash);
}
