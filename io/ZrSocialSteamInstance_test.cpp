// Store back end tests: start-up without a client or with parts missing, statistics and achievements, request ids,
// workshop enumeration with details, downloads, subscriptions, the shutdown notice, the overlay hook, release and the
// store file, all against the in-process store.
#include "io/ZrSocialTestSupport.h"

#include "core/ZrUrl.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrOwnNewTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The game's quit event lives in a later library; this binary registers an id under the same label.
ZrEventId s_kQuitEvent("ZR_APPLICATION_QUIT_EVENT");

constexpr u32 APP_ID = 4000;

struct QuitCounter

{
    int m_iCount = 0;
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        if (message.GetEventId() == &s_kQuitEvent)
            ++static_cast<QuitCounter*>(object)->m_iCount;
    }
};

class ZrSocialSteamTest : public ZrSocialFixture
{
protected:
    // Warnings logged while f runs that contain text.
    template <class F>
    int WarningsDuring(const char* text, F f)
    {
        int before = CountLogged(ZrLogger::WARNING, text);
        f();
        return CountLogged(ZrLogger::WARNING, text) - before;
    }
};
} // namespace

//-----------------------------------------------------------------------------
// Start-up
//-----------------------------------------------------------------------------

TEST_F(ZrSocialSteamTest, WithoutAClientTheInstanceExistsWithoutUser)
{
    g_bSocialInProcessStore = false;
    ZrSocialInstance* instance = nullptr;
    EXPECT_EQ(WarningsDuring("steam_api.dll misses some functions\n", [&] { instance = Create(); }), 1);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Manager()->GetInstanceCount(), 1u);
    EXPECT_EQ(instance->GetUser(), nullptr);
    EXPECT_EQ(instance->GetStats(), nullptr);
    ASSERT_NE(instance->GetConnection(), nullptr);
    bool connected = true;
    EXPECT_FALSE(instance->GetConnection()->IsConnected(&connected));
    i32 universe = -1;
    EXPECT_FALSE(instance->GetConnection()->GetUniverse(&universe));
    // No overlay hook, and updating does nothing.
    EXPECT_FALSE(ZrUrl("http://example.org/page").OpenExternally());
    Pump(3);
}

TEST_F(ZrSocialSteamTest, EachMissingPartStopsTheStartUpWithItsMessage)
{
    enum EScript
    {
        MISSING_ENTRY_POINT,
        START_UP_FAILS,
        NO_CLIENT,
        MISSING_INTERFACE,
    };
    struct Row
    {
        EScript eScript;
        const char* pArgument;
        const char* pMessage;
        u32 uShutdowns; // the library is shut down only when it started up
    };
    const Row rows[] = {
        {MISSING_ENTRY_POINT, "SteamAPI_RunCallbacks", "steam_api.dll misses some functions\n", 0},
        {MISSING_ENTRY_POINT, "SteamAPI_InitSafe", "steam_api.dll misses some functions\n", 0},
        {START_UP_FAILS, nullptr, "Unable to init steam_api.dll\n", 0},
        {NO_CLIENT, nullptr, "Unable to get the steam client implementation\n", 1},
        {MISSING_INTERFACE, "SteamUtils006", "Unable to get the steam utils implementation\n", 1},
        {MISSING_INTERFACE, "SteamUser017", "Unable to get the steam user implementation\n", 1},
        {MISSING_INTERFACE, "STEAMUSERSTATS_INTERFACE_VERSION011",
         "Unable to get the steam user stats implementation\n", 1},
        {MISSING_INTERFACE, "STEAMREMOTESTORAGE_INTERFACE_VERSION012",
         "Unable to get the steam remote storage implementation\n", 1},
        {MISSING_INTERFACE, "SteamFriends014", "Unable to get the steam friends implementation\n", 1},
    };
    g_bSocialInProcessStore = true;
    for (const Row& row : rows) {
        ZrSocialInProcessStore::Install();
        switch (row.eScript) {
        case MISSING_ENTRY_POINT:
            ZrSocialInProcessStore::SetMissingEntryPoint(row.pArgument);
            break;
        case START_UP_FAILS:
            ZrSocialInProcessStore::SetStartUpFails(true);
            break;
        case NO_CLIENT:
            ZrSocialInProcessStore::SetClientMissing(true);
            break;
        case MISSING_INTERFACE:
            ZrSocialInProcessStore::SetMissingInterface(row.pArgument);
            break;
        }
        ZrSocialInstance* instance = nullptr;
        EXPECT_EQ(WarningsDuring(row.pMessage, [&] { instance = Create(); }), 1) << row.pMessage;
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->GetUser(), nullptr) << row.pMessage;
        EXPECT_EQ(instance->GetStats(), nullptr) << row.pMessage;
        EXPECT_FALSE(static_cast<ZrSocialSteamInstance*>(instance)->IsInitialised());
        EXPECT_FALSE(ZrUrl("http://example.org/").OpenExternally()) << row.pMessage;
        Pump();
        Release();
        EXPECT_EQ(ZrSocialInProcessStore::GetShutdownCount(), row.uShutdowns) << row.pMessage;
        ZrSocialInProcessStore::Uninstall();
    }
}

TEST_F(ZrSocialSteamTest, WithTheStoreTheUserAndStatisticsExist)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    ZrSocialInstance* instance = Manager()->m_pCurrentInstance;
    EXPECT_TRUE(static_cast<ZrSocialSteamInstance*>(instance)->IsInitialised());
    ASSERT_NE(instance->GetStats(), nullptr);
    EXPECT_EQ(static_cast<ZrSocialSteamUser*>(user)->GetAppId(), APP_ID);
    bool connected = false;
    EXPECT_TRUE(instance->GetConnection()->IsConnected(&connected));
    EXPECT_TRUE(connected);
    // The store serves no global statistics.
    u32 players = 0;
    EXPECT_EQ(instance->GetStats()->DownloadNumberOfCurrentPlayers(), -1);
    EXPECT_FALSE(instance->GetStats()->GetNumberOfCurrentPlayers(&players));
    // Nor the slots of the user that no back end serves.
    EXPECT_EQ(user->DownloadNickName(1), -1);
    EXPECT_EQ(user->UploadLeaderboardScore("board", 5, 0), -1);
    EXPECT_FALSE(user->SetStat("stat", 1));
}

TEST_F(ZrSocialSteamTest, UniverseMapsTheStoresValues)
{
    struct Row
    {
        i32 iStore;
        bool bKnown;
        i32 iUniverse;
    };
    const Row rows[] = {{0, false, 0}, {1, true, 0}, {2, true, 1}, {4, true, 2}, {3, true, 3}, {9, true, 3}};
    ASSERT_NE(CreateWithStore(), nullptr);
    ZrSocialConnection* connection = Manager()->m_pCurrentInstance->GetConnection();
    for (const Row& row : rows) {
        ZrSocialInProcessStore::SetUniverse(row.iStore);
        i32 universe = -1;
        EXPECT_EQ(connection->GetUniverse(&universe), row.bKnown) << row.iStore;
        if (row.bKnown) {
            EXPECT_EQ(universe, row.iUniverse) << row.iStore;
        }
    }
}

//-----------------------------------------------------------------------------
// Statistics and achievements
//-----------------------------------------------------------------------------

TEST_F(ZrSocialSteamTest, RequestStatsTwiceBeforeTheAnswerIssuesTwoRequests)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    i32 first = user->RequestStats();
    i32 second = user->RequestStats();
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(ZrSocialInProcessStore::GetQueuedAnswerCount(), 2u);
    Pump();
    std::vector<ZrSocialSeenReply> replies = m_kRecorder.OfKind(ZrSocialObject::KIND_STATS_RECEIVED);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].m_iRequestId, first);
    EXPECT_EQ(replies[1].m_iRequestId, second);
    EXPECT_TRUE(replies[0].m_bSucceeded && replies[1].m_bSucceeded);
    // Known now: no request, nothing delivered.
    EXPECT_EQ(user->RequestStats(), 0);
    Pump(2);
    EXPECT_EQ(m_kRecorder.OfKind(ZrSocialObject::KIND_STATS_RECEIVED).size(), 2u);
}

TEST_F(ZrSocialSteamTest, ConsecutiveRequestsGetConsecutiveIds)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    const char data[] = "abc";
    i32 ids[] = {user->RequestStats(), user->EnumerateDownloadableFiles(), user->UploadFile("a.bin", data, 3),
                 user->EnumerateDownloadableFiles()};
    for (u32 i = 1; i < std::size(ids); ++i)
        EXPECT_EQ(ids[i], ids[i - 1] + 1) << i;
}

TEST_F(ZrSocialSteamTest, FailedOrRefusedStatisticsRequests)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    u32 registrations = ZrSocialInProcessStore::GetRegistrationCount();

    // Refused: -1 at once, nothing stays registered, nothing follows.
    ZrSocialInProcessStore::SetRefused(STORE_CALLBACK_STATS_RECEIVED, true);
    EXPECT_EQ(user->RequestStats(), -1);
    EXPECT_EQ(ZrSocialInProcessStore::GetRegistrationCount(), registrations);
    Pump();
    EXPECT_TRUE(m_kRecorder.m_vReplies.empty());

    // Failed: the reply says so and the statistics stay unknown.
    ZrSocialInProcessStore::SetRefused(STORE_CALLBACK_STATS_RECEIVED, false);
    ZrSocialInProcessStore::SetForcedResult(STORE_CALLBACK_STATS_RECEIVED, STORE_RESULT_FAIL);
    i32 id = user->RequestStats();
    EXPECT_GT(id, 0);
    Pump();
    ASSERT_EQ(m_kRecorder.m_vReplies.size(), 1u);
    EXPECT_FALSE(m_kRecorder.m_vReplies[0].m_bSucceeded);
    bool achieved = true;
    ZrDate date;
    EXPECT_FALSE(user->SetAchievement("WIN", true));
    EXPECT_FALSE(user->GetAchievement("WIN", &achieved, &date));
    EXPECT_EQ(user->StoreStats(), -1);
    EXPECT_GT(user->RequestStats(), id);
    // Finished requests leave no registration behind.
    Pump();
    EXPECT_EQ(ZrSocialInProcessStore::GetRegistrationCount(), registrations);
}

TEST_F(ZrSocialSteamTest, AchievementsAfterTheStatisticsArrive)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(ReceiveStats());
    bool achieved = true;
    ZrDate date;
    ASSERT_TRUE(user->GetAchievement("WIN", &achieved, &date));
    EXPECT_FALSE(achieved);
    EXPECT_TRUE(user->SetAchievement("WIN", true));
    ASSERT_TRUE(user->GetAchievement("WIN", &achieved, &date));
    EXPECT_TRUE(achieved);
    EXPECT_GE(date.GetYear(), 2020u);
    EXPECT_TRUE(user->SetAchievement("WIN", false));
    ASSERT_TRUE(user->GetAchievement("WIN", &achieved, &date));
    EXPECT_FALSE(achieved);
    EXPECT_FALSE(user->GetAchievement(nullptr, &achieved, &date));
    EXPECT_FALSE(user->GetAchievement("WIN", nullptr, &date));
    i32 stored = user->StoreStats();
    EXPECT_GT(stored, 0);
    Pump();
    std::vector<ZrSocialSeenReply> replies = m_kRecorder.OfKind(ZrSocialObject::KIND_STATS_STORED);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].m_iRequestId, stored);
    EXPECT_TRUE(replies[0].m_bSucceeded);
}

TEST_F(ZrSocialSteamTest, ProgressIsAPercentTruncatedTowardZero)
{
    struct Row
    {
        f32 fProgress;
        u32 uPercent;
    };
    const Row rows[] = {
        {0.999f, 99}, {0.5f, 50}, {0.0f, 0},   {1.0f, 100},
        {0.0099f, 0}, {-0.5f, 0}, {2.0f, 100}, {std::numeric_limits<f32>::quiet_NaN(), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrSocialSteamUser::ProgressPercent(row.fProgress), row.uPercent) << row.fProgress;

    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(user->IndicateAchievementProgress("RUN", 0.999f)); // statistics not known yet
    ASSERT_TRUE(ReceiveStats());
    EXPECT_TRUE(user->IndicateAchievementProgress("RUN", 0.999f));
    ZrString8 name;
    u32 current = 0;
    u32 maximum = 0;
    ASSERT_TRUE(ZrSocialInProcessStore::GetLastProgress(&name, &current, &maximum));
    EXPECT_STREQ(name.CStr(), "RUN");
    EXPECT_EQ(current, 99u);
    EXPECT_EQ(maximum, 100u);
}

//-----------------------------------------------------------------------------
// Workshop files
//-----------------------------------------------------------------------------

TEST_F(ZrSocialSteamTest, EnumeratingNoFilesSucceedsWithAnEmptyList)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    i32 id = user->EnumerateDownloadableFiles();
    EXPECT_GT(id, 0);
    Pump();
    std::vector<ZrSocialSeenReply> replies = m_kRecorder.OfKind(ZrSocialObject::KIND_FILES_ENUMERATED);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].m_bSucceeded);
    EXPECT_EQ(replies[0].m_iRequestId, id);
    EXPECT_TRUE(replies[0].m_bHasFiles);
    EXPECT_TRUE(replies[0].m_vFiles.empty());
    EXPECT_EQ(replies[0].m_uExpected, 0u);
}

TEST_F(ZrSocialSteamTest, EnumerationCompletesWithOneEntryPerDetailsAnswer)
{
    struct Row
    {
        const char* pCase;
        bool bFailSecond; // the second file's details answer fails
    };
    const Row rows[] = {{"all details", false}, {"a failed details answer", true}};
    for (const Row& row : rows) {
        ZrSocialInProcessStore::Install();
        u64 ours = ZrSocialInProcessStore::AddPublishedFile("Ours", "Made here", "ours.db", "1234", 4, APP_ID);
        u64 other = ZrSocialInProcessStore::AddPublishedFile("Other", "Made elsewhere", "other.db", "56", 2, 77);
        ASSERT_TRUE(ZrSocialInProcessStore::Subscribe(ours) && ZrSocialInProcessStore::Subscribe(other));
        if (row.bFailSecond)
            ZrSocialInProcessStore::SetDetailsResult(other, STORE_RESULT_FAIL);
        ZrSocialUser* user = CreateWithStore();
        ASSERT_NE(user, nullptr) << row.pCase;
        Pump(2); // the subscription notices and their details
        m_kRecorder.m_vReplies.clear();

        i32 id = user->EnumerateDownloadableFiles();
        Pump(); // the list of ids: one details request each, nothing delivered yet
        EXPECT_TRUE(m_kRecorder.OfKind(ZrSocialObject::KIND_FILES_ENUMERATED).empty()) << row.pCase;
        Pump(); // the details
        std::vector<ZrSocialSeenReply> replies = m_kRecorder.OfKind(ZrSocialObject::KIND_FILES_ENUMERATED);
        ASSERT_EQ(replies.size(), 1u) << row.pCase;
        const ZrSocialSeenReply& reply = replies[0];
        EXPECT_TRUE(reply.m_bSucceeded) << row.pCase;
        EXPECT_EQ(reply.m_iRequestId, id) << row.pCase;
        EXPECT_EQ(reply.m_uExpected, 2u) << row.pCase;
        ASSERT_EQ(reply.m_vFiles.size(), 2u) << row.pCase;
        // Asked from the last id to the first.
        const ZrSocialDownloadableFile& second = reply.m_vFiles[0];
        const ZrSocialDownloadableFile& first = reply.m_vFiles[1];
        EXPECT_STREQ(first.m_strTitle.CStr(), "Ours");
        EXPECT_STREQ(first.m_strDescription.CStr(), "Made here");
        EXPECT_STREQ(first.m_strFileName.CStr(), "ours.db");
        EXPECT_EQ(first.m_uFileSize, 4u);
        EXPECT_NE(first.m_uFileHandle, 0u);
        EXPECT_TRUE(first.m_bForThisApplication);
        EXPECT_TRUE(second.m_bPresent);
        if (row.bFailSecond) {
            EXPECT_TRUE(second.m_strTitle.IsEmpty());
            EXPECT_TRUE(second.m_strFileName.IsEmpty());
            EXPECT_EQ(second.m_uFileHandle, 0u);
            EXPECT_EQ(second.m_uFileSize, 0u);
        } else {
            EXPECT_STREQ(second.m_strTitle.CStr(), "Other");
            EXPECT_EQ(second.m_uFileSize, 2u);
        }
        EXPECT_FALSE(second.m_bForThisApplication);

        m_kUser->RemoveCompletionDelegate(&m_kRecorder, &ZrSocialReplyRecorder::OnReply);
        m_kUser.Release();
        m_kRecorder.m_vReplies.clear();
        Release();
        ZrSocialInProcessStore::Uninstall();
        ZrFileSystem::DeleteFile(ZrSocialInProcessStore::GetFilePath());
    }
}

TEST_F(ZrSocialSteamTest, RefusedDetailsLeaveTheEnumerationFailed)
{
    ZrSocialInProcessStore::Install();
    u64 id = ZrSocialInProcessStore::AddPublishedFile("Ours", "", "ours.db", "1", 1, APP_ID);
    ZrSocialInProcessStore::Subscribe(id);
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    Pump(2);
    m_kRecorder.m_vReplies.clear();
    ZrSocialInProcessStore::SetRefused(STORE_CALLBACK_FILE_DETAILS, true);
    user->EnumerateDownloadableFiles();
    Pump();
    std::vector<ZrSocialSeenReply> replies = m_kRecorder.OfKind(ZrSocialObject::KIND_FILES_ENUMERATED);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(replies[0].m_bSucceeded);
    EXPECT_TRUE(replies[0].m_vFiles.empty());
}

TEST_F(ZrSocialSteamTest, DownloadAndReadInPieces)
{
    const char content[] = "the league database";
    ZrSocialInProcessStore::Install();
    u64 published = ZrSocialInProcessStore::AddPublishedFile("League", "", "league.db", content, 19, APP_ID);
    ZrSocialInProcessStore::Subscribe(published);
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    user->EnumerateDownloadableFiles();
    Pump(3);
    std::vector<ZrSocialSeenReply> lists = m_kRecorder.OfKind(ZrSocialObject::KIND_FILES_ENUMERATED);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].m_vFiles.size(), 1u);
    u64 handle = lists[0].m_vFiles[0].m_uFileHandle;

    u32 done = 1;
    u32 expected = 0;
    ASSERT_TRUE(user->GetDownloadProgress(handle, &done, &expected));
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(expected, 19u);
    i32 id = user->DownloadFile(handle);
    i32 missing = user->DownloadFile(handle + 1000);
    Pump();
    std::vector<ZrSocialSeenReply> downloads = m_kRecorder.OfKind(ZrSocialObject::KIND_FILE_DOWNLOADED);
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[0].m_iRequestId, id);
    EXPECT_TRUE(downloads[0].m_bSucceeded);
    EXPECT_EQ(downloads[0].m_uFileHandle, handle);
    EXPECT_EQ(downloads[0].m_strFileName, "league.db");
    EXPECT_EQ(downloads[0].m_uSize, 19u);
    EXPECT_EQ(downloads[1].m_iRequestId, missing);
    EXPECT_FALSE(downloads[1].m_bSucceeded);
    ASSERT_TRUE(user->GetDownloadProgress(handle, &done, &expected));
    EXPECT_EQ(done, 19u);

    std::string read;
    char piece[8];
    for (u32 offset = 0;;) {
        u32 count = user->ReadDownloadedFile(handle, piece, sizeof(piece), offset);
        if (count == 0)
            break;
        read.append(piece, count);
        offset += count;
    }
    EXPECT_EQ(read, content);
    EXPECT_EQ(user->ReadDownloadedFile(handle, nullptr, 4, 0), 0u);
}

TEST_F(ZrSocialSteamTest, UploadAndPublish)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    const char data[] = "squad";
    i32 upload = user->UploadFile("squad.xml", data, 5);
    EXPECT_GT(upload, 0);
    EXPECT_EQ(user->UploadFile(nullptr, data, 5), -1);
    EXPECT_EQ(user->UploadFile("x", nullptr, 5), -1);
    Pump();
    i32 publish = user->PublishFile("squad.xml", nullptr, "My squad", "Eleven", 0, 0, APP_ID);
    i32 missing = user->PublishFile("absent.xml", nullptr, "None", "", 0, 0, APP_ID);
    Pump();
    std::vector<ZrSocialSeenReply> uploads = m_kRecorder.OfKind(ZrSocialObject::KIND_FILE_UPLOADED);
    std::vector<ZrSocialSeenReply> publishes = m_kRecorder.OfKind(ZrSocialObject::KIND_FILE_PUBLISHED);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].m_bSucceeded);
    EXPECT_EQ(uploads[0].m_iRequestId, upload);
    ASSERT_EQ(publishes.size(), 2u);
    EXPECT_EQ(publishes[0].m_iRequestId, publish);
    EXPECT_TRUE(publishes[0].m_bSucceeded);
    EXPECT_EQ(publishes[1].m_iRequestId, missing);
    EXPECT_FALSE(publishes[1].m_bSucceeded);
    EXPECT_EQ(ZrSocialInProcessStore::GetPublishedCount(), 1u);
    // A refused call answers -1 and nothing follows.
    ZrSocialInProcessStore::SetRefused(STORE_CALLBACK_FILE_PUBLISHED, true);
    EXPECT_EQ(user->PublishFile("squad.xml", nullptr, "Again", "", 0, 0, APP_ID), -1);
    Pump();
    EXPECT_EQ(m_kRecorder.OfKind(ZrSocialObject::KIND_FILE_PUBLISHED).size(), 2u);
}

TEST_F(ZrSocialSteamTest, SubscriptionNoticesReachTheUserEachTime)
{
    ZrSocialInProcessStore::Install();
    u64 first = ZrSocialInProcessStore::AddPublishedFile("One", "", "one.db", "1", 1, APP_ID);
    u64 second = ZrSocialInProcessStore::AddPublishedFile("Two", "", "two.db", "2", 1, APP_ID);
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    for (u64 id : {first, second}) {
        m_kRecorder.m_vReplies.clear();
        ZrSocialInProcessStore::Subscribe(id);
        Pump(2); // the notice, then the details
        std::vector<ZrSocialSeenReply> replies = m_kRecorder.OfKind(ZrSocialObject::KIND_FILE_SUBSCRIBED);
        ASSERT_EQ(replies.size(), 1u) << id;
        EXPECT_TRUE(replies[0].m_bSucceeded);
        EXPECT_NE(replies[0].m_uFileHandle, 0u);
    }
    // When the details cannot be asked for, the notice itself arrives, failed.
    m_kRecorder.m_vReplies.clear();
    ZrSocialInProcessStore::SetRefused(STORE_CALLBACK_FILE_DETAILS, true);
    ZrSocialInProcessStore::Subscribe(first);
    Pump();
    std::vector<ZrSocialSeenReply> replies = m_kRecorder.OfKind(ZrSocialObject::KIND_FILE_SUBSCRIBED);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(replies[0].m_bSucceeded);
    EXPECT_EQ(replies[0].m_uFileHandle, 0u);
}

//-----------------------------------------------------------------------------
// Notices, overlay, release and the store file
//-----------------------------------------------------------------------------

TEST_F(ZrSocialSteamTest, TheStoreShuttingDownPostsTheQuitEventOnce)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->GetEventIdByLabel("ZR_APPLICATION_QUIT_EVENT"), &s_kQuitEvent);
    QuitCounter counter;
    ZrEventDelegate delegate{&counter, &QuitCounter::OnEvent};
    events->Subscribe(&s_kQuitEvent, delegate);
    events->ApplyPendingSubscriptions();

    ASSERT_NE(CreateWithStore(), nullptr);
    for (int notices = 0; notices < 3; ++notices) {
        ZrSocialInProcessStore::PostShutdownNotice();
        Pump();
        events->DispatchQueuedMessages();
        EXPECT_EQ(counter.m_iCount, 1) << notices;
    }
    events->Unsubscribe(&s_kQuitEvent, delegate);
    events->ApplyPendingSubscriptions();
}

TEST_F(ZrSocialSteamTest, OnlyValidUrlsOpenInTheOverlay)
{
    struct Row
    {
        const char* pUrl;
        bool bOpened;
    };
    const Row rows[] = {
        {"http://example.org/club?id=7", true},
        {"", false},
        {"http://", false},
        {"not a url", false},
    };
    ASSERT_NE(CreateWithStore(), nullptr);
    for (const Row& row : rows) {
        ZrUrl url(row.pUrl);
        u32 before = ZrSocialInProcessStore::GetOverlayPageCount();
        EXPECT_EQ(url.IsValid(), row.bOpened) << row.pUrl;
        EXPECT_EQ(url.OpenExternally(), row.bOpened) << row.pUrl;
        EXPECT_EQ(ZrSocialInProcessStore::GetOverlayPageCount(), before + (row.bOpened ? 1u : 0u)) << row.pUrl;
        if (row.bOpened) {
            EXPECT_EQ(ZrSocialInProcessStore::GetLastOverlayPage(), url.ToString8().CStr());
        }
    }
    // The hook goes with the instance.
    Release();
    EXPECT_FALSE(ZrUrl(rows[0].pUrl).OpenExternally());
}

TEST_F(ZrSocialSteamTest, ReleaseAllLeavesNoCurrentInstanceAndCutsOffKeptUsers)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    i32 pending = user->RequestStats();
    EXPECT_GT(pending, 0);
    Release();
    EXPECT_EQ(Manager()->m_pCurrentInstance, nullptr);
    EXPECT_EQ(Manager()->GetInstanceCount(), 0u);
    EXPECT_EQ(ZrSocialInProcessStore::GetShutdownCount(), 1u);
    EXPECT_EQ(ZrSocialInProcessStore::GetRegistrationCount(), 0u);
    // The fixture still holds the user: every call fails now, and the abandoned request never arrives.
    EXPECT_EQ(m_kUser->RequestStats(), -1);
    EXPECT_EQ(m_kUser->EnumerateDownloadableFiles(), -1);
    EXPECT_TRUE(m_kRecorder.m_vReplies.empty());
    // The manager can create again.
    EXPECT_NE(Create(), nullptr);
    EXPECT_EQ(Manager()->GetInstanceCount(), 1u);
}

TEST_F(ZrSocialSteamTest, AHandlerMayReleaseEverythingDuringTheUpdate)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    m_kRecorder.m_pThen = [](ZrSocialReplyRecorder*) { ZrSocialManager::Instance()->ReleaseAll(); };
    user->RequestStats();
    user->EnumerateDownloadableFiles();
    Pump();
    // The first reply released the instance; it went only after its update, so the second still arrived.
    EXPECT_EQ(m_kRecorder.m_vReplies.size(), 2u);
    EXPECT_EQ(Manager()->m_pCurrentInstance, nullptr);
    EXPECT_EQ(ZrSocialInProcessStore::GetShutdownCount(), 1u);
}

TEST_F(ZrSocialSteamTest, TheStoreFileKeepsStoredAchievementsAndFilesAcrossInstances)
{
    ZrSocialUser* user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(ReceiveStats());
    EXPECT_TRUE(user->SetAchievement("STORED", true));
    EXPECT_GT(user->StoreStats(), 0);
    Pump();
    EXPECT_TRUE(user->SetAchievement("NOT_STORED", true));
    EXPECT_GT(user->UploadFile("kit.png", "png!", 4), 0);
    Pump();
    EXPECT_GT(user->PublishFile("kit.png", nullptr, "Kit", "", 0, 0, APP_ID), 0);
    Pump();
    u64 published = ZrSocialInProcessStore::GetPublishedId(0);
    ASSERT_NE(published, 0u);
    m_kUser->RemoveCompletionDelegate(&m_kRecorder, &ZrSocialReplyRecorder::OnReply);
    m_kUser.Release();
    Release();
    EXPECT_TRUE(ZrFileSystem::FileExistsOnDisk(ZrSocialInProcessStore::GetFilePath()));

    // A new process: nothing in memory but the file.
    ZrSocialInProcessStore::Uninstall();
    user = CreateWithStore();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(ReceiveStats());
    bool achieved = false;
    ZrDate date;
    ASSERT_TRUE(user->GetAchievement("STORED", &achieved, &date));
    EXPECT_TRUE(achieved);
    ASSERT_TRUE(user->GetAchievement("NOT_STORED", &achieved, &date));
    EXPECT_FALSE(achieved);
    EXPECT_EQ(ZrSocialInProcessStore::GetPublishedCount(), 1u);
    EXPECT_EQ(ZrSocialInProcessStore::GetPublishedId(0), published);
}

TEST_F(ZrSocialSteamTest, ADamagedStoreFileStartsEmpty)
{
    struct Row
    {
        const char* pCase;
        std::string strBytes;
    };
    std::string truncated("ZRSS\x01\x00\x00\x00", 8);
    std::string hugeCount = truncated + std::string(16, '\0') + std::string("\xFF\xFF\xFF\x7F", 4);
    const Row rows[] = {
        {"foreign bytes", "not a store file"},
        {"truncated", truncated},
        {"a count past every bound", hugeCount},
    };
    for (const Row& row : rows) {
        ZrSocialInProcessStore::Install();
        ZrPath path = ZrSocialInProcessStore::GetFilePath();
        ZrString8 native;
        native.FromUtf16(path.ToString16());
        std::string file(native.CStr());
        for (char& c : file)
            if (c == '\\')
                c = '/';
        WriteFile(file, row.strBytes);
        int before = CountLogged(ZrLogger::WARNING, "is damaged; the store starts empty");
        ZrSocialUser* user = CreateWithStore();
        ASSERT_NE(user, nullptr) << row.pCase;
        EXPECT_EQ(CountLogged(ZrLogger::WARNING, "is damaged; the store starts empty"), before + 1) << row.pCase;
        EXPECT_EQ(ZrSocialInProcessStore::GetPublishedCount(), 0u) << row.pCase;
        m_kUser->RemoveCompletionDelegate(&m_kRecorder, &ZrSocialReplyRecorder::OnReply);
        m_kUser.Release();
        Release();
        ZrSocialInProcessStore::Uninstall();
    }
}

// Answer records come from the program's allocator with at least new's default alignment.
TEST(ZrSocialSteamCallback, OwnNewHonoursTheDefaultAlignment)
{
    ZrExpectOwnNewAligned<ZrSocialSteamCallback>();
}
