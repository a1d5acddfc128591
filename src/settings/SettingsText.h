#pragma once

#include "model/AppSettings.h"
#include "model/LengthUnit.h"
#include "model/MusicTrack.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

// The texts the settings pane shows and reads back.

namespace settingstext {

// A number for an editing field: a whole value within the 64-bit range as an
// integer ("24", "0" for minus zero, "-3"), anything else as the shortest
// text that reads back as the same double ("24.5", "609.5999999999999",
// "nan", "inf").
QString numberText(double value);

// The tax's name: vatLabel when it has any character (blanks count), else "VAT".
QString taxLabel(const AppSettings &settings);

// The caption under the tax rate, naming taxLabel twice.
QString taxCaption(const AppSettings &settings);

// "in", "cm" or "mm".
QString unitText(LengthUnit unit);

// What an inch field stores from its typed text: commas become full stops,
// then the whole text must read as one C-locale decimal number (a sign and an
// exponent allowed; no blank, unit or other character around it). None for
// anything else, and for infinities and not-a-number, which the saved
// settings cannot hold.
std::optional<double> parseInchesFieldText(const QString &text);

// Locale number fields (prices, sizes, frame widths): the value rounded to
// six decimals in the locale's decimal format without exponent, and the typed
// text read back.
// None when the locale cannot read it or it is not a finite number.
QString localeFieldText(double value, const QLocale &locale = QLocale());
std::optional<double> parseLocaleFieldText(const QString &text, const QLocale &locale = QLocale());

// Slider values: "%.1f s" of seconds; the autosave interval as "Off" at
// exactly 0, else "%.1f min"; a welcome slide's "%.1fs".
QString secondsText(double seconds);
QString autosaveText(double minutes);
QString slideSecondsText(double seconds);

// The volume as a whole percentage, truncated toward zero ("70%", "28%" for 0.29).
QString volumeText(double volume);

// "0 rooms", "1 room", "3 rooms".
QString roomCountText(qsizetype count);

// A room's scale line: "Not calibrated", or "Scale: 41.7 px/in".
QString roomScaleText(const std::optional<double> &pixelsPerInch);

// "0 frames", "1 frame", "12 frames".
QString frameCountText(qsizetype count);

// Under a non-empty song list: "3 songs · 10:00 total".
QString musicTotalText(const std::vector<MusicTrack> &tracks);

} // namespace settingstext
