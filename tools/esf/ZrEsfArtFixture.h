// ZrEsfArtFixture: tests of the game's own scenes read them from the build tree's data folder through the scene-file
// manager, by the paths the level documents write (relative to the data folder, backslashes as stored).
#pragma once

#include "app/ZrEsfManager.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <filesystem>

class ZrEsfArtFixture : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        std::filesystem::current_path(BTV_GAMEDATA_DIR);
        ZrFileSystem::ShutdownDrives();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ZrEsfManager::Create();
    }
    void TearDown() override
    {
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }
};
