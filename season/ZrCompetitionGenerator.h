// ZrCompetitionGenerator: turns a small description of a knockout-style competition (squads, rounds, groups, dates)
// into the rows of a new competition and starts its season; the match test screen builds one-off cups with it.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "data/ZrSquadData.h"
#include "db/ZrDbRowRef.h"

#include <vector>

class ZrDivision;

class ZrCompetitionGenerator
{
public:
    struct RoundSpec
    {
        ZrString16 m_strName;
        u8 m_uSquads;
        u8 m_uGroups;
    };
    struct GroupSpec
    {
        ZrString16 m_strName;
        u8 m_uRound; // 1-based
    };
    // Rounds and groups are 1-based positions in the description lists.
    struct RuleSpec
    {
        u8 m_uRoundFrom;
        u8 m_uRoundTo;
        u8 m_uGroupFrom;
        u8 m_uHowManyToPromote;
        u8 m_uPromotionGroup;
        u8 m_uHowManyToRelegate;
        u8 m_uRelegationGroup;
        u8 m_uDaysBetweenMatches;
        u8 m_uDaysBetweenLegs;
        ZrString8 m_strRuleType;
    };

    ZrCompetitionGenerator();
    ~ZrCompetitionGenerator();
    ZrCompetitionGenerator(const ZrCompetitionGenerator&) = delete;
    ZrCompetitionGenerator& operator=(const ZrCompetitionGenerator&) = delete;

    //--- description
    void AddRoundSpec(const ZrString16& name, u8 squads);
    // Appends a group to a round (1-based) and counts it there.
    void AddGroupSpec(const ZrString16& name, u8 round);
    void AddSquad(const ZrSquadData& squad);

    // Builds the rows, the live division and its first round; hands out the division made before. False, with one
    // log line, for a malformed description or a name a competition already has; nothing stays behind.
    bool Generate(ZrRefPtr<ZrDivision>* out);
    void AddRule(u8 roundFrom, u8 roundTo, u8 groupFrom, u8 howManyToPromote, u8 promotionGroup,
                 u8 daysBetweenMatches, u8 daysBetweenLegs, const ZrString8& ruleType);
    bool AddDefaultRules();
    // Empties the description and deletes every row the generation made, its calendar and matches included.
    void Undo();

    // Where defaultGenerator.lua is read from; the game's folder unless a test says otherwise.
    void SetScriptFolder(const ZrPath& folder) { m_kScriptFolder = folder; }

    ZrDivision* m_pGeneratedDivision; // counted reference
    ZrString16 m_strName;
    ZrString16 m_strInterfaceName;
    ZrDate m_kStartDate;
    ZrDateDifference m_kMatchDayGap;
    ZrDateDifference m_kRoundGap;
    bool m_bTwoLegs;
    u8 m_uSquadCount;
    u8 m_uBenchSize;
    u8 m_uSubstitutions;
    std::vector<ZrSquadData> m_vSquads;
    ZrDbRowRef m_kNation{0, 0};
    ZrDbRowRef m_kDivisionRow{0, 0};
    std::vector<ZrDbRowRef> m_vRounds;
    std::vector<ZrDbRowRef> m_vGroups;
    std::vector<ZrDbRowRef> m_vRules;
    std::vector<ZrDbRowRef> m_vDivisionSquads;
    std::vector<ZrDbRowRef> m_vSquadGroups;
    std::vector<RoundSpec> m_vRoundSpecs;
    std::vector<GroupSpec> m_vGroupSpecs;
    std::vector<RuleSpec> m_vRuleSpecs;

private:
    bool CheckDescription() const;
    void DeleteGeneratedRows();

    ZrPath m_kScriptFolder;
};
