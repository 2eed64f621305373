// ZrShirtRenderRecord: the shirt's drawing into its texture and the reset callback.
#include "screens/club/ZrShirtRenderRecord.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX92DBufferData.h"
#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "gui/ZrFlashMovie.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrOneOffFrame.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"

#include <cfloat>
#include <cstring>
#include <string>

ZR_SETTING_BOOL(s_bClubInfoShirtMultisampling, "ZR_CLUB_INFO_SHIRT_MULTISAMPLING", ZrSettings::CATEGORY_TUNABLE, true);

namespace
{
// Red, green, blue and alpha.
constexpr u32 COLOUR_WRITE_ALL = 0xF;

EnDX9Renderer* Dx9Renderer()
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    return renderer && renderer->GetRendererID() == EnRenderer::RENDERER_ID_DX9 ? static_cast<EnDX9Renderer*>(renderer)
                                                                                : nullptr;
}

// The shirt's alpha is its outline in the movie: an earlier draw that left the alpha channel masked (a bake without
// alpha does) must not leave the whole shirt transparent.
void WriteAllColourChannels()
{
    if (EnDX9Renderer* dx9 = Dx9Renderer())
        if (EnDX9RenderStateCache* states = dx9->GetRenderStateCache())
            states->SetRenderState(D3DRS_COLORWRITEENABLE, COLOUR_WRITE_ALL);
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
    m_bImageShown = false;
    m_spTarget = nullptr;
    m_spMultisampled = nullptr;
    m_spTexture = nullptr;
}

void ZrShirtRenderRecord::SetKitColours(const ZrColor& primary, const ZrColor& secondary)
{
    m_kPrimary = primary;
    m_kSecondary = secondary;
    m_bKitColours = true;
}

void ZrShirtRenderRecord::Dress(EnAVObject* object, EnAVObject* root) const
{
    if (!object)
        return;
    if (EnNode* node = EnDynamicCast<EnNode>(object)) {
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            Dress(node->GetAt(i), root);
        return;
    }
    const char* text = object->GetName();
    const std::string name = text ? text : "";
    const auto endsWith = [&](const char* tail) {
        const size_t n = std::strlen(tail);
        return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    const ZrColor* colour = endsWith("_PrimaryMesh") ? &m_kPrimary : endsWith("_SecondaryMesh") ? &m_kSecondary
                                                                                                 : nullptr;
    if (!colour)
        return;
    // The nearest material up to the shirt's root; the shirt is unlit, so its emitted colour is the colour drawn.
    for (EnAVObject* at = object; at; at = at == root ? nullptr : at->GetParent())
        if (auto* material = static_cast<EnMaterialProperty*>(at->GetProperty(EnProperty::MATERIAL))) {
            material->SetEmittance(EnColor(colour->m_fR, colour->m_fG, colour->m_fB));
            return;
        }
}

En2DBuffer* ZrShirtRenderRecord::CreateMultisampledBuffer(u32 width, u32 height, const EnPixelFormat& format, u16 mode)
{
    EnDX9Renderer* renderer = Dx9Renderer();
    IDirect3D9* direct3D = EnDX9Renderer::GetDirect3D();
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    const D3DFORMAT d3dFormat = EnDX9GetD3DFormat(format);
    if (!device || !direct3D || d3dFormat == D3DFMT_UNKNOWN)
        return nullptr;
    D3DMULTISAMPLE_TYPE type;
    u32 quality;
    EnDX9UnpackMultisample(mode, type, quality);
    DWORD levels = 0;
    if (type == D3DMULTISAMPLE_NONE ||
        FAILED(direct3D->CheckDeviceMultiSampleType(renderer->GetAdapter(), renderer->GetDeviceType(), d3dFormat, 1,
                                                    type, &levels)) ||
        quality >= levels)
        return nullptr;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->CreateRenderTarget(width, height, d3dFormat, type, quality, 0, &surface, nullptr)) ||
        !surface)
        return nullptr;
    En2DBuffer* buffer = nullptr;
    EnDX9Direct3DBufferData::Create(surface, buffer);
    // The buffer's data holds its own reference.
    surface->Release();
    return buffer;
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
        if (ZrModel* model = ZrRttiKindCast<ZrModel>(sceneObject)) {
            for (u32 i = 1; i < model->GetLodCount(); ++i)
                model->SetLodRange(i, FLT_MAX);
        }
        if (m_bKitColours)
            if (ZrSceneGraphNode* root = sceneObject->GetSceneGraphRoot())
                Dress(root->GetEngineObject(), root->GetEngineObject());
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
        // A colour render buffer of the wanted mode; a device that offers none (the OpenGL device renders one
        // sample a pixel) leaves the shirt drawn straight into the texture.
        if (mode != wanted && own && own->GetRendererData() && own->GetRendererData()->GetPixelFormat())
            m_spMultisampled = CreateMultisampledBuffer(m_uWidth, m_uHeight,
                                                        *own->GetRendererData()->GetPixelFormat(), wanted);
    }
    if (!m_spTarget) {
        m_spTarget = EnRenderTargetGroup::Create(m_spMultisampled ? m_spMultisampled.Get() : m_spTexture->GetBuffer(),
                                                 renderer, true, false);
        if (!m_spTarget)
            return false;
    }
    EnPointer<EnViewRenderClick> click = ZrCreateTransparentViewClick(view, m_spTarget);
    EnPointer<ZrShirtRenderClick> step(new ZrShirtRenderClick());
    ZrDrawOneOffFrame(step, click, &WriteAllColourChannels);
    click->SetRenderTargetGroup(nullptr);
    if (m_spMultisampled)
        m_spMultisampled->FastCopy(m_spTexture->GetBuffer(), nullptr, 0, 0);
    ++m_uRenderCount;
    m_bImageShown = movie && movie->SetImage(image, m_spTexture);
    if (movie && !m_bImageShown)
        ZR_LOG_WARNING("ZrShirtRenderRecord::Render: the movie has no image \"%s\"\n", image.CStr());
    return m_bImageShown;
}
