// Icon, status-icon and time-control button tests: the icon button's required attributes, its icon child and the
// frames by its frames per icon, the scroll settings; the default fill time; the time-control button's text, its own
// roll-over sound and its events.
#include "gui/ZrGuiIconButton.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiTimeControlButton.h"
#include "tests/ZrGuiScriptedFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_aPlayed;
void RecordPlayed(const ZrStringBase8& name)
{
    s_aPlayed.push_back(ZrString8(name).CStr());
}

class GuiIconButtonTest : public ZrGuiScriptedFixture
{
protected:
    void SetUp() override
    {
        ZrGuiScriptedFixture::SetUp();
        WriteMovie("ZrGuiIconButtons", {Scripted("Go"), Scripted("Roll"), Scripted("Fill"), Scripted("Timed"),
                                        Scripted("Clock"), Scripted("Plain")});
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_CURSOR_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_over"));
        ASSERT_TRUE(ZrSettings::SetStringValue("ZR_TEST_TICK", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_tick")));
        ZrGuiObject::SetSoundPlayer(&RecordPlayed);
        s_aPlayed.clear();
    }
    void TearDown() override
    {
        ZrGuiObject::SetSoundPlayer(nullptr);
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_CURSOR_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
        ZrGuiScriptedFixture::TearDown();
    }
};
} // namespace

TEST_F(GuiIconButtonTest, AnIconButtonNeedsItsIconAndAScrollItsDelayAndDrift)
{
    const struct
    {
        const char* m_pAttributes;
        const char* m_pMessage; // null: loads
    } cases[] = {
        {"", "ZrGuiIconButton icon tag not specified for Go"},
        {R"(icon="Star" scroll="true" drift="4")", "ZrGuiIconButton automatic scroll specified but missing delay"},
        {R"(icon="Star" scroll="true" delay="500")", "ZrGuiIconButton automatic scroll specified but missing drif"},
        {R"(icon="Star" delay="-1")",
         "ZrGuiIconButton::Descriptor::StreamLoad() Value '-1' is not valid for attribute 'delay'"},
        {R"(icon="Star" drift="fast")",
         "ZrGuiIconButton::Descriptor::StreamLoad() Value 'fast' is not valid for attribute 'drift'"},
        {R"(icon="Star" scroll="yes")", nullptr},
    };
    for (const auto& c : cases) {
        const std::string layout =
            Layout("ZrGuiIconButtons", std::string(R"(<object class="ZrGuiIconButton" name="Go" )") + c.m_pAttributes + "/>");
        if (!c.m_pMessage) {
            m_kMovie = Load(layout);
            ASSERT_TRUE(m_kMovie) << c.m_pAttributes;
            EXPECT_FALSE(Find<ZrGuiIconButton>("Go")->IsAutomaticScroll());
            continue;
        }
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(layout)) << c.m_pAttributes;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
}

TEST_F(GuiIconButtonTest, TheIconChildShowsFramesAndTheScrollSettingsGoToTheNode)
{
    m_kMovie = Load(Layout("ZrGuiIconButtons", R"(<object class="ZrGuiIconButton" name="Go" icon="Star"/>
        <object class="ZrGuiIconButton" name="Roll" icon="Ticker" scroll="true" delay="500" drift="12.5"
                maxWidth="80" framesPerIcon="3" startingIcon="2" automaticResize="true"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* go = Find<ZrGuiIconButton>("Go");
    ASSERT_NE(go->GetIconChild(), nullptr);
    EXPECT_STREQ(go->GetIconChild()->GetName().CStr(), "GoIcon");
    EXPECT_EQ(TakeMethods("Go"), (std::vector<std::string>{"768 [\"GoIcon\", \"Star\", 0, 0, 0]"}));
    EXPECT_EQ(Property("Go", ZrGuiIconButton::PROPERTY_AUTOMATIC_SCROLL), ZrFxValue::Bool(false));
    EXPECT_EQ(Property("Go", ZrGuiIconButton::PROPERTY_AUTOMATIC_RESIZE), ZrFxValue());
    // The default frames per icon: icon 3 is frame 30.
    EXPECT_EQ(go->GetFramesPerIcon(), 10u);
    go->SetIconIndex(3);
    EXPECT_EQ(go->GetIconIndex(), 3u);
    EXPECT_EQ(go->GetIconChild()->GetCurrentIcon(), 3);

    auto* roll = Find<ZrGuiIconButton>("Roll");
    EXPECT_EQ(TakeMethods("Roll"), (std::vector<std::string>{"768 [\"RollIcon\", \"Ticker\", 80, 500, 12.5]"}));
    EXPECT_EQ(roll->GetIconIndex(), 2u);
    EXPECT_EQ(Property("Roll", ZrGuiIconButton::PROPERTY_AUTOMATIC_SCROLL), ZrFxValue::Bool(true));
    EXPECT_EQ(Property("Roll", ZrGuiIconButton::PROPERTY_AUTOMATIC_RESIZE), ZrFxValue::Bool(true));
    // Registered again: only the two properties, no second child.
    roll->SetFlashPropertyBool(ZrGuiIconButton::PROPERTY_AUTOMATIC_SCROLL, false);
    Reannounce(roll, u"Roll");
    EXPECT_EQ(roll->GetChildCount(), 1u);
    EXPECT_TRUE(TakeMethods("Roll").empty());
    EXPECT_EQ(Property("Roll", ZrGuiIconButton::PROPERTY_AUTOMATIC_SCROLL), ZrFxValue::Bool(true));

    ZrGuiIconButton::Descriptor saved;
    ASSERT_TRUE(LoadDescriptor(saved, {{u"icon", "Ticker"}, {u"scroll", "true"}, {u"delay", "5"}, {u"drift", "2"}}));
    EXPECT_EQ(Saved(saved, {u"icon", u"delay", u"drift", u"scroll"}), "icon=Ticker delay=5 drift=2.00000 scroll=true");
}

TEST_F(GuiIconButtonTest, AStatusIconButtonFillsInItsFillTime)
{
    m_kMovie = Load(Layout("ZrGuiIconButtons", R"(<object class="ZrGuiStatusIconButton" name="Fill" icon="Bar"/>
        <object class="ZrGuiStatusIconButton" name="Timed" icon="Bar" fillTime="250"/>)"));
    ASSERT_TRUE(m_kMovie);
    EXPECT_EQ(Property("Fill", ZrGuiStatusIconButton::PROPERTY_FILL_TIME), ZrFxValue::Number(1000));
    EXPECT_EQ(Property("Timed", ZrGuiStatusIconButton::PROPERTY_FILL_TIME), ZrFxValue::Number(250));
    const char* message = "ZrGuiIconButton::Descriptor::StreamLoad() Value 'soon' is not valid for attribute 'fillTime'";
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, message);
    EXPECT_FALSE(Load(Layout("ZrGuiIconButtons", R"(<object class="ZrGuiStatusIconButton" name="Fill" icon="Bar" fillTime="soon"/>)")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, message), before + 1);
}

TEST_F(GuiIconButtonTest, ATimeControlButtonSendsItsTextAndPlaysItsOwnSounds)
{
    m_kMovie = Load(Layout("ZrGuiIconButtons", R"(<object class="ZrGuiTimeControlButton" name="Clock" text="ZR_TEST_FAST" overSound="ZR_TEST_TICK"/>
        <object class="ZrGuiTimeControlButton" name="Plain"/>)"));
    ASSERT_TRUE(m_kMovie);
    EXPECT_EQ(Property("Clock", ZrGuiTimeControlButton::PROPERTY_TEXT), ZrFxValue::String("ZR_TEST_FAST"));
    EXPECT_EQ(Property("Plain", ZrGuiTimeControlButton::PROPERTY_TEXT), ZrFxValue::String("ZR_GUI_EMPTY"));
    // 516 always; the others only with handlers.
    EXPECT_TRUE(Listens("Plain", 516));
    EXPECT_FALSE(Listens("Plain", 512));
    EXPECT_FALSE(Listens("Plain", 517));
    auto* clock = Find<ZrGuiTimeControlButton>("Clock");
    auto* plain = Find<ZrGuiTimeControlButton>("Plain");
    struct TimeCalls
    {
        std::vector<std::string> m_aCalls;
        static void On(void* self, ZrGuiWidget* widget, i32 value)
        {
            static_cast<TimeCalls*>(self)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                          std::to_string(value));
        }
    } calls;
    for (u32 code = 512; code <= 519; ++code)
        clock->AddTimeHandler(code, ZrGuiHandler{&calls, &TimeCalls::On});
    Reannounce(clock, u"Clock");
    EXPECT_TRUE(Listens("Clock", 512));
    EXPECT_TRUE(Listens("Clock", 519));
    Event(clock, 517);
    Event(plain, 517);
    EXPECT_EQ(s_aPlayed, (std::vector<std::string>{"ui_tick", "ui_over"}));
    Event(clock, 513, {Text(u"over")});
    Event(clock, 514, {Num(3.7f)});
    Event(clock, 516, {Text(u"no number")});
    Event(clock, 512, {ZrFlashValue()});
    EXPECT_EQ(calls.m_aCalls, (std::vector<std::string>{"Clock 0", "Clock 1", "Clock 3", "Clock 0", "Clock 0"}));
    const char* unhandled = "ZrGuiTimeControlButton::OnEvent: Unhandled event id 0x00000208";
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, unhandled);
    Event(clock, 520);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, unhandled), before + 1);
}
