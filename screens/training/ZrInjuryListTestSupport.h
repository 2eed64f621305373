// What the injury list's tests share: a list's text as plain characters and an injured player put on the manager.
#pragma once

#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrInjuryManager.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <string>

// The interface's texts are plain characters in these tests: each one taken as it is.
inline std::string ZrInjuryListTestText(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

// The player injured for this many units, none of them served yet.
inline void ZrInjuryListTestInjure(ZrInjuryManager& manager, ZrPlayerBaseEntity* player, u32 units)
{
    ZrInjuryManager::InjuredPlayer entry;
    entry.m_kEntity = player;
    entry.m_kInjuryId = ZrLabel8("Pulled hamstring");
    entry.m_uUnitsToInjuryEnd = units;
    entry.m_uTotalInjuryUnits = units;
    manager.AddInjuredPlayer(entry);
}
