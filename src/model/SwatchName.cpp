/*
 * Splits a swatch file name into a display name and a moulding width in inches. The width comes
 * from the last unit-suffixed number found in the name.
 */
#include "SwatchName.h"

#include "TextFormat.h"

#include <QRegularExpression>

namespace swatchname {

SwatchName parseSwatchName(const QString &base)
{
    static const QRegularExpression pattern(QStringLiteral(R"(_(\d+(?:\.\d+)?)\s*(mm|cm|in)(?![a-z]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    QRegularExpressionMatch last;
    auto it = pattern.globalMatch(base);
    while (it.hasNext())
        last = it.next();
    if (!last.hasMatch())
        return { base, std::nullopt };

    bool ok = false;
    double width = last.captured(1).toDouble(&ok);
    if (!ok)
        return { base, std::nullopt };
    const QString unit = last.captured(2).toLower();
    // Millimetres and centimetres are converted to inches. "_20mm" gives about 0.787 in, while
    // "_2in" stays 2.
    if (unit == QLatin1String("mm"))
        width /= 25.4;
    else if (unit == QLatin1String("cm"))
        width /= 2.54;

    QString name = textformat::trimmedOf(base.left(last.capturedStart(0)), QStringLiteral(" _-"));
    // A base that holds only the width, such as "_2in", keeps the whole base as its name.
    if (name.isEmpty())
        name = base;
    return { name, width };
}

} // namespace swatchname
