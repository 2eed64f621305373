// ZrFormationData tests: positions and their bounds, set-piece takers, places and per-position tactics, the
// classification by the role of a place, line-up texts, players by id, and finding and copying formations.
#include "data/ZrFormationData.h"

#include "core/ZrSettings.h"
#include "db/ZrDbValue.h"
#include "tests/ZrTestDataWorld.h"

#include <cmath>
#include <limits>

namespace
{
using MT = ZrMatchTypes;
using Settings = ZrFormationsSettingsDataTable;
using Places = ZrFormationsPlayerSettingsDataTable;
using Roles = ZrFormationPlayerRolesDataTable;

class FormationDataTest : public ZrTestDataWorld
{
protected:
    u32 LiveRoles() const { return m_pData->GetFormationPlayerRolesTable()->GetLiveRowCount(); }
    u32 LivePlaces() const { return m_pData->GetFormationsPlayerSettingsTable()->GetLiveRowCount(); }
    std::string Text(const ZrString16& s) const { return std::string(ZrNarrow(s).CStr()); }
    std::string LineUp(const ZrFormationData& f) const
    {
        ZrString16 text;
        f.GetLineUpText(&text);
        return Text(text);
    }
};
} // namespace

TEST_F(FormationDataTest, PositionsFromEighteenOnAreNoPositionAndChangeNothing)
{
    ZrFormationData f = AddFormation(1, Places442());
    u32 player = AddPlayer(7);
    f.SetPlayerOfPosition(3, player);
    // Column 25 follows pPlayer18: a 26th position column would read the central free-kick taker as a reference.
    Settings::SetCentralFreeKicksTaker(f.GetRecord(), 3);
    u32 roles = LiveRoles(), places = LivePlaces();
    for (u32 position : {18u, 19u, 25u, 200u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(f.GetPositionSettings(position), 0u);
        EXPECT_EQ(f.GetPlayerOfPosition(position), 0u);
        EXPECT_EQ(f.GetRoleOfPosition(position), 0u);
        EXPECT_EQ(f.GetPlayerPosition(position), MT::SUB);
        EXPECT_EQ(f.GetPlayerLine(position), MT::BENCH);
        ZrVec2 place = f.GetPositionCoordinates(position);
        EXPECT_EQ(place.m_fX, -1.0f);
        EXPECT_EQ(place.m_fY, -1.0f);
        EXPECT_FALSE(f.SetPositionCoordinates(ZrVec2(0.5f, 0.5f), position));
        f.SetPlayerOfPosition(position, player);
        f.ClearPlayerOfPosition(position);
        f.SetPassingTarget(ZrVec2(0.5f, 0.5f), position, 2);
        f.SetAttackingZonePosition(ZrVec2(0.5f, 0.5f), position);
        EXPECT_FALSE(f.SetSetPieceTakerPosition(0, position));
        EXPECT_EQ(f.GetMarkingTargetOfPosition(position), ZrFormationData::NO_POSITION);
        ZrFormationData::CopyPosition(f.GetRecord(), f.GetRecord(), position);
    }
    EXPECT_EQ(LiveRoles(), roles);
    EXPECT_EQ(LivePlaces(), places);
    EXPECT_EQ(f.GetPlayerOfPosition(3), player);
    EXPECT_EQ(f.GetSetPieceTakerPosition(0), 3u);
    EXPECT_EQ(f.GetPositionOfPlayer(player), 3u);
    EXPECT_EQ(f.GetPositionOfPlayer(AddPlayer(8)), ZrFormationData::NO_POSITION);
}

TEST_F(FormationDataTest, SetPieceTakersStandOnThePitch)
{
    ZrFormationData f = AddFormation(1, Places442());
    u32 pitch = AddPlayer(1), bench = AddPlayer(2), outside = AddPlayer(3);
    f.SetPlayerOfPosition(9, pitch);
    f.SetPlayerOfPosition(12, bench);

    EXPECT_TRUE(f.SetSetPieceTaker(ZrFormationData::SET_PIECE_PENALTY_KICK, pitch));
    EXPECT_EQ(f.GetSetPieceTakerPosition(ZrFormationData::SET_PIECE_PENALTY_KICK), 9u);
    EXPECT_EQ(Settings::GetPenaltyKicksTaker(f.GetRecord()), 9u);
    EXPECT_EQ(f.GetSetPieceTaker(ZrFormationData::SET_PIECE_PENALTY_KICK), pitch);

    for (u32 position = 11; position < 18; ++position) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(f.SetSetPieceTakerPosition(ZrFormationData::SET_PIECE_CAPTAIN, position));
        EXPECT_EQ(f.GetPlayerPosition(position), MT::SUB);
        EXPECT_EQ(f.GetPlayerLine(position), MT::BENCH);
    }
    EXPECT_EQ(Errors("The player is not a pitch player"), 7u);
    EXPECT_FALSE(f.SetSetPieceTaker(ZrFormationData::SET_PIECE_PENALTY_KICK, bench));
    EXPECT_EQ(Errors("The player is not a pitch player"), 8u);
    EXPECT_FALSE(f.SetSetPieceTaker(ZrFormationData::SET_PIECE_PENALTY_KICK, outside));
    EXPECT_EQ(Errors("The player is not part of the formation"), 1u);
    EXPECT_EQ(f.GetSetPieceTakerPosition(ZrFormationData::SET_PIECE_PENALTY_KICK), 9u);

    // Column 25 + 11 is the attacking zone: an index beyond the captain is refused and writes nothing.
    Settings::SetAttackingZone(f.GetRecord(), 2);
    EXPECT_FALSE(f.SetSetPieceTakerPosition(11, 4));
    EXPECT_FALSE(f.SetSetPieceTaker(11, 0));
    EXPECT_EQ(f.GetSetPieceTakerPosition(11), ZrFormationData::NO_POSITION);
    EXPECT_EQ(Settings::GetAttackingZone(f.GetRecord()), 2);

    // No player clears the taker; a stored value of 18 or more reads as no position.
    EXPECT_TRUE(f.SetSetPieceTaker(ZrFormationData::SET_PIECE_PENALTY_KICK, 0));
    EXPECT_EQ(f.GetSetPieceTakerPosition(ZrFormationData::SET_PIECE_PENALTY_KICK), ZrFormationData::NO_POSITION);
    EXPECT_EQ(f.GetSetPieceTaker(ZrFormationData::SET_PIECE_PENALTY_KICK), 0u);
    Settings::SetCaptain(f.GetRecord(), 40);
    EXPECT_EQ(f.GetSetPieceTakerPosition(ZrFormationData::SET_PIECE_CAPTAIN), ZrFormationData::NO_POSITION);
}

TEST_F(FormationDataTest, PlacesAndTheirRoles)
{
    ZrFormationData f = AddFormation(1, Places442());
    // The goalkeeper always stands at the offset, whatever is stored.
    Places::SetPositionX(f.GetPositionSettings(0), 0.7f);
    ZrVec2 keeper = f.GetPositionCoordinates(0);
    EXPECT_FLOAT_EQ(keeper.m_fX, 0.01f);
    EXPECT_FLOAT_EQ(keeper.m_fY, 0.5f);
    EXPECT_EQ(f.GetRoleOfPosition(0), 64u);

    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const struct
    {
        f32 m_fX, m_fY;
        bool m_bTaken;
        u32 m_uRole;
    } cases[] = {
        {0.7f, 0.5f, true, 98},  {0.95f, 0.1f, true, 102}, {0.0f, 0.0f, true, 69},   {1.0f, 1.0f, true, 106},
        {1.01f, 0.5f, false, 0}, {0.5f, -0.1f, false, 0},  {nan, 0.5f, false, 0},    {0.5f, nan, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_fX);
        SCOPED_TRACE(c.m_fY);
        ZrFormationData g = AddFormation(1, Places442());
        EXPECT_EQ(g.SetPositionCoordinates(ZrVec2(c.m_fX, c.m_fY), 5), c.m_bTaken);
        u32 row = g.GetPositionSettings(5);
        EXPECT_EQ(Places::GetRole(row), c.m_bTaken ? c.m_uRole : 70u);
        EXPECT_EQ(g.GetRoleOfPosition(5), c.m_bTaken ? c.m_uRole : 70u);
    }

    // A missing or half-null place reads (-1, -1); the bench answers its stored role, not its place's.
    ZrDataTable::WriteNull(m_pData->GetFormationsPlayerSettingsTable()->GetColumn(2), f.GetPositionSettings(4));
    EXPECT_EQ(f.GetPositionCoordinates(4).m_fX, -1.0f);
    Places::SetPositionX(f.GetPositionSettings(13), 0.9f);
    EXPECT_EQ(f.GetRoleOfPosition(13), 73u);
    EXPECT_EQ(f.GetRoleOfPlayer(0), 0u);
}

TEST_F(FormationDataTest, ThreeCentreBacksFromLeftToRight)
{
    std::vector<ZrTestPlace> places = Places442();
    places[1] = {65, 0.2f, 0.2f + 0.1f};
    places[2] = {65, 0.2f, 0.5f};
    places[3] = {65, 0.2f, 0.8f - 0.1f};
    places[4] = {73, 0.2f, 0.9f};
    ZrFormationData f = AddFormation(1, places);
    // The centre-backs' box spans y 0.25 to 0.75; the outer two stand at 0.3 and 0.7.
    EXPECT_EQ(f.CountRoleOnPitch(65), 3u);
    const MT::PositionSides sides[] = {MT::LEFT, MT::CENTRE, MT::RIGHT};
    for (u32 p = 1; p <= 3; ++p) {
        EXPECT_EQ(f.GetPlayerPosition(p), MT::CENTREBACKOF3) << p;
        EXPECT_EQ(f.GetPositionSide(p), sides[p - 1]) << p;
        EXPECT_EQ(f.GetPlayerLine(p), MT::DEFENDER) << p;
    }
    EXPECT_EQ(f.GetPositionSide(4), MT::RIGHT);
    EXPECT_EQ(f.GetPositionSide(0), MT::CENTRE);
    EXPECT_EQ(f.GetPlayerPosition(4), MT::FULLBACK);
    EXPECT_EQ(f.GetPlayerPosition(0), MT::GOALKEEPER);
    // Two forwards: FORWARDOF2, defensive; the right one of two equal places comes out right too.
    EXPECT_EQ(f.GetPlayerPosition(9), MT::FORWARDOF2);
    EXPECT_EQ(f.GetTacticAdjust(9), MT::TACTIC_DEFENSIVE);
    EXPECT_EQ(f.GetPositionSide(9), MT::LEFT);
    EXPECT_EQ(f.GetPositionSide(10), MT::RIGHT);
    Places::SetPositionY(f.GetPositionSettings(10), 0.4f);
    EXPECT_EQ(f.GetPositionSide(9), MT::RIGHT);
    EXPECT_EQ(f.GetPositionSide(10), MT::RIGHT);
}

TEST_F(FormationDataTest, LineUpTexts)
{
    // Pitch places 1 to 10 by role; the goalkeeper is always there.
    const struct
    {
        u32 m_auRoles[10];
        const char* m_pText;
    } cases[] = {
        {{69, 65, 65, 73, 70, 66, 66, 74, 67, 67}, "4-4-2"},
        {{69, 65, 65, 73, 82, 82, 98, 102, 106, 99}, "4-2-3-1"},
        {{69, 65, 65, 73, 66, 66, 66, 102, 99, 106}, "4-5-1"},
        {{101, 65, 81, 65, 105, 66, 66, 66, 67, 67}, "5-3-2"},
        {{69, 65, 65, 73, 67, 67, 99, 99, 99, 99}, "4-0-6"},
    };
    auto placeOf = [](u32 role) -> ZrTestPlace {
        switch (role) {
        case 65: return {role, 0.2f, 0.5f};
        case 69: return {role, 0.2f, 0.1f};
        case 73: return {role, 0.2f, 0.9f};
        case 81: return {role, 0.12f, 0.5f};
        case 101: return {role, 0.4f, 0.1f};
        case 105: return {role, 0.4f, 0.9f};
        case 82: return {role, 0.4f, 0.5f};
        case 66: return {role, 0.55f, 0.5f};
        case 70: return {role, 0.55f, 0.1f};
        case 74: return {role, 0.55f, 0.9f};
        case 98: return {role, 0.7f, 0.5f};
        case 102: return {role, 0.9f, 0.1f};
        case 106: return {role, 0.9f, 0.9f};
        case 67: return {role, 0.84f, 0.5f};
        default: return {role, 0.95f, 0.5f};
        }
    };
    for (const auto& c : cases) {
        std::vector<ZrTestPlace> places = {{64, 0.05f, 0.5f}};
        for (u32 role : c.m_auRoles)
            places.push_back(placeOf(role));
        ZrFormationData f = AddFormation(1, places);
        EXPECT_EQ(LineUp(f), c.m_pText);
        u8 d = 0, m = 0, a = 0;
        f.CountLines(d, m, a);
        EXPECT_EQ(d + m + a, 10);
    }

    // Without the attacking midfielder's row the wingers count as midfielders and the empty place counts nothing.
    std::vector<ZrTestPlace> places = {{64, 0.05f, 0.5f}};
    for (u32 role : cases[1].m_auRoles)
        places.push_back(placeOf(role));
    ZrFormationData f = AddFormation(1, places);
    m_pData->GetFormationsPlayerSettingsTable()->DeleteRow(ZrDbRowRef::FromRecord(f.GetPositionSettings(7)));
    ZrDataTable::WriteNull(m_pData->GetFormationsSettingsTable()->GetColumn(7 + 7), f.GetRecord());
    EXPECT_EQ(LineUp(f), "4-4-1");
    EXPECT_EQ(f.GetRoleOfPosition(7), 0u);
    EXPECT_EQ(WarningsSinceStart(), "");
}

TEST_F(FormationDataTest, PlayersAreFoundByTheirId)
{
    ZrFormationData f = AddFormation(1, Places442());
    u32 a = AddPlayer(11);
    f.SetPlayerOfPosition(2, a);
    EXPECT_EQ(LiveRoles(), 1u);
    EXPECT_EQ(f.GetPlayerOfPosition(2), a);
    // Setting another player rewrites the assignment; it does not take the player off another place.
    u32 b = AddPlayer(12);
    f.SetPlayerOfPosition(2, b);
    f.SetPlayerOfPosition(5, b);
    EXPECT_EQ(LiveRoles(), 2u);
    EXPECT_EQ(f.GetPlayerOfPosition(2), b);
    EXPECT_EQ(f.GetPlayerOfPosition(5), b);
    EXPECT_EQ(f.GetPositionOfPlayer(b), 2u);
    EXPECT_EQ(f.GetRoleOfPlayer(b), 65u);

    // Two players with one id: null and one line per lookup.
    AddPlayer(12);
    EXPECT_EQ(f.GetPlayerOfPosition(2), 0u);
    EXPECT_EQ(Errors("More than one player share the same ID!\n"), 1u);

    f.ClearPlayerOfPosition(5);
    EXPECT_EQ(LiveRoles(), 1u);
    EXPECT_EQ(f.GetPlayerOfPosition(5), 0u);

    // An assignment naming no player answers null; copying the position deletes it.
    f.SetPlayerOfPosition(6, AddPlayer(13));
    ZrDbRowVector rows;
    Roles::SelectByFormationRoleId(Places::GetFormationRoleId(f.GetPositionSettings(6)), &rows);
    ASSERT_EQ(rows.size(), 1u);
    Roles::SetPlayerId(rows[0].m_uRecord, 999);
    EXPECT_EQ(f.GetPlayerOfPosition(6), 0u);
    ZrFormationData g = AddFormation(1, Places442());
    ZrFormationData::CopyPosition(f.GetRecord(), g.GetRecord(), 6);
    Roles::SelectByFormationRoleId(Places::GetFormationRoleId(f.GetPositionSettings(6)), &rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(g.GetPlayerOfPosition(6), 0u);
}

TEST_F(FormationDataTest, PerPositionTactics)
{
    ZrFormationData f = AddFormation(1, Places442());
    f.SetMentalityTypeOfPosition(3, 5);
    f.SetTacklingTypeOfPosition(3, 1);
    f.SetPressingTypeOfPosition(3, 2);
    EXPECT_EQ(f.GetMentalityTypeOfPosition(3), 5);
    EXPECT_EQ(f.GetTacklingTypeOfPosition(3), 1);
    EXPECT_EQ(f.GetPressingTypeOfPosition(3), 2);

    // An empty position: 3, 3 and 0, one line each; the setters log and write nothing.
    const struct
    {
        const char* m_pLine;
        i32 m_iValue;
    } empty[] = {{"GetMentalityTypeOfPosition called on an empty position\n", 3},
                 {"GetTacklingTypeOfPosition called on an empty position\n", 3},
                 {"GetPressingTypeOfPosition called on an empty position\n", 0}};
    const i32 got[] = {f.GetMentalityTypeOfPosition(ZrFormationData::NO_POSITION),
                       f.GetTacklingTypeOfPosition(ZrFormationData::NO_POSITION),
                       f.GetPressingTypeOfPosition(ZrFormationData::NO_POSITION)};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i], empty[i].m_iValue);
        EXPECT_EQ(Errors(empty[i].m_pLine), 1u);
    }
    f.SetMentalityTypeOfPosition(ZrFormationData::NO_POSITION, 1);
    f.SetTacklingTypeOfPosition(ZrFormationData::NO_POSITION, 1);
    f.SetPressingTypeOfPosition(ZrFormationData::NO_POSITION, 1);
    EXPECT_EQ(Errors("SetMentalityTypeOfPosition called on an empty position\n"), 1u);
    EXPECT_EQ(Errors("SetTacklingTypeOfPosition called on an empty position\n"), 1u);
    EXPECT_EQ(Errors("SetPressingTypeOfPosition called on an empty position\n"), 1u);

    // Passing targets: a null column gives 18 and (0, 0); stored targets of 18 or more read 18.
    u32 target = 7;
    ZrVec2 place(9.0f, 9.0f);
    EXPECT_FALSE(f.GetPassingTarget(ZrFormationData::NO_POSITION, &target, &place));
    EXPECT_EQ(target, 7u);
    EXPECT_EQ(place.m_fX, 9.0f);
    EXPECT_FALSE(f.GetPassingTarget(3, &target, &place));
    EXPECT_EQ(target, ZrFormationData::NO_POSITION);
    EXPECT_EQ(place.m_fX, 0.0f);
    f.SetPassingTarget(ZrVec2(0.6f, 0.3f), 3, 9);
    EXPECT_TRUE(f.GetPassingTarget(3, &target, &place));
    EXPECT_EQ(target, 9u);
    EXPECT_FLOAT_EQ(place.m_fX, 0.6f);
    Places::SetPassingTypeTarget(f.GetPositionSettings(3), 200);
    EXPECT_TRUE(f.GetPassingTarget(3, &target, &place));
    EXPECT_EQ(target, ZrFormationData::NO_POSITION);
    f.ClearPassingTarget(3);
    EXPECT_FALSE(f.GetPassingTarget(3, &target, &place));

    EXPECT_FALSE(f.GetAttackingZonePosition(3, &place));
    f.SetAttackingZonePosition(ZrVec2(0.8f, 0.2f), 3);
    EXPECT_TRUE(f.GetAttackingZonePosition(3, &place));
    EXPECT_FLOAT_EQ(place.m_fY, 0.2f);
    f.ClearAttackingZonePosition(3);
    EXPECT_FALSE(f.GetAttackingZonePosition(3, &place));

    EXPECT_EQ(f.GetMarkingTargetOfPosition(3), ZrFormationData::NO_POSITION);
    Places::SetMarkingTarget(f.GetPositionSettings(3), 4);
    EXPECT_EQ(f.GetMarkingTargetOfPosition(3), 4u);
    Places::SetMarkingTarget(f.GetPositionSettings(3), 18);
    EXPECT_EQ(f.GetMarkingTargetOfPosition(3), ZrFormationData::NO_POSITION);
}

TEST_F(FormationDataTest, FindingFormationsByType)
{
    EXPECT_TRUE(ZrFormationData::GetDefault442().IsNull());
    EXPECT_EQ(Errors("442 formation not found"), 1u);

    ZrFormationData squad = AddFormation(1, Places442(), u"ZR_TACTICAL_MODULE_442");
    ZrFormationData otherStock = AddFormation(0, Places442(), u"ZR_TACTICAL_MODULE_433");
    ZrFormationData stock = AddFormation(0, Places442(), u"ZR_TACTICAL_MODULE_442");
    ZrFormationData def = AddFormation(2 | 1, Places442());
    ZrFormationData other = AddFormation(16, Places442());
    EXPECT_EQ(ZrFormationData::GetDefault442().GetRecord(), stock.GetRecord());
    EXPECT_EQ(ZrFormationData::GetDefault().GetRecord(), def.GetRecord());
    EXPECT_EQ(ZrFormationData::GetDefaultForOtherSquads().GetRecord(), other.GetRecord());
    EXPECT_EQ(ZrFormationData::FindFirstOfType(3).GetRecord(), def.GetRecord());
    EXPECT_TRUE(ZrFormationData::FindFirstOfType(8).IsNull());
    EXPECT_FALSE(squad.HasFixedName());
    EXPECT_FALSE(other.HasFixedName());
    EXPECT_TRUE(stock.HasFixedName());
    EXPECT_TRUE(squad.HasSameCoordinates(otherStock));
    Places::SetPositionY(otherStock.GetPositionSettings(10), 0.5f);
    EXPECT_FALSE(squad.HasSameCoordinates(otherStock));
    // Only the goalkeeper's stored place differs: position 0 stands at the offset in both.
    Places::SetPositionY(squad.GetPositionSettings(0), 0.4f);
    EXPECT_TRUE(squad.HasSameCoordinates(stock));
}

TEST_F(FormationDataTest, CopyingFromAStockFormationResolvesItsTag)
{
    ZrFormationData stock = AddFormation(0, Places442(), u"ZR_TEST_FORMATION_TAG_MISSING");
    Settings::SetPenaltyKicksTaker(stock.GetRecord(), 9);
    Settings::SetMentalityType(stock.GetRecord(), 4);
    Settings::SetCaptain(stock.GetRecord(), 5);
    // The destination has fewer positions and a name of its own.
    const std::vector<ZrTestPlace> all = Places442();
    const std::vector<ZrTestPlace> few(all.begin(), all.begin() + 4);
    ZrFormationData squad = AddFormation(1, few, u"Mine");
    Settings::SetCaptain(squad.GetRecord(), 2);
    u32 kept = squad.GetPositionSettings(2);
    u32 keptId = Places::GetFormationRoleId(kept);
    u32 player = AddPlayer(5);
    squad.SetPlayerOfPosition(2, player);

    ZrFormationData::CopyFrom(squad, stock);
    EXPECT_EQ(Errors("Failed to resolve formation language tag"), 1u);
    EXPECT_EQ(Text(Settings::GetName(squad.GetRecord())), "");
    EXPECT_EQ(Settings::GetPenaltyKicksTaker(squad.GetRecord()), 9);
    EXPECT_EQ(Settings::GetMentalityType(squad.GetRecord()), 4);
    EXPECT_EQ(Settings::GetCaptain(squad.GetRecord()), 2);
    EXPECT_EQ(Settings::GetType(squad.GetRecord()), 1);
    for (u32 p = 0; p < ZrFormationData::POSITION_COUNT; ++p) {
        ASSERT_NE(squad.GetPositionSettings(p), 0u) << p;
        EXPECT_EQ(Places::GetRole(squad.GetPositionSettings(p)), Places::GetRole(stock.GetPositionSettings(p))) << p;
        EXPECT_NE(Places::GetFormationRoleId(squad.GetPositionSettings(p)),
                  Places::GetFormationRoleId(stock.GetPositionSettings(p)));
    }
    // A kept row keeps its id and, from a stock formation, its player.
    EXPECT_EQ(squad.GetPositionSettings(2), kept);
    EXPECT_EQ(Places::GetFormationRoleId(kept), keptId);
    EXPECT_EQ(squad.GetPlayerOfPosition(2), player);

    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_FORMATION_TAG_FOUND", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Diamond")));
    ZrFormationData named = AddFormation(0, Places442(), u"ZR_TEST_FORMATION_TAG_FOUND");
    ZrFormationData::CopyFrom(squad, named);
    EXPECT_EQ(Text(Settings::GetName(squad.GetRecord())), "Diamond");
    // From a formation of another type the name is copied as it is, and the assignments follow the source.
    ZrFormationData::CopyFrom(squad, AddFormation(16, Places442(), u"Theirs"));
    EXPECT_EQ(Text(Settings::GetName(squad.GetRecord())), "Theirs");
    EXPECT_EQ(squad.GetPlayerOfPosition(2), 0u);

    // A position the source lacks goes from the destination with its assignment.
    ZrFormationData::CopyFrom(squad, stock);
    squad.SetPlayerOfPosition(15, player);
    ZrFormationData::CopyFrom(squad, AddFormation(16, few));
    EXPECT_EQ(squad.GetPositionSettings(15), 0u);
    EXPECT_EQ(squad.GetPlayerOfPosition(15), 0u);
}

TEST_F(FormationDataTest, ANewRoleIdNeverEqualsAnExistingOne)
{
    ZrFormationData source = AddFormation(1, Places442());
    ZrFormationData destination = AddFormation(1, {});
    // The ids the next draw walks through: the first two are taken.
    u32 v0 = (u32(ZrRandNext(g_kRandomizerData.GetState())) ^ ZR_RAND_DRAW_MASK) ^ 123459876u;
    u64 ids[3];
    u64 v = v0;
    for (u64& id : ids) {
        v = (16807 * v) % 2147483647 + 1;
        id = v;
    }
    for (u32 i = 0; i < 2; ++i) {
        ZrDbRowRef taken = m_pData->GetFormationsPlayerSettingsTable()->CreateRow();
        Places::SetFormationRoleId(taken.m_uRecord, u32(ids[i]));
    }
    ZrFormationData::CopyPosition(source.GetRecord(), destination.GetRecord(), 4);
    ASSERT_NE(destination.GetPositionSettings(4), 0u);
    EXPECT_EQ(Places::GetFormationRoleId(destination.GetPositionSettings(4)), u32(ids[2]));
    EXPECT_EQ(Places::GetRole(destination.GetPositionSettings(4)), 73u);
    EXPECT_EQ(ErrorsSinceStart(), "");
}

TEST_F(FormationDataTest, MatchCopyRoundTripKeepsTheDefault)
{
    ZrFormationData def = AddFormation(2, Places442(), u"Mine");
    ZrFormationData copy = AddFormation(8, Places442(), u"Copy");
    Settings::SetPassingType(def.GetRecord(), 2);
    u32 player = AddPlayer(21);
    def.SetPlayerOfPosition(4, player);
    ZrFormationData::BeginMatchCopy();
    EXPECT_EQ(copy.GetPlayerOfPosition(4), player);
    EXPECT_EQ(Text(Settings::GetName(copy.GetRecord())), "Mine");
    EXPECT_EQ(Settings::GetPassingType(copy.GetRecord()), 2);
    copy.SetPositionCoordinates(ZrVec2(0.7f, 0.5f), 5);
    ZrFormationData::EndMatchCopy();
    EXPECT_EQ(def.GetPlayerOfPosition(4), player);
    EXPECT_EQ(def.GetRoleOfPosition(5), 98u);
    EXPECT_EQ(LiveRoles(), 2u);
}
