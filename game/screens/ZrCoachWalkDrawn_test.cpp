// The coach's walk on the club grounds, drawn on the OpenGL device offscreen: made from his file through the entity
// factory and taken in by the game director, he stands on the clubhouse's door node and is given
// "WalkBetweenBuildings"; after 10 s of walking the pixel at his projected chest is his lit shirt (it stands out of
// the grounds behind him, and reads within 4/255 as his shirt does when he stands there), and his start point reads
// the ground as it did before he came.
#include "ai/ZrGomap.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrPath.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using Frame = ZrClubGroundsFrame;
using Rgb = Frame::Rgb;

// The grounds' path graph as the club grounds' screen loads it, when the frame's level screen has not.
bool LoadGroundsPaths(ZrLevel* level)
{
    if (!ZrPath3DManager::Get() && !ZrPath3DManager::Create())
        return false;
    if (ZrPath3DManager::Get()->IsInitialised())
        return true;
    auto* anchor = ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("NavMesh_Anchor")));
    const ZrSceneGraphNode* node = anchor ? anchor->GetSceneGraphRoot() : nullptr;
    return ZrPath3DManager::Get()->Load(node ? node->GetLocalRotation() : ZrMat3::IDENTITY,
                                        node ? node->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f),
                                        ZrPath(u"Environment\\Playground01\\NavMesh\\script\\Mesh"));
}

f32 Apart(const Rgb& a, const Rgb& b)
{
    f32 apart = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        apart = std::max(apart, std::fabs(a.m_af[c] - b.m_af[c]));
    return apart;
}
} // namespace

TEST(ZrCoachWalkDrawn, AfterTenSecondsOfHisWalkTheCoachsChestReadsHisLitShirtAndHisStartTheGround)
{
    // The engine application's sequence manager, which loads the people's keyframe files.
    ZrSequenceManagerScope sequences;
    // The path graph and the people's behaviours this test reads are process-wide: gone again when it ends, as
    // before it, for the grounds' tests after it.
    struct Restore
    {
        bool m_bHadPaths = ZrPath3DManager::Get() != nullptr;
        ~Restore()
        {
            ZrGomapSpecsLibrary::Instance().Clear();
            if (!m_bHadPaths)
                ZrPath3DManager::Destroy();
        }
    } restore;
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ASSERT_TRUE(director);
    ASSERT_TRUE(LoadGroundsPaths(level));
    ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay\\People")));
    auto* clubhouse = ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("Clubhouse")));
    ASSERT_TRUE(clubhouse);
    const ZrDropPoint door =
        ZrPath3DManager::Get()->GetClosestDropPoint(clubhouse->GetTranslation(), ZrPathGraph::FLAG_IS_DROP_AREA);
    ASSERT_TRUE(door.IsNode());
    const ZrVec3 start = door.m_vPosition;

    // He is seen from 3 m on his -y side at his chest's height (where the grounds' lights fall on him), and from 3 m
    // ahead of him once he walks.
    ZrVec3 ahead(0.0f, -1.0f, 0.0f);
    const auto aimAt = [&](const ZrVec3& at) {
        return frame.Aim(ZrVec3(at.m_fX + 3.0f * ahead.m_fX, at.m_fY + 3.0f * ahead.m_fY, at.m_fZ + 1.3f),
                         ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.2f));
    };
    const auto chestPixel = [&](const EnPixelData* shot, const ZrVec3& at, u32& x, u32& y) {
        f32 fx = 0.0f, fy = 0.0f;
        const EnPoint3 front(at.m_fX + 0.17f * ahead.m_fX, at.m_fY + 0.17f * ahead.m_fY, at.m_fZ + 1.3f);
        const bool seen = frame.CameraProjection().Project(front, fx, fy) && fx >= 0.0f && fy >= 0.0f &&
                          fx < Frame::WIDTH && fy < Frame::HEIGHT;
        x = seen ? u32(fx) : 0u;
        y = seen ? u32(fy) : 0u;
        return seen ? Frame::Pixel(shot, x, y) : Rgb{};
    };
    // His start is seen from the grounds' side (the clubhouse stands behind the door), down at the ground.
    const auto aimAtStart = [&]() {
        return frame.Aim(ZrVec3(start.m_fX, start.m_fY + 4.0f, start.m_fZ + 1.5f), start);
    };
    const auto groundPixel = [&](const EnPixelData* shot, u32& x, u32& y) {
        f32 fx = 0.0f, fy = 0.0f;
        const bool seen = frame.CameraProjection().Project(EnPoint3(start.m_fX, start.m_fY, start.m_fZ + 0.02f), fx, fy) &&
                          fx >= 0.0f && fy >= 0.0f && fx < Frame::WIDTH && fy < Frame::HEIGHT;
        x = seen ? u32(fx) : 0u;
        y = seen ? u32(fy) : 0u;
        return seen ? Frame::Pixel(shot, x, y) : Rgb{};
    };
    ASSERT_TRUE(aimAtStart());
    EnPointer<EnPixelData> ground(frame.Shoot("coach_walk_start_empty"));
    ASSERT_TRUE(ground);

    ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(ZrPath(u"Character\\People\\XML\\Coach.xml"),
                                                                  nullptr, ZrPersonEntity::GetStaticRtti(), nullptr);
    auto* coach = ZrRttiKindCast<ZrPersonEntity>(made.Get());
    ASSERT_TRUE(coach);
    coach->SetTranslation(start);
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(coach, coach->GetGroups()));
    ASSERT_TRUE(coach->PrepareForLevel());
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(coach);
    ASSERT_TRUE(ai && coach->GetGomap());
    coach->InitialiseGomap(ZrLabel8("WalkBetweenBuildings"));

    // Ten seconds at the level's step; then he is drawn where his walk took him.
    const u32 steps = 250;
    ZrVec3 earlier;
    for (u32 i = 0; i < steps; ++i) {
        if (i == steps - 5)
            earlier = coach->GetTranslation();
        frame.Update();
    }
    ASSERT_TRUE(ai->IsFollowingPath()) << "still on his way to the canteen";
    const ZrVec3 at = coach->GetTranslation();
    EXPECT_GT(std::hypot(at.m_fX - start.m_fX, at.m_fY - start.m_fY), 5.0f) << "he walked";
    // He faces the way he walks; seen from ahead of him (the picture shows his front), his chest reads his shirt.
    const ZrVec3 forward = coach->GetForward();
    const f32 walkX = at.m_fX - earlier.m_fX, walkY = at.m_fY - earlier.m_fY;
    ASSERT_GT(std::hypot(walkX, walkY), 0.1f);
    EXPECT_GT((walkX * forward.m_fX + walkY * forward.m_fY) / std::hypot(walkX, walkY), std::cos(0.26f))
        << "he faces his walk within 15 degrees";
    ahead = forward;
    ASSERT_TRUE(aimAt(at));
    frame.SetStep(0.0f);
    EnPointer<EnPixelData> front(frame.Shoot("coach_walk_ahead"));
    ASSERT_TRUE(front);
    u32 fx = 0, fy = 0;
    const Rgb shirt = chestPixel(front.Get(), at, fx, fy);
    ASSERT_TRUE(fx || fy) << "his chest is in the frame ahead of him";
    EXPECT_GT(shirt.m_af[0], std::max(shirt.m_af[1], shirt.m_af[2]) + 30.0f)
        << "his red shirt: " << shirt.m_af[0] << "," << shirt.m_af[1] << "," << shirt.m_af[2];
    ahead = ZrVec3(0.0f, -1.0f, 0.0f);
    // The shot's own frames move him on a little: the camera is aimed where he will stand.
    ASSERT_TRUE(aimAt(at));
    frame.SetStep(0.0f);
    EnPointer<EnPixelData> walking(frame.Shoot("coach_walk_ten_seconds"));
    ASSERT_TRUE(walking);
    u32 x = 0, y = 0;
    const Rgb chest = chestPixel(walking.Get(), at, x, y);
    ASSERT_TRUE(x || y) << "his chest is in the frame";
    EXPECT_GT(std::max({chest.m_af[0], chest.m_af[1], chest.m_af[2]}), 100.0f) << "the grounds' lights light him";

    // Hidden, the same pixel reads what is behind him: he stood out of it.
    coach->SetVisible(false);
    EnPointer<EnPixelData> behind(frame.Shoot("coach_walk_behind"));
    ASSERT_TRUE(behind);
    EXPECT_GT(Apart(chest, Frame::Pixel(behind.Get(), x, y)), 24.0f) << "his chest stands out at " << x << "," << y;
    // Standing there, his shirt reads as it did while he walked.
    coach->SetVisible(true);
    ai->StopCurrentState(0);
    EnPointer<EnPixelData> standing(frame.Shoot("coach_walk_standing"));
    ASSERT_TRUE(standing);
    u32 sx = 0, sy = 0;
    const Rgb still = chestPixel(standing.Get(), coach->GetTranslation(), sx, sy);
    EXPECT_LE(Apart(chest, still), 4.0f) << "walking " << chest.m_af[0] << "," << chest.m_af[1] << "," << chest.m_af[2]
                                         << " standing " << still.m_af[0] << "," << still.m_af[1] << "," << still.m_af[2];

    // His start reads the ground, as before he came.
    ASSERT_TRUE(aimAtStart());
    EnPointer<EnPixelData> left(frame.Shoot("coach_walk_start_left"));
    ASSERT_TRUE(left);
    u32 gx = 0, gy = 0;
    const Rgb was = groundPixel(ground.Get(), gx, gy);
    ASSERT_TRUE(gx || gy) << "his start is in the frame";
    const Rgb now = groundPixel(left.Get(), gx, gy);
    EXPECT_LE(Apart(was, now), 4.0f) << "at " << gx << "," << gy;
    EXPECT_TRUE(now.m_af[1] > now.m_af[0] && now.m_af[1] > now.m_af[2]) << "the grass, in the clubhouse's shadow";
}
