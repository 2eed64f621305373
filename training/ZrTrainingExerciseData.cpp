// ZrTrainingExerciseData: the exercise data's instance, the training data file's reader and the lookups.
#include "training/ZrTrainingExerciseData.h"

#include "app/ZrGameClassIndex.h"
#include "career/managers/ZrInjuryManager.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <cmath>
#include <cstring>

// An exercise's body parts are matched against an injury's category bit for bit.
static_assert(u32(ZrTrainingExerciseData::INTERNAL) == ZrInjuryManager::CATEGORY_INTERNAL &&
              u32(ZrTrainingExerciseData::UPPER_BODY) == ZrInjuryManager::CATEGORY_UPPER_BODY &&
              u32(ZrTrainingExerciseData::FOOT) == ZrInjuryManager::CATEGORY_FOOT &&
              u32(ZrTrainingExerciseData::ARM) == ZrInjuryManager::CATEGORY_ARM &&
              u32(ZrTrainingExerciseData::HEAD) == ZrInjuryManager::CATEGORY_HEAD &&
              u32(ZrTrainingExerciseData::NECK) == ZrInjuryManager::CATEGORY_NECK &&
              u32(ZrTrainingExerciseData::HAND) == ZrInjuryManager::CATEGORY_HAND &&
              u32(ZrTrainingExerciseData::LEG) == ZrInjuryManager::CATEGORY_LEG);

namespace
{
ZrTrainingExerciseData* s_pExercises = nullptr;

using Data = ZrTrainingExerciseData;

struct NamedBit
{
    const char16_t* m_pName;
    u32 m_uBit;
};

// The cause names are the injuries' cause bits.
const NamedBit kCauses[] = {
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
const NamedBit kBodyParts[] = {
    {u"head", Data::HEAD}, {u"upper_body", Data::UPPER_BODY}, {u"arm", Data::ARM},   {u"leg", Data::LEG},
    {u"hand", Data::HAND}, {u"foot", Data::FOOT},             {u"neck", Data::NECK}, {u"internal", Data::INTERNAL},
};
// The search order of the skill names: the first contained name wins.
const NamedBit kSkills[] = {
    {u"strength", 0},      {u"speed", 1},       {u"stamina", 2},        {u"natural_fitness", 3},
    {u"aerial_ability", 4}, {u"physical", 16},   {u"free_kick", 5},      {u"dribbling", 6},
    {u"passing", 7},       {u"marking", 8},     {u"finishing", 9},      {u"handling", 10},
    {u"technical", 17},    {u"positioning", 11}, {u"creativity", 12},   {u"leadership", 13},
    {u"determination", 14}, {u"team_working", 15}, {u"tactical", 18},   {u"overall", 19},
};

u32 Length16(const char16_t* text)
{
    u32 length = 0;
    while (text[length])
        ++length;
    return length;
}

bool Contains16(const char16_t* text, u32 length, const char16_t* name)
{
    const u32 nameLength = Length16(name);
    if (nameLength > length)
        return false;
    for (u32 start = 0; start + nameLength <= length; ++start)
        if (std::memcmp(text + start, name, nameLength * sizeof(char16_t)) == 0)
            return true;
    return false;
}

template <u32 N> u32 CollectBits(const ZrStringBase16& text, const NamedBit (&names)[N])
{
    u32 bits = 0;
    for (const NamedBit& named : names)
        if (Contains16(text.CStr(), text.Length(), named.m_pName))
            bits |= named.m_uBit;
    return bits;
}

// A whole finite decimal number; anything else is refused.
bool ParseFloat(const ZrStringBase16& text, f32& out)
{
    const char16_t* cursor = text.CStr();
    float value = 0.0f;
    if (text.Length() == 0 || !ZrParseFloat16(&cursor, &value) || *cursor != 0 || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// A float attribute; missing or not a number: the default, the second with one line.
f32 ReadValue(const ZrXmlNode* node, const char* element)
{
    ZrString16 text;
    if (!node->GetAttribute(u"value", text))
        return -1.0f;
    f32 value = -1.0f;
    if (!ParseFloat(text, value)) {
        ZR_LOG_WARNING("ZrTrainingExerciseData: the value of <%s> is not a number\n", element);
        return -1.0f;
    }
    return value;
}

void ReadSkills(const ZrXmlNode* node, std::vector<ZrExerciseRound::SkillAmount>& out)
{
    for (u32 a = 0; a < node->GetAttributeCount(); ++a) {
        const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(a);
        f32 amount = 0.0f;
        if (!ParseFloat(attribute->m_strValue, amount)) {
            ZR_LOG_WARNING("ZrTrainingExerciseData: skill amount %s is not a number\n",
                           ZrNarrow(attribute->m_strName).CStr());
            continue;
        }
        if (out.size() >= Data::MAX_ENTRIES) {
            ZR_LOG_WARNING("ZrTrainingExerciseData: more than %u skills, the rest is cut\n", Data::MAX_ENTRIES);
            return;
        }
        out.push_back({Data::ParseSkillName(attribute->m_strName.CStr(), attribute->m_strName.Length()), amount});
    }
}

Data::Entry ReadRole(const ZrXmlNode* node)
{
    Data::Entry entry;
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = node->GetChild(i);
        const ZrString16& name = child->GetName();
        ZrString16 text;
        if (name == u"Skill_improvement") {
            ReadSkills(child, entry.m_kImprovements);
        } else if (name == u"Skill_decrease") {
            ReadSkills(child, entry.m_kDecreases);
        } else if (name == u"injury") {
            entry.m_fInjury = ReadValue(child, "injury");
        } else if (name == u"injury_causes") {
            entry.m_uInjuryCauses = child->GetAttribute(u"cause", text) ? u16(CollectBits(text, kCauses)) : 0;
        } else if (name == u"involved_body_part") {
            entry.m_uBodyParts = child->GetAttribute(u"body_part", text) ? u16(CollectBits(text, kBodyParts)) : 0;
        } else if (name == u"energy") {
            entry.m_fEnergy = ReadValue(child, "energy");
        } else if (name == u"location") {
            entry.m_bIndoor = child->GetAttribute(u"indoor", text) && text == u"true";
        } else if (name == u"valid_for_training") {
            entry.m_bValidForTraining = !child->GetAttribute(u"value", text) || text == u"true";
        }
    }
    return entry;
}

// The roles of one level into roles; false stops the load.
bool ReadLevel(const ZrXmlNode* node, std::map<u32, Data::Entry>& roles)
{
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == u"TrainingExerciseRole"))
            continue;
        ZrString16 name;
        if (!child->GetAttribute(u"Name", name)) {
            ZR_LOG_ERROR("ZrTrainingExerciseData: a <TrainingExerciseRole> has no Name\n");
            return false;
        }
        const u32 label = ZrLabel8(ZrNarrow(name)).m_uValue;
        if (roles.find(label) == roles.end() && roles.size() >= Data::MAX_ENTRIES) {
            ZR_LOG_WARNING("ZrTrainingExerciseData: more than %u roles in a level, the rest is cut\n",
                           Data::MAX_ENTRIES);
            return true;
        }
        // Read from the last: the element earlier in the file replaces, so it wins.
        roles[label] = ReadRole(child);
    }
    return true;
}

bool ReadExercise(const ZrXmlNode* node, Data::Exercise& exercise)
{
    ZrString16 name;
    ZrString16 type;
    const bool hasName = node->GetAttribute(u"Name", name);
    const bool hasType = node->GetAttribute(u"Type", type);
    if (!hasName && !hasType) {
        ZR_LOG_ERROR("ZrTrainingExerciseData: an <exercise> has neither Name nor Type\n");
        return false;
    }
    if (hasName)
        exercise.m_kName = ZrLabel8(ZrNarrow(name));
    if (hasType)
        exercise.m_uType = ZrTrainingExercisesDataTypes::ParseExerciseType(type);
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == u"Level")) {
            ZR_LOG_ERROR("%s", "invalid chindren tag for exercise!\n");
            return false;
        }
        ZrString16 level;
        if (!child->GetAttribute(u"Type", level)) {
            ZR_LOG_ERROR("ZrTrainingExerciseData: a <Level> has no Type\n");
            return false;
        }
        const u32 label = ZrLabel8(ZrNarrow(level)).m_uValue;
        if (exercise.m_kLevels.find(label) == exercise.m_kLevels.end() &&
            exercise.m_kLevels.size() >= Data::MAX_ENTRIES) {
            ZR_LOG_WARNING("ZrTrainingExerciseData: more than %u levels in an exercise, the rest is cut\n",
                           Data::MAX_ENTRIES);
            break;
        }
        std::map<u32, Data::Entry> roles;
        const bool read = ReadLevel(child, roles);
        exercise.m_kLevels[label] = std::move(roles);
        if (!read)
            return false;
    }
    return true;
}

const ZrLabel8 kLevelLabels[4] = {ZrLabel8("EXERCISE_LEVEL_LIGHT"), ZrLabel8("EXERCISE_LEVEL_MEDIUM"),
                                  ZrLabel8("EXERCISE_LEVEL_HARD"), ZrLabel8("EXERCISE_LEVEL_SUPER")};

ZrRttiEnumeratorType s_kBodyPartType("ZrTrainingExerciseData::InjuryBodyPart", 4, RTTI_MODULE_GAME,
                                     CLASS_INDEX_ZrTrainingExerciseData_InjuryBodyPart);

struct BodyPartConstant
{
    const char* m_pName;
    u32 m_uValue;
};
const BodyPartConstant BODY_PART_CONSTANTS[] = {
    {"NONE", ZrTrainingExerciseData::NONE},
    {"INTERNAL", ZrTrainingExerciseData::INTERNAL},
    {"UPPER_BODY", ZrTrainingExerciseData::UPPER_BODY},
    {"FOOT", ZrTrainingExerciseData::FOOT},
    {"ARM", ZrTrainingExerciseData::ARM},
    {"HEAD", ZrTrainingExerciseData::HEAD},
    {"NECK", ZrTrainingExerciseData::NECK},
    {"HAND", ZrTrainingExerciseData::HAND},
    {"LEG", ZrTrainingExerciseData::LEG},
};

void BuildExerciseData(ZrRttiGenericClass* type)
{
    for (const BodyPartConstant& c : BODY_PART_CONSTANTS)
        ZrRttiRegisterConstant(type, c.m_pName, &c.m_uValue, &s_kBodyPartType);
}
} // namespace

// The one instance is made and destroyed by CreateInstance and DestroyInstance only.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseData, "ZrTrainingExerciseData", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingExerciseData, ZR_RTTI_FLAGS_NEVER_CREATED, BuildExerciseData)

ZrTrainingExerciseData* ZrTrainingExerciseData::CreateInstance()
{
    if (s_pExercises)
        return nullptr;
    s_pExercises = new ZrTrainingExerciseData();
    return s_pExercises;
}

void ZrTrainingExerciseData::DestroyInstance()
{
    delete s_pExercises;
    s_pExercises = nullptr;
}

ZrTrainingExerciseData* ZrTrainingExerciseData::Instance()
{
    return s_pExercises;
}

ZrExerciseRound ZrTrainingExerciseData::Entry::ToRound() const
{
    ZrExerciseRound round;
    round.m_kImprovements = m_kImprovements;
    round.m_kDecreases = m_kDecreases;
    round.m_bUsesEnergy = HasEnergyCost();
    round.m_fEnergyCost = round.m_bUsesEnergy ? m_fEnergy : 0.0f;
    round.m_bCanInjure = AllowsInjuries();
    round.m_fInjuryFactor = round.m_bCanInjure ? m_fInjury : 0.0f;
    round.m_bIndoor = m_bIndoor;
    round.m_uInjuryCauses = m_uInjuryCauses;
    round.m_uInjuryBodyParts = m_uBodyParts;
    return round;
}

u32 ZrTrainingExerciseData::ParseSkillName(const char16_t* name, u32 length)
{
    for (const NamedBit& skill : kSkills)
        if (Contains16(name, length, skill.m_pName))
            return skill.m_uBit;
    return SKILL_NONE;
}

bool ZrTrainingExerciseData::EnsureLoaded()
{
    ZrTrainingExerciseData* data = Instance();
    if (!data)
        return false;
    return data->IsLoaded() || data->LoadExerciseData();
}

bool ZrTrainingExerciseData::LoadExerciseData()
{
    return LoadExerciseData(ZrPath(g_kTrainingDataPath));
}

bool ZrTrainingExerciseData::LoadExerciseData(const ZrPath& path)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        const char* error = documents ? ZrXmlDocManager::GetLastFormatError() : "no XML document manager";
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", ZrNarrow(path.ToString16()).CStr(),
                     error && *error ? error : "the document could not be read");
        ZR_LOG_ERROR("%s", "ZrTrainingExerciseData::LoadExerciseData(), xml file not found!\n");
        return false;
    }
    return LoadExerciseRoot(root.Get());
}

bool ZrTrainingExerciseData::LoadExerciseRoot(const ZrXmlNode* root)
{
    bool result = root != nullptr;
    if (root && !(root->GetName() == u"config")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config />\n", ZrNarrow(root->GetName()).CStr());
        result = false;
    }
    for (u32 i = result ? root->GetChildCount() : 0; i-- > 0;) {
        const ZrXmlNode* node = root->GetChild(i);
        if (!(node->GetName() == u"exercise"))
            continue;
        if (m_kExercises.size() >= MAX_ENTRIES) {
            ZR_LOG_WARNING("ZrTrainingExerciseData: more than %u exercises, the rest is cut\n", MAX_ENTRIES);
            break;
        }
        Exercise exercise;
        if (!ReadExercise(node, exercise)) {
            result = false;
            break;
        }
        m_kExercises.push_back(std::move(exercise));
    }
    if (!result)
        ZR_LOG_ERROR("%s", "ZrTrainingExerciseData::LoadExerciseData(), xml file not found!\n");
    return result;
}

const ZrTrainingExerciseData::Entry* ZrTrainingExerciseData::FindInExercise(const Exercise& exercise, ZrLabel8 role,
                                                                            u32 level)
{
    const u32 levelLabel = level < 4 ? kLevelLabels[level].m_uValue : 0;
    auto roles = exercise.m_kLevels.find(levelLabel);
    if (roles == exercise.m_kLevels.end())
        roles = exercise.m_kLevels.find(0);
    if (roles == exercise.m_kLevels.end())
        return nullptr;
    auto entry = roles->second.find(role.m_uValue);
    if (entry != roles->second.end())
        return &entry->second;
    if (role.m_uValue != 0) {
        entry = roles->second.find(0);
        return entry != roles->second.end() ? &entry->second : nullptr;
    }
    return roles->second.empty() ? nullptr : &roles->second.begin()->second;
}

const ZrTrainingExerciseData::Entry* ZrTrainingExerciseData::FindEntry(ZrLabel8 name, ZrLabel8 role, u32 level) const
{
    for (const Exercise& exercise : m_kExercises)
        if (exercise.m_kName == name)
            return FindInExercise(exercise, role, level);
    return nullptr;
}

const ZrTrainingExerciseData::Entry* ZrTrainingExerciseData::FindEntryByType(u32 type, u32 level) const
{
    for (const Exercise& exercise : m_kExercises)
        if (exercise.m_uType == type)
            return FindInExercise(exercise, ZrLabel8(), level);
    return nullptr;
}

bool ZrTrainingExerciseData::HasEnergyCost(u32 type, u32 level) const
{
    const Entry* entry = FindEntryByType(type, level);
    return entry && entry->HasEnergyCost();
}

u8 ZrTrainingExerciseData::GetIntensity(u32 level, u32 type) const
{
    const Entry* entry = FindEntryByType(type, level);
    return entry && !entry->m_kImprovements.empty() ? 1 : 0;
}

bool ZrTrainingExerciseData::ImprovesSkill(u32 type, u32 skill) const
{
    return NamedExerciseImprovesSkill(ZrLabel8(), type, skill);
}

bool ZrTrainingExerciseData::NamedExerciseImprovesSkill(ZrLabel8 name, u32 type, u32 skill) const
{
    for (const Exercise& exercise : m_kExercises) {
        if (exercise.m_uType != type || (!name.IsEmpty() && exercise.m_kName != name))
            continue;
        for (const auto& level : exercise.m_kLevels)
            for (const auto& role : level.second)
                for (const ZrExerciseRound::SkillAmount& amount : role.second.m_kImprovements)
                    if (amount.m_uCode == skill || amount.m_uCode == SKILL_OVERALL)
                        return true;
    }
    return false;
}

void ZrTrainingExerciseData::GetPhysicalSkills(std::vector<u32>& out)
{
    for (u32 skill = 0; skill <= 4; ++skill)
        out.push_back(skill);
}

void ZrTrainingExerciseData::GetTechnicalSkills(std::vector<u32>& out)
{
    for (u32 skill = 5; skill <= 10; ++skill)
        out.push_back(skill);
}

void ZrTrainingExerciseData::GetTacticalSkills(std::vector<u32>& out)
{
    for (u32 skill = 11; skill <= 15; ++skill)
        out.push_back(skill);
}
