// ZrInjuryManager: the injury definitions, their file and their lookups.
#include "career/managers/ZrInjuryManager.h"

#include "career/ZrGameClassIndex.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <string>

namespace
{
constexpr u16 INJURY_MANAGER_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInjuryManager, "ZrInjuryManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInjuryManager, INJURY_MANAGER_FLAGS, nullptr)

namespace
{
struct NamedBit
{
    const char16_t* m_pName;
    u32 m_uBit;
};
const NamedBit CATEGORIES[] = {
    {u"internal", ZrInjuryManager::CATEGORY_INTERNAL}, {u"upper_body", ZrInjuryManager::CATEGORY_UPPER_BODY},
    {u"foot", ZrInjuryManager::CATEGORY_FOOT},         {u"arm", ZrInjuryManager::CATEGORY_ARM},
    {u"head", ZrInjuryManager::CATEGORY_HEAD},         {u"neck", ZrInjuryManager::CATEGORY_NECK},
    {u"hand", ZrInjuryManager::CATEGORY_HAND},         {u"leg", ZrInjuryManager::CATEGORY_LEG},
};
const NamedBit CAUSES[] = {
    {u"impact_player", ZrInjuryManager::CAUSE_IMPACT_PLAYER},
    {u"impact_fall", ZrInjuryManager::CAUSE_IMPACT_FALL},
    {u"sprinting", ZrInjuryManager::CAUSE_SPRINTING},
    {u"jumping", ZrInjuryManager::CAUSE_JUMPING},
    {u"kicking_ball", ZrInjuryManager::CAUSE_KICKING_BALL},
    {u"catching_ball", ZrInjuryManager::CAUSE_CATCHING_BALL},
    {u"lifting_weights", ZrInjuryManager::CAUSE_LIFTING_WEIGHTS},
    {u"wrong_movement", ZrInjuryManager::CAUSE_WRONG_MOVEMENT},
    {u"wear_tear", ZrInjuryManager::CAUSE_WEAR_TEAR},
    {u"free_time", ZrInjuryManager::CAUSE_FREE_TIME},
};

bool ContainsText(const ZrStringBase16& text, const char16_t* name)
{
    const u32 length = static_cast<u32>(std::char_traits<char16_t>::length(name));
    for (u32 start = 0; start + length <= text.Length(); ++start) {
        u32 i = 0;
        while (i < length && text[start + i] == name[i])
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

// Decimal digits only; anything else, or a value past 32 bits, does not parse and leaves 0.
u32 ParseUnsigned(const ZrStringBase16& text)
{
    u64 value = 0;
    if (text.IsEmpty())
        return 0;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + u32(c - u'0');
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    return static_cast<u32>(value);
}

bool ReadYesNo(const ZrString16& text)
{
    if (text == u"YES")
        return true;
    if (!(text == u"NO"))
        ZR_LOG_ERROR("%s", "Injury has wrong bool value!\n");
    return false;
}
} // namespace

ZrInjuryManager::InjuryInfo::InjuryInfo() : m_kLabel(""), m_kAnimation("normal") {}

ZrInjuryManager::ZrInjuryManager()
{
    SetName(ZrString8("InjuryManager"));
    m_bDefinitionsLoaded = LoadInjuriesInfo(ZrPath(g_kInjuryManagerPath), this);
    if (!m_bDefinitionsLoaded)
        ZR_LOG_ERROR("%s", "ZrInjuryManager(), xml file not found!\n");
}

bool ZrInjuryManager::LoadInjuriesInfo(const ZrPath& path, ZrInjuryManager* manager)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", ZrNarrow(path.ToString16()).CStr(),
                     documents ? "the document could not be read" : "no XML document manager");
        return false;
    }
    return LoadInjuriesRoot(root.Get(), manager);
}

bool ZrInjuryManager::LoadInjuriesRoot(const ZrXmlNode* root, ZrInjuryManager* manager)
{
    if (!root || !manager)
        return false;
    if (!(root->GetName() == u"config")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config />\n", ZrNarrow(root->GetName()).CStr());
        return false;
    }
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* node = root->GetChild(i);
        if (!(node->GetName() == u"injury"))
            continue;
        InjuryInfo info;
        ZrString16 text;
        if (!node->GetAttribute(u"name", info.m_strName)) {
            ZR_LOG_ERROR("%s", "Injury has no name!\n");
            return false;
        }
        info.m_kLabel = ZrLabel8(ZrNarrow(info.m_strName));
        if (!node->GetAttribute(u"symbol", text)) {
            ZR_LOG_ERROR("%s", "Injury has no symbol!\n");
            return false;
        }
        info.m_strSymbol = ZrNarrow(text);
        if (!node->GetAttribute(u"description", text)) {
            ZR_LOG_ERROR("%s", "Injury has no description!\n");
            return false;
        }
        info.m_strDescription = ZrNarrow(text);
        for (u32 c = 0; c < node->GetChildCount(); ++c) {
            const ZrXmlNode* child = node->GetChild(c);
            if (!(child->GetName() == u"info")) {
                ZR_LOG_ERROR("%s", "invalid chindren tag for injury!\n");
                return false;
            }
            if (!ParseInfo(child, info)) {
                ZR_LOG_ERROR("%s", "Injury has no valid attribute!\n");
                return false;
            }
        }
        const auto found = manager->m_kDefinitions.find(info.m_kLabel.m_uValue);
        if (found == manager->m_kDefinitions.end() && manager->m_kDefinitions.size() >= MAX_DEFINITIONS) {
            ZR_LOG_ERROR("Injury definitions past %u are ignored\n", MAX_DEFINITIONS);
            return false;
        }
        manager->m_kDefinitions[info.m_kLabel.m_uValue] = info;
    }
    return true;
}

bool ZrInjuryManager::ParseInfo(const ZrXmlNode* node, InjuryInfo& info)
{
    ZrString16 text;
    if (!node->GetAttribute(u"type", text)) {
        ZR_LOG_ERROR("%s", "Injury has no type!\n");
        return false;
    }
    if (text == u"illness") {
        info.m_uType = TYPE_ILLNESS;
    } else {
        if (!(text == u"injury"))
            ZR_LOG_ERROR("%s", "Injury has wrong type!\n");
        info.m_uType = TYPE_INJURY;
    }

    // Every other attribute is required alike.
    auto require = [&](const char16_t* name) {
        if (node->GetAttribute(name, text))
            return true;
        ZR_LOG_ERROR("Injury has no attribute %s!\n", ZrNarrow(ZrConstString16(name)).CStr());
        return false;
    };
    if (!require(u"min_units"))
        return false;
    info.m_uMinUnits = ParseUnsigned(text);
    if (!require(u"max_units"))
        return false;
    info.m_uMaxUnits = ParseUnsigned(text);
    if (info.m_uMinUnits > info.m_uMaxUnits)
        info.m_uMinUnits = info.m_uMaxUnits;

    if (!require(u"seriousness"))
        return false;
    if (text == u"light") {
        info.m_uSeriousness = SERIOUSNESS_LIGHT;
    } else if (text == u"medium") {
        info.m_uSeriousness = SERIOUSNESS_MEDIUM;
    } else if (text == u"hard") {
        info.m_uSeriousness = SERIOUSNESS_HARD;
    } else {
        ZR_LOG_ERROR("%s", "Injury has wrong seriousness!\n");
        info.m_uSeriousness = SERIOUSNESS_LIGHT;
    }

    if (!require(u"inactive_ratio"))
        return false;
    info.m_uInactiveRatio = ParseUnsigned(text);
    if (!require(u"recurrence"))
        return false;
    info.m_bRecurrence = ReadYesNo(text);
    if (!require(u"contagious"))
        return false;
    info.m_bContagious = ReadYesNo(text);

    if (!require(u"category"))
        return false;
    info.m_uCategory = CATEGORY_INTERNAL;
    bool known = false;
    for (const NamedBit& row : CATEGORIES) {
        if (text == row.m_pName) {
            info.m_uCategory = row.m_uBit;
            known = true;
        }
    }
    if (!known)
        ZR_LOG_ERROR("Injury has wrong category %s!\n", ZrNarrow(text).CStr());

    if (!require(u"cause"))
        return false;
    info.m_uCause = 0;
    for (const NamedBit& row : CAUSES) {
        if (ContainsText(text, row.m_pName))
            info.m_uCause = static_cast<u16>(info.m_uCause | row.m_uBit);
    }
    if (info.m_uCause == 0)
        ZR_LOG_ERROR("%s", "Injury has no cause!\n");

    if (!require(u"treatment"))
        return false;
    if (text == u"rest") {
        info.m_uTreatment = TREATMENT_REST;
    } else {
        if (!(text == u"physio"))
            ZR_LOG_ERROR("%s", "Injury has wrong treatment!\n");
        info.m_uTreatment = TREATMENT_PHYSIO;
    }

    if (!require(u"animation"))
        return false;
    info.m_kAnimation = ZrLabel8(ZrNarrow(text));
    return true;
}

bool ZrInjuryManager::FindInjuryInfo(ZrLabel8 label, InjuryInfo* out) const
{
    const auto found = m_kDefinitions.find(label.m_uValue);
    if (found == m_kDefinitions.end())
        return false;
    if (out)
        *out = found->second;
    return true;
}

std::vector<ZrInjuryManager::InjuryInfo> ZrInjuryManager::GetInjuryCandidates(u32 cause, u32 seriousness) const
{
    std::vector<InjuryInfo> out;
    for (const auto& [label, info] : m_kDefinitions) {
        if (info.m_uType == TYPE_INJURY && info.m_uSeriousness == seriousness && (info.m_uCause & cause) == cause)
            out.push_back(info);
    }
    return out;
}

std::vector<ZrInjuryManager::InjuryInfo> ZrInjuryManager::GetIllnessCandidates(u32 seriousness) const
{
    std::vector<InjuryInfo> out;
    for (const auto& [label, info] : m_kDefinitions) {
        if (info.m_uType == TYPE_ILLNESS && info.m_uSeriousness == seriousness)
            out.push_back(info);
    }
    return out;
}
