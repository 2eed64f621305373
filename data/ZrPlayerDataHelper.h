// ZrPlayerDataHelper: a script value laid out like a non-player's data (its row and its state) that scripts hand on
// as that non-player's data.
#pragma once

#include "data/ZrNonplayerData.h"

class ZrPlayerDataHelper : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrPlayerDataHelper() = default;
    ZrPlayerDataHelper(u32 record, ZrNonplayerState* state) : m_pkRecord(record), m_pState(state) {}

    // The same two words, typed as non-player data.
    ZrNonplayerData GetNonplayerData() const;

    u32 m_pkRecord = 0;
    ZrNonplayerState* m_pState = nullptr;
};
