// ZrGuiDrawnFixture: what the drawn screen tests share on top of ZrGuiGameFixture (a 1280 x 720 window unless given):
// the object model started first, the game data's files copied into the work folder, the texture manager made for the test unless one runs, and the screen
// under test (m_kGui) closed with one more GUI step before the window goes.
#pragma once

#include "platform/ZrTypes.h"
#include "app/ZrTextureManager.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiManager.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

template <class TGui> class ZrGuiDrawnFixture : public ZrGuiGameFixture
{
protected:
    explicit ZrGuiDrawnFixture(u32 width = 1280, u32 height = 720) : ZrGuiGameFixture(width, height) {}
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiGameFixture::SetUp();
    }
    // The theme's movie, then each file, from the game data's sources to the same path in the work folder.
    void CopyGameData(std::initializer_list<const char*> files)
    {
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(source + "/Flash/ZrTheme.gfx"));
        for (const char* file : files)
            WriteFile(Work() / file, ReadFile(source + "/" + file));
    }
    void StartTextures()
    {
        m_bOwnTextures = !ZrTextureManager::IsInitialized();
        ASSERT_TRUE(ZrTextureManager::Create());
    }
    void CloseGui()
    {
        if (m_kGui)
            ZrGuiManager::Get()->CloseInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kGui = nullptr;
    }
    // Where the screen's movie stands in the window: its viewport's corner and its scales from the native size.
    struct MoviePlace
    {
        f32 m_fLeft, m_fTop, m_fScaleX, m_fScaleY;
    };
    MoviePlace PlaceOfMovie() const
    {
        ZrFlashMovie* movie = m_kGui->GetLayout()->GetFlashMovie();
        i32 left = 0, top = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0;
        u32 flags = 0;
        movie->GetViewport(left, top, w, h, alpha, flags, bw, bh);
        return {f32(left), f32(top), f32(w) / f32(movie->GetNativeWidth()), f32(h) / f32(movie->GetNativeHeight())};
    }
    // The window's tear-down, then the texture manager if the test made it.
    void TearDown() override
    {
        ZrGuiGameFixture::TearDown();
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
    }

    ZrRefPtr<TGui> m_kGui;
    bool m_bOwnTextures = false;
};
