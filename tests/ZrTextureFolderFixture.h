// ZrTextureFolderFixture: a test's own working folder with the scene framework started and the texture manager made,
// for tests that load textures from files they write (scene tests of materials, layers and loaders).
#pragma once

#include "app/ZrTextureManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

class ZrTextureFolderFixture : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        ZrTextureManager::Create();
    }
    void TearDown() override
    {
        ZrTextureManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }
};
