// ZrDialogueComponent: starting and ending a talk with a person, the dialogue camera's point and the input state.
#include "career/dialogue/ZrDialogueComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrGeneralDialogue.h"
#include "career/dialogue/ZrGuiInterfaceDialogue.h"
#include "career/dialogue/ZrStadiumLockersManager.h"
#include "career/managers/ZrManagerSupport.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "core/ZrLogger.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrGuiCameraController.h"

namespace
{
constexpr u16 COMPONENT_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

struct Channel
{
    const char* m_pName;
    u32 m_uBit;
    bool m_bSwitchedOff;
};
// The input channels the dialogue saves, and which of them it switches off.
const Channel CHANNELS[] = {
    {"DRAG_AND_DROP", ZrDialogueComponent::SAVED_DRAG_AND_DROP, true},
    {"INTERFACE", ZrDialogueComponent::SAVED_INTERFACE, true},
    {"INTERFACE_OBJECT_CONTEXT", ZrDialogueComponent::SAVED_INTERFACE_OBJECT_CONTEXT, true},
    {"CAMERA", ZrDialogueComponent::SAVED_CAMERA, true},
    {"INPUT_EVENTS", ZrDialogueComponent::SAVED_INPUT_EVENTS, false},
};

ZrInputChannel* FindChannel(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    return input ? input->FindChannelByName(ZrString8(name)) : nullptr;
}

void PostRequest(ZrEventId* id, ZrEntity* person)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(id, person);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDialogueComponent, "ZrDialogueComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDialogueComponent, COMPONENT_FLAGS, nullptr)

ZrDialogueComponent::ZrDialogueComponent()
{
    // A file that cannot be read leaves the lists as the reader left them; the component still works.
    LoadDialogueSentences(ZrPath(u"Scripts\\Dialogue\\Dialogue.xml"), m_kTexts);
}

ZrDialogueComponent::~ZrDialogueComponent() = default;

const char* const ZrDialogueComponent::BALLOON_ENTITIES[BALLOON_ENTITY_COUNT] = {
    "Dialogue_CharacterBalloon",        "Dialogue_OptionTopLeft", "Dialogue_OptionTopRight",
    "Dialogue_OptionBotLeft",           "Dialogue_OptionBotRight", "Dialogue_Sentences",
    "DialogueSupporters_OptionBotRight", "DialogueSupporters_OptionTopLeft"};

bool ZrDialogueComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (!PrepareBalloonScene())
        return false;
    ZrLevel* level = GetLevel();
    for (const char* name : BALLOON_ENTITIES) {
        ZrSceneObject* entity = level->FindEntityByName(ZrString8(name));
        if (!entity)
            continue;
        const ZrSceneGraphNode* node = entity->GetSceneGraphRoot();
        m_kBalloonPlaces.emplace_back(entity, node ? node->GetWorldTransform() : ZrTransform());
        entity->SetVisible(false);
    }
    if (ZrSetEntityDeactivationDelegate(level, ZrDelegate(this, &OnEntityDeactivated), true))
        m_pDirectorLevel = level;
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
        input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Subscribe(CLICK_EVENT_MASK, &OnClick, this);
        m_bClickSubscribed = true;
    }
    return true;
}

bool ZrDialogueComponent::PrepareBalloonScene()
{
    ZrLevel* level = GetLevel();
    ZrSceneObject* found = level ? level->FindEntityByName(ZrString8("Dialogue_CharacterBalloon")) : nullptr;
    ZrModel* model = found && ZrRttiClass::IsKindOf(found->GetRtti(), ZrModel::GetStaticRtti())
                         ? static_cast<ZrModel*>(found)
                         : nullptr;
    if (!model || !model->GetMeshByName(ZrString8("CharacterBalloon"))) {
        ZR_LOG_ERROR("%s", "Error loading Dialogue Data\n");
        return false;
    }
    // The balloon's movie draws into a texture that the balloon mesh shows.
    ZrRefPtr<ZrGui3dInterface> balloon(new ZrGui3dInterface());
    ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(ZrPath(u"./Flash/Gui/ZrGuiTextBalloonScene.xml"));
    if (!movie) {
        ZR_LOG_ERROR("Error loading Dialogue file: %s\n", "./Flash/Gui/ZrGuiTextBalloonScene.xml");
        return false;
    }
    ZrMesh* mesh = model->GetMeshByName(ZrString8("CharacterBalloon"));
    if (ZrRttiKindCast<ZrGuiMovieToTexture>(movie.Get())) {
        balloon->AddItem(ZrConstString8("CharacterBalloon"), movie.Get(), model, ZrConstString8(""));
        if (ZrMaterial* material = mesh->GetMaterial())
            material->SetAlpha(1.0f);
    } else if (ZrMaterial* material = mesh->GetMaterial()) {
        material->SetTexture(ZrMaterial::BASE_MAP, nullptr);
    }
    m_kBalloonRegistry = new ZrDialogueTextBalloon();
    ZrSceneGraphNode* node = model->GetSceneGraphNode(ZrString8("CharacterBalloon"));
    m_kBalloonRegistry->SetPart(ZrLabel8("DialogueTextBalloon"),
                                new ZrDialogueObject(model, node ? node : model->GetSceneGraphRoot(), balloon.Get()));
    return true;
}

bool ZrDialogueComponent::OnTargetDetach(bool bulk)
{
    m_kBalloonRegistry = nullptr;
    m_kBalloonPlaces.clear();
    if (m_bClickSubscribed) {
        if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
            input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Unsubscribe(&OnClick, this);
        m_bClickSubscribed = false;
    }
    if (m_pDirectorLevel)
        ZrSetEntityDeactivationDelegate(m_pDirectorLevel, ZrDelegate(this, &OnEntityDeactivated), false);
    m_pDirectorLevel = nullptr;
    m_pCandidate = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

const ZrTransform* ZrDialogueComponent::GetBalloonTransform(const ZrObject* entity) const
{
    for (const auto& [balloon, transform] : m_kBalloonPlaces)
        if (balloon == entity)
            return &transform;
    return nullptr;
}

void ZrDialogueComponent::OnEntityDeactivated(void* self, void* entity, void*)
{
    auto* component = static_cast<ZrDialogueComponent*>(self);
    if (component->m_pCandidate == entity)
        component->m_pCandidate = nullptr;
}

void ZrDialogueComponent::OnClick(void* self, ZrObject*, const ZrVec3&, bool)
{
    static_cast<ZrDialogueComponent*>(self)->OnWorldClick();
}

void ZrDialogueComponent::OnWorldClick()
{
    if (!m_bDialogueRunning && m_pCandidate)
        m_bDialogueRunning = StartDialogue(m_pCandidate);
}

void ZrDialogueComponent::Update(ZrUpdateContext&)
{
    m_pCandidate = nullptr;
    ZrLevel* level = GetLevel();
    if (!m_bDialogueRunning) {
        if (s_pHighlightQuery && level)
            m_pCandidate = s_pHighlightQuery(level, ZrLabel8("People"), g_fFloatDragAndDropHighlightElapseTime,
                                             g_fFloatDragAndDropHighlightRange);
        m_kBalloonInterface = nullptr;
        return;
    }
    if (!m_bBalloonPending || !m_pPerson)
        return;
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(m_pPerson);
    if (!ai || !ai->IsInDialogueState())
        return;
    const ZrVec3 eye = ComputeEyePoint(m_pPerson->GetTranslation(), m_pPerson->GetForward());
    const ZrSceneObject* body = m_pPerson->GetSceneObject();
    const ZrSceneGraphNode* neck = body ? body->GetSceneGraphNode(ZrString8("Bip01 Neck")) : nullptr;
    const ZrVec3 lookAt = neck ? neck->GetWorldTranslation() : m_pPerson->GetTranslation();
    // In the lockers' scene the controller takes the camera at once; elsewhere it does so on the move's first pass.
    const ZrStadiumLockersManager* lockers = ZrStadiumLockersManager::FindInLevel(level);
    const bool inLockers = lockers && lockers->IsStadiumLockersSceneActive();
    if (m_pCameraController) {
        if (inLockers || !m_bCameraMoveStarted) {
            if (ZrCamera* camera = level ? level->GetActiveCamera() : nullptr)
                camera->SetActiveController(m_pCameraController);
            m_bCameraMoveStarted = !inLockers;
        }
        m_pCameraController->StartMoveLookAt(lookAt, eye, 0.0f);
    }
    // Headless the person's animation is always ready: his stance comes with the animation component.
    OpenBalloon();
}

void ZrDialogueComponent::OpenBalloon()
{
    m_bBalloonPending = false;
    RestoreInput();
    ZrRefPtr<ZrGuiInterfaceDialogue> gui(new ZrGuiInterfaceDialogue(GetLevel(), m_pPerson, &m_kTexts));
    ZrGuiInterfaceDialogue::Handlers handlers;
    handlers.m_pUser = this;
    handlers.m_pChoose = &OnChooseSentence;
    handlers.m_pLeave = &OnLeave;
    gui->SetHandlers(handlers);
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->OpenInterface(gui.Get());
    m_kBalloonInterface = gui.Get();
}

ZrString16 ZrDialogueComponent::AnswerOrQuestion(const ZrQuestion& question, ZrEntity* person)
{
    ZrString16 answer = question.GetAnswerText(person);
    return answer.Length() ? answer : question.GetFilledText(person);
}

// A question's answer is put in the balloon (the question itself when no answer is in range); a judgement, promise
// or issue option takes effect in the chosen tone.
void ZrDialogueComponent::OnChooseSentence(void* self, i32 mode, u32 index, i32 tone)
{
    auto* component = static_cast<ZrDialogueComponent*>(self);
    ZrDialogManager& texts = component->m_kTexts;
    if (mode == ZrGuiInterfaceDialogue::MODE_QUESTIONS) {
        auto* gui = static_cast<ZrGuiInterfaceDialogue*>(component->m_kBalloonInterface.Get());
        if (gui && index < texts.m_aQuestions.size())
            gui->SetBalloonText(AnswerOrQuestion(texts.m_aQuestions[index], component->m_pPerson));
        return;
    }
    const std::vector<ZrJudgement>* list = mode == ZrGuiInterfaceDialogue::MODE_JUDGEMENTS  ? &texts.m_aJudgements
                                           : mode == ZrGuiInterfaceDialogue::MODE_PROMISES ? &texts.m_aPromises
                                           : mode == ZrGuiInterfaceDialogue::MODE_ISSUE_OPTIONS
                                               ? &texts.m_aIssueOptions
                                               : nullptr;
    if (list && index < list->size() && tone >= 0)
        (*list)[index].ApplyTone(u32(tone), component->m_pPerson);
}

void ZrDialogueComponent::OnLeave(void* self)
{
    auto* component = static_cast<ZrDialogueComponent*>(self);
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && component->m_kBalloonInterface)
        manager->CloseInterface(component->m_kBalloonInterface.Get());
    component->EndDialogue();
}

bool ZrDialogueComponent::StartDialogue(ZrEntity* person)
{
    if (m_bBusy)
        return false;
    ZrPersonAiComponent* ai = person ? ZrPersonAiComponent::FindIn(person) : nullptr;
    if (!ai)
        return false;
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("TryDialogue"), this, person);
    if (!ai->AcceptsDialogue())
        return false;
    PostRequest(&g_kEventGameRequestDialogueStart, person);
    // What he was doing stops first (the stop puts him in "wait"), unless he refuses the dialogue's state.
    if (ai->RefusesDialogueState())
        return false;
    ai->StopCurrentState(0);
    if (!ai->GoDialogue())
        return false;
    m_pPerson = person;
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("StartDialogue"), this, person);
    m_bBalloonPending = true;
    m_bDialogueRunning = true;
    SaveAndSwitchOffInput();
    m_bCameraMoveStarted = false;
    return true;
}

void ZrDialogueComponent::EndDialogue()
{
    PostRequest(&g_kEventGameRequestDialogueEnd, nullptr);
    if (m_pCameraController)
        m_pCameraController->StartMoveToCameraPoint();
    if (ZrPersonAiComponent* ai = m_pPerson ? ZrPersonAiComponent::FindIn(m_pPerson) : nullptr)
        ai->LeaveDialogue();
    m_bDialogueRunning = false;
    m_bBalloonPending = false;
    RestoreInput();
    m_bCameraMoveStarted = false;
}

ZrVec3 ZrDialogueComponent::ComputeEyePoint(const ZrVec3& p, const ZrVec3& f)
{
    return ZrVec3(p.m_fX + f.m_fX * g_fDialogueCamOffset, p.m_fY + f.m_fY * g_fDialogueCamOffset,
                  p.m_fZ + g_fDialogueCamHeight + f.m_fZ * g_fDialogueCamOffset);
}

u32 ZrDialogueComponent::GetPitchIndex(const ZrStringBase8& text)
{
    const ZrString8 pitch(text);
    const char* const names[] = {"badPitch", "normalPitch", "goodPitch"};
    for (u32 i = 0; i < 3; ++i)
        if (pitch == ZrString8(names[i]))
            return i;
    return 3;
}

void ZrDialogueComponent::SaveAndSwitchOffInput()
{
    if (m_uSavedInput & SAVED)
        return;
    m_uSavedInput = SAVED;
    for (const Channel& channel : CHANNELS) {
        ZrInputChannel* input = FindChannel(channel.m_pName);
        if (input && input->IsEnabled())
            m_uSavedInput |= channel.m_uBit;
        if (input && channel.m_bSwitchedOff)
            input->SetEnabled(false);
    }
}

void ZrDialogueComponent::RestoreInput()
{
    if (!(m_uSavedInput & SAVED))
        return;
    for (const Channel& channel : CHANNELS)
        if (ZrInputChannel* input = FindChannel(channel.m_pName))
            input->SetEnabled((m_uSavedInput & channel.m_uBit) != 0);
    m_uSavedInput = 0;
}
