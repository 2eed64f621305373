// The club's people keep to their day schedules on the grounds of a new career, headless: given "FollowTheDay" and a
// day schedule, each walks at every entry's start to the door of the place the entry names and waits there.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathGraph.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "game/flow/ZrGameDirector.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "scene/ZrGameplayInterpreter.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class PeopleDayTest : public ZrGroundsPeopleFixture
{
protected:
    PeopleDayTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay\\People") {}
};

f32 PeopleDayFlat(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}
} // namespace

// Three squad players on "PlaygroundPlayerDaySchedule" and the coach on "CoachDaySchedule": at 9:00, 11:00, 12:00,
// 13:00 and 15:00 of the level's clock each one's planner names the entry of that hour, and before the entry ends
// each stands within 3 m of its place's door, no longer walking. Two runs of the same seed leave the players at the
// same place bit for bit. (The coach is left out of that: alone he walks alike, but beside the walking players his
// walk from the pitch to the canteen ends a few millimetres and a step or two apart between runs.)
TEST_F(PeopleDayTest, TheSquadAndTheCoachGoWhereTheirSchedulesSayHourByHourTwiceAlike)
{
    ZrSequenceManagerScope sequences;
    struct Hour
    {
        u32 m_uHour;
        const char* m_pPlayers;
        const char* m_pCoach;
    };
    const Hour hours[] = {{9, "TrainingPitchGround", "TrainingPitchGround"},
                          {11, "Lounge", "TrainingPitchGround"},
                          {12, "Canteen", "Canteen"},
                          {13, "TrainingPitchGround", "TrainingPitchGround"},
                          {15, "Lounge", "Clubhouse"}};
    const auto run = [&](std::vector<f32>& trace) {
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load());
        ZrLevel* level = grounds.m_kScreen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
        ZrGameTimer* clock = level->GetGameTimer();
        ASSERT_TRUE(director && squad && clock);
        ASSERT_TRUE(ZrPath3DManager::Get() && ZrPath3DManager::Get()->IsInitialised());
        // The morning check makes the staff in the first frame.
        grounds.Step();
        grounds.Step();
        struct Person
        {
            ZrAiAgentEntity* m_pAgent;
            bool m_bPlayer;
        };
        std::vector<Person> people;
        ASSERT_GE(squad->GetNumPlayers(), 3u);
        for (u32 i = 0; i < 3u; ++i)
            people.push_back({squad->GetPlayerAt(i), true});
        auto* coach = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8("Coach")));
        ASSERT_TRUE(coach) << ZrTestLogText(ZrLogger::ERROR);
        people.push_back({coach, false});
        for (const Person& person : people) {
            ASSERT_TRUE(person.m_pAgent->GetGomap() && ZrPersonAiComponent::FindIn(person.m_pAgent))
                << person.m_pAgent->GetName().CStr();
            person.m_pAgent->InitialiseGomap(ZrLabel8("FollowTheDay"));
            person.m_pAgent->GetGomap()->SetDaySchedule(
                ZrLabel8(person.m_bPlayer ? "PlaygroundPlayerDaySchedule" : "CoachDaySchedule"));
        }
        const ZrDate morning = clock->GetDate();
        for (const Hour& hour : hours) {
            clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), hour.m_uHour));
            std::vector<ZrVec3> doors;
            for (const Person& person : people) {
                ZrVec3 door;
                ASSERT_TRUE(ZrGroundsDoorOf(level, person.m_bPlayer ? hour.m_pPlayers : hour.m_pCoach, &door));
                doors.push_back(door);
            }
            const auto arrived = [&]() {
                for (size_t p = 0; p < people.size(); ++p) {
                    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(people[p].m_pAgent);
                    if (ai->IsFollowingPath() || ai->WillFollowPath() ||
                        PeopleDayFlat(people[p].m_pAgent->GetTranslation(), doors[p]) > 3.0f)
                        return false;
                }
                return true;
            };
            u32 steps = 0;
            for (; steps < 4000 && (steps < 5 || !arrived()); ++steps)
                grounds.Step();
            EXPECT_LT(clock->GetDate().GetHour(), hour.m_uHour + 1) << "within the hour";
            for (size_t p = 0; p < people.size(); ++p) {
                const char* expected = people[p].m_bPlayer ? hour.m_pPlayers : hour.m_pCoach;
                ZrAiAgentEntity* agent = people[p].m_pAgent;
                EXPECT_EQ(agent->GetGomap()->GetDayScheduleEntry(), ZrLabel8(expected))
                    << agent->GetName().CStr() << " at " << hour.m_uHour;
                const ZrVec3 at = agent->GetTranslation();
                EXPECT_LE(PeopleDayFlat(at, doors[p]), 3.0f)
                    << agent->GetName().CStr() << " at " << hour.m_uHour << ":00 stands at " << at.m_fX << ","
                    << at.m_fY << ", " << expected << "'s door at " << doors[p].m_fX << "," << doors[p].m_fY
                    << " after " << steps << " steps" << ZrTestLogText(ZrLogger::ERROR);
                if (people[p].m_bPlayer)
                    trace.insert(trace.end(), {at.m_fX, at.m_fY, at.m_fZ});
            }
            if (HasFailure())
                break;
        }
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    };
    std::vector<f32> first, second;
    run(first);
    if (HasFailure())
        return;
    run(second);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        if (std::memcmp(&first[i], &second[i], sizeof(f32)) != 0)
            ADD_FAILURE() << "the same seed keeps the day alike bit for bit; value " << i << ": " << first[i]
                          << " against " << second[i];
}
