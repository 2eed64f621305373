// ZrGroundsCarrySlotsScope: for tests that load the grounds' own configuration, which sets how many people the drag
// and drop may carry: that setting is put back as it was when the scope ends.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrSettings.h"

class ZrGroundsCarrySlotsScope
{
public:
    ZrGroundsCarrySlotsScope() = default;
    ~ZrGroundsCarrySlotsScope() { ZrSettings::SetUintUnsafe("ZR_UINT_MAX_NUM_DRAG_ENTITIES", m_uBefore); }
    ZrGroundsCarrySlotsScope(const ZrGroundsCarrySlotsScope&) = delete;
    ZrGroundsCarrySlotsScope& operator=(const ZrGroundsCarrySlotsScope&) = delete;

private:
    u32 m_uBefore = ZrSettings::GetUintUnsafe("ZR_UINT_MAX_NUM_DRAG_ENTITIES");
};
