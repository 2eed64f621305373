// EnRenderer: the frame state machine, target-group gates under the renderer lock, the shader macro settings and
// the base bodies of the virtual operations.
#include "engine/frame/EnRenderer.h"

#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnViewerStrings.h"

#include <cctype>
#include <cstring>

namespace
{
void DrawImmediate(EnRenderer* pkRenderer, EnRenderObject* pkObject)
{
    pkRenderer->SetCurrentRenderObject(pkObject);
    pkRenderer->Do_RenderImmediate(pkObject);
}

// A dying effect or material property leaves no record behind in the process-wide renderer.
void PurgeDyingEffect(EnDynamicEffect* pkEffect)
{
    if (EnRenderer* pkRenderer = EnRenderer::GetRenderer())
        pkRenderer->PurgeEffect(pkEffect);
}

void PurgeDyingMaterial(EnMaterialProperty* pkProperty)
{
    if (EnRenderer* pkRenderer = EnRenderer::GetRenderer())
        pkRenderer->PurgeMaterial(pkProperty);
}

// Interned lower-case form of a file-type name, so that the map compares names case-insensitively.
EnFixedString LowerCaseName(const char* text)
{
    char buffer[64];
    u32 i = 0;
    for (; text[i] && i + 1 < sizeof(buffer); ++i)
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    buffer[i] = 0;
    return EnFixedString(buffer);
}

u32 s_uDefaultCacheFlags = 0;
EnFixedString* s_pkDefaultCacheDirectory = nullptr;
} // namespace

//-----------------------------------------------------------------------------
// EnShaderMacroSettings
//-----------------------------------------------------------------------------

void EnShaderMacroSettings::HandleMap::SetValue(Item* item, const char* key, const char* value)
{
    if (item->m_kKey != key) {
        EnFixedString::IncRef(key);
        EnFixedString::DecRef(item->m_kKey);
        item->m_kKey = key;
    }
    EnFixedString::IncRef(value);
    EnFixedString::DecRef(item->m_kValue);
    item->m_kValue = value;
}

void EnShaderMacroSettings::HandleMap::ClearValue(Item* item)
{
    EnFixedString::DecRef(item->m_kKey);
    EnFixedString::DecRef(item->m_kValue);
    item->m_kKey = nullptr;
    item->m_kValue = nullptr;
}

EnShaderMacroSettings::EnShaderMacroSettings() = default;
EnShaderMacroSettings::~EnShaderMacroSettings() = default;

void EnShaderMacroSettings::AddMacro(const EnFixedString& name, const EnFixedString& value)
{
    if (name.IsNull())
        return;
    m_kMacros.SetAt(name.GetString(), value.GetString());
}

bool EnShaderMacroSettings::HasMacro(const EnFixedString& name) const
{
    const char* value = nullptr;
    return !name.IsNull() && m_kMacros.GetAt(name.GetString(), value);
}

bool EnShaderMacroSettings::GetMacro(const EnFixedString& name, EnFixedString& value) const
{
    const char* handle = nullptr;
    if (name.IsNull() || !m_kMacros.GetAt(name.GetString(), handle))
        return false;
    value.SetHandle(handle);
    return true;
}

const EnShaderMacroSettings::HandleMap::Item* EnShaderMacroSettings::NextItem(const HandleMap::Item* item) const
{
    if (item && item->m_pkNext)
        return item->m_pkNext;
    u32 bucket = item ? m_kMacros.KeyToBucket(item->m_kKey) + 1 : 0;
    for (; bucket < m_kMacros.GetBucketCount(); ++bucket)
        if (const HandleMap::Item* head = m_kMacros.GetBucketHead(bucket))
            return head;
    return nullptr;
}

EnShaderMacroSettings::Pos EnShaderMacroSettings::GetFirstPos() const
{
    return NextItem(nullptr);
}

void EnShaderMacroSettings::GetNext(Pos& pos, EnFixedString& name, EnFixedString& value) const
{
    const auto* item = static_cast<const HandleMap::Item*>(pos);
    if (!item) {
        name.Release();
        value.Release();
        return;
    }
    name.SetHandle(item->m_kKey);
    value.SetHandle(item->m_kValue);
    pos = NextItem(item);
}

//-----------------------------------------------------------------------------
// EnRenderer: process-wide state, construction
//-----------------------------------------------------------------------------

EnRenderer* EnRenderer::ms_pkRenderer = nullptr;
char EnRenderer::ms_acLastError[LAST_ERROR_SIZE] = {};
EnRenderer::MaterialServices EnRenderer::ms_kMaterialServices;

void EnRenderer::SetLastErrorString(const char* text)
{
    if (!text) {
        ms_acLastError[0] = 0;
        return;
    }
    std::strncpy(ms_acLastError, text, LAST_ERROR_SIZE - 1);
    ms_acLastError[LAST_ERROR_SIZE - 1] = 0;
}

void EnRenderer::SetDefaultProgramCacheSettings(u32 flags, const char* directory)
{
    s_uDefaultCacheFlags = flags;
    if (!s_pkDefaultCacheDirectory)
        s_pkDefaultCacheDirectory = new EnFixedString();
    *s_pkDefaultCacheDirectory = directory;
}

const char* EnRenderer::GetDefaultProgramCacheDirectory()
{
    return s_pkDefaultCacheDirectory ? s_pkDefaultCacheDirectory->GetString() : nullptr;
}

EnRenderer::EnRenderer() : m_kFileTypeSettings(0, 1), m_kFileTypeMap(37)
{
    ms_pkRenderer = this;
    EnRenderObject::SetCurrentRenderer(this, &DrawImmediate);
    EnDynamicEffect::SetPurgeHook(&PurgeDyingEffect);
    EnMaterialProperty::SetPurgeHook(&PurgeDyingMaterial);
    if (ms_kMaterialServices.m_pfnCreateInitialDefaultMaterial && ms_kMaterialServices.m_pfnMaterialBase) {
        m_pkInitialDefaultMaterial = ms_kMaterialServices.m_pfnCreateInitialDefaultMaterial();
        if (m_pkInitialDefaultMaterial)
            EnAddRef(ms_kMaterialServices.m_pfnMaterialBase(m_pkInitialDefaultMaterial));
    }
}

EnRenderer::~EnRenderer()
{
    if (ms_pkRenderer == this)
        ms_pkRenderer = nullptr;
    if (EnRenderObject::GetCurrentRenderer() == this)
        EnRenderObject::SetCurrentRenderer(nullptr, nullptr);
    RemoveAllShaderMacros();
    if (m_pkErrorShader && ms_kMaterialServices.m_pfnShaderBase)
        EnDropRef(ms_kMaterialServices.m_pfnShaderBase(m_pkErrorShader));
    if (ms_kMaterialServices.m_pfnMaterialBase) {
        if (m_pkDefaultMaterial)
            EnDropRef(ms_kMaterialServices.m_pfnMaterialBase(m_pkDefaultMaterial));
        if (m_pkInitialDefaultMaterial)
            EnDropRef(ms_kMaterialServices.m_pfnMaterialBase(m_pkInitialDefaultMaterial));
    }
}

void EnRenderer::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnRenderer"));
}

//-----------------------------------------------------------------------------
// Lock and gates
//-----------------------------------------------------------------------------

void EnRenderer::LockRenderer()
{
    m_kRendererLock.Lock();
    if (m_kRendererLock.GetDepth() == 1)
        Do_LockRenderer();
}

void EnRenderer::UnlockRenderer()
{
    if (m_kRendererLock.GetDepth() == 1)
        Do_UnlockRenderer();
    m_kRendererLock.Unlock();
}

bool EnRenderer::BeginFrame()
{
    if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME || !Do_BeginFrame())
        return false;
    m_eFrameState = FRAMESTATE_INSIDE_FRAME;
    return true;
}

bool EnRenderer::EndFrame()
{
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME)
        return false;
    if (!Do_EndFrame()) {
        m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
        return false;
    }
    m_eFrameState = FRAMESTATE_WAITING_FOR_DISPLAY;
    return true;
}

bool EnRenderer::DisplayFrame()
{
    if (m_eFrameState != FRAMESTATE_WAITING_FOR_DISPLAY)
        return false;
    const bool shown = Do_DisplayFrame();
    m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    if (shown)
        ++m_uFrameCount;
    return shown;
}

bool EnRenderer::BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMode)
{
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || m_bTargetGroupActive)
        return false;
    if (!group) {
        EnOutputDebugString("EnRenderer::BeginUsingRenderTargetGroup> Failed - NULL pointer for render target. Call "
                            "BeginUsingDefaultRenderTargetGroup if you intended to use the backbuffer instead.");
        return false;
    }
    LockRenderer();
    m_pkTargetGroup = group;
    if (Do_BeginUsingRenderTargetGroup(group, clearMode)) {
        m_bTargetGroupActive = true;
        return true;
    }
    UnlockRenderer();
    return false;
}

bool EnRenderer::BeginUsingDefaultRenderTargetGroup(u32 clearMode)
{
    return BeginUsingRenderTargetGroup(GetDefaultRenderTargetGroup(), clearMode);
}

bool EnRenderer::EndUsingRenderTargetGroup()
{
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || !m_bTargetGroupActive || !Do_EndUsingRenderTargetGroup())
        return false;
    m_pkTargetGroup = nullptr;
    m_bTargetGroupActive = false;
    UnlockRenderer();
    return true;
}

void EnRenderer::ClearBuffer(const EnRectF* viewport, u32 clearMode)
{
    if (m_eFrameState == FRAMESTATE_INSIDE_FRAME && m_bTargetGroupActive)
        Do_ClearBuffer(viewport, clearMode);
}

void EnRenderer::SetCameraData(const EnPoint3& location, const EnPoint3& direction, const EnPoint3& up,
                               const EnPoint3& right, const EnFrustum& frustum, const EnRectF& viewport)
{
    if (m_eFrameState == FRAMESTATE_INSIDE_FRAME && m_bTargetGroupActive)
        Do_SetCameraData(location, direction, up, right, frustum, viewport);
}

void EnRenderer::SetScreenSpaceCameraData(const EnRectF* viewport)
{
    if (m_eFrameState == FRAMESTATE_INSIDE_FRAME && m_bTargetGroupActive)
        Do_SetScreenSpaceCameraData(viewport);
}

void EnRenderer::SetCurrentRenderObject(EnRenderObject* object)
{
    m_pkCurrentObject = object;
    m_pkCurrentPropertyState = object ? object->GetPropertyState() : nullptr;
    m_pkCurrentEffectState = object ? object->GetEffectState() : nullptr;
}

//-----------------------------------------------------------------------------
// Materials and shaders
//-----------------------------------------------------------------------------

void EnRenderer::SetDefaultMaterial(EnMaterial* material)
{
    if (material == m_pkDefaultMaterial)
        return;
    if (!ms_kMaterialServices.m_pfnMaterialBase) {
        m_pkDefaultMaterial = nullptr;
        return;
    }
    EnMaterial* old = m_pkDefaultMaterial;
    m_pkDefaultMaterial = material;
    if (material)
        EnAddRef(ms_kMaterialServices.m_pfnMaterialBase(material));
    if (old)
        EnDropRef(ms_kMaterialServices.m_pfnMaterialBase(old));
}

void EnRenderer::ApplyDefaultMaterial(EnRenderObject* object)
{
    if (object && m_pkDefaultMaterial && ms_kMaterialServices.m_pfnApplyAndActivateMaterial)
        ms_kMaterialServices.m_pfnApplyAndActivateMaterial(object, m_pkDefaultMaterial, DEFAULT_MATERIAL_EXTRA_DATA);
}

EnShader* EnRenderer::GetRenderObjectShader(EnRenderObject* object, void*& binding)
{
    binding = nullptr;
    const MaterialServices& services = ms_kMaterialServices;
    if (!object || !services.m_pfnGetActiveShader)
        return nullptr;
    bool hasActive = false;
    EnShader* shader = services.m_pfnGetActiveShader(object, &binding, &hasActive);
    if (hasActive || !m_pkDefaultMaterial || !services.m_pfnApplyAndActivateMaterial)
        return shader;
    services.m_pfnApplyAndActivateMaterial(object, m_pkDefaultMaterial, DEFAULT_MATERIAL_EXTRA_DATA);
    shader = services.m_pfnGetActiveShader(object, &binding, &hasActive);
    services.m_pfnApplyAndActivateMaterial(object, nullptr, 0);
    return shader;
}

EnShader* EnRenderer::GetErrorShader() const
{
    return m_pkErrorShader;
}

void EnRenderer::SetErrorShader(EnShader* shader)
{
    // Without the material library's counting a shader cannot be held safely.
    if (!shader || shader == m_pkErrorShader || !ms_kMaterialServices.m_pfnShaderBase)
        return;
    EnAddRef(ms_kMaterialServices.m_pfnShaderBase(shader));
    if (m_pkErrorShader)
        EnDropRef(ms_kMaterialServices.m_pfnShaderBase(m_pkErrorShader));
    m_pkErrorShader = shader;
}

void EnRenderer::ReleaseErrorShader()
{
    if (m_pkErrorShader && ms_kMaterialServices.m_pfnShaderBase)
        EnDropRef(ms_kMaterialServices.m_pfnShaderBase(m_pkErrorShader));
    m_pkErrorShader = nullptr;
}

void EnRenderer::SetDefaultProgramCache(EnFragmentMaterial* material)
{
    if (ms_pkRenderer && material)
        ms_pkRenderer->SetupDefaultProgramCache(material);
}

void EnRenderer::SetupDefaultProgramCache(EnFragmentMaterial* material)
{
    SetupProgramCache(material, s_uDefaultCacheFlags,
                      s_pkDefaultCacheDirectory ? s_pkDefaultCacheDirectory->GetString() : nullptr);
}

//-----------------------------------------------------------------------------
// Base bodies
//-----------------------------------------------------------------------------

const EnPixelFormat* EnRenderer::FindClosestDepthStencilFormat(const EnPixelFormat* front) const
{
    return FindClosestDepthStencilFormat(front, 24, 8);
}

bool EnRenderer::PrecacheMesh(EnMesh*, bool)
{
    return true;
}

bool EnRenderer::PerformPrecache()
{
    return true;
}

bool EnRenderer::SaveScreenShot(const char*, u32)
{
    return false;
}

EnDepthStencilBuffer* EnRenderer::CreateCompatibleDepthStencilBuffer(En2DBuffer* buffer)
{
    if (!buffer)
        return nullptr;
    const En2DBuffer::RendererData* data = buffer->GetRendererData();
    const EnPixelFormat* format = FindClosestDepthStencilFormat(data ? data->GetPixelFormat() : nullptr);
    if (!format)
        return nullptr;
    return EnDepthStencilBuffer::Create(buffer->GetWidth(), buffer->GetHeight(), this, format,
                                        data ? data->GetMultiSample() : En2DBuffer::MULTISAMPLE_NONE);
}

bool EnRenderer::ReservedQuery(EnObject*)
{
    return true;
}

void EnRenderer::SetActiveShadowTechnique(EnShadowTechnique*)
{
}

En2DBuffer* EnRenderer::CreateRenderTexture(u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return nullptr;
    return En2DBuffer::Create(width, height);
}

bool EnRenderer::ReadRenderTexture(En2DBuffer*, std::vector<u8>&)
{
    return false;
}

//-----------------------------------------------------------------------------
// Shader macros
//-----------------------------------------------------------------------------

EnShaderMacroSettings* EnRenderer::GetShaderMacroSettings(const char* fileType, bool create)
{
    if (!fileType)
        return nullptr;
    const EnFixedString key = LowerCaseName(fileType);
    EnShaderMacroSettings* settings = nullptr;
    if (m_kFileTypeMap.GetAt(key.GetString(), settings) || !create)
        return settings;
    settings = new EnShaderMacroSettings();
    m_kFileTypeSettings.Add(settings);
    // The map holds the key's handle as long as the settings live.
    EnFixedString::IncRef(key.GetString());
    m_kFileTypeMap.SetAt(key.GetString(), settings);
    return settings;
}

void EnRenderer::MergeShaderMacros(const char* fileType, const EnShaderMacroSettings* overrides,
                                   EnShaderMacroSettings* out) const
{
    if (!out)
        return;
    const EnShaderMacroSettings* typed = nullptr;
    if (fileType) {
        EnShaderMacroSettings* found = nullptr;
        if (m_kFileTypeMap.GetAt(LowerCaseName(fileType).GetString(), found))
            typed = found;
    }
    EnFixedString name, value;
    for (auto pos = m_kGlobalMacros.GetFirstPos(); pos;) {
        m_kGlobalMacros.GetNext(pos, name, value);
        if ((!typed || !typed->HasMacro(name)) && (!overrides || !overrides->HasMacro(name)))
            out->AddMacro(name, value);
    }
    if (typed)
        for (auto pos = typed->GetFirstPos(); pos;) {
            typed->GetNext(pos, name, value);
            if (!overrides || !overrides->HasMacro(name))
                out->AddMacro(name, value);
        }
    if (overrides)
        for (auto pos = overrides->GetFirstPos(); pos;) {
            overrides->GetNext(pos, name, value);
            out->AddMacro(name, value);
        }
}

u32 EnRenderer::GetShaderCompileFlags(const char* fileType, u32 extraFlags) const
{
    u32 flags = m_kGlobalMacros.GetCompileFlags() | extraFlags;
    EnShaderMacroSettings* typed = nullptr;
    if (fileType && m_kFileTypeMap.GetAt(LowerCaseName(fileType).GetString(), typed))
        flags |= typed->GetCompileFlags();
    return flags;
}

void EnRenderer::RemoveAllShaderMacros()
{
    m_kGlobalMacros.RemoveAllMacros();
    for (u32 bucket = 0; bucket < m_kFileTypeMap.GetBucketCount(); ++bucket)
        for (auto* item = m_kFileTypeMap.GetBucketHead(bucket); item; item = item->m_pkNext)
            EnFixedString::DecRef(item->m_kKey);
    m_kFileTypeMap.RemoveAll();
    for (u32 i = 0; i < m_kFileTypeSettings.GetSize(); ++i)
        delete m_kFileTypeSettings.GetAt(i);
    m_kFileTypeSettings.SetSize(0);
}
