// ZrGuiDrawnFixture: what the drawn screen tests share on top of ZrGuiGameFixture: the object model started first,
// data files copied into the work folder, the texture manager made for the test unless one runs, and the screen
// under test (m_kGui) closed with one more GUI step before the window goes.
#pragma once

#include "platform/ZrTypes.h"
#include "app/ZrTextureManager.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGuiManager.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

template <class TGui> class ZrGuiDrawnFixture : public ZrGuiGameFixture
{
protected:
    using ZrGuiGameFixture::ZrGuiGameFixture;
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiGameFixture::SetUp();
    }
    // Each file, by its path under the folder, to the same path in the work folder.
    void CopyDataFiles(const std::string& folder, std::initializer_list<const char*> files)
    {
        for (const char* file : files)
            WriteFile(Work() / file, ReadFile(folder + "/" + file));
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
