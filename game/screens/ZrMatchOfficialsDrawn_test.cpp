// The match's officials drawn: the small stadium loaded as the match screen loads it, on the OpenGL device offscreen
// at 1024 x 576, with a match activity whose officials the match manager makes as it does for the match screen (the
// referee and both assistants, the fourth official holding his board in his hand). Each stands where he is put
// before the near touchline, drawn there (his chest's pixels change when he is hidden) and lit by the stadium's
// lights (they drew as black figures while those lights reached the stadium's own scene alone), in the colour of
// his kit (they all wore the footballer's red kit before); the board shown for
// a substitution lights the incoming number's digits green on its left pair (its right pair hangs against his body
// until an animation raises the board) and nothing green on its right; cleared, its left pair goes dark (its faces
// drew white whatever they showed while they gave off light of their own).
#include "tests/ZrClubGroundsFrame.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrTextureManager.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchKitClash.h"
#include "match/ZrMatchManager.h"
#include "match/ZrPitchUtility.h"
#include "match/officials/ZrForthOffBoardComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"
#include "world/ZrEntityTurning.h"
#include "world/ZrOfficialEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;

// The pixels within a projected box of the board's local points (x across, z up, its handle's foot at the origin)
// that are lit mainly in the channel: the wanted one above 90 and at least 50 above both others.
u32 CountLit(const EnPixelData* shot, const Frame::Projection& p, const ZrTransform& board, f32 x0, f32 x1, u32 channel)
{
    f32 left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (f32 x : {x0, x1})
        for (f32 z : {0.33f, 0.57f}) {
            const ZrVec3 w = board.TransformPoint(ZrVec3(x, 0.0f, z));
            f32 sx = 0.0f, sy = 0.0f;
            if (!p.Project(EnPoint3(w.m_fX, w.m_fY, w.m_fZ), sx, sy))
                return 0;
            left = std::fmin(left, sx);
            right = std::fmax(right, sx);
            top = std::fmin(top, sy);
            bottom = std::fmax(bottom, sy);
        }
    u32 lit = 0;
    for (i32 y = i32(top); y <= i32(bottom); ++y)
        for (i32 x = i32(left); x <= i32(right); ++x) {
            if (x < 0 || y < 0 || x >= i32(Frame::WIDTH) || y >= i32(Frame::HEIGHT))
                continue;
            const u32 c[3] = {Frame::Channel(shot, u32(x), u32(y), 0), Frame::Channel(shot, u32(x), u32(y), 1),
                              Frame::Channel(shot, u32(x), u32(y), 2)};
            const u32 main = c[channel], a = c[(channel + 1) % 3], b = c[(channel + 2) % 3];
            lit += main > 90 && main > a + 50 && main > b + 50;
        }
    return lit;
}

} // namespace

TEST(ZrMatchOfficialsDrawn, TheManagersOfficialsStandDrawnBeforeTheTouchlineAndTheBoardShowsItsNumbers)
{
    Frame frame;
    if (!frame.StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(frame.LoadStadium(1, ZrVec3(0.0f, -26.0f, 1.5f), ZrVec3(0.0f, -33.0f, 1.0f)));
    ZrLevel* level = frame.GetLevel();
    // The pitches the match screen reads, unless the stadium's load read them.
    const bool made = ZrPitchUtility::CreateInstance() != nullptr;
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_TRUE(pitches->FindPitch(ZrLabel8("BigPitch")) || pitches->LoadPitches());
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(match.Get()));
    ASSERT_TRUE(match->InitializeMatch(ZrLabel8("BigPitch"), false, false));
    // The board's digit textures come through the game's texture manager, as in the game.
    const bool textures = !ZrTextureManager::Instance() && ZrTextureManager::Create();
    ZrRefPtr<ZrMatchManager> manager(new ZrMatchManager());
    manager->GetInstance(0)->m_kActivity = match;
    // Referee kit 1 (yellow) for the referee and his assistants; the fourth official's one file is black.
    ZrMatchKitClash::Choice choice;
    choice.m_uRefereeKit = 1;
    manager->SetKitChoice(choice);
    manager->CreateOfficials(0);
    ZrRefereeEntity* referee = manager->GetReferee(0);
    ZrAssistantRefereeEntity* assistants[2] = {manager->GetAssistant(0, 0), manager->GetAssistant(0, 1)};
    Zr4thOfficialEntity* fourth = manager->GetFourthOfficial(0);
    ASSERT_NE(referee, nullptr);
    ASSERT_NE(assistants[0], nullptr);
    ASSERT_NE(assistants[1], nullptr);
    ASSERT_NE(fourth, nullptr);
    ZrEntity* board = fourth->GetHeldObject();
    ASSERT_NE(board, nullptr);
    ZrForthOffTaskComponent* tasks = ZrForthOffTaskComponent::FindIn(fourth);
    ASSERT_NE(tasks, nullptr);

    // In a row before the camera, each facing it.
    const ZrVec3 eye(0.0f, -26.0f, 0.0f);
    struct Placed
    {
        ZrPersonEntity* m_pOfficial;
        ZrVec3 m_vAt;
        const char* m_pName;
    } placed[] = {{referee, ZrVec3(-1.6f, -32.0f, 0.0f), "referee"},
                  {assistants[0], ZrVec3(1.6f, -32.0f, 0.0f), "first assistant"},
                  {assistants[1], ZrVec3(3.0f, -33.0f, 0.0f), "second assistant"},
                  {fourth, ZrVec3(0.0f, -32.5f, 0.0f), "fourth official"}};
    for (const Placed& one : placed) {
        one.m_pOfficial->SetTranslation(one.m_vAt);
        TurnEntityTowards(one.m_pOfficial->GetAiComponent(), eye, 3.2f);
    }
    tasks->ShowSubstitutionBoard(14, 6);
    ZrForthOffBoardComponent* digits = ZrForthOffBoardComponent::FindIn(board);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->GetShownNumber(0), 14);
    EXPECT_EQ(digits->GetShownNumber(1), 6);

    const EnPixelData* shown = frame.Shoot("match_officials_board");
    ASSERT_NE(shown, nullptr);
    std::vector<u8> withOfficials(shown->GetPixels(), shown->GetPixels() + size_t(Frame::WIDTH) * Frame::HEIGHT * 4);
    const Frame::Projection p = frame.CameraProjection();
    // Where each stood when drawn (their tasks may move them on).
    std::vector<ZrVec3> drawnAt;
    for (const Placed& one : placed)
        drawnAt.push_back(one.m_pOfficial->GetTranslation());
    const ZrTransform held = board->GetSceneGraphRoot()->GetWorldTransform();
    EXPECT_TRUE(fourth->IsParentOf(board));
    EXPECT_LT(std::fabs(held.m_vTranslation.m_fX - fourth->GetTranslation().m_fX), 1.0f) << "in his hand";
    EXPECT_GT(held.m_vTranslation.m_fZ, 0.5f) << "held up, not on the ground";
    // Without the raising animation the board hangs at his side, its right pair against his body: the left pair
    // is the one seen whole.
    EXPECT_GE(CountLit(shown, p, held, -0.27f, -0.02f, 1), 20u) << "the incoming 14 in green on the left pair";
    EXPECT_EQ(CountLit(shown, p, held, 0.02f, 0.27f, 1), 0u) << "no green on the right pair";

    // Cleared, the left pair shows no lit digit.
    digits->Clear();
    const EnPixelData* cleared = frame.Shoot("match_officials_cleared");
    ASSERT_NE(cleared, nullptr);
    const ZrTransform still = board->GetSceneGraphRoot()->GetWorldTransform();
    EXPECT_EQ(CountLit(cleared, frame.CameraProjection(), still, -0.27f, -0.02f, 1), 0u);

    // Hidden, each official leaves his chest's place to what stands behind him.
    for (const Placed& one : placed)
        one.m_pOfficial->SetVisible(false);
    board->SetVisible(false);
    const EnPixelData* hidden = frame.Shoot("match_officials_hidden");
    ASSERT_NE(hidden, nullptr);
    for (u32 k = 0; k < 4; ++k) {
        SCOPED_TRACE(placed[k].m_pName);
        const ZrVec3& at = drawnAt[k];
        f32 sx = 0.0f, sy = 0.0f;
        ASSERT_TRUE(p.Project(EnPoint3(at.m_fX, at.m_fY, 1.25f), sx, sy));
        ASSERT_TRUE(sx >= 4.0f && sy >= 4.0f && sx < f32(Frame::WIDTH - 5) && sy < f32(Frame::HEIGHT - 5));
        f32 sum = 0.0f;
        u32 n = 0;
        for (i32 dy = -4; dy <= 4; ++dy)
            for (i32 dx = -4; dx <= 4; ++dx)
                for (u32 c = 0; c < 3; ++c) {
                    const u32 x = u32(i32(sx) + dx), y = u32(i32(sy) + dy);
                    const size_t i = (size_t(y) * Frame::WIDTH + x) * 4 + 2 - c;
                    sum += std::fabs(f32(withOfficials[i]) - f32(Frame::Channel(hidden, x, y, c)));
                    ++n;
                }
        EXPECT_GT(sum / f32(n), 20.0f) << "drawn where he stands";
        // Lit by the stadium's lights in his kit's colour: yellow (red and green, little blue) for the referee and
        // his assistants, black for the fourth official; not the footballer's red kit.
        u32 rgb[3] = {};
        for (u32 c = 0; c < 3; ++c)
            rgb[c] = withOfficials[(size_t(u32(sy)) * Frame::WIDTH + u32(sx)) * 4 + 2 - c];
        if (k < 3) {
            EXPECT_GT(rgb[0], 90u) << "lit yellow";
            EXPECT_GT(rgb[1], 90u) << "lit yellow";
            EXPECT_LT(rgb[2] + 50, std::min(rgb[0], rgb[1])) << "yellow";
        } else {
            EXPECT_LT(std::max({rgb[0], rgb[1], rgb[2]}), 60u) << "black";
        }
    }
    frame.UnloadLevel();
    manager = ZrRefPtr<ZrMatchManager>();
    match = ZrRefPtr<ZrMatchActivity>();
    if (textures)
        ZrTextureManager::Destroy();
    if (made)
        ZrPitchUtility::DestroyInstance();
}
