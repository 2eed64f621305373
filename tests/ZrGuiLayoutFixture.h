// ZrGuiLayoutFixture: a working folder with the interface fonts, a font library and the Flash manager, so that GUI
// tests load layouts and their movies as the game does; helpers reach a movie's player view and its nodes.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestLanguage.h"
#include "tests/ZrTestFileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

// The interface fonts under the folder: the font map, a font library movie and DejaVu Sans.
inline void ZrTestWriteGuiFonts(const std::filesystem::path& root)
{
    const auto write = [&root](const char* file, const std::string& content) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << content;
    };
    write("Flash/Fonts/ZrFonts.xml", R"(<fonts><font originalName="$Body" convertedName="DejaVu Sans"/>
  <source name="Flash\ZrFontLibrary.gfx"/></fonts>)");
    write("Flash/ZrFontLibrary.gfx", R"(<movie width="1" height="1" fps="1">
  <font name="DejaVu Sans" file="Fonts/DejaVuSans.ttf" style="normal"/></movie>)");
    write("Flash/Fonts/DejaVuSans.ttf", ZrTestReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}

class ZrGuiLayoutFixture : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        // The system first: an engine it starts stays for the suites after this one; the scope then starts only
        // what an earlier suite stopped.
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        ZrTestWriteGuiFonts(Work());
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        ZrFlashManager::Destroy();
        ASSERT_TRUE(ZrFlashManager::Create());
    }
    void TearDown() override
    {
        m_kLanguageSnapshot.Restore();
        // The language texts' filter conditions go with them, unless the filter held conditions before.
        if (m_bLanguageConditionsAdded)
            if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
                documents->GetFilter().ClearConditions();
        m_bLanguageConditionsAdded = false;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        // A layout a test rewrote must not reach the next test from the documents' cache.
        if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
            documents->FlushCache();
        ZrTempFolderFixture::TearDown();
        m_kEngine.reset();
    }
    // Writes Flash/<movie>.gfx and Flash/Gui/<layout>.xml.
    void WriteMovieAndLayout(const std::string& movie, const char* movieText, const std::string& layout,
                             const char* layoutText)
    {
        WriteFile(Work() / ("Flash/" + movie + ".gfx"), movieText);
        WriteFile(Work() / ("Flash/Gui/" + layout + ".xml"), layoutText);
    }
    static ZrFxMovieView* View(ZrGuiMovie* movie) { return movie->GetFlashMovie()->GetBridgeMovie()->m_pkView; }
    // Texture movies need a renderer: a recording one of that size, the Flash manager made again over it; null
    // when either cannot be made. The caller destroys the manager before it drops the renderer.
    static EnPointer<EnDX9Renderer> StartRecordingFlash(u32 width, u32 height)
    {
        ZrFlashManager::Destroy();
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = width;
        p.m_uHeight = height;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        EnPointer<EnDX9Renderer> renderer = EnDX9Renderer::Create(p);
        if (!renderer || !ZrFlashManager::Create(renderer))
            return nullptr;
        return renderer;
    }
#ifdef BTV_GAMEDATA_SOURCE_DIR
    // The bundled language files' English texts, applied as the game applies them at start.
    void LoadLanguageTexts()
    {
        for (const char* folder : {"Settings/Language", "Settings/Btv/Language"}) {
            const std::filesystem::path bundled = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + folder;
            for (const auto& entry : std::filesystem::directory_iterator(bundled))
                if (entry.path().extension() == ".xml")
                    WriteFile(Work() / folder / entry.path().filename(), ReadFile(entry.path()));
        }
        // TearDown gives the texts back, so later tests see the defaults.
        if (!m_bLanguageSnapshotTaken) {
            m_kLanguageSnapshot.Take();
            m_bLanguageSnapshotTaken = true;
            ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
            m_bLanguageConditionsAdded = documents && documents->GetFilter().GetConditionCount() == 0;
        }
        ZrTestLoadLanguageFolders();
        m_kLanguageSnapshot.Loaded();
    }
#endif
    static ZrFxNodeInfo Node(ZrGuiMovie* movie, const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(View(movie)->GetNodeInfo(path, info)) << path;
        return info;
    }

    std::optional<EnTestEngineScope> m_kEngine;
    ZrTestSettingsSnapshot m_kLanguageSnapshot;
    bool m_bLanguageSnapshotTaken = false;
    bool m_bLanguageConditionsAdded = false;
};

// The test driver's game side for a movie that no window shows: the pointer goes straight into the movie's view as
// the input router feeds the picked movie (mouse support on), the view's own handlers stay and hand its calls to the
// widgets at once. The driver (ZrFxTestDriver(view, ZrTestHostPointer(view))) then clicks node paths as a user would.
inline ZrFxTestDriver::GameMode ZrTestHostPointer(ZrFxMovieView* view)
{
    auto down = std::make_shared<bool>(false);
    ZrFxTestDriver::GameMode game;
    game.m_fnSetMouse = [view, down](f32 x, f32 y, bool leftDown) {
        ZrFxViewport viewport;
        view->GetViewport(viewport);
        const f32 aspect = viewport.m_fAspectRatio > 0.0f ? viewport.m_fAspectRatio : 1.0f;
        ZrFxEvent event;
        event.m_uType = leftDown == *down ? ZrFxEvent::MOUSE_MOVE
                        : leftDown        ? ZrFxEvent::MOUSE_DOWN
                                          : ZrFxEvent::MOUSE_UP;
        event.m_fX = x / aspect - static_cast<f32>(viewport.m_iLeft);
        event.m_fY = y - static_cast<f32>(viewport.m_iTop);
        *down = leftDown;
        view->SetMouseSupport(true);
        view->HandleEvent(event);
    };
    game.m_fnStep = [] {};
    return game;
}
