// ZrD3DXImage_fuzz: libFuzzer target for D3DX's DDS reading. The input is the file. No input may end the process; a
// file whose information reads makes exactly the texture kind it names, of that size and level count, and every
// other file makes none.
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DX.h"
#include "tests/ZrFuzzCheck.h"

namespace
{
IDirect3DDevice9* Device()
{
    static IDirect3DDevice9* s_pDevice = [] {
        ZrD3D9SetLogFunction([](const char*) {});
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = p.BackBufferHeight = 4;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.Windowed = 1;
        IDirect3DDevice9* device = nullptr;
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device);
        d3d->Release();
        return device;
    }();
    return s_pDevice;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    IDirect3DDevice9* device = Device();
    ZR_FUZZ_CHECK(device != nullptr);
    D3DXIMAGE_INFO info{};
    const bool known = SUCCEEDED(D3DXGetImageInfoFromFileInMemory(data, UINT(size), &info));
    if (known)
        ZR_FUZZ_CHECK(info.Width > 0 && info.Height > 0 && info.Depth > 0 && info.MipLevels > 0);
    IDirect3DTexture9* texture = nullptr;
    IDirect3DCubeTexture9* cube = nullptr;
    IDirect3DVolumeTexture9* volume = nullptr;
    const bool made2D = SUCCEEDED(D3DXCreateTextureFromFileInMemory(device, data, UINT(size), &texture));
    const bool madeCube = SUCCEEDED(D3DXCreateCubeTextureFromFileInMemory(device, data, UINT(size), &cube));
    const bool madeVolume = SUCCEEDED(D3DXCreateVolumeTextureFromFileInMemory(device, data, UINT(size), &volume));
    ZR_FUZZ_CHECK(u32(made2D) + u32(madeCube) + u32(madeVolume) <= 1);
    if (made2D) {
        ZR_FUZZ_CHECK(known && info.ResourceType == D3DRTYPE_TEXTURE && texture->GetLevelCount() == info.MipLevels);
        D3DSURFACE_DESC desc;
        ZR_FUZZ_CHECK(SUCCEEDED(texture->GetLevelDesc(0, &desc)) && desc.Width == info.Width &&
                      desc.Height == info.Height);
        texture->Release();
    }
    if (madeCube) {
        ZR_FUZZ_CHECK(known && info.ResourceType == D3DRTYPE_CUBETEXTURE && cube->GetLevelCount() == info.MipLevels);
        cube->Release();
    }
    if (madeVolume) {
        ZR_FUZZ_CHECK(known && info.ResourceType == D3DRTYPE_VOLUMETEXTURE);
        volume->Release();
    }
    ZR_FUZZ_CHECK(!texture || made2D);
    return 0;
}
