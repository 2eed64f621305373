// ZrBakingManagers tests: the portrait cache answers a repeated request and bakes again for a changed description,
// a damaged file or another cache version; presentation pictures go into the mounted slot, which the manager mounts
// once for overlapping exporters and not at all without a current slot.
#include "game/flow/ZrBakingManagers.h"

#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "career/save/ZrSaveGameFooter.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrPlayerData.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "render/baking/ZrTextureUtils.h"
#include "screens/club/ZrPlayersPresentationExporter.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <filesystem>

namespace
{
const std::string kBakingWorld = BTV_GAMEDATA_BUILD_DIR;

class ZrBakingManagersTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTextureManager::Create();
        // The presentation exporter saves through the texture utilities.
        ZrTextureUtils::Create();
        ZrTestLoadBuildWorld(kBakingWorld);
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    }
    void TearDown() override
    {
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrSettings::SetUintUnsafe("ZR_PORTRAIT_VERSION_NUMBER", 0);
        ZrTextureUtils::Destroy();
        ZrTempFolderFixture::TearDown();
    }
    static ZrPlayerData FirstPlayer()
    {
        const ZrPlayersDataTable* players = ZrDataDatabase::Instance()->GetPlayersTable();
        for (u32 slot = 0; slot < players->GetRowCount(); ++slot)
            if (!players->GetRowAt(slot).IsEmpty())
                return ZrPlayerData(players->GetRowAt(slot).m_uRecord);
        return ZrPlayerData();
    }
    ZrPath CacheFolder() const
    {
        ZrString16 text;
        text.FromUtf8((Work() / "Portraits").c_str());
        return ZrPath(text);
    }
};
} // namespace

TEST_F(ZrBakingManagersTest, APortraitIsBakedOnceAndAgainForAnotherDescriptionADamagedFileOrAnotherVersion)
{
    ZrPortraitBakingManager portraits;
    // The output directory is a source too.
    ASSERT_TRUE(portraits.SetOutputDirectory(CacheFolder()));
    const ZrPlayerData player = FirstPlayer();
    ASSERT_FALSE(player.IsNull());
    ZrBakeDescription head{ZrString16(u"Portrait_Head"), {{ZrString8("light"), ZrString16(u"soft")}}};
    ZrBakeDescription body = head;
    body.m_kParameters[0].second = ZrString16(u"hard");

    ZrRefPtr<ZrTexture> first = portraits.LoadPortraitTexture(player, 64, 64, 0, head, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ZrSceneBaker::IsTextureComplete(first.Get()));
    EXPECT_EQ(portraits.GetBakeCount(), 1u);
    EXPECT_NE(portraits.LoadPortraitTexture(player, 64, 64, 0, head, nullptr), nullptr);
    EXPECT_EQ(portraits.GetBakeCount(), 1u) << "the same request loads the cached file";
    EXPECT_NE(portraits.LoadPortraitTexture(player, 64, 64, 0, body, nullptr), nullptr);
    EXPECT_EQ(portraits.GetBakeCount(), 2u) << "another description bakes";
    EXPECT_NE(portraits.LoadPortraitTexture(player, 32, 64, 0, head, nullptr), nullptr);
    EXPECT_EQ(portraits.GetBakeCount(), 3u) << "another size bakes";

    // A file that does not load whole, read by a fresh start, is baked again.
    ZrString16 key;
    ASSERT_TRUE(ZrPortraitBakingManager::MakeCacheKey(player, 64, 64, 0, head, key));
    const ZrPath name = portraits.GetCache().GetNaming().GetFileName(key);
    ZrPath file = CacheFolder();
    file.Append(name);
    const std::filesystem::path disk = Work() / "Portraits" / ZrToUtf8(name).CStr();
    first = nullptr;
    ZrTextureManager::Instance()->Forget(file);
    std::filesystem::resize_file(disk, 100);
    EXPECT_NE(portraits.LoadPortraitTexture(player, 64, 64, 0, head, nullptr), nullptr);
    EXPECT_EQ(portraits.GetBakeCount(), 4u);
    EXPECT_EQ(std::filesystem::file_size(disk), 128u + 16u) << "a whole DXT5 block again";

    // Another version purges the cache: every request bakes again.
    ZrTextureManager::Instance()->Forget(file);
    ZrSettings::SetUintUnsafe("ZR_PORTRAIT_VERSION_NUMBER", 7);
    ZrPortraitBakingManager newer;
    ASSERT_TRUE(newer.SetOutputDirectory(CacheFolder()));
    EXPECT_NE(newer.LoadPortraitTexture(player, 64, 64, 0, head, nullptr), nullptr);
    EXPECT_EQ(newer.GetBakeCount(), 1u);
}

TEST_F(ZrBakingManagersTest, OverlappingExportersMountTheSlotOnceAndNoSlotMountsNothing)
{
    ZrPlayersPresentationBakingManager presentations;
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(presentations.MountUserDrive());
    EXPECT_EQ(presentations.GetMountCount(), 0u);
    ZrPlayersPresentationBakingManager::PresentationData data;
    data.m_kDescription.m_strScene = ZrString16(u"Presentation");
    data.m_uFileIndex = 0x2A;
    EXPECT_FALSE(presentations.BakePresentation(data, nullptr));
    EXPECT_EQ(presentations.GetMountCount(), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "MountUserDrive: Not a valid save slot"), 2u);
    EXPECT_FALSE(ZrFileSystem::IsUserDriveMounted());

    ZrSaveGameHelper::Instance()->SetCurrentSlot(1);
    ASSERT_TRUE(ZrFileSystem::CreateDirectory(ZrFileSystem::GetUserDrivePath(1), true));
    ASSERT_TRUE(presentations.MountUserDrive());
    ASSERT_TRUE(presentations.MountUserDrive());
    EXPECT_EQ(presentations.GetMountCount(), 2u);
    EXPECT_TRUE(ZrFileSystem::IsUserDriveMounted());
    EXPECT_TRUE(presentations.UnmountUserDrive());
    EXPECT_TRUE(ZrFileSystem::IsUserDriveMounted()) << "the first exporter's unmount keeps the drive";
    EXPECT_TRUE(presentations.UnmountUserDrive());
    EXPECT_FALSE(ZrFileSystem::IsUserDriveMounted());
    EXPECT_FALSE(presentations.UnmountUserDrive()) << "an unmount without a mount";
    EXPECT_EQ(presentations.GetMountCount(), 0u);

    // The picture waits under its file number for the next save, which takes it into its slot and lists it in its
    // footer; a temporary that a cut write left is no part of either.
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    const ZrPath held = saves->PrepareHeldPictures();
    ASSERT_TRUE(held.IsValid());
    ZrPath stray = held;
    stray.Append(ZrPath(u"P0000001.DDS.tmp"));
    ASSERT_TRUE(ZrFileSystem::WriteFileReplacing(stray, "cut", 3));
    EXPECT_TRUE(presentations.BakePresentation(data, nullptr));
    EXPECT_FALSE(ZrFileSystem::IsUserDriveMounted());
    ZrPath waiting = held;
    waiting.Append(ZrPath(u"P000002A.DDS"));
    EXPECT_TRUE(ZrFileSystem::FileExistsOnDisk(waiting)) << ZrToUtf8(waiting).CStr();
    EXPECT_FALSE(ZrFileSystem::FileExistsOnDisk(stray));
    ZrPath picture = ZrFileSystem::GetUserDrivePath(1);
    picture.Append(ZrPath(u"P000002A.DDS"));
    EXPECT_FALSE(ZrFileSystem::FileExistsOnDisk(picture));
    EXPECT_TRUE(saves->IsPictureHeldOrSaved(1, ZrString16(u"P000002A.DDS")));
    ASSERT_TRUE(saves->SaveGameInSlot(2, nullptr));
    ZrPath saved = ZrFileSystem::GetUserDrivePath(2);
    saved.Append(ZrPath(u"P000002A.DDS"));
    EXPECT_TRUE(ZrFileSystem::FileExistsOnDisk(saved)) << ZrToUtf8(saved).CStr();
    EXPECT_FALSE(ZrFileSystem::FileExistsOnDisk(waiting));
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(2));
    ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(ZrPath(u"user:\\"), true);
    ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->m_kFilesChecksumMap.count(ZrPath(u"user:\\P000002A.DDS")), 1u);
    EXPECT_TRUE(saves->IsSlotValid(2, true));
    ASSERT_EQ(presentations.GetBakeQueue().GetCount(), 1u);
    EXPECT_EQ(presentations.GetBakeQueue().Get(0)->m_kOptions.GetRequestedWidth(), 1920u);
    presentations.ClearPendingBakes();
    EXPECT_EQ(presentations.GetBakeQueue().GetCount(), 0u);
}
