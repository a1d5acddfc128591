/*
 * Gathers references to the store's frames, layouts, mount colours and photos into one
 * DesignStudio, plus copies of both default ids.
 */
#include "DesignStudio.h"

#include "store/ContentStore.h"

DesignStudio DesignStudio::of(const ContentStore &store, const DesignImages *images)
{
    const AppSettings &settings = store.settings();
    return DesignStudio { store.frames(), store.customLayouts(), settings.mountColours, settings.defaultFrameID,
        settings.defaultMountColourID, store.items(), images };
}
