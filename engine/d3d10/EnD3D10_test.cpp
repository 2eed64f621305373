// EnD3D10_test: the Direct3D 10 renderer's foundation on the recording machine: error reporting, the library's
// binding and start-up, the machine's description through DXGI for each machine profile, and the format tables.
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Library.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnPixelFormat.h"
#include "engine/mesh/EnDataStream.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnD3D10Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
    }
    void TearDown() override
    {
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
};

TEST_F(EnD3D10Test, AnErrorKeepsItsCodeAndTextAndTheRendererShowsIt)
{
    EnD3D10Error::ReportError(EnD3D10Error::CREATE_INPUT_LAYOUT, "Error HRESULT = 0x%08X.", u32(E_INVALIDARG));
    const std::string expected =
        "EnD3D10Renderer ERROR: Error creating input layout object.Error HRESULT = 0x80070057.\n";
    EXPECT_EQ(17u, EnD3D10Error::GetLastErrorCode());
    EXPECT_EQ(expected, EnD3D10Error::GetLastErrorText());
    EXPECT_EQ(expected, EnRenderer::GetLastErrorString());
    // A text that ends in a line feed gets no second one; no text gives the code's text alone.
    EnD3D10Error::ReportError(EnD3D10Error::DISPLAY_SWAP_CHAIN, "gone\n");
    EXPECT_EQ(std::string("EnD3D10Renderer ERROR: Error displaying swap chain.gone\n"), EnD3D10Error::GetLastErrorText());
    EnD3D10Error::ReportError(EnD3D10Error::LOAD_DXGI, nullptr);
    EXPECT_EQ(std::string("EnD3D10Renderer ERROR: Error loading DXGI library.\n"), EnD3D10Error::GetLastErrorText());
    // A text longer than the record ends in its line feed all the same.
    const std::string longText(3000, 'x');
    EnD3D10Error::ReportError(EnD3D10Error::CREATE_BUFFER, "%s", longText.c_str());
    const std::string kept = EnD3D10Error::GetLastErrorText();
    EXPECT_EQ(EnD3D10Error::TEXT_SIZE - 1, kept.size());
    EXPECT_EQ('\n', kept.back());
    EXPECT_EQ(EnRenderer::LAST_ERROR_SIZE - 1, std::string(EnRenderer::GetLastErrorString()).size());

    EXPECT_STREQ("Missing error text.", EnD3D10Error::GetErrorText(27));
    EXPECT_STREQ("Error due to missing shader.", EnD3D10Error::GetErrorText(26));
    EXPECT_STREQ("No error.", EnD3D10Error::GetErrorText(0));
    EnD3D10Error::ReportWarning("IDXGIOutput::GetDesc failed with error HRESULT = 0x%08X.", 5u);
    EXPECT_STREQ("EnD3D10Renderer WARNING: IDXGIOutput::GetDesc failed with error HRESULT = 0x00000005.\n",
                 EnD3D10Error::GetLastWarningText());
}

TEST_F(EnD3D10Test, TheLibraryStartsOnceAndAfterItsShutdownReportsNothing)
{
    EnD3D10Error::ReportError(EnD3D10Error::CREATE_SAMPLER, nullptr);
    // A second start makes no new record: what was reported stays.
    EnD3D10Library::LibraryStartup();
    EXPECT_EQ(16u, EnD3D10Error::GetLastErrorCode());
    EnD3D10Library::LibraryShutdown();
    EXPECT_FALSE(EnD3D10Error::HasErrorRecord());
    EnD3D10Error::ReportError(EnD3D10Error::CREATE_BUFFER, "after the end");
    EXPECT_EQ(0u, EnD3D10Error::GetLastErrorCode());
    EXPECT_STREQ("", EnD3D10Error::GetLastErrorText());
    EnD3D10Library::LibraryShutdown(); // a second shut-down does nothing
    EnD3D10Library::LibraryStartup();
    EXPECT_TRUE(EnD3D10Error::HasErrorRecord());
    EXPECT_EQ(0u, EnD3D10Error::GetLastErrorCode()) << "a fresh record";
}

TEST_F(EnD3D10Test, TheLibraryBindsAllItsNamesOrNone)
{
    ASSERT_TRUE(EnD3D10Library::Load());
    for (u32 i = 0; i < EnD3D10Library::ENTRY_COUNT; ++i)
        EXPECT_NE(nullptr, EnD3D10Library::GetEntry(i)) << EnD3D10Library::GetEntryName(i);
    EXPECT_TRUE(EnD3D10Library::Load()) << "loaded already";
    EXPECT_TRUE(EnD3D10Library::Release());
    EXPECT_FALSE(EnD3D10Library::Release());
    EXPECT_EQ(nullptr, EnD3D10Library::GetEntry(1));

    ZrD3D10GetHooks().m_pMissingEntry = "D3D10ReflectShader";
    EXPECT_FALSE(EnD3D10Library::Load());
    EXPECT_EQ(2u, EnD3D10Error::GetLastErrorCode());
    EXPECT_STREQ("EnD3D10Renderer ERROR: Error loading D3D10 library.Library loaded but some procedure addresses not "
                 "found; releasing library.\n",
                 EnD3D10Error::GetLastErrorText());
    EXPECT_FALSE(EnD3D10Library::IsLoaded());
    ZrD3D10GetHooks().m_pMissingEntry = nullptr;
    ZrD3D10GetHooks().m_bD3D10Absent = true;
    EXPECT_FALSE(EnD3D10Library::Load());
    EXPECT_STREQ("EnD3D10Renderer ERROR: Error loading D3D10 library.\n", EnD3D10Error::GetLastErrorText());
    EXPECT_EQ(nullptr, EnD3D10Library::CreateDeviceForAdapter(nullptr, D3D10_DRIVER_TYPE_HARDWARE, 0));
    ZrD3D10GetHooks().m_bD3D10Absent = false;

    // A creation the driver refuses reports its result.
    ZrD3D10GetHooks().m_uFailCreateDevice = 1;
    EXPECT_EQ(nullptr, EnD3D10Library::CreateDeviceForAdapter(nullptr, D3D10_DRIVER_TYPE_HARDWARE, 0));
    EXPECT_STREQ("EnD3D10Renderer ERROR: Error creating D3D10 device.Error HRESULT = 0x80004005.\n",
                 EnD3D10Error::GetLastErrorText());
    ID3D10Device* device = EnD3D10Library::CreateDeviceForAdapter(nullptr, D3D10_DRIVER_TYPE_HARDWARE, 0);
    ASSERT_NE(nullptr, device);
    device->Release();
}

struct MachineCase
{
    const char* m_pName;
    u32 m_eProfile;
    u32 m_uAdapters;
    u32 m_uOutputsOfFirst;
    bool m_bSecondIsPerfHUD;
};
class EnD3D10MachineTest : public EnD3D10Test, public testing::WithParamInterface<MachineCase>
{
};

TEST_P(EnD3D10MachineTest, TheDescriptionKeepsWhatItCouldDescribe)
{
    const MachineCase& c = GetParam();
    ZrD3D10GetHooks().m_eProfile = c.m_eProfile;
    EnPointer<EnD3D10SystemDesc> system;
    EnD3D10SystemDesc::GetSystemDesc(system);
    ASSERT_NE(nullptr, system.Get());
    EXPECT_TRUE(system->IsEnumerated());
    ASSERT_EQ(c.m_uAdapters, system->GetAdapterCount());
    EXPECT_EQ(nullptr, system->GetAdapter(c.m_uAdapters));
    const EnD3D10AdapterDesc* first = system->GetAdapter(0);
    ASSERT_EQ(c.m_uOutputsOfFirst, first->GetOutputCount());
    // Every kept output has the fixed list in each of the four formats, grouped in their order.
    const EnD3D10OutputDesc* output = first->GetOutput(0);
    ASSERT_EQ(28u, output->GetDisplayModeCount());
    EXPECT_EQ(DXGI_FORMAT_R8G8B8A8_UNORM, output->GetDisplayMode(0)->Format);
    EXPECT_EQ(DXGI_FORMAT_R16G16B16A16_FLOAT, output->GetDisplayMode(7)->Format);
    EXPECT_EQ(DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, output->GetDisplayMode(27)->Format);
    EXPECT_EQ(nullptr, output->GetDisplayMode(28));
    const EnD3D10DeviceDesc* device = first->GetDeviceDesc();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(u32(D3D10_DRIVER_TYPE_HARDWARE), device->GetDriverType());
    u32 levels = 7;
    EXPECT_TRUE(device->GetMultisampleQualityLevels(4, levels));
    EXPECT_EQ(4u, levels);
    EXPECT_FALSE(device->GetMultisampleQualityLevels(0, levels));
    EXPECT_EQ(0u, levels);
    EXPECT_FALSE(device->GetMultisampleQualityLevels(33, levels));
    EXPECT_EQ(0u, levels);
    EXPECT_FALSE(device->GetMultisampleQualityLevels(3, levels)) << "not a power of two";
    EXPECT_EQ(32u, device->GetHighestSampleCount()) << "the highest count whose query succeeded";
    if (c.m_bSecondIsPerfHUD)
    {
        const EnD3D10AdapterDesc* hud = system->GetAdapter(1);
        EXPECT_TRUE(hud->IsPerfHUD());
        EXPECT_EQ(nullptr, hud->GetHardwareDeviceDesc());
        ASSERT_NE(nullptr, hud->GetReferenceDeviceDesc());
        EXPECT_EQ(hud->GetReferenceDeviceDesc(), hud->GetDeviceDesc());
        EXPECT_FALSE(first->IsPerfHUD());
    }
    // The one description is shared while held.
    EnPointer<EnD3D10SystemDesc> again;
    EnD3D10SystemDesc::GetSystemDesc(again);
    EXPECT_EQ(system.Get(), again.Get());
}

const MachineCase kMachines[] = {
    {"OneAdapter", ZR_D3D10_PROFILE_ONE_ADAPTER, 1, 1, false},
    {"TwoAdapters", ZR_D3D10_PROFILE_TWO_ADAPTERS, 2, 1, false},
    {"PerfHUD", ZR_D3D10_PROFILE_PERFHUD, 2, 1, true},
    // Output 0 without modes is dropped, and the second adapter without outputs.
    {"OutputWithoutModes", ZR_D3D10_PROFILE_OUTPUT_WITHOUT_MODES, 1, 1, false},
};
INSTANTIATE_TEST_SUITE_P(Profiles, EnD3D10MachineTest, testing::ValuesIn(kMachines),
                         [](const testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.m_pName); });

TEST_F(EnD3D10Test, TheLastHolderEndsTheDescriptionAndTheNextOneEnumeratesAnew)
{
    {
        // The adapter without outputs is dropped with its warning; enumerating again finds the same.
        ZrD3D10GetHooks().m_eProfile = ZR_D3D10_PROFILE_OUTPUT_WITHOUT_MODES;
        EnPointer<EnD3D10SystemDesc> system;
        EnD3D10SystemDesc::GetSystemDesc(system);
        EXPECT_EQ(1u, system->GetAdapterCount());
        EXPECT_TRUE(system->Enumerate());
        EXPECT_EQ(1u, system->GetAdapterCount());
        EXPECT_STREQ("EnD3D10Renderer WARNING: EnD3D10AdapterDesc::EnumerateOutputs failed; deleting adapter descriptor.\n",
                     EnD3D10Error::GetLastWarningText());
        EXPECT_EQ(1u, system->GetAdapter(0)->GetOutput(0)->GetOrdinal()) << "output 0 had no modes";
    }
    ZrD3D10GetHooks().m_eProfile = ZR_D3D10_PROFILE_TWO_ADAPTERS;
    EnPointer<EnD3D10SystemDesc> fresh;
    EnD3D10SystemDesc::GetSystemDesc(fresh);
    EXPECT_EQ(2u, fresh->GetAdapterCount());
    fresh = nullptr;

    // Without DXGI nothing is described.
    ZrD3D10GetHooks().m_bDXGIAbsent = true;
    EnD3D10SystemDesc::GetSystemDesc(fresh);
    EXPECT_FALSE(fresh->IsEnumerated());
    EXPECT_EQ(0u, fresh->GetAdapterCount());
    EXPECT_EQ(3u, EnD3D10Error::GetLastErrorCode());
    fresh = nullptr;
    ZrD3D10GetHooks().m_bDXGIAbsent = false;
    ZrD3D10GetHooks().m_bNoCreateFactory = true;
    EnD3D10SystemDesc::GetSystemDesc(fresh);
    EXPECT_FALSE(fresh->IsEnumerated());
    EXPECT_STREQ("EnD3D10Renderer ERROR: Error loading DXGI library.Library loaded but CreateDXGIFactory procedure not "
                 "found; releasing library.\n",
                 EnD3D10Error::GetLastErrorText());
}

TEST_F(EnD3D10Test, FormatTablesNameCountAndMapFormats)
{
    EXPECT_STREQ("R8G8B8A8_UNORM", EnD3D10SystemDesc::GetFormatName(28, false));
    EXPECT_STREQ("DXGI_FORMAT_R8G8B8A8_UNORM", EnD3D10SystemDesc::GetFormatName(28, true));
    EXPECT_STREQ("DXGI_FORMAT_R32G32B32A32_TYPELESS", EnD3D10SystemDesc::GetFormatName(1, true));
    EXPECT_STREQ("B8G8R8A8_UNORM", EnD3D10SystemDesc::GetFormatName(87, false));
    EXPECT_STREQ("Unknown format", EnD3D10SystemDesc::GetFormatName(88, false));
    EXPECT_STREQ("Unknown format", EnD3D10SystemDesc::GetFormatName(0, true));
    struct Bits
    {
        u32 m_uFormat;
        i32 m_iBits;
    } bits[] = {{2, 128}, {6, 96}, {10, 64}, {28, 32}, {45, 32}, {55, 16}, {61, 8}, {66, 1},
                {71, 0},  {84, 0}, {87, 32}, {88, 32}, {0, -1},  {89, -1}};
    for (const Bits& b : bits)
        EXPECT_EQ(b.m_iBits, EnD3D10SystemDesc::GetBitsPerPixel(b.m_uFormat)) << b.m_uFormat;
    using E = EnDataStreamElement;
    struct Element
    {
        u32 m_uElement;
        u32 m_uDxgi;
    } elements[] = {{E::F_FLOAT32_3, 6},
                    {E::F_FLOAT32_2, 16},
                    {E::F_FLOAT32_4, 2},
                    {E::F_NORMUINT8_4, 28},
                    {E::F_FLOAT16_4, 10},
                    {E::F_UINT16_1, 57},
                    {E::F_UINT32_1, 42},
                    {E::F_UINT_10_10_10_2, 25},
                    {E::GetFormat(E::T_INT8, 2, true), 51},
                    {E::GetFormat(E::T_INT16, 4, false), 14},
                    {E::GetFormat(E::T_UINT8, 3, false), 0}, // three bytes have no DXGI format
                    {E::F_NORMUINT8_4_BGRA, 0},
                    {E::F_UNKNOWN, 0}};
    for (const Element& e : elements)
        EXPECT_EQ(e.m_uDxgi, EnD3D10SystemDesc::GetDXGIFormatForElement(e.m_uElement)) << std::hex << e.m_uElement;
    EXPECT_FALSE(EnD3D10SystemDesc::IsNotB8G8R8X8(88));

    // The pixel-format constants: each names its DXGI format as its hint.
    using F = EnPixelFormat;
    EXPECT_EQ(nullptr, EnD3D10SystemDesc::GetPixelFormat(0));
    EXPECT_EQ(nullptr, EnD3D10SystemDesc::GetPixelFormat(89));
    for (u32 format = 1; format <= 88; ++format)
    {
        const F* constant = EnD3D10SystemDesc::GetPixelFormat(format);
        ASSERT_NE(nullptr, constant) << format;
        EXPECT_EQ(i32(format), constant->m_iRendererHint) << format;
        EXPECT_EQ(format, EnD3D10SystemDesc::GetDXGIFormat(*constant)) << format;
        if (EnD3D10SystemDesc::GetBitsPerPixel(format) > 0 && format != 67 && format != 68 && format != 69) {
            EXPECT_EQ(EnD3D10SystemDesc::GetBitsPerPixel(format), i32(constant->m_uBitsPerPixel)) << format;
        }
    }
    // D24S8 is the depth kind's 32-bit format of 24 depth bits and 8 stencil bits.
    const F::Channel d24s8[F::MAX_CHANNELS] = {{F::COMP_DEPTH, F::REP_NORM_INT, 24, 0}, {F::COMP_STENCIL, F::REP_INT, 8, 0}};
    F depth;
    depth.Define(1, 32, 0, F::FORMAT_DEPTH_STENCIL, 0, F::NO_HINT, 0, d24s8);
    EXPECT_TRUE(depth == *EnD3D10SystemDesc::GetPixelFormat(45));
    EXPECT_EQ(45u, EnD3D10SystemDesc::GetDXGIFormat(depth));
    // The sRGB forms differ from their linear ones in the sRGB flag only.
    const u32 allButSrgb = F::TEST_LAYOUT | F::TEST_EXTRA | F::TEST_FLAG0 | F::TEST_TILING | F::TEST_FORMAT;
    for (u32 linear : {28u, 71u, 74u, 77u})
    {
        const F& a = *EnD3D10SystemDesc::GetPixelFormat(linear);
        const F& s = *EnD3D10SystemDesc::GetPixelFormat(linear + 1);
        EXPECT_TRUE(a.Matches(s, allButSrgb & ~F::TEST_EXTRA)) << linear;
        EXPECT_FALSE(a.Matches(s, F::TEST_EXTRA)) << linear;
        EXPECT_EQ(0u, a.m_uExtra);
        EXPECT_NE(0u, s.m_uExtra);
    }
    // Without a hint the format is derived from the layout.
    struct Derived
    {
        const char* m_pName;
        u32 m_uKind, m_uBits, m_uSrgb;
        F::Channel m_akChannels[F::MAX_CHANNELS];
        u32 m_uDxgi;
    } derived[] = {
        {"RGBA8", F::FORMAT_RGBA, 32, 0, {{F::COMP_RED, F::REP_NORM_INT, 8, 0}, {F::COMP_GREEN, F::REP_NORM_INT, 8, 0},
                                         {F::COMP_BLUE, F::REP_NORM_INT, 8, 0}, {F::COMP_ALPHA, F::REP_NORM_INT, 8, 0}}, 28},
        {"RGBA8 sRGB", F::FORMAT_RGBA, 32, 1, {{F::COMP_RED, F::REP_NORM_INT, 8, 0}, {F::COMP_GREEN, F::REP_NORM_INT, 8, 0},
                                              {F::COMP_BLUE, F::REP_NORM_INT, 8, 0}, {F::COMP_ALPHA, F::REP_NORM_INT, 8, 0}}, 29},
        {"BGRA8", F::FORMAT_RGBA, 32, 0, {{F::COMP_BLUE, F::REP_NORM_INT, 8, 0}, {F::COMP_GREEN, F::REP_NORM_INT, 8, 0},
                                         {F::COMP_RED, F::REP_NORM_INT, 8, 0}, {F::COMP_ALPHA, F::REP_NORM_INT, 8, 0}}, 87},
        {"BGRX8", F::FORMAT_RGB, 32, 0, {{F::COMP_BLUE, F::REP_NORM_INT, 8, 0}, {F::COMP_GREEN, F::REP_NORM_INT, 8, 0},
                                        {F::COMP_RED, F::REP_NORM_INT, 8, 0}, {F::COMP_PADDING, F::REP_UNKNOWN, 8, 0}}, 88},
        {"RGBA16F", F::FORMAT_RGBA, 64, 0, {{F::COMP_RED, F::REP_HALF, 16, 1}, {F::COMP_GREEN, F::REP_HALF, 16, 1},
                                           {F::COMP_BLUE, F::REP_HALF, 16, 1}, {F::COMP_ALPHA, F::REP_HALF, 16, 1}}, 10},
        {"DXT1 sRGB", F::FORMAT_DXT1, 0, 1, {{F::COMP_COMPRESSED, F::REP_COMPRESSED, 0, 0}}, 72},
        {"DXT5", F::FORMAT_DXT5, 0, 0, {{F::COMP_COMPRESSED, F::REP_COMPRESSED, 0, 0}}, 77},
        {"D16", F::FORMAT_DEPTH_STENCIL, 16, 0, {{F::COMP_DEPTH, F::REP_NORM_INT, 16, 0}}, 55},
        {"D32F", F::FORMAT_DEPTH_STENCIL, 32, 0, {{F::COMP_DEPTH, F::REP_FLOAT, 32, 1}}, 40},
        {"24 bits", F::FORMAT_RGB, 24, 0, {{F::COMP_RED, F::REP_NORM_INT, 8, 0}, {F::COMP_GREEN, F::REP_NORM_INT, 8, 0},
                                          {F::COMP_BLUE, F::REP_NORM_INT, 8, 0}}, 0},
    };
    for (const Derived& d : derived)
    {
        F f;
        f.Define(1, u8(d.m_uBits), u8(d.m_uSrgb), d.m_uKind, 0, F::NO_HINT, 0, d.m_akChannels);
        EXPECT_EQ(d.m_uDxgi, EnD3D10SystemDesc::GetDXGIFormat(f)) << d.m_pName;
    }
    EXPECT_TRUE(EnD3D10SystemDesc::IsNotB8G8R8X8(87));
}
} // namespace
