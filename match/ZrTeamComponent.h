// ZrTeamComponent: one side of a match, in the least form the club asks of it: which side it is, its squad's
// line-up as starting and bench players, and the role of each formation slot. The players on the pitch, the ends,
// the tactics and the analysis come with the match's agents.
#pragma once

#include "data/ZrFormationData.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrMatchTypes.h"
#include "data/ZrSquadData.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrComponentsTarget;

class ZrTeamComponent : public ZrActivityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The role of a slot that holds a substitute.
    static constexpr u32 ROLE_SUBSTITUTE = ZrMatchTypes::SUB;
    // Starting players are the first line-up entries, the rest sit on the bench.
    static constexpr u32 STARTING_COUNT = 11;

    explicit ZrTeamComponent(u32 side = 0);

    // The team of the side (0 home, 1 away) among the activity's components; null when it has none.
    static ZrTeamComponent* FindInActivity(const ZrComponentsTarget* activity, u32 side);

    u32 GetSide() const { return m_uSide; }
    // Takes the side's squad and formation; starting players from the first 11 line-up entries, bench players from
    // the rest, and one slot per entry with its role.
    void SetSquad(const ZrMatchSetup::Side& side);
    // The side's formation and line-up read again from its squad's current formation, then taken as SetSquad does;
    // false (nothing changed) when the squad or its formation is missing.
    bool RefreshFormation(ZrMatchSetup& setup);

    const ZrSquadData& GetSquad() const { return m_kSquad; }
    const ZrFormationData& GetFormation() const { return m_kFormation; }
    u32 GetSlotCount() const { return u32(m_aSlotRoles.size()); }
    // ZrMatchTypes::PlayerPosition of the slot; ROLE_SUBSTITUTE beyond the slots.
    u32 GetSlotRole(u32 slot) const { return slot < m_aSlotRoles.size() ? m_aSlotRoles[slot] : ROLE_SUBSTITUTE; }
    // The Players record the line-up names at that index; 0 beyond the list.
    u32 GetStartingId(u32 index) const { return index < m_aStartingIds.size() ? m_aStartingIds[index] : 0; }
    u32 GetBenchId(u32 index) const { return index < m_aBenchIds.size() ? m_aBenchIds[index] : 0; }
    u32 GetStartingCount() const { return u32(m_aStartingIds.size()); }
    u32 GetBenchCount() const { return u32(m_aBenchIds.size()); }

private:
    u32 m_uSide;
    ZrSquadData m_kSquad;
    ZrFormationData m_kFormation;
    std::vector<u32> m_aStartingIds;
    std::vector<u32> m_aBenchIds;
    std::vector<u32> m_aSlotRoles;
};
