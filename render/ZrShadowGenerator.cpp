// ZrShadowGenerator: its technique enumeration and names, the descriptor's XML, the engine generator's
// configuration, the exclusion lists and the bindings to its effect and level.
#include "render/ZrShadowGenerator.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnShadowManager.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"

namespace
{
using namespace ZrSceneNames;

ZrRttiEnumeratorType s_kTechniqueType("ZrShadowGenerator::Technique", 4, RTTI_MODULE_ENGINE,
                                      CLASS_INDEX_ZrShadowGenerator_Technique);
ZrRttiEnumeratorType* s_pTechniqueCache = nullptr;

constexpr ZrConstString16 NAME_TECHNIQUE{u"technique"};
constexpr ZrConstString16 NAME_SIZE_HINT{u"size_hint"};

struct TechniqueRow
{
    const char* m_pName;
    ZrShadowGenerator::Technique m_eValue;
};
// The names are the engine's shadow technique classes.
constexpr TechniqueRow TECHNIQUES[] = {
    {"EnStandardShadowTechnique", ZrShadowGenerator::TECHNIQUE_STANDARD},
    {"EnPCFShadowTechnique", ZrShadowGenerator::TECHNIQUE_PCF},
    {"EnVSMShadowTechnique", ZrShadowGenerator::TECHNIQUE_VSM},
};

void BuildShadowGenerator(ZrRttiGenericClass* type)
{
    for (const TechniqueRow& row : TECHNIQUES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eValue, &s_kTechniqueType);
}

void BuildShadowGeneratorDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrShadowGenerator::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetTechnique>(type, "Prop_GetTechnique");
    ZrRttiRegisterMethod<D, &D::Prop_SetTechnique>(type, "Prop_SetTechnique");
    ZrRttiRegisterMethod<D, &D::Prop_GetSizeHint>(type, "Prop_GetSizeHint");
    ZrRttiRegisterMethod<D, &D::Prop_SetSizeHint>(type, "Prop_SetSizeHint");
    ZrRttiRegisterMethod<D, &D::Prop_GetRenderBackfaces>(type, "Prop_GetRenderBackfaces");
    ZrRttiRegisterMethod<D, &D::Prop_SetRenderBackfaces>(type, "Prop_SetRenderBackfaces");
    ZrRttiRegisterMethod<D, &D::Prop_GetDepthBias>(type, "Prop_GetDepthBias");
    ZrRttiRegisterMethod<D, &D::Prop_SetDepthBias>(type, "Prop_SetDepthBias");
    ZrRttiRegisterMethod<D, &D::Prop_GetStatic>(type, "Prop_GetStatic");
    ZrRttiRegisterMethod<D, &D::Prop_SetStatic>(type, "Prop_SetStatic");
    ZrRttiRegisterMethod<D, &D::Prop_GetValidPssmConfiguration>(type, "Prop_GetValidPssmConfiguration");
    ZrRttiRegisterMethod<D, &D::Prop_SetValidPssmConfiguration>(type, "Prop_SetValidPssmConfiguration");
    ZrRttiRegisterMethod<D, &D::Prop_GetPssmConfiguration>(type, "Prop_GetPssmConfiguration");
    ZrRttiRegisterMethod<D, &D::Prop_SetPssmConfiguration>(type, "Prop_SetPssmConfiguration");
}

EnNode* EngineNodeOf(ZrSceneGraphNode* node)
{
    EnAVObject* object = node ? node->GetEngineObject() : nullptr;
    return object && object->GetFlag(EnAVObject::FLAG_IS_NODE) ? static_cast<EnNode*>(object) : nullptr;
}

// Links an unaffected name's node into one list of its generator, or takes it out: a scene-graph node gives its
// node, a scene object its root, an entity its scene object's root; anything else is refused.
class UnaffectedHandler : public ZrAbstractHandler
{
public:
    UnaffectedHandler(u32 list, bool link) : m_uList(list), m_bLink(link) {}
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrRttiVirtualObject* object = reinterpret_cast<ZrRttiVirtualObject*>(target);
        if (!owner || !object || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrShadowGenerator::GetStaticRtti()))
            return false;
        ZrShadowGenerator* generator = static_cast<ZrShadowGenerator*>(owner);
        ZrRttiVirtualClass* type = object->GetRtti();
        ZrSceneGraphNode* node = nullptr;
        if (ZrRttiClass::IsKindOf(type, ZrSceneGraphNode::GetStaticRtti())) {
            node = static_cast<ZrSceneGraphNode*>(object);
        } else if (ZrRttiClass::IsKindOf(type, ZrSceneObject::GetStaticRtti())) {
            node = static_cast<ZrSceneObject*>(static_cast<ZrObject*>(object))->GetSceneGraphRoot();
        } else if (ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti())) {
            ZrSceneObject* sceneObject = static_cast<ZrEntity*>(static_cast<ZrObject*>(object))->GetSceneObject();
            node = sceneObject ? sceneObject->GetSceneGraphRoot() : nullptr;
        }
        if (!node)
            return false;
        // A leaf (a mesh root) is ignored: only nodes have subtrees to leave out. The scene counts a refused
        // link as a failed build, so the name links as a success that does nothing.
        if (!EngineNodeOf(node))
            return true;
        ZrShadowGenerator::SetNodeUnaffected(node, !m_bLink, generator, m_uList);
        return true;
    }

private:
    u32 m_uList;
    bool m_bLink;
};

void RequestUnaffectedLinks(ZrLinkProvider* provider, ZrShadowGenerator* generator, u32 list,
                            const std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>>& names)
{
    if (!provider || names.empty())
        return;
    ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
    handler->PushBack(new UnaffectedHandler(list, true), LINK_KIND_LINK);
    handler->PushBack(new UnaffectedHandler(list, false), LINK_KIND_UNLINK);
    ZrLinkProvider::Vector<ZrString8> copy(names.begin(), names.end());
    provider->RequestLink(generator, handler.Get(), copy, 0);
}

bool ReadNames(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& element,
               std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>>& out)
{
    out.clear();
    u32 index = 0;
    while (ZrXmlNode* child = node->FindChild(element, &index)) {
        ZrString16 id;
        if (!stream.ReadRequiredAttribute(child, NAME_ID, id))
            return false;
        out.push_back(ZrToUtf8(id));
    }
    return true;
}

void WriteNames(ZrXmlNode* node, const ZrConstString16& element,
                const std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>>& names)
{
    for (const ZrString8& name : names) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(element);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_ID, name);
    }
}

// Reports into the stream without a context of its own.
class StreamContext : public ZrErrorContext
{
public:
    explicit StreamContext(ZrGameStream& stream) : m_rStream(stream) {}
    void ReportError(const ZrStringBase8& text) override { m_rStream.ReportError(text); }

private:
    ZrGameStream& m_rStream;
};

// Records a text when the caller gave no context.
class QuietContext : public ZrErrorContext
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};
} // namespace

ZrRttiGenericType* ZrRttiType<ZrShadowGenerator::Technique>::Get()
{
    return &s_kTechniqueType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrShadowGenerator, "ZrShadowGenerator", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrShadowGenerator, 6, BuildShadowGenerator)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrShadowGenerator::Descriptor, "ZrShadowGenerator::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrShadowGenerator_Descriptor, 6,
                             BuildShadowGeneratorDescriptor)

//-----------------------------------------------------------------------------
// Technique names
//-----------------------------------------------------------------------------

ZrRttiEnumeratorType* ZrShadowGenerator::GetTechniqueType(ZrErrorContext& context)
{
    if (s_pTechniqueCache)
        return s_pTechniqueCache;
    ZrRttiGenericType* type = &s_kTechniqueType;
    if (ZrRttiClass::IsKindOf(type->GetRtti(), ZrRttiEnumeratorType::GetStaticRtti())) {
        s_pTechniqueCache = static_cast<ZrRttiEnumeratorType*>(type);
        return s_pTechniqueCache;
    }
    context.ReportError(ZrString8("Could not find an enumerator typefor ZrShadowGenerator::Technique\n"));
    return nullptr;
}

bool ZrShadowGenerator::TechniqueFromName(const ZrString8& name, Technique& out, ZrErrorContext& context)
{
    ZrRttiEnumeratorType* type = GetTechniqueType(context);
    if (!type)
        return false;
    const i32 index = type->FindEnumeratorConstantIndexByName(name.CStr());
    if (index < 0) {
        context.ReportError(ZrString8("Could not find a shadow technique named \"%1\"\n").Arg(name));
        return false;
    }
    ZrRttiArg value;
    type->GetEnumeratorConstantValue(u32(index), &value);
    out = Technique(ZrRttiArg::GetIntegerValue(&value));
    return true;
}

bool ZrShadowGenerator::TechniqueToName(ZrString8& out, u32 technique, ZrErrorContext& context)
{
    ZrRttiEnumeratorType* type = GetTechniqueType(context);
    if (!type)
        return false;
    for (u32 i = 0; i < type->GetTotEnumeratorConstants(); ++i) {
        ZrRttiArg value;
        type->GetEnumeratorConstantValue(i, &value);
        if (ZrRttiArg::GetIntegerValue(&value) == i64(technique)) {
            out = ZrString8(type->GetEnumeratorConstantName(i));
            return true;
        }
    }
    context.ReportError(ZrString8("Could not find a shadow technique for value \"%1\"\n").Arg(technique));
    return false;
}

f32 ZrShadowGenerator::GetTechniqueDefaultBias(const EnShadowGenerator* engine, bool renderBackfaces)
{
    const EnShadowTechnique* technique = engine ? engine->GetShadowTechnique() : nullptr;
    const EnDynamicEffect* light = engine ? engine->GetAssignedLight() : nullptr;
    if (!technique || !light)
        return 0.0f;
    // Ambient lights and texture effects have no row in the technique's table.
    const u32 kind = EnShadowGenerator::GetLightIndex(light->GetEffectType());
    return kind < EnShadowTechnique::LIGHT_KIND_COUNT ? technique->GetDefaultDepthBias(kind, renderBackfaces) : 0.0f;
}

//-----------------------------------------------------------------------------
// ZrShadowGenerator::Descriptor
//-----------------------------------------------------------------------------

ZrShadowGenerator::Descriptor::Descriptor() = default;

ZrShadowGenerator::Descriptor::~Descriptor() = default;

void ZrShadowGenerator::Descriptor::Prop_SetValidPssmConfiguration(bool valid)
{
    if (valid == Prop_GetValidPssmConfiguration())
        return;
    m_kPssmConfiguration = valid ? new ZrPssmConfiguration() : nullptr;
}

bool ZrShadowGenerator::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* child = nullptr;
    if (!node->GetRequiredChild(NAME_TECHNIQUE, &stream, &child))
        return false;
    ZrString8 name;
    if (!stream.ReadStringAttribute(child, NAME_NAME, name))
        return false;
    StreamContext context(stream);
    if (!TechniqueFromName(name, m_eTechnique, context))
        return false;
    if ((child = node->FindChild(NAME_SIZE_HINT))) {
        u32 size = 0;
        if (!stream.ReadIntegerAttribute(child, NAME_VALUE, size))
            return false;
        if (size > 0xFFFFu) {
            stream.ReportError(ZrString8("The value of the attribute \"%1\" is out of range").Arg(NAME_VALUE));
            return false;
        }
        m_uSizeHint = u16(size);
    }
    if ((child = node->FindChild(NAME_RENDER_BACKFACES)) &&
        !stream.ReadBoolAttribute(child, NAME_VALUE, m_bRenderBackfaces))
        return false;
    if ((child = node->FindChild(NAME_DEPTH_BIAS))) {
        m_fDepthBias = -1.0f;
        m_fSlopeMultiplier = 0.0f;
        if (child->HasAttribute(NAME_VALUE) && !stream.ReadFloatAttribute(child, NAME_VALUE, m_fDepthBias))
            return false;
        if (child->HasAttribute(NAME_SLOPE_MULTIPLIER) &&
            !stream.ReadFloatAttribute(child, NAME_SLOPE_MULTIPLIER, m_fSlopeMultiplier))
            return false;
    }
    if ((child = node->FindChild(NAME_STATIC)) && !stream.ReadBoolAttribute(child, NAME_VALUE, m_bStatic))
        return false;
    if ((child = node->FindChild(NAME_PSSM))) {
        ZrRefPtr<ZrObject> object = stream.LoadObject(child, NAME_CLASS, NAME_PATH, ZrPssmConfiguration::GetStaticRtti(),
                                                      ZrPssmConfiguration::GetStaticRtti());
        if (!object)
            return false;
        m_kPssmConfiguration = static_cast<ZrPssmConfiguration*>(object.Get());
    } else {
        m_kPssmConfiguration = new ZrPssmConfiguration();
        if (!stream.RegisterDescriptor(m_kPssmConfiguration.Get()))
            return false;
    }
    return ReadNames(stream, node, NAME_UNAFFECTED_CASTER, m_aUnaffectedCasters) &&
           ReadNames(stream, node, NAME_UNAFFECTED_RECEIVER, m_aUnaffectedReceivers);
}

bool ZrShadowGenerator::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrString8 name;
    StreamContext context(stream);
    if (!TechniqueToName(name, m_eTechnique, context))
        return false;
    ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_TECHNIQUE);
    ZrGameStream::WriteStringAttribute(child.Get(), NAME_NAME, name);
    child = node->AddChild(NAME_SIZE_HINT);
    char text[16];
    std::snprintf(text, sizeof text, "%u", u32(m_uSizeHint));
    child->SetAttributeFromText(NAME_VALUE, text);
    child = node->AddChild(NAME_RENDER_BACKFACES);
    ZrGameStream::WriteBoolAttribute(child.Get(), NAME_VALUE, m_bRenderBackfaces);
    child = node->AddChild(NAME_DEPTH_BIAS);
    if (m_fDepthBias >= 0.0f)
        ZrGameStream::WriteFloatAttribute(child.Get(), NAME_VALUE, m_fDepthBias);
    if (m_fSlopeMultiplier != 0.0f)
        ZrGameStream::WriteFloatAttribute(child.Get(), NAME_SLOPE_MULTIPLIER, m_fSlopeMultiplier);
    child = node->AddChild(NAME_STATIC);
    ZrGameStream::WriteBoolAttribute(child.Get(), NAME_VALUE, m_bStatic);
    ZrPssmConfiguration* pssm = m_kPssmConfiguration.Get();
    if (pssm && pssm->GetEngineConfiguration()->GetSliceCount() > 1) {
        child = node->AddChild(NAME_PSSM);
        if (!stream.SaveObject(child.Get(), pssm, NAME_CLASS, NAME_PATH))
            return false;
    }
    WriteNames(node, NAME_UNAFFECTED_CASTER, m_aUnaffectedCasters);
    WriteNames(node, NAME_UNAFFECTED_RECEIVER, m_aUnaffectedReceivers);
    return true;
}

//-----------------------------------------------------------------------------
// ZrShadowGenerator
//-----------------------------------------------------------------------------

ZrShadowGenerator::ZrShadowGenerator() = default;

ZrShadowGenerator::~ZrShadowGenerator()
{
    m_kPssmConfiguration = nullptr;
    m_spEngine = nullptr;
}

void ZrShadowGenerator::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrShadowGenerator::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    EnDynamicEffect* light = m_pDynamicEffect ? m_pDynamicEffect->GetEngineEffect() : nullptr;
    m_spEngine = light ? new EnShadowGenerator(light) : new EnShadowGenerator();
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    QuietContext quiet;
    ZrErrorContext& errors = context ? *context : quiet;

    ZrString8 name;
    if (!TechniqueToName(name, own->m_eTechnique, errors))
        return false;
    EnShadowManager* manager = EnShadowManager::GetShadowManager();
    EnShadowTechnique* technique = manager ? manager->GetKnownShadowTechnique(EnFixedString(name.CStr())) : nullptr;
    if (!technique) {
        errors.ReportError(ZrString8("Unknown shadow technique: %1\n").Arg(name));
        return false;
    }
    EnShadowGenerator* engine = m_spEngine;
    engine->SetShadowTechnique(technique);
    if (engine->GetAssignedLight())
        engine->SetDepthBias(GetTechniqueDefaultBias(engine, own->m_bRenderBackfaces));
    engine->MarkShadowMapsDirty();

    engine->SetSizeHint(own->m_uSizeHint);
    engine->SetFlag(EnShadowGenerator::FLAG_RENDER_BACKFACES, own->m_bRenderBackfaces);
    engine->SetDepthBias(own->m_fDepthBias >= 0.0f ? own->m_fDepthBias
                                                   : GetTechniqueDefaultBias(engine, own->m_bRenderBackfaces));
    engine->SetSlopeBias(own->m_fSlopeMultiplier);
    engine->SetStatic(own->m_bStatic);
    m_kPssmConfiguration = own->m_kPssmConfiguration;

    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    RequestUnaffectedLinks(provider, this, UNAFFECTED_CASTERS, own->m_aUnaffectedCasters);
    RequestUnaffectedLinks(provider, this, UNAFFECTED_RECEIVERS, own->m_aUnaffectedReceivers);
    return true;
}

EnPSSMConfiguration* ZrShadowGenerator::GetEnPssmConfiguration() const
{
    return m_kPssmConfiguration ? m_kPssmConfiguration->GetEngineConfiguration() : nullptr;
}

bool ZrShadowGenerator::SetNodeUnaffected(ZrSceneGraphNode* node, bool remove, ZrShadowGenerator* generator, u32 list)
{
    EnNode* engine = EngineNodeOf(node);
    EnShadowGenerator* shadows = generator ? generator->GetEngineGenerator() : nullptr;
    if (!engine || !shadows)
        return false;
    EnPtrList<EnNode>& nodes =
        list == UNAFFECTED_CASTERS ? shadows->GetUnaffectedCasterNodeList() : shadows->GetUnaffectedReceiverNodeList();
    if (remove) {
        nodes.Remove(engine);
        return true;
    }
    if (EnShadowGenerator::Contains(nodes, engine))
        return false;
    nodes.AddHead(engine);
    return true;
}

bool ZrShadowGenerator::UpdateSceneObjectExclusions(bool remove, ZrShadowGenerator* generator, ZrSceneObject* object)
{
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (!root || !EngineNodeOf(root))
        return true;
    bool result = true;
    if (!object->IsShadowCaster())
        result = SetNodeUnaffected(root, remove, generator, UNAFFECTED_CASTERS);
    if (object->IsShadowReceiver())
        return result;
    if (!result)
        return false;
    return SetNodeUnaffected(root, remove, generator, UNAFFECTED_RECEIVERS);
}

void ZrShadowGenerator::ClearUnaffectedNodes()
{
    if (!m_spEngine)
        return;
    m_spEngine->GetUnaffectedCasterNodeList().RemoveAll();
    m_spEngine->GetUnaffectedReceiverNodeList().RemoveAll();
}

bool ZrShadowGenerator::AttachToDynamicEffect(ZrDynamicEffect* effect)
{
    m_pDynamicEffect = effect;
    if (!m_spEngine)
        return true;
    EnDynamicEffect* light = effect ? effect->GetEngineEffect() : nullptr;
    m_spEngine->SetAssignedLight(light);
    if (light && !light->GetSwitch())
        m_spEngine->SetActive(false, false, false);
    return true;
}

bool ZrShadowGenerator::DetachFromDynamicEffect()
{
    if (m_spEngine) {
        EnDynamicEffect* light = m_spEngine->GetAssignedLight();
        m_spEngine->SetAssignedLight(nullptr);
        if (light && light->GetShadowGenerator() == m_spEngine)
            light->SetShadowGenerator(nullptr);
    }
    m_pDynamicEffect = nullptr;
    return true;
}

bool ZrShadowGenerator::AttachToLevel(ZrLevel* level)
{
    m_pLevel = level;
    if (level)
        level->AttachShadowGenerator(this);
    return true;
}

bool ZrShadowGenerator::DetachFromLevel(ZrLevel* level)
{
    m_pLevel = nullptr;
    return level && level->DetachShadowGenerator(this);
}

bool ZrShadowGenerator::IsActive() const
{
    return m_spEngine && m_spEngine->GetActive();
}

void ZrShadowGenerator::SetActive(bool active)
{
    if (!m_spEngine || m_spEngine->GetActive() == active)
        return;
    if (!active) {
        if (m_pLevel)
            m_pLevel->RelayShadowGeneratorActivity(this, false);
        m_spEngine->SetActive(false, true, false);
        return;
    }
    m_spEngine->SetActive(true, true, false);
    if (m_pLevel)
        m_pLevel->RelayShadowGeneratorActivity(this, true);
}
