// ZrFlashValue tests: round trips through the player's value record, payload changes, copies and vector helpers.
#include "gui/ZrFlashValue.h"

#include "rtti/ZrRttiClass.h"

#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
class ZrFlashValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pOpener->AddFile("Flash/Empty.gfx", R"(<movie width="10" height="10" fps="30"/>)");
        ZrFxMovieDef* def = m_kLoader.CreateMovie("Flash/Empty.gfx");
        ASSERT_NE(def, nullptr);
        m_pView = def->CreateInstance(false);
        def->Release();
    }
    void TearDown() override
    {
        if (m_pView)
            m_pView->Release();
        m_pOpener->Release();
    }
    ZrFxMemoryOpener* m_pOpener = new ZrFxMemoryOpener();
    ZrFxLoader m_kLoader{m_pOpener};
    ZrFxMovieView* m_pView = nullptr;
};
} // namespace

TEST_F(ZrFlashValueTest, ANestedArraySurvivesTheRoundTripWithItsTypes)
{
    std::vector<ZrFlashValue> inner(2);
    inner[0].SetBool(true);
    inner[1].SetString(ZrConstString16(u"x"));
    std::vector<ZrFlashValue> outer(2);
    outer[0].SetNumber(1.0f);
    outer[1].SetArray(inner);
    ZrFlashValue value;
    value.SetArray(outer);

    ZrFxValue player;
    value.ToFlash(player, m_pView);
    EXPECT_EQ(player.ToText(), "[1, [true, \"x\"]]");
    ZrFlashValue back;
    back.FromFlash(player);
    ASSERT_EQ(back.GetType(), ZrFlashValue::TYPE_ARRAY);
    ASSERT_EQ(back.GetArray().size(), 2u);
    EXPECT_EQ(back.GetArray()[0].GetType(), ZrFlashValue::TYPE_NUMBER);
    EXPECT_EQ(back.GetArray()[0].GetNumber(), 1.0f);
    const ZrFlashValue& nested = back.GetArray()[1];
    ASSERT_EQ(nested.GetType(), ZrFlashValue::TYPE_ARRAY);
    EXPECT_EQ(nested.GetArray()[0].GetType(), ZrFlashValue::TYPE_BOOL);
    EXPECT_TRUE(nested.GetArray()[0].GetBool());
    EXPECT_EQ(nested.GetArray()[1].GetType(), ZrFlashValue::TYPE_STRING);
    EXPECT_EQ(nested.GetArray()[1].GetString(), ZrString16(u"x"));
}

TEST_F(ZrFlashValueTest, PlayerValuesMapByType)
{
    struct Case
    {
        ZrFxValue m_kPlayer;
        i32 m_iType;
    } cases[] = {
        {ZrFxValue(), ZrFlashValue::TYPE_UNDEFINED},
        {ZrFxValue::Null(), ZrFlashValue::TYPE_NULL},
        {ZrFxValue::Bool(false), ZrFlashValue::TYPE_BOOL},
        {ZrFxValue::Number(0.1), ZrFlashValue::TYPE_NUMBER},
        {ZrFxValue::String("\xff"), ZrFlashValue::TYPE_UNDEFINED}, // not UTF-8: the converter refuses it
        {ZrFxValue::Array(), ZrFlashValue::TYPE_ARRAY},
    };
    for (const Case& c : cases) {
        ZrFlashValue value;
        value.SetNumber(7.0f);
        value.FromFlash(c.m_kPlayer);
        EXPECT_EQ(value.GetType(), c.m_iType) << c.m_kPlayer.ToText();
    }
    ZrFlashValue number;
    number.FromFlash(ZrFxValue::Number(0.1));
    EXPECT_EQ(number.GetNumber(), 0.1f);
}

TEST_F(ZrFlashValueTest, ChangingTypesReleasesAndMakesEmptyPayloads)
{
    ZrFlashValue value;
    std::vector<ZrFlashValue> two(2);
    two[0].SetNumber(3.0f);
    value.SetArray(two);
    value.Assign(value);
    ASSERT_EQ(value.GetType(), ZrFlashValue::TYPE_ARRAY);
    EXPECT_EQ(value.GetArray().size(), 2u);
    EXPECT_EQ(value.GetArray()[0].GetNumber(), 3.0f);
    value.SetType(ZrFlashValue::TYPE_STRING);
    EXPECT_EQ(value.GetString().Length(), 0u);
    value.SetType(ZrFlashValue::TYPE_ARRAY);
    EXPECT_TRUE(value.GetArray().empty());
}

TEST_F(ZrFlashValueTest, CopiesShareTheStringAndNeverTheUtf8Copy)
{
    ZrFlashValue a;
    a.SetString(ZrConstString16(u"shared text"));
    ZrFxValue player;
    a.ToFlash(player, m_pView);
    EXPECT_EQ(player.GetString(), "shared text");
    EXPECT_EQ(a.GetUtf8Copy(), ZrString8("shared text"));
    ZrFlashValue b(a);
    ZrFlashValue c;
    c = a;
    EXPECT_EQ(b.GetString().CStr(), a.GetString().CStr());
    EXPECT_EQ(c.GetString().CStr(), a.GetString().CStr());
    EXPECT_EQ(b.GetUtf8Copy().Length(), 0u);
    EXPECT_EQ(c.GetUtf8Copy().Length(), 0u);
}

TEST_F(ZrFlashValueTest, CopiesShareAnArrayUntilOneSideWritesThroughIt)
{
    std::vector<ZrFlashValue> inner(2);
    inner[0].SetString(ZrConstString16(u"x"));
    inner[1].SetNumber(2.0f);
    std::vector<ZrFlashValue> outer(1);
    outer[0].SetArray(std::move(inner));
    ZrFlashValue a;
    a.SetArray(std::move(outer));
    ZrFlashValue b(a), c;
    c = a;
    // Written through a copy: the original and the other copy keep their elements.
    b.GetArray()[0].GetArray()[0].SetString(ZrConstString16(u"changed"));
    c.GetArray()[0].GetArray()[1].SetNumber(5.0f);
    EXPECT_EQ(a.GetArray()[0].GetArray()[0].GetString(), ZrString16(u"x"));
    EXPECT_EQ(a.GetArray()[0].GetArray()[1].GetNumber(), 2.0f);
    EXPECT_EQ(c.GetArray()[0].GetArray()[0].GetString(), ZrString16(u"x"));
    EXPECT_EQ(b.GetArray()[0].GetArray()[1].GetNumber(), 2.0f);
    // Read back from the player, an array written over a shared one leaves the sharer alone.
    ZrFlashValue d(a);
    d.FromFlash(ZrFxValue::Array());
    EXPECT_TRUE(d.GetArray().empty());
    ASSERT_EQ(a.GetArray().size(), 1u);
    // The last owner keeps the elements after the others go.
    ZrFlashValue kept(a);
    a.SetType(ZrFlashValue::TYPE_UNDEFINED);
    ZrFxValue player;
    kept.ToFlash(player, m_pView);
    EXPECT_EQ(player.ToText(), "[[\"x\", 2]]");
    b.ToFlash(player, m_pView);
    EXPECT_EQ(player.ToText(), "[[\"changed\", 2]]");
}

TEST_F(ZrFlashValueTest, MovesTakeThePayloadAndLeaveTheSourceUndefined)
{
    std::vector<ZrFlashValue> inner(2);
    inner[0].SetString(ZrConstString16(u"inner"));
    inner[1].SetNumber(7.0f);
    ZrFlashValue a;
    a.SetArray(std::move(inner));
    ASSERT_EQ(a.GetArray().size(), 2u);
    const ZrFlashValue* first = &a.GetArray()[0];
    ZrFlashValue b(std::move(a));
    EXPECT_EQ(a.GetType(), ZrFlashValue::TYPE_UNDEFINED);
    ASSERT_EQ(b.GetType(), ZrFlashValue::TYPE_ARRAY);
    EXPECT_EQ(&b.GetArray()[0], first) << "the nested array itself moved, not a copy";
    ZrFlashValue c;
    c.SetString(ZrConstString16(u"old"));
    c = std::move(b);
    EXPECT_EQ(b.GetType(), ZrFlashValue::TYPE_UNDEFINED);
    ASSERT_EQ(c.GetArray().size(), 2u);
    EXPECT_EQ(c.GetArray()[0].GetString(), ZrString16(u"inner"));
    EXPECT_EQ(c.GetArray()[1].GetNumber(), 7.0f);
    c = std::move(c);
    EXPECT_EQ(c.GetArray().size(), 2u) << "a move into itself keeps the value";
    // A growing vector of arrays hands them over whole.
    std::vector<ZrFlashValue> rows;
    for (u32 i = 0; i < 40; ++i) {
        std::vector<ZrFlashValue> cells(3);
        cells[2].SetNumber(f32(i));
        rows.emplace_back();
        rows.back().SetArray(std::move(cells));
    }
    for (u32 i = 0; i < 40; ++i)
        EXPECT_EQ(rows[i].GetArray()[2].GetNumber(), f32(i));
}

TEST_F(ZrFlashValueTest, VectorHelpersAppendAndDestroyRanges)
{
    std::vector<ZrFlashValue> values;
    ZrFlashValueArray::PushBackString(values, ZrConstString16(u"a"));
    std::vector<ZrFlashValue> source(3);
    ZrFlashValueArray::PushBackArray(values, source);
    ZrFlashValueArray::PushBackString(values, ZrConstString16(u"c"));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1].GetArray().size(), 3u);
    ZrFlashValueArray::DestroyRange(values, 0, 2);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].GetString(), ZrString16(u"c"));
    ZrFlashValueArray::DestroyRange(values, 0, 99); // an end past the vector stops at its size
    EXPECT_TRUE(values.empty());
}

TEST(ZrFlashValueRttiTest, TheDescriptorMakesAndCopiesValues)
{
    ZrRttiClass* type = ZrFlashValue::GetStaticRtti();
    ASSERT_NE(type, nullptr);
    void* made = nullptr;
    ASSERT_TRUE(type->Create(&made));
    auto* value = static_cast<ZrFlashValue*>(made);
    EXPECT_EQ(value->GetType(), ZrFlashValue::TYPE_UNDEFINED);
    value->SetString(ZrString16(u"shared"));
    void* copy = nullptr;
    ASSERT_TRUE(type->CreateCopy(&copy, value));
    auto* second = static_cast<ZrFlashValue*>(copy);
    EXPECT_EQ(second->GetType(), ZrFlashValue::TYPE_STRING);
    EXPECT_EQ(second->GetString().CStr(), value->GetString().CStr()); // one buffer
    type->Delete(copy);
    type->Delete(made);
}
