// ZrBakingManagers drawn tests: on the OpenGL device a portrait is baked through the scene baker: its texture shows
// the placeholder while baking, then the picture, and the cache holds the DXT5 file whose centre is the scene's
// white quad and whose corners are transparent; on the recording device the same steps are recorded and write the
// same file. A player's presentation picture is drawn into the current slot's waiting pictures as a DXT1 file of the
// presentation size, the scene in the template's box; on the recording device its steps are recorded and its file
// has the same shape, and a picture made but not yet written is still waited for when the next is asked for.
#include "game/flow/ZrBakingManagers.h"

#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrPlayerData.h"
#include "engine/frame/EnDxtBlockDecoder.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "io/ZrFileSystem.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrRendererManagerDx9.h"
#include "rtti/ZrTaskContext.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrTestDdsPicture.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
class ZrBakingManagersDrawnTest : public ZrBakeDeviceFixture
{
protected:
    void TearDown() override
    {
        ZrSceneBaker::Destroy();
        m_kContext = nullptr;
        ZrBakeDeviceFixture::TearDown();
    }
    ZrTaskContext* Context()
    {
        if (!m_kContext) {
            m_kContext = new ZrTaskContext();
            ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(true);
            m_kContext->SetWorkflowGroup(group);
            group->Release();
        }
        return m_kContext.Get();
    }
    // A bake scene: the camera in front of the quad of the scene file esf, under the entity name the manager looks for.
    void WriteQuadScene(const std::string& file, const std::string& entity, const std::string& esf)
    {
        WriteFile(Work() / file, R"(<stream>
<object class="ZrCamera" name="Camera"><translation value="-5 0 0"/>
  <scene_object><frustum left="-0.5" right="0.5" top="0.5" bottom="-0.5" near="1" far="100" ortho="false"/>
  </scene_object></object>
<object class="ZrEntity" name=")" + entity + R"("><scene_object class="ZrModel">
  <scene_graph class="ZrSceneGraph" esf=")" + esf + R"(" root="BakeQuad"/></scene_object></object></stream>)");
    }
    // The build's world, the scene baker and the portrait scene (a camera and the white quad over the middle half),
    // the quad under a scene file name of each test's own: the scene-file cache keeps a quad whose buffers belonged
    // to an earlier test's device.
    bool StartPortraits(const std::string& esf)
    {
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        if (!ZrSceneBaker::Create())
            return false;
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "BakeQuad.esf", Work() / esf,
                                   std::filesystem::copy_options::overwrite_existing);
        WriteQuadScene("Portrait.xml", "Head", esf);
        ZrXmlDocManager::GetInstance()->FlushCache();
        return true;
    }
    // A 64 x 64 portrait of the first player through the portrait manager, baked with the renderer's job queue run
    // here; the bytes of its cache file.
    std::string BakePortrait()
    {
        const ZrPlayersDataTable* players = ZrDataDatabase::Instance()->GetPlayersTable();
        ZrPlayerData player;
        for (u32 slot = 0; slot < players->GetRowCount() && player.IsNull(); ++slot)
            if (!players->GetRowAt(slot).IsEmpty())
                player = ZrPlayerData(players->GetRowAt(slot).m_uRecord);
        EXPECT_FALSE(player.IsNull());
        ZrPortraitBakingManager portraits;
        ZrString16 folder;
        folder.FromUtf8((Work() / "Portraits").c_str());
        EXPECT_TRUE(portraits.SetOutputDirectory(ZrPath(folder)));
        const ZrBakeDescription description{ZrString16(u"Portrait.xml"), {}};
        ZrRefPtr<ZrTexture> texture = portraits.LoadPortraitTexture(player, 64, 64, 0, description, Context());
        EXPECT_TRUE(texture);
        if (!texture)
            return std::string();
        EXPECT_EQ(ZrSceneBaker::GetBakeState(texture.Get()), ZrSceneBaker::STATE_BAKING);
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        for (u32 round = 0; !Context()->IsDone() && round < 100000; ++round)
            if (!scheduler->RunTasks(render, 1))
                ZrSleep(1);
        scheduler->DestroyJobSlot(render);
        EXPECT_TRUE(Context()->IsDone());
        EXPECT_EQ(ZrSceneBaker::GetBakeState(texture.Get()), ZrSceneBaker::STATE_DONE);
        EXPECT_EQ(portraits.GetBakeCount(), 1u);
        ZrString16 key;
        EXPECT_TRUE(ZrPortraitBakingManager::MakeCacheKey(player, 64, 64, 0, description, key));
        const std::string name = ZrToUtf8(portraits.GetCache().GetNaming().GetFileName(key)).CStr();
        return ReadFile(Work() / "Portraits" / name);
    }
    // Level 0 of a 64 x 64 DXT5 file, 16 blocks a row, as RGBA.
    static std::vector<u8> DecodeDxt5(const std::string& file)
    {
        EnDxtBlockDecoder decoder;
        std::vector<u8> rgba(64 * 64 * 4);
        for (u32 by = 0; by < 16; ++by)
            for (u32 bx = 0; bx < 16; ++bx) {
                u8 texels[64];
                decoder.DecodeDxt5(reinterpret_cast<const u8*>(file.data()) + 128 + (by * 16 + bx) * 16, texels);
                for (u32 t = 0; t < 16; ++t)
                    for (u32 c = 0; c < 4; ++c)
                        rgba[((by * 4 + t / 4) * 64 + bx * 4 + t % 4) * 4 + c] = texels[t * 4 + c];
            }
        return rgba;
    }
    // A player's presentation picture of width x height through the presentation manager into slot 1's waiting
    // pictures, its scene the white quad over the template; the bytes of its file.
    void BakePresentationPicture(const std::string& esf, u32 width, u32 height, std::string& file)
    {
        ZrPath held;
        ASSERT_NO_FATAL_FAILURE(PreparePresentation(esf, width, height, held));
        ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
        ZrPlayersPresentationBakingManager presentations;
        ZrPlayersPresentationBakingManager::PresentationData data;
        data.m_kDescription.m_strScene = ZrString16(u"Presentation.xml");
        data.m_uFileIndex = 0x2B;
        ZrRefPtr<ZrTexture> drawn;
        ASSERT_TRUE(presentations.BakePresentation(data, Context(), &drawn));
        EXPECT_EQ(presentations.GetBakeQueue().GetCount(), 0u) << "baked, not a written placeholder";
        ASSERT_TRUE(drawn);
        // The wait a save makes: the picture is in the held folder when it returns, with no frame run.
        ASSERT_TRUE(ZrSceneBaker::Get()->WaitForRequests({drawn}));
        saves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        RestorePresentationSettings();
        EXPECT_FALSE(ZrFileSystem::IsUserDriveMounted()) << "the drive is lent around the write only";

        file = ReadHeldPicture(held, u"P000002B.DDS");
        // One level of DXT1 blocks of 8 bytes.
        ASSERT_EQ(file.size(), 128u + (width / 4) * (height / 4) * 8u);
        EXPECT_EQ(file.substr(0, 4), "DDS ");
        EXPECT_EQ(file.substr(84, 4), "DXT1");
        u32 fileHeight = 0, fileWidth = 0, levels = 0;
        std::memcpy(&fileHeight, file.data() + 12, 4);
        std::memcpy(&fileWidth, file.data() + 16, 4);
        std::memcpy(&levels, file.data() + 28, 4);
        EXPECT_EQ(fileWidth, width);
        EXPECT_EQ(fileHeight, height);
        EXPECT_EQ(levels, 1u);
    }
    // The build's world, the scene baker, the templates and the presentation scene (the white quad over the
    // template) at width x height, slot 1 current; held: its folder of waiting pictures.
    void PreparePresentation(const std::string& esf, u32 width, u32 height, ZrPath& held)
    {
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        ASSERT_TRUE(ZrSceneBaker::Create());
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "BakeQuad.esf", Work() / esf,
                                   std::filesystem::copy_options::overwrite_existing);
        // Every loading-screen template: 16 x 10 texels of dark grey.
        for (u32 n = 1; n <= 12; ++n) {
            std::vector<u8> rgba(16 * 10 * 4, 40);
            for (u32 i = 0; i < 16 * 10; ++i)
                rgba[i * 4 + 3] = 255;
            char name[64];
            std::snprintf(name, sizeof(name), "LoadingScreenTemplate_%02u.dds", n);
            ASSERT_TRUE(
                ZrTestSaveDds(Work() / "FlashImages" / "LoadingScreenTemplates" / name, 16, 10, 1, rgba.data()));
        }
        WriteQuadScene("Presentation.xml", "Player_Model", esf);
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_WIDTH", width);
        ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_HEIGHT", height);
        ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYERS_PRESENTATION_DRAWN_BAKE", true);
        ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
        saves->SetCurrentSlot(1);
        ASSERT_TRUE(ZrFileSystem::CreateDirectory(ZrFileSystem::GetUserDrivePath(1), true));
        held = saves->PrepareHeldPictures();
        ASSERT_TRUE(held.IsValid());
    }
    static void RestorePresentationSettings()
    {
        ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_WIDTH", 1920);
        ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_HEIGHT", 1200);
        ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYERS_PRESENTATION_DRAWN_BAKE", true);
    }
    // The bytes of a waiting picture; empty when it is not there.
    static std::string ReadHeldPicture(const ZrPath& held, const char16_t* name)
    {
        ZrPath picture = held;
        picture.Append(ZrPath(name));
        if (!ZrFileSystem::FileExistsOnDisk(picture))
            return std::string();
        std::string disk = ZrToUtf8(picture).CStr();
        std::replace(disk.begin(), disk.end(), '\\', '/');
        return ReadFile(std::filesystem::path(disk));
    }
    // What the recording device recorded since its calls were cleared: a bake's target bound, its quad drawn and
    // its width x height target read back once.
    static void ExpectOneRecordedBake(IDirect3DDevice9* device, u32 width, u32 height)
    {
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
        u32 binds = 0, draws = 0, readBacks = 0;
        for (const ZrD3D9CallRecord& c : calls) {
            binds += c.m_eCall == ZR_D3D9_CALL_SET_RENDER_TARGET;
            draws += c.m_eCall == ZR_D3D9_CALL_DRAW;
            readBacks += c.m_eCall == ZR_D3D9_CALL_GET_RENDER_TARGET_DATA && c.m_uA == width && c.m_uB == height;
        }
        EXPECT_GE(binds, 1u);
        EXPECT_GE(draws, 1u) << "the quad";
        EXPECT_EQ(readBacks, 1u);
    }
    ZrRefPtr<ZrTaskContext> m_kContext;
};
} // namespace

TEST_F(ZrBakingManagersDrawnTest, APortraitIsDrawnIntoItsTextureAndTheCache)
{
    if (!Start(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    ASSERT_TRUE(StartPortraits("BakeQuad.esf"));
    ASSERT_TRUE(ZrSceneBaker::DrawsPictures());
    const std::string file = BakePortrait();
    ASSERT_GE(file.size(), 128u + 16u * 16u * 16u);
    EXPECT_EQ(file.substr(84, 4), "DXT5");
    const std::vector<u8> rgba = DecodeDxt5(file);
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        std::vector<u8> shown(rgba);
        for (size_t i = 0; i < shown.size(); i += 4) {
            const u32 a = shown[i + 3];
            for (u32 c = 0; c < 3; ++c)
                shown[i + c] = u8((shown[i + c] * a + 64 * (255 - a)) / 255);
            shown[i + 3] = 255;
        }
        ZrTestPng::Write(std::string(dir) + "/portrait_bake.png", 64, 64, shown);
    }
    const u8* centre = &rgba[(32 * 64 + 32) * 4];
    // 5-6-5 white (31, 63, 31) in the decoder's top bits, opaque.
    EXPECT_EQ(centre[0], 0xF8);
    EXPECT_EQ(centre[1], 0xFC);
    EXPECT_EQ(centre[2], 0xF8);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(rgba[3], 0) << "a transparent corner";
    EXPECT_EQ(rgba[(63 * 64 + 63) * 4 + 3], 0);
}

// The same portrait on the recording device runs the same steps: the target bound, the quad drawn, the 64 x 64
// target read back, and the cache file of the drawn one's format and size, its texels the transparent clear colour.
TEST_F(ZrBakingManagersDrawnTest, OnTheRecordingDeviceAPortraitRecordsItsDrawAndWritesTheSameFile)
{
    ASSERT_TRUE(Start(false));
    ASSERT_TRUE(StartPortraits("RecordedQuad.esf"));
    EXPECT_FALSE(ZrSceneBaker::DrawsPictures());
    IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
    ZrD3D9ClearCalls(device);
    const std::string file = BakePortrait();
    ExpectOneRecordedBake(device, 64, 64);
    ASSERT_EQ(file.size(), 128u + 16u * 16u * 16u);
    EXPECT_EQ(file.substr(84, 4), "DXT5");
    u32 height = 0, width = 0, levels = 0;
    std::memcpy(&height, file.data() + 12, 4);
    std::memcpy(&width, file.data() + 16, 4);
    std::memcpy(&levels, file.data() + 28, 4);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 64u);
    EXPECT_EQ(levels, 1u);
    const std::vector<u8> rgba = DecodeDxt5(file);
    EXPECT_EQ(rgba[(32 * 64 + 32) * 4 + 3], 0);
    EXPECT_EQ(rgba[3], 0);
}

TEST_F(ZrBakingManagersDrawnTest, APresentationPictureIsDrawnIntoTheCurrentSlotAsADdsOfThePresentationSize)
{
    if (!Start(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    // A scene file of its own name: the scene-file cache keeps the portrait test's quad, whose buffers belonged to
    // that test's device, and a scene taken from it after a renderer restart draws nothing.
    std::string file;
    ASSERT_NO_FATAL_FAILURE(BakePresentationPicture("PresentationQuad.esf", 96, 60, file));
    // Level 0's blocks, 24 per row: the box's centre is the scene's white quad, a corner the template's grey.
    EnDxtBlockDecoder decoder;
    auto texel = [&](u32 x, u32 y, u32 c) {
        u8 texels[64];
        decoder.DecodeDxt1(reinterpret_cast<const u8*>(file.data()) + 128 + ((y / 4) * 24 + x / 4) * 8, texels);
        return texels[((y % 4) * 4 + x % 4) * 4 + c];
    };
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        std::vector<u8> rgba(96 * 60 * 4);
        for (u32 y = 0; y < 60; ++y)
            for (u32 x = 0; x < 96; ++x)
                for (u32 c = 0; c < 4; ++c)
                    rgba[(y * 96 + x) * 4 + c] = c == 3 ? 255 : texel(x, y, c);
        ZrTestPng::Write(std::string(dir) + "/presentation_picture.png", 96, 60, rgba);
    }
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_GE(texel(48, 30, c), 247) << c;
        EXPECT_NEAR(texel(2, 2, c), 40, 6) << c;
    }
}

// The same bake on the recording device at the presentation size: the target bound, the quad drawn, the 1920 x 1200
// target read back, and the file of the drawn one's format, size and levels, its texels the clear colour.
TEST_F(ZrBakingManagersDrawnTest, OnTheRecordingDeviceAPresentationPictureRecordsItsDrawAndWritesTheSameShape)
{
    ASSERT_TRUE(Start(false));
    EXPECT_FALSE(ZrSceneBaker::DrawsPictures());
    IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
    ZrD3D9ClearCalls(device);
    std::string file;
    ASSERT_NO_FATAL_FAILURE(BakePresentationPicture("RecordedPresentationQuad.esf", 1920, 1200, file));
    ExpectOneRecordedBake(device, 1920, 1200);
    // Every block is the one of the opaque clear colour.
    for (size_t at = 128 + 8; at < file.size(); at += 8)
        ASSERT_EQ(file.compare(at, 8, file, 128, 8), 0) << "block " << (at - 128) / 8;
}

// A picture whose pixels are made while its file still waits for the drive (held here by another thread) stays
// queued when the next picture is asked for: the next save waits for both files, however late the first one's write
// comes, so what it holds never depends on the export's speed.
TEST_F(ZrBakingManagersDrawnTest, APictureMadeButNotYetWrittenIsStillWaitedForWhenTheNextIsAskedFor)
{
    ASSERT_TRUE(Start(false));
    ZrPath held;
    ASSERT_NO_FATAL_FAILURE(PreparePresentation("WaitingPresentationQuad.esf", 64, 40, held));
    ASSERT_TRUE(ZrFileSystem::CreateDirectory(ZrFileSystem::GetUserDrivePath(2), true));
    std::atomic<int> step{0};
    std::thread holder([&step] {
        EXPECT_TRUE(ZrFileSystem::MountUserDrive(2));
        step.store(1);
        while (step.load() != 2)
            std::this_thread::yield();
        EXPECT_TRUE(ZrFileSystem::UnmountUserDrive());
    });
    // The drive is given back however the test ends.
    struct Release
    {
        std::atomic<int>& m_kStep;
        std::thread& m_kHolder;
        ~Release()
        {
            m_kStep.store(2);
            m_kHolder.join();
        }
    } release{step, holder};
    while (step.load() != 1)
        std::this_thread::yield();

    ZrPlayersPresentationBakingManager presentations;
    ZrPlayersPresentationBakingManager::PresentationData first;
    first.m_kDescription.m_strScene = ZrString16(u"Presentation.xml");
    first.m_uFileIndex = 0x2B;
    ZrRefPtr<ZrTexture> made;
    ASSERT_TRUE(presentations.BakePresentation(first, Context(), &made));
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
    for (u32 round = 0; ZrSceneBaker::GetBakeState(made.Get()) == ZrSceneBaker::STATE_BAKING && round < 100000;
         ++round)
        if (!scheduler->RunTasks(render, 1))
            ZrSleep(1);
    scheduler->DestroyJobSlot(render);
    EXPECT_EQ(ZrSceneBaker::GetBakeState(made.Get()), ZrSceneBaker::STATE_DONE) << "its pixels are made";
    EXPECT_TRUE(ZrSceneBaker::Get()->IsRequestRunning(made.Get())) << "its export waits for the drive";
    EXPECT_TRUE(ReadHeldPicture(held, u"P000002B.DDS").empty());

    ZrPlayersPresentationBakingManager::PresentationData second;
    second.m_kDescription.m_strScene = ZrString16(u"Presentation.xml");
    second.m_uFileIndex = 0x2C;
    ASSERT_TRUE(presentations.BakePresentation(second, Context()));
    EXPECT_EQ(presentations.GetQueuedPictureCount(), 2u) << "the first picture is not written yet";
    step.store(2);
    EXPECT_TRUE(presentations.FinishQueuedPictures());
    EXPECT_EQ(presentations.GetQueuedPictureCount(), 0u);
    EXPECT_FALSE(ZrSceneBaker::Get()->IsRequestRunning(made.Get()));
    for (const char16_t* name : {u"P000002B.DDS", u"P000002C.DDS"})
        EXPECT_EQ(ReadHeldPicture(held, name).size(), 128u + 16u * 10u * 8u) << ZrToUtf8(ZrString16(name)).CStr();
    ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    RestorePresentationSettings();
}
