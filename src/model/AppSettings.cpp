/*
 * Implements the settings' money, tax and length text, music lookup, category names and JSON read
 * and write. A price is first rounded by roundedAmount, whose places come from ICU's default
 * fraction digits for currencyCode. An ICU currency formatter then turns it into locale text; each
 * thread caches these formatters per code and locale, and plain two-decimal text is the fallback.
 * fromJson starts from a default record and overwrites it key by key, while the category-name map
 * has its own reader and writer here.
 */
#include "AppSettings.h"

#include "FileNames.h"
#include "Money.h"
#include "TextFormat.h"

#include <map>
#include <optional>

#include <unicode/currunit.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>

namespace {

using CategoryNames = std::map<QString, QString>;

// Reads the category-name map: a non-object is reported through jsonkit::fail with the type found,
// and each member's value must read as a QString, its errors naming path, ".", then the key.
CategoryNames readCategoryNames(const Json &j, const std::string &path)
{
    if (!j.is_object())
        jsonkit::fail(path, "expected an object, found " + jsonkit::typeName(j));
    CategoryNames names;
    for (auto it = j.begin(); it != j.end(); ++it)
        names[QString::fromStdString(it.key())] = jsonkit::Codec<QString>::read(it.value(), path + "." + it.key());
    return names;
}

// Writes the names back as an object in std::map order, sorted by key text, whatever order they
// were read in.
Json writeCategoryNames(const CategoryNames &names)
{
    Json j = Json::object();
    for (const auto &[key, name] : names)
        j[key.toStdString()] = name.toStdString();
    return j;
}

// Trims spaces and tabs only, unlike QString::trimmed, which also drops newlines and other white
// space. Example: " \tPrints\t" gives "Prints", while "  " gives "", which categoryDisplayName
// treats as no name.
QString trimBlanksAndTabs(const QString &text)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// ICU accepts any text as a currency code (it cuts "EURO" to EUR and writes
// the generic sign for ""), so only the ISO form of three letters is formatted.
bool isCurrencyCode(const QString &code)
{
    if (code.size() != 3)
        return false;
    for (const QChar c : code) {
        // Letters of either case pass; moneyDecimals upper-cases the code before its own lookup.
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

// The formatter of a currency in a locale. Made once per thread and kept:
// making one costs far more than formatting with it, and a cart sheet formats
// every line's total.
const icu::number::LocalizedNumberFormatter *currencyFormatter(const QString &currencyCode, const QLocale &locale)
{
    using Key = std::pair<QString, QString>;
    // One map per thread, so no lock is needed; a key is the code and the locale's BCP 47 tag. A
    // code ICU rejects is kept too, as an empty optional, so it is not retried on every call.
    thread_local std::map<Key, std::optional<icu::number::LocalizedNumberFormatter>> kept;
    Key key { currencyCode, locale.bcp47Name() };
    auto it = kept.find(key);
    if (it == kept.end()) {
        // At 16 kept pairs the whole map is cleared, which destroys every formatter in it; a
        // pointer returned earlier is therefore only good until the next call on the same thread.
        if (kept.size() >= 16)
            kept.clear();
        std::optional<icu::number::LocalizedNumberFormatter> formatter;
        UErrorCode status = U_ZERO_ERROR;
        const std::u16string code = currencyCode.toStdU16String();
        // CurrencyUnit checks the code; a failing status leaves formatter empty, and that empty
        // entry is what gets cached.
        const icu::CurrencyUnit currency(code.c_str(), status);
        if (U_SUCCESS(status)) {
            UErrorCode tagStatus = U_ZERO_ERROR;
            // The BCP 47 tag is tried first; if ICU cannot parse it, the locale's underscore name,
            // such as en_GB, is used instead.
            icu::Locale icuLocale = icu::Locale::forLanguageTag(key.second.toStdString(), tagStatus);
            if (U_FAILURE(tagStatus))
                icuLocale = icu::Locale(locale.name().toLatin1().constData());
            formatter = icu::number::NumberFormatter::withLocale(icuLocale).unit(currency);
        }
        it = kept.emplace(std::move(key), std::move(formatter)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::optional<QString> currencyText(double amount, const QString &currencyCode, const QLocale &locale)
{
    // Anything not three letters never reaches ICU, and priceText falls back to plain digits.
    if (!isCurrencyCode(currencyCode))
        return std::nullopt;
    const icu::number::LocalizedNumberFormatter *formatter = currencyFormatter(currencyCode, locale);
    if (!formatter)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // One status runs through both formatting and conversion, and an empty text is treated as a
    // failure too.
    const icu::UnicodeString text = formatter->formatDouble(amount, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return std::nullopt;
    // ICU's UTF-16 code units are copied into a QString; both types hold 16-bit units, so the cast
    // keeps every character.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

// The two tags a new record starts with, Digital on key "d" and Print on key "p", built anew at
// each call.
std::vector<TagDef> AppSettings::builtInTags()
{
    TagDef digital;
    digital.name = QStringLiteral("Digital");
    digital.key = QStringLiteral("d");
    TagDef print;
    print.name = QStringLiteral("Print");
    print.key = QStringLiteral("p");
    return { digital, print };
}

// Each pair is a width then a height in inches, so { 10, 8 } becomes a 10 × 8 preset; presets keep
// the list's order.
std::vector<SizePreset> AppSettings::builtInSizes(std::initializer_list<std::pair<double, double>> sizes)
{
    std::vector<SizePreset> out;
    for (const auto &[w, h] : sizes) {
        SizePreset s;
        s.widthInches = w;
        s.heightInches = h;
        out.push_back(s);
    }
    return out;
}

// Every category text in jsonkit's enum table, in table order, so a new record has all categories
// enabled.
std::vector<QString> AppSettings::allProductCategoryTexts()
{
    std::vector<QString> out;
    for (const auto &[category, text] : jsonkit::EnumTexts<ProductCategory>::values)
        out.push_back(QString::fromUtf8(text));
    return out;
}

// Example: a stored name " Wall Art " is shown as "Wall Art", while a tab-only name shows the
// category's own text.
QString AppSettings::categoryDisplayName(ProductCategory category) const
{
    const QString text = QString::fromUtf8(jsonkit::enumText(category));
    const auto it = productCategoryNames.find(text);
    if (it != productCategoryNames.end()) {
        const QString name = trimBlanksAndTabs(it->second);
        if (!name.isEmpty())
            return name;
    }
    return text;
}

QString AppSettings::priceText(double amount, const QLocale &locale) const
{
    // Rounded here by the program's own rule, so the formatter (which rounds
    // halves to even) always finds the digits it shows.
    const double rounded = roundedAmount(amount);
    // When currencyText gives nothing, the rounded amount is written with two fixed decimals, so
    // 12.5 under an unusable code shows as "12.50".
    if (const auto text = currencyText(rounded, currencyCode, locale))
        return *text;
    return textformat::formatFixed(rounded, 2);
}

int AppSettings::moneyDecimals() const
{
    // A non-code gets 2 places, the same count priceText's fallback writes.
    if (!isCurrencyCode(currencyCode))
        return 2;
    const std::u16string code = currencyCode.toUpper().toStdU16String();
    UErrorCode status = U_ZERO_ERROR;
    const int32_t places = ucurr_getDefaultFractionDigits(code.c_str(), &status);
    // A failed lookup also falls back to 2 places.
    return U_FAILURE(status) ? 2 : places;
}

double AppSettings::roundedAmount(double amount) const
{
    // Both priceText and vatIn round through here, so shown prices and taxes use one rule and one
    // count of places.
    return money::roundedMoney(amount, moneyDecimals());
}

double AppSettings::vatIn(double amount) const
{
    // Example: 20 percent gives r = 0.2 and a share 0.2 ÷ 1.2 = 1/6, so 120.00 holds 20.00 tax; a
    // rate of 0 or below gives no tax.
    const double r = vatRatePercent / 100;
    // The share r ÷ (1 + r) is below 1 for any rate, so the tax of a finite
    // amount is finite however large the rate.
    return r > 0 ? roundedAmount(amount * (r / (1 + r))) : 0.0;
}

QString AppSettings::lengthNumberText(double inches) const
{
    // The inch value is scaled by the unit's factor and written with the unit's decimals by
    // formatFixed, which uses no locale.
    return textformat::formatFixed(inches * lengthunit::lengthUnitFactor(units), lengthunit::lengthUnitDecimals(units));
}

QString AppSettings::lengthText(double inches) const
{
    return lengthNumberText(inches) + QLatin1Char(' ') + QString::fromUtf8(jsonkit::enumText(units));
}

std::optional<QUrl> AppSettings::currentMusicURL(const QString &musicFolder) const
{
    QString name;
    // musicTracks wins: musicPath counts only when the list is empty and the path is non-empty,
    // and then only its last path component is used.
    if (!musicTracks.empty())
        name = musicTracks.front().filename;
    else if (musicPath && !musicPath->isEmpty())
        name = filenames::lastPathComponent(*musicPath);
    else
        return std::nullopt;
    const auto path = filenames::filePathInFolder(musicFolder, name);
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

AppSettings AppSettings::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    AppSettings s; // supplies every default of this read

    s.slideDuration = r.get("slideDuration", s.slideDuration);
    s.dissolveDuration = r.get("dissolveDuration", s.dissolveDuration);
    s.autoSlideshow = r.get("autoSlideshow", s.autoSlideshow);
    s.autoMinPerSlide = r.get("autoMinPerSlide", s.autoMinPerSlide);
    s.autoMaxPerSlide = r.get("autoMaxPerSlide", s.autoMaxPerSlide);
    s.showWelcomeSlides = r.get("showWelcomeSlides", s.showWelcomeSlides);
    s.welcomeSlides = r.get("welcomeSlides", s.welcomeSlides);
    // opt reads leave the field empty when the key is missing or null; every such field is empty
    // in a new record anyway, so the result is the same.
    s.welcomeMusicPath = r.opt<QString>("welcomeMusicPath");
    s.showNoPhotoSlide = r.get("showNoPhotoSlide", s.showNoPhotoSlide);
    s.noPhotoSlidePath = r.opt<QString>("noPhotoSlidePath");
    s.noPhotoSlideDuration = r.get("noPhotoSlideDuration", s.noPhotoSlideDuration);
    s.musicPath = r.opt<QString>("musicPath");
    s.musicTracks = r.get("musicTracks", s.musicTracks);
    s.musicVolume = r.get("musicVolume", s.musicVolume);
    s.displayMaxDimension = r.get("displayMaxDimension", s.displayMaxDimension);
    s.autosaveMinutes = r.get("autosaveMinutes", s.autosaveMinutes);
    s.units = r.get("units", s.units);
    s.screenWidthInches = r.get("screenWidthInches", s.screenWidthInches);
    s.minPictureSizeInches = r.get("minPictureSizeInches", s.minPictureSizeInches);
    s.defaultFrameID = r.opt<QUuid>("defaultFrameID");
    s.currencyCode = r.get("currencyCode", s.currencyCode);
    s.vatRatePercent = r.get("vatRatePercent", s.vatRatePercent);
    s.vatLabel = r.get("vatLabel", s.vatLabel);
    s.collections = r.get("collections", s.collections);
    s.tags = r.get("tags", s.tags);
    s.printSizes = r.get("printSizes", s.printSizes);
    s.canvasSizes = r.get("canvasSizes", s.canvasSizes);
    s.roomScenes = r.get("roomScenes", s.roomScenes);
    s.mountColours = r.get("mountColours", s.mountColours);
    s.enabledProductCategories = r.get("enabledProductCategories", s.enabledProductCategories);
    // The map is only read when the key is found; otherwise it stays empty, as in a new record.
    // Its path joins the reader's path and the key, so errors name the member.
    if (const Json *names = r.find("productCategoryNames"))
        s.productCategoryNames = readCategoryNames(*names, jsonkit::join(r.path(), "productCategoryNames"));
    s.digitalOptions = r.get("digitalOptions", s.digitalOptions);
    s.albumName = r.get("albumName", s.albumName);
    s.albumPrice = r.get("albumPrice", s.albumPrice);
    s.albumColours = r.get("albumColours", s.albumColours);
    s.ribbonColours = r.get("ribbonColours", s.ribbonColours);
    s.makeCopyOrdered = r.get("makeCopyOrdered", s.makeCopyOrdered);
    s.makeSubfolders = r.get("makeSubfolders", s.makeSubfolders);
    s.makeDestSameAsSource = r.get("makeDestSameAsSource", s.makeDestSameAsSource);
    s.makeDestinationPath = r.opt<QString>("makeDestinationPath");
    s.makeFolderTemplate = r.get("makeFolderTemplate", s.makeFolderTemplate);
    s.makeLabel = r.get("makeLabel", s.makeLabel);
    s.makeIncludeOrderPDF = r.get("makeIncludeOrderPDF", s.makeIncludeOrderPDF);
    s.makeIncludeFolio = r.get("makeIncludeFolio", s.makeIncludeFolio);
    s.defaultMountColourID = r.opt<QUuid>("defaultMountColourID");
    s.defaultDoubleMount = r.get("defaultDoubleMount", s.defaultDoubleMount);
    s.logoPath = r.opt<QString>("logoPath");
    s.logoMarginMM = r.get("logoMarginMM", s.logoMarginMM);
    s.showCompanyName = r.get("showCompanyName", s.showCompanyName);
    s.companyName = r.get("companyName", s.companyName);
    s.showCustomerName = r.get("showCustomerName", s.showCustomerName);
    s.orderFooterText = r.get("orderFooterText", s.orderFooterText);
    s.letterheadTopMM = r.get("letterheadTopMM", s.letterheadTopMM);
    s.letterheadBottomMM = r.get("letterheadBottomMM", s.letterheadBottomMM);
    return s;
}

Json AppSettings::toJson() const
{
    // The category names go in through putJson as the ready-made object from writeCategoryNames;
    // the other fields go through put.
    return ObjectWriter()
        .put("slideDuration", slideDuration)
        .put("dissolveDuration", dissolveDuration)
        .put("musicPath", musicPath)
        .put("musicTracks", musicTracks)
        .put("musicVolume", musicVolume)
        .put("displayMaxDimension", displayMaxDimension)
        .put("defaultFrameID", defaultFrameID)
        .put("currencyCode", currencyCode)
        .put("vatRatePercent", vatRatePercent)
        .put("vatLabel", vatLabel)
        .put("collections", collections)
        .put("logoPath", logoPath)
        .put("logoMarginMM", logoMarginMM)
        .put("orderFooterText", orderFooterText)
        .put("letterheadTopMM", letterheadTopMM)
        .put("letterheadBottomMM", letterheadBottomMM)
        .put("showCompanyName", showCompanyName)
        .put("companyName", companyName)
        .put("showCustomerName", showCustomerName)
        .put("printSizes", printSizes)
        .put("canvasSizes", canvasSizes)
        .put("tags", tags)
        .put("screenWidthInches", screenWidthInches)
        .put("minPictureSizeInches", minPictureSizeInches)
        .put("autoSlideshow", autoSlideshow)
        .put("autoMinPerSlide", autoMinPerSlide)
        .put("autoMaxPerSlide", autoMaxPerSlide)
        .put("roomScenes", roomScenes)
        .put("mountColours", mountColours)
        .put("defaultMountColourID", defaultMountColourID)
        .put("defaultDoubleMount", defaultDoubleMount)
        .put("enabledProductCategories", enabledProductCategories)
        .putJson("productCategoryNames", writeCategoryNames(productCategoryNames))
        .put("digitalOptions", digitalOptions)
        .put("albumName", albumName)
        .put("albumPrice", albumPrice)
        .put("albumColours", albumColours)
        .put("ribbonColours", ribbonColours)
        .put("makeCopyOrdered", makeCopyOrdered)
        .put("makeSubfolders", makeSubfolders)
        .put("makeDestSameAsSource", makeDestSameAsSource)
        .put("makeDestinationPath", makeDestinationPath)
        .put("makeFolderTemplate", makeFolderTemplate)
        .put("makeLabel", makeLabel)
        .put("makeIncludeOrderPDF", makeIncludeOrderPDF)
        .put("makeIncludeFolio", makeIncludeFolio)
        .put("showWelcomeSlides", showWelcomeSlides)
        .put("welcomeSlides", welcomeSlides)
        .put("welcomeMusicPath", welcomeMusicPath)
        .put("showNoPhotoSlide", showNoPhotoSlide)
        .put("noPhotoSlidePath", noPhotoSlidePath)
        .put("noPhotoSlideDuration", noPhotoSlideDuration)
        .put("autosaveMinutes", autosaveMinutes)
        .put("units", units)
        .done();
}
