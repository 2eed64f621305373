// ZrKitEditorPlayerEntityComponent tests: the colour slots' conversions, which bits carry the colours, the
// visibility the pages ask, and the component: script runs by changed field, colours, head, dressing, materials, the
// deferred textures, failing and bundled scripts.
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include "core/ZrSettings.h"
#include "engine/main/EnExtraData.h"
#include "render/ZrBakingSequence.h"
#include "render/ZrKitEditorMaterial.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrKitEditorTestScript.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <optional>
#include <fstream>
#include <sstream>

namespace
{
using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;

class KitColorSlotsTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
};

u32 Slot(const Code& code, u32 slot)
{
    return code.GetValueFromBuffer(64 + 16 * slot, 16);
}
} // namespace

TEST_F(KitColorSlotsTest, ColoursAreStoredAs565AndWidenedOnReading)
{
    struct Case
    {
        ZrColorAlpha m_kColor;
        u32 m_uValue;
        i32 m_aiRead[3];
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1}, 0x7BEF, {123, 125, 123}},
        {{1, 1, 1, 0.25f}, 0xFFFF, {255, 255, 255}},
        {{0, 0, 0, 1}, 0x0000, {0, 0, 0}},
        {{1, 0, 0, 1}, 0xF800, {255, 0, 0}},
        {{128 / 255.0f + 0.001f, 0, 0, 1}, 0x8000, {132, 0, 0}}, // red field 16 widens to 132, not 128
        {{1.2f, 0, 0, 1}, 0x3000, {49, 0, 0}},                  // 306: low byte 50, red field 6
    };
    for (const Case& c : cases) {
        Code code;
        code.SetColor(3, c.m_kColor);
        EXPECT_EQ(Slot(code, 3), c.m_uValue) << c.m_uValue;
        EXPECT_EQ(code.m_auData[8 + 6], c.m_uValue >> 8);
        EXPECT_EQ(code.m_auData[9 + 6], c.m_uValue & 0xFF);
        const ZrColorAlpha read = code.GetColor(3);
        i32 r = 0, g = 0, b = 0, a = 0;
        read.ToUint(r, g, b, a);
        EXPECT_EQ(r, c.m_aiRead[0]) << c.m_uValue;
        EXPECT_EQ(g, c.m_aiRead[1]) << c.m_uValue;
        EXPECT_EQ(b, c.m_aiRead[2]) << c.m_uValue;
        EXPECT_EQ(read.m_fA, 1.0f);
    }
    const ZrColorAlpha red = Code::FromColor565(0xF800);
    EXPECT_EQ(red.m_fR, 1.0f);
    EXPECT_EQ(red.m_fG, 0.0f);
    EXPECT_EQ(red.m_fB, 0.0f);
    EXPECT_EQ(red.m_fA, 1.0f);
}

TEST_F(KitColorSlotsTest, ReadingThenStoringKeepsEveryValue)
{
    Code code;
    for (u32 value = 0; value <= 0xFFFF; ++value) {
        code.SetValueToBuffer(64, 16, value);
        code.SetColor(0, code.GetColor(0));
        ASSERT_EQ(Slot(code, 0), value);
    }
    const Code fresh;
    for (u32 slot = 0; slot < Code::COLOR_SLOTS; ++slot) {
        const ZrColorAlpha c = fresh.GetColor(slot);
        EXPECT_TRUE(c.m_fR == 0 && c.m_fG == 0 && c.m_fB == 0 && c.m_fA == 1) << slot;
    }
}

TEST_F(KitColorSlotsTest, EachGarmentWritesItsOwnSlots)
{
    const ZrColorAlpha white(1, 1, 1, 1);
    struct Case
    {
        void (*m_pSet)(Code&, const ZrColorAlpha&);
        u32 m_uSlot;
    };
    const Case cases[] = {
        {[](Code& c, const ZrColorAlpha& v) { c.SetShirtColor(0, v); }, 0},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShirtColor(7, v); }, 7},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShirtTextColor(v); }, 8},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShortsColor(0, v); }, 10},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShortsColor(3, v); }, 13},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShortsTextColor(v); }, 14},
        {[](Code& c, const ZrColorAlpha& v) { c.SetSocksColor(0, v); }, 16},
        {[](Code& c, const ZrColorAlpha& v) { c.SetSocksColor(3, v); }, 19},
    };
    for (const Case& c : cases) {
        Code code;
        c.m_pSet(code, white);
        for (u32 slot = 0; slot < Code::COLOR_SLOTS; ++slot)
            EXPECT_EQ(Slot(code, slot), slot == c.m_uSlot ? 0xFFFFu : 0u) << c.m_uSlot << " " << slot;
    }
    Code code;
    code.SetShortsTextColor(white);
    EXPECT_EQ(code.GetShortsTextColor().m_fG, 1.0f);
    EXPECT_EQ(code.GetShortsColor(3).m_fG, 0.0f);
    // A slot past the colour area writes nothing.
    const Code before = code;
    code.SetSocksColor(4, white);
    EXPECT_TRUE(code == before);
}

TEST_F(KitColorSlotsTest, OnlyTheColourAreaDecidesSameColours)
{
    struct Case
    {
        u32 m_uBit;
        bool m_bSame;
    };
    // Detail numbers, placement, outline flags, head data, the first 64 bits; then the colour area's ends.
    const Case cases[] = {{384, true}, {439, true}, {487, true}, {496, true}, {499, true}, {500, true},
                          {656, true}, {719, true}, {0, true},   {63, true},  {64, false}, {383, false},
                          {200, false}};
    for (const Case& c : cases) {
        Code a, b;
        b.SetValueToBuffer(c.m_uBit, 1, 1);
        EXPECT_EQ(Code::HasSameColors(a, b), c.m_bSame) << c.m_uBit;
        EXPECT_EQ(Code::HasSameColors(b, a), c.m_bSame) << c.m_uBit;
    }
}

//-----------------------------------------------------------------------------
// visibility: what the pages ask, carried out by the next update
//-----------------------------------------------------------------------------

namespace
{
// The visibility states after each request and update, for the player and the logo component alike.
template <class Entity, class Component>
void CheckVisibility(Entity* entity, Component* component)
{
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.1f);
    ASSERT_EQ(component->GetVisibilityState(), Component::VISIBILITY_ATTACHED);
    entity->SetVisible(true);
    const struct
    {
        i32 m_iRequest; // 1 show, 0 hide, -1 none
        u32 m_uState;
        bool m_bVisible;
    } rows[] = {{-1, 0, false}, {1, 3, true}, {-1, 3, true}, {0, 0, false}, {1, 3, true}, {0, 0, false}};
    for (const auto& row : rows) {
        if (row.m_iRequest >= 0)
            component->RequestShow(row.m_iRequest == 1);
        component->Update(context);
        EXPECT_EQ(component->GetVisibilityState(), row.m_uState) << row.m_iRequest;
        EXPECT_EQ(entity->IsVisible(), row.m_bVisible) << row.m_iRequest;
    }
    // Asked and taken back before an update: nothing happens.
    component->RequestShow(true);
    component->RequestShow(false);
    component->Update(context);
    EXPECT_EQ(component->GetVisibilityState(), 0u);
    EXPECT_FALSE(entity->IsVisible());
}
} // namespace

TEST_F(KitColorSlotsTest, PlayerAndLogoFollowTheirVisibilityRequests)
{
    ZrTestStartSceneFramework();
    ZrKitEditorTestScriptScope script;
    ZrRefPtr<ZrKitEditorPlayerEntity> player = new ZrKitEditorPlayerEntity();
    player->SetSceneObject(new ZrModel());
    player->GetSceneObject()->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(player->AttachToLevel());
    CheckVisibility(player.Get(), player->GetKitEditorComponent());
    ZrRefPtr<ZrKitEditorLogoEntity> logo = new ZrKitEditorLogoEntity();
    logo->SetSceneObject(new ZrModel());
    logo->GetSceneObject()->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(logo->AttachToLevel());
    CheckVisibility(logo.Get(), logo->GetLogoComponent());
    player->DetachComponent(player->GetKitEditorComponent());
    logo->DetachFromLevel(false);
}

//-----------------------------------------------------------------------------
// the component: script runs by changed field, colours, head data, dressing, materials, deferred textures
//-----------------------------------------------------------------------------

namespace
{
using K = ZrKitEditorPlayerEntityComponent;

class KitComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // After the framework: a scope made before it would stop the engine under it.
        m_kScope.emplace();
        ZrStartObjectModelForTests();
        // The kit materials bind only with the shared kit material.
        std::ifstream library(BTV_GAMEDATA_SOURCE_DIR "/Shaders/KitEditorMaterialNodeLibrary.xml", std::ios::binary);
        std::stringstream text;
        text << library.rdbuf();
        m_kFiles.Set(u"KitEditorMaterialNodeLibrary.xml", text.str());
        ZrEnKitEditorMaterial::Release();
        ASSERT_TRUE(ZrEnKitEditorMaterial::Create());
        m_kPlayer = new ZrKitEditorPlayerEntity();
        m_kPlayer->SetSceneObject(ZrMakeKitEditorTestModel());
        ASSERT_TRUE(m_kPlayer->AttachToLevel());
        m_pComponent = m_kPlayer->GetKitEditorComponent();
        m_pComponent->ClearScriptCalls();
    }
    void TearDown() override
    {
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_DRESSING_MESHES", ZrString8(""));
        if (m_pComponent->GetOwner())
            m_kPlayer->DetachComponent(m_pComponent);
        m_kPlayer = nullptr;
        ZrEnKitEditorMaterial::Release();
    }
    ZrModel* Model() { return static_cast<ZrModel*>(m_kPlayer->GetSceneObject()); }
    // The replacement colour the shader reads for a mesh's layer and channel.
    ZrColorAlpha Channel(const char* mesh, u32 layer, u32 channel)
    {
        EnAVObject* object = Model()->GetMeshByName(ZrString8(mesh))->GetEngineObject();
        const std::string name =
            std::string(ZrKitEditorMaterial::GetChannelName(channel)) + ZrKitEditorMaterial::GetLayerName(layer);
        auto* values = EnDynamicCast<EnFloatsExtraData>(object->GetExtraData(EnFixedString(name.c_str())));
        EXPECT_TRUE(values) << mesh << " " << name;
        return values ? ZrColorAlpha(values->GetValue(0), values->GetValue(1), values->GetValue(2), values->GetValue(3))
                      : ZrColorAlpha(-1, -1, -1, -1);
    }
    std::vector<std::string> Calls()
    {
        std::vector<std::string> out;
        for (const ZrString8& call : m_pComponent->GetScriptCalls())
            out.push_back(call.CStr());
        m_pComponent->ClearScriptCalls();
        return out;
    }
    void Update()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.02f);
        m_pComponent->Update(context);
    }

    std::optional<EnTestMaterialScope> m_kScope;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    ZrKitEditorTestScriptScope m_kScript;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
    K* m_pComponent = nullptr;
};
} // namespace

TEST_F(KitComponentTest, AttachingDressesThePartsAndGeneratesEverything)
{
    for (u32 part = 0; part < K::PART_COUNT; ++part) {
        ASSERT_NE(m_pComponent->GetKitMaterial(part), nullptr) << part;
        EXPECT_NE(m_pComponent->GetReplacedMaterial(part), nullptr) << part;
        EXPECT_TRUE(m_pComponent->GetKitMaterial(part)->IsLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL01));
        EXPECT_FALSE(m_pComponent->GetKitMaterial(part)->IsLayerEnabled(ZrKitEditorMaterial::LAYER_DECAL02));
    }
    EXPECT_EQ(Model()->GetMeshByName(ZrString8("L0_PlayerShorts"))->GetMaterial(), m_pComponent->GetKitMaterial(1));
    EXPECT_EQ(m_pComponent->GetDeferredData().GetState(), K::DeferredTextureUpdateData::STATE_REGENERATING);
    // Detaching gives every mesh its own material back.
    ZrMaterial* own = m_pComponent->GetReplacedMaterial(2);
    ASSERT_TRUE(m_kPlayer->DetachComponent(m_pComponent));
    EXPECT_EQ(Model()->GetMeshByName(ZrString8("L0_LongSocks"))->GetMaterial(), own);
}

// Which script functions a new code runs, by the fields that differ.
TEST_F(KitComponentTest, OnlyChangedFieldsRunTheirScript)
{
    const struct
    {
        u32 m_uBit;
        u32 m_uWidth;
        std::vector<std::string> m_aCalls;
        i32 m_iState;
    } rows[] = {
        {384, 24, {"KitEditorGenerateTop03Texture"}, 2},
        {408, 32, {"KitEditorGenerateTop47Texture"}, 2},
        {499, 1, {"KitEditorGenerateTopTextTexture"}, 2},
        {440, 24, {"KitEditorGenerateBottom03Texture"}, 2},
        {500, 1, {"KitEditorGenerateBottomTextTexture"}, 2},
        {464, 24, {"KitEditorGenerateSocksTexture"}, 2},
        {496, 2, {"KitEditorGenerateLogoTexture"}, 2},
        {0, 64, {}, 2}, // carried along: nothing runs, the deferred state still waits for the whole kit
    };
    for (const auto& row : rows) {
        m_pComponent->GetDeferredData().SetState(K::DeferredTextureUpdateData::STATE_IDLE);
        Code code = m_pComponent->GetGenerationCode();
        code.SetValueToBuffer(row.m_uBit, row.m_uWidth > 32 ? 32 : row.m_uWidth,
                              ~code.GetValueFromBuffer(row.m_uBit, row.m_uWidth > 32 ? 32 : row.m_uWidth));
        m_pComponent->SetGenerationCode(code);
        EXPECT_EQ(Calls(), row.m_aCalls) << row.m_uBit;
        EXPECT_EQ(m_pComponent->GetDeferredData().GetState(), row.m_iState) << row.m_uBit;
        // The same code again runs nothing.
        m_pComponent->SetGenerationCode(code);
        EXPECT_TRUE(Calls().empty()) << row.m_uBit;
    }
    // Several fields at once run in the component's order.
    Code code = m_pComponent->GetGenerationCode();
    code.SetValueToBuffer(464, 8, ~code.GetValueFromBuffer(464, 8));
    code.SetValueToBuffer(384, 8, ~code.GetValueFromBuffer(384, 8));
    m_pComponent->SetGenerationCode(code);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"KitEditorGenerateTop03Texture", "KitEditorGenerateSocksTexture"}));
}

// A colour-only change runs no script and writes the twenty colours at once; the texts' second channel is the first
// colour with alpha 0 while its flag is clear, the second colour with alpha 1 once set.
TEST_F(KitComponentTest, AColourChangeWritesTheColoursWithoutAScript)
{
    m_pComponent->GetDeferredData().SetState(K::DeferredTextureUpdateData::STATE_IDLE);
    Code code = m_pComponent->GetGenerationCode();
    // Twenty colours apart on the 5-6-5 grid: red i, green 2i, blue 31 - i.
    for (u32 i = 0; i < 20; ++i)
        code.SetValueToBuffer(64 + 16 * i, 16, (i << 11) | ((2 * i) << 5) | (31 - i));
    m_pComponent->SetGenerationCode(code);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_pComponent->GetDeferredData().GetState(), K::DeferredTextureUpdateData::STATE_IDLE);
    const char* const meshes[3] = {"L0_PlayerShortTShirt", "L0_PlayerShorts", "L0_LongSocks"};
    const struct
    {
        u32 m_uSlot;
        u32 m_uPart;
        u32 m_uLayer;
        u32 m_uChannel;
        u32 m_uShown; // the slot whose colour the channel shows
        f32 m_fAlpha;
    } rows[] = {{0, 0, 0, 0, 0, 1},  {3, 0, 0, 3, 3, 1},   {4, 0, 1, 0, 4, 1},   {7, 0, 1, 3, 7, 1},
                {8, 0, 2, 0, 8, 1},  {9, 0, 2, 1, 8, 0},   {10, 1, 0, 0, 10, 1}, {13, 1, 0, 3, 13, 1},
                {14, 1, 2, 0, 14, 1}, {15, 1, 2, 1, 14, 0}, {16, 2, 0, 0, 16, 1}, {19, 2, 0, 3, 19, 1}};
    for (const auto& row : rows) {
        const ZrColorAlpha expected = code.GetColor(row.m_uShown);
        const ZrColorAlpha read = Channel(meshes[row.m_uPart], row.m_uLayer, row.m_uChannel);
        EXPECT_FLOAT_EQ(read.m_fR, expected.m_fR) << row.m_uSlot;
        EXPECT_FLOAT_EQ(read.m_fG, expected.m_fG) << row.m_uSlot;
        EXPECT_FLOAT_EQ(read.m_fB, expected.m_fB) << row.m_uSlot;
        EXPECT_EQ(read.m_fA, row.m_fAlpha) << row.m_uSlot;
    }
    // Bit 499 set: the shirt text's second channel shows colour 9 (a texture field: applied with the kit).
    code.SetValueToBuffer(499, 1, 1);
    m_pComponent->SetGenerationCode(code);
    m_pComponent->ApplyColors();
    EXPECT_FLOAT_EQ(Channel(meshes[0], 2, 1).m_fB, code.GetColor(9).m_fB);
    EXPECT_EQ(Channel(meshes[0], 2, 1).m_fA, 1.0f);
}

// Head data 0 keeps the stored head; new head data regenerates face and skin, dropping the head meshes.
TEST_F(KitComponentTest, HeadDataZeroKeepsTheStoredHead)
{
    Code code = m_pComponent->GetGenerationCode();
    code.SetValueToBuffer(Code::HEAD_DATA_BIT, 32, 0x12345678);
    m_pComponent->SetGenerationCode(code);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"KitEditorGenerateFaceAndSkin"}));
    EXPECT_EQ(Model()->GetMeshByName(ZrString8("L0_Head")), nullptr) << "the old head goes";
    EXPECT_NE(Model()->GetMeshByName(ZrString8("L0_PlayerShoes")), nullptr);
    Code zero = code;
    zero.SetValueToBuffer(Code::HEAD_DATA_BIT, 32, 0);
    zero.SetValueToBuffer(384, 4, 5);
    m_pComponent->SetGenerationCode(zero);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"KitEditorGenerateTop03Texture"}));
    EXPECT_EQ(m_pComponent->GetGenerationCode().GetHeadData(), code.GetHeadData());
}

TEST_F(KitComponentTest, DressingModesShowTheirLinesMeshes)
{
    // Empty: no mesh in the map, so a mode change hides nothing.
    m_pComponent->SetDressingMode(1);
    EXPECT_EQ(m_pComponent->GetDressingMeshCount(), 0u);
    for (ZrMesh* mesh : Model()->GetMeshes())
        EXPECT_TRUE(mesh->IsVisible());
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_DRESSING_MESHES",
                                 ZrString8(" L0_PlayerShoes , L0_Nothing\nL0_PlayerShoes,L0_LongSocks\r\n"));
    m_pComponent->LoadDressingMeshes(Model());
    ZrMesh* shoes = Model()->GetMeshByName(ZrString8("L0_PlayerShoes"));
    ZrMesh* socks = Model()->GetMeshByName(ZrString8("L0_LongSocks"));
    EXPECT_EQ(m_pComponent->GetDressingMask(shoes), 3u);
    EXPECT_EQ(m_pComponent->GetDressingMask(socks), 2u);
    m_pComponent->SetDressingMode(0);
    EXPECT_TRUE(shoes->IsVisible());
    EXPECT_FALSE(socks->IsVisible());
    EXPECT_NE(m_kPlayer->m_uFlags & ZrKitEditorPlayerEntity::FLAG_UNDRESS_REQUESTED, 0u) << "mode 0 undresses";
    m_pComponent->SetDressingMode(33);
    EXPECT_TRUE(socks->IsVisible()) << "mode 33 is line 1";
    EXPECT_EQ(m_kPlayer->m_uFlags & ZrKitEditorPlayerEntity::FLAG_UNDRESS_REQUESTED, 0u);
}

// A model already wearing kit materials keeps them, records none replaced, and detaching restores nothing.
TEST_F(KitComponentTest, AModelInKitMaterialsKeepsThem)
{
    ZrRefPtr<ZrKitEditorPlayerEntity> player = new ZrKitEditorPlayerEntity();
    ZrModel* model = ZrMakeKitEditorTestModel();
    player->SetSceneObject(model);
    ZrRefPtr<ZrKitEditorMaterial> kits[3] = {new ZrKitEditorMaterial(), new ZrKitEditorMaterial(),
                                             new ZrKitEditorMaterial()};
    const char* names[3] = {"L0_PlayerShortTShirt", "L0_PlayerShorts", "L0_LongSocks"};
    for (u32 i = 0; i < 3; ++i)
        model->GetMeshByName(ZrString8(names[i]))->SetMaterial(kits[i].Get());
    ASSERT_TRUE(player->AttachToLevel());
    K* component = player->GetKitEditorComponent();
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(component->GetKitMaterial(i), kits[i].Get());
        EXPECT_EQ(component->GetReplacedMaterial(i), nullptr);
    }
    ASSERT_TRUE(player->DetachComponent(component));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(model->GetMeshByName(ZrString8(names[i]))->GetMaterial(), kits[i].Get());
}

// The player shows only once all three groups read 0x7FF: a group waits for its slots' work, and after a
// regeneration the textures go in together with the colours.
TEST_F(KitComponentTest, ThePlayerShowsOnlyWhenTheWholeKitIsIn)
{
    K::DeferredTextureUpdateData& deferred = m_pComponent->GetDeferredData();
    ZrRefPtr<ZrBakingSequence> sequence(new ZrBakingSequence());
    ZrRefPtr<ZrTexture> texture(new ZrTexture());
    sequence->SetTexture(texture.Get());
    deferred.SetBackingSequence(0, 9, sequence.Get());
    deferred.SetBackingSequence(3, 0, sequence.Get());
    deferred.SetBackingSequence(0, 11, sequence.Get());
    m_pComponent->RequestShow(true);
    Update();
    EXPECT_FALSE(m_kPlayer->IsVisible()) << "the first update hides the player just attached";
    Update();
    // The test's context has no work queued: every slot counts as finished.
    EXPECT_EQ(deferred.GetReadyMask(0), K::DeferredTextureUpdateData::COMPLETE);
    EXPECT_EQ(deferred.GetState(), K::DeferredTextureUpdateData::STATE_IDLE);
    EXPECT_TRUE(m_kPlayer->IsVisible());
    // The test meshes carry no texture maps or UV sets (logged), so only the slot's release shows the group applied.
    EXPECT_EQ(deferred.GetSequence(0, 9), nullptr) << "the slot is released once applied";
}

// A script function that fails (or answers false) is logged with the function and the script's path.
TEST_F(KitComponentTest, AFailingScriptFunctionIsLogged)
{
    ZrKitEditorTestScriptScope failing("function KitEditorGenerateTop03Texture(d, r, c) return false end\n");
    ZrRefPtr<ZrKitEditorPlayerEntity> player = new ZrKitEditorPlayerEntity();
    player->SetSceneObject(ZrMakeKitEditorTestModel());
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(player->AttachToLevel());
    player->DetachComponent(player->GetKitEditorComponent());
    const std::string log = ZrTestLogTextAfter(ZrLogger::ERROR, before);
    EXPECT_EQ(ZrTestCountIn(log, "Cannot run KitEditorGenerateTop03Texture from Scripts\\Meshes\\PlayerMeshCollection\\0000.lua"), 1u) << log;
    EXPECT_EQ(ZrTestCountIn(log, "Cannot run KitEditorGenerateSocksTexture from"), 1u) << "missing functions too";
}

// The bundled kit script defines every function and each answers true for a descriptor with a code.
TEST_F(KitComponentTest, TheBundledScriptAnswersEveryFunction)
{
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Meshes/PlayerMeshCollection/0000.lua", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    ZrKitEditorTestScriptScope bundled(text.str().c_str());
    ZrRefPtr<ZrKitEditorPlayerEntity> player = new ZrKitEditorPlayerEntity();
    player->SetSceneObject(ZrMakeKitEditorTestModel());
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(player->AttachToLevel());
    Code code;
    code.SetValueToBuffer(Code::HEAD_DATA_BIT, 32, 7);
    player->GetKitEditorComponent()->SetGenerationCode(code);
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Cannot run"), 0u);
    EXPECT_EQ(player->GetKitEditorComponent()->GetScriptCalls().size(), 8u);
    player->DetachComponent(player->GetKitEditorComponent());
}
