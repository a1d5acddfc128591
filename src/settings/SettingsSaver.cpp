/*
 * Persists the whole store on each settingsChanged signal while this object exists.
 */
#include "SettingsSaver.h"

#include "store/ContentStore.h"

SettingsSaver::SettingsSaver(ContentStore &store, QObject *parent)
    : QObject(parent)
{
    connect(&store, &ContentStore::settingsChanged, this, [&store] { store.persist(); });
}
