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
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiTextBalloon.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

namespace
{
constexpr u16 INTERFACE_FLAGS = ZR_RTTI_FLAGS_NEVER_CREATED;
// The Flash listener a button's first handler switches on, and a group's first delegate.
constexpr u32 BUTTON_LISTENER = 516;
constexpr u32 GROUP_LISTENER = 256;
constexpr i32 ALL_EVENTS = -1;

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
    return m_kOptionsLayout ? m_kOptionsLayout->FindChild(name) : nullptr;
}

ZrPressConferenceManager* ZrGuiInterfaceDialogueQuestion::GetPressOwner() const
{
    if (m_eOwner != OWNER_PRESS_CONFERENCE || !m_pLevel)
        return nullptr;
    return static_cast<ZrPressConferenceManager*>(
        m_pLevel->GetComponentByRtti(ZrPressConferenceManager::GetStaticRtti()));
}

bool ZrGuiInterfaceDialogueQuestion::Initialise()
{
    // The meet-the-manager scene comes with the supporters' events: its answers have no owner to reach yet.
    m_strModelFile = m_eOwner == OWNER_PRESS_CONFERENCE
                         ? ZrString8("Object\\Dialogue\\XML\\DialoguePress_Assembly.xml")
                         : ZrString8("Object\\Dialogue\\XML\\DialogueMeetTheManager_CA_Assembly.xml");
    m_kOptionsLayout = LoadLayout(ZrPath(u"Flash\\Gui\\ZrGuiDialogueOptions.xml"), ZrString8("Sentence"),
                                  ZrString8("Dialogue_Sentences"));
    if (!m_kOptionsLayout)
        return false;
    if (ZrGuiWidget* back = FindWidget(ZrString8("ButtonBack"))) {
        back->AddHandler(&OnBackButton, this, ALL_EVENTS, BUTTON_LISTENER);
        if (m_eMode == MODE_ANSWERING)
            back->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT, ZrSettings::GetString16Unsafe("ZR_DIALOGUE_ANSWER_NO_COMMENT"));
        else
            back->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT,
                                  ZrSettings::GetString16Unsafe(m_eOwner == OWNER_PRESS_CONFERENCE
                                                                    ? "ZR_DIALOGUE_ANSWER_LEAVE_PRESS_CONFERENCE"
                                                                    : "ZR_DIALOGUE_ANSWER_LEAVE_MEET_THE_MANAGER"));
        if (m_eMode == MODE_ANSWERING)
            back->SetIconIndex(g_uGuiMiDialoguePcStaticPoint);
    }
    for (const char* name : BUTTON_NAMES) {
        ZrGuiWidget* button = FindWidget(ZrString8(name));
        if (!button)
            continue;
        if (m_eMode == MODE_ANSWERING)
            button->AddHandler(&OnAnswerButton, this, ALL_EVENTS, BUTTON_LISTENER);
        else
            button->SetVisible(false);
    }
    if (m_eMode == MODE_ANSWERING) {
        if (ZrGuiWidget* group = FindWidget(ZrString8("ButtonGroup")))
            group->AddSelectionDelegate(&OnToneChanged, this, GROUP_LISTENER);
    } else {
        for (const char* name : PITCH_BUTTONS)
            if (ZrGuiWidget* pitch = FindWidget(ZrString8(name)))
                pitch->SetVisible(false);
        if (ZrGuiWidget* background = FindWidget(ZrString8("pitchBackground")))
            background->SetVisible(false);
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
    WriteQuestion();
    if (!IsLoading() && m_kOptionsLayout && m_bAnswersPending) {
        WriteAnswers();
        m_bAnswersPending = false;
    }
}

void ZrGuiInterfaceDialogueQuestion::Detach()
{
    // The balloon's pick model leaves the scene and its movie goes.
    DetachFromScene();
    for (const char* name : BUTTON_NAMES)
        if (ZrGuiWidget* button = FindWidget(ZrString8(name))) {
            button->RemoveHandler(&OnAnswerButton, this);
            button->EnableListener(BUTTON_LISTENER, false);
        }
    if (ZrGuiWidget* back = FindWidget(ZrString8("ButtonBack"))) {
        back->RemoveHandler(&OnBackButton, this);
        back->EnableListener(BUTTON_LISTENER, false);
    }
    if (ZrGuiWidget* group = FindWidget(ZrString8("ButtonGroup")))
        group->RemoveSelectionDelegate(&OnToneChanged, this);
    m_kOptionsLayout = nullptr;
    m_kBalloon = nullptr;
    m_bQuestionPending = false;
}

// Fewer than three answers leave the other buttons empty and inactive (they would read answers that do not exist).
void ZrGuiInterfaceDialogueQuestion::WriteAnswers()
{
    for (u32 i = 0; i < ANSWER_BUTTONS; ++i) {
        ZrGuiWidget* button = FindWidget(ZrString8(BUTTON_NAMES[i]));
        if (!button)
            continue;
        const bool present = i < m_aAnswerTexts.size();
        button->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT, present ? m_aAnswerTexts[i] : ZrString16());
        button->SetEnabled(present);
    }
}

void ZrGuiInterfaceDialogueQuestion::OnAnswerButton(void* user, ZrGuiWidget* widget)
{
    auto* self = static_cast<ZrGuiInterfaceDialogueQuestion*>(user);
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> hold(self);
    for (u32 k = 0; k < ANSWER_BUTTONS; ++k) {
        if (widget->GetName() == ZrString8(BUTTON_NAMES[k])) {
            if (ZrPressConferenceManager* owner = self->GetPressOwner())
                owner->ChooseAnswer(k);
            return;
        }
    }
}

void ZrGuiInterfaceDialogueQuestion::OnBackButton(void* user, ZrGuiWidget*)
{
    auto* self = static_cast<ZrGuiInterfaceDialogueQuestion*>(user);
    ZrRefPtr<ZrGuiInterfaceDialogueQuestion> hold(self);
    if (ZrPressConferenceManager* owner = self->GetPressOwner())
        owner->Back();
}

void ZrGuiInterfaceDialogueQuestion::OnToneChanged(void* user, ZrGuiWidget* widget)
{
    auto* self = static_cast<ZrGuiInterfaceDialogueQuestion*>(user);
    self->m_eTone = widget->GetSelectedIndex();
    if (ZrPressConferenceManager* owner = self->GetPressOwner())
        owner->ShowAnswers();
}
