// ZrPlayerData tests: names, age, portrait key, user data on demand, skills with offsets and the bounded skill
// index, role ratings (distance penalties, the goalkeeper's own weights), best role and labels.
#include "data/ZrPlayerData.h"

#include "data/ZrPlayerDataVolatile.h"
#include "core/ZrSettings.h"
#include "core/ZrWallClock.h"
#include "db/ZrDb.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "data/ZrSquadData.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestSimulationConfig.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
using P = ZrPlayersDataTable;

class PlayerDataTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ASSERT_TRUE(ZrTestLoadSimulationConfig());
    }

    ZrPlayerData Named(const char16_t* first, const char16_t* surname, const char16_t* nick = u"")
    {
        const u32 record = AddPlayer(++m_uIds);
        P::SetFirstName(record, ZrString16(first));
        P::SetSurname(record, ZrString16(surname));
        P::SetNickName(record, ZrString16(nick));
        return ZrPlayerData(record);
    }

    // Every skill at value, the roles given.
    ZrPlayerData Skilled(i8 value, std::initializer_list<u32> roles)
    {
        const ZrPlayerData player(AddPlayer(++m_uIds));
        for (u32 k = 0; k < 16; ++k)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), player.GetRecord(), u64(u8(value)));
        u32 i = 0;
        for (u32 role : roles)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(15 + i++), player.GetRecord(), role);
        return player;
    }

    static std::string U8(const ZrString16& text)
    {
        std::string out;
        for (u32 i = 0; i < text.Length(); ++i)
            out += char(text.CStr()[i]);
        return out;
    }

    u32 m_uIds = 0;
};
} // namespace

TEST_F(PlayerDataTest, NamesFollowTheirRules)
{
    const struct
    {
        const char16_t* m_pFirst;
        const char16_t* m_pSurname;
        const char16_t* m_pNick;
        const char* m_pFull;
        const char* m_pInitial;
        const char* m_pAbbreviated;
        const char* m_pCompact;
        const char* m_pShirt;
    } cases[] = {
        {u"Anel Voro", u"Kastin", u"", "Anel Voro Kastin", "A. Kastin", "Anel Voro Kastin", "Anel Kastin", "Kastin"},
        {u"Anel", u"de la Venn", u"", "Anel de la Venn", "A. de la Venn", "Anel d. Venn", "Anel Venn", "Venn"},
        {u"Tomo", u"van der Holt", u"", "Tomo van der Holt", "T. van der Holt", "Tomo v. Holt", "Tomo Holt", "Holt"},
        {u"", u"Silva", u"", "Silva", "Silva", " Silva", " Silva", "Silva"},
        {u"Marco Lino", u"", u"", "Marco Lino", "M.", "Marco Lino ", "Marco Lino", "Lino"},
        {u"Anel", u"Kastin", u"Ace", "Ace", "Ace", "Ace", "Ace", "Ace"},
    };
    for (const auto& c : cases) {
        const ZrPlayerData player = Named(c.m_pFirst, c.m_pSurname, c.m_pNick);
        EXPECT_EQ(U8(player.GetDisplayName()), c.m_pFull);
        EXPECT_EQ(U8(player.GetDisplayShortName()), c.m_pInitial);
        EXPECT_EQ(U8(player.GetPresentationName()), c.m_pAbbreviated);
        EXPECT_EQ(U8(player.GetCompactName()), c.m_pCompact);
        EXPECT_EQ(U8(player.GetShirtName()), c.m_pShirt);
    }
}

TEST_F(PlayerDataTest, AgeTurnsOnTheBirthday)
{
    const ZrPlayerData player(AddPlayer(1));
    P::SetBirthDate(player.GetRecord(), ZrDate(2000, 6, 15));
    EXPECT_EQ(player.GetAge(ZrDate(2013, 6, 14, 23, 0, 0)), 12);
    EXPECT_EQ(player.GetAge(ZrDate(2013, 6, 15, 10, 0, 0)), 13);
    EXPECT_EQ(player.GetAge(ZrDate(2035, 1, 1)), 34);
}

TEST_F(PlayerDataTest, PortraitKeyFollowsTheGoalkeeperKitOnly)
{
    const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
    const ZrPlayerData keeper = Skilled(50, {64});
    P::SetSquad(keeper.GetRecord(), ZrDbRowRef::FromRecord(squad));
    u8 kit[64];
    for (u32 i = 0; i < 64; ++i)
        kit[i] = u8(i * 7);
    ZrSquadsDataTable::SetKit1G(squad, kit, 64);
    const std::string key(keeper.GetPortraitKitKey().CStr());
    ASSERT_EQ(key.size(), 130u);
    EXPECT_EQ(key.substr(0, 8), "0x00070E");
    u8 other[64] = {};
    ZrSquadsDataTable::SetKit1(squad, other, 64);
    EXPECT_EQ(std::string(keeper.GetPortraitKitKey().CStr()), key);
    kit[63] ^= 1;
    ZrSquadsDataTable::SetKit1G(squad, kit, 64);
    EXPECT_NE(std::string(keeper.GetPortraitKitKey().CStr()), key);
}

TEST_F(PlayerDataTest, UserDataIsCreatedOnceAndLinked)
{
    const ZrPlayerData player(AddPlayer(1));
    const u32 before = m_pData->GetUserPlayersTable()->GetLiveRowCount();
    EXPECT_FLOAT_EQ(player.GetEnergy(), 100.0f);
    const ZrUserPlayerData first = player.GetUserPlayerData();
    ASSERT_FALSE(first.IsNull());
    // Making the row keeps him fit; a later write is kept.
    EXPECT_FLOAT_EQ(player.GetEnergy(), 100.0f);
    player.SetEnergy(35.0f);
    EXPECT_FLOAT_EQ(player.GetUserPlayerData().GetEnergy(), 35.0f);
    EXPECT_EQ(ZrUserPlayersDataTable::GetPlayer(first.GetRecord()).m_uRecord, player.GetRecord());
    EXPECT_EQ(player.GetUserPlayerData().GetRecord(), first.GetRecord());
    EXPECT_EQ(m_pData->GetUserPlayersTable()->GetLiveRowCount(), before + 1);
}

TEST_F(PlayerDataTest, SkillsReadWithOffsetsAndWriteOffsetsOrColumns)
{
    const ZrPlayerData player = Skilled(60, {65});
    player.GetUserPlayerData().SetSkillOffset(3, 10.0f);
    EXPECT_FLOAT_EQ(player.GetAttribute(3, false, true), 0.66f);
    EXPECT_FLOAT_EQ(player.GetAttribute(3, true, true), 0.6f);
    EXPECT_FLOAT_EQ(player.GetAttribute(3, true, false), 60.0f);

    const struct
    {
        i8 m_iBase;
        f32 m_fValue;
        bool m_bDirect;
        i8 m_iStored;
        f32 m_fOffset;
    } writes[] = {
        {40, 0.5f, false, 40, 25.0f},
        {0, 0.5f, false, 0, 0.0f},
        {40, 0.567f, true, 56, 0.0f},
    };
    for (const auto& w : writes) {
        ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + 5), player.GetRecord(), u64(u8(w.m_iBase)));
        player.GetUserPlayerData().SetSkillOffset(5, 0.0f);
        player.SetAttribute(5, w.m_fValue, w.m_bDirect);
        EXPECT_EQ(P::GetHandling(player.GetRecord()), w.m_iStored) << w.m_fValue;
        EXPECT_NEAR(player.GetUserPlayerData().GetSkillOffset(5), w.m_fOffset, 1e-4f) << w.m_fValue;
    }
    // Without user data an indirect write changes nothing.
    const ZrPlayerData plain = Skilled(40, {65});
    plain.SetAttribute(5, 0.9f, false);
    EXPECT_EQ(P::GetHandling(plain.GetRecord()), 40);
    EXPECT_EQ(plain.GetUserPlayerRecord(), 0u);
}

TEST_F(PlayerDataTest, ASkillIndexOutsideTheSixteenReadsZeroAndWritesNothing)
{
    const ZrPlayerData player = Skilled(50, {65});
    ZrPlayerDataVolatile* companion = player.GetVolatile();
    ASSERT_NE(companion, nullptr);
    std::vector<u8> before(P::GetBound()->GetColumn(45)->m_uValueOffset + 1);
    std::memcpy(before.data(), ZrDbArena::Ptr(player.GetRecord()), before.size());
    for (i32 index : {16, 21, -1, 255}) {
        player.SetAttribute(index, 0.9f, true);
        player.SetAttribute(index, 0.9f, false);
        EXPECT_EQ(player.GetAttribute(index, false, true), 0.0f) << index;
    }
    EXPECT_EQ(std::memcmp(before.data(), ZrDbArena::Ptr(player.GetRecord()), before.size()), 0);
    EXPECT_EQ(player.GetVolatile(), companion);
    // Scripts call the same checked entry points through the registered methods.
    const ZrRttiClass* type = ZrPlayerData::GetStaticRtti();
    auto method = [type](const char* name) {
        const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, name);
        return index >= 0 ? &type->m_pMethods[index] : nullptr;
    };
    for (const char* name : {"IsFirstRoleGoalkeeper", "GetInjuryDuration"})
        EXPECT_NE(method(name), nullptr) << name;
    const ZrRttiFunction* set = method("SetAttribute");
    const ZrRttiFunction* get = method("GetAttribute");
    ASSERT_TRUE(set && get);
    ZrPlayerData script = player;
    for (i32 index : {16, 21}) {
        ZrRttiArg args[3], result;
        args[0].Set(ZrRttiType<i32>::Get(), index);
        args[1].Set(ZrRttiType<f32>::Get(), 0.9f);
        args[2].Set(ZrRttiType<bool>::Get(), true);
        set->m_pThunk(&result, &script, args);
        args[1].Set(ZrRttiType<bool>::Get(), false);
        args[2].Set(ZrRttiType<bool>::Get(), true);
        get->m_pThunk(&result, &script, args);
        EXPECT_EQ(*static_cast<const f32*>(ZrRttiArg::GetData(&result)), 0.0f) << index;
    }
    EXPECT_EQ(std::memcmp(before.data(), ZrDbArena::Ptr(player.GetRecord()), before.size()), 0);
    EXPECT_EQ(player.GetVolatile(), companion);
}

TEST_F(PlayerDataTest, RoleRatingsWeighSkillsAndPenaliseDistance)
{
    const ZrSimulationConfig& config = *ZrSimulationConfig::Instance();
    ZrPlayerData player = Skilled(50, {69});
    // Distinct skills, so a wrong row shows.
    for (u32 k = 0; k < 16; ++k)
        ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), player.GetRecord(), 30 + 4 * k);
    auto weighted = [&](u32 code) {
        f32 sum = 0.0f;
        for (u32 k = 0; k < 16; ++k)
            sum += f32(30 + 4 * k) / 100.0f * config.GetRoleWeights(code).Get(k);
        return sum;
    };
    // A right defender whose only role is the left one: one side apart.
    EXPECT_NEAR(player.ComputeRoleRating(73, 0), weighted(73) - 0.06f, 1e-5f);
    EXPECT_NEAR(player.ComputeRoleRating(69, 0), weighted(69), 1e-5f);
    // Goalkeepers read the goalkeeper's row, not the central defenders'.
    P::SetFirstRole(player.GetRecord(), 64);
    EXPECT_NEAR(player.ComputeRoleRating(64, 0), weighted(64), 1e-5f);
    EXPECT_NE(weighted(64), weighted(65));
    // Third and fourth roles count half a step further (each distance, the smallest over the roles); no role at
    // all rates 0.
    const ZrPlayerData noRole = Skilled(90, {});
    EXPECT_EQ(noRole.ComputeRoleRating(65, 0), 0.0f);
    const ZrPlayerData third = Skilled(60, {66, 0, 65});
    EXPECT_NEAR(third.ComputeRoleRating(65, 0), 0.6f - 0.12f * 0.5f, 1e-5f);
    // Only roles up to the first unset one count for the best rating.
    EXPECT_NEAR(third.GetBestRoleRating(0), third.ComputeRoleRating(66, 0), 1e-6f);
}

TEST_F(PlayerDataTest, ARoleRatingsScopeAnswersEachRatingOnceAndOnlyWhileItLives)
{
    ZrPlayerData player = Skilled(50, {69, 73});
    const f32 fresh[2] = {player.ComputeRoleRating(69, 0), player.ComputeRoleRating(73, 2)};
    {
        ZrRoleRatingsScope outer;
        EXPECT_EQ(player.ComputeRoleRating(69, 0), fresh[0]);
        EXPECT_EQ(player.ComputeRoleRating(73, 2), fresh[1]);
        // Within the scope a skill change is not seen: the scope is for work that changes none.
        ZrDataTable::WriteUint(P::GetBound()->GetColumn(19), player.GetRecord(), 99);
        {
            ZrRoleRatingsScope inner;
            EXPECT_EQ(player.ComputeRoleRating(69, 0), fresh[0]);
        }
        // The inner scope's end leaves the outer one's ratings.
        EXPECT_EQ(player.ComputeRoleRating(69, 0), fresh[0]);
        f32 kept = 0.0f;
        EXPECT_TRUE(ZrRoleRatingsScope::Find(player.GetRecord(), 73, 2, &kept));
        EXPECT_FALSE(ZrRoleRatingsScope::Find(player.GetRecord(), 73, 1, &kept));
    }
    // Outside any scope every call computes again and nothing is kept.
    EXPECT_NE(player.ComputeRoleRating(69, 0), fresh[0]);
    f32 kept = 0.0f;
    EXPECT_FALSE(ZrRoleRatingsScope::Find(player.GetRecord(), 69, 0, &kept));
    ZrRoleRatingsScope::Keep(player.GetRecord(), 69, 0, 0.5f);
    EXPECT_FALSE(ZrRoleRatingsScope::Find(player.GetRecord(), 69, 0, &kept));
}

TEST_F(PlayerDataTest, RatingsKeptForEveryCriterionAreThoseRatedOneByOne)
{
    // One role, roles with a gap (the third is never asked for), four roles, none, a repeated role; distinct skills.
    const std::initializer_list<u32> roleSets[] = {{69}, {66, 0, 65}, {64, 73, 67, 66}, {}, {70, 70}};
    i8 value = 31;
    for (const auto& roles : roleSets) {
        const ZrPlayerData player = Skilled(value, roles);
        for (u32 k = 0; k < 16; ++k)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), player.GetRecord(), u64(value + 3 * k));
        value = i8(value + 7);
        // The roles GetBestRoleRating asks for, each rated alone outside any scope.
        std::vector<std::pair<u32, std::array<f32, 4>>> alone;
        for (u32 i = 0; i < ZrPlayerData::ROLE_COUNT; ++i) {
            if (i > 0 && !player.GetRole(i))
                break;
            std::array<f32, 4> ratings{};
            for (u32 c = 0; c < 4; ++c)
                ratings[c] = player.ComputeRoleRating(player.GetRole(i), c);
            alone.emplace_back(player.GetRole(i), ratings);
        }
        f32 kept = 0.0f;
        player.KeepRoleRatingsOfEveryCriterion();
        EXPECT_FALSE(ZrRoleRatingsScope::Find(player.GetRecord(), alone[0].first, 0, &kept));
        ZrRoleRatingsScope scope;
        player.KeepRoleRatingsOfEveryCriterion();
        for (const auto& [role, ratings] : alone) {
            for (u32 c = 0; c < 4; ++c) {
                ASSERT_TRUE(ZrRoleRatingsScope::Find(player.GetRecord(), role, c, &kept)) << role << " " << c;
                EXPECT_EQ(std::memcmp(&kept, &ratings[c], sizeof(f32)), 0)
                    << role << " " << c << ": " << kept << " against " << ratings[c];
            }
        }
        if (player.GetRole(1) == 0 && player.GetRole(2) != 0) {
            EXPECT_FALSE(ZrRoleRatingsScope::Find(player.GetRecord(), player.GetRole(2), 0, &kept));
        }
    }
}

TEST_F(PlayerDataTest, RatingsGivenForEveryCriterionAreTheFirstRoleAndBestRoleAnswers)
{
    const std::initializer_list<u32> roleSets[] = {{69}, {66, 0, 65}, {64, 73, 67, 66}, {}, {70, 70}, {67, 64}};
    i8 value = 29;
    for (const auto& roles : roleSets) {
        const ZrPlayerData player = Skilled(value, roles);
        for (u32 k = 0; k < 16; ++k)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), player.GetRecord(), u64(value + (5 * k) % 41));
        value = i8(value + 9);
        f32 firstRole[4], best[4];
        EXPECT_FALSE(player.KeepRoleRatingsOfEveryCriterion(firstRole, best));
        std::array<f32, 4> first{}, bestAlone{};
        for (u32 c = 0; c < 4; ++c) {
            first[c] = player.ComputeRoleRating(player.GetRole(0), c);
            bestAlone[c] = player.GetBestRoleRating(c);
        }
        {
            ZrRoleRatingsScope scope;
            ASSERT_TRUE(player.KeepRoleRatingsOfEveryCriterion(firstRole, best));
            for (u32 c = 0; c < 4; ++c) {
                EXPECT_EQ(std::memcmp(&firstRole[c], &first[c], sizeof(f32)), 0) << c;
                EXPECT_EQ(std::memcmp(&best[c], &bestAlone[c], sizeof(f32)), 0) << c;
            }
        }
        // A rating the scope already keeps is the one given, as ComputeRoleRating and GetBestRoleRating answer it.
        ZrRoleRatingsScope scope;
        ZrRoleRatingsScope::Keep(player.GetRecord(), player.GetRole(0), 2, 0.99f);
        ASSERT_TRUE(player.KeepRoleRatingsOfEveryCriterion(firstRole, best));
        EXPECT_EQ(firstRole[2], 0.99f);
        EXPECT_EQ(firstRole[2], player.ComputeRoleRating(player.GetRole(0), 2));
        EXPECT_EQ(best[2], player.GetBestRoleRating(2));
    }
}

TEST_F(PlayerDataTest, LabelsAnswerEmptyOutsideTheirTables)
{
    EXPECT_EQ(ZrPlayerData::GetRoleLabel(71).Length(), 0u);
    EXPECT_EQ(ZrPlayerData::GetSkillLabel(35).Length(), 0u);
    EXPECT_EQ(ZrPlayerData::GetPreferredFootLabel(4).Length(), 0u);
    EXPECT_TRUE(ZrPlayerData::IsValidRole(106));
    EXPECT_FALSE(ZrPlayerData::IsValidRole(71));
}

TEST_F(PlayerDataTest, AJoinYearAfterTheDateCountsAsNoYears)
{
    const ZrPlayerData player = Skilled(50, {65});
    player.SetSquadJoinYear(2030);
    const ZrDate date(2024, 3, 1);
    EXPECT_EQ(player.GetYearsInSquad(date), 0u);
    // Seniority 0, not full: the supporters have not known him for years.
    EXPECT_EQ(player.ComputeSupportersLove(1, date), 0.0f);
    // A player who has not joined yet is sold as one who joined this year: both list and seasons factors 1.
    player.GetVolatile()->m_fMarketValue = 0.5f;
    EXPECT_NEAR(player.ComputeSellFactor(date, {}, {}), 1.0f - 0.3f - 0.3f - 0.3f, 1e-5f);
}

TEST_F(PlayerDataTest, HistorySaleListAndPresentationRows)
{
    const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
    const u32 division = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
    const ZrPlayerData player = Skilled(50, {65});
    P::SetSquad(player.GetRecord(), ZrDbRowRef::FromRecord(squad));
    const struct
    {
        ZrPlayerData::EHistory m_eColumn;
        u32 m_uValue;
    } history[] = {{ZrPlayerData::HISTORY_GOALS, 7},   {ZrPlayerData::HISTORY_ASSISTS, 3},
                   {ZrPlayerData::HISTORY_MINUTES, 900}, {ZrPlayerData::HISTORY_RED_CARDS, 1},
                   {ZrPlayerData::HISTORY_YELLOW_CARDS, 4}, {ZrPlayerData::HISTORY_INJURIES, 2}};
    for (const auto& h : history)
        player.SetHistoryValue(h.m_eColumn, h.m_uValue, division, 2024);
    for (const auto& h : history) {
        EXPECT_EQ(player.GetHistoryValue(h.m_eColumn, division, 2024), h.m_uValue) << h.m_eColumn;
        EXPECT_EQ(player.GetHistoryValue(h.m_eColumn, division, 2025), 0u) << h.m_eColumn;
    }
    EXPECT_EQ(m_pData->GetPlayersHistoryTable()->GetLiveRowCount(), 2u);

    EXPECT_FALSE(player.IsOnSale());
    player.PutOnSale();
    EXPECT_TRUE(player.IsOnSale());
    player.RemoveFromSale();
    EXPECT_FALSE(player.IsOnSale());
    player.PutOnSale();
    ZrPlayerData::ClearSaleList();
    EXPECT_FALSE(player.IsOnSale());

    // One row per player, whatever the clock says; two players whose candidates collide get consecutive file indexes.
    ZrWallClock::SetSource([]() -> i64 { return 0x5A5A5A5A; }, nullptr);
    EXPECT_FALSE(player.HasPresentation());
    const u32 row = player.GetOrCreatePresentation();
    ASSERT_NE(row, 0u);
    EXPECT_EQ(player.GetOrCreatePresentation(), row);
    const ZrPlayerData other = Skilled(50, {65});
    const u32 taken = ZrDb::GetRecordId(other.GetRecord());
    ZrPlayersPresentationDataTable::SetFileIndex(row, taken);
    const u32 next = other.GetOrCreatePresentation();
    EXPECT_EQ(ZrPlayersPresentationDataTable::GetFileIndex(next), taken + 1);
    ZrWallClock::SetSource(nullptr, nullptr);
}

TEST_F(PlayerDataTest, RoleCriteriaAndHintColours)
{
    u32 column = 0, weight = 0;
    EXPECT_FALSE(ZrPlayerData::GetRoleCriterion(64, 0, &column, &weight));
    EXPECT_EQ(column, 24u); // handling, weight 0 by default
    ASSERT_TRUE(ZrSettings::SetUint("ZR_SIMULATION_GOALKEEPER_HANDLING", ZrSettings::RIGHTS_CONFIG, 3));
    EXPECT_TRUE(ZrPlayerData::GetRoleCriterion(64, 0, &column, &weight));
    EXPECT_EQ(weight, 3u);
    EXPECT_TRUE(ZrPlayerData::IsRoleCriterionSkill(64, 24));
    EXPECT_FALSE(ZrPlayerData::IsRoleCriterionSkill(64, 21));
    EXPECT_FALSE(ZrPlayerData::GetRoleCriterion(64, 3, &column, &weight));
    EXPECT_EQ(column, 1u);
    EXPECT_FALSE(ZrPlayerData::GetRoleCriterion(71, 0, &column, &weight));
    ASSERT_TRUE(ZrSettings::SetUint("ZR_SIMULATION_GOALKEEPER_HANDLING", ZrSettings::RIGHTS_CONFIG, 0));
    ASSERT_TRUE(ZrSettings::SetRgb("ZR_GUI_HINT_COLOR_MID", ZrSettings::RIGHTS_CONFIG, ZrColor(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(ZrPlayerData::GetRoleHintColor(106).m_fR, 0.0f);
    EXPECT_EQ(ZrPlayerData::GetRoleHintColor(0).m_fR, 1.0f);
    EXPECT_EQ(ZrPlayerData::GetRoleHintColor(71).m_fG, 1.0f);
    ASSERT_TRUE(ZrSettings::SetRgb("ZR_GUI_HINT_COLOR_MID", ZrSettings::RIGHTS_CONFIG, ZrColor(1.0f, 1.0f, 1.0f)));
}
