/*
 * Builds the calibration dialog. A header holds the scene's name, a hint, and the Cancel and Save
 * scale buttons. Below it, between dividers, is the canvas over the room photo, and a footer holds
 * the line's pixel length and the inches field. Each change to the line and each edit of the
 * length runs refresh, which shows the measure and enables Save only when roomgeometry::calibrated
 * accepts the pair. Save emits saved with an updated copy of m_scene, while Cancel and Escape emit
 * cancelled; the dialog never closes itself.
 */
#include "RoomCalibrationSheet.h"

#include "ProductPanelHeading.h"
#include "RoomCalibrationCanvas.h"
#include "RoomGeometry.h"

#include "platform/SheetWork.h"
#include "platform/TextStyle.h"
#include "platform/WidgetInk.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RoomCalibrationSheet::RoomCalibrationSheet(const RoomScene &scene, const QString &roomsFolder, QWidget *parent)
    : QDialog(parent)
    , m_scene(scene)
{
    setWindowTitle(QStringLiteral("Room Calibration"));
    // Closed other than by "Save scale", the line and the length are dropped.
    sheetwork::setOnClose(*this, sheetwork::OnClose::dropped);
    setMinimumSize(760, 520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        textstyle::plainLabel(QStringLiteral("Calibrate \"%1\"").arg(scene.name), textstyle::Style::headline, this));
    QLabel *hint = textstyle::plainLabel(
        QStringLiteral("Drag a line over a known distance in the photo."), textstyle::Style::caption, this);
    textstyle::setRole(hint, textstyle::Role::secondary);
    titles->addWidget(hint);
    header->addLayout(titles);
    header->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new QPushButton(QStringLiteral("Save scale"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setStyleSheet(widgetink::prominentButtonStyle(palette().color(QPalette::Highlight)));
    // Neither button answers Return.
    for (QPushButton *button : { m_cancel, m_save }) {
        // Turning off autoDefault as well as default matters: in a QDialog a focused push button
        // would otherwise become the default and fire on Return, even from the length field.
        button->setAutoDefault(false);
        button->setDefault(false);
        header->addWidget(button);
    }
    column->addLayout(header);
    column->addWidget(productpanelheading::panelDivider(this));

    // The photo is read once here. If it cannot be read, the image is null, every line then
    // measures 0, and Save stays disabled.
    m_canvas = new RoomCalibrationCanvas(roomgeometry::readPhoto(roomgeometry::roomPhotoPath(roomsFolder, scene.filename)), this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    // A stretch of 1 gives the canvas all the spare height.
    column->addWidget(m_canvas, 1);
    column->addWidget(productpanelheading::panelDivider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(12);
    m_lineLabel = textstyle::plainLabel(QString(), textstyle::Style::caption, this);
    m_lineLabel->setObjectName(QStringLiteral("lineLabel"));
    textstyle::setRole(m_lineLabel, textstyle::Role::secondary);
    footer->addWidget(m_lineLabel);
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("Real-world length:"), this));
    // The field starts at 1 inch, so the first line drawn can already enable Save.
    m_length = new QLineEdit(QStringLiteral("1"), this);
    m_length->setObjectName(QStringLiteral("lengthField"));
    m_length->setPlaceholderText(QStringLiteral("inches"));
    m_length->setFixedWidth(70);
    m_length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footer->addWidget(m_length);
    QLabel *unit = new QLabel(QStringLiteral("inches"), this);
    textstyle::setRole(unit, textstyle::Role::secondary);
    footer->addWidget(unit);
    column->addLayout(footer);

    // Routing Cancel through the overridden reject means it only emits cancelled and leaves the
    // dialog open.
    connect(m_cancel, &QPushButton::clicked, this, &RoomCalibrationSheet::reject);
    connect(m_save, &QPushButton::clicked, this, &RoomCalibrationSheet::save);
    connect(m_canvas, &RoomCalibrationCanvas::lineChanged, this, &RoomCalibrationSheet::refresh);
    connect(m_length, &QLineEdit::textChanged, this, &RoomCalibrationSheet::refresh);
    // Runs once here so the label starts hidden and Save starts disabled before any line exists.
    refresh();
}

void RoomCalibrationSheet::reject()
{
    // QDialog::reject is not called, so Escape leaves the sheet open until the caller closes it.
    emit cancelled();
}

void RoomCalibrationSheet::save()
{
    // Without a line there is nothing to measure; this also covers a call to save() while the
    // button is disabled.
    if (!m_canvas->hasLine())
        return;
    // For example, a 240-pixel line with "48" gives 5 pixels per inch, while "0", "abc" or " 48"
    // emit nothing.
    if (const std::optional<RoomScene> updated = roomgeometry::calibrated(m_scene, m_canvas->pixelLength(), m_length->text()))
        emit saved(*updated);
}

void RoomCalibrationSheet::refresh()
{
    const bool line = m_canvas->hasLine();
    // The measure is hidden until the first drag has drawn a line.
    m_lineLabel->setVisible(line);
    if (line)
        m_lineLabel->setText(QString::asprintf("Line: %.0f image pixels", m_canvas->pixelLength()));
    // A line measuring 0 (an unreadable photo) would save a scale of 0.
    m_save->setEnabled(line && roomgeometry::calibrated(m_scene, m_canvas->pixelLength(), m_length->text()));
}
