#pragma once

#include "OrderExportController.h"

#include "model/CartItem.h"
#include "model/CollectionPreset.h"
#include "platform/FileReveal.h"

#include <QDateTime>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

struct AlertRequest;
class AmountField;
class BusyIndicator;
class CartLineRow;
class CartTotalsBlock;
class ContentStore;
class Dialogs;
class LabeledTextField;
class OrderHandoff;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The cart sheet: the order's lines, the customer's name and e-mail,
// collections and custom items, notes, a price adjustment, the totals with
// tax and the ways the order leaves the program. It keeps no copy of the
// order: every edit goes to the store at once, which saves it at the next
// pass of the event loop, while opening the sheet saves nothing. It closes
// only through onClose (Done, Return outside a field, Escape, the window's
// close button, or closeAsDone for the menu's keys). The owner may
// keep a closed sheet and open it again (prepareToOpen): it follows the store
// while hidden, so opening it builds nothing.
class CartView : public QDialog
{
    Q_OBJECT
public:
    static constexpr int minimumWidth = 660;
    static constexpr int minimumHeight = 560;

    // How a hidden sheet builds the rows of lines it has not shown yet: all
    // at once, or a few at each pass of the event loop, so that a sheet built
    // ahead of its first opening never holds the window for long.
    enum class RowBuilding { atOnce, inSteps };
    static constexpr int rowsPerStep = 2;

    CartView(ContentStore &store, Dialogs &dialogs, std::function<void()> onClose, QWidget *parent = nullptr,
        RowBuilding building = RowBuilding::atOnce);

    // A sheet about to open starts as a new one would: at the top of its
    // list, with no field holding the keyboard, showing the order as it now
    // is, with a row for every line.
    void prepareToOpen();

    // Opens a written file in its default application (the desktop's by
    // default), calling back when nothing could open it.
    void setOpenFile(RevealFile openFile) { m_openFile = std::move(openFile); }
    // How the exports' files are made (tests hold a write with this).
    void setOrderWriters(OrderExportController::Writers writers) { m_orderExport.setWriters(std::move(writers)); }

    // The currency symbol of the studio's currency, or its code.
    QString currencySymbol() const;
    // Adds the collection line, then forgets the pending choice.
    void applyCollection(const CollectionPreset &preset, bool zeroOthers);
    // Asks whether to zero the other prices, then adds the collection or not.
    void chooseCollection(const CollectionPreset &preset);
    // Asks whether to remove the line, then removes it or keeps it.
    void confirmRemoval(const CartItem &line);
    // "Order PDF…": the save panel, then the order PDF, written in the
    // background, and the default viewer once it is. Closed to a second run
    // (the button disabled) until the first has answered.
    void saveOrderPDF();
    // The alert "Order" that shows what an export left to say.
    static AlertRequest orderAlert(const QString &message);
    // "Light Blue (ProSelect)…": the save panel, then the order XML, written
    // in the background; its menu item is disabled until that has answered.
    void exportLightBlue();
    // "Send to Kestova CRM": starts the hand-off, which reports back here
    // while the sheet is open.
    void sendToCRM();
    // The program's one hand-off; without it the sheet cannot send.
    void setOrderHandoff(OrderHandoff *handoff);
    // While the order hand-off runs, the Export menu is closed to new runs.
    void setSendingToCRM(bool sending);
    bool sendingToCRM() const { return m_sendingToCRM; }
    // An export's file is being written.
    bool writingPDF() const { return m_writingPDF; }
    bool writingLightBlue() const { return m_writingLightBlue; }

    const std::optional<QString> &exportMessage() const { return m_exportMessage; }
    const std::optional<CollectionPreset> &pendingCollection() const { return m_pendingCollection; }
    const std::optional<CartItem> &pendingRemoval() const { return m_pendingRemoval; }

    CartLineRow *row(const QUuid &lineID) const { return m_rows.value(lineID); }

    // Closes the sheet as a click on Done does: the field being typed in
    // hands its value over first, then onClose.
    void closeAsDone();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeCustomerFields();
    QWidget *makeNotesCard();
    QWidget *makeEmptyState();
    QWidget *makeBottomPanel();
    void fillCollectionMenu();
    void showCart();
    // Shows the lines, building at most this many rows not built yet; the
    // rest follow at the next pass of the event loop.
    void showLines(int newRows);
    void connectRow(CartLineRow *row);
    void showSettings();
    void showCustomer();
    void showNotes();
    void showAdjustment();
    void commitAdjustment();
    void fitNotesHeight();
    void setExportMessage(const QString &message);
    void setWritingPDF(bool writing);
    void setWritingLightBlue(bool writing);

    ContentStore &m_store;
    Dialogs &m_dialogs;
    std::function<void()> m_onClose;
    RevealFile m_openFile;
    OrderExportController m_orderExport;

    std::optional<QString> m_exportMessage;
    std::optional<CollectionPreset> m_pendingCollection;
    std::optional<CartItem> m_pendingRemoval;
    bool m_sendingToCRM = false;
    bool m_writingPDF = false;
    bool m_writingLightBlue = false;

    QLabel *m_count = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_done = nullptr;
    LabeledTextField *m_customerName = nullptr;
    LabeledTextField *m_customerEmail = nullptr;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QMap<QUuid, CartLineRow *> m_rows;
    // The rows show the settings as they were; set when they changed since.
    bool m_rowsNeedSettings = false;
    RowBuilding m_rowBuilding = RowBuilding::atOnce;
    bool m_moreRowsDue = false; // lines wait for their rows, at the next pass

    QPlainTextEdit *m_notes = nullptr;
    QToolButton *m_addCollection = nullptr;
    QMenu *m_collectionMenu = nullptr;
    QPushButton *m_customItem = nullptr;
    QLabel *m_adjustmentCurrency = nullptr;
    AmountField *m_adjustment = nullptr;
    CartTotalsBlock *m_totals = nullptr;
    QToolButton *m_export = nullptr;
    QAction *m_lightBlue = nullptr;
    QAction *m_sendToCRM = nullptr;
    OrderHandoff *m_handoff = nullptr;
    BusyIndicator *m_sendingIndicator = nullptr;
    QPushButton *m_orderPDF = nullptr;
};
