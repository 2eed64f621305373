// ZrGuiWidgetHelpers tests over a loaded movie: typed lookups (class and depth), the indicator value's clamp, the
// focus target, the required lookups and the 518/514 listener switches as the movie sees them.
#include "screens/club/ZrGuiWidgetHelpers.h"

#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiCursorPositionHandler.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTextBalloon.h"
#include "gui/ZrGuiTooltipBar.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char* const HELPERS_MOVIE = R"(<movie width="640" height="360" fps="30">
  <node name="Win" kind="Window" x="10" y="10" w="300" h="200">
    <node name="Inner" kind="Panel" w="300" h="200">
      <node name="SubWin" kind="Window" w="100" h="100"/>
      <node name="Deep" kind="Button" x="120" w="60" h="30"/>
      <node name="DeepSpot" kind="CursorPositionHandler" x="200" y="20" w="1" h="1"/>
    </node>
  </node>
  <node name="Tip" kind="TooltipBar" x="10" y="300" w="300" h="30"/>
  <node name="Gauge" kind="StatusIndicator" x="330" y="10" w="200" h="20"/>
  <node name="Caption" kind="Label" x="330" y="40" w="200" h="20"/>
  <node name="Btn" kind="Button" x="330" y="80" w="100" h="30"/>
  <node name="Spot" kind="CursorPositionHandler" x="600" y="300" w="1" h="1"/>
</movie>)";
const char* const HELPERS_LAYOUT = R"(<object class="ZrGuiMovie" name="Helpers" swf="Flash\Gui\ZrGuiHelpers.swf">
  <object class="ZrGuiWindow" name="Win">
    <object class="ZrGuiPanel" name="Inner">
      <object class="ZrGuiWindow" name="SubWin"/>
      <object class="ZrGuiButton" name="Deep"/>
      <object class="ZrGuiCursorPositionHandler" name="DeepSpot"/>
    </object>
  </object>
  <object class="ZrGuiTooltipBar" name="Tip" skinType="TooltipBar"/>
  <object class="ZrGuiStatusIndicator" name="Gauge"/>
  <object class="ZrGuiLabel" name="Caption" text="ZR_TEST_HELPERS_SHOWN"/>
  <object class="ZrGuiButton" name="Btn"/>
  <object class="ZrGuiCursorPositionHandler" name="Spot"/>
</object>)";
ZR_SETTING_UCS2(s_kShown, "ZR_TEST_HELPERS_SHOWN", ZrSettings::CATEGORY_LOCALISED, u"Shown");

class HelpersInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\Helpers.xml")) != nullptr; }
};

void Nothing(void*, ZrGuiWidget*, i32) {}
void Other(void*, ZrGuiWidget*, i32) {}

class WidgetHelpersTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        WriteMovieAndLayout("ZrGuiHelpers", HELPERS_MOVIE, "Helpers", HELPERS_LAYOUT);
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kGui = new HelpersInterface();
        ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_pMovie = m_kGui->GetMovie(ZrLabel8("Helpers"));
        ASSERT_TRUE(m_pMovie);
    }
    void TearDown() override
    {
        ZrGuiManager::Get()->CloseInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kGui = nullptr;
        ZrGuiManager::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    ZrGuiWidget* Widget(const char* name) const
    {
        return ZrRttiKindCast<ZrGuiWidget>(m_pMovie->FindChildByName(ZrConstString8(name), true));
    }
    f64 Number(const char* node, u32 code)
    {
        const ZrFxNodeInfo info = Node(m_pMovie, node);
        const auto it = info.m_kProperties.find(code);
        return it != info.m_kProperties.end() && it->second.GetType() == ZrFxValue::TYPE_NUMBER
                   ? it->second.GetNumber()
                   : -1.0e9;
    }

    ZrRefPtr<HelpersInterface> m_kGui;
    ZrGuiMovie* m_pMovie = nullptr;
};
} // namespace

TEST_F(WidgetHelpersTest, TypedLookupsAnswerOnlyTheirClassAtTheDepthAsked)
{
    const ZrGuiObject* root = m_pMovie;
    const ZrGuiObject* win = Widget("Win");
    ASSERT_TRUE(win);
    const struct
    {
        const char* m_pCase;
        const ZrGuiObject* m_pFound;
        const char* m_pExpected; // null: nothing found
    } rows[] = {
        {"window by name", FindChildWindow(root, ZrConstString8("Win"), false), "Win"},
        {"a button is no window", FindChildWindow(root, ZrConstString8("Btn"), true), nullptr},
        {"grandchild, not recursive", FindChildWindow(win, ZrConstString8("SubWin"), false), nullptr},
        {"grandchild, recursive", FindChildWindow(win, ZrConstString8("SubWin"), true), "SubWin"},
        {"tooltip bar among the direct children", FindChildTooltipBar(root, ZrConstString8("Tip")), "Tip"},
        {"a window is no tooltip bar", FindChildTooltipBar(root, ZrConstString8("Win")), nullptr},
        {"position handler among the direct children", FindChildCursorPositionHandler(root, ZrConstString8("Spot")),
         "Spot"},
        {"a button is no position handler", FindChildCursorPositionHandler(root, ZrConstString8("Btn")), nullptr},
        {"position handler below a panel, direct children only",
         FindChildCursorPositionHandler(win, ZrConstString8("DeepSpot")), nullptr},
        {"a button is no drop-down", FindChildDropdownMenu(root, ZrConstString8("Btn"), true), nullptr},
        {"a panel is no button group", FindChildButtonGroup(root, ZrConstString8("Inner")), nullptr},
        {"a label is no text balloon", FindChildTextBalloon(root, ZrConstString8("Caption"), true), nullptr},
        {"first window, direct", FindFirstChildWindow(root, false), "Win"},
        {"first window below a panel, shallow", FindFirstChildWindow(win, false), nullptr},
        {"first window below a panel, deep", FindFirstChildWindow(win, true), "SubWin"},
    };
    for (const auto& row : rows) {
        if (!row.m_pExpected) {
            EXPECT_EQ(row.m_pFound, nullptr) << row.m_pCase;
            continue;
        }
        ASSERT_NE(row.m_pFound, nullptr) << row.m_pCase;
        EXPECT_STREQ(row.m_pFound->GetName().CStr(), row.m_pExpected) << row.m_pCase;
    }
    EXPECT_EQ(AsTooltipBar(Widget("Tip")), Widget("Tip"));
    EXPECT_EQ(AsTooltipBar(Widget("Btn")), nullptr);
    EXPECT_FALSE(IsTooltipBar(nullptr));
    EXPECT_TRUE(IsTooltipBar(Widget("Tip")));
}

TEST_F(WidgetHelpersTest, RequiredLookupsFailOnAMissingWidget)
{
    ZrGuiButton* button = nullptr;
    EXPECT_TRUE(FindRequiredButton(m_pMovie, ZrConstString8("Deep"), button));
    EXPECT_EQ(button, Widget("Deep"));
    EXPECT_FALSE(FindRequiredButton(m_pMovie, ZrConstString8("Caption"), button)) << "a label is no button";
    EXPECT_EQ(button, nullptr);
    ZrGuiLabel* label = nullptr;
    EXPECT_TRUE(FindRequiredLabel(m_pMovie, ZrConstString8("Caption"), label));
    ZrGuiCheckBox* box = nullptr;
    EXPECT_FALSE(FindRequiredCheckBox(m_pMovie, box)) << "no \"playStopCheckBox\" in the movie";
}

TEST_F(WidgetHelpersTest, TheIndicatorValueIsClampedToItsBoundsAndTheFocusTargetIsNamed)
{
    const struct
    {
        f32 m_fX;
        f64 m_fSent;
    } rows[] = {{1.5f, 40.0}, {-0.5f, -10.0}, {0.5f, 15.0}, {0.25f, 2.0}};
    for (const auto& row : rows) {
        SetIndicatorValue(Widget("Gauge"), -10, 40, row.m_fX);
        EXPECT_EQ(Number("Gauge", 263), row.m_fSent) << row.m_fX;
    }
    // The bounds are kept by the indicator and sent as 512 and 513.
    auto* gauge = ZrRttiKindCast<ZrGuiStatusIndicator>(Widget("Gauge"));
    ASSERT_TRUE(gauge);
    SetIndicatorMinimum(gauge, -10);
    SetIndicatorMaximum(gauge, 40);
    EXPECT_EQ(gauge->GetMinimum(), -10);
    EXPECT_EQ(gauge->GetMaximum(), 40);
    EXPECT_EQ(Number("Gauge", 512), -10.0);
    EXPECT_EQ(Number("Gauge", 513), 40.0);
    SetIndicatorMinimum(nullptr, 3);
    SetIndicatorMaximum(nullptr, 3);
    SetFocusTarget(ZrRttiKindCast<ZrGuiWindow>(Widget("Win")), ZrConstString8("Deep"));
    const ZrFxNodeInfo win = Node(m_pMovie, "Win");
    ASSERT_TRUE(win.m_kProperties.count(260));
    EXPECT_EQ(win.m_kProperties.at(260).GetString(), "Deep");
}

TEST_F(WidgetHelpersTest, AKeyWithoutItsTextLeavesTheLabelAsItWas)
{
    auto* label = ZrRttiKindCast<ZrGuiLabel>(Widget("Caption"));
    ASSERT_TRUE(label);
    ZrGuiManager::Get()->UpdateStep(0.04f);
    const std::string before = Node(m_pMovie, "Caption").m_strShownText;
    EXPECT_EQ(before, "Shown");
    SetLabelTextKey(label, ZrConstString8("ZR_TEST_HELPERS_NO_SUCH_TEXT"));
    ZrGuiManager::Get()->UpdateStep(0.04f);
    EXPECT_EQ(Node(m_pMovie, "Caption").m_strShownText, before);
}

TEST_F(WidgetHelpersTest, TheFirstHandlerSwitchesTheListenerOnAndTheLastSwitchesItOff)
{
    auto* button = ZrRttiKindCast<ZrGuiButton>(Widget("Btn"));
    ASSERT_TRUE(button);
    using Switch = void (*)(ZrGuiButton*, const ZrGuiHandler&, bool);
    const struct
    {
        Switch m_pSwitch;
        u32 m_uListener;
    } rows[] = {{&EnableEventHandler518, 518}, {&EnableEventHandler514, 514}};
    for (const auto& row : rows) {
        const auto listening = [&] { return Node(m_pMovie, "Btn").m_kListeners.count(row.m_uListener) != 0; };
        EXPECT_FALSE(listening()) << row.m_uListener;
        row.m_pSwitch(button, ZrGuiHandler{this, &Nothing}, true);
        EXPECT_TRUE(listening()) << row.m_uListener;
        row.m_pSwitch(button, ZrGuiHandler{this, &Other}, true);
        row.m_pSwitch(button, ZrGuiHandler{this, &Nothing}, false);
        EXPECT_TRUE(listening()) << "one handler is left for " << row.m_uListener;
        row.m_pSwitch(button, ZrGuiHandler{this, &Other}, false);
        EXPECT_FALSE(listening()) << row.m_uListener;
    }
}
