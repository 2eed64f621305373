// ZrSquadData: a Squads row with its run-time companion: players, captain, composition, shirt numbers, filler
// players, cached ratings and stars, formation ratings and line-ups.
//
// Sections: 1. ZrSquadData; kits and short names; squad groups.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrKitColorClash.h"
#include "data/ZrPlayerData.h"
#include "data/ZrThreadMemoScope.h"

#include <vector>

class ZrDivisionData;
class ZrSquadDataVolatile;
class ZrFormationData;
class ZrSimulationConfig;
class ZrSquadGroupData;
class ZrUserSquadData;

// The tables of the simulation configuration that a kit summary reads.
struct ZrKitTables
{
    static constexpr u32 PATTERNS = 41;
    f32 m_afPatternFractions[PATTERNS];
    ZrColor m_akArmbands[4];
    ZrColor m_akVests[4];

    // The tables of the loaded simulation configuration; without one, no pattern covers anything and every
    // colour is white, as the configuration answers for an index it does not hold.
    static ZrKitTables Current();
    static ZrKitTables From(const ZrSimulationConfig* config);
};

using ZrPlayerList = std::vector<ZrPlayerData>;

// While one lives on a thread, ZrSquadData::GetDivisionOfLastMatch answers each squad once (key: squad record): for
// work that asks it many times over (every person of the user's club, every replayed match event) and plays, adds,
// removes and moves no match and changes no squad's divisions.
struct ZrLastMatchDivision
{
    bool m_bHasDivisions; // false: the squad is in no division and the answer left the division as it was
    bool m_bFound;
    u32 m_uDivision;
};
struct ZrLastMatchDivisionTag;
using ZrLastMatchDivisionScope = ZrThreadMemoScope<ZrLastMatchDivisionTag, u32, ZrLastMatchDivision>;

//-----------------------------------------------------------------------------
// 1. ZrSquadData
//-----------------------------------------------------------------------------
class ZrSquadData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Lines of a role code (bits 0-1).
    enum : u32
    {
        LINE_GOAL = 0,
        LINE_DEFENDER = 1,
        LINE_MIDFIELDER = 2,
        LINE_ATTACKER = 3,
    };

    ZrSquadData() = default;
    // Runs the first-use check (validated flag, captain), then takes the companion from its cache.
    explicit ZrSquadData(u32 record);

    ZrSquadDataVolatile* GetVolatile() const { return m_pVolatile; }

    //--- plain access
    ZrString16 GetName() const;
    ZrString16 GetShortName() const;
    void SetCurrentFormationId(u32 id) const;
    ZrFormationData GetCurrentFormation() const;
    // Through the Players index on pSquad; the list is cleared first.
    void GetPlayers(ZrPlayerList& out) const;
    u32 GetNumPlayers() const;
    bool HasCaptain() const;
    // kCaptain, else the first player; null without players.
    ZrPlayerData GetCaptain() const;
    void SetCaptain(const ZrPlayerData& captain) const;
    bool IsUserSquad() const;
    // The last UserSquads row of the squad, created when there is none.
    ZrUserSquadData GetUserSquadData() const;
    void HealAllPlayers() const;
    // The first active league (division type 1) of a squad; 0 when none.
    static u32 FindLeagueRecord(u32 squad);

    //--- composition
    void GetPlayersOfLine(ZrPlayerList& out, u32 line) const;
    void CountPlayersByLine(u8 counts[4]) const;
    // The transfer market's needs mask of the squad with its stored players: bit 1 with at most 21 players, 2 with
    // 25 or more, 4 / 8 with fewer / more than 3 goalkeepers, 0x10 / 0x20 and 0x40 / 0x80 with fewer than 6 / more
    // than 12 defenders and midfielders, 0x100 / 0x200 with at most 2 / 10 or more attackers.
    u32 GetCompositionFlags(u32 playerCount) const;
    // The role group a squad buys first: goalkeepers while it has at most 2, then attackers while at most 2, then
    // midfielders and defenders while at most 5; else the group with the fewest players (attackers counted twice),
    // defenders on ties.
    u32 GetMostNeededRoleGroup() const;
    // The weight by which a squad offers a player: 0 for a player its line-up fields, so it never sells a starter;
    // else 1 - his best role rating (at least 0.05), so the weakest of the others go first.
    static f32 GetSellWeight(const ZrPlayerData& player, const ZrPlayerList& lineUp);
    // The lowest free number of the line's ranges; 0 when none is free.
    u8 FindFreeShirtNumber(u32 line) const;
    u32 ChooseRoleForNewPlayer() const;
    bool CreateDummyPlayer(ZrPlayerData* out) const;
    // The player of the list with the highest leadership at the date (the first when none scores above 0).
    static ZrPlayerData ChooseCaptain(const ZrPlayerList& players, const ZrDate& date);
    void ChooseCaptainIfUnset(const ZrDate& date) const;
    void ValidateOnFirstUse() const;

    //--- volatile data and ratings
    // Initialised on first use (relative qualities, captain).
    ZrSquadDataVolatile* GetVolatileData() const;
    ZrSquadDataVolatile* InitVolatileData() const;
    void SyncCaptainToVolatile() const;
    // The expected goal difference against the opponent, from both squads' ratings.
    f32 ComputeMatchExpectation(const ZrSquadData& opponent) const;
    // Expectation, target and attitude for kick-off, then every player's attitude.
    void StartMatchAttitude(const ZrSquadData& opponent) const;
    // Prediction, ease, acceptability, openness and the collective attitude point from the match state.
    void UpdateMatchAttitude() const;
    // Empties the squad's rating cache without initialising its companion.
    static void InvalidateRatingCache(u32 squad);

    f32 ComputeRating(u32 criterion, bool cacheTag, bool availableOnly) const;
    // ComputeRating's rating of the players, uncached: the best two keepers, six defenders, six midfielders and four
    // attackers by their first role.
    static f32 RatePlayers(ZrPlayerList players, u32 criterion, bool availableOnly);
    f32 ComputeRatingOfAll(u32 criterion) const { return ComputeRating(criterion, true, false); }
    // 0.1 .. 1.0: half a star per 0.1.
    f32 GetStars() const;
    // The indicator step of the squad's rating r (percent): 0.1 below 10, 0.2 below 20, ... 0.9 below 90, else 1.0.
    f32 GetRatingStep() const;
    static f32 RatingStepOf(f32 percent);
    // Seven figures on a 0 to 100 scale of the players given: [0] to [2] the means of three skill groups (body,
    // technique with handling for a keeper, mind), [3] defence, [4] midfield, [5] attack (mean best role ratings
    // of the players of that part of the pitch, by the formation's role of their position when a formation is
    // given, else by their first role), [6] the mean best role rating of all. A part without players stays 0.
    static void ComputeTeamStrengths(f32 out[7], const ZrPlayerList& players, const ZrFormationData* formation);
    void UpdateRelativeQuality(const ZrPlayerData& player) const;
    void UpdateRelativeQualities() const;

    static ZrPlayerData PickBestOfLine(const ZrPlayerList& candidates, u32 line, f32* rating, u32 criterion,
                                       bool availableOnly);
    static void SelectBestOfLine(u32 count, ZrPlayerList& selection, ZrPlayerList& candidates, u32 line,
                                 u32 criterion, bool availableOnly);

    //--- line-ups
    f32 ComputeFormationRating(const ZrFormationData& formation, ZrPlayerList& lineUp, ZrPlayerList& bench,
                               bool strict) const;
    ZrFormationData ChooseBestFormation(ZrPlayerList& lineUp, ZrPlayerList& bench) const;
    // The formation for a match: the given one, or the best (the other squads' default, the 4-4-2 when none rates);
    // false, nothing stored, when no formation exists at all.
    // For a CalendarMatches record: the line-up (action 8) and bench (action 9) statistics rows, the caps, the
    // match roles and the captain.
    bool PrepareMatchLineUp(u32 calendarMatch, ZrFormationData* formation, ZrPlayerList& lineUp,
                            ZrPlayerList& bench) const;
    bool AssignLineUp(const ZrPlayerList& candidates, const ZrFormationData& formation, ZrPlayerList& out) const;
    bool PrepareForMatch(u32 division, u32 year) const;
    // The ban half of PrepareForMatch, for a squad whose injuries are counted elsewhere (the user's): each banned
    // player serves one match day and is unavailable for it; every other player is available. Once per match.
    void CountBansDown(u32 division, u32 year) const;
    // The injury half of PrepareForMatch, for a computer squad whose match was played in 3D: each injured player's
    // injury one match day shorter. Once per match.
    void CountInjuriesDown() const;
    void ResetPlayersMatchState() const;
    void ClearTakenFlags() const;

    static f32 FillFormationSlots(const ZrPlayerList& candidates, const ZrFormationData& formation,
                                  ZrPlayerList& out, bool bench, bool strict);
    static ZrPlayerData PickPlayerForRole(const ZrPlayerList& candidates, u32 role, f32* rating, bool strict,
                                          bool useFlag);
    static bool AssignLineUpByCost(const ZrPlayerList& candidates, const ZrFormationData& formation,
                                   ZrPlayerList& out);
    static f32 ComputeLineUpRating(const ZrPlayerList& list, u32 criterion);
    // Physical, technical, mental, backs, midfield, forwards and overall, in percent; all 0 for an empty list.
    static void ComputeLineUpAverages(f32 out[7], const ZrPlayerList& list, const ZrFormationData* formation);
    // Means in percent over the list (the midfield and forward ones over players of those match roles); 0 when
    // nobody qualifies.
    static f32 GetAveragePhysical(const ZrPlayerList& list);
    static f32 GetAverageTechnical(const ZrPlayerList& list);
    static f32 GetAveragePassingDribbling(const ZrPlayerList& list);
    static f32 GetAverageMental(const ZrPlayerList& list);
    static f32 GetAverageMidfieldPassing(const ZrPlayerList& list);
    static f32 GetAverageMidfieldDribbling(const ZrPlayerList& list);
    static f32 GetAverageForwardAerial(const ZrPlayerList& list);

    //--- rows around the squad
    ZrDbRowRef GetTown() const;
    ZrDbRowRef GetNation() const;
    ZrDbRowRef GetStadium() const;
    // The first 48 bytes of the logo.
    void GetLogo(u8 out[48]) const;
    u32 GetNumPlayersNotOnSale() const;
    void GetPlayersOnSale(ZrPlayerList& out) const;
    // A row of the squad (active or not) names a game division that is active for it or a continental cup.
    bool IsInGameDivision() const;
    // The first match of home against away in the group; null when none.
    static u32 FindMatchInGroup(u32 home, u32 away, u32 group);
    // The division of the squad's latest played match (the first division when none); false without one.
    bool GetDivisionOfLastMatch(ZrDivisionData* out) const;
    // The division of its next match; else the last division with a calendar; false without a coming match.
    bool GetDivisionOfNextMatch(ZrDivisionData* out) const;
    // The other squad of its last played (next) match in the division, the day and whether it plays at home; the
    // squad itself when there is none (day 0).
    void GetOpponentOfLastMatch(const ZrDivisionData& division, ZrSquadData* out, u8* day, bool* home) const;
    void GetOpponentOfNextMatch(const ZrDivisionData& division, ZrSquadData* out, u8* day, bool* home) const;

    // Squads by descending ComputeRating (0, true, true); introsort, so equal ratings keep no particular order.
    static void SortByRating(std::vector<ZrSquadData>& squads);

    //-----------------------------------------------------------------------------
    // Kits and short names
    //-----------------------------------------------------------------------------
    static constexpr u32 KIT_BYTES = 64;
    static constexpr u32 KIT_LAYERS = 8;
    static constexpr u8 KIT_GENERATION_CODE = 5;

    // A colour layer of a kit during its summary: colour and visible weight.
    struct KitLayer
    {
        ZrColor m_kColour;
        f32 m_fWeight;
    };

    // A few capital letters from the full name (ZR_SIMULATION_MAX_CHAR_TEAM_SHORT_NAME of them); nothing is stored.
    static ZrString16 MakeShortName(const ZrStringBase16& name);
    // Stores and returns a short name that differs from other where the name's letters allow one.
    ZrString16 ResolveShortNameClash(const ZrStringBase16& other) const;
    // The same short name without storing it (the match HUD shows it for one match).
    ZrString16 GetDistinctShortName(const ZrStringBase16& clashing) const;
    // The outfield kit's first and second colours; the second is the kit's alternative colour when the two lie
    // closer than the kit clash's lower-bound colour distance.
    void GetKitColors(u32 kit, ZrColor& first, ZrColor& second) const;

    // The summary of the four kits, then the scrimmage vest common to all four.
    void GenerateKits() const { GenerateKits(ZrKitTables::Current()); }
    void GenerateKits(const ZrKitTables& tables) const;
    // The same on four descriptions in column order (first outfield, first goalkeeper, second outfield, second
    // goalkeeper), for callers that build kits before they are stored.
    static void GenerateKits(u8 kits[4][KIT_BYTES], const ZrKitTables& tables);
    // Fills the summary fields of a 64-byte description in place; an unsupported one is left as it is (logged).
    static void GenerateKitSummary(u8* description, const ZrKitTables& tables);
    static void GenerateKitSummary(u8* description) { GenerateKitSummary(description, ZrKitTables::Current()); }
    static void ReduceKitLayers(KitLayer layers[KIT_LAYERS]);
    // The palette index farthest from the colour; the higher index wins ties.
    static u32 FindMostContrastingColour(const ZrColor& colour, const ZrColor palette[4]);
    // The vest index whose least distance to the four kits' colours is the greatest, written into every kit.
    void ChooseScrimmageVest(const ZrKitTables& tables) const;
    void ChooseScrimmageVest() const { ChooseScrimmageVest(ZrKitTables::Current()); }
    static u32 ChooseScrimmageVest(const u8 kits[4][KIT_BYTES], const ZrKitTables& tables);

    // Copies up to size bytes of the stored kit (kit 0 or 1); the bytes copied.
    u32 ReadKitDescription(u32 kit, bool goalkeeper, u8* out, u32 size) const;
    // Summary colour 0 (primary) or 1 (secondary).
    void GetKitColour(ZrColor* out, u32 kit, bool goalkeeper, u32 index) const;
    f32 GetKitPrimaryShare(u32 kit, bool goalkeeper) const;
    void GetKitFallbackColour(ZrColor* out, u32 kit) const;
    // The outfield kit's two colours as the clash tests take them.
    void GetKitClashColours(ZrColor* first, ZrColor* second, u32 kit) const;
    // The same for any of the four kits; a goalkeeper kit whose second colour covers next to nothing keeps its
    // first colour twice (the fallback colour belongs to the outfield kit).
    ZrKitColorClash::Kit GetKitClashPair(u32 kit, bool goalkeeper) const;
    // On a summarised description; the fallback is the description's own bytes 28-29 when outfield.
    static ZrKitColorClash::Kit KitClashPairOf(const u8* description, bool outfield);

    static ZrColor DecodeKitColour(const u8* bytes);
    static void EncodeKitColour(const ZrColor& colour, u8* bytes);

    //-----------------------------------------------------------------------------
    // Squad groups
    //-----------------------------------------------------------------------------
    // Without a division the squad's season-wide row (any year); with one, its row in the active round of that
    // year, made in every group of a league's active round (the last answered) or the season-wide row for a cup.
    // Null for a league whose active round has no group.
    void GetOrCreateSquadGroup(ZrSquadGroupData* out, u32 year, const ZrDivisionData* division) const;
    // The divisions of the squad's active DivisionsSquads rows, in select order; cleared first.
    void GetDivisions(std::vector<ZrDivisionData>* out) const;
    // Those of one type (0..3; any other type appends nothing); appended.
    void GetDivisionsOfType(std::vector<ZrDivisionData>* out, u32 type) const;
    // The first league; null when none.
    ZrDivisionData GetLeague() const;
    // Players' performances to their tribune rating; the squad's season-wide and division rows of the year to 0.
    void ResetGroupPerformances(u32 year) const;
    // The players' performances in the match and the squad's performance rows (season-wide and the division's).
    void RecordMatchPerformance(const ZrDbRowRef& calendarMatch, const ZrDivisionData& division) const;
    // Minutes (0..96) and rating fraction of a player in a match; installed by the match simulator, by default
    // read from the match's statistics rows.
    using MatchPerformance = void (*)(const ZrDbRowRef& calendarMatch, const ZrPlayerData& player, u8* minutes,
                                      f32* rating);
    static MatchPerformance s_pMatchPerformance;
    static void GetMatchPerformanceFromStatistics(const ZrDbRowRef& calendarMatch, const ZrPlayerData& player,
                                                  u8* minutes, f32* rating);

    ZrSquadDataVolatile* m_pVolatile = nullptr;
};

// The user's club builds on the squad.
#include "data/ZrUserSquadData.h"
