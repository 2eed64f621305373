// ZrKitEditorLogoEntityComponent tests over the bundled logo movie: the code's bits and text, the movie functions
// called only for a new code, the shapes shown by index, and the update before the movie exists.
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrKitEditorTestScript.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
using LogoComponent = ZrKitEditorLogoEntityComponent;
const char* const SHAPES[] = {"L0_LogoShield", "L0_LogoRound", "L0_LogoSquare"};

class KitLogoTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        // A texture movie needs the renderer's targets: the recording device's.
        m_bOwnRenderer = !ZrRendererManager::Get();
        if (m_bOwnRenderer) {
            ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
            config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
            config->m_uWidth = 640;
            config->m_uHeight = 480;
            ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
        }
        ZrFlashManager::Destroy();
        ASSERT_TRUE(ZrFlashManager::Create());
        WriteFile(Work() / "Flash/ZrGuiTeamLogo.gfx",
                  ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrGuiTeamLogo.gfx"));
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_SHAPE_MODELS",
                                     ZrString8(" L0_LogoShield\r\nL0_LogoRound\nL0_LogoSquare "));
        m_kLogo = new ZrKitEditorLogoEntity();
        ZrModel* model = new ZrModel();
        model->SetSceneGraph(new ZrSceneGraph());
        for (const char* name : SHAPES) {
            EnMesh* engine = new EnMesh;
            engine->SetName(name);
            ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
            model->AttachMesh(mesh.Get(), nullptr, true);
        }
        m_kLogo->SetSceneObject(model);
        ASSERT_TRUE(m_kLogo->AttachToLevel());
        m_pComponent = m_kLogo->GetLogoComponent();
        ASSERT_NE(m_pComponent, nullptr);
    }
    void TearDown() override
    {
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_SHAPE_MODELS", ZrString8(""));
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_DEFAULT_CODE", ZrString8(""));
        m_kLogo->DetachFromLevel(false);
        m_kLogo = nullptr;
        ZrFlashManager::Destroy();
        if (m_bOwnRenderer)
            ZrRendererManager::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    ZrModel* Model() { return static_cast<ZrModel*>(m_kLogo->GetSceneObject()); }
    bool Shown(const char* name) { return Model()->GetMeshByName(ZrString8(name))->IsVisible(); }
    std::vector<std::string> Calls()
    {
        std::vector<std::string> out;
        for (const ZrString8& call : m_pComponent->GetMovieCalls())
            out.push_back(call.CStr());
        m_pComponent->ClearMovieCalls();
        return out;
    }

    ZrRefPtr<ZrKitEditorLogoEntity> m_kLogo;
    LogoComponent* m_pComponent = nullptr;
    bool m_bOwnRenderer = false;
};

const std::vector<std::string> ALL_THREE = {"ZrGuiTeamLogoSetLogoWithParams", "ZrGuiTeamLogoSetShadeAlpha",
                                            "ZrGuiTeamLogoSetBackground"};
} // namespace

TEST_F(KitLogoTest, TheCodesFieldsAndTextRoundTrip)
{
    LogoCode code;
    code.SetValueToBuffer(3, 2, 7);
    EXPECT_EQ(code.m_auData[0], 0x18) << "masked to the field";
    code.SetValueToBuffer(4, 8, 0xAB);
    EXPECT_EQ(code.GetValueFromBuffer(4, 8), 0xABu);
    code.SetLogoColor(0, ZrColorAlpha(1, 0, 0, 1));
    EXPECT_EQ(code.GetValueFromBuffer(16, 16), 0xF800u);
    code.SetValueToBuffer(LogoCode::SHAPE_BIT, 4, 9);
    EXPECT_EQ(code.GetShapeIndex(), 9u);
    LogoCode read;
    ASSERT_TRUE(LogoCode::FromText(code.ToText().CStr(), read));
    EXPECT_TRUE(read == code);
    // Past the end or too wide: 0 and nothing written.
    EXPECT_EQ(code.GetValueFromBuffer(380, 8), 0u);
    EXPECT_EQ(code.GetValueFromBuffer(0, 33), 0u);

    const std::string good = code.ToText().CStr();
    const struct
    {
        std::string m_strText;
        bool m_bRead;
    } rows[] = {{good, true},
                {"0X" + good.substr(2), true},
                {good.substr(0, 97), false},
                {good + "0", false},
                {"1x" + good.substr(2), false},
                {good.substr(0, 50) + "G" + good.substr(51), false},
                {"", false}};
    for (const auto& row : rows) {
        LogoCode target;
        target.m_auData[47] = 0x5A;
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(LogoCode::FromText(row.m_strText.c_str(), target), row.m_bRead) << row.m_strText;
        EXPECT_EQ(target.m_auData[47] == 0x5A, !row.m_bRead) << "refused: unchanged";
        EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before), "is refused"), row.m_bRead ? 0u : 1u);
    }
}

// Before LoadMovie an update only settles the visibility; no movie function is called.
TEST_F(KitLogoTest, UpdateBeforeTheMovieOnlyRunsTheVisibility)
{
    EXPECT_EQ(m_pComponent->GetShapeNames().size(), 3u);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.1f);
    m_pComponent->RequestShow(true);
    m_pComponent->Update(context);
    EXPECT_EQ(m_pComponent->GetVisibilityState(), LogoComponent::VISIBILITY_SHOWN);
    EXPECT_TRUE(m_kLogo->IsVisible());
    LogoCode code;
    code.SetLogoColor(2, ZrColorAlpha(0, 0, 1, 1));
    m_pComponent->SetLogoGenerationCode(code);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(KitLogoTest, OnlyANewCodeCallsTheMovieAndAColourAloneCallsAllThree)
{
    ASSERT_TRUE(m_pComponent->LoadMovie());
    ASSERT_NE(m_pComponent->GetMovie(), nullptr);
    EXPECT_NE(m_pComponent->GetMovie()->GetTexture(), nullptr);
    EXPECT_EQ(Calls(), ALL_THREE);
    LogoCode code = m_pComponent->GetLogoGenerationCode();
    m_pComponent->SetLogoGenerationCode(code);
    EXPECT_TRUE(Calls().empty()) << "the same code";
    code.SetLogoColor(4, ZrColorAlpha(0, 1, 0, 1));
    m_pComponent->SetLogoGenerationCode(code);
    EXPECT_EQ(Calls(), ALL_THREE);
}

TEST_F(KitLogoTest, TheShapeIndexShowsOneMeshAndPastTheListNone)
{
    const struct
    {
        u32 m_uShape;
        bool m_abShown[3];
    } rows[] = {{1, {false, true, false}}, {0, {true, false, false}}, {2, {false, false, true}}, {3, {false, false, false}},
                {15, {false, false, false}}};
    for (const auto& row : rows) {
        LogoCode code = m_pComponent->GetLogoGenerationCode();
        code.SetValueToBuffer(LogoCode::SHAPE_BIT, 4, row.m_uShape);
        m_pComponent->SetLogoGenerationCode(code);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(Shown(SHAPES[i]), row.m_abShown[i]) << row.m_uShape << " " << i;
    }
}

// An empty shape list: no shape mesh, so the movie's texture goes nowhere and no mesh is hidden.
TEST_F(KitLogoTest, AnEmptyShapeListPutsTheTextureNowhere)
{
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_SHAPE_MODELS", ZrString8(""));
    LogoCode defaults;
    defaults.SetLogoColor(0, ZrColorAlpha(1, 0, 0, 1));
    defaults.SetValueToBuffer(LogoCode::SHAPE_BIT, 4, 2);
    ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_DEFAULT_CODE", defaults.ToText());
    ZrRefPtr<ZrKitEditorLogoEntity> logo = new ZrKitEditorLogoEntity();
    logo->SetSceneObject(Model());
    ASSERT_TRUE(logo->AttachToLevel());
    LogoComponent* component = logo->GetLogoComponent();
    EXPECT_TRUE(component->GetShapeNames().empty());
    EXPECT_EQ(component->GetLogoGenerationCode().GetShapeIndex(), 2u) << "the default code read at attach";
    EXPECT_EQ(component->GetLogoGenerationCode().GetValueFromBuffer(16, 16), 0xF800u);
    ASSERT_TRUE(component->LoadMovie());
    for (const char* name : SHAPES) {
        EXPECT_TRUE(Shown(name)) << name;
        EXPECT_EQ(Model()->GetMeshByName(ZrString8(name))->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP), nullptr);
    }
    logo->DetachFromLevel(false);
}

TEST_F(KitLogoTest, AMissingMovieIsLoggedAndLeavesTheLogoBlank)
{
    ZrSettings::SetString16Value("ZR_KIT_EDITOR_LOGO_SWF", ZrSettings::RIGHTS_CONFIG,
                                 ZrConstString16(u"Flash\\Gui\\Character\\Missing.swf"));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_pComponent->LoadMovie());
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Unable to load swf file"), 1u);
    EXPECT_EQ(m_pComponent->GetMovie(), nullptr);
    ZrSettings::SetString16Value("ZR_KIT_EDITOR_LOGO_SWF", ZrSettings::RIGHTS_CONFIG,
                                 ZrConstString16(u"Flash\\Gui\\Character\\ZrGuiTeamLogo.swf"));
}
