// ZrObjectOwnershipManager tests: ownership spans against now (ended, running, from tomorrow, without end), removal
// by identifier, and an identifier the agent never used that changes and logs nothing.
#include "ai/ZrObjectOwnershipManager.h"

#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ObjectOwnershipTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
};
} // namespace

TEST_F(ObjectOwnershipTest, AnOwnershipCountsFromNowOnUntilItEnds)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    constexpr f64 NOW = 50000.0;
    constexpr f64 DAY = 86400.0;
    ZrObjectOwnershipManager::Query unlimited;
    unlimited.SetInfiniteOwnership();
    EXPECT_FLOAT_EQ(unlimited.m_fDuration, -1.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Ended"), ZrLabel8("a"), NOW - 600.0, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Running"), ZrLabel8("b"), NOW - 10.0, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Tomorrow"), ZrLabel8("c"), NOW + DAY, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Forever"), ZrLabel8("d"), NOW - DAY, unlimited.m_fDuration);
    const struct
    {
        const char* m_pObject;
        bool m_bOwned;
    } rows[] = {{"Ended", false}, {"Running", true}, {"Tomorrow", true}, {"Forever", true}, {"Nothing", false}};
    for (const auto& row : rows)
        EXPECT_EQ(manager->IsObjectOwnedAt(ZrLabel8(row.m_pObject), NOW), row.m_bOwned) << row.m_pObject;
    EXPECT_TRUE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Forever"))) << "without a level the time is 0";
}

TEST_F(ObjectOwnershipTest, RemovingByIdentifierTakesTheAgentsOwnershipOnly)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Chair"), ZrLabel8("sit"), 0.0, 100.0f);
    manager->AddObjectOwnership(other.Get(), ZrLabel8("Chair"), ZrLabel8("sit"), 200.0, 100.0f);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->RemoveObjectOwnershipByIdentifier(agent.Get(), ZrLabel8("never"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 2u);
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), mark) << "nothing logged";

    manager->RemoveObjectOwnershipByIdentifier(agent.Get(), ZrLabel8("sit"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 1u);
    EXPECT_TRUE(manager->IsObjectOwnedAt(ZrLabel8("Chair"), 150.0)) << "the other's, from 200 on";
    manager->RemoveObjectOwnershipByIdentifier(other.Get(), ZrLabel8("sit"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 0u);
    EXPECT_FALSE(manager->IsObjectOwnedAt(ZrLabel8("Chair"), 0.0));
}
