// ZrModel: the LOD choice with hysteresis, attaching and detaching meshes and engine objects, default LOD masks, the
// descriptor's mesh collections and LOD table; simple models of whole scene files; ZrTargetVolume's volume and world
// bounding sphere.
//
// Sections: 1. reflection; 2. descriptor; 3. model; 3b. skinned model; 4. target volume; 5. simple model.
#include "scene/ZrModel.h"

#include "app/ZrCamera.h"
#include "app/ZrErrorContext.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

//-----------------------------------------------------------------------------
// 1. Reflection
//-----------------------------------------------------------------------------

bool ZrModel::s_bGlobalLodEnabled = false;
u32 ZrModel::s_uGlobalLod = 0;
f32 ZrModel::s_fLodDistanceMultiplier = 1.0f;

namespace
{
constexpr ZrConstString16 NAME_MESHES{u"meshes"};
constexpr ZrConstString16 NAME_FROM{u"from"};

void BuildModel(ZrRttiGenericClass* type)
{
    using C = ZrModel;
    ZrRttiRegisterMethod<C, &C::AttachMesh>(type, "AttachMesh");
    ZrRttiRegisterMethod<C, &C::AttachSceneGraph>(type, "AttachSceneGraph");
    ZrRttiRegisterMethod<C, &C::DetachMesh>(type, "DetachMesh");
    ZrRttiRegisterMethod<C, &C::GetMeshByName>(type, "GetMeshByName");
    ZrRttiRegisterMethod<C, &C::DetachMeshesNamed>(type, "DetachMeshesNamed");
    ZrRttiRegisterMethod<C, &C::GetLodCount>(type, "GetLodCount");
    ZrRttiRegisterMethod<C, &C::SetLodCount>(type, "SetLodCount");
    ZrRttiRegisterMethod<C, &C::GetCurrentLod>(type, "GetCurrentLod");
    ZrRttiRegisterMethod<C, &C::GetLodRange>(type, "GetLodRange");
    ZrRttiRegisterMethod<C, &C::SetLodRange>(type, "SetLodRange");
    ZrRttiRegisterMethod<C, &C::GetLodHysteresisThreshold>(type, "GetLodHysteresisThreshold");
    ZrRttiRegisterMethod<C, &C::SetLodHysteresisThreshold>(type, "SetLodHysteresisThreshold");
    ZrRttiRegisterStaticFunction<&C::IsGlobalLodEnabled>(type, "IsGlobalLodEnabled");
    ZrRttiRegisterStaticFunction<&C::EnableGlobalLod>(type, "EnableGlobalLod");
    ZrRttiRegisterStaticFunction<&C::SetGlobalLod>(type, "SetGlobalLod");
    ZrRttiRegisterStaticFunction<&C::GetGlobalLod>(type, "GetGlobalLod");
}

void BuildModelDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrModel::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetNumMeshCollection>(type, "Prop_GetNumMeshCollection");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumMeshCollection>(type, "Prop_SetNumMeshCollection");
    ZrRttiRegisterMethod<D, &D::Prop_GetMeshCollection>(type, "Prop_GetMeshCollection");
    ZrRttiRegisterMethod<D, &D::Prop_SetMeshCollection>(type, "Prop_SetMeshCollection");
    ZrRttiRegisterMethod<D, &D::Prop_GetNumLodRange>(type, "Prop_GetNumLodRange");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumLodRange>(type, "Prop_SetNumLodRange");
    ZrRttiRegisterMethod<D, &D::Prop_GetLodRange>(type, "Prop_GetLodRange");
    ZrRttiRegisterMethod<D, &D::Prop_SetLodRange>(type, "Prop_SetLodRange");
    ZrRttiRegisterMethod<D, &D::Prop_GetLodHysteresisThreshold>(type, "Prop_GetLodHysteresisThreshold");
    ZrRttiRegisterMethod<D, &D::Prop_SetLodHysteresisThreshold>(type, "Prop_SetLodHysteresisThreshold");
    ZrRttiRegisterMethod<D, &D::Prop_GetLodRangesPath>(type, "Prop_GetLodRangesPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetLodRangesPath>(type, "Prop_SetLodRangesPath");
}

void BuildTargetVolume(ZrRttiGenericClass* type)
{
    using C = ZrTargetVolume;
    ZrRttiRegisterMethod<C, &C::GetBoundingVolume>(type, "GetBoundingVolume");
}

void BuildTargetVolumeDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrTargetVolume::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetBoundingVolume>(type, "Prop_GetBoundingVolume");
    ZrRttiRegisterMethod<D, &D::Prop_SetBoundingVolume>(type, "Prop_SetBoundingVolume");
    ZrRttiRegisterMethod<D, &D::Prop_GetClassBoundingVolume>(type, "Prop_GetClassBoundingVolume");
    ZrRttiRegisterMethod<D, &D::Prop_SetClassBoundingVolume>(type, "Prop_SetClassBoundingVolume");
}

void BuildSimpleModel(ZrRttiGenericClass*)
{
}

void BuildSimpleModelDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrSimpleModel::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetNumEsf>(type, "Prop_GetNumEsf");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumEsf>(type, "Prop_SetNumEsf");
    ZrRttiRegisterMethod<D, &D::Prop_GetEsf>(type, "Prop_GetEsf");
    ZrRttiRegisterMethod<D, &D::Prop_SetEsf>(type, "Prop_SetEsf");
}

EnNode* AsNode(ZrSceneGraphNode* node)
{
    return node ? EnDynamicCast<EnNode>(node->GetEngineObject()) : nullptr;
}

// Every engine mesh of the subtree: at a node its children from the last to the first, then the node itself; a
// mesh adds what it gathers (a mesh particle system also the meshes inside its masters).
void CollectMeshes(EnAVObject* object, std::vector<EnMesh*>& out, u32 depth)
{
    if (!object || depth > 512)
        return;
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = node->GetArrayCount(); i-- > 0;)
            CollectMeshes(node->GetAt(i), out, depth + 1);
    if (EnMesh* mesh = EnDynamicCast<EnMesh>(object))
        mesh->CollectMeshes(out);
}

// The level a mesh's name carries ("L0_" near, "L1_" farther): false for a name without one.
bool LevelOfName(const char* name, u32& level)
{
    if (!name || name[0] != 'L' || name[1] < '0' || name[1] > '9')
        return false;
    u32 value = 0;
    const char* at = name + 1;
    for (; *at >= '0' && *at <= '9' && value <= ZrModel::MAX_LOD_COUNT; ++at)
        value = value * 10 + u32(*at - '0');
    if (*at != '_' || value >= ZrModel::MAX_LOD_COUNT)
        return false;
    level = value;
    return true;
}

ZrString8 FloatText(f32 value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return ZrString8(text);
}

// A table of more LODs than a mesh has masks for.
ZrString8 TooManyLods(u32 found)
{
    return ZrString8("The maximum number of LODs supported by ZrModel is %1. Found %2")
        .Arg(ZrModel::MAX_LOD_COUNT)
        .Arg(found);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrModel, "ZrModel", ZrSceneObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrModel, 6, BuildModel)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrModel::Descriptor, "ZrModel::Descriptor", ZrSceneObject::Descriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrModel_Descriptor, 6, BuildModelDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSimpleModel, "ZrSimpleModel", ZrSceneObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSimpleModel, 6, BuildSimpleModel)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSimpleModel::Descriptor, "ZrSimpleModel::Descriptor", ZrSceneObject::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSimpleModel_Descriptor, 6, BuildSimpleModelDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSkinnedModel, "ZrSkinnedModel", ZrModel, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSkinnedModel,
                             6, BuildSimpleModel)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTargetVolume, "ZrTargetVolume", ZrSceneObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrTargetVolume, 6, BuildTargetVolume)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTargetVolume::Descriptor, "ZrTargetVolume::Descriptor", ZrSceneObject::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTargetVolume_Descriptor, 6,
                             BuildTargetVolumeDescriptor)

//-----------------------------------------------------------------------------
// 2. Descriptor
//-----------------------------------------------------------------------------

void ZrModel::Descriptor::Prop_SetNumMeshCollection(u32 count)
{
    m_kCollections.resize(count);
}

ZrMeshCollection* ZrModel::Descriptor::Prop_GetMeshCollection(u32 index) const
{
    return index < m_kCollections.size() ? m_kCollections[index].Get() : nullptr;
}

void ZrModel::Descriptor::Prop_SetMeshCollection(ZrMeshCollection* collection, u32 index)
{
    if (index < m_kCollections.size())
        m_kCollections[index] = collection;
}

void ZrModel::Descriptor::Prop_SetLodRange(f32 range, u32 index)
{
    if (index < m_kRanges.size())
        m_kRanges[index] = range;
}

void ZrModel::Descriptor::Prop_SetNumLodRange(u32 count)
{
    if (count > MAX_LOD_COUNT) {
        ZR_LOG_ERROR("%s\n", TooManyLods(count).CStr());
        return;
    }
    m_kRanges.resize(count, 0.0f);
}

void ZrModel::Descriptor::Prop_SetLodHysteresisThreshold(f32 threshold)
{
    m_fHysteresis = ClampHysteresis(threshold);
}

bool ZrModel::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_kCollections.clear();
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() != NAME_MESHES)
            continue;
        ZrRefPtr<ZrObject> object =
            stream.LoadObject(child, ZrSceneNames::NAME_LOADER, ZrSceneNames::NAME_PATH,
                              ZrMeshCollection::GetStaticRtti(), ZrDefaultMeshCollection::GetStaticRtti());
        if (!object)
            return false;
        m_kCollections.push_back(ZrRefPtr<ZrMeshCollection>(static_cast<ZrMeshCollection*>(object.Get())));
    }
    return LoadLodRanges(stream);
}

bool ZrModel::Descriptor::LoadLodRanges(ZrGameStream& stream)
{
    m_kRanges.clear();
    m_kRangesPath = ZrPath();
    m_fHysteresis = DEFAULT_HYSTERESIS;
    ZrXmlNode* element = stream.GetCurrentLoadNode()->FindChild(ZrSceneNames::NAME_LOD_RANGES);
    if (!element)
        return true;
    ZrXmlNode* table = element;
    bool pushed = false;
    if (element->HasAttribute(ZrSceneNames::NAME_PATH)) {
        if (!stream.ReadPathAttribute(element, ZrSceneNames::NAME_PATH, m_kRangesPath))
            return false;
        if (element->GetChildCount() != 0) {
            stream.ReportError(ZrConstString8("Cannot mix inlined and external LOD ranges"));
            return false;
        }
        if (!stream.PushDocument(m_kRangesPath))
            return false;
        pushed = true;
        table = stream.GetCurrentLoadNode();
    }
    bool ok = true;
    f32 hysteresis = DEFAULT_HYSTERESIS;
    if (table->HasAttribute(ZrSceneNames::NAME_HYSTERESIS))
        ok = stream.ReadFloatAttribute(table, ZrSceneNames::NAME_HYSTERESIS, hysteresis);
    m_fHysteresis = ClampHysteresis(hysteresis);
    for (u32 i = 0; ok && i < table->GetChildCount(); ++i) {
        ZrXmlNode* lod = table->GetChild(i);
        f32 from = 0.0f;
        ok = stream.CheckNodeName(lod, ZrSceneNames::NAME_LOD) && stream.ReadFloatAttribute(lod, NAME_FROM, from);
        if (ok && !m_kRanges.empty() && from < m_kRanges.back()) {
            stream.ReportError(ZrString8("Bad LOD ranges: LOD-%1 (%2) has a from-range greater than LOD-%3 (%4)")
                                   .Arg(i - 1)
                                   .Arg(FloatText(m_kRanges.back()))
                                   .Arg(i)
                                   .Arg(FloatText(from)));
            ok = false;
        }
        if (ok && m_kRanges.size() == MAX_LOD_COUNT) {
            stream.ReportError(TooManyLods(i + 1));
            ok = false;
        }
        if (ok)
            m_kRanges.push_back(from);
    }
    if (pushed)
        stream.PopDocument();
    return ok;
}

bool ZrModel::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const ZrRefPtr<ZrMeshCollection>& collection : m_kCollections) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_MESHES);
        if (!stream.SaveObject(child.Get(), collection.Get(), ZrSceneNames::NAME_LOADER, ZrSceneNames::NAME_PATH))
            return false;
    }
    if (m_kRanges.empty())
        return true;
    ZrRefPtr<ZrXmlNode> ranges = node->AddChild(ZrSceneNames::NAME_LOD_RANGES);
    if (!m_kRangesPath.IsEmpty())
        return stream.WritePathAttribute(ranges.Get(), ZrSceneNames::NAME_PATH, m_kRangesPath);
    ZrGameStream::WriteFloatAttribute(ranges.Get(), ZrSceneNames::NAME_HYSTERESIS, m_fHysteresis);
    for (f32 from : m_kRanges) {
        ZrRefPtr<ZrXmlNode> lod = ranges->AddChild(ZrSceneNames::NAME_LOD);
        ZrGameStream::WriteFloatAttribute(lod.Get(), NAME_FROM, from);
    }
    return true;
}

//-----------------------------------------------------------------------------
// 3. Model
//-----------------------------------------------------------------------------

ZrModel::ZrModel() : m_kOwnGraph(new ZrSceneGraph())
{
    ZrRefPtr<ZrSceneGraph> graph = m_kOwnGraph;
    SetSceneGraph(graph.Get());
}

ZrModel::~ZrModel()
{
    for (auto& entry : m_kMeshes)
        entry.second->SetModel(nullptr);
}

void ZrModel::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrModel::CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, ZrSceneObject::Descriptor*, ZrTaskContext*,
                               ZrLinkProvider*)
{
    out = m_kOwnGraph ? m_kOwnGraph : ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph());
}

bool ZrModel::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSceneObject::StreamInit(descriptor, context))
        return false;
    // The graph's adopted meshes stay in its tree: only the listing is dropped, and adopted again below.
    for (ZrMesh* adopted : m_aAdoptedMeshes) {
        adopted->SetModel(nullptr);
        m_kMeshes.erase(adopted->m_uObjectId);
    }
    m_aAdoptedMeshes.clear();
    DetachAllMeshes();
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    if (!own)
        return true;
    // A descriptor filled through its properties may hold more ranges than the reader accepts.
    if (own->m_kRanges.size() > MAX_LOD_COUNT) {
        const ZrString8 error = TooManyLods(u32(own->m_kRanges.size()));
        if (context)
            context->ReportError(error);
        else
            ZR_LOG_ERROR("%s\n", error.CStr());
        return false;
    }
    m_uLodCount = u32(own->m_kRanges.size());
    std::copy(own->m_kRanges.begin(), own->m_kRanges.end(), m_afRanges);
    SetLodHysteresisThreshold(own->m_fHysteresis);
    m_iCurrentLod = -1;
    if (own->m_kSceneGraph && m_uLodCount > 0)
        AdoptGraphLevelMeshes();
    // A scene being built initialises the collections and loaders nested in the model after the model itself.
    m_bCollectionsPending = dynamic_cast<ZrScene*>(context) != nullptr;
    return m_bCollectionsPending || LoadCollections(own, context);
}

bool ZrModel::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSceneObject::Initialize(descriptor, context))
        return false;
    if (!m_bCollectionsPending)
        return true;
    m_bCollectionsPending = false;
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    return !own || LoadCollections(own, context);
}

bool ZrModel::LoadCollections(Descriptor* descriptor, ZrErrorContext* context)
{
    m_bLoadingCollections = true;
    bool loaded = true;
    for (size_t i = descriptor->m_kCollections.size(); loaded && i-- > 0;)
        loaded = !descriptor->m_kCollections[i] || descriptor->m_kCollections[i]->LoadInto(this, context);
    m_bLoadingCollections = false;
    OnCollectionsLoaded();
    return loaded;
}

void ZrModel::Update(ZrUpdateContext& context)
{
    u32 lod = 0;
    if (ChooseLodWithoutCamera(lod)) {
        if (i32(lod) != m_iCurrentLod)
            m_iCurrentLod = i32(SetVisibleLod(lod));
    } else if (const ZrCamera* camera = context.GetCamera()) {
        UpdateLod(camera->GetTranslation(), camera->GetWorldDirection(), camera->GetLodAdjust());
    }
    // Without a camera the current LOD stays.
    ZrSceneObject::Update(context);
}

ZrVec3 ZrModel::GetLodRootTranslation() const
{
    const ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root ? root->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

const EnPoint3* ZrModel::FindLodTranslation()
{
    m_uLodStamp = ZrSceneGraphNode::GetLayoutStamp();
    const ZrSceneGraphNode* root = GetSceneGraphRoot();
    m_pkLodTranslation = root && !root->IsChainActive() ? &root->GetEngineObject()->GetLocalTransform().m_kTranslate
                                                        : nullptr;
    return m_pkLodTranslation;
}

u32 ZrModel::SetVisibleLod(u32 lod)
{
    for (auto& entry : m_kMeshes)
        entry.second->SetVisibleLod(lod);
    return lod;
}

void ZrModel::InitMeshLodMasks(ZrMesh* mesh)
{
    if (!mesh)
        return;
    if (!mesh->IsCameraLodMaskValid())
        mesh->SetCameraLodMask(1);
    if (!mesh->IsShadowLodMaskValid()) {
        const u32 last = m_uLodCount == 0 ? 0 : m_uLodCount - 1;
        mesh->SetShadowLodMask(mesh->IsCameraLodEnabled(last) ? ZrMesh::LOD_MASK : 0);
    }
}

void ZrModel::AdoptGraphLevelMeshes()
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    std::vector<EnMesh*> engines;
    CollectMeshes(root ? root->GetEngineObject() : nullptr, engines, 0);
    for (EnMesh* engine : engines) {
        u32 level = 0;
        if (!LevelOfName(engine->GetName().GetString(), level))
            continue;
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
        mesh->SetCameraLodMask(1u << level);
        mesh->SetShadowLodMask(1u << level);
        AddMesh(mesh.Get());
        m_aAdoptedMeshes.push_back(mesh.Get());
    }
}

void ZrModel::AddMesh(ZrMesh* mesh)
{
    m_kMeshes[mesh->m_uObjectId] = mesh;
    // The default masks come first, so that a mesh attached at run time is seen at the current LOD at once.
    mesh->SetModel(this);
    InitMeshLodMasks(mesh);
    mesh->SetVisibleLod(GetCurrentLod());
}

bool ZrModel::AttachMesh(ZrMesh* mesh, ZrSceneGraphNode* node, bool attachToNode)
{
    if (!mesh || !mesh->GetEngineObject())
        return false;
    if (m_kMeshes.count(mesh->m_uObjectId)) {
        ZR_LOG_WARNING("%s is already attached to %s. Skipped\n", mesh->GetDebugName().CStr(), GetDebugName().CStr());
        return true;
    }
    if (attachToNode) {
        ZrSceneGraphNode* target = node ? node : GetSceneGraphRoot();
        EnNode* parent = AsNode(target);
        if (!parent) {
            ZR_LOG_ERROR("Cannot attach %s to the node \"%s\" of %s: not a EnNode\n", mesh->GetDebugName().CStr(),
                         target ? target->GetName() : "", GetDebugName().CStr());
            return false;
        }
        parent->AttachChild(mesh->GetEngineObject());
    }
    if (ZrSceneGraph* graph = GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS | ZrSceneGraph::UPDATE_PROPERTIES |
                             ZrSceneGraph::UPDATE_COLLISION);
    AddMesh(mesh);
    return true;
}

bool ZrModel::AttachSceneGraph(ZrSceneGraph* graph)
{
    EnNode* root = AsNode(GetSceneGraphRoot());
    if (root && graph && graph->GetRootNode())
        root->AttachChild(graph->GetRootNode()->GetEngineObject());
    return true;
}

bool ZrModel::AttachEngineObject(EnAVObject* object, i32 cameraLodMask, i32 shadowLodMask, i32 renderPriority,
                                 bool clone)
{
    if (!object)
        return false;
    EnPointer<EnAVObject> used = object;
    if (clone) {
        EnCloningProcess process(EnCloningProcess::COPY_EXACT, '$');
        process.m_uNodeToEffect = 2;
        process.m_uEffectToNode = 2;
        used = static_cast<EnAVObject*>(object->CloneWithProcess(process));
    }
    ZrSceneGraphNode* rootNode = GetSceneGraphRoot();
    EnNode* root = AsNode(rootNode);
    if (!root) {
        const char* name = used->GetName().GetString();
        ZR_LOG_ERROR("Cannot attach \"%s\" to the node \"%s\" of %s: not a EnNode\n", name ? name : "",
                     rootNode ? rootNode->GetName() : "", GetDebugName().CStr());
        return false;
    }
    root->AttachChild(used);
    std::vector<EnMesh*> meshes;
    CollectMeshes(used, meshes, 0);
    for (EnMesh* engine : meshes) {
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
        if (cameraLodMask >= 0)
            mesh->SetCameraLodMask(u32(cameraLodMask));
        if (shadowLodMask >= 0)
            mesh->SetShadowLodMask(u32(shadowLodMask));
        if (renderPriority != NO_RENDER_PRIORITY)
            ZrMesh::SetRenderPriority(engine, renderPriority);
        AddMesh(mesh.Get());
    }
    if (ZrSceneGraph* graph = GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS | ZrSceneGraph::UPDATE_COLLISION);
    return true;
}

bool ZrModel::DetachMesh(ZrMesh* mesh)
{
    auto found = mesh ? m_kMeshes.find(mesh->m_uObjectId) : m_kMeshes.end();
    if (found == m_kMeshes.end()) {
        ZR_LOG_WARNING("%s is not attached to %s. Skipped\n", mesh ? mesh->GetDebugName().CStr() : "",
                       GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<ZrMesh> held = found->second;
    OnMeshDetached(mesh);
    EnAVObject* engine = mesh->GetEngineObject();
    if (engine && engine->GetParent())
        engine->GetParent()->DetachChild(engine);
    mesh->SetModel(nullptr);
    m_aAdoptedMeshes.erase(std::remove(m_aAdoptedMeshes.begin(), m_aAdoptedMeshes.end(), mesh), m_aAdoptedMeshes.end());
    m_kMeshes.erase(mesh->m_uObjectId);
    return true;
}

u32 ZrModel::DetachMeshesNamed(const ZrString8& names)
{
    // The meshes by name, each name's in set order: one walk of the set, then a search per listed name.
    struct Named
    {
        std::string_view m_kName;
        ZrMesh* m_pMesh;
    };
    std::vector<Named> meshes;
    meshes.reserve(m_kMeshes.size());
    for (const auto& entry : m_kMeshes) {
        const ZrString8& name = entry.second->GetName();
        meshes.push_back({std::string_view(name.CStr(), name.Length()), entry.second.Get()});
    }
    std::stable_sort(meshes.begin(), meshes.end(), [](const Named& a, const Named& b) { return a.m_kName < b.m_kName; });
    std::vector<ZrMesh*> chosen;
    const std::string_view list(names.CStr(), names.Length());
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find(' ', at), list.size());
        const std::string_view name = list.substr(at, end - at);
        at = end + 1;
        if (name.empty())
            continue;
        auto found = std::lower_bound(meshes.begin(), meshes.end(), name,
                                      [](const Named& a, std::string_view b) { return a.m_kName < b; });
        // A name listed twice takes the next mesh of that name.
        while (found != meshes.end() && found->m_kName == name && !found->m_pMesh)
            ++found;
        if (found == meshes.end() || found->m_kName != name)
            continue;
        chosen.push_back(found->m_pMesh);
        found->m_pMesh = nullptr;
    }
    u32 detached = 0;
    for (ZrMesh* mesh : chosen)
        detached += DetachMesh(mesh) ? 1u : 0u;
    return detached;
}

void ZrModel::DetachAllMeshes()
{
    for (ZrMesh* mesh : GetMeshes())
        DetachMesh(mesh);
}

std::vector<ZrMesh*> ZrModel::GetMeshes() const
{
    std::vector<ZrMesh*> meshes;
    meshes.reserve(m_kMeshes.size());
    for (const auto& entry : m_kMeshes)
        meshes.push_back(entry.second.Get());
    return meshes;
}

ZrMesh* ZrModel::GetMeshByName(const ZrString8& name) const
{
    for (const auto& entry : m_kMeshes)
        if (entry.second->GetName() == name)
            return entry.second.Get();
    return nullptr;
}

void ZrModel::SetLodCount(u32 count)
{
    // Scripts call this: a count no mesh can show is refused rather than grown into.
    if (count > MAX_LOD_COUNT) {
        ZR_LOG_ERROR("%s\n", TooManyLods(count).CStr());
        return;
    }
    for (u32 i = m_uLodCount; i < count; ++i)
        m_afRanges[i] = FLT_MAX;
    m_uLodCount = count;
}

f32 ZrModel::GetLodRange(u32 index) const
{
    return index < m_uLodCount ? m_afRanges[index] : FLT_MAX;
}

void ZrModel::SetLodRange(u32 index, f32 value)
{
    if (index < m_uLodCount)
        m_afRanges[index] = value;
}

f32 ZrModel::ClampHysteresis(f32 threshold)
{
    return threshold > 0.999f ? 0.999f : threshold < 0.001f ? 0.001f : threshold;
}

void ZrModel::SetLodHysteresisThreshold(f32 threshold)
{
    m_fHysteresis = ClampHysteresis(threshold);
}

bool ZrModel::IsGlobalLodEnabled()
{
    return s_bGlobalLodEnabled;
}

void ZrModel::EnableGlobalLod(bool enabled)
{
    s_bGlobalLodEnabled = enabled;
}

void ZrModel::SetGlobalLod(u32 lod)
{
    s_uGlobalLod = lod;
}

u32 ZrModel::GetGlobalLod()
{
    return s_uGlobalLod;
}

void ZrModel::SetLodDistanceMultiplier(f32 multiplier)
{
    s_fLodDistanceMultiplier = multiplier;
}

f32 ZrModel::GetLodDistanceMultiplier()
{
    return s_fLodDistanceMultiplier;
}

//-----------------------------------------------------------------------------
// 3b. Skinned model
//-----------------------------------------------------------------------------

namespace
{
// The object's own controller, else its children's from the first, depth first.
EnSkinningLODController* FindLodController(EnAVObject* object, u32 depth)
{
    if (!object || depth > 512)
        return nullptr;
    if (auto* found = static_cast<EnSkinningLODController*>(object->GetController(&EnSkinningLODController::ms_RTTI)))
        return found;
    EnNode* node = EnDynamicCast<EnNode>(object);
    for (u32 i = 0; node && i < node->GetArrayCount(); ++i)
        if (EnSkinningLODController* found = FindLodController(node->GetAt(i), depth + 1))
            return found;
    return nullptr;
}
} // namespace

ZrSkinnedModel::ZrSkinnedModel() = default;

ZrSkinnedModel::~ZrSkinnedModel() = default;

EnSkinningLODController* ZrSkinnedModel::GetSkinningLodController() const
{
    return m_spLodController;
}

void ZrSkinnedModel::Update(ZrUpdateContext& context)
{
    if (m_spLodController && GetSceneGraph())
        GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_SELECTIVE);
    ZrModel::Update(context);
}

void ZrSkinnedModel::InitMeshLodMasks(ZrMesh* mesh)
{
    ZrModel::InitMeshLodMasks(mesh);
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    if (!mesh || !root)
        return;
    if (!m_spLodController)
        m_spLodController = FindLodController(root->GetEngineObject(), 0);
    if (IsLoadingCollections()) {
        m_aSkinsToBind.push_back(ZrRefPtr<ZrMesh>(mesh));
        return;
    }
    BindSkinToBones(mesh);
}

void ZrSkinnedModel::OnCollectionsLoaded()
{
    std::vector<ZrRefPtr<ZrMesh>> meshes;
    meshes.swap(m_aSkinsToBind);
    // In the order they came; one a collection took away again is not the model's any more.
    for (const ZrRefPtr<ZrMesh>& mesh : meshes)
        if (mesh->GetModel() == this)
            BindSkinToBones(mesh.Get());
}

void ZrSkinnedModel::BindSkinToBones(ZrMesh* mesh)
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    if (!root)
        return;
    EnMesh* engine = EnDynamicCast<EnMesh>(mesh->GetEngineObject());
    auto* modifier = engine ? static_cast<EnSkinningMeshModifier*>(
                                  engine->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI))
                            : nullptr;
    if (!modifier)
        return;
    EnPointer<EnSkinningMeshModifier> held = modifier;
    engine->DetachModifier(modifier);
    ZrSceneGraph* graph = GetSceneGraph();
    for (u32 i = modifier->GetBoneCount(); i-- > 0;) {
        EnAVObject* bone = modifier->GetBone(i);
        const char* name = bone ? bone->GetName().GetString() : nullptr;
        ZrSceneGraphNode* node = name && graph ? graph->GetNode(ZrString8(name)) : nullptr;
        if (!node) {
            ZR_LOG_WARNING("Cannot find bone \"%s\" when remapping the skinning modifier\n", name ? name : "");
            node = root;
        }
        modifier->SetBone(i, node->GetEngineObject());
    }
    modifier->SetRootBoneParent(root->GetEngineObject());
    if (!engine->AttachModifier(modifier))
        ZR_LOG_WARNING("Cannot re-attach the skinning modifier to %s\n", mesh->GetDebugName().CStr());
}

u32 ZrSkinnedModel::SetVisibleLod(u32 lod)
{
    if (m_spLodController) {
        m_spLodController->SetBoneLOD(lod);
        if (GetSceneGraph())
            GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_CONTROLLERS);
    }
    return ZrModel::SetVisibleLod(lod);
}

//-----------------------------------------------------------------------------
// 4. Target volume
//-----------------------------------------------------------------------------

bool ZrTargetVolume::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* child = nullptr;
    if (!stream.GetCurrentLoadNode()->GetRequiredChild(ZrConstString16(u"bounding_volume"), &stream, &child))
        return false;
    ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                  ZrBoundingVolume::GetStaticRtti(), nullptr);
    m_kVolume = static_cast<ZrBoundingVolume*>(object.Get());
    return m_kVolume.Get() != nullptr;
}

bool ZrTargetVolume::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamSave(stream))
        return false;
    if (!m_kVolume)
        return true;
    ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(ZrConstString16(u"bounding_volume"));
    return stream.SaveObject(child.Get(), m_kVolume.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH);
}

ZrRttiGenericClass* ZrTargetVolume::Descriptor::Prop_GetClassBoundingVolume() const
{
    return m_kVolume ? m_kVolume->GetRtti() : nullptr;
}

void ZrTargetVolume::Descriptor::Prop_SetClassBoundingVolume(ZrRttiGenericClass* type)
{
    if (!type || (m_kVolume && type == m_kVolume->GetRtti()))
        return;
    // The class comes from scripts or the editor: only a volume class is ever made.
    void* instance = nullptr;
    if (!ZrRttiClass::IsKindOf(type, ZrBoundingVolume::GetStaticRtti()) || !type->Create(&instance) || !instance) {
        m_kVolume = nullptr;
        return;
    }
    m_kVolume = static_cast<ZrBoundingVolume*>(ZrRttiClass::Convert(instance, type, ZrBoundingVolume::GetStaticRtti()));
}

void ZrTargetVolume::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTargetVolume::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSceneObject::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_kVolume = static_cast<Descriptor*>(descriptor)->m_kVolume;
    return true;
}

bool ZrTargetVolume::GetWorldBoundingSphere(ZrVec3& center, f32& radius) const
{
    const ZrSceneGraphNode* root = GetSceneGraphRoot();
    if (!m_kVolume || !root)
        return false;
    const ZrBoundingSphere sphere =
        ZrBoundingSphere::Transform(m_kVolume->GetBoundingSphere(), root->GetLocalTransform());
    center = sphere.m_vCenter;
    radius = sphere.m_fRadius;
    return true;
}

//-----------------------------------------------------------------------------
// 5. Simple model
//-----------------------------------------------------------------------------

namespace
{
constexpr ZrConstString16 NAME_ESF_ENTRY{u"esf"};
constexpr ZrConstString16 NAME_VISIBLE_ENTRY{u"visible"};
constexpr ZrConstString16 NAME_SHADOW_CASTER_ENTRY{u"shadow_caster"};

bool HasController(EnObjectNET* object)
{
    return object && object->GetController(&EnTimeController::ms_RTTI) != nullptr;
}

// On the object, on one of its properties, or anywhere below it (children from the last to the first).
bool FindTimeController(EnAVObject* object, u32 depth)
{
    if (!object || depth > 512)
        return false;
    if (HasController(object))
        return true;
    for (auto* at = object->GetPropertyList().GetHeadPos(); at; at = at->m_pkNext)
        if (HasController(at->m_pkElement))
            return true;
    EnNode* node = EnDynamicCast<EnNode>(object);
    for (u32 i = node ? node->GetArrayCount() : 0; i-- > 0;)
        if (FindTimeController(node->GetAt(i), depth + 1))
            return true;
    return false;
}
} // namespace

void ZrSimpleModel::Descriptor::Prop_SetEsf(const ZrPath& path, u32 index)
{
    if (index < m_kEntries.size())
        m_kEntries[index].m_kPath = path;
}

bool ZrSimpleModel::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamLoad(stream))
        return false;
    m_kEntries.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() != NAME_ESF_ENTRY)
            continue;
        Entry entry;
        if (!stream.ReadPathAttribute(child, ZrSceneNames::NAME_PATH, entry.m_kPath, &entry.m_strPathText))
            return false;
        if (child->HasAttribute(NAME_VISIBLE_ENTRY) &&
            !stream.ReadBoolAttribute(child, NAME_VISIBLE_ENTRY, entry.m_bVisible))
            return false;
        if (child->HasAttribute(NAME_SHADOW_CASTER_ENTRY) &&
            !stream.ReadBoolAttribute(child, NAME_SHADOW_CASTER_ENTRY, entry.m_bShadowCaster))
            return false;
        m_kEntries.push_back(entry);
    }
    return true;
}

bool ZrSimpleModel::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamSave(stream))
        return false;
    for (auto it = m_kEntries.rbegin(); it != m_kEntries.rend(); ++it) {
        ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(NAME_ESF_ENTRY);
        if (!stream.WritePathAttribute(child.Get(), ZrSceneNames::NAME_PATH, it->m_kPath, it->m_strPathText))
            return false;
        ZrGameStream::WriteBoolAttribute(child.Get(), NAME_VISIBLE_ENTRY, it->m_bVisible);
        ZrGameStream::WriteBoolAttribute(child.Get(), NAME_SHADOW_CASTER_ENTRY, it->m_bShadowCaster);
    }
    return true;
}

ZrSimpleModel::ZrSimpleModel()
{
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph());
    SetSceneGraph(graph.Get());
}

void ZrSimpleModel::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrSimpleModel::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSceneObject::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    for (size_t i = own ? own->m_kEntries.size() : 0; i-- > 0;) {
        const Descriptor::Entry& entry = own->m_kEntries[i];
        ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(entry.m_kPath);
        if (!esf) {
            if (context)
                context->ReportError(ZrString8("Cannot load %1").Arg(ZrToUtf8(entry.m_kPath)));
            return false;
        }
        AttachEsf(esf.Get(), entry.m_bVisible, entry.m_bShadowCaster);
    }
    return true;
}

ZrRefPtr<ZrSimpleModel> ZrSimpleModel::CreateFromEsf(const ZrPath& path)
{
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(path);
    if (!esf) {
        ZR_LOG_ERROR("Cannot load %s\n", ZrToUtf8(path).CStr());
        return nullptr;
    }
    ZrRefPtr<ZrSimpleModel> model(new ZrSimpleModel);
    model->AttachEsf(esf.Get(), true, true);
    return model;
}

void ZrSimpleModel::AttachEsf(ZrEsf* esf, bool visible, bool shadowCaster)
{
    EnNode* root = AsNode(GetSceneGraphRoot());
    if (!esf || !root)
        return;
    for (u32 i = esf->GetObjectCount(); i-- > 0;) {
        EnAVObject* object = EnDynamicCast<EnAVObject>(esf->GetObjectAt(i));
        if (!object)
            continue;
        EnCloningProcess process(EnCloningProcess::COPY_EXACT, '$');
        process.m_uNodeToEffect = 2;
        process.m_uEffectToNode = 2;
        EnPointer<EnAVObject> clone = static_cast<EnAVObject*>(object->CloneWithProcess(process));
        u8 visibility = ZrSceneGraphNode::VisibilityFromFlags(clone->GetFlags());
        visibility = visible ? u8(visibility | 0x40) : u8(visibility & ~0x40);
        visibility = shadowCaster ? u8(visibility | 0x20) : u8(visibility & ~0x20);
        clone->SetFlags(ZrSceneGraphNode::FlagsWithVisibility(clone->GetFlags(), visibility));
        root->AttachChild(clone);
        if (FindTimeController(clone, 0))
            SetAnimated(true);
    }
}
