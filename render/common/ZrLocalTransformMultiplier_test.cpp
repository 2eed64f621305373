// ZrLocalTransformMultiplier tests: a multiplier shows only once applied, capturing what was applied keeps the base,
// and a foreign write comes back as a base with the multiplier taken out.
#include "render/common/ZrLocalTransformMultiplier.h"

#include <gtest/gtest.h>


namespace
{
// A target that is one plain transform.
class PlainMultiplier : public ZrLocalTransformMultiplier
{
public:
    ZrTransform m_kTarget;
    u32 m_uWrites = 0;

protected:
    void WriteTarget(const ZrTransform& transform) override
    {
        m_kTarget = transform;
        ++m_uWrites;
    }
    ZrTransform& ReadTarget(ZrTransform& out) override
    {
        out = m_kTarget;
        return out;
    }
};

ZrTransform Turned(f32 x, f32 y, f32 z, f32 scale, f32 angle)
{
    ZrMat3 rotation = ZrMat3::IDENTITY;
    rotation.RotZ(angle);
    return ZrTransform(rotation, ZrVec3(x, y, z), scale);
}

void ExpectNear(const ZrTransform& a, const ZrTransform& b)
{
    EXPECT_NEAR(a.m_vTranslation.m_fX, b.m_vTranslation.m_fX, 1e-4f);
    EXPECT_NEAR(a.m_vTranslation.m_fY, b.m_vTranslation.m_fY, 1e-4f);
    EXPECT_NEAR(a.m_vTranslation.m_fZ, b.m_vTranslation.m_fZ, 1e-4f);
    EXPECT_NEAR(a.GetScale(), b.GetScale(), 1e-5f);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(a.GetRotation()[i], b.GetRotation()[i], 1e-5f);
}
} // namespace

TEST(ZrLocalTransformMultiplier, StartsAtIdentity)
{
    PlainMultiplier m;
    ExpectNear(m.GetBase(), ZrTransform());
    ExpectNear(m.GetMultiplier(), ZrTransform());
    ExpectNear(m.GetInverseMultiplier(), ZrTransform());
}

TEST(ZrLocalTransformMultiplier, MultiplierShowsOnlyOnceApplied)
{
    PlainMultiplier m;
    const ZrTransform base = Turned(1.0f, 2.0f, 3.0f, 1.0f, 0.3f);
    const ZrTransform multiplier = Turned(10.0f, 0.0f, -5.0f, 2.0f, 1.1f);
    m.m_kTarget = base;
    m.Capture();
    ExpectNear(m.GetBase(), base);
    m.SetMultiplier(multiplier);
    EXPECT_EQ(0u, m.m_uWrites);
    ExpectNear(m.m_kTarget, base);
    ExpectNear(m.GetInverseMultiplier() * multiplier, ZrTransform());
    m.Apply();
    EXPECT_EQ(1u, m.m_uWrites);
    ExpectNear(m.m_kTarget, multiplier * base);
    // Capturing what was applied keeps the base.
    ExpectNear(m.Capture(), base);
    // A write by somebody else becomes a base with the multiplier taken out.
    const ZrTransform foreign = Turned(-4.0f, 8.0f, 1.0f, 3.0f, -0.7f);
    m.m_kTarget = foreign;
    ExpectNear(m.Capture(), multiplier.Inverse() * foreign);
    m.Apply();
    ExpectNear(m.m_kTarget, foreign);
    // A base set directly shows under the multiplier.
    m.SetBase(ZrTransform());
    m.Apply();
    ExpectNear(m.m_kTarget, multiplier);
}

TEST(ZrLocalTransformMultiplier, AHandlerMultiplierWithoutTargetDoesNothing)
{
    ZrHandlerTransformMultiplier m;
    EXPECT_EQ(nullptr, m.GetTarget());
    m.SetMultiplier(Turned(1.0f, 0.0f, 0.0f, 2.0f, 0.0f));
    m.Apply();
    ExpectNear(m.Capture(), m.GetInverseMultiplier());
}
