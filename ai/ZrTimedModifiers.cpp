// ZrTimedModifiers: description reading, the modifier kinds and their formulas, collections and the library.
//
// Index: 1. XML readers  2. modifiers  3. collections  4. library  5. reflection
#include "ai/ZrTimedModifiers.h"

#include "ai/ZrGomap.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiProcess.h"

#include <algorithm>
#include <cmath>
#include <string>

//-----------------------------------------------------------------------------
// 1. XML readers
//-----------------------------------------------------------------------------

namespace
{
bool ReadLabel(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, const char16_t* name, ZrLabel8& out,
               u32 requirement = ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL)
{
    return loader.ReadLabelAttribute(node, ZrConstString16(name), out, requirement);
}

bool ReadFloat(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, const char16_t* name, f32& out,
               u32 requirement = ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL)
{
    return loader.ReadFloatAttribute(node, ZrConstString16(name), out, requirement);
}

// Reads a required factor; a missing one keeps its value (the loader logs it).
void ReadFactors(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, f32* parameters, u32 count)
{
    static const char16_t* const NAMES[] = {u"StartFactor", u"EndFactor", u"CurveK", u"Center"};
    for (u32 i = 0; i < count; ++i)
        ReadFloat(loader, node, NAMES[i], parameters[i], ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED);
}
} // namespace

bool ZrReadTimedModifierTime(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, const char16_t* base, f32& value)
{
    static const struct
    {
        const char16_t* m_pSuffix;
        f64 m_dScale;
    } UNITS[] = {{u"", 1.0}, {u"Seconds", 1.0}, {u"Minutes", 60.0}, {u"Hours", 3600.0}, {u"Days", 86400.0}};
    for (const auto& unit : UNITS) {
        const std::u16string name = std::u16string(base) + unit.m_pSuffix;
        f32 read = 0.0f;
        if (ReadFloat(loader, node, name.c_str(), read)) {
            value = static_cast<f32>(static_cast<f64>(read) * unit.m_dScale);
            return true;
        }
    }
    return false;
}

bool ZrReadTimedModifierDurationRange(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, f32& minimum,
                                      f32& maximum)
{
    bool gotMinimum = false;
    bool gotMaximum = false;
    for (const char16_t* base : {u"Time", u"Duration", u"Min"})
        gotMinimum |= ZrReadTimedModifierTime(loader, node, base, minimum);
    for (const char16_t* base : {u"Time", u"Duration", u"Max"})
        gotMaximum |= ZrReadTimedModifierTime(loader, node, base, maximum);
    return gotMinimum && gotMaximum;
}

void ZrTimedModifierDescription::AddGroup(ZrLabel8 group)
{
    if (std::find(m_kGroups.begin(), m_kGroups.end(), group) == m_kGroups.end())
        m_kGroups.push_back(group);
}

bool ZrTimedModifierDescription::Parse(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node,
                                       ZrTimedModifierDescription& description)
{
    ZrLabel8 use;
    if (ReadLabel(loader, node, u"Use", use)) {
        const ZrTimedModifierDescription* found = ZrTimedModifiersLibrary::Instance().Find(use);
        if (!found)
            return false;
        description = *found;
        return true;
    }
    ZrLabel8 templateName;
    if (ReadLabel(loader, node, u"Template", templateName)) {
        if (const ZrTimedModifierDescription* found = ZrTimedModifiersLibrary::Instance().Find(templateName))
            description = *found;
    }
    ReadLabel(loader, node, u"Name", description.m_kName);
    ReadLabel(loader, node, u"Target", description.m_kTarget);
    ZrReadTimedModifierDurationRange(loader, node, description.m_fMinDuration, description.m_fMaxDuration);
    ZrReadTimedModifierTime(loader, node, u"StartTime", description.m_fStartTime);

    bool result = true;
    ZrString16 text;
    if (loader.ReadAttribute(node, ZrConstString16(u"StartTimeMode"), text, ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL)) {
        if (text == ZrConstString16(u"Relative"))
            description.m_eStartTimeMode = START_RELATIVE;
        else if (text == ZrConstString16(u"Continue"))
            description.m_eStartTimeMode = START_CONTINUE;
        else if (text == ZrConstString16(u"Absolute"))
            description.m_eStartTimeMode = START_ABSOLUTE;
        else {
            ZR_LOG_ERROR("Invalid Start Time Mode (%s)\n", ZrNarrow(text).CStr());
            result = false;
        }
    }
    if (loader.ReadAttribute(node, ZrConstString16(u"ExpireMode"), text, ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL)) {
        if (text == ZrConstString16(u"Continuous"))
            description.m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION;
        else if (text == ZrConstString16(u"Single"))
            description.m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE;
        else if (text == ZrConstString16(u"Infinite"))
            description.m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE;
        else {
            ZR_LOG_ERROR("Invalid Usage Time (%s)\n", ZrNarrow(text).CStr());
            result = false;
        }
    }
    const u32 requirement = description.m_eFunction == FUNCTION_NONE ? ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED
                                                                      : ZrXmlDefinitionsLoader::ATTRIBUTE_OPTIONAL;
    if (loader.ReadAttribute(node, ZrConstString16(u"Function"), text, requirement)) {
        f32* p = description.m_afParameters;
        if (text == ZrConstString16(u"MulAdd")) {
            description.m_eFunction = FUNCTION_MULADD;
            p[0] = 1.0f;
            p[1] = 0.0f;
            ReadFloat(loader, node, u"Mul", p[0]);
            ReadFloat(loader, node, u"Add", p[1]);
        } else if (text == ZrConstString16(u"LinearMul")) {
            description.m_eFunction = FUNCTION_LINEARMUL;
            ReadFactors(loader, node, p, 2);
        } else if (text == ZrConstString16(u"PowerCurve")) {
            description.m_eFunction = FUNCTION_POWERCURVE;
            ReadFactors(loader, node, p, 3);
        } else if (text == ZrConstString16(u"AsynCurve")) {
            description.m_eFunction = FUNCTION_ASYNCURVE;
            ReadFactors(loader, node, p, 3);
        } else if (text == ZrConstString16(u"DoubleAsynCurve")) {
            description.m_eFunction = FUNCTION_DOUBLEASYNCURVE;
            ReadFactors(loader, node, p, 4);
        } else {
            description.m_eFunction = FUNCTION_NONE;
        }
    }
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        ZrLabel8 group;
        if (child->GetName() == ZrConstString16(u"Group") &&
            ReadLabel(loader, child, u"Name", group, ZrXmlDefinitionsLoader::ATTRIBUTE_REQUIRED))
            description.AddGroup(group);
    }
    return result;
}

bool ZrTimedModifierRemoval::Parse(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node,
                                   ZrTimedModifierRemoval& removal)
{
    const bool named = ReadLabel(loader, node, u"Name", removal.m_kName);
    const bool grouped = ReadLabel(loader, node, u"Group", removal.m_kGroup);
    ReadLabel(loader, node, u"Target", removal.m_kTarget);
    return named != grouped;
}

//-----------------------------------------------------------------------------
// 2. Modifiers
//-----------------------------------------------------------------------------

namespace
{
// The progress from the start (0) to the end (1); held at 1 after the end, not clamped before the start. A
// modifier without length is at its end at once: no division by zero.
f32 Progress(const ZrTimedModifier& modifier, f32 time)
{
    const f32 length = modifier.m_fEndTime - modifier.m_fStartTime;
    if (length == 0.0f)
        return 1.0f;
    const f32 elapsed = std::min(time, modifier.m_fEndTime) - modifier.m_fStartTime;
    return elapsed / length;
}

f32 Factor(f32 value, f32 start, f32 end, f32 g)
{
    const f32 factor = start + (end - start) * g;
    return value * factor;
}

// Park-Miller step of a state taken from the gameplay generator.
f32 DrawDurationFraction()
{
    ZrRandUint local(static_cast<i32>(g_kRandomizerGameplay.Draw() ^ 123459876u));
    return local.GetRandomFloat();
}
} // namespace

void ZrTimedModifier::AddGroup(ZrLabel8 group)
{
    if (!HasGroup(group))
        m_kGroups.push_back(group);
}

bool ZrTimedModifier::HasGroup(ZrLabel8 group) const
{
    return std::find(m_kGroups.begin(), m_kGroups.end(), group) != m_kGroups.end();
}

f32 ZrTimedModifierMulAdd::Apply(f32 value, f32) const
{
    return value * m_fMul + m_fAdd;
}

f32 ZrTimedModifierLinear::Apply(f32 value, f32 time) const
{
    const f32 elapsed = std::min(time, m_fEndTime) - m_fStartTime;
    return value * (m_fStartFactor + m_fSlope * elapsed);
}

void ZrTimedModifierLinear::UpdateSlope()
{
    const f32 length = m_fEndTime - m_fStartTime;
    m_fSlope = length == 0.0f ? 0.0f : (m_fEndFactor - m_fStartFactor) / length;
}

void ZrTimedModifierLinear::SetStartTime(f32 time)
{
    m_fStartTime = time;
    UpdateSlope();
}

void ZrTimedModifierLinear::SetEndTime(f32 time)
{
    m_fEndTime = time;
    UpdateSlope();
}

void ZrTimedModifierLinear::SetStartFactor(f32 factor)
{
    m_fStartFactor = factor;
    UpdateSlope();
}

void ZrTimedModifierLinear::SetEndFactor(f32 factor)
{
    m_fEndFactor = factor;
    UpdateSlope();
}

f32 ZrTimedModifierCurvePower::Apply(f32 value, f32 time) const
{
    const f32 u = Progress(*this, time);
    const f32 g = m_fCurveK > 0.0f ? std::pow(u, m_fCurveK) : 1.0f - std::pow(1.0f - u, -m_fCurveK);
    return Factor(value, m_fStartFactor, m_fEndFactor, g);
}

f32 ZrTimedModifierCurveAsyn::Apply(f32 value, f32 time) const
{
    const f32 u = Progress(*this, time);
    const f32 k = m_fCurveK;
    const f32 g = k > 0.0f ? (k + 1.0f) * u / (k + u) : k * u / (u + k - 1.0f);
    return Factor(value, m_fStartFactor, m_fEndFactor, g);
}

f32 ZrTimedModifierCurveAsynDouble::Apply(f32 value, f32 time) const
{
    const f32 u = Progress(*this, time);
    const f32 c = m_fCenter;
    const f32 k = m_fCurveK > 0.0f ? m_fCurveK : m_fCurveK - 1.0f;
    f32 g;
    if (u <= c) {
        const f32 x = u / c;
        g = c * (k + 1.0f) * x / (k + x);
    } else {
        const f32 f = -k - 1.0f;
        const f32 x = (u - c) / (1.0f - c);
        g = c + (1.0f - c) * (f + 1.0f) * x / (f + x);
    }
    return Factor(value, m_fStartFactor, m_fEndFactor, g);
}

namespace
{
// A new modifier nobody holds yet; null for the kind none.
ZrTimedModifier* MakeFromDescription(const ZrTimedModifierDescription& description, f32 now, f32 continueTime)
{
    using D = ZrTimedModifierDescription;
    const f32* p = description.m_afParameters;
    ZrTimedModifier* modifier = nullptr;
    switch (description.m_eFunction) {
    case D::FUNCTION_MULADD: {
        auto* made = new ZrTimedModifierMulAdd();
        made->m_fMul = p[0];
        made->m_fAdd = p[1];
        modifier = made;
        break;
    }
    case D::FUNCTION_LINEARMUL: {
        auto* made = new ZrTimedModifierLinear();
        made->m_fStartFactor = p[0];
        made->m_fEndFactor = p[1];
        modifier = made;
        break;
    }
    case D::FUNCTION_POWERCURVE: {
        auto* made = new ZrTimedModifierCurvePower();
        made->m_fStartFactor = p[0];
        made->m_fEndFactor = p[1];
        made->m_fCurveK = p[2];
        modifier = made;
        break;
    }
    case D::FUNCTION_ASYNCURVE: {
        auto* made = new ZrTimedModifierCurveAsyn();
        made->m_fStartFactor = p[0];
        made->m_fEndFactor = p[1];
        made->m_fCurveK = p[2];
        modifier = made;
        break;
    }
    case D::FUNCTION_DOUBLEASYNCURVE: {
        auto* made = new ZrTimedModifierCurveAsynDouble();
        made->m_fStartFactor = p[0];
        made->m_fEndFactor = p[1];
        made->m_fCurveK = p[2];
        made->m_fCenter = p[3];
        modifier = made;
        break;
    }
    default:
        return nullptr;
    }
    f32 start = 0.0f;
    switch (description.m_eStartTimeMode) {
    case D::START_RELATIVE: start = description.m_fStartTime + now; break;
    case D::START_CONTINUE: start = description.m_fStartTime + continueTime; break;
    case D::START_ABSOLUTE: start = description.m_fStartTime; break;
    default: break;
    }
    // Equal bounds give that duration exactly without a draw, so fixed durations leave the generator alone.
    f32 duration = description.m_fMinDuration;
    if (description.m_fMaxDuration != description.m_fMinDuration)
        duration += DrawDurationFraction() * (description.m_fMaxDuration - description.m_fMinDuration);
    modifier->m_kName = description.m_kName;
    modifier->m_eExpireMode = static_cast<i32>(description.m_eExpireMode);
    modifier->SetStartTime(start);
    modifier->SetEndTime(start + duration);
    modifier->m_kGroups.assign(description.m_kGroups.begin(), description.m_kGroups.end());
    return modifier;
}
} // namespace

ZrRefPtr<ZrTimedModifier> ZrTimedModifier::CreateFromDescription(const ZrTimedModifierDescription& description,
                                                                   f32 now, f32 continueTime)
{
    return ZrRefPtr<ZrTimedModifier>(MakeFromDescription(description, now, continueTime));
}

ZrRefPtr<ZrTimedModifier> ZrTimedModifier::CreateFromDescription(const ZrGomap* gomap,
                                                                   const ZrTimedModifierDescription& description,
                                                                   f32 continueTime)
{
    return CreateFromDescription(description, gomap ? gomap->GetPlannerTime() : 0.0f, continueTime);
}

//-----------------------------------------------------------------------------
// Factory
//-----------------------------------------------------------------------------

namespace
{
i32 CheckedExpireMode(i32 mode)
{
    if (mode >= ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION && mode <= ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE)
        return mode;
    ZR_LOG_ERROR("Invalid timed modifier expire mode (%d)\n", mode);
    return ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION;
}

template <class M>
M* MakeTimed(ZrLabel8 name, f32 start, f32 duration, i32 expireMode)
{
    M* made = new M();
    made->m_kName = name;
    made->m_eExpireMode = CheckedExpireMode(expireMode);
    made->SetStartTime(start);
    made->SetEndTime(start + duration);
    return made;
}

ZrTimedModifier* MakeMulAdd(ZrLabel8 name, f32 start, f32 duration, f32 mul, f32 add, i32 expireMode)
{
    auto* made = MakeTimed<ZrTimedModifierMulAdd>(name, start, duration, expireMode);
    made->m_fMul = mul;
    made->m_fAdd = add;
    return made;
}

ZrTimedModifier* MakeLinear(ZrLabel8 name, f32 start, f32 duration, f32 startFactor, f32 endFactor, i32 expireMode)
{
    auto* made = MakeTimed<ZrTimedModifierLinear>(name, start, duration, expireMode);
    made->SetStartFactor(startFactor);
    made->SetEndFactor(endFactor);
    return made;
}
} // namespace

ZrTimedModifier* ZrTimedModifiersFactory::CreateMAddTimedModifierFromTime(ZrLabel8 name, f32 startTime, f32 duration,
                                                                          f32 mul, f32 add, i32 expireMode)
{
    return MakeMulAdd(name, startTime, duration, mul, add, expireMode);
}

ZrTimedModifier* ZrTimedModifiersFactory::CreateMAddTimedModifierDelayed(ZrLabel8 name, f32 delay, f32 duration,
                                                                         f32 mul, f32 add, i32 expireMode) const
{
    const f32 now = m_pGomap ? m_pGomap->GetPlannerTime() : 0.0f;
    return MakeMulAdd(name, now + delay, duration, mul, add, expireMode);
}

ZrTimedModifier* ZrTimedModifiersFactory::CreateLinearTimedModifierFromTime(ZrLabel8 name, f32 startTime,
                                                                            f32 duration, f32 startFactor,
                                                                            f32 endFactor, i32 expireMode)
{
    return MakeLinear(name, startTime, duration, startFactor, endFactor, expireMode);
}

ZrTimedModifier* ZrTimedModifiersFactory::CreateLinearTimedModifierDelayed(ZrLabel8 name, f32 delay, f32 duration,
                                                                           f32 startFactor, f32 endFactor,
                                                                           i32 expireMode) const
{
    const f32 now = m_pGomap ? m_pGomap->GetPlannerTime() : 0.0f;
    return MakeLinear(name, now + delay, duration, startFactor, endFactor, expireMode);
}

ZrTimedModifier* ZrTimedModifiersFactory::CreateTimedModifierFromLibrary(ZrLabel8 name, f32 now, f32 continueTime)
{
    const ZrTimedModifierDescription* description = ZrTimedModifiersLibrary::Instance().Find(name);
    if (!description)
        return nullptr;
    return MakeFromDescription(*description, now, continueTime);
}

//-----------------------------------------------------------------------------
// 3. Collections
//-----------------------------------------------------------------------------

void ZrTimedModifiersCollection::Add(ZrTimedModifier* modifier, bool replace)
{
    if (!modifier)
        return;
    if (replace && modifier->m_kName.m_uValue != 0)
        RemoveByName(modifier->m_kName);
    m_TimedModifiers.emplace_back(modifier);
}

namespace
{
template <class Predicate>
bool RemoveIf(std::vector<ZrRefPtr<ZrTimedModifier>>& modifiers, Predicate predicate)
{
    const auto first = std::remove_if(modifiers.begin(), modifiers.end(),
                                      [&](const ZrRefPtr<ZrTimedModifier>& m) { return predicate(*m); });
    const bool removed = first != modifiers.end();
    modifiers.erase(first, modifiers.end());
    return removed;
}
} // namespace

bool ZrTimedModifiersCollection::RemoveByName(ZrLabel8 name)
{
    return RemoveIf(m_TimedModifiers, [name](const ZrTimedModifier& m) { return m.m_kName == name; });
}

bool ZrTimedModifiersCollection::RemoveByGroup(ZrLabel8 group)
{
    return RemoveIf(m_TimedModifiers, [group](const ZrTimedModifier& m) { return m.HasGroup(group); });
}

void ZrTimedModifiersCollection::RemoveExpired(f32 time)
{
    RemoveIf(m_TimedModifiers, [time](const ZrTimedModifier& m) { return m.IsExpired(time); });
}

void ZrTimedModifiersCollection::RemoveFirstUse()
{
    RemoveIf(m_TimedModifiers,
             [](const ZrTimedModifier& m) { return m.m_eExpireMode == ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE; });
}

f32 ZrTimedModifiersCollection::ApplyAll(f32 value, f32 time) const
{
    for (const ZrRefPtr<ZrTimedModifier>& modifier : m_TimedModifiers) {
        if (modifier->IsActive(time))
            value = modifier->Apply(value, time);
    }
    return value;
}

ZrTimedModifier* ZrTimedModifiersCollection::FindByName(ZrLabel8 name) const
{
    for (const ZrRefPtr<ZrTimedModifier>& modifier : m_TimedModifiers) {
        if (modifier->m_kName == name)
            return modifier.Get();
    }
    return nullptr;
}

bool ZrTimedModifiersCollection::IsActiveByName(ZrLabel8 name, f32 time) const
{
    const ZrTimedModifier* modifier = FindByName(name);
    return modifier && modifier->IsActive(time);
}

void ZrTimedModifiersCollection::CollectActive(f32 time, std::vector<ZrTimedModifier*>& out) const
{
    for (const ZrRefPtr<ZrTimedModifier>& modifier : m_TimedModifiers) {
        if (modifier->IsActive(time))
            out.push_back(modifier.Get());
    }
}

ZrTimedModifier* ZrTimedModifiersCollection::GetSingleActive(f32 time) const
{
    ZrTimedModifier* first = nullptr;
    for (const ZrRefPtr<ZrTimedModifier>& modifier : m_TimedModifiers) {
        if (!modifier->IsActive(time))
            continue;
        if (first)
            ZR_LOG_ERROR("Multiple modifiers at the same time\n");
        else
            first = modifier.Get();
    }
    return first;
}

//-----------------------------------------------------------------------------
// 4. Library
//-----------------------------------------------------------------------------

ZrTimedModifiersLibrary& ZrTimedModifiersLibrary::Instance()
{
    // Never destroyed: its names and loaded paths come from the program's allocator, which is gone once static
    // objects die.
    static ZrTimedModifiersLibrary* s_pInstance = new ZrTimedModifiersLibrary();
    return *s_pInstance;
}

void ZrTimedModifiersLibrary::Load(const ZrPath& folder)
{
    m_kLoader.LoadFolder(folder, true);
}

const ZrTimedModifierDescription* ZrTimedModifiersLibrary::Find(ZrLabel8 name) const
{
    const auto found = m_kDescriptions.find(name.m_uValue);
    return found == m_kDescriptions.end() ? nullptr : &found->second;
}

bool ZrTimedModifiersLibrary::Insert(const ZrTimedModifierDescription& description)
{
    return m_kDescriptions.emplace(description.m_kName.m_uValue, description).second;
}

bool ZrTimedModifiersLibrary::Loader::ParseNode(ZrXmlNode* node)
{
    if (node->GetName() == ZrConstString16(u"Modifier")) {
        ZrTimedModifierDescription description;
        if (!ZrTimedModifierDescription::Parse(*this, node, description))
            return false;
        m_pLibrary->Insert(description);
    }
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

//-----------------------------------------------------------------------------
// 5. Reflection
//-----------------------------------------------------------------------------

namespace
{
constexpr u16 ABSTRACT_MODIFIER_FLAGS = 7;
constexpr u16 MODIFIER_FLAGS = 6;

void WriteGroups(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* sets = static_cast<const ZrTimedModifier::GroupsSet*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = static_cast<u32>(sets[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const ZrLabel8& label : sets[i])
            writer->WriteObject(ZrRttiType<u32>::Get(), &label.m_uValue, 1);
    }
}

// Every label reads four bytes, so a damaged count ends with the input.
void ReadGroups(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* sets = static_cast<ZrTimedModifier::GroupsSet*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        sets[i].clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            ZrLabel8 label;
            reader->ReadObject(ZrRttiType<u32>::Get(), &label.m_uValue, 1);
            if (!reader->HasFailed() && std::find(sets[i].begin(), sets[i].end(), label) == sets[i].end())
                sets[i].push_back(label);
        }
    }
}

void WriteCollections(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* collections = static_cast<const ZrTimedModifiersCollection*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = collections[i].GetCount();
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const ZrRefPtr<ZrTimedModifier>& modifier : collections[i].m_TimedModifiers)
            writer->WritePointer(ZrTimedModifier::GetStaticRtti(), modifier.Get());
    }
}

void ReadCollections(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* collections = static_cast<ZrTimedModifiersCollection*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        ZrTimedModifiersCollection& collection = collections[i];
        collection.Clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        if (size > ZrTimedModifiersCollection::MAX_SAVED_MODIFIERS) {
            reader->Reject("a timed modifier collection holds too many modifiers");
            return;
        }
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            auto* modifier =
                static_cast<ZrTimedModifier*>(reader->ReadOwnedPointer(ZrTimedModifier::GetStaticRtti()));
            if (reader->HasFailed())
                return;
            if (!modifier) {
                reader->Reject("a timed modifier collection holds a null modifier");
                return;
            }
            if (std::any_of(collection.m_TimedModifiers.begin(), collection.m_TimedModifiers.end(),
                            [modifier](const ZrRefPtr<ZrTimedModifier>& held) { return held.Get() == modifier; })) {
                reader->Reject("a timed modifier collection holds one modifier twice");
                return;
            }
            collection.m_TimedModifiers.emplace_back(modifier);
        }
    }
}

void BuildGroups(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteGroups;
    type->m_pReadWalker = ReadGroups;
}

void BuildCollection(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteCollections;
    type->m_pReadWalker = ReadCollections;
}

constexpr i32 EXPIRE_MODES[] = {ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION, ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE,
                                 ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE};

void BuildTimedModifier(ZrRttiGenericClass* type)
{
    using M = ZrTimedModifier;
    ZrRttiRegisterField(type, "m_fStartTime", &M::m_fStartTime);
    ZrRttiRegisterField(type, "m_fEndTime", &M::m_fEndTime);
    ZrRttiRegisterField(type, "m_eExpireMode", &M::m_eExpireMode);
    ZrRttiRegisterField(type, "m_kGroups", &M::m_kGroups);
    ZrRttiRegisterMethod<M, &M::AddGroup>(type, "AddGroup");
    // The expire modes, for the factory functions' last argument.
    ZrRttiRegisterConstant(type, "ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION", &EXPIRE_MODES[0], ZrRttiType<i32>::Get());
    ZrRttiRegisterConstant(type, "ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE", &EXPIRE_MODES[1], ZrRttiType<i32>::Get());
    ZrRttiRegisterConstant(type, "ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE", &EXPIRE_MODES[2], ZrRttiType<i32>::Get());
}

void BuildMulAdd(ZrRttiGenericClass* type)
{
    using M = ZrTimedModifierMulAdd;
    ZrRttiRegisterField(type, "m_fMul", &M::m_fMul);
    ZrRttiRegisterField(type, "m_fAdd", &M::m_fAdd);
    ZrRttiRegisterMethod<M, &M::SetMul>(type, "SetMul");
    ZrRttiRegisterMethod<M, &M::SetAdd>(type, "SetAdd");
}

void BuildLinear(ZrRttiGenericClass* type)
{
    using M = ZrTimedModifierLinear;
    ZrRttiRegisterField(type, "m_fStartFactor", &M::m_fStartFactor);
    ZrRttiRegisterField(type, "m_fEndFactor", &M::m_fEndFactor);
    ZrRttiRegisterMethod<M, &M::SetStartFactor>(type, "SetStartFactor");
    ZrRttiRegisterMethod<M, &M::SetEndFactor>(type, "SetEndFactor");
}

// The curve's factors and exponent are reflected fields, so a saved curve comes back with them.
void BuildCurve(ZrRttiGenericClass* type)
{
    using C = ZrTimedModifierCurve;
    ZrRttiRegisterField(type, "m_fStartFactor", &C::m_fStartFactor);
    ZrRttiRegisterField(type, "m_fEndFactor", &C::m_fEndFactor);
    ZrRttiRegisterField(type, "m_fCurveK", &C::m_fCurveK);
    ZrRttiRegisterMethod<C, &C::SetStartFactor>(type, "SetStartFactor");
    ZrRttiRegisterMethod<C, &C::SetEndFactor>(type, "SetEndFactor");
    ZrRttiRegisterMethod<C, &C::SetCurveK>(type, "SetCurveK");
}

void BuildCurveAsynDouble(ZrRttiGenericClass* type)
{
    using C = ZrTimedModifierCurveAsynDouble;
    ZrRttiRegisterField(type, "m_fCenter", &C::m_fCenter);
    ZrRttiRegisterMethod<C, &C::SetCenter>(type, "SetCenter");
}

void BuildFactory(ZrRttiGenericClass* type)
{
    using F = ZrTimedModifiersFactory;
    ZrRttiRegisterStaticFunction<&F::CreateMAddTimedModifierFromTime>(type, "CreateMAddTimedModifierFromTime");
    ZrRttiRegisterMethod<F, &F::CreateMAddTimedModifierDelayed>(type, "CreateMAddTimedModifierDelayed");
    ZrRttiRegisterStaticFunction<&F::CreateLinearTimedModifierFromTime>(type, "CreateLinearTimedModifierFromTime");
    ZrRttiRegisterMethod<F, &F::CreateLinearTimedModifierDelayed>(type, "CreateLinearTimedModifierDelayed");
    ZrRttiRegisterStaticFunction<&F::CreateTimedModifierFromLibrary>(type, "CreateTimedModifierFromLibrary");
}
} // namespace

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrTimedModifier::GroupsSet, "ZrTimedModifier::GroupsSet", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrTimedModifier_GroupsSet, 0, BuildGroups)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimedModifier, "ZrTimedModifier", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTimedModifier, ABSTRACT_MODIFIER_FLAGS, BuildTimedModifier)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimedModifierMulAdd, "ZrTimedModifierMulAdd", ZrTimedModifier, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTimedModifierMulAdd, MODIFIER_FLAGS, BuildMulAdd)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimedModifierLinear, "ZrTimedModifierLinear", ZrTimedModifier, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTimedModifierLinear, MODIFIER_FLAGS, BuildLinear)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimedModifierCurvePower, "ZrTimedModifierCurvePower", ZrTimedModifier,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTimedModifierCurvePower, MODIFIER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimedModifierCurve, "ZrTimedModifierCurve", ZrTimedModifier, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTimedModifierCurve, ABSTRACT_MODIFIER_FLAGS, BuildCurve)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimedModifierCurveAsyn, "ZrTimedModifierCurveAsyn", ZrTimedModifierCurve,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTimedModifierCurveAsyn, MODIFIER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimedModifierCurveAsynDouble, "ZrTimedModifierCurveAsynDouble", ZrTimedModifier,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTimedModifierCurveAsynDouble, MODIFIER_FLAGS,
                             BuildCurveAsynDouble)
// Handed out by a planner; scripts never make one.
ZR_RTTI_DEFINE_CLASS(ZrTimedModifiersFactory, "ZrTimedModifiersFactory", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrTimedModifiersFactory, ZR_RTTI_FLAGS_NEVER_CREATED, BuildFactory)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrTimedModifiersCollection, "ZrTimedModifiersCollection", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrTimedModifiersCollection, 0, BuildCollection)
