// ZrInterfaceTrainingGroundRules: the screen on which the manager sets how strictly violence, respect, carelessness
// and lateness are punished on the training ground. Moving a slider previews the rules' coherence and severity without
// writing; "Confirm" (or PAD_A) writes the rules into the training row of Behavior and the user squad's evaluation
// once; "Cancel" (or PAD_B) leaves both as loaded. The second panel is the punishment report.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"
#include "platform/ZrTypes.h"
#include "screens/training/ZrTrainingGroundPunishmentReport.h"

class ZrColor;
class ZrGuiButton;
class ZrGuiLabel;
class ZrGuiMovie;
class ZrGuiPanel;
class ZrGuiSlider;
class ZrGuiStatusIndicator;
class ZrGuiWidget;
class ZrLevel;

class ZrInterfaceTrainingGroundRules : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 RULE_COUNT = 4;
    static constexpr u32 MAX_LEVEL = 3;

    // What the keys read in one update.
    struct RulesKeys
    {
        bool m_bMenuUp = false, m_bMenuDown = false, m_bMenuLeft = false, m_bMenuRight = false;
        f32 m_fAxisVertical = 0.0f, m_fAxisHorizontal = 0.0f;
        bool m_bPadR2 = false, m_bPadL2 = false;
        bool m_bPadA = false, m_bPadB = false, m_bForceClose = false;
    };

    explicit ZrInterfaceTrainingGroundRules(ZrLevel* level = nullptr);
    ~ZrInterfaceTrainingGroundRules() override;

    //--- the stored form of a rule: low four bits the kind (1 no rule, 2 a rule), high four the strictness bit
    // Kind 1 gives 0; else 16, 32, 64 give 1, 2, 3 and any other 0.
    static u32 DecodeRuleValue(u8 code);
    // 0 0x11, 1 0x12, 2 0x22, 3 0x42; a level past 3 is stored as 0.
    static u8 EncodeRuleValue(u32 level);
    static u32 ClampStrictness(i32 level) { return level >= 0 && level <= i32(MAX_LEVEL) ? u32(level) : 0u; }
    // The level's text key; ZR_GUI_EMPTY outside 0..3.
    static const char* GetStrictnessTextKey(i32 level);
    // The Behavior kind of slider i (violence, respect, carelessness, lateness).
    static i32 RuleKindOfSlider(u32 slider);
    // A bar's text: the fraction in whole percents (truncated) and "%", red from 1.0 on.
    static ZrString16 PercentText(f32 fraction);
    static bool IsPercentRed(f32 fraction) { return fraction >= 1.0f; }

    //--- the interface manager's calls
    bool Initialise() override;
    void LoadLayoutJob();
    // Placed at the calling interface's panel or "TrainingGroundRulesPanelVolume", the stored rules read, the report
    // filled, the bars from the user squad's evaluation, shown, completed.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    void Update() override;
    void Detach() override;

    //--- the screen's steps
    // The widgets under the root (a test's tree or the layout's "PlayerStatistics") and their handlers.
    void Bind(ZrGuiWidget* root);
    void Unbind();
    // The training rules of Behavior into the stored levels and the sliders; the rules panel shown.
    void LoadStoredRules();
    void SetSliders(const u32 (&levels)[RULE_COUNT]);
    // What a slider moved to the level does: its indicator and label follow and the bars preview the rules the
    // sliders give; nothing is written.
    void MoveSlider(u32 slider, i32 level);
    // The severity and coherence the sliders' rules would have.
    void PreviewRules(f32* severity, f32* coherence) const;
    // The sliders' rules written into Behavior, then the user squad's evaluation recomputed.
    void ApplySliders();
    // The sliders back at the stored levels and the bars at the user squad's evaluation; nothing is written.
    void RevertRules();
    void ShowRuleBars(f32 coherence, f32 severity);
    void ShowRulesPanel();
    void ShowPunishmentReport();
    // "Confirm" and PAD_A: the sliders applied, then the close.
    void OnConfirm();
    // "Cancel", PAD_B and FORCE_CLOSE_MENU.
    void OnCancel();
    // One update's keys, on the rules panel while it shows, then the tabs, then confirm or cancel.
    void HandleKeys(const RulesKeys& keys);

    void SetOpenedFromDialogue(bool opened) { m_bOpenedFromDialogue = opened; }
    bool IsOpenedFromDialogue() const { return m_bOpenedFromDialogue; }

    u32 GetStoredLevel(u32 slider) const { return m_auStoredLevels[slider]; }
    u32 GetSliderLevel(u32 slider) const { return m_auSliderLevels[slider]; }
    u32 GetFocusedSlider() const { return m_uFocusedSlider; }
    bool IsRulesPanelShown() const { return m_bRulesPanelShown; }
    f32 GetShownCoherence() const { return m_fShownCoherence; }
    f32 GetShownSeverity() const { return m_fShownSeverity; }
    // How many times the screen asked to be closed.
    u32 GetCloseCount() const { return m_uCloseCount; }
    ZrTrainingGroundPunishmentReport& GetReport() { return m_kReport; }
    ZrGuiMovie* GetLoadedMovie() const { return m_kLoaded.Get(); }

private:
    void OnSliderEvent(ZrGuiWidget* slider, i32);
    void OnCancelClicked(ZrGuiWidget*, i32);
    void OnConfirmClicked(ZrGuiWidget*, i32);
    void OnTabClicked(ZrGuiWidget* button, i32);
    void BindHandlers(bool on);
    void FollowWindowFocus();
    void ShowSliderLevel(u32 slider, i32 level);
    void ShowBar(ZrGuiStatusIndicator* bar, ZrGuiLabel* text, f32 fraction);
    void Close();
    // The slider's range within 0..3 (the layout's when it gives one).
    void SliderRange(u32 slider, i32* minimum, i32* maximum) const;

    bool m_bOpenedFromDialogue = false;
    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    ZrRefPtr<ZrGuiWidget> m_kLayoutRoot;
    ZrGuiPanel* m_pRulesPanel = nullptr;
    ZrGuiPanel* m_pReportPanel = nullptr;
    ZrGuiButton* m_pLeftTab = nullptr;
    ZrGuiButton* m_pRightTab = nullptr;
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiButton* m_pConfirm = nullptr;
    ZrGuiSlider* m_apSliders[RULE_COUNT] = {};
    ZrGuiStatusIndicator* m_apIndicators[RULE_COUNT] = {};
    ZrGuiLabel* m_apLabels[RULE_COUNT] = {};
    ZrGuiStatusIndicator* m_pCoherenceBar = nullptr;
    ZrGuiStatusIndicator* m_pSeverityBar = nullptr;
    ZrGuiLabel* m_pCoherenceText = nullptr;
    ZrGuiLabel* m_pSeverityText = nullptr;
    bool m_bBound = false;
    bool m_bTabsBound = false;
    u32 m_auStoredLevels[RULE_COUNT] = {};
    u32 m_auSliderLevels[RULE_COUNT] = {};
    u32 m_uFocusedSlider = 0;
    bool m_bRulesPanelShown = true;
    f32 m_fShownCoherence = 0.0f;
    f32 m_fShownSeverity = 0.0f;
    u32 m_uCloseCount = 0;
    bool m_bShown = false;
    bool m_bLayoutMissing = false;
    ZrTrainingGroundPunishmentReport m_kReport;
    ZrTaskMemberJob<ZrInterfaceTrainingGroundRules> m_kLoadJob{this, &ZrInterfaceTrainingGroundRules::LoadLayoutJob};
};
