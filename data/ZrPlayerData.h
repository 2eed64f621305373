// ZrPlayerData: a Players row seen by the game rules: names, age, skills with the user's offsets, role codes and
// ratings, supporters' love, sell factor, leadership, and the rows that hang off a player (user data, history).
//
// ZrUserPlayerData, the user's own record of a player, is in its own file.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrThreadMemoScope.h"

#include <vector>

class ZrPlayerDataVolatile;
class ZrSquadData;
class ZrPersonData;
class ZrNationData;
class ZrUserPlayerData;

//-----------------------------------------------------------------------------
// 1. ZrPlayerData
//-----------------------------------------------------------------------------
// While one lives on a thread, each player's rating for a role and criterion is computed once: a squad's ratings and
// its players' relative qualities rate the same players for the same roles many times over, while no skill, skill
// offset or role changes. Scopes nest; the outermost one holds the ratings.
class ZrRoleRatingsScope : private ZrThreadMemoScope<ZrRoleRatingsScope, u64, f32>
{
public:
    // The rating kept on this thread for the player record, role and criterion; false outside a scope or when none.
    static bool Find(u32 record, u32 role, u32 criterion, f32* rating);
    static void Keep(u32 record, u32 role, u32 criterion, f32 rating);
    // True while a scope lives on this thread.
    static bool IsOpen() { return Memo::IsOpen(); }

private:
    static u64 KeyOf(u32 record, u32 role, u32 criterion)
    {
        return (u64(record) << 32) | (u64(role) << 8) | u64(criterion & 0xFF);
    }
    using Memo = ZrThreadMemoScope<ZrRoleRatingsScope, u64, f32>;
};

class ZrPlayerData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    static constexpr u32 SKILL_COUNT = 16;
    static constexpr u32 FIRST_SKILL_COLUMN = 19;
    static constexpr u32 ROLE_COUNT = 4;
    // Role code fields (Players eFirstRole .. eFourthRole).
    static u32 LineOf(u32 code) { return code & 3; }
    static u32 SideOf(u32 code) { return code >> 2 & 3; }
    static u32 VariantOf(u32 code) { return code >> 4 & 3; }
    static bool IsValidRole(u32 code);

    bool operator==(const ZrPlayerData& other) const { return m_pkRecord == other.m_pkRecord; }
    bool operator!=(const ZrPlayerData& other) const { return m_pkRecord != other.m_pkRecord; }

    //--- columns
    u8 GetShirtNumber() const;
    void SetShirtNumber(u8 number) const;
    u8 GetInjuryDuration() const;
    // Then empties the squad's rating cache.
    void SetInjuryDuration(u8 days) const;
    u32 GetPreferredFoot() const;
    f32 GetLastPerformance() const;
    void SetLastPerformance(f32 value) const;
    f32 GetOverallPerformance() const;
    void SetOverallPerformance(f32 value) const;
    // Blends one match performance into the overall one (ZR_SIMULATION_OVERALL_PERFORMANCE_UPDATE_RATE).
    void UpdateOverallPerformance(f32 performance) const;
    // Folds a match rating into the history row's mean over its caps, which already count this match.
    void UpdateMatchRating(f32 rating, u32 division, u32 year) const;
    u32 GetSquadJoinYear() const;
    void SetSquadJoinYear(u32 year) const;
    // The date's year minus the join year; 1 when no join year is stored.
    u32 GetYearsInSquad(const ZrDate& date) const;
    bool IsUserPlayer() const;
    bool HasSquad() const;
    ZrSquadData GetSquad() const;
    ZrPersonData GetPerson() const;
    ZrNationData GetNationality() const;
    // Writes the player's and his person's squad, then empties both squads' rating caches.
    void SetSquad(const ZrSquadData& squad) const;
    // 100 without a UserPlayers row.
    f32 GetEnergy() const;
    void SetEnergy(f32 energy) const;
    ZrPlayerDataVolatile* GetVolatile() const;

    //--- names
    ZrString16 GetFirstName() const;
    ZrString16 GetSurname() const;
    ZrString16 GetNickName() const;
    bool HasNickName() const;
    ZrString16 GetFullName() const;
    ZrString16 GetInitialName() const;
    ZrString16 GetAbbreviatedName() const;
    ZrString16 GetNickNameOrSurname() const;
    ZrString16 GetDisplayName() const;
    ZrString16 GetDisplayShortName() const;
    ZrString16 GetCompactName() const;
    ZrString16 GetShirtName() const;
    ZrString16 GetPresentationName() const;

    // Whole years at the date.
    u8 GetAge(const ZrDate& date) const;

    //--- user data and history
    u32 GetUserPlayerRecord() const;
    // Creates and links the UserPlayers row on first use.
    ZrUserPlayerData GetUserPlayerData() const;
    // The PlayersHistory row of (player, division, squad, year), created when missing; null when it cannot be.
    static ZrDbRowRef FindOrCreateHistoryRow(u32 player, u32 division, u32 squad, u32 year);
    u32 GetHistoryDaysToSkip(u32 division, u32 year) const;
    void SetHistoryDaysToSkip(u32 days, u32 division, u32 year) const;
    u32 GetHistoryCaps(u32 division, u32 year) const;
    void SetHistoryCaps(u32 caps, u32 division, u32 year) const;
    bool IsOnSale() const;
    // History counters of (division, the player's squad, year), the row made when missing; writes of red cards and
    // days to skip empty the squad's rating cache.
    enum EHistory : u32
    {
        HISTORY_CAPS = 5,
        HISTORY_ASSISTS = 6,
        HISTORY_GOALS = 7,
        HISTORY_YELLOW_CARDS = 8,
        HISTORY_RED_CARDS = 9,
        HISTORY_INJURIES = 10,
        HISTORY_MINUTES = 11,
        HISTORY_DAYS_TO_SKIP = 12,
    };
    u32 GetHistoryValue(EHistory column, u32 division, u32 year) const;
    void SetHistoryValue(EHistory column, u32 value, u32 division, u32 year) const;
    u32 GetHistoryYellowCards(u32 division, u32 year) const { return GetHistoryValue(HISTORY_YELLOW_CARDS, division, year); }
    void SetHistoryYellowCards(u32 v, u32 division, u32 year) const { SetHistoryValue(HISTORY_YELLOW_CARDS, v, division, year); }
    u32 GetHistoryRedCards(u32 division, u32 year) const { return GetHistoryValue(HISTORY_RED_CARDS, division, year); }
    void SetHistoryRedCards(u32 v, u32 division, u32 year) const { SetHistoryValue(HISTORY_RED_CARDS, v, division, year); }
    u32 GetHistoryGoals(u32 division, u32 year) const { return GetHistoryValue(HISTORY_GOALS, division, year); }
    void SetHistoryGoals(u32 v, u32 division, u32 year) const { SetHistoryValue(HISTORY_GOALS, v, division, year); }
    u32 GetHistoryInjuries(u32 division, u32 year) const { return GetHistoryValue(HISTORY_INJURIES, division, year); }
    void SetHistoryInjuries(u32 v, u32 division, u32 year) const { SetHistoryValue(HISTORY_INJURIES, v, division, year); }
    u32 GetHistoryMinutes(u32 division, u32 year) const { return GetHistoryValue(HISTORY_MINUTES, division, year); }
    void SetHistoryMinutes(u32 v, u32 division, u32 year) const { SetHistoryValue(HISTORY_MINUTES, v, division, year); }
    u32 GetHistoryAssists(u32 division, u32 year) const { return GetHistoryValue(HISTORY_ASSISTS, division, year); }
    void SetHistoryAssists(u32 v, u32 division, u32 year) const { SetHistoryValue(HISTORY_ASSISTS, v, division, year); }

    //--- sale list, transfers, presentation
    void PutOnSale() const;
    void RemoveFromSale() const;
    static void ClearSaleList();
    bool HasTransferRecord() const;
    bool HasPresentation() const;
    // The first PlayersPresentation row; null when none.
    u32 GetPresentation() const;
    // The player's row, or a new one whose file index (from the clock and the record id) no other row uses.
    u32 GetOrCreatePresentation() const;
    static void GetAllPlayers(std::vector<ZrPlayerData>& out);
    u32 GetBirthPlace() const;

    //--- roles
    u32 GetRole(u32 index) const;
    u32 GetFirstRole() const { return GetRole(0); }
    bool IsFirstRoleGoalkeeper() const { return GetFirstRole() == 64; }
    u32 GetRoleLine(u32 index) const { return LineOf(GetRole(index)); }
    // The market's role groups (0 goalkeepers, 1 defenders, 2 midfielders, 3 attackers): the lines of the first and
    // second roles; a squad sells a player in the group of his first role.
    u32 GetRoleGroup() const { return GetRoleLine(0); }
    bool HasSecondRole() const { return GetRole(1) != 0; }
    u32 GetSecondRoleGroup() const { return GetRoleLine(1); }
    u32 GetSellRoleGroup() const { return GetRoleGroup(); }
    static ZrString16 GetRoleLabel(u32 code);
    static ZrString16 GetRoleAltLabel(u32 code);
    // By Players column 19..34.
    static ZrString16 GetSkillLabel(u32 column);
    static ZrString16 GetPreferredFootLabel(u32 foot);
    // The interface's colour of a role's line; white for any other code.
    static ZrColor GetRoleHintColor(u32 code);
    // Criterion i of a role (0 ..): its skill column (1 when the role has none) and weight setting; true when the
    // weight is not 0.
    static bool GetRoleCriterion(u32 code, u32 i, u32* column, u32* weight);
    static bool IsRoleCriterionSkill(u32 code, u32 column);

    //--- skills (index 0..15; any other index reads 0 and writes nothing)
    f32 GetAttribute(i32 skill, bool withoutOffset, bool asFraction) const;
    void SetAttribute(i32 skill, f32 value, bool direct) const;
    f32 GetPhysicalAverage(bool withoutOffset) const;
    f32 GetTechnicalAverage(bool withoutOffset) const;
    f32 GetMentalAverage(bool withoutOffset) const;
    // Each skill as a fraction, and its setter through the user's offset.
#define ZR_PLAYER_SKILL(Name, k)                                                                                      \
    f32 Get##Name(bool withoutOffset) const { return GetAttribute(k, withoutOffset, true); }                          \
    void Set##Name(f32 value) const { SetAttribute(k, value, false); }
    ZR_PLAYER_SKILL(Speed, 0)
    ZR_PLAYER_SKILL(Stamina, 1)
    ZR_PLAYER_SKILL(AerialAbility, 2)
    ZR_PLAYER_SKILL(Strength, 3)
    ZR_PLAYER_SKILL(Integrity, 4)
    ZR_PLAYER_SKILL(Handling, 5)
    ZR_PLAYER_SKILL(Finishing, 6)
    ZR_PLAYER_SKILL(FreeKicks, 7)
    ZR_PLAYER_SKILL(Passing, 8)
    ZR_PLAYER_SKILL(Marking, 9)
    ZR_PLAYER_SKILL(Dribbling, 10)
    ZR_PLAYER_SKILL(Positioning, 11)
    ZR_PLAYER_SKILL(Creativity, 12)
    ZR_PLAYER_SKILL(Leadership, 13)
    ZR_PLAYER_SKILL(Determination, 14)
    ZR_PLAYER_SKILL(TeamWork, 15)
#undef ZR_PLAYER_SKILL

    //--- ratings
    // The weighted skill sum of the role (blended with the criterion's row for criteria 1..3) minus the distance
    // penalties from the player's own roles, within 0..1.
    f32 ComputeRoleRating(u32 role, u32 criterion) const;
    f32 GetRoleRating(u32 criterion, u32 index) const { return ComputeRoleRating(GetRole(index), criterion); }
    f32 GetBestRoleRating(u32 criterion) const;
    // Inside a ZrRoleRatingsScope: rates the player for each role GetBestRoleRating asks for under every criterion,
    // reading his skills once, and keeps the ratings ComputeRoleRating would compute; nothing outside a scope.
    void KeepRoleRatingsOfEveryCriterion() const;
    // The same, also giving under each criterion (CRITERION_COUNT values each) the first role's rating and the best
    // role rating as ComputeRoleRating and GetBestRoleRating answer them then; false, nothing given or kept, outside a
    // scope or without a configuration.
    bool KeepRoleRatingsOfEveryCriterion(f32* firstRole, f32* best) const;
    u32 GetBestRoleLine() const;
    f32 ComputeSupportersLove(u32 criterion, const ZrDate& date) const;
    f32 ComputeSellFactor(const ZrDate& date, const std::vector<ZrPlayerData>& lineUp,
                          const std::vector<ZrPlayerData>& bench) const;
    f32 ComputeLeadership(const ZrDate& date) const;

    // Empties the rating cache of the player's squad; nothing without a squad.
    void InvalidateSquadCaches() const;

    // "0x" and two upper-case hex digits per stored byte of the squad's kit the player wears in portraits.
    ZrString8 GetPortraitKitKey() const;
    ZrString8 GetHeadDataText() const;

    static void FromRecords(const ZrDbRowVector& rows, std::vector<ZrPlayerData>& out);

    //--- match attitude (a point in [-1, 1]^2 and its class, set before kick-off)
    enum VisAttitude : i32
    {
        ATTITUDE_CONCENTRATED = 0,
        ATTITUDE_APPREHENSIVE = 1,
        ATTITUDE_TENSE = 2,
        ATTITUDE_NERVOUS = 3,
        ATTITUDE_ENERGETIC = 4,
        ATTITUDE_FRUSTRATED = 5,
        ATTITUDE_DISTRACTED = 6,
        ATTITUDE_RELAXED = 7,
        ATTITUDE_SOFT = 8,
    };
    static constexpr u32 PERFORMANCE_ACTION_COUNT = 9;
    // From the squad's collective attitude and captain: card state, reset, mood biases, point, class.
    void StartAttitude() const;
    void ResetMatchState() const;
    // From the user person's mood point; 0 for a player without a UserPlayers row. Makes no row.
    void SetMoodBiases() const;
    void UpdateAttitudePoint() const;
    void ClassifyAttitude() const;
    // Mode 0 (trainer), 1 or 2; actions 0..8, any other reads nothing and writes nothing.
    void ApplyPerformanceAction(u32 mode, u32 action) const;
    // The captain's point; (0, 0) without a captain.
    void GetCaptainAttitude(f32* x, f32* y) const;
    static f32 GetConcentrationThreshold();
    // Class, intensity and the direction and size of the change, from a point and the previous one.
    struct AttitudeClass
    {
        i32 m_eClass;
        f32 m_fIntensity;
        i32 m_eDirection;
        f32 m_fChangeSize;
    };
    static AttitudeClass ClassifyAttitudePoint(f32 x, f32 y, f32 previousX, f32 previousY);

private:
    // Years since joining as an unsigned count; a join year after the date's year counts as 0.
    u32 YearsSinceJoin(const ZrDate& date) const;
};

// The user's own record of a player, which the player's rows lead to.
#include "data/ZrUserPlayerData.h"
