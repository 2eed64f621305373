// ZrSimulationConfig: the simulation tuning file's data: skill weights per playing role and supporter criterion, the
// kit pattern fractions and the armband and scrimmage vest colours that ratings and kit generation read.
#include "data/ZrSimulationConfig.h"

#include "core/ZrAllocator.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"

#include <cmath>
#include <cstring>
#include <new>

ZR_SETTING_UCS2(g_strSimulationConfigPath, "ZR_SIMULATION_CONFIG_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Scripts/Simulation/Configuration.xml");

ZrSimulationConfig* ZrSimulationConfig::s_pInstance = nullptr;

namespace
{
const char16_t* const kRoleNames[ZrSimulationConfig::ROLE_COUNT] = {
    u"GOALKEEPER",          u"DEFENDER_CENTRAL",     u"DEFENDER_LEFT_RIGHT",  u"DEFENDER_SWEEPER",
    u"WINGBACK_LEFT_RIGHT", u"MIDFIELDER_CENTRAL",   u"MIDFIELDER_ATTACKING", u"MIDFIELDER_DEFENSIVE",
    u"WINGER_LEFT_RIGHT",   u"STRIKER",              u"FORWARD",              u"MIDFIELDER_LEFT_RIGHT",
};

const char16_t* const kCriterionNames[ZrSimulationConfig::CRITERION_COUNT] = {
    u"CRITERION_DEFAULT", u"CRITERION_HARDCORE", u"CRITERION_FAMILY", u"CRITERION_TRIBUNE"};

const char16_t* const kSkillNames[ZrSimulationConfig::SKILL_COUNT] = {
    u"SPEED",    u"STAMINA",  u"AEREAL_ABILITY", u"STRENGTH",    u"INTEGRITY",  u"HANDLING",
    u"FINISHING", u"FREE_KICKS", u"PASSING",     u"MARKING",     u"DRIBBLING",  u"POSITIONING",
    u"CREATIVITY", u"LEADERSHIP", u"DETERMINATION", u"TEAM_WORK",
};

// Position codes of each role. 64 is the goalkeeper's: rating goalkeepers with defenders' weights would be wrong.
const struct
{
    u8 m_uCode;
    u8 m_uRole;
} kPositionRoles[] = {
    {64, 0}, {65, 1},  {69, 2},  {73, 2},  {81, 3}, {101, 4}, {105, 4}, {66, 5},
    {98, 6}, {82, 7},  {102, 8}, {106, 8}, {99, 9}, {67, 10}, {70, 11}, {74, 11},
};

const ZrSimulationConfig::WeightSet kZeroSet = {};

const char16_t* const kSections[] = {u"roles", u"criteria", u"kit_patterns", u"scrimmage_vests", u"armbands"};

i32 FindName(const ZrString16& name, const char16_t* const* names, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        if (name == names[i])
            return i32(i);
    }
    return -1;
}

// The whole text must be a number: "0.5x" does not parse.
bool ParseWholeFloat(const ZrString16& text, f32* out)
{
    const char16_t* cursor = text.CStr();
    f32 value = 0.0f;
    if (!ZrParseFloat16(&cursor, &value) || *cursor != 0 || std::isnan(value))
        return false;
    *out = value;
    return true;
}

// A whole unsigned decimal number within 32 bits.
bool ParseWholeIndex(const ZrString16& text, u32* out)
{
    const char16_t* cursor = text.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger16(&cursor, &magnitude, &negative, 10) || *cursor != 0 || negative || magnitude > 0xFFFFFFFFull)
        return false;
    *out = u32(magnitude);
    return true;
}

ZrString8 Narrow(const ZrString16& text)
{
    return ZrNarrow(text);
}
} // namespace

void ZrSimulationConfig::CreateInstance()
{
    if (s_pInstance)
        return;
    void* block = ZrAllocator::Alloc(sizeof(ZrSimulationConfig), alignof(ZrSimulationConfig));
    s_pInstance = new (block) ZrSimulationConfig();
}

void ZrSimulationConfig::DestroyInstance()
{
    if (!s_pInstance)
        return;
    s_pInstance->~ZrSimulationConfig();
    ZrAllocator::Free(s_pInstance);
    s_pInstance = nullptr;
}

// Weights start at 0, fractions at 1 and colours white, as before any file is read.
ZrSimulationConfig::ZrSimulationConfig()
{
    std::memset(m_akRoles, 0, sizeof(m_akRoles));
    std::memset(m_akCriteria, 0, sizeof(m_akCriteria));
    for (f32& fraction : m_afKitFractions)
        fraction = 1.0f;
    for (u32 i = 0; i < COLOR_COUNT; ++i) {
        m_akArmbandColors[i] = ZrVec3(1.0f, 1.0f, 1.0f);
        m_akScrimmageVestColors[i] = ZrVec3(1.0f, 1.0f, 1.0f);
    }
}

i32 ZrSimulationConfig::GetRoleId(u32 positionCode)
{
    for (const auto& entry : kPositionRoles) {
        if (entry.m_uCode == positionCode)
            return entry.m_uRole;
    }
    return NO_ROLE;
}

const char16_t* ZrSimulationConfig::GetRoleName(u32 roleId)
{
    return roleId < ROLE_COUNT ? kRoleNames[roleId] : u"";
}

const char16_t* ZrSimulationConfig::GetSkillName(u32 skill)
{
    return skill < SKILL_COUNT ? kSkillNames[skill] : u"";
}

const char16_t* ZrSimulationConfig::GetCriterionName(u32 criterion)
{
    return criterion < CRITERION_COUNT ? kCriterionNames[criterion] : u"";
}

const ZrSimulationConfig::WeightSet& ZrSimulationConfig::GetRoleWeights(u32 positionCode) const
{
    const i32 role = GetRoleId(positionCode);
    return role == NO_ROLE ? kZeroSet : m_akRoles[role];
}

const ZrSimulationConfig::WeightSet& ZrSimulationConfig::GetRoleSet(u32 roleId) const
{
    return roleId < ROLE_COUNT ? m_akRoles[roleId] : kZeroSet;
}

const ZrSimulationConfig::WeightSet& ZrSimulationConfig::GetCriterionWeights(u32 criterion) const
{
    return criterion < CRITERION_COUNT ? m_akCriteria[criterion] : kZeroSet;
}

f32 ZrSimulationConfig::GetKitFraction(u32 pattern) const
{
    return pattern < KIT_PATTERN_COUNT ? m_afKitFractions[pattern] : 0.0f;
}

ZrVec3 ZrSimulationConfig::GetArmbandColor(u32 index) const
{
    return index < COLOR_COUNT ? m_akArmbandColors[index] : ZrVec3(1.0f, 1.0f, 1.0f);
}

ZrVec3 ZrSimulationConfig::GetScrimmageVestColor(u32 index) const
{
    return index < COLOR_COUNT ? m_akScrimmageVestColors[index] : ZrVec3(1.0f, 1.0f, 1.0f);
}

bool ZrSimulationConfig::Load()
{
    const ZrPath path(g_strSimulationConfigPath);
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        // The document manager said which file it could not read and why; one line is enough.
        if (!manager)
            ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", Narrow(g_strSimulationConfigPath).CStr(),
                         "no XML document manager");
        return false;
    }
    const bool ok = LoadRoot(root.Get());
    if (!ok)
        ZR_LOG_ERROR("Unable to load simulation configuration\n");
    return ok;
}

bool ZrSimulationConfig::LoadRoot(const ZrXmlNode* root)
{
    if (!(root->GetName() == u"simulation")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <simulation />\n", Narrow(root->GetName()).CStr());
        return false;
    }
    const u32 count = root->GetChildCount();
    for (u32 s = 0; s < sizeof(kSections) / sizeof(kSections[0]); ++s) {
        const ZrXmlNode* section = nullptr;
        for (u32 i = count; i-- > 0;) {
            const ZrXmlNode* child = root->GetChild(i);
            // Only the first pass checks every tag.
            if (s == 0 && FindName(child->GetName(), kSections, 5) < 0) {
                ZR_LOG_ERROR("Unexpected tag %s\n", Narrow(child->GetName()).CStr());
                return false;
            }
            if (!(child->GetName() == kSections[s]))
                continue;
            if (section) {
                ZR_LOG_ERROR("%s tag was declared twice\n", Narrow(ZrString16(kSections[s])).CStr());
                return false;
            }
            section = child;
        }
        if (!section) {
            ZR_LOG_ERROR("%s tag not found\n", Narrow(ZrString16(kSections[s])).CStr());
            return false;
        }
        bool read = false;
        switch (s) {
        case 0: read = ReadWeightSetList(section, LIST_ROLES); break;
        case 1: read = ReadWeightSetList(section, LIST_CRITERIA); break;
        case 2: read = ReadKitPatterns(section); break;
        case 3: read = ReadColors(section, u"scrimmage_vest", m_akScrimmageVestColors); break;
        default: read = ReadColors(section, u"armband", m_akArmbandColors); break;
        }
        if (!read)
            return false;
    }
    return true;
}

bool ZrSimulationConfig::ReadWeightSetList(const ZrXmlNode* section, EListKind kind)
{
    const bool roles = kind == LIST_ROLES;
    const char16_t* element = roles ? u"role" : u"criterion";
    const ZrString8 elementText = Narrow(ZrString16(element));
    WeightSet* sets = roles ? m_akRoles : m_akCriteria;
    const u32 count = roles ? ROLE_COUNT : CRITERION_COUNT;
    const char16_t* const* names = roles ? kRoleNames : kCriterionNames;
    for (u32 i = 0; i < count; ++i)
        sets[i].m_bInitialized = 0;
    // The default criterion counts as given and keeps its zero weights.
    if (!roles)
        sets[CRITERION_DEFAULT].m_bInitialized = 1;
    for (u32 c = section->GetChildCount(); c-- > 0;) {
        const ZrXmlNode* child = section->GetChild(c);
        if (!(child->GetName() == element)) {
            ZR_LOG_ERROR("unexpected %s tag found\n", Narrow(child->GetName()).CStr());
            return false;
        }
        ZrString16 name;
        if (!child->GetAttribute(u"name", name)) {
            ZR_LOG_ERROR("%s tag misses name attribute\n", elementText.CStr());
            return false;
        }
        const i32 id = FindName(name, names, count);
        if (id < 0) {
            ZR_LOG_ERROR(roles ? "Error parsing role name\n" : "Error parsing formation criterion name\n");
            return false;
        }
        if (sets[id].m_bInitialized) {
            ZR_LOG_ERROR("%s named %s initialized twice\n", elementText.CStr(), Narrow(name).CStr());
            return false;
        }
        if (!ReadSkills(child, &sets[id]))
            return false;
        sets[id].m_bInitialized = 1;
    }
    for (u32 i = count; i-- > 0;) {
        if (!sets[i].m_bInitialized) {
            ZR_LOG_ERROR("%s with id %d was never initialized\n", elementText.CStr(), i32(i));
            return false;
        }
    }
    return true;
}

bool ZrSimulationConfig::ReadSkills(const ZrXmlNode* node, WeightSet* set)
{
    for (f32& weight : set->m_afWeights)
        weight = 0.0f;
    f32 sum = 0.0f;
    // Last to first, so a skill named twice keeps its earlier element's value; both count in the sum.
    for (u32 c = node->GetChildCount(); c-- > 0;) {
        const ZrXmlNode* child = node->GetChild(c);
        if (!(child->GetName() == u"skill")) {
            ZR_LOG_ERROR("unexpected %s tag found\n", Narrow(child->GetName()).CStr());
            return false;
        }
        ZrString16 name, text;
        if (!child->GetAttribute(u"name", name)) {
            ZR_LOG_ERROR("skill tag misses name attribute\n");
            return false;
        }
        const i32 skill = FindName(name, kSkillNames, SKILL_COUNT);
        if (skill < 0) {
            ZR_LOG_ERROR("Error parsing skill name\n");
            return false;
        }
        if (!child->GetAttribute(u"value", text)) {
            ZR_LOG_ERROR("skill tag misses value attribute\n");
            return false;
        }
        f32 value = 0.0f;
        if (!ParseWholeFloat(text, &value)) {
            ZR_LOG_ERROR("not a valid number while reading skill tag\n");
            return false;
        }
        if (value < 0.0f || value > 1.0f) {
            ZR_LOG_ERROR("skill value out of range\n");
            return false;
        }
        set->m_afWeights[skill] = value;
        sum += value;
    }
    if (std::fabs(sum - 1.0f) > 0.01f) {
        ZR_LOG_ERROR("skills do not sum to one\n");
        return false;
    }
    for (f32& weight : set->m_afWeights)
        weight /= sum;
    return true;
}

bool ZrSimulationConfig::ReadKitPatterns(const ZrXmlNode* section)
{
    for (f32& fraction : m_afKitFractions)
        fraction = 1.0f;
    for (u32 c = section->GetChildCount(); c-- > 0;) {
        const ZrXmlNode* child = section->GetChild(c);
        if (!(child->GetName() == u"kit")) {
            ZR_LOG_ERROR("unexpected %s tag found\n", Narrow(child->GetName()).CStr());
            return false;
        }
        ZrString16 text;
        if (!child->GetAttribute(u"index", text)) {
            ZR_LOG_ERROR("kit tag misses index attribute\n");
            return false;
        }
        u32 index = 0;
        if (!ParseWholeIndex(text, &index)) {
            ZR_LOG_ERROR("Error parsing index attribute on tag kit\n");
            return false;
        }
        if (index >= KIT_PATTERN_COUNT) {
            ZR_LOG_ERROR("index attribute out of ranges on tag kit\n");
            return false;
        }
        if (!child->GetAttribute(u"fraction", text)) {
            ZR_LOG_ERROR("kit tag misses fraction attribute\n");
            return false;
        }
        f32 fraction = 0.0f;
        if (!ParseWholeFloat(text, &fraction)) {
            ZR_LOG_ERROR("Error parsing fraction_color_00 attribute on tag kit\n");
            return false;
        }
        if (fraction < 0.0f || fraction > 1.0f) {
            ZR_LOG_ERROR("fraction_color_00 attribute out of ranges on tag kit\n");
            return false;
        }
        m_afKitFractions[index] = fraction;
    }
    return true;
}

bool ZrSimulationConfig::ReadColors(const ZrXmlNode* section, const char16_t* element, ZrVec3* colors)
{
    const ZrString8 tag = Narrow(ZrString16(element));
    for (u32 i = 0; i < COLOR_COUNT; ++i)
        colors[i] = ZrVec3(1.0f, 1.0f, 1.0f);
    for (u32 c = section->GetChildCount(); c-- > 0;) {
        const ZrXmlNode* child = section->GetChild(c);
        if (!(child->GetName() == element)) {
            ZR_LOG_ERROR("unexpected %s tag found\n", Narrow(child->GetName()).CStr());
            return false;
        }
        ZrString16 text;
        if (!child->GetAttribute(u"index", text)) {
            ZR_LOG_ERROR("%s tag misses index attribute\n", tag.CStr());
            return false;
        }
        u32 index = 0;
        if (!ParseWholeIndex(text, &index)) {
            ZR_LOG_ERROR("Error parsing index attribute on tag %s\n", tag.CStr());
            return false;
        }
        if (index >= COLOR_COUNT) {
            ZR_LOG_ERROR("index attribute out of ranges on tag %s\n", tag.CStr());
            return false;
        }
        if (!child->GetAttribute(u"color", text)) {
            ZR_LOG_ERROR("%s tag misses color attribute\n", tag.CStr());
            return false;
        }
        ZrColor color;
        // The colour parser takes any number ("0,20,5025"); a channel must stay within 0..1.
        auto outside = [](f32 c) { return !(c >= 0.0f && c <= 1.0f); };
        if (!ZrParseColor16(text.CStr(), &color) || outside(color.m_fR) || outside(color.m_fG) || outside(color.m_fB)) {
            ZR_LOG_ERROR("Error parsing color attribute on tag %s\n", tag.CStr());
            return false;
        }
        colors[index] = ZrVec3(color.m_fR, color.m_fG, color.m_fB);
    }
    return true;
}
