// ZrNewSequenceManager: the descriptor's three lists with their bounds, the shared files, the transitions and the
// behaviours.
#include "world/ZrNewSequenceManager.h"

#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneNames.h"

#include <cmath>

namespace
{
constexpr u16 SEQUENCE_FLAGS = 6;
const ZrConstString16 SEQUENCE_NODE_SEQUENCE(u"sequence");
const ZrConstString16 SEQUENCE_NODE_TRANSITION(u"transition");
const ZrConstString16 SEQUENCE_NODE_BEHAVIOUR(u"behaviour");
const ZrConstString16 SEQUENCE_NODE_CONTROLLER(u"controller");
const ZrConstString16 SEQUENCE_ATTRIBUTE_NAME(u"name");
const ZrConstString16 SEQUENCE_ATTRIBUTE_PATH(u"path");
const ZrConstString16 SEQUENCE_ATTRIBUTE_FREQUENCY(u"frequency");
const ZrConstString16 SEQUENCE_ATTRIBUTE_START_TIME(u"startTime");
const ZrConstString16 SEQUENCE_ATTRIBUTE_DURATION(u"duration");
const ZrConstString16 SEQUENCE_ATTRIBUTE_PRIORITY(u"priority");
const ZrConstString16 SEQUENCE_ATTRIBUTE_IN(u"in");
const ZrConstString16 SEQUENCE_ATTRIBUTE_OUT(u"out");
const ZrConstString16 SEQUENCE_ATTRIBUTE_IN_TAG(u"inTag");
const ZrConstString16 SEQUENCE_ATTRIBUTE_OUT_TAG(u"outTag");
const ZrConstString16 SEQUENCE_ATTRIBUTE_MIN_DURATION(u"minDuration");
const ZrConstString16 SEQUENCE_ATTRIBUTE_MAX_DURATION(u"maxDuration");

using M = ZrNewSequenceManager;

bool TooLong(ZrGameStream& stream, const ZrStringBase16& attribute, u32 length)
{
    if (length <= M::MAX_NAME_LENGTH)
        return false;
    const ZrString8 text("The attribute \"%1\" is longer than %2 characters");
    stream.ReportError(text.Arg(ZrToUtf8(attribute)).Arg(M::MAX_NAME_LENGTH));
    return true;
}

// A required name, bounded, as its label.
bool ReadLabel(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, ZrLabel8& out)
{
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, attribute, text))
        return false;
    if (TooLong(stream, attribute, text.Length()))
        return false;
    out = ZrLabel8(ZrToUtf8(text));
    return true;
}

bool ReadOptionalFloat(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, f32& out)
{
    return !node->HasAttribute(attribute) || stream.ReadFloatAttribute(node, attribute, out);
}

bool ReadOptionalText(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, ZrString8& out)
{
    if (!node->HasAttribute(attribute))
        return true;
    if (!stream.ReadStringAttribute(node, attribute, out))
        return false;
    return !TooLong(stream, attribute, out.Length());
}

bool TooMany(ZrGameStream& stream, const char* what, size_t count, u32 bound)
{
    if (count < bound)
        return false;
    stream.ReportError(ZrString8("A sequence manager holds more than %1 %2").Arg(bound).Arg(what));
    return true;
}

bool InWindow(f32 value)
{
    return std::isfinite(value) && value >= 0.0f && value <= M::MAX_TRANSITION_SECONDS;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAnimationController, "ZrAnimationController", ZrObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAnimationController, SEQUENCE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNewSequenceManager, "ZrNewSequenceManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrNewSequenceManager, SEQUENCE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNewSequenceManager::Descriptor, "ZrNewSequenceManager::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrNewSequenceManager_Descriptor, SEQUENCE_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

bool ZrNewSequenceManager::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    m_kSequences.clear();
    m_kTransitions.clear();
    m_kBehaviours.clear();
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        const ZrString16& name = child->GetName();
        if (name == SEQUENCE_NODE_SEQUENCE) {
            if (TooMany(stream, "sequences", m_kSequences.size(), MAX_SEQUENCES))
                return false;
            Sequence sequence;
            SequenceEntry& e = sequence.m_kEntry;
            if (!ReadLabel(stream, child, SEQUENCE_ATTRIBUTE_NAME, sequence.m_kName) ||
                !stream.ReadPathAttribute(child, SEQUENCE_ATTRIBUTE_PATH, e.m_kPath) ||
                !ReadOptionalFloat(stream, child, SEQUENCE_ATTRIBUTE_FREQUENCY, e.m_fFrequency) ||
                !ReadOptionalFloat(stream, child, SEQUENCE_ATTRIBUTE_START_TIME, e.m_fStartTime) ||
                !ReadOptionalFloat(stream, child, SEQUENCE_ATTRIBUTE_DURATION, e.m_fDuration))
                return false;
            if (child->HasAttribute(SEQUENCE_ATTRIBUTE_PRIORITY) &&
                !stream.ReadSignedIntegerAttribute(child, SEQUENCE_ATTRIBUTE_PRIORITY, e.m_iPriority))
                return false;
            m_kSequences.push_back(sequence);
        } else if (name == SEQUENCE_NODE_TRANSITION) {
            if (TooMany(stream, "transitions", m_kTransitions.size(), MAX_TRANSITIONS))
                return false;
            Transition t;
            if (!ReadLabel(stream, child, SEQUENCE_ATTRIBUTE_IN, t.m_kIn) ||
                !ReadLabel(stream, child, SEQUENCE_ATTRIBUTE_OUT, t.m_kOut) ||
                !ReadOptionalText(stream, child, SEQUENCE_ATTRIBUTE_IN_TAG, t.m_strInTag) ||
                !ReadOptionalText(stream, child, SEQUENCE_ATTRIBUTE_OUT_TAG, t.m_strOutTag) ||
                !ReadOptionalFloat(stream, child, SEQUENCE_ATTRIBUTE_MIN_DURATION, t.m_fMinDuration) ||
                !ReadOptionalFloat(stream, child, SEQUENCE_ATTRIBUTE_MAX_DURATION, t.m_fMaxDuration))
                return false;
            // A window outside [0, 60] s, or inverted, would start a transition before or after anything plays.
            if (!InWindow(t.m_fMinDuration) || !InWindow(t.m_fMaxDuration) || t.m_fMinDuration > t.m_fMaxDuration) {
                stream.ReportError(ZrString8("A transition's window must lie within 0 and %1 seconds, minDuration "
                                             "not above maxDuration")
                                       .Arg(u32(MAX_TRANSITION_SECONDS)));
                return false;
            }
            m_kTransitions.push_back(t);
        } else if (name == SEQUENCE_NODE_BEHAVIOUR) {
            if (TooMany(stream, "behaviours", m_kBehaviours.size(), MAX_BEHAVIOURS))
                return false;
            Behaviour behaviour;
            if (!ReadLabel(stream, child, SEQUENCE_ATTRIBUTE_NAME, behaviour.m_kName))
                return false;
            for (u32 j = 0; j < child->GetChildCount(); ++j) {
                ZrXmlNode* element = child->GetChild(j);
                if (!stream.CheckNodeName(element, SEQUENCE_NODE_CONTROLLER) ||
                    TooMany(stream, "controllers in a behaviour", behaviour.m_kControllers.size(), MAX_CONTROLLERS))
                    return false;
                ZrRefPtr<ZrObject> object =
                    stream.LoadObject(element, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                      ZrAnimationController::GetStaticRtti(), nullptr);
                if (!object)
                    return false;
                behaviour.m_kControllers.emplace_back(static_cast<ZrAnimationController*>(object.Get()));
            }
            m_kBehaviours.push_back(behaviour);
        } else {
            stream.ReportError(ZrString8("Found an unknown <%1> node, <sequence>, <transition> or <behaviour> expected")
                                   .Arg(ZrToUtf8(name)));
            return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// The manager
//-----------------------------------------------------------------------------

ZrNewSequenceManager::ZrNewSequenceManager() = default;
ZrNewSequenceManager::~ZrNewSequenceManager() = default;

bool ZrNewSequenceManager::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    // Without the application's sequence-file cache (a run with no engine application) nothing can be loaded: the
    // level keeps its manager without sequences rather than failing whole over its animated props.
    if (!ZrSequenceManager::Instance() && !own->m_kSequences.empty()) {
        ZR_LOG_WARNING("ZrNewSequenceManager: no sequence-file cache, %u sequences not loaded\n",
                       u32(own->m_kSequences.size()));
    } else {
        for (const Descriptor::Sequence& sequence : own->m_kSequences)
            if (!AddSequence(sequence.m_kName, sequence.m_kEntry))
                return false;
    }
    for (const Transition& transition : own->m_kTransitions)
        AddTransition(transition);
    for (const Descriptor::Behaviour& behaviour : own->m_kBehaviours)
        AddBehaviour(behaviour.m_kName, behaviour.m_kControllers);
    return true;
}

void ZrNewSequenceManager::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrNewSequenceManager::AddSequence(ZrLabel8 label, const SequenceEntry& entry)
{
    if (m_kSequences.count(label.m_uValue)) {
        // The name is known here only by its label.
        ZR_LOG_WARNING("Sequence %s already added\n", ZrString8().Arg(label.m_uValue, 8, 16, '0').CStr());
        return false;
    }
    const std::u16string key(entry.m_kPath.ToString16().CStr());
    if (!m_kLoadedFiles.count(key)) {
        ZrSequenceManager* cache = ZrSequenceManager::Instance();
        ZrRefPtr<ZrEngineSequenceData> data = cache ? cache->LoadSequence(entry.m_kPath, nullptr) : nullptr;
        if (!data)
            return false;
        m_kLoadedFiles[key] = data;
    }
    m_kSequences[label.m_uValue] = entry;
    return true;
}

void ZrNewSequenceManager::AddTransition(const Transition& transition)
{
    m_kTransitions.emplace(transition.m_kIn.m_uValue, transition);
    if (transition.m_kIn == transition.m_kOut) {
        auto it = m_kSequences.find(transition.m_kIn.m_uValue);
        if (it != m_kSequences.end())
            it->second.m_bCyclic = true;
    }
}

void ZrNewSequenceManager::AddBehaviour(ZrLabel8 label, const ControllerList& controllers)
{
    m_kBehaviours[label.m_uValue] = controllers;
}

const ZrNewSequenceManager::SequenceEntry* ZrNewSequenceManager::GetSequenceEntry(ZrLabel8 label) const
{
    auto it = m_kSequences.find(label.m_uValue);
    return it == m_kSequences.end() ? nullptr : &it->second;
}

ZrEngineSequenceData* ZrNewSequenceManager::GetSequenceData(ZrLabel8 label) const
{
    const SequenceEntry* entry = GetSequenceEntry(label);
    if (!entry)
        return nullptr;
    auto it = m_kLoadedFiles.find(std::u16string(entry->m_kPath.ToString16().CStr()));
    return it == m_kLoadedFiles.end() ? nullptr : it->second.Get();
}

void ZrNewSequenceManager::FindTransitions(ZrLabel8 from, ZrLabel8 to, std::vector<const Transition*>& out) const
{
    auto range = m_kTransitions.equal_range(from.m_uValue);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.m_kOut == to)
            out.push_back(&it->second);
}

const ZrNewSequenceManager::ControllerList* ZrNewSequenceManager::FindBehaviour(ZrLabel8 label) const
{
    auto it = m_kBehaviours.find(label.m_uValue);
    return it == m_kBehaviours.end() ? nullptr : &it->second;
}
