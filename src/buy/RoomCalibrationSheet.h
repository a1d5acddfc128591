#pragma once

#include "model/RoomScene.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class RoomCalibrationCanvas;

// The sheet in which the photographer gives a room photo its scale: drag a
// line over a distance of known length, type the length in inches, save. It
// hands the calibrated scene back and never closes itself; its caller stores
// the scene and closes it.
class RoomCalibrationSheet : public QDialog
{
    Q_OBJECT
public:
    RoomCalibrationSheet(const RoomScene &scene, const QString &roomsFolder, QWidget *parent = nullptr);

    // Escape and Cancel ask the caller to close the sheet.
    void reject() override;
    // Does nothing without a line or a length above 0.
    void save();

signals:
    void saved(const RoomScene &scene);
    void cancelled();

private:
    void refresh();

    RoomScene m_scene;
    RoomCalibrationCanvas *m_canvas = nullptr;
    QLineEdit *m_length = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_lineLabel = nullptr;
};
