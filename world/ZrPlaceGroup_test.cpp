// ZrPlaceGroup tests: the level-group links answer false and change no group for an owner in no level or in a level
// without a level group, and add and remove the group otherwise; a place group attached to an entity in a level is
// registered under it and let go at its detach.
#include "world/ZrPlaceGroup.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "game/flow/ZrLevelGroup.h"
#include "scene/ZrActivity.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class PlaceGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kGroup = new ZrLevelGroup();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGroup.Get()));
        m_kBare = new ZrLevel();
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kBare->DetachAllComponents(false);
    }
    u32 Held(ZrObject* owner) { return u32(m_kGroup->GetBindings()->GetBinding(owner)->m_kGroups.size()); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrLevelGroup> m_kGroup;
    ZrRefPtr<ZrLevel> m_kBare;
};
} // namespace

TEST_F(PlaceGroupTest, TheLinksAnswerFalseAndChangeNoGroupWithoutALevelGroup)
{
    ZrRefPtr<ZrEntity> loose(new ZrEntity());
    ZrRefPtr<ZrEntity> inBare(new ZrEntity());
    ASSERT_TRUE(inBare->AttachToActivity(m_kBare->GetMainActivity()));
    ZrRefPtr<ZrEntity> inLevel(new ZrEntity());
    ASSERT_TRUE(inLevel->AttachToActivity(m_kLevel->GetMainActivity()));
    ZrRefPtr<ZrPlaceGroup> group(new ZrPlaceGroup());

    struct Case
    {
        const char* m_pName;
        ZrObject* m_pOwner;
    } cases[] = {{"no owner", nullptr}, {"in no level", loose.Get()}, {"in a level without one", inBare.Get()}};
    for (const Case& c : cases) {
        EXPECT_FALSE(ZrPlaceGroup::AddToLevelGroup(c.m_pOwner, group.Get())) << c.m_pName;
        EXPECT_FALSE(ZrPlaceGroup::RemoveFromLevelGroup(c.m_pOwner, group.Get())) << c.m_pName;
    }
    EXPECT_EQ(Held(loose.Get()) + Held(inBare.Get()) + Held(inLevel.Get()), 0u) << "no group changed";
    EXPECT_FALSE(ZrPlaceGroup::AddToLevelGroup(inLevel.Get(), nullptr)) << "no group to add";

    EXPECT_TRUE(ZrPlaceGroup::AddToLevelGroup(inLevel.Get(), group.Get()));
    EXPECT_EQ(Held(inLevel.Get()), 1u);
    EXPECT_TRUE(ZrPlaceGroup::RemoveFromLevelGroup(inLevel.Get(), group.Get()));
    EXPECT_EQ(Held(inLevel.Get()), 0u);
}

TEST_F(PlaceGroupTest, AGroupAttachedToAnEntityInALevelIsRegisteredUntilItsDetach)
{
    ZrRefPtr<ZrEntity> owner(new ZrEntity());
    ASSERT_TRUE(owner->AttachToActivity(m_kLevel->GetMainActivity()));
    ZrRefPtr<ZrPlaceGroup> group(new ZrPlaceGroup());
    ASSERT_TRUE(owner->AttachComponent(group.Get()));
    EXPECT_EQ(group->FindLevelGroup(), m_kGroup.Get());
    EXPECT_EQ(Held(owner.Get()), 1u);
    ASSERT_TRUE(owner->DetachComponent(group.Get()));
    EXPECT_EQ(Held(owner.Get()), 0u) << "the detach lets the group go";
}
