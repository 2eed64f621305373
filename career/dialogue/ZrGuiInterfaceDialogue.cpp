// ZrGuiInterfaceDialogue: the talk interface's layouts, menus, sentence lists, texts and tones.
#include "career/dialogue/ZrGuiInterfaceDialogue.h"

#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrDialogManager.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/dialogue/ZrGeneralDialogue.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiTextBalloon.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceReport.h"
#include "world/ZrPeopleEntities.h"

namespace
{
constexpr u32 TALK_ALL_EVENTS = 0xFFFFFFFFu;
// The pick models stand on their centre.
constexpr i32 TALK_ALIGNMENT = 4;
// The balloon's second text: what the person says (its 512 is his label).
constexpr u32 BALLOON_SAID_TEXT = 256;
const char* const SENTENCE_BUTTONS[] = {"Button1", "Button2", "Button3", "ButtonBack"};
// Where a part stands beside the speaker (metres: across, forward, up) when the level has no anchor for it: the
// balloon above him, the menus two by two around the sentence list at his chest.
const ZrVec3 BALLOON_PLACE(0.0f, 0.0f, 2.3f);
const ZrVec3 SENTENCES_PLACE(0.0f, 0.0f, 1.2f);
const ZrVec3 MENU_PLACES[] = {ZrVec3(-0.9f, 0.0f, 1.6f), ZrVec3(-0.9f, 0.0f, 0.9f), ZrVec3(0.9f, 0.0f, 1.6f),
                              ZrVec3(0.9f, 0.0f, 0.9f), ZrVec3(0.9f, 0.0f, 0.9f), ZrVec3(-0.9f, 0.0f, 1.6f)};

ZrInputTriggerName s_kPadA("PAD_A");
ZrInputTriggerName s_kPadX("PAD_X");
ZrInputTriggerName s_kPadY("PAD_Y");
ZrInputTriggerName s_kPadB("PAD_B");

template <class T>
T* TalkFind(ZrGuiMovie* movie, const char* name)
{
    return movie ? ZrRttiKindCast<T>(movie->FindChildByName(ZrConstString8(name), true)) : nullptr;
}

bool TalkRegistered(const ZrGuiObject* widget)
{
    return !widget || !widget->IsFirstRegistration();
}

void TalkShow(ZrSceneObject* model, ZrGuiMovie* movie, bool visible)
{
    if (model)
        model->SetVisible(visible);
    if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
        flash->SetVisible(visible);
}

ZrVec3 TalkSum(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}
} // namespace

ZR_SETTING_UCS2(g_kDialogueAnswerIssueNoComment, "ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UCS2(g_kDialogueAnswerBack, "ZR_DIALOGUE_ANSWER_BACK", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_BOOL(g_bGameDialoguePlayerEffectVisible, "ZR_GAME_DIALOGUE_PLAYER_EFFECT_VISIBLE",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_RGB(g_kColourDialogueNormal, "ZR_COLOUR_DIALOGUE_NORMAL", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kColourDialogueGreen, "ZR_COLOUR_DIALOGUE_GREEN", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kColourDialogueYellow, "ZR_COLOUR_DIALOGUE_YELLOW", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kColourDialogueRed, "ZR_COLOUR_DIALOGUE_RED", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceDialogue, "ZrGuiInterfaceDialogue", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceDialogue, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrGuiInterfaceDialogue::ZrGuiInterfaceDialogue(ZrLevel* level, ZrEntity* speaker, ZrDialogManager* manager)
    : m_pSpeaker(speaker), m_pLevel(level), m_pDialogManager(manager), m_kColour(1.0f, 1.0f, 1.0f)
{
}

ZrGuiInterfaceDialogue::~ZrGuiInterfaceDialogue()
{
    Unbind();
}

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

bool ZrGuiInterfaceDialogue::Initialise()
{
    if (!GetLevel() && m_pLevel)
        SetLevel(m_pLevel);
    const bool president = ZrPresidentEntity::DynamicCast(m_pSpeaker) != nullptr;
    m_strBottomLeftLayout = president ? ZrString8("./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml")
                                      : ZrString8("./Flash/Gui/ZrGuiDialogueOptionBottomLeft.xml");
    LoadBalloon();
    // The top-left menu's "Button1" is required; the other menus are left out when they cannot be loaded.
    if (!LoadMenu(MENU_TOP_LEFT, u"./Flash/Gui/ZrGuiDialogueOptionTopLeft.xml", "Dialogue_OptionTopLeft",
                  "Menu_OptionTopLeft") ||
        !m_apMenuButtons[MENU_TOP_LEFT])
        return false;
    LoadMenu(MENU_TOP_RIGHT, u"./Flash/Gui/ZrGuiDialogueOptionTopRight.xml", "Dialogue_OptionTopRight",
             "Menu_OptionTopRight");
    LoadMenu(MENU_BOTTOM_LEFT,
             president ? u"./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml"
                       : u"./Flash/Gui/ZrGuiDialogueOptionBottomLeft.xml",
             "Dialogue_OptionBotLeft", "Menu_OptionBotLeft");
    LoadMenu(MENU_BOTTOM_RIGHT, u"./Flash/Gui/ZrGuiDialogueOptionBottomRight.xml", "Dialogue_OptionBotRight",
             "Menu_OptionBotRight");
    LoadMenu(MENU_SUPPORTERS_BOTTOM_RIGHT, u"./Flash/Gui/ZrGuiDialogueOptionBottomRight.xml",
             "DialogueSupporters_OptionBotRight", "Menu_OptionBotRight");
    LoadMenu(MENU_SUPPORTERS_TOP_LEFT, u"./Flash/Gui/ZrGuiDialogueOptionTopLeft.xml", "DialogueSupporters_OptionTopLeft",
             "Menu_OptionTopLeft");
    LoadSentences();
    SetLoading(false);
    Open(true);
    return true;
}

bool ZrGuiInterfaceDialogue::LoadBalloon()
{
    // The level's balloon model when it has one, else a model of the interface's own.
    ZrSceneObject* found = m_pLevel ? m_pLevel->FindEntityByName(ZrString8("Dialogue_CharacterBalloon")) : nullptr;
    ZrRefPtr<ZrSceneObject> model(ZrRttiKindCast<ZrModel>(found));
    if (!model) {
        model = new ZrModel();
        model->SetName(ZrString8("Dialogue_CharacterBalloon"));
        m_kLevelObjects.push_back(model);
        if (m_pLevel)
            m_pLevel->AttachEntity(model.Get());
    }
    ZrGuiMovie* movie = LoadOnModel(ZrPath(u"./Flash/Gui/ZrGuiTextBalloonScene.xml"), model.Get(),
                                    ZrConstString8("CharacterBalloon"), ZrConstString8(""));
    if (!movie)
        return false;
    m_kBalloonLayout = movie;
    m_pBalloonModel = model.Get();
    m_pBalloon = TalkFind<ZrGuiTextBalloon>(movie, "ZrGuiTextBalloon");
    PlaceAtSpeaker(model.Get(), "Dialogue_CharacterBalloon", nullptr, BALLOON_PLACE);
    return true;
}

bool ZrGuiInterfaceDialogue::LoadMenu(u32 menu, const char16_t* file, const char* anchor, const char* mesh)
{
    const ZrString8 meshName(mesh);
    ZrGuiMovie* movie = LoadLayout(ZrPath(file), &meshName, TALK_ALIGNMENT);
    if (!movie)
        return false;
    m_akMenuLayouts[menu] = movie;
    m_apMenuModels[menu] = GetItem(GetItemCount() - 1).m_kModel.Get();
    PlaceAtSpeaker(m_apMenuModels[menu], anchor, mesh, MENU_PLACES[menu]);
    if (ZrGuiIconButton* button = TalkFind<ZrGuiIconButton>(movie, "Button1")) {
        m_apMenuButtons[menu] = button;
        button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceDialogue::OnMenuButton>(this),
                                 TALK_ALL_EVENTS);
    }
    return true;
}

void ZrGuiInterfaceDialogue::LoadSentences()
{
    const ZrString8 mesh("Dialogue_Sentences");
    ZrGuiMovie* movie = LoadLayout(ZrPath(u"./Flash/Gui/ZrGuiDialogueOptions.xml"), &mesh, TALK_ALIGNMENT);
    if (!movie)
        return;
    m_kSentencesLayout = movie;
    m_pSentencesModel = GetItem(GetItemCount() - 1).m_kModel.Get();
    PlaceAtSpeaker(m_pSentencesModel, "Dialogue_Sentences", "Dialogue_Sentences", SENTENCES_PLACE);
    for (u32 i = 0; i < SENTENCE_BUTTON_COUNT; ++i) {
        m_apSentenceButtons[i] = TalkFind<ZrGuiIconButton>(movie, SENTENCE_BUTTONS[i]);
        if (m_apSentenceButtons[i])
            m_apSentenceButtons[i]->AddButtonHandler(ZrGuiButton::EVENT_CLICK,
                                                     ZrBind<&ZrGuiInterfaceDialogue::OnSentenceButton>(this),
                                                     TALK_ALL_EVENTS);
    }
    m_pToneGroup = TalkFind<ZrGuiButtonGroup>(movie, "ButtonGroup");
    if (m_pToneGroup)
        m_pToneGroup->AddChoiceHandler(ZrGuiGroupHandler{this, &OnToneChosen});
    m_pPitchBackground = TalkFind<ZrGuiWidget>(movie, "pitchBackground");
}

void ZrGuiInterfaceDialogue::PlaceAtSpeaker(ZrSceneObject* model, const char* anchor, const char* placeholder,
                                            const ZrVec3& fallback)
{
    ZrSceneGraphNode* node = model ? model->GetSceneGraphRoot() : nullptr;
    if (!node)
        return;
    // The anchor's place when the dialogue component came: its authored offset from the speaker.
    ZrSceneObject* object = m_pLevel ? m_pLevel->FindEntityByName(ZrString8(anchor)) : nullptr;
    ZrTransform offset;
    offset.m_vTranslation = fallback;
    const ZrDialogueComponent* component =
        m_pLevel ? static_cast<const ZrDialogueComponent*>(
                       m_pLevel->GetComponentByRtti(ZrDialogueComponent::GetStaticRtti()))
                 : nullptr;
    if (const ZrTransform* stored = component ? component->GetBalloonTransform(object) : nullptr)
        offset = *stored;
    else if (const ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr)
        offset = root->GetLocalTransform();
    if (placeholder) {
        ZrModel* anchorModel = ZrRttiKindCast<ZrModel>(object);
        if (ZrMesh* mesh = anchorModel && anchorModel != model ? anchorModel->GetMeshByName(ZrString8(placeholder))
                                                               : nullptr)
            mesh->SetVisibilityBits(0x80, false);
    }
    const ZrSceneGraphNode* speaker = m_pSpeaker ? m_pSpeaker->GetSceneGraphRoot() : nullptr;
    const ZrMat3 rotation = speaker ? speaker->GetLocalRotation() : ZrMat3::IDENTITY;
    ZrVec3 position = speaker ? speaker->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    // A seated speaker's parts stand one length of his forward vector further.
    const ZrPersonAiComponent* ai = m_pSpeaker ? ZrPersonAiComponent::FindIn(m_pSpeaker) : nullptr;
    if (ai && ai->IsSitting())
        position = TalkSum(position, m_pSpeaker->GetForward());
    const ZrMat3 turned = rotation.Multiply(ZrGeneralDialogue::SpeakerTurn());
    node->SetLocalRotation(turned.Multiply(offset.m_mRotation));
    node->SetLocalTranslation(TalkSum(position, turned.Transform(offset.m_vTranslation)));
}

void ZrGuiInterfaceDialogue::Unbind()
{
    for (ZrGuiIconButton*& button : m_apMenuButtons) {
        if (button)
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceDialogue::OnMenuButton>(this),
                                        TALK_ALL_EVENTS);
        button = nullptr;
    }
    for (ZrGuiIconButton*& button : m_apSentenceButtons) {
        if (button)
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                        ZrBind<&ZrGuiInterfaceDialogue::OnSentenceButton>(this), TALK_ALL_EVENTS);
        button = nullptr;
    }
    if (m_pToneGroup)
        m_pToneGroup->RemoveChoiceHandler(ZrGuiGroupHandler{this, &OnToneChosen});
    m_pToneGroup = nullptr;
    m_pPitchBackground = nullptr;
    m_pBalloon = nullptr;
}

void ZrGuiInterfaceDialogue::Detach()
{
    DetachFromScene();
    Unbind();
    for (ZrRefPtr<ZrGuiMovie>& layout : m_akMenuLayouts)
        layout = nullptr;
    for (ZrSceneObject*& model : m_apMenuModels)
        model = nullptr;
    m_kBalloonLayout = nullptr;
    m_kSentencesLayout = nullptr;
    m_pBalloonModel = nullptr;
    m_pSentencesModel = nullptr;
    m_bViewPending = false;
    ReleaseReportCamera();
}

void ZrGuiInterfaceDialogue::OpenMonthlyReport()
{
    if (!ZrPresidentEntity::DynamicCast(m_pSpeaker))
        return;
    ZrRefPtr<ZrGuiInterfaceReport> report(new ZrGuiInterfaceReport(m_pLevel));
    report->SetCameraController(TakeReportCamera());
    m_kMonthlyReport = report.Get();
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->OpenInterface(report.Get());
}

ZrGuiCameraController* ZrGuiInterfaceDialogue::TakeReportCamera()
{
    ZrCamera* camera = m_pLevel ? m_pLevel->GetActiveCamera() : nullptr;
    if (!camera)
        return nullptr;
    if (!m_kReportCamera) {
        // Its return flies back to the grounds' interface controller, which holds the talk's view.
        ZrCameraController* state = ZrRttiKindCast<ZrCameraController>(
            camera->GetComponentByName(ZrString8("ZrGuiCameraControllerPlayground")));
        if (!state)
            state = camera->GetActiveController();
        ZrRefPtr<ZrGuiCameraController> controller(new ZrGuiCameraController(state));
        controller->SetName(ZrString8("ZrGuiCameraControllerMonthlyReport"));
        if (!camera->AttachComponent(controller.Get(), 0))
            return nullptr;
        m_kReportCamera = controller.Get();
        m_pReportCameraOwner = camera;
    }
    return m_kReportCamera.Get();
}

void ZrGuiInterfaceDialogue::ReleaseReportCamera()
{
    if (m_kReportCamera && m_pReportCameraOwner && m_pReportCameraOwner->GetActiveController() != m_kReportCamera.Get())
        m_pReportCameraOwner->DetachComponent(m_kReportCamera.Get());
    m_kReportCamera = nullptr;
    m_pReportCameraOwner = nullptr;
}

//-----------------------------------------------------------------------------
// The talk
//-----------------------------------------------------------------------------

void ZrGuiInterfaceDialogue::Open(bool first)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(m_pSpeaker);
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (first && data)
        m_iIssueState = ReadIssueState();
    else if (!first)
        ColourStep();
    ZrString16 label;
    if (player && data)
        label = data->GetPlayerData().GetDisplayName();
    else if (m_pSpeaker)
        label.FromString8(m_pSpeaker->GetName());
    if (first && player && m_iIssueState != 0 && m_pDialogManager) {
        m_pDialogManager->RankQuestions(m_pSpeaker);
        if (!m_pDialogManager->m_aQuestions.empty())
            SetBalloonText(m_pDialogManager->m_aQuestions.front().GetFilledText(m_pSpeaker));
        m_pDialogManager->BuildIssueOptions(m_pSpeaker);
        m_eMode = MODE_ISSUE_OPTIONS;
        HideMenus();
        m_bBalloonVisible = true;
    } else {
        ShowMenus();
        if (m_pDialogManager) {
            m_pDialogManager->RankQuestions(m_pSpeaker);
            m_pDialogManager->RankJudgements(m_pSpeaker);
            m_pDialogManager->RankPromises(m_pSpeaker);
        }
        m_eMode = MODE_MENUS;
    }
    m_strBalloonLabel = label;
    Refresh();
}

void ZrGuiInterfaceDialogue::ShowMenus()
{
    const bool a = ZrPlayerBaseEntity::DynamicCast(m_pSpeaker) != nullptr;
    const bool b = ZrPresidentEntity::DynamicCast(m_pSpeaker) != nullptr;
    m_abMenuVisible[MENU_TOP_LEFT] = a || b;
    m_abMenuVisible[MENU_BOTTOM_LEFT] = a || b;
    m_abMenuVisible[MENU_TOP_RIGHT] = a;
    m_abMenuVisible[MENU_BOTTOM_RIGHT] = a;
    m_abMenuVisible[MENU_SUPPORTERS_BOTTOM_RIGHT] = !a || b;
    m_abMenuVisible[MENU_SUPPORTERS_TOP_LEFT] = !a && !b;
    m_bSentencesVisible = false;
    m_bBalloonVisible = false;
    m_bMenusShown = true;
    m_eMenuKind = a ? 4 : 2;
    Refresh();
}

void ZrGuiInterfaceDialogue::HideMenus()
{
    for (bool& visible : m_abMenuVisible)
        visible = false;
    m_bSentencesVisible = true;
    m_bBalloonVisible = true;
    m_bMenusShown = false;
    Refresh();
}

void ZrGuiInterfaceDialogue::SetMode(i32 mode)
{
    m_eMode = mode;
    HideMenus();
    m_bBalloonVisible = false;
    if (m_pDialogManager) {
        switch (mode) {
        case MODE_QUESTIONS: m_pDialogManager->RankQuestions(m_pSpeaker); break;
        case MODE_JUDGEMENTS: m_pDialogManager->RankJudgements(m_pSpeaker); break;
        case MODE_PROMISES: m_pDialogManager->RankPromises(m_pSpeaker); break;
        case MODE_ISSUE_OPTIONS: m_pDialogManager->BuildIssueOptions(m_pSpeaker); break;
        default: ZR_LOG_ERROR("%s", "unable to find the right dialogue mode\n"); break;
        }
    }
    if (mode != MODE_QUESTIONS)
        ColourStep();
    Refresh();
}

void ZrGuiInterfaceDialogue::SetBalloonText(const ZrStringBase16& text)
{
    m_strBalloonText = ZrString16(text);
    Refresh();
}

// An entry beyond the list's end shows empty (its list was shorter than three).
ZrString16 ZrGuiInterfaceDialogue::GetSentenceText(u32 i) const
{
    if (!m_pDialogManager)
        return ZrString16();
    if (m_eMode == MODE_QUESTIONS)
        return i < m_pDialogManager->m_aQuestions.size() ? m_pDialogManager->m_aQuestions[i].GetFilledText(m_pSpeaker)
                                                         : ZrString16();
    const std::vector<ZrJudgement>* list = m_eMode == MODE_JUDGEMENTS ? &m_pDialogManager->m_aJudgements
                                           : m_eMode == MODE_PROMISES ? &m_pDialogManager->m_aPromises
                                           : m_eMode == MODE_ISSUE_OPTIONS ? &m_pDialogManager->m_aIssueOptions
                                                                           : nullptr;
    if (!list)
        return ZrString16(u"Error");
    if (i >= list->size() || m_eTone < 0 || m_eTone > 2)
        return ZrString16();
    const ZrJudgement& entry = (*list)[i];
    const ZrJudgementVariant& variant = entry.m_aVariants[m_eTone];
    if (!g_bGameDialoguePlayerEffectVisible)
        return variant.m_strText;
    return ZrString16(u"%1 (%2) %3").Arg(variant.m_strText).Arg(variant.m_fValue, 0, 3).Arg(entry.m_strFunction);
}

void ZrGuiInterfaceDialogue::OnToneSelected(i32 index)
{
    if (index == 3 || index < 0)
        return;
    m_eTone = index;
    Refresh();
}

void ZrGuiInterfaceDialogue::Refresh()
{
    bool registered = TalkRegistered(m_pBalloon) && TalkRegistered(m_pPitchBackground);
    for (const ZrGuiIconButton* button : m_apSentenceButtons)
        registered = registered && TalkRegistered(button);
    for (u32 i = 0; i < 3; ++i)
        if (ZrGuiIconButton* button = m_apSentenceButtons[i]) {
            button->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, GetSentenceText(i));
            button->SetColor(m_kColour);
        }
    if (ZrGuiIconButton* back = m_apSentenceButtons[SENTENCE_BACK])
        back->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION,
                                ZrSettings::GetString16Unsafe(m_eMode == MODE_ISSUE_OPTIONS
                                                                  ? "ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT"
                                                                  : "ZR_DIALOGUE_ANSWER_BACK"));
    if (m_pPitchBackground)
        m_pPitchBackground->SetVisible(m_eMode != MODE_QUESTIONS);
    if (m_pBalloon) {
        m_pBalloon->SetPropertyString(ZrGuiTextBalloon::PROPERTY_BALLOON_TEXT, m_strBalloonLabel);
        m_pBalloon->SetPropertyString(BALLOON_SAID_TEXT, m_strBalloonText);
    }
    for (u32 m = 0; m < MENU_COUNT; ++m)
        TalkShow(m_apMenuModels[m], m_akMenuLayouts[m].Get(), m_abMenuVisible[m]);
    TalkShow(m_pSentencesModel, m_kSentencesLayout.Get(), m_bSentencesVisible);
    TalkShow(m_pBalloonModel, m_kBalloonLayout.Get(), m_bBalloonVisible);
    m_bViewPending = !registered;
}

void ZrGuiInterfaceDialogue::OnToneChosen(void* user, ZrGuiButtonGroup* group, ZrGuiButton* button)
{
    // The chosen button's place among the group's children is the tone.
    i32 index = -1;
    for (u32 i = 0; button && i < group->GetChildCount(); ++i)
        if (group->GetChild(i) == button)
            index = static_cast<i32>(i);
    static_cast<ZrGuiInterfaceDialogue*>(user)->OnToneSelected(index);
}

void ZrGuiInterfaceDialogue::OnSentenceButton(ZrGuiWidget* widget, i32)
{
    ZrRefPtr<ZrGuiInterfaceDialogue> hold(this);
    for (u32 i = 0; i < 3; ++i) {
        if (widget == m_apSentenceButtons[i]) {
            ChooseSentence(i);
            return;
        }
    }
    BackToMenus();
}

void ZrGuiInterfaceDialogue::OnMenuButton(ZrGuiWidget* widget, i32)
{
    ZrRefPtr<ZrGuiInterfaceDialogue> hold(this);
    const bool president = ZrPresidentEntity::DynamicCast(m_pSpeaker) != nullptr;
    for (u32 m = 0; m < MENU_COUNT; ++m) {
        if (widget != m_apMenuButtons[m])
            continue;
        switch (m) {
        case MENU_TOP_LEFT:
        case MENU_SUPPORTERS_TOP_LEFT: SetMode(MODE_QUESTIONS); return;
        case MENU_TOP_RIGHT: SetMode(MODE_PROMISES); return;
        case MENU_BOTTOM_LEFT:
            if (president)
                OpenMonthlyReport();
            else
                SetMode(MODE_JUDGEMENTS);
            return;
        default: Leave(); return;
        }
    }
}

void ZrGuiInterfaceDialogue::Update()
{
    ZrGui3dInterface::Update();
    if (m_bViewPending)
        Refresh();
    if (IsLoading() || ZrSettings::GetString8Unsafe("ZR_ENGINE_INPUT_DEVICE") != "JOYPAD")
        return;
    const ZrInputTriggerName* const triggers[] = {&s_kPadA, &s_kPadX, &s_kPadY, &s_kPadB};
    for (u32 button = PAD_A; button < PAD_NONE; ++button) {
        if (triggers[button]->GetBoolValue()) {
            PressPadButton(button);
            return;
        }
    }
}

void ZrGuiInterfaceDialogue::PressPadButton(u32 button)
{
    if (button >= PAD_NONE)
        return;
    if (!m_bMenusShown) {
        if (button == PAD_B)
            BackToMenus();
        else
            ChooseSentence(button);
        return;
    }
    if (button == PAD_B) {
        Leave();
        return;
    }
    // A player's menus: judgements, questions, promises; anyone else's: questions only.
    if (m_eMenuKind == 4)
        SetMode(button == PAD_A ? MODE_JUDGEMENTS : button == PAD_X ? MODE_QUESTIONS : MODE_PROMISES);
    else if (button == PAD_A)
        SetMode(MODE_QUESTIONS);
}

void ZrGuiInterfaceDialogue::IssueSentence(u32 index)
{
    ZrRefPtr<ZrGuiInterfaceDialogue> hold(this);
    std::vector<ZrGomapMessageManager::Attribute> parameters;
    const char* origin = nullptr;
    const i32 mode = m_eMode;
    switch (mode) {
    case MODE_QUESTIONS: origin = "question"; break;
    case MODE_JUDGEMENTS: origin = "judge"; break;
    case MODE_PROMISES: origin = "promise"; break;
    case MODE_ISSUE_OPTIONS: origin = "issue"; break;
    default: ZR_LOG_ERROR("%s", "unable to find the right dialogue mode\n"); break;
    }
    if (origin) {
        if (mode != MODE_QUESTIONS)
            ResetBalloonColours();
        if (m_kHandlers.m_pChoose)
            m_kHandlers.m_pChoose(m_kHandlers.m_pUser, mode, index, m_eTone);
        parameters.push_back({ZrLabel8("SentenceOrigin"), ZrLabel8(origin).m_uValue});
    }
    const char* tone = m_eTone == 0 ? "tone_bad" : m_eTone == 1 ? "tone_normal" : "tone_good";
    parameters.push_back({ZrLabel8("SentenceTone"), ZrLabel8(tone).m_uValue});
    ZrGomapMessageManager::Get().DeliverMessage(ZrLabel8("SentenceIssued"), this, m_pSpeaker, &parameters);
    // A marked player's first question leads to what troubles him.
    if (mode == MODE_QUESTIONS && index == 0 && ZrPlayerBaseEntity::DynamicCast(m_pSpeaker) && ReadIssueState() != 0)
        SetMode(MODE_ISSUE_OPTIONS);
}

void ZrGuiInterfaceDialogue::ResetBalloonColours()
{
    m_kColour = g_kColourDialogueNormal;
    Refresh();
}

void ZrGuiInterfaceDialogue::BackToMenus()
{
    m_eMode = MODE_MENUS;
    Open(false);
    m_bSentencesVisible = false;
    Refresh();
}

void ZrGuiInterfaceDialogue::Leave()
{
    ZrRefPtr<ZrGuiInterfaceDialogue> hold(this);
    if (m_pSpeaker) {
        std::vector<ZrGomapMessageManager::Attribute> none;
        ZrGomapMessageManager::Get().DeliverMessage(ZrLabel8("FinishedDialogue"), this, m_pSpeaker, &none);
    }
    if (m_kHandlers.m_pLeave)
        m_kHandlers.m_pLeave(m_kHandlers.m_pUser);
}

i32 ZrGuiInterfaceDialogue::ReadIssueState() const
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(m_pSpeaker);
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!data)
        return 0;
    const ZrUserPlayerData user = data->GetUserPlayerData();
    return user.IsNull() ? 0 : user.GetMainIssueLevel();
}

void ZrGuiInterfaceDialogue::ColourStep()
{
    const i32 state = ReadIssueState();
    const ZrColor* colour = &g_kColourDialogueNormal;
    if (state != m_iIssueState)
        colour = state == 1 ? &g_kColourDialogueGreen
                 : state == 2 ? &g_kColourDialogueYellow
                 : state == 3 ? &g_kColourDialogueRed
                              : &g_kColourDialogueNormal;
    m_kColour = *colour;
    m_iIssueState = state;
    Refresh();
}
