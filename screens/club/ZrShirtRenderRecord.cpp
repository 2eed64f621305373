// ZrShirtRenderRecord: the shirt's drawing into its texture and the reset callback.
#include "screens/club/ZrShirtRenderRecord.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrRendererManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "gui/ZrFlashMovie.h"
#include "render/ZrCullingProcess.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"

#include <cfloat>

ZR_SETTING_BOOL(s_bClubInfoShirtMultisampling, "ZR_CLUB_INFO_SHIRT_MULTISAMPLING", ZrSettings::CATEGORY_TUNABLE, true);

namespace
{
EnDX9Renderer* Dx9Renderer()
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    return renderer && renderer->GetRendererID() == EnRenderer::RENDERER_ID_DX9 ? static_cast<EnDX9Renderer*>(renderer)
                                                                                : nullptr;
}
} // namespace

ZrShirtRenderRecord::ZrShirtRenderRecord(ZrGuiInterfaceClubInfo* owner, u32 width, u32 height)
    : m_uWidth(width), m_uHeight(height), m_pOwner(owner)
{
    if (EnDX9Renderer* renderer = Dx9Renderer())
        m_iResetCallback = i32(renderer->AddResetNotificationFunc(&OnDeviceReset, this));
}

ZrShirtRenderRecord::~ZrShirtRenderRecord()
{
    if (EnDX9Renderer* renderer = Dx9Renderer())
        if (m_iResetCallback != NO_CALLBACK)
            renderer->RemoveResetNotificationFunc(&OnDeviceReset, this);
    ReleaseTargets();
}

void ZrShirtRenderRecord::ReleaseTargets()
{
    m_spTarget = nullptr;
    m_spMultisampled = nullptr;
    m_spTexture = nullptr;
}

bool ZrShirtRenderRecord::OnDeviceReset(bool beforeReset, void* data)
{
    ZrShirtRenderRecord* record = static_cast<ZrShirtRenderRecord*>(data);
    if (beforeReset)
        record->ReleaseTargets();
    else if (record->m_pOwner)
        record->m_pOwner->ResetScale();
    return true;
}

bool ZrShirtRenderRecord::Render(ZrFlashMovie* movie, const ZrStringBase8& image)
{
    if (!m_kLoadJob.IsLoaded() || !m_kLoadJob.GetScene())
        return false;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    ZrRendererManager* manager = ZrRendererManager::Get();
    if (!renderer)
        return false;
    EnPointer<ZrShirtRenderView> view(new ZrShirtRenderView(manager ? manager->GetCullingProcess() : nullptr));
    for (const ZrRefPtr<ZrObject>& element : m_kLoadJob.GetScene()->GetModuleElements()) {
        ZrObject* object = element.Get();
        if (ZrCamera* camera = ZrRttiKindCast<ZrCamera>(object)) {
            ZrCamera::SetPerspective(camera, camera->GetVerticalFov(), f32(m_uWidth) / f32(m_uHeight),
                                     camera->GetNear(), camera->GetFar());
            ZrUpdateContext context;
            camera->Update(context);
            view->SetCamera(camera->GetEnCamera());
            continue;
        }
        ZrSceneObject* sceneObject = ZrRttiKindCast<ZrSceneObject>(object);
        if (!sceneObject) {
            ZrEntity* entity = ZrRttiKindCast<ZrEntity>(object);
            if (!entity) {
                ZR_LOG_ERROR("ZrGuiInterfaceClubInfo::InternalInit error: object \"%s\" has invalid type (\"%s\")\n",
                             object ? object->GetName().CStr() : "",
                             object ? object->GetRtti()->GetName() : "");
                continue;
            }
            sceneObject = entity->GetSceneObject();
        }
        if (!sceneObject)
            continue;
        if (ZrSceneGraphNode* root = sceneObject->GetSceneGraphRoot())
            if (root->GetEngineObject())
                view->AppendScene(root->GetEngineObject());
        if (ZrModel* model = ZrRttiKindCast<ZrModel>(sceneObject))
            for (u32 i = 1; i < model->GetLodCount(); ++i)
                model->SetLodRange(i, FLT_MAX);
        ZrUpdateContext context;
        sceneObject->Update(context);
    }
    if (!m_spTexture) {
        EnTexture::FormatPreferences prefs;
        prefs.m_ePixelLayout = EnTexture::LAYOUT_DEFAULT;
        prefs.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_SMOOTH;
        prefs.m_eMipMapped = EnTexture::MIPMAP_DEFAULT;
        m_spTexture = EnRenderedTexture::Create(m_uWidth, m_uHeight, renderer, prefs, 256);
        if (!m_spTexture) {
            ZR_LOG_ERROR("Cannot create a %ux%u renderable texture\n", m_uWidth, m_uHeight);
            return false;
        }
    }
    if (!m_spMultisampled) {
        const En2DBuffer* own = m_spTexture->GetBuffer();
        const u16 mode = own && own->GetRendererData() ? own->GetRendererData()->GetMultiSample()
                                                       : En2DBuffer::MULTISAMPLE_NONE;
        const u16 wanted = s_bClubInfoShirtMultisampling ? MULTISAMPLE_ON : En2DBuffer::MULTISAMPLE_NONE;
        if (mode != wanted) {
            // A colour render buffer of the wanted mode; a renderer that makes none leaves the shirt drawn straight
            // into the texture.
            EnPointer<En2DBuffer> buffer(En2DBuffer::Create(m_uWidth, m_uHeight));
            if (buffer && own && own->GetRendererData() && own->GetRendererData()->GetPixelFormat() &&
                buffer->CreateRendererData(*own->GetRendererData()->GetPixelFormat(), wanted))
                m_spMultisampled = buffer;
        }
    }
    if (!m_spTarget) {
        m_spTarget = EnRenderTargetGroup::Create(m_spMultisampled ? m_spMultisampled.Get() : m_spTexture->GetBuffer(),
                                                 renderer, true, false);
        if (!m_spTarget)
            return false;
    }
    EnPointer<EnViewRenderClick> click(new EnViewRenderClick());
    click->AppendView(view);
    click->SetClearMode(EnRenderer::CLEAR_ALL);
    click->SetUseRendererBackgroundColor(false);
    click->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 0.0f));
    click->SetRenderTargetGroup(m_spTarget);
    EnPointer<ZrShirtRenderClick> step(new ZrShirtRenderClick());
    step->GetRenderClicks().AddTail(click);
    EnPointer<EnRenderFrame> frame(new EnRenderFrame());
    frame->AppendRenderStep(step);
    // The shirt's kit textures may still wait for their renderer data.
    if (ZrTextureManager* textures = ZrTextureManager::Instance())
        textures->UpdateRendererData();
    frame->Draw();
    frame->Display();
    click->SetRenderTargetGroup(nullptr);
    if (m_spMultisampled)
        m_spMultisampled->FastCopy(m_spTexture->GetBuffer(), nullptr, 0, 0);
    ++m_uRenderCount;
    if (!movie)
        return false;
    return movie->SetImage(image, m_spTexture);
}
