// ZrFacesManager: generates the people's faces from the face-model data and caches them; it reads cached faces from
// its source folders and writes new ones to its output folder. Headless it generates nothing and keeps the folders.
#pragma once

#include "core/ZrPath.h"

#include <vector>

class ZrFacesManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrFacesManager* Get() { return s_pInstance; }

    void AddSourceFolder(const ZrPath& folder) { m_kSourceFolders.push_back(folder); }
    void SetOutputFolder(const ZrPath& folder) { m_kOutputFolder = folder; }
    const std::vector<ZrPath>& GetSourceFolders() const { return m_kSourceFolders; }
    const ZrPath& GetOutputFolder() const { return m_kOutputFolder; }

private:
    std::vector<ZrPath> m_kSourceFolders;
    ZrPath m_kOutputFolder;

    static ZrFacesManager* s_pInstance;
};
