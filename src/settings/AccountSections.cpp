/*
 * Builds the widget trees of the account settings: profile rows, a backup-count stepper, links,
 * log-out, sync status and forced-direction buttons, and a feedback editor. Each call builds fresh
 * widgets. Their handlers capture the auth, preferences, sync and dialogs objects reached through
 * the contexts, and the shared FeedbackDraft, by reference, so those objects must outlive the
 * widgets. The sync status and feedback views stay current by running a refresh lambda once when
 * built and again on each change signal of the object they show.
 */
#include "AccountSections.h"

#include "FeedbackDraft.h"
#include "SettingsConfirm.h"
#include "SettingsRows.h"

#include "cloud/AuthManager.h"
#include "cloud/LegalView.h"
#include "cloud/StudioSync.h"
#include "cloud/VersionInfo.h"
#include "platform/BusyIndicator.h"
#include "platform/Fonts.h"
#include "platform/Palette.h"
#include "platform/Preferences.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A value beside its label, shown as plain text.
QWidget *valueRow(const QString &label, const QString &value, const QString &name)
{
    auto *text = new QLabel(value);
    // Plain text keeps a name or email that contains markup characters from being read as rich
    // text.
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(name);
    return settingsrows::labelledRow(label, text);
}

// A link-style button in the caption font.
QPushButton *linkButton(const QString &title, const QString &name)
{
    auto *button = new QPushButton(title);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(textstyle::font(textstyle::Style::caption));
    // palette(link) takes the link colour from the palette; no border and no padding make the flat
    // button read as inline text.
    button->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; padding: 0; }"));
    return button;
}

// A label that shortens its one line in the middle to the width it is given.
class MiddleElidedLabel : public QLabel
{
public:
    explicit MiddleElidedLabel(const QString &text)
        : m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The minimum width keeps part of the text visible when the row is squeezed; Expanding
        // lets the label take the free width and show more.
        setMinimumWidth(80);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setToolTip(text);
        QLabel::setText(text);
    }
    const QString &fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Elides again after every resize to the current contents width, so widening the label
        // brings characters back. A long ID in a narrow label keeps its start and end with an
        // ellipsis between them.
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, contentsRect().width()));
    }

private:
    QString m_full;
};

} // namespace

AccountSections::AccountSections(const SettingsContext &context, const AccountContext &account, FeedbackDraft &draft)
    : m_context(context)
    , m_account(account)
    , m_draft(draft)
{
}

QString AccountSections::backupKeepText(int keep)
{
    return QStringLiteral("Order backups kept on this Mac: %1").arg(keep);
}

QString AccountSections::syncStatusText(const SyncStatus &status)
{
    switch (status.kind) {
    case SyncStatus::Kind::idle:
        return QStringLiteral("Not synced yet");
    case SyncStatus::Kind::syncing:
        return QStringLiteral("Syncing…");
    case SyncStatus::Kind::synced:
        // Shows only the local time of day in the locale's short format; the date part of
        // status.date is not shown.
        return QStringLiteral("Synced ") + QLocale().toString(status.date.toLocalTime().time(), QLocale::ShortFormat);
    case SyncStatus::Kind::error:
        return status.text;
    }
    // Reached only for a kind outside the enumerators, which gives an empty text.
    return {};
}

QWidget *AccountSections::profileRows() const
{
    QWidget *rows = settingsrows::column({});
    const AuthManager &auth = m_account.auth;
    // When signed out, or signed in without a loaded profile, the column is returned empty rather
    // than null, so account() can still place it.
    if (auth.state() != AuthManager::State::authenticated || !auth.profile())
        return rows;
    const UserProfile &profile = *auth.profile();
    rows->layout()->addWidget(valueRow(QStringLiteral("Name"), profile.displayName(), QStringLiteral("profileName")));
    rows->layout()->addWidget(valueRow(QStringLiteral("Email"), profile.email, QStringLiteral("profileEmail")));
    // The Company row appears only when there is a company; the Name and Email rows are always
    // added.
    if (!profile.company.isEmpty())
        rows->layout()->addWidget(valueRow(QStringLiteral("Company"), profile.company, QStringLiteral("profileCompany")));
    auto *syncID = new MiddleElidedLabel(profile.id);
    syncID->setObjectName(QStringLiteral("syncID"));
    // A fixed-pitch system font at the caption size gives every character of the ID the same
    // width.
    syncID->setFont(
        fonts::sizedLike(QFontDatabase::systemFont(QFontDatabase::FixedFont), textstyle::font(textstyle::Style::caption)));
    textstyle::setTextColour(syncID, textstyle::secondary(syncID));
    syncID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->layout()->addWidget(settingsrows::labelledRow(QStringLiteral("Sync ID"), syncID));
    rows->layout()->addWidget(settingsrows::caption(
        QStringLiteral("Both Macs must show the SAME Sync ID to share data. If they differ, you have separate accounts — "
                       "log out and log in with the same email/password on both.")));
    return rows;
}

QWidget *AccountSections::backupStepper() const
{
    Preferences &preferences = m_account.preferences;
    // A missing stored value becomes 5, and a stored value outside minBackupKeep…maxBackupKeep is
    // clamped, e.g. 25 becomes 10 and 0 becomes 1.
    const int keep = int(std::clamp<qint64>(preferences.intValue(backupKeepKey).value_or(5), minBackupKeep, maxBackupKeep));
    auto *title = new QLabel(backupKeepText(keep));
    title->setObjectName(QStringLiteral("backupKeepTitle"));
    auto *stepper = new QSpinBox;
    stepper->setObjectName(QStringLiteral("backupKeep"));
    stepper->setRange(minBackupKeep, maxBackupKeep);
    stepper->setSingleStep(1);
    // The initial value is set before the connect below, so it is not written back to the
    // preferences.
    stepper->setValue(keep);
    stepper->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Without keyboard tracking, typed digits emit valueChanged only on Enter or focus loss, so
    // the 1 typed on the way to 10 is not saved.
    stepper->setKeyboardTracking(false);
    // The stepper is the connection's context; the title label sits in the same row, so it lives
    // as long as the stepper does.
    QObject::connect(stepper, &QSpinBox::valueChanged, stepper, [&preferences, title](int value) {
        preferences.setValue(backupKeepKey, value);
        title->setText(backupKeepText(value));
    });
    return settingsrows::row({ title, nullptr, stepper });
}

QWidget *AccountSections::links() const
{
    QPushButton *privacy = linkButton(legaldoc::legalTitle(LegalDoc::privacy), QStringLiteral("privacyPolicy"));
    QPushButton *terms = linkButton(legaldoc::legalTitle(LegalDoc::terms), QStringLiteral("termsOfUse"));
    QPushButton *guide = linkButton(QStringLiteral("Show welcome guide"), QStringLiteral("showWelcomeGuide"));
    // Each legal button opens its own sheet on the button's window; WA_DeleteOnClose keeps
    // repeated clicks from piling up sheets.
    for (auto [button, doc] : { std::pair { privacy, LegalDoc::privacy }, std::pair { terms, LegalDoc::terms } }) {
        QObject::connect(button, &QPushButton::clicked, button, [button, doc] {
            auto *sheet = new LegalView(
                doc, [] {}, button->window());
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        });
    }
    // Copied out of the context so the handler holds its own function object; an empty one makes
    // the guide link do nothing.
    const std::function<void()> showWelcome = m_account.showWelcome;
    QObject::connect(guide, &QPushButton::clicked, guide, [showWelcome] {
        if (showWelcome)
            showWelcome();
    });
    return settingsrows::row({ privacy, terms, guide, nullptr }, 14);
}

QWidget *AccountSections::account() const
{
    auto *logOut = new QPushButton(QStringLiteral("Log out"));
    logOut->setObjectName(QStringLiteral("logOut"));
    // The red is fixed into a style sheet as its #rrggbb name.
    logOut->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(palette::destructiveRed().name()));
    AuthManager &auth = m_account.auth;
    QObject::connect(logOut, &QPushButton::clicked, logOut, [&auth] {
        auth.signOut();
        auth.setNeedsAuth();
    });
    // profileRows and the other helpers run on every call of account(), so each call builds a new,
    // independent set of widgets.
    return settingsrows::column({ profileRows(), backupStepper(),
        settingsrows::caption(QStringLiteral("Timestamped backups of each order are saved in your Documents (Kestova Backups). "
                                             "Older ones beyond this number are removed.")),
        valueRow(QStringLiteral("Version"), versioninfo::versionLabel(), QStringLiteral("version")), links(),
        settingsrows::row({ logOut, nullptr }) });
}

QWidget *AccountSections::statusView() const
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("syncStatus"));
    auto *line = new QHBoxLayout(view);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto *busy = new BusyIndicator(view, BusyIndicator::smallDiameter);
    auto *icon = new QLabel(view);
    icon->setObjectName(QStringLiteral("syncStatusIcon"));
    auto *text = new QLabel(view);
    text->setObjectName(QStringLiteral("syncStatusText"));
    text->setTextFormat(Qt::PlainText);
    line->addWidget(busy);
    line->addWidget(icon);
    line->addWidget(text);
    StudioSync &sync = m_account.sync;
    // refresh reads the current status and sets every part of the row from it, so it gives the
    // same result whenever it runs.
    const auto refresh = [&sync, busy, icon, text] {
        const SyncStatus status = sync.status();
        const bool error = status.kind == SyncStatus::Kind::error;
        // Errors are drawn orange in both the icon and the text; other states use the secondary
        // colour, taken from the text label at refresh time.
        const QColor colour = error ? palette::warningOrange() : textstyle::secondary(text);
        QString symbol;
        switch (status.kind) {
        case SyncStatus::Kind::idle:
            symbol = QStringLiteral("circle.dashed");
            break;
        case SyncStatus::Kind::synced:
            symbol = QStringLiteral("checkmark.icloud");
            break;
        case SyncStatus::Kind::error:
            symbol = QStringLiteral("exclamationmark.triangle");
            break;
        case SyncStatus::Kind::syncing:
            // Syncing has no symbol, so the icon is hidden and the busy indicator shows instead.
            break;
        }
        busy->setVisible(status.kind == SyncStatus::Kind::syncing);
        icon->setVisible(!symbol.isEmpty());
        if (!symbol.isEmpty())
            icon->setPixmap(symbolicons::symbolPixmap(symbol, colour, 14, icon->devicePixelRatioF()));
        // The property follows the current symbol and is empty while syncing.
        icon->setProperty("symbol", symbol);
        text->setText(syncStatusText(status));
        textstyle::setTextColour(text, colour);
    };
    refresh();
    // The view is the connection's context, so updates stop when the view is destroyed.
    QObject::connect(&sync, &StudioSync::statusChanged, view, refresh);
    return view;
}

QWidget *AccountSections::sync() const
{
    StudioSync &sync = m_account.sync;
    Dialogs &dialogs = m_context.dialogs;
    auto *syncNow = new QPushButton(QStringLiteral("Sync Now"));
    syncNow->setObjectName(QStringLiteral("syncNow"));
    // sync is captured by reference because the button outlives this call.
    QObject::connect(syncNow, &QPushButton::clicked, syncNow, [&sync] { sync.sync(); });

    QPushButton *upload
        = settingsrows::symbolTitleButton(QStringLiteral("Upload this Mac → cloud"), QStringLiteral("icloud.and.arrow.up"));
    upload->setObjectName(QStringLiteral("forceUpload"));
    QObject::connect(upload, &QPushButton::clicked, upload, [&sync, &dialogs] {
        // A forced direction runs only after the user confirms the overwrite; declining calls
        // nothing.
        if (settingsconfirm::confirm(dialogs, QStringLiteral("Upload to cloud?"),
                QStringLiteral(
                    "This overwrites the studio's cloud settings with THIS Mac's copy. Other Macs will pull this version.")))
            sync.forceUpload();
    });
    QPushButton *download
        = settingsrows::symbolTitleButton(QStringLiteral("Download cloud → this Mac"), QStringLiteral("icloud.and.arrow.down"));
    download->setObjectName(QStringLiteral("forceDownload"));
    QObject::connect(download, &QPushButton::clicked, download, [&sync, &dialogs] {
        if (settingsconfirm::confirm(dialogs, QStringLiteral("Download from cloud?"),
                QStringLiteral("This replaces THIS Mac's settings with the cloud copy. Any unsynced changes here are lost.")))
            sync.forceDownload();
    });

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // A Plain HLine frame draws its line in the text colour, so the tertiary colour sets the
    // divider's tone.
    textstyle::setTextColour(divider, textstyle::tertiary(divider));
    QLabel *forceTitle = textstyle::plainLabel(QStringLiteral("Force sync direction"), textstyle::Style::caption, nullptr);
    QFont semibold = forceTitle->font();
    // The caption-size title is made DemiBold so it heads the two forced-direction buttons.
    semibold.setWeight(QFont::DemiBold);
    forceTitle->setFont(semibold);

    return settingsrows::column(
        { settingsrows::labelledRow(QStringLiteral("Status"), statusView()), settingsrows::row({ syncNow, nullptr }),
            settingsrows::caption(QStringLiteral(
                "Pricing, frames, mounts, room images, tags, slideshow settings and other preferences are shared across every "
                "machine in the studio. Photos and per-client folios stay on this Mac.")),
            divider, forceTitle, settingsrows::row({ upload, download, nullptr }),
            settingsrows::caption(QStringLiteral(
                "Use these if a change isn't appearing. Upload makes THIS Mac the master copy (overwrites the cloud). Download "
                "replaces this Mac's settings with the cloud copy. Both ignore timestamps.")) });
}

QWidget *AccountSections::feedback() const
{
    FeedbackDraft &draft = m_draft;
    auto *editor = new QPlainTextEdit;
    editor->setObjectName(QStringLiteral("feedbackText"));
    editor->setMinimumHeight(90);
    editor->setMaximumHeight(160);
    editor->setTabChangesFocus(true);
    editor->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 6px; }")
                              .arg(palette::grey(60).name(QColor::HexArgb)));
    editor->setPlainText(draft.text());
    // Each edit copies the whole text into the draft, which belongs to the pane and so outlives
    // this editor.
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [&draft, editor] { draft.setText(editor->toPlainText()); });

    QLabel *message = settingsrows::caption(QString());
    message->setObjectName(QStringLiteral("feedbackMessage"));

    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("sendFeedback"));
    button->setDefault(true);
    // A layout inside the button holds the spinner and the title; both ignore mouse events so
    // clicks reach the button itself.
    auto *inside = new QHBoxLayout(button);
    inside->setContentsMargins(12, 0, 12, 0);
    inside->setSpacing(6);
    auto *busy = new BusyIndicator(button, BusyIndicator::smallDiameter);
    auto *title = new QLabel(QStringLiteral("Send feedback"), button);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    busy->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(busy);
    inside->addWidget(title);
    // Width is the title's advance plus the indicator's diameter plus 40 px for the 12 + 12
    // margins, the 6 spacing and slack. A 90 px title gives 130 plus the diameter, so the spinner
    // never clips the title.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(title->text()) + BusyIndicator::smallDiameter + 40);
    QObject::connect(button, &QPushButton::clicked, button, [&draft] {
        // canSend is checked again at click time; the enabled state changes only when the draft
        // signals a change.
        if (draft.canSend())
            draft.send();
    });

    const auto refresh = [&draft, editor, message, button, busy] {
        // Compares first, so ordinary typing does not reset the text and the cursor. The blocker
        // stops setPlainText from emitting textChanged and feeding the text straight back into the
        // draft, e.g. after the draft is cleared.
        if (editor->toPlainText() != draft.text()) {
            const QSignalBlocker block(editor);
            editor->setPlainText(draft.text());
        }
        message->setVisible(draft.message().has_value());
        message->setText(draft.message().value_or(QString()));
        busy->setVisible(draft.sending());
        button->setEnabled(draft.canSend());
    };
    refresh();
    // The editor is the context, so the connection ends with the editor.
    QObject::connect(&draft, &FeedbackDraft::changed, editor, refresh);

    return settingsrows::column(
        { settingsrows::caption(QStringLiteral("Tell us what's working, what's broken, or what you'd love to see.")), editor,
            message, settingsrows::row({ nullptr, button }) });
}
