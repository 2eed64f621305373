// ZrInterfaceTrainingGroundRules: the four rule sliders, their preview of the rules' coherence and severity, the
// writes of "Confirm" and the tabs between the rules and the punishment report.
#include "screens/training/ZrInterfaceTrainingGroundRules.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/settings/ZrNeighbourFeatureSettings.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrUserSquadData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiSlider.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "screens/training/ZrGuiTrainingSettings.h"

#include <cmath>
#include <string>

namespace
{
ZrInputTriggerName s_kRulesAxisVertical("AXIS_VERTICAL");
ZrInputTriggerName s_kRulesAxisHorizontal("AXIS_HORIZONTAL");
ZrInputTriggerName s_kRulesMenuRight("MENU_RIGHT");
constexpr const char* RULES_LAYOUT = "Flash/Gui/Rules/ZrGuiTrainingGroundRules.xml";

template <class T>
T* RulesWidget(ZrGuiWidget* root, const std::string& name)
{
    ZrGuiWidget* widget = root ? root->FindChild(ZrString8(name.c_str())) : nullptr;
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

// Sliders 01 to 04: violence, respect, carelessness, lateness.
constexpr i32 RULES_SLIDER_KINDS[ZrInterfaceTrainingGroundRules::RULE_COUNT] = {
    ZrBehaviorData::BADBEHA_TYPE_VIOLENCE, ZrBehaviorData::BADBEHA_TYPE_NORESPECT, ZrBehaviorData::BADBEHA_TYPE_NOCARE,
    ZrBehaviorData::BADBEHA_TYPE_LATENESS};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterfaceTrainingGroundRules, "ZrInterfaceTrainingGroundRules", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrInterfaceTrainingGroundRules,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

ZrInterfaceTrainingGroundRules::ZrInterfaceTrainingGroundRules(ZrLevel* level)
{
    SetName(ZrString8("TrainingGroundRules"));
    SetLevel(level);
}

ZrInterfaceTrainingGroundRules::~ZrInterfaceTrainingGroundRules()
{
    WaitLoadJob();
    Unbind();
}

//-----------------------------------------------------------------------------
// The stored form and the texts
//-----------------------------------------------------------------------------

u32 ZrInterfaceTrainingGroundRules::DecodeRuleValue(u8 code)
{
    if ((code & 15u) == 1u)
        return 0;
    switch (code & 240u) {
    case 16: return 1;
    case 32: return 2;
    case 64: return 3;
    default: return 0;
    }
}

u8 ZrInterfaceTrainingGroundRules::EncodeRuleValue(u32 level)
{
    switch (level) {
    case 1: return 0x12;
    case 2: return 0x22;
    case 3: return 0x42;
    default: return 0x11;
    }
}

const char* ZrInterfaceTrainingGroundRules::GetStrictnessTextKey(i32 level)
{
    switch (level) {
    case 0: return "ZR_GUI_STRICTNESS_NONE";
    case 1: return "ZR_GUI_STRICTNESS_LOOSE";
    case 2: return "ZR_GUI_STRICTNESS_NORMAL";
    case 3: return "ZR_GUI_STRICTNESS_STRICT";
    default: return "ZR_GUI_EMPTY";
    }
}

i32 ZrInterfaceTrainingGroundRules::RuleKindOfSlider(u32 slider)
{
    return slider < RULE_COUNT ? RULES_SLIDER_KINDS[slider] : ZrBehaviorData::BADBEHA_TYPE_NONE;
}

ZrString16 ZrInterfaceTrainingGroundRules::PercentText(f32 fraction)
{
    // Truncated: 0.999 reads 99.
    const f32 scaled = fraction * 100.0f;
    const i64 whole = std::isfinite(scaled) ? static_cast<i64>(scaled) : 0;
    const std::string text = std::to_string(whole) + "%";
    return ZrString16(std::u16string(text.begin(), text.end()).c_str());
}

//-----------------------------------------------------------------------------
// The interface manager's calls
//-----------------------------------------------------------------------------

bool ZrInterfaceTrainingGroundRules::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrInterfaceTrainingGroundRules::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\Rules\\ZrGuiTrainingGroundRules.xml"));
    m_bLayoutMissing = !m_kLoaded;
    if (ZrGuiWindow* root = m_kLoaded ? FindChildWindow(m_kLoaded.Get(), ZrString8("PlayerStatistics"), true) : nullptr)
        Bind(root);
    else if (m_kLoaded)
        ZR_LOG_ERROR("%s", "Unable to find PlayerStatistics GUI widget\n");
    SetStatus(LOADED);
}

void ZrInterfaceTrainingGroundRules::MarkCompleted()
{
    if (m_kLoaded && GetItemCount() == 0)
        AddOnPickModel(m_kLoaded.Get(), nullptr, 1);
    LoadStoredRules();
    m_kReport.Fill(ZrCurrentGameDate());
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (!squad.IsNull() && squad.GetVolatile())
        ShowRuleBars(squad.GetRulesCoherence(), squad.GetRulesSeverity());
    else
        ZR_LOG_ERROR("%s", "Unable to find volatile data of the team\n");
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

void ZrInterfaceTrainingGroundRules::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "TrainingGroundRulesPanelVolume";
    placement.m_pCamera = "TrainingGroundRulesCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrInterfaceTrainingGroundRules::Update()
{
    ZrGui3dInterface::Update();
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, m_bLayoutMissing, RULES_LAYOUT))
        return;
    if (IsPaused() || !m_kLayoutRoot || !m_kLayoutRoot->IsVisible() || m_kLayoutRoot->IsDisabledFlag())
        return;
    const bool forceClose = g_kTrainingTriggerForceCloseMenu.GetBoolValue();
    // With keyboard and mouse the keys act only while the menu is forced closed.
    if (!ZrTrainingIsJoypadInput() && !forceClose)
        return;
    RulesKeys keys;
    keys.m_bMenuUp = g_kTrainingTriggerMenuUp.GetBoolValue();
    keys.m_bMenuDown = g_kTrainingTriggerMenuDown.GetBoolValue();
    keys.m_bMenuLeft = g_kTrainingTriggerMenuLeft.GetBoolValue();
    keys.m_bMenuRight = s_kRulesMenuRight.GetBoolValue();
    keys.m_fAxisVertical = s_kRulesAxisVertical.GetValue();
    keys.m_fAxisHorizontal = s_kRulesAxisHorizontal.GetValue();
    keys.m_bPadR2 = g_kTrainingTriggerPadR2.GetBoolValue();
    keys.m_bPadL2 = g_kTrainingTriggerPadL2.GetBoolValue();
    keys.m_bPadA = g_kTrainingTriggerPadA.GetBoolValue();
    keys.m_bPadB = g_kTrainingTriggerPadB.GetBoolValue();
    keys.m_bForceClose = forceClose;
    HandleKeys(keys);
}

void ZrInterfaceTrainingGroundRules::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    Unbind();
    m_kLoaded = nullptr;
    m_bOpenedFromDialogue = false;
    ZrGui3dInterface::Detach();
}

//-----------------------------------------------------------------------------
// Widgets
//-----------------------------------------------------------------------------

void ZrInterfaceTrainingGroundRules::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kLayoutRoot = root;
    if (!root)
        return;
    for (u32 i = 0; i < RULE_COUNT; ++i) {
        const std::string number = "0" + std::to_string(i + 1);
        m_apSliders[i] = RulesWidget<ZrGuiSlider>(root, "sliderRule" + number);
        m_apIndicators[i] = RulesWidget<ZrGuiStatusIndicator>(root, "progressIndicatorRules" + number);
        m_apLabels[i] = RulesWidget<ZrGuiLabel>(root, "attributesText" + number);
        if (!m_apSliders[i])
            ZR_LOG_ERROR("Unable to find sliderRule%s GUI widget\n", number.c_str());
    }
    m_pCancel = RulesWidget<ZrGuiButton>(root, "Cancel");
    m_pConfirm = RulesWidget<ZrGuiButton>(root, "Confirm");
    m_pLeftTab = RulesWidget<ZrGuiButton>(root, "LeftTabButton");
    m_pRightTab = RulesWidget<ZrGuiButton>(root, "RightTabButton");
    m_pRulesPanel = RulesWidget<ZrGuiPanel>(root, "RulesPanel");
    m_pReportPanel = RulesWidget<ZrGuiPanel>(root, "PunishmentReportPanel");
    m_pCoherenceBar = RulesWidget<ZrGuiStatusIndicator>(root, "coherenceBar");
    m_pSeverityBar = RulesWidget<ZrGuiStatusIndicator>(root, "severityBar");
    m_pCoherenceText = RulesWidget<ZrGuiLabel>(root, "barText01");
    m_pSeverityText = RulesWidget<ZrGuiLabel>(root, "barText02");
    BindHandlers(true);
    m_kReport.Bind(root);
}

void ZrInterfaceTrainingGroundRules::Unbind()
{
    m_kReport.Unbind();
    BindHandlers(false);
    for (u32 i = 0; i < RULE_COUNT; ++i)
        m_apSliders[i] = nullptr, m_apIndicators[i] = nullptr, m_apLabels[i] = nullptr;
    m_pCancel = m_pConfirm = m_pLeftTab = m_pRightTab = nullptr;
    m_pRulesPanel = m_pReportPanel = nullptr;
    m_pCoherenceBar = m_pSeverityBar = nullptr;
    m_pCoherenceText = m_pSeverityText = nullptr;
    m_kLayoutRoot = nullptr;
}

void ZrInterfaceTrainingGroundRules::BindHandlers(bool on)
{
    if (on == m_bBound)
        return;
    m_bBound = on;
    const ZrGuiHandler slider = ZrBind<&ZrInterfaceTrainingGroundRules::OnSliderEvent>(this);
    for (ZrGuiSlider* s : m_apSliders)
        if (s) {
            if (on)
                s->AddValueHandler(slider);
            else
                s->RemoveValueHandler(slider);
        }
    const auto button = [on](ZrGuiButton* b, const ZrGuiHandler& handler) {
        if (!b)
            return;
        if (on)
            b->AddButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
        else
            b->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, handler);
    };
    button(m_pCancel, ZrBind<&ZrInterfaceTrainingGroundRules::OnCancelClicked>(this));
    button(m_pConfirm, ZrBind<&ZrInterfaceTrainingGroundRules::OnConfirmClicked>(this));
    // The pad switches the panels with its triggers; the tabs take clicks only without it.
    if (on)
        m_bTabsBound = !ZrTrainingIsJoypadInput();
    if (m_bTabsBound) {
        button(m_pLeftTab, ZrBind<&ZrInterfaceTrainingGroundRules::OnTabClicked>(this));
        button(m_pRightTab, ZrBind<&ZrInterfaceTrainingGroundRules::OnTabClicked>(this));
    }
    if (!on)
        m_bTabsBound = false;
}

//-----------------------------------------------------------------------------
// Rules and bars
//-----------------------------------------------------------------------------

void ZrInterfaceTrainingGroundRules::LoadStoredRules()
{
    const ZrBehaviorData rules;
    for (u32 i = 0; i < RULE_COUNT; ++i)
        m_auStoredLevels[i] = DecodeRuleValue(rules.GetRule(RULES_SLIDER_KINDS[i]));
    SetSliders(m_auStoredLevels);
    m_uFocusedSlider = 0;
    // The keys start on the first slider.
    if (auto* window = ZrRttiKindCast<ZrGuiWindow>(m_kLayoutRoot.Get()); window && m_apSliders[0])
        window->SetFlashPropertyString8(ZrGuiWindow::PROPERTY_FOCUSED_CHILD, ZrString8("sliderRule01"));
    ShowRulesPanel();
}

void ZrInterfaceTrainingGroundRules::ShowSliderLevel(u32 slider, i32 level)
{
    if (m_apIndicators[slider])
        m_apIndicators[slider]->SetFlashPropertyInt(ZrGuiStatusIndicator::PROPERTY_VALUE, level);
    if (m_apLabels[slider])
        m_apLabels[slider]->SetTextId(ZrConstString8(GetStrictnessTextKey(level)));
}

void ZrInterfaceTrainingGroundRules::SetSliders(const u32 (&levels)[RULE_COUNT])
{
    for (u32 i = 0; i < RULE_COUNT; ++i) {
        const u32 level = ClampStrictness(static_cast<i32>(levels[i]));
        m_auSliderLevels[i] = level;
        if (m_apSliders[i])
            m_apSliders[i]->SetValue(static_cast<i32>(level));
        ShowSliderLevel(i, static_cast<i32>(level));
    }
}

void ZrInterfaceTrainingGroundRules::MoveSlider(u32 slider, i32 level)
{
    if (slider >= RULE_COUNT)
        return;
    // A value without a stored form shows the empty text and counts as no rule.
    ShowSliderLevel(slider, level);
    m_auSliderLevels[slider] = ClampStrictness(level);
    f32 severity = 0.0f, coherence = 0.0f;
    PreviewRules(&severity, &coherence);
    ShowRuleBars(coherence, severity);
}

void ZrInterfaceTrainingGroundRules::PreviewRules(f32* severity, f32* coherence) const
{
    // The evaluation takes the codes by kind: violence, lateness, carelessness, respect.
    u8 codes[4] = {};
    for (u32 i = 0; i < RULE_COUNT; ++i)
        codes[RULES_SLIDER_KINDS[i] - 1] = EncodeRuleValue(m_auSliderLevels[i]);
    ZrUserSquadData::EvaluateRuleCodes(codes, severity, coherence);
}

void ZrInterfaceTrainingGroundRules::ApplySliders()
{
    const ZrBehaviorData rules;
    for (u32 i = 0; i < RULE_COUNT; ++i)
        rules.SetTrainingRule(EncodeRuleValue(m_auSliderLevels[i]), RULES_SLIDER_KINDS[i]);
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (!squad.IsNull())
        squad.UpdateGroundRulesEvaluation();
}

void ZrInterfaceTrainingGroundRules::RevertRules()
{
    SetSliders(m_auStoredLevels);
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (!squad.IsNull() && squad.GetVolatile())
        ShowRuleBars(squad.GetRulesCoherence(), squad.GetRulesSeverity());
}

void ZrInterfaceTrainingGroundRules::ShowBar(ZrGuiStatusIndicator* bar, ZrGuiLabel* text, f32 fraction)
{
    if (bar)
        bar->SetValueFraction(fraction);
    if (text) {
        text->SetText(PercentText(fraction));
        text->SetColor(IsPercentRed(fraction) ? g_kGuiColourTrainingGroundRulesRed : ZrColor(1.0f, 1.0f, 1.0f));
    }
}

void ZrInterfaceTrainingGroundRules::ShowRuleBars(f32 coherence, f32 severity)
{
    m_fShownCoherence = coherence;
    m_fShownSeverity = severity;
    ShowBar(m_pCoherenceBar, m_pCoherenceText, coherence);
    ShowBar(m_pSeverityBar, m_pSeverityText, severity);
}

void ZrInterfaceTrainingGroundRules::ShowRulesPanel()
{
    m_bRulesPanelShown = true;
    if (m_pRulesPanel)
        m_pRulesPanel->SetVisible(true);
    if (m_pReportPanel)
        m_pReportPanel->SetVisible(false);
    if (m_pRightTab)
        m_pRightTab->SetFlashPropertyBool(513, false);
    if (m_pLeftTab)
        m_pLeftTab->SetFlashPropertyBool(513, true);
}

void ZrInterfaceTrainingGroundRules::ShowPunishmentReport()
{
    m_bRulesPanelShown = false;
    if (m_pRulesPanel)
        m_pRulesPanel->SetVisible(false);
    if (m_pReportPanel)
        m_pReportPanel->SetVisible(true);
    if (m_pRightTab)
        m_pRightTab->SetFlashPropertyBool(513, true);
    if (m_pLeftTab)
        m_pLeftTab->SetFlashPropertyBool(513, false);
    m_kReport.ShowDailyInfo();
}

//-----------------------------------------------------------------------------
// Confirm, cancel, keys
//-----------------------------------------------------------------------------

void ZrInterfaceTrainingGroundRules::Close()
{
    ++m_uCloseCount;
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
}

void ZrInterfaceTrainingGroundRules::OnConfirm()
{
    ApplySliders();
    // Set during a talk: the player talked to shows how he takes the new rules (his mood change and issues) at
    // his data component's next update.
    if (m_bOpenedFromDialogue) {
        ZrLevel* level = GetLevel();
        auto* talk = level ? static_cast<ZrDialogueComponent*>(level->GetComponentByRtti(
                                 ZrDialogueComponent::GetStaticRtti()))
                           : nullptr;
        if (ZrPlayerEntity* player = talk ? ZrPlayerEntity::DynamicCast(talk->GetDialoguePerson()) : nullptr)
            if (ZrPlayerDataComponent* data = player->GetDataComponent())
                data->ShowMoodEffects(true, true, false);
    }
    m_bOpenedFromDialogue = false;
    Close();
}

void ZrInterfaceTrainingGroundRules::OnCancel()
{
    RevertRules();
    Close();
}

void ZrInterfaceTrainingGroundRules::SliderRange(u32 slider, i32* minimum, i32* maximum) const
{
    *minimum = 0;
    *maximum = static_cast<i32>(MAX_LEVEL);
    if (const ZrGuiSlider* s = slider < RULE_COUNT ? m_apSliders[slider] : nullptr) {
        *minimum = s->GetMinimum() > 0 ? s->GetMinimum() : 0;
        *maximum = s->GetMaximum() < i32(MAX_LEVEL) ? s->GetMaximum() : i32(MAX_LEVEL);
    }
}

void ZrInterfaceTrainingGroundRules::HandleKeys(const RulesKeys& keys)
{
    if (m_bRulesPanelShown) {
        ZrGuiWindow* window = ZrRttiKindCast<ZrGuiWindow>(m_kLayoutRoot.Get());
        if (keys.m_bMenuUp || keys.m_fAxisVertical < -0.6f) {
            if (m_uFocusedSlider > 0)
                --m_uFocusedSlider;
            if (window)
                window->MoveFocus(ZrGuiWindow::DIRECTION_UP);
            FollowWindowFocus();
        } else if (keys.m_bMenuDown || keys.m_fAxisVertical > 0.6f) {
            if (m_uFocusedSlider + 1 < RULE_COUNT)
                ++m_uFocusedSlider;
            if (window)
                window->MoveFocus(ZrGuiWindow::DIRECTION_DOWN);
            FollowWindowFocus();
        } else if (keys.m_bMenuLeft || keys.m_fAxisHorizontal < -0.6f || keys.m_bMenuRight ||
                   keys.m_fAxisHorizontal > 0.6f) {
            const bool left = keys.m_bMenuLeft || keys.m_fAxisHorizontal < -0.6f;
            const u32 focused = m_uFocusedSlider < RULE_COUNT ? m_uFocusedSlider : RULE_COUNT - 1;
            i32 minimum = 0, maximum = 0;
            SliderRange(focused, &minimum, &maximum);
            const i32 value = static_cast<i32>(m_auSliderLevels[focused]);
            if (left ? value > minimum : value < maximum) {
                const i32 moved = left ? value - 1 : value + 1;
                if (m_apSliders[focused])
                    m_apSliders[focused]->SetValue(moved);
                MoveSlider(focused, moved);
            }
        }
    }
    // Both triggers held: the report, the later of the two, stays.
    if (keys.m_bPadR2)
        ShowRulesPanel();
    if (keys.m_bPadL2)
        ShowPunishmentReport();
    if (keys.m_bPadB || keys.m_bForceClose)
        OnCancel();
    else if (keys.m_bPadA)
        OnConfirm();
}

void ZrInterfaceTrainingGroundRules::FollowWindowFocus()
{
    // The movie's focus decides where it has one: the slider it rings is the one the keys move.
    auto* window = ZrRttiKindCast<ZrGuiWindow>(m_kLayoutRoot.Get());
    ZrGuiObject* focused = window ? window->GetFocusedChild() : nullptr;
    for (u32 i = 0; focused && i < RULE_COUNT; ++i)
        if (m_apSliders[i] && static_cast<ZrGuiObject*>(m_apSliders[i]) == focused)
            m_uFocusedSlider = i;
}

void ZrInterfaceTrainingGroundRules::OnSliderEvent(ZrGuiWidget* widget, i32)
{
    for (u32 i = 0; i < RULE_COUNT; ++i)
        if (m_apSliders[i] && m_apSliders[i] == widget) {
            m_uFocusedSlider = i;
            MoveSlider(i, m_apSliders[i]->GetValue());
        }
}

void ZrInterfaceTrainingGroundRules::OnCancelClicked(ZrGuiWidget*, i32)
{
    OnCancel();
}

void ZrInterfaceTrainingGroundRules::OnConfirmClicked(ZrGuiWidget*, i32)
{
    OnConfirm();
}

void ZrInterfaceTrainingGroundRules::OnTabClicked(ZrGuiWidget* button, i32)
{
    if (button && button == m_pLeftTab && !m_bRulesPanelShown)
        ShowRulesPanel();
    else if (button && button == m_pRightTab && m_bRulesPanelShown)
        ShowPunishmentReport();
}
