// ZrTrainingActivity: players' exercises, moves between them, releases, kits and visibility.
#include "training/ZrTrainingActivity.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrSoccerActivity.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records its calls; refuses to take or release players when told.
class ZrRecordingExerciseComponent : public ZrTrainingExerciseComponent
{
public:
    // Only its descriptor is reached (through GetRtti); nothing asks for the static accessor.
    [[maybe_unused]] ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    void Update(ZrUpdateContext&) override {}
    void SetStartPosition(const ZrVec3&, const ZrVec3&) override {}
    bool AddPlayer(ZrPlayerBaseEntity*, ZrLabel8 role) override
    {
        ++m_uAdds;
        m_kLastRole = role;
        return m_bTakes;
    }
    bool RemovePlayer(ZrPlayerBaseEntity*, bool stop) override
    {
        ++m_uRemoves;
        m_bLastStop = stop;
        return m_bReleases;
    }
    u32 m_uAdds = 0;
    u32 m_uRemoves = 0;
    ZrLabel8 m_kLastRole;
    bool m_bLastStop = false;
    bool m_bTakes = true;
    bool m_bReleases = true;
};

// A player that remembers the visibility he was last given (he has no scene object to show it).
class ZrShownPlayer : public ZrPlayerEntity
{
public:
    void SetVisible(bool visible) override
    {
        ZrPlayerEntity::SetVisible(visible);
        m_bShown = visible;
    }
    bool m_bShown = true;
};

class TrainingActivityTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        for (u32 i = 0; i < 2; ++i) {
            m_kPlayers.push_back(ZrRefPtr<ZrShownPlayer>(new ZrShownPlayer()));
            ASSERT_TRUE(m_kTraining->AttachEntity(m_kPlayers.back().Get()));
        }
        for (ZrRefPtr<ZrRecordingExerciseComponent>& component : m_kComponents) {
            component = new ZrRecordingExerciseComponent();
            ASSERT_TRUE(m_kTraining->AttachComponent(component.Get()));
        }
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrRecordingExerciseComponent>& component : m_kComponents)
            component->m_bReleases = true;
        for (ZrRefPtr<ZrShownPlayer>& player : m_kPlayers)
            m_kTraining->DetachEntity(player.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    ZrShownPlayer* Player(u32 i) const { return m_kPlayers[i].Get(); }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::vector<ZrRefPtr<ZrShownPlayer>> m_kPlayers;
    ZrRefPtr<ZrRecordingExerciseComponent> m_kComponents[2];
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRecordingExerciseComponent, "ZrRecordingExerciseComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             0x0543, 6, nullptr)

TEST_F(TrainingActivityTest, AnAttachedPlayerIsInTrainingControlInNoExerciseAtThePlayerPriority)
{
    EXPECT_EQ(m_kTraining->GetName(), ZrString8("TrainingActivity"));
    EXPECT_EQ(m_kTraining->GetPlayersCount(), 2u);
    EXPECT_EQ(Player(0)->GetMode(), ZrPlayerEntity::MODE_TRAINING);
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(0)), nullptr);
    u32 priority = 0;
    ASSERT_TRUE(m_kTraining->GetEntityPriority(Player(0), &priority));
    EXPECT_EQ(priority, 1000u);
    EXPECT_TRUE(m_kTraining->DetachEntity(Player(1)));
    EXPECT_EQ(Player(1)->GetMode(), ZrPlayerEntity::MODE_NONE);
    EXPECT_FALSE(m_kTraining->IsPlayerAttached(Player(1)));
    // A player never attached is not detached.
    EXPECT_FALSE(m_kTraining->DetachEntity(Player(1)));
}

TEST_F(TrainingActivityTest, MovesBetweenExercises)
{
    ZrRecordingExerciseComponent* first = m_kComponents[0].Get();
    ZrRecordingExerciseComponent* second = m_kComponents[1].Get();
    const ZrLabel8 attack(ZrString8("Attack"));
    EXPECT_TRUE(m_kTraining->MovePlayerToExerciseRole(Player(0), first, attack));
    EXPECT_EQ(first->m_kLastRole, attack);
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(0)), first);
    // To his own exercise: true, neither removed nor added.
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(Player(0), first));
    EXPECT_EQ(first->m_uAdds, 1u);
    EXPECT_EQ(first->m_uRemoves, 0u);
    // His exercise refuses to release him: he stays.
    first->m_bReleases = false;
    EXPECT_FALSE(m_kTraining->MovePlayerToExercise(Player(0), second));
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(0)), first);
    first->m_bReleases = true;
    // The new exercise refuses to take him: he is in none.
    second->m_bTakes = false;
    EXPECT_FALSE(m_kTraining->MovePlayerToExercise(Player(0), second));
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(0)), nullptr);
    EXPECT_EQ(first->m_bLastStop, false);
    // A player never attached: false, nothing called.
    ZrRefPtr<ZrPlayerEntity> stranger(new ZrPlayerEntity());
    const u32 adds = second->m_uAdds;
    EXPECT_FALSE(m_kTraining->MovePlayerToExercise(stranger.Get(), second));
    EXPECT_EQ(second->m_uAdds, adds);
    EXPECT_EQ(m_kTraining->GetPlayerExercise(stranger.Get()), nullptr);
    // The null exercise takes him out of his.
    second->m_bTakes = true;
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(Player(1), second));
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(Player(1), nullptr));
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(1)), nullptr);
}

TEST_F(TrainingActivityTest, ADetachTheExerciseRefusesKeepsThePlayerWithHisExercise)
{
    ZrRecordingExerciseComponent* first = m_kComponents[0].Get();
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Player(0), first));
    first->m_bReleases = false;
    EXPECT_FALSE(m_kTraining->DetachEntity(Player(0)));
    EXPECT_TRUE(m_kTraining->IsPlayerAttached(Player(0)));
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(0)), first);
    EXPECT_EQ(Player(0)->GetMode(), ZrPlayerEntity::MODE_TRAINING);
    u32 priority = 0;
    EXPECT_TRUE(m_kTraining->GetEntityPriority(Player(0), &priority));
}

TEST_F(TrainingActivityTest, RemovingAnExerciseReleasesItsPlayersWithTheStopFlagFirst)
{
    ZrRecordingExerciseComponent* first = m_kComponents[0].Get();
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Player(0), first));
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Player(1), first));
    first->m_bReleases = false;
    m_kTraining->RemoveExerciseComponent(first);
    EXPECT_EQ(first->m_uRemoves, 2u);
    EXPECT_TRUE(first->m_bLastStop);
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(0)), first);
    EXPECT_EQ(first->GetOwner(), m_kTraining.Get());
    first->m_bReleases = true;
    m_kTraining->RemoveExerciseComponent(first);
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(0)), nullptr);
    EXPECT_EQ(m_kTraining->GetPlayerExercise(Player(1)), nullptr);
    EXPECT_EQ(first->GetOwner(), nullptr);
    // Without players the release succeeds.
    EXPECT_TRUE(m_kTraining->ReleasePlayersOfExercise(m_kComponents[1].Get(), false));
}

TEST_F(TrainingActivityTest, TheKitFollowsTheDressingMode)
{
    struct Case
    {
        bool m_bScrimmage;
        u32 m_uMode;
        bool m_bInjured;
        const char* m_pName;
    };
    for (const Case& c : {Case{false, 9, true, "SuperTraining"}, Case{false, 10, true, "SuperTrainingNakedFeet"},
                          Case{true, 9, false, "SuperTraining"}, Case{true, 7, true, "ScrimmageVestBandagedModel"},
                          Case{true, 7, false, "ScrimmageVestModel"}, Case{false, 7, true, "TrainingBandaged"},
                          Case{false, 3, false, "Training"}})
        EXPECT_EQ(ZrTrainingActivity::GetTrainingVestMode(c.m_bScrimmage, c.m_uMode, c.m_bInjured),
                  ZrLabel8(ZrString8(c.m_pName)))
            << c.m_pName;
    // Mode 7 never changes the kit on a move; another mode dresses him.
    ZrRecordingExerciseComponent* first = m_kComponents[0].Get();
    const ZrLabel8 before = Player(0)->GetCurrentVisualMode();
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Player(0), first));
    EXPECT_EQ(Player(0)->GetCurrentVisualMode(), before);
    m_kComponents[1]->SetDressingMode(9);
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Player(0), m_kComponents[1].Get()));
    EXPECT_TRUE(Player(0)->HasVisualMode(ZrLabel8(ZrString8("SuperTraining"))));
    EXPECT_EQ(Player(0)->GetCurrentVisualMode(), ZrLabel8(ZrString8("SuperTraining")));
}

TEST_F(TrainingActivityTest, HidingTheTrainingHidesItsPlayersAndExercises)
{
    m_kTraining->SetTrainingVisible(false);
    EXPECT_FALSE(m_kTraining->IsTrainingVisible());
    EXPECT_FALSE(Player(0)->m_bShown);
    EXPECT_FALSE(m_kComponents[0]->IsVisible());
    // A player attached now is hidden; moving him keeps him hidden.
    ZrRefPtr<ZrShownPlayer> late(new ZrShownPlayer());
    ASSERT_TRUE(m_kTraining->AttachEntity(late.Get()));
    EXPECT_FALSE(late->m_bShown);
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(late.Get(), m_kComponents[0].Get()));
    EXPECT_FALSE(late->m_bShown);
    // Detaching shows him again.
    EXPECT_TRUE(m_kTraining->DetachEntity(late.Get()));
    EXPECT_TRUE(late->m_bShown);
    m_kTraining->SetTrainingVisible(true);
    EXPECT_TRUE(Player(1)->m_bShown);
    EXPECT_TRUE(m_kComponents[1]->IsVisible());
}

// The match and the training are football activities (and activities); a plain activity is not; one made by the
// football parent's name is a plain activity in all but its kind.
TEST(SoccerActivityTest, TheMatchAndTheTrainingAreFootballActivitiesAndOneMadeByNameIsAPlainActivity)
{
    ZrStartObjectModelForTests();
    const ZrRttiGenericClass* soccer = ZrSoccerActivity::GetStaticRtti();
    EXPECT_EQ(ZrMatchActivity::GetStaticRtti()->GetParent(), soccer);
    EXPECT_EQ(ZrTrainingActivity::GetStaticRtti()->GetParent(), soccer);
    struct Row
    {
        const ZrRttiGenericClass* m_pType;
        bool m_bSoccer;
    };
    const Row rows[] = {{ZrMatchActivity::GetStaticRtti(), true},
                        {ZrTrainingActivity::GetStaticRtti(), true},
                        {ZrActivity::GetStaticRtti(), false},
                        {soccer, true}};
    for (const Row& row : rows) {
        EXPECT_EQ(ZrRttiClass::IsKindOf(row.m_pType, soccer), row.m_bSoccer) << row.m_pType->GetName();
        EXPECT_TRUE(ZrRttiClass::IsKindOf(row.m_pType, ZrActivity::GetStaticRtti())) << row.m_pType->GetName();
    }
    ZrRttiGenericType* byName = ZrRttiManager::GetRttiByName("ZrSoccerActivity");
    ASSERT_EQ(byName, soccer);
    void* made = nullptr;
    ASSERT_TRUE(byName->Create(&made));
    ASSERT_NE(made, nullptr);
    ZrRefPtr<ZrActivity> activity(static_cast<ZrSoccerActivity*>(made));
    EXPECT_EQ(activity->GetRtti(), soccer);
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    EXPECT_TRUE(activity->AttachEntity(entity.Get()));
    EXPECT_EQ(entity->GetActivity(), activity.Get());
    EXPECT_EQ(activity->GetEntitiesCount(), 1u);
    EXPECT_TRUE(activity->DetachEntity(entity.Get()));
}
