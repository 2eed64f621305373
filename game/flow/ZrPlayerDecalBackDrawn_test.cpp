// The shirt's number on his back, drawn on the OpenGL device offscreen: the kit footballer of KitModels.esf, dressed
// by the game's player script (which bakes the decal movie's number and name and lays the bake on the shirt's
// decal coordinates), seen from behind under an ambient light of 1.0 alone. The number's strokes read the kit's text
// colour, the back between and around them the shirt's own colour (its template's red), and the front and sides
// show no text. The kit editor's footballer, dressed by its own script, shows his number on his back in the code's
// text colour over the shirt's first colour. The pictures are saved under BTV_DX9_SHOT_DIR when set.
#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrAllocator.h"
#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnNode.h"
#include "game/app/ZrAppScreensModule.h"
#include "gui/ZrFlashManager.h"
#include "io/ZrFileSystem.h"
#include "render/ZrKitEditorMaterial.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrKitSceneShot.h"
#include "tests/ZrTestBakeQueue.h"
#include "world/ZrPlayerMeshCollection.h"
#include "world/ZrPlayerOutMeshCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr u32 DECAL_SHOT_WIDTH = 800, DECAL_SHOT_HEIGHT = 600;
const std::string kDecalBuildData = BTV_GAMEDATA_BUILD_DIR;

// The game's mesh scripts, read from the source tree's gamedata.
ZrScriptCacheManager::EReadResult ReadDecalMeshScript(const ZrPath& path, u8** bytes, u32* count)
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

class ZrPlayerDecalBackDrawnTest : public ZrBakeDeviceFixture
{
protected:
    void TearDown() override
    {
        m_kShot.Drop();
        m_kRenderer.Drop();
        m_kEntity = nullptr;
        m_kScene = nullptr;
        ZrKitSceneShot::ReleaseScriptObjects();
        m_kBakes.Reset();
        if (m_bReader) {
            ZrScriptCacheManager::Instance()->FlushCache();
            ZrScriptCacheManager::SetFileReader(m_kSavedReader);
        }
        ZrEsfManager::Destroy();
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrBakeDeviceFixture::TearDown();
    }
    void Copy(const char* file)
    {
        const std::filesystem::path to = Work() / file;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(kDecalBuildData + "/" + file, to, std::filesystem::copy_options::overwrite_existing);
    }
    // The renderer, the decal movie and its fonts, the kit footballer's scene file and textures, and the game's
    // player script.
    bool StartAll()
    {
        if (!Start(true, ZrRendererConfig::RENDERER_TYPE_DX9, DECAL_SHOT_WIDTH, DECAL_SHOT_HEIGHT))
            return false;
        ZrLibraryModule::Start(GetApplicationModule());
        ZrRttiManager::InitModule(RTTI_MODULE_GAME);
        ZrTestWriteGuiFonts(Work());
        EXPECT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        WriteFile(Work() / "Flash" / "ZrDecals.gfx",
                  ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrDecals.gfx"));
        for (const char* file : {"Character/Player/Common/Models/KitModels.esf", "Character/Player/Kit/KitBase.dds",
                                 "Character/Player/Skin/SkinMedium.dds", "Character/Player/Hair/HairDark.dds"})
            Copy(file);
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrFlashManager::Destroy();
        if (!ZrFlashManager::Create())
            return false;
        ZrEsfManager::Create();
        m_kSavedReader = ZrScriptCacheManager::GetFileReader();
        ZrScriptCacheManager::SetFileReader(ReadDecalMeshScript);
        ZrScriptCacheManager::Instance()->FlushCache();
        m_bReader = true;
        return true;
    }
    // The kit footballer's near parts and skeleton, as the kit scene lists them, in an entity of its own.
    ZrModel* LoadFootballer()
    {
        WriteFile(Work() / "DecalPlayer.xml", R"(<stream>
  <object class="ZrEntity" name="DecalPlayer">
    <scene_object class="ZrSkinnedModel">
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf" root="KitPlayerNear"
              lods="1" shadow_lods="1"/>
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf" root="Bip01"/>
    </scene_object>
  </object>
</stream>)");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        if (!stream.Load(ZrPath(u"DecalPlayer.xml"), false))
            return nullptr;
        m_kScene = ZrRefPtr<ZrScene>(stream.GetScene());
        m_kEntity = ZrKitSceneShot::FindInScene<ZrEntity>(m_kScene.Get(), "ZrEntity");
        return m_kEntity ? ZrRttiKindCast<ZrModel>(m_kEntity->GetSceneObject()) : nullptr;
    }

    EnOffscreenRenderer m_kRenderer;
    ZrKitSceneShot m_kShot{m_kRenderer};
    ZrTestBakeQueue m_kBakes;
    ZrRefPtr<ZrScene> m_kScene;
    ZrRefPtr<ZrEntity> m_kEntity;
    ZrScriptCacheManager::FileReader m_kSavedReader = nullptr;
    bool m_bReader = false;
};

// The runs of neighbouring columns from left to right along the row whose pixels are near the colour, each as its
// first and last column.
template <class Near>
std::vector<std::pair<i32, i32>> DecalBackRowRuns(const Near& near, i32 left, i32 right, i32 row,
                                                  const ZrColorAlpha& colour)
{
    std::vector<std::pair<i32, i32>> runs;
    for (i32 x = left; x <= right; ++x)
        if (near(x, row, colour)) {
            if (runs.empty() || runs.back().second + 1 != x)
                runs.emplace_back(x, x);
            else
                runs.back().second = x;
        }
    return runs;
}
} // namespace

TEST_F(ZrPlayerDecalBackDrawnTest, TheBackShowsTheNumbersStrokesInTheKitsTextColourAndTheShirtAroundThem)
{
    if (!StartAll())
        GTEST_SKIP() << "no video for the OpenGL device";
    ZrModel* model = LoadFootballer();
    ASSERT_TRUE(model);
    ZrMesh* shirt = model->GetMeshByName(ZrString8("L0_PlayerShortTShirt"));
    ASSERT_TRUE(shirt);

    // Number 11 in the shirt's text slot's yellow (5-6-5 0xFFE0), the code printing texts.
    ZrHumanMeshCollection::GenerationCode code;
    code.SetValueToBuffer(192, 16, 0xFFE0);
    code.SetValueToBuffer(ZrPlayerMeshCollection::GenerationCode::FLAGS_BYTE * 8, 8,
                          ZrPlayerMeshCollection::GenerationCode::FLAG_TEXTS_LOGOS);
    ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor(new ZrPlayerMeshCollection::Descriptor);
    descriptor->SetGenerationCode(code);
    descriptor->SetShirtNumber(11);
    descriptor->SetPlayerName(ZrString16(u"Vardenne"));
    descriptor->TakeDefaultScript(ZrPlayerMeshCollection::DEFAULT_SCRIPT, ZrPlayerMeshCollection::DEFAULT_FUNCTION);
    ZrRefPtr<ZrPlayerMeshCollection> collection(new ZrPlayerMeshCollection);
    ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
    ZrRefPtr<ZrScene> context(new ZrScene(m_kBakes.Context()));
    ASSERT_TRUE(collection->LoadInto(model, context.Get())) << context->GetErrorText().CStr();
    m_kBakes.RunBakes();
    ASSERT_TRUE(shirt->GetMaterial());
    ASSERT_TRUE(shirt->GetMaterial()->GetTexture(ZrMaterial::DECAL0_MAP)) << "the script printed the decal";
    u32 uvSet = 0;
    ASSERT_TRUE(shirt->GetMaterial()->GetTextureUvSet(ZrMaterial::DECAL0_MAP, uvSet));
    EXPECT_EQ(uvSet, 1u) << "the decal lies on the shirt's decal coordinates";

    // The bake's pixels reach the device, as every frame of the game sends them first.
    ZrTextureManager::Instance()->FinishBackgroundLoads();
    ZrTextureManager::Instance()->UpdateRendererData();
    ZrRendererManager* manager = ZrRendererManager::Get();
    ASSERT_TRUE(manager);
    m_kRenderer.Adopt(EnDynamicCast<EnDX9Renderer>(manager->GetRenderer()), DECAL_SHOT_WIDTH, DECAL_SHOT_HEIGHT);
    ASSERT_TRUE(m_kRenderer.Get());
    // The camera stands behind him: his parts face -y.
    ASSERT_TRUE(m_kShot.Frame(model, "L0_PlayerShortTShirt", nullptr, EnPoint3(0.0f, 1.0f, 0.0f)));
    const ZrColorAlpha clear(0.0f, 0.3f, 0.6f, 1.0f);
    EnPointer<EnPixelData> shot(m_kShot.Shoot("player_decal_back", EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
    ASSERT_TRUE(shot);
    const ZrColorAlpha text(1.0f, 1.0f, 0.0f, 1.0f), red(1.0f, 0.0f, 0.0f, 1.0f);
    const auto near = [&](i32 x, i32 y, const ZrColorAlpha& want) {
        return ZrKitSceneShot::Near(m_kRenderer, shot, u32(x), u32(y), want);
    };
    const auto project = [&](f32 side, f32 height, i32& x, i32& y) {
        // A point on the shirt's back plane in the model's frame (he faces -y there): side across him (+ his
        // left), height above the ground.
        f32 fx = 0.0f, fy = 0.0f;
        const bool onScreen = m_kShot.ProjectModelPoint(EnPoint3(side, 0.17f, height), fx, fy);
        x = i32(fx), y = i32(fy);
        return onScreen && x >= 0 && y >= 0 && x < i32(DECAL_SHOT_WIDTH) && y < i32(DECAL_SHOT_HEIGHT);
    };

    // The number's middle row (the decal's rows 70 to 220 of 256 over 1.57 m to 1.07 m): two yellow strokes, each
    // several pixels wide, with the red shirt between them and on both sides.
    i32 left = 0, right = 0, row = 0, ignored = 0;
    const f32 middle = 1.57f - 0.5f * (70.0f + 220.0f) / 2.0f / 256.0f;
    ASSERT_TRUE(project(0.16f, middle, left, row));
    ASSERT_TRUE(project(-0.16f, middle, right, ignored));
    ASSERT_LT(left, right) << "his left is on the camera's left seen from behind";
    const std::vector<std::pair<i32, i32>> strokes = DecalBackRowRuns(near, left, right, row, text);
    ASSERT_EQ(strokes.size(), 2u) << "the two ones of 11 across row " << row;
    for (const auto& stroke : strokes)
        EXPECT_GE(stroke.second - stroke.first, 4) << "a stroke " << stroke.first << " to " << stroke.second;
    EXPECT_TRUE(near((strokes[0].second + strokes[1].first) / 2, row, red)) << "between the strokes";
    EXPECT_TRUE(near(strokes[0].first - 6, row, red)) << "left of the number";
    EXPECT_TRUE(near(strokes[1].second + 6, row, red)) << "right of the number";
    // Below the number, the back is the shirt alone.
    i32 x = 0, y = 0;
    ASSERT_TRUE(project(0.0f, 1.03f, x, y));
    EXPECT_TRUE(near(x, y, red)) << "below the number";
    // The name prints above the number in the text colour.
    i32 named = 0;
    i32 top = 0, bottom = 0;
    ASSERT_TRUE(project(0.0f, 1.57f - 0.5f * 20.0f / 256.0f, x, top));
    ASSERT_TRUE(project(0.0f, 1.57f - 0.5f * 60.0f / 256.0f, x, bottom));
    for (i32 yy = top; yy <= bottom; ++yy)
        for (i32 xx = left; xx <= right; ++xx)
            named += near(xx, yy, text) ? 1 : 0;
    EXPECT_GT(named, 100) << "the name's pixels";

    // Seen from the front no text shows: the number lies on his back alone.
    m_kShot.Drop();
    ASSERT_TRUE(m_kShot.Frame(model));
    EnPointer<EnPixelData> front(m_kShot.Shoot("player_decal_front", EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
    ASSERT_TRUE(front);
    u32 yellow = 0, shirtPixels = 0;
    for (u32 yy = 0; yy < DECAL_SHOT_HEIGHT; yy += 2)
        for (u32 xx = 0; xx < DECAL_SHOT_WIDTH; xx += 2) {
            yellow += ZrKitSceneShot::Near(m_kRenderer, front, xx, yy, text) ? 1 : 0;
            shirtPixels += ZrKitSceneShot::Near(m_kRenderer, front, xx, yy, red) ? 1 : 0;
        }
    EXPECT_EQ(yellow, 0u) << "no text on his front";
    EXPECT_GT(shirtPixels, 1000u) << "his front is drawn";
}

// Off the pitch the outfit collection dresses the same footballer from his dressing word over every outfit set of
// the kit models: seen from the front, his torso shows the set's jacket (the rain jacket over it outdoors in the
// cold) and his waist and legs the set's trousers, each in its description's colour under the ambient light of 1.0,
// and no kit shows through there.
TEST_F(ZrPlayerDecalBackDrawnTest, OffThePitchHeWearsTheSetHisDressingWordNames)
{
    if (!StartAll())
        GTEST_SKIP() << "no video for the OpenGL device";
    const struct
    {
        u16 m_uWord;
        const char* m_szSet;
        ZrColorAlpha m_kTorso;
        ZrColorAlpha m_kLegs;
        const char* m_szShot;
    } cases[] = {
        // Outdoor (bit 10), cold, sharp, variant 6: the third sharp set (black) and the yellow rain jacket.
        {0x0406, "L0_Outfit0_2", ZrColorAlpha(0.90f, 0.78f, 0.12f, 1.0f), ZrColorAlpha(0.08f, 0.08f, 0.09f, 1.0f),
         "player_outfit_jacket"},
        // Outdoor and warm, fashionable, variant 1: the olive set alone.
        {0x1C01, "L0_Outfit1_1", ZrColorAlpha(0.42f, 0.45f, 0.25f, 1.0f), ZrColorAlpha(0.42f, 0.45f, 0.25f, 1.0f),
         "player_outfit_olive"},
    };
    for (const auto& c : cases) {
        WriteFile(Work() / "OutfitPlayer.xml", R"(<stream>
  <object class="ZrEntity" name="OutfitPlayer">
    <scene_object class="ZrSkinnedModel">
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf"
              root="KitPlayerOutfitsNear" lods="1" shadow_lods="1"/>
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf" root="KitPlayerNear"
              lods="1" shadow_lods="1"/>
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf" root="Bip01"/>
    </scene_object>
  </object>
</stream>)");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ASSERT_TRUE(stream.Load(ZrPath(u"OutfitPlayer.xml"), false));
        m_kScene = ZrRefPtr<ZrScene>(stream.GetScene());
        m_kEntity = ZrKitSceneShot::FindInScene<ZrEntity>(m_kScene.Get(), "ZrEntity");
        ZrModel* model = m_kEntity ? ZrRttiKindCast<ZrModel>(m_kEntity->GetSceneObject()) : nullptr;
        ASSERT_TRUE(model);

        ZrRefPtr<ZrPlayerOutMeshCollection::Descriptor> descriptor(new ZrPlayerOutMeshCollection::Descriptor);
        descriptor->TakeDefaultScript(ZrPlayerOutMeshCollection::DEFAULT_SCRIPT,
                                      ZrPlayerOutMeshCollection::DEFAULT_FUNCTION);
        descriptor->m_kGenerationCode.m_auData[0] = u8(c.m_uWord >> 8);
        descriptor->m_kGenerationCode.m_auData[1] = u8(c.m_uWord);
        descriptor->m_uGiven |= ZrHumanMeshCollection::Descriptor::GIVEN_GENERATION_CODE;
        ZrRefPtr<ZrPlayerOutMeshCollection> collection(new ZrPlayerOutMeshCollection);
        ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
        ZrErrorContext context;
        ASSERT_TRUE(collection->LoadInto(model, &context)) << context.GetErrorText().CStr();
        ASSERT_TRUE(model->GetMeshByName(ZrString8(c.m_szSet))) << c.m_szSet;

        ZrRendererManager* manager = ZrRendererManager::Get();
        ASSERT_TRUE(manager);
        m_kRenderer.Adopt(EnDynamicCast<EnDX9Renderer>(manager->GetRenderer()), DECAL_SHOT_WIDTH, DECAL_SHOT_HEIGHT);
        ASSERT_TRUE(m_kRenderer.Get());
        // Framed on the set, which reaches from his shoulders to his ankles; he faces -y.
        ASSERT_TRUE(m_kShot.Frame(model, c.m_szSet));
        const ZrColorAlpha clear(0.0f, 0.3f, 0.6f, 1.0f);
        EnPointer<EnPixelData> shot(m_kShot.Shoot(c.m_szShot, EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
        ASSERT_TRUE(shot);
        const auto at = [&](f32 side, f32 depth, f32 height, const ZrColorAlpha& want, const char* what) {
            f32 fx = 0.0f, fy = 0.0f;
            ASSERT_TRUE(m_kShot.ProjectModelPoint(EnPoint3(side, depth, height), fx, fy)) << what;
            ASSERT_TRUE(fx >= 0 && fy >= 0 && fx < DECAL_SHOT_WIDTH && fy < DECAL_SHOT_HEIGHT) << what;
            EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, u32(fx), u32(fy), want))
                << c.m_szShot << ": " << what << " at " << fx << ", " << fy;
        };
        // The front of his chest and belly, the waistband over his shorts' waist and both thighs' fronts.
        at(0.0f, -0.19f, 1.18f, c.m_kTorso, "his chest");
        at(0.0f, -0.19f, 1.06f, c.m_kTorso, "his belly");
        at(0.0f, -0.125f, 0.92f, c.m_kLegs, "his waist");
        at(0.1f, -0.095f, 0.7f, c.m_kLegs, "his left thigh");
        at(-0.1f, -0.095f, 0.7f, c.m_kLegs, "his right thigh");
        m_kShot.Drop();
        m_kEntity = nullptr;
        m_kScene = nullptr;
    }
}

// The player collection over the kit models' variants keeps the gloves and boots his code names: seen from the
// front, both hands wear that pair's colour and both feet those boots' colour under the ambient light of 1.0, and
// the other variants are gone.
TEST_F(ZrPlayerDecalBackDrawnTest, AGoalkeepersHandsAndFeetWearTheGlovesAndBootsHisCodeNames)
{
    if (!StartAll())
        GTEST_SKIP() << "no video for the OpenGL device";
    WriteFile(Work() / "GlovedPlayer.xml", R"(<stream>
  <object class="ZrEntity" name="GlovedPlayer">
    <scene_object class="ZrSkinnedModel">
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf"
              root="KitPlayerVariantsNear" lods="1" shadow_lods="1"/>
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf" root="KitPlayerNear"
              lods="1" shadow_lods="1"/>
      <meshes loader="ZrEsfMeshCollection" esf="Character\Player\Common\Models\KitModels.esf" root="Bip01"/>
    </scene_object>
  </object>
</stream>)");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ASSERT_TRUE(stream.Load(ZrPath(u"GlovedPlayer.xml"), false));
    m_kScene = ZrRefPtr<ZrScene>(stream.GetScene());
    m_kEntity = ZrKitSceneShot::FindInScene<ZrEntity>(m_kScene.Get(), "ZrEntity");
    ZrModel* model = m_kEntity ? ZrRttiKindCast<ZrModel>(m_kEntity->GetSceneObject()) : nullptr;
    ASSERT_TRUE(model);

    // The second pair (orange), no texts printed.
    ZrHumanMeshCollection::GenerationCode code;
    code.m_auData[ZrPlayerMeshCollection::GenerationCode::SHOES_GLOVES_BYTE] = 2;
    ZrRefPtr<ZrPlayerMeshCollection::Descriptor> descriptor(new ZrPlayerMeshCollection::Descriptor);
    descriptor->SetGenerationCode(code);
    descriptor->TakeDefaultScript(ZrPlayerMeshCollection::DEFAULT_SCRIPT, ZrPlayerMeshCollection::DEFAULT_FUNCTION);
    ZrRefPtr<ZrPlayerMeshCollection> collection(new ZrPlayerMeshCollection);
    ASSERT_TRUE(collection->StreamInit(descriptor.Get(), nullptr));
    ZrRefPtr<ZrScene> context(new ZrScene(m_kBakes.Context()));
    ASSERT_TRUE(collection->LoadInto(model, context.Get())) << context->GetErrorText().CStr();
    for (const char* gone : {"L0_Gloves1", "L0_Gloves3", "L0_Gloves4", "L0_Boots2", "L0_Boots3", "L0_Boots4"})
        EXPECT_EQ(model->GetMeshByName(ZrString8(gone)), nullptr) << gone;
    ASSERT_TRUE(model->GetMeshByName(ZrString8("L0_Gloves2")));
    ASSERT_TRUE(model->GetMeshByName(ZrString8("L0_Boots1"))) << "shoes 0 wear the first boots";

    ZrRendererManager* manager = ZrRendererManager::Get();
    ASSERT_TRUE(manager);
    m_kRenderer.Adopt(EnDynamicCast<EnDX9Renderer>(manager->GetRenderer()), DECAL_SHOT_WIDTH, DECAL_SHOT_HEIGHT);
    ASSERT_TRUE(m_kRenderer.Get());
    // Framed on his skin (arms, legs and neck), so his hands are in view; he faces -y.
    ASSERT_TRUE(m_kShot.Frame(model, "L0_PlayerSkin"));
    const ZrColorAlpha clear(0.0f, 0.3f, 0.6f, 1.0f);
    EnPointer<EnPixelData> shot(m_kShot.Shoot("player_gloves", EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
    ASSERT_TRUE(shot);
    const ZrColorAlpha orange(0.95f, 0.5f, 0.1f, 1.0f);
    for (const f32 side : {0.23f, -0.23f}) {
        f32 fx = 0.0f, fy = 0.0f;
        ASSERT_TRUE(m_kShot.ProjectModelPoint(EnPoint3(side, -0.03f, 0.72f), fx, fy));
        ASSERT_TRUE(fx >= 0 && fy >= 0 && fx < DECAL_SHOT_WIDTH && fy < DECAL_SHOT_HEIGHT) << side;
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, shot, u32(fx), u32(fy), orange)) << "the hand at " << side;
    }
    // His feet, framed on his shoes: the first boots' black over the shoes' grey.
    m_kShot.Drop();
    ASSERT_TRUE(m_kShot.Frame(model, "L0_PlayerShoes"));
    EnPointer<EnPixelData> feet(m_kShot.Shoot("player_boots", EnColor(clear.m_fR, clear.m_fG, clear.m_fB)));
    ASSERT_TRUE(feet);
    for (const f32 side : {0.1f, -0.1f}) {
        f32 fx = 0.0f, fy = 0.0f;
        // The boot's toe face, in front of the shoe's.
        ASSERT_TRUE(m_kShot.ProjectModelPoint(EnPoint3(side, -0.178f, 0.05f), fx, fy));
        ASSERT_TRUE(fx >= 0 && fy >= 0 && fx < DECAL_SHOT_WIDTH && fy < DECAL_SHOT_HEIGHT) << side;
        EXPECT_TRUE(ZrKitSceneShot::Near(m_kRenderer, feet, u32(fx), u32(fy), ZrColorAlpha(0.05f, 0.05f, 0.05f, 1.0f)))
            << "the boot at " << side;
    }
}

namespace
{
using DecalKitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
using DecalKitDeferred = ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData;

// The main menu's kit scene on the game's data, its footballer dressed by the kit editor's script with the baker
// running on the same device.
class ZrKitEditorTextDrawnTest : public ZrBakeDeviceFixture
{
protected:
    void TearDown() override
    {
        m_kShot.Drop();
        m_kRenderer.Drop();
        if (m_kPlayer && m_kPlayer->GetKitEditorComponent() && m_kPlayer->GetKitEditorComponent()->GetOwner())
            m_kPlayer->DetachComponent(m_kPlayer->GetKitEditorComponent());
        m_kPlayer = nullptr;
        m_kScene = nullptr;
        ZrKitSceneShot::ReleaseScriptObjects();
        ZrEnKitEditorMaterial::Release();
        ZrEsfManager::Destroy();
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrBakeDeviceFixture::TearDown();
    }
    bool StartAll()
    {
        if (!Start(true, ZrRendererConfig::RENDERER_TYPE_DX9, DECAL_SHOT_WIDTH, DECAL_SHOT_HEIGHT))
            return false;
        ZrLibraryModule::Start(GetApplicationModule());
        ZrRttiManager::InitModule(RTTI_MODULE_GAME);
        std::filesystem::current_path(BTV_GAMEDATA_BUILD_DIR);
        ZrFileSystem::ShutdownDrives();
        if (!ZrFileSystem::InitDrives())
            return false;
        EXPECT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrFlashManager::Destroy();
        if (!ZrFlashManager::Create())
            return false;
        ZrEsfManager::Create();
        ZrEnKitEditorMaterial::Release();
        return ZrEnKitEditorMaterial::Create();
    }
    // The renderer's jobs and the component's updates until every kit group is complete.
    bool DressCompletely()
    {
        ZrKitEditorPlayerEntityComponent* kit = m_kPlayer->GetKitEditorComponent();
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        bool complete = false;
        for (u32 round = 0; round < 20000 && !complete; ++round) {
            if (!scheduler->RunTasks(render, 1))
                ZrSleep(1);
            ZrUpdateContext context;
            kit->Update(context);
            complete = true;
            for (u32 group = 0; group < DecalKitDeferred::GROUP_COUNT; ++group)
                complete = complete && kit->GetDeferredData().GetReadyMask(group) == DecalKitDeferred::COMPLETE;
            complete = complete && kit->GetVisibilityState() == ZrKitEditorPlayerEntityComponent::VISIBILITY_SHOWN;
        }
        scheduler->DestroyJobSlot(render);
        return complete;
    }

    EnOffscreenRenderer m_kRenderer;
    ZrKitSceneShot m_kShot{m_kRenderer};
    ZrRefPtr<ZrScene> m_kScene;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
};
} // namespace

// The kit editor prints the shirt's number on his back: its script bakes the decal movie's text in the red key onto
// the shirt's text map, which lies on the decal coordinates, and the kit material gives it the code's text colour
// (slot 8) over the shirt's first colour.
TEST_F(ZrKitEditorTextDrawnTest, TheKitEditorsFootballerShowsHisNumberOnHisBackInTheTextColour)
{
    if (!StartAll())
        GTEST_SKIP() << "no video for the OpenGL device";
    m_kScene = ZrKitSceneShot::LoadKitScene();
    m_kPlayer = ZrKitSceneShot::FindInScene<ZrKitEditorPlayerEntity>(m_kScene.Get(), "ZrKitEditorPlayerEntity");
    ASSERT_TRUE(m_kPlayer && m_kPlayer->AttachToLevel());
    ZrKitEditorPlayerEntityComponent* kit = m_kPlayer->GetKitEditorComponent();
    ASSERT_TRUE(kit);
    ZrModel* model = ZrRttiKindCast<ZrModel>(m_kPlayer->GetSceneObject());
    ASSERT_TRUE(model);
    kit->RequestShow(true);
    const ZrColorAlpha blue(0.0f, 0.0f, 1.0f, 1.0f), yellow(1.0f, 1.0f, 0.0f, 1.0f);
    DecalKitCode code;
    code.SetShirtColor(0, blue);
    code.SetShirtTextColor(yellow);
    kit->SetPlayerName(ZrString8("Vardenne"));
    kit->SetShirtNumber(11);
    kit->SetGenerationCode(code);
    ASSERT_TRUE(DressCompletely());

    ZrTextureManager::Instance()->FinishBackgroundLoads();
    ZrTextureManager::Instance()->UpdateRendererData();
    m_kRenderer.Adopt(EnDynamicCast<EnDX9Renderer>(ZrRendererManager::Get()->GetRenderer()), DECAL_SHOT_WIDTH,
                      DECAL_SHOT_HEIGHT);
    ASSERT_TRUE(m_kRenderer.Get());
    ASSERT_TRUE(m_kShot.Frame(model, "L0_PlayerShortTShirt", nullptr, EnPoint3(0.0f, 1.0f, 0.0f)));
    EnPointer<EnPixelData> shot(m_kShot.Shoot("kit_editor_decal_back"));
    ASSERT_TRUE(shot);
    const auto near = [&](i32 x, i32 y, const ZrColorAlpha& want) {
        return ZrKitSceneShot::Near(m_kRenderer, shot, u32(x), u32(y), want);
    };
    f32 fx = 0.0f, fy = 0.0f, gx = 0.0f, gy = 0.0f;
    const f32 middle = 1.57f - 0.5f * (70.0f + 220.0f) / 2.0f / 256.0f;
    ASSERT_TRUE(m_kShot.ProjectModelPoint(EnPoint3(0.16f, 0.17f, middle), fx, fy));
    ASSERT_TRUE(m_kShot.ProjectModelPoint(EnPoint3(-0.16f, 0.17f, middle), gx, gy));
    const i32 left = i32(std::min(fx, gx)), right = i32(std::max(fx, gx)), row = i32(fy);
    ASSERT_GE(left, 0);
    ASSERT_LT(right, i32(DECAL_SHOT_WIDTH));
    const std::vector<std::pair<i32, i32>> strokes = DecalBackRowRuns(near, left, right, row, yellow);
    ASSERT_EQ(strokes.size(), 2u) << "the two ones of 11 across row " << row;
    for (const auto& stroke : strokes)
        EXPECT_GE(stroke.second - stroke.first, 4);
    EXPECT_TRUE(near((strokes[0].second + strokes[1].first) / 2, row, blue)) << "the shirt between the strokes";
    EXPECT_TRUE(near(strokes[0].first - 6, row, blue)) << "left of the number";
    EXPECT_TRUE(near(strokes[1].second + 6, row, blue)) << "right of the number";
}
