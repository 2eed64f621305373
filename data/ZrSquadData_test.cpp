// ZrSquadData tests: first-use check and captain, composition, shirt numbers, filler roles, user squad row, cached
// ratings (empty and unavailable squads, invalidation), stars and relative quality, formation slot filling, best
// formation, match line-ups and preparation, line-up by cost and line-up ratings, and the companion's life.
#include "data/ZrSquadData.h"

#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrDivisionData.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestSimulationConfig.h"

#include <algorithm>

namespace
{
using P = ZrPlayersDataTable;
using S = ZrSquadsDataTable;

class SquadDataTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ASSERT_TRUE(ZrTestLoadSimulationConfig());
    }

    // A squad already checked, so wrapping it changes nothing.
    u32 NewSquad(bool validated = true)
    {
        const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        S::SetDataValidated(squad, validated ? 1 : 0);
        return squad;
    }

    // A player of the squad with every skill at value and the first role given.
    ZrPlayerData Add(u32 squad, u32 role, i8 value, u8 shirt = 0)
    {
        const ZrPlayerData player(AddPlayer(++m_uIds));
        for (u32 k = 0; k < 16; ++k)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), player.GetRecord(), u64(u8(value)));
        P::SetFirstRole(player.GetRecord(), i8(role));
        P::SetShirtNumber(player.GetRecord(), shirt);
        if (squad)
            P::SetSquad(player.GetRecord(), ZrDbRowRef::FromRecord(squad));
        return player;
    }

    void AddLines(u32 squad, u32 keepers, u32 defenders, u32 midfielders, u32 attackers)
    {
        for (u32 i = 0; i < keepers; ++i)
            Add(squad, 64, 50);
        for (u32 i = 0; i < defenders; ++i)
            Add(squad, 65, 50);
        for (u32 i = 0; i < midfielders; ++i)
            Add(squad, 66, 50);
        for (u32 i = 0; i < attackers; ++i)
            Add(squad, 67, 50);
    }

    // A formation of one role in every place.
    ZrFormationData Uniform(i8 type, u32 role)
    {
        std::vector<ZrTestPlace> places = Places442();
        for (ZrTestPlace& place : places)
            place.m_uRole = role;
        return AddFormation(type, places);
    }

    static ZrPlayerList Ids(const ZrPlayerList& list) { return list; }

    u32 m_uIds = 0;
};
} // namespace

TEST_F(SquadDataTest, TheFirstWrapValidatesAndChoosesTheCaptainOnce)
{
    const u32 squad = NewSquad(false);
    Add(squad, 65, 20);
    const ZrPlayerData leader = Add(squad, 66, 90);
    Add(squad, 67, 40);
    ZrSquadData wrapped(squad);
    EXPECT_EQ(S::GetDataValidated(squad), 1);
    EXPECT_EQ(S::GetCaptain(squad).m_uRecord, leader.GetRecord());
    S::SetCaptain(squad, ZrDbRowRef());
    ZrSquadData again(squad);
    EXPECT_EQ(S::GetCaptain(squad).m_uRecord, 0u);
    // Without a stored captain the first player answers, and nothing is written.
    EXPECT_FALSE(again.GetCaptain().IsNull());
    EXPECT_EQ(S::GetCaptain(squad).m_uRecord, 0u);
}

TEST_F(SquadDataTest, CompositionFlagsAndFreeShirtNumbers)
{
    const u32 full = NewSquad();
    AddLines(full, 3, 8, 8, 4);
    EXPECT_EQ(ZrSquadData(full).GetCompositionFlags(23), 0u);
    const u32 big = NewSquad();
    AddLines(big, 2, 9, 9, 5);
    const u32 flags = ZrSquadData(big).GetCompositionFlags(25);
    EXPECT_EQ(flags & 0x2, 0x2u);
    EXPECT_EQ(flags & 0x4, 0x4u);
    EXPECT_EQ(flags & ~0x6u, 0u);

    const struct
    {
        u32 m_uLine;
        u32 m_uRole;
        u32 m_uFirstTaken, m_uLastTaken;
        u8 m_uExpected;
    } shirts[] = {
        {ZrSquadData::LINE_GOAL, 64, 12, 18, 0},
        {ZrSquadData::LINE_GOAL, 64, 13, 13, 12},
        {ZrSquadData::LINE_DEFENDER, 65, 20, 38, 80},
        {ZrSquadData::LINE_MIDFIELDER, 66, 40, 41, 42},
        {ZrSquadData::LINE_ATTACKER, 67, 60, 78, 92},
    };
    for (const auto& c : shirts) {
        const u32 squad = NewSquad();
        for (u32 n = c.m_uFirstTaken; n <= c.m_uLastTaken; ++n)
            Add(squad, c.m_uRole, 50, u8(n));
        EXPECT_EQ(ZrSquadData(squad).FindFreeShirtNumber(c.m_uLine), c.m_uExpected) << c.m_uFirstTaken;
    }
    EXPECT_EQ(ZrSquadData(full).FindFreeShirtNumber(4), 0);
}

TEST_F(SquadDataTest, NewPlayersFillTheThinnestLineWithRatedRoles)
{
    EXPECT_TRUE(ZrSettings::SetInt("RANDOMIZER_DATA", ZrSettings::RIGHTS_CONFIG, 7));
    ZrRandomizer::SeedAll();
    EXPECT_EQ(ZrSquadData(NewSquad()).ChooseRoleForNewPlayer(), 64u);
    const u32 twoKeepers = NewSquad();
    AddLines(twoKeepers, 2, 1, 10, 10);
    EXPECT_EQ(ZrSquadData(twoKeepers).ChooseRoleForNewPlayer(), 64u);
    // Attackers are always centre forwards: the side codes 71 and 75 have no weights.
    const u32 fewAttackers = NewSquad();
    AddLines(fewAttackers, 3, 8, 8, 2);
    for (u32 draw = 0; draw < 12; ++draw)
        EXPECT_EQ(ZrSquadData(fewAttackers).ChooseRoleForNewPlayer(), 67u);
    // Any role a filler gets is one the ratings know.
    const u32 other = NewSquad();
    AddLines(other, 3, 5, 8, 4);
    for (u32 draw = 0; draw < 12; ++draw)
        EXPECT_TRUE(ZrPlayerData::IsValidRole(ZrSquadData(other).ChooseRoleForNewPlayer()));
    ZrPlayerData filler;
    ASSERT_TRUE(ZrSquadData(fewAttackers).CreateDummyPlayer(&filler));
    EXPECT_EQ(filler.GetFirstRole(), 67u);
    EXPECT_EQ(filler.GetSquad().GetRecord(), fewAttackers);
    EXPECT_FLOAT_EQ(filler.GetAttribute(9, true, true), 0.3f);
}

TEST_F(SquadDataTest, TheUserSquadRowIsCreatedOnceThenFound)
{
    const ZrSquadData squad(NewSquad());
    EXPECT_FALSE(squad.IsUserSquad());
    const u32 before = m_pData->GetUserSquadsTable()->GetLiveRowCount();
    const ZrUserSquadData user = squad.GetUserSquadData();
    ASSERT_FALSE(user.IsNull());
    EXPECT_EQ(squad.GetUserSquadData().GetRecord(), user.GetRecord());
    EXPECT_EQ(m_pData->GetUserSquadsTable()->GetLiveRowCount(), before + 1);
    EXPECT_TRUE(squad.IsUserSquad());
    EXPECT_EQ(ZrUserSquadData::GetCurrent().GetSquad().GetRecord(), squad.GetRecord());
}

TEST_F(SquadDataTest, RatingsAreCachedAndNeverDivideByZero)
{
    // Empty squads and squads with nobody available rate 0.4 under every key.
    EXPECT_FLOAT_EQ(ZrSquadData(NewSquad()).ComputeRating(0, true, true), 0.4f);
    const u32 injured = NewSquad();
    for (const ZrPlayerData& p : {Add(injured, 64, 60), Add(injured, 65, 60)})
        P::SetInjuryDuration(p.GetRecord(), 3);
    const ZrSquadData hurt(injured);
    EXPECT_FLOAT_EQ(hurt.ComputeRating(1, true, true), 0.4f);
    EXPECT_FLOAT_EQ(hurt.ComputeRating(1, true, false), Add(0, 64, 60).GetBestRoleRating(1) * 0.5f +
                                                            Add(0, 65, 60).GetBestRoleRating(1) * 0.5f);

    // Of three goalkeepers the best two count.
    const u32 keepers = NewSquad();
    const ZrPlayerData a = Add(keepers, 64, 40), b = Add(keepers, 64, 80), c = Add(keepers, 64, 60);
    const ZrSquadData squad(keepers);
    const f32 expected = (b.GetBestRoleRating(0) + c.GetBestRoleRating(0)) / 2.0f;
    EXPECT_FLOAT_EQ(squad.ComputeRating(0, false, true), expected);
    EXPECT_FLOAT_EQ(squad.ComputeRating(0, true, true), expected);
    // A cached rating is answered without reading the players; a setter empties the cache.
    P::SetHandling(b.GetRecord(), 10);
    EXPECT_FLOAT_EQ(squad.ComputeRating(0, true, true), expected);
    b.SetInjuryDuration(2);
    EXPECT_FLOAT_EQ(squad.ComputeRating(0, true, true), (a.GetBestRoleRating(0) + c.GetBestRoleRating(0)) / 2.0f);
}

TEST_F(SquadDataTest, SelectingALinePicksAsRepeatedBestPicksDo)
{
    // Ties, injured and unavailable players, players of other lines and more candidates than places.
    const u32 id = NewSquad();
    const i8 values[] = {50, 70, 50, 30, 70, 90, 50, 10, 70, 60, 50, 80};
    ZrPlayerList players;
    for (u32 i = 0; i < 24; ++i)
        players.push_back(Add(id, 64 + (i % 4), values[i % 12]));
    P::SetInjuryDuration(players[5].GetRecord(), 2);
    P::SetInjuryDuration(players[10].GetRecord(), 1);
    ASSERT_TRUE(players[9].GetVolatile());
    players[9].GetVolatile()->SetAvailable(false);
    P::SetSecondRole(players[6].GetRecord(), 65);
    for (u32 line = 0; line < 4; ++line) {
        for (u32 criterion = 0; criterion < 4; ++criterion) {
            for (const bool availableOnly : {false, true}) {
                for (const u32 count : {1u, 2u, 6u}) {
                    ZrPlayerList expected, picked = players, selected, rest = players;
                    for (u32 i = 0; i < count; ++i) {
                        const ZrPlayerData best =
                            ZrSquadData::PickBestOfLine(picked, line, nullptr, criterion, availableOnly);
                        if (best.IsNull())
                            continue;
                        expected.push_back(best);
                        picked.erase(std::find(picked.begin(), picked.end(), best));
                    }
                    ZrSquadData::SelectBestOfLine(count, selected, rest, line, criterion, availableOnly);
                    EXPECT_EQ(selected, expected) << line << " " << criterion << " " << availableOnly << " " << count;
                    EXPECT_EQ(rest, picked) << line << " " << criterion << " " << availableOnly << " " << count;
                }
            }
        }
    }
}

TEST_F(SquadDataTest, AColdSquadRatesItselfAsRepeatedBestPicksDoUnderEveryCriterion)
{
    // Lines over their places, an injured and an unavailable player, second roles, distinct skills.
    const u32 id = NewSquad();
    const u32 counts[4] = {2, 6, 6, 4};
    ZrPlayerList players;
    for (u32 i = 0; i < 26; ++i) {
        const ZrPlayerData p = Add(id, 64 + (i % 4), i8(20 + (i * 37) % 70));
        for (u32 k = 0; k < 16; k += 3)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), p.GetRecord(), u64(15 + (i * 11 + k * 5) % 80));
        players.push_back(p);
    }
    P::SetInjuryDuration(players[1].GetRecord(), 2);
    ASSERT_TRUE(players[6].GetVolatile());
    players[6].GetVolatile()->SetAvailable(false);
    P::SetSecondRole(players[3].GetRecord(), 66);
    P::SetSecondRole(players[8].GetRecord(), 69);
    f32 expected[4];
    for (u32 c = 0; c < 4; ++c) {
        ZrPlayerList left = players, chosen;
        for (u32 line = 0; line < 4; ++line) {
            for (u32 i = 0; i < counts[line]; ++i) {
                const ZrPlayerData best = ZrSquadData::PickBestOfLine(left, line, nullptr, c, true);
                if (best.IsNull())
                    break;
                chosen.push_back(best);
                left.erase(std::find(left.begin(), left.end(), best));
            }
        }
        f32 sum = 0.0f;
        for (const ZrPlayerData& p : chosen)
            sum += p.GetBestRoleRating(c);
        expected[c] = sum / f32(chosen.size());
    }
    // The first look at the squad rates it under all four criteria and gives each player his relative qualities.
    const ZrSquadData squad(id);
    ZrSquadDataVolatile* data = squad.GetVolatileData();
    ASSERT_NE(data, nullptr);
    for (u32 c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(data->GetCachedRating(ZrSquadDataVolatile::MakeRatingKey(c, true, true)), expected[c]) << c;
        EXPECT_FLOAT_EQ(squad.ComputeRating(c, true, true), expected[c]) << c;
    }
    for (const ZrPlayerData& p : players) {
        const f32 quality = std::clamp((p.GetBestRoleRating(0) - expected[0]) * 2.5f + 0.5f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(p.GetVolatile()->m_fMarketValue, quality);
    }
}

TEST_F(SquadDataTest, PlayersTiedOnTheirFirstRoleArePickedInSquadOrderUnderEveryCriterion)
{
    // Three keepers for two places, alike but for the last one's second role, which rates him better: a pick
    // that broke the tie by anything but squad order would sum his best rating instead of the second keeper's.
    const u32 id = NewSquad();
    ZrPlayerList players;
    for (u32 i = 0; i < 3; ++i)
        players.push_back(Add(id, 64, 40));
    for (u32 i = 0; i < 8; ++i) {
        const ZrPlayerData p = Add(id, 65 + (i % 3), i8(30 + (i * 13) % 50));
        P::SetSecondRole(p.GetRecord(), 65 + ((i + 1) % 3));
        players.push_back(p);
    }
    // The keepers' skills alike, in a pattern under which some outfield role rates better than the keeper's.
    u32 second = 0;
    for (u32 pattern = 0; pattern < 8 && !second; ++pattern) {
        for (u32 i = 0; i < 3; ++i)
            for (u32 k = 0; k < 16; ++k)
                ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), players[i].GetRecord(),
                                       u64(15 + ((k + 1) * (pattern * 7 + 11)) % 80));
        for (u32 role = 65; role < 128 && !second; ++role) {
            P::SetSecondRole(players[2].GetRecord(), i8(role));
            bool apart = false;
            for (u32 c = 0; c < 4; ++c)
                apart = apart || players[2].GetBestRoleRating(c) - players[0].GetBestRoleRating(c) > 0.01f;
            if (apart)
                second = role;
        }
    }
    ASSERT_NE(second, 0u) << "no second role rates the third keeper apart";
    f32 expected[4];
    for (u32 c = 0; c < 4; ++c) {
        ASSERT_EQ(players[2].ComputeRoleRating(64, c), players[0].ComputeRoleRating(64, c));
        expected[c] = ZrSquadData::RatePlayers(players, c, true);
        f32 sum = players[0].GetBestRoleRating(c) + players[1].GetBestRoleRating(c);
        for (u32 i = 3; i < players.size(); ++i)
            sum += players[i].GetBestRoleRating(c);
        EXPECT_NEAR(expected[c], sum / f32(players.size() - 1), 1e-5f) << c;
    }
    const ZrSquadData squad(id);
    ZrSquadDataVolatile* data = squad.GetVolatileData();
    ASSERT_NE(data, nullptr);
    for (u32 c = 0; c < 4; ++c)
        EXPECT_EQ(data->GetCachedRating(ZrSquadDataVolatile::MakeRatingKey(c, true, true)), expected[c]) << c;
    // Every criterion's relative quality, bit for bit as one player's update gives it.
    for (const ZrPlayerData& p : players) {
        const ZrPlayerDataVolatile kept = *p.GetVolatile();
        squad.UpdateRelativeQuality(p);
        EXPECT_EQ(kept.m_fMarketValue, p.GetVolatile()->m_fMarketValue);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(kept.m_afValues21[c], p.GetVolatile()->m_afValues21[c]) << c;
    }
}

TEST_F(SquadDataTest, StarsAndRelativeQualityFollowTheSquadRating)
{
    const u32 record = NewSquad();
    const ZrPlayerData player = Add(record, 65, 60);
    const ZrSquadData squad(record);
    ZrSquadDataVolatile* data = squad.GetVolatileData();
    ASSERT_NE(data, nullptr);
    const struct
    {
        f32 m_fRating;
        f32 m_fStars;
    } stars[] = {{0.0f, 0.1f}, {0.1f, 0.2f}, {0.5f, 0.6f}, {0.899f, 0.9f}, {0.9f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& s : stars) {
        data->StoreRating(ZrSquadDataVolatile::MakeRatingKey(0, true, true), s.m_fRating);
        EXPECT_FLOAT_EQ(squad.GetStars(), s.m_fStars) << s.m_fRating;
    }
    const f32 own = player.GetBestRoleRating(0);
    const struct
    {
        f32 m_fSquad;
        f32 m_fQuality;
    } relative[] = {{own, 0.5f}, {own - 0.2f, 1.0f}, {own + 0.2f, 0.0f}, {own - 0.1f, 0.75f}};
    for (const auto& r : relative) {
        for (u32 c = 0; c < 4; ++c)
            data->StoreRating(ZrSquadDataVolatile::MakeRatingKey(c, true, true), r.m_fSquad);
        squad.UpdateRelativeQuality(player);
        EXPECT_NEAR(player.GetVolatile()->m_fMarketValue, r.m_fQuality, 1e-5f) << r.m_fSquad;
    }
}

TEST_F(SquadDataTest, SlotFillingRespectsEnergyAndCountsEmptySlots)
{
    const ZrFormationData formation = Uniform(0, 65);
    // Energy 20 is never taken in the first pass, but fills a slot in the second.
    const ZrPlayerData tired = Add(0, 65, 70);
    tired.GetUserPlayerData().SetEnergy(20.0f);
    ZrPlayerList out;
    f32 total = ZrSquadData::FillFormationSlots({tired}, formation, out, false, true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], tired);
    // Ten slots stay empty: each lowers the total by 1.
    EXPECT_NEAR(total, tired.ComputeRoleRating(65, 0) - 10.0f, 1e-5f);
    tired.GetVolatile()->SetUsed(false);

    // With 90 met first and a better 50 within the threshold's reach only from 90, the 90 one stays.
    const ZrPlayerData fresh = Add(0, 65, 50);
    fresh.GetUserPlayerData().SetEnergy(90.0f);
    const ZrPlayerData better = Add(0, 65, 80);
    better.GetUserPlayerData().SetEnergy(50.0f);
    out.clear();
    ZrSquadData::FillFormationSlots({fresh, better}, formation, out, false, true);
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(out[0], fresh);
    for (const ZrPlayerData& p : {fresh, better})
        p.GetVolatile()->SetUsed(false);
}

TEST_F(SquadDataTest, TheFirstOfEqualFormationsWinsAndLineUpsHoldDistinctPlayers)
{
    const u32 record = NewSquad();
    AddLines(record, 3, 8, 8, 4);
    const ZrFormationData first = AddFormation(0, Places442());
    AddFormation(0, Places442());
    const ZrSquadData squad(record);
    ZrPlayerList lineUp, bench;
    EXPECT_EQ(squad.ChooseBestFormation(lineUp, bench).GetRecord(), first.GetRecord());
    ASSERT_EQ(lineUp.size(), 11u);
    ASSERT_EQ(bench.size(), 7u);
    EXPECT_EQ(lineUp[0].GetFirstRole(), 64u);
    ZrPlayerList all = lineUp;
    all.insert(all.end(), bench.begin(), bench.end());
    std::sort(all.begin(), all.end(), [](const ZrPlayerData& a, const ZrPlayerData& b) {
        return a.GetRecord() < b.GetRecord();
    });
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    // The rating leaves no used flags behind.
    for (const ZrPlayerData& p : all)
        EXPECT_EQ(p.GetVolatile()->m_uFlags & ZrPlayerDataVolatile::FLAG_USED, 0) << p.GetRecord();
}

TEST_F(SquadDataTest, AMatchWithoutFormationGetsTheBestOrTheOtherSquadsDefault)
{
    const u32 empty = NewSquad();
    const ZrFormationData fallback = AddFormation(16, Places442());
    ZrPlayerList lineUp, bench;
    ZrFormationData formation;
    ASSERT_TRUE(ZrSquadData(empty).PrepareMatchLineUp(0, &formation, lineUp, bench));
    EXPECT_EQ(formation.GetRecord(), fallback.GetRecord());
    EXPECT_EQ(S::GetCurrentFormationId(empty), ZrFormationsSettingsDataTable::GetFormationId(fallback.GetRecord()));
    EXPECT_EQ(Errors("Squad with uninitialized formation found\n") +
                  ZrTestCountLogAfter(ZrLogger::WARNING, m_uSequence, "Squad with uninitialized formation found\n"),
              1u);

    const u32 full = NewSquad();
    AddLines(full, 3, 8, 8, 4);
    const ZrFormationData best = AddFormation(0, Places442());
    formation = ZrFormationData();
    ASSERT_TRUE(ZrSquadData(full).PrepareMatchLineUp(0, &formation, lineUp, bench));
    EXPECT_EQ(formation.GetRecord(), best.GetRecord());
    EXPECT_EQ(S::GetCurrentFormationId(full), ZrFormationsSettingsDataTable::GetFormationId(best.GetRecord()));
    ASSERT_EQ(lineUp.size(), 11u);
    EXPECT_EQ(u32(lineUp[0].GetVolatile()->m_eMatchRole), 64u);
    EXPECT_EQ(S::GetCaptain(full).m_uRecord != 0, true);
}

TEST_F(SquadDataTest, NoFormationAtAllPreparesNothing)
{
    const u32 record = NewSquad();
    S::SetCurrentFormationId(record, 77);
    ZrPlayerList lineUp, bench;
    ZrFormationData formation;
    EXPECT_FALSE(ZrSquadData(record).PrepareMatchLineUp(0, &formation, lineUp, bench));
    EXPECT_EQ(S::GetCurrentFormationId(record), 77u);
}

TEST_F(SquadDataTest, PreparingTwiceCountsABanDownOnce)
{
    const u32 record = NewSquad();
    const ZrPlayerData banned = Add(record, 65, 50);
    const u32 division = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
    banned.SetHistoryDaysToSkip(2, division, 2024);
    P::SetInjuryDuration(banned.GetRecord(), 5);
    const ZrSquadData squad(record);
    EXPECT_TRUE(squad.PrepareForMatch(division, 2024));
    EXPECT_TRUE(squad.PrepareForMatch(division, 2024));
    EXPECT_EQ(banned.GetHistoryDaysToSkip(division, 2024), 1u);
    EXPECT_EQ(banned.GetInjuryDuration(), 4);
    EXPECT_FALSE(banned.GetVolatile()->m_bAvailable);
    // A main database load makes the companion anew: not prepared, nothing cached.
    squad.ComputeRating(0, true, true);
    ZrDataCacheRegistry::Flush();
    const ZrSquadData fresh(record);
    ASSERT_NE(fresh.GetVolatile(), nullptr);
    EXPECT_FALSE(fresh.GetVolatile()->m_bPreparedForMatch);
    EXPECT_EQ(fresh.GetVolatile()->GetCachedRatingCount(), 0u);
}

// The user's matches count only bans down: each call serves one match day of that competition's ban alone (another
// competition's, a friendly's, stays) and leaves injuries to their own managers.
TEST_F(SquadDataTest, CountingBansDownServesOneMatchDayOfThatCompetitionOnly)
{
    const u32 record = NewSquad();
    const ZrPlayerData banned = Add(record, 65, 50);
    const ZrPlayerData other = Add(record, 66, 50);
    const u32 league = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
    const u32 cup = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
    const u32 friendly = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
    banned.SetHistoryDaysToSkip(2, league, 2024);
    banned.SetHistoryDaysToSkip(1, cup, 2024);
    P::SetInjuryDuration(banned.GetRecord(), 5);
    const ZrSquadData squad(record);
    const struct
    {
        u32 m_uDivision;
        u32 m_uLeagueLeft, m_uCupLeft;
        bool m_bAvailable;
    } steps[] = {
        {league, 1, 1, false}, {friendly, 1, 1, true}, {cup, 1, 0, false},
        {cup, 1, 0, true},     {league, 0, 0, false},  {league, 0, 0, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        squad.CountBansDown(step.m_uDivision, 2024);
        EXPECT_EQ(banned.GetHistoryDaysToSkip(league, 2024), step.m_uLeagueLeft);
        EXPECT_EQ(banned.GetHistoryDaysToSkip(cup, 2024), step.m_uCupLeft);
        EXPECT_EQ(banned.GetHistoryDaysToSkip(friendly, 2024), 0u);
        ASSERT_NE(banned.GetVolatile(), nullptr);
        EXPECT_EQ(banned.GetVolatile()->m_bAvailable, step.m_bAvailable);
        EXPECT_TRUE(other.GetVolatile()->m_bAvailable);
        EXPECT_EQ(banned.GetInjuryDuration(), 5);
    }
}

TEST_F(SquadDataTest, LineUpByCostNeedsElevenAndRatingsStopAtEighteen)
{
    const ZrFormationData formation = AddFormation(0, Places442());
    ZrPlayerList candidates;
    for (u32 i = 0; i < 10; ++i)
        candidates.push_back(Add(0, i == 0 ? 64 : 65 + (i % 3), i8(40 + i)));
    ZrPlayerList out;
    EXPECT_FALSE(ZrSquadData::AssignLineUpByCost(candidates, formation, out));
    ASSERT_EQ(out.size(), 11u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](const ZrPlayerData& p) { return p.IsNull(); }));
    candidates.push_back(Add(0, 67, 70));
    EXPECT_TRUE(ZrSquadData::AssignLineUpByCost(candidates, formation, out));
    EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const ZrPlayerData& p) { return p.IsNull(); }));
    for (const ZrPlayerData& p : candidates)
        p.GetVolatile()->SetUsed(false);

    EXPECT_EQ(ZrSquadData::ComputeLineUpRating({}, 0), 0.0f);
    ZrPlayerList twenty;
    f32 sum = 0.0f;
    for (u32 i = 0; i < 20; ++i) {
        twenty.push_back(Add(0, 65, i8(i < 18 ? 50 : 99)));
        if (i < 18)
            sum += twenty.back().ComputeRoleRating(65, 0);
    }
    EXPECT_FLOAT_EQ(ZrSquadData::ComputeLineUpRating(twenty, 0), sum / 18.0f);
}

TEST_F(SquadDataTest, SortingPutsTheStrongestFirst)
{
    std::vector<ZrSquadData> squads;
    for (i8 value : {30, 90, 60}) {
        const u32 record = NewSquad();
        Add(record, 65, value);
        squads.emplace_back(record);
    }
    ZrSquadData::SortByRating(squads);
    EXPECT_GT(squads[0].ComputeRating(0, true, true), squads[1].ComputeRating(0, true, true));
    EXPECT_GT(squads[1].ComputeRating(0, true, true), squads[2].ComputeRating(0, true, true));
}

TEST_F(SquadDataTest, FillingAFormationReplacesOnlyThePlayerWhoLeft)
{
    const u32 record = NewSquad();
    const ZrFormationData formation = AddFormation(0, Places442());
    ZrDbVector<u32> roles;
    formation.GetRoles(&roles);
    std::vector<ZrPlayerData> placed;
    for (u32 position = 0; position < 18; ++position) {
        placed.push_back(Add(record, roles[position], 50));
        formation.SetPlayerOfPosition(position, placed.back().GetRecord());
    }
    const ZrPlayerData weak = Add(record, 99, 40);
    const ZrPlayerData strong = Add(record, 99, 70);
    const u32 elsewhere = NewSquad();
    P::SetSquad(placed[17].GetRecord(), ZrDbRowRef::FromRecord(elsewhere));

    formation.FillFromSquad(record);
    for (u32 position = 0; position < 17; ++position)
        EXPECT_EQ(formation.GetPlayerOfPosition(position), placed[position].GetRecord()) << position;
    EXPECT_EQ(formation.GetPlayerOfPosition(17), strong.GetRecord());
    ZrPlayerList players;
    ZrSquadData(record).GetPlayers(players);
    for (const ZrPlayerData& p : players)
        EXPECT_EQ(p.GetVolatile()->m_uFlags & ZrPlayerDataVolatile::FLAG_USED, 0) << p.GetRecord();
    EXPECT_NE(weak.GetRecord(), strong.GetRecord());
}

TEST_F(SquadDataTest, AMatchLineUpWritesStatisticsCapsRolesAndTheCaptain)
{
    const u32 record = NewSquad();
    AddLines(record, 3, 8, 8, 4);
    const ZrFormationData formation = AddFormation(0, Places442());
    const u32 division = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
    const u32 calendar = m_pData->GetCalendarsTable()->CreateRow().m_uRecord;
    ZrCalendarsDataTable::SetYear(calendar, 2024);
    ZrCalendarsDataTable::SetDivision(calendar, ZrDbRowRef::FromRecord(division));
    const u32 match = m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
    ZrCalendarMatchesDataTable::SetCalendar(match, ZrDbRowRef::FromRecord(calendar));
    ZrCalendarMatchesDataTable::SetDate(match, ZrDate(2024, 9, 1));
    ZrFormationData given = formation;
    ZrPlayerList lineUp, bench;
    ASSERT_TRUE(ZrSquadData(record).PrepareMatchLineUp(match, &given, lineUp, bench));
    ASSERT_EQ(lineUp.size(), 11u);
    ASSERT_EQ(bench.size(), 7u);
    ZrDbRowVector rows;
    ZrMatchesStatisticsDataTable::SelectByCalendarMatch(ZrDbRowRef::FromRecord(match), &rows);
    u32 actions[10] = {};
    for (const ZrDbRowRef& row : rows)
        ++actions[std::min<u32>(ZrMatchesStatisticsDataTable::GetAction(row.m_uRecord), 9)];
    EXPECT_EQ(actions[8], 11u);
    EXPECT_EQ(actions[9], 7u);
    ZrDbVector<u32> roles;
    formation.GetRoles(&roles);
    for (u32 i = 0; i < lineUp.size(); ++i) {
        EXPECT_EQ(lineUp[i].GetHistoryCaps(division, 2024), 1u) << i;
        EXPECT_EQ(u32(lineUp[i].GetVolatile()->m_eMatchRole), roles[i]) << i;
    }
    EXPECT_EQ(bench[0].GetHistoryCaps(division, 2024), 0u);
    const u32 captain = S::GetCaptain(record).m_uRecord;
    EXPECT_TRUE(std::any_of(lineUp.begin(), lineUp.end(), [captain](const ZrPlayerData& p) { return p.GetRecord() == captain; }));
    EXPECT_EQ(ZrSquadData(record).GetVolatile()->m_kCaptainPlayerData.GetRecord(), captain);
}

TEST_F(SquadDataTest, TheCompanionListsItsReflectedFieldsInOrderAndInitialisesOnce)
{
    const ZrRttiClass* type = ZrSquadDataVolatile::GetStaticRtti();
    const char* expected[] = {"m_fBeforeMarketOverall", "m_uNumChanges",  "m_fMatchExpectation", "m_iMatchTarget",
                              "m_iMatchResult",        "m_fMatchWeight", "m_iMatchTime",        "m_bOnTarget",
                              "m_fEaseResult",         "m_fAcceptabilityResult", "m_vAttitudeBase",
                              "m_fMatchPrediction",    "m_fOpenMatch",   "m_bInitialized",      "m_kCaptainPlayerData"};
    ASSERT_EQ(type->m_uFieldCount, std::size(expected));
    for (u32 i = 0; i < std::size(expected); ++i)
        EXPECT_STREQ(type->m_pFields[i].m_pName, expected[i]);

    // The first request rates the players against the squad once; later ones run nothing.
    const u32 record = NewSquad();
    const ZrPlayerData player = Add(record, 65, 60);
    const ZrSquadData squad(record);
    ASSERT_FALSE(squad.GetVolatile()->m_bInitialized);
    squad.GetVolatileData();
    EXPECT_TRUE(squad.GetVolatile()->m_bInitialized);
    EXPECT_FLOAT_EQ(player.GetVolatile()->m_fMarketValue, 0.5f); // the only player is the squad's rating
    player.GetVolatile()->m_fMarketValue = 0.9f;
    squad.GetVolatileData();
    EXPECT_FLOAT_EQ(player.GetVolatile()->m_fMarketValue, 0.9f);
}

TEST_F(SquadDataTest, LineUpAveragesCountLinesByFormationRoles)
{
    ZrPlayerList list = {Add(0, 64, 50), Add(0, 101, 60), Add(0, 99, 70)};
    f32 out[7];
    ZrSquadData::ComputeLineUpAverages(out, {}, nullptr);
    for (f32 v : out)
        EXPECT_EQ(v, 0.0f);
    ZrSquadData::ComputeLineUpAverages(out, list, nullptr);
    const f32 b[3] = {list[0].GetBestRoleRating(0), list[1].GetBestRoleRating(0), list[2].GetBestRoleRating(0)};
    // The wing-back counts as midfield here.
    EXPECT_NEAR(out[3], b[0] * 100.0f, 1e-3f);
    EXPECT_NEAR(out[4], b[1] * 100.0f, 1e-3f);
    EXPECT_NEAR(out[5], b[2] * 100.0f, 1e-3f);
    EXPECT_NEAR(out[6], (b[0] + b[1] + b[2]) * 100.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(out[0], 60.0f, 1e-3f);
    // The match-role averages leave the wing-backs out; nobody qualifying gives 0.
    list[1].GetVolatile()->m_eMatchRole = 101;
    list[2].GetVolatile()->m_eMatchRole = 99;
    EXPECT_EQ(ZrSquadData::GetAverageMidfieldPassing(list), 0.0f);
    EXPECT_NEAR(ZrSquadData::GetAverageForwardAerial(list), 70.0f, 1e-3f);
    list[1].GetVolatile()->m_eMatchRole = 102;
    EXPECT_NEAR(ZrSquadData::GetAverageMidfieldDribbling(list), 60.0f, 1e-3f);
    EXPECT_NEAR(ZrSquadData::GetAveragePassingDribbling(list), 60.0f, 1e-3f);
}

TEST_F(SquadDataTest, SaleListGameDivisionsAndMatchesOfTheSquad)
{
    const u32 record = NewSquad();
    const ZrPlayerData a = Add(record, 65, 50), b = Add(record, 66, 50);
    Add(NewSquad(), 66, 50).PutOnSale();
    b.PutOnSale();
    const ZrSquadData squad(record);
    EXPECT_EQ(squad.GetNumPlayersNotOnSale(), 1u);
    ZrPlayerList onSale;
    squad.GetPlayersOnSale(onSale);
    ASSERT_EQ(onSale.size(), 1u);
    EXPECT_EQ(onSale[0], b);
    EXPECT_NE(onSale[0], a);

    // An inactive entry counts only for a continental cup.
    const u32 division = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
    ZrDivisionsDataTable::SetGameDivision(division, 1);
    ZrDivisionsDataTable::SetDivisionType(division, 1);
    const u32 entry = m_pData->GetDivisionsSquadsTable()->CreateRow().m_uRecord;
    ZrDivisionsSquadsDataTable::SetSquad(entry, ZrDbRowRef::FromRecord(record));
    ZrDivisionsSquadsDataTable::SetDivision(entry, ZrDbRowRef::FromRecord(division));
    EXPECT_FALSE(squad.IsInGameDivision());
    ZrDivisionsDataTable::SetDivisionType(division, 3);
    EXPECT_TRUE(squad.IsInGameDivision());
    ZrDivisionsDataTable::SetDivisionType(division, 1);
    ZrDivisionsSquadsDataTable::SetActive(entry, 1);
    EXPECT_TRUE(squad.IsInGameDivision());

    // A calendar without a coming match: no next match, but that division is answered.
    const u32 calendar = m_pData->GetCalendarsTable()->CreateRow().m_uRecord;
    ZrCalendarsDataTable::SetDivision(calendar, ZrDbRowRef::FromRecord(division));
    ZrDivisionData next;
    EXPECT_FALSE(squad.GetDivisionOfNextMatch(&next));
    EXPECT_EQ(next.GetRecord(), division);

    const u32 other = NewSquad(), group = m_pData->GetGroupsTable()->CreateRow().m_uRecord;
    u32 matches[2];
    for (u32& match : matches) {
        match = m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
        ZrCalendarMatchesDataTable::SetSquadHome(match, ZrDbRowRef::FromRecord(record));
        ZrCalendarMatchesDataTable::SetSquadAway(match, ZrDbRowRef::FromRecord(other));
    }
    ZrCalendarMatchesDataTable::SetGroup(matches[1], ZrDbRowRef::FromRecord(group));
    EXPECT_EQ(ZrSquadData::FindMatchInGroup(record, other, group), matches[1]);
    EXPECT_EQ(ZrSquadData::FindMatchInGroup(other, record, group), 0u);
}

TEST_F(SquadDataTest, TheMarketBuysTheMostNeededGroupAndSellsNoStarter)
{
    struct Case
    {
        u32 m_auLines[4]; // goalkeepers, defenders, midfielders, attackers
        u32 m_uGroup;
    };
    const Case cases[] = {
        {{2, 9, 9, 2}, 0},   // goalkeepers first
        {{3, 9, 9, 2}, 3},   // then attackers
        {{3, 5, 5, 3}, 2},   // then midfielders
        {{3, 5, 6, 3}, 1},   // then defenders
        {{3, 8, 8, 5}, 1},   // all covered: the fewest, attackers counted twice; defenders on ties
        {{3, 9, 7, 5}, 2},
        {{3, 9, 9, 4}, 3},
        {{3, 8, 9, 4}, 1},
    };
    for (const Case& c : cases) {
        const u32 squad = NewSquad();
        AddLines(squad, c.m_auLines[0], c.m_auLines[1], c.m_auLines[2], c.m_auLines[3]);
        EXPECT_EQ(ZrSquadData(squad).GetMostNeededRoleGroup(), c.m_uGroup)
            << c.m_auLines[0] << "/" << c.m_auLines[1] << "/" << c.m_auLines[2] << "/" << c.m_auLines[3];
    }

    // A starter weighs nothing; of the others the weaker weighs more, never less than 0.05.
    const u32 squad = NewSquad();
    const ZrPlayerData starter = Add(squad, 66, 60), weak = Add(squad, 66, 40), strong = Add(squad, 66, 99);
    const ZrPlayerList lineUp = {starter};
    EXPECT_EQ(ZrSquadData::GetSellWeight(starter, lineUp), 0.0f);
    EXPECT_GT(ZrSquadData::GetSellWeight(weak, lineUp), ZrSquadData::GetSellWeight(starter, {}));
    EXPECT_NEAR(ZrSquadData::GetSellWeight(weak, lineUp), 1.0f - weak.GetBestRoleRating(0), 1e-6f);
    EXPECT_GE(ZrSquadData::GetSellWeight(strong, lineUp), 0.05f);
}
