#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

#include <QUuid>

class QWidget;

// The rows of the Tags (Choose) section: the studio's tags with their
// colour, name and single-key shortcut. The current Folio's own tags are not
// edited here. A small value: the controls' handlers keep their own copies.
class TagSections
{
public:
    explicit TagSections(const SettingsContext &context);

    QWidget *tags() const;

private:
    QWidget *tagRow(const QUuid &id) const;

    SettingsContext m_context;
    SettingsBinder m_binder;
};
