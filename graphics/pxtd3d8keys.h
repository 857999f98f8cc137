#pragma once

// Gives a resource's change, open and switch parts the keys of their holder.

#include "graphics/pxt.h"

inline void registerKeys(PXTResource& resource, const PXTKey* changeKey, const PXTKey* resourceKey,
                         const PXTKey* switchKey)
{
    resource.PXTChangeable::setKey(changeKey);
    resource.PXTOpenable::setKey(resourceKey);
    resource.PXTSwitchable::setKey(switchKey);
}
