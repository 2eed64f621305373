// ZrFormationData: a formation of the formation database (team tactics, set-piece takers, 18 positions with their
// players and per-position tactics) and the classification of its positions by the role of their place on the pitch.
#pragma once

#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrMatchTypes.h"

class ZrFormationData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    // Positions 0 to 10 are on the pitch (0 the goalkeeper's), 11 to 17 the bench; 18 is no position, and any
    // larger number acts as 18 (a pPlayer column beyond the eighteen would address other columns).
    static constexpr u32 POSITION_COUNT = 18;
    static constexpr u32 PITCH_POSITIONS = 11;
    static constexpr u32 NO_POSITION = 18;

    // Set-piece indexes; each addresses one position column. Others are refused (they would reach the tactics).
    enum ESetPiece : u32
    {
        SET_PIECE_CENTRAL_FREE_KICK = 0,
        SET_PIECE_LEFT_FREE_KICK = 1,
        SET_PIECE_RIGHT_FREE_KICK = 2,
        SET_PIECE_LEFT_DEFENSE_THROW_IN = 3,
        SET_PIECE_RIGHT_DEFENSE_THROW_IN = 4,
        SET_PIECE_LEFT_ATTACK_THROW_IN = 5,
        SET_PIECE_RIGHT_ATTACK_THROW_IN = 6,
        SET_PIECE_LEFT_CORNER_KICK = 7,
        SET_PIECE_RIGHT_CORNER_KICK = 8,
        SET_PIECE_PENALTY_KICK = 9,
        SET_PIECE_CAPTAIN = 10,
        SET_PIECE_COUNT = 11,
    };

    // Bits of eType, tested by value.
    enum EType : u32
    {
        TYPE_SQUAD = 1,
        TYPE_DEFAULT = 2,
        TYPE_RESERVED = 4, // the tactical editor's working copy
        TYPE_MATCH_COPY = 8,
        TYPE_OTHER_SQUADS = 16,
        // The kick-off line-up against which a match's substitutions are counted.
        TYPE_MATCH_REFERENCE = 32,
        // The user confirmed this current tactic's line-up away from a match: a skipped match plays it.
        TYPE_LINEUP_CONFIRMED = 64,
    };

    // Role codes: 64 marks a role, the low two bits the line, 4 left, 8 right, 16 deeper, 32 more advanced.
    enum ERole : u32
    {
        ROLE_NONE = 0,
        ROLE_GOALKEEPER = 64,
        ROLE_DEFENDER_CENTRAL = 65,
        ROLE_MIDFIELDER_CENTRAL = 66,
        ROLE_FORWARD = 67,
        ROLE_DEFENDER_LEFT = 69,
        ROLE_MIDFIELDER_LEFT = 70,
        ROLE_DEFENDER_RIGHT = 73,
        ROLE_MIDFIELDER_RIGHT = 74,
        ROLE_DEFENDER_SWEEPER = 81,
        ROLE_MIDFIELDER_DEFENSIVE = 82,
        ROLE_MIDFIELDER_ATTACKING = 98,
        ROLE_STRIKER = 99,
        ROLE_WINGBACK_LEFT = 101,
        ROLE_WINGER_LEFT = 102,
        ROLE_WINGBACK_RIGHT = 105,
        ROLE_WINGER_RIGHT = 106,
    };

    //--- formation-wide values (each writes one column; null formations write nothing)
    void SetFormationId(u32 id) const;
    void SetName(const ZrStringBase16& name) const;
    void SetType(i8 type) const;
    void SetAttackingZone(i8 value) const;
    void SetPassingType(i8 value) const;
    void SetTacklingType(i8 value) const;
    void SetCounterAttackType(i8 value) const;
    u32 GetType() const;
    bool IsLineUpConfirmed() const { return (GetType() & TYPE_LINEUP_CONFIRMED) != 0; }
    // Sets or clears the confirmed mark; the row is written only when the mark changes.
    void SetLineUpConfirmed(bool confirmed) const;
    // The formation-wide tactics as stored; 0 for a null formation.
    i32 GetAttackingZone() const;
    i32 GetPassingType() const;
    i32 GetPressingType() const;
    i32 GetMentalityType() const;
    i32 GetTacklingType() const;
    // Neither bit 1 nor bit 16: stock and special formations keep their names.
    bool HasFixedName() const;

    //--- positions and players (players are Players records)
    // The FormationsPlayerSettings record of a position; 0 for no position or a null reference.
    u32 GetPositionSettings(u32 position) const { return GetPositionSettingsOfRow(position, m_pkRecord); }
    static u32 GetPositionSettingsOfRow(u32 position, u32 formation);
    // 0 when the position has no assignment, names no player, or names an id two players share (logged).
    u32 GetPlayerOfPosition(u32 position) const;
    // Does not take the player off another position he holds.
    void SetPlayerOfPosition(u32 position, u32 player) const;
    void ClearPlayerOfPosition(u32 position) const;
    // 0 to 17, or NO_POSITION.
    u32 GetPositionOfPlayer(u32 player) const;

    // NO_POSITION for a refused index, an unset taker or a stored value of 18 or more.
    u32 GetSetPieceTakerPosition(u32 index) const;
    u32 GetSetPieceTaker(u32 index) const;
    // Only pitch positions of the formation; false (logged) otherwise.
    bool SetSetPieceTakerPosition(u32 index, u32 position) const;
    // A null player clears the taker.
    bool SetSetPieceTaker(u32 index, u32 player) const;

    // Position 0 is always (goalkeeper offset, 0.5); (-1, -1) for a missing row or a null coordinate.
    ZrVec2 GetPositionCoordinates(u32 position) const;
    // Also stores the role of the new place; false for a missing row or a coordinate outside [0, 1].
    bool SetPositionCoordinates(const ZrVec2& coordinates, u32 position) const;
    bool GetAttackingZonePosition(u32 position, ZrVec2* out) const;
    void SetAttackingZonePosition(const ZrVec2& place, u32 position) const;
    void ClearAttackingZonePosition(u32 position) const;
    // Missing row: false, outputs untouched. A null column: target NO_POSITION, place (0, 0), false.
    bool GetPassingTarget(u32 position, u32* target, ZrVec2* place) const;
    void SetPassingTarget(const ZrVec2& place, u32 position, u32 target) const;
    void ClearPassingTarget(u32 position) const;
    // On an empty position the getters log and answer 3, 3 and 0; the setters log and write nothing.
    i32 GetMentalityTypeOfPosition(u32 position) const;
    i32 GetTacklingTypeOfPosition(u32 position) const;
    i32 GetPressingTypeOfPosition(u32 position) const;
    void SetMentalityTypeOfPosition(u32 position, i8 value) const;
    void SetTacklingTypeOfPosition(u32 position, i8 value) const;
    void SetPressingTypeOfPosition(u32 position, i8 value) const;
    // NO_POSITION for an empty position (logged), a null target or a stored value of 18 or more.
    u32 GetMarkingTargetOfPosition(u32 position) const;
    // Appends the stored role of positions 0 to 17 in order (0 for a missing row).
    void GetRoles(ZrDbVector<u32>* roles) const;

    //--- roles and classification; all but GetRoles and CountLines use the role of the place on the pitch
    static u32 GetRoleOfCoordinates(const ZrVec2& coordinates);
    // 0 for no position; the stored role on the bench; the role of the place on the pitch.
    u32 GetRoleOfPosition(u32 position) const;
    u32 GetRoleOfPlayer(u32 player) const;
    ZrMatchTypes::PlayerPosition GetPlayerPosition(u32 position) const;
    ZrMatchTypes::PlayerPosition GetPlayerPositionOfRole(u32 role) const;
    ZrMatchTypes::PositionSides GetPositionSide(u32 position) const;
    ZrMatchTypes::PositionSides GetCentralPositionSide(u32 position) const;
    ZrMatchTypes::PlayerLine GetPlayerLine(u32 position) const;
    static ZrMatchTypes::PlayerLine GetLineOfRole(u32 role);
    ZrMatchTypes::PlayerTacticAdjust GetTacticAdjust(u32 position) const;
    static ZrMatchTypes::PlayerTacticAdjust GetTacticAdjustOfRole(u32 role);
    u32 CountRoleOnPitch(u32 role) const;
    // Adds the stored roles of the first eleven positions to counters the caller cleared.
    void CountLines(u8& defenders, u8& midfielders, u8& attackers) const;
    // Such as "4-4-2" or "4-2-3-1".
    void GetLineUpText(ZrString16* text) const;
    ZrString16 GetModuleText() const
    {
        ZrString16 text;
        GetLineUpText(&text);
        return text;
    }
    bool HasSameCoordinates(const ZrFormationData& other) const;

    //--- finding and copying formations
    // The first formation in slot order whose type has every bit of the mask.
    static ZrFormationData FindFirstOfType(u32 mask);
    static ZrFormationData GetDefault() { return FindFirstOfType(TYPE_DEFAULT); }
    static ZrFormationData GetDefaultForOtherSquads() { return FindFirstOfType(TYPE_OTHER_SQUADS); }
    // The stock 4-4-2 (named "ZR_TACTICAL_MODULE_442", none of the bits 1, 4, 8, 16); null (logged) without one.
    static ZrFormationData GetDefault442();
    // Tactics, takers but the captain, name (a stock formation's tag resolved to its text) and positions.
    static void CopyFrom(const ZrFormationData& destination, const ZrFormationData& source);
    // Every column but the id and the type, the captain and the players' assignments included (a tactic record
    // copied whole, as the tactical editor keeps its working copy).
    static void CopyTactic(const ZrFormationData& destination, const ZrFormationData& source);
    // Copies one position's row and assignment between FormationsSettings records.
    static void CopyPosition(u32 source, u32 destination, u32 position);
    static void CopyPositions(const ZrFormationData& destination, const ZrFormationData& source);
    // The default formation into the match working copy, and back.
    // Keeps every place's player who still belongs to the squad and is not placed twice; fills the others with the
    // squad's best fit, uninjured and available player for the stored role. Leaves no used flags.
    void FillFromSquad(u32 squad) const;
    // At kick-off: the current tactic into the match copy (the day's end copies it back) and into the match
    // reference (the line-up the match's substitutions are counted against).
    static void BeginMatchCopy();
    static void EndMatchCopy();
};
