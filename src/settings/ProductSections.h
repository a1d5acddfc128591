#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

#include "model/SizePreset.h"

#include <vector>

class QWidget;

// The rows of the Products tab's own sections: Products on Buy, Digital
// options (Buy), Album (Buy) and the two size lists.
// A small value: the controls' handlers keep their own copies of it.
class ProductSections
{
public:
    explicit ProductSections(const SettingsContext &context);

    QWidget *products() const;
    QWidget *digital() const;
    QWidget *album() const;
    // One size list: the print sizes or the canvas sizes.
    QWidget *sizeList(std::vector<SizePreset> AppSettings::*list) const;

private:
    QWidget *digitalRow(const QUuid &id) const;
    QWidget *albumColourRow(const QUuid &id) const;
    QWidget *sizeRow(std::vector<SizePreset> AppSettings::*list, const QUuid &id) const;
    QLabel *currencyText(bool caption) const;

    SettingsContext m_context;
    SettingsBinder m_binder;
};
