// ZrTrainingTacticsComponent: players take distinct free chairs of the lockers room and the one too many stands;
// the lesson waits for the coach at the board, then calls for attention and explains by the exercise type, and only
// then do rounds fall due; the last to leave stops it and a newcomer seated starts it again; leaving gives the chair
// back; one coach at a time.
#include "training/ZrTrainingTacticsComponent.h"

#include "ai/ZrLockersRoomChairs.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <set>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Tactics = ZrTrainingTacticsComponent;

class TacticsTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kOwnership = new ZrObjectOwnershipManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kOwnership.Get()));
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kLevel->GetGameTimer()->AddSeconds(3600.0f);
        // The board 4 m north; the room's chairs in a row 2 m south; a chair of another room nearer still.
        Object("TacticsBoard", ZrVec3(0.0f, 4.0f, 0.0f), nullptr);
        char name[16];
        for (u32 i = 0; i < 3; ++i) {
            std::snprintf(name, sizeof(name), "TestChair%u", i + 1);
            Object(name, ZrVec3(f32(i), -2.0f, 0.0f), u"SitIn=LockersRoom;static_chair");
        }
        Object("TestCanteenChair", ZrVec3(0.0f, -0.5f, 0.0f), u"SitIn=Canteen;static_chair");
    }
    void TearDown() override
    {
        if (m_kTactics)
            m_kTraining->DetachComponent(m_kTactics.Get());
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kFootballers)
            m_kTraining->DetachEntity(player.Get());
        for (ZrRefPtr<ZrCoachEntity>& coach : m_kCoaches)
            m_kTraining->DetachEntity(coach.Get());
        for (ZrRefPtr<ZrEntity>& object : m_kObjects) {
            m_kLevel->GetGameplayInterpreter()->UnregisterObject(object.Get(), nullptr);
            m_kTraining->DetachEntity(object.Get());
        }
        m_kLevel->DetachActivity(m_kTraining.Get());
        m_kLevel->DetachComponent(m_kOwnership.Get());
        ZrTestCareerClub::TearDown();
    }
    // A level object in the training activity, known to the level by its name.
    ZrEntity* Object(const char* name, const ZrVec3& at, const char16_t* tags)
    {
        ZrRefPtr<ZrEntity> object(new ZrEntity());
        object->SetName(ZrString8(name));
        EXPECT_TRUE(object->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(m_kTraining->AttachEntity(object.Get()));
        object->SetTranslation(at);
        if (tags) {
            ZrTagList list;
            ZrTagList::Parse(list, ZrString16(tags));
            object->SetTags(list);
        }
        m_kLevel->GetGameplayInterpreter()->RegisterObject(object.Get(), nullptr);
        m_kObjects.push_back(object);
        return object.Get();
    }
    // The lesson of the type, its spot at the origin facing +y, with a coach.
    Tactics* Make(u32 type)
    {
        m_kTactics = new Tactics();
        m_kTactics->SetExerciseType(type);
        m_kTactics->SetExerciseLevel(Types::EXERCISE_LEVEL_LIGHT);
        EXPECT_TRUE(m_kTraining->AttachComponent(m_kTactics.Get()));
        EXPECT_TRUE(m_kTactics->SetCoach(Coach()));
        m_kTactics->SetStartPosition(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 1.0f, 0.0f));
        return m_kTactics.Get();
    }
    ZrCoachEntity* Coach()
    {
        m_kCoaches.push_back(ZrRefPtr<ZrCoachEntity>(new ZrCoachEntity()));
        ZrCoachEntity* coach = m_kCoaches.back().Get();
        EXPECT_TRUE(coach->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(coach));
        return coach;
    }
    ZrPlayerEntity* Footballer()
    {
        m_kFootballers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* player = m_kFootballers.back().Get();
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(player));
        return player;
    }
    ZrLabel8 CoachAnimation() const
    {
        ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(m_kTactics->GetCoach());
        return ai ? ai->GetLastAnimation() : ZrLabel8();
    }
    f32 LastRound(const ZrPlayerBaseEntity* player) const
    {
        for (const auto& participant : m_kTactics->GetParticipants())
            if (participant.first == player)
                return participant.second;
        return -1.0f;
    }
    void Wait(f32 seconds)
    {
        m_kLevel->GetGameTimer()->AddSeconds(seconds);
        ZrUpdateContext context;
        m_kTactics->Update(context);
    }

    ZrRefPtr<ZrObjectOwnershipManager> m_kOwnership;
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<Tactics> m_kTactics;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kFootballers;
    std::vector<ZrRefPtr<ZrCoachEntity>> m_kCoaches;
    std::vector<ZrRefPtr<ZrEntity>> m_kObjects;
};
} // namespace

TEST_F(TacticsTest, PlayersTakeDistinctChairsOfTheRoomAndTheOneTooManyStandsYetTakesPart)
{
    Tactics* lesson = Make(Types::EXERCISE_TYPE_TACTICS_POSITIONING);
    ASSERT_NE(lesson->GetTacticsBoard(), nullptr);
    EXPECT_NEAR(lesson->GetCoachPosition().m_fY, 4.0f, 1e-6f) << "no distance: the coach stands at the board";
    std::vector<ZrPlayerEntity*> players;
    for (u32 i = 0; i < 4; ++i)
        players.push_back(Footballer());
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(lesson->AddPlayer(players[i], ZrLabel8())) << i;
    EXPECT_FALSE(lesson->AddPlayer(players[0], ZrLabel8())) << "a member is refused";
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Cannot find a free chair in the lockers room.");
    ASSERT_TRUE(lesson->AddPlayer(players[3], ZrLabel8()));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Cannot find a free chair in the lockers room."), before + 1);
    std::set<ZrObject*> chairs;
    for (u32 i = 0; i < 3; ++i) {
        ZrObject* chair = lesson->GetChairOf(players[i]);
        ASSERT_NE(chair, nullptr) << i;
        EXPECT_NE(std::string(chair->GetName().CStr()).find("TestChair"), std::string::npos) << "the room's only";
        chairs.insert(chair);
        EXPECT_EQ(ZrPersonAiComponent::FindIn(players[i])->GetLastAnimation(), Tactics::SAT_DOWN)
            << "a static chair of the room";
    }
    EXPECT_EQ(chairs.size(), 3u) << "each his own";
    EXPECT_EQ(lesson->GetChairOf(players[3]), nullptr);
    EXPECT_TRUE(lesson->IsParticipant(players[3]));
    EXPECT_EQ(lesson->GetParticipants().size(), 4u);
}

TEST_F(TacticsTest, TheLessonWaitsForTheCoachAtTheBoardAndOnlyThenAreRoundsDue)
{
    Tactics* lesson = Make(Types::EXERCISE_TYPE_TACTICS_TEAMWORK);
    ZrPlayerEntity* player = Footballer();
    ASSERT_TRUE(lesson->AddPlayer(player, ZrLabel8()));
    EXPECT_EQ(LastRound(player), FLT_MAX) << "no round before he sits";
    EXPECT_TRUE(lesson->OnExerciseEvent(player, Tactics::SAT_DOWN));
    EXPECT_EQ(ZrPersonAiComponent::FindIn(player)->GetLastAnimation(), Tactics::LISTENING);
    EXPECT_FALSE(lesson->IsLessonRunning()) << "the coach has not reached the board";
    const f32 seated = LastRound(player);
    Wait(600.0f);
    EXPECT_EQ(LastRound(player), seated) << "no rounds while the lesson waits";
    // The coach arrives: he calls for attention and the rounds run from now.
    EXPECT_TRUE(lesson->OnExerciseEvent(lesson->GetCoach(), ZrTrainingDrills::READY));
    EXPECT_TRUE(lesson->IsCoachReady());
    EXPECT_TRUE(lesson->IsLessonRunning());
    EXPECT_EQ(CoachAnimation(), Tactics::GET_ATTENTION);
    const f32 started = LastRound(player);
    EXPECT_GT(started, seated);
    EXPECT_TRUE(lesson->OnExerciseEvent(lesson->GetCoach(), Tactics::GET_ATTENTION));
    EXPECT_EQ(CoachAnimation(), Tactics::EXPLAIN_TACTICS) << "a teamwork lesson";
    Wait(601.0f);
    EXPECT_GT(LastRound(player), started) << "a round fell due";
    // After each explanation about one time in four he calls for attention again, else explains again.
    u32 calls = 0;
    for (u32 i = 0; i < 400; ++i) {
        const ZrLabel8 last = CoachAnimation();
        ASSERT_TRUE(lesson->OnExerciseEvent(lesson->GetCoach(), last));
        if (last == Tactics::EXPLAIN_TACTICS)
            calls += CoachAnimation() == Tactics::GET_ATTENTION ? 1u : 0u;
        else
            EXPECT_EQ(CoachAnimation(), Tactics::EXPLAIN_TACTICS);
    }
    EXPECT_GT(calls, 50u);
    EXPECT_LT(calls, 110u);
}

TEST_F(TacticsTest, TheExerciseTypePicksTheExplanation)
{
    const struct
    {
        u32 m_uType;
        ZrLabel8 m_kExplanation;
    } cases[] = {{Types::EXERCISE_TYPE_TACTICS_CREATIVITY, Tactics::EXPLAIN_CREATIVITY},
                 {Types::EXERCISE_TYPE_TACTICS_DETERMINATION, Tactics::EXPLAIN_MOTIVATION},
                 {Types::EXERCISE_TYPE_TACTICS_LEADERSHIP, Tactics::EXPLAIN_MOTIVATION},
                 {Types::EXERCISE_TYPE_TACTICS_POSITIONING, Tactics::EXPLAIN_TACTICS},
                 {Types::EXERCISE_TYPE_TACTICS_TEAMWORK, Tactics::EXPLAIN_TACTICS}};
    for (const auto& c : cases)
        EXPECT_EQ(Tactics::ExplanationOfType(c.m_uType), c.m_kExplanation) << c.m_uType;
}

TEST_F(TacticsTest, LeavingGivesTheChairBackAndTheLastToLeaveStopsTheLessonTillANewcomerSits)
{
    Tactics* lesson = Make(Types::EXERCISE_TYPE_TACTICS_DETERMINATION);
    ZrPlayerEntity* first = Footballer();
    ASSERT_TRUE(lesson->AddPlayer(first, ZrLabel8()));
    ZrObject* chair = lesson->GetChairOf(first);
    ASSERT_NE(chair, nullptr);
    lesson->OnExerciseEvent(first, Tactics::SAT_DOWN);
    lesson->OnExerciseEvent(lesson->GetCoach(), ZrTrainingDrills::READY);
    ASSERT_TRUE(lesson->IsLessonRunning()) << "he arrives with a player seated: at once";
    lesson->OnExerciseEvent(lesson->GetCoach(), Tactics::GET_ATTENTION);
    EXPECT_EQ(CoachAnimation(), Tactics::EXPLAIN_MOTIVATION);
    EXPECT_FALSE(lesson->RemovePlayer(Footballer(), false)) << "not a member";
    ASSERT_TRUE(lesson->RemovePlayer(first, false));
    EXPECT_FALSE(lesson->IsParticipant(first));
    EXPECT_FALSE(lesson->IsLessonRunning());
    EXPECT_EQ(CoachAnimation(), ZrLabel8("COACHIDLE"));
    EXPECT_EQ(lesson->GetChairOf(first), nullptr);
    // The chair is free again: the room's search hands it out once more.
    ZrPlayerEntity* second = Footballer();
    ASSERT_TRUE(lesson->AddPlayer(second, ZrLabel8()));
    EXPECT_EQ(lesson->GetChairOf(second), chair) << "the nearest free chair is the one given back";
    EXPECT_FALSE(lesson->IsLessonRunning()) << "not before he sits";
    lesson->OnExerciseEvent(second, Tactics::SAT_DOWN);
    EXPECT_TRUE(lesson->IsLessonRunning());
    EXPECT_EQ(CoachAnimation(), Tactics::GET_ATTENTION);
}

TEST_F(TacticsTest, OneCoachAtATimeAndLettingHimGoStopsTheLesson)
{
    Tactics* lesson = Make(Types::EXERCISE_TYPE_TACTICS_CREATIVITY);
    EXPECT_FALSE(lesson->SetCoach(Coach())) << "a second coach";
    ZrPlayerEntity* player = Footballer();
    ASSERT_TRUE(lesson->AddPlayer(player, ZrLabel8()));
    lesson->OnExerciseEvent(player, Tactics::SAT_DOWN);
    lesson->OnExerciseEvent(lesson->GetCoach(), ZrTrainingDrills::READY);
    ASSERT_TRUE(lesson->IsLessonRunning());
    ASSERT_TRUE(lesson->SetCoach(nullptr));
    EXPECT_EQ(lesson->GetCoach(), nullptr);
    EXPECT_FALSE(lesson->IsLessonRunning());
    EXPECT_FALSE(lesson->IsCoachReady());
    const f32 last = LastRound(player);
    Wait(601.0f);
    EXPECT_EQ(LastRound(player), last) << "no rounds without a coach";
    // A new coach is placed and waits to reach the board.
    ASSERT_TRUE(lesson->SetCoach(Coach()));
    EXPECT_FALSE(lesson->IsCoachReady());
    EXPECT_TRUE(lesson->OnExerciseEvent(lesson->GetCoach(), ZrTrainingDrills::READY));
    EXPECT_TRUE(lesson->IsLessonRunning());
}
