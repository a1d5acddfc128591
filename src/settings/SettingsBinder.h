#pragma once

#include "SettingsField.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class ColourWell;
class ContentStore;
class NumberField;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QSlider;
class QWidget;
struct AppSettings;

// Ties the settings pane's controls to the store's settings: a control shows
// its field when made and again after every change of the store's settings, and the user's edits go back into the store's
// settings. The store saves what they change. A binder is a small value: the controls' handlers keep their own copies, so
// it may go before they do.
class SettingsBinder
{
public:
    explicit SettingsBinder(ContentStore &store);

    ContentStore &store() const { return m_store; }
    const AppSettings &settings() const;

    // Copies the settings, changes the copy and hands it back to the store;
    // an edit that changes nothing notifies nobody.
    void edit(const std::function<void(AppSettings &)> &change) const;

    // What a control follows: the settings, the frames or the images.
    enum class Source { settings, frames, items };
    // Runs refresh now and after every change of the source while context lives.
    void watch(QObject *context, const std::function<void()> &refresh, Source source = Source::settings) const;

    void bindVisible(QWidget *widget, const std::function<bool(const AppSettings &)> &shown) const;
    void bindCheck(QAbstractButton *box, const SettingsField<bool> &field) const;
    // Every keystroke writes; the text follows the settings while the field
    // is not being edited.
    void bindText(QLineEdit *lineEdit, const SettingsField<QString> &field) const;
    void bindNumber(NumberField *number, const SettingsField<double> &field) const;
    void bindColour(ColourWell *well, const SettingsField<QString> &hex) const;
    // A pop-up whose items carry their values as item data; with items given,
    // the items follow the settings and itemsSource as well. A stored value
    // no item carries shows no item.
    using ChoiceItems = std::vector<std::pair<QString, QVariant>>;
    void bindChoice(QComboBox *box, const SettingsField<QVariant> &field, const std::function<ChoiceItems()> &items = {},
        Source itemsSource = Source::settings) const;
    // A slider over min…max in steps, with its value text beside it.
    void bindSlider(QSlider *slider, QLabel *valueText, double min, double max, double step,
        const std::function<QString(double)> &text, const SettingsField<double> &field) const;
    // A text that follows the settings.
    void bindLabel(QLabel *label, const std::function<QString(const AppSettings &)> &text) const;

private:
    ContentStore &m_store;
};
