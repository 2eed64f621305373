// ZrCamera: the camera scene object with its engine camera and back link, the frustum with its level-of-detail
// factor, projections and rays, the active controller and the classes' reflection.
#include "app/ZrCamera.h"

#include "app/ZrCameraController.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEsf.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneNames.h"

#include <cfloat>
#include <cmath>

namespace
{
// The engine camera's link back to its scene object. The payload is a pointer that is never saved nor cloned.
class ZrCameraLink : public EnExtraData
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrCamera::Link", &EnClassRecords::EnExtraData};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    bool IsStreamable() const override { return false; }
    bool IsCloneable() const override { return false; }

    ZrCameraLink(const EnFixedString& name, ZrCamera::SceneObject* object) : EnExtraData(name), m_pObject(object) {}

    ZrCamera::SceneObject* m_pObject;
};

const char* const CAMERA_LINK_NAME = "ZrCamera";

void BuildCamera(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrCamera, &ZrCamera::GetActiveController>(type, "GetActiveController");
}

ZrVec3 ToVec(const EnPoint3& p)
{
    return ZrVec3(p.m_fX, p.m_fY, p.m_fZ);
}

EnPoint3 ToPoint(const ZrVec3& v)
{
    return EnPoint3(v.m_fX, v.m_fY, v.m_fZ);
}

ZrVec3 Column(const ZrMat3& m, u32 column)
{
    return ZrVec3(m[column], m[3 + column], m[6 + column]);
}

bool IsController(const ZrPriorityCollection::Entry& entry)
{
    return entry.IsLive() && entry.m_pObject &&
           ZrRttiClass::IsKindOf(entry.m_pObject->GetRtti(), ZrCameraController::GetStaticRtti());
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCamera, "ZrCamera", ZrEntity, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrCamera, 6, BuildCamera)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCamera::Descriptor, "ZrCamera::Descriptor", ZrEntity::Descriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrCamera_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCamera::SceneObject, "ZrCamera::SceneObject", ZrSceneObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrCamera_SceneObject, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCamera::SceneObject::Descriptor, "ZrCamera::SceneObject::Descriptor",
                             ZrSceneObject::Descriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrCamera_SceneObject_Descriptor,
                             6, nullptr)

//-----------------------------------------------------------------------------
// Scene object
//-----------------------------------------------------------------------------

bool ZrCamera::SceneObject::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node->HasAttribute(ZrSceneNames::NAME_ESF)) {
        ZrString16 text;
        node->GetAttribute(ZrSceneNames::NAME_ESF, text);
        if (text.IsEmpty()) {
            stream.ReportError(ZrString8("Invalid value (\"%1\") for attribute \"%2\"- empty path not allowed\n")
                                   .Arg(text)
                                   .Arg(ZrSceneNames::NAME_ESF));
            return false;
        }
        return stream.ReadPathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath);
    }
    ZrXmlNode* frustum = node->FindChild(ZrSceneNames::NAME_FRUSTUM);
    if (!frustum)
        return true;
    return stream.ReadFloatAttribute(frustum, ZrSceneNames::NAME_LEFT, m_kFrustum.m_fLeft) &&
           stream.ReadFloatAttribute(frustum, ZrSceneNames::NAME_RIGHT, m_kFrustum.m_fRight) &&
           stream.ReadFloatAttribute(frustum, ZrSceneNames::NAME_TOP, m_kFrustum.m_fTop) &&
           stream.ReadFloatAttribute(frustum, ZrSceneNames::NAME_BOTTOM, m_kFrustum.m_fBottom) &&
           stream.ReadFloatAttribute(frustum, ZrSceneNames::NAME_NEAR, m_kFrustum.m_fNear) &&
           stream.ReadFloatAttribute(frustum, ZrSceneNames::NAME_FAR, m_kFrustum.m_fFar) &&
           stream.ReadBoolAttribute(frustum, ZrSceneNames::NAME_ORTHO, m_kFrustum.m_bOrtho);
}

bool ZrCamera::SceneObject::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrSceneObject::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!m_kEsfPath.IsEmpty())
        return stream.WritePathAttribute(node, ZrSceneNames::NAME_ESF, m_kEsfPath);
    ZrRefPtr<ZrXmlNode> frustum = node->AddChild(ZrSceneNames::NAME_FRUSTUM);
    ZrGameStream::WriteFloatAttribute(frustum.Get(), ZrSceneNames::NAME_LEFT, m_kFrustum.m_fLeft);
    ZrGameStream::WriteFloatAttribute(frustum.Get(), ZrSceneNames::NAME_RIGHT, m_kFrustum.m_fRight);
    ZrGameStream::WriteFloatAttribute(frustum.Get(), ZrSceneNames::NAME_TOP, m_kFrustum.m_fTop);
    ZrGameStream::WriteFloatAttribute(frustum.Get(), ZrSceneNames::NAME_BOTTOM, m_kFrustum.m_fBottom);
    ZrGameStream::WriteFloatAttribute(frustum.Get(), ZrSceneNames::NAME_NEAR, m_kFrustum.m_fNear);
    ZrGameStream::WriteFloatAttribute(frustum.Get(), ZrSceneNames::NAME_FAR, m_kFrustum.m_fFar);
    ZrGameStream::WriteBoolAttribute(frustum.Get(), ZrSceneNames::NAME_ORTHO, m_kFrustum.m_bOrtho);
    return true;
}

ZrCamera::SceneObject::SceneObject(ZrSceneGraph* graph)
{
    ZrRefPtr<ZrSceneGraph> own(graph);
    if (!own)
        own = new ZrSceneGraph(new EnCamera());
    SetSceneGraph(own.Get());
    EnCamera* camera = nullptr;
    CountCameras(own->GetRootNode()->GetEngineObject(), &camera);
    TakeCamera(camera);
}

ZrCamera::SceneObject::~SceneObject()
{
    TakeCamera(nullptr);
}

void ZrCamera::SceneObject::TakeCamera(EnCamera* camera)
{
    if (m_spCamera) {
        const EnFixedString name(CAMERA_LINK_NAME);
        EnExtraData* link = m_spCamera->GetExtraData(name);
        if (link && link->GetRTTI() == &ZrCameraLink::ms_RTTI &&
            static_cast<ZrCameraLink*>(link)->m_pObject == this)
            m_spCamera->RemoveExtraData(name);
    }
    m_spCamera = camera;
    m_pCameraNode = nullptr;
    m_pOwnNode.reset();
    if (!camera)
        return;
    const EnFixedString name(CAMERA_LINK_NAME);
    m_spCamera->RemoveExtraData(name);
    m_spCamera->AddExtraData(name, new ZrCameraLink(name, this));
    ZrSceneGraph* graph = GetSceneGraph();
    const char* cameraName = camera->GetName();
    if (graph && graph->GetRootNode()->GetEngineObject() == camera)
        m_pCameraNode = graph->GetRootNode();
    else if (graph && cameraName && *cameraName)
        m_pCameraNode = graph->GetNodeByName(cameraName);
    if (!m_pCameraNode) {
        m_pOwnNode.reset(new ZrSceneGraphNode(graph, camera));
        m_pCameraNode = m_pOwnNode.get();
    }
}

ZrCamera::SceneObject* ZrCamera::SceneObject::FromEnCamera(EnCamera* camera)
{
    EnExtraData* link = camera ? camera->GetExtraData(EnFixedString(CAMERA_LINK_NAME)) : nullptr;
    if (!link || link->GetRTTI() != &ZrCameraLink::ms_RTTI)
        return nullptr;
    return static_cast<ZrCameraLink*>(link)->m_pObject;
}

u32 ZrCamera::SceneObject::CountCameras(EnAVObject* object, EnCamera** first)
{
    if (!object)
        return 0;
    u32 count = 0;
    if (EnObject::IsKindOf(&EnClassRecords::EnCamera, object)) {
        if (first && !*first)
            *first = static_cast<EnCamera*>(object);
        ++count;
    }
    if (EnObject::IsKindOf(&EnClassRecords::EnNode, object)) {
        EnNode* node = static_cast<EnNode*>(object);
        for (u32 i = node->GetArrayCount(); i-- > 0;)
            count += CountCameras(node->GetAt(i), first);
    }
    return count;
}

void ZrCamera::SceneObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrCamera::SceneObject::CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, ZrSceneObject::Descriptor* descriptor,
                                             ZrTaskContext*, ZrLinkProvider* provider)
{
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    if (!own || own->m_kEsfPath.IsEmpty()) {
        out = new ZrSceneGraph(new EnCamera());
        return;
    }
    const ZrString8 path = ZrToUtf8(own->m_kEsfPath.ToString16());
    if (!ZrEsfManager::Instance()) {
        if (provider)
            provider->ReportError(
                ZrString8("Could not load the camera from ESF since the ZrEsfManager singleton is not initialized\n"));
        return;
    }
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(own->m_kEsfPath);
    if (!esf) {
        if (provider)
            provider->ReportError(ZrString8("Could not load the ESF file from \"%1\"\n").Arg(path));
        return;
    }
    if (esf->GetObjectCount() == 0) {
        if (provider)
            provider->ReportError(ZrString8("The ESF file at \"%1\" does not have any top-level object\n").Arg(path));
        return;
    }
    EnObject* first = esf->GetObjectAt(0);
    if (!EnObject::IsKindOf(&EnClassRecords::EnAVObject, first)) {
        if (provider)
            provider->ReportError(
                ZrString8("The first top level object of the ESF file at \"%1\" is not of a scene graph root\n")
                    .Arg(path));
        return;
    }
    out = new ZrSceneGraph(static_cast<EnAVObject*>(first->Clone()));
}

bool ZrCamera::SceneObject::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (IsInitializedFrom(descriptor))
        return true;
    if (!ZrSceneObject::StreamInit(descriptor, context))
        return false;
    EnCamera* camera = nullptr;
    const u32 count = CountCameras(GetSceneGraphRoot()->GetEngineObject(), &camera);
    if (count != 1) {
        if (context)
            context->ReportError(
                ZrString8("%1 objects of kind EnCamera were found in the scene graph, exactly one expected").Arg(count));
        return false;
    }
    TakeCamera(camera);
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    if (own && own->m_kEsfPath.IsEmpty()) {
        camera->SetViewFrustum(own->m_kFrustum);
        camera->SetLODAdjust((own->m_kFrustum.m_fTop - own->m_kFrustum.m_fBottom) * GetLodReferenceFactor());
    }
    return true;
}

//-----------------------------------------------------------------------------
// Camera
//-----------------------------------------------------------------------------

const ZrRttiGenericClass* ZrCamera::Descriptor::GetDefaultSceneObjectClass() const
{
    return SceneObject::GetStaticRtti();
}

f32 ZrCamera::GetLodReferenceFactor()
{
    static const f32 factor = f32(0.5 / std::tan(34.5 * 0.5 * 3.14159265358979323846 / 180.0));
    return factor;
}

ZrCamera::ZrCamera(EnAVObject* node)
{
    if (node) {
        ZrRefPtr<SceneObject> object(new SceneObject(new ZrSceneGraph(node)));
        SetSceneObject(object.Get());
        return;
    }
    ZrRefPtr<SceneObject> object(new SceneObject());
    SetSceneObject(object.Get());
    SetViewport(0.0f, 1.0f, 1.0f, 0.0f);
    SetRotation(ZrMat3(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
}

ZrCamera::~ZrCamera() = default;

void ZrCamera::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrCamera::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntity::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        Descriptor* own = static_cast<Descriptor*>(descriptor);
        if (own->m_kSceneObject)
            SetSceneObject(own->m_kSceneObject.Get());
    }
    return true;
}

ZrCamera::SceneObject* ZrCamera::GetCameraSceneObject() const
{
    ZrSceneObject* object = GetSceneObject();
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), SceneObject::GetStaticRtti()))
        return nullptr;
    return static_cast<SceneObject*>(object);
}

EnCamera* ZrCamera::GetEnCamera() const
{
    SceneObject* object = GetCameraSceneObject();
    return object ? object->GetEnCamera() : nullptr;
}

void ZrCamera::RefreshWorld()
{
    ZrSceneGraph* graph = GetSceneGraph();
    EnCamera* camera = GetEnCamera();
    if (graph && camera && (graph->GetPendingUpdates() & ZrSceneGraph::UPDATE_TRANSFORMS))
        camera->UpdateWorldData();
}

ZrVec3 ZrCamera::GetWorldDirection() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? ToVec(camera->GetWorldDirection()) : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 ZrCamera::GetWorldUp() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? ToVec(camera->GetWorldUpVector()) : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 ZrCamera::GetWorldRight() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? ToVec(camera->GetWorldRightVector()) : ZrVec3(0.0f, 0.0f, 0.0f);
}

EnFrustum ZrCamera::GetFrustum() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? camera->GetViewFrustum() : EnFrustum();
}

f32 ZrCamera::GetAspectRatio() const
{
    const EnFrustum frustum = GetFrustum();
    return std::fabs((frustum.m_fRight - frustum.m_fLeft) / (frustum.m_fTop - frustum.m_fBottom));
}

f32 ZrCamera::GetHorizontalFov() const
{
    const EnFrustum frustum = GetFrustum();
    return std::atan(frustum.m_fRight) - std::atan(frustum.m_fLeft);
}

f32 ZrCamera::GetVerticalFov() const
{
    const EnFrustum frustum = GetFrustum();
    return std::atan(frustum.m_fTop) - std::atan(frustum.m_fBottom);
}

void ZrCamera::SetFrustum(const EnFrustum& frustum)
{
    EnCamera* camera = GetEnCamera();
    if (!camera)
        return;
    camera->SetViewFrustum(frustum);
    camera->SetLODAdjust((frustum.m_fTop - frustum.m_fBottom) * GetLodReferenceFactor());
    if (ZrSceneGraph* graph = GetSceneGraph())
        graph->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS);
}

void ZrCamera::SetPerspective(ZrCamera* camera, f32 verticalFov, f32 aspect, f32 nearDistance, f32 farDistance)
{
    if (!camera)
        return;
    const f32 t = std::tan(verticalFov * 0.5f);
    camera->SetFrustum(EnFrustum(-t * aspect, t * aspect, t, -t, nearDistance, farDistance, false));
}

void ZrCamera::SetVerticalFov(f32 fov)
{
    SetPerspective(this, fov, GetAspectRatio(), GetNear(), GetFar());
}

void ZrCamera::SetScaledFov(f32 value)
{
    SetVerticalFov(GetAspectRatio() * value);
}

f32 ZrCamera::GetViewportLeft() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? camera->GetViewPort().m_fLeft : 0.0f;
}

f32 ZrCamera::GetViewportRight() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? camera->GetViewPort().m_fRight : 0.0f;
}

f32 ZrCamera::GetViewportTop() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? camera->GetViewPort().m_fTop : 0.0f;
}

f32 ZrCamera::GetViewportBottom() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? camera->GetViewPort().m_fBottom : 0.0f;
}

void ZrCamera::SetViewport(f32 left, f32 right, f32 top, f32 bottom)
{
    if (EnCamera* camera = GetEnCamera())
        camera->SetViewPort(EnRect(left, right, top, bottom));
}

f32 ZrCamera::GetLodAdjust() const
{
    EnCamera* camera = GetEnCamera();
    return camera ? camera->GetLODAdjust() : 1.0f;
}

void ZrCamera::LookAt(const ZrVec3& point)
{
    RefreshWorld();
    if (EnCamera* camera = GetEnCamera())
        camera->LookAtWorldPoint(ToPoint(point), EnPoint3(0.0f, 0.0f, 1.0f));
}

bool ZrCamera::WorldPointToScreenPoint(const ZrVec3& point, f32& x, f32& y, f32 tolerance)
{
    RefreshWorld();
    EnCamera* camera = GetEnCamera();
    if (!camera) {
        x = FLT_MAX;
        y = FLT_MAX;
        return false;
    }
    return camera->WorldPtToScreenPt(ToPoint(point), x, y, tolerance);
}

void ZrCamera::GetScreenSize(const ZrBoundingSphere& bound, f32& width, f32& height, f32 tolerance)
{
    RefreshWorld();
    width = 0.0f;
    height = 0.0f;
    if (EnCamera* camera = GetEnCamera())
        camera->GetScreenSizeOfBound(EnBound(ToPoint(bound.m_vCenter), bound.m_fRadius), width, height, tolerance);
}

void ZrCamera::WindowPointToRay(f32 x, f32 y, ZrVec3& origin, ZrVec3& direction) const
{
    const EnFrustum frustum = GetFrustum();
    const f32 h = (2.0f * x - 1.0f) * frustum.m_fRight;
    const f32 v = (2.0f * (1.0f - y) - 1.0f) * frustum.m_fTop;
    const ZrVec3 p = GetTranslation();
    const ZrMat3 rotation = GetRotation();
    const ZrVec3 d = Column(rotation, 0);
    const ZrVec3 u = Column(rotation, 1);
    const ZrVec3 r = Column(rotation, 2);
    if (frustum.m_bOrtho) {
        origin = ZrVec3(p.m_fX + h * r.m_fX + v * u.m_fX, p.m_fY + h * r.m_fY + v * u.m_fY,
                        p.m_fZ + h * r.m_fZ + v * u.m_fZ);
        direction = d;
        return;
    }
    origin = p;
    direction = ZrVec3(d.m_fX + v * u.m_fX + h * r.m_fX, d.m_fY + v * u.m_fY + h * r.m_fY,
                       d.m_fZ + v * u.m_fZ + h * r.m_fZ);
    direction.Unitize();
}

bool ZrCamera::WorldPointToWindowPoint(const ZrVec3& point, f32& x, f32& y) const
{
    const EnFrustum frustum = GetFrustum();
    const ZrVec3 p = GetTranslation();
    const ZrMat3 rotation = GetRotation();
    const ZrVec3 d = Column(rotation, 0);
    const ZrVec3 u = Column(rotation, 1);
    const ZrVec3 r = Column(rotation, 2);
    const ZrVec3 offset(point.m_fX - p.m_fX, point.m_fY - p.m_fY, point.m_fZ - p.m_fZ);
    const f32 depth = offset.Dot(d);
    x = y = FLT_MAX;
    if (frustum.m_fRight <= 0.0f || frustum.m_fTop <= 0.0f || depth <= 1e-6f)
        return false;
    const f32 scale = frustum.m_bOrtho ? 1.0f : 1.0f / depth;
    const f32 h = offset.Dot(r) * scale / frustum.m_fRight;
    const f32 v = offset.Dot(u) * scale / frustum.m_fTop;
    x = (h + 1.0f) * 0.5f;
    y = 1.0f - (v + 1.0f) * 0.5f;
    return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
}

//-----------------------------------------------------------------------------
// Controllers
//-----------------------------------------------------------------------------

bool ZrCamera::SetActiveController(ZrCameraController* controller)
{
    if (controller && controller->GetOwner() != this) {
        if (!AttachComponent(controller, 0))
            return false;
        // Attaching the first controller has made it active already.
        if (m_pActiveController == controller)
            return true;
    }
    if (m_pActiveController) {
        m_pActiveController->OnDeactivated();
        m_pActiveController->SetRunning(false);
    }
    m_pActiveController = controller;
    if (controller) {
        controller->OnActivated();
        controller->SetRunning(true);
    }
    return true;
}

u32 ZrCamera::WalkStart() const
{
    const ZrPriorityCollection& components = GetComponents();
    if (!m_pActiveController)
        return 0;
    for (u32 i = 0; i < components.GetMainCount(); ++i)
        if (components.GetMainEntry(i).m_pObject == m_pActiveController)
            return i + 1;
    ZrObject* first = ZrComponentsTarget::FindInComponentArray(components, ZrCameraController::GetStaticRtti());
    for (u32 i = 0; i < components.GetMainCount(); ++i)
        if (components.GetMainEntry(i).m_pObject == first)
            return i;
    return 0;
}

ZrCameraController* ZrCamera::NextController()
{
    const ZrPriorityCollection& components = GetComponents();
    const u32 count = components.GetMainCount();
    if (count == 0) {
        SetActiveController(nullptr);
        return nullptr;
    }
    const u32 start = WalkStart();
    for (u32 step = 0; step < count; ++step) {
        const ZrPriorityCollection::Entry& entry = components.GetMainEntry((start + step) % count);
        ZrObject* object = entry.m_pObject;
        if (IsController(entry)) {
            ZrCameraController* controller = static_cast<ZrCameraController*>(static_cast<ZrComponent*>(
                static_cast<ZrInteractiveObject*>(object)));
            SetActiveController(controller);
            return controller;
        }
    }
    SetActiveController(nullptr);
    return nullptr;
}

ZrCameraController* ZrCamera::FindController(const ZrString8& name) const
{
    const ZrPriorityCollection& components = GetComponents();
    const u32 count = components.GetMainCount();
    const u32 start = count ? WalkStart() : 0;
    for (u32 step = 0; step < count; ++step) {
        const ZrPriorityCollection::Entry& entry = components.GetMainEntry((start + step) % count);
        ZrObject* object = entry.m_pObject;
        if (IsController(entry) && object->GetName() == name)
            return static_cast<ZrCameraController*>(
                static_cast<ZrComponent*>(static_cast<ZrInteractiveObject*>(object)));
    }
    return nullptr;
}

void ZrCamera::SetFollowTarget(ZrEntity* target)
{
    const ZrPriorityCollection& components = GetComponents();
    for (u32 i = 0; i < components.GetMainCount(); ++i) {
        ZrObject* object = components.GetMainEntry(i).m_pObject;
        if (object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrFollowCameraController::GetStaticRtti()))
            static_cast<ZrFollowCameraController*>(static_cast<ZrComponent*>(static_cast<ZrInteractiveObject*>(object)))
                ->SetTarget(target);
    }
}
