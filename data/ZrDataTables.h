// ZrDataTables: the 60 generated game-database table classes, one per schema slot, with typed static accessors per column.
//
// Written by scripts/gen-data-tables from the schema registry; edit the registry and run it again.
// Index: formation database tables; training database tables; main database tables (each in slot order);
// the factories of the slots.
#pragma once

#include "data/ZrDataTable.h"

class ZrPlayerDataVolatile;

//-----------------------------------------------------------------------------
// Formation database
//-----------------------------------------------------------------------------

class ZrFormationPlayerRolesDataTable : public ZrDataTableOf<ZrFormationPlayerRolesDataTable, 0>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetPlayerId(u32 record) { return ReadField<u32>(Col(0), record); }
    static void SetPlayerId(u32 record, u32 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static u32 GetFormationRoleId(u32 record) { return ReadField<u32>(Col(1), record); }
    static void SetFormationRoleId(u32 record, u32 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER_ID = 0;
    static constexpr u32 COLUMN_FORMATION_ROLE_ID = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }

    static void SelectByFormationRoleId(u32 value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 1, ZrDataKey::Uint(static_cast<u64>(value)), rows);
    }
    static u32 DeleteByFormationRoleId(u32 value)
    {
        return DeleteEqualIn(GetBound(), 1, ZrDataKey::Uint(static_cast<u64>(value)));
    }
    static u32 DeleteByPlayerId(u32 value)
    {
        return DeleteEqualIn(GetBound(), 0, ZrDataKey::Uint(static_cast<u64>(value)));
    }
};

class ZrFormationsSettingsDataTable : public ZrDataTableOf<ZrFormationsSettingsDataTable, 1>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetFormationId(u32 record) { return ReadField<u32>(Col(0), record); }
    static void SetFormationId(u32 record, u32 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static ZrString16 GetName(u32 record) { return ReadText16(Col(1), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }
    static i8 GetType(u32 record) { return ReadField<i8>(Col(2), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u8 GetTotPlayersOnField(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetTotPlayersOnField(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetTotDefensivePlayers(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetTotDefensivePlayers(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u8 GetTotMidfieldersPlayers(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetTotMidfieldersPlayers(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u8 GetTotAttackingPlayers(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetTotAttackingPlayers(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetPlayer1(u32 record) { return ReadRow(Col(7), record); }
    static void SetPlayer1(u32 record, const ZrDbRowRef& value) { WriteRow(Col(7), record, value); }
    static ZrDbRowRef GetPlayer2(u32 record) { return ReadRow(Col(8), record); }
    static void SetPlayer2(u32 record, const ZrDbRowRef& value) { WriteRow(Col(8), record, value); }
    static ZrDbRowRef GetPlayer3(u32 record) { return ReadRow(Col(9), record); }
    static void SetPlayer3(u32 record, const ZrDbRowRef& value) { WriteRow(Col(9), record, value); }
    static ZrDbRowRef GetPlayer4(u32 record) { return ReadRow(Col(10), record); }
    static void SetPlayer4(u32 record, const ZrDbRowRef& value) { WriteRow(Col(10), record, value); }
    static ZrDbRowRef GetPlayer5(u32 record) { return ReadRow(Col(11), record); }
    static void SetPlayer5(u32 record, const ZrDbRowRef& value) { WriteRow(Col(11), record, value); }
    static ZrDbRowRef GetPlayer6(u32 record) { return ReadRow(Col(12), record); }
    static void SetPlayer6(u32 record, const ZrDbRowRef& value) { WriteRow(Col(12), record, value); }
    static ZrDbRowRef GetPlayer7(u32 record) { return ReadRow(Col(13), record); }
    static void SetPlayer7(u32 record, const ZrDbRowRef& value) { WriteRow(Col(13), record, value); }
    static ZrDbRowRef GetPlayer8(u32 record) { return ReadRow(Col(14), record); }
    static void SetPlayer8(u32 record, const ZrDbRowRef& value) { WriteRow(Col(14), record, value); }
    static ZrDbRowRef GetPlayer9(u32 record) { return ReadRow(Col(15), record); }
    static void SetPlayer9(u32 record, const ZrDbRowRef& value) { WriteRow(Col(15), record, value); }
    static ZrDbRowRef GetPlayer10(u32 record) { return ReadRow(Col(16), record); }
    static void SetPlayer10(u32 record, const ZrDbRowRef& value) { WriteRow(Col(16), record, value); }
    static ZrDbRowRef GetPlayer11(u32 record) { return ReadRow(Col(17), record); }
    static void SetPlayer11(u32 record, const ZrDbRowRef& value) { WriteRow(Col(17), record, value); }
    static ZrDbRowRef GetPlayer12(u32 record) { return ReadRow(Col(18), record); }
    static void SetPlayer12(u32 record, const ZrDbRowRef& value) { WriteRow(Col(18), record, value); }
    static ZrDbRowRef GetPlayer13(u32 record) { return ReadRow(Col(19), record); }
    static void SetPlayer13(u32 record, const ZrDbRowRef& value) { WriteRow(Col(19), record, value); }
    static ZrDbRowRef GetPlayer14(u32 record) { return ReadRow(Col(20), record); }
    static void SetPlayer14(u32 record, const ZrDbRowRef& value) { WriteRow(Col(20), record, value); }
    static ZrDbRowRef GetPlayer15(u32 record) { return ReadRow(Col(21), record); }
    static void SetPlayer15(u32 record, const ZrDbRowRef& value) { WriteRow(Col(21), record, value); }
    static ZrDbRowRef GetPlayer16(u32 record) { return ReadRow(Col(22), record); }
    static void SetPlayer16(u32 record, const ZrDbRowRef& value) { WriteRow(Col(22), record, value); }
    static ZrDbRowRef GetPlayer17(u32 record) { return ReadRow(Col(23), record); }
    static void SetPlayer17(u32 record, const ZrDbRowRef& value) { WriteRow(Col(23), record, value); }
    static ZrDbRowRef GetPlayer18(u32 record) { return ReadRow(Col(24), record); }
    static void SetPlayer18(u32 record, const ZrDbRowRef& value) { WriteRow(Col(24), record, value); }
    static u8 GetCentralFreeKicksTaker(u32 record) { return ReadField<u8>(Col(25), record); }
    static void SetCentralFreeKicksTaker(u32 record, u8 value) { WriteUint(Col(25), record, static_cast<u64>(value)); }
    static u8 GetLeftFreeKicksTaker(u32 record) { return ReadField<u8>(Col(26), record); }
    static void SetLeftFreeKicksTaker(u32 record, u8 value) { WriteUint(Col(26), record, static_cast<u64>(value)); }
    static u8 GetRightFreeKicksTaker(u32 record) { return ReadField<u8>(Col(27), record); }
    static void SetRightFreeKicksTaker(u32 record, u8 value) { WriteUint(Col(27), record, static_cast<u64>(value)); }
    static u8 GetLeftDefenseThrowInTaker(u32 record) { return ReadField<u8>(Col(28), record); }
    static void SetLeftDefenseThrowInTaker(u32 record, u8 value)
    {
        WriteUint(Col(28), record, static_cast<u64>(value));
    }
    static u8 GetRightDefenseThrowInTaker(u32 record) { return ReadField<u8>(Col(29), record); }
    static void SetRightDefenseThrowInTaker(u32 record, u8 value)
    {
        WriteUint(Col(29), record, static_cast<u64>(value));
    }
    static u8 GetLeftAttackThrowInTaker(u32 record) { return ReadField<u8>(Col(30), record); }
    static void SetLeftAttackThrowInTaker(u32 record, u8 value) { WriteUint(Col(30), record, static_cast<u64>(value)); }
    static u8 GetRightAttackThrowInTaker(u32 record) { return ReadField<u8>(Col(31), record); }
    static void SetRightAttackThrowInTaker(u32 record, u8 value)
    {
        WriteUint(Col(31), record, static_cast<u64>(value));
    }
    static u8 GetLeftCornerKicksTaker(u32 record) { return ReadField<u8>(Col(32), record); }
    static void SetLeftCornerKicksTaker(u32 record, u8 value) { WriteUint(Col(32), record, static_cast<u64>(value)); }
    static u8 GetRightCornerKicksTaker(u32 record) { return ReadField<u8>(Col(33), record); }
    static void SetRightCornerKicksTaker(u32 record, u8 value) { WriteUint(Col(33), record, static_cast<u64>(value)); }
    static u8 GetPenaltyKicksTaker(u32 record) { return ReadField<u8>(Col(34), record); }
    static void SetPenaltyKicksTaker(u32 record, u8 value) { WriteUint(Col(34), record, static_cast<u64>(value)); }
    static u8 GetCaptain(u32 record) { return ReadField<u8>(Col(35), record); }
    static void SetCaptain(u32 record, u8 value) { WriteUint(Col(35), record, static_cast<u64>(value)); }
    static i8 GetAttackingZone(u32 record) { return ReadField<i8>(Col(36), record); }
    static void SetAttackingZone(u32 record, i8 value) { WriteUint(Col(36), record, static_cast<u64>(value)); }
    static i8 GetPassingType(u32 record) { return ReadField<i8>(Col(37), record); }
    static void SetPassingType(u32 record, i8 value) { WriteUint(Col(37), record, static_cast<u64>(value)); }
    static i8 GetPressingType(u32 record) { return ReadField<i8>(Col(38), record); }
    static void SetPressingType(u32 record, i8 value) { WriteUint(Col(38), record, static_cast<u64>(value)); }
    static i8 GetMentalityType(u32 record) { return ReadField<i8>(Col(39), record); }
    static void SetMentalityType(u32 record, i8 value) { WriteUint(Col(39), record, static_cast<u64>(value)); }
    static i8 GetTacklingType(u32 record) { return ReadField<i8>(Col(40), record); }
    static void SetTacklingType(u32 record, i8 value) { WriteUint(Col(40), record, static_cast<u64>(value)); }
    static i8 GetCounterAttackType(u32 record) { return ReadField<i8>(Col(41), record); }
    static void SetCounterAttackType(u32 record, i8 value) { WriteUint(Col(41), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_FORMATION_ID = 0;
    static constexpr u32 COLUMN_NAME = 1;
    static constexpr u32 COLUMN_TYPE = 2;
    static constexpr u32 COLUMN_TOT_PLAYERS_ON_FIELD = 3;
    static constexpr u32 COLUMN_TOT_DEFENSIVE_PLAYERS = 4;
    static constexpr u32 COLUMN_TOT_MIDFIELDERS_PLAYERS = 5;
    static constexpr u32 COLUMN_TOT_ATTACKING_PLAYERS = 6;
    static constexpr u32 COLUMN_PLAYER1 = 7;
    static constexpr u32 COLUMN_PLAYER2 = 8;
    static constexpr u32 COLUMN_PLAYER3 = 9;
    static constexpr u32 COLUMN_PLAYER4 = 10;
    static constexpr u32 COLUMN_PLAYER5 = 11;
    static constexpr u32 COLUMN_PLAYER6 = 12;
    static constexpr u32 COLUMN_PLAYER7 = 13;
    static constexpr u32 COLUMN_PLAYER8 = 14;
    static constexpr u32 COLUMN_PLAYER9 = 15;
    static constexpr u32 COLUMN_PLAYER10 = 16;
    static constexpr u32 COLUMN_PLAYER11 = 17;
    static constexpr u32 COLUMN_PLAYER12 = 18;
    static constexpr u32 COLUMN_PLAYER13 = 19;
    static constexpr u32 COLUMN_PLAYER14 = 20;
    static constexpr u32 COLUMN_PLAYER15 = 21;
    static constexpr u32 COLUMN_PLAYER16 = 22;
    static constexpr u32 COLUMN_PLAYER17 = 23;
    static constexpr u32 COLUMN_PLAYER18 = 24;
    static constexpr u32 COLUMN_CENTRAL_FREE_KICKS_TAKER = 25;
    static constexpr u32 COLUMN_LEFT_FREE_KICKS_TAKER = 26;
    static constexpr u32 COLUMN_RIGHT_FREE_KICKS_TAKER = 27;
    static constexpr u32 COLUMN_LEFT_DEFENSE_THROW_IN_TAKER = 28;
    static constexpr u32 COLUMN_RIGHT_DEFENSE_THROW_IN_TAKER = 29;
    static constexpr u32 COLUMN_LEFT_ATTACK_THROW_IN_TAKER = 30;
    static constexpr u32 COLUMN_RIGHT_ATTACK_THROW_IN_TAKER = 31;
    static constexpr u32 COLUMN_LEFT_CORNER_KICKS_TAKER = 32;
    static constexpr u32 COLUMN_RIGHT_CORNER_KICKS_TAKER = 33;
    static constexpr u32 COLUMN_PENALTY_KICKS_TAKER = 34;
    static constexpr u32 COLUMN_CAPTAIN = 35;
    static constexpr u32 COLUMN_ATTACKING_ZONE = 36;
    static constexpr u32 COLUMN_PASSING_TYPE = 37;
    static constexpr u32 COLUMN_PRESSING_TYPE = 38;
    static constexpr u32 COLUMN_MENTALITY_TYPE = 39;
    static constexpr u32 COLUMN_TACKLING_TYPE = 40;
    static constexpr u32 COLUMN_COUNTER_ATTACK_TYPE = 41;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }
    static ZrDbColumn* GetColumn14() { return Col(14); }
    static ZrDbColumn* GetColumn15() { return Col(15); }
    static ZrDbColumn* GetColumn16() { return Col(16); }
    static ZrDbColumn* GetColumn17() { return Col(17); }
    static ZrDbColumn* GetColumn18() { return Col(18); }
    static ZrDbColumn* GetColumn19() { return Col(19); }
    static ZrDbColumn* GetColumn20() { return Col(20); }
    static ZrDbColumn* GetColumn21() { return Col(21); }
    static ZrDbColumn* GetColumn22() { return Col(22); }
    static ZrDbColumn* GetColumn23() { return Col(23); }
    static ZrDbColumn* GetColumn24() { return Col(24); }
    static ZrDbColumn* GetColumn25() { return Col(25); }
    static ZrDbColumn* GetColumn26() { return Col(26); }
    static ZrDbColumn* GetColumn27() { return Col(27); }
    static ZrDbColumn* GetColumn28() { return Col(28); }
    static ZrDbColumn* GetColumn29() { return Col(29); }
    static ZrDbColumn* GetColumn30() { return Col(30); }
    static ZrDbColumn* GetColumn31() { return Col(31); }
    static ZrDbColumn* GetColumn32() { return Col(32); }
    static ZrDbColumn* GetColumn33() { return Col(33); }
    static ZrDbColumn* GetColumn34() { return Col(34); }
    static ZrDbColumn* GetColumn35() { return Col(35); }
    static ZrDbColumn* GetColumn36() { return Col(36); }
    static ZrDbColumn* GetColumn37() { return Col(37); }
    static ZrDbColumn* GetColumn38() { return Col(38); }
    static ZrDbColumn* GetColumn39() { return Col(39); }
    static ZrDbColumn* GetColumn40() { return Col(40); }
    static ZrDbColumn* GetColumn41() { return Col(41); }

    static void SelectByFormationId(u32 value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Uint(static_cast<u64>(value)), rows);
    }
    static void SelectByType16(ZrDbRowVector* rows) { SelectEqualIn(GetBound(), 2, ZrDataKey::Uint(16), rows); }
};

class ZrFormationsPlayerSettingsDataTable : public ZrDataTableOf<ZrFormationsPlayerSettingsDataTable, 2>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetFormationRoleId(u32 record) { return ReadField<u32>(Col(0), record); }
    static void SetFormationRoleId(u32 record, u32 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static f32 GetPositionX(u32 record) { return ReadField<f32>(Col(1), record); }
    static void SetPositionX(u32 record, f32 value) { WriteFloat(Col(1), record, value); }
    static f32 GetPositionY(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetPositionY(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static u8 GetRole(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetRole(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static i8 GetAttackingZoneType(u32 record) { return ReadField<i8>(Col(4), record); }
    static void SetAttackingZoneType(u32 record, i8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static f32 GetAttackingZonePositionX(u32 record) { return ReadField<f32>(Col(5), record); }
    static void SetAttackingZonePositionX(u32 record, f32 value) { WriteFloat(Col(5), record, value); }
    static f32 GetAttackingZonePositionY(u32 record) { return ReadField<f32>(Col(6), record); }
    static void SetAttackingZonePositionY(u32 record, f32 value) { WriteFloat(Col(6), record, value); }
    static i8 GetPassingType(u32 record) { return ReadField<i8>(Col(7), record); }
    static void SetPassingType(u32 record, i8 value) { WriteUint(Col(7), record, static_cast<u64>(value)); }
    static f32 GetPassingTypePositionX(u32 record) { return ReadField<f32>(Col(8), record); }
    static void SetPassingTypePositionX(u32 record, f32 value) { WriteFloat(Col(8), record, value); }
    static f32 GetPassingTypePositionY(u32 record) { return ReadField<f32>(Col(9), record); }
    static void SetPassingTypePositionY(u32 record, f32 value) { WriteFloat(Col(9), record, value); }
    static u8 GetPassingTypeTarget(u32 record) { return ReadField<u8>(Col(10), record); }
    static void SetPassingTypeTarget(u32 record, u8 value) { WriteUint(Col(10), record, static_cast<u64>(value)); }
    static i8 GetPressingType(u32 record) { return ReadField<i8>(Col(11), record); }
    static void SetPressingType(u32 record, i8 value) { WriteUint(Col(11), record, static_cast<u64>(value)); }
    static f32 GetPressingTypePositionX(u32 record) { return ReadField<f32>(Col(12), record); }
    static void SetPressingTypePositionX(u32 record, f32 value) { WriteFloat(Col(12), record, value); }
    static f32 GetPressingTypePositionY(u32 record) { return ReadField<f32>(Col(13), record); }
    static void SetPressingTypePositionY(u32 record, f32 value) { WriteFloat(Col(13), record, value); }
    static u8 GetPressingTypeTarget(u32 record) { return ReadField<u8>(Col(14), record); }
    static void SetPressingTypeTarget(u32 record, u8 value) { WriteUint(Col(14), record, static_cast<u64>(value)); }
    static i8 GetMentalityType(u32 record) { return ReadField<i8>(Col(15), record); }
    static void SetMentalityType(u32 record, i8 value) { WriteUint(Col(15), record, static_cast<u64>(value)); }
    static i8 GetTacklingType(u32 record) { return ReadField<i8>(Col(16), record); }
    static void SetTacklingType(u32 record, i8 value) { WriteUint(Col(16), record, static_cast<u64>(value)); }
    static u8 GetMarkingTarget(u32 record) { return ReadField<u8>(Col(17), record); }
    static void SetMarkingTarget(u32 record, u8 value) { WriteUint(Col(17), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_FORMATION_ROLE_ID = 0;
    static constexpr u32 COLUMN_POSITION_X = 1;
    static constexpr u32 COLUMN_POSITION_Y = 2;
    static constexpr u32 COLUMN_ROLE = 3;
    static constexpr u32 COLUMN_ATTACKING_ZONE_TYPE = 4;
    static constexpr u32 COLUMN_ATTACKING_ZONE_POSITION_X = 5;
    static constexpr u32 COLUMN_ATTACKING_ZONE_POSITION_Y = 6;
    static constexpr u32 COLUMN_PASSING_TYPE = 7;
    static constexpr u32 COLUMN_PASSING_TYPE_POSITION_X = 8;
    static constexpr u32 COLUMN_PASSING_TYPE_POSITION_Y = 9;
    static constexpr u32 COLUMN_PASSING_TYPE_TARGET = 10;
    static constexpr u32 COLUMN_PRESSING_TYPE = 11;
    static constexpr u32 COLUMN_PRESSING_TYPE_POSITION_X = 12;
    static constexpr u32 COLUMN_PRESSING_TYPE_POSITION_Y = 13;
    static constexpr u32 COLUMN_PRESSING_TYPE_TARGET = 14;
    static constexpr u32 COLUMN_MENTALITY_TYPE = 15;
    static constexpr u32 COLUMN_TACKLING_TYPE = 16;
    static constexpr u32 COLUMN_MARKING_TARGET = 17;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }
    static ZrDbColumn* GetColumn14() { return Col(14); }
    static ZrDbColumn* GetColumn15() { return Col(15); }
    static ZrDbColumn* GetColumn16() { return Col(16); }
    static ZrDbColumn* GetColumn17() { return Col(17); }
};

//-----------------------------------------------------------------------------
// Training database
//-----------------------------------------------------------------------------

class ZrTrainingExercisesDataTable : public ZrDataTableOf<ZrTrainingExercisesDataTable, 3>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetTraining(u32 record) { return ReadRow(Col(0), record); }
    static void SetTraining(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static i8 GetExerciseType(u32 record) { return ReadField<i8>(Col(1), record); }
    static void SetExerciseType(u32 record, i8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static i8 GetExerciseLevel(u32 record) { return ReadField<i8>(Col(2), record); }
    static void SetExerciseLevel(u32 record, i8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static i8 GetLocationCategory(u32 record) { return ReadField<i8>(Col(3), record); }
    static void SetLocationCategory(u32 record, i8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetLocationSlot(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetLocationSlot(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u32 GetExerciseId(u32 record) { return ReadField<u32>(Col(5), record); }
    static void SetExerciseId(u32 record, u32 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u32 GetAssignedCoachHash(u32 record) { return ReadField<u32>(Col(6), record); }
    static void SetAssignedCoachHash(u32 record, u32 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_TRAINING = 0;
    static constexpr u32 COLUMN_EXERCISE_TYPE = 1;
    static constexpr u32 COLUMN_EXERCISE_LEVEL = 2;
    static constexpr u32 COLUMN_LOCATION_CATEGORY = 3;
    static constexpr u32 COLUMN_LOCATION_SLOT = 4;
    static constexpr u32 COLUMN_EXERCISE_ID = 5;
    static constexpr u32 COLUMN_ASSIGNED_COACH_HASH = 6;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
};

class ZrTrainingsDataTable : public ZrDataTableOf<ZrTrainingsDataTable, 4>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static i8 GetType(u32 record) { return ReadField<i8>(Col(1), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_TYPE = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }

    static void SelectCurrentTraining(ZrDbRowVector* rows) { SelectEqualIn(GetBound(), 1, ZrDataKey::Uint(2), rows); }
    static void SetType(u32 record) { WriteUint(Col(1), record, 2); }
};

//-----------------------------------------------------------------------------
// Main database
//-----------------------------------------------------------------------------

class ZrPlayersPresentationDataTable : public ZrDataTableOf<ZrPlayersPresentationDataTable, 5>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static u32 GetFileIndex(u32 record) { return ReadField<u32>(Col(1), record); }
    static void SetFileIndex(u32 record, u32 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static u32 GetLoadingPriority(u32 record) { return ReadField<u32>(Col(2), record); }
    static void SetLoadingPriority(u32 record, u32 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u32 GetLoadingShownCounter(u32 record) { return ReadField<u32>(Col(3), record); }
    static void SetLoadingShownCounter(u32 record, u32 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetBackgroundIndex(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetBackgroundIndex(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u8 GetPropsIndex(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetPropsIndex(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u8 GetCharacterIndex(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetCharacterIndex(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static u8 GetMottoIndex1(u32 record) { return ReadField<u8>(Col(7), record); }
    static void SetMottoIndex1(u32 record, u8 value) { WriteUint(Col(7), record, static_cast<u64>(value)); }
    static u8 GetMottoIndex2(u32 record) { return ReadField<u8>(Col(8), record); }
    static void SetMottoIndex2(u32 record, u8 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_FILE_INDEX = 1;
    static constexpr u32 COLUMN_LOADING_PRIORITY = 2;
    static constexpr u32 COLUMN_LOADING_SHOWN_COUNTER = 3;
    static constexpr u32 COLUMN_BACKGROUND_INDEX = 4;
    static constexpr u32 COLUMN_PROPS_INDEX = 5;
    static constexpr u32 COLUMN_CHARACTER_INDEX = 6;
    static constexpr u32 COLUMN_MOTTO_INDEX1 = 7;
    static constexpr u32 COLUMN_MOTTO_INDEX2 = 8;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }

    static void SelectByPlayer(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static u32 CountByPlayer(const ZrDbRowRef& value) { return CountEqualIn(GetBound(), 0, ZrDataKey::Row(value)); }
    static u32 CountByFileIndex(u32 value)
    {
        return CountEqualIn(GetBound(), 1, ZrDataKey::Uint(static_cast<u64>(value)));
    }
};

class ZrMarketPreferenceDataTable : public ZrDataTableOf<ZrMarketPreferenceDataTable, 6>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static i8 GetPriority(u32 record) { return ReadField<i8>(Col(0), record); }
    static void SetPriority(u32 record, i8 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static i8 GetImportance(u32 record) { return ReadField<i8>(Col(1), record); }
    static void SetImportance(u32 record, i8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static i16 GetRole(u32 record) { return ReadField<i16>(Col(2), record); }
    static void SetRole(u32 record, i16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static i8 GetSkill1(u32 record) { return ReadField<i8>(Col(3), record); }
    static void SetSkill1(u32 record, i8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static i8 GetSkill2(u32 record) { return ReadField<i8>(Col(4), record); }
    static void SetSkill2(u32 record, i8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static i8 GetSkill3(u32 record) { return ReadField<i8>(Col(5), record); }
    static void SetSkill3(u32 record, i8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PRIORITY = 0;
    static constexpr u32 COLUMN_IMPORTANCE = 1;
    static constexpr u32 COLUMN_ROLE = 2;
    static constexpr u32 COLUMN_SKILL1 = 3;
    static constexpr u32 COLUMN_SKILL2 = 4;
    static constexpr u32 COLUMN_SKILL3 = 5;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
};

class ZrEnvironmentUpgradeDataTable : public ZrDataTableOf<ZrEnvironmentUpgradeDataTable, 7>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static i8 GetType(u32 record) { return ReadField<i8>(Col(0), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static u8 GetVersionNumber(u32 record) { return ReadField<u8>(Col(1), record); }
    static void SetVersionNumber(u32 record, u8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_TYPE = 0;
    static constexpr u32 COLUMN_VERSION_NUMBER = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }

    static void SelectByType(i8 value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Uint(static_cast<u64>(value)), rows);
    }
};

class ZrEnvironmentExerciseDataTable : public ZrDataTableOf<ZrEnvironmentExerciseDataTable, 8>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u8 GetExerciseType(u32 record) { return ReadField<u8>(Col(0), record); }
    static void SetExerciseType(u32 record, u8 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static u8 GetLocationCategory(u32 record) { return ReadField<u8>(Col(1), record); }
    static void SetLocationCategory(u32 record, u8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static bool GetShown(u32 record) { return ReadField<u8>(Col(2), record) != 0; }
    static void SetShown(u32 record, bool value) { WriteUint(Col(2), record, value ? 1 : 0); }

    static constexpr u32 COLUMN_EXERCISE_TYPE = 0;
    static constexpr u32 COLUMN_LOCATION_CATEGORY = 1;
    static constexpr u32 COLUMN_SHOWN = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }

    static void ClearShown(u32 record) { WriteUint(Col(2), record, 0); }
};

class ZrEnvironmentActivityDataTable : public ZrDataTableOf<ZrEnvironmentActivityDataTable, 9>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetActivityHash(u32 record) { return ReadField<u32>(Col(0), record); }
    static void SetActivityHash(u32 record, u32 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_ACTIVITY_HASH = 0;

    static ZrDbColumn* GetColumn0() { return Col(0); }

    static void SelectByActivityHash(u32 value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Uint(static_cast<u64>(value)), rows);
    }
};

class ZrBuildingActivityDataTable : public ZrDataTableOf<ZrBuildingActivityDataTable, 10>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetBuildingHash(u32 record) { return ReadField<u32>(Col(0), record); }
    static void SetBuildingHash(u32 record, u32 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static u32 GetActivityHash(u32 record) { return ReadField<u32>(Col(1), record); }
    static void SetActivityHash(u32 record, u32 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static ZrDate GetDate(u32 record) { return ReadDate(Col(2), record); }
    static void SetDate(u32 record, const ZrDate& value) { WriteDate(Col(2), record, value); }

    static constexpr u32 COLUMN_BUILDING_HASH = 0;
    static constexpr u32 COLUMN_ACTIVITY_HASH = 1;
    static constexpr u32 COLUMN_DATE = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrNewsPapersIssuesDataTable : public ZrDataTableOf<ZrNewsPapersIssuesDataTable, 11>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDate GetDate(u32 record) { return ReadDate(Col(0), record); }
    static void SetDate(u32 record, const ZrDate& value) { WriteDate(Col(0), record, value); }
    static i8 GetType(u32 record) { return ReadField<i8>(Col(1), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetCalendarMatch(u32 record) { return ReadRow(Col(2), record); }
    static void SetCalendarMatch(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static ZrString16 GetTitle(u32 record) { return ReadText16(Col(3), record); }
    static void SetTitle(u32 record, const ZrStringBase16& value) { WriteText16(Col(3), record, value); }
    static ZrString16 GetSubTitle(u32 record) { return ReadText16(Col(4), record); }
    static void SetSubTitle(u32 record, const ZrStringBase16& value) { WriteText16(Col(4), record, value); }

    static constexpr u32 COLUMN_DATE = 0;
    static constexpr u32 COLUMN_TYPE = 1;
    static constexpr u32 COLUMN_CALENDAR_MATCH = 2;
    static constexpr u32 COLUMN_TITLE = 3;
    static constexpr u32 COLUMN_SUB_TITLE = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
};

class ZrPlayerDailyViolationsDataTable : public ZrDataTableOf<ZrPlayerDailyViolationsDataTable, 12>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static u8 GetDay(u32 record) { return ReadField<u8>(Col(1), record); }
    static void SetDay(u32 record, u8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static u8 GetViolatedRule(u32 record) { return ReadField<u8>(Col(2), record); }
    static void SetViolatedRule(u32 record, u8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u8 GetPunishment(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetPunishment(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u32 GetDayIndex(u32 record) { return ReadField<u32>(Col(4), record); }
    static void SetDayIndex(u32 record, u32 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_DAY = 1;
    static constexpr u32 COLUMN_VIOLATED_RULE = 2;
    static constexpr u32 COLUMN_PUNISHMENT = 3;
    static constexpr u32 COLUMN_DAY_INDEX = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
};

class ZrPlayerViolationsDataTable : public ZrDataTableOf<ZrPlayerViolationsDataTable, 13>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static u32 GetRespectOfTheTeam(u32 record) { return ReadField<u32>(Col(1), record); }
    static void SetRespectOfTheTeam(u32 record, u32 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static u32 GetViolentBehaviour(u32 record) { return ReadField<u32>(Col(2), record); }
    static void SetViolentBehaviour(u32 record, u32 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u32 GetLateness(u32 record) { return ReadField<u32>(Col(3), record); }
    static void SetLateness(u32 record, u32 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u32 GetNocare(u32 record) { return ReadField<u32>(Col(4), record); }
    static void SetNocare(u32 record, u32 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u32 GetTotViolations(u32 record) { return ReadField<u32>(Col(5), record); }
    static void SetTotViolations(u32 record, u32 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u32 GetTotPunished(u32 record) { return ReadField<u32>(Col(6), record); }
    static void SetTotPunished(u32 record, u32 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_RESPECT_OF_THE_TEAM = 1;
    static constexpr u32 COLUMN_VIOLENT_BEHAVIOUR = 2;
    static constexpr u32 COLUMN_LATENESS = 3;
    static constexpr u32 COLUMN_NOCARE = 4;
    static constexpr u32 COLUMN_TOT_VIOLATIONS = 5;
    static constexpr u32 COLUMN_TOT_PUNISHED = 6;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }

    static void SelectByPlayer(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
};

class ZrPlayerTrainingsPerceptionDataTable : public ZrDataTableOf<ZrPlayerTrainingsPerceptionDataTable, 14>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static f32 GetIntensity(u32 record) { return ReadField<f32>(Col(1), record); }
    static void SetIntensity(u32 record, f32 value) { WriteFloat(Col(1), record, value); }
    static f32 GetVariability(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetVariability(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static f32 GetCondition(u32 record) { return ReadField<f32>(Col(3), record); }
    static void SetCondition(u32 record, f32 value) { WriteFloat(Col(3), record, value); }
    static u32 GetCount(u32 record) { return ReadField<u32>(Col(4), record); }
    static void SetCount(u32 record, u32 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_INTENSITY = 1;
    static constexpr u32 COLUMN_VARIABILITY = 2;
    static constexpr u32 COLUMN_CONDITION = 3;
    static constexpr u32 COLUMN_COUNT = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
};

class ZrPlayerTrainingsDataTable : public ZrDataTableOf<ZrPlayerTrainingsDataTable, 15>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static bool GetActive(u32 record) { return ReadField<u8>(Col(1), record) != 0; }
    static void SetActive(u32 record, bool value) { WriteUint(Col(1), record, value ? 1 : 0); }
    static bool GetOld(u32 record) { return ReadField<u8>(Col(2), record) != 0; }
    static void SetOld(u32 record, bool value) { WriteUint(Col(2), record, value ? 1 : 0); }
    static u32 GetExerciseId(u32 record) { return ReadField<u32>(Col(3), record); }
    static void SetExerciseId(u32 record, u32 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetIntensity(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetIntensity(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u32 GetRole(u32 record) { return ReadField<u32>(Col(5), record); }
    static void SetRole(u32 record, u32 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u32 GetCount(u32 record) { return ReadField<u32>(Col(6), record); }
    static void SetCount(u32 record, u32 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static u32 GetStartTime(u32 record) { return ReadField<u32>(Col(7), record); }
    static void SetStartTime(u32 record, u32 value) { WriteUint(Col(7), record, static_cast<u64>(value)); }
    static u32 GetTotTime(u32 record) { return ReadField<u32>(Col(8), record); }
    static void SetTotTime(u32 record, u32 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_ACTIVE = 1;
    static constexpr u32 COLUMN_OLD = 2;
    static constexpr u32 COLUMN_EXERCISE_ID = 3;
    static constexpr u32 COLUMN_INTENSITY = 4;
    static constexpr u32 COLUMN_ROLE = 5;
    static constexpr u32 COLUMN_COUNT = 6;
    static constexpr u32 COLUMN_START_TIME = 7;
    static constexpr u32 COLUMN_TOT_TIME = 8;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }

    static void ClearOld(u32 record) { WriteUint(Col(2), record, 0); }
    static void ClearTotTime(u32 record) { WriteUint(Col(8), record, 0); }
};

class ZrBehaviorDataTable : public ZrDataTableOf<ZrBehaviorDataTable, 16>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u8 GetBadBehaTypeViolence(u32 record) { return ReadField<u8>(Col(0), record); }
    static void SetBadBehaTypeViolence(u32 record, u8 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static u8 GetBadBehaTypeLateness(u32 record) { return ReadField<u8>(Col(1), record); }
    static void SetBadBehaTypeLateness(u32 record, u8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static u8 GetBadBehaTypeMiss(u32 record) { return ReadField<u8>(Col(2), record); }
    static void SetBadBehaTypeMiss(u32 record, u8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u8 GetBadBehaTypeNoCare(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetBadBehaTypeNoCare(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetBadBehaTypeNoRespect(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetBadBehaTypeNoRespect(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_BAD_BEHA_TYPE_VIOLENCE = 0;
    static constexpr u32 COLUMN_BAD_BEHA_TYPE_LATENESS = 1;
    static constexpr u32 COLUMN_BAD_BEHA_TYPE_MISS = 2;
    static constexpr u32 COLUMN_BAD_BEHA_TYPE_NO_CARE = 3;
    static constexpr u32 COLUMN_BAD_BEHA_TYPE_NO_RESPECT = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
};

class ZrMatchesStatisticsDataTable : public ZrDataTableOf<ZrMatchesStatisticsDataTable, 17>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetCalendarMatch(u32 record) { return ReadRow(Col(0), record); }
    static void SetCalendarMatch(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static u8 GetTime(u32 record) { return ReadField<u8>(Col(1), record); }
    static void SetTime(u32 record, u8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(2), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(3), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(3), record, value); }
    static u16 GetAction(u32 record) { return ReadField<u16>(Col(4), record); }
    static void SetAction(u32 record, u16 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_CALENDAR_MATCH = 0;
    static constexpr u32 COLUMN_TIME = 1;
    static constexpr u32 COLUMN_PLAYER = 2;
    static constexpr u32 COLUMN_SQUAD = 3;
    static constexpr u32 COLUMN_ACTION = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }

    static void SelectByCalendarMatch(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static u32 DeleteByCalendarMatch(const ZrDbRowRef& value)
    {
        return DeleteEqualIn(GetBound(), 0, ZrDataKey::Row(value));
    }
};

class ZrUserSquadsDivisionsDataTable : public ZrDataTableOf<ZrUserSquadsDivisionsDataTable, 18>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetUserSquad(u32 record) { return ReadRow(Col(0), record); }
    static void SetUserSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(1), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u16 GetEndOfSeasonResult(u32 record) { return ReadField<u16>(Col(2), record); }
    static void SetEndOfSeasonResult(u32 record, u16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u8 GetRound(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetRound(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static f32 GetMatchObjectiveImportance(u32 record) { return ReadField<f32>(Col(4), record); }
    static void SetMatchObjectiveImportance(u32 record, f32 value) { WriteFloat(Col(4), record, value); }

    static constexpr u32 COLUMN_USER_SQUAD = 0;
    static constexpr u32 COLUMN_DIVISION = 1;
    static constexpr u32 COLUMN_END_OF_SEASON_RESULT = 2;
    static constexpr u32 COLUMN_ROUND = 3;
    static constexpr u32 COLUMN_MATCH_OBJECTIVE_IMPORTANCE = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }

    static void SelectByDivision(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 1, ZrDataKey::Row(value), rows);
    }
};

class ZrUserSquadsGroupsDataTable : public ZrDataTableOf<ZrUserSquadsGroupsDataTable, 19>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetSquadGroup(u32 record) { return ReadRow(Col(0), record); }
    static void SetSquadGroup(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static f32 GetTrainerGoal(u32 record) { return ReadField<f32>(Col(1), record); }
    static void SetTrainerGoal(u32 record, f32 value) { WriteFloat(Col(1), record, value); }
    static f32 GetTrainerImportance(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetTrainerImportance(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static f32 GetMatchObjectiveImportance(u32 record) { return ReadField<f32>(Col(3), record); }
    static void SetMatchObjectiveImportance(u32 record, f32 value) { WriteFloat(Col(3), record, value); }

    static constexpr u32 COLUMN_SQUAD_GROUP = 0;
    static constexpr u32 COLUMN_TRAINER_GOAL = 1;
    static constexpr u32 COLUMN_TRAINER_IMPORTANCE = 2;
    static constexpr u32 COLUMN_MATCH_OBJECTIVE_IMPORTANCE = 3;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }

    static void SelectBySquadGroup(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
};

class ZrUserSquadsDataTable : public ZrDataTableOf<ZrUserSquadsDataTable, 20>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(0), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static f32 GetDeltaLeading(u32 record) { return ReadField<f32>(Col(1), record); }
    static void SetDeltaLeading(u32 record, f32 value) { WriteFloat(Col(1), record, value); }
    static f32 GetTrainerAchievementsSeason(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetTrainerAchievementsSeason(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static f32 GetTrainerAchievementsCareer(u32 record) { return ReadField<f32>(Col(3), record); }
    static void SetTrainerAchievementsCareer(u32 record, f32 value) { WriteFloat(Col(3), record, value); }
    static ZrDbRowRef GetFormationElement1(u32 record) { return ReadRow(Col(4), record); }
    static void SetFormationElement1(u32 record, const ZrDbRowRef& value) { WriteRow(Col(4), record, value); }
    static ZrDbRowRef GetFormationElement2(u32 record) { return ReadRow(Col(5), record); }
    static void SetFormationElement2(u32 record, const ZrDbRowRef& value) { WriteRow(Col(5), record, value); }
    static ZrDbRowRef GetFormationElement3(u32 record) { return ReadRow(Col(6), record); }
    static void SetFormationElement3(u32 record, const ZrDbRowRef& value) { WriteRow(Col(6), record, value); }
    static ZrDbRowRef GetFormationElement4(u32 record) { return ReadRow(Col(7), record); }
    static void SetFormationElement4(u32 record, const ZrDbRowRef& value) { WriteRow(Col(7), record, value); }
    static ZrDbRowRef GetFormationElement5(u32 record) { return ReadRow(Col(8), record); }
    static void SetFormationElement5(u32 record, const ZrDbRowRef& value) { WriteRow(Col(8), record, value); }
    static ZrDbRowRef GetFormationElement6(u32 record) { return ReadRow(Col(9), record); }
    static void SetFormationElement6(u32 record, const ZrDbRowRef& value) { WriteRow(Col(9), record, value); }
    static ZrDbRowRef GetFormationElement7(u32 record) { return ReadRow(Col(10), record); }
    static void SetFormationElement7(u32 record, const ZrDbRowRef& value) { WriteRow(Col(10), record, value); }
    static ZrDbRowRef GetFormationElement8(u32 record) { return ReadRow(Col(11), record); }
    static void SetFormationElement8(u32 record, const ZrDbRowRef& value) { WriteRow(Col(11), record, value); }
    static ZrDbRowRef GetFormationElement9(u32 record) { return ReadRow(Col(12), record); }
    static void SetFormationElement9(u32 record, const ZrDbRowRef& value) { WriteRow(Col(12), record, value); }
    static ZrDbRowRef GetFormationElement10(u32 record) { return ReadRow(Col(13), record); }
    static void SetFormationElement10(u32 record, const ZrDbRowRef& value) { WriteRow(Col(13), record, value); }
    static ZrDbRowRef GetFormationElement11(u32 record) { return ReadRow(Col(14), record); }
    static void SetFormationElement11(u32 record, const ZrDbRowRef& value) { WriteRow(Col(14), record, value); }
    static ZrDbRowRef GetFormationElement12(u32 record) { return ReadRow(Col(15), record); }
    static void SetFormationElement12(u32 record, const ZrDbRowRef& value) { WriteRow(Col(15), record, value); }
    static ZrDbRowRef GetFormationElement13(u32 record) { return ReadRow(Col(16), record); }
    static void SetFormationElement13(u32 record, const ZrDbRowRef& value) { WriteRow(Col(16), record, value); }
    static ZrDbRowRef GetFormationElement14(u32 record) { return ReadRow(Col(17), record); }
    static void SetFormationElement14(u32 record, const ZrDbRowRef& value) { WriteRow(Col(17), record, value); }
    static ZrDbRowRef GetFormationElement15(u32 record) { return ReadRow(Col(18), record); }
    static void SetFormationElement15(u32 record, const ZrDbRowRef& value) { WriteRow(Col(18), record, value); }
    static ZrDbRowRef GetFormationElement16(u32 record) { return ReadRow(Col(19), record); }
    static void SetFormationElement16(u32 record, const ZrDbRowRef& value) { WriteRow(Col(19), record, value); }
    static ZrDbRowRef GetFormationElement17(u32 record) { return ReadRow(Col(20), record); }
    static void SetFormationElement17(u32 record, const ZrDbRowRef& value) { WriteRow(Col(20), record, value); }
    static ZrDbRowRef GetFormationElement18(u32 record) { return ReadRow(Col(21), record); }
    static void SetFormationElement18(u32 record, const ZrDbRowRef& value) { WriteRow(Col(21), record, value); }

    static constexpr u32 COLUMN_SQUAD = 0;
    static constexpr u32 COLUMN_DELTA_LEADING = 1;
    static constexpr u32 COLUMN_TRAINER_ACHIEVEMENTS_SEASON = 2;
    static constexpr u32 COLUMN_TRAINER_ACHIEVEMENTS_CAREER = 3;
    static constexpr u32 COLUMN_FORMATION_ELEMENT1 = 4;
    static constexpr u32 COLUMN_FORMATION_ELEMENT2 = 5;
    static constexpr u32 COLUMN_FORMATION_ELEMENT3 = 6;
    static constexpr u32 COLUMN_FORMATION_ELEMENT4 = 7;
    static constexpr u32 COLUMN_FORMATION_ELEMENT5 = 8;
    static constexpr u32 COLUMN_FORMATION_ELEMENT6 = 9;
    static constexpr u32 COLUMN_FORMATION_ELEMENT7 = 10;
    static constexpr u32 COLUMN_FORMATION_ELEMENT8 = 11;
    static constexpr u32 COLUMN_FORMATION_ELEMENT9 = 12;
    static constexpr u32 COLUMN_FORMATION_ELEMENT10 = 13;
    static constexpr u32 COLUMN_FORMATION_ELEMENT11 = 14;
    static constexpr u32 COLUMN_FORMATION_ELEMENT12 = 15;
    static constexpr u32 COLUMN_FORMATION_ELEMENT13 = 16;
    static constexpr u32 COLUMN_FORMATION_ELEMENT14 = 17;
    static constexpr u32 COLUMN_FORMATION_ELEMENT15 = 18;
    static constexpr u32 COLUMN_FORMATION_ELEMENT16 = 19;
    static constexpr u32 COLUMN_FORMATION_ELEMENT17 = 20;
    static constexpr u32 COLUMN_FORMATION_ELEMENT18 = 21;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }
    static ZrDbColumn* GetColumn14() { return Col(14); }
    static ZrDbColumn* GetColumn15() { return Col(15); }
    static ZrDbColumn* GetColumn16() { return Col(16); }
    static ZrDbColumn* GetColumn17() { return Col(17); }
    static ZrDbColumn* GetColumn18() { return Col(18); }
    static ZrDbColumn* GetColumn19() { return Col(19); }
    static ZrDbColumn* GetColumn20() { return Col(20); }
    static ZrDbColumn* GetColumn21() { return Col(21); }
};

class ZrRelationsDataTable : public ZrDataTableOf<ZrRelationsDataTable, 21>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayerFrom(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayerFrom(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static f32 GetFriendship(u32 record) { return ReadField<f32>(Col(1), record); }
    static void SetFriendship(u32 record, f32 value) { WriteFloat(Col(1), record, value); }
    static ZrDbRowRef GetPlayerTo(u32 record) { return ReadRow(Col(2), record); }
    static void SetPlayerTo(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }

    static constexpr u32 COLUMN_PLAYER_FROM = 0;
    static constexpr u32 COLUMN_FRIENDSHIP = 1;
    static constexpr u32 COLUMN_PLAYER_TO = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrUserPlayersIssuesDataTable : public ZrDataTableOf<ZrUserPlayersIssuesDataTable, 22>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static u8 GetIssueState(u32 record) { return ReadField<u8>(Col(1), record); }
    static void SetIssueState(u32 record, u8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static u8 GetIssueMark(u32 record) { return ReadField<u8>(Col(2), record); }
    static void SetIssueMark(u32 record, u8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u8 GetLastMarkAction(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetLastMarkAction(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetUnadressedDays(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetUnadressedDays(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_ISSUE_STATE = 1;
    static constexpr u32 COLUMN_ISSUE_MARK = 2;
    static constexpr u32 COLUMN_LAST_MARK_ACTION = 3;
    static constexpr u32 COLUMN_UNADRESSED_DAYS = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
};

class ZrUserPlayersInjuriesDataTable : public ZrDataTableOf<ZrUserPlayersInjuriesDataTable, 23>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static u32 GetInjuryId(u32 record) { return ReadField<u32>(Col(1), record); }
    static void SetInjuryId(u32 record, u32 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static ZrDate GetInjuryStartingDate(u32 record) { return ReadDate(Col(2), record); }
    static void SetInjuryStartingDate(u32 record, const ZrDate& value) { WriteDate(Col(2), record, value); }
    static u32 GetDaysToInjuryEnd(u32 record) { return ReadField<u32>(Col(3), record); }
    static void SetDaysToInjuryEnd(u32 record, u32 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u32 GetInactivityDays(u32 record) { return ReadField<u32>(Col(4), record); }
    static void SetInactivityDays(u32 record, u32 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u32 GetTotInjuryDays(u32 record) { return ReadField<u32>(Col(5), record); }
    static void SetTotInjuryDays(u32 record, u32 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u32 GetTotInactivityDays(u32 record) { return ReadField<u32>(Col(6), record); }
    static void SetTotInactivityDays(u32 record, u32 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_INJURY_ID = 1;
    static constexpr u32 COLUMN_INJURY_STARTING_DATE = 2;
    static constexpr u32 COLUMN_DAYS_TO_INJURY_END = 3;
    static constexpr u32 COLUMN_INACTIVITY_DAYS = 4;
    static constexpr u32 COLUMN_TOT_INJURY_DAYS = 5;
    static constexpr u32 COLUMN_TOT_INACTIVITY_DAYS = 6;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }

    static void SelectByPlayer(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
};

class ZrUserPersonsDivisionsDataTable : public ZrDataTableOf<ZrUserPersonsDivisionsDataTable, 24>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetUserPersons(u32 record) { return ReadRow(Col(0), record); }
    static void SetUserPersons(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(1), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static f32 GetTeamAvailableValue(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetTeamAvailableValue(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static f32 GetTeamTrainerValue(u32 record) { return ReadField<f32>(Col(3), record); }
    static void SetTeamTrainerValue(u32 record, f32 value) { WriteFloat(Col(3), record, value); }
    static f32 GetTeamRelativeValue(u32 record) { return ReadField<f32>(Col(4), record); }
    static void SetTeamRelativeValue(u32 record, f32 value) { WriteFloat(Col(4), record, value); }
    static f32 GetTeamAbsoluteBehavior(u32 record) { return ReadField<f32>(Col(5), record); }
    static void SetTeamAbsoluteBehavior(u32 record, f32 value) { WriteFloat(Col(5), record, value); }
    static f32 GetTeamRelativeBehavior(u32 record) { return ReadField<f32>(Col(6), record); }
    static void SetTeamRelativeBehavior(u32 record, f32 value) { WriteFloat(Col(6), record, value); }
    static f32 GetResultMatch(u32 record) { return ReadField<f32>(Col(7), record); }
    static void SetResultMatch(u32 record, f32 value) { WriteFloat(Col(7), record, value); }
    static f32 GetResultLeague(u32 record) { return ReadField<f32>(Col(8), record); }
    static void SetResultLeague(u32 record, f32 value) { WriteFloat(Col(8), record, value); }
    static f32 GetResultNationalCup(u32 record) { return ReadField<f32>(Col(9), record); }
    static void SetResultNationalCup(u32 record, f32 value) { WriteFloat(Col(9), record, value); }
    static f32 GetResultEuropeanCup(u32 record) { return ReadField<f32>(Col(10), record); }
    static void SetResultEuropeanCup(u32 record, f32 value) { WriteFloat(Col(10), record, value); }

    static constexpr u32 COLUMN_USER_PERSONS = 0;
    static constexpr u32 COLUMN_DIVISION = 1;
    static constexpr u32 COLUMN_TEAM_AVAILABLE_VALUE = 2;
    static constexpr u32 COLUMN_TEAM_TRAINER_VALUE = 3;
    static constexpr u32 COLUMN_TEAM_RELATIVE_VALUE = 4;
    static constexpr u32 COLUMN_TEAM_ABSOLUTE_BEHAVIOR = 5;
    static constexpr u32 COLUMN_TEAM_RELATIVE_BEHAVIOR = 6;
    static constexpr u32 COLUMN_RESULT_MATCH = 7;
    static constexpr u32 COLUMN_RESULT_LEAGUE = 8;
    static constexpr u32 COLUMN_RESULT_NATIONAL_CUP = 9;
    static constexpr u32 COLUMN_RESULT_EUROPEAN_CUP = 10;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
};

class ZrNonplayersDataTable : public ZrDataTableOf<ZrNonplayersDataTable, 25>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetUserPerson(u32 record) { return ReadRow(Col(0), record); }
    static void SetUserPerson(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static i8 GetType(u32 record) { return ReadField<i8>(Col(1), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_USER_PERSON = 0;
    static constexpr u32 COLUMN_TYPE = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }

    static void SelectByUserPerson(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static u32 CountByUserPerson(const ZrDbRowRef& value) { return CountEqualIn(GetBound(), 0, ZrDataKey::Row(value)); }
    static void SelectByType(i8 value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 1, ZrDataKey::Uint(static_cast<u64>(value)), rows);
    }
};

class ZrUserPersonsDataTable : public ZrDataTableOf<ZrUserPersonsDataTable, 26>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPerson(u32 record) { return ReadRow(Col(0), record); }
    static void SetPerson(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static f32 GetTeamAbsoluteValue(u32 record) { return ReadField<f32>(Col(1), record); }
    static void SetTeamAbsoluteValue(u32 record, f32 value) { WriteFloat(Col(1), record, value); }
    static f32 GetSatisfactionFactorOverallResults(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetSatisfactionFactorOverallResults(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static f32 GetSatisfactionFactorPlayersHandling(u32 record) { return ReadField<f32>(Col(3), record); }
    static void SetSatisfactionFactorPlayersHandling(u32 record, f32 value) { WriteFloat(Col(3), record, value); }
    static f32 GetSatisfactionFactorSupporterHandling(u32 record) { return ReadField<f32>(Col(4), record); }
    static void SetSatisfactionFactorSupporterHandling(u32 record, f32 value) { WriteFloat(Col(4), record, value); }
    static f32 GetSatisfactionFactorPressHandling(u32 record) { return ReadField<f32>(Col(5), record); }
    static void SetSatisfactionFactorPressHandling(u32 record, f32 value) { WriteFloat(Col(5), record, value); }
    static f32 GetSatisfactionFactorPresidentHandling(u32 record) { return ReadField<f32>(Col(6), record); }
    static void SetSatisfactionFactorPresidentHandling(u32 record, f32 value) { WriteFloat(Col(6), record, value); }
    static f32 GetSatisfactionFactorTactics(u32 record) { return ReadField<f32>(Col(7), record); }
    static void SetSatisfactionFactorTactics(u32 record, f32 value) { WriteFloat(Col(7), record, value); }
    static f32 GetSatisfactionFactorAchievements(u32 record) { return ReadField<f32>(Col(8), record); }
    static void SetSatisfactionFactorAchievements(u32 record, f32 value) { WriteFloat(Col(8), record, value); }

    static constexpr u32 COLUMN_PERSON = 0;
    static constexpr u32 COLUMN_TEAM_ABSOLUTE_VALUE = 1;
    static constexpr u32 COLUMN_SATISFACTION_FACTOR_OVERALL_RESULTS = 2;
    static constexpr u32 COLUMN_SATISFACTION_FACTOR_PLAYERS_HANDLING = 3;
    static constexpr u32 COLUMN_SATISFACTION_FACTOR_SUPPORTER_HANDLING = 4;
    static constexpr u32 COLUMN_SATISFACTION_FACTOR_PRESS_HANDLING = 5;
    static constexpr u32 COLUMN_SATISFACTION_FACTOR_PRESIDENT_HANDLING = 6;
    static constexpr u32 COLUMN_SATISFACTION_FACTOR_TACTICS = 7;
    static constexpr u32 COLUMN_SATISFACTION_FACTOR_ACHIEVEMENTS = 8;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }

    static void SelectByPerson(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static u32 CountByPerson(const ZrDbRowRef& value) { return CountEqualIn(GetBound(), 0, ZrDataKey::Row(value)); }
    static u32 DeleteByPerson(const ZrDbRowRef& value) { return DeleteEqualIn(GetBound(), 0, ZrDataKey::Row(value)); }
};

class ZrCalendarMatchesDataTable : public ZrDataTableOf<ZrCalendarMatchesDataTable, 27>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetCalendar(u32 record) { return ReadRow(Col(0), record); }
    static void SetCalendar(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDate GetDate(u32 record) { return ReadDate(Col(1), record); }
    static void SetDate(u32 record, const ZrDate& value) { WriteDate(Col(1), record, value); }
    static u8 GetDay(u32 record) { return ReadField<u8>(Col(2), record); }
    static void SetDay(u32 record, u8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetSquadHome(u32 record) { return ReadRow(Col(3), record); }
    static void SetSquadHome(u32 record, const ZrDbRowRef& value) { WriteRow(Col(3), record, value); }
    static ZrDbRowRef GetSquadAway(u32 record) { return ReadRow(Col(4), record); }
    static void SetSquadAway(u32 record, const ZrDbRowRef& value) { WriteRow(Col(4), record, value); }
    static u8 GetHomeScore(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetHomeScore(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u8 GetAwayScore(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetAwayScore(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static u8 GetHomePenalty(u32 record) { return ReadField<u8>(Col(7), record); }
    static void SetHomePenalty(u32 record, u8 value) { WriteUint(Col(7), record, static_cast<u64>(value)); }
    static u8 GetAwayPenalty(u32 record) { return ReadField<u8>(Col(8), record); }
    static void SetAwayPenalty(u32 record, u8 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }
    static bool GetCouldGoToExtraTime(u32 record) { return ReadField<u8>(Col(9), record) != 0; }
    static void SetCouldGoToExtraTime(u32 record, bool value) { WriteUint(Col(9), record, value ? 1 : 0); }
    static u8 GetLeg(u32 record) { return ReadField<u8>(Col(10), record); }
    static void SetLeg(u32 record, u8 value) { WriteUint(Col(10), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetOtherLeg(u32 record) { return ReadRow(Col(11), record); }
    static void SetOtherLeg(u32 record, const ZrDbRowRef& value) { WriteRow(Col(11), record, value); }
    static ZrDbRowRef GetGroup(u32 record) { return ReadRow(Col(12), record); }
    static void SetGroup(u32 record, const ZrDbRowRef& value) { WriteRow(Col(12), record, value); }
    static u8 GetMatchType(u32 record) { return ReadField<u8>(Col(13), record); }
    static void SetMatchType(u32 record, u8 value) { WriteUint(Col(13), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_CALENDAR = 0;
    static constexpr u32 COLUMN_DATE = 1;
    static constexpr u32 COLUMN_DAY = 2;
    static constexpr u32 COLUMN_SQUAD_HOME = 3;
    static constexpr u32 COLUMN_SQUAD_AWAY = 4;
    static constexpr u32 COLUMN_HOME_SCORE = 5;
    static constexpr u32 COLUMN_AWAY_SCORE = 6;
    static constexpr u32 COLUMN_HOME_PENALTY = 7;
    static constexpr u32 COLUMN_AWAY_PENALTY = 8;
    static constexpr u32 COLUMN_COULD_GO_TO_EXTRA_TIME = 9;
    static constexpr u32 COLUMN_LEG = 10;
    static constexpr u32 COLUMN_OTHER_LEG = 11;
    static constexpr u32 COLUMN_GROUP = 12;
    static constexpr u32 COLUMN_MATCH_TYPE = 13;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }

    static void SelectByCalendar(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static u32 DeleteByCalendar(const ZrDbRowRef& value) { return DeleteEqualIn(GetBound(), 0, ZrDataKey::Row(value)); }
};

class ZrCalendarsDataTable : public ZrDataTableOf<ZrCalendarsDataTable, 28>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetYear(u32 record) { return ReadYear(Col(0), record); }
    static void SetYear(u32 record, u32 value) { WriteYear(Col(0), record, value); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(1), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }

    static constexpr u32 COLUMN_YEAR = 0;
    static constexpr u32 COLUMN_DIVISION = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }

    static u32 CountByDivision(const ZrDbRowRef& value) { return CountEqualIn(GetBound(), 1, ZrDataKey::Row(value)); }
};

class ZrSquadsGroupsDataTable : public ZrDataTableOf<ZrSquadsGroupsDataTable, 29>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetYear(u32 record) { return ReadYear(Col(0), record); }
    static void SetYear(u32 record, u32 value) { WriteYear(Col(0), record, value); }
    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(1), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static ZrDbRowRef GetGroup(u32 record) { return ReadRow(Col(2), record); }
    static void SetGroup(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static u8 GetPoint(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetPoint(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetWin(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetWin(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u8 GetLose(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetLose(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u8 GetDraw(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetDraw(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static u8 GetGoalsTaken(u32 record) { return ReadField<u8>(Col(7), record); }
    static void SetGoalsTaken(u32 record, u8 value) { WriteUint(Col(7), record, static_cast<u64>(value)); }
    static u8 GetGoalsScored(u32 record) { return ReadField<u8>(Col(8), record); }
    static void SetGoalsScored(u32 record, u8 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }
    static f32 GetLastPerformance(u32 record) { return ReadField<f32>(Col(9), record); }
    static void SetLastPerformance(u32 record, f32 value) { WriteFloat(Col(9), record, value); }
    static f32 GetAveragePerformance(u32 record) { return ReadField<f32>(Col(10), record); }
    static void SetAveragePerformance(u32 record, f32 value) { WriteFloat(Col(10), record, value); }

    static constexpr u32 COLUMN_YEAR = 0;
    static constexpr u32 COLUMN_SQUAD = 1;
    static constexpr u32 COLUMN_GROUP = 2;
    static constexpr u32 COLUMN_POINT = 3;
    static constexpr u32 COLUMN_WIN = 4;
    static constexpr u32 COLUMN_LOSE = 5;
    static constexpr u32 COLUMN_DRAW = 6;
    static constexpr u32 COLUMN_GOALS_TAKEN = 7;
    static constexpr u32 COLUMN_GOALS_SCORED = 8;
    static constexpr u32 COLUMN_LAST_PERFORMANCE = 9;
    static constexpr u32 COLUMN_AVERAGE_PERFORMANCE = 10;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }

    static void SelectBySquad(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 1, ZrDataKey::Row(value), rows);
    }
};

class ZrPlayersHistoryDataTable : public ZrDataTableOf<ZrPlayersHistoryDataTable, 30>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(1), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(2), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static u32 GetYear(u32 record) { return ReadYear(Col(3), record); }
    static void SetYear(u32 record, u32 value) { WriteYear(Col(3), record, value); }
    static i8 GetBought(u32 record) { return ReadField<i8>(Col(4), record); }
    static void SetBought(u32 record, i8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u8 GetTotCaps(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetTotCaps(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u8 GetTotAssists(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetTotAssists(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static u8 GetTotGoals(u32 record) { return ReadField<u8>(Col(7), record); }
    static void SetTotGoals(u32 record, u8 value) { WriteUint(Col(7), record, static_cast<u64>(value)); }
    static u8 GetTotYellowCards(u32 record) { return ReadField<u8>(Col(8), record); }
    static void SetTotYellowCards(u32 record, u8 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }
    static u8 GetTotRedCards(u32 record) { return ReadField<u8>(Col(9), record); }
    static void SetTotRedCards(u32 record, u8 value) { WriteUint(Col(9), record, static_cast<u64>(value)); }
    static u8 GetTotInjuries(u32 record) { return ReadField<u8>(Col(10), record); }
    static void SetTotInjuries(u32 record, u8 value) { WriteUint(Col(10), record, static_cast<u64>(value)); }
    static u16 GetTotMinInMatch(u32 record) { return ReadField<u16>(Col(11), record); }
    static void SetTotMinInMatch(u32 record, u16 value) { WriteUint(Col(11), record, static_cast<u64>(value)); }
    static u8 GetDaysToSkip(u32 record) { return ReadField<u8>(Col(12), record); }
    static void SetDaysToSkip(u32 record, u8 value) { WriteUint(Col(12), record, static_cast<u64>(value)); }
    static f32 GetRating(u32 record) { return ReadField<f32>(Col(13), record); }
    static void SetRating(u32 record, f32 value) { WriteFloat(Col(13), record, value); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_DIVISION = 1;
    static constexpr u32 COLUMN_SQUAD = 2;
    static constexpr u32 COLUMN_YEAR = 3;
    static constexpr u32 COLUMN_BOUGHT = 4;
    static constexpr u32 COLUMN_TOT_CAPS = 5;
    static constexpr u32 COLUMN_TOT_ASSISTS = 6;
    static constexpr u32 COLUMN_TOT_GOALS = 7;
    static constexpr u32 COLUMN_TOT_YELLOW_CARDS = 8;
    static constexpr u32 COLUMN_TOT_RED_CARDS = 9;
    static constexpr u32 COLUMN_TOT_INJURIES = 10;
    static constexpr u32 COLUMN_TOT_MIN_IN_MATCH = 11;
    static constexpr u32 COLUMN_DAYS_TO_SKIP = 12;
    static constexpr u32 COLUMN_RATING = 13;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }

    // The row of (player, division, squad, year), made with those four values when none exists; null when the table
    // cannot grow.
    static ZrDbRowRef FindOrCreate(const ZrDbRowRef& player, const ZrDbRowRef& division, const ZrDbRowRef& squad,
                                   u32 year);
    // How many times FindOrCreate searched the table (diagnostics: the player's cache saves these).
    static u32 GetLookupCount();
};

class ZrTransferPlayerDataTable : public ZrDataTableOf<ZrTransferPlayerDataTable, 31>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetFrom(u32 record) { return ReadRow(Col(1), record); }
    static void SetFrom(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static ZrDbRowRef GetTo(u32 record) { return ReadRow(Col(2), record); }
    static void SetTo(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static u32 GetYear(u32 record) { return ReadYear(Col(3), record); }
    static void SetYear(u32 record, u32 value) { WriteYear(Col(3), record, value); }
    static i8 GetType(u32 record) { return ReadField<i8>(Col(4), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_FROM = 1;
    static constexpr u32 COLUMN_TO = 2;
    static constexpr u32 COLUMN_YEAR = 3;
    static constexpr u32 COLUMN_TYPE = 4;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }

    static void SelectByPlayer(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static u32 DeleteByYear(u32 value) { return DeleteEqualIn(GetBound(), 3, ZrDataKey::Year(value)); }
};

class ZrInBuyPlayerDataTable : public ZrDataTableOf<ZrInBuyPlayerDataTable, 32>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(1), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static i8 GetType(u32 record) { return ReadField<i8>(Col(2), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_SQUAD = 1;
    static constexpr u32 COLUMN_TYPE = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrOnSellPlayerDataTable : public ZrDataTableOf<ZrOnSellPlayerDataTable, 33>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static i8 GetType(u32 record) { return ReadField<i8>(Col(1), record); }
    static void SetType(u32 record, i8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_TYPE = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }

    static void SelectByPlayer(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static u32 DeleteByPlayer(const ZrDbRowRef& value) { return DeleteEqualIn(GetBound(), 0, ZrDataKey::Row(value)); }
};

class ZrRetiredPlayerDataTable : public ZrDataTableOf<ZrRetiredPlayerDataTable, 34>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDate GetRetirementDate(u32 record) { return ReadDate(Col(1), record); }
    static void SetRetirementDate(u32 record, const ZrDate& value) { WriteDate(Col(1), record, value); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_RETIREMENT_DATE = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
};

class ZrCoachesSurnamesDataTable : public ZrDataTableOf<ZrCoachesSurnamesDataTable, 35>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(1), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u16 GetCount(u32 record) { return ReadField<u16>(Col(2), record); }
    static void SetCount(u32 record, u16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_NATION = 1;
    static constexpr u32 COLUMN_COUNT = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrCoachesNamesDataTable : public ZrDataTableOf<ZrCoachesNamesDataTable, 36>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(1), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u16 GetCount(u32 record) { return ReadField<u16>(Col(2), record); }
    static void SetCount(u32 record, u16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_NATION = 1;
    static constexpr u32 COLUMN_COUNT = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrCoachesDataTable : public ZrDataTableOf<ZrCoachesDataTable, 37>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetFirstName(u32 record) { return ReadText16(Col(0), record); }
    static void SetFirstName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString16 GetSurname(u32 record) { return ReadText16(Col(1), record); }
    static void SetSurname(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }

    static constexpr u32 COLUMN_FIRST_NAME = 0;
    static constexpr u32 COLUMN_SURNAME = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
};

class ZrRefereesSurnamesDataTable : public ZrDataTableOf<ZrRefereesSurnamesDataTable, 38>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(1), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u16 GetCount(u32 record) { return ReadField<u16>(Col(2), record); }
    static void SetCount(u32 record, u16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_NATION = 1;
    static constexpr u32 COLUMN_COUNT = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrRefereesNamesDataTable : public ZrDataTableOf<ZrRefereesNamesDataTable, 39>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(1), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u16 GetCount(u32 record) { return ReadField<u16>(Col(2), record); }
    static void SetCount(u32 record, u16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_NATION = 1;
    static constexpr u32 COLUMN_COUNT = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrRefereesDataTable : public ZrDataTableOf<ZrRefereesDataTable, 40>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetFirstName(u32 record) { return ReadText16(Col(0), record); }
    static void SetFirstName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString16 GetSurname(u32 record) { return ReadText16(Col(1), record); }
    static void SetSurname(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }
    static ZrDbRowRef GetNationality(u32 record) { return ReadRow(Col(2), record); }
    static void SetNationality(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(3), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(3), record, value); }

    static constexpr u32 COLUMN_FIRST_NAME = 0;
    static constexpr u32 COLUMN_SURNAME = 1;
    static constexpr u32 COLUMN_NATIONALITY = 2;
    static constexpr u32 COLUMN_DIVISION = 3;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }

    static void SelectByDivision(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 3, ZrDataKey::Row(value), rows);
    }
    static void SelectByNationality(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 2, ZrDataKey::Row(value), rows);
    }
};

class ZrFakeNamesDataTable : public ZrDataTableOf<ZrFakeNamesDataTable, 41>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString16 GetSurname(u32 record) { return ReadText16(Col(1), record); }
    static void SetSurname(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_SURNAME = 1;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
};

class ZrPlayersSurnamesDataTable : public ZrDataTableOf<ZrPlayersSurnamesDataTable, 42>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(1), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u16 GetCount(u32 record) { return ReadField<u16>(Col(2), record); }
    static void SetCount(u32 record, u16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_NATION = 1;
    static constexpr u32 COLUMN_COUNT = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrPlayersNamesDataTable : public ZrDataTableOf<ZrPlayersNamesDataTable, 43>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(1), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u16 GetCount(u32 record) { return ReadField<u16>(Col(2), record); }
    static void SetCount(u32 record, u16 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_NATION = 1;
    static constexpr u32 COLUMN_COUNT = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrUserPlayersDataTable : public ZrDataTableOf<ZrUserPlayersDataTable, 44>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetPlayer(u32 record) { return ReadRow(Col(0), record); }
    static void SetPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static f32 GetAbsoluteValue(u32 record) { return ReadField<f32>(Col(1), record); }
    static void SetAbsoluteValue(u32 record, f32 value) { WriteFloat(Col(1), record, value); }
    static f32 GetRelativeValue(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetRelativeValue(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static f32 GetTrainerRulesSeverity(u32 record) { return ReadField<f32>(Col(3), record); }
    static void SetTrainerRulesSeverity(u32 record, f32 value) { WriteFloat(Col(3), record, value); }
    static f32 GetTrainerRulesCoherence(u32 record) { return ReadField<f32>(Col(4), record); }
    static void SetTrainerRulesCoherence(u32 record, f32 value) { WriteFloat(Col(4), record, value); }
    static i8 GetTrainerPromisedSeverity(u32 record) { return ReadField<i8>(Col(5), record); }
    static void SetTrainerPromisedSeverity(u32 record, i8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static i8 GetTrainerPromisedCoherence(u32 record) { return ReadField<i8>(Col(6), record); }
    static void SetTrainerPromisedCoherence(u32 record, i8 value)
    {
        WriteUint(Col(6), record, static_cast<u64>(value));
    }
    static f32 GetTrainerKeepPromises(u32 record) { return ReadField<f32>(Col(7), record); }
    static void SetTrainerKeepPromises(u32 record, f32 value) { WriteFloat(Col(7), record, value); }
    static f32 GetTrainerChangePromises(u32 record) { return ReadField<f32>(Col(8), record); }
    static void SetTrainerChangePromises(u32 record, f32 value) { WriteFloat(Col(8), record, value); }
    static f32 GetTrainerTalk(u32 record) { return ReadField<f32>(Col(9), record); }
    static void SetTrainerTalk(u32 record, f32 value) { WriteFloat(Col(9), record, value); }
    static f32 GetTrainerEnforceRules(u32 record) { return ReadField<f32>(Col(10), record); }
    static void SetTrainerEnforceRules(u32 record, f32 value) { WriteFloat(Col(10), record, value); }
    static f32 GetTrainerTrainIntensity(u32 record) { return ReadField<f32>(Col(11), record); }
    static void SetTrainerTrainIntensity(u32 record, f32 value) { WriteFloat(Col(11), record, value); }
    static f32 GetTrainerTrainVariability(u32 record) { return ReadField<f32>(Col(12), record); }
    static void SetTrainerTrainVariability(u32 record, f32 value) { WriteFloat(Col(12), record, value); }
    static f32 GetTrainerTrainCondition(u32 record) { return ReadField<f32>(Col(13), record); }
    static void SetTrainerTrainCondition(u32 record, f32 value) { WriteFloat(Col(13), record, value); }
    static i8 GetTrainerPromisedTrainIntensity(u32 record) { return ReadField<i8>(Col(14), record); }
    static void SetTrainerPromisedTrainIntensity(u32 record, i8 value)
    {
        WriteUint(Col(14), record, static_cast<u64>(value));
    }
    static i8 GetTrainerPromisedTrainVariability(u32 record) { return ReadField<i8>(Col(15), record); }
    static void SetTrainerPromisedTrainVariability(u32 record, i8 value)
    {
        WriteUint(Col(15), record, static_cast<u64>(value));
    }
    static i8 GetTrainerPromisedTrainCondition(u32 record) { return ReadField<i8>(Col(16), record); }
    static void SetTrainerPromisedTrainCondition(u32 record, i8 value)
    {
        WriteUint(Col(16), record, static_cast<u64>(value));
    }
    static f32 GetBehaviorShortMatch(u32 record) { return ReadField<f32>(Col(17), record); }
    static void SetBehaviorShortMatch(u32 record, f32 value) { WriteFloat(Col(17), record, value); }
    static f32 GetBehaviorShortOther(u32 record) { return ReadField<f32>(Col(18), record); }
    static void SetBehaviorShortOther(u32 record, f32 value) { WriteFloat(Col(18), record, value); }
    static f32 GetBehaviorLongMatch(u32 record) { return ReadField<f32>(Col(19), record); }
    static void SetBehaviorLongMatch(u32 record, f32 value) { WriteFloat(Col(19), record, value); }
    static f32 GetBehaviorLongOther(u32 record) { return ReadField<f32>(Col(20), record); }
    static void SetBehaviorLongOther(u32 record, f32 value) { WriteFloat(Col(20), record, value); }
    static f32 GetFactTeamShortMatch(u32 record) { return ReadField<f32>(Col(21), record); }
    static void SetFactTeamShortMatch(u32 record, f32 value) { WriteFloat(Col(21), record, value); }
    static f32 GetFactShortMatch(u32 record) { return ReadField<f32>(Col(22), record); }
    static void SetFactShortMatch(u32 record, f32 value) { WriteFloat(Col(22), record, value); }
    static f32 GetFactLongMatch(u32 record) { return ReadField<f32>(Col(23), record); }
    static void SetFactLongMatch(u32 record, f32 value) { WriteFloat(Col(23), record, value); }
    static f32 GetLoveTribuneSupporters(u32 record) { return ReadField<f32>(Col(24), record); }
    static void SetLoveTribuneSupporters(u32 record, f32 value) { WriteFloat(Col(24), record, value); }
    static f32 GetLoveFamilySupporters(u32 record) { return ReadField<f32>(Col(25), record); }
    static void SetLoveFamilySupporters(u32 record, f32 value) { WriteFloat(Col(25), record, value); }
    static f32 GetLoveHardcoreSupporters(u32 record) { return ReadField<f32>(Col(26), record); }
    static void SetLoveHardcoreSupporters(u32 record, f32 value) { WriteFloat(Col(26), record, value); }
    static f32 GetTrainerFeedbackShortMatch(u32 record) { return ReadField<f32>(Col(27), record); }
    static void SetTrainerFeedbackShortMatch(u32 record, f32 value) { WriteFloat(Col(27), record, value); }
    static f32 GetTrainerFeedbackShortOther(u32 record) { return ReadField<f32>(Col(28), record); }
    static void SetTrainerFeedbackShortOther(u32 record, f32 value) { WriteFloat(Col(28), record, value); }
    static f32 GetTrainerFeedbackLongMatch(u32 record) { return ReadField<f32>(Col(29), record); }
    static void SetTrainerFeedbackLongMatch(u32 record, f32 value) { WriteFloat(Col(29), record, value); }
    static f32 GetTrainerFeedbackLongOther(u32 record) { return ReadField<f32>(Col(30), record); }
    static void SetTrainerFeedbackLongOther(u32 record, f32 value) { WriteFloat(Col(30), record, value); }
    static f32 GetTrainerPromiseShortMatch(u32 record) { return ReadField<f32>(Col(31), record); }
    static void SetTrainerPromiseShortMatch(u32 record, f32 value) { WriteFloat(Col(31), record, value); }
    static f32 GetTrainerPromiseShortOther(u32 record) { return ReadField<f32>(Col(32), record); }
    static void SetTrainerPromiseShortOther(u32 record, f32 value) { WriteFloat(Col(32), record, value); }
    static f32 GetTrainerPromiseLongMatch(u32 record) { return ReadField<f32>(Col(33), record); }
    static void SetTrainerPromiseLongMatch(u32 record, f32 value) { WriteFloat(Col(33), record, value); }
    static f32 GetTrainerPromiseLongOther(u32 record) { return ReadField<f32>(Col(34), record); }
    static void SetTrainerPromiseLongOther(u32 record, f32 value) { WriteFloat(Col(34), record, value); }
    static f32 GetNeedsShort(u32 record) { return ReadField<f32>(Col(35), record); }
    static void SetNeedsShort(u32 record, f32 value) { WriteFloat(Col(35), record, value); }
    static f32 GetNeedsLong(u32 record) { return ReadField<f32>(Col(36), record); }
    static void SetNeedsLong(u32 record, f32 value) { WriteFloat(Col(36), record, value); }
    static f32 GetPunishmentShort(u32 record) { return ReadField<f32>(Col(37), record); }
    static void SetPunishmentShort(u32 record, f32 value) { WriteFloat(Col(37), record, value); }
    static f32 GetPunishmentLong(u32 record) { return ReadField<f32>(Col(38), record); }
    static void SetPunishmentLong(u32 record, f32 value) { WriteFloat(Col(38), record, value); }
    static f32 GetTacticsShort(u32 record) { return ReadField<f32>(Col(39), record); }
    static void SetTacticsShort(u32 record, f32 value) { WriteFloat(Col(39), record, value); }
    static f32 GetTacticsLong(u32 record) { return ReadField<f32>(Col(40), record); }
    static void SetTacticsLong(u32 record, f32 value) { WriteFloat(Col(40), record, value); }
    static f32 GetLeading(u32 record) { return ReadField<f32>(Col(41), record); }
    static void SetLeading(u32 record, f32 value) { WriteFloat(Col(41), record, value); }
    static i8 GetBadBehaviorActivity(u32 record) { return ReadField<i8>(Col(42), record); }
    static void SetBadBehaviorActivity(u32 record, i8 value) { WriteUint(Col(42), record, static_cast<u64>(value)); }
    static i8 GetBadBehaviorType(u32 record) { return ReadField<i8>(Col(43), record); }
    static void SetBadBehaviorType(u32 record, i8 value) { WriteUint(Col(43), record, static_cast<u64>(value)); }
    static f32 GetBadBehaviorEntity(u32 record) { return ReadField<f32>(Col(44), record); }
    static void SetBadBehaviorEntity(u32 record, f32 value) { WriteFloat(Col(44), record, value); }
    static i8 GetGlobalMark(u32 record) { return ReadField<i8>(Col(45), record); }
    static void SetGlobalMark(u32 record, i8 value) { WriteUint(Col(45), record, static_cast<u64>(value)); }
    static f32 GetOverallOtherBehavior(u32 record) { return ReadField<f32>(Col(46), record); }
    static void SetOverallOtherBehavior(u32 record, f32 value) { WriteFloat(Col(46), record, value); }
    static f32 GetEnergy(u32 record) { return ReadField<f32>(Col(47), record); }
    static void SetEnergy(u32 record, f32 value) { WriteFloat(Col(47), record, value); }
    static f32 GetSpeedOffset(u32 record) { return ReadField<f32>(Col(48), record); }
    static void SetSpeedOffset(u32 record, f32 value) { WriteFloat(Col(48), record, value); }
    static f32 GetStaminaOffset(u32 record) { return ReadField<f32>(Col(49), record); }
    static void SetStaminaOffset(u32 record, f32 value) { WriteFloat(Col(49), record, value); }
    static f32 GetAerialAbilityOffset(u32 record) { return ReadField<f32>(Col(50), record); }
    static void SetAerialAbilityOffset(u32 record, f32 value) { WriteFloat(Col(50), record, value); }
    static f32 GetStrengthOffset(u32 record) { return ReadField<f32>(Col(51), record); }
    static void SetStrengthOffset(u32 record, f32 value) { WriteFloat(Col(51), record, value); }
    static f32 GetIntegrityOffset(u32 record) { return ReadField<f32>(Col(52), record); }
    static void SetIntegrityOffset(u32 record, f32 value) { WriteFloat(Col(52), record, value); }
    static f32 GetHandlingOffset(u32 record) { return ReadField<f32>(Col(53), record); }
    static void SetHandlingOffset(u32 record, f32 value) { WriteFloat(Col(53), record, value); }
    static f32 GetFinishingOffset(u32 record) { return ReadField<f32>(Col(54), record); }
    static void SetFinishingOffset(u32 record, f32 value) { WriteFloat(Col(54), record, value); }
    static f32 GetFreeKicksOffset(u32 record) { return ReadField<f32>(Col(55), record); }
    static void SetFreeKicksOffset(u32 record, f32 value) { WriteFloat(Col(55), record, value); }
    static f32 GetPassingOffset(u32 record) { return ReadField<f32>(Col(56), record); }
    static void SetPassingOffset(u32 record, f32 value) { WriteFloat(Col(56), record, value); }
    static f32 GetMarkingOffset(u32 record) { return ReadField<f32>(Col(57), record); }
    static void SetMarkingOffset(u32 record, f32 value) { WriteFloat(Col(57), record, value); }
    static f32 GetDribblingOffset(u32 record) { return ReadField<f32>(Col(58), record); }
    static void SetDribblingOffset(u32 record, f32 value) { WriteFloat(Col(58), record, value); }
    static f32 GetPositioningOffset(u32 record) { return ReadField<f32>(Col(59), record); }
    static void SetPositioningOffset(u32 record, f32 value) { WriteFloat(Col(59), record, value); }
    static f32 GetCreativityOffset(u32 record) { return ReadField<f32>(Col(60), record); }
    static void SetCreativityOffset(u32 record, f32 value) { WriteFloat(Col(60), record, value); }
    static f32 GetLeadershipOffset(u32 record) { return ReadField<f32>(Col(61), record); }
    static void SetLeadershipOffset(u32 record, f32 value) { WriteFloat(Col(61), record, value); }
    static f32 GetDeterminationOffset(u32 record) { return ReadField<f32>(Col(62), record); }
    static void SetDeterminationOffset(u32 record, f32 value) { WriteFloat(Col(62), record, value); }
    static f32 GetTeamWorkOffset(u32 record) { return ReadField<f32>(Col(63), record); }
    static void SetTeamWorkOffset(u32 record, f32 value) { WriteFloat(Col(63), record, value); }
    static f32 GetViceFood(u32 record) { return ReadField<f32>(Col(64), record); }
    static void SetViceFood(u32 record, f32 value) { WriteFloat(Col(64), record, value); }
    static f32 GetViceAlcohol(u32 record) { return ReadField<f32>(Col(65), record); }
    static void SetViceAlcohol(u32 record, f32 value) { WriteFloat(Col(65), record, value); }
    static f32 GetViceSex(u32 record) { return ReadField<f32>(Col(66), record); }
    static void SetViceSex(u32 record, f32 value) { WriteFloat(Col(66), record, value); }
    static f32 GetViceParty(u32 record) { return ReadField<f32>(Col(67), record); }
    static void SetViceParty(u32 record, f32 value) { WriteFloat(Col(67), record, value); }
    static f32 GetViceGambling(u32 record) { return ReadField<f32>(Col(68), record); }
    static void SetViceGambling(u32 record, f32 value) { WriteFloat(Col(68), record, value); }
    static f32 GetViceEgo(u32 record) { return ReadField<f32>(Col(69), record); }
    static void SetViceEgo(u32 record, f32 value) { WriteFloat(Col(69), record, value); }
    static i8 GetHasTrainLastDay(u32 record) { return ReadField<i8>(Col(70), record); }
    static void SetHasTrainLastDay(u32 record, i8 value) { WriteUint(Col(70), record, static_cast<u64>(value)); }
    static bool GetJustBoughtNotViewed(u32 record) { return ReadField<u8>(Col(71), record) != 0; }
    static void SetJustBoughtNotViewed(u32 record, bool value) { WriteUint(Col(71), record, value ? 1 : 0); }

    static constexpr u32 COLUMN_PLAYER = 0;
    static constexpr u32 COLUMN_ABSOLUTE_VALUE = 1;
    static constexpr u32 COLUMN_RELATIVE_VALUE = 2;
    static constexpr u32 COLUMN_TRAINER_RULES_SEVERITY = 3;
    static constexpr u32 COLUMN_TRAINER_RULES_COHERENCE = 4;
    static constexpr u32 COLUMN_TRAINER_PROMISED_SEVERITY = 5;
    static constexpr u32 COLUMN_TRAINER_PROMISED_COHERENCE = 6;
    static constexpr u32 COLUMN_TRAINER_KEEP_PROMISES = 7;
    static constexpr u32 COLUMN_TRAINER_CHANGE_PROMISES = 8;
    static constexpr u32 COLUMN_TRAINER_TALK = 9;
    static constexpr u32 COLUMN_TRAINER_ENFORCE_RULES = 10;
    static constexpr u32 COLUMN_TRAINER_TRAIN_INTENSITY = 11;
    static constexpr u32 COLUMN_TRAINER_TRAIN_VARIABILITY = 12;
    static constexpr u32 COLUMN_TRAINER_TRAIN_CONDITION = 13;
    static constexpr u32 COLUMN_TRAINER_PROMISED_TRAIN_INTENSITY = 14;
    static constexpr u32 COLUMN_TRAINER_PROMISED_TRAIN_VARIABILITY = 15;
    static constexpr u32 COLUMN_TRAINER_PROMISED_TRAIN_CONDITION = 16;
    static constexpr u32 COLUMN_BEHAVIOR_SHORT_MATCH = 17;
    static constexpr u32 COLUMN_BEHAVIOR_SHORT_OTHER = 18;
    static constexpr u32 COLUMN_BEHAVIOR_LONG_MATCH = 19;
    static constexpr u32 COLUMN_BEHAVIOR_LONG_OTHER = 20;
    static constexpr u32 COLUMN_FACT_TEAM_SHORT_MATCH = 21;
    static constexpr u32 COLUMN_FACT_SHORT_MATCH = 22;
    static constexpr u32 COLUMN_FACT_LONG_MATCH = 23;
    static constexpr u32 COLUMN_LOVE_TRIBUNE_SUPPORTERS = 24;
    static constexpr u32 COLUMN_LOVE_FAMILY_SUPPORTERS = 25;
    static constexpr u32 COLUMN_LOVE_HARDCORE_SUPPORTERS = 26;
    static constexpr u32 COLUMN_TRAINER_FEEDBACK_SHORT_MATCH = 27;
    static constexpr u32 COLUMN_TRAINER_FEEDBACK_SHORT_OTHER = 28;
    static constexpr u32 COLUMN_TRAINER_FEEDBACK_LONG_MATCH = 29;
    static constexpr u32 COLUMN_TRAINER_FEEDBACK_LONG_OTHER = 30;
    static constexpr u32 COLUMN_TRAINER_PROMISE_SHORT_MATCH = 31;
    static constexpr u32 COLUMN_TRAINER_PROMISE_SHORT_OTHER = 32;
    static constexpr u32 COLUMN_TRAINER_PROMISE_LONG_MATCH = 33;
    static constexpr u32 COLUMN_TRAINER_PROMISE_LONG_OTHER = 34;
    static constexpr u32 COLUMN_NEEDS_SHORT = 35;
    static constexpr u32 COLUMN_NEEDS_LONG = 36;
    static constexpr u32 COLUMN_PUNISHMENT_SHORT = 37;
    static constexpr u32 COLUMN_PUNISHMENT_LONG = 38;
    static constexpr u32 COLUMN_TACTICS_SHORT = 39;
    static constexpr u32 COLUMN_TACTICS_LONG = 40;
    static constexpr u32 COLUMN_LEADING = 41;
    static constexpr u32 COLUMN_BAD_BEHAVIOR_ACTIVITY = 42;
    static constexpr u32 COLUMN_BAD_BEHAVIOR_TYPE = 43;
    static constexpr u32 COLUMN_BAD_BEHAVIOR_ENTITY = 44;
    static constexpr u32 COLUMN_GLOBAL_MARK = 45;
    static constexpr u32 COLUMN_OVERALL_OTHER_BEHAVIOR = 46;
    static constexpr u32 COLUMN_ENERGY = 47;
    static constexpr u32 COLUMN_SPEED_OFFSET = 48;
    static constexpr u32 COLUMN_STAMINA_OFFSET = 49;
    static constexpr u32 COLUMN_AERIAL_ABILITY_OFFSET = 50;
    static constexpr u32 COLUMN_STRENGTH_OFFSET = 51;
    static constexpr u32 COLUMN_INTEGRITY_OFFSET = 52;
    static constexpr u32 COLUMN_HANDLING_OFFSET = 53;
    static constexpr u32 COLUMN_FINISHING_OFFSET = 54;
    static constexpr u32 COLUMN_FREE_KICKS_OFFSET = 55;
    static constexpr u32 COLUMN_PASSING_OFFSET = 56;
    static constexpr u32 COLUMN_MARKING_OFFSET = 57;
    static constexpr u32 COLUMN_DRIBBLING_OFFSET = 58;
    static constexpr u32 COLUMN_POSITIONING_OFFSET = 59;
    static constexpr u32 COLUMN_CREATIVITY_OFFSET = 60;
    static constexpr u32 COLUMN_LEADERSHIP_OFFSET = 61;
    static constexpr u32 COLUMN_DETERMINATION_OFFSET = 62;
    static constexpr u32 COLUMN_TEAM_WORK_OFFSET = 63;
    static constexpr u32 COLUMN_VICE_FOOD = 64;
    static constexpr u32 COLUMN_VICE_ALCOHOL = 65;
    static constexpr u32 COLUMN_VICE_SEX = 66;
    static constexpr u32 COLUMN_VICE_PARTY = 67;
    static constexpr u32 COLUMN_VICE_GAMBLING = 68;
    static constexpr u32 COLUMN_VICE_EGO = 69;
    static constexpr u32 COLUMN_HAS_TRAIN_LAST_DAY = 70;
    static constexpr u32 COLUMN_JUST_BOUGHT_NOT_VIEWED = 71;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }
    static ZrDbColumn* GetColumn14() { return Col(14); }
    static ZrDbColumn* GetColumn15() { return Col(15); }
    static ZrDbColumn* GetColumn16() { return Col(16); }
    static ZrDbColumn* GetColumn17() { return Col(17); }
    static ZrDbColumn* GetColumn18() { return Col(18); }
    static ZrDbColumn* GetColumn19() { return Col(19); }
    static ZrDbColumn* GetColumn20() { return Col(20); }
    static ZrDbColumn* GetColumn21() { return Col(21); }
    static ZrDbColumn* GetColumn22() { return Col(22); }
    static ZrDbColumn* GetColumn23() { return Col(23); }
    static ZrDbColumn* GetColumn24() { return Col(24); }
    static ZrDbColumn* GetColumn25() { return Col(25); }
    static ZrDbColumn* GetColumn26() { return Col(26); }
    static ZrDbColumn* GetColumn27() { return Col(27); }
    static ZrDbColumn* GetColumn28() { return Col(28); }
    static ZrDbColumn* GetColumn29() { return Col(29); }
    static ZrDbColumn* GetColumn30() { return Col(30); }
    static ZrDbColumn* GetColumn31() { return Col(31); }
    static ZrDbColumn* GetColumn32() { return Col(32); }
    static ZrDbColumn* GetColumn33() { return Col(33); }
    static ZrDbColumn* GetColumn34() { return Col(34); }
    static ZrDbColumn* GetColumn35() { return Col(35); }
    static ZrDbColumn* GetColumn36() { return Col(36); }
    static ZrDbColumn* GetColumn37() { return Col(37); }
    static ZrDbColumn* GetColumn38() { return Col(38); }
    static ZrDbColumn* GetColumn39() { return Col(39); }
    static ZrDbColumn* GetColumn40() { return Col(40); }
    static ZrDbColumn* GetColumn41() { return Col(41); }
    static ZrDbColumn* GetColumn42() { return Col(42); }
    static ZrDbColumn* GetColumn43() { return Col(43); }
    static ZrDbColumn* GetColumn44() { return Col(44); }
    static ZrDbColumn* GetColumn45() { return Col(45); }
    static ZrDbColumn* GetColumn46() { return Col(46); }
    static ZrDbColumn* GetColumn47() { return Col(47); }
    static ZrDbColumn* GetColumn48() { return Col(48); }
    static ZrDbColumn* GetColumn49() { return Col(49); }
    static ZrDbColumn* GetColumn50() { return Col(50); }
    static ZrDbColumn* GetColumn51() { return Col(51); }
    static ZrDbColumn* GetColumn52() { return Col(52); }
    static ZrDbColumn* GetColumn53() { return Col(53); }
    static ZrDbColumn* GetColumn54() { return Col(54); }
    static ZrDbColumn* GetColumn55() { return Col(55); }
    static ZrDbColumn* GetColumn56() { return Col(56); }
    static ZrDbColumn* GetColumn57() { return Col(57); }
    static ZrDbColumn* GetColumn58() { return Col(58); }
    static ZrDbColumn* GetColumn59() { return Col(59); }
    static ZrDbColumn* GetColumn60() { return Col(60); }
    static ZrDbColumn* GetColumn61() { return Col(61); }
    static ZrDbColumn* GetColumn62() { return Col(62); }
    static ZrDbColumn* GetColumn63() { return Col(63); }
    static ZrDbColumn* GetColumn64() { return Col(64); }
    static ZrDbColumn* GetColumn65() { return Col(65); }
    static ZrDbColumn* GetColumn66() { return Col(66); }
    static ZrDbColumn* GetColumn67() { return Col(67); }
    static ZrDbColumn* GetColumn68() { return Col(68); }
    static ZrDbColumn* GetColumn69() { return Col(69); }
    static ZrDbColumn* GetColumn70() { return Col(70); }
    static ZrDbColumn* GetColumn71() { return Col(71); }

    static u32 CountByPlayer(const ZrDbRowRef& value) { return CountEqualIn(GetBound(), 0, ZrDataKey::Row(value)); }
};

class ZrPersonsDataTable : public ZrDataTableOf<ZrPersonsDataTable, 45>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(0), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static i8 GetOpenness(u32 record) { return ReadField<i8>(Col(1), record); }
    static void SetOpenness(u32 record, i8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static i8 GetConscientiousness(u32 record) { return ReadField<i8>(Col(2), record); }
    static void SetConscientiousness(u32 record, i8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static i8 GetExtroversion(u32 record) { return ReadField<i8>(Col(3), record); }
    static void SetExtroversion(u32 record, i8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static i8 GetAgreeableness(u32 record) { return ReadField<i8>(Col(4), record); }
    static void SetAgreeableness(u32 record, i8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static i8 GetNeuroticism(u32 record) { return ReadField<i8>(Col(5), record); }
    static void SetNeuroticism(u32 record, i8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_SQUAD = 0;
    static constexpr u32 COLUMN_OPENNESS = 1;
    static constexpr u32 COLUMN_CONSCIENTIOUSNESS = 2;
    static constexpr u32 COLUMN_EXTROVERSION = 3;
    static constexpr u32 COLUMN_AGREEABLENESS = 4;
    static constexpr u32 COLUMN_NEUROTICISM = 5;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }

    static void SelectBySquad(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
};

class ZrSquadsTransfersDataTable : public ZrDataTableOf<ZrSquadsTransfersDataTable, 46>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(0), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetGroupFrom(u32 record) { return ReadRow(Col(1), record); }
    static void SetGroupFrom(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static ZrDbRowRef GetGroupTo(u32 record) { return ReadRow(Col(2), record); }
    static void SetGroupTo(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }

    static constexpr u32 COLUMN_SQUAD = 0;
    static constexpr u32 COLUMN_GROUP_FROM = 1;
    static constexpr u32 COLUMN_GROUP_TO = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrDivisionsSquadsDataTable : public ZrDataTableOf<ZrDivisionsSquadsDataTable, 47>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(0), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(1), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static bool GetActive(u32 record) { return ReadField<u8>(Col(2), record) != 0; }
    static void SetActive(u32 record, bool value) { WriteUint(Col(2), record, value ? 1 : 0); }

    static constexpr u32 COLUMN_SQUAD = 0;
    static constexpr u32 COLUMN_DIVISION = 1;
    static constexpr u32 COLUMN_ACTIVE = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }

    static void SelectBySquad(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Row(value), rows);
    }
    static void SelectByDivision(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 1, ZrDataKey::Row(value), rows);
    }
};

class ZrSquadsDataTable : public ZrDataTableOf<ZrSquadsDataTable, 48>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString16 GetShortName(u32 record) { return ReadText16(Col(1), record); }
    static void SetShortName(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }
    static u8 GetCurrentGroup(u32 record) { return ReadField<u8>(Col(2), record); }
    static void SetCurrentGroup(u32 record, u8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u32 GetCurrentFormationId(u32 record) { return ReadField<u32>(Col(3), record); }
    static void SetCurrentFormationId(u32 record, u32 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetTown(u32 record) { return ReadRow(Col(4), record); }
    static void SetTown(u32 record, const ZrDbRowRef& value) { WriteRow(Col(4), record, value); }
    static ZrString16 GetCoachName(u32 record) { return ReadText16(Col(5), record); }
    static void SetCoachName(u32 record, const ZrStringBase16& value) { WriteText16(Col(5), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(6), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(6), record, value); }
    static ZrDbRowRef GetStadium(u32 record) { return ReadRow(Col(7), record); }
    static void SetStadium(u32 record, const ZrDbRowRef& value) { WriteRow(Col(7), record, value); }
    static ZrDataBlock GetKit1(u32 record) { return ReadBlock(Col(8), record); }
    static void SetKit1(u32 record, const void* bytes, u32 count) { WriteBlock(Col(8), record, bytes, count); }
    static ZrDataBlock GetKit1G(u32 record) { return ReadBlock(Col(9), record); }
    static void SetKit1G(u32 record, const void* bytes, u32 count) { WriteBlock(Col(9), record, bytes, count); }
    static ZrDataBlock GetKit2(u32 record) { return ReadBlock(Col(10), record); }
    static void SetKit2(u32 record, const void* bytes, u32 count) { WriteBlock(Col(10), record, bytes, count); }
    static ZrDataBlock GetKit2G(u32 record) { return ReadBlock(Col(11), record); }
    static void SetKit2G(u32 record, const void* bytes, u32 count) { WriteBlock(Col(11), record, bytes, count); }
    static ZrDataBlock GetLogo(u32 record) { return ReadBlock(Col(12), record); }
    static void SetLogo(u32 record, const void* bytes, u32 count) { WriteBlock(Col(12), record, bytes, count); }
    static u16 GetSponsor(u32 record) { return ReadField<u16>(Col(13), record); }
    static void SetSponsor(u32 record, u16 value) { WriteUint(Col(13), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetCaptain(u32 record) { return ReadRow(Col(14), record); }
    static void SetCaptain(u32 record, const ZrDbRowRef& value) { WriteRow(Col(14), record, value); }
    static bool GetDataValidated(u32 record) { return ReadField<u8>(Col(15), record) != 0; }
    static void SetDataValidated(u32 record, bool value) { WriteUint(Col(15), record, value ? 1 : 0); }
    static f32 GetOverallValue(u32 record) { return ReadField<f32>(Col(16), record); }
    static void SetOverallValue(u32 record, f32 value) { WriteFloat(Col(16), record, value); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_SHORT_NAME = 1;
    static constexpr u32 COLUMN_CURRENT_GROUP = 2;
    static constexpr u32 COLUMN_CURRENT_FORMATION_ID = 3;
    static constexpr u32 COLUMN_TOWN = 4;
    static constexpr u32 COLUMN_COACH_NAME = 5;
    static constexpr u32 COLUMN_NATION = 6;
    static constexpr u32 COLUMN_STADIUM = 7;
    static constexpr u32 COLUMN_KIT1 = 8;
    static constexpr u32 COLUMN_KIT1_G = 9;
    static constexpr u32 COLUMN_KIT2 = 10;
    static constexpr u32 COLUMN_KIT2_G = 11;
    static constexpr u32 COLUMN_LOGO = 12;
    static constexpr u32 COLUMN_SPONSOR = 13;
    static constexpr u32 COLUMN_CAPTAIN = 14;
    static constexpr u32 COLUMN_DATA_VALIDATED = 15;
    static constexpr u32 COLUMN_OVERALL_VALUE = 16;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }
    static ZrDbColumn* GetColumn14() { return Col(14); }
    static ZrDbColumn* GetColumn15() { return Col(15); }
    static ZrDbColumn* GetColumn16() { return Col(16); }
};

class ZrPlayersDataTable : public ZrDataTableOf<ZrPlayersDataTable, 49>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u32 GetPlayerId(u32 record) { return ReadField<u32>(Col(0), record); }
    static void SetPlayerId(u32 record, u32 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetPerson(u32 record) { return ReadRow(Col(1), record); }
    static void SetPerson(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static ZrDbRowRef GetUserPlayer(u32 record) { return ReadRow(Col(2), record); }
    static void SetUserPlayer(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static ZrString16 GetFirstName(u32 record) { return ReadText16(Col(3), record); }
    static void SetFirstName(u32 record, const ZrStringBase16& value) { WriteText16(Col(3), record, value); }
    static ZrString16 GetSurname(u32 record) { return ReadText16(Col(4), record); }
    static void SetSurname(u32 record, const ZrStringBase16& value) { WriteText16(Col(4), record, value); }
    static ZrString16 GetNickName(u32 record) { return ReadText16(Col(5), record); }
    static void SetNickName(u32 record, const ZrStringBase16& value) { WriteText16(Col(5), record, value); }
    static ZrDbRowRef GetNationality(u32 record) { return ReadRow(Col(6), record); }
    static void SetNationality(u32 record, const ZrDbRowRef& value) { WriteRow(Col(6), record, value); }
    static ZrDbRowRef GetSquad(u32 record) { return ReadRow(Col(7), record); }
    static void SetSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(7), record, value); }
    static u32 GetSquadJoinYear(u32 record) { return ReadYear(Col(8), record); }
    static void SetSquadJoinYear(u32 record, u32 value) { WriteYear(Col(8), record, value); }
    static ZrDbRowRef GetOnLoanFromSquad(u32 record) { return ReadRow(Col(9), record); }
    static void SetOnLoanFromSquad(u32 record, const ZrDbRowRef& value) { WriteRow(Col(9), record, value); }
    static ZrDate GetBirthDate(u32 record) { return ReadDate(Col(10), record); }
    static void SetBirthDate(u32 record, const ZrDate& value) { WriteDate(Col(10), record, value); }
    static ZrDbRowRef GetBirthPlace(u32 record) { return ReadRow(Col(11), record); }
    static void SetBirthPlace(u32 record, const ZrDbRowRef& value) { WriteRow(Col(11), record, value); }
    static u8 GetHeight(u32 record) { return ReadField<u8>(Col(12), record); }
    static void SetHeight(u32 record, u8 value) { WriteUint(Col(12), record, static_cast<u64>(value)); }
    static u8 GetWeight(u32 record) { return ReadField<u8>(Col(13), record); }
    static void SetWeight(u32 record, u8 value) { WriteUint(Col(13), record, static_cast<u64>(value)); }
    static i8 GetPreferredFoot(u32 record) { return ReadField<i8>(Col(14), record); }
    static void SetPreferredFoot(u32 record, i8 value) { WriteUint(Col(14), record, static_cast<u64>(value)); }
    static i8 GetFirstRole(u32 record) { return ReadField<i8>(Col(15), record); }
    static void SetFirstRole(u32 record, i8 value) { WriteUint(Col(15), record, static_cast<u64>(value)); }
    static i8 GetSecondRole(u32 record) { return ReadField<i8>(Col(16), record); }
    static void SetSecondRole(u32 record, i8 value) { WriteUint(Col(16), record, static_cast<u64>(value)); }
    static i8 GetThirdRole(u32 record) { return ReadField<i8>(Col(17), record); }
    static void SetThirdRole(u32 record, i8 value) { WriteUint(Col(17), record, static_cast<u64>(value)); }
    static i8 GetFourthRole(u32 record) { return ReadField<i8>(Col(18), record); }
    static void SetFourthRole(u32 record, i8 value) { WriteUint(Col(18), record, static_cast<u64>(value)); }
    static i8 GetSpeed(u32 record) { return ReadField<i8>(Col(19), record); }
    static void SetSpeed(u32 record, i8 value) { WriteUint(Col(19), record, static_cast<u64>(value)); }
    static i8 GetStamina(u32 record) { return ReadField<i8>(Col(20), record); }
    static void SetStamina(u32 record, i8 value) { WriteUint(Col(20), record, static_cast<u64>(value)); }
    static i8 GetAerialAbility(u32 record) { return ReadField<i8>(Col(21), record); }
    static void SetAerialAbility(u32 record, i8 value) { WriteUint(Col(21), record, static_cast<u64>(value)); }
    static i8 GetStrength(u32 record) { return ReadField<i8>(Col(22), record); }
    static void SetStrength(u32 record, i8 value) { WriteUint(Col(22), record, static_cast<u64>(value)); }
    static i8 GetIntegrity(u32 record) { return ReadField<i8>(Col(23), record); }
    static void SetIntegrity(u32 record, i8 value) { WriteUint(Col(23), record, static_cast<u64>(value)); }
    static i8 GetHandling(u32 record) { return ReadField<i8>(Col(24), record); }
    static void SetHandling(u32 record, i8 value) { WriteUint(Col(24), record, static_cast<u64>(value)); }
    static i8 GetFinishing(u32 record) { return ReadField<i8>(Col(25), record); }
    static void SetFinishing(u32 record, i8 value) { WriteUint(Col(25), record, static_cast<u64>(value)); }
    static i8 GetFreeKicks(u32 record) { return ReadField<i8>(Col(26), record); }
    static void SetFreeKicks(u32 record, i8 value) { WriteUint(Col(26), record, static_cast<u64>(value)); }
    static i8 GetPassing(u32 record) { return ReadField<i8>(Col(27), record); }
    static void SetPassing(u32 record, i8 value) { WriteUint(Col(27), record, static_cast<u64>(value)); }
    static i8 GetMarking(u32 record) { return ReadField<i8>(Col(28), record); }
    static void SetMarking(u32 record, i8 value) { WriteUint(Col(28), record, static_cast<u64>(value)); }
    static i8 GetDribbling(u32 record) { return ReadField<i8>(Col(29), record); }
    static void SetDribbling(u32 record, i8 value) { WriteUint(Col(29), record, static_cast<u64>(value)); }
    static i8 GetPositioning(u32 record) { return ReadField<i8>(Col(30), record); }
    static void SetPositioning(u32 record, i8 value) { WriteUint(Col(30), record, static_cast<u64>(value)); }
    static i8 GetCreativity(u32 record) { return ReadField<i8>(Col(31), record); }
    static void SetCreativity(u32 record, i8 value) { WriteUint(Col(31), record, static_cast<u64>(value)); }
    static i8 GetLeadership(u32 record) { return ReadField<i8>(Col(32), record); }
    static void SetLeadership(u32 record, i8 value) { WriteUint(Col(32), record, static_cast<u64>(value)); }
    static i8 GetDetermination(u32 record) { return ReadField<i8>(Col(33), record); }
    static void SetDetermination(u32 record, i8 value) { WriteUint(Col(33), record, static_cast<u64>(value)); }
    static i8 GetTeamWork(u32 record) { return ReadField<i8>(Col(34), record); }
    static void SetTeamWork(u32 record, i8 value) { WriteUint(Col(34), record, static_cast<u64>(value)); }
    static u8 GetShirtNumber(u32 record) { return ReadField<u8>(Col(35), record); }
    static void SetShirtNumber(u32 record, u8 value) { WriteUint(Col(35), record, static_cast<u64>(value)); }
    static u8 GetInjuryDuration(u32 record) { return ReadField<u8>(Col(36), record); }
    static void SetInjuryDuration(u32 record, u8 value) { WriteUint(Col(36), record, static_cast<u64>(value)); }
    static u8 GetLastPerformance(u32 record) { return ReadField<u8>(Col(37), record); }
    static void SetLastPerformance(u32 record, u8 value) { WriteUint(Col(37), record, static_cast<u64>(value)); }
    static u8 GetOverallPerformance(u32 record) { return ReadField<u8>(Col(38), record); }
    static void SetOverallPerformance(u32 record, u8 value) { WriteUint(Col(38), record, static_cast<u64>(value)); }
    static u64 GetHeadData(u32 record) { return ReadField<u64>(Col(39), record); }
    static void SetHeadData(u32 record, u64 value) { WriteUint(Col(39), record, static_cast<u64>(value)); }
    static void* GetPlayerData(u32 record) { return ReadPointer(Col(40), record); }
    static void SetPlayerData(u32 record, void* value) { WritePointer(Col(40), record, value); }
    static u16 GetCaptainCount(u32 record) { return ReadField<u16>(Col(41), record); }
    static void SetCaptainCount(u32 record, u16 value) { WriteUint(Col(41), record, static_cast<u64>(value)); }
    static u8 GetFirstTrait(u32 record) { return ReadField<u8>(Col(42), record); }
    static void SetFirstTrait(u32 record, u8 value) { WriteUint(Col(42), record, static_cast<u64>(value)); }
    static u8 GetSecondTrait(u32 record) { return ReadField<u8>(Col(43), record); }
    static void SetSecondTrait(u32 record, u8 value) { WriteUint(Col(43), record, static_cast<u64>(value)); }
    static u8 GetThirdTrait(u32 record) { return ReadField<u8>(Col(44), record); }
    static void SetThirdTrait(u32 record, u8 value) { WriteUint(Col(44), record, static_cast<u64>(value)); }
    static u8 GetDiscoveredTraits(u32 record) { return ReadField<u8>(Col(45), record); }
    static void SetDiscoveredTraits(u32 record, u8 value) { WriteUint(Col(45), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_PLAYER_ID = 0;
    static constexpr u32 COLUMN_PERSON = 1;
    static constexpr u32 COLUMN_USER_PLAYER = 2;
    static constexpr u32 COLUMN_FIRST_NAME = 3;
    static constexpr u32 COLUMN_SURNAME = 4;
    static constexpr u32 COLUMN_NICK_NAME = 5;
    static constexpr u32 COLUMN_NATIONALITY = 6;
    static constexpr u32 COLUMN_SQUAD = 7;
    static constexpr u32 COLUMN_SQUAD_JOIN_YEAR = 8;
    static constexpr u32 COLUMN_ON_LOAN_FROM_SQUAD = 9;
    static constexpr u32 COLUMN_BIRTH_DATE = 10;
    static constexpr u32 COLUMN_BIRTH_PLACE = 11;
    static constexpr u32 COLUMN_HEIGHT = 12;
    static constexpr u32 COLUMN_WEIGHT = 13;
    static constexpr u32 COLUMN_PREFERRED_FOOT = 14;
    static constexpr u32 COLUMN_FIRST_ROLE = 15;
    static constexpr u32 COLUMN_SECOND_ROLE = 16;
    static constexpr u32 COLUMN_THIRD_ROLE = 17;
    static constexpr u32 COLUMN_FOURTH_ROLE = 18;
    static constexpr u32 COLUMN_SPEED = 19;
    static constexpr u32 COLUMN_STAMINA = 20;
    static constexpr u32 COLUMN_AERIAL_ABILITY = 21;
    static constexpr u32 COLUMN_STRENGTH = 22;
    static constexpr u32 COLUMN_INTEGRITY = 23;
    static constexpr u32 COLUMN_HANDLING = 24;
    static constexpr u32 COLUMN_FINISHING = 25;
    static constexpr u32 COLUMN_FREE_KICKS = 26;
    static constexpr u32 COLUMN_PASSING = 27;
    static constexpr u32 COLUMN_MARKING = 28;
    static constexpr u32 COLUMN_DRIBBLING = 29;
    static constexpr u32 COLUMN_POSITIONING = 30;
    static constexpr u32 COLUMN_CREATIVITY = 31;
    static constexpr u32 COLUMN_LEADERSHIP = 32;
    static constexpr u32 COLUMN_DETERMINATION = 33;
    static constexpr u32 COLUMN_TEAM_WORK = 34;
    static constexpr u32 COLUMN_SHIRT_NUMBER = 35;
    static constexpr u32 COLUMN_INJURY_DURATION = 36;
    static constexpr u32 COLUMN_LAST_PERFORMANCE = 37;
    static constexpr u32 COLUMN_OVERALL_PERFORMANCE = 38;
    static constexpr u32 COLUMN_HEAD_DATA = 39;
    static constexpr u32 COLUMN_PLAYER_DATA = 40;
    static constexpr u32 COLUMN_CAPTAIN_COUNT = 41;
    static constexpr u32 COLUMN_FIRST_TRAIT = 42;
    static constexpr u32 COLUMN_SECOND_TRAIT = 43;
    static constexpr u32 COLUMN_THIRD_TRAIT = 44;
    static constexpr u32 COLUMN_DISCOVERED_TRAITS = 45;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }
    static ZrDbColumn* GetColumn13() { return Col(13); }
    static ZrDbColumn* GetColumn14() { return Col(14); }
    static ZrDbColumn* GetColumn15() { return Col(15); }
    static ZrDbColumn* GetColumn16() { return Col(16); }
    static ZrDbColumn* GetColumn17() { return Col(17); }
    static ZrDbColumn* GetColumn18() { return Col(18); }
    static ZrDbColumn* GetColumn19() { return Col(19); }
    static ZrDbColumn* GetColumn20() { return Col(20); }
    static ZrDbColumn* GetColumn21() { return Col(21); }
    static ZrDbColumn* GetColumn22() { return Col(22); }
    static ZrDbColumn* GetColumn23() { return Col(23); }
    static ZrDbColumn* GetColumn24() { return Col(24); }
    static ZrDbColumn* GetColumn25() { return Col(25); }
    static ZrDbColumn* GetColumn26() { return Col(26); }
    static ZrDbColumn* GetColumn27() { return Col(27); }
    static ZrDbColumn* GetColumn28() { return Col(28); }
    static ZrDbColumn* GetColumn29() { return Col(29); }
    static ZrDbColumn* GetColumn30() { return Col(30); }
    static ZrDbColumn* GetColumn31() { return Col(31); }
    static ZrDbColumn* GetColumn32() { return Col(32); }
    static ZrDbColumn* GetColumn33() { return Col(33); }
    static ZrDbColumn* GetColumn34() { return Col(34); }
    static ZrDbColumn* GetColumn35() { return Col(35); }
    static ZrDbColumn* GetColumn36() { return Col(36); }
    static ZrDbColumn* GetColumn37() { return Col(37); }
    static ZrDbColumn* GetColumn38() { return Col(38); }
    static ZrDbColumn* GetColumn39() { return Col(39); }
    static ZrDbColumn* GetColumn40() { return Col(40); }
    static ZrDbColumn* GetColumn41() { return Col(41); }
    static ZrDbColumn* GetColumn42() { return Col(42); }
    static ZrDbColumn* GetColumn43() { return Col(43); }
    static ZrDbColumn* GetColumn44() { return Col(44); }
    static ZrDbColumn* GetColumn45() { return Col(45); }

    static void SelectBySquad(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 7, ZrDataKey::Row(value), rows);
    }
    static u32 CountBySquad(const ZrDbRowRef& value) { return CountEqualIn(GetBound(), 7, ZrDataKey::Row(value)); }
    static void SelectByPlayerId(u32 value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 0, ZrDataKey::Uint(static_cast<u64>(value)), rows);
    }
    static void SelectByPerson(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 1, ZrDataKey::Row(value), rows);
    }

    // The player's run-time object, made on first use and kept in pPlayerData; null when it cannot be made.
    static ZrPlayerDataVolatile* GetPlayerDataVolatile(u32 record);
    // Frees the player's run-time object, if any, and clears pPlayerData.
    static void ReleasePlayerDataVolatile(u32 record);
    // Releases the run-time object of every live record (before the main database goes).
    void ReleasePlayerData();
    static void SelectPresentations(u32 record, ZrDbRowVector* rows);
    static u32 CountPresentations(u32 record);
    // 1 for a player of the user's club, 0 for another.
    static u32 CountUserPlayers(u32 record);
};

class ZrStadiumsDataTable : public ZrDataTableOf<ZrStadiumsDataTable, 50>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetTown(u32 record) { return ReadRow(Col(1), record); }
    static void SetTown(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static u32 GetCapacity(u32 record) { return ReadField<u32>(Col(2), record); }
    static void SetCapacity(u32 record, u32 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_TOWN = 1;
    static constexpr u32 COLUMN_CAPACITY = 2;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
};

class ZrCompetitionsRulesDataTable : public ZrDataTableOf<ZrCompetitionsRulesDataTable, 51>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static u8 GetPriority(u32 record) { return ReadField<u8>(Col(0), record); }
    static void SetPriority(u32 record, u8 value) { WriteUint(Col(0), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetRoundFrom(u32 record) { return ReadRow(Col(1), record); }
    static void SetRoundFrom(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static ZrDbRowRef GetRoundTo(u32 record) { return ReadRow(Col(2), record); }
    static void SetRoundTo(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static ZrDbRowRef GetGroupFrom(u32 record) { return ReadRow(Col(3), record); }
    static void SetGroupFrom(u32 record, const ZrDbRowRef& value) { WriteRow(Col(3), record, value); }
    static u8 GetHowManyToPromote(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetHowManyToPromote(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetGroupPromotion(u32 record) { return ReadRow(Col(5), record); }
    static void SetGroupPromotion(u32 record, const ZrDbRowRef& value) { WriteRow(Col(5), record, value); }
    static u8 GetHowManyToRelegate(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetHowManyToRelegate(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetGroupRelegate(u32 record) { return ReadRow(Col(7), record); }
    static void SetGroupRelegate(u32 record, const ZrDbRowRef& value) { WriteRow(Col(7), record, value); }
    static u8 GetDaysBetweenMatches(u32 record) { return ReadField<u8>(Col(8), record); }
    static void SetDaysBetweenMatches(u32 record, u8 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }
    static u8 GetDaysBetweenLegs(u32 record) { return ReadField<u8>(Col(9), record); }
    static void SetDaysBetweenLegs(u32 record, u8 value) { WriteUint(Col(9), record, static_cast<u64>(value)); }
    static ZrString8 GetRuleType(u32 record) { return ReadText8(Col(10), record); }
    static void SetRuleType(u32 record, const ZrStringBase8& value) { WriteText8(Col(10), record, value); }

    static constexpr u32 COLUMN_PRIORITY = 0;
    static constexpr u32 COLUMN_ROUND_FROM = 1;
    static constexpr u32 COLUMN_ROUND_TO = 2;
    static constexpr u32 COLUMN_GROUP_FROM = 3;
    static constexpr u32 COLUMN_HOW_MANY_TO_PROMOTE = 4;
    static constexpr u32 COLUMN_GROUP_PROMOTION = 5;
    static constexpr u32 COLUMN_HOW_MANY_TO_RELEGATE = 6;
    static constexpr u32 COLUMN_GROUP_RELEGATE = 7;
    static constexpr u32 COLUMN_DAYS_BETWEEN_MATCHES = 8;
    static constexpr u32 COLUMN_DAYS_BETWEEN_LEGS = 9;
    static constexpr u32 COLUMN_RULE_TYPE = 10;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
};

class ZrGroupsDataTable : public ZrDataTableOf<ZrGroupsDataTable, 52>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static u8 GetTotSquads(u32 record) { return ReadField<u8>(Col(1), record); }
    static void SetTotSquads(u32 record, u8 value) { WriteUint(Col(1), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetRound(u32 record) { return ReadRow(Col(2), record); }
    static void SetRound(u32 record, const ZrDbRowRef& value) { WriteRow(Col(2), record, value); }
    static f32 GetObjectiveImportance(u32 record) { return ReadField<f32>(Col(3), record); }
    static void SetObjectiveImportance(u32 record, f32 value) { WriteFloat(Col(3), record, value); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_TOT_SQUADS = 1;
    static constexpr u32 COLUMN_ROUND = 2;
    static constexpr u32 COLUMN_OBJECTIVE_IMPORTANCE = 3;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static void GetSquadsOfGroup(const ZrDbRowRef& row, ZrDbRowVector* rows);
};

class ZrRoundsDataTable : public ZrDataTableOf<ZrRoundsDataTable, 53>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString16 GetInterfaceName(u32 record) { return ReadText16(Col(1), record); }
    static void SetInterfaceName(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }
    static u8 GetTotFixtures(u32 record) { return ReadField<u8>(Col(2), record); }
    static void SetTotFixtures(u32 record, u8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u16 GetTotMatch(u32 record) { return ReadField<u16>(Col(3), record); }
    static void SetTotMatch(u32 record, u16 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(4), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(4), record, value); }
    static u8 GetStartWeek(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetStartWeek(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static bool GetActiveRound(u32 record) { return ReadField<u8>(Col(6), record) != 0; }
    static void SetActiveRound(u32 record, bool value) { WriteUint(Col(6), record, value ? 1 : 0); }
    static f32 GetObjectiveImportance(u32 record) { return ReadField<f32>(Col(7), record); }
    static void SetObjectiveImportance(u32 record, f32 value) { WriteFloat(Col(7), record, value); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_INTERFACE_NAME = 1;
    static constexpr u32 COLUMN_TOT_FIXTURES = 2;
    static constexpr u32 COLUMN_TOT_MATCH = 3;
    static constexpr u32 COLUMN_DIVISION = 4;
    static constexpr u32 COLUMN_START_WEEK = 5;
    static constexpr u32 COLUMN_ACTIVE_ROUND = 6;
    static constexpr u32 COLUMN_OBJECTIVE_IMPORTANCE = 7;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }

    static void SelectByDivision(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 4, ZrDataKey::Row(value), rows);
    }
    static void GetGroupsOfRound(const ZrDbRowRef& row, ZrDbRowVector* rows);
    static void GetRulesOfRound(const ZrDbRowRef& row, ZrDbRowVector* rows);
};

class ZrDivisionsCupsDataTable : public ZrDataTableOf<ZrDivisionsCupsDataTable, 54>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDbRowRef GetCup(u32 record) { return ReadRow(Col(0), record); }
    static void SetCup(u32 record, const ZrDbRowRef& value) { WriteRow(Col(0), record, value); }
    static ZrDbRowRef GetDivision(u32 record) { return ReadRow(Col(1), record); }
    static void SetDivision(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static f32 GetObjectiveImportance(u32 record) { return ReadField<f32>(Col(2), record); }
    static void SetObjectiveImportance(u32 record, f32 value) { WriteFloat(Col(2), record, value); }
    static u8 GetTeamsPerDivision(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetTeamsPerDivision(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_CUP = 0;
    static constexpr u32 COLUMN_DIVISION = 1;
    static constexpr u32 COLUMN_OBJECTIVE_IMPORTANCE = 2;
    static constexpr u32 COLUMN_TEAMS_PER_DIVISION = 3;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
};

class ZrCupsDataTable : public ZrDataTableOf<ZrCupsDataTable, 55>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString8 GetLabel(u32 record) { return ReadText8(Col(1), record); }
    static void SetLabel(u32 record, const ZrStringBase8& value) { WriteText8(Col(1), record, value); }
    static u8 GetTotSquads(u32 record) { return ReadField<u8>(Col(2), record); }
    static void SetTotSquads(u32 record, u8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static u8 GetSeeds(u32 record) { return ReadField<u8>(Col(3), record); }
    static void SetSeeds(u32 record, u8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static u8 GetRandomPot(u32 record) { return ReadField<u8>(Col(4), record); }
    static void SetRandomPot(u32 record, u8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static u8 GetTotBench(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetTotBench(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u8 GetTotSubstitution(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetTotSubstitution(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }
    static f32 GetObjectiveImportance(u32 record) { return ReadField<f32>(Col(7), record); }
    static void SetObjectiveImportance(u32 record, f32 value) { WriteFloat(Col(7), record, value); }
    static u8 GetActive(u32 record) { return ReadField<u8>(Col(8), record); }
    static void SetActive(u32 record, u8 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_LABEL = 1;
    static constexpr u32 COLUMN_TOT_SQUADS = 2;
    static constexpr u32 COLUMN_SEEDS = 3;
    static constexpr u32 COLUMN_RANDOM_POT = 4;
    static constexpr u32 COLUMN_TOT_BENCH = 5;
    static constexpr u32 COLUMN_TOT_SUBSTITUTION = 6;
    static constexpr u32 COLUMN_OBJECTIVE_IMPORTANCE = 7;
    static constexpr u32 COLUMN_ACTIVE = 8;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }

    static void SelectByLabel(const ZrStringBase8& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 1, ZrDataKey::Text8(value), rows);
    }
};

class ZrDivisionsDataTable : public ZrDataTableOf<ZrDivisionsDataTable, 56>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString16 GetInterfaceName(u32 record) { return ReadText16(Col(1), record); }
    static void SetInterfaceName(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }
    static ZrString16 GetCalendarName(u32 record) { return ReadText16(Col(2), record); }
    static void SetCalendarName(u32 record, const ZrStringBase16& value) { WriteText16(Col(2), record, value); }
    static ZrString8 GetLabel(u32 record) { return ReadText8(Col(3), record); }
    static void SetLabel(u32 record, const ZrStringBase8& value) { WriteText8(Col(3), record, value); }
    static ZrString16 GetScriptName(u32 record) { return ReadText16(Col(4), record); }
    static void SetScriptName(u32 record, const ZrStringBase16& value) { WriteText16(Col(4), record, value); }
    static u8 GetDivisionType(u32 record) { return ReadField<u8>(Col(5), record); }
    static void SetDivisionType(u32 record, u8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(6), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(6), record, value); }
    static u8 GetTotSquads(u32 record) { return ReadField<u8>(Col(7), record); }
    static void SetTotSquads(u32 record, u8 value) { WriteUint(Col(7), record, static_cast<u64>(value)); }
    static u8 GetTotBench(u32 record) { return ReadField<u8>(Col(8), record); }
    static void SetTotBench(u32 record, u8 value) { WriteUint(Col(8), record, static_cast<u64>(value)); }
    static u8 GetTotSubstitution(u32 record) { return ReadField<u8>(Col(9), record); }
    static void SetTotSubstitution(u32 record, u8 value) { WriteUint(Col(9), record, static_cast<u64>(value)); }
    static f32 GetObjectiveImportance(u32 record) { return ReadField<f32>(Col(10), record); }
    static void SetObjectiveImportance(u32 record, f32 value) { WriteFloat(Col(10), record, value); }
    static u8 GetGameDivision(u32 record) { return ReadField<u8>(Col(11), record); }
    static void SetGameDivision(u32 record, u8 value) { WriteUint(Col(11), record, static_cast<u64>(value)); }
    static u8 GetDLCData(u32 record) { return ReadField<u8>(Col(12), record); }
    static void SetDLCData(u32 record, u8 value) { WriteUint(Col(12), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_INTERFACE_NAME = 1;
    static constexpr u32 COLUMN_CALENDAR_NAME = 2;
    static constexpr u32 COLUMN_LABEL = 3;
    static constexpr u32 COLUMN_SCRIPT_NAME = 4;
    static constexpr u32 COLUMN_DIVISION_TYPE = 5;
    static constexpr u32 COLUMN_NATION = 6;
    static constexpr u32 COLUMN_TOT_SQUADS = 7;
    static constexpr u32 COLUMN_TOT_BENCH = 8;
    static constexpr u32 COLUMN_TOT_SUBSTITUTION = 9;
    static constexpr u32 COLUMN_OBJECTIVE_IMPORTANCE = 10;
    static constexpr u32 COLUMN_GAME_DIVISION = 11;
    static constexpr u32 COLUMN_DLCDATA = 12;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
    static ZrDbColumn* GetColumn7() { return Col(7); }
    static ZrDbColumn* GetColumn8() { return Col(8); }
    static ZrDbColumn* GetColumn9() { return Col(9); }
    static ZrDbColumn* GetColumn10() { return Col(10); }
    static ZrDbColumn* GetColumn11() { return Col(11); }
    static ZrDbColumn* GetColumn12() { return Col(12); }

    static void SelectGameDivisions(ZrDbRowVector* rows) { SelectEqualIn(GetBound(), 11, ZrDataKey::Uint(1), rows); }
    static void SelectByNation(const ZrDbRowRef& value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 6, ZrDataKey::Row(value), rows);
    }
    static void SelectByDLCData(u8 value, ZrDbRowVector* rows)
    {
        SelectEqualIn(GetBound(), 12, ZrDataKey::Uint(static_cast<u64>(value)), rows);
    }
    static void SetGameDivision(u32 record) { WriteUint(Col(11), record, 1); }
    static void SetDivisionType(u32 record) { WriteUint(Col(5), record, 0); }
};

class ZrStatusDataTable : public ZrDataTableOf<ZrStatusDataTable, 57>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrDate GetDate(u32 record) { return ReadDate(Col(0), record); }
    static void SetDate(u32 record, const ZrDate& value) { WriteDate(Col(0), record, value); }

    static constexpr u32 COLUMN_DATE = 0;

    static ZrDbColumn* GetColumn0() { return Col(0); }
};

class ZrTownsDataTable : public ZrDataTableOf<ZrTownsDataTable, 58>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrDbRowRef GetNation(u32 record) { return ReadRow(Col(1), record); }
    static void SetNation(u32 record, const ZrDbRowRef& value) { WriteRow(Col(1), record, value); }
    static i8 GetClimate(u32 record) { return ReadField<i8>(Col(2), record); }
    static void SetClimate(u32 record, i8 value) { WriteUint(Col(2), record, static_cast<u64>(value)); }
    static i8 GetLocation(u32 record) { return ReadField<i8>(Col(3), record); }
    static void SetLocation(u32 record, i8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static f32 GetMapX(u32 record) { return ReadField<f32>(Col(4), record); }
    static void SetMapX(u32 record, f32 value) { WriteFloat(Col(4), record, value); }
    static f32 GetMapY(u32 record) { return ReadField<f32>(Col(5), record); }
    static void SetMapY(u32 record, f32 value) { WriteFloat(Col(5), record, value); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_NATION = 1;
    static constexpr u32 COLUMN_CLIMATE = 2;
    static constexpr u32 COLUMN_LOCATION = 3;
    static constexpr u32 COLUMN_MAP_X = 4;
    static constexpr u32 COLUMN_MAP_Y = 5;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
};

class ZrNationsDataTable : public ZrDataTableOf<ZrNationsDataTable, 59>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataTableOf::ZrDataTableOf;

    static ZrString16 GetName(u32 record) { return ReadText16(Col(0), record); }
    static void SetName(u32 record, const ZrStringBase16& value) { WriteText16(Col(0), record, value); }
    static ZrString16 GetLabel(u32 record) { return ReadText16(Col(1), record); }
    static void SetLabel(u32 record, const ZrStringBase16& value) { WriteText16(Col(1), record, value); }
    static ZrString16 GetInterfaceName(u32 record) { return ReadText16(Col(2), record); }
    static void SetInterfaceName(u32 record, const ZrStringBase16& value) { WriteText16(Col(2), record, value); }
    static i8 GetClimate(u32 record) { return ReadField<i8>(Col(3), record); }
    static void SetClimate(u32 record, i8 value) { WriteUint(Col(3), record, static_cast<u64>(value)); }
    static i8 GetBuildingsStyle(u32 record) { return ReadField<i8>(Col(4), record); }
    static void SetBuildingsStyle(u32 record, i8 value) { WriteUint(Col(4), record, static_cast<u64>(value)); }
    static i8 GetRace(u32 record) { return ReadField<i8>(Col(5), record); }
    static void SetRace(u32 record, i8 value) { WriteUint(Col(5), record, static_cast<u64>(value)); }
    static u8 GetGuiMultiIconIndex(u32 record) { return ReadField<u8>(Col(6), record); }
    static void SetGuiMultiIconIndex(u32 record, u8 value) { WriteUint(Col(6), record, static_cast<u64>(value)); }

    static constexpr u32 COLUMN_NAME = 0;
    static constexpr u32 COLUMN_LABEL = 1;
    static constexpr u32 COLUMN_INTERFACE_NAME = 2;
    static constexpr u32 COLUMN_CLIMATE = 3;
    static constexpr u32 COLUMN_BUILDINGS_STYLE = 4;
    static constexpr u32 COLUMN_RACE = 5;
    static constexpr u32 COLUMN_GUI_MULTI_ICON_INDEX = 6;

    static ZrDbColumn* GetColumn0() { return Col(0); }
    static ZrDbColumn* GetColumn1() { return Col(1); }
    static ZrDbColumn* GetColumn2() { return Col(2); }
    static ZrDbColumn* GetColumn3() { return Col(3); }
    static ZrDbColumn* GetColumn4() { return Col(4); }
    static ZrDbColumn* GetColumn5() { return Col(5); }
    static ZrDbColumn* GetColumn6() { return Col(6); }
};

//-----------------------------------------------------------------------------
// Factories of the slots
//-----------------------------------------------------------------------------

struct ZrDataTableFactory
{
    ZrDataTable* (*m_pCreate)(void* block, ZrDbTable* table, const u32* tableIds);
    void (*m_pDestroy)(ZrDataTable* table);
    u32 m_uSize;
    u32 m_uAlignment;
};

// Every table with its slot: X(name, slot) per table, in slot order.
#define ZR_DATA_TABLE_LIST(X) \
    X(FormationPlayerRoles, 0) \
    X(FormationsSettings, 1) \
    X(FormationsPlayerSettings, 2) \
    X(TrainingExercises, 3) \
    X(Trainings, 4) \
    X(PlayersPresentation, 5) \
    X(MarketPreference, 6) \
    X(EnvironmentUpgrade, 7) \
    X(EnvironmentExercise, 8) \
    X(EnvironmentActivity, 9) \
    X(BuildingActivity, 10) \
    X(NewsPapersIssues, 11) \
    X(PlayerDailyViolations, 12) \
    X(PlayerViolations, 13) \
    X(PlayerTrainingsPerception, 14) \
    X(PlayerTrainings, 15) \
    X(Behavior, 16) \
    X(MatchesStatistics, 17) \
    X(UserSquadsDivisions, 18) \
    X(UserSquadsGroups, 19) \
    X(UserSquads, 20) \
    X(Relations, 21) \
    X(UserPlayersIssues, 22) \
    X(UserPlayersInjuries, 23) \
    X(UserPersonsDivisions, 24) \
    X(Nonplayers, 25) \
    X(UserPersons, 26) \
    X(CalendarMatches, 27) \
    X(Calendars, 28) \
    X(SquadsGroups, 29) \
    X(PlayersHistory, 30) \
    X(TransferPlayer, 31) \
    X(InBuyPlayer, 32) \
    X(OnSellPlayer, 33) \
    X(RetiredPlayer, 34) \
    X(CoachesSurnames, 35) \
    X(CoachesNames, 36) \
    X(Coaches, 37) \
    X(RefereesSurnames, 38) \
    X(RefereesNames, 39) \
    X(Referees, 40) \
    X(FakeNames, 41) \
    X(PlayersSurnames, 42) \
    X(PlayersNames, 43) \
    X(UserPlayers, 44) \
    X(Persons, 45) \
    X(SquadsTransfers, 46) \
    X(DivisionsSquads, 47) \
    X(Squads, 48) \
    X(Players, 49) \
    X(Stadiums, 50) \
    X(CompetitionsRules, 51) \
    X(Groups, 52) \
    X(Rounds, 53) \
    X(DivisionsCups, 54) \
    X(Cups, 55) \
    X(Divisions, 56) \
    X(Status, 57) \
    X(Towns, 58) \
    X(Nations, 59)

// The class of each schema slot.
extern const ZrDataTableFactory g_aZrDataTableFactories[60];
