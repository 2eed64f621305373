// ZrSceneGraph: loading and cloning the tree, the node wrappers, the per-step update of the pending requests and the
// graph-wide visibility.
#include "scene/ZrSceneGraph.h"

#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/main/EnTimeController.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

namespace
{
bool s_bForceControllerUpdates = false;

void BuildSceneGraph(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrSceneGraph, &ZrSceneGraph::GetRootNode>(type, "GetRootNode");
    ZrRttiRegisterMethod<ZrSceneGraph, &ZrSceneGraph::GetNode>(type, "GetNode");
}

void BuildSceneGraphDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrSceneGraph::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetEsfPath>(type, "Prop_GetEsfPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetEsfPath>(type, "Prop_SetEsfPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetRootName>(type, "Prop_GetRootName");
    ZrRttiRegisterMethod<D, &D::Prop_SetRootName>(type, "Prop_SetRootName");
}

// Only the animation controllers make a tree animated; other controllers (shader time) are updated but cost nothing.
// A controller manager is one: its sequences pose the nodes it targets through its pose handler, with no
// interpolating controller on them, and the skins drawn over those nodes follow only a world pass after it.
bool IsAnimationController(EnTimeController* controller)
{
    return EnObject::IsKindOf(&EnClassRecords::EnInterpController, controller) != nullptr ||
           EnObject::IsKindOf(&EnClassRecords::EnControllerManager, controller) != nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneGraph, "ZrSceneGraph", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSceneGraph, 6,
                             BuildSceneGraph)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSceneGraph::Descriptor, "ZrSceneGraph::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSceneGraph_Descriptor, 6, BuildSceneGraphDescriptor)

//-----------------------------------------------------------------------------
// ZrSceneGraph::Descriptor
//-----------------------------------------------------------------------------

void ZrSceneGraph::Descriptor::Prop_SetEsfPath(const ZrPath& path)
{
    m_kEsfPath = path;
    m_strEsfPathRaw.Clear();
}

bool ZrSceneGraph::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return stream.ReadPathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath, &m_strEsfPathRaw) &&
           stream.ReadStringAttribute(node, ZrSceneNames::NAME_ROOT, m_strRootName);
}

bool ZrSceneGraph::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!stream.WritePathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath, m_strEsfPathRaw))
        return false;
    ZrGameStream::WriteStringAttribute(node, ZrSceneNames::NAME_ROOT, m_strRootName);
    return true;
}

//-----------------------------------------------------------------------------
// ZrSceneGraph
//-----------------------------------------------------------------------------

ZrSceneGraph::ZrSceneGraph() : ZrSceneGraph(nullptr)
{
}

ZrSceneGraph::ZrSceneGraph(EnAVObject* root)
{
    SetRoot(root ? root : new EnNode);
    m_uVisibilityFlags = m_pRoot->GetVisibility();
}

ZrSceneGraph::~ZrSceneGraph()
{
    ReleaseTree();
}

void ZrSceneGraph::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrSceneGraph::ReleaseTree()
{
    for (auto& entry : m_kNodesByName)
        delete entry.second;
    m_kNodesByName.clear();
    m_kAnimatedNodes.clear();
    m_bAnimated = false;
    if (m_pRoot)
        m_pRoot->~ZrSceneGraphNode();
    m_pRoot = nullptr;
}

void ZrSceneGraph::SetRoot(EnAVObject* object)
{
    if (m_pRoot)
        m_pRoot->~ZrSceneGraphNode();
    m_pRoot = new (m_acRootStorage) ZrSceneGraphNode(this, object);
}

bool ZrSceneGraph::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (IsInitializedFrom(descriptor))
        return true;
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrSceneGraph::Descriptor").Arg(GetDebugName()));
        return false;
    }
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(own->m_kEsfPath);
    if (!esf) {
        ReleaseTree();
        if (context)
            context->ReportError(ZrString8("Cannot load %1").Arg(ZrToUtf8(own->m_kEsfPath)));
        return false;
    }
    EnNode* root = EnDynamicCast<EnNode>(esf->FindObjectByName(own->m_strRootName.CStr()));
    if (!root) {
        ReleaseTree();
        if (context)
            context->ReportError(ZrString8("Cannot find the root node \"%1\" in %2")
                                     .Arg(own->m_strRootName)
                                     .Arg(ZrToUtf8(own->m_kEsfPath)));
        return false;
    }
    ReleaseTree();
    // Names are copied exactly: the wrappers find the clone's nodes by the file's names.
    EnCloningProcess cloning(EnCloningProcess::COPY_EXACT, '$');
    EnPointer<EnAVObject> clone(static_cast<EnAVObject*>(root->CloneWithProcess(cloning)));
    EnPointer<EnUpdateProcess> process(new EnMeshUpdateProcess);
    process->SetTime(0.0f);
    clone->UpdateWithProcess(*process);
    SetRoot(clone);
    m_uVisibilityFlags = m_pRoot->GetVisibility();
    m_uPendingUpdates = UPDATE_ALL_AFTER_LOAD;
    m_pInitDescriptor = descriptor;
    return true;
}

ZrSceneGraphNode* ZrSceneGraph::GetNode(const ZrString8& name)
{
    return GetNodeByName(name.CStr());
}

ZrSceneGraphNode* ZrSceneGraph::GetNodeByName(const char* name)
{
    if (!name || !m_pRoot)
        return nullptr;
    NameKey key(name);
    auto found = m_kNodesByName.find(key);
    if (found != m_kNodesByName.end())
        return found->second;
    EnAVObject* object = m_pRoot->GetEngineObject()->GetObjectByName(EnFixedString(name));
    if (!object)
        return nullptr;
    ZrSceneGraphNode* node = new ZrSceneGraphNode(this, object);
    m_kNodesByName.emplace(std::move(key), node);
    return node;
}

void ZrSceneGraph::SetForceControllerUpdates(bool force)
{
    s_bForceControllerUpdates = force;
}

void ZrSceneGraph::ScanAnimated(EnAVObject* object, u32 depth)
{
    if (!object || depth > 512)
        return;
    if (m_kAnimatedNodes.find(object) == m_kAnimatedNodes.end()) {
        bool animated = false;
        for (EnTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
            animated = animated || IsAnimationController(controller);
        if (object->GetControllers())
            m_kAnimatedNodes.emplace(object, animated);
        m_bAnimated = m_bAnimated || animated;
    }
    if (object->GetFlag(EnAVObject::FLAG_IS_NODE)) {
        EnNode* node = static_cast<EnNode*>(object);
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            ScanAnimated(node->GetAt(i), depth + 1);
    }
}

void ZrSceneGraph::ScanAnimatedNodes()
{
    // From scratch: a node listed earlier may have gained its controller manager since, or lost it.
    m_kAnimatedNodes.clear();
    m_bAnimated = false;
    ScanAnimated(m_pRoot->GetEngineObject(), 0);
}

void ZrSceneGraph::UpdatePending(ZrUpdateContext& context, u32 pending)
{
    EnAVObject* root = m_pRoot->GetEngineObject();
    const f32 time = context.GetUpdateTime();
    EnPointer<EnUpdateProcess> process(new EnMeshUpdateProcess);
    process->SetTime(time);
    if (pending & UPDATE_ENGINE) {
        if (pending & UPDATE_EFFECTS)
            root->UpdateEffects();
        if (pending & UPDATE_PROPERTIES)
            root->UpdateProperties();
        if (pending & (UPDATE_TRANSFORMS | UPDATE_CONTROLLERS)) {
            process->SetUpdateControllers((pending & UPDATE_CONTROLLERS) != 0);
            if (pending & UPDATE_SELECTIVE)
                root->UpdateSelectedWithProcess(*process);
            else
                root->UpdateWithProcess(*process);
        }
    } else {
        u32 work = pending;
        if (work & UPDATE_RESCAN)
            ScanAnimatedNodes();
        if (work & UPDATE_EFFECTS)
            root->UpdateEffects();
        if (work & UPDATE_PROPERTIES)
            root->UpdateProperties();
        if (work & UPDATE_CONTROLLERS) {
            for (auto& entry : m_kAnimatedNodes)
                entry.first->UpdateObjectControllers(time, false);
            if (m_bAnimated || s_bForceControllerUpdates)
                work |= UPDATE_TRANSFORMS;
        }
        if (work & UPDATE_TRANSFORMS) {
            // The controllers ran above: the world pass only moves the tree.
            process->SetUpdateControllers(false);
            if (work & UPDATE_SELECTIVE)
                root->UpdateSelectedWithProcess(*process);
            else
                root->UpdateWithProcess(*process);
        }
    }
    OnCollisionRequest(pending);
    m_uPendingUpdates = 0;
}

void ZrSceneGraph::SetVisibilityFlags(bool on, u8 mask)
{
    const u8 flags = on ? u8(m_uVisibilityFlags | mask) : u8(m_uVisibilityFlags & ~mask);
    if (flags == m_uVisibilityFlags)
        return;
    m_uVisibilityFlags = flags;
    m_pRoot->SetVisible(on, mask);
    for (auto& entry : m_kNodesByName)
        entry.second->SetVisible(on, mask);
    for (EnPointer<EnAVObject>& extra : m_kExtraNodes)
        extra->SetFlags(ZrSceneGraphNode::FlagsWithVisibility(
            extra->GetFlags(), on ? u8(ZrSceneGraphNode::VisibilityFromFlags(extra->GetFlags()) | mask)
                                  : u8(ZrSceneGraphNode::VisibilityFromFlags(extra->GetFlags()) & ~mask)));
}

void ZrSceneGraph::RegisterExtraNode(EnAVObject* object)
{
    if (!object)
        return;
    for (EnPointer<EnAVObject>& extra : m_kExtraNodes)
        if (extra == object)
            return;
    object->SetFlags(ZrSceneGraphNode::FlagsWithVisibility(object->GetFlags(), m_uVisibilityFlags));
    m_kExtraNodes.emplace_back(object);
}

void ZrSceneGraph::UnregisterExtraNode(EnAVObject* object)
{
    for (auto it = m_kExtraNodes.begin(); it != m_kExtraNodes.end(); ++it) {
        if (*it == object) {
            m_kExtraNodes.erase(it);
            return;
        }
    }
}

void ZrSceneGraph::OnCollisionRequest(u32 pending)
{
    if (pending & UPDATE_COLLISION)
        m_kCollisionObject = ZrCollisionObject::Create(m_pRoot, false);
}

ZrCollisionObject* ZrSceneGraph::GetCollisionObject(bool create)
{
    if (create && !m_kCollisionObject) {
        m_kCollisionObject = ZrCollisionObject::Create(m_pRoot, true);
        m_uPendingUpdates &= ~u32(UPDATE_COLLISION);
    }
    return m_kCollisionObject.Get();
}

bool ZrSceneGraph::Pick(const ZrVec3& origin, const ZrVec3& direction, ZrPickResults& results,
                        ZrSceneObject* sceneObject)
{
    ZrCollisionObject* collision = m_kCollisionObject.Get();
    if (!collision)
        return true;
    const EnPoint3 from(origin.m_fX, origin.m_fY, origin.m_fZ);
    const EnPoint3 way(direction.m_fX, direction.m_fY, direction.m_fZ);
    // Each volume's record starts as a copy of this one: copying is cheaper than constructing it anew.
    const EnPickHit blank;
    for (const ZrCollisionObject::PickStep& step : collision->GetPickSteps()) {
        if (step.m_pVolume) {
            EnPickHit record = blank;
            if (!ZrCollisionUtils::FindRayVolumeIntersection(step.m_iType, *step.m_pVolume, from, way, record))
                continue;
            ZrPickHit hit;
            hit.m_fDistance = record.m_fDistance;
            hit.m_kPoint = ZrVec3(record.m_kPoint.m_fX, record.m_kPoint.m_fY, record.m_kPoint.m_fZ);
            hit.m_kNormal = ZrVec3(record.m_kNormal.m_fX, record.m_kNormal.m_fY, record.m_kNormal.m_fZ);
            results.AddHit(hit, step.m_pElement, sceneObject, collision);
            continue;
        }
        // A mesh only missed lets the walk go on; one whose data cannot be read ends it.
        ZrPickHit hit;
        bool failed = false;
        if (ZrCollisionUtils::FindRayMeshIntersects(from, way, *step.m_pElement->m_pMesh, results.GetApproach(),
                                                    results.IsFrontOnly(), hit, &failed))
            results.AddHit(hit, step.m_pElement, sceneObject, collision);
        else if (failed)
            return false;
    }
    return true;
}
