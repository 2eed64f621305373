// ZrBuildingModel: the active scene files' parts and interiors, and the state machine that turns a requested building
// state into the current one and sets the parts, interiors and internal objects for it.
#include "world/buildings/ZrBuildingModel.h"

#include "app/ZrErrorContext.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnTransform.h"
#include "engine/mesh/EnMesh.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingPart.h"

namespace
{
void BuildBuildingModel(ZrRttiGenericClass* type)
{
    using M = ZrBuildingModel;
    ZrRttiRegisterMethod<M, &M::SetOpened>(type, "SetOpened");
    ZrRttiRegisterMethod<M, &M::SetInside>(type, "SetInside");
    ZrRttiRegisterMethod<M, &M::GetState>(type, "GetState");
}

void BuildBuildingModelDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrBuildingModel::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetNumActiveEsf>(type, "Prop_GetNumActiveEsf");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumActiveEsf>(type, "Prop_SetNumActiveEsf");
    ZrRttiRegisterMethod<D, &D::Prop_GetActiveEsf>(type, "Prop_GetActiveEsf");
    ZrRttiRegisterMethod<D, &D::Prop_SetActiveEsf>(type, "Prop_SetActiveEsf");
}

const ZrConstString16 NAME_ACTIVE{u"active"};

// What each requested state sets: the walls' and roofs' part states, the walls' open flag and whether what is
// inside shows.
struct StateSettings
{
    ZrBuildingPart::EState m_eWall;
    ZrBuildingPart::EState m_eRoof;
    bool m_bWallOpen;
    bool m_bInteriors;
};

bool SettingsOf(u32 state, StateSettings& out)
{
    using P = ZrBuildingPart;
    switch (state) {
    case ZrBuildingModel::STATE_CLOSED:
        out = {P::STATE_VISIBLE, P::STATE_VISIBLE, false, false};
        return true;
    case ZrBuildingModel::STATE_OPENING:
        out = {P::STATE_FADEOUT, P::STATE_FADEOUT, true, true};
        return true;
    case ZrBuildingModel::STATE_OPENED:
        out = {P::STATE_FADEOUT, P::STATE_HIDDEN, true, true};
        return true;
    case ZrBuildingModel::STATE_CLOSING:
    case ZrBuildingModel::STATE_INSIDE:
        out = {P::STATE_FADEIN, P::STATE_FADEIN, false, true};
        return true;
    default:
        return false;
    }
}

EnNode* AsEngineNode(ZrSceneGraphNode* node)
{
    return node ? EnDynamicCast<EnNode>(node->GetEngineObject()) : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingModel, "ZrBuildingModel", ZrModel, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBuildingModel, 6, BuildBuildingModel)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingModel::Descriptor, "ZrBuildingModel::Descriptor", ZrModel::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBuildingModel_Descriptor, 6,
                             BuildBuildingModelDescriptor)

ZrBuildingModel::Descriptor::Descriptor() = default;

ZrBuildingModel::Descriptor::~Descriptor() = default;

bool ZrBuildingModel::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrModel::Descriptor::StreamLoad(stream))
        return false;
    m_kActivePaths.clear();
    m_kActiveBindings.m_kBindings.clear();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    u32 index = 0;
    while (ZrXmlNode* child = node ? node->FindChild(NAME_ACTIVE, &index) : nullptr) {
        ZrPath path;
        if (!stream.ReadPathAttribute(child, ZrSceneNames::NAME_PATH, path))
            return false;
        m_kActivePaths.push_back(path);
        // The bindings of every "active" element go into the one object, in element order.
        ZrMeshMaterialBindings found;
        stream.PushLoadNode(child);
        const bool read = ZrMeshMaterialBindings::StreamLoad(found, stream, true);
        stream.PopLoadNode();
        if (!read)
            return false;
        m_kActiveBindings.m_kBindings.splice(m_kActiveBindings.m_kBindings.end(), found.m_kBindings);
    }
    return true;
}

bool ZrBuildingModel::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrModel::Descriptor::StreamSave(stream))
        return false;
    // One "active" element per path; the bindings, read into one object, go inside the first.
    for (size_t i = 0; i < m_kActivePaths.size(); ++i) {
        ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(NAME_ACTIVE);
        if (!stream.WritePathAttribute(child.Get(), ZrSceneNames::NAME_PATH, m_kActivePaths[i]))
            return false;
        if (i == 0) {
            stream.PushSaveNode(child.Get());
            const bool written = ZrMeshMaterialBindings::StreamSave(m_kActiveBindings, stream);
            stream.PopSaveNode();
            if (!written)
                return false;
        }
    }
    return true;
}

ZrPath ZrBuildingModel::Descriptor::Prop_GetActiveEsf(u32 index) const
{
    return index < m_kActivePaths.size() ? m_kActivePaths[index] : ZrPath();
}

void ZrBuildingModel::Descriptor::Prop_SetActiveEsf(const ZrPath& path, u32 index)
{
    if (index < m_kActivePaths.size())
        m_kActivePaths[index] = path;
}

ZrBuildingModel::ZrBuildingModel() = default;

ZrBuildingModel::~ZrBuildingModel() = default;

void ZrBuildingModel::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrBuildingModel::ClearActiveParts()
{
    for (auto& entry : m_kInternalMeshes)
        if (entry.second->GetModel() == this)
            DetachMesh(entry.second.Get());
    m_kInternalMeshes.clear();
    m_kParts.clear();
    m_kInteriorNodes.clear();
    // A model initialised again (a level initialises its objects more than once) keeps one copy of each file.
    for (const EnPointer<EnNode>& copy : m_kActiveCopies)
        if (EnNode* parent = copy->GetParent())
            parent->DetachChild(copy);
    m_kActiveCopies.clear();
}

bool ZrBuildingModel::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrModel::StreamInit(descriptor, context))
        return false;
    ClearActiveParts();
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    if (own) {
        for (const ZrPath& path : own->m_kActivePaths) {
            ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(path);
            if (!esf) {
                const ZrString8 error = ZrString8("Cannot load the active scene file \"%1\" of %2")
                                            .Arg(ZrToUtf8(path))
                                            .Arg(GetDebugName());
                if (context)
                    context->ReportError(error);
                else
                    ZR_LOG_ERROR("%s\n", error.CStr());
                return false;
            }
            if (!LoadActivePart(esf->GetObjectCount() > 0 ? esf->GetObjectAt(0) : nullptr, path)) {
                const ZrString8 error = ZrString8("Wrong scene graph format in %1 found when loading %2")
                                            .Arg(ZrToUtf8(path))
                                            .Arg(GetDebugName());
                if (context)
                    context->ReportError(error);
                else
                    ZR_LOG_ERROR("%s\n", error.CStr());
                return false;
            }
        }
        if (!ZrMeshMaterialBindings::Apply(own->m_kActiveBindings, this, context))
            return false;
    }
    m_uCurrentState = STATE_NONE;
    m_uRequestedState = STATE_CLOSED;
    return true;
}

bool ZrBuildingModel::LoadActivePart(EnObject* top, const ZrPath& path)
{
    EnNode* file = EnDynamicCast<EnNode>(top);
    if (!file) {
        ZR_LOG_ERROR("Cannot find a valid EnNode object in %s when loading %s\n", ZrToUtf8(path).CStr(),
                     GetDebugName().CStr());
        return false;
    }
    EnNode* root = AsEngineNode(GetSceneGraphRoot());
    if (!root) {
        ZR_LOG_ERROR("Cannot find a EnNode in the scene graph's root of %s\n", GetDebugName().CStr());
        return false;
    }
    EnCloningProcess process(EnCloningProcess::COPY_EXACT, '$');
    EnPointer<EnNode> copy(static_cast<EnNode*>(file->CloneWithProcess(process)));
    root->AttachChild(copy);
    m_kActiveCopies.push_back(copy);
    if (ZrSceneGraph* graph = GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS | ZrSceneGraph::UPDATE_PROPERTIES |
                             ZrSceneGraph::UPDATE_EFFECTS);
    for (u32 i = 0; i < copy->GetArrayCount(); ++i) {
        EnNode* child = EnDynamicCast<EnNode>(copy->GetAt(i));
        if (!child)
            continue;
        const EnFixedString& name = child->GetName();
        if (name == ZrBuildingConstants::GetWallName() || name == ZrBuildingConstants::GetRoofName()) {
            std::unique_ptr<ZrBuildingPart> part;
            if (name == ZrBuildingConstants::GetWallName())
                part.reset(new ZrBuildingWall(this));
            else
                part.reset(new ZrBuildingRoof(this));
            ZrBuildingPart* made = part.get();
            // A part that fails stays until the next initialisation, as the ones before it do.
            m_kParts.push_back(std::move(part));
            if (!made->Initialize(child))
                return false;
        } else if (name == ZrBuildingConstants::GetInteriorsName()) {
            if (!AttachInteriors(child))
                return false;
        }
    }
    return true;
}

bool ZrBuildingModel::AttachInteriors(EnNode* node)
{
    for (u32 i = 0; i < node->GetArrayCount(); ++i) {
        EnMesh* engine = EnDynamicCast<EnMesh>(node->GetAt(i));
        if (!engine)
            continue;
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
        if (!AttachMesh(mesh.Get(), nullptr, false)) {
            ZR_LOG_WARNING("Cannot attach an internal mesh to %s\n", GetDebugName().CStr());
            return false;
        }
        m_kInternalMeshes[mesh->m_uObjectId] = mesh;
    }
    if (m_kInteriorNodes.empty()) {
        // The node's world place: its parents' transforms with its own, as the copy stands under the model's root.
        EnTransform world = node->GetLocalTransform();
        for (EnNode* parent = node->GetParent(); parent; parent = parent->GetParent())
            world = parent->GetLocalTransform() * world;
        m_kInteriorPoint = ZrVec3(world.m_kTranslate.m_fX, world.m_kTranslate.m_fY, world.m_kTranslate.m_fZ);
    }
    m_kInteriorNodes.push_back(node);
    return true;
}

EnNode* ZrBuildingModel::GetInteriorNode(u32 index) const
{
    return index < m_kInteriorNodes.size() ? static_cast<EnNode*>(m_kInteriorNodes[index]) : nullptr;
}

ZrBuildingWall* ZrBuildingModel::GetWallByName(const ZrString8& name) const
{
    for (const auto& part : m_kParts)
        if (part->GetKind() == ZrBuildingPart::KIND_WALL) {
            ZrBuildingWall* wall = static_cast<ZrBuildingWall*>(part.get());
            if (wall->GetWallName() == name)
                return wall;
        }
    return nullptr;
}

bool ZrBuildingModel::IsAnyPartFading() const
{
    for (const auto& part : m_kParts)
        if (part->IsFading())
            return true;
    return false;
}

void ZrBuildingModel::StepState()
{
    const u32 current = m_uCurrentState;
    u32& requested = m_uRequestedState;
    // A finished fade asks for the state it leads to, which the same update enters.
    if (current == requested) {
        if (current == STATE_OPENING && !IsAnyPartFading())
            requested = STATE_OPENED;
        else if (current == STATE_CLOSING && !IsAnyPartFading())
            requested = STATE_CLOSED;
        if (current == requested)
            return;
    }
    // Opening an opened building and closing a closed one change nothing; only a building that is opening or open
    // (or has not started) can be entered.
    if ((requested == STATE_OPENING && current == STATE_OPENED) ||
        (requested == STATE_CLOSING && current == STATE_CLOSED)) {
        requested = current;
        return;
    }
    if (requested == STATE_INSIDE && current != STATE_NONE && current != STATE_OPENING && current != STATE_OPENED) {
        requested = current;
        return;
    }
    StateSettings settings;
    if (!SettingsOf(requested, settings)) {
        requested = current;
        return;
    }
    for (const auto& part : m_kParts) {
        if (part->GetKind() == ZrBuildingPart::KIND_WALL) {
            part->SetState(settings.m_eWall);
            static_cast<ZrBuildingWall*>(part.get())->SetOpen(settings.m_bWallOpen);
        } else if (settings.m_eRoof == ZrBuildingPart::STATE_HIDDEN) {
            // Hidden only in its meshes, a roof that had faded in would drop the next fade-in as already visible
            // and stay away inside the building.
            part->Hide();
        } else {
            part->SetState(settings.m_eRoof);
        }
        part->ShowInternal(settings.m_bInteriors);
    }
    const u8 context = ZrBuildingConstants::GetVisibilityContext();
    for (auto& entry : m_kInternalMeshes)
        entry.second->SetVisibilityBits(context, settings.m_bInteriors);
    if (ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(GetEntity())) {
        building->AdoptPartComponents();
        building->ForEachInternalObject({settings.m_bInteriors, context});
    }
    m_uCurrentState = requested;
    // An open or entered building shows its most detailed level.
    if (GetCurrentLodRaw() > 0)
        ZrModel::SetVisibleLod(0);
}

u32 ZrBuildingModel::SetVisibleLod(u32 lod)
{
    if (m_uCurrentState != STATE_CLOSED)
        return 0;
    return ZrModel::SetVisibleLod(lod);
}

void ZrBuildingModel::Update(ZrUpdateContext& context)
{
    StepState();
    if (m_uCurrentState != STATE_CLOSED)
        for (const auto& part : m_kParts)
            part->Update(context);
    ZrModel::Update(context);
}
