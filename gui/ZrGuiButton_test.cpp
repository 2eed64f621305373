// Button family tests: layouts of buttons, radio buttons and groups load, register and talk to their nodes (texts,
// groups, default selections, listeners), node events reach the handler lists and sets (game-input masks, sounds,
// missing arguments), the frame-label tables, and the handler containers' masks.
#include "gui/ZrGuiButton.h"

#include "app/ZrGameInputState.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const BUTTON_MOVIE = R"(<movie width="1024" height="576" fps="30">
  <style name="B" fill="#202020"/>
  <node name="Ok" kind="Button" x="10" y="10" w="100" h="40" style="B"/>
  <node name="Loud" kind="Button" x="120" y="10" w="100" h="40" style="B"/>
  <node name="Plain" kind="RadioButton" x="10" y="60" w="100" h="40" style="B"/>
  <node name="Missing" kind="ButtonGroup" x="0" y="200" w="1024" h="60">
    <node name="First" kind="Button" x="10" w="100" h="40" style="B"/>
    <node name="Second" kind="Button" x="120" w="100" h="40" style="B"/>
  </node>
  <node name="Twice" kind="ButtonGroup" x="0" y="300" w="1024" h="60">
    <node name="Lead" kind="Button" x="10" w="100" h="40" style="B"/>
    <node name="Same" kind="Button" x="120" w="100" h="40" style="B"/>
    <node name="Inner" kind="Panel" x="300" w="200" h="60">
      <node name="Deep" kind="Button" w="100" h="40" style="B"/>
    </node>
  </node>
</movie>)";
// "Same" twice in "Twice": the first of them is the default; "Deep" is a grandchild of the group.
const char* const BUTTON_LAYOUT = R"(<object class="ZrGuiMovie" name="Buttons" swf="Flash\Gui\ZrGuiButtons.swf">
  <object class="ZrGuiButton" name="Ok" forcedCase="upper" selectable="true"/>
  <object class="ZrGuiButton" name="Loud" text="ZR_TEST_LOUD" clickSound="ZR_TEST_CLICK_SOUND"
          overSound="ZR_TEST_OVER_SOUND"/>
  <object class="ZrGuiRadioButton" name="Plain" group="Tone"/>
  <object class="ZrGuiButtonGroup" name="Missing" selected="Nobody">
    <object class="ZrGuiButton" name="First"/>
    <object class="ZrGuiButton" name="Second"/>
  </object>
  <object class="ZrGuiButtonGroup" name="Twice" selected="Same">
    <object class="ZrGuiButton" name="Lead"/>
    <object class="ZrGuiButton" name="Same"/>
    <object class="ZrGuiButton" name="Same"/>
    <object class="ZrGuiWidget" name="Inner">
      <object class="ZrGuiButton" name="Deep"/>
    </object>
  </object>
</object>)";

std::vector<std::string> s_aSounds;
void RecordSound(const ZrStringBase8& name)
{
    s_aSounds.push_back(ZrString8(name).CStr());
}

// Records each call: the value and the widget's name.
struct Recorder
{
    std::vector<std::string> m_aCalls;
    static void OnCall(void* object, ZrGuiWidget* widget, i32 value)
    {
        static_cast<Recorder*>(object)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                           std::to_string(value));
    }
    static void OnOther(void* object, ZrGuiWidget* widget, i32 value) { OnCall(object, widget, value + 1000); }
    static void OnChoice(void* object, ZrGuiButtonGroup*, ZrGuiButton* button)
    {
        static_cast<Recorder*>(object)->m_aCalls.push_back(button ? button->GetName().CStr() : "null");
    }
    ZrGuiHandler Handler() { return ZrGuiHandler{this, &OnCall}; }
};

ZrFlashValue FxNum(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

ZrFlashValue FxText(const char16_t* t)
{
    ZrFlashValue v;
    v.SetString(ZrConstString16(t));
    return v;
}

class GuiButtonTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        s_aSounds.clear();
        ZrGuiObject::SetSoundPlayer(&RecordSound);
        ZrSettings::SetStringValue("ZR_TEST_CLICK_SOUND", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_loud_click"));
        ZrSettings::SetStringValue("ZR_TEST_OVER_SOUND", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_loud_over"));
        WriteMovieAndLayout("ZrGuiButtons", BUTTON_MOVIE, "Buttons", BUTTON_LAYOUT);
        m_kInterface = new ZrGui2dInterface();
        m_kMovie = m_kInterface->LoadGuiFile(ZrPath(u"Flash\\Gui\\Buttons.xml"));
        ASSERT_TRUE(m_kMovie);
    }
    void TearDown() override
    {
        ZrGuiObject::SetSoundPlayer(nullptr);
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrGameInputState::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    template <class T>
    T* Find(const char* name)
    {
        T* found = ZrRttiKindCast<T>(m_kMovie->FindChildByName(ZrConstString8(name), true));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Event(ZrGuiObject* object, std::vector<ZrFlashValue> args)
    {
        args.insert(args.begin(), FxNum(static_cast<f32>(object->GetPrimaryGuiId())));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), args.data(), static_cast<u32>(args.size()));
    }
    ZrFxValue Property(const char* path, u32 code)
    {
        ZrFxNodeInfo info = Node(m_kMovie.Get(), path);
        auto found = info.m_kProperties.find(code);
        return found == info.m_kProperties.end() ? ZrFxValue() : found->second;
    }

    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
};
} // namespace

TEST_F(GuiButtonTest, TheClassesHaveTheirIndicesAndOneDescriptorByNameAndById)
{
    const struct
    {
        const char* m_pName;
        const ZrRttiGenericClass* m_pClass;
        u32 m_uTypeId;
    } classes[] = {
        {"ZrGuiButton", ZrGuiButton::GetStaticRtti(), 0x06000600},
        {"ZrGuiSelectableWidget", ZrGuiSelectableWidget::GetStaticRtti(), 0x06002200},
        {"ZrGuiButtonGroup", ZrGuiButtonGroup::GetStaticRtti(), 0x06003E00},
        {"ZrGuiRadioButton", ZrGuiRadioButton::GetStaticRtti(), 0x06004400},
        {"ZrGuiMovie", ZrGuiMovie::GetStaticRtti(), 0x06000500},
    };
    for (const auto& c : classes) {
        EXPECT_EQ(ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(c.m_pName)), c.m_pClass) << c.m_pName;
        EXPECT_EQ(c.m_pClass->GetTypeId(), c.m_uTypeId) << c.m_pName;
        EXPECT_EQ(ZrRttiClass::AsClass(ZrRttiManager::GetRttiById(c.m_uTypeId)), c.m_pClass) << c.m_pName;
    }
}

TEST_F(GuiButtonTest, RegistrationSendsTextsCaseGroupsAndDefaultSelections)
{
    // No "text": the key of the empty text, sent at every registration.
    EXPECT_EQ(Property("Ok", ZrGuiButton::PROPERTY_CAPTION), ZrFxValue::String("ZR_GUI_EMPTY"));
    EXPECT_EQ(Property("Ok", ZrGuiButton::PROPERTY_FORCED_CASE), ZrFxValue::String("upper"));
    EXPECT_EQ(Property("Ok", ZrGuiSelectableWidget::PROPERTY_SELECTABLE), ZrFxValue::Bool(true));
    EXPECT_EQ(Property("Loud", ZrGuiButton::PROPERTY_CAPTION), ZrFxValue::String("ZR_TEST_LOUD"));
    ZrGuiButton* ok = Find<ZrGuiButton>("Ok");
    ok->SetFlashPropertyString8(ZrGuiButton::PROPERTY_CAPTION, ZrConstString8("changed"));
    // Announced again under the same id (it becomes the secondary one, which addresses the same node).
    ZrFlashValue again[] = {FxNum(static_cast<f32>(ok->GetPrimaryGuiId())), FxNum(0), FxText(u"Ok"), FxText(u"")};
    m_kMovie->DispatchCall(ZrConstString16(u"0"), again, 4);
    EXPECT_EQ(Property("Ok", ZrGuiButton::PROPERTY_CAPTION), ZrFxValue::String("ZR_GUI_EMPTY"));
    // A radio button without "selected" sends false, with its group.
    EXPECT_EQ(Property("Plain", ZrGuiRadioButton::PROPERTY_SELECTED), ZrFxValue::Bool(false));
    EXPECT_EQ(Property("Plain", ZrGuiRadioButton::PROPERTY_GROUP), ZrFxValue::String("Tone"));
    EXPECT_EQ(Property("Plain", ZrGuiRadioButton::PROPERTY_CAPTION), ZrFxValue::String("ZR_GUI_EMPTY"));
    // A default naming no child selects the first; of several of its name the first is chosen.
    const struct
    {
        const char* m_pPath;
        bool m_bSelected;
    } selections[] = {{"Missing.First", true}, {"Missing.Second", false}, {"Twice.Lead", false},
                      {"Twice.Same", true}};
    for (const auto& s : selections)
        EXPECT_EQ(Property(s.m_pPath, ZrGuiButton::PROPERTY_SELECTED) == ZrFxValue::Bool(true), s.m_bSelected)
            << s.m_pPath;
    EXPECT_EQ(Property("Missing.First", ZrGuiButton::PROPERTY_GROUP_NAME), ZrFxValue::String("Missing"));
    EXPECT_EQ(Property("Missing.First", ZrGuiButton::PROPERTY_GROUP), ZrFxValue::String("Missing"));
    // The second "Same" object found no node of its own: the movie registers one object per name.
    ZrGuiButtonGroup* twice = Find<ZrGuiButtonGroup>("Twice");
    EXPECT_EQ(twice->GetChildCount(), 4u);
}

TEST_F(GuiButtonTest, EventsReachTheirContainersAndTheLayoutsSoundsPlay)
{
    ZrGuiButton* loud = Find<ZrGuiButton>("Loud");
    Recorder recorder;
    for (u32 code = ZrGuiButton::EVENT_SELECTED; code <= ZrGuiButton::EVENT_519; ++code)
        loud->AddButtonHandler(code, ZrGuiHandler{&recorder, &Recorder::OnCall});
    const struct
    {
        std::vector<ZrFlashValue> m_aArgs;
        const char* m_pExpected;
    } cases[] = {
        {{FxNum(512), ZrFlashValue()}, "Loud 0"},         // no boolean: false
        {{FxNum(513), FxText(u"kb_release")}, "Loud 3"},     // keyboard labels are the same states
        {{FxNum(513), FxText(u"OVER")}, "Loud 0"},           // labels compare exactly
        {{FxNum(514), FxNum(1.9f)}, "Loud 1"},            // truncated
        {{FxNum(515), FxText(u"x")}, "Loud 0"},              // mended: no number reads 0
        {{FxNum(516), FxNum(-2.5f)}, "Loud -2"},
        {{FxNum(517)}, "Loud 0"},
        {{FxNum(518), FxNum(7)}, "Loud 0"},               // mended: the second argument is missing
        {{FxNum(518), FxNum(7), FxNum(9)}, "Loud 9"},
        {{FxNum(519)}, "Loud 0"},
    };
    for (const auto& c : cases) {
        recorder.m_aCalls.clear();
        Event(loud, c.m_aArgs);
        ASSERT_EQ(recorder.m_aCalls.size(), 1u) << c.m_pExpected;
        EXPECT_EQ(recorder.m_aCalls[0], c.m_pExpected);
    }
    // 516 played the layout's click sound and 517 its roll-over sound, in that order.
    EXPECT_EQ(s_aSounds, (std::vector<std::string>{"ui_loud_click", "ui_loud_over"}));
    EXPECT_STREQ(loud->GetEventSound(ZrGuiObject::SOUND_SLOT_CLICK).CStr(), "ui_loud_click");
    // Unhandled codes of the band are logged; the base band passes without.
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "ZrGuiButton::OnEvent: Unhandled event id 0x00000220");
    Event(loud, {FxNum(0x220)});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "ZrGuiButton::OnEvent: Unhandled event id 0x00000220"), before + 1);
    // Radio buttons: 512 without a boolean counts as selected.
    ZrGuiRadioButton* plain = Find<ZrGuiRadioButton>("Plain");
    plain->AddButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrGuiHandler{&recorder, &Recorder::OnCall});
    recorder.m_aCalls.clear();
    Event(plain, {FxNum(512), FxNum(0)});
    EXPECT_EQ(recorder.m_aCalls, (std::vector<std::string>{"Plain 1"}));
}

TEST_F(GuiButtonTest, ClickHandlersFollowTheGameInputMask)
{
    ZrGuiButton* ok = Find<ZrGuiButton>("Ok");
    Recorder recorder;
    ok->EnableEventHandler(recorder.Handler(), true);
    EXPECT_EQ(ok->GetHandlers().GetMask(ZrGuiButton::EVENT_CLICK, recorder.Handler()), 959u);
    ASSERT_TRUE(ZrGameInputState::Create());
    Event(ok, {FxNum(516), FxNum(0)});
    EXPECT_EQ(recorder.m_aCalls.size(), 1u) << "mask 1 while nothing is pushed";
    ZrGameInputState::Layer* layer = ZrGameInputState::Instance()->PushLayer(0x40);
    Event(ok, {FxNum(516), FxNum(0)});
    EXPECT_EQ(recorder.m_aCalls.size(), 1u) << "959 has no bit 0x40";
    ZrGameInputState::Instance()->RemoveLayer(layer);
    // Disabling clears only the bits 959; the entry and the listener go with the last bit.
    ZrGuiHandler all{&recorder, &Recorder::OnOther};
    ok->AddEventHandler(all, 0xFFFFFFFFu);
    ok->EnableEventHandler(all, false);
    EXPECT_EQ(ok->GetHandlers().GetMask(ZrGuiButton::EVENT_CLICK, all), 0xFFFFFC40u);
    ok->EnableEventHandler(recorder.Handler(), false);
    EXPECT_EQ(ok->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);
    EXPECT_EQ(Node(m_kMovie.Get(), "Ok").m_strState, "up");
    ok->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, all);
    EXPECT_EQ(ok->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}

TEST_F(GuiButtonTest, GroupsReportTheirDirectChildrenAndWindowNamesGoOnce)
{
    ZrGuiButtonGroup* twice = Find<ZrGuiButtonGroup>("Twice");
    Recorder recorder;
    twice->AddChoiceHandler(ZrGuiGroupHandler{&recorder, &Recorder::OnChoice});
    Event(twice, {FxNum(256), FxNum(static_cast<f32>(Find<ZrGuiButton>("Lead")->GetPrimaryGuiId()))});
    Event(twice, {FxNum(256), FxNum(static_cast<f32>(Find<ZrGuiButton>("Deep")->GetPrimaryGuiId()))});
    Event(twice, {FxNum(256)});
    EXPECT_EQ(recorder.m_aCalls, (std::vector<std::string>{"Lead", "null", "null"}));
    // The group passes the window name to its buttons; each keeps its first.
    ZrGuiButton* lead = Find<ZrGuiButton>("Lead");
    twice->SetWindowName(ZrConstString8("Options"));
    lead->SetWindowName(ZrConstString8("Other"));
    EXPECT_STREQ(lead->GetWindowName().CStr(), "Options");
    EXPECT_EQ(Node(m_kMovie.Get(), "Twice.Lead").m_strWindow, "Options");
    // Hiding the group hides its children without changing their own flags.
    twice->SetVisible(false);
    EXPECT_FALSE(Node(m_kMovie.Get(), "Twice.Lead").m_bVisible);
    EXPECT_TRUE(lead->IsVisible());
    twice->SetVisible(true);
    EXPECT_TRUE(Node(m_kMovie.Get(), "Twice.Lead").m_bVisible);
}

TEST(GuiButtonLabelTest, FrameLabelsAndStates)
{
    const struct
    {
        const char16_t* m_pLabel;
        u32 m_uButton, m_uRadio;
    } labels[] = {
        {u"up", 0, 0},      {u"over", 1, 1},       {u"down", 2, 2},      {u"kb_down", 2, 2},
        {u"release", 3, 3}, {u"kb_release", 3, 3}, {u"out", 4, 4},       {u"disabled", 5, 5},
        {u"selecting", 6, 6}, {u"kb_selecting", 6, 6}, {u"unselected", 0, 0}, {u"selected_up", 0, 0},
        {u"Up", 0, 0},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(ZrGuiButton::FrameLabelToState(ZrConstString16(l.m_pLabel)), l.m_uButton);
        EXPECT_EQ(ZrGuiRadioButton::FrameLabelToState(ZrConstString16(l.m_pLabel)), l.m_uRadio);
    }
    EXPECT_EQ(ZrString16(ZrGuiButton::StateToFrameLabel(7)), ZrString16(u"unselected"));
    EXPECT_EQ(ZrString16(ZrGuiRadioButton::StateToFrameLabel(7)), ZrString16(u"selected_up"));
    EXPECT_EQ(ZrString16(ZrGuiButton::StateToFrameLabel(99)), ZrString16(u"up"));
    EXPECT_FLOAT_EQ(ColorToNumber(ZrColor(1.0f, 0.5f, 0.0f)), static_cast<f32>(0xFF7F00));
}
