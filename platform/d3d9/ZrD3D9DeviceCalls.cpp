// ZrD3D9DeviceCalls: the device's operations over memory: state with its published defaults, resources and the
// reset rule, clears, copies and read-backs on surface memory, draws recorded with their states, state blocks.
#include "platform/d3d9/ZrD3D9Device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
u32 FloatBits(float f)
{
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The published defaults of every render state the device knows; states not listed start at 0.
struct RenderDefault
{
    u32 m_uState;
    u32 m_uValue;
};
const RenderDefault RENDER_DEFAULTS[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID}, {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRS_ZWRITEENABLE, 1},
    {D3DRS_LASTPIXEL, 1}, {D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_FOGEND, FloatBits(1.0f)}, {D3DRS_FOGDENSITY, FloatBits(1.0f)}, {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP}, {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS}, {D3DRS_STENCILMASK, 0xFFFFFFFF}, {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF}, {D3DRS_CLIPPING, 1}, {D3DRS_LIGHTING, 1}, {D3DRS_COLORVERTEX, 1},
    {D3DRS_LOCALVIEWER, 1}, {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2}, {D3DRS_POINTSIZE, FloatBits(1.0f)},
    {D3DRS_POINTSIZE_MIN, FloatBits(1.0f)}, {D3DRS_POINTSCALE_A, FloatBits(1.0f)}, {D3DRS_MULTISAMPLEANTIALIAS, 1},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF}, {D3DRS_POINTSIZE_MAX, FloatBits(64.0f)}, {D3DRS_COLORWRITEENABLE, 0x0F},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD}, {D3DRS_POSITIONDEGREE, 3}, {D3DRS_NORMALDEGREE, 1},
    {D3DRS_MINTESSELLATIONLEVEL, FloatBits(1.0f)}, {D3DRS_MAXTESSELLATIONLEVEL, FloatBits(1.0f)},
    {D3DRS_ADAPTIVETESS_Z, FloatBits(1.0f)}, {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP}, {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS}, {D3DRS_COLORWRITEENABLE1, 0x0F}, {D3DRS_COLORWRITEENABLE2, 0x0F},
    {D3DRS_COLORWRITEENABLE3, 0x0F}, {D3DRS_BLENDFACTOR, 0xFFFFFFFF}, {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO}, {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

u32 VertexCount(D3DPRIMITIVETYPE type, u32 primitives)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
    }
}

bool ClipRect(RECT& r, u32 width, u32 height)
{
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, LONG(width));
    r.bottom = std::min<LONG>(r.bottom, LONG(height));
    return r.right > r.left && r.bottom > r.top;
}

void FillDepth(ZrD3D9Surface* surface, const RECT& r, DWORD flags, float z, DWORD stencil)
{
    const D3DFORMAT format = surface->Desc().Format;
    const float zc = std::clamp(z, 0.0f, 1.0f);
    // Every pixel gets the same value unless only one of depth and stencil of a packed format is cleared.
    const bool packed = format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D24X4S4;
    const bool uniform = packed ? (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) ==
                                      DWORD(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)
                                : (flags & D3DCLEAR_ZBUFFER) != 0;
    const size_t pixelBytes = (format == D3DFMT_D16 || format == D3DFMT_D16_LOCKABLE) ? 2 : 4;
    u8* bits = surface->WritableBits();
    if (!bits)
        return;
    for (LONG y = r.top; y < r.bottom; ++y) {
        u8* row = bits + size_t(y) * surface->Pitch();
        if (uniform && y > r.top) {
            const u8* first = surface->Bits() + size_t(r.top) * surface->Pitch();
            std::memcpy(row + size_t(r.left) * pixelBytes, first + size_t(r.left) * pixelBytes,
                        size_t(r.right - r.left) * pixelBytes);
            continue;
        }
        for (LONG x = r.left; x < r.right; ++x) {
            if (format == D3DFMT_D16 || format == D3DFMT_D16_LOCKABLE) {
                if (flags & D3DCLEAR_ZBUFFER) {
                    const u16 v = u16(zc * 65535.0f + 0.5f);
                    std::memcpy(row + x * 2, &v, 2);
                }
            } else if (format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D24X4S4) {
                u32 v;
                std::memcpy(&v, row + x * 4, 4);
                if (flags & D3DCLEAR_ZBUFFER)
                    v = (v & 0xFF) | (u32(zc * 16777215.0f + 0.5f) << 8);
                if (flags & D3DCLEAR_STENCIL)
                    v = (v & 0xFFFFFF00u) | (stencil & 0xFF);
                std::memcpy(row + x * 4, &v, 4);
            } else if (format == D3DFMT_D32F_LOCKABLE && (flags & D3DCLEAR_ZBUFFER)) {
                std::memcpy(row + x * 4, &zc, 4);
            }
        }
    }
}
} // namespace

//-----------------------------------------------------------------------------
// life
//-----------------------------------------------------------------------------
ZrD3D9Device::ZrD3D9Device(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation, bool ex)
    : ZrD3D9Object(ZR_D3D9_OBJECT_DEVICE, nullptr), m_pDirect3D(direct3d), m_kCreation(creation), m_bEx(ex),
      m_kThread(std::this_thread::get_id()), m_kRing(ZR_D3D9_CALL_RING)
{
    m_pDevice = this;
    direct3d->AddRef();
    ZrD3D9FillCaps(ZrD3D9GetHooks().m_eCapsProfile, creation.DeviceType, creation.AdapterOrdinal, &m_kCaps);
    m_kState.m_kLights.resize(ZR_D3D_MAX_LIGHT_INDEX + 1);
}

ZrD3D9Device::~ZrD3D9Device()
{
    FreeBackBuffer();
    m_pDirect3D->Release();
}

bool ZrD3D9Device::Answers(REFIID riid) const
{
    return riid == IID_IUnknown || riid == IID_IDirect3DDevice9 || (m_bEx && riid == IID_IDirect3DDevice9Ex);
}

HRESULT ZrD3D9Device::Initialize(D3DPRESENT_PARAMETERS* parameters)
{
    const HRESULT hr = MakeBackBuffer(*parameters);
    if (FAILED(hr))
        return hr;
    ResetState();
    return DoBuildBackBuffer() ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT ZrD3D9Device::MakeBackBuffer(const D3DPRESENT_PARAMETERS& parameters)
{
    D3DPRESENT_PARAMETERS p = parameters;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferWidth > 16384 || p.BackBufferHeight > 16384)
        return D3DERR_INVALIDCALL;
    if (p.BackBufferFormat == D3DFMT_UNKNOWN)
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
    u8 probe[16];
    if (!ZrD3D9WritePixel(p.BackBufferFormat, 0, probe))
        return D3DERR_INVALIDCALL;
    if (p.EnableAutoDepthStencil && !ZrD3D9IsDepthFormat(p.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    FreeBackBuffer();
    m_kPresent = p;
    D3DSURFACE_DESC desc{p.BackBufferFormat, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                         p.MultiSampleType, p.MultiSampleQuality, p.BackBufferWidth, p.BackBufferHeight};
    m_pBackBuffer = new ZrD3D9Surface(this, desc, nullptr);
    m_pBackBuffer->m_bImplicit = true;
    if (p.EnableAutoDepthStencil) {
        D3DSURFACE_DESC depth{p.AutoDepthStencilFormat, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT,
                              p.MultiSampleType, p.MultiSampleQuality, p.BackBufferWidth, p.BackBufferHeight};
        m_pAutoDepth = new ZrD3D9Surface(this, depth, nullptr);
        m_pAutoDepth->m_bImplicit = true;
    }
    m_apTargets[0] = m_pBackBuffer;
    m_pDepth = m_pAutoDepth;
    return D3D_OK;
}

void ZrD3D9Device::FreeBackBuffer()
{
    for (ZrD3D9Surface*& target : m_apTargets)
        target = nullptr;
    m_pDepth = nullptr;
    // The device's own surfaces die with it whatever references the program still holds on them.
    if (m_pBackBuffer) {
        ForgetGpuObjects(m_pBackBuffer);
        m_pBackBuffer->Orphan();
        m_pBackBuffer->Release();
        m_pBackBuffer = nullptr;
    }
    if (m_pAutoDepth) {
        ForgetGpuObjects(m_pAutoDepth);
        m_pAutoDepth->Orphan();
        m_pAutoDepth->Release();
        m_pAutoDepth = nullptr;
    }
}

void ZrD3D9Device::ResetState()
{
    // A reset ends a recording: its block would put back the state from before the reset.
    m_pRecordedMask.reset();
    m_pBeforeRecording.reset();
    ZrD3D9State& s = m_kState;
    std::memset(s.m_auRender, 0, sizeof(s.m_auRender));
    for (const RenderDefault& row : RENDER_DEFAULTS)
        s.m_auRender[row.m_uState] = row.m_uValue;
    s.m_auRender[D3DRS_ZENABLE] = m_kPresent.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    for (u32 stage = 0; stage < 16; ++stage) {
        DWORD* t = s.m_auStage[stage];
        std::memset(t, 0, sizeof(s.m_auStage[stage]));
        t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        t[D3DTSS_TEXCOORDINDEX] = stage;
        t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (u32 slot = 0; slot < ZR_D3D9_SAMPLER_SLOTS; ++slot) {
        DWORD* t = s.m_auSampler[slot];
        std::memset(t, 0, sizeof(s.m_auSampler[slot]));
        t[D3DSAMP_ADDRESSU] = t[D3DSAMP_ADDRESSV] = t[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        t[D3DSAMP_MAGFILTER] = t[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        t[D3DSAMP_MAXANISOTROPY] = 1;
        t[D3DSAMP_DMAPOFFSET] = 256;
        s.m_apTexture[slot] = nullptr;
    }
    for (D3DMATRIX& m : s.m_akTransform) {
        std::memset(&m, 0, sizeof(m));
        m._11 = m._22 = m._33 = m._44 = 1.0f;
    }
    s.m_kMaterial = D3DMATERIAL9{};
    s.m_kViewport = {0, 0, m_kPresent.BackBufferWidth, m_kPresent.BackBufferHeight, 0.0f, 1.0f};
    s.m_pVertexShader = nullptr;
    s.m_pPixelShader = nullptr;
    s.m_pDeclaration = nullptr;
    s.m_uFVF = 0;
    for (ZrD3D9Stream& stream : s.m_akStreams)
        stream = ZrD3D9Stream();
    s.m_pIndices = nullptr;
    for (ZrD3D9LightSlot& light : s.m_kLights)
        light = ZrD3D9LightSlot();
}

void ZrD3D9Device::ResourceCreated(D3DPOOL pool, bool implicit)
{
    if (pool == D3DPOOL_DEFAULT && !implicit)
        m_uDefaultPoolResources.fetch_add(1);
}

void ZrD3D9Device::ResourceDestroyed(D3DPOOL pool, bool implicit)
{
    if (pool == D3DPOOL_DEFAULT && !implicit)
        m_uDefaultPoolResources.fetch_sub(1);
}

//-----------------------------------------------------------------------------
// the ring
//-----------------------------------------------------------------------------
void ZrD3D9Device::RecordCall(u32 call, u32 a, u32 b, u32 c, u32 d)
{
    ZrD3D9CallRecord& r = m_kRing[m_uRingNext];
    r.m_eCall = call;
    r.m_uA = a;
    r.m_uB = b;
    r.m_uC = c;
    r.m_uD = d;
    // Only draws carry states; the others' are cleared when they are read, not on each of the many state calls.
    if (call == ZR_D3D9_CALL_DRAW)
        r.m_kStates = SnapshotDrawStates();
    m_uRingNext = (m_uRingNext + 1) % ZR_D3D9_CALL_RING;
    m_uRingCount = std::min(m_uRingCount + 1, ZR_D3D9_CALL_RING);
    if (call <= ZR_D3D9_CALL_OTHER)
        ++m_auCallCounts[call];
}

u32 ZrD3D9Device::GetCalls(ZrD3D9CallRecord* out, u32 capacity) const
{
    const u32 n = std::min(capacity, m_uRingCount);
    const u32 first = (m_uRingNext + ZR_D3D9_CALL_RING - m_uRingCount) % ZR_D3D9_CALL_RING;
    // The newest n when the caller takes fewer than the ring holds.
    const u32 skip = m_uRingCount - n;
    for (u32 i = 0; i < n; ++i) {
        out[i] = m_kRing[(first + skip + i) % ZR_D3D9_CALL_RING];
        if (out[i].m_eCall != ZR_D3D9_CALL_DRAW)
            out[i].m_kStates = ZrD3D9DrawStates();
    }
    return n;
}

void ZrD3D9Device::ClearCalls()
{
    m_uRingNext = 0;
    m_uRingCount = 0;
    std::memset(m_auCallCounts, 0, sizeof(m_auCallCounts));
}

ZrD3D9DrawStates ZrD3D9Device::SnapshotDrawStates() const
{
    ZrD3D9DrawStates s;
    s.m_uCullMode = m_kState.m_auRender[D3DRS_CULLMODE];
    s.m_uZEnable = m_kState.m_auRender[D3DRS_ZENABLE];
    s.m_uAlphaBlendEnable = m_kState.m_auRender[D3DRS_ALPHABLENDENABLE];
    s.m_uLighting = m_kState.m_auRender[D3DRS_LIGHTING];
    s.m_uColorOp0 = m_kState.m_auStage[0][D3DTSS_COLOROP];
    s.m_uColorArg10 = m_kState.m_auStage[0][D3DTSS_COLORARG1];
    s.m_uColorArg20 = m_kState.m_auStage[0][D3DTSS_COLORARG2];
    s.m_uAlphaOp0 = m_kState.m_auStage[0][D3DTSS_ALPHAOP];
    s.m_uFVF = m_kState.m_uFVF;
    s.m_pTexture0 = m_kState.m_apTexture[0];
    s.m_pDeclaration = m_kState.m_pDeclaration;
    s.m_pVertexShader = m_kState.m_pVertexShader;
    s.m_pPixelShader = m_kState.m_pPixelShader;
    s.m_uStreamFrequency0 = m_kState.m_akStreams[0].m_uFrequency;
    return s;
}

//-----------------------------------------------------------------------------
// device operations
//-----------------------------------------------------------------------------
// The recording device loses only when a test says so; the OpenGL device never does. After a failed reset either
// answers "not reset" until one succeeds, as a real device does.
HRESULT ZrD3D9Device::TestCooperativeLevel()
{
    const HRESULT asked = CooperativeLevel();
    return asked == D3D_OK && m_bNeedsReset ? D3DERR_DEVICENOTRESET : asked;
}

HRESULT ZrD3D9Device::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    const HRESULT hr = DoReset(parameters);
    m_bNeedsReset = FAILED(hr);
    ZrD3D9Hooks& hooks = ZrD3D9GetHooks();
    if (SUCCEEDED(hr) && hooks.m_hrCooperativeLevel == D3DERR_DEVICENOTRESET)
        hooks.m_hrCooperativeLevel = D3D_OK;
    return hr;
}

HRESULT ZrD3D9Device::DoReset(D3DPRESENT_PARAMETERS* parameters)
{
    if (!parameters)
        return D3DERR_INVALIDCALL;
    Record(ZR_D3D9_CALL_RESET, parameters->BackBufferWidth, parameters->BackBufferHeight);
    ZrD3D9Hooks& hooks = ZrD3D9GetHooks();
    // Direct3D 9's rule; a 9Ex device keeps its default-pool resources across a reset.
    const u32 live = m_uDefaultPoolResources.load();
    if (live > 0 && !m_bEx) {
        ZrD3D9Log("IDirect3DDevice9::Reset> %u resources of the default pool still live", live);
        ++hooks.m_uResetsRefusedForLiveResources;
        return D3DERR_INVALIDCALL;
    }
    if (hooks.m_uFailReset > 0) {
        --hooks.m_uFailReset;
        return D3DERR_DEVICELOST;
    }
    if (parameters->BackBufferCount > hooks.m_uMaxBackBuffers) {
        parameters->BackBufferCount = hooks.m_uMaxBackBuffers;
        return D3DERR_INVALIDCALL;
    }
    const HRESULT hr = MakeBackBuffer(*parameters);
    if (FAILED(hr))
        return hr;
    ResetState();
    m_bInScene = false;
    return DoBuildBackBuffer() ? D3D_OK : D3DERR_DEVICELOST;
}

HRESULT ZrD3D9Device::GetDeviceCaps(D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = m_kCaps;
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetDirect3D(IDirect3D9** direct3d)
{
    if (!direct3d)
        return D3DERR_INVALIDCALL;
    m_pDirect3D->AddRef();
    *direct3d = m_pDirect3D;
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters)
{
    if (!parameters)
        return D3DERR_INVALIDCALL;
    *parameters = m_kCreation;
    return D3D_OK;
}

HRESULT ZrD3D9Device::BeginScene()
{
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = true;
    Record(ZR_D3D9_CALL_BEGIN_SCENE);
    return D3D_OK;
}

HRESULT ZrD3D9Device::EndScene()
{
    if (!m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = false;
    Record(ZR_D3D9_CALL_END_SCENE);
    return D3D_OK;
}

HRESULT ZrD3D9Device::Present(const RECT*, const RECT*, HWND, const void*)
{
    Record(ZR_D3D9_CALL_PRESENT);
    return DoPresent();
}

HRESULT ZrD3D9Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    if ((count > 0 && !rects) || (count == 0 && rects))
        return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_pDepth)
        return D3DERR_INVALIDCALL;
    Record(ZR_D3D9_CALL_CLEAR, flags, color, count);
    ZrD3D9Surface* target = m_apTargets[0];
    if (!target)
        return D3DERR_INVALIDCALL;
    const D3DVIEWPORT9& vp = m_kState.m_kViewport;
    // A clear reaches only the viewport, as Direct3D 9's does.
    RECT view{LONG(vp.X), LONG(vp.Y), LONG(vp.X + vp.Width), LONG(vp.Y + vp.Height)};
    const u32 n = count == 0 ? 1 : count;
    for (u32 i = 0; i < n; ++i) {
        RECT r = view;
        if (count > 0) {
            r.left = std::max(r.left, rects[i].x1);
            r.top = std::max(r.top, rects[i].y1);
            r.right = std::min(r.right, rects[i].x2);
            r.bottom = std::min(r.bottom, rects[i].y2);
        }
        if (!ClipRect(r, target->Desc().Width, target->Desc().Height))
            continue;
        DoClear(r, flags, color, z, stencil);
    }
    return D3D_OK;
}

void ZrD3D9Device::ClearInMemory(const RECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    if (flags & D3DCLEAR_TARGET) {
        for (ZrD3D9Surface* target : m_apTargets) {
            if (!target)
                continue;
            RECT r = rect;
            if (!ClipRect(r, target->Desc().Width, target->Desc().Height))
                continue;
            u8 pixel[16];
            u32 bw, bh, bytes;
            if (!ZrD3D9WritePixel(target->Desc().Format, color, pixel) ||
                !ZrD3D9FormatBlock(target->Desc().Format, &bw, &bh, &bytes))
                continue;
            u8* bits = target->WritableBits();
            if (!bits)
                continue;
            // One row pixel by pixel, the others copied from it: a full-screen clear every frame stays cheap.
            u8* first = bits + size_t(r.top) * target->Pitch() + size_t(r.left) * bytes;
            const size_t span = size_t(r.right - r.left) * bytes;
            for (LONG x = r.left; x < r.right; ++x)
                std::memcpy(first + size_t(x - r.left) * bytes, pixel, bytes);
            for (LONG y = r.top + 1; y < r.bottom; ++y)
                std::memcpy(bits + size_t(y) * target->Pitch() + size_t(r.left) * bytes, first, span);
            target->MarkMemoryNewer();
        }
    }
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && m_pDepth) {
        RECT r = rect;
        if (ClipRect(r, m_pDepth->Desc().Width, m_pDepth->Desc().Height))
            FillDepth(m_pDepth, r, flags, z, stencil);
    }
}

HRESULT ZrD3D9Device::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (!viewport || !m_apTargets[0])
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& d = m_apTargets[0]->Desc();
    if (u64(viewport->X) + viewport->Width > d.Width || u64(viewport->Y) + viewport->Height > d.Height)
        return D3DERR_INVALIDCALL;
    m_kState.m_kViewport = *viewport;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bViewport = true;
    Record(ZR_D3D9_CALL_SET_VIEWPORT, viewport->X, viewport->Y, viewport->Width, viewport->Height);
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetViewport(D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = m_kState.m_kViewport;
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    if (!matrix || u32(state) >= ZR_D3D9_TRANSFORM_SLOTS)
        return D3DERR_INVALIDCALL;
    m_kState.m_akTransform[state] = *matrix;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_kTransforms.set(state);
    Record(ZR_D3D9_CALL_SET_TRANSFORM, state);
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    if (!matrix || u32(state) >= ZR_D3D9_TRANSFORM_SLOTS)
        return D3DERR_INVALIDCALL;
    *matrix = m_kState.m_akTransform[state];
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (u32(state) >= ZR_D3D_RENDER_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    m_kState.m_auRender[state] = value;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_kRender.set(state);
    Record(ZR_D3D9_CALL_SET_RENDER_STATE, state, value);
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!value || u32(state) >= ZR_D3D_RENDER_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    *value = m_kState.m_auRender[state];
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= 16 || u32(type) >= ZR_D3D_STAGE_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    m_kState.m_auStage[stage][type] = value;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_akStage[stage].set(type);
    Record(ZR_D3D9_CALL_SET_STAGE_STATE, stage, type, value);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    u32 slot;
    if (!ZrD3D9SamplerSlot(sampler, &slot) || u32(type) >= ZR_D3D_SAMPLER_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    m_kState.m_auSampler[slot][type] = value;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_akSampler[slot].set(type);
    Record(ZR_D3D9_CALL_SET_SAMPLER_STATE, sampler, type, value);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    u32 slot;
    if (!ZrD3D9SamplerSlot(stage, &slot))
        return D3DERR_INVALIDCALL;
    if (texture && !ZrD3D9TextureOf(texture))
        return D3DERR_INVALIDCALL;
    m_kState.m_apTexture[slot] = texture;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_kTextures.set(slot);
    Record(ZR_D3D9_CALL_SET_TEXTURE, stage);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetMaterial(const D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    m_kState.m_kMaterial = *material;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bMaterial = true;
    Record(ZR_D3D9_CALL_SET_MATERIAL);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetLight(DWORD index, const D3DLIGHT9* light)
{
    if (!light || index > ZR_D3D_MAX_LIGHT_INDEX)
        return D3DERR_INVALIDCALL;
    m_kState.m_kLights[index].m_kLight = *light;
    m_kState.m_kLights[index].m_bSet = true;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bLights = true;
    Record(ZR_D3D9_CALL_SET_LIGHT, index);
    return D3D_OK;
}

HRESULT ZrD3D9Device::LightEnable(DWORD index, BOOL enable)
{
    if (index > ZR_D3D_MAX_LIGHT_INDEX)
        return D3DERR_INVALIDCALL;
    ZrD3D9LightSlot& slot = m_kState.m_kLights[index];
    // Enabling a light never set gives it the published default light, as Direct3D does.
    if (!slot.m_bSet) {
        slot.m_kLight = D3DLIGHT9{};
        slot.m_kLight.Type = D3DLIGHT_DIRECTIONAL;
        slot.m_kLight.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        slot.m_kLight.Direction = {0.0f, 0.0f, 1.0f};
        slot.m_bSet = true;
    }
    slot.m_bEnabled = enable != 0;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bLights = true;
    Record(ZR_D3D9_CALL_LIGHT_ENABLE, index, enable ? 1 : 0);
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetLightEnable(DWORD index, BOOL* enable)
{
    if (!enable || index > ZR_D3D_MAX_LIGHT_INDEX || !m_kState.m_kLights[index].m_bSet)
        return D3DERR_INVALIDCALL;
    *enable = m_kState.m_kLights[index].m_bEnabled ? 1 : 0;
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetVertexShader(IDirect3DVertexShader9* shader)
{
    m_kState.m_pVertexShader = shader;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bVertexShader = true;
    Record(ZR_D3D9_CALL_OTHER);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetPixelShader(IDirect3DPixelShader9* shader)
{
    m_kState.m_pPixelShader = shader;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bPixelShader = true;
    Record(ZR_D3D9_CALL_OTHER);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    m_kState.m_pDeclaration = declaration;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bDeclaration = true;
    Record(ZR_D3D9_CALL_OTHER);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetFVF(DWORD fvf)
{
    m_kState.m_uFVF = fvf;
    // Setting a flexible format replaces the declaration, as in Direct3D.
    m_kState.m_pDeclaration = nullptr;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bDeclaration = true;
    Record(ZR_D3D9_CALL_OTHER);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetNPatchMode(float segments)
{
    m_kState.m_fNPatch = segments;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bNPatch = true;
    return D3D_OK;
}

namespace
{
template <class T, size_t N>
HRESULT SetConstants(T (&table)[N], u32 width, UINT start, const T* data, UINT count)
{
    if (!data || u64(start) + count > N / width)
        return D3DERR_INVALIDCALL;
    std::memcpy(table + size_t(start) * width, data, size_t(count) * width * sizeof(T));
    return D3D_OK;
}
} // namespace

HRESULT ZrD3D9Device::SetVertexShaderConstantF(UINT start, const float* data, UINT count)
{
    Record(ZR_D3D9_CALL_SET_CONSTANTS, 0, start, count);
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_abConstants[0] = true;
    return SetConstants(m_kState.m_afVertexF, 4, start, data, count);
}
HRESULT ZrD3D9Device::SetVertexShaderConstantI(UINT start, const int* data, UINT count)
{
    Record(ZR_D3D9_CALL_SET_CONSTANTS, 1, start, count);
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_abConstants[1] = true;
    return SetConstants(m_kState.m_aiVertexI, 4, start, data, count);
}
HRESULT ZrD3D9Device::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    Record(ZR_D3D9_CALL_SET_CONSTANTS, 2, start, count);
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_abConstants[2] = true;
    return SetConstants(m_kState.m_abVertexB, 1, start, data, count);
}
HRESULT ZrD3D9Device::SetPixelShaderConstantF(UINT start, const float* data, UINT count)
{
    Record(ZR_D3D9_CALL_SET_CONSTANTS, 3, start, count);
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_abConstants[3] = true;
    return SetConstants(m_kState.m_afPixelF, 4, start, data, count);
}
HRESULT ZrD3D9Device::SetPixelShaderConstantI(UINT start, const int* data, UINT count)
{
    Record(ZR_D3D9_CALL_SET_CONSTANTS, 4, start, count);
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_abConstants[4] = true;
    return SetConstants(m_kState.m_aiPixelI, 4, start, data, count);
}
HRESULT ZrD3D9Device::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    Record(ZR_D3D9_CALL_SET_CONSTANTS, 5, start, count);
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_abConstants[5] = true;
    return SetConstants(m_kState.m_abPixelB, 1, start, data, count);
}

HRESULT ZrD3D9Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    if (stream >= 16 || (buffer && !ZrD3D9BufferOf(buffer)))
        return D3DERR_INVALIDCALL;
    ZrD3D9Stream& s = m_kState.m_akStreams[stream];
    // Another device's buffer is refused, and the stream left empty so no draw reads the one bound before.
    if (buffer && ZrD3D9BufferOf(buffer)->Owner() != this) {
        ZrD3D9Log("IDirect3DDevice9::SetStreamSource> the buffer of stream %u belongs to another device", stream);
        s.m_pBuffer = nullptr;
        return D3DERR_INVALIDCALL;
    }
    s.m_pBuffer = ZrD3D9BufferOf(buffer);
    s.m_uOffset = offset;
    s.m_uStride = stride;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_kStreams.set(stream);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetStreamSourceFreq(UINT stream, UINT setting)
{
    if (stream >= 16)
        return D3DERR_INVALIDCALL;
    m_kState.m_akStreams[stream].m_uFrequency = setting;
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_kStreams.set(stream);
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetIndices(IDirect3DIndexBuffer9* indices)
{
    if (indices && !ZrD3D9BufferOf(indices))
        return D3DERR_INVALIDCALL;
    if (indices && ZrD3D9BufferOf(indices)->Owner() != this) {
        ZrD3D9Log("IDirect3DDevice9::SetIndices> the index buffer belongs to another device");
        m_kState.m_pIndices = nullptr;
        return D3DERR_INVALIDCALL;
    }
    m_kState.m_pIndices = ZrD3D9BufferOf(indices);
    if (ZrD3D9StateMask* recorded = m_pRecordedMask.get())
        recorded->m_bIndices = true;
    return D3D_OK;
}

HRESULT ZrD3D9Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    const u32 vertices = VertexCount(type, primitiveCount);
    const ZrD3D9Stream& s = m_kState.m_akStreams[0];
    if (vertices == 0 || !s.m_pBuffer || s.m_uStride == 0 ||
        u64(s.m_uOffset) + (u64(startVertex) + vertices) * s.m_uStride > s.m_pBuffer->Size())
        return D3DERR_INVALIDCALL;
    Record(ZR_D3D9_CALL_DRAW, type, primitiveCount, 0);
    ZrD3D9DrawPacket packet;
    packet.m_eType = type;
    packet.m_uPrimitiveCount = primitiveCount;
    packet.m_uVertexCount = vertices;
    packet.m_uStride = s.m_uStride;
    packet.m_bFromStreams = true;
    packet.m_uStartVertex = startVertex;
    DoDraw(packet);
    return D3D_OK;
}

HRESULT ZrD3D9Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                           UINT startIndex, UINT primitiveCount)
{
    const u32 indices = VertexCount(type, primitiveCount);
    ZrD3D9Buffer* ib = m_kState.m_pIndices;
    const u32 width = ib && ib->Format() == D3DFMT_INDEX32 ? 4 : 2;
    if (indices == 0 || !ib || !m_kState.m_akStreams[0].m_pBuffer ||
        (u64(startIndex) + indices) * width > ib->Size())
        return D3DERR_INVALIDCALL;
    (void)minIndex;
    (void)vertexCount;
    Record(ZR_D3D9_CALL_DRAW, type, primitiveCount, 1);
    ZrD3D9DrawPacket packet;
    packet.m_eType = type;
    packet.m_uPrimitiveCount = primitiveCount;
    packet.m_uStride = m_kState.m_akStreams[0].m_uStride;
    packet.m_eIndexFormat = ib->Format();
    packet.m_uIndexCount = indices;
    packet.m_bFromStreams = true;
    packet.m_iBaseVertex = baseVertex;
    packet.m_uStartIndex = startIndex;
    DoDraw(packet);
    return D3D_OK;
}

HRESULT ZrD3D9Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    const u32 n = VertexCount(type, primitiveCount);
    if (n == 0 || !vertices || stride == 0)
        return D3DERR_INVALIDCALL;
    Record(ZR_D3D9_CALL_DRAW, type, primitiveCount, 2);
    ZrD3D9DrawPacket packet;
    packet.m_eType = type;
    packet.m_uPrimitiveCount = primitiveCount;
    packet.m_pVertices = static_cast<const u8*>(vertices);
    packet.m_uVertexCount = n;
    packet.m_uStride = stride;
    DoDraw(packet);
    // Direct3D unbinds stream 0 after a draw from the program's memory.
    m_kState.m_akStreams[0] = ZrD3D9Stream();
    return D3D_OK;
}

HRESULT ZrD3D9Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                             UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                             const void* vertices, UINT stride)
{
    const u32 n = VertexCount(type, primitiveCount);
    if (n == 0 || !indices || !vertices || stride == 0 || vertexCount == 0 ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    // Every index must name one of the vertices given.
    for (u32 i = 0; i < n; ++i) {
        const u32 index = indexFormat == D3DFMT_INDEX16 ? static_cast<const u16*>(indices)[i]
                                                        : static_cast<const u32*>(indices)[i];
        if (index >= u64(minIndex) + vertexCount)
            return D3DERR_INVALIDCALL;
    }
    Record(ZR_D3D9_CALL_DRAW, type, primitiveCount, 3);
    ZrD3D9DrawPacket packet;
    packet.m_eType = type;
    packet.m_uPrimitiveCount = primitiveCount;
    packet.m_pVertices = static_cast<const u8*>(vertices);
    packet.m_uVertexCount = minIndex + vertexCount;
    packet.m_uStride = stride;
    packet.m_pIndices = indices;
    packet.m_eIndexFormat = indexFormat;
    packet.m_uIndexCount = n;
    DoDraw(packet);
    m_kState.m_akStreams[0] = ZrD3D9Stream();
    m_kState.m_pIndices = nullptr;
    return D3D_OK;
}

//-----------------------------------------------------------------------------
// resources
//-----------------------------------------------------------------------------
HRESULT ZrD3D9Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                         IDirect3DVertexBuffer9** buffer, HANDLE*)
{
    if (!buffer || length == 0 || pool > D3DPOOL_SCRATCH || (m_bEx && pool == D3DPOOL_MANAGED))
        return D3DERR_INVALIDCALL;
    *buffer = new (std::nothrow) ZrD3D9Buffer(this, false, length, usage, D3DFMT_VERTEXDATA, fvf, pool);
    if (!*buffer)
        return E_OUTOFMEMORY;
    ResourceCreated(pool, false);
    return D3D_OK;
}

HRESULT ZrD3D9Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DIndexBuffer9** buffer, HANDLE*)
{
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) || pool > D3DPOOL_SCRATCH ||
        (m_bEx && pool == D3DPOOL_MANAGED))
        return D3DERR_INVALIDCALL;
    ZrD3D9Buffer* made = new (std::nothrow) ZrD3D9Buffer(this, true, length, usage, format, 0, pool);
    if (!made)
        return E_OUTOFMEMORY;
    ResourceCreated(pool, false);
    *buffer = made->AsIndex();
    return D3D_OK;
}

HRESULT ZrD3D9Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                              IDirect3DVertexDeclaration9** declaration)
{
    if (!elements || !declaration)
        return D3DERR_INVALIDCALL;
    u32 count = 0;
    while (count < MAXD3DDECLLENGTH && elements[count].Stream != 0xFF) {
        if (elements[count].Type >= D3DDECLTYPE_UNUSED || elements[count].Stream >= 16)
            return D3DERR_INVALIDCALL;
        ++count;
    }
    if (count == MAXD3DDECLLENGTH)
        return D3DERR_INVALIDCALL;
    *declaration = new (std::nothrow) ZrD3D9Declaration(this, elements, count);
    return *declaration ? D3D_OK : E_OUTOFMEMORY;
}

namespace
{
// A compiled program's blob (version token 0xFFFE.... vertex, 0xFFFF.... pixel) with its GLSL form: both devices
// translate, so that what the OpenGL device would refuse fails headless as well.
template <class Interface>
HRESULT MakeShader(ZrD3D9Device* device, const DWORD* function, u32 kindTop, const char* call, Interface** shader)
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = nullptr;
    if (!function || (function[0] >> 16) != kindTop)
        return D3DERR_INVALIDCALL;
    const u32 length = ZrD3DXShaderBlobLength(reinterpret_cast<const u32*>(function), 1u << 22);
    ZrD3DXShaderProgram program;
    if (!length || !ZrD3DXReadShaderBlob(reinterpret_cast<const u32*>(function), length, program)) {
        ZrD3D9Log("IDirect3DDevice9::%s> the code is no compiled program of this compiler", call);
        return D3DERR_INVALIDCALL;
    }
    ZrD3DXGlslStage glsl;
    if (program.m_kSpirv.empty() && !program.m_kAssembly.empty()) {
        if (!device->RunsAssembledPrograms()) {
            ZrD3D9Log("IDirect3DDevice9::%s> the OpenGL device runs no assembled programs", call);
            return D3DERR_INVALIDCALL;
        }
    } else {
        std::string error;
        if (!ZrD3DXTranslateToGlsl(program, glsl, error)) {
            ZrD3D9Log("IDirect3DDevice9::%s> the program does not translate to GLSL: %s", call, error.c_str());
            return D3DERR_INVALIDCALL;
        }
    }
    ZrD3D9Shader<Interface>* made = new (std::nothrow) ZrD3D9Shader<Interface>(device, function, length);
    if (!made)
        return E_OUTOFMEMORY;
    made->m_kProgram = std::move(program);
    made->m_kGlsl = std::move(glsl);
    *shader = made;
    return D3D_OK;
}
} // namespace

HRESULT ZrD3D9Device::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader)
{
    return MakeShader(this, function, 0xFFFE, "CreateVertexShader", shader);
}

HRESULT ZrD3D9Device::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader)
{
    return MakeShader(this, function, 0xFFFF, "CreatePixelShader", shader);
}

template <class Forget>
void ZrD3D9Device::ForgetInStates(Forget forget)
{
    forget(m_kState);
    if (m_pBeforeRecording)
        forget(*m_pBeforeRecording);
    for (ZrD3D9StateBlock* block : m_kStateBlocks)
        forget(block->CapturedState());
}

void ZrD3D9Device::AddStateBlock(ZrD3D9StateBlock* block) { m_kStateBlocks.push_back(block); }

void ZrD3D9Device::RemoveStateBlock(ZrD3D9StateBlock* block)
{
    for (size_t i = 0; i < m_kStateBlocks.size(); ++i)
        if (m_kStateBlocks[i] == block) {
            m_kStateBlocks[i] = m_kStateBlocks.back();
            m_kStateBlocks.pop_back();
            return;
        }
}

void ZrD3D9Device::ForgetGpuObjects(ZrD3D9ShaderBase* shader)
{
    ForgetInStates([shader](ZrD3D9State& s) {
        if (s.m_pVertexShader && dynamic_cast<ZrD3D9ShaderBase*>(s.m_pVertexShader) == shader)
            s.m_pVertexShader = nullptr;
        if (s.m_pPixelShader && dynamic_cast<ZrD3D9ShaderBase*>(s.m_pPixelShader) == shader)
            s.m_pPixelShader = nullptr;
    });
}

void ZrD3D9Device::ForgetGpuObjects(ZrD3D9Declaration* declaration)
{
    ForgetInStates([declaration](ZrD3D9State& s) {
        if (s.m_pDeclaration == declaration)
            s.m_pDeclaration = nullptr;
    });
}

namespace
{
u32 FullChain(u32 width, u32 height)
{
    u32 levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}
} // namespace

HRESULT ZrD3D9Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Only 9Ex makes a system-memory texture of one level over the caller's bytes (rows without padding); the
    // bytes are taken at creation here.
    const void* bytes = shared ? *shared : nullptr;
    if (shared && (!m_bEx || pool != D3DPOOL_SYSTEMMEM || levels != 1 || !bytes))
        return D3DERR_INVALIDCALL;
    const bool target = (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
    if (width == 0 || height == 0 || width > m_kCaps.MaxTextureWidth || height > m_kCaps.MaxTextureHeight ||
        pool > D3DPOOL_SCRATCH || (target && pool != D3DPOOL_DEFAULT) || (m_bEx && pool == D3DPOOL_MANAGED) ||
        FAILED(m_pDirect3D->CheckDeviceFormat(m_kCreation.AdapterOrdinal, m_kCreation.DeviceType, D3DFMT_X8R8G8B8,
                                              usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL),
                                              D3DRTYPE_TEXTURE, format)))
        return D3DERR_INVALIDCALL;
    const u32 chain = FullChain(width, height);
    ZrD3D9Texture* made = new (std::nothrow) ZrD3D9Texture(this, D3DRTYPE_TEXTURE, width, height,
                                                           levels == 0 || levels > chain ? chain : levels, usage,
                                                           format, pool);
    if (!made)
        return E_OUTOFMEMORY;
    u32 bw, bh, blockBytes;
    // Initial bytes of a format without a known block size cannot be laid out: the texture starts empty.
    if (bytes && ZrD3D9FormatBlock(format, &bw, &bh, &blockBytes)) {
        ZrD3D9Surface* level = made->Level(0, 0);
        const u32 rows = (height + bh - 1) / bh, rowBytes = (width + bw - 1) / bw * blockBytes;
        // Rows as long as the level's leave none of its fresh zeros to keep.
        u8* bits = level->WritableBits(rowBytes != level->Pitch());
        for (u32 r = 0; bits && r < rows; ++r)
            std::memcpy(bits + size_t(r) * level->Pitch(), static_cast<const u8*>(bytes) + size_t(r) * rowBytes,
                        rowBytes);
    }
    ResourceCreated(pool, false);
    *texture = made->As2D();
    return D3D_OK;
}

HRESULT ZrD3D9Device::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DCubeTexture9** texture, HANDLE*)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
    if (edge == 0 || edge > m_kCaps.MaxTextureWidth || pool > D3DPOOL_SCRATCH || (target && pool != D3DPOOL_DEFAULT) ||
        (m_bEx && pool == D3DPOOL_MANAGED) ||
        FAILED(m_pDirect3D->CheckDeviceFormat(m_kCreation.AdapterOrdinal, m_kCreation.DeviceType, D3DFMT_X8R8G8B8,
                                              usage & D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE, format)))
        return D3DERR_INVALIDCALL;
    const u32 chain = FullChain(edge, edge);
    ZrD3D9Texture* made = new (std::nothrow) ZrD3D9Texture(this, D3DRTYPE_CUBETEXTURE, edge, edge,
                                                           levels == 0 || levels > chain ? chain : levels, usage,
                                                           format, pool);
    if (!made)
        return E_OUTOFMEMORY;
    ResourceCreated(pool, false);
    *texture = made;
    return D3D_OK;
}

HRESULT ZrD3D9Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                D3DMULTISAMPLE_TYPE multisample, DWORD quality, BOOL,
                                                IDirect3DSurface9** surface, HANDLE*)
{
    if (!surface || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        FAILED(m_pDirect3D->CheckDeviceFormat(m_kCreation.AdapterOrdinal, m_kCreation.DeviceType, D3DFMT_X8R8G8B8,
                                              D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format)))
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multisample, quality,
                         width, height};
    *surface = new (std::nothrow) ZrD3D9Surface(this, desc, nullptr);
    if (!*surface)
        return E_OUTOFMEMORY;
    AddRef();
    ResourceCreated(D3DPOOL_DEFAULT, false);
    return D3D_OK;
}

HRESULT ZrD3D9Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                  IDirect3DSurface9** surface, HANDLE*)
{
    if (!surface || width == 0 || height == 0 || width > 16384 || height > 16384 || pool == D3DPOOL_MANAGED ||
        pool > D3DPOOL_SCRATCH || ZrD3D9FormatPitch(format, 1) == 0)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, width, height};
    *surface = new (std::nothrow) ZrD3D9Surface(this, desc, nullptr);
    if (!*surface)
        return E_OUTOFMEMORY;
    AddRef();
    ResourceCreated(pool, false);
    return D3D_OK;
}

HRESULT ZrD3D9Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                         DWORD quality, BOOL, IDirect3DSurface9** surface, HANDLE*)
{
    if (!surface || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        FAILED(m_pDirect3D->CheckDeviceFormat(m_kCreation.AdapterOrdinal, m_kCreation.DeviceType, D3DFMT_X8R8G8B8,
                                              D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, format)))
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multisample, quality,
                         width, height};
    *surface = new (std::nothrow) ZrD3D9Surface(this, desc, nullptr);
    if (!*surface)
        return E_OUTOFMEMORY;
    AddRef();
    ResourceCreated(D3DPOOL_DEFAULT, false);
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    if (!surface || swapChain != 0 || index != 0 || !m_pBackBuffer)
        return D3DERR_INVALIDCALL;
    m_pBackBuffer->AddRef();
    *surface = m_pBackBuffer;
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (!surface || index >= 4)
        return D3DERR_INVALIDCALL;
    *surface = m_apTargets[index];
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    if (index >= m_kCaps.NumSimultaneousRTs || (index == 0 && !surface))
        return D3DERR_INVALIDCALL;
    ZrD3D9Surface* own = ZrD3D9SurfaceOf(surface);
    if (surface && (!own || !(own->Desc().Usage & D3DUSAGE_RENDERTARGET)))
        return D3DERR_INVALIDCALL;
    m_apTargets[index] = own;
    Record(ZR_D3D9_CALL_SET_RENDER_TARGET, index);
    // Binding target 0 resets the viewport to the whole target.
    if (index == 0)
        m_kState.m_kViewport = {0, 0, own->Desc().Width, own->Desc().Height, 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = m_pDepth;
    if (!m_pDepth)
        return D3DERR_NOTFOUND;
    m_pDepth->AddRef();
    return D3D_OK;
}

HRESULT ZrD3D9Device::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    ZrD3D9Surface* own = ZrD3D9SurfaceOf(surface);
    if (surface && (!own || !ZrD3D9IsDepthFormat(own->Desc().Format)))
        return D3DERR_INVALIDCALL;
    m_pDepth = own;
    Record(ZR_D3D9_CALL_SET_DEPTH_STENCIL, own ? 1 : 0);
    return D3D_OK;
}

bool ZrD3D9Device::StretchInMemory(ZrD3D9Surface* source, const RECT& s, ZrD3D9Surface* dest, const RECT& d)
{
    SyncToMemory(source);
    SyncToMemory(dest);
    const D3DFORMAT sf = source->Desc().Format, df = dest->Desc().Format;
    u32 bw, bh, sbytes, dbytes;
    if (!ZrD3D9FormatBlock(sf, &bw, &bh, &sbytes) || bw != 1 || !ZrD3D9FormatBlock(df, &bw, &bh, &dbytes) || bw != 1)
        return false;
    const LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    // Before the source is read: a surface copied into itself then reads its own pixels.
    u8* dbits = dest->WritableBits();
    if (!dbits)
        return false;
    for (LONG y = 0; y < dh; ++y) {
        const LONG sy = s.top + LONG(i64(y) * sh / dh);
        const u8* srow = source->Bits() + size_t(sy) * source->Pitch();
        u8* drow = dbits + size_t(d.top + y) * dest->Pitch();
        for (LONG x = 0; x < dw; ++x) {
            const LONG sx = s.left + LONG(i64(x) * sw / dw);
            if (sf == df) {
                std::memcpy(drow + size_t(d.left + x) * dbytes, srow + size_t(sx) * sbytes, dbytes);
                continue;
            }
            u32 argb;
            if (!ZrD3D9ReadPixel(sf, srow + size_t(sx) * sbytes, &argb) ||
                !ZrD3D9WritePixel(df, argb, drow + size_t(d.left + x) * dbytes))
                return false;
        }
    }
    dest->MarkMemoryNewer();
    return true;
}

HRESULT ZrD3D9Device::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                  const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    ZrD3D9Surface* s = ZrD3D9SurfaceOf(source);
    ZrD3D9Surface* d = ZrD3D9SurfaceOf(dest);
    if (!s || !d || s == d || s->Desc().Pool != D3DPOOL_DEFAULT || d->Desc().Pool != D3DPOOL_DEFAULT ||
        filter > D3DTEXF_LINEAR)
        return D3DERR_INVALIDCALL;
    RECT sr = sourceRect ? *sourceRect : RECT{0, 0, LONG(s->Desc().Width), LONG(s->Desc().Height)};
    RECT dr = destRect ? *destRect : RECT{0, 0, LONG(d->Desc().Width), LONG(d->Desc().Height)};
    auto inside = [](const RECT& r, const D3DSURFACE_DESC& desc) {
        return r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top && u32(r.right) <= desc.Width &&
               u32(r.bottom) <= desc.Height;
    };
    if (!inside(sr, s->Desc()) || !inside(dr, d->Desc()))
        return D3DERR_INVALIDCALL;
    Record(ZR_D3D9_CALL_STRETCH_RECT, filter);
    return DoStretchRect(s, sr, d, dr, filter) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT ZrD3D9Device::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest)
{
    ZrD3D9Texture* s = ZrD3D9TextureOf(source);
    ZrD3D9Texture* d = ZrD3D9TextureOf(dest);
    if (!s || !d || s->Pool() != D3DPOOL_SYSTEMMEM || d->Pool() != D3DPOOL_DEFAULT || s->Faces() != d->Faces() ||
        s->Format() != d->Format() || s->Levels() < d->Levels())
        return D3DERR_INVALIDCALL;
    // Levels match from the largest level of the destination.
    const u32 skip = s->Levels() - d->Levels();
    for (u32 face = 0; face < d->Faces(); ++face)
        for (u32 level = 0; level < d->Levels(); ++level) {
            ZrD3D9Surface* from = s->Level(face, level + skip);
            ZrD3D9Surface* to = d->Level(face, level);
            if (from->Size() != to->Size())
                return D3DERR_INVALIDCALL;
            u8* bits = to->WritableBits(false);
            if (!bits)
                return E_OUTOFMEMORY;
            std::memcpy(bits, from->Bits(), to->Size());
            to->SettleBits();
            to->MarkMemoryNewer();
            to->m_bGpuNewer = false;
        }
    return D3D_OK;
}

HRESULT ZrD3D9Device::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                    const POINT* destPoint)
{
    ZrD3D9Surface* s = ZrD3D9SurfaceOf(source);
    ZrD3D9Surface* d = ZrD3D9SurfaceOf(dest);
    if (!s || !d || s->Desc().Pool != D3DPOOL_SYSTEMMEM || d->Desc().Pool != D3DPOOL_DEFAULT ||
        s->Desc().Format != d->Desc().Format)
        return D3DERR_INVALIDCALL;
    RECT sr = sourceRect ? *sourceRect : RECT{0, 0, LONG(s->Desc().Width), LONG(s->Desc().Height)};
    const POINT dp = destPoint ? *destPoint : POINT{0, 0};
    u32 bw, bh, bytes;
    if (!ZrD3D9FormatBlock(s->Desc().Format, &bw, &bh, &bytes))
        return D3DERR_INVALIDCALL;
    const LONG w = sr.right - sr.left, h = sr.bottom - sr.top;
    if (sr.left < 0 || sr.top < 0 || w <= 0 || h <= 0 || u32(sr.right) > s->Desc().Width ||
        u32(sr.bottom) > s->Desc().Height || dp.x < 0 || dp.y < 0 || u64(dp.x) + u64(w) > d->Desc().Width ||
        u64(dp.y) + u64(h) > d->Desc().Height || (sr.left % LONG(bw)) || (sr.top % LONG(bh)) || (dp.x % LONG(bw)) ||
        (dp.y % LONG(bh)))
        return D3DERR_INVALIDCALL;
    SyncToMemory(d);
    const u32 rows = (u32(h) + bh - 1) / bh, rowBytes = (u32(w) + bw - 1) / bw * bytes;
    // A copy of the whole surface needs none of the old pixels.
    const bool whole = dp.x == 0 && dp.y == 0 && u32(w) == d->Desc().Width && u32(h) == d->Desc().Height;
    u8* bits = d->WritableBits(!whole);
    if (!bits)
        return E_OUTOFMEMORY;
    for (u32 r = 0; r < rows; ++r)
        std::memcpy(bits + size_t(dp.y / LONG(bh) + r) * d->Pitch() + size_t(dp.x / LONG(bw)) * bytes,
                    s->Bits() + size_t(sr.top / LONG(bh) + r) * s->Pitch() + size_t(sr.left / LONG(bw)) * bytes,
                    rowBytes);
    d->SettleBits();
    d->MarkMemoryNewer();
    d->m_bGpuNewer = false;
    return D3D_OK;
}

HRESULT ZrD3D9Device::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest)
{
    ZrD3D9Surface* s = ZrD3D9SurfaceOf(renderTarget);
    ZrD3D9Surface* d = ZrD3D9SurfaceOf(dest);
    if (!s || !d || !(s->Desc().Usage & D3DUSAGE_RENDERTARGET) || d->Desc().Pool != D3DPOOL_SYSTEMMEM ||
        s->Desc().Format != d->Desc().Format || s->Desc().Width != d->Desc().Width ||
        s->Desc().Height != d->Desc().Height)
        return D3DERR_INVALIDCALL;
    SyncToMemory(s);
    u8* bits = d->WritableBits(false);
    if (!bits)
        return E_OUTOFMEMORY;
    std::memcpy(bits, s->Bits(), d->Size());
    Record(ZR_D3D9_CALL_GET_RENDER_TARGET_DATA, d->Desc().Width, d->Desc().Height);
    return D3D_OK;
}

void ZrD3D9Device::SetGammaRamp(UINT swapChain, DWORD, const D3DGAMMARAMP* ramp)
{
    Record(ZR_D3D9_CALL_OTHER);
    if (swapChain != 0 || !ramp)
        return;
    m_kGammaRamp = *ramp;
    DoSetGammaRamp(m_kGammaRamp);
}

void ZrD3D9Device::GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp)
{
    if (swapChain == 0 && ramp)
        *ramp = m_kGammaRamp;
}

HRESULT ZrD3D9Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block)
{
    if (!block || type != D3DSBT_ALL)
        return D3DERR_INVALIDCALL;
    *block = new (std::nothrow) ZrD3D9StateBlock(this);
    return *block ? D3D_OK : E_OUTOFMEMORY;
}

void ZrD3D9CopyMaskedState(const ZrD3D9StateMask& mask, const ZrD3D9State& from, ZrD3D9State& to)
{
    for (u32 i = 0; i < ZR_D3D_RENDER_STATE_COUNT; ++i)
        if (mask.m_kRender.test(i))
            to.m_auRender[i] = from.m_auRender[i];
    for (u32 stage = 0; stage < 16; ++stage)
        if (mask.m_akStage[stage].any())
            for (u32 i = 0; i < ZR_D3D_STAGE_STATE_COUNT; ++i)
                if (mask.m_akStage[stage].test(i))
                    to.m_auStage[stage][i] = from.m_auStage[stage][i];
    for (u32 slot = 0; slot < ZR_D3D9_SAMPLER_SLOTS; ++slot) {
        if (mask.m_akSampler[slot].any())
            for (u32 i = 0; i < ZR_D3D_SAMPLER_STATE_COUNT; ++i)
                if (mask.m_akSampler[slot].test(i))
                    to.m_auSampler[slot][i] = from.m_auSampler[slot][i];
        if (mask.m_kTextures.test(slot))
            to.m_apTexture[slot] = from.m_apTexture[slot];
    }
    if (mask.m_kTransforms.any())
        for (u32 i = 0; i < ZR_D3D9_TRANSFORM_SLOTS; ++i)
            if (mask.m_kTransforms.test(i))
                to.m_akTransform[i] = from.m_akTransform[i];
    for (u32 i = 0; i < 16; ++i)
        if (mask.m_kStreams.test(i))
            to.m_akStreams[i] = from.m_akStreams[i];
    if (mask.m_bVertexShader)
        to.m_pVertexShader = from.m_pVertexShader;
    if (mask.m_bPixelShader)
        to.m_pPixelShader = from.m_pPixelShader;
    if (mask.m_bDeclaration) {
        to.m_pDeclaration = from.m_pDeclaration;
        to.m_uFVF = from.m_uFVF;
    }
    if (mask.m_bViewport)
        to.m_kViewport = from.m_kViewport;
    if (mask.m_bMaterial)
        to.m_kMaterial = from.m_kMaterial;
    if (mask.m_bLights)
        to.m_kLights = from.m_kLights;
    if (mask.m_bIndices)
        to.m_pIndices = from.m_pIndices;
    if (mask.m_bNPatch)
        to.m_fNPatch = from.m_fNPatch;
    const bool* banks = mask.m_abConstants;
    if (banks[0])
        std::memcpy(to.m_afVertexF, from.m_afVertexF, sizeof(to.m_afVertexF));
    if (banks[1])
        std::memcpy(to.m_aiVertexI, from.m_aiVertexI, sizeof(to.m_aiVertexI));
    if (banks[2])
        std::memcpy(to.m_abVertexB, from.m_abVertexB, sizeof(to.m_abVertexB));
    if (banks[3])
        std::memcpy(to.m_afPixelF, from.m_afPixelF, sizeof(to.m_afPixelF));
    if (banks[4])
        std::memcpy(to.m_aiPixelI, from.m_aiPixelI, sizeof(to.m_aiPixelI));
    if (banks[5])
        std::memcpy(to.m_abPixelB, from.m_abPixelB, sizeof(to.m_abPixelB));
}

void ZrD3D9Device::ApplyState(const ZrD3D9State& state) { m_kState = state; }

void ZrD3D9Device::ApplyState(const ZrD3D9State& state, const ZrD3D9StateMask& mask)
{
    ZrD3D9CopyMaskedState(mask, state, m_kState);
}

HRESULT ZrD3D9Device::BeginStateBlock()
{
    if (m_pRecordedMask)
        return D3DERR_INVALIDCALL;
    m_pBeforeRecording.reset(new (std::nothrow) ZrD3D9State(m_kState));
    m_pRecordedMask.reset(m_pBeforeRecording ? new (std::nothrow) ZrD3D9StateMask() : nullptr);
    if (!m_pRecordedMask) {
        m_pBeforeRecording.reset();
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT ZrD3D9Device::EndStateBlock(IDirect3DStateBlock9** block)
{
    if (!block || !m_pRecordedMask)
        return D3DERR_INVALIDCALL;
    // The block takes the recorded values from the device, which then gets back what it held before them.
    *block = new (std::nothrow) ZrD3D9StateBlock(this, std::move(m_pRecordedMask));
    m_pRecordedMask.reset();
    m_kState = *m_pBeforeRecording;
    m_pBeforeRecording.reset();
    return *block ? D3D_OK : E_OUTOFMEMORY;
}

void ZrD3D9Device::ForgetGpuObjects(ZrD3D9Surface* surface)
{
    for (ZrD3D9Surface*& target : m_apTargets)
        if (target == surface)
            target = nullptr;
    if (m_pDepth == surface)
        m_pDepth = nullptr;
}

void ZrD3D9Device::ForgetGpuObjects(ZrD3D9Texture* texture)
{
    ForgetInStates([texture](ZrD3D9State& s) {
        for (IDirect3DBaseTexture9*& bound : s.m_apTexture)
            if (bound && ZrD3D9TextureOf(bound) == texture)
                bound = nullptr;
    });
    for (u32 face = 0; face < texture->Faces(); ++face)
        for (u32 level = 0; level < texture->Levels(); ++level)
            ForgetGpuObjects(texture->Level(face, level));
}

void ZrD3D9Device::ForgetGpuObjects(ZrD3D9Buffer* buffer)
{
    ForgetInStates([buffer](ZrD3D9State& s) {
        for (ZrD3D9Stream& stream : s.m_akStreams)
            if (stream.m_pBuffer == buffer)
                stream = ZrD3D9Stream();
        if (s.m_pIndices == buffer)
            s.m_pIndices = nullptr;
    });
}
