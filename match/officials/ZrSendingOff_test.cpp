// A sending-off in the headless match: the referee shows the red card, the player protests, walks off and leaves the
// pitch for good, no set piece of his side is his, his side stays the user's, the user is offered the tactical
// editor, and it plays on with ten.
#include "tests/ZrHeadlessMatch.h"

#include "core/ZrVec3.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventsManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr u32 SENDING_OFF_MAXIMUM_STEPS = 200000;

u32 CountOnPitch(const ZrTeamComponent& team)
{
    std::vector<ZrPlayerEntity*> on;
    team.GetPlayersOnPitch(on);
    return u32(on.size());
}

// The seed-5 frame set up and played until the kick-off's whistle has put the ball in play.
void PlayUntilOpenPlay(ZrHeadlessMatch& frame)
{
    ASSERT_TRUE(frame.SetUp(5, false, 0, true, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    ZrRefTaskComponent* referee = match.GetRefereeTasks();
    ASSERT_NE(referee, nullptr);
    for (u32 i = 0; i < 5000 && (match.GetMatchState() != 4 || referee->GetWhistles() == 0); ++i)
        frame.Step();
    ASSERT_EQ(match.GetMatchState(), 4u);
}
} // namespace

TEST(SendingOffTest, TheSentOffPlayerProtestsWalksOffAndHisSidePlaysOnWithTen)
{
    using namespace ZrMatchPlayerStates;
    ZrHeadlessMatch frame;
    ASSERT_NO_FATAL_FAILURE(PlayUntilOpenPlay(frame));
    ZrMatchActivity& match = *frame.GetMatch();
    ZrRefTaskComponent* referee = match.GetRefereeTasks();
    // The first side is the user's (its takers follow the user's choices).
    ZrTeamComponent* side = match.GetTeamComponent(0);
    side->SetTakersFromSettings(true);
    ASSERT_EQ(match.GetUserTeam(), side);
    ASSERT_EQ(CountOnPitch(*side), 11u);

    // A centre back (the frame plays the ball among numbers 5 to 9 and kicks off with 9 and 10).
    ZrPlayerEntity* offender = side->GetPlayer(2);
    ZrPlayerTasksComponent* tasks = offender->GetTasksComponent();
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    u32 editors = 0;
    const ZrEventDelegate heard{&editors, [](void* o, const ZrEventMessage&) { ++*static_cast<u32*>(o); }};
    events->Subscribe(&g_kEventGameMatchStartupTacticalEditor, heard);
    struct Unsubscribe {
        ZrEventsManager* m_pEvents;
        const ZrEventDelegate& m_kHeard;
        ~Unsubscribe() { m_pEvents->Unsubscribe(&g_kEventGameMatchStartupTacticalEditor, m_kHeard); }
    } unsubscribe{events, heard};
    ASSERT_TRUE(match.RegisterCard(offender, 0));
    bool protested = false;
    bool editorAsked = false;
    u32 steps = 0;
    for (; steps < 6000 && !(protested && !tasks->IsInFsmState(Task(TASK_PROTEST)));
         ++steps) {
        frame.Step();
        events->DispatchQueuedMessages();
        protested = protested || tasks->IsInFsmState(Task(TASK_PROTEST));
        editorAsked = editorAsked || referee->IsTacticalEditorPending() || editors != 0;
    }
    EXPECT_TRUE(protested) << "shown the card, he protests (\"sent off\" passes on at once without a foul's wait)";
    // His side is the user's: the editor is asked for, and the referee opens it once, when he is free.
    EXPECT_TRUE(editorAsked);
    for (u32 i = 0; i < 6000 && editors == 0; ++i) {
        frame.Step();
        events->DispatchQueuedMessages();
    }
    EXPECT_EQ(editors, 1u);
    EXPECT_FALSE(referee->IsTacticalEditorPending());
    EXPECT_EQ(tasks->GetCardLevel(), 3u);
    EXPECT_EQ(offender->GetLine(), u32(ZrPlayerEntity::LINE_OFF));
    EXPECT_EQ(CountOnPitch(*side), 10u) << "his side is one short";
    EXPECT_EQ(CountOnPitch(*match.GetTeamComponent(1)), 11u);
    // His side chose its takers again and is still the user's.
    EXPECT_TRUE(side->AreTakersFromSettings());
    EXPECT_EQ(match.GetUserTeam(), side);
    for (u32 slot = 0; slot < ZrTeamComponent::TAKER_COUNT; ++slot)
        EXPECT_NE(side->GetSetPieceTaker(ZrTeamComponent::ESetPieceSlot(slot)), offender) << "slot " << slot;

    // He walks off and is put beside the pitch for good; the match plays on to its end.
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(match.GetPitchId());
    ASSERT_NE(pitch, nullptr);
    bool left = false;
    for (u32 i = 0; i < 20000 && !left; ++i) {
        frame.Step();
        left = !ZrPitchUtility::IsInsidePitch(*pitch, offender->GetTranslation(), 0.0f);
    }
    EXPECT_TRUE(left) << "he left the pitch";
    // Ten minutes more of the match clock, the ball in play among the ten.
    const f32 until = match.GetMatchClock() + 600.0f;
    bool stayedOff = true;
    for (u32 i = 0; i < SENDING_OFF_MAXIMUM_STEPS && match.GetMatchClock() < until; ++i) {
        frame.Step();
        stayedOff = stayedOff && !ZrPitchUtility::IsInsidePitch(*pitch, offender->GetTranslation(), 0.0f);
    }
    EXPECT_GE(match.GetMatchClock(), until);
    EXPECT_EQ(match.GetMatchState(), 4u);
    EXPECT_TRUE(stayedOff);
    EXPECT_FALSE(ZrPitchUtility::IsInsidePitch(*pitch, offender->GetTranslation(), 0.0f)) << "and never came back";
    EXPECT_EQ(offender->GetLine(), u32(ZrPlayerEntity::LINE_OFF));
    EXPECT_EQ(CountOnPitch(*side), 10u);
    EXPECT_EQ(editors, 1u) << "asked for once";

    // A sending-off on the other side asks for no editor.
    ZrTeamComponent* other = match.GetTeamComponent(1);
    ZrPlayerEntity* second = other->GetPlayer(2);
    ASSERT_TRUE(match.RegisterCard(second, 0));
    bool secondProtested = false;
    for (u32 i = 0; i < 6000 && !(secondProtested && !second->GetTasksComponent()->IsInFsmState(Task(TASK_PROTEST)));
         ++i) {
        frame.Step();
        events->DispatchQueuedMessages();
        secondProtested = secondProtested || second->GetTasksComponent()->IsInFsmState(Task(TASK_PROTEST));
        EXPECT_FALSE(referee->IsTacticalEditorPending());
    }
    EXPECT_TRUE(secondProtested);
    EXPECT_EQ(editors, 1u);
}

TEST(SendingOffTest, APlayerInjuredForGoodLeavesHisSideTheUsersEditorAndItsSetPieces)
{
    using namespace ZrMatchPlayerStates;
    ZrHeadlessMatch frame;
    ASSERT_NO_FATAL_FAILURE(PlayUntilOpenPlay(frame));
    ZrMatchActivity& match = *frame.GetMatch();
    ZrRefTaskComponent* referee = match.GetRefereeTasks();

    // The other side and then the user's (its takers follow his choices): only the user's asks for the editor.
    for (u32 sideIndex : {1u, 0u}) {
        ZrTeamComponent* side = match.GetTeamComponent(sideIndex);
        side->SetTakersFromSettings(sideIndex == 0);
        ZrPlayerEntity* hurt = side->GetPlayer(2);
        ZrPlayerTasksComponent* tasks = hurt->GetTasksComponent();
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(hurt);
        ASSERT_NE(ai, nullptr);
        side->SetSetPieceTaker(ZrTeamComponent::ESetPieceSlot(0), hurt);
        tasks->SetIncidentState(3);
        tasks->ChangeTask(Task(TASK_GETTING_UP), false);
        ASSERT_TRUE(ai->RequestReadyPose());
        ASSERT_TRUE(tasks->RunGettingUp());
        EXPECT_TRUE(tasks->IsInFsmState(Task(TASK_OFF))) << sideIndex;
        EXPECT_EQ(hurt->GetLine(), ZrPlayerTasksComponent::LINE_LEFT_HURT) << sideIndex;
        EXPECT_EQ(referee->IsTacticalEditorPending(), sideIndex == 0) << sideIndex;
        for (u32 slot = 0; slot < ZrTeamComponent::TAKER_COUNT; ++slot)
            EXPECT_NE(side->GetSetPieceTaker(ZrTeamComponent::ESetPieceSlot(slot)), hurt) << sideIndex << " " << slot;
        EXPECT_EQ(side->AreTakersFromSettings(), sideIndex == 0) << sideIndex;
    }
}
