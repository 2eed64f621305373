// ZrTrainingExerciseGuiParser: the reader of a training building's 3D menu description and its queries by version
// and sector number.
#include "screens/training/ZrTrainingExerciseGuiParser.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

// The records are made by the parser only.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseGuiParser::VersionData, "ZrTrainingExerciseGuiParser::VersionData",
                             ZrObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExerciseGuiParser_VersionData,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseGuiParser::SectorData, "ZrTrainingExerciseGuiParser::SectorData",
                             ZrObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExerciseGuiParser_SectorData,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
// The attribute, cut at the text bound with one line.
bool ReadGuiText(const ZrXmlNode* node, const char16_t* name, ZrString16& out)
{
    if (!node->GetAttribute(name, out))
        return false;
    if (out.Length() > ZrTrainingExerciseGuiParser::MAX_TEXT_UNITS) {
        ZR_LOG_WARNING("ZrTrainingExerciseGuiParser: an attribute longer than %u units is cut\n",
                       ZrTrainingExerciseGuiParser::MAX_TEXT_UNITS);
        out = ZrString16(out.CStr(), ZrTrainingExerciseGuiParser::MAX_TEXT_UNITS);
    }
    return true;
}

struct RequiredText
{
    const char16_t* m_pName;
    const char* m_pMessage;
};
} // namespace

bool ZrTrainingExerciseGuiParser::ParseValue(const ZrStringBase16& text, i32& out)
{
    if (text.IsEmpty())
        return false;
    i64 value = 0;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text.CStr()[i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        if (value > 0x7FFFFFFF)
            return false;
    }
    out = static_cast<i32>(value);
    return true;
}

bool ZrTrainingExerciseGuiParser::LoadFromXml(const ZrPath& path)
{
    m_kVersions.clear();
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root)
        return false;
    return LoadFromRoot(root.Get(), ZrNarrow(path.ToString16()).CStr());
}

bool ZrTrainingExerciseGuiParser::LoadFromRoot(const ZrXmlNode* root, const char* path)
{
    m_kVersions.clear();
    if (!root || !(root->GetName() == u"interface"))
        return false;
    const char* name = path ? path : "";
    if (!ReadGuiText(root, u"submenuPath", m_strSubmenuPath)) {
        ZR_LOG_ERROR("LoadFromXml() Cannot find the submenuPath attribute inside %s.\n", name);
        return false;
    }
    if (!ReadGuiText(root, u"script", m_strScript)) {
        ZR_LOG_ERROR("LoadFromXml() Cannot find the script attribute inside %s.\n", name);
        return false;
    }
    ZrString16 label;
    if (!ReadGuiText(root, u"buildingLabel", label)) {
        ZR_LOG_ERROR("LoadFromXml() Cannot find the buildingLabel attribute inside %s.\n", name);
        return false;
    }
    m_strBuildingLabel = ZrNarrow(label);
    return ReadVersions(root);
}

bool ZrTrainingExerciseGuiParser::ReadVersions(const ZrXmlNode* root)
{
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* node = root->GetChild(i);
        if (!(node->GetName() == u"version")) {
            ZR_LOG_ERROR("InitializeStringsWithVersion() Unexpected node (%s) found, was expecting 'version'\n",
                         ZrNarrow(node->GetName()).CStr());
            return false;
        }
        if (m_kVersions.size() >= MAX_VERSIONS) {
            ZR_LOG_ERROR("InitializeStringsWithVersion() more than %u versions\n", MAX_VERSIONS);
            return false;
        }
        ZrRefPtr<VersionData> version(new VersionData());
        ZrString16 text;
        if (!ReadGuiText(node, u"value", text)) {
            ZR_LOG_ERROR("%s", "InitializeStringsWithVersion() Cannot find the 'value' attribute\n");
            return false;
        }
        if (!ParseValue(text, version->m_iValue)) {
            ZR_LOG_ERROR("InitializeStringsWithVersion() The 'value' attribute contains an invalid value:%s\n",
                         ZrNarrow(text).CStr());
            return false;
        }
        const RequiredText required[] = {
            {u"mainMenuModel", "InitializeStringsWithVersion() Cannot find the 'mainMenuModel' attribute\n"},
            {u"subMenuModel", "InitializeStringsWithVersion() Cannot find the 'subMenuModel' attribute\n"},
            {u"mainMenuMeshName", "InitializeStringsWithVersion() Cannot find the 'mainMenuMeshName' attribute\n"},
            {u"subMenuMeshName", "InitializeStringsWithVersion() Cannot find the 'subMenuMeshName' attribute\n"},
            {u"sectorsMeshName", "InitializeStringsWithVersion() Cannot find the 'sectorsMeshName' attribute\n"},
        };
        ZrString16 values[5];
        for (u32 k = 0; k < 5; ++k)
            if (!ReadGuiText(node, required[k].m_pName, values[k])) {
                ZR_LOG_ERROR("%s", required[k].m_pMessage);
                return false;
            }
        version->m_strMainMenuModel = values[0];
        version->m_strSubMenuModel = values[1];
        version->m_strMainMenuMeshName = ZrNarrow(values[2]);
        version->m_strSubMenuMeshName = ZrNarrow(values[3]);
        version->m_strSectorsMeshName = ZrNarrow(values[4]);
        if (!ReadSectors(node, *version))
            return false;
        m_kVersions.push_back(version);
    }
    return true;
}

bool ZrTrainingExerciseGuiParser::ReadSectors(const ZrXmlNode* node, VersionData& version)
{
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == u"sector")) {
            ZR_LOG_ERROR("AddSector() Unexpected node (%s) found, was expecting 'sector'\n",
                         ZrNarrow(child->GetName()).CStr());
            return false;
        }
        if (version.m_kSectors.size() >= MAX_SECTORS) {
            ZR_LOG_ERROR("AddSector() more than %u sectors\n", MAX_SECTORS);
            return false;
        }
        ZrRefPtr<SectorData> sector(new SectorData());
        ZrString16 text;
        if (!ReadGuiText(child, u"value", text)) {
            ZR_LOG_ERROR("%s", "AddSector() Cannot find the 'value' attribute\n");
            return false;
        }
        if (!ParseValue(text, sector->m_iValue)) {
            ZR_LOG_ERROR("InitializeUpgradeVersion() The 'value' attribute contains an invalid value:%s\n",
                         ZrNarrow(text).CStr());
            return false;
        }
        const RequiredText required[] = {
            {u"nodeName", "AddSector() Cannot find the 'nodeName' attribute\n"},
            {u"selectedBox", "AddSector() Cannot find the 'selectedBox' attribute\n"},
            {u"selectionBox", "AddSector() Cannot find the 'selectionBox' attribute\n"},
            {u"selectedBoxTopMeshName", "AddSector() Cannot find the 'selectedBoxTopMeshName' attribute\n"},
            {u"selectedBoxTopMovie", "AddSector() Cannot find the 'selectedBoxTopMovie' attribute\n"},
        };
        ZrString16 values[5];
        for (u32 k = 0; k < 5; ++k)
            if (!ReadGuiText(child, required[k].m_pName, values[k])) {
                ZR_LOG_ERROR("%s", required[k].m_pMessage);
                return false;
            }
        sector->m_kNodeName = ZrLabel8(ZrNarrow(values[0]));
        sector->m_strSelectedBox = values[1];
        sector->m_strSelectionBox = values[2];
        sector->m_strSelectedBoxTopMeshName = ZrNarrow(values[3]);
        sector->m_strSelectedBoxTopMovie = values[4];
        const bool hasX = ReadGuiText(child, u"tipsBoxMovieX", sector->m_strTipsBoxMovieX);
        const bool hasY = ReadGuiText(child, u"tipsBoxMovieY", sector->m_strTipsBoxMovieY);
        const bool hasMovie = ReadGuiText(child, u"tipsBoxMovie", sector->m_strTipsBoxMovie);
        version.m_kSectors.push_back(sector);
        if (!hasMovie && !(hasX && hasY)) {
            ZR_LOG_ERROR("%s",
                         "AddSector() Cannot find the 'tipsBoxMovie' or 'tipsBoxMovieX/tipsBoxMovieY' attributes\n");
            return false;
        }
    }
    return true;
}

const ZrTrainingExerciseGuiParser::VersionData* ZrTrainingExerciseGuiParser::FindVersion(i32 version) const
{
    for (const ZrRefPtr<VersionData>& data : m_kVersions)
        if (data->m_iValue == version)
            return data.Get();
    return nullptr;
}

const ZrTrainingExerciseGuiParser::SectorData* ZrTrainingExerciseGuiParser::FindSector(i32 version, i32 sector) const
{
    const VersionData* data = FindVersion(version);
    if (!data)
        return nullptr;
    for (const ZrRefPtr<SectorData>& own : data->m_kSectors)
        if (own->m_iValue == sector)
            return own.Get();
    return nullptr;
}

bool ZrTrainingExerciseGuiParser::GetSubmenuPath(ZrString16& out) const
{
    out = m_strSubmenuPath;
    return true;
}

bool ZrTrainingExerciseGuiParser::GetScript(ZrString16& out) const
{
    out = m_strScript;
    return true;
}

bool ZrTrainingExerciseGuiParser::GetBuildingLabel(ZrString8& out) const
{
    out = m_strBuildingLabel;
    return true;
}

#define ZR_GUI_PARSER_VERSION_QUERY(Name, Type, Field)                                                                \
    bool ZrTrainingExerciseGuiParser::Name(i32 version, Type& out) const                                              \
    {                                                                                                                 \
        const VersionData* data = FindVersion(version);                                                               \
        if (!data)                                                                                                    \
            return false;                                                                                             \
        out = data->Field;                                                                                            \
        return true;                                                                                                  \
    }
#define ZR_GUI_PARSER_SECTOR_QUERY(Name, Type, Field)                                                                 \
    bool ZrTrainingExerciseGuiParser::Name(i32 version, i32 sector, Type& out) const                                  \
    {                                                                                                                 \
        const SectorData* data = FindSector(version, sector);                                                         \
        if (!data)                                                                                                    \
            return false;                                                                                             \
        out = data->Field;                                                                                            \
        return true;                                                                                                  \
    }

ZR_GUI_PARSER_VERSION_QUERY(GetMainMenuModel, ZrString16, m_strMainMenuModel)
ZR_GUI_PARSER_VERSION_QUERY(GetSubMenuModel, ZrString16, m_strSubMenuModel)
ZR_GUI_PARSER_VERSION_QUERY(GetMainMenuMeshName, ZrString8, m_strMainMenuMeshName)
ZR_GUI_PARSER_VERSION_QUERY(GetSubMenuMeshName, ZrString8, m_strSubMenuMeshName)
ZR_GUI_PARSER_VERSION_QUERY(GetSectorsMeshName, ZrString8, m_strSectorsMeshName)
ZR_GUI_PARSER_SECTOR_QUERY(GetSectorNodeName, ZrLabel8, m_kNodeName)
ZR_GUI_PARSER_SECTOR_QUERY(GetSelectedBox, ZrString16, m_strSelectedBox)
ZR_GUI_PARSER_SECTOR_QUERY(GetSelectionBox, ZrString16, m_strSelectionBox)
ZR_GUI_PARSER_SECTOR_QUERY(GetSelectedBoxTopMeshName, ZrString8, m_strSelectedBoxTopMeshName)
ZR_GUI_PARSER_SECTOR_QUERY(GetSelectedBoxTopMovie, ZrString16, m_strSelectedBoxTopMovie)
ZR_GUI_PARSER_SECTOR_QUERY(GetTipsBoxMovieX, ZrString16, m_strTipsBoxMovieX)
ZR_GUI_PARSER_SECTOR_QUERY(GetTipsBoxMovieY, ZrString16, m_strTipsBoxMovieY)
ZR_GUI_PARSER_SECTOR_QUERY(GetTipsBoxMovie, ZrString16, m_strTipsBoxMovie)

#undef ZR_GUI_PARSER_VERSION_QUERY
#undef ZR_GUI_PARSER_SECTOR_QUERY

bool ZrTrainingExerciseGuiParser::GetSectorCount(i32 version, u8& out) const
{
    const VersionData* data = FindVersion(version);
    if (!data)
        return false;
    out = static_cast<u8>(data->m_kSectors.size());
    return true;
}
