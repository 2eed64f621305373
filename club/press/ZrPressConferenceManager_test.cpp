// ZrPressConferenceManager tests: activation, the questions of three journalists, answers by tone, the back button,
// a second conference and the AI NPC controller's run on the headless road; the answers clicked in the movie.
#include "club/press/ZrPressConferenceManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "career/dialogue/ZrGuiInterfaceDialogueQuestion.h"
#include "club/sentences/ZrSentence.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "screens/club/ZrGuiCameraController.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestGuiMoviesScope.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace
{
ZR_SETTING_UCS2(s_kPressQ1, "ZR_TEST_PRESS_Q1", ZrSettings::CATEGORY_LOCALISED, u"About %1");
ZR_SETTING_UCS2(s_kPressQ2, "ZR_TEST_PRESS_Q2", ZrSettings::CATEGORY_LOCALISED, u"Beyond %1");
ZR_SETTING_UCS2(s_kPressA, "ZR_TEST_PRESS_A", ZrSettings::CATEGORY_LOCALISED, u"An answer");

// Q1 fits a journalist better than Q2; each judges the most loved player with the answer's value.
const char PRESS_FILE[] =
    "<config>"
    "<press_question name='ZR_TEST_PRESS_Q1'><check_no_param function='ConditionIsJournalist' true='2' false='0'/>"
    "<callback function='JudgeAbsoluteValue' period='PERIOD_SHORT' topic='TOPIC_MATCH' division='DIVISION_MATCH' "
    "situation='FEEDSITUATION_PRESS'/><callstring function='MostLovedPlayerUserSquad'/>"
    "<answer text='ZR_TEST_PRESS_A' id='TONE_NORMAL' value='0.5'/>"
    "<answer text='ZR_TEST_PRESS_A' id='TONE_GOOD' value='0.7'/>"
    "<answer text='ZR_TEST_PRESS_A' id='TONE_BAD' value='0.1'/>"
    "<answer text='ZR_TEST_PRESS_A' id='TONE_GOOD' value='0.8'/></press_question>"
    "<press_question name='ZR_TEST_PRESS_Q2'><check_no_param function='ConditionIsJournalist' true='1' false='0'/>"
    "<callback function='JudgeAbsoluteValue' period='PERIOD_SHORT' topic='TOPIC_MATCH' division='DIVISION_MATCH' "
    "situation='FEEDSITUATION_PRESS'/><callstring function='MostLovedPlayerUserSquad'/>"
    "<answer text='ZR_TEST_PRESS_A' id='TONE_NORMAL' value='0.4'/></press_question>"
    "</config>";

std::string ReadGamedata(const std::string& relative)
{
    return ZrTestReadFileBytes(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative);
}

class PressConferenceTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        // The system first, as the GUI suites start it: the question interfaces make models.
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        ZrTestCareerClub::SetUp();
        m_pDocuments = std::make_unique<ZrTestXmlDocumentsScope>();
        ASSERT_TRUE(m_pDocuments->IsReady());
        m_bOwnGui = ZrGuiManager::Get() == nullptr;
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kFiles.Set(u"PressDialogue.xml", PRESS_FILE);
        m_kFiles.Set(u"ZrGuiDialogueOptions.xml", ReadGamedata("/Flash/Gui/ZrGuiDialogueOptions.xml"));
        m_kFiles.Set(u"ZrGuiTextBalloonConference.xml", ReadGamedata("/Flash/Gui/ZrGuiTextBalloonConference.xml"));
        MakeSquad(3);
        // Display names as the entities' names, so that a question's call string names its subject's entity.
        for (u32 i = 0; i < 3; ++i) {
            ZrString16 name;
            name.FromString8(Entity(i)->GetName());
            ZrPlayersDataTable::SetNickName(m_kPlayers[i], name);
        }
        // The second player is the most loved: the questions are about him.
        ZrUserPlayersDataTable::SetLoveTribuneSupporters(UserPlayer(1), 0.9f);
        ZrSentence::SetRunningLevel(m_kLevel.Get());
        m_kDirector->Initialise();
        m_kToasts = new ZrToastManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kToasts.Get()));
        m_kToasts->InsertDefinition(ZrString16(u"PressConferenceDeactivate"),
                                    ZrToast(ZrString16(u"press over"), nullptr, 0, 0.0f, false));
        Attach(m_kPress);
        ZrGomapMessageManager::Get().Clear();
    }
    void TearDown() override
    {
        ZrSentence::SetRunningLevel(nullptr);
        ZrGuiManager::Get()->CloseAllInterfaces();
        // The interfaces' movies go before their Flash manager.
        m_pMovies.reset();
        for (const ZrRefPtr<ZrJournalistEntity>& j : m_kJournalists)
            m_kActivity->DetachEntity(j.Get());
        ZrTestCareerClub::TearDown();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        m_pDocuments.reset();
        m_kEngine.reset();
    }
    ZrJournalistEntity* AddJournalist(const char* name, bool handUp = true)
    {
        ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
        journalist->SetName(ZrString8(name));
        journalist->AddGroupLabel(ZrLabel8("Journalist"));
        journalist->AddGroupLabel(ZrLabel8("Press"));
        ZrPersonAiComponent* ai = new ZrPersonAiComponent();
        EXPECT_TRUE(journalist->AttachComponent(ai));
        ai->SetSitting(true);
        if (handUp)
            ai->SetCurrentActionLabel(ZrLabel8("RAISEHAND"));
        EXPECT_TRUE(m_kActivity->AttachEntity(journalist.Get()));
        EXPECT_TRUE(m_kDirector->RegisterEntity(journalist.Get(), journalist->GetGroups()));
        m_kDirector->ActivateEntity(journalist.Get(), true);
        m_kJournalists.push_back(journalist);
        return journalist.Get();
    }
    u32 Sent(const char* message, const ZrObject* receiver) const
    {
        return ZrGomapMessageManager::Get().CountSent(ZrLabel8(message), receiver);
    }
    f32 SubjectInput() const
    {
        return Entity(1)->GetDataComponent()->GetUserPlayerData().GetLastTrainerInputValue();
    }
    static void Open() { ZrGuiManager::Get()->Update(nullptr); }
    // Flash passes and interface updates until the movie's widgets have registered.
    static void Settle(ZrGuiInterfaceDialogueQuestion* gui)
    {
        for (int i = 0; i < 4; ++i) {
            ZrFlashManager::Get()->Update(false);
            gui->Update();
        }
        ZrFlashManager::Get()->Update(false);
    }
    static ZrFxMovieView* ViewOf(ZrGuiInterfaceDialogueQuestion* gui)
    {
        return gui->GetOptionsLayout()->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    }

    // The question interfaces make their dialogue model.
    std::optional<EnTestEngineScope> m_kEngine;
    std::unique_ptr<ZrTestGuiMoviesScope> m_pMovies;
    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrPressConferenceManager> m_kPress;
    ZrRefPtr<ZrToastManager> m_kToasts;
    std::vector<ZrRefPtr<ZrJournalistEntity>> m_kJournalists;
    std::unique_ptr<ZrTestXmlDocumentsScope> m_pDocuments;
    bool m_bOwnGui = false;
};

TEST_F(PressConferenceTest, ActivatingTwiceIsRefusedWithALine)
{
    EXPECT_TRUE(m_kPress->ActivatePressConference());
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kPress->ActivatePressConference());
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "Press conference already active"), 1u);
    EXPECT_EQ(Sent("PressConferenceActivated", m_kDirector.Get()), 1u);
    m_kPress->Deactivate(true);
    m_kPress->EndPressConference();
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "Press conference not active"), 1u);
    EXPECT_FALSE(m_kPress->IsPressConferenceActive());
}

TEST_F(PressConferenceTest, ThreeJournalistsTwoQuestionsAndADrawnDuplicate)
{
    ZrJournalistEntity* a = AddJournalist("JournalistA");
    ZrJournalistEntity* b = AddJournalist("JournalistB");
    ZrJournalistEntity* c = AddJournalist("JournalistC");
    ASSERT_TRUE(m_kPress->ActivatePressConference());
    m_kPress->EnterInPressMode();
    const ZrPressConferenceManager::Assignments& given = m_kPress->GetAssignments();
    ASSERT_EQ(given.size(), 3u);
    auto questionOf = [&](ZrEntity* j) {
        for (const auto& entry : given)
            if (entry.second == j)
                return ZrNarrow(entry.first.m_strText);
        return ZrString8();
    };
    // Journalists come in label order from the director; whoever comes first gets the best question.
    const std::vector<ZrEntity*>& order = m_kPress->GetJournalists();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_TRUE(questionOf(order[0]) == "About %1");
    EXPECT_TRUE(questionOf(order[1]) == "Beyond %1");
    const ZrString8 third = questionOf(order[2]);
    EXPECT_TRUE(third == "About %1" || third == "Beyond %1");

    // Answering the third's question tells both holders it was answered and the other to raise his hand again.
    Open();
    m_kPress->OnJournalistClicked(order[2]);
    ASSERT_NE(m_kPress->GetCurrentQuestion(), nullptr);
    const std::string subject = Entity(1)->GetName().CStr();
    EXPECT_EQ(std::string(ZrNarrow(m_kPress->GetQuestionInterface()->GetQuestion()).CStr()),
              (third == "About %1" ? "About " : "Beyond ") + subject);
    ZrGomapMessageManager::Get().Clear();
    m_kPress->ChooseAnswer(0);
    u32 answered = 0;
    for (ZrEntity* j : {static_cast<ZrEntity*>(a), static_cast<ZrEntity*>(b), static_cast<ZrEntity*>(c)})
        answered += Sent("JournalistQuestionAnswered", j);
    EXPECT_EQ(answered, 2u);
    EXPECT_EQ(Sent("JournalistQuestionAnswered", order[2]), 1u);
    EXPECT_EQ(Sent("PressAskQuestionComplete", order[2]), 1u);
    EXPECT_EQ(SubjectInput(), third == "About %1" ? 0.5f : 0.4f);

    // A second conference lists each journalist once (mend).
    m_kPress->EndPressConference();
    m_kPress->EnterInPressMode();
    EXPECT_EQ(m_kPress->GetJournalists().size(), 3u);
    EXPECT_EQ(m_kPress->GetAssignments().size(), 3u);
}

TEST_F(PressConferenceTest, AnswersFollowTheSelectedToneAndBackEndsQuietly)
{
    m_pMovies = std::make_unique<ZrTestGuiMoviesScope>(std::initializer_list<const char*>{
        "Flash/ZrGuiDialogueOptions.gfx", "Flash/ZrGuiTextBalloonConference.gfx", "Flash/ZrTheme.gfx"});
    ASSERT_TRUE(m_pMovies->IsReady());
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_LEAVE_PRESS_CONFERENCE", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrString16(u"Leave")));
    ZrJournalistEntity* a = AddJournalist("JournalistA");
    ASSERT_TRUE(m_kPress->ActivatePressConference());
    m_kPress->EnterInPressMode();
    Open();
    ZrGuiInterfaceDialogueQuestion* waiting = m_kPress->GetQuestionInterface();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetMode(), ZrGuiInterfaceDialogueQuestion::MODE_WAITING);

    m_kPress->OnJournalistClicked(a);
    Open();
    ZrGuiInterfaceDialogueQuestion* answering = m_kPress->GetQuestionInterface();
    ASSERT_NE(answering, nullptr);
    ASSERT_NE(answering->GetOptionsLayout(), nullptr);
    Settle(answering);
    EXPECT_EQ(answering->GetTone(), 1);
    // The user picks the good tone, then the second answer, in the movie.
    ZrFxMovieView* view = ViewOf(answering);
    ZrFxTestDriver driver(view, ZrTestHostPointer(view));
    ASSERT_TRUE(driver.Click("Sentence.ButtonGroup.goodPitch"));
    EXPECT_EQ(answering->GetTone(), 2);
    Settle(answering);
    ZrFxNodeInfo second, third;
    ASSERT_TRUE(driver.Node("Sentence.Button2", second) && driver.Node("Sentence.Button3", third));
    EXPECT_EQ(second.m_strShownText, "An answer");
    // Two good answers: the third button shows nothing and takes no click (mend).
    EXPECT_EQ(third.m_strShownText, "");
    EXPECT_TRUE(third.m_bDisabled);
    // The file's answers are read last to first: the good ones are 0.8, then 0.7.
    ASSERT_TRUE(driver.Click("Sentence.Button2"));
    EXPECT_EQ(SubjectInput(), 0.7f);
    EXPECT_EQ(m_kPress->GetAskingJournalist(), nullptr);

    // Back in the waiting mode, which shows its leave text, ends and deactivates without telling the game director.
    Open();
    ZrGuiInterfaceDialogueQuestion* last = m_kPress->GetQuestionInterface();
    ASSERT_EQ(last->GetMode(), ZrGuiInterfaceDialogueQuestion::MODE_WAITING);
    Settle(last);
    ZrFxMovieView* lastView = ViewOf(last);
    ZrFxTestDriver back(lastView, ZrTestHostPointer(lastView));
    ZrFxNodeInfo leave;
    ASSERT_TRUE(back.Node("Sentence.ButtonBack", leave));
    EXPECT_EQ(leave.m_strShownText, "Leave");
    ASSERT_TRUE(back.Click("Sentence.ButtonBack"));
    EXPECT_FALSE(m_kPress->IsPressConferenceActive());
    EXPECT_FALSE(m_kPress->IsPressConferenceStarted());
    EXPECT_EQ(Sent("PressConferenceDeactivated", m_kDirector.Get()), 0u);
    EXPECT_EQ(m_kPress->GetQuestionInterface(), nullptr);
    ZrSettings::SetString16Value("ZR_DIALOGUE_ANSWER_LEAVE_PRESS_CONFERENCE", ZrSettings::RIGHTS_LANGUAGE, ZrString16());
}

// The headless road: the press conference as a club-day event, run by the AI NPC controller without camera or
// interface; the answer judges the question's subject and the conference ends with its toast.
TEST_F(PressConferenceTest, AnAiNpcControllerRunsTheConferenceWithoutInterface)
{
    AddJournalist("JournalistA");
    AddJournalist("JournalistB", false);
    AddJournalist("JournalistC");
    ZrRefPtr<ZrGuiCameraController> camera(new ZrGuiCameraController());
    m_kPress->SetCameraController(camera.Get());
    ZrRefPtr<ZrJournalistEntity> controller(new ZrJournalistEntity());
    m_kPress->SetAiNpcController(controller.Get());
    ASSERT_TRUE(m_kPress->ActivatePressConference());
    m_kPress->EnterInPressMode();
    EXPECT_EQ(camera->GetMoveCount(), 0u);
    EXPECT_EQ(m_kPress->GetQuestionInterface(), nullptr);
    EXPECT_EQ(m_kPress->GetAssignments().size(), 3u);

    const f32 before = ZrUserPlayersDataTable::GetAbsoluteValue(UserPlayer(1));
    m_kPress->AnswerQuestionsAsAiNpc();
    EXPECT_EQ(Entity(1)->GetDataComponent()->GetUserPlayerData().GetLastTrainerInputType(), 0);
    EXPECT_NE(SubjectInput(), 0.0f);
    (void)before;
    EXPECT_FALSE(m_kPress->IsPressConferenceActive());
    EXPECT_EQ(Sent("PressConferenceDeactivated", m_kDirector.Get()), 1u);
    bool toasted = false;
    for (const ZrToast& toast : m_kToasts->m_kLog)
        toasted |= toast.m_strText == u"press over";
    EXPECT_TRUE(toasted);
    EXPECT_EQ(camera->GetMoveCount(), 0u);
    m_kPress->SetCameraController(nullptr);
}

TEST_F(PressConferenceTest, WithoutPressQuestionsNothingIsAssigned)
{
    m_kPress->GetDialogManager().m_aPressQuestions.clear();
    AddJournalist("JournalistA");
    ASSERT_TRUE(m_kPress->ActivatePressConference());
    m_kPress->EnterInPressMode();
    EXPECT_EQ(m_kPress->GetJournalists().size(), 1u);
    EXPECT_TRUE(m_kPress->GetAssignments().empty());
    // Completing before any question is asked skips the comparison.
    m_kPress->JournalistAskQuestionComplete(nullptr);
    EXPECT_EQ(Sent("JournalistQuestionAnswered", m_kJournalists[0].Get()), 0u);
}

TEST_F(PressConferenceTest, HoverRequestsTheHighlightByHandState)
{
    ZrJournalistEntity* up = AddJournalist("JournalistA");
    ZrJournalistEntity* down = AddJournalist("JournalistB", false);
    ASSERT_TRUE(m_kPress->ActivatePressConference());
    m_kPress->EnterInPressMode();
    EXPECT_TRUE(m_kPress->IsJournalistWithRaisedHand(up));
    EXPECT_FALSE(m_kPress->IsSelectableJournalist(up));
    EXPECT_TRUE(m_kPress->IsSelectableJournalist(down));
    // A click on a journalist whose hand is down does nothing.
    m_kPress->OnJournalistClicked(down);
    EXPECT_EQ(m_kPress->GetAskingJournalist(), nullptr);
    m_kPress->OnCursorEnteredEntity(up);
    m_kPress->OnCursorLeftEntity();
}
} // namespace
