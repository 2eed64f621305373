// ZrGuiInterfaceStadiumLockers and ZrGuiInterfaceStadiumLockers3D: the lockers' talk panel and the talk itself.
#include "screens/club/ZrGuiInterfaceStadiumLockers.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/flow/ZrGameDirector.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiCameraController.h"

namespace
{
const char* const ANSWER_BUTTONS[ZrGuiInterfaceStadiumLockers3D::ANSWER_COUNT] = {"Button1", "Button2", "Button3"};
const char* const TONE_BUTTONS[3] = {"badPitch", "normalPitch", "goodPitch"};
// The input layer of the talk and the channels it leaves open.
constexpr u32 TALK_INPUT_LAYER = 2;
constexpr u32 TALK_INPUT_MASK = 0xFFFFFFFFu;

ZrInputTriggerName s_kLockersPadA("PAD_A");
ZrInputTriggerName s_kLockersPadB("PAD_B");
ZrInputTriggerName s_kLockersPadX("PAD_X");
ZrInputTriggerName s_kLockersPadY("PAD_Y");

template <class T>
T* LockersAs(ZrGuiObject* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

ZrLockersPadInput ReadPads()
{
    ZrLockersPadInput input;
    input.m_bJoypad = ZrSettings::GetString8Unsafe("ZR_ENGINE_INPUT_DEVICE") == "JOYPAD";
    input.m_bA = s_kLockersPadA.GetBoolValue();
    input.m_bB = s_kLockersPadB.GetBoolValue();
    input.m_bX = s_kLockersPadX.GetBoolValue();
    input.m_bY = s_kLockersPadY.GetBoolValue();
    return input;
}

void LockersPost(ZrEventId* id, ZrObject* sender)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(ZrEventMessage(id, sender)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void LockersBroadcast(ZrLevel* level, const ZrObject* sender, const char* message)
{
    if (const ZrGameDirector* director = level ? ZrGameDirector::FindInLevel(level) : nullptr)
        ZrGomapMessageManager::Get().BroadcastSynchronizedGomapMessage(director, sender, ZrLabel8("Players"),
                                                                       ZrLabel8(message), nullptr);
}

void LockersClose(ZrGuiInterface* window)
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(window))
        manager->CloseInterface(window);
    else
        window->Detach();
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceStadiumLockers, "ZrGuiInterfaceStadiumLockers", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceStadiumLockers,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceStadiumLockers3D, "ZrGuiInterfaceStadiumLockers3D", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceStadiumLockers3D,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

//-----------------------------------------------------------------------------
// The panel
//-----------------------------------------------------------------------------

ZrGuiInterfaceStadiumLockers::ZrGuiInterfaceStadiumLockers(ZrLevel* level, const ZrPath& definition) : m_pLevel(level)
{
    SetName(ZrString8("StadiumLockers"));
    LoadDialogueSentences(definition, m_kDefinition);
}

ZrGuiInterfaceStadiumLockers::~ZrGuiInterfaceStadiumLockers()
{
    Unbind();
}

ZrGuiInterfaceStadiumLockers3D* ZrGuiInterfaceStadiumLockers::GetTalk() const
{
    return static_cast<ZrGuiInterfaceStadiumLockers3D*>(m_kTalk.Get());
}

bool ZrGuiInterfaceStadiumLockers::Initialise()
{
    m_kMovie = LoadGuiFile(ZrPath(u"./Flash/Gui/Dialogue/ZrGuiPreMatchDialogueOptions.xml"));
    if (m_kMovie)
        Bind(m_kMovie->GetWindow());
    ZrSceneObject* found = m_pLevel ? m_pLevel->FindEntityByName(ZrString8("Dialogue_Sentences")) : nullptr;
    if (ZrModel* model = ZrRttiKindCast<ZrModel>(found)) {
        SaveTransform(model);
        model->SetVisible(false);
    }
    return true;
}

void ZrGuiInterfaceStadiumLockers::SaveTransform(ZrSceneObject* model)
{
    if (!model || m_kSaved.count(model))
        return;
    // The level's models stand at the scene root, where local and world agree; the local one is current before the
    // scene's next update too, and it is what the talk gives back.
    ZrSceneGraphNode* node = model->GetSceneGraphRoot();
    m_kSaved[model] = node ? node->GetLocalTransform() : ZrTransform();
}

void ZrGuiInterfaceStadiumLockers::Update()
{
    ZrGui2dInterface::Update();
    OnPads(ReadPads());
}

void ZrGuiInterfaceStadiumLockers::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    // Bottom centre (0x22) at scale 1: the movie places itself by these flags once the overlay serves it.
}

void ZrGuiInterfaceStadiumLockers::Detach()
{
    Unbind();
    m_kMovie = nullptr;
}

void ZrGuiInterfaceStadiumLockers::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kRoot = root;
    if (!root)
        return;
    m_pStart = LockersAs<ZrGuiButton>(root->FindChildByName(ZrConstString8("Button1"), true));
    m_pSkip = LockersAs<ZrGuiButton>(root->FindChildByName(ZrConstString8("Button2"), true));
    if (m_pStart)
        m_pStart->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceStadiumLockers::OnStart>(this));
    if (m_pSkip)
        m_pSkip->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceStadiumLockers::OnSkip>(this));
    SetEnabled(m_bEnabled);
}

void ZrGuiInterfaceStadiumLockers::Unbind()
{
    if (m_pStart)
        m_pStart->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceStadiumLockers::OnStart>(this));
    if (m_pSkip)
        m_pSkip->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceStadiumLockers::OnSkip>(this));
    m_pStart = m_pSkip = nullptr;
    m_kRoot = nullptr;
}

void ZrGuiInterfaceStadiumLockers::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    if (m_kRoot && (!m_pStart || !m_pSkip)) {
        ZR_LOG_WARNING("%s", "This should never happen, something went terribly wrong!\n");
        m_pStart = LockersAs<ZrGuiButton>(m_kRoot->FindChildByName(ZrConstString8("Button1"), true));
        m_pSkip = LockersAs<ZrGuiButton>(m_kRoot->FindChildByName(ZrConstString8("Button2"), true));
    }
    if (m_pStart)
        m_pStart->SetDisabled(!enabled);
    if (m_pSkip)
        m_pSkip->SetDisabled(!enabled);
}

void ZrGuiInterfaceStadiumLockers::OnPads(const ZrLockersPadInput& input)
{
    if (!input.m_bJoypad)
        return;
    if (input.m_bA && m_pStart && !m_pStart->IsDisabledFlag())
        StartTalk();
    else if (input.m_bY && m_pSkip && !m_pSkip->IsDisabledFlag())
        Skip();
}

bool ZrGuiInterfaceStadiumLockers::StartTalk()
{
    if (!m_bEnabled)
        return false;
    ++m_uStarts;
    LockersPost(&g_kEventGameStadiumLockersRequestTeamDialogueStart, this);
    LockersBroadcast(m_pLevel, this, "StartTeamDialogue");
    OnClose();
    m_kTalk = new ZrGuiInterfaceStadiumLockers3D(m_pLevel, this, &m_kSaved, &m_kDefinition, m_pCamera);
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->OpenInterface(m_kTalk.Get());
    return true;
}

bool ZrGuiInterfaceStadiumLockers::Skip()
{
    if (!m_bEnabled)
        return false;
    ++m_uSkips;
    LockersPost(&g_kEventLockersSceneComplete, this);
    return true;
}

void ZrGuiInterfaceStadiumLockers::OnStart(ZrGuiWidget*, i32)
{
    StartTalk();
}

void ZrGuiInterfaceStadiumLockers::OnSkip(ZrGuiWidget*, i32)
{
    Skip();
}

//-----------------------------------------------------------------------------
// The talk
//-----------------------------------------------------------------------------

ZrGuiInterfaceStadiumLockers3D::ZrGuiInterfaceStadiumLockers3D(ZrLevel* level, ZrGuiInterfaceStadiumLockers* panel,
                                                               ZrGuiInterfaceStadiumLockers::SavedTransforms* saved,
                                                               ZrDialogManager* definition, ZrCameraController* camera)
    : m_pCamera(camera), m_pDefinition(definition), m_pPanel(panel), m_pSaved(saved)
{
    SetName(ZrString8("StadiumLockersTalk"));
    SetLevel(level);
}

ZrGuiInterfaceStadiumLockers3D::~ZrGuiInterfaceStadiumLockers3D()
{
    Unbind();
    if (m_pInputScope)
        ZrGameInputStateScope::Destroy(m_pInputScope);
}

bool ZrGuiInterfaceStadiumLockers3D::Initialise()
{
    ZrLevel* level = GetLevel();
    ZrModel* model = ZrRttiKindCast<ZrModel>(level ? level->FindEntityByName(ZrString8("Dialogue_Sentences")) : nullptr);
    // The sentences stand on the board, a plane of the scene at the board's node.
    ZrGuiMovie* movie = model ? LoadOnModel(ZrPath(u"./Flash/Gui/ZrGuiDialogueOptions.xml"), model,
                                            ZrConstString8("Dialogue_Sentences"), ZrConstString8(""))
                              : nullptr;
    m_kTalkMovie = movie;
    ZrGuiWidget* root = movie ? movie->GetWindow() : nullptr;
    if (root) {
        model->SetVisible(true);
        if (ZrMesh* mesh = model->GetMeshByName(ZrString8("Dialogue_Sentences")))
            mesh->SetVisibilityBits(0x80, true);
    }
    auto anchor = [level](const char* name, ZrVec3& out) {
        if (ZrSceneObject* object = level ? level->FindEntityByName(ZrString8(name)) : nullptr)
            out = object->Prop_GetTranslation();
    };
    anchor("StadiumLockersTeamDialogueCameraVolume", m_vCamera);
    anchor("StadiumLockersTeamDialogueLookAtVolume", m_vLookAt);
    anchor("StadiumLockersTeamDialogueInterfaceVolume", m_vInterface);
    auto* controller = ZrRttiKindCast<ZrGuiCameraController>(m_pCamera);
    if (ZrCamera* camera = level ? level->GetActiveCamera() : nullptr; camera && controller) {
        camera->SetActiveController(controller);
        controller->StartMoveLookAt(m_vLookAt, m_vCamera, 0.0f);
    }
    if (controller && controller->GetOwner() && model && level) {
        ZrSceneObject* interfaceAnchor = level->FindEntityByName(ZrString8("StadiumLockersTeamDialogueInterfaceVolume"));
        ZrSceneGraphNode* node = model->GetSceneGraphRoot();
        const auto saved = m_pSaved ? m_pSaved->find(model) : ZrGuiInterfaceStadiumLockers::SavedTransforms::iterator();
        if (node) {
            if (interfaceAnchor)
                node->SetLocalRotation(interfaceAnchor->Prop_GetRotation());
            ZrVec3 at = m_vInterface;
            if (m_pSaved && saved != m_pSaved->end()) {
                const ZrVec3 offset = saved->second.GetTranslation();
                at = ZrVec3(at.m_fX + offset.m_fX, at.m_fY + offset.m_fY, at.m_fZ + offset.m_fZ);
            }
            node->SetLocalTranslation(at);
        }
    }
    if (root)
        Bind(root);
    if (!m_pInputScope)
        m_pInputScope = ZrGameInputStateScope::Create();
    m_pInputScope->Push(TALK_INPUT_LAYER, TALK_INPUT_MASK);
    SetDialogueBusy(true);
    if (m_pDefinition)
        m_pDefinition->RankJudgements(nullptr);
    return true;
}

void ZrGuiInterfaceStadiumLockers3D::Subscribe(ZrGuiWidget* button, bool answer, bool on)
{
    if (!button)
        return;
    const ZrGuiHandler handler = answer ? ZrBind<&ZrGuiInterfaceStadiumLockers3D::OnAnswer>(this)
                                        : ZrBind<&ZrGuiInterfaceStadiumLockers3D::OnBack>(this);
    if (ZrGuiButton* typed = ZrRttiKindCast<ZrGuiButton>(button)) {
        if (on)
            typed->AddButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
        else
            typed->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
    }
}

void ZrGuiInterfaceStadiumLockers3D::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kRoot = root;
    if (!root)
        return;
    auto find = [root](const char* name) {
        return ZrRttiKindCast<ZrGuiWidget>(root->FindChildByName(ZrConstString8(name), true));
    };
    for (u32 i = 0; i < ANSWER_COUNT; ++i) {
        m_apAnswers[i] = find(ANSWER_BUTTONS[i]);
        Subscribe(m_apAnswers[i], true, true);
    }
    m_pBack = find("ButtonBack");
    Subscribe(m_pBack, false, true);
    m_pTones = find("ButtonGroup");
    if (auto* group = ZrRttiKindCast<ZrGuiButtonGroup>(m_pTones))
        group->AddChoiceHandler(ZrGuiGroupHandler{this, &OnTone});
    m_uTone = 1;
    ShowAnswers();
}

void ZrGuiInterfaceStadiumLockers3D::Unbind()
{
    for (ZrGuiWidget*& answer : m_apAnswers) {
        Subscribe(answer, true, false);
        answer = nullptr;
    }
    Subscribe(m_pBack, false, false);
    if (auto* group = ZrRttiKindCast<ZrGuiButtonGroup>(m_pTones))
        group->RemoveChoiceHandler(ZrGuiGroupHandler{this, &OnTone});
    m_pBack = nullptr;
    m_pTones = nullptr;
    m_kRoot = nullptr;
}

ZrString16 ZrGuiInterfaceStadiumLockers3D::GetAnswerText(u32 answer) const
{
    if (!m_pDefinition || answer >= m_pDefinition->m_aJudgements.size() || m_uTone >= 3)
        return ZrString16();
    return m_pDefinition->m_aJudgements[answer].m_aVariants[m_uTone].m_strText;
}

void ZrGuiInterfaceStadiumLockers3D::ShowAnswers()
{
    for (u32 i = 0; i < ANSWER_COUNT; ++i)
        if (m_apAnswers[i]) {
            m_apAnswers[i]->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, GetAnswerText(i));
        }
}

void ZrGuiInterfaceStadiumLockers3D::SelectTone(const ZrStringBase8& button)
{
    for (u32 t = 0; t < 3; ++t)
        if (ZrString8(button) == ZrString8(TONE_BUTTONS[t])) {
            m_uTone = t;
            ShowAnswers();
            return;
        }
}

void ZrGuiInterfaceStadiumLockers3D::Answer()
{
    ++m_uAnswers;
    if (m_pDefinition)
        m_pDefinition->RankJudgements(nullptr);
    LockersBroadcast(GetLevel(), this, "TeamDialogueInput");
}

void ZrGuiInterfaceStadiumLockers3D::Back()
{
    ++m_uEnds;
    LockersPost(&g_kEventGameStadiumLockersRequestTeamDialogueEnd, this);
    LockersBroadcast(GetLevel(), this, "EndTeamDialogue");
    LockersClose(this);
}

void ZrGuiInterfaceStadiumLockers3D::Update()
{
    ZrGui3dInterface::Update();
    OnPads(ReadPads());
}

void ZrGuiInterfaceStadiumLockers3D::OnPads(const ZrLockersPadInput& input)
{
    if (IsPaused() || !input.m_bJoypad)
        return;
    if (input.m_bA || input.m_bB || input.m_bY)
        Answer();
    else if (input.m_bX)
        Back();
}

void ZrGuiInterfaceStadiumLockers3D::RestoreTransforms()
{
    if (!m_pSaved)
        return;
    for (const auto& [model, transform] : *m_pSaved)
        if (ZrSceneGraphNode* node = model ? model->GetSceneGraphRoot() : nullptr)
            node->SetLocalTransform(transform);
}

void ZrGuiInterfaceStadiumLockers3D::SetDialogueBusy(bool busy)
{
    ZrLevel* level = GetLevel();
    if (auto* dialogue = level ? static_cast<ZrDialogueComponent*>(
                                     level->GetComponentByRtti(ZrDialogueComponent::GetStaticRtti()))
                               : nullptr)
        dialogue->SetBusy(busy);
}

void ZrGuiInterfaceStadiumLockers3D::Detach()
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    DetachFromScene();
    RestoreTransforms();
    Unbind();
    if (m_pInputScope)
        m_pInputScope->Pop();
    SetDialogueBusy(false);
    if (auto* controller = ZrRttiKindCast<ZrGuiCameraController>(m_pCamera))
        controller->StartMoveToCameraPoint();
}

void ZrGuiInterfaceStadiumLockers3D::OnAnswer(ZrGuiWidget*, i32)
{
    Answer();
}

void ZrGuiInterfaceStadiumLockers3D::OnBack(ZrGuiWidget*, i32)
{
    Back();
}

void ZrGuiInterfaceStadiumLockers3D::OnTone(void* self, ZrGuiButtonGroup*, ZrGuiButton* button)
{
    static_cast<ZrGuiInterfaceStadiumLockers3D*>(self)->SelectTone(button ? button->GetName() : ZrString8());
}
