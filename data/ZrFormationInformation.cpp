// ZrFormationInformation: the pitch boxes of the formation boxes file, each standing for one role and admitting a
// number of players; answers which role a place on the pitch has and whether a box can take one more player.
#include "data/ZrFormationInformation.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "data/ZrFormationData.h"

#include <cmath>
#include <limits>
#include <new>

ZR_SETTING_UCS2(g_strFormationInformationPath, "ZR_SIMULATION_FORMATION_INFORMATION_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"./Scripts/Formation/FormationBoxes.xml");

ZrFormationInformation* ZrFormationInformation::s_pInstance = nullptr;

namespace
{
struct RoleName
{
    const char16_t* m_pText;
    u32 m_uCode;
};

const RoleName kRoles[] = {
    {u"GOALKEEPER", 64},           {u"DEFENDER_CENTRAL", 65},     {u"DEFENDER_LEFT", 69},
    {u"DEFENDER_RIGHT", 73},       {u"DEFENDER_SWEEPER", 81},     {u"WINGBACK_LEFT", 101},
    {u"WINGBACK_RIGHT", 105},      {u"MIDFIELDER_CENTRAL", 66},   {u"MIDFIELDER_ATTACKING", 98},
    {u"MIDFIELDER_DEFENSIVE", 82}, {u"WINGER_LEFT", 102},         {u"WINGER_RIGHT", 106},
    {u"STRIKER", 99},              {u"FORWARD", 67},              {u"MIDFIELDER_LEFT", 70},
    {u"MIDFIELDER_RIGHT", 74},
};

// The whole value must be a number: "0.5x" does not parse.
bool ReadFloat(const ZrXmlNode* node, const char16_t* name, f32* out)
{
    ZrString16 text;
    if (!node->GetAttribute(name, text))
        return false;
    const char16_t* cursor = text.CStr();
    f32 value = 0.0f;
    if (!ZrParseFloat16(&cursor, &value) || *cursor != 0)
        return false;
    *out = value;
    return true;
}

// A non-negative whole number within 32 bits.
bool ReadCount(const ZrXmlNode* node, const char16_t* name, u32* out)
{
    ZrString16 text;
    if (!node->GetAttribute(name, text))
        return false;
    const char16_t* cursor = text.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger16(&cursor, &magnitude, &negative, 10) || *cursor != 0 || negative ||
        magnitude > 0xFFFFFFFFull)
        return false;
    *out = static_cast<u32>(magnitude);
    return true;
}
} // namespace

void ZrFormationInformation::CreateInstance()
{
    if (s_pInstance)
        return;
    void* block = ZrAllocator::Alloc(sizeof(ZrFormationInformation), alignof(ZrFormationInformation));
    s_pInstance = block ? new (block) ZrFormationInformation() : nullptr;
}

void ZrFormationInformation::DestroyInstance()
{
    if (!s_pInstance)
        return;
    s_pInstance->~ZrFormationInformation();
    ZrAllocator::Free(s_pInstance);
    s_pInstance = nullptr;
}

u32 ZrFormationInformation::GetRoleCode(const ZrStringBase16& text)
{
    for (const RoleName& role : kRoles) {
        if (ZrSameText(text, ZrConstString16(role.m_pText)))
            return role.m_uCode;
    }
    return 0;
}

bool ZrFormationInformation::Parse()
{
    if (m_bParsed) {
        ZR_LOG_ERROR("Formation Information already parsed");
        return true;
    }
    m_bParsed = true;
    ZrPath path(g_strFormationInformationPath);
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Xml error on file %s. Last error: %s\n", ZrNarrow(g_strFormationInformationPath).CStr(),
                     manager ? "the document could not be read" : "no XML document manager");
        return false;
    }
    return ParseRoot(root.Get(), ZrNarrow(g_strFormationInformationPath).CStr());
}

bool ZrFormationInformation::ParseRoot(const ZrXmlNode* root, const char* name)
{
    bool ok = true;
    for (u32 i = 0; i < root->GetChildCount(); ++i)
        ok = ParseBox(root->GetChild(i)) && ok;
    // A file of another root or of bounds that are no numbers leaves every place of the pitch without a role.
    bool usable = false;
    for (const Box& box : m_vBoxes)
        usable = usable || !(std::isnan(box.m_fMinX) || std::isnan(box.m_fMaxX) || std::isnan(box.m_fMinY) ||
                             std::isnan(box.m_fMaxY));
    if (!usable)
        ZR_LOG_WARNING("The formation boxes %s give no usable box: no \"box\" element with four number bounds\n",
                       name ? name : "(unnamed)");
    return ok;
}

bool ZrFormationInformation::ParseBox(const ZrXmlNode* node)
{
    if (!(node->GetName() == u"box"))
        return false;
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    Box box = {0, nan, nan, nan, nan, 0};
    ZrString16 role;
    bool complete = node->GetAttribute(u"role", role);
    if (complete)
        box.m_uRole = GetRoleCode(role);
    // Every attribute is read, so a box keeps what it has even when another attribute fails.
    complete = ReadFloat(node, u"minX", &box.m_fMinX) && complete;
    complete = ReadFloat(node, u"maxX", &box.m_fMaxX) && complete;
    complete = ReadFloat(node, u"minY", &box.m_fMinY) && complete;
    complete = ReadFloat(node, u"maxY", &box.m_fMaxY) && complete;
    complete = ReadCount(node, u"numPlayersAllowed", &box.m_uNumPlayersAllowed) && complete;
    m_vBoxes.push_back(box);
    return complete;
}

const ZrFormationInformation::Box* ZrFormationInformation::FindBox(f32 x, f32 y) const
{
    for (const Box& box : m_vBoxes) {
        if (box.Contains(x, y))
            return &box;
    }
    return nullptr;
}

u32 ZrFormationInformation::GetRoleFromPosition(f32 x, f32 y) const
{
    const Box* box = FindBox(x, y);
    if (!box) {
        ZR_LOG_WARNING("GetRoleFromPosition called with a wrong position %f %f\n", static_cast<double>(x),
                       static_cast<double>(y));
        return 0;
    }
    return box->m_uRole;
}

bool ZrFormationInformation::IsBoxAvailable(const ZrVec2& point, const ZrFormationData& formation, u32 excludedPlayer,
                                            const u32* ignoredPlayers, u32 ignoredCount) const
{
    ZrVec2 places[ZrFormationData::PITCH_POSITIONS];
    u32 count = 0;
    for (u32 position = 0; position < ZrFormationData::PITCH_POSITIONS; ++position) {
        u32 player = formation.GetPlayerOfPosition(position);
        if (!player || player == excludedPlayer)
            continue;
        bool ignored = false;
        for (u32 i = 0; i < ignoredCount && !ignored; ++i)
            ignored = ignoredPlayers[i] == player;
        if (!ignored)
            places[count++] = formation.GetPositionCoordinates(position);
    }
    return IsBoxAvailable(point, places, count);
}

bool ZrFormationInformation::IsBoxAvailable(const ZrVec2& point, const ZrVec2* places, u32 placeCount) const
{
    const Box* box = FindBox(point.m_fX, point.m_fY);
    if (!box)
        return false;
    u32 room = box->m_uNumPlayersAllowed;
    for (u32 i = 0; i < placeCount; ++i) {
        // Counting down from 0 wraps, so a box of 0 never reaches 0 again and never refuses.
        if (box->Contains(places[i].m_fX, places[i].m_fY) && --room == 0)
            return false;
    }
    return true;
}
