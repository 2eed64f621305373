// EnD3DShaderProgram: the programs' lifetimes: the device reference, the Direct3D objects released through the
// renderer's deferred release, and the re-creation by the creator after a device reset.
#include "engine/dx9/EnD3DShaderProgram.h"

#include "engine/dx9/EnD3DProgramCreator.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"

#include <cstring>

namespace
{
constexpr u32 RELEASE_KIND_OBJECT = 5;
} // namespace

EnD3DShaderProgram::EnD3DShaderProgram(u32 uProgramType, EnDX9Renderer* pkRenderer)
    : EnGPUProgram(uProgramType), m_pkRenderer(pkRenderer), m_pkDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

EnD3DShaderProgram::~EnD3DShaderProgram()
{
    ReleaseObject(m_pkDevice);
    m_pkDevice = nullptr;
}

void EnD3DShaderProgram::SetCode(u32 uSize, const void* pvCode)
{
    if (!pvCode || !uSize) {
        m_kCode.clear();
        return;
    }
    m_kCode.assign(static_cast<const u8*>(pvCode), static_cast<const u8*>(pvCode) + uSize);
}

void EnD3DShaderProgram::ReleaseObject(IUnknown* pkObject)
{
    if (!pkObject)
        return;
    if (m_pkRenderer)
        m_pkRenderer->ReleaseResource(pkObject, RELEASE_KIND_OBJECT);
    else
        pkObject->Release();
}

// ---- pixel programs ----

EnD3DPixelShader::~EnD3DPixelShader()
{
    EnD3DProgramFactory::RemovePixelProgram(this);
    EnD3DPixelShader::HandleDeviceLost();
}

void EnD3DPixelShader::SetPixelShader(IDirect3DPixelShader9* pkShader)
{
    if (m_pkPixelShader && m_pkPixelShader != pkShader)
        ReleaseObject(m_pkPixelShader);
    m_pkPixelShader = pkShader;
}

void EnD3DPixelShader::HandleDeviceLost()
{
    if (!m_pkPixelShader)
        return;
    // Unbound first (through the state cache, which remembers it), so that nothing holds a released shader.
    if (m_pkRenderer && m_pkRenderer->GetRenderStateCache())
        m_pkRenderer->GetRenderStateCache()->SetPixelShader(nullptr);
    else if (m_pkDevice)
        m_pkDevice->SetPixelShader(nullptr);
    ReleaseObject(m_pkPixelShader);
    m_pkPixelShader = nullptr;
}

bool EnD3DPixelShader::HandleDeviceReset()
{
    if (m_pkPixelShader)
        return true;
    return m_pkCreator && m_pkCreator->RecreatePixelShader(this);
}

// ---- vertex programs ----

EnD3DVertexShader::~EnD3DVertexShader()
{
    EnD3DProgramFactory::RemoveVertexProgram(this);
    EnD3DVertexShader::HandleDeviceLost();
}

void EnD3DVertexShader::SetVertexShader(IDirect3DVertexShader9* pkShader)
{
    if (m_pkVertexShader && m_pkVertexShader != pkShader)
        ReleaseObject(m_pkVertexShader);
    m_pkVertexShader = pkShader;
}

void EnD3DVertexShader::HandleDeviceLost()
{
    if (!m_pkVertexShader)
        return;
    if (m_pkRenderer && m_pkRenderer->GetRenderStateCache())
        m_pkRenderer->GetRenderStateCache()->SetVertexShader(nullptr);
    else if (m_pkDevice)
        m_pkDevice->SetVertexShader(nullptr);
    ReleaseObject(m_pkVertexShader);
    m_pkVertexShader = nullptr;
}

bool EnD3DVertexShader::HandleDeviceReset()
{
    if (m_pkVertexShader)
        return true;
    return m_pkCreator && m_pkCreator->RecreateVertexShader(this);
}
