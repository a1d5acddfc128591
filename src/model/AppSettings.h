#pragma once

#include "AlbumColour.h"
#include "CollectionPreset.h"
#include "DigitalOption.h"
#include "JsonKit.h"
#include "LengthUnit.h"
#include "MountColour.h"
#include "MusicTrack.h"
#include "ProductCategory.h"
#include "RoomScene.h"
#include "SizePreset.h"
#include "TagDef.h"
#include "WelcomeSlide.h"

#include <QLocale>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

// The studio-wide settings, shared by every Mac of the studio. A new record
// holds the built-in values: its two tags and eight sizes get fresh ids at
// every construction, while the mount colours, digital options and album
// colours come from catalogues built once per run. Lengths are inches, times
// seconds, margins millimetres.
struct AppSettings
{
    double slideDuration = 5.0;
    double dissolveDuration = 2.0;
    bool autoSlideshow = false;
    double autoMinPerSlide = 0.8;
    double autoMaxPerSlide = 2.0;
    bool showWelcomeSlides = false;
    std::vector<WelcomeSlide> welcomeSlides;
    std::optional<QString> welcomeMusicPath; // in the music folder; only the file name counts
    bool showNoPhotoSlide = false; // older notice slide, read by a one-time conversion
    std::optional<QString> noPhotoSlidePath;
    double noPhotoSlideDuration = 6.0;
    std::optional<QString> musicPath; // older single song, used while musicTracks is empty
    std::vector<MusicTrack> musicTracks;
    double musicVolume = 0.7;
    // Longest side of an imported display copy, pixels; 64-bit because another
    // computer may store any integer here.
    qint64 displayMaxDimension = 2560;
    double autosaveMinutes = 2.0; // 0: no autosave
    LengthUnit units = LengthUnit::inches;
    double screenWidthInches = 24.0;
    double minPictureSizeInches = 4.0;
    std::optional<QUuid> defaultFrameID;
    QString currencyCode = QStringLiteral("GBP");
    double vatRatePercent = 20.0;
    QString vatLabel = QStringLiteral("VAT");
    std::vector<CollectionPreset> collections;
    std::vector<TagDef> tags = builtInTags();
    std::vector<SizePreset> printSizes = builtInSizes({ { 10, 8 }, { 8, 8 }, { 8, 6 } });
    std::vector<SizePreset> canvasSizes = builtInSizes({ { 20, 20 }, { 20, 30 }, { 30, 30 }, { 30, 40 }, { 40, 40 } });
    std::vector<RoomScene> roomScenes;
    std::vector<MountColour> mountColours = mountcolour::defaultMountColours();
    std::vector<QString> enabledProductCategories = allProductCategoryTexts();
    std::map<QString, QString> productCategoryNames; // keyed by category text
    std::vector<DigitalOption> digitalOptions = digitaloption::defaultDigitalOptions();
    QString albumName = QStringLiteral("Go Book");
    double albumPrice = 0.0;
    std::vector<AlbumColour> albumColours = albumcolour::defaultAlbumColours();
    std::vector<AlbumColour> ribbonColours = albumcolour::defaultRibbonColours();
    bool makeCopyOrdered = true;
    std::vector<QString> makeSubfolders; // "yes", "no", "maybe", "favourite", "tag:<id>"
    bool makeDestSameAsSource = true;
    std::optional<QString> makeDestinationPath;
    QString makeFolderTemplate = QStringLiteral("{customer} {label}");
    QString makeLabel = QStringLiteral("Order");
    bool makeIncludeOrderPDF = false;
    bool makeIncludeFolio = false;
    std::optional<QUuid> defaultMountColourID;
    bool defaultDoubleMount = false;
    std::optional<QString> logoPath; // in the branding folder
    double logoMarginMM = 4.0;
    bool showCompanyName = false;
    QString companyName;
    bool showCustomerName = true;
    QString orderFooterText;
    double letterheadTopMM = 0.0;
    double letterheadBottomMM = 0.0;

    bool operator==(const AppSettings &) const = default;

    // The shown name of a category: its entry in productCategoryNames trimmed
    // of blanks and tabs, or the category's text when that is empty or missing.
    QString categoryDisplayName(ProductCategory category) const;

    // The amount as currency text for currencyCode in the given locale (the
    // user's by default); "%.2f" when no currency text can be made. The
    // amount is rounded by roundedAmount first.
    QString priceText(double amount, const QLocale &locale = QLocale()) const;

    // The places of currencyCode's minor unit as the currency formatter shows
    // them (2 for GBP, 0 for JPY); 2 when the code names no currency.
    int moneyDecimals() const;
    // The amount rounded to those places by the one rule of model/Money.h.
    double roundedAmount(double amount) const;
    // The tax that a tax-inclusive amount holds at vatRatePercent, rounded as
    // roundedAmount does: amount × r ÷ (1 + r) with r = vatRatePercent ÷ 100
    // when r is above 0, else 0. The order totals and the order XML take
    // every tax from here, so one amount always shows one tax.
    double vatIn(double amount) const;

    // A length in inches shown in the chosen unit, with and without the unit
    // ("25.4 cm", "25.4"); never depends on the locale.
    QString lengthText(double inches) const;
    QString lengthNumberText(double inches) const;

    // The show's music in the given music folder: the first song, else the
    // file name of the older musicPath; none without either, or when the
    // stored name is not one plain file name.
    std::optional<QUrl> currentMusicURL(const QString &musicFolder) const;

    // Lenient: starts from one built-in record; a missing or null key keeps
    // its value, a present key of the wrong type fails the whole record, and
    // a present list replaces the built-in one whole.
    static AppSettings fromJson(const Json &j, const std::string &path = {});
    // Keys in the record's own order; empty optionals are left out.
    Json toJson() const;

private:
    static std::vector<TagDef> builtInTags();
    static std::vector<SizePreset> builtInSizes(std::initializer_list<std::pair<double, double>> sizes);
    static std::vector<QString> allProductCategoryTexts();
};
