// ZrTimedModifiers tests: time attributes with unit suffixes, the description reader with library "Use" and
// "Template", the formulas of the modifier kinds, collections (activity, expiry, removal) and their saved form.
#include "ai/ZrTimedModifiers.h"

#include "ai/ZrGomap.h"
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
        m->SetStartTime(start);
        m->SetEndTime(end);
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
    auto* mirrored = new ZrTimedModifierCurvePower();
    mirrored->m_fEndFactor = 1.0f;
    mirrored->m_fCurveK = -2.0f;
    auto* flat = new ZrTimedModifierCurvePower();
    flat->m_fEndFactor = 1.0f;
    // A modifier whose end equals its start stands at its end: a finite value, never a division by zero.
    auto* instant = new ZrTimedModifierCurveAsyn();
    instant->SetStartFactor(1.0f);
    instant->SetEndFactor(3.0f);
    instant->SetCurveK(1.0f);
    instant->m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE;
    auto* instantLinear = new ZrTimedModifierLinear();
    instantLinear->SetStartFactor(2.0f);
    instantLinear->SetEndFactor(5.0f);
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
        {make(twice, 0, 4), 1.0f, 2.0f, 0.5f},     {make(mirrored, 0, 2), 1.0f, 1.0f, 0.75f},
        {make(flat, 0, 2), 1.0f, 1.0f, 0.0f},      {make(instant, 7, 7), 2.0f, 7.0f, 6.0f},
        {make(instant, 7, 7), 2.0f, 9.0f, 6.0f},   {make(instantLinear, 7, 7), 2.0f, 9.0f, 4.0f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.m_kModifier->Apply(row.m_fValue, row.m_fTime), row.m_fExpected, 1e-5f)
            << row.m_kModifier->GetRtti()->GetName() << " at " << row.m_fTime;
    EXPECT_EQ(instantLinear->GetSlope(), 0.0f);
    // The slope follows every setter.
    instantLinear->SetEndTime(10.0f);
    EXPECT_FLOAT_EQ(instantLinear->GetSlope(), 1.0f);
    instantLinear->SetEndFactor(8.0f);
    EXPECT_FLOAT_EQ(instantLinear->GetSlope(), 2.0f);
}

TEST_F(TimedModifiersTest, TheFactoryMakesModifiersFromTimesDelaysAndTheLibrary)
{
    // The planner's time comes from its runtime.
    struct Runtime : ZrGomapRuntime
    {
        f32 GetPlannerTime() const override { return 100.0f; }
        ZrTimedModifiersCollection* GetCurrentActionModifiers() override { return nullptr; }
    } runtime;
    ZrRefPtr<ZrGomap> gomap(new ZrGomap("Director"));
    gomap->SetRuntime(&runtime);
    ZrTimedModifiersFactory* factory = gomap->GetObjectsFactory();
    ASSERT_EQ(factory->m_pGomap, gomap.Get());

    ZrRefPtr<ZrTimedModifier> delayed(factory->CreateMAddTimedModifierDelayed(
        ZrLabel8("Later"), 30.0f, 10.0f, 2.0f, 1.0f, ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE));
    EXPECT_FLOAT_EQ(delayed->m_fStartTime, 130.0f);
    EXPECT_FLOAT_EQ(delayed->m_fEndTime, 140.0f);
    EXPECT_EQ(delayed->m_eExpireMode, ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE);
    EXPECT_EQ(delayed->m_kName, ZrLabel8("Later"));
    EXPECT_FLOAT_EQ(delayed->Apply(3.0f, 135.0f), 7.0f);

    ZrRefPtr<ZrTimedModifier> linear(factory->CreateLinearTimedModifierDelayed(
        ZrLabel8("Ramp"), 0.0f, 4.0f, 1.0f, 3.0f, ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION));
    EXPECT_FLOAT_EQ(linear->Apply(2.0f, 102.0f), 4.0f);
    ZrRefPtr<ZrTimedModifier> fromTime(ZrTimedModifiersFactory::CreateLinearTimedModifierFromTime(
        ZrLabel8("Ramp"), 10.0f, 4.0f, 1.0f, 3.0f, ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE));
    EXPECT_FLOAT_EQ(fromTime->Apply(2.0f, 12.0f), 4.0f);
    EXPECT_TRUE(fromTime->IsActive(1000.0f));
    EXPECT_FALSE(fromTime->IsExpired(1000.0f));

    // A mode scripts cannot mean is one line and the duration mode.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrTimedModifier> odd(
        ZrTimedModifiersFactory::CreateMAddTimedModifierFromTime(ZrLabel8("Odd"), 0.0f, 1.0f, 1.0f, 0.0f, 9));
    EXPECT_EQ(odd->m_eExpireMode, ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Invalid timed modifier expire mode (9)"), 1u);

    ZrTimedModifierDescription later;
    ASSERT_TRUE(Parse("Name=Later Function=MulAdd Mul=2 Duration=5 StartTime=5 StartTimeMode=Continue", later));
    ASSERT_TRUE(ZrTimedModifiersLibrary::Instance().Insert(later));
    EXPECT_EQ(ZrTimedModifiersFactory::CreateTimedModifierFromLibrary(ZrLabel8("None"), 0.0f, 0.0f), nullptr);
    ZrRefPtr<ZrTimedModifier> continued(
        ZrTimedModifiersFactory::CreateTimedModifierFromLibrary(ZrLabel8("Later"), 1000.0f, 40.0f));
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->GetRefCount(), 1);
    EXPECT_FLOAT_EQ(continued->m_fStartTime, 45.0f);
    EXPECT_FLOAT_EQ(ZrTimedModifier::CreateFromDescription(gomap.Get(), later, 0.0f)->m_fStartTime, 5.0f);
}

TEST_F(TimedModifiersTest, OneActiveModifierIsExpectedAndOrderDecidesTheResult)
{
    auto mulAdd = [](const char* name, f32 mul, f32 add, f32 start, f32 end) {
        return ZrRefPtr<ZrTimedModifier>(ZrTimedModifiersFactory::CreateMAddTimedModifierFromTime(
            ZrLabel8(name), start, end - start, mul, add, ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION));
    };
    ZrTimedModifiersCollection doubling;
    doubling.Add(mulAdd("Twice", 2.0f, 0.0f, 0.0f, 10.0f).Get());
    doubling.Add(mulAdd("One", 1.0f, 1.0f, 0.0f, 10.0f).Get());
    EXPECT_FLOAT_EQ(doubling.ApplyAll(3.0f, 5.0f), 7.0f);
    ZrTimedModifiersCollection adding;
    adding.Add(mulAdd("One", 1.0f, 1.0f, 0.0f, 10.0f).Get());
    adding.Add(mulAdd("Twice", 2.0f, 0.0f, 0.0f, 10.0f).Get());
    EXPECT_FLOAT_EQ(adding.ApplyAll(3.0f, 5.0f), 8.0f);
    EXPECT_FLOAT_EQ(adding.ApplyAll(3.0f, 20.0f), 3.0f);

    adding.Add(mulAdd("Third", 1.0f, 0.0f, 0.0f, 10.0f).Get());
    adding.Add(mulAdd("Later", 1.0f, 0.0f, 50.0f, 60.0f).Get());
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrTimedModifier* single = adding.GetSingleActive(5.0f);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->m_kName, ZrLabel8("One"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Multiple modifiers at the same time"), 2u);
    std::vector<ZrTimedModifier*> active;
    adding.CollectActive(5.0f, active);
    EXPECT_EQ(active.size(), 3u);
    EXPECT_TRUE(adding.IsActiveByName(ZrLabel8("Third"), 5.0f));
    EXPECT_FALSE(adding.IsActiveByName(ZrLabel8("Later"), 5.0f));
    EXPECT_FALSE(adding.IsActiveByName(ZrLabel8("Absent"), 5.0f));
    EXPECT_EQ(adding.GetSingleActive(30.0f), nullptr);

    // Replace drops every earlier one of the name and appends the new one; the empty name replaces nothing.
    adding.Add(mulAdd("One", 3.0f, 0.0f, 0.0f, 10.0f).Get());
    adding.Add(mulAdd("One", 4.0f, 0.0f, 0.0f, 10.0f).Get(), true);
    EXPECT_EQ(adding.GetCount(), 4u);
    EXPECT_EQ(adding.GetAt(3)->m_kName, ZrLabel8("One"));
    adding.Add(mulAdd("", 1.0f, 0.0f, 0.0f, 10.0f).Get(), true);
    adding.Add(mulAdd("", 1.0f, 0.0f, 0.0f, 10.0f).Get(), true);
    EXPECT_EQ(adding.GetCount(), 6u);
    // A first-use modifier that has not started yet leaves at the consume pass.
    ZrRefPtr<ZrTimedModifier> once(ZrTimedModifiersFactory::CreateMAddTimedModifierFromTime(
        ZrLabel8("Once"), 50.0f, 10.0f, 1.0f, 0.0f, ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE));
    adding.Add(once.Get());
    adding.Consume(5.0f);
    EXPECT_EQ(adding.FindByName(ZrLabel8("Once")), nullptr);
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

    // The asymmetric curve keeps the factors and k its parent class reflects; the linear one its slope.
    ZrTimedModifiersCollection curves;
    auto* asyn = new ZrTimedModifierCurveAsyn();
    asyn->SetStartFactor(1.0f);
    asyn->SetEndFactor(3.0f);
    asyn->SetCurveK(1.0f);
    asyn->SetEndTime(4.0f);
    auto* linear = new ZrTimedModifierLinear();
    linear->SetStartFactor(1.0f);
    linear->SetEndFactor(3.0f);
    linear->SetEndTime(4.0f);
    curves.Add(asyn);
    curves.Add(linear);
    const std::vector<u8> curveBytes = ZrTestSaveBinary(ZrTimedModifiersCollection::GetStaticRtti(), &curves);
    std::vector<ZrObjectHandle> curvesMade;
    auto* curvesLoaded = static_cast<ZrTimedModifiersCollection*>(ZrTestLoadBinaryHeld(curveBytes, &type, curvesMade));
    ASSERT_NE(curvesLoaded, nullptr);
    std::unique_ptr<ZrTimedModifiersCollection, decltype(deleteRoot)> curvesOwned(curvesLoaded, deleteRoot);
    ASSERT_EQ(curvesLoaded->GetCount(), 2u);
    EXPECT_FLOAT_EQ(curvesLoaded->GetAt(0)->Apply(1.0f, 2.0f), asyn->Apply(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(curvesLoaded->GetAt(1)->Apply(2.0f, 2.0f), 4.0f);

    collection.RemoveExpired(200.0f);
    EXPECT_EQ(collection.GetCount(), 1u);
    collection.Add(a.Get());
    EXPECT_TRUE(collection.RemoveByGroup(ZrLabel8("Mood")));
    EXPECT_FALSE(collection.RemoveByName(ZrLabel8("Halve")));
    EXPECT_TRUE(collection.RemoveByName(ZrLabel8("Plus")));
    EXPECT_EQ(collection.GetCount(), 0u);
}
