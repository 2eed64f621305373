// ZrGuiLayoutFixture: a working folder with the interface fonts, a font library and the Flash manager, so that GUI
// tests load layouts and their movies as the game does; helpers reach a movie's player view and its nodes.
#pragma once

#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/flash/ZrFxMovieView.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
        WriteFile(Work() / "Flash/Fonts/ZrFonts.xml", R"(<fonts><font originalName="$Body" convertedName="DejaVu Sans"/>
  <source name="Flash\ZrFontLibrary.gfx"/></fonts>)");
        WriteFile(Work() / "Flash/ZrFontLibrary.gfx", R"(<movie width="1" height="1" fps="1">
  <font name="DejaVu Sans" file="Fonts/DejaVuSans.ttf" style="normal"/></movie>)");
        WriteFile(Work() / "Flash/Fonts/DejaVuSans.ttf", ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        ZrFlashManager::Destroy();
        ASSERT_TRUE(ZrFlashManager::Create());
    }
    void TearDown() override
    {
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
    static ZrFxNodeInfo Node(ZrGuiMovie* movie, const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(View(movie)->GetNodeInfo(path, info)) << path;
        return info;
    }

    std::optional<EnTestEngineScope> m_kEngine;
};
