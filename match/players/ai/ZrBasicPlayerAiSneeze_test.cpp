// Basic player AI sneezing tests: an ill player sneezes once his countdown has run out (powerfully when hard ill)
// and his countdown starts again from his illness's time; a player who is not ill, or one in a match, never
// sneezes whatever his countdown.
#include "match/players/ai/ZrBasicPlayerAiComponent.h"

#include "ai/ZrClubWorldAiSettings.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "career/settings/ZrCareerIds.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAnimatedAiPersonFixture.h"

#include <gtest/gtest.h>

namespace
{
class BasicPlayerSneezeTest : public ZrAnimatedAiPersonFixture<ZrPlayerEntity, ZrBasicPlayerAiComponent>
{
protected:
    void SetUp() override
    {
        ZrAnimatedAiPersonFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_kAi->IsWaiting());
    }
    // One second of game time.
    void Step()
    {
        m_fTime += 1.0f;
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(1.0f);
        context.SetUpdateTime(m_fTime);
        m_kAi->Update(context);
    }

    f32 m_fTime = 0.0f;
};
} // namespace

TEST_F(BasicPlayerSneezeTest, AnIllPlayerSneezesOnceHisCountdownHasRunOut)
{
    struct Case
    {
        const ZrLabel8* m_pIllness;
        const char* m_pSpecial;
        f32 m_fTime;
    };
    const Case cases[] = {{&g_kLabelInjuryLightIll, "", g_fLightIllSneezeTime},
                          {&g_kLabelInjuryHardIll, "powerful", g_fHardIllSneezeTime}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pSpecial);
        m_kPerson->SetInjuryAnimationLabel(*c.m_pIllness);
        ASSERT_TRUE(m_kPerson->IsInIllAnimationCondition());
        m_kAi->SetSneezeCountdown(0.0f);
        const u32 before = m_kAnimation->GetPlayCount();
        // The countdown starts at 0: the first second's wait finds it not run out, then it runs down by a second.
        Step();
        EXPECT_EQ(m_kAnimation->GetPlayCount(), before);
        EXPECT_FLOAT_EQ(m_kAi->GetSneezeCountdown(), -1.0f);
        // The next wait sneezes and starts the countdown again, which this second runs down.
        Step();
        EXPECT_EQ(m_kAnimation->GetPlayCount(), before + 1);
        EXPECT_EQ(m_kAnimation->GetPlayedFirst(), g_kLabelSneeze);
        EXPECT_EQ(m_kAnimation->GetPlayedSecond(), ZrLabel8(c.m_pSpecial));
        EXPECT_FLOAT_EQ(m_kAi->GetSneezeCountdown(), c.m_fTime - 1.0f);
    }
}

TEST_F(BasicPlayerSneezeTest, APlayerNotIllOrInAMatchNeverSneezes)
{
    ASSERT_FALSE(m_kPerson->IsInIllAnimationCondition());
    m_kAi->SetSneezeCountdown(-100.0f);
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_NE(m_kAnimation->GetPlayedFirst(), g_kLabelSneeze);
    EXPECT_FLOAT_EQ(m_kAi->GetSneezeCountdown(), -100.0f) << "the countdown runs only while he is ill";

    // Ill in a match: the match's tasks choose what he plays.
    m_kPerson->SetInjuryAnimationLabel(g_kLabelInjuryHardIll);
    m_kPerson->SetMode(ZrPlayerEntity::MODE_MATCH);
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_NE(m_kAnimation->GetPlayedFirst(), g_kLabelSneeze);
    EXPECT_FALSE(m_kAi->IsSneezingIll());
}
