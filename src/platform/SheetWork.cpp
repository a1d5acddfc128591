/*
 * Keeps the OnClose choice as a dynamic property on the sheet itself, with no separate registry.
 */
#include "SheetWork.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr char kProperty[] = "kestovaSheetOnClose";

} // namespace

void sheetwork::setOnClose(QObject &sheet, OnClose onClose)
{
    sheet.setProperty(kProperty, int(onClose));
}

sheetwork::OnClose sheetwork::onClose(const QObject &sheet)
{
    const QVariant set = sheet.property(kProperty);
    // An unset property reads back as kept.
    return set.isValid() ? OnClose(set.toInt()) : OnClose::kept;
}
