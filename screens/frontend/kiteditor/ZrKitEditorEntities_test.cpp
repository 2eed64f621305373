// ZrKitEditorEntities tests: the footballer's idle pauses, view requests, idle animations, hiding and turning under the keys, and the logo's stop.
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using E = ZrKitEditorPlayerEntity;
constexpr f32 TWO_PI = 6.28318530718f;

class KitEditorPlayerEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kPlayer = new E();
    }

    ZrRefPtr<E> m_kPlayer;
};
} // namespace

TEST_F(KitEditorPlayerEntityTest, APauseLiesBetweenTheSettingsByTheDrawnNumber)
{
    for (i32 state : {1, 9999, 10000, 123456789, 2147483646}) {
        m_kPlayer->m_kRandom.m_iState = state;
        ZrRandUint same(state);
        const u32 r = same.Next();
        const f32 expected = 2.0f + static_cast<f32>(r % 10000) * 3.0f / 10000.0f;
        EXPECT_FLOAT_EQ(m_kPlayer->StartIdlePause(), expected) << state;
        EXPECT_FLOAT_EQ(m_kPlayer->m_fPauseTimer, expected);
        EXPECT_GE(m_kPlayer->m_fPauseTimer, 2.0f);
        EXPECT_LT(m_kPlayer->m_fPauseTimer, 5.0f);
        EXPECT_EQ(m_kPlayer->m_kRandom.m_iState, same.m_iState);
    }
}

TEST_F(KitEditorPlayerEntityTest, ANewPlayerIsAtRestAndTheCurrentKindDoesNothing)
{
    E& p = *m_kPlayer;
    EXPECT_EQ(p.m_uFlags, 0u);
    EXPECT_EQ(p.m_uViewKind, 0u);
    p.m_fAngle = -1.0f;
    p.RotateTo(0);
    EXPECT_EQ(p.m_uFlags, 0u);
    EXPECT_EQ(p.m_fAngle, -1.0f);
    p.RotateTo(E::VIEW_BACK);
    const u32 flags = p.m_uFlags;
    const f32 angle = p.m_fAngle, target = p.m_fTargetAngle;
    p.RotateTo(E::VIEW_BACK);
    EXPECT_EQ(p.m_uFlags, flags);
    EXPECT_EQ(p.m_fAngle, angle);
    EXPECT_EQ(p.m_fTargetAngle, target);
}

TEST_F(KitEditorPlayerEntityTest, FrontAfterBackReturnsToTheAngleHeldBefore)
{
    E& p = *m_kPlayer;
    p.m_fAngle = 1.0f + TWO_PI; // wrapped into [0, 2 pi) first
    p.RotateTo(E::VIEW_BACK);
    EXPECT_NEAR(p.m_fAngle, 1.0f, 1e-5f);
    EXPECT_NEAR(p.m_fTargetAngle, 3.1415f, 1e-6f);
    EXPECT_EQ(p.m_uFlags, E::FLAG_TURNING_TO_VIEW);
    EXPECT_NEAR(p.m_fFreeAngle, 1.0f, 1e-5f);

    // Arrived at the back view.
    p.m_fAngle = p.m_fTargetAngle;
    p.m_uFlags = 0;
    p.RotateTo(0);
    // Turning positively past the back view: the target lies one turn on.
    EXPECT_NEAR(p.m_fTargetAngle, 1.0f + TWO_PI, 1e-5f);
    EXPECT_NEAR(p.m_fFreeAngle, 1.0f, 1e-5f);
    EXPECT_EQ(p.m_uFlags, E::FLAG_TURNING_TO_VIEW);

    // Side while still turning to the front: kind 0 takes the front's target as the free angle again (the same
    // angle one turn on); from the back view the side lies one turn on too.
    p.RotateTo(E::VIEW_SIDE);
    EXPECT_NEAR(p.m_fFreeAngle, 1.0f + TWO_PI, 1e-5f);
    EXPECT_NEAR(p.m_fTargetAngle, 1.57075f + TWO_PI, 1e-5f);
}

TEST_F(KitEditorPlayerEntityTest, TurningNegativelyKeepsTheAngleAboveTheTarget)
{
    struct Case
    {
        f32 m_fAngle;
        f32 m_fSpeed;
        u32 m_uKind;
        f32 m_fAngleAfter;
        f32 m_fTargetAfter;
        u32 m_uFlagsAfter;
    };
    const Case cases[] = {
        {1.0f, -2.0f, E::VIEW_SIDE, 1.0f + TWO_PI, 1.57075f, E::FLAG_TURNING_TO_VIEW | E::FLAG_TURNING_NEGATIVE},
        {2.0f, -2.0f, E::VIEW_SIDE, 2.0f, 1.57075f, E::FLAG_TURNING_TO_VIEW | E::FLAG_TURNING_NEGATIVE},
        {2.0f, 2.0f, E::VIEW_SIDE, 2.0f, 1.57075f + TWO_PI, E::FLAG_TURNING_TO_VIEW},
        {1.0f, 0.0f, E::VIEW_BACK, 1.0f, 3.1415f, E::FLAG_TURNING_TO_VIEW},
    };
    for (const Case& c : cases) {
        ZrRefPtr<E> player = new E();
        player->m_fAngle = c.m_fAngle;
        player->m_fSpeed = c.m_fSpeed;
        player->m_uFlags = E::FLAG_BRAKING_TO_VIEW | E::FLAG_TURNING_NEGATIVE;
        player->RotateTo(c.m_uKind);
        EXPECT_NEAR(player->m_fAngle, c.m_fAngleAfter, 1e-5f) << c.m_fAngle << " " << c.m_fSpeed;
        EXPECT_NEAR(player->m_fTargetAngle, c.m_fTargetAfter, 1e-5f) << c.m_fAngle << " " << c.m_fSpeed;
        EXPECT_EQ(player->m_uFlags, c.m_uFlagsAfter) << c.m_fAngle << " " << c.m_fSpeed;
    }
}

//-----------------------------------------------------------------------------
// updates: idle animations, hiding, turning under the keys, the logo's stop
//-----------------------------------------------------------------------------

namespace
{
// Each line splits at its last colon; a leading colon gives an empty first name; a line without a colon keeps its
// name with the empty label (the shipped settings hold such a line).
TEST_F(KitEditorPlayerEntityTest, IdleAnimationLinesSplitAtTheirLastColon)
{
    const struct
    {
        const char* m_pSetting;
        std::vector<std::pair<const char*, const char*>> m_kPairs;
    } rows[] = {
        {":Wave", {{"", "Wave"}}},
        {"Wave:Happy:Jump", {{"Wave:Happy", "Jump"}}},
        {"\tWave:Happy \r\nJump", {{"Wave", "Happy"}, {"Jump", nullptr}}},
    };
    for (const auto& row : rows) {
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_ANIMATIONS", ZrString8(row.m_pSetting));
        ZrRefPtr<E> player = new E();
        ASSERT_EQ(player->GetIdleAnimations().size(), row.m_kPairs.size()) << row.m_pSetting;
        for (size_t i = 0; i < row.m_kPairs.size(); ++i) {
            const auto& pair = row.m_kPairs[i];
            EXPECT_EQ(player->GetIdleAnimations()[i].first, ZrLabel8(pair.first)) << row.m_pSetting;
            EXPECT_EQ(player->GetIdleAnimations()[i].second, pair.second ? ZrLabel8(pair.second) : ZrLabel8())
                << row.m_pSetting;
        }
    }
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_ANIMATIONS", ZrString8(""));
}

constexpr u32 KEY_A = 30;

class KitEditorEntityUpdateTest : public ZrInputTest
{
protected:
    void SetUp() override
    {
        ZrInputTest::SetUp();
        ZrStartObjectModelForTests();
        Load("<channel name=\"KIT\"/><trigger name=\"KIT_EDITOR_PLAYER_ROTATE_LEFT\" channel=\"KIT\">"
             "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_A\" state=\"BUTTON_DOWN\"/></trigger>");
    }
    void TearDown() override
    {
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_ANIMATIONS", ZrString8(""));
        ZrInputTest::TearDown();
    }
    // A shown player with an AI component.
    ZrRefPtr<E> MakePlayer()
    {
        ZrRefPtr<E> player = new E();
        m_kAi = new ZrPersonAiComponent();
        EXPECT_TRUE(player->AttachComponent(m_kAi.Get()));
        player->GetKitEditorComponent()->RequestShow(true);
        return player;
    }
    void Step(E* player, f32 dt, bool keyA = false)
    {
        EXPECT_TRUE(ZrPlatformPushKey(KEY_A, keyA));
        Frame();
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(dt);
        player->OnUpdate(context);
        EndStep();
    }

    ZrRefPtr<ZrPersonAiComponent> m_kAi;
};
} // namespace

// Without idle animations only "STANCE" plays, once after each pause, and each pause follows the formula.
TEST_F(KitEditorEntityUpdateTest, WithoutIdleAnimationsOnlyStancePlaysAfterEachPause)
{
    ZrRefPtr<E> player = MakePlayer();
    EXPECT_TRUE(player->GetIdleAnimations().empty());
    ZrRandUint twin(player->m_kRandom.m_iState);
    // The pause counted down step by step in floats: a pause of a whole number of steps then ends on the step the
    // player's own countdown ends, whatever seed the shared randomizer gave him.
    f32 left = 0.0f;
    u32 plays = 0;
    for (u32 step = 0; step < 400; ++step) {
        const bool due = left <= 0.0f;
        Step(player.Get(), 0.05f);
        if (due) {
            ASSERT_EQ(m_kAi->GetAnimationCount(), ++plays) << step;
            EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8("STANCE"));
            left = 2.0f + static_cast<f32>(twin.Next() % 10000) * 3.0f / 10000.0f;
        } else {
            ASSERT_EQ(m_kAi->GetAnimationCount(), plays) << step;
        }
        left -= 0.05f;
    }
    EXPECT_GE(plays, 4u);
}

// With idle animations the pause ends in one of them (r mod count), and the next idle update starts a new pause.
TEST_F(KitEditorEntityUpdateTest, APauseEndsInAnIdleAnimationOfTheList)
{
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_ANIMATIONS", ZrString8(" Wave:Happy \r\nJump\n"));
    ZrRefPtr<E> player = MakePlayer();
    ASSERT_EQ(player->GetIdleAnimations().size(), 2u) << "an empty line names no animation";
    EXPECT_EQ(player->GetIdleAnimations()[0].first, ZrLabel8("Wave"));
    EXPECT_EQ(player->GetIdleAnimations()[0].second, ZrLabel8("Happy"));
    EXPECT_EQ(player->GetIdleAnimations()[1].second, ZrLabel8());
    ZrRandUint twin(player->m_kRandom.m_iState);
    const f32 pause = 2.0f + static_cast<f32>(twin.Next() % 10000) * 3.0f / 10000.0f;
    const u32 steps = static_cast<u32>(std::ceil(pause / 0.5f));
    for (u32 i = 0; i < steps; ++i)
        Step(player.Get(), 0.5f);
    ASSERT_EQ(m_kAi->GetAnimationCount(), 2u);
    EXPECT_EQ(m_kAi->GetLastAnimation(), player->GetIdleAnimations()[twin.Next() % 2].first);
    EXPECT_EQ(player->m_fPauseTimer, 0.0f);
    Step(player.Get(), 0.5f);
    EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8("STANCE"));
}

// A hidden player neither turns nor animates; a busy one turns but plays nothing; the undress request plays once.
TEST_F(KitEditorEntityUpdateTest, AHiddenPlayerNeitherTurnsNorAnimates)
{
    ZrRefPtr<E> player = MakePlayer();
    player->GetKitEditorComponent()->RequestShow(false);
    player->m_fSpeed = 5.0f;
    Step(player.Get(), 0.1f);
    EXPECT_EQ(player->m_fAngle, 0.0f);
    EXPECT_EQ(m_kAi->GetAnimationCount(), 0u);

    player->GetKitEditorComponent()->RequestShow(true);
    m_kAi->SetCurrentStateLocked(true);
    Step(player.Get(), 0.1f);
    EXPECT_GT(player->m_fAngle, 0.0f) << "coasting";
    EXPECT_EQ(m_kAi->GetAnimationCount(), 0u);

    m_kAi->SetCurrentStateLocked(false);
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_UNDRESS_ANIMATION", ZrString8("UNDRESS"));
    player->SetUndressRequested(true);
    Step(player.Get(), 0.1f);
    EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8("UNDRESS"));
    EXPECT_EQ(player->m_fPauseTimer, -1.0f);
    EXPECT_EQ(player->m_uFlags & E::FLAG_UNDRESS_REQUESTED, 0u);
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_UNDRESS_ANIMATION", ZrString8(""));
}

// Holding a rotate key while turning to a view abandons the view once the speed passes the stop speed (0.1).
TEST_F(KitEditorEntityUpdateTest, HoldingARotateKeyAbandonsTheViewAboveTheStopSpeed)
{
    ZrRefPtr<E> player = MakePlayer();
    player->RotateTo(E::VIEW_BACK);
    // 10 rad/s² for 4 ms steps: 0.04, 0.08, then 0.12.
    const struct
    {
        bool m_bTurning;
        u32 m_uKind;
    } rows[] = {{true, E::VIEW_BACK}, {true, E::VIEW_BACK}, {false, 0}};
    for (const auto& row : rows) {
        Step(player.Get(), 0.004f, true);
        EXPECT_EQ((player->m_uFlags & E::FLAG_TURNING_TO_VIEW) != 0, row.m_bTurning) << player->m_fSpeed;
        EXPECT_EQ(player->m_uViewKind, row.m_uKind) << player->m_fSpeed;
    }
}

// Without keys a view turn accelerates, brakes and stops exactly on the view's angle.
TEST_F(KitEditorEntityUpdateTest, AViewTurnStopsOnTheViewsAngle)
{
    ZrRefPtr<E> player = MakePlayer();
    player->RotateTo(E::VIEW_SIDE);
    for (u32 i = 0; i < 400 && (player->m_uFlags & E::FLAG_TURNING_TO_VIEW); ++i)
        player->Turn(1.0f / 60.0f);
    EXPECT_EQ(player->m_uFlags & E::FLAG_TURNING_TO_VIEW, 0u);
    EXPECT_FLOAT_EQ(player->m_fAngle, 1.57075f);
    EXPECT_EQ(player->m_fSpeed, 0.0f);
}

// From any start angle and speed, a coasting logo comes to rest at (k + 0.5) pi.
TEST_F(KitEditorEntityUpdateTest, TheLogoComesToRestAtItsStoppingAngle)
{
    const struct
    {
        f32 m_fAngle;
        f32 m_fSpeed;
    } rows[] = {{0.0f, 0.5f}, {1.0f, 0.5f}, {3.0f, 0.2f}, {6.0f, 0.5f}, {4.7f, 0.05f}, {1.5707964f, 0.5f}};
    for (const auto& row : rows) {
        ZrRefPtr<ZrKitEditorLogoEntity> logo = new ZrKitEditorLogoEntity();
        EXPECT_EQ(logo->m_fSpeed, 0.5f);
        logo->m_fAngle = row.m_fAngle;
        logo->m_fSpeed = row.m_fSpeed;
        logo->m_uFlags = 0;
        u32 steps = 0;
        for (; steps < 5000 && !(logo->m_fSpeed == 0.0f && (logo->m_uFlags & ZrKitEditorLogoEntity::FLAG_BRAKING));
             ++steps)
            logo->Spin(1.0f / 60.0f);
        ASSERT_LT(steps, 5000u) << row.m_fAngle;
        const f32 k = std::round(logo->m_fAngle / 3.14159265f - 0.5f);
        EXPECT_NEAR(logo->m_fAngle, (k + 0.5f) * 3.14159265f, 1e-4f) << row.m_fAngle << " " << row.m_fSpeed;
    }
    // Spinning up keeps to the speed setting; without a shown logo component the update does nothing.
    ZrRefPtr<ZrKitEditorLogoEntity> logo = new ZrKitEditorLogoEntity();
    logo->m_fSpeed = 0.0f;
    for (u32 i = 0; i < 120; ++i)
        logo->Spin(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(logo->m_fSpeed, 0.5f);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(1.0f);
    const f32 angle = logo->m_fAngle;
    logo->OnUpdate(context);
    EXPECT_EQ(logo->m_fAngle, angle);
}
