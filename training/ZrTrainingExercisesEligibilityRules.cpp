// ZrTrainingExercisesEligibilityRules: the rule queries and the eligibility file's reader.
#include "training/ZrTrainingExercisesEligibilityRules.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "core/ZrXmlNode.h"
#include "data/ZrPlayerData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <algorithm>

namespace
{
using Rules = ZrTrainingExercisesEligibilityRules;

void BuildRules(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<Rules, &Rules::CalculateMinNumPersons>(type, "CalculateMinNumPersons");
    ZrRttiRegisterMethod<Rules, &Rules::CalculateMaxNumPersons>(type, "CalculateMaxNumPersons");
}

bool Contains(const std::vector<u32>& list, u32 value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Appends unless the list is full; one line names the list that was cut.
bool AppendBounded(std::vector<u32>& list, u32 value, const char* what)
{
    if (list.size() >= Rules::MAX_ENTRIES) {
        ZR_LOG_WARNING("ZrTrainingExercisesEligibilityRules: more than %u %s, the rest is cut\n", Rules::MAX_ENTRIES,
                       what);
        return false;
    }
    list.push_back(value);
    return true;
}

// Reads the eligibility file's elements into the rules; the loader's generic elements (includes, definitions) keep
// working.
class EligibilityLoader : public ZrXmlDefinitionsLoader
{
public:
    explicit EligibilityLoader(Rules& rules) : m_rRules(rules) {}

    bool ParseNode(ZrXmlNode* node) override
    {
        bool own = true;
        if (node->GetName() == u"InjuryEligibility")
            own = ParseInjuryEligibility(node);
        else if (node->GetName() == u"TrainingExercise")
            own = ParseTrainingExercise(node);
        const bool generic = ZrXmlDefinitionsLoader::ParseNode(node);
        return generic && own;
    }

private:
    // A whole decimal number no larger than maximum; a text that is not one fails the attribute with one line.
    bool ReadUnsigned(const ZrXmlNode* node, const char16_t* name, u32 maximum, u32& out, u32 requirement)
    {
        ZrString16 text;
        if (!ReadAttribute(node, ZrConstString16(name), text, requirement))
            return false;
        const char16_t* cursor = text.CStr();
        u64 magnitude = 0;
        bool negative = false;
        if (text.Length() == 0 || !ZrParseInteger16(&cursor, &magnitude, &negative, 10) || negative || *cursor != 0 ||
            magnitude > maximum) {
            ZR_LOG_WARNING("Attribute %s of %s is not a number from 0 to %u\n", ZrNarrow(ZrConstString16(name)).CStr(),
                           DescribeNode(node).CStr(), maximum);
            return false;
        }
        out = u32(magnitude);
        return true;
    }

    // A required Type attribute, parsed by parse; false (logged by the loader) when missing.
    template <typename Parse> bool ReadType(const ZrXmlNode* node, Parse parse, u32& out)
    {
        ZrString16 text;
        if (!ReadAttribute(node, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED))
            return false;
        out = parse(text);
        return true;
    }

    bool ParseInjuryEligibility(const ZrXmlNode* node)
    {
        u32 involved = 0;
        if (!ReadUnsigned(node, u"IsInjuredBodyPartInvolved", 0xFFFFFFFFu, involved, ATTRIBUTE_REQUIRED))
            return false;
        bool result = true;
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (!(child->GetName() == u"Level")) {
                ZR_LOG_WARNING("Only expecting a <Level> node.\n");
                result = false;
                continue;
            }
            u32 level = 0;
            if (!ReadType(child, ZrTrainingExercisesDataTypes::ParseExerciseLevel, level))
                result = false;
            else if (!m_rRules.AddInjuredLevel(involved != 0, level))
                return false;
        }
        return result;
    }

    bool ParseTrainingExercise(const ZrXmlNode* node)
    {
        u32 type = 0;
        if (!ReadType(node, ZrTrainingExercisesDataTypes::ParseExerciseType, type))
            return false;
        bool result = true;
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (!(child->GetName() == u"TrainingExerciseRole")) {
                ZR_LOG_WARNING("Only expecting a <TrainingExerciseRole> node.\n");
                result = false;
                continue;
            }
            result = ParseRole(child, type) && result;
        }
        return result;
    }

    bool ParseRole(const ZrXmlNode* node, u32 type)
    {
        ZrString8 name;
        if (!ReadStringAttribute(node, ZrConstString16(u"Name"), name, ATTRIBUTE_REQUIRED))
            return false;
        Rules::EligibilityRules entry;
        bool result = true;
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (child->GetName() == u"Level") {
                u32 level = 0;
                if (!ReadType(child, ZrTrainingExercisesDataTypes::ParseExerciseLevel, level) ||
                    !AppendBounded(entry.m_kLevels, level, "levels"))
                    result = false;
            } else if (child->GetName() == u"Player") {
                result = ParsePlayer(child, entry) && result;
            } else {
                ZR_LOG_WARNING("Only expecting a <Level> or <Player> node.\n");
                result = false;
            }
        }
        // Kept also when a child failed, as read so far.
        return m_rRules.AddRule(type, ZrLabel8(name), entry) && result;
    }

    bool ParsePlayer(const ZrXmlNode* node, Rules::EligibilityRules& entry)
    {
        u32 minimum = 0;
        u32 maximum = 0;
        const bool hasMinimum = ReadUnsigned(node, u"MinNum", 255, minimum, ATTRIBUTE_REQUIRED);
        const bool hasMaximum = ReadUnsigned(node, u"MaxNum", 255, maximum, ATTRIBUTE_REQUIRED);
        entry.m_uMinPersons = u8(minimum);
        entry.m_uMaxPersons = u8(maximum);
        bool result = hasMinimum && hasMaximum;
        ReadFloatAttribute(node, ZrConstString16(u"MinEnergyNeeded"), entry.m_fMinEnergy, ATTRIBUTE_OPTIONAL);
        ReadBoolAttribute(node, ZrConstString16(u"IsInjuryRequired"), entry.m_bInjuryRequired, ATTRIBUTE_OPTIONAL);
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            u32 value = 0;
            if (child->GetName() == u"PlayerRole") {
                if (!ReadType(child, ZrTrainingExercisesDataTypes::ParsePlayerLine, value) ||
                    !AppendBounded(entry.m_kPlayerLines, value, "player lines"))
                    result = false;
            } else if (child->GetName() == u"BodyPart") {
                if (ReadType(child, ZrTrainingExercisesDataTypes::ParseBodyPart, value))
                    entry.m_uBodyParts |= value;
                else
                    result = false;
            } else {
                ZR_LOG_WARNING("Only expecting a <Role> or <BodyPartInvolved> node.\n");
                result = false;
            }
        }
        return result;
    }

    Rules& m_rRules;
};
} // namespace

// Both are made by the exercise manager and the reader; scripts only query them.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExercisesEligibilityRules, "ZrTrainingExercisesEligibilityRules",
                             ZrRttiVirtualObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExercisesEligibilityRules,
                             ZR_RTTI_FLAGS_NEVER_CREATED, BuildRules)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExercisesEligibilityRules::EligibilityRules,
                             "ZrTrainingExercisesEligibilityRules::EligibilityRules", ZrRttiVirtualObject,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExercisesEligibilityRules_EligibilityRules,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

bool ZrTrainingExercisesEligibilityRules::EligibilityRules::AppliesAtLevel(u32 level) const
{
    return m_kLevels.empty() || Contains(m_kLevels, level);
}

template <typename F> void ZrTrainingExercisesEligibilityRules::ForEachEntry(u32 type, ZrLabel8 role, F&& visit) const
{
    const auto byType = m_kRules.find(type);
    if (byType == m_kRules.end())
        return;
    const auto range = byType->second.equal_range(role.m_uValue);
    for (auto it = range.first; it != range.second; ++it)
        if (!visit(it->second))
            return;
}

u32 ZrTrainingExercisesEligibilityRules::CalculateMinNumPersons(u32 type, u32 level, ZrLabel8 role) const
{
    u32 sum = 0;
    ForEachEntry(type, role, [&](const EligibilityRules& entry) {
        if (entry.AppliesAtLevel(level))
            sum += entry.m_uMinPersons;
        return true;
    });
    return sum;
}

u32 ZrTrainingExercisesEligibilityRules::CalculateMaxNumPersons(u32 type, u32 level, ZrLabel8 role) const
{
    u32 sum = 0;
    ForEachEntry(type, role, [&](const EligibilityRules& entry) {
        if (entry.AppliesAtLevel(level))
            sum += entry.m_uMaxPersons;
        return true;
    });
    return sum;
}

const ZrTrainingExercisesEligibilityRules::EligibilityRules*
ZrTrainingExercisesEligibilityRules::FindRulesForPlayer(u32 type, u32 level, ZrLabel8 role,
                                                        const u32 (&roleSlots)[4]) const
{
    const EligibilityRules* found = nullptr;
    ForEachEntry(type, role, [&](const EligibilityRules& entry) {
        if (!entry.AppliesAtLevel(level))
            return true;
        for (u32 slot : roleSlots) {
            // A line above 3 in the file never matches: a slot's line is always 0 to 3.
            if (slot != 0 && Contains(entry.m_kPlayerLines, slot & 3u)) {
                found = &entry;
                return false;
            }
        }
        return true;
    });
    return found;
}

const ZrTrainingExercisesEligibilityRules::EligibilityRules*
ZrTrainingExercisesEligibilityRules::FindRulesForPlayer(u32 type, u32 level, ZrLabel8 role,
                                                        const ZrPlayerData& player) const
{
    const u32 slots[4] = {player.GetRole(0), player.GetRole(1), player.GetRole(2), player.GetRole(3)};
    return FindRulesForPlayer(type, level, role, slots);
}

bool ZrTrainingExercisesEligibilityRules::IsLevelAllowedForInjured(bool involved, u32 level) const
{
    return Contains(GetInjuredLevels(involved), level);
}

bool ZrTrainingExercisesEligibilityRules::AddRule(u32 type, ZrLabel8 role, const EligibilityRules& rule)
{
    std::multimap<u32, EligibilityRules>& byRole = m_kRules[type];
    if (byRole.count(role.m_uValue) >= MAX_ENTRIES) {
        ZR_LOG_WARNING("ZrTrainingExercisesEligibilityRules: more than %u entries for one role, the rest is cut\n",
                       MAX_ENTRIES);
        return false;
    }
    byRole.emplace_hint(byRole.upper_bound(role.m_uValue), role.m_uValue, rule);
    return true;
}

bool ZrTrainingExercisesEligibilityRules::AddInjuredLevel(bool involved, u32 level)
{
    return AppendBounded(m_kInjuredLevels[involved ? 0 : 1], level, "injured levels");
}

void ZrTrainingExercisesEligibilityRules::SetInjuredLevels(bool involved, const std::vector<u32>& levels)
{
    m_kInjuredLevels[involved ? 0 : 1] = levels;
}

u32 ZrTrainingExercisesEligibilityRules::GetRuleCount(u32 type, ZrLabel8 role) const
{
    const auto byType = m_kRules.find(type);
    return byType == m_kRules.end() ? 0 : u32(byType->second.count(role.m_uValue));
}

void ZrTrainingExercisesEligibilityRules::Clear()
{
    m_kRules.clear();
    m_kInjuredLevels[0].clear();
    m_kInjuredLevels[1].clear();
}

bool ZrTrainingExercisesEligibilityRules::LoadEligibilityRules(const ZrPath& path)
{
    EligibilityLoader loader(*this);
    return loader.LoadFile(path);
}
