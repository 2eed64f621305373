// ZrFlash3DInputRouter: routing the cursor into movies on models (a ray through the camera onto the model that
// shows a texture movie), and the adapter that makes a router a bridge movie's input handler.
#include "gui/ZrFlash3DInputRouter.h"

#include "app/ZrCamera.h"
#include "app/ZrInputManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnMemAllocator.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiMovie3D.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlash3DInputRouter, "ZrFlash3DInputRouter", ZrRefObject, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrFlash3DInputRouter, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
// The hit element's first model volume when it is a box: its first and third half extents.
bool HitExtents(const ZrCollisionObject::Element* element, f32& ex, f32& ez)
{
    for (const ZrRefPtr<ZrBoundingVolume>& volume : element->m_kModelVolumes) {
        auto* box = ZrRttiKindCast<ZrBoxBoundingVolume>(volume.Get());
        if (box && box->GetBox()) {
            ex = box->GetBox()->m_afExtent[0];
            ez = box->GetBox()->m_afExtent[2];
            return ex > 0.0f && ez > 0.0f;
        }
    }
    return false;
}
} // namespace

ZrFlash3DInputRouter::ZrFlash3DInputRouter(ZrCamera* camera, ZrSceneGraphNode* targetNode, u32 width, u32 height,
                                           ZrLabel8 pickGroup)
    : m_uWidth(width), m_uHeight(height), m_pCamera(camera), m_pTargetNode(targetNode), m_uPickGroup(pickGroup)
{
}

bool ZrFlash3DInputRouter::ProcessInput(EnGFxMovie* movie)
{
    if (!movie || !m_pTargetNode || !m_pCamera)
        return false;
    // A bridge movie without its game movie: the router's own target and size.
    return false;
}

bool ZrFlash3DInputRouter::ProcessMovieInput(ZrFlashMovie* movie)
{
    if (!movie)
        return false;
    movie->Lock();
    auto* widget = static_cast<ZrGuiMovie*>(movie->GetExternalUserData());
    bool handled = false;
    if (ZrRttiKindCast<ZrGuiMovie3D>(widget)) {
        f32 x = 0.0f, y = 0.0f;
        const ZrInputManager* input = ZrInputManager::Instance();
        const ZrRendererManager* renderer = ZrRendererManager::Get();
        if (movie->IsVisible() && input && renderer && input->GetScreenSpaceCursorPos(&x, &y) && GetHandler())
            handled = GetHandler()->ProcessMouseAt(movie->GetBridgeMovie(), x * renderer->GetScreenWidth(),
                                                   y * renderer->GetStoredHeight());
    } else {
        handled = RouteByPick(ZrRttiKindCast<ZrGuiMovieToTexture>(widget), movie);
    }
    movie->Unlock();
    return handled;
}

bool ZrFlash3DInputRouter::RouteByPick(ZrGuiMovieToTexture* widget, ZrFlashMovie* movie)
{
    ZrSceneGraphNode* target = m_pTargetNode;
    ZrLabel8 group = m_uPickGroup;
    f32 width = static_cast<f32>(m_uWidth), height = static_cast<f32>(m_uHeight);
    if (widget) {
        target = widget->GetTarget().m_pNode;
        group = widget->GetTarget().m_uPickGroup;
        i32 left, top, w, h, bufferWidth, bufferHeight;
        f32 alpha;
        u32 flags;
        movie->GetViewport(left, top, w, h, alpha, flags, bufferWidth, bufferHeight);
        width = static_cast<f32>(w);
        height = static_cast<f32>(h);
    }
    if (!target || !m_pCamera)
        return false;
    if (!m_pCamera->GetSceneObject())
        ZR_LOG_ERROR("%s", "The current camera has no scene object\n");
    f32 x = 0.0f, y = 0.0f;
    const ZrInputManager* input = ZrInputManager::Instance();
    if (!input || !input->GetScreenSpaceCursorPos(&x, &y))
        return false;
    ZrPickResults hits(ZrPickResults::PICK_ALL_SORTED);
    if (!(target->GetEngineObject() && target->GetEngineObject()->GetAppCulled()) && target->GetSceneGraph()) {
        ZrVec3 origin, direction;
        m_pCamera->WindowPointToRay(x, y, origin, direction);
        target->GetSceneGraph()->Pick(origin, direction, hits, nullptr);
    }
    return RouteHits(movie->GetBridgeMovie(), target, group, width, height, hits);
}

bool ZrFlash3DInputRouter::RouteHits(EnGFxMovie* movie, ZrSceneGraphNode* target, ZrLabel8 pickGroup, f32 width,
                                     f32 height, const ZrPickResults& hits)
{
    if (!target)
        return false;
    // A hidden target takes nothing, and the pointer counts as handled.
    if (target->GetEngineObject() && target->GetEngineObject()->GetAppCulled())
        return true;
    for (u32 i = 0; i < hits.GetCount(); ++i) {
        const ZrPickHit& hit = hits.GetHit(i);
        const ZrCollisionObject::Element* element = hit.m_pElement;
        if (!element || !element->m_pNode || !ZrCollisionObject::HasGroup(element, pickGroup))
            continue;
        f32 ex = 0.0f, ez = 0.0f;
        if (!HitExtents(element, ex, ez))
            return true;
        const ZrTransform world = ZrTransform::FromEngine(element->m_pNode->GetWorldTransform());
        const ZrVec3 local = world.Inverse().TransformPoint(hit.m_kPoint);
        ZrGui3dInterface::LocalToMovie(local, ex, ez, width, height, target->GetLocalScale(), m_fLastX, m_fLastY);
        ++m_uRouted;
        return GetHandler() && GetHandler()->ProcessMouseAt(movie, m_fLastX, m_fLastY);
    }
    return true;
}

void ZrFlash3DInputRouter::SetJoypadClicks(bool clicks)
{
    if (ZrGuiCursorInputHandler* handler = GetHandler())
        handler->m_bJoypadClicks = clicks;
}

EnGFxInputHandler* ZrFlash3DInputRouter::CreateAdapter(ZrGuiOverlayInputRouter* router, ZrFlashMovie* movie)
{
    // An engine object: nothing without the engine's allocator.
    if (!router || !movie || !EnMemGetInstalledAllocator())
        return nullptr;
    return new ZrFlashRouterAdapter(router, movie);
}

//-----------------------------------------------------------------------------
// ZrFlashRouterAdapter
//-----------------------------------------------------------------------------

ZrFlashRouterAdapter::ZrFlashRouterAdapter(ZrGuiOverlayInputRouter* router, ZrFlashMovie* movie)
    : m_pRouter(router), m_pMovie(movie)
{
    ZrRefObject::AddRef(m_pRouter);
    ClearMappings();
}

ZrFlashRouterAdapter::~ZrFlashRouterAdapter()
{
    ZrRefObject::Release(m_pRouter);
}

bool ZrFlashRouterAdapter::ProcessInput(EnGFxMovie*)
{
    if (m_pMovie->IsSuppressed())
        return false;
    return m_pRouter->ProcessMovieInput(m_pMovie);
}

bool ZrFlashRouterAdapter::ProcessKeyboard(EnGFxMovie* movie)
{
    return m_pRouter->ProcessKeyboard(movie);
}

bool ZrFlashRouterAdapter::ProcessGamePad(EnGFxMovie* movie)
{
    return m_pRouter->ProcessGamePad(movie);
}

bool ZrFlashRouterAdapter::ProcessMouse(EnGFxMovie* movie)
{
    return m_pRouter->ProcessMouse(movie);
}

void ZrFlashRouterAdapter::SetUserFlag(bool flag)
{
    m_pRouter->SetUserFlag(flag);
}

bool ZrFlashRouterAdapter::GetUserFlag() const
{
    return m_pRouter->GetUserFlag();
}
