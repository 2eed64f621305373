// ZrTreesServices_test: the kit allocator's header and marker, the shader loader's paths and failures, and the
// texture cache.
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "platform/d3d9/ZrD3D9.h"
#include "render/trees/ZrTreesServices.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

TEST(ZrTreesServices, KitBlocksCarryTheMarkerAndAre16ByteAligned)
{
    EXPECT_EQ(ZrTreesKitAlloc(0), nullptr);
    for (size_t size : {1u, 3u, 16u, 1000u}) {
        void* block = ZrTreesKitAlloc(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
        u32 marker;
        std::memcpy(&marker, static_cast<u8*>(block) - 16, 4);
        EXPECT_EQ(marker, ZR_TREES_KIT_BLOCK_MARKER);
        std::memset(block, 0xAB, size);
        ZrTreesKitFree(block);
    }
    ZrTreesKitFree(nullptr);
    // A block without the marker is left alone (it stays the caller's to free).
    u8* foreign = static_cast<u8*>(ZrAllocator::Alloc(64, 16));
    std::memset(foreign, 0, 64);
    ZrTreesKitFree(foreign + 16);
    EXPECT_EQ(foreign[20], 0);
    ZrAllocator::Free(foreign);
    // The kit's own containers come through it.
    EXPECT_NE(ZrTreeKit::GetAllocator(), nullptr);
}

TEST(ZrTreesServices, ShaderNamesJoinThePathWithoutASeparatorAndMissingFilesLog)
{
    ZrLogger::Create();
    ZrTreesShaderLoader loader(ZrString8("Tree\\Shaders\\"));
    EXPECT_STREQ(loader.SourcePath("TreeBranch.hlsl", true).CStr(), "Tree\\Shaders\\TreeBranch.hlsl");
    EXPECT_STREQ(loader.SourcePath("TreeBranch.hlsl", false).CStr(), "TreeBranch.hlsl");
    char* text = nullptr;
    u32 length = 0;
    EXPECT_FALSE(loader.LoadSource("TreeBranch.hlsl", true, nullptr, &length));
    EXPECT_FALSE(loader.LoadSource("TreeBranch.hlsl", true, &text, nullptr));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(loader.LoadSource("ZrTreesNoSuch.hlsl", true, &text, &length));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error opening shader from file Tree\\Shaders\\ZrTreesNoSuch.hlsl."),
              1u);
    EXPECT_EQ(loader.LoadBinary("ZrTreesNoSuch.bin", &length), nullptr);
    EXPECT_EQ(length, 0u);

    // A file that exists: its text NUL-terminated, its length without the terminator.
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "ZrTreesShader.hlsl";
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fputs("float4 main() : COLOR { return 1; }", f);
    std::fclose(f);
    ZrTreesShaderLoader folder{ZrString8(dir.c_str())};
    ASSERT_TRUE(folder.LoadSource("ZrTreesShader.hlsl", true, &text, &length));
    EXPECT_EQ(length, 35u);
    EXPECT_EQ(std::string(text), "float4 main() : COLOR { return 1; }");
    EXPECT_TRUE(folder.FreeSource(text));
    u8* binary = folder.LoadBinary(file.c_str(), &length);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(length, 35u);
    folder.FreeBuffer(binary);
    std::remove(file.c_str());
}

TEST(ZrTreesServices, OneTexturePathLoadsOnceAndGivesTheSameTexture)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = p.BackBufferHeight = 4;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.Windowed = 1;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device));
    int loads = 0;
    {
        ZrTreesTextureLoader loader([&](const ZrPath&) -> IDirect3DBaseTexture9* {
            ++loads;
            IDirect3DTexture9* texture = nullptr;
            device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
            return texture;
        });
        loader.Install();
        IDirect3DBaseTexture9* first = ZrTreeKit::GetTextureLoader()->Load("Forests\\Club\\BroadBark.dds");
        IDirect3DBaseTexture9* second = loader.Load("Forests\\Club\\BroadBark.dds");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(loader.Load("BroadBark.dds"), nullptr); // a bare name is no texture path
        EXPECT_EQ(loads, 1);
        EXPECT_NE(loader.Load("Forests\\Club\\BroadLeaf.dds"), first);
        EXPECT_EQ(loader.GetCachedCount(), 2u);
    }
    EXPECT_EQ(ZrTreeKit::GetTextureLoader(), nullptr);
    device->Release();
    d3d->Release();
}
