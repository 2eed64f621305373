// ZrTrainingExerciseGuiParser: a training building's 3D menu description ("Interfaces\\*.xml"): per upgrade version the
// models and meshes of the main menu and the sub-menu, per sector of the menu its scene node, boxes, meshes and
// movies, and the root's sub-menu path, script and building label. The file is outside input: version and sector
// numbers must be plain decimal numbers, element counts and text lengths are bounded.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrXmlNode;

class ZrTrainingExerciseGuiParser
{
public:
    static constexpr u32 MAX_VERSIONS = 16;
    static constexpr u32 MAX_SECTORS = 64; // per version
    static constexpr u32 MAX_TEXT_UNITS = 256;

    class SectorData : public ZrObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        SectorData() = default;

        i32 m_iValue = 0;
        ZrLabel8 m_kNodeName;
        ZrString16 m_strSelectedBox;
        ZrString16 m_strSelectionBox;
        ZrString8 m_strSelectedBoxTopMeshName;
        ZrString16 m_strSelectedBoxTopMovie;
        ZrString16 m_strTipsBoxMovieX;
        ZrString16 m_strTipsBoxMovieY;
        ZrString16 m_strTipsBoxMovie;
    };

    class VersionData : public ZrObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        VersionData() = default;

        i32 m_iValue = 0;
        ZrString16 m_strMainMenuModel;
        ZrString16 m_strSubMenuModel;
        ZrString8 m_strMainMenuMeshName;
        ZrString8 m_strSubMenuMeshName;
        ZrString8 m_strSectorsMeshName;
        std::vector<ZrRefPtr<SectorData>> m_kSectors;
    };

    // Empties the versions, then reads the file; false (silently for an unreadable file or another root) at the
    // first error, keeping the versions read before it.
    bool LoadFromXml(const ZrPath& path);
    // The same from a parsed document; path only names the file in messages.
    bool LoadFromRoot(const ZrXmlNode* root, const char* path);

    bool GetSubmenuPath(ZrString16& out) const;
    bool GetScript(ZrString16& out) const;
    bool GetBuildingLabel(ZrString8& out) const;

    // False, out untouched, when no version has the number (the first with it answers).
    bool GetMainMenuModel(i32 version, ZrString16& out) const;
    bool GetSubMenuModel(i32 version, ZrString16& out) const;
    bool GetMainMenuMeshName(i32 version, ZrString8& out) const;
    bool GetSubMenuMeshName(i32 version, ZrString8& out) const;
    bool GetSectorsMeshName(i32 version, ZrString8& out) const;
    bool GetSectorCount(i32 version, u8& out) const;

    // False, out untouched, when the version or the sector (the first of the version with the number) is missing.
    bool GetSectorNodeName(i32 version, i32 sector, ZrLabel8& out) const;
    bool GetSelectedBox(i32 version, i32 sector, ZrString16& out) const;
    bool GetSelectionBox(i32 version, i32 sector, ZrString16& out) const;
    bool GetSelectedBoxTopMeshName(i32 version, i32 sector, ZrString8& out) const;
    bool GetSelectedBoxTopMovie(i32 version, i32 sector, ZrString16& out) const;
    bool GetTipsBoxMovieX(i32 version, i32 sector, ZrString16& out) const;
    bool GetTipsBoxMovieY(i32 version, i32 sector, ZrString16& out) const;
    bool GetTipsBoxMovie(i32 version, i32 sector, ZrString16& out) const;

    u32 GetVersionCount() const { return static_cast<u32>(m_kVersions.size()); }
    const VersionData* GetVersionAt(u32 index) const
    {
        return index < m_kVersions.size() ? m_kVersions[index].Get() : nullptr;
    }

    // A version or sector number: digits only, fitting a signed 32-bit value.
    static bool ParseValue(const ZrStringBase16& text, i32& out);

private:
    const VersionData* FindVersion(i32 version) const;
    const SectorData* FindSector(i32 version, i32 sector) const;
    bool ReadVersions(const ZrXmlNode* root);
    bool ReadSectors(const ZrXmlNode* node, VersionData& version);

    ZrString16 m_strSubmenuPath;
    ZrString16 m_strScript;
    ZrString8 m_strBuildingLabel;
    std::vector<ZrRefPtr<VersionData>> m_kVersions;
};
