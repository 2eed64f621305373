// EnD3D10Library: see the header.
#include "engine/d3d10/EnD3D10Library.h"

#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10ShaderFactory.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnStaticDataManager.h"

#include <cstring>

namespace
{
const char* const NAMES[EnD3D10Library::ENTRY_COUNT] = {
    "D3D10CreateBlob", "D3D10CreateDevice", "D3D10CreateDeviceAndSwapChain", "D3D10CreateStateBlock",
    "D3D10GetInputAndOutputSignatureBlob", "D3D10GetInputSignatureBlob", "D3D10GetOutputSignatureBlob",
    "D3D10StateBlockMaskDifference", "D3D10StateBlockMaskDisableAll", "D3D10StateBlockMaskDisableCapture",
    "D3D10StateBlockMaskEnableAll", "D3D10StateBlockMaskEnableCapture", "D3D10StateBlockMaskGetSetting",
    "D3D10StateBlockMaskIntersect", "D3D10StateBlockMaskUnion", "D3D10CompileShader", "D3D10DisassembleShader",
    "D3D10GetGeometryShaderProfile", "D3D10GetPixelShaderProfile", "D3D10GetVertexShaderProfile",
    "D3D10PreprocessShader", "D3D10ReflectShader", "D3D10CompileEffectFromMemory", "D3D10CreateEffectFromMemory",
    "D3D10CreateEffectPoolFromMemory", "D3D10DisassembleEffect"};
constexpr u32 ENTRY_CREATE_DEVICE = 1;

EnCriticalSection& Lock()
{
    static EnCriticalSection lock;
    return lock;
}
HMODULE s_pModule = nullptr;
void* s_apEntries[EnD3D10Library::ENTRY_COUNT] = {};

struct Guard
{
    Guard() { Lock().Lock(); }
    ~Guard() { Lock().Unlock(); }
};
} // namespace

bool EnD3D10Library::Load()
{
    Guard guard;
    if (s_pModule)
        return true;
    HMODULE module = ZrD3D10LoadLibrary("D3D10.dll");
    if (!module)
    {
        EnD3D10Error::ReportError(EnD3D10Error::LOAD_D3D10, nullptr);
        return false;
    }
    void* entries[ENTRY_COUNT] = {};
    for (u32 i = 0; i < ENTRY_COUNT; ++i)
    {
        entries[i] = ZrD3D10GetProcAddress(module, NAMES[i]);
        if (!entries[i])
        {
            EnD3D10Error::ReportError(EnD3D10Error::LOAD_D3D10,
                                      "Library loaded but some procedure addresses not found; releasing library.");
            ZrD3D10FreeLibrary(module);
            return false;
        }
    }
    std::memcpy(s_apEntries, entries, sizeof entries);
    s_pModule = module;
    return true;
}

bool EnD3D10Library::Release()
{
    Guard guard;
    if (!s_pModule)
        return false;
    ZrD3D10FreeLibrary(s_pModule);
    s_pModule = nullptr;
    std::memset(s_apEntries, 0, sizeof s_apEntries);
    return true;
}

bool EnD3D10Library::IsLoaded()
{
    Guard guard;
    return s_pModule != nullptr;
}

void* EnD3D10Library::GetEntry(u32 index)
{
    Guard guard;
    return index < ENTRY_COUNT ? s_apEntries[index] : nullptr;
}

const char* EnD3D10Library::GetEntryName(u32 index) { return index < ENTRY_COUNT ? NAMES[index] : nullptr; }

bool EnD3D10Library::IsPerfHUD(IDXGIAdapter* adapter)
{
    DXGI_ADAPTER_DESC desc;
    if (!adapter || adapter->GetDesc(&desc) != S_OK)
        return false;
    const char* word = "PerfHUD";
    for (u32 i = 0; desc.Description[i] && i < 128; ++i)
    {
        u32 k = 0;
        while (word[k] && i + k < 128 && desc.Description[i + k] == WCHAR(word[k]))
            ++k;
        if (!word[k])
            return true;
    }
    return false;
}

ID3D10Device* EnD3D10Library::CreateDeviceForAdapter(IDXGIAdapter* adapter, u32 driverType, u32 flags)
{
    Guard guard;
    if (!Load())
    {
        EnD3D10Error::ReportWarning("D3D10 library failed to be loaded; device cannot be created.");
        return nullptr;
    }
    if (driverType == D3D10_DRIVER_TYPE_REFERENCE && !IsPerfHUD(adapter))
        adapter = nullptr;
    auto create = reinterpret_cast<ZrD3D10CreateDeviceFunction>(s_apEntries[ENTRY_CREATE_DEVICE]);
    ID3D10Device* device = nullptr;
    const HRESULT hr = create(adapter, D3D10_DRIVER_TYPE(driverType), nullptr, flags, D3D10_SDK_VERSION, &device);
    if (hr < 0)
    {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_DEVICE, "Error HRESULT = 0x%08X.", u32(hr));
        return nullptr;
    }
    if (!device)
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_DEVICE, "No error message from D3D10, but device is NULL.");
    return device;
}

namespace
{
bool s_bStarted = false;
u32 s_uLibraryUses = 0;
EnLibraryRegistration s_kLibrary(s_uLibraryUses, "EnD3D10Renderer", &EnD3D10Library::LibraryStartup,
                                 &EnD3D10Library::LibraryShutdown, "EnMesh EnSluice EnMain");
} // namespace

void EnD3D10Library::LibraryStartup()
{
    if (s_bStarted)
        return;
    s_bStarted = true;
    EnD3D10Error::CreateErrorRecord();
    // The program factory with the one compiler, for every program extension.
    EnD3D10ShaderProgramFactory::Create();
    static EnD3D10HLSLProgramCreator s_kHlsl;
    for (const char* pcExtension : {"hlsl", "vsh", "gsh", "psh"})
        EnD3D10ShaderProgramFactory::RegisterCompiler(pcExtension, &s_kHlsl);
    EnD3D10ShaderFactory::Create();
}

void EnD3D10Library::LibraryShutdown()
{
    if (!s_bStarted)
        return;
    s_bStarted = false;
    Release();
    EnD3D10ShaderFactory::Destroy();
    if (EnD3D10HLSLProgramCreator* pkHlsl = EnD3D10ShaderProgramFactory::FindCompiler("x.hlsl"))
        EnD3D10ShaderProgramFactory::UnregisterCompiler(pkHlsl);
    EnD3D10ShaderProgramFactory::Destroy();
    EnD3D10Error::DestroyErrorRecord();
}

bool EnD3D10Library::IsLibraryStarted() { return s_bStarted; }
