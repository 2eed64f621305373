// ZrPlayerIconEntity tests: fading in to shown, the display time of a non-persistent icon and its expiry, fading out
// with the rise, the alpha reports and the visibility they set, the out-of-screen test of the projection and a point
// behind the camera, the sizes at the two distances, the model's height and whether it may show.
#include "screens/match/ZrPlayerIconEntity.h"

#include "ai/ZrAiAgentEntity.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "core/ZrLabel.h"
#include "game/flow/ZrGameDirector.h"
#include "tests/ZrLogCapture.h"
#include "engine/main/EnCamera.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "screens/training/ZrIconUtilities.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
using Icon = ZrPlayerIconEntity;

struct Listener : ZrPlayerIconListener
{
    void OnIconExpired(Icon* icon) override
    {
        ++m_uExpired;
        icon->SetState(Icon::STATE_FADING_OUT);
    }
    void OnIconAlphaChanged(Icon*, f32 alpha) override
    {
        ++m_uAlphaReports;
        m_fLastAlpha = alpha;
    }
    u32 m_uExpired = 0;
    u32 m_uAlphaReports = 0;
    f32 m_fLastAlpha = -1.0f;
};

struct Border
{
    static void Handle(void* owner, void*, bool out, f32 x, f32 y)
    {
        auto* self = static_cast<Border*>(owner);
        self->m_bOut = out;
        self->m_fX = x;
        self->m_fY = y;
        ++self->m_uCalls;
    }
    bool m_bOut = false;
    f32 m_fX = 0.0f, m_fY = 0.0f;
    u32 m_uCalls = 0;
};
} // namespace

TEST(PlayerIconEntityTest, AnIconFadesInShowsForItsTimeExpiresAndFadesOutRising)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<Icon> icon(new Icon());
    Listener listener;
    icon->SetListener(&listener);
    icon->SetFadeSpeeds(0.5f, 0.25f);
    icon->SetDisplayTime(1.0f);
    icon->SetRising(true);
    icon->SetVerticalSpeed(0.3f);
    icon->SetState(Icon::STATE_FADING_IN);
    icon->Advance(1.0f);
    EXPECT_EQ(icon->GetAlpha(), 0.5f);
    EXPECT_EQ(icon->GetState(), u32(Icon::STATE_FADING_IN));
    icon->Advance(1.0f);
    EXPECT_EQ(icon->GetState(), u32(Icon::STATE_SHOWN));
    EXPECT_EQ(listener.m_uAlphaReports, 2u);
    icon->Advance(0.5f);
    EXPECT_EQ(listener.m_uExpired, 0u);
    icon->Advance(0.5f);
    EXPECT_EQ(listener.m_uExpired, 1u);
    ASSERT_EQ(icon->GetState(), u32(Icon::STATE_FADING_OUT));
    for (u32 i = 0; i < 4; ++i)
        icon->Advance(1.0f);
    EXPECT_EQ(icon->GetState(), u32(Icon::STATE_HIDDEN));
    EXPECT_EQ(listener.m_fLastAlpha, 0.0f);
    EXPECT_NEAR(icon->GetRise(), 1.2f, 1e-5f);
    // A persistent shown icon never expires.
    icon->SetPersistent(true);
    icon->SetState(Icon::STATE_SHOWN);
    icon->SetDisplayTime(0.1f);
    icon->Advance(5.0f);
    EXPECT_EQ(listener.m_uExpired, 1u);
}

TEST(PlayerIconEntityTest, TheProjectionReportsWhetherThePersonLeftTheScreen)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<Icon> icon(new Icon());
    Border border;
    icon->ReportProjection(3.0f, 0.0f);
    EXPECT_TRUE(icon->IsOutOfScreen()) << "without a handler the test still runs";
    icon->SetOutOfScreenHandler(&border, &Border::Handle);
    const struct
    {
        f32 m_fX, m_fY;
        bool m_bOut;
    } rows[] = {{0.0f, 0.0f, false}, {0.5f, -0.5f, false}, {0.51f, 0.0f, true}, {0.0f, -2.0f, true}};
    for (const auto& row : rows) {
        icon->ReportProjection(row.m_fX, row.m_fY);
        EXPECT_EQ(border.m_bOut, row.m_bOut) << row.m_fX << " " << row.m_fY;
        EXPECT_EQ(border.m_fY, row.m_fY);
    }
    EXPECT_EQ(border.m_uCalls, 4u);
}

// A hidden icon never shows; a shown one hides while its person is in "OutOfPlayground" and shows again elsewhere,
// and where nobody places people it shows without a warning. The sizes are the settings' times the size factor.
TEST(PlayerIconEntityTest, AnIconHidesWhileItsPersonIsOutOfThePlayground)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrAiAgentEntity> person(new ZrAiAgentEntity());
    ZrRefPtr<Icon> icon(new Icon());
    icon->SetTarget(person.Get());
    EXPECT_FALSE(icon->ShouldShow()) << "hidden";
    icon->SetState(Icon::STATE_SHOWN);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(icon->RefreshShown()) << "no director places him";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Game Director not available"), 0u);

    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->GetMainActivity()->AttachEntity(person.Get()));
    person->SetCurrentPlace(ZrLabel8("OutOfPlayground"));
    EXPECT_FALSE(icon->RefreshShown());
    EXPECT_FALSE(icon->IsShownSwitch());
    person->SetCurrentPlace(ZrLabel8("Gym"));
    EXPECT_TRUE(icon->RefreshShown());
    EXPECT_TRUE(icon->IsShownSwitch());
    icon->SetState(Icon::STATE_HIDDEN);
    EXPECT_FALSE(icon->RefreshShown());

    EXPECT_FLOAT_EQ(Icon::GetMinDistance(), 8.0f);
    EXPECT_FLOAT_EQ(Icon::GetMaxDistance(), 60.0f);
    icon->SetSizeFactor(2.0f);
    EXPECT_FLOAT_EQ(icon->GetMinSize(), 0.6f);
    EXPECT_FLOAT_EQ(icon->GetMaxSize(), 4.0f);
    level->GetMainActivity()->DetachEntity(person.Get());
    level->DetachAllComponents(false);
}

// A point behind the camera (or between the eye and the near plane) is taken onto the near plane along the view and
// then projects; one in front projects where it is.
TEST(PlayerIconEntityTest, APointBehindTheCameraProjectsAfterMovingOntoTheNearPlane)
{
    ZrTestStartSceneFramework();
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
    camera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    camera->LookAt(ZrVec3(10.0f, 0.0f, 0.0f));
    const EnCamera* engine = camera->GetEnCamera();
    ASSERT_NE(engine, nullptr);
    f32 sx = 0.0f, sy = 0.0f;
    engine->WorldPtToScreenPt(EnPoint3(-5.0f, 0.0f, 0.0f), sx, sy, 1e-5f);
    EXPECT_EQ(sx, FLT_MAX) << "unmoved, the point behind the eye does not project";
    const struct
    {
        ZrVec3 m_vAt;
        bool m_bCentre;
    } rows[] = {{ZrVec3(10.0f, 0.0f, 0.0f), true},  {ZrVec3(-5.0f, 0.0f, 0.0f), true},
                {ZrVec3(0.5f, 0.0f, 0.0f), true},   {ZrVec3(-5.0f, 0.2f, 0.1f), false},
                {ZrVec3(-50.0f, 0.2f, 0.1f), false}};
    for (const auto& row : rows) {
        f32 x = 9.0f, y = 9.0f;
        EXPECT_TRUE(Icon::ProjectToScreen(*engine, row.m_vAt, x, y)) << row.m_vAt.m_fX;
        if (row.m_bCentre) {
            EXPECT_NEAR(x, 0.0f, 1e-4f) << row.m_vAt.m_fX;
            EXPECT_NEAR(y, 0.0f, 1e-4f) << row.m_vAt.m_fX;
        } else {
            // Off the view's axis on the near plane: inside the screen, off its centre, the same wherever behind.
            EXPECT_LT(std::abs(x), 0.5f);
            EXPECT_LT(std::abs(y), 0.5f);
            EXPECT_GT(std::abs(x) + std::abs(y), 0.05f);
        }
    }
    f32 x1, y1, x2, y2;
    ASSERT_TRUE(Icon::ProjectToScreen(*engine, ZrVec3(-5.0f, 0.2f, 0.1f), x1, y1));
    ASSERT_TRUE(Icon::ProjectToScreen(*engine, ZrVec3(-50.0f, 0.2f, 0.1f), x2, y2));
    EXPECT_NEAR(x1, x2, 1e-5f);
    EXPECT_NEAR(y1, y2, 1e-5f);
}

// The alpha takes the icon out of the picture at 0 and back above 0, but only while it may show.
TEST(PlayerIconEntityTest, AnAlphaOfZeroHidesTheIconAndAnAlphaAboveShowsItWhileItMayShow)
{
    ZrTestStartSceneFramework();
    ZrStartObjectModelForTests();
    ZrRefPtr<Icon> icon(new Icon());
    ZrRefPtr<ZrSceneObject> body(new ZrSceneObject());
    body->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(icon->SetSceneObject(body.Get()));
    Listener listener;
    icon->SetListener(&listener);
    icon->SetState(Icon::STATE_SHOWN);
    ASSERT_TRUE(icon->RefreshShown());
    icon->SetAlpha(0.5f);
    EXPECT_TRUE(icon->IsShownSwitch());
    EXPECT_TRUE(icon->IsVisible());
    icon->SetAlpha(0.0f);
    EXPECT_FALSE(icon->IsShownSwitch());
    EXPECT_FALSE(icon->IsVisible());
    icon->SetAlpha(0.25f);
    EXPECT_TRUE(icon->IsShownSwitch());
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_EQ(listener.m_uAlphaReports, 3u);
    // Hidden by its state, a rising alpha leaves it out.
    icon->SetState(Icon::STATE_HIDDEN);
    icon->SetAlpha(0.0f);
    icon->SetAlpha(0.75f);
    EXPECT_FALSE(icon->IsShownSwitch());
    EXPECT_FALSE(icon->IsVisible());
    // Fading out to 0 hides it at once.
    icon->SetState(Icon::STATE_SHOWN);
    ASSERT_TRUE(icon->RefreshShown());
    icon->SetFadeSpeeds(1.0f, 1.0f);
    icon->SetState(Icon::STATE_FADING_OUT);
    icon->Advance(1.0f);
    EXPECT_EQ(icon->GetState(), u32(Icon::STATE_HIDDEN));
    EXPECT_FALSE(icon->IsVisible());
}

// The icon model's height is twice the vertical half-extent of its collision's first box, 0 without one; a person
// the camera does not draw shows no icon.
TEST(PlayerIconEntityTest, TheModelsBoxGivesTheIconHeightAndAnUndrawnPersonShowsNoIcon)
{
    ZrTestStartSceneFramework();
    ZrStartObjectModelForTests();
    ZrRefPtr<Icon> icon(new Icon());
    ZrRefPtr<ZrSceneObject> plain(new ZrSceneObject());
    plain->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(icon->SetSceneObject(plain.Get()));
    EXPECT_EQ(icon->GetIconHeight(), 0.0f);

    ZrRefPtr<ZrSceneObject> boxed(new ZrSceneObject());
    boxed->SetSceneGraph(new ZrSceneGraph());
    ZrCollisionObject* collision = boxed->GetSceneGraph()->GetCollisionObject(true);
    ASSERT_NE(collision, nullptr);
    ZrRefPtr<ZrBoxBoundingVolume> box(new ZrBoxBoundingVolume());
    box->SetHalfExtents(ZrVec3(0.5f, 0.1f, 0.75f));
    ASSERT_NE(ZrCollisionObject::AddBoundingVolume(collision, box.Get()), nullptr);
    ZrRefPtr<Icon> tall(new Icon());
    ASSERT_TRUE(tall->SetSceneObject(boxed.Get()));
    EXPECT_FLOAT_EQ(tall->GetIconHeight(), 1.5f);

    ZrRefPtr<ZrEntity> person(new ZrEntity());
    ZrRefPtr<ZrSceneObject> body(new ZrSceneObject());
    body->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(person->SetSceneObject(body.Get()));
    icon->SetTarget(person.Get());
    icon->SetState(Icon::STATE_SHOWN);
    EXPECT_TRUE(icon->ShouldShow());
    person->SetVisible(false);
    EXPECT_FALSE(icon->ShouldShow()) << "his node is out of the camera's mask";
    EXPECT_FALSE(icon->RefreshShown());
    person->SetVisible(true);
    EXPECT_TRUE(icon->RefreshShown());
}

// With the icon's own settings the view-distance size is 0.3 of the depth at 8 and 2.0 at 60, nearer counting as 8
// and farther as 60; an empty range answers 1. Fading in at speed 1 from 0 takes one second.
TEST(PlayerIconEntityTest, TheDefaultSizesGiveTheFactorsAtTheTwoDistancesAndAFadeAtSpeedOneTakesASecond)
{
    ZrTestStartSceneFramework();
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
    camera->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    camera->LookAt(ZrVec3(10.0f, 0.0f, 0.0f));
    ZrRefPtr<Icon> icon(new Icon());
    ZrRefPtr<ZrSceneObject> body(new ZrSceneObject());
    body->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(icon->SetSceneObject(body.Get()));
    const struct
    {
        f32 m_fDepth, m_fScale;
    } rows[] = {{4.0f, 0.3f * 8.0f}, {8.0f, 0.3f * 8.0f}, {60.0f, 2.0f * 60.0f}, {100.0f, 2.0f * 60.0f}};
    for (const auto& row : rows) {
        icon->SetTranslation(ZrVec3(row.m_fDepth, 1.0f, 2.0f));
        EXPECT_NEAR(ZrIconUtilities::ScaleIconByViewDistance(icon.Get(), camera.Get(), Icon::GetMinDistance(),
                                                             Icon::GetMaxDistance(), icon->GetMinSize(),
                                                             icon->GetMaxSize(), icon->GetIconHeight()),
                    row.m_fScale, 1e-3f)
            << row.m_fDepth;
    }
    EXPECT_EQ(ZrIconUtilities::ScaleIconByViewDistance(icon.Get(), camera.Get(), 60.0f, 8.0f, 0.3f, 2.0f), 1.0f);

    Listener listener;
    icon->SetListener(&listener);
    icon->SetFadeSpeeds(1.0f, 1.0f);
    icon->SetState(Icon::STATE_FADING_IN);
    icon->Advance(0.5f);
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 0.5f);
    EXPECT_EQ(icon->GetState(), u32(Icon::STATE_FADING_IN));
    icon->Advance(0.5f);
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f);
    EXPECT_EQ(icon->GetState(), u32(Icon::STATE_SHOWN));
}
