// ZrEnvironmentEffect: the descriptor's names, the probe records and their entries, the static and dynamic
// bindings of environment-mapped nodes, and the per-step choice of map and probe.
#include "render/environment/ZrEnvironmentEffect.h"

#include "animation/ZrKeyFrame.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnTextureEffect.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

#include <cfloat>
#include <cmath>

namespace
{
using namespace ZrSceneNames;


// Which list a linked name fills.
enum ELinkTarget : u32
{
    LINK_PROBE,
    LINK_KEY_FRAME,
    LINK_MANAGER,
};

// A found object of the wrong class is refused: it is not taken, and the name links as a success that does nothing.
class NameHandler : public ZrAbstractHandler
{
public:
    explicit NameHandler(ELinkTarget target) : m_eTarget(target) {}
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrRttiVirtualObject* object = reinterpret_cast<ZrRttiVirtualObject*>(target);
        if (!owner || !object || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrEnvironmentEffect::GetStaticRtti()))
            return false;
        ZrEnvironmentEffect* effect = static_cast<ZrEnvironmentEffect*>(owner);
        ZrRttiVirtualClass* type = object->GetRtti();
        ZrObject* found = static_cast<ZrObject*>(object);
        switch (m_eTarget) {
        case LINK_PROBE:
            if (ZrRttiClass::IsKindOf(type, ZrEnvironmentProbe::GetStaticRtti()))
                effect->AddProbe(static_cast<ZrEnvironmentProbe*>(found));
            break;
        case LINK_KEY_FRAME:
            if (ZrRttiClass::IsKindOf(type, ZrKeyFrame::GetStaticRtti()))
                effect->AddKeyFrame(static_cast<ZrKeyFrame*>(found));
            break;
        case LINK_MANAGER:
            if (ZrRttiClass::IsKindOf(type, ZrEnvironmentManager::GetStaticRtti()))
                effect->SetManager(static_cast<ZrEnvironmentManager*>(found));
            break;
        }
        return true;
    }

private:
    ELinkTarget m_eTarget;
};

void RequestNames(ZrLinkProvider* provider, ZrEnvironmentEffect* effect, ELinkTarget target,
                  const std::vector<ZrString8>& names)
{
    if (!provider || names.empty())
        return;
    ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
    handler->PushBack(new NameHandler(target), LINK_KIND_LINK);
    handler->PushBack(new ZrDoNothingHandler(), LINK_KIND_UNLINK);
    ZrLinkProvider::Vector<ZrString8> copy(names.begin(), names.end());
    provider->RequestLink(effect, handler.Get(), copy, 0);
}

bool ReadNames(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& element, std::vector<ZrString8>& out)
{
    out.clear();
    u32 index = 0;
    while (ZrXmlNode* child = node->FindChild(element, &index)) {
        ZrString8 name;
        if (!stream.ReadStringAttribute(child, NAME_NAME, name))
            return false;
        out.push_back(name);
    }
    return true;
}

void WriteNames(ZrXmlNode* node, const ZrConstString16& element, const std::vector<ZrString8>& names)
{
    for (const ZrString8& name : names) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(element);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_NAME, name);
    }
}

f32 SquaredDistance(const EnPoint3& a, const EnPoint3& b)
{
    const EnPoint3 d = a - b;
    return d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvironmentEffect, "ZrEnvironmentEffect", ZrEffect, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEnvironmentEffect, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvironmentEffect::Descriptor, "ZrEnvironmentEffect::Descriptor", ZrEffect::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEnvironmentEffect_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// ZrEnvironmentEffect::Descriptor
//-----------------------------------------------------------------------------

bool ZrEnvironmentEffect::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrEffect::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!ReadNames(stream, node, NAME_PROBE, m_aProbes) || !ReadNames(stream, node, NAME_KEY_FRAME, m_aKeyFrames))
        return false;
    ZrString8 manager;
    if (!stream.ReadStringAttribute(node, NAME_MANAGER, manager))
        return false;
    m_aManagers.assign(1, manager);
    m_aBindings.clear();
    u32 index = 0;
    while (ZrXmlNode* child = node->FindChild(NAME_BINDING, &index)) {
        Binding binding;
        if (!stream.ReadStringAttribute(child, NAME_OBJECT, binding.m_strObject) ||
            !stream.ReadStringAttribute(child, NAME_PROBE, binding.m_strProbe))
            return false;
        m_aBindings.push_back(binding);
    }
    return true;
}

bool ZrEnvironmentEffect::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrEffect::Descriptor::StreamSave(stream))
        return false;
    if (m_aManagers.empty()) {
        stream.ReportError(ZrString8("Environment effect does not have a manager set"));
        return false;
    }
    if (m_aManagers.size() > 1) {
        stream.ReportError(ZrString8("Environment effect has more than one manager set"));
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    WriteNames(node, NAME_PROBE, m_aProbes);
    WriteNames(node, NAME_KEY_FRAME, m_aKeyFrames);
    ZrGameStream::WriteStringAttribute(node, NAME_MANAGER, m_aManagers.front());
    for (const Binding& binding : m_aBindings) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_BINDING);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_OBJECT, binding.m_strObject);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_PROBE, binding.m_strProbe);
    }
    return true;
}

//-----------------------------------------------------------------------------
// ZrEnvironmentEffect::Entry
//-----------------------------------------------------------------------------

void ZrEnvironmentEffect::Entry::SetEnvironmentMap(EnTexture* cubeMap)
{
    ZrMutexScope lock(m_kLock);
    m_spTexture = cubeMap;
}

EnTexture* ZrEnvironmentEffect::Entry::GetTexture()
{
    ZrMutexScope lock(m_kLock);
    return m_spTexture;
}

//-----------------------------------------------------------------------------
// ZrEnvironmentEffect
//-----------------------------------------------------------------------------

ZrEnvironmentEffect::ZrEnvironmentEffect() = default;

ZrEnvironmentEffect::~ZrEnvironmentEffect()
{
    // Every node goes back to its authored effect before the records' effects go.
    DetachAllAffected();
    for (Binding& binding : m_kStatic)
        MoveNode(binding, binding.m_pAuthored);
    for (Binding& binding : m_kDynamic)
        MoveNode(binding, binding.m_pAuthored);
    for (ProbeRecord* record : m_kRecords)
        delete record;
}

void ZrEnvironmentEffect::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

f32 ZrEnvironmentEffect::CycleDistance(f32 a, f32 b)
{
    const f32 d = a - b;
    return std::fmin(std::fabs(d - 1.0f), std::fmin(std::fabs(d), std::fabs(d + 1.0f)));
}

bool ZrEnvironmentEffect::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEffect::StreamInit(descriptor, context))
        return false;
    m_kProbes.clear();
    m_kKeyFrames.clear();
    m_pManager = nullptr;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    RequestNames(provider, this, LINK_PROBE, own->m_aProbes);
    RequestNames(provider, this, LINK_KEY_FRAME, own->m_aKeyFrames);
    RequestNames(provider, this, LINK_MANAGER, own->m_aManagers);
    return true;
}

bool ZrEnvironmentEffect::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEffect::Initialize(descriptor, context))
        return false;
    // 1. A record per probe, with its own environment-map effect.
    for (const ZrRefPtr<ZrEnvironmentProbe>& probe : m_kProbes) {
        ProbeRecord* record = new ProbeRecord();
        record->m_spEffect = new EnTextureEffect;
        record->m_spEffect->SetTextureFilter(2);
        record->m_spEffect->SetTextureClamp(0);
        record->m_spEffect->SetTextureType(ENVIRONMENT_MAP_TYPE);
        record->m_spEffect->SetTextureCoordGen(EnTextureEffect::SPECULAR_CUBE_MAP);
        record->m_spEffect->SetClippingPlaneEnable(false);
        record->m_spEffect->UpdateWorldData();
        record->m_kProbe = probe;
        record->m_kLabel = probe->GetLabel();
        m_kRecords.push_back(record);
    }
    // 2. The key frames grouped by their line, one entry per group and probe (one group without key frames).
    std::vector<std::vector<ZrKeyFrame*>> groups;
    for (const ZrRefPtr<ZrKeyFrame>& keyFrame : m_kKeyFrames) {
        bool placed = false;
        for (std::vector<ZrKeyFrame*>& group : groups)
            if (!placed && group.front()->GetLine() == keyFrame->GetLine()) {
                group.push_back(keyFrame.Get());
                placed = true;
            }
        if (!placed)
            groups.push_back({keyFrame.Get()});
    }
    if (groups.empty())
        groups.emplace_back();
    for (ProbeRecord* record : m_kRecords)
        for (const std::vector<ZrKeyFrame*>& group : groups) {
            ZrRefPtr<Entry> entry(new Entry());
            entry->m_kKeyFrames = group;
            entry->m_pProbe = record->m_kProbe.Get();
            record->m_kEntries.push_back(entry);
            // 3. The manager renders or loads the map and hands it to the entry.
            if (m_pManager)
                m_pManager->AddEnvironmentMap(record->m_kProbe.Get(), entry.Get());
        }
    // 4. The static bindings by name.
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        for (const Descriptor::Binding& pair : static_cast<const Descriptor*>(descriptor)->m_aBindings) {
            const ZrLabel8 probe(pair.m_strProbe);
            ProbeRecord* found = nullptr;
            for (ProbeRecord* record : m_kRecords)
                if (!found && record->m_kLabel == probe)
                    found = record;
            if (!found) {
                if (context)
                    context->ReportError(ZrString8("Cannot find a probe for static binding\n"));
                return false;
            }
            m_kNameBindings.push_back({ZrLabel8(pair.m_strObject), found});
        }
    // 5. Dynamic bindings of objects registered before the build that a name binds.
    for (size_t i = 0; i < m_kDynamic.size();) {
        ProbeRecord* record = FindNameBinding(m_kDynamic[i].m_pOwner->GetLabel());
        if (!record) {
            ++i;
            continue;
        }
        Binding binding = m_kDynamic[i];
        m_kDynamic.erase(m_kDynamic.begin() + std::ptrdiff_t(i));
        binding.m_pRecord = record;
        MoveNode(binding, record->m_spEffect);
        m_kStatic.push_back(binding);
    }
    return true;
}

ZrEnvironmentEffect::ProbeRecord* ZrEnvironmentEffect::FindNameBinding(ZrLabel8 object) const
{
    for (const NameBinding& binding : m_kNameBindings)
        if (binding.m_kObject == object)
            return binding.m_pRecord;
    return nullptr;
}

void ZrEnvironmentEffect::MoveNode(Binding& binding, EnTextureEffect* to)
{
    if (binding.m_pCurrent == to || !binding.m_spNode)
        return;
    const bool isNode = binding.m_spNode->GetFlag(EnAVObject::FLAG_IS_NODE);
    EnNode* node = isNode ? static_cast<EnNode*>(binding.m_spNode.Get()) : nullptr;
    if (node && binding.m_pCurrent)
        binding.m_pCurrent->DetachAffectedNode(node);
    if (node && to)
        to->AttachAffectedNode(node);
    binding.m_spNode->UpdateEffects();
    binding.m_pCurrent = to;
}

void ZrEnvironmentEffect::CollectBindings(EnAVObject* engineObject, ZrSceneObject* owner)
{
    if (!engineObject || !engineObject->GetFlag(EnAVObject::FLAG_IS_NODE))
        return;
    EnNode* node = static_cast<EnNode*>(engineObject);
    for (u32 i = node->GetArrayCount(); i-- > 0;) {
        EnAVObject* child = node->GetAt(i);
        EnTextureEffect* authored = EnDynamicCast<EnTextureEffect>(child);
        if (authored && authored->GetTextureType() == ENVIRONMENT_MAP_TYPE) {
            for (auto* position = authored->GetAffectedNodes().GetHeadPos(); position; position = position->m_pkNext) {
                Binding binding{authored, EnPointer<EnAVObject>(position->m_pkElement), authored, {}, owner, nullptr};
                binding.m_kLastPosition = EnPoint3(100000000.0f, 100000000.0f, 100000000.0f);
                if (ProbeRecord* record = FindNameBinding(owner->GetLabel())) {
                    binding.m_pRecord = record;
                    m_kStatic.push_back(binding);
                } else {
                    m_kDynamic.push_back(binding);
                }
            }
            continue;
        }
        CollectBindings(child, owner);
    }
    // Static ones move at once; moving changes the authored effect's list, so it happens after the walk.
    for (Binding& binding : m_kStatic)
        if (binding.m_pOwner == owner && binding.m_pRecord)
            MoveNode(binding, binding.m_pRecord->m_spEffect);
}

void ZrEnvironmentEffect::RegisterObject(ZrSceneObject* object)
{
    static const ZrLabel8 NO_REFLECTION("no_reflection");
    if (!object || object->GetLabel() == NO_REFLECTION)
        return;
    ZrSceneGraphNode* root = object->GetSceneGraphRoot();
    CollectBindings(root ? root->GetEngineObject() : nullptr, object);
}

void ZrEnvironmentEffect::UnregisterObject(ZrSceneObject* object)
{
    for (std::vector<Binding>* list : {&m_kStatic, &m_kDynamic})
        for (size_t i = list->size(); i-- > 0;)
            if ((*list)[i].m_pOwner == object) {
                MoveNode((*list)[i], (*list)[i].m_pAuthored);
                list->erase(list->begin() + std::ptrdiff_t(i));
            }
}

bool ZrEnvironmentEffect::AttachAffectedObject(ZrSceneObject* object)
{
    if (!ZrEffect::AttachAffectedObject(object))
        return false;
    LockScope lock;
    RegisterObject(object);
    return true;
}

bool ZrEnvironmentEffect::DetachAffectedObject(ZrSceneObject* object)
{
    {
        LockScope lock;
        UnregisterObject(object);
    }
    return ZrEffect::DetachAffectedObject(object);
}

void ZrEnvironmentEffect::Update(ZrUpdateContext& context)
{
    ZrEffect::Update(context);
    // 1. Each probe shows the map of the entry nearest the cycles' positions; the earlier one wins a tie.
    for (ProbeRecord* record : m_kRecords) {
        EnTexture* best = nullptr;
        f32 bestSum = FLT_MAX;
        for (const ZrRefPtr<Entry>& entry : record->m_kEntries) {
            EnTexture* texture = entry->GetTexture();
            if (!texture)
                continue;
            f32 sum = 0.0f;
            for (ZrKeyFrame* keyFrame : entry->m_kKeyFrames)
                if (ZrKeyFrameLine* line = keyFrame->GetLine())
                    sum += CycleDistance(keyFrame->GetValue(), line->GetValue(context));
            if (sum < bestSum) {
                bestSum = sum;
                best = texture;
            }
        }
        record->m_spEffect->SetEffectTexture(best);
        record->m_spEffect->UpdateWorldData();
    }
    // 2. Dynamic nodes that moved go to the nearest probe's effect (the authored one without probes).
    for (Binding& binding : m_kDynamic) {
        const EnPoint3& at = binding.m_spNode->GetWorldTranslate();
        if (SquaredDistance(at, binding.m_kLastPosition) <= REBIND_DISTANCE_SQUARED)
            continue;
        binding.m_kLastPosition = at;
        ProbeRecord* nearest = nullptr;
        f32 nearestDistance = FLT_MAX;
        for (ProbeRecord* record : m_kRecords) {
            const ZrVec3& p = record->m_kProbe->m_vPosition;
            const f32 distance = SquaredDistance(at, EnPoint3(p.m_fX, p.m_fY, p.m_fZ));
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = record;
            }
        }
        MoveNode(binding, nearest ? nearest->m_spEffect.Get() : binding.m_pAuthored);
    }
}

EnTextureEffect* ZrEnvironmentEffect::GetCurrentEffect(const EnAVObject* node) const
{
    for (const std::vector<Binding>* list : {&m_kStatic, &m_kDynamic})
        for (const Binding& binding : *list)
            if (binding.m_spNode == node)
                return binding.m_pCurrent;
    return nullptr;
}

EnTextureEffect* ZrEnvironmentEffect::GetProbeEffect(u32 record) const
{
    return record < m_kRecords.size() ? m_kRecords[record]->m_spEffect.Get() : nullptr;
}
