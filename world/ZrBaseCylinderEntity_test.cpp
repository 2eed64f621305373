// ZrBaseCylinderEntity tests: the marker stays put without a followed entity and takes the followed one's position
// each update; the colour record starts white with factor 1.
#include "world/ZrBaseCylinderEntity.h"

#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

TEST(BaseCylinderEntityTest, FollowsOnlyWhenItHasSomeoneToFollow)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrBaseCylinderEntity> cylinder(new ZrBaseCylinderEntity());
    ZrRefPtr<ZrModel> ring(new ZrModel());
    ASSERT_TRUE(cylinder->SetSceneObject(ring.Get()));
    cylinder->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    ZrUpdateContext context;
    cylinder->Update(context);
    EXPECT_EQ(cylinder->GetTranslation().m_fX, 1.0f);
    EXPECT_EQ(cylinder->GetTranslation().m_fZ, 3.0f);

    ZrRefPtr<ZrEntity> player(new ZrEntity());
    ZrRefPtr<ZrModel> body(new ZrModel());
    ASSERT_TRUE(player->SetSceneObject(body.Get()));
    player->SetTranslation(ZrVec3(-4.0f, 6.0f, 0.5f));
    cylinder->SetFollowedEntity(player.Get());
    cylinder->Update(context);
    EXPECT_EQ(cylinder->GetTranslation().m_fX, -4.0f);
    EXPECT_EQ(cylinder->GetTranslation().m_fY, 6.0f);
    EXPECT_EQ(cylinder->GetTranslation().m_fZ, 0.5f);
    cylinder->SetFollowedEntity(nullptr);

    ZrRefPtr<ZrEntityColourComponent> colour(new ZrEntityColourComponent());
    EXPECT_FALSE(colour->m_bFirst || colour->m_bSecond);
    EXPECT_EQ(colour->m_fFactor, 1.0f);
    EXPECT_EQ(colour->m_kColour.m_fR + colour->m_kColour.m_fG + colour->m_kColour.m_fB, 3.0f);
}
