#pragma once

#include "model/AppSettings.h"
#include "model/CartItem.h"
#include "model/ImageItem.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <utility>
#include <vector>

class ContentStore;

// The order as Light Blue reads it: ProSelect's "xmlstd" client/order file.
// The document is put together line by line as plain text, because Light Blue
// expects this exact layout (tabs, the eight spaces of the image lines, empty
// elements written out in full, no line feed at the end); a DOM or stream
// writer would choose its own.

// The image an id stands for; null when the session has no such image.
using OrderImageLookup = std::function<const ImageItem *(const QUuid &)>;

// What the document is made from, as the store holds it at the moment of the action.
struct OrderXmlInput
{
    std::vector<CartItem> cart;
    AppSettings settings; // only the currency, the tax rate and the tax label are read
    QString customerName; // as typed, not trimmed
    QString customerEmail;
    double gross = 0; // the order total (ContentStore::totals)
    double adjustment = 0;
    QString notes;
    QDateTime date; // written in the system's time zone
    OrderImageLookup imageForID;
};

namespace orderxml {

// The current order of the store, a copy that holds the images its lines use:
// it stays as it is while the store changes and may be used on any thread.
OrderXmlInput orderXmlInput(const ContentStore &store, const QDateTime &now);

// The whole document, UTF-8 once encoded, without a byte-order mark. Never fails.
// Each amount is written as "%.2f" of the amount rounded as the cart rounds it
// (AppSettings::roundedAmount); each tax is AppSettings::vatIn of the line's
// rounded extended price, the same function the cart's totals use, so a
// one-line order shows the cart's tax. An adjustment that rounds to 0 gets
// no block.
QString exportOrderXML(const OrderXmlInput &input);

// Writes the input's document as the function below does; refused, with the
// log line "LightBlue export failed: " and notFiniteAmountText, when an amount
// of the order (a price, a line's total, the adjustment, the total) is not a
// finite number.
bool writeOrderXML(const OrderXmlInput &input, const QString &path);
// Writes the document as UTF-8 into path in one atomic step: the target is
// replaced whole or left as it was. False, after a log line, on failure. Our
// temporary files that killed writes left in that folder go first (see
// removeAtomicLeftovers).
bool writeOrderXML(const QString &document, const QString &path);

// "&", "<", ">" and '"' as entities ("&" first, so nothing is escaped twice).
// Characters XML 1.0 does not allow (C0 controls other than tab, line feed and
// carriage return; U+FFFE and U+FFFF) are dropped, so the document always parses.
QString xmlEscaped(const QString &text);

// First and last name: the name trimmed, then split at its first blank
// (U+0020); the last name keeps any further blanks.
std::pair<QString, QString> splitCustomerName(const QString &name);

// The text lower-cased, each user-perceived character that is neither a
// letter nor a digit replaced by one "_".
QString xmlIDSlug(const QString &text);

// "Order Extra", "DigitalFile", "Canvas", "Framed Print" or "Print".
QString lightBlueItemType(const CartItem &line);

// The first "<w> x <h>" in a title as "<w>x<h>" ("16 × 20" gives "16x20"); empty without one.
QString lightBlueSizeText(const QString &title);

} // namespace orderxml
