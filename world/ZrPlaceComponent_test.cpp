// ZrPlaceComponent tests: the entity is registered under its place with the level's group exactly once, a move
// unregisters before it registers anew, a place set outside a level is kept and registered when the component is
// activated there, a detach lets the group go, and a component destroyed with a place set says so.
#include "world/ZrPlaceComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "game/flow/ZrLevelGroup.h"
#include "scene/ZrActivity.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class PlaceComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kGroup = new ZrLevelGroup();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGroup.Get()));
        m_kFirst = new ZrEntity();
        m_kFirst->SetName(ZrString8("Office"));
        m_kSecond = new ZrEntity();
        m_kSecond->SetName(ZrString8("Gym"));
    }
    void TearDown() override { m_kLevel->DetachAllComponents(false); }
    u32 Registered(ZrObject* place) { return u32(m_kGroup->GetBindings()->GetBinding(place)->m_kGroups.size()); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrLevelGroup> m_kGroup;
    ZrRefPtr<ZrEntity> m_kFirst;
    ZrRefPtr<ZrEntity> m_kSecond;
};
} // namespace

TEST_F(PlaceComponentTest, TheEntityIsRegisteredOnceUnderItsPlaceAndMovesCleanly)
{
    ZrRefPtr<ZrEntity> person(new ZrEntity());
    ASSERT_TRUE(person->AttachToActivity(m_kLevel->GetMainActivity()));
    ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(person.Get());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(ZrPlaceComponent::GetOrCreateComponent(person.Get()), place) << "one component an entity";

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(place->SetPlace(m_kFirst.Get()));
    EXPECT_TRUE(place->SetPlace(m_kFirst.Get()));
    EXPECT_EQ(Registered(m_kFirst.Get()), 1u);
    EXPECT_EQ(place->GetRegisteredGroup(), m_kGroup.Get());
    EXPECT_EQ(place->GetChangeCount(), 1u) << "the same place twice changes nothing";
    EXPECT_TRUE(place->SetPlace(m_kSecond.Get()));
    EXPECT_EQ(Registered(m_kFirst.Get()), 0u) << "unregistered from the old place";
    EXPECT_EQ(Registered(m_kSecond.Get()), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "already in the set"), 0u);

    EXPECT_TRUE(place->UnsetPlace());
    EXPECT_EQ(Registered(m_kSecond.Get()), 0u);
    EXPECT_EQ(place->GetRegisteredGroup(), nullptr);
    EXPECT_TRUE(place->SetPlace(m_kFirst.Get()));
    ASSERT_TRUE(person->DetachComponent(place));
    EXPECT_EQ(Registered(m_kFirst.Get()), 0u) << "a detach lets the group go";
}

TEST_F(PlaceComponentTest, APlaceSetOutsideALevelIsRegisteredOnActivation)
{
    ZrRefPtr<ZrEntity> person(new ZrEntity());
    ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(person.Get());
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->SetPlace(m_kFirst.Get()));
    EXPECT_TRUE(place->IsPlaceSet());
    EXPECT_EQ(place->GetRegisteredGroup(), nullptr);
    ASSERT_TRUE(person->AttachToActivity(m_kLevel->GetMainActivity()));
    EXPECT_EQ(place->GetRegisteredGroup(), m_kGroup.Get());
    EXPECT_EQ(Registered(m_kFirst.Get()), 1u);
    EXPECT_TRUE(place->UnsetPlace());

    // A component destroyed with its place still set is unset with a warning.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    {
        ZrRefPtr<ZrPlaceComponent> loose(new ZrPlaceComponent());
        loose->SetPlace(m_kSecond.Get());
    }
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Destroying place component that has a place set"), 1u);
}
