// ZrShaderRun: executes a vertex and pixel program pair on the OpenGL device offscreen (SDL's offscreen driver over
// EGL): a quad over a 1 x 1 four-float render target, read back as four floats, so tests check what generated
// programs compute. Without float targets each component is drawn encoded into an 8-bit colour target instead,
// bit-exact: sign and exponent in one byte, 24 bits of mantissa in the other three. Textures (2D and cube, 8-bit and
// float formats) are bound to the pixel program's samplers by name; a discarded pixel keeps the clear colour, which
// Kept() reports.
#pragma once

#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class ZrShaderRun
{
public:
    // A float uniform's registers as the programs read them (matrices column by column, array elements in turn).
    struct Uniform
    {
        std::string m_kName;
        std::vector<float> m_kRegisters;
    };
    // A one-level texture for a sampler of the pixel program. Texels face by face (cube faces in the device's order
    // +x, -x, +y, -y, +z, -z), rows from the top (v = 0), each with the format's components: R32F one, G32R32F two
    // (r, g), A32B32G32R32F and A8R8G8B8 four (r, g, b, a; 8-bit values in 0..1).
    struct Texture
    {
        std::string m_kName;
        D3DFORMAT m_eFormat = D3DFMT_R32F;
        u32 m_uWidth = 1;
        u32 m_uHeight = 1;
        bool m_bCube = false;
        std::vector<float> m_kTexels;
        D3DTEXTUREFILTERTYPE m_eFilter = D3DTEXF_POINT;
        u32 m_uAddress = D3DTADDRESS_CLAMP;
    };
    static u32 Components(D3DFORMAT eFormat)
    {
        return eFormat == D3DFMT_R32F ? 1 : eFormat == D3DFMT_G32R32F ? 2 : 4;
    }

    // Opens the device; false (with the reason in Why()) when no OpenGL context can be made (NoContext()) or no
    // target can be made. bEncoded takes the 8-bit path even where float targets exist.
    bool Open(bool bEncoded = false)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_bVideo = ZrPlatformVideoStart();
        if (!m_bVideo) {
            m_bNoContext = true;
            return Fail("no video (SDL offscreen driver) could be started");
        }
        ZrPlatformSetOpenGLWindows(true);
        m_pWindow = ZrPlatformCreateWindow("shader run", 0, 0, 16, 16);
        ZrPlatformSetOpenGLWindows(false);
        if (!m_pWindow) {
            m_bNoContext = true;
            return Fail("no OpenGL window (EGL context) could be made");
        }
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
        m_bGl = true;
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!m_pD3D)
            return Fail("Direct3DCreate9 failed");
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 16;
        p.BackBufferHeight = 16;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.Windowed = 1;
        if (m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_pWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDevice) !=
                D3D_OK ||
            !m_pDevice) {
            m_bNoContext = true;
            return Fail("the OpenGL device could not be created (no context)");
        }
        m_bEncoded = bEncoded || m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                                           D3DRTYPE_SURFACE, D3DFMT_A32B32G32R32F) != D3D_OK;
        const D3DFORMAT eFormat = m_bEncoded ? D3DFMT_A8R8G8B8 : D3DFMT_A32B32G32R32F;
        if (m_pDevice->CreateRenderTarget(1, 1, eFormat, D3DMULTISAMPLE_NONE, 0, 0, &m_pTarget, nullptr) != D3D_OK ||
            m_pDevice->CreateOffscreenPlainSurface(1, 1, eFormat, D3DPOOL_SYSTEMMEM, &m_pCopy, nullptr) != D3D_OK)
            return Fail("the render target could not be created");
        return true;
    }
    ~ZrShaderRun()
    {
        if (m_pCopy)
            m_pCopy->Release();
        if (m_pTarget)
            m_pTarget->Release();
        if (m_pDevice)
            m_pDevice->Release();
        if (m_pD3D)
            m_pD3D->Release();
        if (m_bGl)
            ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
    }
    const std::string& Why() const { return m_kWhy; }
    bool Encoded() const { return m_bEncoded; }
    // Whether the last run's pixel was written: false when the pixel program discarded it.
    bool Kept() const { return m_bKept; }
    bool NoContext() const { return m_bNoContext; }

    // Compiles both texts (DIRECT3D defined, the given entries, vs_3_0 and ps_3_0), draws a quad over the target with
    // the vertex program's POSITION from clip-space corners beyond it (z 0.5, w 1) and reads the pixel program's
    // COLOR0 back into afOut. The pixel entry takes one float4 at TEXCOORD0 (the encoded path calls it). The given
    // uniforms are set in whichever program reads them; the others keep the device's initial constants (zero). The
    // given textures are bound to the pixel program's samplers of their names, the others read no texture.
    // False with the compiler log or the failing call in Why().
    bool Run(const std::string& kVertex, const char* pcVertexEntry, const std::string& kPixel, const char* pcPixelEntry,
             float afOut[4], const std::vector<Uniform>& kUniforms = {}, const std::vector<Texture>& kTextures = {})
    {
        if (!m_bEncoded)
            return Draw(kVertex, pcVertexEntry, kPixel, pcPixelEntry, afOut, kUniforms, kTextures);
        bool bKept = false;
        for (u32 i = 0; i < 4; ++i) {
            const std::string kEncoded = kPixel + ENCODE + "float4 ZrShaderRunEncoded(float4 Value : TEXCOORD0) : COLOR0\n"
                                                  "{\n    return ZrShaderRunEncode(" + pcPixelEntry + "(Value)[" +
                                         std::to_string(i) + "]);\n}\n";
            float afBytes[4];
            if (!Draw(kVertex, pcVertexEntry, kEncoded, "ZrShaderRunEncoded", afBytes, kUniforms, kTextures))
                return false;
            bKept = bKept || m_bKept;
            afOut[i] = Decode(afBytes);
        }
        m_bKept = bKept;
        return true;
    }

private:
    // |v| = m · 2^e with m in [1, 2): byte 0 the sign (128) and e + 64, bytes 1-3 the fraction of m, 8 bits each.
    // Powers of two scale exactly, and each byte is a whole number, stored exactly as n / 255.
    // A value no case expects, so an undrawn pixel cannot pass.
    static constexpr D3DCOLOR CLEAR = 0xFF7F3F1Fu;
    static constexpr const char* ENCODE = R"(
float4 ZrShaderRunEncode(float v)
{
    if (v == 0.0)
        return float4(0.0, 0.0, 0.0, 0.0);
    float a = abs(v);
    float e = floor(log2(a));
    float m = a * exp2(-e);
    if (m >= 2.0) { m = m * 0.5; e = e + 1.0; }
    if (m < 1.0) { m = m * 2.0; e = e - 1.0; }
    float f = (m - 1.0) * 256.0;
    float b1 = floor(f);
    f = (f - b1) * 256.0;
    float b2 = floor(f);
    f = (f - b2) * 256.0;
    float b3 = floor(f);
    return float4((v < 0.0 ? 128.0 : 0.0) + e + 64.0, b1, b2, b3) / 255.0;
}
)";
    // The target's bytes (blue, green, red, alpha in memory) back to the value.
    static float Decode(const float afBytes[4])
    {
        const u32 aBytes[4] = {u32(afBytes[0] * 255.0f + 0.5f), u32(afBytes[1] * 255.0f + 0.5f),
                               u32(afBytes[2] * 255.0f + 0.5f), u32(afBytes[3] * 255.0f + 0.5f)};
        if (!aBytes[0] && !aBytes[1] && !aBytes[2] && !aBytes[3])
            return 0.0f;
        const double dFraction = 1.0 + aBytes[1] / 256.0 + aBytes[2] / 65536.0 + aBytes[3] / 16777216.0;
        const double dValue = std::ldexp(dFraction, int(aBytes[0] & 127u) - 64);
        return float(aBytes[0] & 128u ? -dValue : dValue);
    }

    // The texture made, filled and bound to its sampler; null with the reason in Why().
    IDirect3DBaseTexture9* Bind(const Texture& k, ID3DXConstantTable* pTable)
    {
        D3DXCONSTANT_DESC kDesc;
        UINT uCount = 1;
        if (!pTable || pTable->GetConstantDesc(k.m_kName.c_str(), &kDesc, &uCount) != D3D_OK ||
            kDesc.RegisterSet != D3DXRS_SAMPLER) {
            m_kWhy = "the pixel program has no sampler " + k.m_kName;
            return nullptr;
        }
        const u32 uFaces = k.m_bCube ? 6 : 1, uComponents = Components(k.m_eFormat);
        if (k.m_kTexels.size() != size_t(uFaces) * k.m_uWidth * k.m_uHeight * uComponents ||
            (k.m_bCube && k.m_uWidth != k.m_uHeight)) {
            m_kWhy = "the texels of " + k.m_kName + " do not fill its faces";
            return nullptr;
        }
        IDirect3DTexture9* p2D = nullptr;
        IDirect3DCubeTexture9* pCube = nullptr;
        const bool bMade = k.m_bCube ? m_pDevice->CreateCubeTexture(k.m_uWidth, 1, 0, k.m_eFormat, D3DPOOL_MANAGED,
                                                                      &pCube, nullptr) == D3D_OK
                                     : m_pDevice->CreateTexture(k.m_uWidth, k.m_uHeight, 1, 0, k.m_eFormat,
                                                                D3DPOOL_MANAGED, &p2D, nullptr) == D3D_OK;
        if (!bMade) {
            m_kWhy = "the device refused the texture " + k.m_kName;
            return nullptr;
        }
        const float* pTexel = k.m_kTexels.data();
        for (u32 uFace = 0; uFace < uFaces; ++uFace) {
            D3DLOCKED_RECT kLocked;
            const HRESULT hr = pCube ? pCube->LockRect(D3DCUBEMAP_FACES(uFace), 0, &kLocked, nullptr, 0)
                                     : p2D->LockRect(0, &kLocked, nullptr, 0);
            if (hr != D3D_OK) {
                m_kWhy = "the texture " + k.m_kName + " could not be locked";
                break;
            }
            for (u32 y = 0; y < k.m_uHeight; ++y) {
                u8* pRow = static_cast<u8*>(kLocked.pBits) + size_t(y) * u32(kLocked.Pitch);
                for (u32 x = 0; x < k.m_uWidth; ++x, pTexel += uComponents) {
                    if (k.m_eFormat == D3DFMT_A8R8G8B8) {
                        // Memory order blue, green, red, alpha.
                        const u32 aOrder[4] = {2, 1, 0, 3};
                        for (u32 c = 0; c < 4; ++c)
                            pRow[x * 4 + c] = u8(std::lround(std::clamp(pTexel[aOrder[c]], 0.0f, 1.0f) * 255.0f));
                    } else {
                        std::memcpy(pRow + size_t(x) * uComponents * sizeof(float), pTexel,
                                    uComponents * sizeof(float));
                    }
                }
            }
            if (pCube)
                pCube->UnlockRect(D3DCUBEMAP_FACES(uFace), 0);
            else
                p2D->UnlockRect(0);
        }
        IDirect3DBaseTexture9* pTexture = pCube ? static_cast<IDirect3DBaseTexture9*>(pCube) : p2D;
        const DWORD uSampler = kDesc.RegisterIndex;
        m_pDevice->SetTexture(uSampler, pTexture);
        m_pDevice->SetSamplerState(uSampler, D3DSAMP_MINFILTER, k.m_eFilter);
        m_pDevice->SetSamplerState(uSampler, D3DSAMP_MAGFILTER, k.m_eFilter);
        m_pDevice->SetSamplerState(uSampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        for (D3DSAMPLERSTATETYPE e : {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW})
            m_pDevice->SetSamplerState(uSampler, e, k.m_uAddress);
        m_kBound.push_back(uSampler);
        return pTexture;
    }

    bool Draw(const std::string& kVertex, const char* pcVertexEntry, const std::string& kPixel, const char* pcPixelEntry,
              float afOut[4], const std::vector<Uniform>& kUniforms, const std::vector<Texture>& kTextures)
    {
        m_bKept = false;
        if (!m_pDevice)
            return Fail("the device is not open");
        std::vector<DWORD> kCode;
        IDirect3DVertexShader9* pVertex = nullptr;
        IDirect3DPixelShader9* pPixel = nullptr;
        ID3DXConstantTable* pVertexTable = nullptr;
        ID3DXConstantTable* pPixelTable = nullptr;
        bool bOk = Compile(kVertex, pcVertexEntry, "vs_3_0", kCode, pVertexTable) &&
                   m_pDevice->CreateVertexShader(kCode.data(), &pVertex) == D3D_OK;
        if (!bOk && m_kWhy.empty())
            m_kWhy = "the vertex program was refused by the device";
        bOk = bOk && Compile(kPixel, pcPixelEntry, "ps_3_0", kCode, pPixelTable) &&
              m_pDevice->CreatePixelShader(kCode.data(), &pPixel) == D3D_OK;
        if (!bOk && m_kWhy.empty())
            m_kWhy = "the pixel program was refused by the device";
        for (const Uniform& k : kUniforms) {
            if (!bOk)
                break;
            bool bSet = false;
            for (ID3DXConstantTable* pTable : {pVertexTable, pPixelTable}) {
                D3DXCONSTANT_DESC kDesc;
                UINT uCount = 1;
                if (!pTable || pTable->GetConstantDesc(k.m_kName.c_str(), &kDesc, &uCount) != D3D_OK ||
                    kDesc.RegisterSet != D3DXRS_FLOAT4)
                    continue;
                std::vector<float> kValues(size_t(kDesc.RegisterCount) * 4, 0.0f);
                std::memcpy(kValues.data(), k.m_kRegisters.data(),
                            std::min(kValues.size(), k.m_kRegisters.size()) * sizeof(float));
                if (pTable == pVertexTable)
                    m_pDevice->SetVertexShaderConstantF(kDesc.RegisterIndex, kValues.data(), kDesc.RegisterCount);
                else
                    m_pDevice->SetPixelShaderConstantF(kDesc.RegisterIndex, kValues.data(), kDesc.RegisterCount);
                bSet = true;
            }
            if (!bSet) {
                m_kWhy = "no program reads the float uniform " + k.m_kName;
                bOk = false;
            }
        }
        std::vector<IDirect3DBaseTexture9*> kMade;
        for (const Texture& k : kTextures) {
            if (!bOk)
                break;
            IDirect3DBaseTexture9* p = Bind(k, pPixelTable);
            bOk = p != nullptr;
            if (p)
                kMade.push_back(p);
        }
        if (bOk) {
            m_pDevice->SetRenderTarget(0, m_pTarget);
            m_pDevice->BeginScene();
            m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, CLEAR, 1.0f, 0);
            m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
            m_pDevice->SetRenderState(D3DRS_LIGHTING, 0);
            m_pDevice->SetVertexShader(pVertex);
            m_pDevice->SetPixelShader(pPixel);
            m_pDevice->SetFVF(D3DFVF_XYZ);
            // Beyond the target's edges: the device's half-pixel shift cannot uncover the pixel's centre.
            const float afQuad[12] = {-3.0f, 3.0f, 0.5f, 3.0f, 3.0f, 0.5f, -3.0f, -3.0f, 0.5f, 3.0f, -3.0f, 0.5f};
            bOk = m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, 3 * sizeof(float)) == D3D_OK;
            m_pDevice->EndScene();
            m_pDevice->SetVertexShader(nullptr);
            m_pDevice->SetPixelShader(nullptr);
            if (!bOk)
                m_kWhy = "the quad was not drawn";
            D3DLOCKED_RECT kLocked;
            bOk = bOk && m_pDevice->GetRenderTargetData(m_pTarget, m_pCopy) == D3D_OK &&
                  m_pCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY) == D3D_OK;
            if (bOk) {
                if (m_bEncoded) {
                    // Bytes as the pixel program wrote them: red, green, blue, alpha.
                    const u8* pBytes = static_cast<const u8*>(kLocked.pBits);
                    const u8 aOrder[4] = {2, 1, 0, 3};
                    for (u32 i = 0; i < 4; ++i)
                        afOut[i] = pBytes[aOrder[i]] / 255.0f;
                    u32 uPixel;
                    std::memcpy(&uPixel, pBytes, 4);
                    m_bKept = uPixel != CLEAR;
                } else {
                    std::memcpy(afOut, kLocked.pBits, 4 * sizeof(float));
                    const float afClear[4] = {127 / 255.0f, 63 / 255.0f, 31 / 255.0f, 1.0f};
                    m_bKept = false;
                    for (u32 i = 0; i < 4; ++i)
                        m_bKept = m_bKept || std::fabs(afOut[i] - afClear[i]) > 1e-6f;
                }
                m_pCopy->UnlockRect();
            } else if (m_kWhy.empty()) {
                m_kWhy = "the target could not be read back";
            }
        }
        for (DWORD uSampler : m_kBound)
            m_pDevice->SetTexture(uSampler, nullptr);
        m_kBound.clear();
        for (IDirect3DBaseTexture9* p : kMade)
            p->Release();
        // Constants stay with the device: the next run starts from zero again.
        for (const Uniform& k : kUniforms) {
            const std::vector<float> kZero(k.m_kRegisters.size() + 16, 0.0f);
            for (ID3DXConstantTable* pTable : {pVertexTable, pPixelTable}) {
                D3DXCONSTANT_DESC kDesc;
                UINT uCount = 1;
                if (!pTable || pTable->GetConstantDesc(k.m_kName.c_str(), &kDesc, &uCount) != D3D_OK ||
                    kDesc.RegisterSet != D3DXRS_FLOAT4 || kDesc.RegisterCount * 4 > kZero.size())
                    continue;
                if (pTable == pVertexTable)
                    m_pDevice->SetVertexShaderConstantF(kDesc.RegisterIndex, kZero.data(), kDesc.RegisterCount);
                else
                    m_pDevice->SetPixelShaderConstantF(kDesc.RegisterIndex, kZero.data(), kDesc.RegisterCount);
            }
        }
        for (ID3DXConstantTable* pTable : {pVertexTable, pPixelTable})
            if (pTable)
                pTable->Release();
        if (pVertex)
            pVertex->Release();
        if (pPixel)
            pPixel->Release();
        return bOk;
    }

    bool Fail(const char* pcWhy)
    {
        m_kWhy = pcWhy;
        return false;
    }
    bool Compile(const std::string& kText, const char* pcEntry, const char* pcProfile, std::vector<DWORD>& kCode,
                 ID3DXConstantTable*& pTable)
    {
        m_kWhy.clear();
        const D3DXMACRO aMacros[] = {{"DIRECT3D", "1"}, {nullptr, nullptr}};
        ID3DXBuffer* pCode = nullptr;
        ID3DXBuffer* pErrors = nullptr;
        const HRESULT hr = D3DXCompileShader(kText.c_str(), UINT(kText.size()), aMacros, nullptr, pcEntry, pcProfile,
                                             0, &pCode, &pErrors, &pTable);
        if (pErrors) {
            m_kWhy = std::string(pcProfile) + ": " + static_cast<const char*>(pErrors->GetBufferPointer());
            pErrors->Release();
        }
        if (hr != D3D_OK || !pCode) {
            if (m_kWhy.empty())
                m_kWhy = std::string(pcProfile) + ": not compiled";
            if (pCode)
                pCode->Release();
            return false;
        }
        const DWORD* pWords = static_cast<const DWORD*>(pCode->GetBufferPointer());
        kCode.assign(pWords, pWords + pCode->GetBufferSize() / sizeof(DWORD));
        pCode->Release();
        m_kWhy.clear();
        return true;
    }

    bool m_bVideo = false;
    bool m_bGl = false;
    bool m_bNoContext = false;
    bool m_bEncoded = false;
    bool m_bKept = false;
    std::vector<DWORD> m_kBound;
    ZrPlatformWindow* m_pWindow = nullptr;
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
    IDirect3DSurface9* m_pTarget = nullptr;
    IDirect3DSurface9* m_pCopy = nullptr;
    std::string m_kWhy;
};
