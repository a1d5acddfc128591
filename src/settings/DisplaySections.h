#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

class QWidget;

// The rows of the Display & Presentation tab's own sections: Measurements,
// Slideshow, Folios, Review screen (Compare), Import and Library.
// A small value: the controls' handlers keep their own copies of it.
class DisplaySections
{
public:
    explicit DisplaySections(const SettingsContext &context);

    QWidget *units() const;
    QWidget *slideshow() const;
    QWidget *folios() const;
    QWidget *compare() const;
    QWidget *import() const;
    QWidget *library() const;

    // A labelled slider row over a field of seconds or minutes.
    QWidget *sliderRow(const QString &label, double min, double max, double step, const std::function<QString(double)> &text,
        int textWidth, const SettingsField<double> &field) const;
    // A labelled length field of the settings, in the display unit.
    QWidget *inchesRow(const QString &label, double AppSettings::*inches, const QString &placeholder) const;

private:
    SettingsContext m_context;
    SettingsBinder m_binder;
};
