// ZrTestGuiMoviesScope: for suites whose fixture is another (a career club's): a working folder of its own holding the
// bundled files asked for and the interface fonts, the drives on it and the Flash manager, so that interfaces load
// their layouts and movies as the game does. Everything is put back when the scope ends.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiModule.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestFileBytes.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

class ZrTestGuiMoviesScope
{
public:
    // files: paths below the bundled gamedata ("Flash/Gui/X.xml", "Flash/X.gfx").
    explicit ZrTestGuiMoviesScope(std::initializer_list<const char*> files)
    {
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = ZrTempFolderFixture::CreateUniqueFolder("btv_movies_");
        if (m_kRoot.empty())
            return;
        for (const char* file : files)
            Write(m_kRoot / file, ZrTestReadFileBytes(
                                                               std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        ZrTestWriteGuiFonts(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        if (!ZrFileSystem::InitDrives())
            return;
        ZrLibraryModule::Start(ZrGuiModule::Get());
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        m_bOwnManager = ZrFlashManager::Get() == nullptr;
        m_bReady = ZrFlashManager::Get() || ZrFlashManager::Create();
    }
    ~ZrTestGuiMoviesScope()
    {
        if (m_bOwnManager)
            ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
            documents->FlushCache();
        if (m_kRoot.empty())
            return;
        ZrFileSystem::ShutdownDrives();
        std::filesystem::current_path(m_kOriginal);
        ZrFileSystem::InitDrives();
        std::error_code error;
        std::filesystem::remove_all(m_kRoot, error);
    }
    ZrTestGuiMoviesScope(const ZrTestGuiMoviesScope&) = delete;
    ZrTestGuiMoviesScope& operator=(const ZrTestGuiMoviesScope&) = delete;

    bool IsReady() const { return m_bReady; }

private:
    static void Write(const std::filesystem::path& path, const std::string& content)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    std::filesystem::path m_kOriginal;
    std::filesystem::path m_kRoot;
    bool m_bOwnManager = false;
    bool m_bReady = false;
};
