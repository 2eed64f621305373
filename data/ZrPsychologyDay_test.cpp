// Psychology over a day: a squad's user players run through a playground day hour by hour and then a match with its
// events; every clamped value stays in the mood range and each category point is the mean over its fixed members.
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrPlayerReactions.h"
#include "data/ZrUserPlayerData.h"
#include "tests/ZrTestCompetitions.h"
#include "tests/ZrTestProviders.h"

#include <vector>

namespace
{
class PsychologyDayTest : public ZrTestCompetitions
{
protected:
    void ExpectInRange(const ZrUserPlayerData& user)
    {
        const f32 values[] = {user.GetFact(0),          user.GetFact(1),
                              user.GetPunishment(0),    user.GetPunishment(1),
                              user.GetTactics(0),       user.GetTactics(1),
                              user.GetTrainerTrainCondition(), user.GetTrainerTrainIntensity()};
        for (f32 v : values) {
            EXPECT_GE(v, -1.0f) << user.GetRecord();
            EXPECT_LE(v, 1.0f) << user.GetRecord();
        }
    }
    void ExpectCategoryMeans(const ZrUserPlayerData& user)
    {
        const ZrUserPlayerState* s = user.GetState();
        const u32 members[3][3] = {{9, 10, 99}, {3, 5, 99}, {1, 8, 99}};
        const f32 counts[3] = {2.0f, 2.0f, 3.0f};
        for (u32 c = 0; c < 3; ++c) {
            f32 x = 0.0f;
            f32 y = 0.0f;
            for (u32 k : members[c]) {
                if (k == 99)
                    continue;
                x += s->m_avMoodStateVectors[k].m_fX;
                y += s->m_avMoodStateVectors[k].m_fY;
            }
            // Kind 13's external point is (0, 0) here and still counts as a member of the match category.
            EXPECT_FLOAT_EQ(s->m_avMacroStatePoints[c].m_fX, x * (1.0f / counts[c])) << c;
            EXPECT_FLOAT_EQ(s->m_avMacroStatePoints[c].m_fY, y * (1.0f / counts[c])) << c;
        }
    }
};
} // namespace

TEST_F(PsychologyDayTest, APlaygroundDayAndAMatchKeepTheValuesInRange)
{
    ZrTestProviderScope providers;
    ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance();
    ASSERT_NE(set, nullptr);
    const u32 squad = AddSquad();
    std::vector<ZrUserPlayerData> users;
    for (u32 i = 0; i < 6; ++i) {
        const u32 player = AddSquadPlayer(squad, 500 + i);
        ZrPlayersDataTable::SetPerson(player, m_pData->GetPersonsTable()->CreateRow());
        users.push_back(ZrPlayerData(player).GetUserPlayerData());
        ASSERT_NE(users.back().GetState(), nullptr);
        users.back().SetEnergy(20.0f + 15.0f * f32(i));
    }
    users[1].SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_FREE, ZrBehaviorData::BADBEHA_TYPE_LATENESS, 1.0f);
    for (ZrUserPlayerData& user : users)
        providers.m_pPlayers->m_vTeammates.push_back(&user);
    providers.m_pPlayers->m_kPunished = {users[0].GetRecord(), users[1].GetRecord()};
    providers.m_pPlayers->m_iStrongest = 150;
    providers.m_pPlayers->m_fStrongestTrend = 1.0f;
    users[2].AddTrainerInput(0, 3, 2);
    users[3].AddTrainerInput(1, 20, 0);

    providers.m_pGame->m_bPlaygroundDay = true;
    for (ZrUserPlayerData& user : users)
        user.GetState()->m_kDate = ZrDate(2031, 8, 1, 6, 0);
    for (u32 hour = 7; hour < 24; ++hour) {
        providers.m_pGame->m_kDate = ZrDate(2031, 8, 1, hour, 0);
        providers.m_pGame->m_uWeather = hour % 6;
        providers.m_pGame->m_fTemperature = f32(hour * 2);
        for (ZrUserPlayerData& user : users) {
            set->UpdatePlayer(user);
            ExpectInRange(user);
            ExpectCategoryMeans(user);
            // The hour ran in whole cycles, up to the clock.
            EXPECT_EQ(user.GetState()->m_kDate, providers.m_pGame->m_kDate);
        }
    }
    set->OnInjured(users[2], false, true);
    set->OnTeammateInjured(users[3], users[2], true);
    set->OnPunishmentAvoided(users[1]);
    EXPECT_EQ(users[1].GetBadBehavior().m_eType, 0);

    providers.m_pGame->m_bPlaygroundDay = false;
    providers.m_pGame->m_bMatchDay = true;
    providers.m_pGame->m_bMatchInProgress = true;
    for (f32 clock = 0.0f; clock <= 5400.0f; clock += 600.0f) {
        providers.m_pGame->m_fMatchClock = clock;
        for (ZrUserPlayerData& user : users) {
            set->OnGoalScored(user, true, false);
            set->OnShot(user, true, true);
            set->OnYellowCard(user);
            set->UpdatePlayer(user);
            ExpectInRange(user);
            ExpectCategoryMeans(user);
        }
    }
    // The last match clock is remembered for the next update's delta.
    EXPECT_EQ(users[0].GetState()->m_fLastMatchClock, 5400.0f);
}
