// ZrMatchSetup: what the game hands the 3D match before it starts: the calendar match and date, the two sides with
// their clubs, formations and line-up entries, and the referee's name.
#include "data/ZrMatchSetup.h"

void ZrMatchSetup::Side::Reset()
{
    m_uWord1 = 0;
    m_kSquad = ZrSquadData();
    m_uFlag = 1;
    m_kFormation = ZrFormationData::GetDefault();
    m_vEntries.clear();
}

void ZrMatchSetup::Reset()
{
    m_uWord1 = 0;
    m_uWord4 = 0;
    for (Side& side : m_akSides)
        side.Reset();
    m_uMode = 1;
}

u32 ZrMatchSetup::GetPairPresenceState() const
{
    if (m_akSides[0].m_uFlag == 0)
        return 0;
    return m_akSides[1].m_uFlag == 0 ? 1 : 2;
}
