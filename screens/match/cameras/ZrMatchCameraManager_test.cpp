// ZrMatchCameraManager tests: the match day's first shot stands at the stadium's default camera point looking at
// the pitch's centre; without that point the camera stays put and one line says so.
#include "screens/match/cameras/ZrMatchCameraManager.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "engine/main/EnNode.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const MISSING = "The stadium has no default camera point: the match camera stays where it is";

class ZrMatchCameraManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        for (auto& entity : m_kEntities)
            m_kLevel->DetachEntity(entity->GetSceneObject());
        m_kLevel->DetachAllComponents(false);
    }

    // A stadium scene of root "Stadium_Test" at offset, its default camera point at point when asked, the entity
    // tagged tag.
    void AddStadium(const char* tag, bool withPoint, const EnPoint3& offset, const EnPoint3& point)
    {
        EnNode* root = new EnNode;
        root->SetName("Stadium_Test");
        root->SetTranslate(offset);
        EnNode* points = new EnNode;
        points->SetName("Stadium_Test_CameraPoints");
        root->AttachChild(points);
        if (withPoint) {
            EnNode* camera = new EnNode;
            camera->SetName("Stadium_Test_Camera_Default");
            camera->SetTranslate(point);
            points->AttachChild(camera);
        }
        root->Update(0.0f);
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(root)).Get());
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        entity->SetName(ZrString8("Stadium_Test_Oval01"));
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8(tag));
        entity->SetTags(tags);
        ASSERT_TRUE(entity->SetSceneObject(model.Get()));
        ASSERT_TRUE(m_kLevel->AttachEntity(model.Get()));
        m_kEntities.push_back(entity);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
};
} // namespace

TEST_F(ZrMatchCameraManagerTest, TheCameraStandsAtTheStadiumsDefaultPointLookingAtTheCentre)
{
    ZrRefPtr<ZrMatchCameraManager> cameras(new ZrMatchCameraManager());
    // No level, no camera: nothing to place, nothing logged.
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(cameras->PlaceAtStadiumDefault(nullptr));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");

    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    m_kLevel->SetActiveCamera(camera.Get());
    ZrRefPtr<ZrCameraController> controller(new ZrCameraController());
    ASSERT_TRUE(camera->SetActiveController(controller.Get()));
    const ZrVec3 start(0.0f, 0.0f, 30.0f);
    camera->SetTranslation(start);

    // No stadium, a stadium without the point, and the point on an entity that is no stadium: the camera stays, its
    // controller with it, and each call says so once.
    AddStadium("stadium", false, EnPoint3(0.0f, 0.0f, 0.0f), EnPoint3());
    AddStadium("crowd", true, EnPoint3(0.0f, 0.0f, 0.0f), EnPoint3(0.0f, -10.0f, 5.0f));
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(cameras->PlaceAtStadiumDefault(m_kLevel.Get()));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, mark), MISSING), 1u);
    EXPECT_EQ(camera->GetTranslation().m_fZ, start.m_fZ);
    EXPECT_EQ(camera->GetActiveController(), controller.Get());

    // The stadium's point, read in the world (its root may stand off the origin): the camera goes there, looks at the
    // centre spot, and no controller carries it away.
    AddStadium("stadium", true, EnPoint3(0.0f, 0.0f, 0.5f), EnPoint3(0.0f, -76.0f, 23.0f));
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(cameras->PlaceAtStadiumDefault(m_kLevel.Get()));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");
    const ZrVec3 at = camera->GetTranslation();
    EXPECT_NEAR(at.m_fX, 0.0f, 1e-4f);
    EXPECT_NEAR(at.m_fY, -76.0f, 1e-4f);
    EXPECT_NEAR(at.m_fZ, 23.5f, 1e-4f);
    ZrVec3 towards(-at.m_fX, -at.m_fY, -at.m_fZ);
    towards.Unitize();
    const ZrVec3 forward = camera->GetForward();
    EXPECT_NEAR(forward.m_fX, towards.m_fX, 1e-4f);
    EXPECT_NEAR(forward.m_fY, towards.m_fY, 1e-4f);
    EXPECT_NEAR(forward.m_fZ, towards.m_fZ, 1e-4f);
    EXPECT_EQ(camera->GetActiveController(), nullptr);
}
