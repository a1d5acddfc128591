/*
 * Builds the display settings sections (units, slideshow timing, folios and backups, compare
 * sizes, import size and library) as widget trees tied to the stored settings through a
 * SettingsBinder. Each control gets a watch or bind call that sets it from the settings, and its
 * change signal writes back through m_binder.edit or a settings field. Handlers capture *this by
 * value, so each holds its own copy of the context and binder; the store and dialogs reached
 * through them must outlive the widgets.
 */
#include "DisplaySections.h"

#include "InchesField.h"
#include "NumberField.h"
#include "SettingsRows.h"
#include "SettingsText.h"

#include "model/StudioRanges.h"
#include "platform/Dialogs.h"
#include "platform/Palette.h"
#include "platform/SegmentedPicker.h"
#include "platform/TextStyle.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

DisplaySections::DisplaySections(const SettingsContext &context)
    : m_context(context)
    , m_binder(context.store)
{
}

QWidget *DisplaySections::units() const
{
    auto *picker = new SegmentedPicker({ settingstext::unitText(LengthUnit::inches),
        settingstext::unitText(LengthUnit::centimetres), settingstext::unitText(LengthUnit::millimetres) });
    picker->setObjectName(QStringLiteral("units"));
    // The index cast assumes the segment order above matches LengthUnit's numbering, e.g. index 1
    // must be centimetres; reordering either side breaks the mapping.
    m_binder.watch(picker, [*this, picker] { picker->setCurrentIndex(static_cast<int>(m_binder.settings().units)); });
    QObject::connect(picker, &SegmentedPicker::indexChosen, picker,
        [*this](int index) { m_binder.edit([index](AppSettings &s) { s.units = static_cast<LengthUnit>(index); }); });
    return settingsrows::column({ settingsrows::labelledRow(QStringLiteral("Units"), picker),
        settingsrows::caption(
            QStringLiteral("Sizes are shown and entered in this unit across the app. Stored values stay in inches.")) });
}

QWidget *DisplaySections::sliderRow(const QString &label, double min, double max, double step,
    const std::function<QString(double)> &text, int textWidth, const SettingsField<double> &field) const
{
    QSlider *slider = nullptr;
    QLabel *valueText = nullptr;
    // settingsrows::sliderRow creates the slider and value label and hands them back through the
    // two out-parameters, which are null until this call.
    QWidget *content = settingsrows::sliderRow(slider, valueText, 220, textWidth);
    // The row's label doubles as the slider's object name.
    slider->setObjectName(label);
    m_binder.bindSlider(slider, valueText, min, max, step, text, field);
    return settingsrows::labelledRow(label, content);
}

QWidget *DisplaySections::slideshow() const
{
    auto *autoToggle = new QCheckBox(QStringLiteral("Auto (match song length)"));
    m_binder.bindCheck(autoToggle, settingsfield::settingsMember(&AppSettings::autoSlideshow));

    QWidget *autoRows = settingsrows::column(
        { sliderRow(QStringLiteral("Fastest per slide"), studioranges::autoMinPerSlide.min, studioranges::autoMinPerSlide.max,
              0.1, settingstext::secondsText, 50, settingsfield::settingsMember(&AppSettings::autoMinPerSlide)),
            sliderRow(QStringLiteral("Slowest per slide"), studioranges::autoMaxPerSlide.min, studioranges::autoMaxPerSlide.max,
                0.1, settingstext::secondsText, 50, settingsfield::settingsMember(&AppSettings::autoMaxPerSlide)),
            settingsrows::caption(QStringLiteral(
                "Auto times the show so it matches the song. If that needs to be faster than the fastest, it shows "
                "“Too long”. If slower than the slowest, it runs at 1 s per slide and fades the song out early.")) });
    // The auto rows and the manual row are bound to opposite conditions, so only one of them is
    // shown for any value of autoSlideshow.
    m_binder.bindVisible(autoRows, [](const AppSettings &s) { return s.autoSlideshow; });
    QWidget *manualRow
        = sliderRow(QStringLiteral("Time per slide"), studioranges::slideDuration.min, studioranges::slideDuration.max, 0.5,
            settingstext::secondsText, 50, settingsfield::settingsMember(&AppSettings::slideDuration));
    m_binder.bindVisible(manualRow, [](const AppSettings &s) { return !s.autoSlideshow; });

    // Dissolve speed stays visible in both modes.
    return settingsrows::column({ autoToggle, autoRows, manualRow,
        sliderRow(QStringLiteral("Dissolve speed"), studioranges::dissolveDuration.min, studioranges::dissolveDuration.max, 0.1,
            settingstext::secondsText, 50, settingsfield::settingsMember(&AppSettings::dissolveDuration)) });
}

QWidget *DisplaySections::folios() const
{
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // The line colour comes from the midlight palette role through the style sheet.
    divider->setStyleSheet(QStringLiteral("color: palette(midlight);"));

    QFont heading = textstyle::font(textstyle::Style::caption);
    heading.setWeight(QFont::DemiBold);
    auto *backupsTitle = new QLabel(QStringLiteral("Order backups"));
    backupsTitle->setFont(heading);

    auto *backUp = new QPushButton(QStringLiteral("Back up this order now"));
    // Writes a backup through the store at once, independent of the autosave interval.
    QObject::connect(backUp, &QPushButton::clicked, backUp, [*this] { m_context.store.writeBackup(); });
    auto *openBackups = new QPushButton(QStringLiteral("Open backups folder"));
    QObject::connect(openBackups, &QPushButton::clicked, openBackups, [*this] {
        // Without an openFolder handler in the context, the button does nothing.
        if (!m_context.openFolder)
            return;
        const QString folder = m_context.store.environment().paths.backupsFolder();
        Dialogs &dialogs = m_context.dialogs;
        // The second argument is the failure callback: it shows an alert naming the folder. It
        // captures dialogs by reference and the folder by value.
        m_context.openFolder(folder, [&dialogs, folder] {
            AlertRequest alert;
            alert.title = QStringLiteral("The backups folder could not be opened");
            alert.informativeText = filereveal::revealFailedText(folder);
            dialogs.alert(alert);
        });
    });

    return settingsrows::column(
        { sliderRow(QStringLiteral("Auto-save every"), studioranges::autosaveMinutes.min, studioranges::autosaveMinutes.max, 0.5,
              settingstext::autosaveText, 56, settingsfield::settingsMember(&AppSettings::autosaveMinutes)),
            settingsrows::caption(
                QStringLiteral("Once you start sorting photos into buckets, the current Folio is re-saved automatically on this "
                               "interval — after you've saved it once (Ctrl+S). Set to 0 to turn off.")),
            divider, backupsTitle,
            settingsrows::caption(QStringLiteral("Kestova keeps timestamped backups of each order on this computer (in "
                                                 "your Documents), so a crash or starting a new folio never loses a "
                                                 "sale.")),
            settingsrows::row({ backUp, openBackups, nullptr }) });
}

QWidget *DisplaySections::inchesRow(const QString &label, double AppSettings::*inches, const QString &placeholder) const
{
    auto *field = new InchesField(placeholder);
    field->setObjectName(label);
    // The stored member stays in inches; lengthField wraps it for the number field.
    m_binder.bindNumber(field->field(), settingsfield::lengthField(settingsfield::settingsMember(inches)));
    // The unit label is bound to the settings, so switching Units relabels every size field.
    m_binder.bindLabel(field->unitLabel(), [](const AppSettings &s) { return settingstext::unitText(s.units); });
    return settingsrows::labelledRow(label, field);
}

QWidget *DisplaySections::compare() const
{
    return settingsrows::column(
        { inchesRow(QStringLiteral("Screen width"), &AppSettings::screenWidthInches, QStringLiteral("24")),
            inchesRow(QStringLiteral("Minimum picture size"), &AppSettings::minPictureSizeInches, QStringLiteral("4")) });
}

QWidget *DisplaySections::import() const
{
    auto *size = new QComboBox;
    size->setObjectName(QStringLiteral("displayMaxDimension"));
    // The item data carries the pixel value that bindChoice reads and writes; the text is only the
    // label.
    size->addItem(QStringLiteral("1920 px"), 1920);
    size->addItem(QStringLiteral("2560 px"), 2560);
    size->addItem(QStringLiteral("3840 px (4K)"), 3840);
    m_binder.bindChoice(size,
        { [](const AppSettings &s) { return QVariant(s.displayMaxDimension); },
            [](AppSettings &s, const QVariant &v) { s.displayMaxDimension = v.toInt(); } });
    return settingsrows::column({ settingsrows::labelledRow(QStringLiteral("Display copy size (longest edge)"), size),
        settingsrows::caption(QStringLiteral("Larger copies look sharper on big displays but use more disk and "
                                             "memory. Affects images imported from now on.")) });
}

QWidget *DisplaySections::library() const
{
    auto *count = new QLabel;
    count->setObjectName(QStringLiteral("importedImages"));
    m_binder.watch(
        count, [*this, count] { count->setText(QString::number(m_context.store.items().size())); },
        SettingsBinder::Source::items);

    auto *removeAll = new QPushButton(QStringLiteral("Remove All Images…"));
    removeAll->setObjectName(QStringLiteral("removeAllImages"));
    QPalette destructive = removeAll->palette();
    // Only ButtonText is set, so the button keeps its normal face with a red title.
    destructive.setColor(QPalette::ButtonText, palette::destructiveRed());
    removeAll->setPalette(destructive);
    QObject::connect(removeAll, &QPushButton::clicked, removeAll, [*this] {
        const AlertRequest request = dialogs::destructiveQuestion(QStringLiteral("Remove all imported images?"),
            QStringLiteral("This clears Kestova's library and resize cache. Your original files are not affected."),
            QStringLiteral("Remove All"), QStringLiteral("Cancel"));
        // Only a result of 0 clears the library; that result is taken as Remove All, the first of
        // the two buttons given.
        if (m_context.dialogs.alert(request) == 0)
            m_context.store.clearLibrary();
    });
    return settingsrows::column(
        { settingsrows::labelledRow(QStringLiteral("Imported images"), count), settingsrows::row({ removeAll, nullptr }) });
}
