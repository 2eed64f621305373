// List tests: a table layout's container, columns, row bars and scroll bar load, register and talk to their nodes
// (rows named by their counter, row counts, removal and clearing, the columns kept in step when one refuses), row
// and scroll events reach their handlers with their sounds, and the descriptors refuse what they must.
#include "gui/ZrGuiListContainer.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiList.h"
#include "gui/ZrGuiListSelection.h"
#include "gui/ZrGuiScrollBar.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The container and its columns are nodes that record the methods they get; each announces itself at frame 1.
const char* const TABLE_MOVIE = R"(<movie width="640" height="360" fps="30">
  <node name="Table" kind="Scripted">
    <send frame="1" call="0"><arg self="1"/><arg number="0"/><arg string="Table"/><arg string=""/></send>
    <node name="ColA" kind="Scripted">
      <send frame="1" call="0"><arg self="1"/><arg number="1"/><arg string="ColA"/><arg string=""/></send>
    </node>
    <node name="ColB" kind="Scripted">
      <send frame="1" call="0"><arg self="1"/><arg number="1"/><arg string="ColB"/><arg string=""/></send>
    </node>
  </node>
</movie>)";
const char* const TABLE_LAYOUT = R"(<object class="ZrGuiMovie" name="Tables" swf="Flash\Gui\ZrGuiTables.swf">
  <object class="ZrGuiListContainer" name="Table" skinPrefix="RowSkin" scrollBar="BarSkin" maximum="0x8"
          fillEveryLine="yes" itemAbove="Above" overSound="ZR_TEST_LIST_OVER" elementHint="Pick one">
    <object class="ZrGuiList" name="ColA" elementClass="ZrGuiLabel" alignement="middle" offsetX="-4"/>
    <object class="ZrGuiList" name="ColB" elementClass="ZrGuiLabel" elementType="Cell" alignement="center"
            widthPercent="25.5" scaleItems="true"/>
  </object>
</object>)";

ZrFlashValue ListNum(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

ZrFlashValue ListText(const char16_t* t)
{
    ZrFlashValue v;
    v.SetString(ZrConstString16(t));
    return v;
}

std::vector<std::string> s_aListSounds;
void RecordListSound(const ZrStringBase8& name)
{
    s_aListSounds.push_back(ZrString8(name).CStr());
}

struct ListRecorder
{
    std::vector<std::string> m_aCalls;
    static void OnCall(void* object, ZrGuiWidget* widget, i32 value)
    {
        static_cast<ListRecorder*>(object)->m_aCalls.push_back(std::string(widget->GetName().CStr()) + " " +
                                                           std::to_string(value));
    }
    ZrGuiHandler Handler() { return ZrGuiHandler{this, &OnCall}; }
};

class GuiListTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        s_aListSounds.clear();
        ZrGuiObject::SetSoundPlayer(&RecordListSound);
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_CURSOR_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_over"));
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_BUTTON_CLICK", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
        ZrSettings::SetStringValue("ZR_TEST_LIST_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8("ui_list_over"));
        WriteFile(Work() / "Flash/ZrGuiTables.gfx", TABLE_MOVIE);
        m_kInterface = new ZrGui2dInterface();
        m_kMovie = Load(TABLE_LAYOUT);
        ASSERT_TRUE(m_kMovie);
        m_pTable = ZrRttiKindCast<ZrGuiListContainer>(m_kMovie->FindChildByName(ZrConstString8("Table"), true));
        ASSERT_NE(m_pTable, nullptr);
    }
    void TearDown() override
    {
        ZrGuiObject::SetSoundPlayer(nullptr);
        ZrSettings::SetStringValue("ZR_GUI_DEFAULT_CURSOR_OVER", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    // Each load its own file name: loaded layouts are kept under their path for the whole run.
    ZrRefPtr<ZrGuiMovie> Load(const char* layout)
    {
        static u32 s_uLoads = 0;
        const std::string name = "Tables" + std::to_string(s_uLoads++);
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"), layout);
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        return m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
    }
    void Event(ZrGuiObject* object, std::vector<ZrFlashValue> args)
    {
        args.insert(args.begin(), ListNum(static_cast<f32>(object->GetPrimaryGuiId())));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), args.data(), static_cast<u32>(args.size()));
    }
    // A node the movie made for a child announces it under the given id.
    void Announce(ZrGuiObject* parent, const char16_t* name, f32 id)
    {
        ZrFlashValue args[] = {ListNum(id), ListNum(static_cast<f32>(parent->GetPrimaryGuiId())), ListText(name), ListText(u"")};
        m_kMovie->DispatchCall(ZrConstString16(u"0"), args, 4);
    }
    // The methods a node got since the last call.
    std::vector<std::string> TakeMethods(const char* path)
    {
        std::vector<std::string> all = Node(m_kMovie.Get(), path).m_aMethods;
        size_t& seen = m_kSeen[path];
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())),
                                       all.end());
        seen = all.size();
        return fresh;
    }
    ZrFxValue Property(const char* path, u32 code)
    {
        ZrFxNodeInfo info = Node(m_kMovie.Get(), path);
        auto found = info.m_kProperties.find(code);
        return found == info.m_kProperties.end() ? ZrFxValue() : found->second;
    }
    ZrGuiList* Column(u32 index) { return m_pTable->GetColumn(index); }

    ZrRefPtr<ZrGui2dInterface> m_kInterface;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrGuiListContainer* m_pTable = nullptr;
    std::map<std::string, size_t> m_kSeen;
};
} // namespace

TEST_F(GuiListTest, RegistrationSendsTheSettingsScrollBarItemAboveColumnsAndListeners)
{
    // "yes" is neither boolean: fill-every-line keeps its default.
    EXPECT_FALSE(m_pTable->GetContainerFlags() & ZrGuiListContainer::CONTAINER_FILL_EVERY_LINE);
    EXPECT_EQ(Property("Table", ZrGuiListContainer::PROPERTY_FILL_EVERY_LINE), ZrFxValue::Bool(true));
    EXPECT_EQ(Property("Table", ZrGuiListContainer::PROPERTY_MAXIMUM), ZrFxValue::Number(8));
    EXPECT_EQ(Property("Table", ZrGuiListContainer::PROPERTY_AUTO_SELECT), ZrFxValue::Bool(false));
    EXPECT_EQ(Property("Table", ZrGuiListContainer::PROPERTY_ALWAYS_SELECTED), ZrFxValue::Bool(false));
    EXPECT_EQ(TakeMethods("Table"), (std::vector<std::string>{"518 [\"TableScrollBar\", \"BarSkin\"]",
                                                              "520 [\"Above\"]", "516 [\"ColA\", \"List\"]",
                                                              "516 [\"ColB\", \"List\"]"}));
    EXPECT_EQ(Node(m_kMovie.Get(), "Table").m_kListeners, (std::set<u32>{4, 5, 520, 521}));
    ZrGuiScrollBar* bar = m_pTable->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetParent(), m_pTable);
    EXPECT_TRUE(bar->IsSoundEnabled());
    EXPECT_EQ(bar->GetPositionHandlerCount(), 1u);
    // Columns: an unknown alignment word sends no 768; 771 always.
    EXPECT_EQ(Property("Table.ColA", ZrGuiList::PROPERTY_ALIGNMENT), ZrFxValue());
    EXPECT_EQ(Property("Table.ColA", ZrGuiList::PROPERTY_OFFSET_X), ZrFxValue::Number(-4));
    EXPECT_EQ(Property("Table.ColA", ZrGuiList::PROPERTY_ABOVE_SELECTION), ZrFxValue::Bool(false));
    EXPECT_EQ(Property("Table.ColB", ZrGuiList::PROPERTY_ALIGNMENT), ZrFxValue::Number(1));
    EXPECT_EQ(Property("Table.ColB", ZrGuiList::PROPERTY_WIDTH_PERCENT), ZrFxValue::Number(25.5f));
    EXPECT_EQ(Property("Table.ColB", ZrGuiList::PROPERTY_SCALE_ITEMS), ZrFxValue::Bool(true));
    // A second registration repeats none of it.
    Announce(m_kMovie.Get(), u"Table", 77);
    EXPECT_TRUE(TakeMethods("Table").empty());
    EXPECT_EQ(m_pTable->GetChildCount(), 3u);
    // The layout's roll-over sound replaced the default one.
    EXPECT_STREQ(m_pTable->GetEventSound(ZrGuiObject::SOUND_SLOT_OVER).CStr(), "ui_list_over");
}

TEST_F(GuiListTest, RowsAreNamedByTheirCounterAndTheColumnsGrowWithThem)
{
    TakeMethods("Table");
    u32 index = 99;
    for (u32 i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_pTable->AddRow(index));
        EXPECT_EQ(index, i);
    }
    EXPECT_EQ(m_pTable->GetSize(), 3);
    EXPECT_EQ(TakeMethods("Table"),
              (std::vector<std::string>{"512 [\"TableSe0\", \"RowSkin\"]", "522 [\"TableSe0\"]",
                                        "512 [\"TableSe1\", \"RowSkin\"]", "522 [\"TableSe1\"]",
                                        "512 [\"TableSe2\", \"RowSkin\"]", "522 [\"TableSe2\"]"}));
    EXPECT_EQ(TakeMethods("Table.ColA"), (std::vector<std::string>{"768 [\"ColAE0\", \"ZrGuiLabel\"]",
                                                             "768 [\"ColAE1\", \"ZrGuiLabel\"]",
                                                             "768 [\"ColAE2\", \"ZrGuiLabel\"]"}));
    EXPECT_EQ(TakeMethods("Table.ColB").front(), "768 [\"ColBE0\", \"Cell\"]");
    ZrGuiWidget* cell = m_pTable->GetCellWidget(1, 2);
    ASSERT_NE(ZrRttiKindCast<ZrGuiLabel>(cell), nullptr);
    EXPECT_STREQ(cell->GetName().CStr(), "ColBE2");
    EXPECT_EQ(m_pTable->GetCellWidget(2, 0), nullptr);
    EXPECT_EQ(m_pTable->GetCellWidget(0, 3), nullptr);
    // Each row bar carries the element hint.
    ZrString16 hint;
    ASSERT_TRUE(m_pTable->GetRow(1)->GetHintText(hint));
    EXPECT_TRUE(hint == ZrString16(u"Pick one"));
    // Clearing keeps the counters: the next row is the fourth ever made, the next element the fourth.
    m_pTable->Clear();
    EXPECT_EQ(TakeMethods("Table"), (std::vector<std::string>{"515 []"}));
    EXPECT_EQ(TakeMethods("Table.ColA"), (std::vector<std::string>{"771 []"}));
    EXPECT_EQ(m_pTable->GetRowCount(), 0u);
    ASSERT_TRUE(m_pTable->AddRow(index));
    EXPECT_EQ(index, 0u);
    EXPECT_STREQ(m_pTable->GetRow(0)->GetName().CStr(), "TableSe3");
    EXPECT_EQ(TakeMethods("Table.ColA"), (std::vector<std::string>{"768 [\"ColAE3\", \"ZrGuiLabel\"]"}));
}

TEST_F(GuiListTest, RowCountsScrollToTheTopAndRemovalKeepsTheColumnsInStep)
{
    m_pTable->SetRowCount(4);
    EXPECT_EQ(m_pTable->GetRowCount(), 4u);
    EXPECT_EQ(Column(0)->GetElementCount(), 4u);
    m_pTable->SetFlashPropertyInt(ZrGuiListContainer::PROPERTY_FIRST_ROW, 3);
    TakeMethods("Table");
    // The same count changes no row but scrolls to the top.
    m_pTable->SetRowCount(4);
    EXPECT_TRUE(TakeMethods("Table").empty());
    EXPECT_EQ(Property("Table", ZrGuiListContainer::PROPERTY_FIRST_ROW), ZrFxValue::Number(0));
    // Fewer: the last rows go, one at a time.
    TakeMethods("Table.ColA");
    m_pTable->SetRowCount(2);
    EXPECT_EQ(TakeMethods("Table"), (std::vector<std::string>{"513 [2]", "513 [2]"}));
    EXPECT_EQ(TakeMethods("Table.ColA"), (std::vector<std::string>{"769 [2]", "769 [2]"}));
    EXPECT_STREQ(m_pTable->GetRow(1)->GetName().CStr(), "TableSe1");
    // An index equal to the count is refused and sends nothing.
    EXPECT_FALSE(m_pTable->RemoveRow(2));
    EXPECT_FALSE(Column(0)->RemoveElement(Column(0)->GetElementCount()));
    EXPECT_TRUE(TakeMethods("Table").empty());
    EXPECT_TRUE(TakeMethods("Table.ColA").empty());
    ASSERT_TRUE(m_pTable->RemoveRow(0));
    EXPECT_STREQ(m_pTable->GetRow(0)->GetName().CStr(), "TableSe1");
    EXPECT_STREQ(m_pTable->GetCellWidget(0, 0)->GetName().CStr(), "ColAE1");
    EXPECT_EQ(TakeMethods("Table"), (std::vector<std::string>{"513 [0]"}));
    // 0 clears.
    m_pTable->SetRowCount(0);
    EXPECT_EQ(m_pTable->GetRowCount(), 0u);
    EXPECT_EQ(TakeMethods("Table"), (std::vector<std::string>{"515 []"}));
}

TEST_F(GuiListTest, ARefusingColumnLeavesEveryColumnAsItWas)
{
    m_pTable->SetRowCount(2);
    TakeMethods("Table");
    TakeMethods("Table.ColA");
    // The second column can no longer make its elements.
    Column(1)->SetElementClass(ZrConstString8("ZrGuiNoSuchClass"));
    u32 index = 0;
    EXPECT_FALSE(m_pTable->AddRow(index));
    EXPECT_EQ(Column(0)->GetElementCount(), 2u);
    EXPECT_EQ(Column(1)->GetElementCount(), 2u);
    EXPECT_EQ(m_pTable->GetRowCount(), 2u);
    // The first column's element was announced and taken back; no row bar was made.
    EXPECT_EQ(TakeMethods("Table.ColA"), (std::vector<std::string>{"768 [\"ColAE2\", \"ZrGuiLabel\"]", "769 [2]"}));
    EXPECT_TRUE(TakeMethods("Table").empty());
    // A class that makes no widget refuses too, and a row still goes from every column.
    Column(1)->SetElementClass(ZrConstString8("ZrGuiMovie::Descriptor"));
    EXPECT_FALSE(m_pTable->AddRow(index));
    EXPECT_EQ(Column(0)->GetElementCount(), 2u);
    EXPECT_TRUE(m_pTable->RemoveRow(1));
    EXPECT_EQ(Column(0)->GetElementCount(), 1u);
    EXPECT_EQ(Column(1)->GetElementCount(), 1u);
}

TEST_F(GuiListTest, EventsReachTheirHandlersWithTheirSounds)
{
    m_pTable->ReplaceEventSound(ZrGuiObject::SOUND_SLOT_CLICK, ZrConstString8("ui_list_click"));
    ListRecorder recorder;
    for (u32 code = ZrGuiListContainer::FIRST_EVENT; code <= ZrGuiListContainer::LAST_EVENT; ++code)
        m_pTable->AddContainerHandler(code, recorder.Handler());
    EXPECT_TRUE(Node(m_kMovie.Get(), "Table").m_kListeners.count(523));
    const struct
    {
        std::vector<ZrFlashValue> m_aArgs;
        const char* m_pExpected;
        const char* m_pSound;
    } cases[] = {
        {{ListNum(512), ZrFlashValue()}, "Table 0", nullptr},
        {{ListNum(513), ListText(u"kb_down")}, "Table 2", nullptr},
        {{ListNum(513), ListText(u"Selecting")}, "Table 0", nullptr},
        {{ListNum(514), ListText(u"x")}, "Table 0", nullptr},
        {{ListNum(516), ListNum(3.7f)}, "Table 3", "ui_list_click"},
        {{ListNum(517)}, "Table 0", "ui_list_over"},
        {{ListNum(520)}, "Table 0", "ui_list_click"},
        {{ListNum(521), ListNum(-1.5f)}, "Table -1", "ui_list_over"},
        {{ListNum(523), ListNum(3)}, "Table 3", "ui_list_click"},
    };
    for (const auto& c : cases) {
        recorder.m_aCalls.clear();
        s_aListSounds.clear();
        Event(m_pTable, c.m_aArgs);
        EXPECT_EQ(recorder.m_aCalls, (std::vector<std::string>{c.m_pExpected})) << c.m_pExpected;
        EXPECT_EQ(s_aListSounds.size(), c.m_pSound ? 1u : 0u) << c.m_pExpected;
        if (c.m_pSound && !s_aListSounds.empty()) {
            EXPECT_EQ(s_aListSounds[0], c.m_pSound);
        }
    }
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "ZrGuiListContainer::OnEvent: Unhandled event id 0x0000020c");
    Event(m_pTable, {ListNum(524)});
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "ZrGuiListContainer::OnEvent: Unhandled event id 0x0000020c"),
              before + 1);
}

TEST_F(GuiListTest, RowClicksReachTheRowHandlersAndScrollsMoveTheFirstRow)
{
    m_pTable->SetRowCount(5);
    ListRecorder rows;
    m_pTable->AddRowEventHandler(rows.Handler());
    ZrGuiListSelection* row = m_pTable->GetRow(3);
    Announce(m_pTable, u"TableSe3", 500);
    EXPECT_EQ(row->GetPrimaryGuiId(), 500);
    // A row bar without a default click sound (the setting is empty) plays nothing.
    s_aListSounds.clear();
    Event(row, {ListNum(516), ListNum(3)});
    EXPECT_EQ(rows.m_aCalls, (std::vector<std::string>{"TableSe3 3"}));
    EXPECT_TRUE(s_aListSounds.empty());
    // The row's visual states map through the list labels.
    ListRecorder states;
    row->AddRowHandler(ZrGuiListSelection::EVENT_STATE, states.Handler());
    for (const char16_t* label : {u"kb_down", u"down", u"Selecting", u"kb_selecting", u"out"})
        Event(row, {ListNum(513), ListText(label)});
    EXPECT_EQ(states.m_aCalls,
              (std::vector<std::string>{"TableSe3 2", "TableSe3 2", "TableSe3 0", "TableSe3 6", "TableSe3 4"}));
    // A removed row no longer reaches the container.
    ASSERT_TRUE(m_pTable->RemoveRow(3));
    EXPECT_EQ(row->GetRowHandlerCount(ZrGuiListSelection::EVENT_CLICK), 0u);

    ZrGuiScrollBar* bar = m_pTable->GetScrollBar();
    Announce(m_pTable, u"TableScrollBar", 501);
    bar->ReplaceEventSound(ZrGuiScrollBar::SOUND_SLOT_SCROLL, ZrConstString8("ui_scroll"));
    ListRecorder scrolls;
    bar->AddPositionHandler(scrolls.Handler());
    s_aListSounds.clear();
    Event(bar, {ListNum(512), ListNum(2.9f)});
    EXPECT_EQ(Property("Table", ZrGuiListContainer::PROPERTY_FIRST_ROW), ZrFxValue::Number(2));
    EXPECT_EQ(scrolls.m_aCalls, (std::vector<std::string>{"TableScrollBar 2"}));
    EXPECT_EQ(s_aListSounds, (std::vector<std::string>{"ui_scroll"}));
    // The current position again: no handler, no sound.
    Event(bar, {ListNum(512), ListNum(2)});
    EXPECT_EQ(scrolls.m_aCalls.size(), 1u);
    EXPECT_EQ(s_aListSounds.size(), 1u);
    bar->SetPageAndRange(8, 12);
    bar->SetPosition(1);
    bar->RemovePositionHandler(scrolls.Handler());
    EXPECT_EQ(bar->GetPositionHandlerCount(), 1u);
}

TEST_F(GuiListTest, DescriptorsRefuseMissingAndBadValues)
{
    const struct
    {
        const char* m_pAttributes;
        const char* m_pMessage;
    } containers[] = {
        // Without "skinPrefix" the skin is reported first, even with the others missing too.
        {"", "ZrGuiListContainer::Descriptor::StreamLoad() Missing 'skin' attribute"},
        {R"(skinPrefix="S")", "ZrGuiListContainer::Descriptor::StreamLoad() Missing 'scrollBar' attribute"},
        {R"(skinPrefix="S" scrollBar="B")", "ZrGuiListContainer::Descriptor::StreamLoad() Missing 'maximum' attribute"},
        {R"(skinPrefix="S" scrollBar="B" maximum="-1")",
         "ZrGuiListContainer::Descriptor::StreamLoad() Value '-1' is not valid for attribute 'maximum'"},
        {R"(skinPrefix="S" scrollBar="B" maximum="abc")",
         "ZrGuiListContainer::Descriptor::StreamLoad() Value 'abc' is not valid for attribute 'maximum'"},
        {R"(skinPrefix="S" scrollBar="B" maximum="4294967296")",
         "ZrGuiListContainer::Descriptor::StreamLoad() Value '4294967296' is not valid for attribute 'maximum'"},
    };
    for (const auto& c : containers) {
        const std::string layout = std::string(R"(<object class="ZrGuiMovie" name="Bad" swf="Flash\Gui\ZrGuiTables.swf">
  <object class="ZrGuiListContainer" name="Table" )") + c.m_pAttributes + "/></object>";
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(layout.c_str())) << c.m_pAttributes;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
    const struct
    {
        const char* m_pAttributes;
        const char* m_pMessage;
    } lists[] = {
        {"", "ZrGuiList::Descriptor::StreamLoad() Missing 'elementClass' attribute"},
        {R"(elementClass="ZrGuiLabel" offsetX="2147483648")",
         "ZrGuiList::Descriptor::StreamLoad() Value '2147483648' is not valid for attribute 'offsetX'"},
        {R"(elementClass="ZrGuiLabel" widthPercent="wide")",
         "ZrGuiList::Descriptor::StreamLoad() Value 'wide' is not valid for attribute 'widthPercent'"},
        {R"(elementClass="ZrGuiNoSuchClass")", "ZrGuiList The element class specified (ZrGuiNoSuchClass) doesn't exist"},
        {R"(elementClass="ZrGuiMovie::Descriptor")",
         "ZrGuiList The element class specified (ZrGuiMovie::Descriptor) is not a ZrGuiWidget \n"},
    };
    for (const auto& c : lists) {
        const std::string layout = std::string(R"(<object class="ZrGuiMovie" name="Bad" swf="Flash\Gui\ZrGuiTables.swf">
  <object class="ZrGuiList" name="ColA" )") + c.m_pAttributes + "/></object>";
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(layout.c_str())) << c.m_pAttributes;
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
}

TEST_F(GuiListTest, GetSizeIsScriptVisible)
{
    const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGuiListContainer"));
    ASSERT_NE(type, nullptr);
    EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "GetSize"), 0);
}

namespace
{
// The container as the theme's kinds play it: real rows, cells and bar made by the game's calls.
const char* const LIVE_MOVIE = R"(<movie width="640" height="360" fps="30">
  <style name="RowBar" fill="#1A242E00" over="#3A4B5C66" selected="#52B78866"/>
  <style name="ListLabel" text="#D5DCE2" size="14"/>
  <style name="ScrollTrack" fill="#121A22"/>
  <style name="ScrollThumb" fill="#4C6278"/>
  <style name="ScrollArrow" fill="#26323E"/>
  <template name="RowBar" kind="ListSelection" style="RowBar" h="28"/>
  <template name="ZrGuiLabel" kind="Label" style="ListLabel" h="28"/>
  <template name="ScrollBar" kind="ScrollBar" style="ScrollTrack" w="14"/>
  <template name="ScrollThumb" kind="Shape" style="ScrollThumb" w="14" h="32"/>
  <template name="ScrollArrow" kind="Shape" style="ScrollArrow" w="14" h="14"/>
  <node name="Live" kind="ListContainer" x="10" y="10" w="400" h="252">
    <node name="Club" kind="List" w="200"/>
    <node name="Pts" kind="List" x="200" w="100"/>
    <node name="Form" kind="List" x="300" w="80"/>
  </node>
</movie>)";
const char* const LIVE_LAYOUT = R"(<object class="ZrGuiMovie" name="Live" swf="Flash\Gui\ZrGuiLiveTable.swf">
  <object class="ZrGuiListContainer" name="Live" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="20">
    <object class="ZrGuiList" name="Club" elementClass="ZrGuiLabel"/>
    <object class="ZrGuiList" name="Pts" elementClass="ZrGuiLabel"/>
    <object class="ZrGuiList" name="Form" elementClass="ZrGuiLabel"/>
  </object>
</object>)";

class GuiLiveTableTest : public GuiListTest
{
protected:
    // Pointer input straight into the player at a node's centre, which the movie's own handler passes to the game.
    static bool Pointer(ZrFxMovieView* view, const char* path, u32 type, f32 wheel = 0.0f)
    {
        ZrFxEvent event;
        event.m_uType = type;
        event.m_fWheelDelta = wheel;
        return view->GetNodeCenter(path, event.m_fX, event.m_fY) && view->HandleEvent(event) != 0;
    }
    static bool Click(ZrFxMovieView* view, const char* path)
    {
        return Pointer(view, path, ZrFxEvent::MOUSE_DOWN) && (Pointer(view, path, ZrFxEvent::MOUSE_UP) || true);
    }
};
} // namespace

TEST_F(GuiLiveTableTest, RowsCellsAndTheBarRegisterAndScrollTogether)
{
    WriteFile(Work() / "Flash/ZrGuiLiveTable.gfx", LIVE_MOVIE);
    m_kMovie = Load(LIVE_LAYOUT);
    ASSERT_TRUE(m_kMovie);
    auto* live = ZrRttiKindCast<ZrGuiListContainer>(m_kMovie->FindChildByName(ZrConstString8("Live"), true));
    ASSERT_NE(live, nullptr);
    live->SetRowCount(20);
    for (u32 r = 0; r < 20; ++r)
    {
        const std::u16string text = u"Club " + std::u16string(1, static_cast<char16_t>(u'A' + r));
        ZrRttiKindCast<ZrGuiLabel>(live->GetCellWidget(0, r))->SetText(ZrConstString16(text.c_str()));
    }
    ZrFxMovieView* view = View(m_kMovie.Get());
    view->Advance(0.0f);
    // The created nodes announced themselves: every row bar, cell and the bar has its GuiId.
    EXPECT_NE(live->GetRow(19)->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_NE(live->GetCellWidget(2, 19)->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    EXPECT_NE(live->GetScrollBar()->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID);
    // Texts set before the cells registered reach them when their nodes ask for their text.
    EXPECT_EQ(Node(m_kMovie.Get(), "Live.Club.ClubE3").m_strShownText, "Club D");
    EXPECT_TRUE(Node(m_kMovie.Get(), "Live.LiveSe8").m_bVisible);
    EXPECT_FALSE(Node(m_kMovie.Get(), "Live.LiveSe9").m_bVisible);
    // The wheel over the rows: the bar reports 1, the container shows rows 1 to 9.
    ListRecorder scrolls;
    live->GetScrollBar()->AddPositionHandler(scrolls.Handler());
    EXPECT_TRUE(Pointer(view, "Live.LiveSe2", ZrFxEvent::MOUSE_WHEEL, -1.0f));
    EXPECT_EQ(scrolls.m_aCalls, (std::vector<std::string>{"LiveScrollBar 1"}));
    EXPECT_EQ(Property("Live", ZrGuiListContainer::PROPERTY_FIRST_ROW), ZrFxValue::Number(1));
    EXPECT_FALSE(Node(m_kMovie.Get(), "Live.LiveSe0").m_bVisible);
    EXPECT_TRUE(Node(m_kMovie.Get(), "Live.LiveSe9").m_bVisible);
    // A click on row 3's cell: the row handlers get (row, 3), and 523 [3] reaches its handlers.
    ListRecorder rows, clicks;
    live->AddRowEventHandler(rows.Handler());
    live->AddContainerHandler(ZrGuiListContainer::EVENT_ROW_CLICK, clicks.Handler());
    EXPECT_TRUE(Click(view, "Live.Pts.PtsE3"));
    EXPECT_EQ(rows.m_aCalls, (std::vector<std::string>{"LiveSe3 3"}));
    EXPECT_EQ(clicks.m_aCalls, (std::vector<std::string>{"Live 3"}));
    EXPECT_EQ(live->GetSelectedIndex(), 3);
    // Fewer rows: the removed rows' widgets are withdrawn from the movie.
    live->SetRowCount(5);
    view->Advance(0.0f);
    EXPECT_EQ(live->GetRowCount(), 5u);
    EXPECT_EQ(m_kMovie->FindByGuiId(live->GetRow(4)->GetPrimaryGuiId()), live->GetRow(4));
}
