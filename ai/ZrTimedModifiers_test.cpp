// ZrTimedModifiers tests: time attributes with unit suffixes, the description reader with library "Use" and
// "Template", the formulas of the modifier kinds, collections (activity, expiry, removal) and their saved form.
#include "ai/ZrTimedModifiers.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class TimedModifiersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTimedModifiersLibrary::Instance().Clear();
    }
    void TearDown() override { ZrTimedModifiersLibrary::Instance().Clear(); }
    // The first root child of the document.
    ZrRefPtr<ZrXmlNode> Element(const std::string& xml)
    {
        ZrRefPtr<ZrXmlNode> root = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"GameplaySpecs"));
        m_kText = xml;
        // The element is built from its attributes "name=value" separated by spaces.
        ZrRefPtr<ZrXmlNode> node = root->AddChild(ZrConstString16(u"ModifierOnActivate"));
        size_t at = 0;
        while (at < xml.size()) {
            const size_t equals = xml.find('=', at);
            const size_t end = xml.find(' ', equals);
            const std::string name = xml.substr(at, equals - at);
            const std::string value = xml.substr(equals + 1, end == std::string::npos ? end : end - equals - 1);
            node->SetAttributeFromText(ZrString16().FromUtf8(name.c_str()), value.c_str());
            at = end == std::string::npos ? xml.size() : end + 1;
        }
        m_kRoot = root;
        return node;
    }
    bool Parse(const std::string& attributes, ZrTimedModifierDescription& out)
    {
        ZrRefPtr<ZrXmlNode> node = Element(attributes);
        return ZrTimedModifierDescription::Parse(m_kLoader, node.Get(), out);
    }

    ZrXmlDefinitionsLoader m_kLoader;
    ZrRefPtr<ZrXmlNode> m_kRoot;
    std::string m_kText;
};
} // namespace

TEST_F(TimedModifiersTest, DescriptionsReadTimesModesAndFunctions)
{
    struct Row
    {
        const char* m_pAttributes;
        bool m_bResult;
        f32 m_fMin, m_fMax, m_fStart;
        u32 m_uFunction;
        f32 m_fP0, m_fP1;
        u32 m_uExpire;
    };
    const Row rows[] = {
        {"Function=MulAdd DurationMinutes=1.5 MaxSeconds=100", true, 90.0f, 100.0f, 0.0f, 0, 1.0f, 0.0f, 0},
        {"Function=MulAdd Time=7 Min=3 Mul=2 Add=-1", true, 3.0f, 7.0f, 0.0f, 0, 2.0f, -1.0f, 0},
        {"Function=LinearMul StartFactor=1 EndFactor=3 StartTimeHours=2 ExpireMode=Infinite", true, 0.0f, 0.0f,
         7200.0f, 1, 1.0f, 3.0f, 2},
        {"Function=MulAdd ExpireMode=single", false, 0.0f, 0.0f, 0.0f, 0, 1.0f, 0.0f, 0},
        {"Function=MulAdd StartTimeMode=Later", false, 0.0f, 0.0f, 0.0f, 0, 1.0f, 0.0f, 0},
        {"Function=Spline Mul=4", true, 0.0f, 0.0f, 0.0f, 5, 0.0f, 0.0f, 0},
    };
    for (const Row& row : rows) {
        ZrTimedModifierDescription d;
        EXPECT_EQ(Parse(row.m_pAttributes, d), row.m_bResult) << row.m_pAttributes;
        EXPECT_FLOAT_EQ(d.m_fMinDuration, row.m_fMin) << row.m_pAttributes;
        EXPECT_FLOAT_EQ(d.m_fMaxDuration, row.m_fMax) << row.m_pAttributes;
        EXPECT_FLOAT_EQ(d.m_fStartTime, row.m_fStart) << row.m_pAttributes;
        EXPECT_EQ(d.m_eFunction, row.m_uFunction) << row.m_pAttributes;
        EXPECT_FLOAT_EQ(d.m_afParameters[0], row.m_fP0) << row.m_pAttributes;
        EXPECT_FLOAT_EQ(d.m_afParameters[1], row.m_fP1) << row.m_pAttributes;
        EXPECT_EQ(d.m_eExpireMode, row.m_uExpire) << row.m_pAttributes;
    }

    // A missing Function while the kind is none is logged and leaves it none.
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrTimedModifierDescription none;
    EXPECT_TRUE(Parse("Name=Quiet", none));
    EXPECT_EQ(none.m_eFunction, u32(ZrTimedModifierDescription::FUNCTION_NONE));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Looking for 'Function'"), 1u);
}

TEST_F(TimedModifiersTest, LibraryUseAndTemplate)
{
    ZrTimedModifierDescription linear;
    ASSERT_TRUE(Parse("Name=Slow Function=LinearMul StartFactor=0.5 EndFactor=2 Duration=60", linear));
    ASSERT_TRUE(ZrTimedModifiersLibrary::Instance().Insert(linear));
    EXPECT_FALSE(ZrTimedModifiersLibrary::Instance().Insert(linear));

    // "Use" copies the entry unchanged and reads nothing else; an unknown one fails.
    ZrTimedModifierDescription used;
    EXPECT_TRUE(Parse("Use=Slow Function=MulAdd", used));
    EXPECT_EQ(used.m_eFunction, u32(ZrTimedModifierDescription::FUNCTION_LINEARMUL));
    EXPECT_FALSE(Parse("Use=Fast", used));

    // A template keeps its factors without "Function"; "MulAdd" resets them to 1 and 0.
    ZrTimedModifierDescription templated;
    EXPECT_TRUE(Parse("Template=Slow StartFactor=9", templated));
    EXPECT_FLOAT_EQ(templated.m_afParameters[0], 0.5f);
    ZrTimedModifierDescription reset;
    EXPECT_TRUE(Parse("Template=Slow Function=MulAdd", reset));
    EXPECT_FLOAT_EQ(reset.m_afParameters[0], 1.0f);
    EXPECT_FLOAT_EQ(reset.m_afParameters[1], 0.0f);

    // A removal order needs exactly one of name and group.
    ZrTimedModifierRemoval removal;
    EXPECT_FALSE(ZrTimedModifierRemoval::Parse(m_kLoader, Element("Name=A Group=B").Get(), removal));
    EXPECT_TRUE(ZrTimedModifierRemoval::Parse(m_kLoader, Element("Group=B").Get(), removal));
}

TEST_F(TimedModifiersTest, KindsFollowTheirFormulas)
{
    auto make = [](ZrTimedModifier* m, f32 start, f32 end) {
        m->m_fStartTime = start;
        m->m_fEndTime = end;
        return ZrRefPtr<ZrTimedModifier>(m);
    };
    auto* mulAdd = new ZrTimedModifierMulAdd();
    mulAdd->m_fMul = 1.5f;
    mulAdd->m_fAdd = -2.0f;
    auto* linear = new ZrTimedModifierLinear();
    linear->m_fStartFactor = 1.0f;
    linear->m_fEndFactor = 3.0f;
    auto* power = new ZrTimedModifierCurvePower();
    power->m_fEndFactor = 1.0f;
    power->m_fCurveK = 2.0f;
    auto* asyn = new ZrTimedModifierCurveAsyn();
    asyn->m_fEndFactor = 1.0f;
    asyn->m_fCurveK = 1.0f;
    auto* twice = new ZrTimedModifierCurveAsynDouble();
    twice->m_fEndFactor = 1.0f;
    twice->m_fCurveK = 1.0f;
    twice->m_fCenter = 0.5f;
    struct Row
    {
        ZrRefPtr<ZrTimedModifier> m_kModifier;
        f32 m_fValue, m_fTime, m_fExpected;
    };
    const Row rows[] = {
        {make(mulAdd, 0, 1), 4.0f, 100.0f, 4.0f},  {make(linear, 10, 14), 2.0f, 12.0f, 4.0f},
        {make(linear, 10, 14), 2.0f, 20.0f, 6.0f}, {make(linear, 10, 14), 2.0f, 8.0f, 0.0f},
        {make(power, 0, 2), 1.0f, 1.0f, 0.25f},    {make(asyn, 0, 2), 1.0f, 1.0f, 2.0f / 3.0f},
        {make(twice, 0, 4), 1.0f, 1.0f, 1.0f / 3.0f}, {make(twice, 0, 4), 1.0f, 3.0f, 2.0f / 3.0f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.m_kModifier->Apply(row.m_fValue, row.m_fTime), row.m_fExpected, 1e-5f)
            << row.m_kModifier->GetRtti()->GetName() << " at " << row.m_fTime;
}

TEST_F(TimedModifiersTest, CollectionsApplyActiveModifiersAndSaveTheirTimes)
{
    ZrTimedModifierDescription halve;
    ASSERT_TRUE(Parse("Name=Halve Function=MulAdd Mul=0.5 Duration=10", halve));
    ZrTimedModifierDescription forever;
    ASSERT_TRUE(Parse("Name=Plus Function=MulAdd Add=1 ExpireMode=Infinite Duration=1 StartTime=5", forever));
    halve.AddGroup(ZrLabel8("Mood"));

    ZrTimedModifiersCollection collection;
    ZrRefPtr<ZrTimedModifier> a = ZrTimedModifier::CreateFromDescription(halve, 100.0f, 0.0f);
    ZrRefPtr<ZrTimedModifier> b = ZrTimedModifier::CreateFromDescription(forever, 100.0f, 0.0f);
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->m_fEndTime, 110.0f);
    EXPECT_FLOAT_EQ(b->m_fStartTime, 105.0f);
    collection.Add(a.Get());
    collection.Add(b.Get());
    EXPECT_FLOAT_EQ(collection.ApplyAll(4.0f, 100.0f), 2.0f);
    EXPECT_FLOAT_EQ(collection.ApplyAll(4.0f, 106.0f), 3.0f);
    // A duration modifier is inactive exactly at its end; an infinite one stays.
    EXPECT_FLOAT_EQ(collection.ApplyAll(4.0f, 110.0f), 5.0f);

    const std::vector<u8> bytes = ZrTestSaveBinary(ZrTimedModifiersCollection::GetStaticRtti(), &collection);
    ZrRttiGenericType* type = nullptr;
    std::vector<ZrObjectHandle> made;
    auto* loaded = static_cast<ZrTimedModifiersCollection*>(ZrTestLoadBinaryHeld(bytes, &type, made));
    ASSERT_NE(loaded, nullptr);
    // The collection is not counted: the test deletes the root through its type, before the modifiers' handles go.
    auto deleteRoot = [type](ZrTimedModifiersCollection* root) { type->Delete(root); };
    std::unique_ptr<ZrTimedModifiersCollection, decltype(deleteRoot)> owned(loaded, deleteRoot);
    ASSERT_EQ(loaded->GetCount(), 2u);
    EXPECT_FLOAT_EQ(loaded->GetAt(0)->m_fEndTime, 110.0f);
    EXPECT_TRUE(loaded->GetAt(0)->HasGroup(ZrLabel8("Mood")));
    EXPECT_FLOAT_EQ(loaded->ApplyAll(4.0f, 106.0f), 3.0f);

    collection.RemoveExpired(200.0f);
    EXPECT_EQ(collection.GetCount(), 1u);
    collection.Add(a.Get());
    EXPECT_TRUE(collection.RemoveByGroup(ZrLabel8("Mood")));
    EXPECT_FALSE(collection.RemoveByName(ZrLabel8("Halve")));
    EXPECT_TRUE(collection.RemoveByName(ZrLabel8("Plus")));
    EXPECT_EQ(collection.GetCount(), 0u);
}
