// Online-services module tests: the 28 classes and their type ids, reply records made through their descriptors,
// the manager's service states and instance list, and the abstract answers of the registered-only back end.
#include "io/ZrSocialDebugInstance.h"
#include "io/ZrSocialTestSupport.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <gtest/gtest.h>

namespace
{
class ZrSocialManagerTest : public ZrSocialFixture
{
};
} // namespace

TEST_F(ZrSocialManagerTest, TheModuleRegistersItsClassesInAFixedOrder)
{
    struct Row
    {
        const char* pName;
        const char* pParent;
    };
    // In type-id order: index i has id 11 << 24 | i << 8.
    const Row rows[] = {
        {"ZrSocialObject", "ZrRefObject"},
        {"ZrSocialInstance", "ZrSocialObject"},
        {"ZrSocialConnection", "ZrSocialObject"},
        {"ZrSocialUser", "ZrSocialObject"},
        {"ZrSocialStats", "ZrSocialObject"},
        {"ZrSocialSteamInstance", "ZrSocialInstance"},
        {"ZrSocialSteamConnection", "ZrSocialConnection"},
        {"ZrSocialSteamUser", "ZrSocialUser"},
        {"ZrSocialSteamStats", "ZrSocialStats"},
        {"ZrSocialDebugInstance", "ZrSocialInstance"},
        {"ZrSocialDebugConnection", "ZrSocialConnection"},
        {"ZrSocialDebugUser", "ZrSocialUser"},
        {"ZrSocialDebugStats", "ZrSocialStats"},
        {"ZrSocialObject::QueryReturnData", "ZrRttiVirtualObject"},
        {"ZrSocialUser::DownloadAvatarImageReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialUser::DownloadNickNameReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialUser::DownloadFriendsReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialUser::UploadLeaderboardReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialUser::DownloadLeaderboardReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialUser::EnumerateDownloadableFilesReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialUser::DownloadFileReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialUser::FileSubscribedReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialStats::DownloadNumberOfCurrentPlayersReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialStats::DownloadAchievementImageReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialStats::DownloadAchievementDetailsReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialStats::DownloadLeaderboardDetailsReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialStats::DownloadLeaderboardEntriesReturnData", "ZrSocialObject::QueryReturnData"},
        {"ZrSocialConnection::ConnectionStateReturnData", "ZrSocialObject::QueryReturnData"},
    };
    static_assert(std::size(rows) == SOCIAL_CLASS_COUNT);
    ASSERT_TRUE(ZrRttiManager::IsModuleInitialised(RTTI_MODULE_ONLINE));
    for (u32 i = 0; i < std::size(rows); ++i) {
        ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(rows[i].pName));
        ASSERT_NE(type, nullptr) << rows[i].pName;
        EXPECT_EQ(type->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_ONLINE, i)) << rows[i].pName;
        EXPECT_EQ(ZrRttiManager::GetRttiById(ZrRttiMakeTypeId(RTTI_MODULE_ONLINE, i)), type) << rows[i].pName;
        ASSERT_NE(type->GetParent(), nullptr) << rows[i].pName;
        EXPECT_STREQ(type->GetParent()->GetName(), rows[i].pParent) << rows[i].pName;
        // They register no script methods.
        EXPECT_EQ(type->m_uMethodCount, 0u) << rows[i].pName;
    }
}

TEST_F(ZrSocialManagerTest, ReplyRecordsComeFromTheirDescriptors)
{
    struct Row
    {
        ZrRttiVirtualClass* pType;
    };
    const Row rows[] = {
        {ZrSocialObject::QueryReturnData::GetStaticRtti()},
        {ZrSocialUser::DownloadAvatarImageReturnData::GetStaticRtti()},
        {ZrSocialUser::DownloadNickNameReturnData::GetStaticRtti()},
        {ZrSocialUser::DownloadFriendsReturnData::GetStaticRtti()},
        {ZrSocialUser::UploadLeaderboardReturnData::GetStaticRtti()},
        {ZrSocialUser::DownloadLeaderboardReturnData::GetStaticRtti()},
        {ZrSocialUser::EnumerateDownloadableFilesReturnData::GetStaticRtti()},
        {ZrSocialUser::DownloadFileReturnData::GetStaticRtti()},
        {ZrSocialUser::FileSubscribedReturnData::GetStaticRtti()},
        {ZrSocialStats::DownloadNumberOfCurrentPlayersReturnData::GetStaticRtti()},
        {ZrSocialStats::DownloadAchievementImageReturnData::GetStaticRtti()},
        {ZrSocialStats::DownloadAchievementDetailsReturnData::GetStaticRtti()},
        {ZrSocialStats::DownloadLeaderboardDetailsReturnData::GetStaticRtti()},
        {ZrSocialStats::DownloadLeaderboardEntriesReturnData::GetStaticRtti()},
        {ZrSocialConnection::ConnectionStateReturnData::GetStaticRtti()},
    };
    for (const Row& row : rows) {
        void* object = nullptr;
        ASSERT_TRUE(row.pType->Create(&object)) << row.pType->GetName();
        ASSERT_NE(object, nullptr);
        auto* reply = static_cast<ZrSocialObject::QueryReturnData*>(static_cast<ZrRttiVirtualObject*>(object));
        EXPECT_EQ(reply->GetRtti(), row.pType);
        EXPECT_FALSE(reply->m_bSucceeded);
        EXPECT_EQ(reply->m_uKind, 0u);
        EXPECT_EQ(reply->m_iRequestId, -1);
        EXPECT_TRUE(row.pType->Delete(object));

        void* array = nullptr;
        ASSERT_TRUE(row.pType->CreateArray(&array, 3)) << row.pType->GetName();
        ASSERT_NE(array, nullptr);
        EXPECT_TRUE(row.pType->DeleteArray(array));
    }
    // The leaderboard details start at 0, 0, 1.
    ZrSocialStats::DownloadLeaderboardDetailsReturnData details;
    EXPECT_EQ(details.m_uEntryCount, 0u);
    EXPECT_EQ(details.m_uSortMethod, 0u);
    EXPECT_EQ(details.m_uDisplayType, 1u);
}

TEST_F(ZrSocialManagerTest, BackEndClassesAreNeverCreatedThroughDescriptors)
{
    ZrRttiVirtualClass* types[] = {
        ZrSocialInstance::GetStaticRtti(),      ZrSocialSteamInstance::GetStaticRtti(),
        ZrSocialDebugInstance::GetStaticRtti(), ZrSocialDebugConnection::GetStaticRtti(),
        ZrSocialDebugUser::GetStaticRtti(),     ZrSocialDebugStats::GetStaticRtti(),
    };
    for (ZrRttiVirtualClass* type : types) {
        void* object = reinterpret_cast<void*>(1);
        EXPECT_FALSE(type->Create(&object)) << type->GetName();
        EXPECT_EQ(object, nullptr) << type->GetName();
    }
}

TEST_F(ZrSocialManagerTest, TheAbstractOperationsAnswerNoRequest)
{
    // The registered-only back end has no behaviour: every request -1, every query false.
    ZrRefPtr<ZrSocialDebugUser> user(new ZrSocialDebugUser());
    ZrRefPtr<ZrSocialDebugStats> stats(new ZrSocialDebugStats());
    ZrRefPtr<ZrSocialDebugInstance> instance(new ZrSocialDebugInstance());
    ZrRefPtr<ZrSocialDebugConnection> connection(new ZrSocialDebugConnection());
    u32 a = 0;
    u32 b = 0;
    bool flag = false;
    ZrDate date;
    char buffer[4];
    const i32 requests[] = {
        user->RequestStats(),
        user->StoreStats(),
        user->UploadFile("f", "x", 1),
        user->PublishFile("f", "", "t", "", 0, 0, 0),
        user->DownloadFile(1),
        user->EnumerateDownloadableFiles(),
        user->DownloadAvatarImage(1, 2, 3),
        user->DownloadLeaderboard("b", 0, 10),
        stats->DownloadAchievementImage("a"),
        stats->DownloadLeaderboardEntries("b", 0, 0, 10, 0),
        stats->DownloadGlobalStats(),
    };
    for (i32 id : requests)
        EXPECT_EQ(id, -1);
    const bool queries[] = {
        user->GetAchievement("a", &flag, &date), user->SetAchievement("a", true),
        user->IndicateAchievementProgress("a", 0.5f), user->GetDownloadProgress(1, &a, &b),
        user->IsLoggedOn(&flag), stats->GetAchievementCount(&a),
        connection->IsConnected(&flag), connection->GetUniverse(nullptr),
    };
    for (bool answer : queries)
        EXPECT_FALSE(answer);
    EXPECT_EQ(user->ReadDownloadedFile(1, buffer, 4, 0), 0u);
    EXPECT_EQ(instance->GetUser(), nullptr);
    EXPECT_EQ(instance->GetStats(), nullptr);
    EXPECT_EQ(instance->GetConnection(), nullptr);
    instance->Update(0);
}

TEST_F(ZrSocialManagerTest, ManagerServiceAndInstanceStates)
{
    ZrSocialManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ZrSocialModule::GetServiceState(), static_cast<u32>(LIFE_STATE_RUNNING));
    EXPECT_EQ(manager->m_uState, static_cast<u32>(ZrSocialManager::STATE_NONE));
    EXPECT_EQ(manager->m_pCurrentInstance, nullptr);

    g_bSocialInProcessStore = false;
    ZrSocialInstance* instance = Create();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(manager->m_uState, static_cast<u32>(ZrSocialManager::STATE_CREATED));
    // Only the store back end yields an instance; it is the current one.
    EXPECT_EQ(manager->GetInstanceCount(), 1u);
    EXPECT_EQ(manager->GetInstance(0), instance);
    EXPECT_EQ(manager->GetInstance(1), nullptr);
    EXPECT_EQ(instance->GetRtti(), ZrSocialSteamInstance::GetStaticRtti());
    int before = CountLogged(ZrLogger::WARNING, "the instances exist already");
    manager->CreateInstances();
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "the instances exist already"), before + 1);
    EXPECT_EQ(manager->GetInstanceCount(), 1u);

    ZrRefPtr<ZrSocialInstance> kept(instance);
    manager->m_uState = ZrSocialManager::STATE_RELEASING;
    manager->ReleaseAll();
    manager->m_uState = ZrSocialManager::STATE_RELEASED;
    EXPECT_EQ(manager->m_pCurrentInstance, nullptr);
    EXPECT_EQ(manager->GetInstanceCount(), 0u);
    // The manager dropped its reference; ours is the last.
    EXPECT_EQ(kept->GetRefCount(), 1);
    manager->Update(0);
}
