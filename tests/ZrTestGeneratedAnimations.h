// ZrTestGeneratedAnimations: the generated animation database and its sequences for a scope, read as the game reads
// them: the documents of the build tree's Scripts/Animations by name through the test's memory files, the sequences
// from the build tree's data folder, which is the current folder meanwhile.
#pragma once

#include "animation/ZrIds.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ZrTestGeneratedAnimations
{
public:
    // False when another database is loaded or the documents do not load.
    bool Load(ZrMemoryXmlFiles& files)
    {
        if (!EnIsEngineStarted())
            EnEngineStartup();
        const std::string folder = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Scripts/Animations";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            const std::string name = entry.path().filename().string();
            files.Set(std::u16string(name.begin(), name.end()), bytes.str());
        }
        if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
            documents->FlushCache();
        m_bFolder = ZrFileSystem::GetCurrentDir(m_kFolder) &&
                    ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true);
        m_bOwnSequences = !ZrSequenceManager::Instance();
        if (m_bOwnSequences)
            ZrSequenceManager::Create();
        m_pIds = ZrIds::CreateInstance();
        if (m_pIds)
            m_pIds->Create();
        return m_bFolder && m_pIds && m_pIds->AreAnimationsLoaded();
    }
    ~ZrTestGeneratedAnimations()
    {
        if (m_pIds)
            ZrIds::DestroyInstance();
        if (m_bOwnSequences)
            ZrSequenceManager::Destroy();
        if (m_bFolder)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
    }

private:
    ZrIds* m_pIds = nullptr;
    bool m_bOwnSequences = false;
    bool m_bFolder = false;
    ZrPath m_kFolder;
};
