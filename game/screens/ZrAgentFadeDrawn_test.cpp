// A staff agent fading out on the club grounds, drawn on the OpenGL device offscreen: the coach made through the
// entity factory from his file joins the grounds through the game director, stands on "Playground" in his groups
// with his own components and the mode "Default", lit by the grounds' lights; halfway through a fade of 0.5 s the
// pixels at his chest centre and at his waist (where his near and far parts would overlap) are his lit colour (read
// from the frame where he stands whole) and the background behind him (read from the frame before he came) blended
// half and half, one level of his parts drawn, and after the fade he is hidden and the pixels read the background.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrMath.h"
#include "core/ZrPath.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "tests/ZrClubGroundsFrame.h"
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

u32 PriorityOf(const ZrEntity* entity, const ZrObject* component)
{
    u32 priority = 0xFFFFFFFFu;
    entity->GetComponents().GetPriority(component, &priority);
    return priority;
}
} // namespace

TEST(ZrAgentFadeDrawn, TheCoachFadesOutOverTheGroundsBehindHimAndIsHiddenAfterwards)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrLevel* level = frame.GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ASSERT_TRUE(director);

    // Where he will stand, seen from 3 m in front of him (he is turned to face -y) at his chest's height.
    const ZrVec3 at(10.0f, -40.0f, 0.0f);
    ASSERT_TRUE(frame.Aim(ZrVec3(at.m_fX, at.m_fY - 3.0f, at.m_fZ + 1.3f), ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.2f)));
    EnPointer<EnPixelData> empty(frame.Shoot("agent_fade_empty"));
    ASSERT_TRUE(empty);

    ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(ZrPath(u"Character\\People\\XML\\Coach.xml"),
                                                                  nullptr, ZrPersonEntity::GetStaticRtti(), nullptr);
    auto* coach = ZrRttiKindCast<ZrPersonEntity>(made.Get());
    ASSERT_TRUE(coach);
    coach->SetTranslation(at);
    coach->SetRotationAngle(-ZrMath::HALF_PI, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(coach, coach->GetGroups()));
    ASSERT_TRUE(coach->PrepareForLevel());
    // His own components first (the person's AI and animation), then the path-finding and gomap ones.
    ZrPathFindingComponent* paths = coach->GetPathFindingComponent();
    ZrGomapComponent* gomaps = coach->GetGomapComponent();
    ZrComponent* ai = coach->GetAgentAiComponent();
    ZrComponent* animation = coach->GetAgentAnimationComponent();
    ASSERT_TRUE(paths && gomaps && ai && animation);
    for (const ZrComponent* component : {static_cast<const ZrComponent*>(paths), static_cast<const ZrComponent*>(gomaps),
                                         static_cast<const ZrComponent*>(ai), static_cast<const ZrComponent*>(animation)})
        EXPECT_EQ(component->GetOwner(), coach);
    EXPECT_LT(PriorityOf(coach, ai), PriorityOf(coach, paths));
    EXPECT_LT(PriorityOf(coach, animation), PriorityOf(coach, paths));
    EXPECT_LT(PriorityOf(coach, paths), PriorityOf(coach, gomaps));
    EXPECT_TRUE(coach->IsInGroup(ZrLabel8("Agent")));
    EXPECT_TRUE(coach->IsInGroup(ZrLabel8("Coach")));
    EXPECT_EQ(coach->GetCurrentPlace(), ZrLabel8("Playground"));
    EXPECT_EQ(coach->GetCurrentVisualMode(), ZrLabel8("Default"));
    ASSERT_FALSE(coach->GetFadeMaterials().empty()) << "the meshes of his file's graph";

    EnPointer<EnPixelData> lit(frame.Shoot("agent_fade_lit"));
    ASSERT_TRUE(lit);
    // His chest centre, and the front of his waist, where his near and far parts would overlap were both levels drawn.
    const Frame::Projection projection = frame.CameraProjection();
    struct Spot
    {
        const char* name;
        EnPoint3 at;
        u32 x = 0, y = 0;
        Rgb body{}, behind{};
    };
    Spot spots[] = {{"chest", EnPoint3(at.m_fX, at.m_fY - 0.17f, at.m_fZ + 1.3f)},
                    {"waist", EnPoint3(at.m_fX, at.m_fY - 0.11f, at.m_fZ + 0.95f)}};
    for (Spot& spot : spots) {
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(projection.Project(spot.at, x, y)) << spot.name;
        ASSERT_TRUE(x >= 0.0f && y >= 0.0f && x < Frame::WIDTH && y < Frame::HEIGHT) << spot.name << " " << x << "," << y;
        spot.x = u32(x);
        spot.y = u32(y);
        spot.body = Frame::Pixel(lit.Get(), spot.x, spot.y);
        spot.behind = Frame::Pixel(empty.Get(), spot.x, spot.y);
        f32 apart = 0.0f;
        for (u32 c = 0; c < 3; ++c)
            apart = std::max(apart, std::fabs(spot.body.m_af[c] - spot.behind.m_af[c]));
        ASSERT_GT(apart, 24.0f) << "his " << spot.name << " stands out from what is behind him";
        ASSERT_GT(std::max({spot.body.m_af[0], spot.body.m_af[1], spot.body.m_af[2]}), 100.0f)
            << "the grounds' lights light his " << spot.name;
    }

    // The request waits for the next update, which begins the fade; a shot's four updates then take a quarter second.
    ASSERT_TRUE(coach->StartFadeOut(0.5f));
    frame.SetStep(0.0625f);
    frame.Frame();
    ASSERT_TRUE(coach->IsFading());
    EnPointer<EnPixelData> half(frame.Shoot("agent_fade_half"));
    ASSERT_TRUE(half);
    ASSERT_TRUE(coach->IsFading());
    const ZrAiAgentEntity::FadeMaterial& record = coach->GetFadeMaterials().front();
    const f32 alpha = record.m_kMesh->GetMaterial()->GetAlpha() / record.m_fAlpha;
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    // One level drawn: one layer blended over the background (two would cover three quarters of it).
    for (const Spot& spot : spots) {
        const Rgb blended = Frame::Pixel(half.Get(), spot.x, spot.y);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(blended.m_af[c], alpha * spot.body.m_af[c] + (1.0f - alpha) * spot.behind.m_af[c], 4.0f)
                << spot.name << " channel " << c << " at " << spot.x << "," << spot.y << ": lit " << spot.body.m_af[c]
                << ", behind " << spot.behind.m_af[c] << ", blended " << blended.m_af[c];
    }

    // Exactly at its end the fade still runs; past it he is hidden and the pixel reads what is behind him.
    frame.Frame();
    EnPointer<EnPixelData> after(frame.Shoot("agent_fade_after"));
    ASSERT_TRUE(after);
    EXPECT_FALSE(coach->IsFading());
    EXPECT_FALSE(coach->IsVisible());
    for (const Spot& spot : spots) {
        const Rgb gone = Frame::Pixel(after.Get(), spot.x, spot.y);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(gone.m_af[c], spot.behind.m_af[c], 4.0f) << spot.name << " channel " << c;
    }
}
