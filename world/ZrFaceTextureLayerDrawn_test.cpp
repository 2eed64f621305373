// ZrFaceTextureLayer drawn: a generated face texture baked on the OpenGL device through its layer. The mean face is
// two colours, left and right, and one mode adds 10 to red; the baked picture holds each half's synthesised colour
// (through the gamma table, DXT1 twice). The picture is saved under BTV_DX9_SHOT_DIR when set.
#include "world/ZrFaceTextureLayer.h"

#include "app/ZrEsfManager.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnSourceTexture.h"
#include "render/ZrBakingSequence.h"
#include "rtti/ZrTaskContext.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrTestBakeQueue.h"
#include "tests/ZrTestPng.h"
#include "world/ZrFaceModelFiles.h"
#include "world/ZrFacesManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr u32 SIZE = 64;
const u8 LEFT[3] = {200, 100, 50};
const u8 RIGHT[3] = {60, 120, 200};

class FaceTextureLayerDrawnTest : public ZrBakeDeviceFixture
{
protected:
    void TearDown() override
    {
        m_kBakes.Reset();
        ZrFacesManager::Destroy();
        ZrEsfManager::OnRendererDestroyed();
        ZrBakeDeviceFixture::TearDown();
        if (m_bConverterSet)
            EnImageConverter::SetImageConverter(m_spConverterBefore);
        m_spConverterBefore = nullptr;
    }
    ZrTaskContext* Context() { return m_kBakes.Context(); }
    void RunBakes() { m_kBakes.RunBakes(); }
    // The face's inputs: the two-colour mean (a bottom-up TGA), a red mode, and an FG weighing it 1.
    void WriteFace()
    {
        std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(SIZE), 0, char(SIZE), 0, 24, 0};
        for (u32 y = 0; y < SIZE; ++y)
            for (u32 x = 0; x < SIZE; ++x) {
                const u8* c = x < SIZE / 2 ? LEFT : RIGHT;
                tga.append({char(c[2]), char(c[1]), char(c[0])});
            }
        WriteFile(Work() / "Faces" / "Mean.tga", tga);
        ZrRefPtr<ZrFaceTextureModes> modes(new ZrFaceTextureModes());
        modes->m_uWidth = modes->m_uHeight = SIZE;
        ZrFaceTextureModes::Mode red;
        red.m_fScale = 1.0f;
        for (u32 i = 0; i < SIZE * SIZE; ++i)
            red.m_kDeltas.insert(red.m_kDeltas.end(), {10, 0, 0});
        modes->m_kSymmetric.push_back(red);
        const std::vector<u8> egt = modes->Write();
        WriteFile(Work() / "Faces" / "Head.egt", std::string(egt.begin(), egt.end()));
        ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords());
        coords->m_akCoefficients[ZrFaceCoords::TEXTURE_SYMMETRIC] = {1000};
        const std::vector<u8> fg = coords->Write();
        WriteFile(Work() / "Faces" / "Face.fg", std::string(fg.begin(), fg.end()));
    }

    ZrTestBakeQueue m_kBakes;
    EnPointer<EnImageConverter> m_spConverterBefore;
    bool m_bConverterSet = false;
};
} // namespace

TEST_F(FaceTextureLayerDrawnTest, ABakedFaceLayerShowsTheSynthesisedColoursOfBothHalves)
{
    if (!Start(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    if (!EnImageConverter::GetImageConverter()) {
        m_spConverterBefore = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        m_bConverterSet = true;
    }
    ZrEsfManager::Create();
    ASSERT_TRUE(ZrFacesManager::Create());
    ZrFacesManager::Get()->SetOutputFolder(ZrPath(u"Cache\\Faces"));
    WriteFace();

    ZrRefPtr<ZrFaceTextureLoader> loader(new ZrFaceTextureLoader);
    ZrRefPtr<ZrFaceTextureLoader::Descriptor> descriptor(new ZrFaceTextureLoader::Descriptor);
    descriptor->Prop_SetMeanTexturePath(ZrPath(u"Faces\\Mean.tga"));
    descriptor->Prop_SetTextureModesPath(ZrPath(u"Faces\\Head.egt"));
    descriptor->Prop_SetFaceCoordsPath(ZrPath(u"Faces\\Face.fg"));
    loader->SetDescriptor(descriptor.Get());
    ZrRefPtr<ZrFaceTextureLayer> layer(new ZrFaceTextureLayer);
    layer->SetTextureLoader(loader.Get());

    ZrRefPtr<ZrBakingSequence> sequence(new ZrBakingSequence());
    sequence->SetSize(SIZE, SIZE);
    sequence->PushLayer(0, layer.Get());
    // Earlier faces of the process were synthesised too: this bake adds one.
    const u32 synthesisedBefore = ZrFacesManager::Get()->GetSynthesisedTextureCount();
    sequence->Bake(Context(), false);
    RunBakes();
    ZrRefPtr<ZrTexture> texture(sequence->GetTexture());
    ASSERT_TRUE(texture);
    EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(texture->GetEnTexture());
    ASSERT_TRUE(source && source->GetPixelData());
    EnDxtBlockDecoder decoder;
    EnPointer<EnPixelData> decoded(source->GetPixelData()->GetPixelFormat() == EnPixelFormat::RGBA32
                                       ? source->GetPixelData()
                                       : decoder.Decompress(*source->GetPixelData()));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->GetWidth(0), SIZE);
    if (const char* folder = std::getenv("BTV_DX9_SHOT_DIR")) {
        const u8* p = decoded->GetPixels(0, 0);
        ZrTestPng::Write(std::string(folder) + "/face_texture_layer_bake.png", SIZE, SIZE,
                         std::vector<u8>(p, p + SIZE * SIZE * 4));
    }

    u8 g[256];
    ZrFacesManager::BuildGammaTable(g);
    // The red mode adds 10; DXT1 keeps 5 bits of red and blue and 6 of green, here twice.
    const u8 left[3] = {g[LEFT[0] + 10], g[LEFT[1]], g[LEFT[2]]};
    const u8 right[3] = {g[RIGHT[0] + 10], g[RIGHT[1]], g[RIGHT[2]]};
    constexpr i32 TOLERANCE = 9;
    for (u32 y : {8u, 32u, 56u}) {
        const u8* l = decoded->GetPixels(0, 0) + (size_t(y) * SIZE + 12) * 4;
        const u8* r = decoded->GetPixels(0, 0) + (size_t(y) * SIZE + 52) * 4;
        for (u32 c = 0; c < 3; ++c) {
            EXPECT_NEAR(i32(l[c]), i32(left[c]), TOLERANCE) << "left, row " << y << " channel " << c;
            EXPECT_NEAR(i32(r[c]), i32(right[c]), TOLERANCE) << "right, row " << y << " channel " << c;
        }
    }
    EXPECT_EQ(ZrFacesManager::Get()->GetSynthesisedTextureCount(), synthesisedBefore + 1u);
}
