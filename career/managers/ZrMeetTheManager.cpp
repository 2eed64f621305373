// ZrMeetTheManager: the evening's flags, the supporters' questions and hands, the clicks and answers, the user's
// input while in the event, and its end in the club calendar.
#include "career/managers/ZrMeetTheManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrGuiInterfaceDialogueQuestion.h"
#include "career/managers/ZrManagerSupport.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrGameStateProvider.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "world/ZrPeopleEntities.h"
#include "world/ZrScheduledEventInfoScriptedComponent.h"

ZR_SETTING_FLOAT(g_fMeetTheManagerCameraLerp, "ZR_MEET_THE_MANAGER_CAMERA_LERP", ZrSettings::CATEGORY_TUNABLE, 0.45f);

namespace
{
constexpr u16 MEET_THE_MANAGER_FLAGS = 6;
constexpr u32 ALL_CHANNELS = 0xFFFFFFFFu;
// The world-click notification's mask of the event.
constexpr u32 CLICK_MASK = 258;

// Today's game date; the smallest date without a game.
ZrDate Now()
{
    ZrDate date;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&date);
    return date;
}

void BuildMeetTheManager(ZrRttiGenericClass* type)
{
    using M = ZrMeetTheManager;
    ZrRttiRegisterMethod<M, &M::ActivateMeetTheManager>(type, "ActivateMeetTheManager");
    ZrRttiRegisterMethod<M, &M::IsMeetTheManagerActive>(type, "IsMeetTheManagerActive");
    ZrRttiRegisterMethod<M, &M::EnterInMeetTheManagerMode>(type, "EnterInMeetTheManagerMode");
    ZrRttiRegisterMethod<M, &M::StartMeetTheManager>(type, "StartMeetTheManager");
    ZrRttiRegisterMethod<M, &M::EndMeetTheManager>(type, "EndMeetTheManager");
    ZrRttiRegisterMethod<M, &M::ScheduleMeetTheManager>(type, "ScheduleMeetTheManager");
    ZrRttiRegisterMethod<M, &M::UnscheduleMeetTheManager>(type, "UnscheduleMeetTheManager");
    ZrRttiRegisterMethod<M, &M::SupporterAskQuestion>(type, "SupporterAskQuestion");
    ZrRttiRegisterMethod<M, &M::SupporterAskQuestionComplete>(type, "SupporterAskQuestionComplete");
    ZrRttiRegisterMethod<M, &M::SetAiNpcController>(type, "SetAiNpcController");
    ZrRttiRegisterMethod<M, &M::GetAiNpcController>(type, "GetAiNpcController");
    ZrRttiRegisterMethod<M, &M::IsControlledByAiNpc>(type, "IsControlledByAiNpc");
    ZrRttiRegisterMethod<M, &M::SetMeetTheManagerAsComplete>(type, "SetMeetTheManagerAsComplete");
    ZrRttiRegisterMethod<M, &M::IsMeetTheManagerStarted>(type, "IsMeetTheManagerStarted");
    ZrRttiRegisterMethod<M, &M::IsMeetTheManagerComplete>(type, "IsMeetTheManagerComplete");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeetTheManager, "ZrMeetTheManager", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMeetTheManager, MEET_THE_MANAGER_FLAGS, BuildMeetTheManager)

bool ZrMeetTheManager::TextOrder::operator()(const ZrString16& a, const ZrString16& b) const
{
    const u32 n = std::min(a.Length(), b.Length());
    for (u32 i = 0; i < n; ++i) {
        if (a.CStr()[i] != b.CStr()[i])
            return a.CStr()[i] < b.CStr()[i];
    }
    return a.Length() < b.Length();
}

ZrMeetTheManager::ZrMeetTheManager() : ZrDirector("MeetTheManager")
{
    LoadDialogueSentences(ZrPath(u"Scripts\\MeetTheManager\\SupporterDialogue.xml"), m_kDialogManager);
}

ZrMeetTheManager::~ZrMeetTheManager()
{
    if (m_pInputScope)
        ZrGameInputStateScope::Destroy(m_pInputScope);
}

ZrMeetTheManager* ZrMeetTheManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMeetTheManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMeetTheManager::OnTargetAttach()
{
    m_bActive = false;
    m_bStarted = false;
    SetInputSubscription(true);
    return ZrDirector::OnTargetAttach();
}

bool ZrMeetTheManager::OnTargetDetach(bool bulk)
{
    CloseQuestionInterface();
    SetInputSubscription(false);
    if (m_pInputScope)
        m_pInputScope->Pop();
    m_pAsker = nullptr;
    return ZrDirector::OnTargetDetach(bulk);
}

bool ZrMeetTheManager::ActivateMeetTheManager(ZrLabel8 place)
{
    if (m_bActive) {
        ZR_LOG_ERROR("%s", "Meet the Manager already active\n");
        return false;
    }
    m_kPlace = place;
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel());
    if (phases && phases->GetTransitionState() == ZrPhaseDirector::TRANSITION_DAY_SWITCHED)
        return false;
    RaiseToast("MeetTheManagerActivate");
    m_bActive = true;
    m_bComplete = false;
    return true;
}

void ZrMeetTheManager::EnterInMeetTheManagerMode(ZrLabel8 place)
{
    if (!m_bActive)
        return;
    if (!IsControlledByAiNpc()) {
        if (!m_pInputScope)
            m_pInputScope = ZrGameInputStateScope::Create();
        m_pInputScope->Push(EVENT_INPUT_LAYER, ALL_CHANNELS);
    }
    StartMeetTheManager(place);
    m_aSupporters.clear();
    if (const ZrDirector* director = FindGameDirector())
        director->GetEntitiesInGroup(ZrLabel8("Supporters"), m_aSupporters);
    if (!IsControlledByAiNpc())
        OpenQuestionInterface(ZrGuiInterfaceDialogueQuestion::MODE_WAITING, nullptr);
    AssignQuestions();
}

void ZrMeetTheManager::StartMeetTheManager(ZrLabel8)
{
    if (!m_bActive) {
        ZR_LOG_ERROR("%s", "Meet the Manager not active\n");
        return;
    }
    m_bStarted = true;
    BroadcastToSupporters("StartMeetTheManager");
    RaiseHands();
}

bool ZrMeetTheManager::IsReady(bool logged) const
{
    if (m_bActive && m_bStarted)
        return true;
    if (logged)
        ZR_LOG_ERROR("%s", "Meet the Manager not ready yet\n");
    return false;
}

void ZrMeetTheManager::RaiseHands()
{
    if (IsReady(true))
        BroadcastToSupporters("SupporterRaiseHand");
}

void ZrMeetTheManager::AssignQuestions()
{
    m_kRaisedHands.clear();
    for (ZrEntity* supporter : m_aSupporters) {
        m_kDialogManager.RankQuestions(supporter);
        if (m_kDialogManager.m_aQuestions.empty())
            continue;
        const ZrQuestion& first = m_kDialogManager.m_aQuestions.front();
        m_kRaisedHands.emplace(first.m_strText, std::make_pair(first, supporter));
    }
}

void ZrMeetTheManager::OnSupporterClicked(ZrEntity* entity)
{
    ZrSupporterEntity* supporter = entity ? ZrSupporterEntity::DynamicCast(entity) : nullptr;
    if (!supporter || !supporter->IsInGroup(ZrLabel8("Supporters")) || m_pAsker || !m_bStarted)
        return;
    const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(supporter);
    if (!ai || !ai->IsSitting() || ai->GetCurrentActionLabel().m_uValue != ZrLabel8("RAISEHAND").m_uValue)
        return;
    m_pAsker = supporter;
    if (!IsControlledByAiNpc()) {
        OpenQuestionInterface(ZrGuiInterfaceDialogueQuestion::MODE_ANSWERING, supporter);
        m_kDialogManager.RankQuestions(supporter);
        std::vector<ZrString16> answers;
        if (!m_kDialogManager.m_aQuestions.empty())
            for (const ZrQuestionAnswer& answer : m_kDialogManager.m_aQuestions.front().m_aAnswers)
                answers.push_back(answer.m_strText);
        if (m_kQuestionInterface)
            m_kQuestionInterface->SetAnswers(answers);
    }
    SupporterAskQuestion(supporter);
}

void ZrMeetTheManager::SupporterAskQuestion(ZrAiAgentEntity* supporter)
{
    if (!IsReady(true))
        return;
    m_kDialogManager.RankQuestions(supporter);
    if (!m_kDialogManager.m_aQuestions.empty()) {
        const ZrQuestion& question = m_kDialogManager.m_aQuestions.front();
        if (!IsControlledByAiNpc() && m_kQuestionInterface)
            m_kQuestionInterface->SetQuestion(ZrString16(), question.GetFilledText(supporter));
        // Everyone holding the same question puts his hand down.
        const auto range = m_kRaisedHands.equal_range(question.m_strText);
        for (auto held = range.first; held != range.second; ++held)
            ZrGomapMessageManager::Get().SendMessage(ZrLabel8("SupporterLowerHand"), this, held->second.second);
    }
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("SupporterAskQuestion"), this, supporter);
}

void ZrMeetTheManager::OnAnswerChosen(u32 result)
{
    if (result == 1) {
        EndMeetTheManager(m_kPlace);
        return;
    }
    SupporterAskQuestionComplete(ZrAiAgentEntity::DynamicCast(m_pAsker));
    m_pAsker = nullptr;
}

void ZrMeetTheManager::SupporterAskQuestionComplete(ZrAiAgentEntity* supporter)
{
    if (IsReady(true))
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8("SupporterAskQuestionComplete"), this, supporter);
    if (!IsControlledByAiNpc())
        OpenQuestionInterface(ZrGuiInterfaceDialogueQuestion::MODE_WAITING, nullptr);
    m_pAsker = nullptr;
}

void ZrMeetTheManager::EndMeetTheManager(ZrLabel8)
{
    if (!m_bActive)
        return;
    m_bActive = false;
    m_bComplete = true;
    RaiseToast("MeetTheManagerDeactivate");
    // Sent while the flags still say the evening runs: the supporters hear it before the scene closes.
    for (ZrEntity* supporter : m_aSupporters)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8("EndMeetTheManager"), this, supporter);
    if (!m_bStarted)
        return;
    m_bStarted = false;
    if (!IsControlledByAiNpc()) {
        CloseQuestionInterface();
        m_pAsker = nullptr;
    }
    if (m_pInputScope)
        m_pInputScope->Pop();
    UnscheduleMeetTheManager(m_kPlace);
    if (ZrScheduledEventManager* calendar = FindCalendar())
        calendar->CompleteActiveEvent(ZrString16(u"MeetTheManager"), Now());
}

ZrScheduledEventManager* ZrMeetTheManager::FindCalendar() const
{
    ZrLevel* level = GetLevel();
    return level ? static_cast<ZrScheduledEventManager*>(
                       level->GetComponentByRtti(ZrScheduledEventManager::GetStaticRtti()))
                 : nullptr;
}

void ZrMeetTheManager::ScheduleMeetTheManager(ZrLabel8)
{
    if (m_kScheduledEvent)
        return;
    const ZrDate today = Now();
    ZrDate evening;
    evening.SetDate(today.GetYear(), u32(today.GetMonth()), today.GetMonthDay(), 21, 0, 0);
    ZrRefPtr<ZrScheduledEventInfoScriptedComponent> event(new ZrScheduledEventInfoScriptedComponent());
    event->m_Date = evening;
    event->m_bCalendarVisible = true;
    event->m_strScheduledEventUserFriendlyName = ZrString16(u"Meet The Manager Event");
    event->m_strScheduledEventType = ZrString16(u"MeetTheManager");
    event->m_strScheduledEventName = ZrString16(u"MeetTheManagerNight");
    event->m_kEventGroup = ZrLabel8("");
    // Retried each minute until midnight.
    event->m_kFinalAllowedRetryDate = evening;
    event->m_kFinalAllowedRetryDate.AddDifference(ZrDateDifference(10800));
    event->m_RetryTimeDelay = 60;
    event->m_strScriptName = ZrString16(u"Events/MeetTheManagerEvents.lua");
    event->m_strScriptFunction = ZrString16(u"ScheduledMeetTheManagerEventHandler");
    event->m_kComponentLabel = ZrLabel8("MeetTheManager");
    if (ZrScheduledEventManager* calendar = FindCalendar())
        calendar->AddScheduledEvent(event.Get());
    m_kScheduledEvent = event.Get();
}

void ZrMeetTheManager::UnscheduleMeetTheManager(ZrLabel8)
{
    if (!m_kScheduledEvent)
        return;
    if (ZrScheduledEventManager* calendar = FindCalendar())
        calendar->RemoveScheduledEvent(m_kScheduledEvent.Get());
    m_kScheduledEvent = nullptr;
}

bool ZrMeetTheManager::IsInputStatePushed() const
{
    return m_pInputScope && m_pInputScope->IsActive();
}

void ZrMeetTheManager::OpenQuestionInterface(i32 mode, ZrEntity* speaker)
{
    CloseQuestionInterface();
    m_kQuestionInterface = new ZrGuiInterfaceDialogueQuestion(GetLevel(), mode, speaker);
    m_kQuestionInterface->SetOwnerKind(ZrGuiInterfaceDialogueQuestion::OWNER_MEET_THE_MANAGER);
    if (ZrGuiManager* gui = ZrGuiManager::Get())
        gui->OpenInterface(m_kQuestionInterface.Get());
}

void ZrMeetTheManager::CloseQuestionInterface()
{
    if (!m_kQuestionInterface)
        return;
    if (ZrGuiManager* gui = ZrGuiManager::Get())
        gui->CloseInterface(m_kQuestionInterface.Get());
    m_kQuestionInterface = nullptr;
}

void ZrMeetTheManager::BroadcastToSupporters(const char* message)
{
    const ZrDirector* director = FindGameDirector();
    if (!director)
        return;
    std::vector<ZrEntity*> supporters;
    director->GetEntitiesInGroup(ZrLabel8("Supporters"), supporters);
    for (ZrEntity* supporter : supporters)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8(message), this, supporter);
}

void ZrMeetTheManager::RaiseToast(const char* name)
{
    ZrLevel* level = GetLevel();
    auto* toasts =
        level ? static_cast<ZrToastManager*>(level->GetComponentByRtti(ZrToastManager::GetStaticRtti())) : nullptr;
    if (!toasts)
        return;
    ZrString16 wide;
    wide.FromString8(ZrString8(name));
    RaiseDefinedToast(toasts, wide);
}

ZrDirector* ZrMeetTheManager::FindGameDirector() const
{
    return ZrGameDirector::FindInLevel(GetLevel());
}

void ZrMeetTheManager::OnClickedInput(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrMeetTheManager*>(user)->OnSupporterClicked(dynamic_cast<ZrEntity*>(object));
}

void ZrMeetTheManager::SetInputSubscription(bool on)
{
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input || on == m_bInputSubscribed)
        return;
    ZrInputEventList& clicked = input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED);
    if (on)
        clicked.Subscribe(CLICK_MASK, &OnClickedInput, this);
    else
        clicked.Unsubscribe(&OnClickedInput, this);
    m_bInputSubscribed = on;
}
