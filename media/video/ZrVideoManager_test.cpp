// Video manager tests: the Ogg allocation hooks' rounding of request sizes, their capacity header, and reallocation
// that keeps a block while it fits and frees it for size 0; the worker's life with the registrations and a video
// played by the worker while the main thread uploads it; the video module's class and manager.
#include "media/video/ZrVideoManager.h"

#include "core/ZrPerfTimer.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "media/audio/ZrAudioDynamicSound.h"
#include "media/video/ZrVideoModule.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(VideoManagerTest, OggRequestsAreRoundedToTheirBlocks)
{
    ZrStartSceneForTests();
    const struct
    {
        size_t m_uRequest;
        u32 m_uCapacity;
    } cases[] = {{0, 0},         {100, 100},     {16383, 16383}, {16384, 32764}, {24572, 32764},
                 {24573, 40956}, {32764, 40956}, {32765, 65532}, {40957, 65532}, {49148, 65532}, {49149, 81916}};
    for (const auto& row : cases) {
        EXPECT_EQ(ZrVideoManager::GetOggCapacity(row.m_uRequest), row.m_uCapacity) << row.m_uRequest;
        void* block = ZrVideoManager::OggAlloc(row.m_uRequest);
        ASSERT_NE(block, nullptr) << row.m_uRequest;
        EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(block), row.m_uCapacity);
        ZrVideoManager::OggFree(block);
    }
    ZrVideoManager::OggFree(nullptr);
}

TEST(VideoManagerTest, OggReallocKeepsAFittingBlockAndSizeZeroFrees)
{
    ZrStartSceneForTests();
    u8* block = static_cast<u8*>(ZrVideoManager::OggCalloc(4, 5000));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(block), 32764u);
    for (u32 i = 0; i < 20000; ++i)
        ASSERT_EQ(block[i], 0) << i;
    block[0] = 7;
    EXPECT_EQ(ZrVideoManager::OggRealloc(block, 32764), block);
    u8* grown = static_cast<u8*>(ZrVideoManager::OggRealloc(block, 32765));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], 7);
    EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(grown), 65532u);
    EXPECT_EQ(ZrVideoManager::OggRealloc(grown, 0), nullptr);
    void* fresh = ZrVideoManager::OggRealloc(nullptr, 10);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(fresh), 10u);
    ZrVideoManager::OggFree(fresh);
    EXPECT_EQ(ZrVideoManager::OggCalloc(size_t(1) << 40, size_t(1) << 40), nullptr);
}

namespace
{
class VideoManagerWorkerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrVideoManager::Create());
        m_pManager = ZrVideoManager::Get();
    }
    void TearDown() override { ZrVideoManager::Destroy(); }
    // A handle on a player that was never opened: the worker's steps find it paused.
    static ZrRefPtr<ZrVideoDynamicTexture> Unopened()
    {
        return ZrRefPtr<ZrVideoDynamicTexture>(ZrVideoDynamicTexture::Wrap(new ZrVideoOggPlayer()));
    }

    ZrVideoManager* m_pManager = nullptr;
};
} // namespace

TEST_F(VideoManagerWorkerTest, TheFirstRegistrationStartsOneWorkerAndTheLastReleaseJoinsIt)
{
    EXPECT_EQ(ZrVideoManager::GetFirstWait(0.0416667f), 41u);
    ZrRefPtr<ZrVideoDynamicTexture> first = Unopened(), second = Unopened();
    m_pManager->Register(first.Get());
    EXPECT_TRUE(m_pManager->HasWorker());
    EXPECT_EQ(m_pManager->GetWorkersStarted(), 1u);
    m_pManager->Register(second.Get());
    EXPECT_EQ(m_pManager->GetWorkersStarted(), 1u);
    EXPECT_EQ(m_pManager->GetRegisteredCount(), 2u);
    // A handle that is not registered changes nothing.
    ZrRefPtr<ZrVideoDynamicTexture> stranger = Unopened();
    m_pManager->ReleaseVideoTexture(stranger.Get());
    m_pManager->ReleaseVideoTexture(nullptr);
    EXPECT_EQ(m_pManager->GetRegisteredCount(), 2u);
    m_pManager->ReleaseVideoTexture(first.Get());
    EXPECT_TRUE(m_pManager->HasWorker());
    m_pManager->ReleaseVideoTexture(second.Get());
    EXPECT_FALSE(m_pManager->HasWorker());
    EXPECT_EQ(m_pManager->GetRegisteredCount(), 0u);
    // The set's references are gone with the release: the clients' are the last.
    EXPECT_EQ(first->GetRefCount(), 1);
    m_pManager->Register(first.Get());
    EXPECT_TRUE(m_pManager->HasWorker());
    EXPECT_EQ(m_pManager->GetWorkersStarted(), 2u);
    m_pManager->Shutdown();
    EXPECT_FALSE(m_pManager->HasWorker());
    EXPECT_EQ(m_pManager->GetRegisteredCount(), 0u);
}

TEST_F(VideoManagerWorkerTest, AFileThatCannotPlayRegistersNothing)
{
    ZrString16 text;
    text.FromUtf8(BTV_VIDEO_DIR "/vorbis_only.ogv");
    EXPECT_FALSE(m_pManager->CreateVideoTexture(ZrPath(text)));
    EXPECT_EQ(m_pManager->GetRegisteredCount(), 0u);
    EXPECT_FALSE(m_pManager->HasWorker());
}

// The worker decodes on its grid while the main thread uploads; run under ThreadSanitizer as well.
TEST_F(VideoManagerWorkerTest, TheWorkerPlaysAVideoWhileTheMainThreadUploadsIt)
{
    ZrTestStartSceneFramework();
    EnTestEngineScope engine;
    EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(64, 64));
    ZrString16 text;
    text.FromUtf8(BTV_VIDEO_DIR "/seek10_silent.ogv");
    ZrRefPtr<ZrVideoDynamicTexture> video = m_pManager->CreateVideoTexture(ZrPath(text));
    ASSERT_TRUE(video);
    EXPECT_TRUE(m_pManager->HasWorker());
    video->SetSpeed(8.0f);
    video->Play();
    // Flags change from this thread while the worker reads them.
    video->EnableVideo();
    i32 uploaded = -1;
    for (u32 i = 0; i < 400 && uploaded < 4; ++i) {
        m_pManager->UpdateTextures();
        uploaded = video->GetPlayer()->GetLastUploaded();
        ZrSleep(5);
    }
    EXPECT_GE(uploaded, 4);
    // Released while the worker may hold its copy: the join ends every step before the call returns.
    m_pManager->ReleaseVideoTexture(video.Get());
    EXPECT_FALSE(m_pManager->HasWorker());
    EXPECT_EQ(video->GetRefCount(), 1);
    video = nullptr;
}

// With sound: the worker feeds, resumes and reads the dynamic sound while the main thread runs the audio update
// and the texture updates (the sound system's own clock moves the channel).
TEST_F(VideoManagerWorkerTest, TheWorkerFeedsTheSoundWhileTheMainThreadRunsTheAudioUpdate)
{
    ZrTestStartSceneFramework();
    EnTestEngineScope engine;
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    {
        EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(64, 64));
        ZrString16 text;
        text.FromUtf8(BTV_VIDEO_DIR "/seek10.ogv");
        ZrRefPtr<ZrVideoDynamicTexture> video = m_pManager->CreateVideoTexture(ZrPath(text));
        ASSERT_TRUE(video);
        ASSERT_NE(video->GetPlayer()->GetSound(), nullptr);
        video->EnableAudio();
        video->Play();
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.005f);
        for (u32 i = 0; i < 100 && video->GetPlayer()->GetLastUploaded() < 4; ++i) {
            m_pManager->UpdateTextures();
            ZrDesignerEventManager::Get()->Update(context);
            ZrSleep(5);
        }
        EXPECT_GE(video->GetPlayer()->GetLastUploaded(), 4);
        m_pManager->ReleaseVideoTexture(video.Get());
        EXPECT_FALSE(video->GetPlayer()->GetSound()->IsMuted());
        EXPECT_FALSE(video->GetPlayer()->GetSound()->IsPaused());
    }
    ZrStopAudioForTests();
}

// The video module registers the handle class under its fixed type id and makes the manager; its end destroys it.
TEST(VideoModuleTest, TheModuleRegistersTheHandleClassAndMakesTheManager)
{
    ZrStartSceneForTests();
    ZrVideoManager::Destroy();
    ZrLibraryModule::Start(ZrVideoModule::Get());
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName("ZrVideoDynamicTexture");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetTypeId(), 0x0C000000u);
    EXPECT_EQ(ZrRttiManager::GetRttiById(0x0C000000u), type);
    EXPECT_NE(ZrVideoManager::Get(), nullptr);
}
