// ZrLevelScreen: the level's life with the screen, the followable entities and the screens' hooks.
#include "game/screens/ZrLevelScreen.h"

#include "ai/ZrPath3DManager.h"
#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrPostProcessingManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashManager.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZrEventId g_kEventEngineEntityCannotBeFollowed("ZR_ENGINE_ENTITY_CANNOT_BE_FOLLOWED_EVENT");

ZR_SETTING_FLOAT(g_fLevelScreenCameraFovY, "ZR_LEVEL_SCREEN_CAMERA_FOVY", ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(g_fLevelScreenCameraNear, "ZR_LEVEL_SCREEN_CAMERA_NEAR", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fLevelScreenCameraFar, "ZR_LEVEL_SCREEN_CAMERA_FAR", ZrSettings::CATEGORY_TUNABLE, 1000.0f);
// Declared for settings files that give it; nothing reads it.
ZR_SETTING_UINT(g_uScreenAutopauseHour, "ZR_SCREEN_AUTOPAUSE_HOUR", ZrSettings::CATEGORY_TUNABLE, 0u);

namespace
{
bool IsOfClassNamed(const ZrObject* object, const char* name)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(name));
    return object && type && ZrRttiClass::IsKindOf(object->GetRtti(), type);
}
} // namespace

ZrLevelScreen::ZrLevelScreen()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Subscribe(&g_kEventEngineEntityCannotBeFollowed, ZrEventDelegate{this, &OnEntityCannotBeFollowed});
}

ZrLevelScreen::~ZrLevelScreen()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Unsubscribe(&g_kEventEngineEntityCannotBeFollowed, ZrEventDelegate{this, &OnEntityCannotBeFollowed});
    ReleaseFollowables();
    m_kLevel = nullptr;
}

bool ZrLevelScreen::Load(ZrTaskContext*)
{
    m_kLevel = new ZrLevel(this);
    return true;
}

bool ZrLevelScreen::Unload(bool all)
{
    ReleaseFollowables();
    ZrCamera* camera = GetActiveCamera();
    // Modules, scene instances, components, activities and objects, so nothing the document attached stays behind.
    if (m_kLevel)
        m_kLevel->DetachAll();
    // The listener and the movies must not keep a camera that goes with the level.
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (camera && audio && audio->GetListenerCamera() == camera) {
        audio->SetListenerCamera(nullptr);
        audio->SetListenerChanged(true);
    }
    ZrFlashManager* flash = ZrFlashManager::Get();
    if (camera && flash && flash->GetCamera() == camera)
        flash->SetCamera(nullptr);
    m_kLevel = nullptr;
    return ZrScreen::Unload(all);
}

void ZrLevelScreen::PreRender()
{
    if (m_kLevel)
        m_kLevel->PrepareRenderViews();
}

void ZrLevelScreen::Update(ZrUpdateContext& context)
{
    // A new window shape keeps the camera's vertical field of view and never distorts the picture.
    ZrCamera* camera = GetActiveCamera();
    const f32 aspect = GetRendererAspectRatio();
    if (camera && aspect > 0.0f && GetCameraAspectRatio(camera) != aspect) {
        const EnFrustum frustum = camera->GetFrustum();
        SetCameraPerspective(camera, std::atan(frustum.m_fTop) - std::atan(frustum.m_fBottom), aspect,
                             frustum.m_fNear, frustum.m_fFar);
    }
    ZrScreen::Update(context);
    if (m_kLevel) {
        if (m_pkPendingFollowedEntity != m_pkFollowedEntity && m_bFollowing)
            SetFollowedEntity(m_pkPendingFollowedEntity);
        if (!IsLogicPaused())
            context.SetCamera(m_kLevel->GetActiveCamera());
        m_kLevel->Update(context);
        ZrCamera* active = m_kLevel->GetActiveCamera();
        // The 3D movies (the world icons among them) stand where their models are, seen from this frame's camera;
        // unplaced they would draw flat across the screen and take no pick.
        if (ZrFlashManager* flash = ZrFlashManager::Get()) {
            flash->SetCamera(active);
            flash->Update3DMovies(active);
        }
        // Headless there is no frame output for the effects to rebuild.
        ZrPostProcessingManager* post = ZrPostProcessingManager::Get();
        if (post && ZrRendererManager::Get())
            post->Update(context);
        ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
        if (audio && audio->GetListenerCamera() != active) {
            audio->SetListenerCamera(active);
            audio->SetListenerChanged(true);
        }
    }
    context.SetCamera(nullptr);
}

bool ZrLevelScreen::Initialize()
{
    if (!ZrScreen::Initialize())
        return false;
    // Headless the renderer and shadow managers may be missing: the level then joins nothing.
    if (m_kLevel) {
        m_kLevel->StartRendering();
        m_kLevel->StartShadows();
    }
    return true;
}

bool ZrLevelScreen::LoadGame(const ZrPath&)
{
    return true;
}

bool ZrLevelScreen::SaveGame(const ZrPath&)
{
    return true;
}

//-----------------------------------------------------------------------------
// Followed entities
//-----------------------------------------------------------------------------

void ZrLevelScreen::ReleaseFollowables()
{
    m_akFollowables.clear();
    m_pkFollowedEntity = nullptr;
    m_pkPendingFollowedEntity = nullptr;
    m_bFollowing = false;
}

bool ZrLevelScreen::IsFollowable(const ZrEntity* entity) const
{
    return std::any_of(m_akFollowables.begin(), m_akFollowables.end(),
                       [entity](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity; });
}

ZrEntity* ZrLevelScreen::GetFollowable(u32 index) const
{
    return index < m_akFollowables.size() ? m_akFollowables[index].Get() : nullptr;
}

void ZrLevelScreen::AddFollowableEntity(ZrEntity* entity, bool sort)
{
    if (entity && !IsFollowable(entity))
        m_akFollowables.emplace_back(entity);
    if (!sort)
        return;
    std::stable_sort(m_akFollowables.begin(), m_akFollowables.end(),
                     [](const ZrRefPtr<ZrEntity>& a, const ZrRefPtr<ZrEntity>& b) {
                         const ZrString8& x = a->GetName();
                         const ZrString8& y = b->GetName();
                         const u32 n = std::min(x.Length(), y.Length());
                         const int order = std::memcmp(x.CStr(), y.CStr(), n);
                         return order < 0 || (order == 0 && x.Length() < y.Length());
                     });
}

bool ZrLevelScreen::RemoveFollowableEntity(ZrEntity* entity)
{
    const auto found = std::find_if(m_akFollowables.begin(), m_akFollowables.end(),
                                    [entity](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity; });
    if (found == m_akFollowables.end())
        return false;
    const bool followed = entity == m_pkFollowedEntity;
    // The list's reference goes last: the entity may live only through it.
    ZrRefPtr<ZrEntity> kept = *found;
    m_akFollowables.erase(found);
    if (followed) {
        m_pkFollowedEntity = nullptr;
        m_pkPendingFollowedEntity = nullptr;
        SetFollowedEntity(nullptr);
    }
    return true;
}

void ZrLevelScreen::SetFollowedEntity(ZrEntity* entity)
{
    ZrCamera* camera = GetActiveCameraOrLog("Cannot enable a free camera: no active camera\n");
    if (!camera)
        return;
    if (!entity) {
        m_bFollowing = false;
        camera->SetFollowTarget(nullptr);
        return;
    }
    m_pkFollowedEntity = entity;
    m_pkPendingFollowedEntity = entity;
    if (!IsFollowable(entity))
        AddFollowableEntity(entity, false);
    m_bFollowing = true;
    camera->SetFollowTarget(entity);
}

ZrEntity* ZrLevelScreen::FollowNextEntity(i32 step, const ZrRttiGenericClass* required,
                                          const ZrRttiGenericClass* excluded)
{
    const i32 n = i32(m_akFollowables.size());
    if (n == 0)
        return nullptr;
    i32 i = 0;
    for (i32 k = 0; k < n && m_pkFollowedEntity; ++k) {
        if (m_akFollowables[k].Get() == m_pkFollowedEntity)
            i = k;
    }
    for (i32 tries = 0; tries < n; ++tries) {
        i += step;
        if (i >= n)
            i = 0;
        if (i < 0)
            i = n - 1;
        ZrEntity* candidate = m_akFollowables[i].Get();
        const ZrRttiGenericClass* type = candidate->GetRtti();
        if ((required && type != required) || (excluded && type == excluded))
            continue;
        SetFollowedEntity(candidate);
        return candidate;
    }
    ZR_LOG_WARNING("%s", "Cannot find a followable entity\n");
    return nullptr;
}

void ZrLevelScreen::OnEntityCannotBeFollowed(void* object, const ZrEventMessage& message)
{
    ZrLevelScreen* self = static_cast<ZrLevelScreen*>(object);
    if (self->m_pkFollowedEntity && message.GetData() == static_cast<void*>(self->m_pkFollowedEntity))
        self->SetFollowedEntity(nullptr);
}

//-----------------------------------------------------------------------------
// The level camera
//-----------------------------------------------------------------------------

f32 ZrLevelScreen::GetRendererAspectRatio()
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    return renderer ? renderer->GetAspectRatio() : 0.0f;
}

f32 ZrLevelScreen::GetCameraAspectRatio(const ZrCamera* camera)
{
    const EnFrustum frustum = camera->GetFrustum();
    const f32 height = frustum.m_fTop - frustum.m_fBottom;
    return height != 0.0f ? std::fabs((frustum.m_fRight - frustum.m_fLeft) / height) : 0.0f;
}

void ZrLevelScreen::SetCameraPerspective(ZrCamera* camera, f32 fovY, f32 aspect, f32 nearDistance, f32 farDistance)
{
    if (!camera)
        return;
    const f32 halfHeight = std::tan(fovY * 0.5f);
    const f32 halfWidth = halfHeight * aspect;
    camera->SetFrustum(EnFrustum(-halfWidth, halfWidth, halfHeight, -halfHeight, nearDistance, farDistance, false));
}

bool ZrLevelScreen::Activate()
{
    const f32 aspect = GetRendererAspectRatio();
    if (ZrCamera* camera = GetActiveCamera())
        SetCameraPerspective(camera, g_fLevelScreenCameraFovY * 3.1415927f / 180.0f,
                             aspect > 0.0f ? aspect : GetCameraAspectRatio(camera), g_fLevelScreenCameraNear,
                             g_fLevelScreenCameraFar);
    RegisterCameraControllers();
    return true;
}

ZrCamera* ZrLevelScreen::GetActiveCamera() const
{
    return m_kLevel ? m_kLevel->GetActiveCamera() : nullptr;
}

ZrCamera* ZrLevelScreen::GetActiveCameraOrLog(const char* line) const
{
    ZrCamera* camera = GetActiveCamera();
    if (!camera)
        ZR_LOG_ERROR("%s", line);
    return camera;
}

ZrCameraController* ZrLevelScreen::GetActiveCameraController() const
{
    ZrCamera* camera = GetActiveCamera();
    return camera ? camera->GetActiveController() : nullptr;
}

bool ZrLevelScreen::AddCameraController(ZrCameraController* controller)
{
    if (!controller)
        return false;
    ZrCamera* camera = GetActiveCameraOrLog("Cannot add a camera controller: no active camera\n");
    if (!camera)
        return false;
    return camera->AttachComponent(controller, 0);
}

bool ZrLevelScreen::RemoveCameraController(ZrCameraController* controller)
{
    if (!controller)
        return false;
    ZrCamera* camera = GetActiveCameraOrLog("Cannot remove a camera controller: no active camera\n");
    if (!camera)
        return false;
    return camera->DetachComponent(controller);
}

ZrCameraController* ZrLevelScreen::ActivateNextCameraController()
{
    ZrCamera* camera = GetActiveCameraOrLog("Cannot activate a camera controller: no active camera\n");
    if (!camera)
        return nullptr;
    return camera->NextController();
}

void ZrLevelScreen::SetFreeCamera(bool free)
{
    ZrCamera* camera = GetActiveCameraOrLog("Cannot enable a free camera: no active camera\n");
    if (!camera)
        return;
    if (!free) {
        m_bFollowing = true;
        camera->SetFollowTarget(m_pkFollowedEntity);
        return;
    }
    // The ground-orbit controller is the club grounds' own: found by its class name.
    ZrCameraController* orbit = nullptr;
    const ZrPriorityCollection& components = camera->GetComponents();
    for (u32 i = 0; i < components.GetMainCount() && !orbit; ++i) {
        ZrObject* object = components.GetMainEntry(i).m_pObject;
        if (IsOfClassNamed(object, "ZrGroundOrbitCameraController"))
            orbit = static_cast<ZrCameraController*>(static_cast<ZrComponent*>(static_cast<ZrInteractiveObject*>(object)));
    }
    if (!orbit) {
        ZR_LOG_WARNING("%s", "Cannot free the camera: no ZrGroundOrbitCameraController found\n");
        return;
    }
    if (ZrRttiClass::IsKindOf(orbit->GetRtti(), ZrFollowCameraController::GetStaticRtti()))
        static_cast<ZrFollowCameraController*>(orbit)->SetTarget(nullptr);
    camera->SetActiveController(orbit);
    m_bFollowing = false;
}

bool ZrLevelScreen::InitializeNavmesh(const ZrString8& anchor, const ZrPath& navmesh)
{
    ZrGameplayInterpreter* objects = m_kLevel ? m_kLevel->GetGameplayInterpreter() : nullptr;
    ZrObject* found = objects ? objects->GetLevelObject(ZrLabel8(anchor)) : nullptr;
    if (!found || !(found->GetName() == anchor)) {
        ZR_LOG_ERROR("Cannot find the anchor object for the navmesh: \"%s\"\n", anchor.CStr());
        return false;
    }
    ZrSceneGraphNode* node = nullptr;
    if (IsOfClassNamed(found, "ZrEntity"))
        node = static_cast<ZrEntity*>(found)->GetSceneGraphRoot();
    else if (IsOfClassNamed(found, "ZrSceneObject"))
        node = static_cast<ZrSceneObject*>(found)->GetSceneGraphRoot();
    const ZrMat3 rotation = node ? node->GetLocalRotation() : ZrMat3::IDENTITY;
    const ZrVec3 translation = node ? node->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    ZrPath3DManager* paths = ZrPath3DManager::Get();
    if (!paths || !paths->Load(rotation, translation, navmesh)) {
        ZR_LOG_ERROR("Cannot initialize the navmesh: %s\n", ZrToUtf8(navmesh).CStr());
        return false;
    }
    return true;
}
