// ZrPressConferenceManager: activation, the journalists' questions, the answers, the camera and the interface of a
// press conference.
#include "club/press/ZrPressConferenceManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrGuiInterfaceDialogueQuestion.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "career/managers/ZrManagerSupport.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrGameStateProvider.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiCameraController.h"
#include "world/ZrPeopleEntities.h"

#include <cmath>

namespace
{
constexpr u16 PRESS_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
// The input events the manager hears, as the input events manager masks them.
constexpr u32 INPUT_MASK = 2;
constexpr f32 PI = 3.14159265358979f;

void BuildPressConferenceManager(ZrRttiGenericClass* type)
{
    using P = ZrPressConferenceManager;
    ZrRttiRegisterMethod<P, &P::AddFixturesPressConferenceEvents>(type, "AddFixturesPressConferenceEvents");
    ZrRttiRegisterMethod<P, &P::ActivatePressConference>(type, "ActivatePressConference");
    ZrRttiRegisterMethod<P, &P::IsPressConferenceActive>(type, "IsPressConferenceActive");
    ZrRttiRegisterMethod<P, &P::EnterInPressMode>(type, "EnterInPressMode");
    ZrRttiRegisterMethod<P, &P::StartPressConference>(type, "StartPressConference");
    ZrRttiRegisterMethod<P, &P::EndPressConference>(type, "EndPressConference");
    ZrRttiRegisterMethod<P, &P::JournalistAskQuestion>(type, "JournalistAskQuestion");
    ZrRttiRegisterMethod<P, &P::JournalistAskQuestionComplete>(type, "JournalistAskQuestionComplete");
    ZrRttiRegisterMethod<P, &P::SetAiNpcController>(type, "SetAiNpcController");
    ZrRttiRegisterMethod<P, &P::GetAiNpcController>(type, "GetAiNpcController");
    ZrRttiRegisterMethod<P, &P::IsControlledByAiNpc>(type, "IsControlledByAiNpc");
    ZrRttiRegisterMethod<P, &P::SetPressConferenceAsComplete>(type, "SetPressConferenceAsComplete");
    ZrRttiRegisterMethod<P, &P::IsPressConferenceStarted>(type, "IsPressConferenceStarted");
    ZrRttiRegisterMethod<P, &P::IsPressConferenceComplete>(type, "IsPressConferenceComplete");
}

// The duplicate-question draw: the generator's next value through one Schrage step. The product is formed in
// 64 bits and truncated to 32, as 16807 x does not fit a signed 32-bit value.
u32 DrawQuestionIndex(u32 count)
{
    const i32 x = i32(g_kRandomizerGame.Draw() ^ 0x075BD924u);
    const i32 q = x / 127773;
    i32 y = i32(u32(i64(16807) * i64(x) - i64(q) * i64(2147483647)));
    y += 1;
    if (y < 0)
        y += 2147483647;
    return u32(y) % count;
}

ZrAiAgentEntity* AsAgent(ZrEntity* entity)
{
    return ZrAiAgentEntity::DynamicCast(entity);
}
} // namespace

ZR_SETTING_FLOAT(g_fPressConferenceCameraFov, "ZR_PRESS_CONFERENCE_CAMERA_FOV", ZrSettings::CATEGORY_TUNABLE, 45.0f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPressConferenceManager, "ZrPressConferenceManager", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPressConferenceManager, PRESS_FLAGS, BuildPressConferenceManager)

bool ZrPressConferenceManager::TextOrder::operator()(const ZrPressQuestion& a, const ZrPressQuestion& b) const
{
    const u32 n = std::min(a.m_strText.Length(), b.m_strText.Length());
    for (u32 i = 0; i < n; ++i) {
        const char16_t ca = a.m_strText.CStr()[i];
        const char16_t cb = b.m_strText.CStr()[i];
        if (ca != cb)
            return ca < cb;
    }
    return a.m_strText.Length() < b.m_strText.Length();
}

ZrPressConferenceManager::ZrPressConferenceManager() : ZrDirector("PressConferenceManager")
{
    ZrSetManagerSubscription(this, &g_kEventEngineLevelLoaded, &OnLevelLoaded, true);
}

ZrPressConferenceManager::~ZrPressConferenceManager()
{
    ZrSetManagerSubscription(this, &g_kEventEngineLevelLoaded, &OnLevelLoaded, false);
    SetCameraController(nullptr);
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->ApplyPendingSubscriptions();
}

bool ZrPressConferenceManager::OnTargetAttach()
{
    m_bActive = false;
    m_bStarted = false;
    SetInputSubscriptions(true);
    // A file that fails is logged by the reader; the manager works with what was read.
    LoadDialogueSentences(ZrPath(u"Scripts\\PressConference\\PressDialogue.xml"), m_kDialogManager);
    ZrSetManagerSubscription(this, &g_kEventGamePhaseSkip, &OnPhaseSkip, true);
    m_bSubscribed = true;
    return ZrDirector::OnTargetAttach();
}

bool ZrPressConferenceManager::OnTargetDetach(bool bulk)
{
    if (m_bActive)
        Deactivate(!bulk);
    if (m_bSubscribed)
        ZrSetManagerSubscription(this, &g_kEventGamePhaseSkip, &OnPhaseSkip, false);
    m_bSubscribed = false;
    SetInputSubscriptions(false);
    SetCameraController(nullptr);
    m_pHoveredEntity = nullptr;
    m_pAskingJournalist = nullptr;
    CloseQuestionInterface();
    return ZrDirector::OnTargetDetach(bulk);
}

void ZrPressConferenceManager::Update(ZrUpdateContext& context)
{
    ZrDirector::Update(context);
    // The highlight request is repeated while the cursor rests on a journalist.
    if (m_bStarted && !IsControlledByAiNpc() && m_pHoveredEntity)
        OnCursorEnteredEntity(m_pHoveredEntity);
}

//-----------------------------------------------------------------------------
// Activation and the conference's course
//-----------------------------------------------------------------------------

bool ZrPressConferenceManager::Activate()
{
    if (m_bActive) {
        ZR_LOG_ERROR("%s", "Press conference already active");
        return false;
    }
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel());
    const ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel());
    if ((phases && phases->IsEndingDay()) || !director || !director->IsInitialised())
        return false;
    RaiseToast("PressConferenceActivate");
    m_bActive = true;
    SendToGameDirector("PressConferenceActivated");
    return true;
}

void ZrPressConferenceManager::Deactivate(bool notify)
{
    if (!m_bActive) {
        ZR_LOG_ERROR("%s", "Press conference not active");
        return;
    }
    m_bActive = false;
    if (notify)
        SendToGameDirector("PressConferenceDeactivated");
}

void ZrPressConferenceManager::EnterInPressMode()
{
    if (!m_bActive)
        return;
    if (!IsControlledByAiNpc() && m_kCameraController) {
        ZrCamera* camera = GetLevel() ? GetLevel()->GetActiveCamera() : nullptr;
        if (camera)
            camera->SetActiveController(m_kCameraController.Get());
        m_kCameraController->StartMoveLookAt(m_vCameraLookAt, m_vCameraPosition,
                                             g_fPressConferenceCameraFov * PI / 180.0f);
    }
    StartPressConference();
    // A second conference starts from a fresh list (mend: the journalists were appended again).
    m_aJournalists.clear();
    m_kAssignments.clear();
    m_pCurrentQuestion = nullptr;
    if (const ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel())) {
        std::vector<ZrEntity*> journalists;
        director->GetEntitiesInGroup(ZrLabel8("Journalist"), journalists);
        m_aJournalists = journalists;
    }
    if (!IsControlledByAiNpc())
        OpenQuestionInterface(ZrGuiInterfaceDialogueQuestion::MODE_WAITING, nullptr);
    AssignQuestions();
}

void ZrPressConferenceManager::StartPressConference()
{
    if (!m_bActive) {
        ZR_LOG_ERROR("%s", "Press conference not active");
        return;
    }
    m_bStarted = true;
    BroadcastToPress("StartPressConference");
    RaiseHands();
}

void ZrPressConferenceManager::EndPressConference()
{
    if (!m_bActive) {
        ZR_LOG_ERROR("%s", "Press conference not active");
        return;
    }
    m_bStarted = false;
    RaiseToast("PressConferenceDeactivate");
    BroadcastToPress("EndPressConference");
    if (!IsControlledByAiNpc()) {
        CloseQuestionInterface();
        m_pAskingJournalist = nullptr;
        if (m_kCameraController)
            m_kCameraController->StartMoveToCameraPoint();
    }
    ZrLevel* level = GetLevel();
    auto* events =
        level ? static_cast<ZrScheduledEventManager*>(level->GetComponentByRtti(ZrScheduledEventManager::GetStaticRtti()))
              : nullptr;
    if (events) {
        ZrDate now;
        if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
            game->GetCurrentDate(&now);
        events->CompleteActiveEvent(ZrString16(u"PressConference"), now);
    }
    // The building's open state is put back only when the camera's arrival saved it.
}

void ZrPressConferenceManager::RaiseHands()
{
    if (!m_bActive || !m_bStarted) {
        ZR_LOG_ERROR("%s", "Press Conference not ready yet");
        return;
    }
    BroadcastToPress("PressRaiseHand");
}

void ZrPressConferenceManager::LowerHands()
{
    if (!m_bActive || !m_bStarted) {
        ZR_LOG_ERROR("%s", "Press Conference not ready yet");
        return;
    }
    BroadcastToPress("PressLowerHand");
}

void ZrPressConferenceManager::AssignQuestions()
{
    std::vector<ZrPressQuestion>& questions = m_kDialogManager.m_aPressQuestions;
    for (ZrEntity* journalist : m_aJournalists) {
        m_kDialogManager.RankPressQuestions(journalist);
        // With no press question there is nothing to give (mend: the draw divided by zero).
        if (questions.empty())
            continue;
        const ZrPressQuestion* chosen = nullptr;
        for (const ZrPressQuestion& question : questions) {
            if (m_kAssignments.find(question) == m_kAssignments.end()) {
                chosen = &question;
                break;
            }
        }
        if (!chosen)
            chosen = &questions[DrawQuestionIndex(u32(questions.size()))];
        m_kAssignments.emplace(*chosen, journalist);
    }
}

//-----------------------------------------------------------------------------
// The cursor and the journalists
//-----------------------------------------------------------------------------

void ZrPressConferenceManager::OnCursorEnteredEntity(ZrEntity* entity)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    const u32 parameter = IsSelectableJournalist(entity) ? 2u : IsJournalistWithRaisedHand(entity) ? 1u : 0u;
    if (parameter && events) {
        ZrEventMessage message(&g_kEventGameHighlightEffectRequest, entity);
        message.SetPriority(0x7FFFFFFF);
        message.SetParameter(parameter);
        events->PostMessage(message);
    }
    m_pHoveredEntity = entity;
}

void ZrPressConferenceManager::OnCursorLeftEntity()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        for (ZrEntity* journalist : m_aJournalists) {
            for (u32 parameter : {2u, 1u}) {
                ZrEventMessage message(&g_kEventGameHighlightEffectRemoval, journalist);
                message.SetPriority(i32(0x80000000u));
                message.SetParameter(parameter);
                events->PostMessage(message);
            }
        }
    }
    m_pHoveredEntity = nullptr;
}

namespace
{
// A journalist of the group "Journalist", with his AI, seated: the common part of the two hover tests.
const ZrPersonAiComponent* SeatedJournalistAi(ZrEntity* entity)
{
    ZrJournalistEntity* journalist = ZrJournalistEntity::DynamicCast(entity);
    const ZrPersonAiComponent* ai = journalist ? ZrPersonAiComponent::FindIn(journalist) : nullptr;
    return ai && journalist->IsInGroup(ZrLabel8("Journalist")) && ai->IsSitting() ? ai : nullptr;
}

bool HandRaised(const ZrPersonAiComponent* ai)
{
    return ai->GetCurrentActionLabel().m_uValue == ZrLabel8("RAISEHAND").m_uValue;
}
} // namespace

bool ZrPressConferenceManager::IsSelectableJournalist(ZrEntity* entity) const
{
    const ZrPersonAiComponent* ai = m_bStarted && !m_pAskingJournalist ? SeatedJournalistAi(entity) : nullptr;
    return ai && !HandRaised(ai);
}

bool ZrPressConferenceManager::IsJournalistWithRaisedHand(ZrEntity* entity) const
{
    const ZrPersonAiComponent* ai = m_bStarted ? SeatedJournalistAi(entity) : nullptr;
    return ai && HandRaised(ai);
}

void ZrPressConferenceManager::OnJournalistClicked(ZrEntity* entity)
{
    if (!entity || m_pAskingJournalist || !IsJournalistWithRaisedHand(entity))
        return;
    m_pAskingJournalist = entity;
    OpenQuestionInterface(ZrGuiInterfaceDialogueQuestion::MODE_ANSWERING, entity);
    JournalistAskQuestion(AsAgent(entity));
    ShowAnswers();
}

void ZrPressConferenceManager::JournalistAskQuestion(ZrAiAgentEntity* journalist)
{
    if (!m_bActive || !m_bStarted) {
        ZR_LOG_ERROR("%s", "Press Conference not ready yet");
        return;
    }
    m_kDialogManager.RankPressQuestions(journalist);
    m_pCurrentQuestion = nullptr;
    for (const auto& entry : m_kAssignments)
        if (entry.second == journalist)
            m_pCurrentQuestion = &entry;
    if (!IsControlledByAiNpc() && m_kQuestionInterface && m_pCurrentQuestion) {
        ZrString16 label;
        auto* data = journalist ? static_cast<ZrNonplayerDataComponent*>(journalist->GetComponentByRtti(
                                      ZrNonplayerDataComponent::GetStaticRtti()))
                                : nullptr;
        if (data && data->HasData())
            label = data->GetNonplayerData().GetTypeLabel();
        m_kQuestionInterface->SetQuestion(label, m_pCurrentQuestion->first.GetFilledText(journalist));
    }
    LowerHands();
    OnCursorLeftEntity();
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("PressAskQuestion"), this, journalist);
}

void ZrPressConferenceManager::ShowAnswers()
{
    m_kDialogManager.RankPressQuestions(m_pAskingJournalist);
    if (!m_pCurrentQuestion)
        return;
    std::vector<const ZrPressAnswer*> answers;
    m_pCurrentQuestion->first.GetAnswersOfTone(SelectedTone(), answers);
    std::vector<ZrString16> texts;
    for (const ZrPressAnswer* answer : answers)
        texts.push_back(answer->m_strText);
    if (m_kQuestionInterface)
        m_kQuestionInterface->SetAnswers(texts);
}

void ZrPressConferenceManager::ChooseAnswer(u32 k)
{
    const i32 tone = SelectedTone();
    ZrEntity* asking = m_pAskingJournalist;
    JournalistAskQuestionComplete(AsAgent(asking));
    m_pAskingJournalist = nullptr;
    // A tone with fewer than k + 1 answers applies nothing.
    if (m_pCurrentQuestion)
        m_pCurrentQuestion->first.ApplyAnswer(asking, tone, k);
}

void ZrPressConferenceManager::JournalistAskQuestionComplete(ZrAiAgentEntity* journalist)
{
    if (m_bActive && m_bStarted)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8("PressAskQuestionComplete"), this, journalist);
    else
        ZR_LOG_ERROR("%s", "Press Conference not ready yet");
    if (!IsControlledByAiNpc()) {
        OpenQuestionInterface(ZrGuiInterfaceDialogueQuestion::MODE_WAITING, nullptr);
        m_pAskingJournalist = nullptr;
    }
    // Before any question was asked there is nothing to compare with.
    if (!m_pCurrentQuestion)
        return;
    const ZrString16& asked = m_pCurrentQuestion->first.m_strText;
    for (const auto& entry : m_kAssignments) {
        ZrEntity* holder = ZrJournalistEntity::DynamicCast(entry.second);
        SendToJournalist(entry.first.m_strText == asked ? "JournalistQuestionAnswered" : "PressRaiseHand", holder);
    }
}

void ZrPressConferenceManager::Back()
{
    if (m_kQuestionInterface && m_kQuestionInterface->GetMode() == ZrGuiInterfaceDialogueQuestion::MODE_WAITING) {
        EndPressConference();
        Deactivate(false);
        return;
    }
    JournalistAskQuestionComplete(AsAgent(m_pAskingJournalist));
    m_pAskingJournalist = nullptr;
}

bool ZrPressConferenceManager::TryStartFromActivity()
{
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel());
    const bool workPhase = phases && phases->GetCurrentScheduledPhase().m_uValue == ZrLabel8("WorkPhase").m_uValue;
    if (m_bStarted || m_bComplete || IsControlledByAiNpc() || m_bActive || !workPhase)
        return false;
    if (!Activate())
        return false;
    EnterInPressMode();
    return true;
}

void ZrPressConferenceManager::AnswerQuestionsAsAiNpc()
{
    if (!IsControlledByAiNpc() || !m_bActive || !m_bStarted)
        return;
    const std::vector<ZrEntity*> journalists = m_aJournalists;
    for (ZrEntity* journalist : journalists) {
        m_pAskingJournalist = journalist;
        JournalistAskQuestion(AsAgent(journalist));
        if (!m_pCurrentQuestion) {
            m_pAskingJournalist = nullptr;
            continue;
        }
        ChooseAnswer(0);
    }
    EndPressConference();
    Deactivate(true);
}

//-----------------------------------------------------------------------------
// Camera, interface, messages
//-----------------------------------------------------------------------------

void ZrPressConferenceManager::SetCameraController(ZrGuiCameraController* controller)
{
    if (m_kCameraController)
        m_kCameraController->ArrivalDelegates.Remove(ZrGuiCameraController::MakeArrivalDelegate(this, &OnCameraArrivedDelegate));
    m_kCameraController = controller;
    if (m_kCameraController)
        m_kCameraController->ArrivalDelegates.Add(ZrGuiCameraController::MakeArrivalDelegate(this, &OnCameraArrivedDelegate));
}

void ZrPressConferenceManager::OnCameraArrived()
{
    // The press room building's open state comes with the club buildings; until then there is none to save.
    if (FindPressRoom())
        m_bOpenStateSaved = true;
}

void ZrPressConferenceManager::ReadCameraPoints()
{
    // The points are the level objects' translations; a level without them keeps the previous points.
    ZrLevel* level = GetLevel();
    if (!level)
        return;
    if (const ZrSceneObject* camera = level->FindEntityByName(ZrString8("PressRoomUserCamera")))
        m_vCameraPosition = camera->Prop_GetTranslation();
    if (const ZrSceneObject* lookAt = level->FindEntityByName(ZrString8("PressRoomUserCameraLookAt")))
        m_vCameraLookAt = lookAt->Prop_GetTranslation();
}

void ZrPressConferenceManager::OpenQuestionInterface(i32 mode, ZrEntity* speaker)
{
    CloseQuestionInterface();
    m_kQuestionInterface = new ZrGuiInterfaceDialogueQuestion(GetLevel(), mode, speaker);
    if (ZrGuiManager* gui = ZrGuiManager::Get())
        gui->OpenInterface(m_kQuestionInterface.Get());
}

void ZrPressConferenceManager::CloseQuestionInterface()
{
    if (!m_kQuestionInterface)
        return;
    if (ZrGuiManager* gui = ZrGuiManager::Get())
        gui->CloseInterface(m_kQuestionInterface.Get());
    m_kQuestionInterface = nullptr;
}

void ZrPressConferenceManager::BroadcastToPress(const char* message)
{
    const ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel());
    if (!director)
        return;
    std::vector<ZrEntity*> press;
    director->GetEntitiesInGroup(ZrLabel8("Press"), press);
    for (ZrEntity* member : press)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8(message), this, member);
}

void ZrPressConferenceManager::SendToJournalist(const char* message, ZrEntity* journalist)
{
    if (!m_bActive || !m_bStarted) {
        ZR_LOG_ERROR("%s", "Press Conference not ready yet");
        return;
    }
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8(message), this, journalist);
}

void ZrPressConferenceManager::SendToGameDirector(const char* message)
{
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8(message), this, ZrGameDirector::FindInLevel(GetLevel()));
}

void ZrPressConferenceManager::RaiseToast(const char* name)
{
    ZrLevel* level = GetLevel();
    auto* toasts =
        level ? static_cast<ZrToastManager*>(level->GetComponentByRtti(ZrToastManager::GetStaticRtti())) : nullptr;
    if (toasts) {
        ZrString16 wide;
        wide.FromString8(ZrString8(name));
        RaiseDefinedToast(toasts, wide);
    }
}

ZrEntity* ZrPressConferenceManager::FindPressRoom() const
{
    // The building entities come with the club world; no building is found until then.
    return nullptr;
}

i32 ZrPressConferenceManager::SelectedTone() const
{
    return m_kQuestionInterface ? m_kQuestionInterface->GetTone() : ZrSentence::TONE_NORMAL;
}

void ZrPressConferenceManager::OnPhaseSkip(void* object, const ZrEventMessage&)
{
    auto* self = static_cast<ZrPressConferenceManager*>(object);
    if (self->m_bActive)
        self->Deactivate(true);
}

void ZrPressConferenceManager::OnLevelLoaded(void* object, const ZrEventMessage&)
{
    static_cast<ZrPressConferenceManager*>(object)->ReadCameraPoints();
}

void ZrPressConferenceManager::OnCameraArrivedDelegate(void* object, const ZrVec3&)
{
    static_cast<ZrPressConferenceManager*>(object)->OnCameraArrived();
}

void ZrPressConferenceManager::OnEnteredInput(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrPressConferenceManager*>(user)->OnCursorEnteredEntity(ZrAiAgentEntity::DynamicCast(object));
}

void ZrPressConferenceManager::OnLeftInput(void* user, ZrObject*, const ZrVec3&, bool)
{
    static_cast<ZrPressConferenceManager*>(user)->OnCursorLeftEntity();
}

void ZrPressConferenceManager::OnClickedInput(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrPressConferenceManager*>(user)->OnJournalistClicked(ZrAiAgentEntity::DynamicCast(object));
}

void ZrPressConferenceManager::SetInputSubscriptions(bool on)
{
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input)
        return;
    ZrInputEventList& entered = input->GetEventList(ZrInputEventsManager::ON_HOVER_ENTER_ENTITY);
    ZrInputEventList& left = input->GetEventList(ZrInputEventsManager::ON_HOVER_LEAVE_ENTITY);
    ZrInputEventList& clicked = input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED);
    if (on) {
        entered.Subscribe(INPUT_MASK, &OnEnteredInput, this);
        left.Subscribe(INPUT_MASK, &OnLeftInput, this);
        clicked.Subscribe(INPUT_MASK, &OnClickedInput, this);
    } else {
        entered.Unsubscribe(&OnEnteredInput, this);
        left.Unsubscribe(&OnLeftInput, this);
        clicked.Unsubscribe(&OnClickedInput, this);
    }
}
