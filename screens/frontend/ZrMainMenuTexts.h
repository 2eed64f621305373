// ZrMainMenuTexts: the menu pages' reads of their texts, which the language files write (any writer's rights).
#pragma once

#include "core/ZrSettings.h"
#include "core/ZrString.h"

// The text of a 16-bit text setting; empty, without a line, when the key is missing or holds another type.
inline ZrString16 ZrMainMenuText(const char* key)
{
    ZrStringBase16 view;
    if (ZrSettings::GetType(key) != ZrSettings::TYPE_UCS2 || !ZrSettings::GetValue64(key, ZrSettings::RIGHTS_MASK, &view))
        return ZrString16();
    return ZrString16(view);
}
