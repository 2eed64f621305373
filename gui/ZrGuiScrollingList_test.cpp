// Scrolling-list tests: the element kinds of a layout's rows, what registration sends, the item calls and the
// events with their sounds.
#include "gui/ZrGuiScrollingList.h"

#include "core/ZrLogger.h"
#include "gui/ZrGui2dInterface.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_aScrollingSounds;
void RecordScrollingSound(const ZrStringBase8& name)
{
    s_aScrollingSounds.push_back(ZrString8(name).CStr());
}

struct ScrollingRecorder
{
    std::vector<std::string> m_aCalls;
    static void OnCall(void* object, ZrGuiWidget*, i32 value)
    {
        static_cast<ScrollingRecorder*>(object)->m_aCalls.push_back(std::to_string(value));
    }
};

ZrFlashValue ScrollingNum(f32 n)
{
    ZrFlashValue v;
    v.SetNumber(n);
    return v;
}

class GuiScrollingListTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        s_aScrollingSounds.clear();
        ZrGuiObject::SetSoundPlayer(&RecordScrollingSound);
        WriteFile(Work() / "Flash/ZrGuiStandings.gfx", R"(<movie width="640" height="360" fps="30">
  <node name="Table" kind="Scripted"><send frame="1" call="0"><arg self="1"/><arg number="0"/>
    <arg string="Table"/><arg string=""/></send></node>
  <node name="One" kind="ScrollingList" w="10" h="10"/>
</movie>)");
        m_kInterface = new ZrGui2dInterface();
    }
    void TearDown() override
    {
        ZrGuiObject::SetSoundPlayer(nullptr);
        m_kMovie = nullptr;
        m_kInterface = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }
    ZrRefPtr<ZrGuiMovie> Load(const std::string& objects)
    {
        static u32 s_uLoads = 0;
        const std::string name = "Standings" + std::to_string(s_uLoads++);
        const std::string layout =
            R"(<object class="ZrGuiMovie" name="Standings" swf="Flash\Gui\ZrGuiStandings.swf">)" + objects +
            "</object>";
        WriteFile(Work() / ("Flash/Gui/" + name + ".xml"), layout.c_str());
        const std::string path = "Flash\\Gui\\" + name + ".xml";
        return m_kInterface->LoadGuiFile(ZrPath(std::u16string(path.begin(), path.end()).c_str()));
    }
    ZrGuiScrollingList* Find(const char* name)
    {
        return ZrRttiKindCast<ZrGuiScrollingList>(m_kMovie->FindChildByName(ZrConstString8(name), true));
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

ZrFxValue Kinds(std::vector<f64> kinds)
{
    ZrFxValue array = ZrFxValue::Array();
    for (f64 k : kinds)
        array.GetArray().push_back(ZrFxValue::Number(k));
    return array;
}
} // namespace

TEST_F(GuiScrollingListTest, RowsDeclareTheKindOfEachElementPosition)
{
    const struct
    {
        const char* m_pObject;
        std::vector<u32> m_aKinds;
    } cases[] = {
        // No "elementsPerRow": one element per row.
        {R"(<object class="ZrGuiScrollingList" name="One"><element number="0" class="ZrGuiLabel"/></object>)", {2}},
        {R"(<object class="ZrGuiScrollingList" name="One" elementsPerRow="3">
              <element number="0" class="ZrGuiTeamLogoNew"/><element number="2" class="ZrGuiStatusIndicator"/>
            </object>)",
         {3, 0, 5}},
        // An unreadable count is one element.
        {R"(<object class="ZrGuiScrollingList" name="One" elementsPerRow="-2">
              <element number="0" class="default"/></object>)",
         {1}},
        {R"(<object class="ZrGuiScrollingList" name="One" elementsPerRow="2">
              <element number="1" class="ZrGuiMultiIcon"/></object>)",
         {0, 4}},
    };
    for (const auto& c : cases) {
        m_kMovie = Load(c.m_pObject);
        ASSERT_TRUE(m_kMovie) << c.m_pObject;
        EXPECT_EQ(Find("One")->GetElementKinds(), c.m_aKinds) << c.m_pObject;
        std::vector<f64> sent(c.m_aKinds.begin(), c.m_aKinds.end());
        EXPECT_EQ(Property("One", ZrGuiScrollingList::PROPERTY_ELEMENT_KINDS), Kinds(sent)) << c.m_pObject;
    }
}

TEST_F(GuiScrollingListTest, BadElementsFailTheLoad)
{
    const struct
    {
        const char* m_pObject;
        const char* m_pError;
    } cases[] = {
        {R"(<object class="ZrGuiScrollingList" name="One" elementsPerRow="3"><element number="3" class="ZrGuiLabel"/>
            </object>)",
         "The value of the attribute \"number\" is out of range"},
        {R"(<object class="ZrGuiScrollingList" name="One" elementsPerRow="0"><element number="0" class="ZrGuiLabel"/>
            </object>)",
         "The value of the attribute \"number\" is out of range"},
        {R"(<object class="ZrGuiScrollingList" name="One"><element number="0" class="ZrGuiSlider"/></object>)",
         "Invalid list element class \"ZrGuiSlider\""},
        {R"(<object class="ZrGuiScrollingList" name="One"><element class="ZrGuiLabel"/></object>)", "number"},
        {R"(<object class="ZrGuiScrollingList" name="One" elementsPerRow="100000"/>)",
         "Value '100000' is not valid for attribute 'elementsPerRow'"},
    };
    for (const auto& c : cases) {
        const std::string before = ZrTestLogText(ZrLogger::WARNING) + ZrTestLogText(ZrLogger::ERROR);
        EXPECT_FALSE(Load(c.m_pObject)) << c.m_pObject;
        const std::string after = ZrTestLogText(ZrLogger::WARNING) + ZrTestLogText(ZrLogger::ERROR);
        EXPECT_GT(ZrTestCountIn(after, c.m_pError), ZrTestCountIn(before, c.m_pError)) << c.m_pError;
    }
}

TEST_F(GuiScrollingListTest, ItemCallsAndEvents)
{
    m_kMovie = Load(R"(<object class="ZrGuiScrollingList" name="Table"/>)");
    ASSERT_TRUE(m_kMovie);
    ZrGuiScrollingList* table = Find("Table");
    std::vector<ZrFlashValue> rows(2);
    rows[0].SetNumber(7);
    rows[1].SetString(ZrConstString16(u"Rovers"));
    table->SetListData(rows);
    ZrFxValue data = ZrFxValue::Array();
    data.GetArray() = {ZrFxValue::Number(7), ZrFxValue::String("Rovers")};
    EXPECT_EQ(Property("Table", ZrGuiScrollingList::PROPERTY_LIST_DATA), data);
    table->HighlightItem(2);
    table->MarkItem(4);
    table->SelectItem(1);
    table->ResetItems();
    EXPECT_EQ(Node(m_kMovie.Get(), "Table").m_aMethods,
              (std::vector<std::string>{"512 [[2, true]]", "513 [[4, true]]", "514 [1]", "515 []"}));
    ScrollingRecorder recorder;
    for (u32 code : {512u, 514u, 515u, 516u, 517u})
        table->AddListHandler(code, ZrGuiHandler{&recorder, &ScrollingRecorder::OnCall});
    table->ReplaceEventSound(ZrGuiObject::SOUND_SLOT_CLICK, ZrConstString8("ui_item"));
    table->ReplaceEventSound(ZrGuiObject::SOUND_SLOT_OVER, ZrConstString8("ui_list"));
    for (const std::vector<ZrFlashValue>& args :
         std::vector<std::vector<ZrFlashValue>>{{ScrollingNum(514), ScrollingNum(3.9f)},
                                                {ScrollingNum(515), ScrollingNum(-1)},
                                                {ScrollingNum(516), ScrollingNum(6)},
                                                {ScrollingNum(517)},
                                                {ScrollingNum(513), ScrollingNum(9)}}) {
        std::vector<ZrFlashValue> call = args;
        call.insert(call.begin(), ScrollingNum(static_cast<f32>(table->GetPrimaryGuiId())));
        m_kMovie->DispatchCall(ZrConstString16(u"2"), call.data(), static_cast<u32>(call.size()));
    }
    EXPECT_EQ(recorder.m_aCalls, (std::vector<std::string>{"3", "-1", "6", "0"}));
    EXPECT_EQ(s_aScrollingSounds, (std::vector<std::string>{"ui_item", "ui_list"}));
}
