// ZrPlayerMeshCollection::FlashDecalLayer drawn: the game's decal movie baked on the OpenGL device over a shirt
// colour. The number's strokes read the top text colour, the gaps between them and everything outside the texts the
// shirt colour; a number of 1000 or more prints nothing. The picture is saved under BTV_DX9_SHOT_DIR when set.
#include "world/ZrPlayerMeshCollection.h"

#include "app/ZrErrorContext.h"
#include "core/ZrAllocator.h"
#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnPixelFormat.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiModule.h"
#include "render/ZrBakingSequence.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestBakeQueue.h"
#include "tests/ZrTestPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Layer = ZrPlayerMeshCollection::FlashDecalLayer;
constexpr u32 SIZE = 256;
const u8 SHIRT[3] = {0, 0, 255};
const u8 TEXT[3] = {255, 255, 0};
// The number's box in the movie: rows 70 to 220.
constexpr u32 NUMBER_TOP = 70, NUMBER_BOTTOM = 220;

class PlayerDecalLayerDrawnTest : public ZrBakeDeviceFixture
{
protected:
    void TearDown() override
    {
        m_kBakes.Reset();
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrBakeDeviceFixture::TearDown();
    }
    bool StartMovies()
    {
        if (!Start(true))
            return false;
        ZrLibraryModule::Start(ZrGuiModule::Get());
        // The decal layer's classes are the game module's.
        ZrRttiManager::InitModule(RTTI_MODULE_GAME);
        ZrTestWriteGuiFonts(Work());
        EXPECT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        WriteFile(Work() / "Flash" / "ZrDecals.gfx",
                  ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrDecals.gfx"));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrFlashManager::Destroy();
        return ZrFlashManager::Create();
    }
    // The shirt's texture: the shirt colour, the decal layer over it; RGBA texels, top row first.
    std::vector<u8> Bake(u32 number, const char16_t* name, const char* shot)
    {
        ZrRefPtr<Layer::Descriptor> descriptor(new Layer::Descriptor);
        descriptor->SetSwfPath(ZrPath(u"Flash\\ZrDecals.swf"));
        descriptor->SetShirtNumber(number);
        descriptor->SetPlayerName(ZrString16(name));
        const ZrColorAlpha text(TEXT[0] / 255.0f, TEXT[1] / 255.0f, TEXT[2] / 255.0f, 1.0f);
        descriptor->SetColorsTop(text, ZrColorAlpha(0.0f, 0.0f, 0.0f, 1.0f));
        descriptor->SetColorsBottom(ZrColorAlpha(1.0f, 0.0f, 0.0f, 1.0f), ZrColorAlpha(0.0f, 0.0f, 0.0f, 1.0f));
        ZrRefPtr<Layer> layer(new Layer);
        layer->SetDescriptor(descriptor.Get());

        ZrRefPtr<ZrBakingSequence> sequence(new ZrBakingSequence());
        sequence->SetSize(SIZE, SIZE);
        sequence->SetFormat(ZrBakingOptions::FORMAT_RGBA);
        sequence->SetBackGroundColor(ZrColorAlpha(SHIRT[0] / 255.0f, SHIRT[1] / 255.0f, SHIRT[2] / 255.0f, 1.0f));
        sequence->PushLayer(0, layer.Get());
        sequence->Bake(m_kBakes.Context(), false);
        m_kBakes.RunBakes();
        return Pixels(sequence->GetTexture(), shot);
    }
    // A baked texture's RGBA texels, top row first; empty when it is not an uncompressed SIZE x SIZE bake.
    static std::vector<u8> Pixels(ZrTexture* texture, const char* shot)
    {
        EXPECT_TRUE(texture);
        if (!texture)
            return {};
        EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(texture->GetEnTexture());
        EXPECT_TRUE(source && source->GetPixelData());
        if (!source || !source->GetPixelData())
            return {};
        // Uncompressed, so the colours are the drawn bytes.
        const EnPixelData* data = source->GetPixelData();
        const bool bgra = data->GetPixelFormat() == EnPixelFormat::BGRA32;
        EXPECT_TRUE(bgra || data->GetPixelFormat() == EnPixelFormat::RGBA32);
        EXPECT_TRUE(data->GetWidth(0) == SIZE && data->GetHeight(0) == SIZE);
        if ((!bgra && data->GetPixelFormat() != EnPixelFormat::RGBA32) || data->GetWidth(0) != SIZE ||
            data->GetHeight(0) != SIZE)
            return {};
        const u8* p = data->GetPixels(0, 0);
        std::vector<u8> rgba(p, p + SIZE * SIZE * 4);
        if (bgra)
            for (size_t i = 0; i < rgba.size(); i += 4)
                std::swap(rgba[i], rgba[i + 2]);
        if (const char* folder = std::getenv("BTV_DX9_SHOT_DIR"))
            ZrTestPng::Write(std::string(folder) + "/" + shot, SIZE, SIZE, rgba);
        return rgba;
    }
    static bool Near(const u8* texel, const u8* colour)
    {
        for (u32 c = 0; c < 3; ++c)
            if (std::abs(i32(texel[c]) - i32(colour[c])) > 4)
                return false;
        return true;
    }

    ZrTestBakeQueue m_kBakes;
};
} // namespace

TEST_F(PlayerDecalLayerDrawnTest, TheShirtShowsItsNumbersStrokesInTheTopTextColourAndTheShirtBetweenThem)
{
    if (!StartMovies())
        GTEST_SKIP() << "no video for the OpenGL device";
    const std::vector<u8> shirt = Bake(11, u"Vardenne", "decal_layer_11.png");
    ASSERT_EQ(shirt.size(), size_t(SIZE) * SIZE * 4);
    const auto at = [&](u32 x, u32 y) { return &shirt[(size_t(y) * SIZE + x) * 4]; };
    // The number's middle row: two strokes of the text colour, each several texels wide, with the shirt between.
    const u32 row = (NUMBER_TOP + NUMBER_BOTTOM) / 2;
    std::vector<std::pair<u32, u32>> strokes; // [first, last] runs of the text colour
    for (u32 x = 0; x < SIZE; ++x)
        if (Near(at(x, row), TEXT)) {
            if (strokes.empty() || strokes.back().second + 1 != x)
                strokes.emplace_back(x, x);
            else
                strokes.back().second = x;
        }
    ASSERT_EQ(strokes.size(), 2u) << "the two ones of 11";
    for (const auto& stroke : strokes) {
        EXPECT_GE(stroke.second - stroke.first, 6u);
        // A stroke's middle texel in the text colour, and the stroke stands in the box's middle half.
        EXPECT_TRUE(Near(at((stroke.first + stroke.second) / 2, row), TEXT));
        EXPECT_GT(stroke.first, SIZE / 4);
        EXPECT_LT(stroke.second, SIZE * 3 / 4);
    }
    const u32 between = (strokes[0].second + strokes[1].first) / 2;
    EXPECT_TRUE(Near(at(between, row), SHIRT)) << "between the strokes";
    // Above the name, below the number and at the row's ends: the shirt.
    for (u32 x = 0; x < SIZE; x += 5) {
        EXPECT_TRUE(Near(at(x, 5), SHIRT)) << x;
        EXPECT_TRUE(Near(at(x, SIZE - 10), SHIRT)) << x;
    }
    EXPECT_TRUE(Near(at(4, row), SHIRT));
    EXPECT_TRUE(Near(at(SIZE - 5, row), SHIRT));
    // The name prints in the text colour too, on rows 20 to 60.
    u32 named = 0;
    for (u32 y = 20; y < 60; ++y)
        for (u32 x = 0; x < SIZE; ++x)
            named += Near(at(x, y), TEXT);
    EXPECT_GT(named, 100u);

    // From 1000 on the number prints nothing: its box is the shirt alone.
    const std::vector<u8> bare = Bake(1000, u"", "decal_layer_1000.png");
    ASSERT_EQ(bare.size(), shirt.size());
    u32 wrong = 0;
    for (u32 y = 0; y < SIZE; ++y)
        for (u32 x = 0; x < SIZE; ++x)
            wrong += !Near(&bare[(size_t(y) * SIZE + x) * 4], SHIRT);
    EXPECT_EQ(wrong, 0u);
}

namespace
{
// The game's mesh scripts, read from the source tree's gamedata.
ZrScriptCacheManager::EReadResult ReadGameMeshScript(const ZrPath& path, u8** bytes, u32* count)
{
    const ZrString8 name = ZrToUtf8(path.GetFileName().ToString16());
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Meshes/") + name.CStr(), std::ios::binary);
    if (!file)
        return ZrScriptCacheManager::READ_NOT_OPENED;
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    *count = static_cast<u32>(all.size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, all.data(), *count);
    return ZrScriptCacheManager::READ_OK;
}
} // namespace

// The game's player script prints the shirt's number: the decal layer, told the code's shirt text colour, is baked
// over a clear ground and handed to the kept shirt as its first decal map; the strokes of "11" are the text colour,
// opaque, and the texel between them is clear, so the shirt shows there. The map reads the shirt's second set of
// texture coordinates, which the kit's shirts lay over the back.
TEST_F(PlayerDecalLayerDrawnTest, ThePlayerScriptPrintsTheShirtsNumberInTheKitsTextColourOntoItsDecalMap)
{
    if (!StartMovies())
        GTEST_SKIP() << "no video for the OpenGL device";
    ZrScriptCacheManager::FileReader saved = ZrScriptCacheManager::GetFileReader();
    ZrScriptCacheManager::SetFileReader(ReadGameMeshScript);
    ZrScriptCacheManager::Instance()->FlushCache();

    ZrHumanMeshCollection::GenerationCode code;
    // The shirt's text slot (8, bits 192 to 207) yellow in 5-6-5; the code prints texts.
    code.SetValueToBuffer(192, 16, 0xFFE0);
    code.SetValueToBuffer(ZrPlayerMeshCollection::GenerationCode::FLAGS_BYTE * 8, 8,
                          ZrPlayerMeshCollection::GenerationCode::FLAG_TEXTS_LOGOS);
    ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor(new ZrPlayerMeshCollection::Descriptor);
    descriptor->SetGenerationCode(code);
    descriptor->SetShirtNumber(11);
    descriptor->SetPlayerName(ZrString16(u"Vardenne"));
    descriptor->TakeDefaultScript(ZrPlayerMeshCollection::DEFAULT_SCRIPT, ZrPlayerMeshCollection::DEFAULT_FUNCTION);

    ZrRefPtr<ZrModel> model(new ZrModel());
    model->SetSceneGraph(new ZrSceneGraph());
    EnMesh* engine = new EnMesh;
    engine->SetName("L0_PlayerShortTShirt");
    // Two sets of texture coordinates, as the kit's shirts have: the decal takes the second.
    const f32 uvs[2] = {0.0f, 0.0f};
    for (u32 set = 0; set < 2; ++set)
        engine->AddStream(EnFixedString("TEXCOORD"), set, EnDataStreamElement::F_FLOAT32_2, 1,
                          EnDataStream::ACCESS_CPU_READ, EnDataStream::USAGE_VERTEX, uvs);
    ZrRefPtr<ZrMesh> shirt(new ZrMesh(engine, false, false));
    ZrRefPtr<ZrMaterial> material(new ZrMaterial);
    ASSERT_TRUE(shirt->SetMaterial(material.Get()));
    model->AttachMesh(shirt.Get(), nullptr, true);

    ZrRefPtr<ZrPlayerMeshCollection> collection(new ZrPlayerMeshCollection);
    ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
    // The bake runs under the scene's task context, as a model's creation job gives it.
    ZrRefPtr<ZrScene> scene(new ZrScene(m_kBakes.Context()));
    EXPECT_TRUE(collection->LoadInto(model.Get(), scene.Get())) << scene->GetErrorText().CStr();
    m_kBakes.RunBakes();
    ZrScriptCacheManager::Instance()->FlushCache();
    ZrScriptCacheManager::SetFileReader(saved);

    ASSERT_TRUE(shirt->GetMaterial());
    u32 uvSet = 0;
    EXPECT_TRUE(shirt->GetMaterial()->GetTextureUvSet(ZrMaterial::DECAL0_MAP, uvSet));
    EXPECT_EQ(uvSet, 1u) << "the decal lies on the shirt's second set, over his back";
    const std::vector<u8> decal =
        Pixels(shirt->GetMaterial()->GetTexture(ZrMaterial::DECAL0_MAP).Get(), "decal_map_11.png");
    ASSERT_EQ(decal.size(), size_t(SIZE) * SIZE * 4);
    const auto at = [&](u32 x, u32 y) { return &decal[(size_t(y) * SIZE + x) * 4]; };
    const u32 row = (NUMBER_TOP + NUMBER_BOTTOM) / 2;
    std::vector<std::pair<u32, u32>> strokes;
    for (u32 x = 0; x < SIZE; ++x)
        if (Near(at(x, row), TEXT) && at(x, row)[3] >= 251) {
            if (strokes.empty() || strokes.back().second + 1 != x)
                strokes.emplace_back(x, x);
            else
                strokes.back().second = x;
        }
    ASSERT_EQ(strokes.size(), 2u) << "the two ones of 11";
    for (const auto& stroke : strokes)
        EXPECT_GE(stroke.second - stroke.first, 6u);
    const u32 between = (strokes[0].second + strokes[1].first) / 2;
    EXPECT_LE(at(between, row)[3], 4) << "clear between the strokes";
    EXPECT_LE(at(4, 5)[3], 4) << "clear away from the texts";
}
