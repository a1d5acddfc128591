/*
 * Builds the pricing, collections and order PDF sections as widgets bound to the settings through
 * a SettingsBinder. Plain settings fields go through the binder's bind calls, and collection
 * entries are keyed by id and shown by a RowList. The logo row reads its picture through the
 * PictureLoader and reacts to the store's logo signals. Handlers hold copies of this value or the
 * store by reference, and the loader is held through a QPointer that reads null once it has gone.
 */
#include "PricingSections.h"

#include "NumberField.h"
#include "RowList.h"
#include "SettingsEdits.h"
#include "SettingsRows.h"
#include "SettingsText.h"

#include "platform/Dialogs.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"
#include "store/PictureLoader.h"
#include "store/StoragePaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A multi-line text field that grows with its text from minLines to maxLines
// (wrapped lines count), and scrolls beyond.
void fitLines(QPlainTextEdit *edit, int minLines, int maxLines)
{
    // A plain text document's layout gives its height in lines, wrapped lines included, so ceil
    // gives a line count; e.g. 3 lines with min 2 and max 6 stay 3, while 9 become 6 and the rest
    // scroll.
    const int shown = int(std::ceil(edit->document()->documentLayout()->documentSize().height()));
    const int lines = std::clamp(shown, minLines, maxLines);
    const QMargins margins = edit->contentsMargins();
    // The frame adds the contents margins, the document margin at top and bottom, and 2 more
    // pixels.
    const int frame = margins.top() + margins.bottom() + int(2 * edit->document()->documentMargin()) + 2;
    // e.g. 3 lines at 16 px spacing with 4 px of frame give a fixed height of 52.
    edit->setFixedHeight(lines * edit->fontMetrics().lineSpacing() + frame);
}

} // namespace

const std::vector<std::pair<QString, QString>> &PricingSections::currencies()
{
    // Each pair is the pop-up text and the code stored in the settings; the three "$" entries are
    // told apart by their code.
    static const std::vector<std::pair<QString, QString>> list {
        { QStringLiteral("£ GBP"), QStringLiteral("GBP") },
        { QStringLiteral("€ EUR"), QStringLiteral("EUR") },
        { QStringLiteral("$ USD"), QStringLiteral("USD") },
        { QStringLiteral("$ AUD"), QStringLiteral("AUD") },
        { QStringLiteral("$ CAD"), QStringLiteral("CAD") },
    };
    return list;
}

PricingSections::PricingSections(const SettingsContext &context, PictureLoader &pictures)
    : m_context(context)
    , m_pictures(&pictures)
    , m_binder(context.store)
{
}

QWidget *PricingSections::pricing() const
{
    auto *currency = new QComboBox;
    currency->setObjectName(QStringLiteral("currency"));
    // Each item carries its code as data, which bindChoice compares with currencyCode.
    for (const auto &[text, code] : currencies())
        currency->addItem(text, code);
    m_binder.bindChoice(currency,
        { [](const AppSettings &s) { return QVariant(s.currencyCode); },
            [](AppSettings &s, const QVariant &v) { s.currencyCode = v.toString(); } });

    auto *label = new QLineEdit;
    label->setObjectName(QStringLiteral("taxLabel"));
    label->setPlaceholderText(QStringLiteral("VAT"));
    label->setFixedWidth(120);
    m_binder.bindText(label, settingsfield::settingsMember(&AppSettings::vatLabel));

    NumberField *rate = NumberField::localeField();
    rate->setObjectName(QStringLiteral("taxRate"));
    rate->setPlaceholderText(QStringLiteral("rate"));
    rate->setFixedWidth(70);
    m_binder.bindNumber(rate, settingsfield::settingsMember(&AppSettings::vatRatePercent));
    // The rate row's label follows the tax label, so the row is built with an empty label, which
    // is then found by the object name labelledRow gives it.
    QWidget *rateRow
        = settingsrows::labelledRow(QString(), settingsrows::row({ rate, settingsrows::secondary(QStringLiteral("%")) }));
    auto *rateLabel = rateRow->findChild<QLabel *>(QStringLiteral("rowLabel"));
    // e.g. a tax label of "VAT" gives "VAT rate".
    m_binder.bindLabel(rateLabel, [](const AppSettings &s) { return settingstext::taxLabel(s) + QStringLiteral(" rate"); });

    QLabel *caption = settingsrows::caption(QString());
    caption->setObjectName(QStringLiteral("taxCaption"));
    m_binder.bindLabel(caption, [](const AppSettings &s) { return settingstext::taxCaption(s); });

    return settingsrows::column({ settingsrows::labelledRow(QStringLiteral("Currency"), currency),
        settingsrows::labelledRow(QStringLiteral("Tax label"), label), rateRow, caption });
}

QWidget *PricingSections::collectionRow(const QUuid &id) const
{
    using List = std::vector<CollectionPreset> AppSettings::*;
    const List list = &AppSettings::collections;
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(QStringLiteral("Name"));
    name->setMinimumWidth(220);
    m_binder.bindText(name, settingsfield::entryMember(list, id, &CollectionPreset::name));
    // The price uses the money field, so an amount it refuses snaps back to the stored price.
    NumberField *price = NumberField::moneyField();
    price->setObjectName(QStringLiteral("price"));
    price->setFixedWidth(130);
    m_binder.bindNumber(price, settingsfield::entryMember(list, id, &CollectionPreset::price));
    QLabel *currency = settingsrows::caption(QString());
    currency->setWordWrap(false);
    // The code shown beside the price follows the settings' currency, e.g. GBP.
    m_binder.bindLabel(currency, [](const AppSettings &s) { return s.currencyCode; });
    QToolButton *remove = settingsrows::trashButton();
    QObject::connect(remove, &QToolButton::clicked, remove,
        [*this, id] { m_binder.edit([&id](AppSettings &s) { settingsedits::removeEntries(s.collections, id); }); });
    return settingsrows::row({ settingsrows::secondary(QStringLiteral("Name")), name,
                                 settingsrows::secondary(QStringLiteral("Price")), price, currency, nullptr, remove },
        8);
}

QWidget *PricingSections::collections() const
{
    QLabel *empty
        = settingsrows::caption(QStringLiteral("Add preset collections/packages with a price; choose them in the cart."));
    // The caption shows only while there are no collections.
    m_binder.bindVisible(empty, [](const AppSettings &s) { return s.collections.empty(); });
    auto *rows = new RowList(
        m_binder, [*this] { return settingsedits::entryIDs(m_binder.settings().collections); },
        [*this](const QUuid &id) { return collectionRow(id); });
    QPushButton *add = settingsrows::addButton(QStringLiteral("Add Collection"));
    QObject::connect(add, &QPushButton::clicked, add,
        [*this] { m_binder.edit([](AppSettings &s) { s.collections.push_back(settingsedits::newCollectionPreset()); }); });
    return settingsrows::column({ empty, rows, settingsrows::row({ add, nullptr }) });
}

QWidget *PricingSections::logoRow() const
{
    ContentStore &store = m_context.store;
    auto *preview = new QLabel;
    preview->setObjectName(QStringLiteral("logoPreview"));
    preview->setTextFormat(Qt::PlainText);
    // The row keeps its height while the logo is read.
    preview->setMinimumHeight(PricingSections::logoPreviewHeight);
    // The secondary colour is taken once, when the row is built, and reused for each "None" text.
    const QColor none = textstyle::secondary(preview);
    const auto showNone = [preview, none](const QString &file) {
        preview->setPixmap({});
        // A logo that is there but refused (damaged, a picture bomb) says so.
        const bool present = !file.isEmpty() && QFileInfo(file).isFile();
        preview->setText(present ? QStringLiteral("Cannot be read") : QStringLiteral("None"));
        textstyle::setTextColour(preview, none);
    };
    // The logo is read off the main thread at the size shown, again only when
    // the settings name another file or its picture has been drawn (a PDF's);
    // an answer to an earlier request is stale.
    const auto showLogo = [&store, preview, showNone, pictures = m_pictures](bool again) {
        const std::optional<QString> &logo = store.settings().logoPath;
        // Only the stored path's file name is used, joined to the branding folder; no logo, or a
        // path without a file name, gives an empty file.
        const QString name = logo ? QFileInfo(*logo).fileName() : QString();
        const QString file = name.isEmpty() ? QString() : QDir(store.environment().paths.brandingFolder()).filePath(name);
        const QVariant asked = preview->property("logoFile");
        // The last requested file is kept on the preview as a property; an unforced call for the
        // same file returns early, so other settings changes do not read the logo again.
        if (!again && asked.isValid() && asked.toString() == file)
            return;
        // Each request number is one past the last; a missing property reads as 0, so the first
        // request is 1.
        const int request = preview->property("logoRequest").toInt() + 1;
        preview->setProperty("logoFile", file);
        preview->setProperty("logoRequest", request);
        // No file shows "None" at once; the request number has still moved on, so an answer still
        // pending for an earlier file is dropped.
        if (file.isEmpty())
            return showNone(file);
        // With the loader gone nothing is read and the preview keeps what it shows.
        if (!pictures)
            return;
        const qreal ratio = preview->devicePixelRatioF();
        // The box is eight times as wide as the preview height, in device pixels; e.g. a height h
        // at ratio 2 gives a box of 16h by 2h.
        const QSize box = QSize(PricingSections::logoPreviewHeight * 8, PricingSections::logoPreviewHeight) * ratio;
        pictures->request(
            file, box, PictureLoader::Fit::within, preview, [preview, showNone, file, box, ratio, request](const QImage &image) {
                // An answer whose number is not the latest on the preview belongs to an earlier
                // request and is ignored.
                if (preview->property("logoRequest").toInt() != request)
                    return;
                if (image.isNull())
                    return showNone(file);
                // The image is scaled to fit the box with its aspect kept, then marked with the
                // device ratio so it shows at the preview's logical size.
                QPixmap pixmap = QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                pixmap.setDevicePixelRatio(ratio);
                preview->setPixmap(pixmap);
            });
    };
    // Settings changes call with again false, so only a change of file reads the picture anew.
    m_binder.watch(preview, [showLogo] { showLogo(false); });
    // A PDF logo's picture is drawn after the logo is set (after a sync, say).
    QObject::connect(&store, &ContentStore::logoPictureChanged, preview, [showLogo] { showLogo(true); });
    auto *choose = new QPushButton(QStringLiteral("Choose…"));
    choose->setObjectName(QStringLiteral("chooseLogo"));
    auto *refusal = settingsrows::caption(QString());
    refusal->setObjectName(QStringLiteral("logoRefusal"));
    refusal->hide();
    // A success clears and hides the refusal line; a failure shows its error after the fixed text.
    const auto showRefusal = [refusal](const Result<void> &taken) {
        refusal->setText(taken ? QString() : QStringLiteral("That logo cannot be used: ") + taken.error());
        refusal->setVisible(!taken);
    };
    // The outcome arrives once the logo is copied; the row may have gone by then.
    QObject::connect(choose, &QPushButton::clicked, choose, [*this, showRefusal, shown = QPointer<QLabel>(refusal)] {
        chooseLogo([showRefusal, shown](const Result<void> &taken) {
            if (shown)
                showRefusal(taken);
        });
    });
    // A chosen PDF is refused once its drawing gives up.
    QObject::connect(
        &store, &ContentStore::logoRefused, refusal, [showRefusal](const QString &why) { showRefusal(Failure { why }); });
    auto *remove = new QPushButton(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("removeLogo"));
    // Remove shows only while a logo path is set.
    m_binder.bindVisible(remove, [](const AppSettings &s) { return s.logoPath.has_value(); });
    QObject::connect(remove, &QPushButton::clicked, remove, [&store] { store.removeLogo(); });
    return settingsrows::column(
        { settingsrows::labelledRow(QStringLiteral("Logo"), settingsrows::row({ preview, choose, remove })), refusal });
}

void PricingSections::chooseLogo(std::function<void(Result<void>)> done) const
{
    OpenPanelRequest request;
    request.message = QStringLiteral("Choose a logo image for the order PDF");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = false;
    request.nameFilters = { QStringLiteral("Logo images (*.png *.jpg *.jpeg *.pdf)") };
    const QStringList chosen = m_context.dialogs.openPanel(request);
    // A cancelled panel calls done with a default-made Result and imports nothing.
    if (chosen.isEmpty())
        return done({});
    // Only the first chosen path is used, and done is moved into the store's import, which reports
    // the outcome.
    m_context.store.importLogo(QUrl::fromLocalFile(chosen.first()), std::move(done));
}

QWidget *PricingSections::millimetreField(const QString &name, double AppSettings::*member) const
{
    NumberField *field = NumberField::localeField();
    field->setObjectName(name);
    field->setPlaceholderText(QStringLiteral("0"));
    field->setFixedWidth(60);
    // The typed number is stored as it is in the given member; the "mm" label is fixed and does
    // not follow the display unit.
    m_binder.bindNumber(field, settingsfield::settingsMember(member));
    return settingsrows::row({ field, settingsrows::secondary(QStringLiteral("mm")) });
}

QWidget *PricingSections::orderPDF() const
{
    auto *showCompany = new QCheckBox(QStringLiteral("Show company name"));
    showCompany->setObjectName(QStringLiteral("showCompanyName"));
    m_binder.bindCheck(showCompany, settingsfield::settingsMember(&AppSettings::showCompanyName));
    auto *company = new QLineEdit;
    company->setObjectName(QStringLiteral("companyName"));
    company->setPlaceholderText(QStringLiteral("e.g. Ostrandel"));
    m_binder.bindText(company, settingsfield::settingsMember(&AppSettings::companyName));
    QWidget *companyRow = settingsrows::labelledRow(QStringLiteral("Company name"), company);
    QLabel *companyCaption = settingsrows::caption(QStringLiteral("Shown at the top of the order when there's no logo."));
    // The company row and its caption share one visibility test and follow the Show company name
    // box.
    for (QWidget *each : { companyRow, static_cast<QWidget *>(companyCaption) })
        m_binder.bindVisible(each, [](const AppSettings &s) { return s.showCompanyName; });

    auto *showCustomer = new QCheckBox(QStringLiteral("Show customer's name"));
    showCustomer->setObjectName(QStringLiteral("showCustomerName"));
    m_binder.bindCheck(showCustomer, settingsfield::settingsMember(&AppSettings::showCustomerName));

    auto *footer = new QPlainTextEdit;
    footer->setObjectName(QStringLiteral("orderFooterText"));
    footer->setPlaceholderText(QStringLiteral("Printed at the bottom of each order…"));
    footer->setTabChangesFocus(true);
    // The footer is watched rather than bound: the stored text is written in only when it differs,
    // with signals blocked so the write is not stored again as an edit and the cursor is not reset
    // while typing.
    m_binder.watch(footer, [*this, footer] {
        const QString stored = m_binder.settings().orderFooterText;
        if (footer->toPlainText() != stored) {
            const QSignalBlocker block(footer);
            footer->setPlainText(stored);
        }
        fitLines(footer, 2, 6);
    });
    // Every change to the text is stored at once, then the height is refitted to between 2 and 6
    // lines.
    QObject::connect(footer, &QPlainTextEdit::textChanged, footer, [*this, footer] {
        const QString text = footer->toPlainText();
        m_binder.edit([&text](AppSettings &s) { s.orderFooterText = text; });
        fitLines(footer, 2, 6);
    });
    QWidget *footerGroup = settingsrows::column({ settingsrows::caption(QStringLiteral("Footer text (T&Cs)")), footer });
    footerGroup->layout()->setSpacing(4);

    // The widgets are stacked in the order they appear in the section: logo, margin, company,
    // customer, footer, then the letterhead spacers.
    return settingsrows::column({ logoRow(),
        settingsrows::labelledRow(
            QStringLiteral("Logo margin"), millimetreField(QStringLiteral("logoMargin"), &AppSettings::logoMarginMM)),
        showCompany, companyRow, companyCaption, showCustomer,
        settingsrows::caption(QStringLiteral("Prints “Prepared for …” on the first page of the order only.")), footerGroup,
        settingsrows::labelledRow(QStringLiteral("Letterhead top spacer"),
            millimetreField(QStringLiteral("letterheadTop"), &AppSettings::letterheadTopMM)),
        settingsrows::labelledRow(QStringLiteral("Letterhead bottom spacer"),
            millimetreField(QStringLiteral("letterheadBottom"), &AppSettings::letterheadBottomMM)),
        settingsrows::caption(
            QStringLiteral("Spacers leave blank space at the top/bottom of every page for pre-printed letter-headed paper.")) });
}
