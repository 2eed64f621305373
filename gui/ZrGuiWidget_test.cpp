// ZrGuiWidget base tests through a real movie: the event lists' listeners and calls, the pointer sets under the
// game-input mask, the roll-over sound, hints shown and removed (only by the widget that showed one), focus, and the
// properties sent before the node registered, which wait for it.
#include "gui/ZrGuiWidget.h"

#include "app/ZrGameInputState.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
const char* const BASE_MOVIE = R"(<movie width="1024" height="576" fps="30">
  <style name="G" fill="#808080"/>
  <node name="Tip" kind="Widget" w="100" h="100" style="G"/>
  <node name="Keyed" kind="Widget" x="100" w="100" h="100" style="G"/>
  <node name="Bare" kind="Widget" x="200" w="100" h="100" style="G"/>
  <node name="Field" kind="TextInput" x="300" w="100" h="100" style="G"/>
</movie>)";
const char* const BASE_LAYOUT = R"(<object class="ZrGuiMovie" swf="Flash\Gui\ZrGuiBase.swf">
  <object class="ZrGuiWidget" name="Tip"/>
  <object class="ZrGuiWidget" name="Keyed" hint="ZR_TEST_HINT"/>
  <object class="ZrGuiWidget" name="Bare"/>
  <object class="ZrGuiWidget" name="Field"/>
</object>)";

struct Seen
{
    std::vector<std::string> m_aCalls;
    std::vector<std::string> m_aHints;
    std::vector<std::string> m_aSounds;
    static void OnWidget(void* object, ZrGuiWidget* widget, i32 value)
    {
        static_cast<Seen*>(object)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                       std::to_string(value));
    }
    static void OnOther(void* object, ZrGuiWidget* widget, i32) { OnWidget(object, widget, 99); }
    static void OnShow(void* object, const ZrEventMessage& message)
    {
        const ZrGuiHintText* hint = static_cast<const ZrGuiHintText*>(message.GetData());
        ZrString8 text;
        text.FromString16(hint->m_strText);
        static_cast<Seen*>(object)->m_aHints.push_back(std::string("show ") + text.CStr() + " " +
                                                       std::to_string(message.GetPriority()) + " " +
                                                       std::to_string(hint->m_kPosition.m_fX));
    }
    static void OnRemove(void* object, const ZrEventMessage&) { static_cast<Seen*>(object)->m_aHints.push_back("remove"); }
};
Seen* s_pSeen = nullptr;

// A subscriber whose members are the handlers.
struct BoundSubscriber
{
    std::vector<std::string> m_aCalls;
    void OnWidget(ZrGuiWidget* widget, i32 value)
    {
        m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " + std::to_string(value));
    }
    void OnAny() { m_aCalls.push_back("any"); }
};
void RecordBaseSound(const ZrStringBase8& name)
{
    s_pSeen->m_aSounds.push_back(ZrString8(name).CStr());
}

class GuiWidgetBaseTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        s_pSeen = &m_kSeen;
        ZrGuiObject::SetSoundPlayer(&RecordBaseSound);
        ZrSettings::SetString16Value("ZR_TEST_HINT", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Keyed hint"));
        WriteMovieAndLayout("ZrGuiBase", BASE_MOVIE, "Base", BASE_LAYOUT);
        m_kInterface = new ZrGui2dInterface();
        m_kMovie = m_kInterface->LoadGuiFile(ZrPath(u"Flash\\Gui\\Base.xml"));
        ASSERT_TRUE(m_kMovie);
        ZrEventsManager* events = ZrEventsManager::Instance();
        ASSERT_NE(events, nullptr);
        events->DispatchQueuedMessages();
        events->Subscribe(&g_kEventGuiShowHintText, ZrEventDelegate{&m_kSeen, &Seen::OnShow});
        events->Subscribe(&g_kEventGuiRemoveHintText, ZrEventDelegate{&m_kSeen, &Seen::OnRemove});
        events->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Unsubscribe(&g_kEventGuiShowHintText, ZrEventDelegate{&m_kSeen, &Seen::OnShow});
        events->Unsubscribe(&g_kEventGuiRemoveHintText, ZrEventDelegate{&m_kSeen, &Seen::OnRemove});
        events->ApplyPendingSubscriptions();
        ZrGuiObject::SetSoundPlayer(nullptr);
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrGameInputState::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    ZrGuiWidget* Widget(const char* name)
    {
        return ZrRttiKindCast<ZrGuiWidget>(m_kMovie->FindChildByName(ZrConstString8(name), false));
    }
    void Event(ZrGuiWidget* widget, u32 code)
    {
        ZrFlashValue args[2];
        args[0].SetNumber(static_cast<f32>(widget->GetPrimaryGuiId()));
        args[1].SetNumber(static_cast<f32>(code));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), args, 2);
    }
    void Dispatch() { ZrEventsManager::Instance()->DispatchQueuedMessages(); }

    Seen m_kSeen;
    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
};
} // namespace

TEST_F(GuiWidgetBaseTest, EventListsSwitchTheirListenersAndPointerSetsFollowTheMask)
{
    ZrGuiWidget* tip = Widget("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(Node(m_kMovie.Get(), "Tip").m_kListeners, (std::set<u32>{4, 5})) << "4 and 5 always, 0-3 with handlers";
    const ZrGuiHandler handler{&m_kSeen, &Seen::OnWidget};
    tip->AddEventListHandler(ZrGuiWidget::EVENT_FOCUS_GAINED, handler);
    tip->AddEventListHandler(ZrGuiWidget::EVENT_GENERIC_0, handler);
    EXPECT_EQ(Node(m_kMovie.Get(), "Tip").m_kListeners, (std::set<u32>{0, 2, 4, 5}));
    Event(tip, 2);
    Event(tip, 1);
    EXPECT_EQ(m_kSeen.m_aCalls, (std::vector<std::string>{"Tip 0"}));
    tip->RemoveEventListHandler(ZrGuiWidget::EVENT_GENERIC_0, handler);
    EXPECT_EQ(Node(m_kMovie.Get(), "Tip").m_kListeners, (std::set<u32>{2, 4, 5}));

    // Pointer sets: only masks sharing a bit with the current game-input mask.
    m_kSeen.m_aCalls.clear();
    ZrGuiWidget* bare = Widget("Bare");
    bare->AddPointerOverHandler(handler, 0x1);
    bare->AddPointerOverHandler(ZrGuiHandler{&m_kSeen, &Seen::OnOther}, 0x40);
    bare->AddPointerOutHandler(handler, 0x40);
    Event(bare, 4);
    Event(bare, 5);
    ASSERT_TRUE(ZrGameInputState::Create());
    ZrGameInputState::Layer* layer = ZrGameInputState::Instance()->PushLayer(0x40);
    Event(bare, 4);
    Event(bare, 5);
    ZrGameInputState::Instance()->RemoveLayer(layer);
    EXPECT_EQ(m_kSeen.m_aCalls, (std::vector<std::string>{"Bare 0", "Bare 99", "Bare 0"}));
    // Codes of the subclasses' bands pass silently; others are logged.
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "ZrGuiWidget::OnEvent: Unhandled event id 0x00000006");
    Event(bare, 0x200);
    Event(bare, 6);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "ZrGuiWidget::OnEvent: Unhandled event id 0x00000006"), before + 1);
}

// A member bound twice is one handler (the second binding removes what the first added); two members of one
// subscriber are two handlers.
TEST_F(GuiWidgetBaseTest, BoundMembersAreHandlersNamedByTheirSubscriberAndMember)
{
    ZrGuiWidget* tip = Widget("Tip");
    ASSERT_NE(tip, nullptr);
    BoundSubscriber clicks;
    const ZrGuiHandler widget = ZrBind<&BoundSubscriber::OnWidget>(&clicks);
    const ZrGuiHandler any = ZrBind<&BoundSubscriber::OnAny>(&clicks);
    EXPECT_EQ(widget.m_pFunction, ZrBind<&BoundSubscriber::OnWidget>(&clicks).m_pFunction);
    EXPECT_NE(widget.m_pFunction, any.m_pFunction);
    tip->AddEventListHandler(ZrGuiWidget::EVENT_GENERIC_0, widget);
    tip->AddEventListHandler(ZrGuiWidget::EVENT_GENERIC_0, any);
    Event(tip, 0);
    EXPECT_EQ(clicks.m_aCalls, (std::vector<std::string>{"Tip 0", "any"}));
    tip->RemoveEventListHandler(ZrGuiWidget::EVENT_GENERIC_0, ZrBind<&BoundSubscriber::OnWidget>(&clicks));
    Event(tip, 0);
    EXPECT_EQ(clicks.m_aCalls, (std::vector<std::string>{"Tip 0", "any", "any"}));
    tip->RemoveEventListHandler(ZrGuiWidget::EVENT_GENERIC_0, ZrBind<&BoundSubscriber::OnAny>(&clicks));
    EXPECT_EQ(Node(m_kMovie.Get(), "Tip").m_kListeners, (std::set<u32>{4, 5})) << "no handler left for 0";
}

TEST_F(GuiWidgetBaseTest, HintsShowOnPointerOverAndOnlyTheirWidgetRemovesThem)
{
    ZrGuiWidget* tip = Widget("Tip");
    ZrGuiWidget* keyed = Widget("Keyed");
    ZrGuiWidget* bare = Widget("Bare");
    tip->SetHintText(ZrConstString16(u"Literal"));
    tip->SetEventSound(ZrGuiObject::SOUND_SLOT_OVER, ZrConstString8("ui_over"));
    ZrString16 text;
    ASSERT_TRUE(keyed->GetHintText(text));
    EXPECT_EQ(text, ZrString16(u"Keyed hint"));
    EXPECT_FALSE(bare->GetHintText(text));
    // No hint: neither event is posted.
    Event(bare, 4);
    Event(bare, 5);
    Dispatch();
    EXPECT_TRUE(m_kSeen.m_aHints.empty());
    Event(tip, 4);
    EXPECT_TRUE(tip->IsHintShown());
    Event(keyed, 5); // it showed nothing: it removes nothing
    Dispatch();
    keyed->SetHintPosition(ZrVec3(7.0f, 8.0f, 9.0f));
    Event(keyed, 4);
    Event(tip, 5);
    Dispatch();
    // The removal (priority 0) is served before the showing queued with it (the lowest priority).
    EXPECT_EQ(m_kSeen.m_aHints,
              (std::vector<std::string>{"show Literal " + std::to_string(INT_MIN) + " 1.000000", "remove",
                                        "show Keyed hint " + std::to_string(INT_MIN) + " 7.000000"}));
    EXPECT_FALSE(tip->IsHintShown());
    EXPECT_EQ(m_kSeen.m_aSounds, (std::vector<std::string>{"ui_over"}));
}

TEST_F(GuiWidgetBaseTest, FocusAnswersInTheNodesTypeAndParentVisibilityRestoresTheOwnFlag)
{
    ZrGuiWidget* field = Widget("Field");
    EXPECT_FALSE(field->ReadFocussed());
    field->SetFocussed(true);
    EXPECT_TRUE(Node(m_kMovie.Get(), "Field").m_bFocused);
    EXPECT_TRUE(field->ReadFocussed());
    field->SetFocussed(false);
    EXPECT_FALSE(field->ReadFocussed());
    field->SetDisabled(true);
    EXPECT_TRUE(field->ReadDisabled());
    // Hidden by its parent, then shown again: its own visibility (hidden) comes back.
    field->SetVisible(false);
    field->ApplyParentVisibility(false);
    field->ApplyParentVisibility(true);
    EXPECT_FALSE(field->ReadVisible());
    field->SetVisible(true);
    field->ApplyParentVisibility(false);
    EXPECT_FALSE(Node(m_kMovie.Get(), "Field").m_bVisible);
    field->ApplyParentVisibility(true);
    EXPECT_TRUE(field->ReadVisible());
}

TEST_F(GuiWidgetBaseTest, PropertiesSentBeforeTheRegistrationWaitForTheNodeAndKeepTheirLastValue)
{
    ZrGuiWidget* bare = Widget("Bare");
    const i32 guiId = bare->GetPrimaryGuiId();
    ASSERT_NE(guiId, ZrGuiObject::NO_GUI_ID);
    // The node is not announced yet: the widget has no GuiId, as a screen finds it while the movie builds.
    m_kMovie->ForgetObject(bare);
    ASSERT_EQ(bare->GetAddressGuiId(), ZrGuiObject::NO_GUI_ID);
    bare->SetVisible(true);
    bare->SetDisabled(true);
    bare->SetVisible(false);
    bare->SetFlashPropertyInt(300, 7);
    EXPECT_EQ(bare->GetWaitingPropertyCount(), 3u);
    EXPECT_TRUE(Node(m_kMovie.Get(), "Bare").m_bVisible);
    EXPECT_FALSE(Node(m_kMovie.Get(), "Bare").m_bDisabled);
    EXPECT_EQ(Node(m_kMovie.Get(), "Bare").m_kProperties.count(300), 0u);

    ZrFlashValue announce[4];
    announce[0].SetNumber(static_cast<f32>(guiId));
    announce[1].SetNumber(0);
    announce[2].SetString(ZrConstString16(u"Bare"));
    announce[3].SetString(ZrConstString16(u""));
    m_kMovie->DispatchCall(ZrConstString16(u"0"), announce, 4);
    ASSERT_EQ(bare->GetPrimaryGuiId(), guiId);
    EXPECT_EQ(bare->GetWaitingPropertyCount(), 0u);
    const ZrFxNodeInfo node = Node(m_kMovie.Get(), "Bare");
    EXPECT_FALSE(node.m_bVisible);
    EXPECT_TRUE(node.m_bDisabled);
    ASSERT_EQ(node.m_kProperties.count(300), 1u);
    EXPECT_EQ(node.m_kProperties.at(300), ZrFxValue::Number(7));
    // Registered, a property goes out at once.
    bare->SetVisible(true);
    EXPECT_EQ(bare->GetWaitingPropertyCount(), 0u);
    EXPECT_TRUE(Node(m_kMovie.Get(), "Bare").m_bVisible);
}
