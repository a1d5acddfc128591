/*
 * Connects settings-pane controls to the store's settings in both directions. Each bind method
 * gives watch a refresh lambda that reads the field from settings() and writes it into the
 * control. It also connects the control's user-edit signal to edit, which sends a changed copy
 * back through setSettings. The lambdas capture a copy of the binder, which holds only the store
 * reference, so the binder itself need not outlive the controls. Refreshes block the control's
 * signals where setting a value would otherwise emit the edit signal and write the value back.
 */
#include "SettingsBinder.h"

#include "ColourWell.h"
#include "NumberField.h"

#include "model/Colour.h"
#include "store/ContentStore.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

SettingsBinder::SettingsBinder(ContentStore &store)
    : m_store(store)
{
}

const AppSettings &SettingsBinder::settings() const
{
    return m_store.settings();
}

void SettingsBinder::edit(const std::function<void(AppSettings &)> &change) const
{
    // Working on a full copy means change sees every other field as stored, and the store receives
    // one complete value per edit.
    AppSettings copy = m_store.settings();
    change(copy);
    m_store.setSettings(copy);
}

void SettingsBinder::watch(QObject *context, const std::function<void()> &refresh, Source source) const
{
    // The first refresh runs before any connection exists, so a control shows its field as soon as
    // it is bound. Passing the control as context ends the connection when the control is
    // destroyed.
    refresh();
    switch (source) {
    case Source::settings:
        QObject::connect(&m_store, &ContentStore::settingsChanged, context, refresh);
        break;
    case Source::frames:
        QObject::connect(&m_store, &ContentStore::framesChanged, context, refresh);
        break;
    case Source::items:
        QObject::connect(&m_store, &ContentStore::itemsChanged, context, refresh);
        QObject::connect(&m_store, &ContentStore::itemsUpdated, context, refresh);
        break;
    }
}

void SettingsBinder::bindVisible(QWidget *widget, const std::function<bool(const AppSettings &)> &shown) const
{
    watch(widget, [*this, widget, shown] { widget->setVisible(shown(settings())); });
}

void SettingsBinder::bindCheck(QAbstractButton *box, const SettingsField<bool> &field) const
{
    box->setCheckable(true);
    watch(box, [*this, box, field] {
        // Blocking signals keeps this programmatic setChecked from emitting toggled and being
        // written back as a user click.
        const QSignalBlocker block(box);
        box->setChecked(field.get(settings()));
    });
    QObject::connect(box, &QAbstractButton::toggled, box, [*this, box, field](bool on) {
        edit([&](AppSettings &s) { field.set(s, on); });
        // A refused change (the last product category) shows the stored state again.
        const QSignalBlocker block(box);
        box->setChecked(field.get(settings()));
    });
}

void SettingsBinder::bindText(QLineEdit *lineEdit, const SettingsField<QString> &field) const
{
    watch(lineEdit, [*this, lineEdit, field] {
        const QString stored = field.get(settings());
        // While the field has focus the stored text is not pushed in, so the store's echo of each
        // keystroke never resets the cursor or the typing.
        if (!lineEdit->hasFocus() && lineEdit->text() != stored)
            lineEdit->setText(stored);
    });
    // textEdited fires only for user typing and not for setText, so refreshes never write back.
    QObject::connect(lineEdit, &QLineEdit::textEdited, lineEdit,
        [*this, field](const QString &text) { edit([&](AppSettings &s) { field.set(s, text); }); });
    QObject::connect(lineEdit, &QLineEdit::editingFinished, lineEdit, [*this, lineEdit, field] {
        // When editing ends, the field shows what was actually stored, for example when the setter
        // kept something other than the typed text.
        const QString stored = field.get(settings());
        if (lineEdit->text() != stored)
            lineEdit->setText(stored);
    });
}

void SettingsBinder::bindNumber(NumberField *number, const SettingsField<double> &field) const
{
    watch(number, [*this, number, field] { number->setValue(field.get(settings())); });
    QObject::connect(number, &NumberField::valueCommitted, number,
        [*this, field](double value) { edit([&](AppSettings &s) { field.set(s, value); }); });
}

void SettingsBinder::bindColour(ColourWell *well, const SettingsField<QString> &hex) const
{
    watch(well, [*this, well, hex] { well->setColour(colour::colourFromHex(hex.get(settings()))); });
    QObject::connect(well, &ColourWell::colourChosen, well,
        [*this, hex](const QColor &colour) { edit([&](AppSettings &s) { hex.set(s, colour::hexFromColour(colour)); }); });
}

void SettingsBinder::bindChoice(
    QComboBox *box, const SettingsField<QVariant> &field, const std::function<ChoiceItems()> &items, Source itemsSource) const
{
    const auto refresh = [*this, box, field, items] {
        const QSignalBlocker block(box);
        if (items) {
            const ChoiceItems wanted = items();
            ChoiceItems shown;
            for (int i = 0; i < box->count(); ++i)
                shown.emplace_back(box->itemText(i), box->itemData(i));
            // Items are rebuilt only when a text or a data value differs, so refreshes caused by
            // unrelated settings leave the list and its selection untouched.
            if (shown != wanted) {
                box->clear();
                for (const auto &[text, value] : wanted)
                    box->addItem(text, value);
            }
        }
        // findData gives -1 for a value no item carries, and index -1 selects nothing.
        box->setCurrentIndex(box->findData(field.get(settings())));
    };
    watch(box, refresh);
    // With another item source, the same refresh also runs on that source's signals, so at bind
    // time it runs twice.
    if (itemsSource != Source::settings)
        watch(box, refresh, itemsSource);
    // activated fires only for user choices, not for the setCurrentIndex calls in refresh.
    QObject::connect(box, &QComboBox::activated, box, [*this, box, field](int index) {
        const QVariant value = box->itemData(index);
        edit([&](AppSettings &s) { field.set(s, value); });
    });
}

void SettingsBinder::bindSlider(QSlider *slider, QLabel *valueText, double min, double max, double step,
    const std::function<QString(double)> &text, const SettingsField<double> &field) const
{
    // Positions are whole steps counted from min. For example, min 0, max 1 and step 0.1 give the
    // range 0 to 10.
    const int steps = static_cast<int>(std::lround((max - min) / step));
    slider->setRange(0, steps);
    watch(slider, [*this, slider, valueText, min, step, steps, text, field] {
        const double value = field.get(settings());
        const QSignalBlocker block(slider);
        // A stored value is rounded to the nearest step and pinned to the range. In that example,
        // 1.4 shows at position 10 and -0.3 at position 0.
        slider->setValue(std::clamp(static_cast<int>(std::lround((value - min) / step)), 0, steps));
        // The text shows the stored value itself, not the slider's rounded position.
        valueText->setText(text(value));
    });
    QObject::connect(slider, &QSlider::valueChanged, slider, [*this, min, step, field](int position) {
        // Whole steps from the minimum, without the sums' rounding dust (0.30000000000000004).
        const double value = std::round((min + position * step) * 1e6) / 1e6;
        // Each position change, including each one during a drag, is a separate edit.
        edit([&](AppSettings &s) { field.set(s, value); });
    });
}

void SettingsBinder::bindLabel(QLabel *label, const std::function<QString(const AppSettings &)> &text) const
{
    watch(label, [*this, label, text] { label->setText(text(settings())); });
}
