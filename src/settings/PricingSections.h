#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

#include "model/Result.h"
#include "store/PictureLoader.h"

#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class QWidget;

// The rows of the Pricing tab's sections: Pricing, Collections and Order PDF.
// A small value: the controls' handlers keep their own copies of it. The logo
// is read by `pictures`, which must outlive the rows.
class PricingSections
{
public:
    // The currencies the picker offers, in order: its text and its code.
    static const std::vector<std::pair<QString, QString>> &currencies();
    // The logo preview's height, points.
    static constexpr int logoPreviewHeight = 34;

    PricingSections(const SettingsContext &context, PictureLoader &pictures);

    QWidget *pricing() const;
    QWidget *collections() const;
    QWidget *orderPDF() const;

private:
    QWidget *collectionRow(const QUuid &id) const;
    QWidget *logoRow() const;
    QWidget *millimetreField(const QString &name, double AppSettings::*member) const;
    // Hands done the reason the chosen logo was refused, if it was, once its
    // copy has landed (a PDF may be refused later, through the store's
    // logoRefused()); a cancelled choice at once.
    void chooseLogo(std::function<void(Result<void>)> done) const;

    SettingsContext m_context;
    // Gone with the pane, while a retired row may still wait for deletion.
    QPointer<PictureLoader> m_pictures;
    SettingsBinder m_binder;
};
