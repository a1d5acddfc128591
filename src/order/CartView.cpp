/*
 * Builds the modal cart sheet: a header with the count and Done, customer fields, a scrolling list
 * of line rows between the empty state and the notes, and a bottom panel with add buttons, the
 * adjustment, the totals and export actions. Store signals drive the show methods, which copy
 * stored values into the widgets; edits go to the store's setters. showLines reuses rows by line
 * id, deletes the rows of lines that left, and on a hidden sheet building in steps makes only a
 * few new rows per event-loop turn. Exports run through the order export controller and report
 * failures in an alert.
 */
#include "CartView.h"

#include "AmountField.h"
#include "CartLineRow.h"
#include "CartScrollArea.h"
#include "CartTotalsBlock.h"
#include "CurrencySymbol.h"
#include "LocaleNumber.h"
#include "OrderExportController.h"
#include "OrderHandoff.h"
#include "OrderTexts.h"

#include "platform/BusyIndicator.h"
#include "platform/DeleteWhenIdle.h"
#include "platform/Dialogs.h"
#include "platform/LabeledTextField.h"
#include "platform/Palette.h"
#include "platform/ShellStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// Tints the symbol with the widget's button-text colour at 16 pixels, so it matches the button it
// sits on.
QIcon icon(const QString &symbol, const QWidget *widget)
{
    return symbolicons::symbolIcon(symbol, widget->palette().color(QPalette::ButtonText), 16);
}

// A menu entry shows outside text as it is: "&" is no shortcut mark.
QString menuText(QString text)
{
    // For example "Prints & Frames" becomes "Prints && Frames", which the menu draws with a single
    // ampersand.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Lays the sheet out top to bottom, connects the store's change signals, then fills the widgets
// from the store; showSettings, called last, also shows the cart.
CartView::CartView(ContentStore &store, Dialogs &dialogs, std::function<void()> onClose, QWidget *parent, RowBuilding building)
    : QDialog(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_onClose(std::move(onClose))
    , m_openFile(filereveal::openWithDefaultApplication)
    , m_orderExport(store)
    , m_rowBuilding(building)
{
    setWindowTitle(QStringLiteral("Cart"));
    setModal(true);
    setMinimumSize(minimumWidth, minimumHeight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(makeCustomerFields());
    column->addWidget(shellstyle::hairline(Qt::Horizontal, this));

    auto *scroll = m_scroll = new CartScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("lineList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width; with the horizontal bar off, the rows wrap their
    // texts instead of the list scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 16, 16, 16);
    contentColumn->setSpacing(12);
    contentColumn->addWidget(makeEmptyState());
    // m_list holds only the line rows, so a row's index in it is its place in the cart, which
    // showLines relies on.
    m_list = new QVBoxLayout;
    m_list->setSpacing(12);
    contentColumn->addLayout(m_list);
    contentColumn->addWidget(makeNotesCard());
    // The stretch keeps a short list at the top of the viewport.
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    column->addWidget(makeBottomPanel());

    connect(&m_store, &ContentStore::cartChanged, this, &CartView::showCart);
    connect(&m_store, &ContentStore::settingsChanged, this, &CartView::showSettings);
    connect(&m_store, &ContentStore::customerNameChanged, this, &CartView::showCustomer);
    connect(&m_store, &ContentStore::customerEmailChanged, this, &CartView::showCustomer);
    connect(&m_store, &ContentStore::orderNotesChanged, this, &CartView::showNotes);
    // A new adjustment changes the totals, so the cart is shown again as well as the field.
    connect(&m_store, &ContentStore::priceAdjustmentChanged, this, [this] {
        showAdjustment();
        showCart();
    });

    // showSettings comes last, because it fills the collection menu and builds the first rows
    // through showCart.
    showCustomer();
    showNotes();
    showAdjustment();
    showSettings();
}

// Readies a hidden sheet for showing: the focus is cleared, the list is scrolled to the top,
// stored values are shown, every missing row is built at once and the layouts are settled.
void CartView::prepareToOpen()
{
    // The field that had the keyboard when the sheet closed has handed its
    // value over already.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    m_scroll->verticalScrollBar()->setValue(0);
    showCustomer();
    showNotes();
    showAdjustment();
    // No limit on new rows here, so an opening sheet never shows its rows appearing one turn at a
    // time.
    showLines(std::numeric_limits<int>::max());
    // Laid out before it shows, so that its first drawing is its last. The
    // layouts inside a hidden sheet wait for it to show before they settle,
    // and each one that settles then asks the whole sheet to be laid out
    // again: they settle here, innermost first. Then the sheet at its size,
    // and the scroll area fits the list to the height its rows now need (on
    // a layout request, which would otherwise come after the first drawing
    // and draw the rows again).
    const QList<QWidget *> inside = findChildren<QWidget *>();
    // findChildren lists each parent before its children, so walking it backwards activates inner
    // layouts before the ones holding them.
    for (auto widget = inside.crbegin(); widget != inside.crend(); ++widget) {
        if (QLayout *own = (*widget)->layout())
            own->activate();
    }
    layout()->activate();
    QEvent fit(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scroll, &fit);
}

// Title, item count and Done share one baseline-aligned row; Done is the default button and closes
// through reject, so it takes the onClose path.
QWidget *CartView::makeHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(8);
    auto *title = textstyle::plainLabel(QStringLiteral("Cart"), textstyle::Style::title2, header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_count = textstyle::plainLabel(QString(), textstyle::Style::callout, header);
    m_count->setObjectName(QStringLiteral("countLabel"));
    textstyle::setTextColour(m_count, textstyle::secondary(m_count));
    m_done = new QPushButton(QStringLiteral("Done"), header);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &CartView::reject);
    row->addWidget(title, 0, Qt::AlignBaseline);
    row->addWidget(m_count, 0, Qt::AlignBaseline);
    row->addStretch(1);
    row->addWidget(m_done);
    return header;
}

QWidget *CartView::makeCustomerFields()
{
    auto *fields = new QWidget(this);
    auto *row = new QHBoxLayout(fields);
    row->setContentsMargins(16, 0, 16, 12);
    row->setSpacing(12);
    m_customerName = new LabeledTextField(QStringLiteral("Customer name"), QStringLiteral("Full name"), fields);
    m_customerName->setObjectName(QStringLiteral("customerNameField"));
    m_customerEmail = new LabeledTextField(QStringLiteral("Email"), QStringLiteral("name@example.com"), fields);
    m_customerEmail->setObjectName(QStringLiteral("customerEmailField"));
    row->addWidget(m_customerName, 1);
    row->addWidget(m_customerEmail, 1);
    // Typing saves with every keystroke (the store saves what its setters
    // change); showing the stored values saves nothing.
    connect(m_customerName, &LabeledTextField::textEdited, this, [this](const QString &text) {
        if (text == m_store.customerName())
            return;
        m_store.setCustomerName(text);
    });
    connect(m_customerEmail, &LabeledTextField::textEdited, this, [this](const QString &text) {
        if (text == m_store.customerEmail())
            return;
        m_store.setCustomerEmail(text);
    });
    return fields;
}

// Shown by showLines only while the cart has no lines.
QWidget *CartView::makeEmptyState()
{
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(m_empty);
    column->setContentsMargins(0, 60, 0, 60);
    column->setSpacing(12);
    auto *symbol = new QLabel(m_empty);
    symbol->setPixmap(symbolicons::symbolPixmap(QStringLiteral("cart"), textstyle::tertiary(symbol), 44, devicePixelRatioF()));
    auto *title = textstyle::plainLabel(QStringLiteral("Your cart is empty"), textstyle::Style::title3, m_empty);
    QFont medium = title->font();
    medium.setWeight(QFont::Medium);
    title->setFont(medium);
    auto *hint
        = textstyle::plainLabel(QStringLiteral("Add a designed product from Buy, or use a collection or custom item below."),
            textstyle::Style::callout, m_empty);
    textstyle::setTextColour(hint, textstyle::secondary(hint));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    // Laid out at a set width, a wrapped label knows its height.
    hint->setFixedWidth(360);
    hint->setFixedHeight(hint->heightForWidth(360));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    return m_empty;
}

// The style sheet selects only the frame named notesCard, so the text field inside it keeps its
// own look.
QWidget *CartView::makeNotesCard()
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("notesCard"));
    card->setStyleSheet(QStringLiteral("QFrame#notesCard { background-color: palette(base); border-radius: 14px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    m_notes = new QPlainTextEdit(card);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setPlaceholderText(QStringLiteral("Notes for this order\u2026"));
    // Tab moves to the next field instead of typing a tab into the notes.
    m_notes->setTabChangesFocus(true);
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    column->addWidget(m_notes);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        // The height is fitted on every change, text set by showNotes included; only a text that
        // differs from the stored notes is saved.
        fitNotesHeight();
        const QString text = m_notes->toPlainText();
        if (text == m_store.orderNotes())
            return;
        m_store.setOrderNotes(text);
    });
    return card;
}

// Builds, top to bottom, the add row, the adjustment field, the totals block pushed to the
// trailing edge and the export row.
QWidget *CartView::makeBottomPanel()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(shellstyle::hairline(Qt::Horizontal, panel));

    auto *addRow = new QHBoxLayout;
    addRow->setSpacing(10);
    m_addCollection = new QToolButton(panel);
    m_addCollection->setObjectName(QStringLiteral("collectionButton"));
    m_addCollection->setText(QStringLiteral("Add Collection"));
    m_addCollection->setIcon(icon(QStringLiteral("shippingbox"), m_addCollection));
    m_addCollection->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Any click opens the collection menu, which fillCollectionMenu rebuilds whenever the settings
    // change.
    m_addCollection->setPopupMode(QToolButton::InstantPopup);
    m_collectionMenu = new QMenu(m_addCollection);
    m_addCollection->setMenu(m_collectionMenu);
    m_customItem = new QPushButton(icon(QStringLiteral("plus.circle"), panel), QStringLiteral("Custom Item"), panel);
    m_customItem->setObjectName(QStringLiteral("customItemButton"));
    // Not auto-default: focusing this button does not take the default from Done, so Return still
    // presses Done.
    m_customItem->setAutoDefault(false);
    connect(m_customItem, &QPushButton::clicked, this, [this] { m_store.addCustomItem(); });
    addRow->addWidget(m_addCollection);
    addRow->addWidget(m_customItem);
    addRow->addStretch(1);
    column->addLayout(addRow);

    auto *adjustmentRow = new QHBoxLayout;
    adjustmentRow->setSpacing(6);
    auto *adjustmentLabel = textstyle::plainLabel(QStringLiteral("Price adjustment"), textstyle::Style::caption, panel);
    textstyle::setTextColour(adjustmentLabel, textstyle::secondary(adjustmentLabel));
    m_adjustmentCurrency = textstyle::plainLabel(QString(), textstyle::Style::caption, panel);
    textstyle::setTextColour(m_adjustmentCurrency, textstyle::secondary(m_adjustmentCurrency));
    m_adjustment = new AmountField(AmountField::Sign::any, 80, panel);
    m_adjustment->setObjectName(QStringLiteral("adjustmentField"));
    m_adjustment->setAccessibleName(QStringLiteral("Price adjustment"));
    connect(m_adjustment, &QLineEdit::editingFinished, this, &CartView::commitAdjustment);
    adjustmentRow->addStretch(1);
    adjustmentRow->addWidget(adjustmentLabel);
    adjustmentRow->addWidget(m_adjustmentCurrency);
    adjustmentRow->addWidget(m_adjustment);
    column->addLayout(adjustmentRow);

    auto *totalsRow = new QHBoxLayout;
    m_totals = new CartTotalsBlock(panel);
    m_totals->setObjectName(QStringLiteral("totalsBlock"));
    // The stretch pushes the totals block to the trailing edge at its own width.
    totalsRow->addStretch(1);
    totalsRow->addWidget(m_totals);
    column->addLayout(totalsRow);

    auto *exportRow = new QHBoxLayout;
    exportRow->setSpacing(10);
    // Shown only while the order is being sent to the CRM, by setSendingToCRM.
    m_sendingIndicator = new BusyIndicator(panel, BusyIndicator::smallDiameter);
    m_sendingIndicator->hide();
    m_export = new QToolButton(panel);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_export->setText(QStringLiteral("Export"));
    m_export->setIcon(icon(QStringLiteral("square.and.arrow.up"), m_export));
    m_export->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_export->setPopupMode(QToolButton::InstantPopup);
    m_export->setMinimumHeight(32);
    auto *exportMenu = new QMenu(m_export);
    m_lightBlue = exportMenu->addAction(
        icon(QStringLiteral("square.and.arrow.up"), m_export), QStringLiteral("Light Blue (ProSelect)\u2026"));
    m_lightBlue->setObjectName(QStringLiteral("lightBlueAction"));
    connect(m_lightBlue, &QAction::triggered, this, &CartView::exportLightBlue);
    m_sendToCRM = exportMenu->addAction(icon(QStringLiteral("paperplane"), m_export), QStringLiteral("Send to Kestova CRM"));
    m_sendToCRM->setObjectName(QStringLiteral("sendToCRMAction"));
    m_sendToCRM->setEnabled(false); // until the hand-off is handed in
    connect(m_sendToCRM, &QAction::triggered, this, &CartView::sendToCRM);
    m_export->setMenu(exportMenu);
    m_orderPDF = new QPushButton(QStringLiteral("Order PDF\u2026"), panel);
    m_orderPDF->setAutoDefault(false);
    m_orderPDF->setMinimumHeight(32);
    // The prominent button: white on the accent colour, faded while disabled.
    const QColor accent = palette::windowCoral();
    m_orderPDF->setObjectName(QStringLiteral("orderPDF"));
    // %1, %2 and %3 are the accent, a darker shade for pressed and a lighter one for disabled,
    // selected by the button's object name.
    m_orderPDF->setStyleSheet(QStringLiteral("QPushButton#orderPDF { background-color: %1; color: white; border: none;"
                                             " border-radius: 6px; padding: 6px 14px; font-weight: 600; }"
                                             " QPushButton#orderPDF:pressed { background-color: %2; }"
                                             " QPushButton#orderPDF:disabled { background-color: %3; }")
                                  .arg(accent.name(), accent.darker(115).name(), accent.lighter(130).name()));
    m_orderPDF->setIcon(symbolicons::symbolIcon(QStringLiteral("doc.richtext"), Qt::white, 16));
    connect(m_orderPDF, &QPushButton::clicked, this, &CartView::saveOrderPDF);
    exportRow->addWidget(m_sendingIndicator);
    exportRow->addWidget(m_export);
    // The PDF button takes the row's spare width.
    exportRow->addWidget(m_orderPDF, 1);
    column->addLayout(exportRow);
    return panel;
}

// Rebuilds the menu from the settings' collections; each entry captures its preset by value, so it
// still holds the preset after the settings change.
void CartView::fillCollectionMenu()
{
    m_collectionMenu->clear();
    const AppSettings &settings = m_store.settings();
    if (settings.collections.empty()) {
        // An empty list still gets one disabled entry, so the menu never opens blank.
        m_collectionMenu->addAction(QStringLiteral("No collections \u2014 add them in Settings (Ctrl+,)"))->setEnabled(false);
        return;
    }
    for (const CollectionPreset &preset : settings.collections) {
        QAction *entry
            = m_collectionMenu->addAction(menuText(preset.name + QStringLiteral(" \u2014 ") + settings.priceText(preset.price)));
        connect(entry, &QAction::triggered, this, [this, preset] { chooseCollection(preset); });
    }
}

QString CartView::currencySymbol() const
{
    return currencysymbol::currencySymbol(m_store.settings().currencyCode);
}

// Refits the adjustment field and the collection menu to the settings, then marks every kept row
// so the next showCart passes the new settings to each row, even one whose line is unchanged.
void CartView::showSettings()
{
    m_adjustmentCurrency->setText(currencySymbol());
    m_adjustment->fitLargestAmount(m_store.settings().moneyDecimals());
    fillCollectionMenu();
    m_rowsNeedSettings = true;
    showCart();
}

// Builds in steps only while the sheet is hidden; a visible sheet gets every missing row at once.
void CartView::showCart()
{
    const bool inSteps = m_rowBuilding == RowBuilding::inSteps && !isVisible();
    showLines(inSteps ? rowsPerStep : std::numeric_limits<int>::max());
}

// newRows caps how many rows this call may build. With newRows 4 and ten lines without rows, four
// rows are built now, the other six lines set waiting, and one zero-delay timer calls showCart
// again for the rest.
void CartView::showLines(int newRows)
{
    const std::vector<CartItem> &cart = m_store.cart();
    const AppSettings &settings = m_store.settings();
    const qsizetype n = qsizetype(cart.size());
    // For example 1 gives "1 item" and 3 gives "3 items"; the count hides on an empty cart.
    m_count->setText(QStringLiteral("%1 item%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s")));
    m_count->setVisible(n > 0);
    m_empty->setVisible(n == 0);

    QMap<QUuid, CartLineRow *> rows;
    for (const CartItem &line : cart) {
        // take removes each remaining line's row from m_rows, so what is left there afterwards are
        // the rows of lines that left the cart.
        if (CartLineRow *kept = m_rows.take(line.id))
            rows.insert(line.id, kept);
    }
    // Rows of lines that left the cart go first, so the others keep their
    // places; one of them may be inside its own click.
    for (CartLineRow *gone : std::as_const(m_rows))
        deletewhenidle::deleteWhenIdle(gone);
    int place = 0;
    bool waiting = false;
    for (const CartItem &line : cart) {
        CartLineRow *row = rows.value(line.id);
        if (row) {
            // Updated where it is, when its line or the settings changed.
            if (m_rowsNeedSettings || row->line() != line)
                row->setLine(line, settings);
        } else if (newRows > 0) {
            --newRows;
            row = new CartLineRow(line, settings, m_store.cartPictures(), this);
            connectRow(row);
            rows.insert(line.id, row);
        } else {
            // A line without a row takes no place, so the rows after it move up, and the next pass
            // inserts its new row at the line's place.
            waiting = true;
            continue;
        }
        // A row moves in the list only when the lines' order changed.
        if (m_list->indexOf(row) != place) {
            m_list->removeWidget(row);
            m_list->insertWidget(place, row);
        }
        ++place;
    }
    // Lines still waiting have no entry in m_rows, so the next pass sees them as new.
    m_rows = rows;
    m_rowsNeedSettings = false;
    // m_moreRowsDue keeps at most one timer pending; the timer clears it before showCart, which
    // may then schedule another.
    if (waiting && !m_moreRowsDue) {
        m_moreRowsDue = true;
        QTimer::singleShot(0, this, [this] {
            m_moreRowsDue = false;
            showCart();
        });
    }

    m_totals->setVisible(n > 0);
    m_totals->setTotals(m_store.totals(), settings);
    // Export stays off while a CRM send runs, and the PDF button while a PDF is written;
    // setSendingToCRM and setWritingPDF call showCart to refresh both.
    m_export->setEnabled(n > 0 && !m_sendingToCRM);
    m_orderPDF->setEnabled(n > 0 && !m_writingPDF);
}

// Passes each row's requests on to the store; a removal is first confirmed through confirmRemoval.
void CartView::connectRow(CartLineRow *row)
{
    connect(
        row, &CartLineRow::titleEdited, this, [this](const QUuid &id, const QString &title) { m_store.setCartTitle(id, title); });
    connect(row, &CartLineRow::priceEntered, this, [this](const QUuid &id, double price) { m_store.setCartPrice(id, price); });
    connect(row, &CartLineRow::quantityChosen, this,
        [this](const QUuid &id, qint64 quantity) { m_store.setCartQuantity(id, quantity); });
    connect(row, &CartLineRow::removalRequested, this, &CartView::confirmRemoval);
}

void CartView::showCustomer()
{
    m_customerName->setText(m_store.customerName());
    m_customerEmail->setText(m_store.customerEmail());
}

// Sets the text only when it differs, so the store's echo of typed notes leaves the text and its
// cursor alone.
void CartView::showNotes()
{
    if (m_notes->toPlainText() != m_store.orderNotes())
        m_notes->setPlainText(m_store.orderNotes());
    fitNotesHeight();
}

void CartView::fitNotesHeight()
{
    // Three lines at least, growing to eight.
    const int lines = std::clamp(int(m_notes->document()->size().height()), 3, 8);
    const int margins = int(2 * m_notes->document()->documentMargin()) + 2 * m_notes->frameWidth();
    m_notes->setFixedHeight(lines * m_notes->fontMetrics().lineSpacing() + margins);
}

// A focused field keeps its typed text when that reads as the stored amount; in any other case,
// unreadable text included, the stored amount replaces it.
void CartView::showAdjustment()
{
    const double stored = m_store.priceAdjustment();
    if (!m_adjustment->hasFocus() || localenumber::parseLocaleNumber(m_adjustment->text()) != stored)
        m_adjustment->showAmount(stored);
}

// Text that does not read as a number leaves the store unchanged, and the field shows the stored
// amount again; typing "abc" brings back the previous adjustment.
void CartView::commitAdjustment()
{
    const std::optional<double> value = localenumber::parseLocaleNumber(m_adjustment->text());
    if (value && *value != m_store.priceAdjustment())
        m_store.setPriceAdjustment(*value);
    // The adjustment as kept: rounded to the currency's minor unit, which may
    // leave the stored value as it was.
    m_adjustment->showAmount(m_store.priceAdjustment());
}

// Answer 0 zeroes the other prices and adds the collection, 1 adds it keeping the prices; any
// other answer, Cancel included, drops the pending preset.
void CartView::chooseCollection(const CollectionPreset &preset)
{
    // Kept while the alert is up, and cleared once it is answered whichever way.
    m_pendingCollection = preset;
    AlertRequest request;
    request.title = QStringLiteral("Add collection");
    request.informativeText = QStringLiteral("Add \u201c") + preset.name + QStringLiteral("\u201d (")
        + m_store.settings().priceText(preset.price) + QStringLiteral("). Zero the prices of the other items?");
    request.buttons
        = { QStringLiteral("Zero other prices & add"), QStringLiteral("Keep prices & add"), QStringLiteral("Cancel") };
    // Zeroing loses the prices already entered.
    request.destructive = true;
    const int answer = m_dialogs.alert(request);
    if (answer == 0 || answer == 1)
        applyCollection(preset, answer == 0);
    else
        m_pendingCollection.reset();
}

void CartView::applyCollection(const CollectionPreset &preset, bool zeroOthers)
{
    m_store.addCollection(preset, zeroOthers);
    m_pendingCollection.reset();
}

// Only answer 0, Remove, removes the line; the pending removal is cleared whatever the answer.
void CartView::confirmRemoval(const CartItem &line)
{
    m_pendingRemoval = line;
    // An untitled line reads "Remove this item from the cart?".
    const QString title
        = line.title.isEmpty() ? QStringLiteral("this item") : QStringLiteral("\u201c") + line.title + QStringLiteral("\u201d");
    const AlertRequest request = dialogs::destructiveQuestion(QStringLiteral("Remove item"),
        QStringLiteral("Remove ") + title + QStringLiteral(" from the cart?"), QStringLiteral("Remove"), QStringLiteral("Keep"));
    if (m_dialogs.alert(request) == 0)
        m_store.removeCartLine(line.id);
    m_pendingRemoval.reset();
}

// Asks for a path, marks the PDF as being written, which turns its button off through showCart,
// writes it in the controller, and on success opens it with its default application.
void CartView::saveOrderPDF()
{
    // A second click while a PDF is being written does nothing.
    if (m_writingPDF)
        return;
    // One moment for the proposed name, the order number and the date.
    const QDateTime at = m_orderExport.now();
    SavePanelRequest request;
    request.message = QStringLiteral("Save the order PDF");
    request.proposedName = m_orderExport.pdfFileName(at);
    request.nameFilters = { QStringLiteral("PDF documents (*.pdf)") };
    request.defaultSuffix = QStringLiteral("pdf");
    const std::optional<QString> path = m_dialogs.savePanel(request);
    // A cancelled panel or an empty path writes nothing and leaves the button on.
    if (!path || path->isEmpty())
        return;
    setWritingPDF(true);
    // The controller answers only while it, and so this sheet, exists.
    m_orderExport.writePDF(*path, at, [this, written = *path](const Result<void> &result) {
        setWritingPDF(false);
        if (!result) {
            setExportMessage(result.error());
            return;
        }
        // When m_openFile is empty, the PDF is written but nothing opens it.
        if (m_openFile) {
            // Where nothing can open it, the sheet says where the PDF is.
            m_openFile(written, [guard = QPointer<CartView>(this), written] {
                if (guard)
                    guard->setExportMessage(filereveal::openFailedText(written));
            });
        }
    });
}

// The same flow as the PDF, without opening the file; only the Light Blue entry is turned off
// while it writes.
void CartView::exportLightBlue()
{
    if (m_writingLightBlue)
        return;
    const QDateTime at = m_orderExport.now();
    SavePanelRequest request;
    request.message = QStringLiteral("Export the order as a Light Blue / ProSelect XML");
    request.proposedName = m_orderExport.lightBlueFileName(at);
    request.nameFilters = { QStringLiteral("XML documents (*.xml)") };
    request.defaultSuffix = QStringLiteral("xml");
    const std::optional<QString> path = m_dialogs.savePanel(request);
    if (!path || path->isEmpty())
        return;
    setWritingLightBlue(true);
    m_orderExport.writeLightBlue(*path, at, [this](const Result<void> &result) {
        setWritingLightBlue(false);
        if (!result)
            setExportMessage(result.error());
    });
}

// showCart refreshes the Order PDF button's enabled state from m_writingPDF.
void CartView::setWritingPDF(bool writing)
{
    m_writingPDF = writing;
    showCart();
}

void CartView::setWritingLightBlue(bool writing)
{
    m_writingLightBlue = writing;
    m_lightBlue->setEnabled(!writing);
}

// Does nothing without a hand-off or while a send is running; the hand-off reports progress
// through sendingChanged.
void CartView::sendToCRM()
{
    if (m_handoff && !m_sendingToCRM)
        m_handoff->send(m_orderExport.now());
}

// Cuts the previous hand-off's signals to this sheet before taking the new one; with null, the CRM
// entry is turned off and the sending state reset.
void CartView::setOrderHandoff(OrderHandoff *handoff)
{
    if (m_handoff)
        m_handoff->disconnect(this);
    m_handoff = handoff;
    m_sendToCRM->setEnabled(handoff != nullptr);
    if (!handoff)
        return setSendingToCRM(false);
    connect(handoff, &OrderHandoff::sendingChanged, this, &CartView::setSendingToCRM);
    // A sheet that is closing leaves the message to the main window.
    connect(handoff, &OrderHandoff::finished, this, [this](const QString &message) {
        if (isVisible())
            setExportMessage(message);
    });
    // Takes over the state of a send that is already running when the hand-off is attached.
    setSendingToCRM(handoff->sending());
}

void CartView::setSendingToCRM(bool sending)
{
    m_sendingToCRM = sending;
    m_sendingIndicator->setVisible(sending);
    showCart();
}

AlertRequest CartView::orderAlert(const QString &message)
{
    AlertRequest request;
    request.title = QStringLiteral("Order");
    request.informativeText = message;
    request.buttons = { QStringLiteral("OK") };
    return request;
}

// m_exportMessage holds the message only while the alert is up, and is cleared once alert returns.
void CartView::setExportMessage(const QString &message)
{
    m_exportMessage = message;
    m_dialogs.alert(orderAlert(message));
    m_exportMessage.reset();
}

// Escape and Done both come here; with an onClose callback the owner closes the sheet, otherwise
// the dialog is rejected as usual.
void CartView::reject()
{
    if (m_onClose)
        m_onClose();
    else
        QDialog::reject();
}

void CartView::closeAsDone()
{
    // As the click on Done does, the focus leaves the field, which commits what it holds.
    m_done->setFocus(Qt::OtherFocusReason);
    reject();
}

void CartView::keyPressEvent(QKeyEvent *event)
{
    // A text field takes Return for itself (it hands its value over); only
    // elsewhere does Return press Done.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A line edit passes Return on after handling it; accepting it here keeps QDialog from
    // pressing Done as well.
    if (enter && qobject_cast<QLineEdit *>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
