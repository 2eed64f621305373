// ZrSkillModifierTable: the skill-modifier file's configuration and descriptors, read once, and the five response
// functions. An element that lacks a required number fails; the table keeps what it read before.
#include "match/ZrSkillModifierTable.h"

#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchNames.h"

#include <cfloat>

namespace
{
ZrSkillModifierTable* s_pInstance = nullptr;

const char16_t* const SKILL_NAMES[ZrSkillModifierTable::SKILL_COUNT] = {
    u"Strength", u"Speed",     u"Stamina",     u"NaturalFitness", u"AerialAbility", u"FreeKicks",
    u"Dribbling", u"Passing",  u"Marking",     u"Finishing",      u"Handling",      u"Positioning",
    u"Creativity", u"Leadership", u"Determination", u"TeamWork"};
const char16_t* const INFLUENCE_NAMES[ZrSkillModifierTable::INFLUENCE_COUNT] = {
    u"Energy", u"Mood", u"Alcohol", u"Ego", u"Food", u"Gambling", u"Party", u"Sex"};
const char16_t* const STEP_NAMES[ZrSkillModifierTable::STEP_COUNT] = {u"Step0", u"Step1", u"Step2", u"Step3", u"Step4",
                                                                      u"Step5", u"Step6", u"Step7", u"Step8"};
const char16_t* const EXTENDED_NAMES[ZrSkillModifierTable::EXTENDED_COUNT] = {u"X0", u"X1", u"X2", u"X3", u"X4",
                                                                              u"X5", u"X6", u"X7", u"X8", u"X9"};

bool Is(const ZrString16& a, const char16_t* b)
{
    return a == b;
}
} // namespace

ZrSkillModifierTable* ZrSkillModifierTable::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new ZrSkillModifierTable();
    return s_pInstance;
}

void ZrSkillModifierTable::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrSkillModifierTable* ZrSkillModifierTable::Instance()
{
    return s_pInstance;
}

u32 ZrSkillModifierTable::FindSkill(const ZrString16& name)
{
    for (u32 i = 0; i < SKILL_COUNT; ++i)
        if (Is(name, SKILL_NAMES[i]))
            return i;
    return NONE_INDEX;
}

u32 ZrSkillModifierTable::FindInfluence(const ZrString16& name)
{
    for (u32 i = 0; i < INFLUENCE_COUNT; ++i)
        if (Is(name, INFLUENCE_NAMES[i]))
            return i;
    return NONE_INDEX;
}

ZrSkillModifierTable::Inputs ZrSkillModifierTable::MakeInputs(f32 energy, bool hasData, f32 mood, const f32 vices[6])
{
    Inputs inputs;
    inputs.m_afValues[INFLUENCE_ENERGY] = energy / 100.0f;
    if (!hasData)
        return inputs;
    inputs.m_afValues[INFLUENCE_MOOD] = mood;
    for (u32 i = 0; i < 6; ++i)
        inputs.m_afValues[INFLUENCE_ALCOHOL + i] = (vices[i] + 100.0f) / 200.0f;
    return inputs;
}

bool ZrSkillModifierTable::LoadSkillsModifiers()
{
    return LoadSkillsModifiers(ZrPath(g_kGameSkillsModifiersPath));
}

bool ZrSkillModifierTable::LoadSkillsModifiers(const ZrPath& path)
{
    if (m_bLoaded)
        return true;
    // Set first: whatever the outcome, the file is never read again.
    m_bLoaded = true;
    const bool loaded = LoadFile(path);
    ReportUndefined();
    return loaded;
}

void ZrSkillModifierTable::ReportUndefined() const
{
    // An undefined pair gives its skill the multiplier 0: each is named, one line per skill, so that an incomplete
    // file is seen at once.
    for (u32 skill = 0; skill < SKILL_COUNT; ++skill) {
        ZrString8 missing;
        for (u32 influence = 0; influence < INFLUENCE_COUNT; ++influence) {
            if (m_aakDescriptors[skill][influence].m_bDefined)
                continue;
            if (missing.Length() > 0)
                missing.Append(", ");
            missing.Append(ZrNarrow(ZrConstString16(INFLUENCE_NAMES[influence])).CStr());
        }
        if (missing.Length() > 0)
            ZR_LOG_WARNING("Skills modifiers: %s has no function for %s; its multiplier is 0\n",
                           ZrNarrow(ZrConstString16(SKILL_NAMES[skill])).CStr(), missing.CStr());
    }
}

u32 ZrSkillModifierTable::GetUndefinedCount() const
{
    u32 count = 0;
    for (const auto& skill : m_aakDescriptors)
        for (const Descriptor& descriptor : skill)
            count += descriptor.m_bDefined ? 0u : 1u;
    return count;
}

const ZrSkillModifierTable::Descriptor& ZrSkillModifierTable::GetDescriptor(u32 skill, u32 influence) const
{
    static const Descriptor s_kNone;
    return skill < SKILL_COUNT && influence < INFLUENCE_COUNT ? m_aakDescriptors[skill][influence] : s_kNone;
}

bool ZrSkillModifierTable::GetThresholds(f32* first, f32* second) const
{
    if (!m_bLoaded)
        return false;
    *first = m_afThresholds[0];
    *second = m_afThresholds[1];
    return true;
}

bool ZrSkillModifierTable::ParseNode(ZrXmlNode* node)
{
    const ZrString16& name = node->GetName();
    if (name == ZrSkillsModifiersNames::g_kText16Configuration)
        return ParseConfiguration(node);
    const u32 skill = FindSkill(name);
    if (skill != NONE_INDEX)
        return ParseSkill(node, skill);
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

namespace
{
// A required number; the loader reports a missing one.
bool ReadNumber(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, const char16_t* name, f32* out)
{
    return loader.ReadFloatAttribute(node, ZrConstString16(name), *out, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED);
}
} // namespace

bool ZrSkillModifierTable::ParseConfiguration(const ZrXmlNode* node)
{
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        const ZrString16& name = child->GetName();
        bool ok = true;
        if (name == ZrSkillsModifiersNames::g_kText16Threshold) {
            ok = ReadNumber(*this, child, u"X0", &m_afThresholds[0]) && ReadNumber(*this, child, u"X1", &m_afThresholds[1]);
        } else if (name == ZrSkillsModifiersNames::g_kText16ThresholdExtended) {
            f32 values[EXTENDED_COUNT] = {};
            for (u32 k = 0; k < EXTENDED_COUNT && ok; ++k)
                ok = ReadNumber(*this, child, EXTENDED_NAMES[k], &values[k]);
            // The steps lie between consecutive thresholds: they must increase.
            for (u32 k = 1; k < EXTENDED_COUNT && ok; ++k) {
                if (!(values[k] > values[k - 1])) {
                    ZR_LOG_ERROR("Skills modifiers: the extended thresholds of %s do not increase\n",
                                 DescribeNode(child).CStr());
                    ok = false;
                }
            }
            if (ok)
                for (u32 k = 0; k < EXTENDED_COUNT; ++k)
                    m_afExtended[k] = values[k];
        } else if (name == ZrSkillsModifiersNames::g_kText16SweetSpot) {
            ok = ReadNumber(*this, child, u"X", &m_fSweetSpot) && ReadNumber(*this, child, u"Delta", &m_fSweetSpotDelta);
        } else if (name == ZrSkillsModifiersNames::g_kText16CpuHomeAwayModifier) {
            ok = ReadNumber(*this, child, u"Home", &m_fHome) && ReadNumber(*this, child, u"Away", &m_fAway);
        }
        if (!ok)
            return false;
    }
    return true;
}

bool ZrSkillModifierTable::ParseSkill(const ZrXmlNode* node, u32 skill)
{
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        const u32 influence = FindInfluence(child->GetName());
        if (influence == NONE_INDEX)
            continue;
        if (!ParseDescriptor(child, &m_aakDescriptors[skill][influence]))
            return false;
    }
    return true;
}

bool ZrSkillModifierTable::ParseDescriptor(const ZrXmlNode* node, Descriptor* out)
{
    ZrString16 function;
    if (!ReadAttribute(node, ZrSkillsModifiersNames::g_kText16Function, function, ATTRIBUTE_REQUIRED))
        return false;
    Descriptor d;
    d.m_bDefined = true;
    bool ok = true;
    if (function == ZrSkillsModifiersNames::g_kText16FunctionThreshold) {
        d.m_uFunction = FUNCTION_THRESHOLD;
        ok = ReadNumber(*this, node, u"Step0", &d.m_fA) && ReadNumber(*this, node, u"Step1", &d.m_fB) &&
             ReadNumber(*this, node, u"Step2", &d.m_fC);
    } else if (function == ZrSkillsModifiersNames::g_kText16FunctionThresholdExtended) {
        d.m_uFunction = FUNCTION_THRESHOLD_EXTENDED;
        for (u32 k = 0; k < STEP_COUNT && ok; ++k)
            ok = ReadNumber(*this, node, STEP_NAMES[k], &d.m_afSteps[k]);
    } else if (function == ZrSkillsModifiersNames::g_kText16FunctionSweetSpot) {
        d.m_uFunction = FUNCTION_SWEET_SPOT;
        ok = ReadNumber(*this, node, u"RightMultiplier", &d.m_fA) &&
             ReadNumber(*this, node, u"LeftMultiplier", &d.m_fB);
        d.m_fC = -FLT_MAX;
    } else if (function == ZrSkillsModifiersNames::g_kText16FunctionSweetSpot2) {
        d.m_uFunction = FUNCTION_SWEET_SPOT_2;
        ok = ReadNumber(*this, node, u"RightMultiplier", &d.m_fA) &&
             ReadNumber(*this, node, u"LeftMultiplier", &d.m_fB);
        ZrString16 text;
        if (ok && ReadAttribute(node, ZrSkillsModifiersNames::g_kText16FunctionSweetSpotValue, text,
                                ATTRIBUTE_OPTIONAL))
            ok = ReadNumber(*this, node, u"SweetSpotValue", &d.m_fC);
    } else if (function == ZrSkillsModifiersNames::g_kText16FunctionLinear) {
        d.m_uFunction = FUNCTION_LINEAR;
        ok = ReadNumber(*this, node, u"Delta", &d.m_fA);
        d.m_fB = -FLT_MAX;
        d.m_fC = -FLT_MAX;
    } else {
        // Another function name is passed over: the pair stays as it was.
        return true;
    }
    if (ok)
        *out = d;
    return ok;
}

f32 ZrSkillModifierTable::Evaluate(const Descriptor& d, f32 v) const
{
    const f32 lo = m_fSweetSpot - m_fSweetSpotDelta;
    const f32 hi = m_fSweetSpot + m_fSweetSpotDelta;
    switch (d.m_uFunction) {
    case FUNCTION_THRESHOLD:
        if (v < m_afThresholds[0])
            return d.m_fA;
        return v < m_afThresholds[1] ? d.m_fB : d.m_fC;
    case FUNCTION_THRESHOLD_EXTENDED: {
        u32 n = 0;
        while (n < EXTENDED_COUNT && m_afExtended[n] < v)
            ++n;
        // At or below the first threshold the first step, above the last one the last step.
        if (n == 0)
            return d.m_afSteps[0];
        return d.m_afSteps[n - 1 < STEP_COUNT ? n - 1 : STEP_COUNT - 1];
    }
    case FUNCTION_SWEET_SPOT:
        if (v < lo)
            return 1.0f + d.m_fB * (v / lo);
        if (v <= hi)
            return 1.0f + d.m_fB;
        return 1.0f + d.m_fA * (v - hi) / (1.0f - hi);
    case FUNCTION_SWEET_SPOT_2:
        if (v < lo)
            return 1.0f + d.m_fB * (1.0f - v / lo);
        if (v <= hi)
            return 1.0f + d.m_fC;
        return 1.0f + d.m_fA * (v - hi) / (1.0f - hi);
    case FUNCTION_LINEAR:
        return 1.0f + d.m_fA * v;
    default:
        return 1.0f;
    }
}

f32 ZrSkillModifierTable::GetSkillModifier(const Inputs& inputs, u32 skill) const
{
    if (skill >= SKILL_COUNT)
        return 1.0f;
    f32 m = 1.0f;
    for (u32 k = 0; k < INFLUENCE_COUNT; ++k)
        m *= Evaluate(m_aakDescriptors[skill][k], inputs.m_afValues[k]);
    return m;
}
