// Look-at interpolator tests: the up vector, axes and flip, the near target, missing and failing sub-interpolators,
// the parent frame, the axis without a matrix (mend), target names for copies, clones and the stream record.
#include "engine/animation/EnLookAtInterpolator.h"

#include "engine/animation/EnKeyInterpolators.h"
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnNode.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct EnLookAtFixture : ::testing::Test
{
    EnTestEngineScope m_kEngine;
    EnPointer<EnNode> m_spRoot = Named("Root");
    EnPointer<EnNode> m_spTarget = Named("Target");
    EnPointer<EnNode> m_spDriven = Named("Driven");

    static EnNode* Named(const char* pc)
    {
        auto* pk = new EnNode;
        pk->SetName(EnFixedString(pc));
        return pk;
    }
    EnLookAtFixture()
    {
        m_spRoot->AttachChild(m_spTarget);
        m_spRoot->AttachChild(m_spDriven);
    }
    void Place(const EnPoint3& kTarget, const EnPoint3& kDriven)
    {
        m_spTarget->SetTranslate(kTarget);
        m_spDriven->SetTranslate(kDriven);
        m_spRoot->Update(0.0f);
    }
    // Where the rotation of the value takes a unit axis.
    static EnPoint3 Turned(const EnQuatTransform& k, const EnPoint3& kAxis) { return k.GetRotate().ToRotation() * kAxis; }
};

void ExpectNear(const EnPoint3& a, const EnPoint3& b, const char* pc)
{
    EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << pc;
    EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << pc;
    EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << pc;
}
} // namespace

TEST_F(EnLookAtFixture, EachAxisPointsAwayFromTheTargetUnlessFlipped)
{
    const struct
    {
        u16 m_uAxis;
        bool m_bFlip;
        EnPoint3 m_kTarget, m_kAxis, m_kExpected;
    } cases[] = {
        // Straight above: the up vector switches to y; axis Z without flip maps z to -d.
        {EnLookAtInterpolator::AXIS_Z, false, EnPoint3(0, 0, 5), EnPoint3(0, 0, 1), EnPoint3(0, 0, -1)},
        {EnLookAtInterpolator::AXIS_Z, false, EnPoint3(0, 0, 5), EnPoint3(0, 1, 0), EnPoint3(0, 1, 0)},
        {EnLookAtInterpolator::AXIS_Z, true, EnPoint3(0, 0, 5), EnPoint3(0, 0, 1), EnPoint3(0, 0, 1)},
        {EnLookAtInterpolator::AXIS_X, true, EnPoint3(5, 0, 0), EnPoint3(1, 0, 0), EnPoint3(1, 0, 0)},
        {EnLookAtInterpolator::AXIS_X, true, EnPoint3(5, 0, 0), EnPoint3(0, 1, 0), EnPoint3(0, 0, 1)},
        {EnLookAtInterpolator::AXIS_Y, false, EnPoint3(0, 5, 0), EnPoint3(0, 1, 0), EnPoint3(0, -1, 0)},
        {EnLookAtInterpolator::AXIS_Y, true, EnPoint3(0, 5, 0), EnPoint3(0, 1, 0), EnPoint3(0, 1, 0)},
    };
    for (const auto& c : cases) {
        Place(c.m_kTarget, EnPoint3(0, 0, 0));
        EnPointer<EnLookAtInterpolator> sp = new EnLookAtInterpolator;
        sp->SetAxis(c.m_uAxis);
        sp->SetFlags(u16(sp->GetFlags() | (c.m_bFlip ? EnLookAtInterpolator::LOOKAT_FLIP : 0)));
        sp->SetLookAt(m_spTarget);
        EnQuatTransform k;
        ASSERT_TRUE(sp->Update(1.0f, m_spDriven, k));
        ExpectNear(Turned(k, c.m_kAxis), c.m_kExpected, "axis");
        // No translation sub-interpolator: the object keeps its own translation; no scale either.
        EXPECT_FALSE(k.IsTranslateValid());
        EXPECT_FALSE(k.IsScaleValid());
        EXPECT_EQ(sp->GetLastTime(), 1.0f);
    }
}

TEST_F(EnLookAtFixture, ANearTargetGivesTheIdentityWithoutRoll)
{
    Place(EnPoint3(0.01f, 0.01f, 0.0f), EnPoint3(0, 0, 0));
    EnPointer<EnLookAtInterpolator> sp = new EnLookAtInterpolator;
    sp->SetLookAt(m_spTarget);
    sp->SetSubInterpolator(EnLookAtInterpolator::SUB_ROLL, new EnFloatInterpolator(1.0f));
    EnQuatTransform k;
    ASSERT_TRUE(sp->Update(0.0f, m_spDriven, k));
    EXPECT_FLOAT_EQ(std::fabs(k.GetRotate().m_fW), 1.0f);

    // Far enough, the roll turns about the looking axis: axis Z with flip looks along x, and the roll of 1 rad
    // moves the local x axis about it.
    Place(EnPoint3(5, 0, 0), EnPoint3(0, 0, 0));
    sp->SetAxis(EnLookAtInterpolator::AXIS_Z);
    sp->SetFlags(u16(sp->GetFlags() | EnLookAtInterpolator::LOOKAT_FLIP));
    ASSERT_TRUE(sp->Update(0.5f, m_spDriven, k));
    ExpectNear(Turned(k, EnPoint3(0, 0, 1)), EnPoint3(1, 0, 0), "rolled z");
    const EnPoint3 kX = Turned(k, EnPoint3(1, 0, 0));
    EXPECT_NEAR(kX.m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(kX.SqrLength(), 1.0f, 1e-5f);
    EXPECT_GT(std::fabs(kX.m_fZ), 0.5f) << "the roll changed where x points";
}

TEST_F(EnLookAtFixture, SubInterpolatorsGiveTranslationAndScaleAndTheirFailureInvalidates)
{
    Place(EnPoint3(10, 0, 0), EnPoint3(99, 99, 99));
    EnPointer<EnLookAtInterpolator> sp = new EnLookAtInterpolator;
    sp->SetLookAt(m_spTarget);
    sp->SetFlags(EnLookAtInterpolator::LOOKAT_FLIP); // axis X, pointing at the target
    sp->SetSubInterpolator(EnLookAtInterpolator::SUB_TRANSLATE, new EnPoint3Interpolator(EnPoint3(0, 0, 0)));
    sp->SetSubInterpolator(EnLookAtInterpolator::SUB_SCALE, new EnFloatInterpolator(2.0f));
    EnQuatTransform k;
    ASSERT_TRUE(sp->Update(0.0f, m_spDriven, k));
    EXPECT_EQ(k.GetTranslate(), EnPoint3(0, 0, 0));
    EXPECT_EQ(k.GetScale(), 2.0f);
    ExpectNear(Turned(k, EnPoint3(1, 0, 0)), EnPoint3(1, 0, 0), "from the animated place");

    // A scale sub-interpolator without a value fails the update and leaves every part invalid.
    sp->SetSubInterpolator(EnLookAtInterpolator::SUB_SCALE, new EnFloatInterpolator);
    EXPECT_FALSE(sp->Update(1.0f, m_spDriven, k));
    EXPECT_FALSE(k.IsTranslateValid() || k.IsRotateValid() || k.IsScaleValid());
    EXPECT_EQ(sp->GetLastTime(), 0.0f);
}

TEST_F(EnLookAtFixture, TheRotationIsRelativeToTheParent)
{
    EnPointer<EnNode> spParent = Named("Parent");
    m_spRoot->DetachChild(m_spDriven);
    spParent->AttachChild(m_spDriven);
    m_spRoot->AttachChild(spParent);
    EnMatrix3 kQuarter;
    kQuarter.MakeRotation(1.5707964f, 0.0f, 0.0f, 1.0f);
    spParent->SetRotate(kQuarter);
    Place(EnPoint3(0, 10, 0), EnPoint3(0, 0, 0));
    EnPointer<EnLookAtInterpolator> sp = new EnLookAtInterpolator;
    sp->SetLookAt(m_spTarget);
    sp->SetFlags(EnLookAtInterpolator::LOOKAT_FLIP);
    EnQuatTransform k;
    ASSERT_TRUE(sp->Update(0.0f, m_spDriven, k));
    // The world rotation, parent times local, points x at the target.
    const EnPoint3 kWorldX = kQuarter * Turned(k, EnPoint3(1, 0, 0));
    ExpectNear(kWorldX, EnPoint3(0, 1, 0), "world x");
}

TEST_F(EnLookAtFixture, NoTargetOrTheAxisWithoutAMatrixAnswersNoRotation)
{
    Place(EnPoint3(0, 0, 5), EnPoint3(0, 0, 0));
    EnPointer<EnLookAtInterpolator> sp = new EnLookAtInterpolator;
    EnQuatTransform k;
    EXPECT_FALSE(sp->Update(0.0f, m_spDriven, k));
    EXPECT_TRUE(sp->IsTransformValueSupported());
    EXPECT_TRUE(sp->AlwaysUpdate());
    sp->SetLookAt(m_spTarget);
    sp->SetAxis(3);
    EXPECT_EQ(sp->GetAxis(), 3u);
    EXPECT_FALSE(sp->Update(0.0f, m_spDriven, k)) << "axis 3 builds no matrix";
    EXPECT_FALSE(k.IsRotateValid());
    EXPECT_EQ(sp->GetLastTime(), -FLT_MAX);
}

TEST_F(EnLookAtFixture, NamesStandForTheTargetInCopiesAndFindItAgain)
{
    EnPointer<EnLookAtInterpolator> sp = new EnLookAtInterpolator;
    EXPECT_FALSE(sp->StoreLookAtName());
    sp->SetLookAt(m_spTarget);
    EXPECT_TRUE(sp->ResolveLookAtTarget(nullptr));
    sp->SetSubInterpolator(EnLookAtInterpolator::SUB_ROLL, new EnFloatInterpolator(0.5f));
    EnPointer<EnInterpolator> spCopy = sp->GetSequenceInterpolator(0.0f, 1.0f);
    auto* pkCopy = EnDynamicCast<EnLookAtInterpolator>(spCopy.Get());
    ASSERT_TRUE(pkCopy);
    EXPECT_EQ(pkCopy->GetLookAt(), nullptr);
    EXPECT_STREQ(pkCopy->GetLookAtName().GetString(), "Target");
    ASSERT_TRUE(pkCopy->GetSubInterpolator(EnLookAtInterpolator::SUB_ROLL));
    EXPECT_NE(pkCopy->GetSubInterpolator(EnLookAtInterpolator::SUB_ROLL),
              sp->GetSubInterpolator(EnLookAtInterpolator::SUB_ROLL));
    EnPointer<EnDefaultAVObjectPalette> spPalette = new EnDefaultAVObjectPalette;
    spPalette->SetScene(m_spRoot);
    ASSERT_TRUE(pkCopy->ResolveLookAtTarget(spPalette));
    EXPECT_EQ(pkCopy->GetLookAt(), m_spTarget.Get());

    // A target without a name keeps its pointer and clears the name.
    EnPointer<EnNode> spNameless = new EnNode;
    sp->SetLookAt(spNameless);
    EXPECT_FALSE(sp->StoreLookAtName());
    EXPECT_EQ(sp->GetLookAt(), spNameless.Get());
    EXPECT_TRUE(sp->GetLookAtName().IsNull());
}

TEST_F(EnLookAtFixture, ClonesFollowAClonedTargetAndTheRecordLoadsBack)
{
    EnPointer<EnLookAtInterpolator> sp = new EnLookAtInterpolator;
    sp->SetLookAt(m_spTarget);
    sp->SetFlags(u16(EnLookAtInterpolator::LOOKAT_FLIP | 0x0004 | 0x0100));
    sp->SetSubInterpolator(EnLookAtInterpolator::SUB_SCALE, new EnFloatInterpolator(3.0f));
    {
        EnCloningProcess kProcess;
        EnPointer<EnObject> spTargetClone = m_spTarget->CreateClone(kProcess);
        EnPointer<EnObject> spClone = sp->CreateClone(kProcess);
        sp->ProcessClone(kProcess);
        auto* pk = static_cast<EnLookAtInterpolator*>(spClone.Get());
        EXPECT_EQ(pk->GetLookAt(), spTargetClone.Get());
        EXPECT_EQ(pk->GetFlags(), 0x0005) << "only flag bits 0 to 2 are copied";
        ASSERT_TRUE(pk->GetSubInterpolator(EnLookAtInterpolator::SUB_SCALE));
    }
    sp->SetFlags(u16(EnLookAtInterpolator::LOOKAT_FLIP | 0x0004));
    // Saved with its target as a separate object: both load back equal.
    const std::vector<u8> kFile = EnSaveObjects({m_spRoot, sp});
    EnWriteFuzzSeed("lookat-interpolator", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    auto* pkLoaded = EnDynamicCast<EnLookAtInterpolator>(kStream.GetObjectAt(1));
    ASSERT_TRUE(pkLoaded);
    EXPECT_TRUE(pkLoaded->IsEqual(sp));
    ASSERT_TRUE(pkLoaded->GetLookAt());
    EXPECT_STREQ(pkLoaded->GetLookAt()->GetName().GetString(), "Target");
}

// Before 20.4.0.13 a transform follows the name: read and dropped, so the links after it still load.
TEST_F(EnLookAtFixture, OlderFilesCarryATransformThatIsReadAndDropped)
{
    const struct
    {
        u32 m_uVersion;
        bool m_bTransform;
    } cases[] = {{0x14030009, true}, {0x1404000C, true}, {0x1404000D, false}, {0x14060000, false}};
    for (const auto& c : cases) {
        EnEsfBuilder kFloat;
        kFloat.F32(2.5f).U32(0xFFFFFFFF);
        EnEsfBuilder kLookAt;
        kLookAt.U16(0x0003).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
        if (c.m_bTransform)
            for (u32 i = 0; i < 8; ++i)
                kLookAt.F32(7.0f);
        kLookAt.U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(1);
        const std::vector<u8> kFile =
            EnEsfBuilder::File(c.m_uVersion, {{"EnLookAtInterpolator", kLookAt.m_kBytes}, {"EnFloatInterpolator", kFloat.m_kBytes}});
        if (c.m_uVersion == 0x14030009)
            EnWriteFuzzSeed("lookat-interpolator-20.3.0.9", kFile);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << std::hex << c.m_uVersion << " " << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnLookAtInterpolator>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pk) << std::hex << c.m_uVersion;
        EXPECT_EQ(pk->GetFlags(), 0x0003);
        auto* pkScale = EnDynamicCast<EnFloatInterpolator>(pk->GetSubInterpolator(EnLookAtInterpolator::SUB_SCALE));
        ASSERT_TRUE(pkScale) << std::hex << c.m_uVersion;
        EXPECT_EQ(pkScale->GetPoseValue(), 2.5f);
        EXPECT_FALSE(pk->GetTransformValue().IsTranslateValid());
    }
}
