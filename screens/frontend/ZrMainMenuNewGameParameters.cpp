// ZrMainMenuNewGameParameters: filling the record from a squad row.
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"

#include <algorithm>
#include <cstring>

namespace
{
void CopyBlock(const ZrDataBlock& block, u8* out, u32 size)
{
    std::memset(out, 0, size);
    if (block.m_pBytes)
        std::memcpy(out, block.m_pBytes, std::min(block.m_uLength, size));
}
} // namespace

bool ZrMainMenuNewGameParameters::SetFromSquad(const ZrDbRowRef& squad)
{
    if (squad.IsEmpty() || !ZrSquadsDataTable::GetBound()) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParameters::SetFromSquad: no squad\n");
        return false;
    }
    using S = ZrSquadsDataTable;
    const u32 record = squad.m_uRecord;
    m_kTeam = squad;
    m_strTeamName = S::GetName(record);
    CopyBlock(S::GetLogo(record), m_aLogo, LOGO_BYTES);
    CopyBlock(S::GetKit1(record), m_aKits[0], KIT_BYTES);
    CopyBlock(S::GetKit1G(record), m_aKits[1], KIT_BYTES);
    CopyBlock(S::GetKit2(record), m_aKits[2], KIT_BYTES);
    CopyBlock(S::GetKit2G(record), m_aKits[3], KIT_BYTES);
    return true;
}
