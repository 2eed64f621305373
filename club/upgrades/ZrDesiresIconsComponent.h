// ZrDesiresIconsComponent: the filter over the players of the club grounds. The chosen mode puts one icon over each
// user player (the skill he most needs, his strongest vice, mood, energy, ...), two optional filters (team standing,
// role) hide the players outside them, the icons refresh as game time passes, and the mode gives the drag and drop
// its rules for grouping the players that share a value.
#pragma once

#include "core/ZrDate.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrPlayerBaseEntity;

class ZrDesiresIconsComponent : public ZrLevelComponent
{
public:
    enum Mode : u32
    {
        Training = 0,
        Vices = 1,
        VicesWithSides = 2,
        Mood = 3,
        Energy = 4,
        Injury = 5,
        PhysicalAverage = 6,
        TacticalAverage = 7,
        TechnicalAverage = 8,
        Issue = 9,
        MinTacTecPhyAvg = 10,
        MaxTacTecPhyAvg = 11,
        MinPhysical = 12,
        MinTactical = 13,
        MinTechnical = 14,
        WhatsOnMyMind = 15,
        No_Mode = 16,
        NONE_PENDING = 17,
    };
    // The grouping rules a mode hands to the drag and drop, in the order it builds them.
    enum RuleKind : u32
    {
        RULE_TEAM_SECOND_FORM = 0, // the eleven-only team icon equals the value
        RULE_TEAM_FIRST_FORM = 1,  // the team icon equals the value
        RULE_ROLE = 2,
        RULE_SAME_PLACE = 3,
        RULE_SAME_EXERCISE = 4,
        RULE_SAME_VALUE = 5, // the value is the mode
    };
    struct Rule
    {
        u32 m_eKind;
        u32 m_uValue;
    };
    static constexpr u32 NO_ICON = 0xFFFFFFFFu;

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override;
    bool SetMode(u32 mode);
    void RefreshIcons(u32 mode);
    // The icon of the current mode and filters for a newly shown player, without the filter tests.
    u32 GetIconForMode(const ZrPlayerBaseEntity* player) const;
    void SetTeamFilter(u32 value);
    void SetRoleFilter(u32 value);
    bool IsMode(u32 mode) const { return m_uMode == mode; }
    static const char* GetModeName(u32 mode);
    u32 GetTeamFilterIcon() const;
    u32 GetRoleFilterIcon() const;
    // The rules SetMode builds for the mode with the current filters.
    std::vector<Rule> BuildRules(u32 mode) const;
    u32 GetMode() const { return m_uMode; }
    const ZrDate& GetLastRefresh() const { return m_kLastRefresh; }
    u32 GetRefreshCount() const { return m_uRefreshCount; }

    // The mode's icon; role or team icon for No_Mode by the filters. The drag and drop compares players by it.
    u32 ComputeIcon(const ZrPlayerBaseEntity* player, u32 mode) const;

    // Written by the interface's filter bar (one store).
    u32 m_uPendingMode = No_Mode;

private:
    // The user players of the club world: the "Players" group of the game director's level.
    std::vector<ZrPlayerBaseEntity*> GetPlayers() const;
    static void Hide(ZrPlayerBaseEntity* player);

    ZrDate m_kLastRefresh;
    u32 m_uMode = No_Mode;
    u32 m_uTeamFilter = 0;
    u32 m_uRoleFilter = 0;
    u32 m_uRefreshCount = 0;
};
