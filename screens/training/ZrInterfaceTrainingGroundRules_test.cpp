// ZrInterfaceTrainingGroundRules tests: the rules' stored form, the sliders' preview that writes nothing, Cancel and
// Confirm, the bars' texts and colours, and the pad's keys on a small club's database.
#include "screens/training/ZrInterfaceTrainingGroundRules.h"

#include "core/ZrColor.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSettings.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserSquadData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiSlider.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "io/ZrMemStream.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using R = ZrInterfaceTrainingGroundRules;

std::string RulesUtf8(const ZrStringBase16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class TrainingGroundRulesTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrTestUserClub::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kSquad = MakeClub(3);
        // Training rules: violence strict, lateness loose, carelessness normal, respect none.
        const ZrBehaviorData rules;
        rules.ResetRules();
        rules.SetTrainingRule(0x42, ZrBehaviorData::BADBEHA_TYPE_VIOLENCE);
        rules.SetTrainingRule(0x12, ZrBehaviorData::BADBEHA_TYPE_LATENESS);
        rules.SetTrainingRule(0x22, ZrBehaviorData::BADBEHA_TYPE_NOCARE);
        rules.SetTrainingRule(0x11, ZrBehaviorData::BADBEHA_TYPE_NORESPECT);
        m_kSquad.UpdateGroundRulesEvaluation();
        BuildTree();
        m_kScreen = new R();
        m_kScreen->Bind(m_kRoot.Get());
        m_kScreen->LoadStoredRules();
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_MASK, ZrConstString8(""));
        ZrTestUserClub::TearDown();
    }
    template <class T>
    T* Add(ZrGuiWidget* parent, const std::string& name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name.c_str()));
        parent->AddChild(widget);
        return widget;
    }
    void BuildTree()
    {
        m_kRoot = new ZrGuiWindow();
        m_kRoot->SetName(ZrString8("PlayerStatistics"));
        auto* rules = Add<ZrGuiPanel>(m_kRoot.Get(), "RulesPanel");
        Add<ZrGuiPanel>(m_kRoot.Get(), "PunishmentReportPanel");
        Add<ZrGuiButton>(m_kRoot.Get(), "LeftTabButton");
        Add<ZrGuiButton>(m_kRoot.Get(), "RightTabButton");
        Add<ZrGuiButton>(m_kRoot.Get(), "Cancel");
        Add<ZrGuiButton>(m_kRoot.Get(), "Confirm");
        for (u32 i = 1; i <= 4; ++i) {
            const std::string n = "0" + std::to_string(i);
            Add<ZrGuiSlider>(rules, "sliderRule" + n);
            Add<ZrGuiStatusIndicator>(rules, "progressIndicatorRules" + n);
            Add<ZrGuiLabel>(rules, "attributesText" + n);
        }
        Add<ZrGuiStatusIndicator>(rules, "coherenceBar");
        Add<ZrGuiStatusIndicator>(rules, "severityBar");
        Add<ZrGuiLabel>(rules, "barText01");
        Add<ZrGuiLabel>(rules, "barText02");
    }
    template <class T>
    T* W(const char* name) const
    {
        return ZrRttiKindCast<T>(m_kRoot->FindChild(ZrString8(name)));
    }
    // The training row's codes by kind 1..4.
    static std::vector<u8> Codes()
    {
        const ZrBehaviorData rules;
        return {rules.GetRule(1), rules.GetRule(2), rules.GetRule(3), rules.GetRule(4)};
    }
    void Click(const char* button) { W<ZrGuiButton>(button)->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0); }

    ZrUserSquadData m_kSquad;
    ZrRefPtr<ZrGuiWindow> m_kRoot;
    ZrRefPtr<R> m_kScreen;
};
} // namespace

TEST_F(TrainingGroundRulesTest, RulesDecodeEncodeAndNameTheirStrictness)
{
    struct Row
    {
        u8 m_uCode;
        u32 m_uLevel;
    };
    const Row decoded[] = {{0x11, 0}, {0x12, 1}, {0x22, 2}, {0x42, 3}, {0x41, 0}, {0x21, 0},
                           {0x82, 0}, {0x02, 0}, {0x48, 3}, {0x00, 0}};
    for (const Row& row : decoded)
        EXPECT_EQ(R::DecodeRuleValue(row.m_uCode), row.m_uLevel) << int(row.m_uCode);
    const u8 encoded[] = {0x11, 0x12, 0x22, 0x42, 0x11};
    for (u32 level = 0; level < 5; ++level)
        EXPECT_EQ(R::EncodeRuleValue(level), encoded[level]) << level;
    const char* keys[] = {"ZR_GUI_EMPTY", "ZR_GUI_STRICTNESS_NONE", "ZR_GUI_STRICTNESS_LOOSE",
                          "ZR_GUI_STRICTNESS_NORMAL", "ZR_GUI_STRICTNESS_STRICT", "ZR_GUI_EMPTY"};
    for (i32 level = -1; level <= 4; ++level)
        EXPECT_STREQ(R::GetStrictnessTextKey(level), keys[level + 1]) << level;
    EXPECT_EQ(R::ClampStrictness(4), 0u);
    EXPECT_EQ(R::ClampStrictness(-1), 0u);
    EXPECT_EQ(R::ClampStrictness(2), 2u);
}

TEST_F(TrainingGroundRulesTest, LoadingShowsTheStoredRulesOnTheSlidersAndTheRulesPanel)
{
    const u32 expected[4] = {3, 0, 2, 1}; // violence, respect, carelessness, lateness
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(m_kScreen->GetStoredLevel(i), expected[i]) << i;
        EXPECT_EQ(m_kScreen->GetSliderLevel(i), expected[i]) << i;
        const std::string n = "attributesText0" + std::to_string(i + 1);
        EXPECT_STREQ(W<ZrGuiLabel>(n.c_str())->GetTextKey().CStr(), R::GetStrictnessTextKey(i32(expected[i])));
    }
    EXPECT_TRUE(m_kScreen->IsRulesPanelShown());
    EXPECT_TRUE(W<ZrGuiPanel>("RulesPanel")->IsVisible());
    EXPECT_FALSE(W<ZrGuiPanel>("PunishmentReportPanel")->IsVisible());
}

TEST_F(TrainingGroundRulesTest, AMovedSliderPreviewsTheBarsWithoutWritingAndCancelLeavesEverythingAsLoaded)
{
    const std::vector<u8> loaded = Codes();
    const f32 severity = m_kSquad.GetRulesSeverity();
    const f32 coherence = m_kSquad.GetRulesCoherence();
    // Respect from none to strict, carelessness to loose.
    m_kScreen->MoveSlider(1, 3);
    m_kScreen->MoveSlider(2, 1);
    const u8 preview[4] = {0x42, 0x12, 0x12, 0x42};
    f32 expectedSeverity = 0.0f, expectedCoherence = 0.0f;
    ZrUserSquadData::EvaluateRuleCodes(preview, &expectedSeverity, &expectedCoherence);
    EXPECT_FLOAT_EQ(m_kScreen->GetShownSeverity(), expectedSeverity);
    EXPECT_FLOAT_EQ(m_kScreen->GetShownCoherence(), expectedCoherence);
    EXPECT_NE(expectedSeverity, severity) << "the preview differs from the stored rules";
    auto* bar = W<ZrGuiStatusIndicator>("severityBar");
    EXPECT_EQ(bar->GetValue(), bar->ValueForFraction(expectedSeverity));
    EXPECT_EQ(Codes(), loaded) << "the preview writes nothing";
    EXPECT_FLOAT_EQ(m_kSquad.GetRulesSeverity(), severity);
    EXPECT_FLOAT_EQ(m_kSquad.GetRulesCoherence(), coherence);

    Click("Cancel");
    EXPECT_EQ(Codes(), loaded);
    EXPECT_FLOAT_EQ(m_kSquad.GetRulesSeverity(), severity);
    EXPECT_FLOAT_EQ(m_kSquad.GetRulesCoherence(), coherence);
    EXPECT_EQ(m_kScreen->GetSliderLevel(1), 0u) << "the sliders are back at the stored levels";
    EXPECT_FLOAT_EQ(m_kScreen->GetShownSeverity(), severity);
    EXPECT_EQ(m_kScreen->GetCloseCount(), 1u);
}

TEST_F(TrainingGroundRulesTest, ConfirmWritesTheSlidersRulesAndTheSquadsEvaluationOnce)
{
    m_kScreen->MoveSlider(0, 1);
    m_kScreen->MoveSlider(3, 3);
    const f32 shown = m_kScreen->GetShownSeverity();
    Click("Confirm");
    // By kind: violence loose, lateness strict, carelessness normal, respect none.
    EXPECT_EQ(Codes(), (std::vector<u8>{0x12, 0x42, 0x22, 0x11}));
    f32 severity = 0.0f, coherence = 0.0f;
    ZrUserSquadData::EvaluateGroundRules(&severity, &coherence);
    EXPECT_FLOAT_EQ(m_kSquad.GetRulesSeverity(), severity);
    EXPECT_FLOAT_EQ(m_kSquad.GetRulesCoherence(), coherence);
    EXPECT_FLOAT_EQ(severity, shown) << "the preview showed what Confirm writes";
    EXPECT_EQ(m_kScreen->GetCloseCount(), 1u);
    EXPECT_FALSE(m_kScreen->IsOpenedFromDialogue());
}

TEST_F(TrainingGroundRulesTest, TheBarTextsAreWholePercentsRedFromOneOn)
{
    ASSERT_TRUE(ZrSettings::SetRgb("ZR_GUI_COLOUR_TRAINING_GROUND_RULES_RED", ZrSettings::RIGHTS_MASK,
                                   ZrColor(1.0f, 0.0f, 0.0f)));
    struct Row
    {
        f32 m_fValue;
        const char* m_pText;
        u32 m_uColour;
    };
    const Row rows[] = {{1.0f, "100%", 0xFF0000}, {0.999f, "99%", 0xFFFFFF}, {0.5f, "50%", 0xFFFFFF},
                        {0.0f, "0%", 0xFFFFFF},   {1.2f, "120%", 0xFF0000}};
    for (const Row& row : rows) {
        m_kScreen->ShowRuleBars(row.m_fValue, 0.25f);
        auto* text = W<ZrGuiLabel>("barText01");
        EXPECT_EQ(RulesUtf8(text->GetText()), row.m_pText) << row.m_fValue;
        u32 colour = 0;
        ASSERT_TRUE(text->GetGivenColor(&colour));
        EXPECT_EQ(colour, row.m_uColour) << row.m_fValue;
        EXPECT_EQ(RulesUtf8(W<ZrGuiLabel>("barText02")->GetText()), "25%");
    }
    ZrSettings::SetRgb("ZR_GUI_COLOUR_TRAINING_GROUND_RULES_RED", ZrSettings::RIGHTS_MASK, ZrColor(1.0f, 1.0f, 1.0f));
}

TEST_F(TrainingGroundRulesTest, ThePadsKeysMoveTheFocusedSliderWithinItsRangeSwitchPanelsAndConfirm)
{
    using K = R::RulesKeys;
    K left;
    left.m_bMenuLeft = true;
    K right;
    right.m_fAxisHorizontal = 0.8f;
    K down;
    down.m_bMenuDown = true;
    // Violence is strict: the right key does not pass the maximum.
    m_kScreen->HandleKeys(right);
    EXPECT_EQ(m_kScreen->GetSliderLevel(0), 3u);
    m_kScreen->HandleKeys(down);
    EXPECT_EQ(m_kScreen->GetFocusedSlider(), 1u);
    // Respect is at its minimum: the left key leaves it.
    m_kScreen->HandleKeys(left);
    EXPECT_EQ(m_kScreen->GetSliderLevel(1), 0u);
    m_kScreen->HandleKeys(right);
    m_kScreen->HandleKeys(right);
    EXPECT_EQ(m_kScreen->GetSliderLevel(1), 2u);
    const std::vector<u8> loaded = Codes();
    EXPECT_EQ(loaded[3], 0x11) << "moving writes nothing";

    K both;
    both.m_bPadR2 = both.m_bPadL2 = true;
    m_kScreen->HandleKeys(both);
    EXPECT_FALSE(m_kScreen->IsRulesPanelShown()) << "with both triggers the report stays";
    m_kScreen->HandleKeys(left);
    EXPECT_EQ(m_kScreen->GetSliderLevel(1), 2u) << "the sliders move only on the rules panel";
    K rules;
    rules.m_bPadR2 = true;
    m_kScreen->HandleKeys(rules);
    EXPECT_TRUE(m_kScreen->IsRulesPanelShown());

    K confirm;
    confirm.m_bPadA = true;
    m_kScreen->HandleKeys(confirm);
    EXPECT_EQ(Codes()[3], 0x22) << "the pad's confirm keeps the slider's change";
    EXPECT_EQ(m_kScreen->GetCloseCount(), 1u);
}

TEST_F(TrainingGroundRulesTest, ThePadsCancelAndTheForcedCloseLeaveTheRulesAsLoaded)
{
    for (const bool force : {false, true}) {
        const std::vector<u8> loaded = Codes();
        m_kScreen->MoveSlider(0, 0);
        R::RulesKeys keys;
        keys.m_bPadA = true; // cancel wins over confirm
        (force ? keys.m_bForceClose : keys.m_bPadB) = true;
        m_kScreen->HandleKeys(keys);
        EXPECT_EQ(Codes(), loaded) << force;
        EXPECT_EQ(m_kScreen->GetSliderLevel(0), 3u) << force;
    }
    EXPECT_EQ(m_kScreen->GetCloseCount(), 2u);
}

TEST_F(TrainingGroundRulesTest, TheTabsSwitchThePanelsOnlyWithoutThePad)
{
    Click("RightTabButton");
    EXPECT_FALSE(m_kScreen->IsRulesPanelShown());
    EXPECT_TRUE(W<ZrGuiPanel>("PunishmentReportPanel")->IsVisible());
    EXPECT_TRUE(m_kScreen->GetReport().IsDailyInfoShown()) << "the report opens on the daily view";
    Click("LeftTabButton");
    EXPECT_TRUE(m_kScreen->IsRulesPanelShown());

    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_MASK, ZrConstString8("JOYPAD")));
    m_kScreen->Bind(m_kRoot.Get());
    Click("RightTabButton");
    EXPECT_TRUE(m_kScreen->IsRulesPanelShown()) << "the pad's triggers switch the panels, not the tabs";
    m_kScreen->Unbind();
    EXPECT_EQ(W<ZrGuiButton>("Confirm")->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
    EXPECT_EQ(W<ZrGuiSlider>("sliderRule01")->GetValueHandlerCount(), 0u);
}

TEST_F(TrainingGroundRulesTest, ConfirmedRulesComeBackOnTheSlidersFromTheSavedDatabase)
{
    m_kScreen->MoveSlider(0, 1);
    m_kScreen->MoveSlider(1, 2);
    m_kScreen->OnConfirm();
    // The main database as the day's save writes it, read into a database of its own.
    std::vector<u8> image;
    ASSERT_TRUE(m_pData->GetMainDb()->SaveImage(
        [](const u8* bytes, u32 size, void* context) {
            auto* out = static_cast<std::vector<u8>*>(context);
            out->insert(out->end(), bytes, bytes + size);
            return true;
        },
        &image, "main"));
    m_kScreen->Unbind();
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    m_pData = ZrDataDatabase::Instance();
    ZrMemStream stream(image.data(), image.size());
    u32 version = 0;
    ASSERT_TRUE(m_pData->LoadMainDb(&stream, version) && m_pData->BindMainTables());
    ZrRefPtr<R> reopened(new R());
    reopened->Bind(m_kRoot.Get());
    reopened->LoadStoredRules();
    const u32 expected[4] = {1, 2, 2, 1};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(reopened->GetSliderLevel(i), expected[i]) << i;
    reopened->Unbind();
}
