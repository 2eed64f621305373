// ZrStadiumLockersManager tests: activation once, the scene's start and end with their messages, the user's input
// state against an AI controller, the squad talk's end, and the dialogue state the lockers' sentences read.
#include "career/dialogue/ZrStadiumLockersManager.h"
#include "screens/club/ZrGuiInterfaceStadiumLockers.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrGameInputState.h"
#include "club/sentences/ZrSentence.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCareerClub.h"

#include <gtest/gtest.h>

namespace
{
class StadiumLockersTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        m_bOwnInput = !ZrGameInputState::IsInitialized();
        if (m_bOwnInput)
            ZrGameInputState::Create();
        MakeSquad(2);
        m_kLockers = new ZrStadiumLockersManager();
        Attach(m_kLockers);
        ZrGomapMessageManager::Get().Clear();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrSentence::SetRunningLevel(nullptr);
        ZrTestCareerClub::TearDown();
        if (m_bOwnInput)
            ZrGameInputState::Destroy();
    }
    u32 Sent(const char* message, const ZrObject* receiver) const
    {
        return ZrGomapMessageManager::Get().CountSent(ZrLabel8(message), receiver);
    }
    u32 Errors(const char* text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, text); }
    static u32 Layer() { return ZrGameInputState::Instance()->GetCurrentLayer(); }

    ZrRefPtr<ZrStadiumLockersManager> m_kLockers;
    bool m_bOwnInput = false;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(StadiumLockersTest, ASecondActivationAnswersFalseAndBroadcastsNothing)
{
    m_kLockers->EndStadiumLockersScene();
    m_kLockers->StartStadiumLockersScene();
    EXPECT_EQ(Errors("Stadium Lockers not active"), 2u);
    EXPECT_FALSE(m_kLockers->IsStadiumLockersSceneStarted());
    EXPECT_TRUE(ZrGomapMessageManager::Get().GetSentMessages().empty());

    EXPECT_TRUE(m_kLockers->ActivateStadiumLockersScene());
    EXPECT_TRUE(m_kLockers->IsStadiumLockersSceneActive());
    ASSERT_EQ(ZrGomapMessageManager::Get().GetSentMessages().size(), 2u);
    EXPECT_EQ(ZrGomapMessageManager::Get().GetSentMessages()[0].m_kMessage.m_uValue,
              ZrLabel8("UpdateStadiumLockersMaxEntities").m_uValue);
    EXPECT_EQ(ZrGomapMessageManager::Get().GetSentMessages()[1].m_kMessage.m_uValue,
              ZrLabel8("StadiumLockersForceSpawnAll").m_uValue);
    EXPECT_FALSE(m_kLockers->ActivateStadiumLockersScene());
    EXPECT_EQ(Errors("Stadium Lockers already active"), 1u);
    EXPECT_EQ(ZrGomapMessageManager::Get().GetSentMessages().size(), 2u);
}

// The user's scene narrows the input to its own layer until it ends; under an AI controller the input is untouched
// and the scene still starts. Ending tells every player and the game director.
TEST_F(StadiumLockersTest, EnteringTakesTheUsersInputUnlessAnAiControllerRunsTheScene)
{
    const u32 before = Layer();
    m_kLockers->EnterInStadiumLockersMode();
    EXPECT_FALSE(m_kLockers->IsStadiumLockersSceneStarted());
    EXPECT_EQ(Layer(), before);

    ASSERT_TRUE(m_kLockers->ActivateStadiumLockersScene());
    m_kLockers->SetAiNpcController(Entity(0));
    EXPECT_TRUE(m_kLockers->IsControlledByAiNpc());
    m_kLockers->EnterInStadiumLockersMode();
    EXPECT_TRUE(m_kLockers->IsStadiumLockersSceneStarted());
    EXPECT_FALSE(m_kLockers->IsInputStatePushed());
    EXPECT_EQ(Layer(), before);
    EXPECT_EQ(m_kLockers->GetSavedCameraController(), nullptr);
    EXPECT_EQ(m_kLockers->GetTeamDialoguePanel(), nullptr) << "an AI controller talks to nobody";
    m_kLockers->EndStadiumLockersScene();
    EXPECT_FALSE(m_kLockers->IsStadiumLockersSceneStarted());

    m_kLockers->SetAiNpcController(nullptr);
    m_kLockers->OnLoadingComplete();
    for (u32 i = 0; i < 2; ++i)
        EXPECT_EQ(Sent("StartStadiumLockersScene", Entity(i)), 1u);
    m_kLockers->EnterInStadiumLockersMode();
    EXPECT_TRUE(m_kLockers->IsInputStatePushed());
    EXPECT_EQ(Layer(), ZrStadiumLockersManager::SCENE_INPUT_LAYER);
    ASSERT_NE(m_kLockers->GetTeamDialoguePanel(), nullptr) << "the user's scene makes the talk panel";
    m_kLockers->EndStadiumLockersScene();
    EXPECT_EQ(m_kLockers->GetTeamDialoguePanel(), nullptr);
    EXPECT_FALSE(m_kLockers->IsInputStatePushed());
    EXPECT_EQ(Layer(), before);
    for (u32 i = 0; i < 2; ++i)
        EXPECT_EQ(Sent("EndStadiumLockersScene", Entity(i)), 2u);
    EXPECT_EQ(Sent("EndStadiumLockersScene", m_kDirector.Get()), 2u);
}

TEST_F(StadiumLockersTest, TheTeamDialoguesEndMarksTheSquadTalkOver)
{
    EXPECT_FALSE(m_kLockers->IsSquadTalkOver());
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameStadiumLockersRequestTeamDialogueEnd, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_TRUE(m_kLockers->IsSquadTalkOver());
}

// The three lockers conditions each hold in their own state of the running level's manager, and none without one.
TEST_F(StadiumLockersTest, TheLockersSentencesReadTheDialogueState)
{
    using Condition = bool (*)(ZrEntity*, f32, f32);
    const Condition conditions[] = {&ZrSentence::ConditionIsPrematchLockersTeamDialogue,
                                    &ZrSentence::ConditionIsHalftimeLockersTeamDialogue,
                                    &ZrSentence::ConditionIsPostmatchLockersTeamDialogue};
    for (Condition condition : conditions)
        EXPECT_FALSE(condition(nullptr, 0.0f, 0.0f));
    ZrSentence::SetRunningLevel(m_kLevel.Get());
    for (u32 state = 0; state < 3; ++state) {
        ASSERT_TRUE(m_kLockers->SetDialogueState(state));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(conditions[c](nullptr, 0.0f, 0.0f), c == state) << state << " " << c;
    }
    EXPECT_FALSE(m_kLockers->SetDialogueState(3));
    EXPECT_EQ(m_kLockers->GetDialogueState(), 2u);
}
