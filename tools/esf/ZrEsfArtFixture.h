// ZrEsfArtFixture: tests of the game's own scenes read them from the build tree's data folder through the scene-file
// manager, by the paths the level documents write (relative to the data folder, backslashes as stored).
#pragma once

#include "app/ZrEsfManager.h"
#include "app/ZrTextureManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        // Model files bind materials over textures of their own (the officials' plain kit base).
        ZrTextureManager::Create();
    }
    void TearDown() override
    {
        ZrTextureManager::Destroy();
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }


public:
    // Direct3D 9's lit colour of a face of a textured material whose ambient is its diffuse, without specular:
    // (global ambient + N.L x sun) x diffuse x texel, the global ambient reaching the device as an 8-bit colour.
    static f32 LitUnder(f32 ambientLevel, f32 sunLevel, f32 diffuse, f32 texel, f32 nDotL)
    {
        const f32 ambient = std::floor(ambientLevel * 255.0f) / 255.0f;
        return std::min(1.0f, diffuse * (ambient + std::max(nDotL, 0.0f) * sunLevel)) * texel;
    }

    // A grey ambient light and a white sun travelling along travel, both lighting root; the sun is returned.
    static EnPointer<EnDirectionalLight> AttachLights(EnNode* root, f32 ambientLevel, f32 sunLevel,
                                                      const EnPoint3& travel)
    {
        EnPointer<EnAmbientLight> ambient = new EnAmbientLight;
        ambient->SetAmbientColor(EnColor(ambientLevel, ambientLevel, ambientLevel));
        ambient->SetDiffuseColor(EnColor(0.0f, 0.0f, 0.0f));
        ambient->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
        root->AttachChild(ambient);
        ambient->AttachAffectedNode(root);
        EnPointer<EnDirectionalLight> sun = new EnDirectionalLight;
        // Columns: the travel direction and two axes across it.
        EnPoint3 across, third;
        EnPoint3::UnitCross(EnPoint3(0.0f, 0.0f, 1.0f), travel, across);
        EnPoint3::UnitCross(travel, across, third);
        EnMatrix3 rotation;
        rotation.FromColumns(travel, across, third);
        sun->SetRotate(rotation);
        sun->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
        sun->SetDiffuseColor(EnColor(sunLevel, sunLevel, sunLevel));
        sun->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
        root->AttachChild(sun);
        sun->AttachAffectedNode(root);
        return sun;
    }
};
