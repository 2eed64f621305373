// ZrEntityTurning tests: a clamped turn stops at its limit either way, a point ahead turns nothing, a point behind
// turns by the limit, and a turn drops the tilt.
#include "world/ZrEntityTurning.h"

#include "app/ZrEntity.h"
#include "core/ZrMat3.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class EntityTurningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kEntity = new ZrEntity();
        m_kModel = new ZrModel();
        ASSERT_TRUE(m_kEntity->SetSceneObject(m_kModel.Get()));
        m_kComponent = new ZrEntityComponent();
        ASSERT_TRUE(m_kEntity->AttachComponent(m_kComponent.Get()));
    }
    f32 Heading() const { return GetHeadingAboutUp(m_kEntity.Get()); }
    ZrRefPtr<ZrEntity> m_kEntity;
    ZrRefPtr<ZrModel> m_kModel;
    ZrRefPtr<ZrEntityComponent> m_kComponent;
};
} // namespace

TEST_F(EntityTurningTest, AClampedTurnStopsAtItsLimit)
{
    const struct
    {
        f32 m_fAngle;
        f32 m_fTurned;
    } rows[] = {{1.0f, 0.25f}, {-1.0f, -0.25f}, {0.1f, 0.1f}};
    for (const auto& row : rows) {
        const f32 before = Heading();
        RotateEntityAboutUpClamped(m_kComponent.Get(), row.m_fAngle, 0.25f);
        EXPECT_NEAR(before - Heading(), row.m_fTurned, 1e-5f) << row.m_fAngle;
    }
}

TEST_F(EntityTurningTest, APointAheadTurnsNothingAndOneBehindTurnsByTheLimit)
{
    m_kEntity->SetTranslation(ZrVec3(2.0f, 1.0f, 0.0f));
    const ZrVec3 forward = m_kEntity->GetForward();
    const ZrVec3 ahead(2.0f + 5.0f * forward.m_fX, 1.0f + 5.0f * forward.m_fY, 0.0f);
    EXPECT_NEAR(GetSignedAngleToPoint(m_kEntity.Get(), ahead), 0.0f, 1e-3f);
    const f32 before = Heading();
    TurnEntityTowards(m_kComponent.Get(), ahead, 0.5f);
    EXPECT_NEAR(Heading(), before, 1e-3f);
    // Facing it exactly, the rotation is left as it is.
    const ZrVec3 exact(2.0f + 5.0f * m_kEntity->GetForward().m_fX, 1.0f + 5.0f * m_kEntity->GetForward().m_fY, 0.0f);
    const ZrMat3 kept = m_kEntity->GetRotation();
    TurnEntityTowards(m_kComponent.Get(), exact, 0.5f);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(m_kEntity->GetRotation()[i], kept[i]) << i;

    const ZrVec3 behind(2.0f - 5.0f * forward.m_fX, 1.0f - 5.0f * forward.m_fY, 0.0f);
    EXPECT_NEAR(std::fabs(GetSignedAngleToPoint(m_kEntity.Get(), behind)), 3.14159265f, 1e-2f);
    TurnEntityTowards(m_kComponent.Get(), behind, 0.5f);
    EXPECT_NEAR(std::fabs(Heading() - before), 0.5f, 1e-4f);

    // A tilted entity stands up again.
    ZrMat3 tilt;
    tilt.FromAxisAngle(0.3f, ZrVec3(1.0f, 0.0f, 0.0f));
    m_kEntity->SetRotation(tilt);
    RotateEntityAboutUp(m_kComponent.Get(), 0.0f);
    EXPECT_NEAR(m_kEntity->GetRotation()[8], 1.0f, 1e-5f);
}
