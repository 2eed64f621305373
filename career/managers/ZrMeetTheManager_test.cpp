// ZrMeetTheManager tests: activation for one place, the supporters' questions and hands, a click while another
// supporter is answered, the answers' end of the evening, and an AI controller's evening without input or interface.
#include "career/managers/ZrMeetTheManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrScheduledEvents.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameInputState.h"
#include "career/dialogue/ZrGuiInterfaceDialogueQuestion.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/sentences/ZrSentence.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiManager.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestFileBytes.h"
#include "world/ZrPeopleEntities.h"
#include "world/ZrScheduledEventInfoScriptedComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
ZR_SETTING_UCS2(s_kSupporterQ1, "ZR_TEST_SUPPORTER_Q1", ZrSettings::CATEGORY_LOCALISED, u"Shall we win?");
ZR_SETTING_UCS2(s_kSupporterA, "ZR_TEST_SUPPORTER_A", ZrSettings::CATEGORY_LOCALISED, u"We shall.");

// One question that fits every supporter alike: all of them hold it.
const char SUPPORTER_FILE[] =
    "<config><question name='ZR_TEST_SUPPORTER_Q1'><check_no_param function='ConditionIsNonplayer' true='1' "
    "false='0'/><callback function='AskSatisfactionSupporters' period='PERIOD_SHORT' topic='TOPIC_OTHER' "
    "division='DIVISION_MATCH' situation='FEEDSITUATION_TEAM'/>"
    "<answer text='ZR_TEST_SUPPORTER_A' min='0' max='1'/></question></config>";

// The supporters' question builds its sentence board as a model of the scene: the engine runs from before the club's
// fixture to after its objects go (a base is destroyed after the classes that follow it).
struct MeetTheManagerEngine
{
    EnTestEngineScope m_kEngine;
};

class MeetTheManagerTest : private MeetTheManagerEngine, public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        m_pDocuments = std::make_unique<ZrTestXmlDocumentsScope>();
        ASSERT_TRUE(m_pDocuments->IsReady());
        m_bOwnGui = ZrGuiManager::Get() == nullptr;
        ASSERT_TRUE(ZrGuiManager::Create());
        m_bOwnInput = !ZrGameInputState::IsInitialized();
        if (m_bOwnInput)
            ZrGameInputState::Create();
        auto read = [](const char* relative) {
            return ZrTestReadFileBytes(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative);
        };
        m_kFiles.Set(u"SupporterDialogue.xml", SUPPORTER_FILE);
        m_kFiles.Set(u"ZrGuiDialogueOptions.xml", read("/Flash/Gui/ZrGuiDialogueOptions.xml"));
        m_kFiles.Set(u"ZrGuiTextBalloonConference.xml", read("/Flash/Gui/ZrGuiTextBalloonConference.xml"));
        MakeSquad(1);
        m_kDirector->Initialise();
        m_kToasts = new ZrToastManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kToasts.Get()));
        for (const char16_t* name : {u"MeetTheManagerActivate", u"MeetTheManagerDeactivate"})
            m_kToasts->InsertDefinition(ZrString16(name), ZrToast(ZrString16(u"x"), nullptr, 0, 0.0f, false));
        m_kMeet = new ZrMeetTheManager();
        Attach(m_kMeet);
        ZrGomapMessageManager::Get().Clear();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrGuiManager::Get()->CloseAllInterfaces();
        for (const ZrRefPtr<ZrSupporterEntity>& s : m_kSupporters)
            m_kActivity->DetachEntity(s.Get());
        ZrTestCareerClub::TearDown();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        if (m_bOwnInput)
            ZrGameInputState::Destroy();
        m_pDocuments.reset();
    }
    ZrSupporterEntity* AddSupporter(const char* name)
    {
        ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
        supporter->SetName(ZrString8(name));
        supporter->AddGroupLabel(ZrLabel8("Supporters"));
        ZrPersonAiComponent* ai = new ZrPersonAiComponent();
        EXPECT_TRUE(supporter->AttachComponent(ai));
        ai->SetSitting(true);
        ai->SetCurrentActionLabel(ZrLabel8("RAISEHAND"));
        EXPECT_TRUE(m_kActivity->AttachEntity(supporter.Get()));
        EXPECT_TRUE(m_kDirector->RegisterEntity(supporter.Get(), supporter->GetGroups()));
        m_kDirector->ActivateEntity(supporter.Get(), true);
        m_kSupporters.push_back(supporter);
        return supporter.Get();
    }
    u32 Sent(const char* message, const ZrObject* receiver) const
    {
        return ZrGomapMessageManager::Get().CountSent(ZrLabel8(message), receiver);
    }
    u32 Errors(const char* text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, text); }
    u32 Toasts() const { return m_kToasts->GetLogCount(); }
    static u32 Layer() { return ZrGameInputState::Instance()->GetCurrentLayer(); }

    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrMeetTheManager> m_kMeet;
    ZrRefPtr<ZrToastManager> m_kToasts;
    std::vector<ZrRefPtr<ZrSupporterEntity>> m_kSupporters;
    std::unique_ptr<ZrTestXmlDocumentsScope> m_pDocuments;
    bool m_bOwnGui = false;
    bool m_bOwnInput = false;
    u32 m_uMark = 0;
};

const ZrLabel8 FAN_CLUB("FanClub");
const ZrLabel8 CASINO("Casino");
} // namespace

TEST_F(MeetTheManagerTest, ActivationIsForOnePlaceAndOnlyOnce)
{
    m_kMeet->StartMeetTheManager(FAN_CLUB);
    EXPECT_EQ(Errors("Meet the Manager not active"), 1u);
    EXPECT_TRUE(m_kMeet->ActivateMeetTheManager(FAN_CLUB));
    EXPECT_EQ(Toasts(), 1u);
    EXPECT_TRUE(m_kMeet->IsMeetTheManagerActive(FAN_CLUB));
    EXPECT_FALSE(m_kMeet->IsMeetTheManagerActive(CASINO));
    EXPECT_FALSE(m_kMeet->ActivateMeetTheManager(CASINO));
    EXPECT_EQ(Errors("Meet the Manager already active"), 1u);
    EXPECT_TRUE(m_kMeet->IsMeetTheManagerActive(FAN_CLUB));
    // Ending before the start completes the evening without touching the input.
    const u32 before = Layer();
    m_kMeet->EndMeetTheManager(FAN_CLUB);
    EXPECT_FALSE(m_kMeet->IsMeetTheManagerActive(FAN_CLUB));
    EXPECT_TRUE(m_kMeet->IsMeetTheManagerComplete(FAN_CLUB));
    EXPECT_FALSE(m_kMeet->IsMeetTheManagerComplete(CASINO));
    EXPECT_EQ(Toasts(), 2u);
    EXPECT_EQ(Layer(), before);
}

// Both supporters hold the one question: when the first asks, both lower their hands; a click on the second while
// the first is answered is ignored; the answer completes the question, and the "leave" result ends the evening.
TEST_F(MeetTheManagerTest, SupportersWithOneQuestionLowerTheirHandsTogether)
{
    ZrSupporterEntity* first = AddSupporter("Ada");
    ZrSupporterEntity* second = AddSupporter("Bo");
    const u32 before = Layer();
    ASSERT_TRUE(m_kMeet->ActivateMeetTheManager(FAN_CLUB));
    m_kMeet->EnterInMeetTheManagerMode(FAN_CLUB);
    EXPECT_TRUE(m_kMeet->IsMeetTheManagerStarted(FAN_CLUB));
    EXPECT_EQ(Layer(), ZrMeetTheManager::EVENT_INPUT_LAYER);
    for (ZrEntity* s : {static_cast<ZrEntity*>(first), static_cast<ZrEntity*>(second)}) {
        EXPECT_EQ(Sent("StartMeetTheManager", s), 1u);
        EXPECT_EQ(Sent("SupporterRaiseHand", s), 1u);
    }
    ASSERT_EQ(m_kMeet->GetRaisedHands().size(), 2u);
    EXPECT_EQ(m_kMeet->GetRaisedHands().count(ZrString16(u"Shall we win?")), 2u);

    m_kMeet->OnSupporterClicked(first);
    EXPECT_EQ(m_kMeet->GetAsker(), first);
    EXPECT_EQ(Sent("SupporterAskQuestion", first), 1u);
    EXPECT_EQ(Sent("SupporterLowerHand", first), 1u);
    EXPECT_EQ(Sent("SupporterLowerHand", second), 1u);
    ASSERT_NE(m_kMeet->GetQuestionInterface(), nullptr);
    EXPECT_EQ(m_kMeet->GetQuestionInterface()->GetMode(), ZrGuiInterfaceDialogueQuestion::MODE_ANSWERING);
    EXPECT_EQ(m_kMeet->GetQuestionInterface()->GetOwnerKind(), ZrGuiInterfaceDialogueQuestion::OWNER_MEET_THE_MANAGER);
    m_kMeet->OnSupporterClicked(second);
    EXPECT_EQ(m_kMeet->GetAsker(), first);
    EXPECT_EQ(Sent("SupporterAskQuestion", second), 0u);

    m_kMeet->OnAnswerChosen(0);
    EXPECT_EQ(m_kMeet->GetAsker(), nullptr);
    EXPECT_EQ(Sent("SupporterAskQuestionComplete", first), 1u);
    EXPECT_EQ(m_kMeet->GetQuestionInterface()->GetMode(), ZrGuiInterfaceDialogueQuestion::MODE_WAITING);
    m_kMeet->OnSupporterClicked(second);
    EXPECT_EQ(m_kMeet->GetAsker(), second);

    m_kMeet->OnAnswerChosen(1);
    EXPECT_FALSE(m_kMeet->IsMeetTheManagerActive(FAN_CLUB));
    EXPECT_FALSE(m_kMeet->IsMeetTheManagerStarted(FAN_CLUB));
    EXPECT_TRUE(m_kMeet->IsMeetTheManagerComplete(FAN_CLUB));
    EXPECT_EQ(m_kMeet->GetQuestionInterface(), nullptr);
    EXPECT_EQ(Sent("EndMeetTheManager", second), 1u);
    EXPECT_EQ(Layer(), before);
}

TEST_F(MeetTheManagerTest, AnAiControllerRunsTheEveningWithoutInputOrInterface)
{
    ZrSupporterEntity* supporter = AddSupporter("Ada");
    const u32 before = Layer();
    m_kMeet->SetAiNpcController(supporter);
    ASSERT_TRUE(m_kMeet->ActivateMeetTheManager(CASINO));
    m_kMeet->EnterInMeetTheManagerMode(CASINO);
    EXPECT_TRUE(m_kMeet->IsMeetTheManagerStarted(CASINO));
    EXPECT_EQ(Layer(), before);
    EXPECT_FALSE(m_kMeet->IsInputStatePushed());
    EXPECT_EQ(m_kMeet->GetQuestionInterface(), nullptr);
    m_kMeet->SupporterAskQuestion(supporter);
    EXPECT_EQ(Sent("SupporterAskQuestion", supporter), 1u);
    m_kMeet->EndMeetTheManager(CASINO);
    EXPECT_TRUE(m_kMeet->IsMeetTheManagerComplete(CASINO));
    EXPECT_EQ(Layer(), before);
}

TEST_F(MeetTheManagerTest, TheEveningIsScheduledAtNineUntilMidnightOnceAndItsEndUnschedulesIt)
{
    ZrRefPtr<ZrScheduledEventManager> calendar;
    Attach(calendar);
    Game()->m_kDate = ZrDate(2031, 8, 12, 10, 30, 0);
    m_kMeet->ScheduleMeetTheManager(FAN_CLUB);
    auto* event = static_cast<ZrScheduledEventInfoScriptedComponent*>(m_kMeet->GetScheduledEvent());
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->m_Date == ZrDate(2031, 8, 12, 21, 0, 0));
    EXPECT_TRUE(event->m_kFinalAllowedRetryDate == ZrDate(2031, 8, 13, 0, 0, 0));
    EXPECT_EQ(event->m_RetryTimeDelay, 60u);
    EXPECT_TRUE(event->m_bCalendarVisible);
    EXPECT_TRUE(event->m_strScheduledEventType == ZrString16(u"MeetTheManager"));
    EXPECT_TRUE(event->m_strScheduledEventName == ZrString16(u"MeetTheManagerNight"));
    EXPECT_TRUE(event->m_strScheduledEventUserFriendlyName == ZrString16(u"Meet The Manager Event"));
    EXPECT_EQ(event->m_kComponentLabel, ZrLabel8("MeetTheManager"));
    EXPECT_EQ(calendar->GetScheduledEvents().GetCount(), 1u);

    // The bundled handler answers for the director.
    const ZrString16 scripts(ZrSettings::GetString16Unsafe("ZR_GAMEPLAY_SCRIPTS_FOLDER"));
    ZrSettings::SetString16Value("ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG,
                                 ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/"));
    EXPECT_TRUE(event->IsSafe());
    EXPECT_TRUE(ZrScheduledEventInfoScripted::CallObjectFunction(event->m_strScriptName, event->m_strScriptFunction,
                                                                 m_kMeet.Get(), ZrComponent::GetStaticRtti(),
                                                                 event->m_Date));
    ZrSettings::SetString16Value("ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, scripts);

    // A second schedule while one is waiting does nothing; unscheduling takes it off the calendar.
    m_kMeet->ScheduleMeetTheManager(CASINO);
    EXPECT_EQ(m_kMeet->GetScheduledEvent(), event);
    EXPECT_EQ(calendar->GetScheduledEvents().GetCount(), 1u);
    m_kMeet->UnscheduleMeetTheManager(FAN_CLUB);
    EXPECT_EQ(m_kMeet->GetScheduledEvent(), nullptr);
    EXPECT_EQ(calendar->GetScheduledEvents().GetCount(), 0u);

    // The end of a started evening unschedules it.
    m_kMeet->ScheduleMeetTheManager(FAN_CLUB);
    ASSERT_EQ(calendar->GetScheduledEvents().GetCount(), 1u);
    m_kMeet->SetAiNpcController(AddSupporter("Ada"));
    ASSERT_TRUE(m_kMeet->ActivateMeetTheManager(FAN_CLUB));
    m_kMeet->EnterInMeetTheManagerMode(FAN_CLUB);
    ASSERT_TRUE(m_kMeet->IsMeetTheManagerStarted(FAN_CLUB));
    m_kMeet->EndMeetTheManager(FAN_CLUB);
    EXPECT_EQ(m_kMeet->GetScheduledEvent(), nullptr);
    EXPECT_EQ(calendar->GetScheduledEvents().GetCount(), 0u);
}
