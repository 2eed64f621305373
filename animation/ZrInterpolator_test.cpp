// Key-frame lines and interpolators: the line's hysteresis and forced value, its descriptor's key frames, the
// bracket search on plain and cyclic lines, averaging by attribute, completing a point from its neighbours, the
// update that stops without a bracket, and the authoring data's errors.
#include "animation/ZrInterpolator.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlReader.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrSwitchObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A line whose measurement the test sets.
class TestLine : public ZrKeyFrameLine
{
public:
    explicit TestLine(bool cyclic) : m_bCyclic(cyclic) {}
    bool IsCyclic() const override { return m_bCyclic; }
    f32 ComputeValue(ZrUpdateContext&) override { return m_fMeasured; }

    f32 m_fMeasured = 0.0f;
    bool m_bCyclic;
};

class InterpolatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
    }

    // A key frame at value on the line with a scene-object point of the given scale (no scale: the point lacks it).
    ZrRefPtr<ZrInterpolationTarget> Target(TestLine& line, f32 value, f32 scale, bool hasScale = true)
    {
        ZrRefPtr<ZrKeyFrame> keyFrame(new ZrKeyFrame());
        keyFrame->SetValue(value);
        line.AddKeyFrame(keyFrame.Get());
        ZrRefPtr<ZrSceneObjectPoint> point(new ZrSceneObjectPoint());
        if (hasScale) {
            point->m_fScale = scale;
            point->SetMask(ZrSceneObjectPoint::CHANNEL_SCALE);
        }
        ZrRefPtr<ZrInterpolationTarget> target(new ZrInterpolationTarget());
        target->SetKeyFrame(keyFrame.Get());
        target->SetPoint(point.Get());
        return target;
    }

    static ZrRefPtr<ZrXmlNode> Parse(const char* xml)
    {
        return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
    }

    template <class D>
    static bool LoadInto(ZrGameStream& stream, D& descriptor, const char* xml)
    {
        ZrRefPtr<ZrXmlNode> node = Parse(xml);
        if (!node)
            return false;
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor.StreamLoad(stream);
        stream.PopLoadNode();
        return loaded;
    }

    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(InterpolatorTest, TheLineMovesOnlyBeyondItsToleranceAndAForcedZeroCounts)
{
    TestLine line(false);
    line.SetTolerance(0.1f);
    const f32 measured[] = {0.50f, 0.55f, 0.65f};
    const f32 expected[] = {0.50f, 0.50f, 0.65f};
    for (u32 i = 0; i < 3; ++i) {
        line.m_fMeasured = measured[i];
        EXPECT_FLOAT_EQ(line.GetValue(m_kContext), expected[i]) << i;
    }
    line.SetForcedValue(0.0f);
    EXPECT_FLOAT_EQ(line.GetValue(m_kContext), 0.0f);
    line.ClearForcedValue();
    EXPECT_FLOAT_EQ(line.GetValue(m_kContext), 0.65f);
}

TEST_F(InterpolatorTest, TheLineDescriptorListsKeyFramesFromTheLastAndRefusesOtherChildren)
{
    ZrGameStream stream;
    ZrKeyFrameLine::Descriptor descriptor;
    ASSERT_TRUE(LoadInto(stream, descriptor,
                         R"(<line tolerance="0.25"><key_frame class="ZrKeyFrame" name="A" value="0.1"/>)"
                         R"(<key_frame class="ZrKeyFrame" name="B" value="0.6"/></line>)"))
        << stream.GetLastErrorMessage().CStr();
    ASSERT_EQ(descriptor.m_kKeyFrames.size(), 2u);
    EXPECT_FLOAT_EQ(descriptor.m_fTolerance, 0.25f);
    // Descriptors of the key frames are registered with the scene; their values come with initialisation.
    ZrKeyFrame::Descriptor* first =
        static_cast<ZrKeyFrame::Descriptor*>(stream.GetScene()->GetDescriptor(descriptor.m_kKeyFrames[0].Get()));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->m_fValue, 0.6f);

    ZrKeyFrameLine::Descriptor wrong;
    EXPECT_FALSE(LoadInto(stream, wrong, R"(<line><key_frame class="ZrKeyFrame" value="0.1"/><frame/></line>)"));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("Found an unknown <frame> node, <key_frame> expected"), std::string::npos);
    ZrKeyFrameLine::Descriptor negative;
    EXPECT_FALSE(LoadInto(stream, negative, R"(<line tolerance="-1"/>)"));
    // A "key_frame" child must make a key frame: an object of another class fails the load, nothing is listed.
    ZrKeyFrameLine::Descriptor stranger;
    EXPECT_FALSE(LoadInto(stream, stranger,
                          R"(<line><key_frame class="ZrKeyFrame" value="0.1"/><key_frame class="ZrLinkGroup"/></line>)"));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("ZrLinkGroup"), std::string::npos)
        << stream.GetLastErrorMessage().CStr();
    EXPECT_TRUE(stranger.m_kKeyFrames.empty());
}

TEST_F(InterpolatorTest, BracketsOnPlainAndCyclicLines)
{
    TestLine line(false);
    std::vector<ZrRefPtr<ZrInterpolationTarget>> targets = {Target(line, 0.25f, 1.0f), Target(line, 0.75f, 3.0f)};
    const u32 mask = ZrSceneObjectPoint::CHANNEL_SCALE;
    struct Case
    {
        f32 m_fX;
        bool m_bCyclic;
        bool m_bFound;
        f32 m_fLower;
        f32 m_fUpper;
        f32 m_fT;
    };
    const Case cases[] = {
        {0.5f, false, true, 0.25f, 0.75f, 0.5f},
        {0.9f, false, false, 0, 0, 0},
        {0.9f, true, true, 0.75f, 0.25f, 0.3f},
        {0.1f, true, true, 0.75f, 0.25f, 0.7f},
        // A value at a mark takes it as the upper target; at the smallest mark of a plain line that mark alone.
        {0.75f, false, true, 0.25f, 0.75f, 1.0f},
        {0.25f, false, true, 0.25f, 0.25f, 1.0f},
        {0.2f, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZrInterpolator::Bracket bracket;
        const bool found = ZrInterpolator::FindBracket(targets, c.m_fX, mask, c.m_bCyclic, bracket);
        ASSERT_EQ(found, c.m_bFound) << c.m_fX << " " << c.m_bCyclic;
        if (!found)
            continue;
        EXPECT_FLOAT_EQ(bracket.m_pLower->GetKeyFrameValue(), c.m_fLower) << c.m_fX;
        EXPECT_FLOAT_EQ(bracket.m_pUpper->GetKeyFrameValue(), c.m_fUpper) << c.m_fX;
        EXPECT_NEAR(bracket.m_fT, c.m_fT, 1e-5f) << c.m_fX;
    }
    ZrInterpolator::Bracket none;
    EXPECT_FALSE(ZrInterpolator::FindBracket({}, 0.5f, mask, true, none));
}

TEST_F(InterpolatorTest, AnAverageTakesEachAttributeFromThePointsThatDefineIt)
{
    ZrSceneObjectPoint a;
    a.m_vTranslation = ZrVec3(2.0f, 0.0f, 0.0f);
    a.m_fScale = 3.0f;
    a.SetMask(ZrSceneObjectPoint::CHANNEL_TRANSLATION | ZrSceneObjectPoint::CHANNEL_SCALE);
    ZrSceneObjectPoint b;
    b.m_fScale = 1.0f;
    b.SetMask(ZrSceneObjectPoint::CHANNEL_SCALE);
    ZrSceneObjectPoint average;
    average.Average({&a, &b});
    EXPECT_EQ(average.GetMask(), a.GetMask());
    EXPECT_FLOAT_EQ(average.m_vTranslation.GetX(), 2.0f);
    EXPECT_FLOAT_EQ(average.m_fScale, 2.0f);
}

// The middle mark lacks the scale its neighbours hold: binding gives it the scale interpolated at its own value,
// and the update applies the blend to the driven object; without a bracket it logs and applies nothing.
TEST_F(InterpolatorTest, BindingCompletesPointsAndTheUpdateStopsWithoutABracket)
{
    TestLine line(false);
    ZrInterpolator interpolator;
    interpolator.SetPointClass(ZrSceneObjectPoint::GetStaticRtti());
    interpolator.AddTarget(Target(line, 0.0f, 1.0f).Get());
    ZrRefPtr<ZrInterpolationTarget> middle = Target(line, 0.5f, 0.0f, false);
    interpolator.AddTarget(middle.Get());
    interpolator.AddTarget(Target(line, 1.0f, 3.0f).Get());

    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    object->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph()).Get());
    ASSERT_NE(object->GetSceneGraphRoot(), nullptr);
    object->GetSceneGraphRoot()->SetLocalScale(7.0f);
    interpolator.SetTarget(object.Get());
    EXPECT_EQ(interpolator.GetGroupCount(), 1u);
    const ZrSceneObjectPoint* completed = static_cast<const ZrSceneObjectPoint*>(middle->GetPoint());
    EXPECT_TRUE(completed->HasAttribute(ZrSceneObjectPoint::CHANNEL_SCALE));
    EXPECT_FLOAT_EQ(completed->m_fScale, 2.0f);

    line.m_fMeasured = 0.25f;
    interpolator.Update(m_kContext);
    EXPECT_FLOAT_EQ(object->GetSceneGraphRoot()->GetLocalScale(), 1.5f);

    // Unbinding gives the object its captured look back.
    interpolator.SetTarget(nullptr);
    EXPECT_FLOAT_EQ(object->GetSceneGraphRoot()->GetLocalScale(), 7.0f);

    TestLine other(false);
    ZrInterpolator narrow;
    narrow.SetPointClass(ZrSceneObjectPoint::GetStaticRtti());
    narrow.AddTarget(Target(other, 0.25f, 1.0f).Get());
    narrow.AddTarget(Target(other, 0.75f, 3.0f).Get());
    narrow.SetTarget(object.Get());
    other.m_fMeasured = 0.9f;
    object->GetSceneGraphRoot()->SetLocalScale(5.0f);
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "could not find nearest interpolation targets");
    narrow.Update(m_kContext);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "could not find nearest interpolation targets"), before + 1);
    EXPECT_FLOAT_EQ(object->GetSceneGraphRoot()->GetLocalScale(), 5.0f);
    narrow.SetTarget(nullptr);
}

TEST_F(InterpolatorTest, TheAuthoringDataRefusesBadPointTypesAndTargetsWithoutAKeyFrame)
{
    struct Case
    {
        const char* m_pXml;
        const char* m_pError;
    };
    const Case cases[] = {
        {R"(<i/>)", "Cannot find a \"point_type\" attribute"},
        {R"(<i point_type="ZrNoSuchPoint"/>)", "Cannot find a RTTI type named \"ZrNoSuchPoint\""},
        {R"(<i point_type="ZrKeyFrame"/>)", "does not inherit from ZrInterpolationPoint"},
        {R"(<i point_type="ZrSwitchPoint"><target><key_value value="1"/></target></i>)",
         "Cannot find a \"key_frame\" attribute"},
    };
    for (const Case& c : cases) {
        ZrGameStream stream;
        ZrInterpolator::Descriptor descriptor;
        EXPECT_FALSE(LoadInto(stream, descriptor, c.m_pXml)) << c.m_pXml;
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find(c.m_pError), std::string::npos)
            << c.m_pXml << ": " << stream.GetLastErrorMessage().CStr();
    }

    ZrGameStream stream;
    ZrInterpolator::Descriptor descriptor;
    ASSERT_TRUE(LoadInto(stream, descriptor,
                         R"(<i point_type="ZrSwitchPoint"><target key_frame="Dusk"><key_value value="1"/></target>)"
                         R"(<other/><target key_frame="Dawn"/></i>)"));
    ASSERT_EQ(descriptor.m_kTargets.size(), 2u);
    EXPECT_EQ(descriptor.m_pPointClass, ZrSwitchPoint::GetStaticRtti());
    const ZrSwitchPoint* first = static_cast<const ZrSwitchPoint*>(
        static_cast<ZrInterpolationTarget::Descriptor*>(stream.GetScene()->GetDescriptor(descriptor.m_kTargets[0].Get()))
            ->m_kPoint.Get());
    EXPECT_FLOAT_EQ(first->m_fKeyValue, 1.0f);
    EXPECT_EQ(first->GetMask(), 1u);
}
