// ZrGuiInterfaceDialogue: the talk interface's menus, sentence lists, texts and tones.
#include "career/dialogue/ZrGuiInterfaceDialogue.h"

#include "career/ZrGameClassIndex.h"
#include "career/dialogue/ZrDialogManager.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrPeopleEntities.h"

namespace
{
constexpr u32 TONE_GROUP_LISTENER = 256;
const char* const SENTENCE_BUTTONS[] = {"Button1", "Button2", "Button3"};
} // namespace

ZR_SETTING_UCS2(g_kDialogueAnswerIssueNoComment, "ZR_DIALOGUE_ANSWER_ISSUE_NO_COMMENT", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UCS2(g_kDialogueAnswerBack, "ZR_DIALOGUE_ANSWER_BACK", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_BOOL(g_bGameDialoguePlayerEffectVisible, "ZR_GAME_DIALOGUE_PLAYER_EFFECT_VISIBLE",
                ZrSettings::CATEGORY_TUNABLE, false);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceDialogue, "ZrGuiInterfaceDialogue", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceDialogue, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrGuiInterfaceDialogue::ZrGuiInterfaceDialogue(ZrLevel* level, ZrEntity* speaker, ZrDialogManager* manager)
    : m_pSpeaker(speaker), m_pLevel(level), m_pDialogManager(manager)
{
}

bool ZrGuiInterfaceDialogue::Load()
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
    Open(true);
    return true;
}

void ZrGuiInterfaceDialogue::Unload()
{
    if (ZrGuiWidget* group = FindSentenceWidget(ZrString8("ButtonGroup")))
        group->RemoveSelectionDelegate(&OnToneChanged, this);
    m_kBalloonLayout = nullptr;
    m_kSentencesLayout = nullptr;
    ReleaseLayouts();
}

ZrGuiWidget* ZrGuiInterfaceDialogue::FindSentenceWidget(const ZrStringBase8& name) const
{
    return m_kSentencesLayout ? m_kSentencesLayout->FindChild(name) : nullptr;
}

void ZrGuiInterfaceDialogue::Open(bool first)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(m_pSpeaker);
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (first && data) {
        const ZrUserPlayerData user = data->GetUserPlayerData();
        m_iIssueState = user.IsNull() ? 0 : user.GetMainIssueLevel();
    }
    ZrString16 label;
    if (player && data)
        label = data->GetPlayerData().GetDisplayName();
    else if (m_pSpeaker)
        label.FromString8(m_pSpeaker->GetName());
    ZrGuiWidget* balloon = m_kBalloonLayout ? m_kBalloonLayout->FindChild(ZrString8("ZrGuiTextBalloon")) : nullptr;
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
}

void ZrGuiInterfaceDialogue::SetBalloonText(const ZrStringBase16& text)
{
    if (ZrGuiWidget* balloon = m_kBalloonLayout ? m_kBalloonLayout->FindChild(ZrString8("ZrGuiTextBalloon")) : nullptr)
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
