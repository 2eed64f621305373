// Status, tooltip and text widget tests: the indicator's range and value from fractions, its number refusals and
// saving; the tooltip bar's required attributes and its elements by position; a window takes its last bar; the
// balloon's key.
#include "gui/ZrGuiStatusIndicator.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiIcon.h"
#include "gui/ZrGuiTextBalloon.h"
#include "gui/ZrGuiTooltipBar.h"
#include "gui/ZrGuiWindow.h"
#include "tests/ZrGuiScriptedFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
class GuiStatusWidgetsTest : public ZrGuiScriptedFixture
{
protected:
    void SetUp() override
    {
        ZrGuiScriptedFixture::SetUp();
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"-")));
        WriteMovie("ZrGuiStatus", {Scripted("Gauge"), Scripted("Ranged"), Scripted("Bar"), Scripted("Right"),
                                   Scripted("Second"), Scripted("Untyped"), Scripted("Badge"), Scripted("Balloon"),
                                   Scripted("Said"), Scripted("Win"), Scripted("Bar1"), Scripted("Bar2")});
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrGuiScriptedFixture::TearDown();
    }
};
} // namespace

TEST_F(GuiStatusWidgetsTest, AnIndicatorRegistersItsRangeAndRoundsHalvesDown)
{
    m_kMovie = Load(Layout("ZrGuiStatus", R"(<object class="ZrGuiStatusIndicator" name="Gauge"/>
        <object class="ZrGuiStatusIndicator" name="Ranged" minimum="3"/>)"));
    ASSERT_TRUE(m_kMovie);
    EXPECT_EQ(Property("Gauge", ZrGuiStatusIndicator::PROPERTY_MAXIMUM), ZrFxValue::Number(10));
    EXPECT_EQ(Property("Gauge", ZrGuiStatusIndicator::PROPERTY_MINIMUM), ZrFxValue::Number(0));
    EXPECT_EQ(Property("Gauge", ZrGuiStatusIndicator::PROPERTY_515), ZrFxValue::Number(0));
    auto* gauge = Find<ZrGuiStatusIndicator>("Gauge");
    EXPECT_EQ(gauge->GetValue(), ZrGuiStatusIndicator::NO_VALUE);
    const struct
    {
        f32 m_fFraction;
        f64 m_dSent;
    } fractions[] = {{0.5f, 5}, {0.25f, 2}, {1.0f, 10}, {0.0f, 0}, {0.35f, 3}};
    for (const auto& f : fractions) {
        gauge->SetValueFraction(f.m_fFraction);
        EXPECT_EQ(Property("Gauge", ZrGuiStatusIndicator::PROPERTY_VALUE), ZrFxValue::Number(f.m_dSent))
            << f.m_fFraction;
        EXPECT_EQ(gauge->GetValue(), static_cast<i32>(f.m_dSent));
    }
    // From a minimum of 3: 3 + ceil(7 × 0.5 - 0.5) = 6.
    EXPECT_EQ(Property("Ranged", ZrGuiStatusIndicator::PROPERTY_MINIMUM), ZrFxValue::Number(3));
    Find<ZrGuiStatusIndicator>("Ranged")->SetValueFraction(0.5f);
    EXPECT_EQ(Property("Ranged", ZrGuiStatusIndicator::PROPERTY_VALUE), ZrFxValue::Number(6));
    // A wild fraction stays within 32 bits.
    gauge->SetValueFraction(1e30f);
    EXPECT_GT(gauge->GetValue(), 0);

    // 512 reaches the handlers; another code of the band is logged.
    struct Calls
    {
        u32 m_uCount = 0;
        static void On(void* self, ZrGuiWidget*, i32) { ++static_cast<Calls*>(self)->m_uCount; }
    } calls;
    gauge->AddStatusHandler(ZrGuiHandler{&calls, &Calls::On});
    Event(gauge, 512);
    EXPECT_EQ(calls.m_uCount, 1u);
    const char* unhandled = "ZrGuiStatusIndicator::OnEvent: Unhandled event id 0x00000201";
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, unhandled);
    Event(gauge, 513);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, unhandled), before + 1);
}

TEST_F(GuiStatusWidgetsTest, AFractionsValueRoundsHalvesDownAtEveryMagnitudeAndIsSentOnlyOnAChange)
{
    m_kMovie = Load(Layout("ZrGuiStatus", R"(<object class="ZrGuiStatusIndicator" name="Gauge"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* gauge = Find<ZrGuiStatusIndicator>("Gauge");
    // The rounding as written out: ceil(range × fraction - 0.5) within what 32 bits hold, 0 for no number.
    const auto reference = [gauge](f32 fraction) {
        const f32 range = static_cast<f32>(gauge->GetMaximum() - gauge->GetMinimum());
        const f32 scaled = std::ceil(range * fraction - 0.5f);
        const f32 bounded = std::isfinite(scaled) ? std::fmax(-2147483648.0f, std::fmin(scaled, 2147483520.0f)) : 0.0f;
        const i64 value = static_cast<i64>(gauge->GetMinimum()) + static_cast<i64>(bounded);
        return static_cast<i32>(std::clamp<i64>(value, INT32_MIN, INT32_MAX));
    };
    const struct
    {
        i32 m_iMinimum, m_iMaximum;
    } ranges[] = {{0, 10}, {0, 1000}, {-50, 50}, {-1000000000, 1000000000}, {7, 7}};
    const f32 fractions[] = {0.0f,  0.0005f, 0.0015f, 0.25f,  0.35f,         0.5f,      0.9995f,   1.0f,
                             -0.5f, -0.0004f, 1.5f,   1e30f, -1e30f, std::nanf(""), INFINITY, -INFINITY};
    for (const auto& range : ranges) {
        gauge->SetMinimum(range.m_iMinimum);
        gauge->SetMaximum(range.m_iMaximum);
        for (f32 fraction : fractions)
            EXPECT_EQ(gauge->ValueForFraction(fraction), reference(fraction))
                << range.m_iMinimum << ".." << range.m_iMaximum << " at " << fraction;
    }
    gauge->SetMinimum(0);
    gauge->SetMaximum(1000);
    EXPECT_TRUE(gauge->SetValueFractionOnChange(0.25f));
    EXPECT_EQ(Property("Gauge", ZrGuiStatusIndicator::PROPERTY_VALUE), ZrFxValue::Number(250));
    // A fraction that lands on the same thousandth is not sent again.
    EXPECT_FALSE(gauge->SetValueFractionOnChange(0.2502f));
    EXPECT_TRUE(gauge->SetValueFractionOnChange(0.2506f));
    EXPECT_EQ(Property("Gauge", ZrGuiStatusIndicator::PROPERTY_VALUE), ZrFxValue::Number(251));
    EXPECT_EQ(gauge->GetValue(), 251);
}

TEST_F(GuiStatusWidgetsTest, IndicatorNumbersMustFitInSigned32BitsAndSaveTogether)
{
    const struct
    {
        const char16_t* m_pName;
        const char* m_pValue;
        bool m_bTaken;
        i32 m_iMinimum, m_iMaximum;
    } cases[] = {
        {u"maximum", "4294967295", false, 0, 0}, {u"maximum", "-5", true, 0, -5},
        {u"minimum", "3", true, 3, 10},          {u"minimum", "x", false, 0, 0},
        {u"maximum", "2147483648", false, 0, 0}, {u"minimum", "-2147483648", true, -2147483647 - 1, 10},
    };
    for (const auto& c : cases) {
        ZrGuiStatusIndicator::Descriptor descriptor;
        EXPECT_EQ(LoadDescriptor(descriptor, {{c.m_pName, c.m_pValue}}), c.m_bTaken) << c.m_pValue;
        if (!c.m_bTaken)
            continue;
        EXPECT_EQ(descriptor.m_iMinimum, c.m_iMinimum);
        EXPECT_EQ(descriptor.m_iMaximum, c.m_iMaximum);
        EXPECT_TRUE(descriptor.m_bGiven);
    }
    ZrGuiStatusIndicator::Descriptor onlyMinimum;
    ASSERT_TRUE(LoadDescriptor(onlyMinimum, {{u"minimum", "3"}}));
    EXPECT_EQ(Saved(onlyMinimum, {u"maximum", u"minimum"}), "maximum=10 minimum=3");
    ZrGuiStatusIndicator::Descriptor none;
    ASSERT_TRUE(LoadDescriptor(none, {}));
    EXPECT_EQ(Saved(none, {u"maximum", u"minimum"}), "");
    const char* message =
        "ZrGuiStatusIndicator::Descriptor::StreamLoad() The 'maximum' attribute doesn't contain a valid number.";
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, message);
    EXPECT_FALSE(Load(Layout("ZrGuiStatus", R"(<object class="ZrGuiStatusIndicator" name="Gauge" maximum="4294967295"/>)")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, message), before + 1);
}

TEST_F(GuiStatusWidgetsTest, ATooltipBarAnnouncesItsElementsByPosition)
{
    m_kMovie = Load(Layout("ZrGuiStatus", R"(<object class="ZrGuiTooltipBar" name="Bar" skinType="Strip">
          <object class="ZrGuiWidget" name="Right" type="plain" rightmostType="edge"/>
          <object class="ZrGuiWidget" name="Second" rightmostType="edge"/>
          <object class="ZrGuiWidget" name="Untyped" type="plain"/>
          <object class="ZrGuiIcon" name="Badge" icon="star" text="ZR_TEST_BADGE"/>
        </object>)"));
    ASSERT_TRUE(m_kMovie);
    auto* bar = Find<ZrGuiTooltipBar>("Bar");
    EXPECT_EQ(bar->GetElementCount(), 4u);
    // The first child by its "rightmostType"; the second has only that and is skipped; the icon is built.
    EXPECT_EQ(TakeMethods("Bar"), (std::vector<std::string>{"258 [\"Right\", \"edge\", undefined]",
                                                            "258 [\"Untyped\", \"plain\", undefined]",
                                                            "256 [\"Badge\"]"}));
    EXPECT_NE(Find<ZrGuiIcon>("Badge")->GetIconButton(), nullptr);
    // A later registration announces nothing again.
    Reannounce(bar, u"Bar");
    EXPECT_TRUE(TakeMethods("Bar").empty());
}

TEST_F(GuiStatusWidgetsTest, TooltipBarsNeedATypeAndBothDefaultParts)
{
    const struct
    {
        const char* m_pAttributes;
        const char* m_pMessage;
    } cases[] = {
        {"", "ZrGuiTooltipBar Type not specified"},
        {R"(skinType="s" iconButton="b")",
         "ZrGuiTooltipBar default Icon button defined but the MultiIcon used by it wasn't"},
        {R"(skinType="s" icon="i")", "ZrGuiTooltipBar default Icon button not defined but the MultiIcon used by it was"},
    };
    for (const auto& c : cases) {
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(Layout("ZrGuiStatus", std::string(R"(<object class="ZrGuiTooltipBar" name="Bar" )") +
                                                    c.m_pAttributes + "/>")))
            << c.m_pAttributes;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
    ZrGuiTooltipBar::Descriptor both;
    ASSERT_TRUE(LoadDescriptor(both, {{u"skinType", "s"}, {u"iconButton", "b"}, {u"icon", "i"}}));
    EXPECT_EQ(Saved(both, {u"skinType", u"iconButton", u"icon"}), "skinType=s iconButton=b icon=i");
}

TEST_F(GuiStatusWidgetsTest, AWindowWithTwoTooltipBarsUsesTheSecond)
{
    m_kMovie = Load(Layout("ZrGuiStatus", R"(<object class="ZrGuiWindow" name="Win">
          <object class="ZrGuiTooltipBar" name="Bar1" skinType="s" type="one"/>
          <object class="ZrGuiTooltipBar" name="Bar2" skinType="s" type="two"/>
        </object>)"));
    ASSERT_TRUE(m_kMovie);
    ZrGuiWindow* window = Find<ZrGuiWindow>("Win");
    ASSERT_NE(window->GetTooltipBar(), nullptr);
    EXPECT_EQ(window->GetTooltipBar(), Find<ZrGuiTooltipBar>("Bar2"));
    EXPECT_EQ(TakeMethods("Bar2"), (std::vector<std::string>{"259 [\"Win\"]"}));
    EXPECT_TRUE(TakeMethods("Bar1").empty());
}

TEST_F(GuiStatusWidgetsTest, ABalloonShowsItsKeysTextOrTheEmptyKeys)
{
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_SAID", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Hello")));
    m_kMovie = Load(Layout("ZrGuiStatus", R"(<object class="ZrGuiTextBalloon" name="Balloon"/>
        <object class="ZrGuiTextBalloon" name="Said" text="ZR_TEST_SAID"/>)"));
    ASSERT_TRUE(m_kMovie);
    EXPECT_STREQ(Find<ZrGuiTextBalloon>("Balloon")->GetTextKey().CStr(), "ZR_GUI_EMPTY");
    EXPECT_EQ(Property("Balloon", ZrGuiTextBalloon::PROPERTY_BALLOON_TEXT), ZrFxValue::String("-"));
    EXPECT_EQ(Property("Said", ZrGuiTextBalloon::PROPERTY_BALLOON_TEXT), ZrFxValue::String("Hello"));
    // A key without text sends nothing and is kept.
    auto* said = Find<ZrGuiTextBalloon>("Said");
    said->SetTextId(ZrConstString8("ZR_TEST_NO_SUCH_TEXT"));
    EXPECT_STREQ(said->GetTextKey().CStr(), "ZR_TEST_NO_SUCH_TEXT");
    EXPECT_EQ(Property("Said", ZrGuiTextBalloon::PROPERTY_BALLOON_TEXT), ZrFxValue::String("Hello"));
    ZrGuiTextBalloon::Descriptor saved;
    ASSERT_TRUE(LoadDescriptor(saved, {{u"text", "ZR_TEST_SAID"}}));
    EXPECT_EQ(Saved(saved, {u"text"}), "text=ZR_TEST_SAID");
}
