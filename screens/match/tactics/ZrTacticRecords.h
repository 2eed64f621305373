// ZrTacticRecords: the tactical editor's tactics: the FormationsSettings records it lists, creates and deletes, its
// working copy of the squad's current tactic with the line-up drawn from it, who may be used or swapped in each
// situation, and what confirming writes. ZrTacticList: a list of tactic records, owning them or not.
#pragma once

#include "core/ZrString.h"
#include "data/ZrFormationData.h"
#include "data/ZrSquadData.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrComponentsTarget;
class ZrLevelScreen;
class ZrPlayerBaseEntity;

class ZrTacticList
{
public:
    ZrTacticList() = default;
    ~ZrTacticList() { Clear(); }
    ZrTacticList(const ZrTacticList&) = delete;
    ZrTacticList& operator=(const ZrTacticList&) = delete;

    // Empties the list; it owns what it holds next.
    void Clear();
    // The other's records, not owned.
    void CopyFrom(const ZrTacticList& other);
    u32 Count() const { return static_cast<u32>(m_vTactics.size()); }
    const ZrFormationData& Get(u32 index) const { return m_vTactics[index]; }
    bool OwnsRecords() const { return m_bOwns; }
    void Append(const ZrFormationData& tactic) { m_vTactics.push_back(tactic); }
    // False when the record is not listed.
    bool Remove(const ZrFormationData& tactic);
    std::vector<ZrFormationData>& Records() { return m_vTactics; }
    const std::vector<ZrFormationData>& Records() const { return m_vTactics; }

private:
    std::vector<ZrFormationData> m_vTactics;
    bool m_bOwns = true;
};

class ZrTacticRecords
{
public:
    // Type bits of a tactic record as the editor reads them.
    static constexpr u32 TYPE_USER = ZrFormationData::TYPE_SQUAD;
    static constexpr u32 TYPE_CURRENT = ZrFormationData::TYPE_DEFAULT;
    static constexpr u32 TYPE_WORKING = ZrFormationData::TYPE_RESERVED;
    static constexpr u32 TYPE_MATCH_REFERENCE = ZrFormationData::TYPE_MATCH_REFERENCE;
    // ApplyFormation's modes.
    enum EApplyMode : u32
    {
        APPLY_AUTOMATIC = 0,
        APPLY_KEEP_PLAYERS = 1,
        APPLY_REPAIR = 2,
    };
    static constexpr u32 ROLE_CAPTAIN = ZrFormationData::SET_PIECE_CAPTAIN;

    // The level (null: none) lends the user-squad, injury and statistics managers.
    ZrTacticRecords(const ZrSquadData& squad, i32 situation, const ZrComponentsTarget* level);
    ZrTacticRecords(const ZrTacticRecords&) = delete;
    ZrTacticRecords& operator=(const ZrTacticRecords&) = delete;

    //--- reading and filtering
    // Every row, from the last slot to the first, sorted by name; unreadable rows are skipped with a warning.
    bool LoadTacticRecords(ZrTacticList* list);
    // The saved list: user tactics of eleven players that are neither current, working nor match copies.
    void FilterTactics();
    static ZrFormationData FindTactic(const ZrTacticList& list, u32 bits);
    // The current tactic when it is also a user tactic; a current tactic that is not loses its current bit.
    ZrFormationData GetCurrentTactic();
    // A user tactic with the next formation id; refused (logged) on a list that does not own its records.
    ZrFormationData CreateTacticRecord(ZrTacticList* list);
    // A user tactic in the list of every record.
    ZrFormationData CreateTacticRecord() { return CreateTacticRecord(&m_kAll); }
    void RemoveTactic(const ZrFormationData& tactic);
    // The working tactic copied under the name into the record, then the game saved into its current slot.
    bool SaveTacticAs(const ZrFormationData& tactic, const ZrStringBase16& name, ZrLevelScreen* owner);
    static bool CompareByName(const ZrFormationData& a, const ZrFormationData& b);
    // Reads the records, keeps or creates the current tactic and copies it into the working one (creating a
    // missing working row), then collects the unavailable players. False without a usable squad or table.
    bool ReadTactics();

    //--- formations and the line-up
    // Copies the formation into the working tactic (positions only, or every column), then ApplyFormation.
    void SelectFormation(const ZrFormationData& formation, u32 mode, bool positionsOnly);
    bool ApplyFormation(u32 mode);
    void ChooseCaptain();
    void AssignCaptainAndTakers() { ChooseCaptain(); }
    // Exchanges two players (Players records) in the line-up; a squad player outside it takes the other's place.
    void SwapPlayers(u32 a, u32 b);
    void SwapTakers(u32 slotA, u32 slotB);
    void CollectUnavailable();

    //--- rules (players are Players records)
    bool IsPlayerSelectable(u32 player) const;
    bool IsPlayerFit(u32 player) const;
    bool CanUsePlayer(u32 player) const;
    bool CanSwap(u32 a, u32 b) const;
    f32 GetPlayerEnergy(u32 player) const;
    // Entry and exit times of the player's match statistics; false without them.
    bool GetMatchTimes(u32 player, f32* entry, f32* exit) const;

    //--- confirming
    // The working tactic into the current one, the line-up into the user squad's positions, the captain.
    void StoreTactic();
    // StoreTactic, then ZR_GAME_TACTICAL_CHANGES_CONFIRMED posted; false when the post was refused (logged).
    bool Confirm();
    // On closing (state 13): away from a match the working tactic is also the match reference.
    void OnClosing();

    const ZrTacticList& GetAllRecords() const { return m_kAll; }
    const ZrTacticList& GetSavedTactics() const { return m_kSaved; }
    // The saved list's copy (the save panel's rows).
    const ZrTacticList& GetSavedTacticsCopy() const { return m_kSavedCopy; }
    const ZrFormationData& GetWorkingTactic() const { return m_kWorking; }
    const ZrFormationData& GetCurrentTacticRecord() const { return m_kCurrent; }
    const ZrPlayerList& GetFieldPlayers() const { return m_vField; }
    const ZrPlayerList& GetBenchPlayers() const { return m_vBench; }
    const ZrPlayerList& GetUnavailablePlayers() const { return m_vUnavailable; }
    i32 GetSituation() const { return m_iSituation; }
    const ZrSquadData& GetSquad() const { return m_kSquad; }

private:
    // His club-world entity, else his entity on a side of the level's match; null when neither holds him.
    const ZrPlayerBaseEntity* EntityOf(u32 player) const;
    u32 CardCode(u32 player) const;
    u32 FitnessCode(u32 player) const;
    bool IsOnPitch(u32 player) const;
    // Creates a row of the type filled from the source (one warning names what was missing).
    ZrFormationData CreateMissingRow(u32 type, const ZrFormationData& source, const char* what);
    bool IsSquadPlayer(u32 player) const;

    ZrSquadData m_kSquad;
    i32 m_iSituation;
    const ZrComponentsTarget* m_pLevel;
    ZrTacticList m_kAll;
    ZrTacticList m_kSaved;
    ZrTacticList m_kSavedCopy;
    ZrFormationData m_kWorking;
    ZrFormationData m_kCurrent;
    ZrPlayerList m_vField;
    ZrPlayerList m_vBench;
    ZrPlayerList m_vUnavailable;
};
