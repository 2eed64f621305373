// A squad player's animation drawn on the club grounds on the OpenGL device offscreen: the user squad manager makes
// the roster's first outfield player, whose animation component plays his stance on his controller manager, and the
// grounds' check camera looks at him from the front. At the drawn frame's time, the places of his pelvis and knees
// (where his posed skeleton puts them) show his figure over what is behind him (read from a frame where he is
// hidden); told to run, they show it where the run puts them, his pelvis far from where it stood, and that place
// shows the grounds again: the skin follows the pose, not the figure file's bind pose.
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrSequenceManager.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/squad/ZrUserSquadManager.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "engine/main/EnAVObject.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using Frame = ZrClubGroundsFrame;

// The engine application's sequence manager, which loads the people's keyframe files.
struct SequencesScope
{
    bool m_bOwn = !ZrSequenceManager::Instance() && ZrSequenceManager::Create();
    ~SequencesScope()
    {
        if (m_bOwn)
            ZrSequenceManager::Destroy();
    }
};

f32 Apart(const EnPixelData* a, const EnPixelData* b, u32 x, u32 y)
{
    f32 apart = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        apart = std::max(apart, std::fabs(f32(Frame::Channel(a, x, y, c)) - f32(Frame::Channel(b, x, y, c))));
    return apart;
}
} // namespace

TEST(ZrPersonAnimationDrawn, APlayersSkinFollowsHisStanceAndThenHisRun)
{
    SequencesScope sequences;
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(frame.GetLevel());
    ASSERT_TRUE(squad);
    // The user's club: the first active squad of a league the game plays, as a new career takes it.
    const u32 club = ZrTestFirstPlayedLeagueSquad();
    ASSERT_NE(club, 0u);
    squad->SetUserSquad(ZrSquadData(club));
    squad->GeneratePlayersEntities(0, 1, ZrLabel8("PlaygroundPlayer"), ZrLabel8("PlaygroundGoalkeeper"), nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ASSERT_EQ(squad->GetNumPlayers(), 1u);
    auto* player = ZrRttiKindCast<ZrPersonEntity>(squad->GetPlayerAt(0));
    ASSERT_TRUE(player);
    ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    ASSERT_TRUE(animation && animation->GetControllerManager());
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("STANCE"));

    // From 3 m in front of him (he faces -y) and 2 m to his left, looking at his waist.
    const ZrVec3 at = player->GetTranslation();
    ASSERT_TRUE(frame.Aim(ZrVec3(at.m_fX + 2.0f, at.m_fY - 3.0f, at.m_fZ + 1.3f), ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.0f)));
    player->SetVisible(false);
    EnPointer<EnPixelData> behind(frame.Shoot("person_animation_behind"));
    player->SetVisible(true);
    ASSERT_TRUE(behind);

    const char* const BONES[] = {"Bip01 Pelvis", "Bip01 L Calf", "Bip01 R Calf"};
    struct Spot
    {
        f32 x = 0.0f, y = 0.0f;
    };
    // Where the drawn frame's skeleton puts each bone's origin on the screen; each shows his figure there.
    const auto check = [&](const EnPixelData* shot, const char* what, Spot (&spots)[3]) {
        const Frame::Projection projection = frame.CameraProjection();
        for (u32 i = 0; i < 3; ++i) {
            const ZrSceneGraphNode* node = player->GetSceneGraphNode(ZrString8(BONES[i]));
            ASSERT_TRUE(node && node->GetEngineObject()) << BONES[i];
            const EnPoint3 p = node->GetEngineObject()->GetWorldTransform().m_kTranslate;
            ASSERT_TRUE(projection.Project(p, spots[i].x, spots[i].y)) << what << " " << BONES[i];
            ASSERT_TRUE(spots[i].x >= 0.0f && spots[i].y >= 0.0f && spots[i].x < Frame::WIDTH &&
                        spots[i].y < Frame::HEIGHT)
                << what << " " << BONES[i] << " " << spots[i].x << "," << spots[i].y;
            EXPECT_GT(Apart(shot, behind.Get(), u32(spots[i].x), u32(spots[i].y)), 24.0f)
                << what << ": his figure covers his " << BONES[i] << " at " << spots[i].x << "," << spots[i].y;
        }
    };
    EnPointer<EnPixelData> standing(frame.Shoot("person_animation_stance"));
    ASSERT_TRUE(standing);
    Spot stance[3];
    check(standing.Get(), "standing", stance);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(animation->PlayRun());
    EnPointer<EnPixelData> running(frame.Shoot("person_animation_run"));
    ASSERT_TRUE(running);
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("RUN"));
    Spot run[3];
    check(running.Get(), "running", run);
    ASSERT_FALSE(HasFatalFailure());
    // The run carries his pelvis well away from where it stood, and where it stood the grounds show again.
    EXPECT_GT(std::hypot(run[0].x - stance[0].x, run[0].y - stance[0].y), 40.0f);
    EXPECT_LT(Apart(running.Get(), behind.Get(), u32(stance[0].x), u32(stance[0].y)), 8.0f)
        << "the place his pelvis stood at " << stance[0].x << "," << stance[0].y;
    // The legs are posed apart in the run: the knees' spacing on the screen changes.
    const f32 kneesStanding = std::hypot(stance[1].x - stance[2].x, stance[1].y - stance[2].y);
    const f32 kneesRunning = std::hypot(run[1].x - run[2].x, run[1].y - run[2].y);
    EXPECT_GT(std::fabs(kneesRunning - kneesStanding), 5.0f) << kneesStanding << " " << kneesRunning;
}
