// Basic player AI dialogue tests: a standing player in a dialogue holds the stance of his mood, asked again only when
// his mood changes, and turns toward his direction target; a seated player keeps the person's dialogue; anyone who
// is no player stands in the neutral mood.
#include "match/players/ai/ZrBasicPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAnimatedAiPersonFixture.h"
#include "tests/ZrPersonAnimationTestData.h"

#include <gtest/gtest.h>

namespace
{
template <class Person>
class MoodStanceFixture : public ZrAnimatedAiPersonFixture<Person, ZrBasicPlayerAiComponent>
{
protected:
    using Base = ZrAnimatedAiPersonFixture<Person, ZrBasicPlayerAiComponent>;
    void SetUp() override
    {
        namespace R = ZrPersonAnimationTestRecords;
        this->m_kData.AddRecords(R::Record("MOODSTANCE", "stance idle_action", R::Step("STANCE", true)));
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        ASSERT_TRUE(this->m_kAi->GoDialogue());
        ASSERT_TRUE(this->m_kAi->IsInDialogueState());
    }
};
using MoodStanceTest = MoodStanceFixture<ZrPlayerEntity>;
using NonPlayerMoodStanceTest = MoodStanceFixture<ZrEntity>;

// An entity at the point, with a scene object to hold it.
struct Target
{
    explicit Target(const ZrVec3& at)
    {
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(m_kObject->StreamInit(descriptor.Get(), nullptr));
        EXPECT_TRUE(m_kEntity->SetSceneObject(m_kObject.Get()));
        m_kObject->SetEntity(m_kEntity.Get());
        m_kEntity->SetTranslation(at);
    }
    ZrRefPtr<ZrEntity> m_kEntity{new ZrEntity()};
    ZrRefPtr<ZrSceneObject> m_kObject{new ZrSceneObject()};
};
} // namespace

TEST_F(MoodStanceTest, AStandingPlayerHoldsHisMoodsStanceAskedAgainOnlyWhenItChanges)
{
    m_kAnimation->SetMood(5);
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    EXPECT_EQ(m_kAnimation->GetCurrentAnimation(), ZrLabel8("MOODSTANCE"));
    EXPECT_EQ(m_kAnimation->GetPlayedSecond(), ZrLabel8("happy"));
    const u32 plays = m_kAnimation->GetPlayCount();
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    EXPECT_EQ(m_kAnimation->GetPlayCount(), plays) << "the same mood plays nothing new";
    m_kAnimation->SetMood(8);
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    EXPECT_EQ(m_kAnimation->GetPlayCount(), plays + 1);
    EXPECT_EQ(m_kAnimation->GetPlayedSecond(), ZrLabel8("angry"));
}

TEST_F(MoodStanceTest, ASeatedPlayerKeepsThePersonsDialogue)
{
    m_kAi->SetSitting(true);
    const u32 plays = m_kAnimation->GetPlayCount();
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    EXPECT_EQ(m_kAnimation->GetPlayCount(), plays);
    EXPECT_NE(m_kAnimation->GetCurrentAnimation(), ZrLabel8("MOODSTANCE"));
}

// Beyond an eighth of a turn he turns by the turn's animation; within his target's tolerance he stays in his stance.
TEST_F(MoodStanceTest, InHisStanceHeTurnsTowardHisDirectionTarget)
{
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    ASSERT_EQ(m_kAnimation->GetCurrentAnimation(), ZrLabel8("MOODSTANCE"));
    Target ahead(ZrVec3(5.0f, 0.1f, 0.0f));
    ASSERT_TRUE(m_kAi->SetTargetToDir(ahead.m_kEntity.Get(), 0.5f));
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    EXPECT_EQ(m_kAnimation->GetCurrentAnimation(), ZrLabel8("MOODSTANCE"));
    Target left(ZrVec3(0.0f, 5.0f, 0.0f));
    ASSERT_TRUE(m_kAi->SetTargetToDir(left.m_kEntity.Get(), 0.1f));
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    EXPECT_EQ(m_kAnimation->GetCurrentAnimation(), ZrLabel8("TURN90LEFT"));
    ASSERT_TRUE(m_kAi->SetTargetToDir(nullptr, 0.0f));
}

TEST_F(NonPlayerMoodStanceTest, AnyoneWhoIsNoPlayerStandsInTheNeutralMood)
{
    m_kAnimation->SetMood(5);
    EXPECT_EQ(m_kAi->GetMoodStanceLabel(), ZrLabel8("neutral"));
    EXPECT_TRUE(m_kAi->UpdateDialogue());
    EXPECT_EQ(m_kAnimation->GetPlayedSecond(), ZrLabel8("neutral"));
}

// The dialogue state's step is the player's own.
TEST_F(MoodStanceTest, TheDialogueStatesStepIsThePlayersOwn)
{
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    context.SetUpdateTime(1.0f);
    m_kAi->Update(context);
    EXPECT_EQ(m_kAnimation->GetCurrentAnimation(), ZrLabel8("MOODSTANCE"));
}
