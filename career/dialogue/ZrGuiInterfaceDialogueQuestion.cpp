// ZrGuiInterfaceDialogueQuestion: loading and wiring of the question interface and its buttons' handlers.
#include "career/dialogue/ZrGuiInterfaceDialogueQuestion.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrGeneralDialogue.h"
#include "club/press/ZrPressConferenceManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiTextBalloon.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

namespace
{
constexpr u16 INTERFACE_FLAGS = ZR_RTTI_FLAGS_NEVER_CREATED;
constexpr u32 ALL_EVENTS = 0xFFFFFFFFu;

const char* const BUTTON_NAMES[] = {"Button1", "Button2", "Button3"};
const char* const PITCH_BUTTONS[] = {"badPitch", "normalPitch", "goodPitch"};
// The balloon's plane stands on its bottom centre, 2 m above the speaker's pelvis.
constexpr i32 BALLOON_ALIGNMENT = 7;
constexpr f32 BALLOON_RAISE = 2.0f;
} // namespace

ZR_SETTING_UCS2(g_kDialogueAnswerNoComment, "ZR_DIALOGUE_ANSWER_NO_COMMENT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kDialogueAnswerLeavePress, "ZR_DIALOGUE_ANSWER_LEAVE_PRESS_CONFERENCE",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kDialogueAnswerLeaveMeet, "ZR_DIALOGUE_ANSWER_LEAVE_MEET_THE_MANAGER", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UINT(g_uGuiMiDialoguePcStaticPoint, "ZR_GUI_MI_DIALOGUE_PC_STATICPOINT", ZrSettings::CATEGORY_TUNABLE, 5u);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceDialogueQuestion, "ZrGuiInterfaceDialogueQuestion", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceDialogueQuestion, INTERFACE_FLAGS, nullptr)

ZrGuiInterfaceDialogueQuestion::ZrGuiInterfaceDialogueQuestion(ZrLevel* level, i32 mode, ZrEntity* speaker)
    : m_eMode(mode), m_pSpeaker(speaker), m_pLevel(level)
{
}

ZrGuiInterfaceDialogueQuestion::~ZrGuiInterfaceDialogueQuestion() = default;

void ZrGuiInterfaceDialogueQuestion::SetQuestion(const ZrStringBase16& label, const ZrStringBase16& text)
{
    m_strSpeakerLabel = ZrString16(label);
    m_strQuestion = ZrString16(text);
    // A balloon already loaded shows the new question.
    m_bQuestionPending = m_kBalloon != nullptr;
    WriteQuestion();
}

void ZrGuiInterfaceDialogueQuestion::SetAnswers(const std::vector<ZrString16>& texts)
{
    m_aAnswerTexts = texts;
    if (texts.empty())
        return;
    if (m_kOptionsLayout && !IsLoading())
        WriteAnswers();
    else
        m_bAnswersPending = true;
}

ZrGuiWidget* ZrGuiInterfaceDialogueQuestion::FindWidget(const ZrStringBase8& name) const
{
    return m_kOptionsLayout ? ZrRttiKindCast<ZrGuiWidget>(m_kOptionsLayout->FindChildByName(name, true)) : nullptr;
}

ZrPressConferenceManager* ZrGuiInterfaceDialogueQuestion::GetPressOwner() const
{
    if (m_eOwner != OWNER_PRESS_CONFERENCE || !m_pLevel)
        return nullptr;
    return static_cast<ZrPressConferenceManager*>(
        m_pLevel->GetComponentByRtti(ZrPressConferenceManager::GetStaticRtti()));
}

ZrSceneObject* ZrGuiInterfaceDialogueQuestion::TakeModel()
{
    // No assembly file describes the dialogue models: the level's sentence board stands in, else a model of our own.
    ZrSceneObject* found = m_pLevel ? m_pLevel->FindEntityByName(ZrString8("Dialogue_Sentences")) : nullptr;
    if (ZrModel* model = ZrRttiKindCast<ZrModel>(found))
        return model;
    ZrRefPtr<ZrSceneObject> model(new ZrModel());
    model->SetName(ZrString8("Dialogue_Sentences"));
    if (m_pLevel && !m_pLevel->AttachEntity(model.Get())) {
        ZR_LOG_ERROR("%s", "Unable to attach the model to the level\n");
        return nullptr;
    }
    m_kLevelObjects.push_back(model);
    return model.Get();
}

bool ZrGuiInterfaceDialogueQuestion::Initialise()
{
    // The meet-the-manager scene comes with the supporters' events: its answers have no owner to reach yet.
    m_strModelFile = m_eOwner == OWNER_PRESS_CONFERENCE
                         ? ZrString8("Object\\Dialogue\\XML\\DialoguePress_Assembly.xml")
                         : ZrString8("Object\\Dialogue\\XML\\DialogueMeetTheManager_CA_Assembly.xml");
    if (!GetLevel() && m_pLevel)
        SetLevel(m_pLevel);
    m_pModel = TakeModel();
    if (!m_pModel)
        return false;
    ZrGuiMovie* options = LoadOnModel(ZrPath(u"Flash\\Gui\\ZrGuiDialogueOptions.xml"), m_pModel,
                                      ZrConstString8("Dialogue_Sentences"), ZrConstString8(""));
    if (!options)
        return false;
    m_kOptionsLayout = options;
    if (ZrModel* model = ZrRttiKindCast<ZrModel>(m_pModel))
        if (ZrMesh* placeholder = model->GetMeshByName(ZrString8("Dialogue_Sentences")))
            placeholder->SetVisibilityBits(0x80, false);
    const ZrGuiHandler answer = ZrBind<&ZrGuiInterfaceDialogueQuestion::OnAnswerButton>(this);
    const ZrGuiHandler back = ZrBind<&ZrGuiInterfaceDialogueQuestion::OnBackButton>(this);
    for (u32 i = 0; i < ANSWER_BUTTONS; ++i) {
        m_apAnswers[i] = ZrRttiKindCast<ZrGuiIconButton>(FindWidget(ZrString8(BUTTON_NAMES[i])));
        if (m_apAnswers[i] && m_eMode == MODE_ANSWERING)
            m_apAnswers[i]->AddButtonHandler(ZrGuiButton::EVENT_CLICK, answer, ALL_EVENTS);
    }
    m_pBack = ZrRttiKindCast<ZrGuiIconButton>(FindWidget(ZrString8("ButtonBack")));
    if (m_pBack)
        m_pBack->AddButtonHandler(ZrGuiButton::EVENT_CLICK, back, ALL_EVENTS);
    m_pTones = ZrRttiKindCast<ZrGuiButtonGroup>(FindWidget(ZrString8("ButtonGroup")));
    if (m_pTones && m_eMode == MODE_ANSWERING)
        m_pTones->AddChoiceHandler(ZrGuiGroupHandler{this, &OnToneChosen});
    WriteView();
    // The model stands at the anchor.
    if (auto* anchor = ZrRttiKindCast<ZrSceneObject>(GetAnchor())) {
        const ZrSceneGraphNode* from = anchor->GetSceneGraphRoot();
        if (ZrSceneGraphNode* node = from ? m_pModel->GetSceneGraphRoot() : nullptr) {
            node->SetLocalTranslation(from->GetLocalTranslation());
            node->SetLocalRotation(from->GetLocalRotation());
        }
    }
    if (m_pSpeaker)
        LoadBalloon();
    SetLoading(false);
    if (m_bAnswersPending) {
        WriteAnswers();
        m_bAnswersPending = false;
    }
    return true;
}

void ZrGuiInterfaceDialogueQuestion::WriteView()
{
    bool registered = true;
    auto send = [&registered](ZrGuiWidget* widget) {
        registered = registered && (!widget || !widget->IsFirstRegistration());
        return widget;
    };
    for (ZrGuiIconButton* button : m_apAnswers)
        send(button);
    if (ZrGuiIconButton* back = static_cast<ZrGuiIconButton*>(send(m_pBack))) {
        const char* key = m_eMode == MODE_ANSWERING               ? "ZR_DIALOGUE_ANSWER_NO_COMMENT"
                          : m_eOwner == OWNER_PRESS_CONFERENCE ? "ZR_DIALOGUE_ANSWER_LEAVE_PRESS_CONFERENCE"
                                                               : "ZR_DIALOGUE_ANSWER_LEAVE_MEET_THE_MANAGER";
        back->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, ZrSettings::GetString16Unsafe(key));
        if (m_eMode == MODE_ANSWERING)
            back->SetIconIndex(g_uGuiMiDialoguePcStaticPoint);
    }
    if (m_eMode == MODE_WAITING) {
        for (ZrGuiIconButton* button : m_apAnswers)
            if (send(button))
                button->SetVisible(false);
        for (const char* name : PITCH_BUTTONS)
            if (ZrGuiWidget* pitch = send(FindWidget(ZrString8(name))))
                pitch->SetVisible(false);
        if (ZrGuiWidget* background = send(FindWidget(ZrString8("pitchBackground"))))
            background->SetVisible(false);
    }
    m_bViewPending = !registered;
}

void ZrGuiInterfaceDialogueQuestion::LoadBalloon()
{
    // Its pick model joins the interface's level.
    if (!GetLevel())
        SetLevel(m_pLevel);
    ZrGuiMovie* movie = LoadLayout(ZrPath(u"Flash\\Gui\\ZrGuiTextBalloonConference.xml"), nullptr, BALLOON_ALIGNMENT);
    ZrGuiWindow* window = movie ? movie->GetWindow() : nullptr;
    if (!window || window->GetName() != ZrString8("poka"))
        return;
    m_kBalloon = window;
    m_bQuestionPending = true;
    WriteQuestion();
    // Above the speaker's pelvis, turned from him as his dialogue parts are.
    ZrSceneGraphNode* node = GetItem(GetItemCount() - 1).m_kModel->GetSceneGraphRoot();
    if (!node)
        return;
    const ZrSceneGraphNode* root = m_pSpeaker->GetSceneGraphRoot();
    const ZrSceneGraphNode* pelvis = m_pSpeaker->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
    ZrVec3 at = pelvis ? pelvis->GetWorldTranslation() : root ? root->GetLocalTranslation() : ZrVec3(0, 0, 0);
    at.m_fZ += BALLOON_RAISE;
    const ZrMat3 rotation = root ? root->GetLocalRotation() : ZrMat3::IDENTITY;
    node->SetLocalTranslation(at);
    node->SetLocalRotation(rotation.Multiply(ZrGeneralDialogue::SpeakerTurn()));
}

void ZrGuiInterfaceDialogueQuestion::WriteQuestion()
{
    // The movie drops a text sent before its balloon has registered.
    ZrGuiWidget* text = m_kBalloon ? m_kBalloon->FindChild(ZrString8("ZrGuiTextBalloon")) : nullptr;
    if (!m_bQuestionPending || !text || text->GetPrimaryGuiId() == ZrGuiObject::NO_GUI_ID)
        return;
    text->SetPropertyString(ZrGuiTextBalloon::PROPERTY_BALLOON_TEXT, m_strQuestion);
    m_bQuestionPending = false;
}

void ZrGuiInterfaceDialogueQuestion::Update()
{
    ZrGui3dInterface::Update();
    const bool rewrite = m_bViewPending;
    if (rewrite)
        WriteView();
    WriteQuestion();
    if (!IsLoading() && m_kOptionsLayout && (m_bAnswersPending || (rewrite && !m_aAnswerTexts.empty()))) {
        WriteAnswers();
        m_bAnswersPending = false;
    }
}

void ZrGuiInterfaceDialogueQuestion::Unbind()
{
    const ZrGuiHandler answer = ZrBind<&ZrGuiInterfaceDialogueQuestion::OnAnswerButton>(this);
    for (ZrGuiIconButton*& button : m_apAnswers) {
        if (button)
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, answer, ALL_EVENTS);
        button = nullptr;
    }
    if (m_pBack)
        m_pBack->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                     ZrBind<&ZrGuiInterfaceDialogueQuestion::OnBackButton>(this), ALL_EVENTS);
    if (m_pTones)
        m_pTones->RemoveChoiceHandler(ZrGuiGroupHandler{this, &OnToneChosen});
    m_pBack = nullptr;
    m_pTones = nullptr;
}

void ZrGuiInterfaceDialogueQuestion::Detach()
{
    // The balloon's pick model leaves the scene and its movie goes; the dialogue model is hidden.
    DetachFromScene();
    Unbind();
    m_kOptionsLayout = nullptr;
    m_pModel = nullptr;
    m_kBalloon = nullptr;
    m_bQuestionPending = false;
    m_bViewPending = false;
}

// Fewer than three answers leave the other buttons empty and inactive (they would read answers that do not exist).
void ZrGuiInterfaceDialogueQuestion::WriteAnswers()
{
    if (m_eMode != MODE_ANSWERING)
        return;
    for (u32 i = 0; i < ANSWER_BUTTONS; ++i) {
        ZrGuiIconButton* button = m_apAnswers[i];
        if (!button)
            continue;
        const bool present = i < m_aAnswerTexts.size();
        button->SetPropertyString(ZrGuiButton::PROPERTY_CAPTION, present ? m_aAnswerTexts[i] : ZrString16());
        button->SetDisabled(!present);
    }
}

void ZrGuiInterfaceDialogueQuestion::OnAnswerButton(ZrGuiWidget* widget, i32)
{
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> hold(this);
    for (u32 k = 0; k < ANSWER_BUTTONS; ++k) {
        if (widget == m_apAnswers[k]) {
            if (ZrPressConferenceManager* owner = GetPressOwner())
                owner->ChooseAnswer(k);
            return;
        }
    }
}

void ZrGuiInterfaceDialogueQuestion::OnBackButton(ZrGuiWidget*, i32)
{
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> hold(this);
    if (ZrPressConferenceManager* owner = GetPressOwner())
        owner->Back();
}

// The chosen button's place among the group's children is the tone.
void ZrGuiInterfaceDialogueQuestion::OnToneChosen(void* user, ZrGuiButtonGroup* group, ZrGuiButton* button)
{
    auto* self = static_cast<ZrGuiInterfaceDialogueQuestion*>(user);
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> hold(self);
    for (u32 i = 0; button && i < group->GetChildCount(); ++i)
        if (group->GetChild(i) == button)
            self->m_eTone = static_cast<i32>(i);
    if (ZrPressConferenceManager* owner = self->GetPressOwner())
        owner->ShowAnswers();
}
