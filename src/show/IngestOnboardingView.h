#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

class ContentStore;
class Dialogs;
class LabeledTextField;
class QPushButton;

// "New viewing": after the first import of a viewing, asks for the
// customer's name, e-mail address and slideshow nickname (each keystroke
// goes into the store) and offers to save the viewing as a Folio at once.
class IngestOnboardingView : public QDialog
{
    Q_OBJECT
public:
    IngestOnboardingView(
        ContentStore &store, Dialogs &dialogs, const QColor &coral, std::function<void()> onClose, QWidget *parent = nullptr);

    // "Save Folio": a save panel proposing the cleaned name; a failed write
    // is told in the Folio alert and the sheet stays open.
    void saveFolio();

public slots:
    // Escape (and the menu's keys over it) close it as "Not now" does.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSave();

    ContentStore &m_store;
    Dialogs &m_dialogs;
    QColor m_coral;
    std::function<void()> m_onClose;
    LabeledTextField *m_name = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_notNow = nullptr;
};
