// ZrGuiInterfaceDialogue: the talk interface's menus, sentence lists, texts and tones.
#include "career/dialogue/ZrGuiInterfaceDialogue.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrInputTrigger.h"
#include "career/dialogue/ZrDialogManager.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiInterfaceReport.h"
#include "world/ZrPeopleEntities.h"

namespace
{
constexpr u32 TONE_GROUP_LISTENER = 256;
constexpr u32 TALK_BUTTON_LISTENER = 516;
constexpr i32 TALK_ALL_EVENTS = -1;
const char* const SENTENCE_BUTTONS[] = {"Button1", "Button2", "Button3"};

ZrInputTriggerName s_kPadA("PAD_A");
ZrInputTriggerName s_kPadX("PAD_X");
ZrInputTriggerName s_kPadY("PAD_Y");
ZrInputTriggerName s_kPadB("PAD_B");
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
    : m_pSpeaker(speaker), m_pLevel(level), m_pDialogManager(manager)
{
}

bool ZrGuiInterfaceDialogue::Initialise()
{
    const bool president = ZrPresidentEntity::DynamicCast(m_pSpeaker) != nullptr;
    m_strBottomLeftLayout = president ? ZrString8("./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml")
                                      : ZrString8("./Flash/Gui/ZrGuiDialogueOptionBottomLeft.xml");
    m_kBalloonLayout = LoadLayout(ZrPath(u"./Flash/Gui/ZrGuiTextBalloonScene.xml"), ZrString8("CharacterBalloon"),
                                  ZrString8(""));
    // The top-left menu's "Button1" is required; the other menus are left out when they cannot be loaded.
    ZrRefPtr<ZrGuiWidget> topLeft = LoadLayout(ZrPath(u"./Flash/Gui/ZrGuiDialogueOptionTopLeft.xml"),
                                               ZrString8("OptionTopLeft"), ZrString8("Menu_OptionTopLeft"));
    if (!topLeft || !topLeft->FindChild(ZrString8("Button1")))
        return false;
    m_kSentencesLayout = LoadLayout(ZrPath(u"./Flash/Gui/ZrGuiDialogueOptions.xml"), ZrString8("Sentence"),
                                    ZrString8("Dialogue_Sentences"));
    if (ZrGuiWidget* group = FindSentenceWidget(ZrString8("ButtonGroup")))
        group->AddSelectionDelegate(&OnToneChanged, this, TONE_GROUP_LISTENER);
    for (const char* name : {"Button1", "Button2", "Button3", "ButtonBack"})
        if (ZrGuiWidget* button = FindSentenceWidget(ZrString8(name)))
            button->AddHandler(&OnSentenceButton, this, TALK_ALL_EVENTS, TALK_BUTTON_LISTENER);
    if (president) {
        m_kBottomLeftLayout = LoadLayout(ZrPath(u"./Flash/Gui/ZrGuiDialogueMonthlyReportBottomLeft.xml"), ZrString8("OptionBotLeft"),
                                         ZrString8("Menu_OptionBotLeft"));
        if (ZrGuiWidget* report = m_kBottomLeftLayout ? m_kBottomLeftLayout->FindChild(ZrString8("Button1")) : nullptr)
            report->AddHandler(&OnMonthlyReportButton, this, TALK_ALL_EVENTS, TALK_BUTTON_LISTENER);
    }
    Open(true);
    return true;
}

void ZrGuiInterfaceDialogue::Detach()
{
    if (ZrGuiWidget* group = FindSentenceWidget(ZrString8("ButtonGroup")))
        group->RemoveSelectionDelegate(&OnToneChanged, this);
    for (const char* name : {"Button1", "Button2", "Button3", "ButtonBack"})
        if (ZrGuiWidget* button = FindSentenceWidget(ZrString8(name)))
            button->RemoveHandler(&OnSentenceButton, this);
    if (ZrGuiWidget* report = m_kBottomLeftLayout ? m_kBottomLeftLayout->FindChild(ZrString8("Button1")) : nullptr)
        report->RemoveHandler(&OnMonthlyReportButton, this);
    m_kBottomLeftLayout = nullptr;
    m_kBalloonLayout = nullptr;
    m_kSentencesLayout = nullptr;
    ReleaseLayouts();
}

void ZrGuiInterfaceDialogue::OpenMonthlyReport()
{
    if (!ZrPresidentEntity::DynamicCast(m_pSpeaker))
        return;
    ZrRefPtr<ZrGuiInterfaceReport> report(new ZrGuiInterfaceReport(m_pLevel));
    report->SetCameraController(GetCameraController());
    m_kMonthlyReport = report.Get();
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->OpenInterface(report.Get());
}

void ZrGuiInterfaceDialogue::OnMonthlyReportButton(void* user, ZrGuiWidget*)
{
    static_cast<ZrGuiInterfaceDialogue*>(user)->OpenMonthlyReport();
}

ZrGuiWidget* ZrGuiInterfaceDialogue::FindSentenceWidget(const ZrStringBase8& name) const
{
    return m_kSentencesLayout ? m_kSentencesLayout->FindChild(name) : nullptr;
}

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
    ZrGuiWidget* balloon = FindBalloonWidget();
    if (first && player && m_iIssueState != 0 && m_pDialogManager) {
        m_pDialogManager->RankQuestions(m_pSpeaker);
        if (!m_pDialogManager->m_aQuestions.empty())
            SetBalloonText(m_pDialogManager->m_aQuestions.front().GetFilledText(m_pSpeaker));
        m_pDialogManager->BuildIssueOptions(m_pSpeaker);
        m_eMode = MODE_ISSUE_OPTIONS;
        WriteSentenceTexts();
        HideMenus();
        m_bBalloonVisible = true;
    } else {
        ShowMenus();
        if (balloon)
            balloon->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT, ZrString16());
        if (m_pDialogManager) {
            m_pDialogManager->RankQuestions(m_pSpeaker);
            m_pDialogManager->RankJudgements(m_pSpeaker);
            m_pDialogManager->RankPromises(m_pSpeaker);
        }
        m_eMode = MODE_MENUS;
    }
    if (balloon)
        balloon->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT, label);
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
}

void ZrGuiInterfaceDialogue::HideMenus()
{
    for (bool& visible : m_abMenuVisible)
        visible = false;
    m_bSentencesVisible = true;
    m_bBalloonVisible = true;
    m_bMenusShown = false;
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
    WriteSentenceTexts();
    if (ZrGuiWidget* background = FindSentenceWidget(ZrString8("pitchBackground")))
        background->SetVisible(mode != MODE_QUESTIONS);
    if (mode != MODE_QUESTIONS)
        ColourStep();
}

void ZrGuiInterfaceDialogue::SetBalloonText(const ZrStringBase16& text)
{
    if (ZrGuiWidget* balloon = FindBalloonWidget())
        balloon->SetTextProperty(ZrGuiWidget::PROPERTY_SECOND_TEXT, text);
}

// An entry beyond the list's end shows empty (its list was shorter than three).
ZrString16 ZrGuiInterfaceDialogue::GetSentenceText(u32 i) const
{
    if (!m_pDialogManager)
        return ZrString16();
    if (m_eMode == MODE_QUESTIONS)
        return i < m_pDialogManager->m_aQuestions.size() ? m_pDialogManager->m_aQuestions[i].m_strText : ZrString16();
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
    if (index == 3)
        return;
    m_eTone = index;
    WriteSentenceTexts();
}

void ZrGuiInterfaceDialogue::WriteSentenceTexts()
{
    for (u32 i = 0; i < 3; ++i)
        if (ZrGuiWidget* button = FindSentenceWidget(ZrString8(SENTENCE_BUTTONS[i])))
            button->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT, GetSentenceText(i));
    if (ZrGuiWidget* back = FindSentenceWidget(ZrString8("ButtonBack")))
        back->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT,
                              ZrSettings::GetString16Unsafe(m_eMode == MODE_ISSUE_OPTIONS
                                                                ? "ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT"
                                                                : "ZR_DIALOGUE_ANSWER_BACK"));
}

void ZrGuiInterfaceDialogue::OnToneChanged(void* user, ZrGuiWidget* widget)
{
    static_cast<ZrGuiInterfaceDialogue*>(user)->OnToneSelected(widget->GetSelectedIndex());
}

void ZrGuiInterfaceDialogue::OnSentenceButton(void* user, ZrGuiWidget* widget)
{
    auto* self = static_cast<ZrGuiInterfaceDialogue*>(user);
    for (u32 i = 0; i < 3; ++i) {
        if (widget->GetName() == ZrString8(SENTENCE_BUTTONS[i])) {
            self->ChooseSentence(i);
            return;
        }
    }
    self->BackToMenus();
}

ZrGuiWidget* ZrGuiInterfaceDialogue::FindBalloonWidget() const
{
    return m_kBalloonLayout ? m_kBalloonLayout->FindChild(ZrString8("ZrGuiTextBalloon")) : nullptr;
}

void ZrGuiInterfaceDialogue::Update()
{
    ZrGui3dInterface::Update();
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

void ZrGuiInterfaceDialogue::ChooseSentence(u32 index)
{
    if (m_kHandlers.m_pChoose)
        m_kHandlers.m_pChoose(m_kHandlers.m_pUser, m_eMode, index, m_eTone);
}

void ZrGuiInterfaceDialogue::BackToMenus()
{
    m_eMode = MODE_MENUS;
    Open(false);
    m_bSentencesVisible = false;
}

void ZrGuiInterfaceDialogue::Leave()
{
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
    if (ZrGuiWidget* balloon = FindBalloonWidget())
        balloon->SetColour(*colour);
    m_iIssueState = state;
}

ZrColor ZrGuiInterfaceDialogue::GetBalloonColour() const
{
    const ZrGuiWidget* balloon = FindBalloonWidget();
    return balloon ? balloon->GetColour() : ZrColor();
}
