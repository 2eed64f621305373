// ZrShadowCasterCuller tests: the plane set of an orthographic camera lit from above, the parallel side planes it
// keeps, and the culling step with its mask.
#include "scene/ZrShadowCasterCuller.h"

#include "engine/mesh/EnMesh.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
class ShadowCasterCullerTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
};

// A camera at the origin looking along x (up y, right z) and a box of view from x = 1 to 10, |y|, |z| <= 1.
const EnFrustum VIEW(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);

EnMesh* ObjectAt(f32 x, f32 y, f32 z, u16 flags = 0)
{
    EnMesh* mesh = new EnMesh;
    mesh->SetModelBound(EnBound(EnPoint3(0.0f, 0.0f, 0.0f), 0.5f));
    EnTransform world;
    world.m_kTranslate = EnPoint3(x, y, z);
    mesh->SetWorldTransform(world);
    mesh->UpdateWorldBound();
    mesh->SetFlags(flags);
    return mesh;
}
} // namespace

TEST_F(ShadowCasterCullerTest, LightFromAboveKeepsCastersOverTheView)
{
    EnPointer<EnCamera> camera = new EnCamera;
    ZrShadowCasterCuller::VisibleArray visible(0, 4);
    ZrShadowCasterCuller culler(0x0800, &visible);
    EXPECT_EQ(culler.GetCasterPlanes().size(), ZrShadowCasterCuller::RESERVED_PLANES);
    culler.BuildCasterVolume(EnPoint3(0.0f, -1.0f, 0.0f), *camera, VIEW, EnPoint3(5.0f, 0.0f, 0.0f));

    // The top plane faces away from the light; the sides, parallel to it, stay: four edges of the top plane give
    // silhouette planes, then bottom, right, left, far and near follow.
    const std::vector<EnPlane>& planes = culler.GetCasterPlanes();
    ASSERT_EQ(planes.size(), 9u);
    EXPECT_EQ(planes[4].m_kNormal, EnPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(planes[5].m_kNormal, EnPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(planes[6].m_kNormal, EnPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(planes[8].m_kNormal, EnPoint3(1.0f, 0.0f, 0.0f));
    for (const EnPlane& plane : planes)
        EXPECT_GT(plane.Distance(EnPoint3(5.0f, 0.0f, 0.0f)), 0.0f);

    struct Row
    {
        const char* what;
        EnPoint3 at;
        u16 flags;
        bool kept;
    };
    const Row rows[] = {
        {"inside", EnPoint3(5.0f, 0.0f, 0.0f), 0, true},
        {"far above, throwing its shadow in", EnPoint3(5.0f, 50.0f, 0.0f), 0, true},
        {"below", EnPoint3(5.0f, -5.0f, 0.0f), 0, false},
        {"beyond the far plane", EnPoint3(20.0f, 0.0f, 0.0f), 0, false},
        {"beside", EnPoint3(5.0f, 0.0f, 3.0f), 0, false},
        {"touching the near plane", EnPoint3(0.6f, 0.0f, 0.0f), 0, true},
        {"masked", EnPoint3(5.0f, 0.0f, 0.0f), 0x0800, false},
    };
    for (const Row& r : rows) {
        EnPointer<EnMesh> object = ObjectAt(r.at.m_fX, r.at.m_fY, r.at.m_fZ, r.flags);
        const u32 before = visible.GetSize();
        culler.ProcessObject(object);
        EXPECT_EQ(visible.GetSize() == before + 1, r.kept) << r.what;
        visible.SetSize(0);
    }
}
