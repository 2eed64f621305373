// ZrFacesManager: generates the people's faces from the face-model data and caches them; it reads cached faces from
// its source folders and writes new ones to its output folder. Headless it generates nothing and keeps the folders.
#pragma once

#include "core/ZrPath.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrFacesManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrFacesManager* Get() { return s_pInstance; }

    ZrFacesManager() { BuildGammaTable(m_auGamma); }

    // The synthesised texture's gamma: g[i] = the integer part of 255 * x^e, x = i / 255 and e = 1.1818181 as
    // single-precision floats, the power rounded to single precision before the product.
    static void BuildGammaTable(u8* table);
    const u8* GetGammaTable() const { return m_auGamma; }
    // An accumulated channel value clamped to 0..255, its integer part mapped through the table.
    u8 ApplyGamma(f32 value) const;

    void AddSourceFolder(const ZrPath& folder) { m_kSourceFolders.push_back(folder); }
    void SetOutputFolder(const ZrPath& folder) { m_kOutputFolder = folder; }
    const std::vector<ZrPath>& GetSourceFolders() const { return m_kSourceFolders; }
    const ZrPath& GetOutputFolder() const { return m_kOutputFolder; }

private:
    std::vector<ZrPath> m_kSourceFolders;
    ZrPath m_kOutputFolder;
    u8 m_auGamma[256];

    static ZrFacesManager* s_pInstance;
};
