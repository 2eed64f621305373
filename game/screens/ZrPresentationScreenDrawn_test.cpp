// ZrPresentationScreen drawn tests: a new career's players presentation loaded and run on the OpenGL device
// offscreen at 1024 x 576: each player's scene is seen through its own camera; the backdrop's picture is lit by the
// scene's sun and ambient light as the player's background trait's lighting set gives them, the footballer stands
// before it, and the information board shows the whole of its movie, each trait line inside the board (every colour
// worked out from the decoded texture, the lighting set's file and the movie's layout, never read from a stored
// image); the next player's scene takes the camera's place. A market day's save holds the pictures of the players
// bought that day. Like every drawn test, each runs in a process of its own
// (as ctest runs them): a device started again in the same process does not draw.
#include "game/screens/ZrPresentationScreen.h"

#include "app/ZrCamera.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "app/ZrSequenceManager.h"
#include "app/ZrTextureManager.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrPath.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrString.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/mesh/EnMesh.h"
#include "game/app/ZrBtvApp.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "render/ZrSceneBaker.h"
#include "rtti/ZrScriptManager.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "scene/ZrLight.h"
#include "scene/ZrMesh.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"
#include "season/ZrPlayerTransfer.h"
#include "screens/club/ZrPlayersPresentationExporter.h"
#include "screens/club/ZrPlayersPresentationScene.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrFaceSample.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestPng.h"
#include "tests/ZrTestDescriptorLoad.h"
#include "tests/ZrTestOtherClubPlayer.h"
#include "world/ZrFaceModelFiles.h"
#include "world/ZrFacesManager.h"
#include "world/ZrPlayerHairsTextureLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;
const std::string kData = BTV_GAMEDATA_BUILD_DIR;

// A DXT1 file's level 0: its size and blocks, and one texel decoded as the format defines it (each 5- or 6-bit
// endpoint scaled to 0..255).
struct Dxt1Picture
{
    u32 m_uWidth = 0, m_uHeight = 0;
    std::string m_kBytes;

    bool Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        m_kBytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (m_kBytes.size() < 128 || m_kBytes.compare(84, 4, "DXT1") != 0)
            return false;
        const u8* p = reinterpret_cast<const u8*>(m_kBytes.data());
        m_uHeight = p[12] | p[13] << 8 | p[14] << 16 | u32(p[15]) << 24;
        m_uWidth = p[16] | p[17] << 8 | p[18] << 16 | u32(p[19]) << 24;
        return m_uWidth >= 4 && m_uHeight >= 4 && m_kBytes.size() >= 128 + size_t(m_uWidth / 4) * (m_uHeight / 4) * 8;
    }
    // Channel c (0 red .. 2 blue) of the texel at (x, y), rows from the top.
    f32 Texel(u32 x, u32 y, u32 c) const
    {
        const u8* block = reinterpret_cast<const u8*>(m_kBytes.data()) + 128 + (size_t(y / 4) * (m_uWidth / 4) + x / 4) * 8;
        const u16 c0 = u16(block[0] | block[1] << 8), c1 = u16(block[2] | block[3] << 8);
        auto channel = [c](u16 colour) {
            return c == 0 ? ((colour >> 11) & 31) * 255.0f / 31.0f
                          : (c == 1 ? ((colour >> 5) & 63) * 255.0f / 63.0f : (colour & 31) * 255.0f / 31.0f);
        };
        const f32 a = channel(c0), b = channel(c1);
        const u32 index = (u32(block[4 + y % 4]) >> (2 * (x % 4))) & 3;
        const f32 palette[4] = {a, b, c0 > c1 ? (2 * a + b) / 3 : (a + b) / 2, c0 > c1 ? (a + 2 * b) / 3 : 0.0f};
        return palette[index];
    }
};

template <class T> T* FindIn(ZrScene* scene, const char* name)
{
    ZrObject* object = scene ? scene->FindObjectByName(ZrString8(name)) : nullptr;
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), T::GetStaticRtti()) ? static_cast<T*>(object) : nullptr;
}

Frame::Projection ProjectionOf(ZrCamera* camera)
{
    EnCamera* lens = camera->GetEnCamera();
    Frame::Projection p;
    p.m_kEye = lens->GetWorldTranslate();
    const EnMatrix3& r = lens->GetWorldRotate();
    p.m_kDirection = EnPoint3(r.m_afEntry[0][0], r.m_afEntry[1][0], r.m_afEntry[2][0]);
    p.m_kUp = EnPoint3(r.m_afEntry[0][1], r.m_afEntry[1][1], r.m_afEntry[2][1]);
    p.m_kRight = EnPoint3(r.m_afEntry[0][2], r.m_afEntry[1][2], r.m_afEntry[2][2]);
    p.m_kFrustum = lens->GetViewFrustum();
    return p;
}

// A file of the build tree's data by the path the trait definitions give (with "\\" separators).
std::string DataFile(const std::string& path)
{
    std::string file = path;
    for (char& c : file)
        if (c == '\\')
            c = '/';
    return kData + "/" + file;
}

// A lighting set's parameters read straight from its file: name to the numbers of its value.
std::map<std::string, std::vector<f32>> ReadLightingSet(const std::string& path)
{
    std::ifstream in(DataFile(path));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::vector<f32>> out;
    const std::regex param("<param name=\"(\\w+)\" value=\"([^\"]*)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), param), end; it != end; ++it) {
        std::vector<f32>& numbers = out[(*it)[1].str()];
        const std::string values = (*it)[2].str();
        const char* p = values.c_str();
        for (char* next = nullptr;; p = next) {
            const f32 value = std::strtof(p, &next);
            if (next == p)
                break;
            numbers.push_back(value);
        }
    }
    return out;
}

// What a face whose normal looks back at the camera (-y) receives from a lighting set, per channel: the ambient
// colour (reaching the device as an 8-bit global ambient) and the sun's colour times N.L, where L is the sun's
// travel, the first column of its rotation (row-major), so N.L is the column's y.
struct FrontLight
{
    f32 m_afChannel[3] = {0, 0, 0};

    static bool FromSet(const std::map<std::string, std::vector<f32>>& set, FrontLight& out)
    {
        const auto rotation = set.find("sunRotation"), sun = set.find("sunColor"), ambient = set.find("ambientColor");
        if (rotation == set.end() || rotation->second.size() != 9 || sun == set.end() || sun->second.size() != 3 ||
            ambient == set.end() || ambient->second.size() != 3)
            return false;
        const f32 facing = std::max(0.0f, rotation->second[3]);
        for (u32 c = 0; c < 3; ++c)
            out.m_afChannel[c] = std::floor(ambient->second[c] * 255.0f) / 255.0f + sun->second[c] * facing;
        return true;
    }
};

// The same from a scene's own "Sun" and "Ambient" lights as the engine holds them; false without them or when the
// sun does not fall on the faces that look at the camera.
bool SceneLight(ZrScene* scene, std::array<f32, 3>& out)
{
    ZrLight* sunObject = FindIn<ZrLight>(scene, "Sun");
    ZrLight* ambientObject = FindIn<ZrLight>(scene, "Ambient");
    EnDirectionalLight* sun = sunObject ? EnDynamicCast<EnDirectionalLight>(sunObject->GetEngineEffect()) : nullptr;
    EnLight* ambient = ambientObject ? EnDynamicCast<EnLight>(ambientObject->GetEngineEffect()) : nullptr;
    if (!sun || !ambient)
        return false;
    const f32 facing = sun->GetWorldDirection().m_fY;
    const EnColor a = ambient->GetAmbientColor(), d = sun->GetDiffuseColor();
    const f32 ambientChannels[3] = {a.m_fR, a.m_fG, a.m_fB}, sunChannels[3] = {d.m_fR, d.m_fG, d.m_fB};
    for (u32 c = 0; c < 3; ++c)
        out[c] = std::floor(ambientChannels[c] * 255.0f) / 255.0f + sunChannels[c] * std::max(0.0f, facing);
    return facing > 0.0f;
}

// What a scene's "Spot" gives a point of the world with a unit normal, before its colour: N.L, the light
// fragment's cone (the cosine to the axis from the outer cone's to the inner's, saturated, raised to the exponent)
// and the attenuation. False without the spot.
bool SpotFacing(ZrScene* scene, const EnPoint3& position, const EnPoint3& normal, f32& out)
{
    ZrLight* spotObject = FindIn<ZrLight>(scene, "Spot");
    EnSpotLight* spot = spotObject ? EnDynamicCast<EnSpotLight>(spotObject->GetEngineEffect()) : nullptr;
    if (!spot)
        return false;
    EnPoint3 toSpot = spot->GetWorldTranslate() - position;
    const f32 distance = toSpot.Length();
    toSpot = toSpot * (1.0f / distance);
    EnPoint3 axis = spot->GetWorldDirection();
    axis = axis * (1.0f / axis.Length());
    const f32 rho = -axis.Dot(toSpot);
    const f32 inner = std::cos(spot->GetInnerSpotAngle() * 3.1415927f / 180.0f);
    const f32 outer = std::cos(spot->GetSpotAngle() * 3.1415927f / 180.0f);
    const f32 saturated = std::clamp((rho - outer) / std::max(inner - outer, 0.00001f), 0.0f, 1.0f);
    const f32 cone = saturated <= 0.0f ? 0.0f : std::pow(saturated, spot->GetSpotExponent());
    const f32 attenuation = 1.0f / std::max(spot->GetConstantAttenuation() + spot->GetLinearAttenuation() * distance +
                                                spot->GetQuadraticAttenuation() * distance * distance,
                                            1.0f);
    out = std::max(0.0f, normal.Dot(toSpot)) * cone * attenuation;
    return true;
}

// What the per-vertex lighting gives a vertex of the player (position and unit normal in the world) in a
// presentation scene, per channel before the texture: the material's emittance, its ambient times the global
// ambient (the "Ambient" light as an 8-bit colour) and its diffuse times the sun (N.L, L against its travel) and
// the spot (SpotFacing), clamped to 1. False without the three lights.
bool VertexLight(ZrScene* scene, const EnMaterialProperty* material, const EnPoint3& position, const EnPoint3& normal,
                 std::array<f32, 3>& out, bool clamped = true)
{
    ZrLight* sunObject = FindIn<ZrLight>(scene, "Sun");
    ZrLight* ambientObject = FindIn<ZrLight>(scene, "Ambient");
    ZrLight* spotObject = FindIn<ZrLight>(scene, "Spot");
    EnDirectionalLight* sun = sunObject ? EnDynamicCast<EnDirectionalLight>(sunObject->GetEngineEffect()) : nullptr;
    EnLight* ambient = ambientObject ? EnDynamicCast<EnLight>(ambientObject->GetEngineEffect()) : nullptr;
    EnSpotLight* spot = spotObject ? EnDynamicCast<EnSpotLight>(spotObject->GetEngineEffect()) : nullptr;
    f32 spotFacing = 0;
    if (!sun || !ambient || !spot || !material || !SpotFacing(scene, position, normal, spotFacing))
        return false;
    const EnPoint3 toSun = EnPoint3(0, 0, 0) - sun->GetWorldDirection();
    const f32 sunFacing = std::max(0.0f, normal.Dot(toSun));
    const EnColor a = ambient->GetAmbientColor(), d = sun->GetDiffuseColor(), sp = spot->GetDiffuseColor();
    const EnColor me = material->GetEmittance(), ma = material->GetAmbientColor(), md = material->GetDiffuseColor();
    const f32 globalAmbient[3] = {a.m_fR * ambient->GetDimmer(), a.m_fG * ambient->GetDimmer(),
                                  a.m_fB * ambient->GetDimmer()};
    const f32 sunChannels[3] = {d.m_fR * sun->GetDimmer(), d.m_fG * sun->GetDimmer(), d.m_fB * sun->GetDimmer()};
    const f32 spotChannels[3] = {sp.m_fR * spot->GetDimmer(), sp.m_fG * spot->GetDimmer(), sp.m_fB * spot->GetDimmer()};
    const f32 emit[3] = {me.m_fR, me.m_fG, me.m_fB}, amb[3] = {ma.m_fR, ma.m_fG, ma.m_fB},
              dif[3] = {md.m_fR, md.m_fG, md.m_fB};
    for (u32 c = 0; c < 3; ++c) {
        out[c] = emit[c] + amb[c] * std::trunc(globalAmbient[c] * 255.0f) / 255.0f +
                 dif[c] * (sunChannels[c] * sunFacing + spotChannels[c] * spotFacing);
        if (clamped)
            out[c] = std::min(1.0f, out[c]);
    }
    return true;
}

class ZrPresentationScreenDrawnTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        m_pFrame = std::make_unique<Frame>();
    }
    void TearDown() override
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        delete m_pApp;
        if (ZrGuiManager::Get())
            ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        if (m_bOwnBakers) {
            ZrSceneBaker::Destroy();
            ZrTextureBakerManager::Destroy();
        }
        if (m_bOwnTextureBaker && !m_bOwnBakers)
            ZrTextureBakerManager::Destroy();
        m_bOwnTextureBaker = false;
        if (m_pMainTasks)
            ZrTaskScheduler::Get()->DestroyJobSlot(m_pMainTasks);
        m_pMainTasks = nullptr;
        ZrTextureUtils::Destroy();
        // The scripts' last references to the players' models (the faces script's) go now, while the engine they
        // live in still runs, as the game lets them go every frame.
        if (ZrScriptManager* scripts = ZrScriptManager::Get()) {
            scripts->CollectAllGarbage();
            scripts->DestroyAllDeferred();
        }
        if (m_bOwnFaces)
            ZrFacesManager::Destroy();
        if (m_bOwnEsf)
            ZrEsfManager::Destroy();
        if (m_bOwnConverter)
            EnImageConverter::SetImageConverter(nullptr);
        m_pFrame.reset();
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
        if (m_bOwnSequences)
            ZrSequenceManager::Destroy();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    // One step of 0.04 s of the screen and the interface, then the frame.
    void Step()
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + 0.04f);
        m_kScreen->Update(m_kContext);
        if (ZrFlashManager::Get())
            ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->Update(nullptr);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kContext.IncFrameId();
        // The game's frame runs the main thread's tasks before it draws.
        if (m_pMainTasks)
            m_pMainTasks->m_pScheduler->RunTasks(m_pMainTasks, 3);
        ZrRendererManager::Get()->RenderFrame();
        ZrRendererManager::Get()->DisplayFrame();
    }
    EnPixelData* Shoot(const char* name)
    {
        for (u32 i = 0; i < 3; ++i)
            Step();
        ZrRendererManager::Get()->RenderFrame();
        // In Direct3D 9's B, G, R, X bytes on either renderer.
        EnPixelData* shot = m_pFrame->ReadBack(name);
        ZrRendererManager::Get()->DisplayFrame();
        return shot;
    }

    // The game's faces manager (its cache in the temporary folder), its scene files and image reader: each player
    // wears his own face.
    bool StartFaces()
    {
        if (!EnImageConverter::GetImageConverter()) {
            EnImageConverter::SetImageConverter(new EnDevImageConverter);
            m_bOwnConverter = true;
        }
        if (!ZrEsfManager::Instance()) {
            if (!ZrEsfManager::Create())
                return false;
            m_bOwnEsf = true;
        }
        if (!ZrFacesManager::Get()) {
            if (!ZrFacesManager::Create())
                return false;
            m_bOwnFaces = true;
        }
        ZrFacesManager::Get()->SetOutputFolder(FacesCache());
        return true;
    }

    // The presentation of a new career's squad, running, its slide show off (it would move on by itself); with the
    // movies' manager on the device when the boards are to be drawn.
    ZrPlayersPresentationComponent* StartPresentation(bool movies)
    {
        ZrTextureUtils::Create();
        if (!StartFaces())
            return nullptr;
        // The engine application's texture manager: the backdrop's picture is loaded by its path.
        m_bOwnTextures = !ZrTextureManager::Instance();
        if (m_bOwnTextures && !ZrTextureManager::Create())
            return nullptr;
        // And its bake manager: a player's hair colour is baked into his hair's texture.
        m_bOwnTextureBaker = !ZrTextureBakerManager::Get();
        if (m_bOwnTextureBaker)
            ZrTextureBakerManager::Create();
        // And its sequence manager: the transition effect plays its keyframe file.
        m_bOwnSequences = !ZrSequenceManager::Instance();
        if (m_bOwnSequences && !ZrSequenceManager::Create())
            return nullptr;
        if (movies) {
            // The texts the boards show, as the game reads them at its start (the files hold both languages: the
            // game's filter keeps this one's blocks).
            ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
            ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
            const bool filtered = documents->IsFilterEnabled();
            documents->SetFilterEnabled(true);
            bool texts = true;
            for (const char16_t* file : {u"Settings\\Language\\PlayerTraits.xml", u"Settings\\Language\\Players.xml",
                                         u"Settings\\Language\\Presentation.xml"})
                texts = ZrSettingsLoader::Load(ZrPath(file), ZrSettings::RIGHTS_LANGUAGE) && texts;
            documents->SetFilterEnabled(filtered);
            if (!texts)
                return nullptr;
            if (!ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                              ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")))
                return nullptr;
            ZrFlashManager::Destroy();
            if (!ZrFlashManager::Create(EnRenderer::GetRenderer()))
                return nullptr;
        }
        ZrTestLoadBuildWorld(kData);
        ZrGuiManager::Create();
        m_pApp = new ZrBtvApp();
        m_pApp->ResetCaches();
        ZrSaveGameHelper::Instance()->PrepareNewCareerSlot();
        m_kScreen = new ZrPresentationScreen();
        if (!m_kScreen->BeginLoad(nullptr))
            return nullptr;
        for (u32 i = 0; i < 4 && m_kScreen->GetState() == ZrScreen::LOADING; ++i)
            ZrGuiManager::Get()->Update(nullptr);
        if (m_kScreen->GetState() != ZrScreen::LOADED || !m_kScreen->StartRunning())
            return nullptr;
        ZrPlayersPresentationComponent* presentation = m_kScreen->GetPresentation();
        if (presentation)
            presentation->SetSlideShow(false);
        return presentation;
    }
    // The trait definition of a player's background, or null.
    static const ZrPlayersPresentationComponent::TraitDefinition* BackgroundOf(
        const ZrPlayersPresentationComponent* presentation, u32 player)
    {
        const u32 record = presentation->GetPlayers()[player].GetPresentation();
        const auto& definitions = presentation->GetTraitDefinitions();
        const auto found =
            record ? definitions.find(ZrPlayersPresentationDataTable::GetBackgroundIndex(record)) : definitions.end();
        return found == definitions.end() ? nullptr : &found->second;
    }

    // The squad's pictures baked in the frames of the screen, each checked against the template, the scene and the
    // board's movie; the pictures are saved under $BTV_DX9_SHOT_DIR with the name SHOTS first.
    void DrawPicturesIntoTheWaitingPictures(const std::string& shots);
    // The footballer turned away shows his number and name on his back (the test below); the picture is saved as
    // shotName.
    void ShowsHisNumberOnHisTurnedBack(const char* shotName);

    // On the user drive of the test's own folder, not in the build tree's data.
    ZrPath FacesCache() const { return ZrTestUtf8Path((m_kRoot / "faces").string()); }

    std::unique_ptr<Frame> m_pFrame;
    bool m_bOwnConverter = false;
    bool m_bOwnEsf = false;
    bool m_bOwnFaces = false;
    bool m_bOwnTextures = false;
    bool m_bOwnSequences = false;
    bool m_bOwnBakers = false;
    bool m_bOwnTextureBaker = false;
    ZrTaskJobSlot* m_pMainTasks = nullptr;
    ZrBtvApp* m_pApp = nullptr;
    ZrRefPtr<ZrPresentationScreen> m_kScreen;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(ZrPresentationScreenDrawnTest, TheBackdropIsDrawnLitThroughTheScenesCameraAndNextTakesItsPlace)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrPlayersPresentationComponent* presentation = StartPresentation(false);
    ASSERT_NE(presentation, nullptr);
    ASSERT_GE(presentation->GetPlayers().size(), 2u);
    EnPointer<EnPixelData> shot(Shoot("presentation_first"));
    ASSERT_TRUE(shot);
    ASSERT_EQ(Frame::GetWidth(), Frame::WIDTH);

    ZrScene* scene = presentation->GetCachedScene(ZrPlayersPresentationComponent::CACHE_CURRENT);
    ZrCamera* camera = FindIn<ZrCamera>(scene, "PresentationScreenCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(m_kScreen->GetLevel()->GetActiveCamera(), camera);
    std::array<f32, 3> lit;
    ASSERT_TRUE(SceneLight(scene, lit));

    // The panel (gamedata/Art/Presentation/Backdrop.xml): 6 x 4 m, its front at y = 1.975, the picture (the first
    // player's background trait's) spread over 6 m from its top left corner (-3, 4). Points clear of the picture's
    // ring edge, of the player and of the information board.
    Dxt1Picture picture;
    ASSERT_TRUE(picture.Read(DataFile(ZrToUtf8(BackgroundOf(presentation, 0)->m_kBackgroundPath).CStr())));
    const u32 tw = picture.m_uWidth, th = picture.m_uHeight;
    const Frame::Projection p = ProjectionOf(camera);
    const f32 points[][2] = {{-2.6f, 1.0f}, {-2.5f, 2.8f}, {-1.0f, 1.0f}, {0.0f, 2.5f}, {-0.4f, 1.6f}};
    for (const auto& point : points) {
        f32 x = 0, y = 0;
        ASSERT_TRUE(p.Project(EnPoint3(point[0], 1.975f, point[1]), x, y));
        ASSERT_TRUE(x >= 0 && y >= 0 && x < Frame::WIDTH && y < Frame::HEIGHT) << point[0] << ", " << point[1];
        const u32 u = std::min(tw - 1, u32((point[0] + 3.0f) / 6.0f * tw));
        const u32 v = std::min(th - 1, u32((4.0f - point[1]) / 6.0f * th));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(Frame::Channel(shot, u32(x), u32(y), c), std::min(255.0f, lit[c] * picture.Texel(u, v, c)),
                        5.0f)
                << "channel " << c << " at " << point[0] << ", " << point[1] << " (pixel " << x << ", " << y << ")";
    }

    // Next: the next player's scene is entered and its own camera, posed alike, becomes the level's. The switch
    // lasts as its parts do (the transition effect's keyframe sequence of a second, the backdrops' crossfade of a
    // second from its half-way), never until the time-out of 4 s that abandons parts which do not end; after the
    // fade the new backdrop shows in its full light.
    presentation->ShowNext();
    u32 steps = 0;
    for (; steps < 100 && presentation->GetState() != ZrPlayersPresentationComponent::STATE_IDLE; ++steps)
        Step();
    ASSERT_EQ(presentation->GetState(), ZrPlayersPresentationComponent::STATE_IDLE);
    EXPECT_GE(f32(steps) * 0.04f, 1.46f);
    EXPECT_LT(f32(steps) * 0.04f, 3.0f);
    EXPECT_FALSE(presentation->GetTransitionEffect()->IsPlaying());
    EXPECT_EQ(presentation->GetCurrentIndex(), 1);
    ZrScene* next = presentation->GetCachedScene(ZrPlayersPresentationComponent::CACHE_CURRENT);
    ASSERT_NE(next, scene);
    ZrCamera* nextCamera = FindIn<ZrCamera>(next, "PresentationScreenCamera");
    ASSERT_NE(nextCamera, nullptr);
    EXPECT_EQ(m_kScreen->GetLevel()->GetActiveCamera(), nextCamera);
    EnPointer<EnPixelData> after(Shoot("presentation_next"));
    ASSERT_TRUE(after);
    ASSERT_TRUE(SceneLight(next, lit));
    Dxt1Picture nextPicture;
    ASSERT_TRUE(nextPicture.Read(DataFile(ZrToUtf8(BackgroundOf(presentation, 1)->m_kBackgroundPath).CStr())));
    f32 x = 0, y = 0;
    ASSERT_TRUE(ProjectionOf(nextCamera).Project(EnPoint3(-1.0f, 1.975f, 1.0f), x, y));
    const u32 u = u32(2.0f / 6.0f * nextPicture.m_uWidth), v = u32(3.0f / 6.0f * nextPicture.m_uHeight);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(Frame::Channel(after, u32(x), u32(y), c), std::min(255.0f, lit[c] * nextPicture.Texel(u, v, c)),
                    5.0f)
            << c;
}

// Each player's set is lit as his background trait's lighting set says (gamedata/Level/PlayerPresentation/
// LightingSets/): two players whose sets differ see the same backdrop picture in two lights, each within 5/255 of what
// his set's file gives. The kit editor's footballer stands on the floor's centre, facing the camera: the front of his
// shirt shows his club's shirt colour as the set's sun, ambient light and spot (its cone on his chest) light it.
TEST_F(ZrPresentationScreenDrawnTest, EachPlayerStandsLitByHisBackgroundTraitsLightingSet)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrPlayersPresentationComponent* presentation = StartPresentation(false);
    ASSERT_NE(presentation, nullptr);
    const u32 count = u32(presentation->GetPlayers().size());
    ASSERT_GE(count, 2u);
    // The first player and the first after him whose lighting set is another.
    const auto* first = BackgroundOf(presentation, 0);
    ASSERT_NE(first, nullptr);
    u32 other = 1;
    while (other < count && BackgroundOf(presentation, other) &&
           BackgroundOf(presentation, other)->m_kLightSetPath.ToString16() == first->m_kLightSetPath.ToString16())
        ++other;
    ASSERT_LT(other, count) << "every player of the squad has the same lighting set";

    std::vector<std::array<f32, 3>> seen;
    for (const u32 player : {0u, other}) {
        SCOPED_TRACE(player);
        presentation->GoToPlayer(i32(player), false);
        Step();
        ASSERT_EQ(presentation->GetState(), ZrPlayersPresentationComponent::STATE_IDLE);
        ASSERT_EQ(presentation->GetCurrentIndex(), i32(player));
        const auto* background = BackgroundOf(presentation, player);
        const std::string setPath = ZrToUtf8(background->m_kLightSetPath.ToString16()).CStr();
        const std::string picturePath = ZrToUtf8(background->m_kBackgroundPath.ToString16()).CStr();
        SCOPED_TRACE(setPath + ", " + picturePath);
        FrontLight light;
        ASSERT_TRUE(FrontLight::FromSet(ReadLightingSet(setPath), light));
        Dxt1Picture picture;
        ASSERT_TRUE(picture.Read(DataFile(picturePath)));
        const u32 tw = picture.m_uWidth, th = picture.m_uHeight;
        EnPointer<EnPixelData> shot(Shoot(player == 0 ? "presentation_set_first" : "presentation_set_other"));
        ASSERT_TRUE(shot);
        ZrCamera* camera = FindIn<ZrCamera>(presentation->GetCurrentScene(), "PresentationScreenCamera");
        ASSERT_NE(camera, nullptr);
        const Frame::Projection p = ProjectionOf(camera);

        // The backdrop panel's front (y = 1.975), clear of the player, the plinth and the board.
        const f32 points[][2] = {{-2.6f, 1.0f}, {-2.5f, 2.8f}, {-1.0f, 1.0f}, {0.0f, 2.5f}};
        for (const auto& point : points) {
            f32 x = 0, y = 0;
            ASSERT_TRUE(p.Project(EnPoint3(point[0], 1.975f, point[1]), x, y));
            ASSERT_TRUE(x >= 0 && y >= 0 && x < Frame::WIDTH && y < Frame::HEIGHT);
            const u32 u = std::min(tw - 1, u32((point[0] + 3.0f) / 6.0f * tw));
            const u32 v = std::min(th - 1, u32((4.0f - point[1]) / 6.0f * th));
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(Frame::Channel(shot, u32(x), u32(y), c),
                            std::min(255.0f, light.m_afChannel[c] * picture.Texel(u, v, c)), 5.0f)
                    << "channel " << c << " at " << point[0] << ", " << point[1];
        }
        f32 x = 0, y = 0;
        ASSERT_TRUE(p.Project(EnPoint3(-1.0f, 1.975f, 1.0f), x, y));
        seen.push_back({f32(Frame::Channel(shot, u32(x), u32(y), 0)), f32(Frame::Channel(shot, u32(x), u32(y), 1)),
                        f32(Frame::Channel(shot, u32(x), u32(y), 2))});

        // The shirt's front at the chest (the torso's round side nearest the camera, KitModels.xml, its normal -y)
        // wears the club's kit under the sun, the ambient light and the spot above him: the spot's cone holds the
        // chest, so without it the shirt reads far darker.
        ZrPresentationPlayerDress::Colours kit;
        ASSERT_TRUE(ZrPresentationPlayerDress::GetKitColours(presentation->GetPlayers()[player], kit));
        const std::vector<f32> spot = ReadLightingSet(setPath)["spotColor"];
        ASSERT_EQ(spot.size(), 3u);
        const EnPoint3 chest(0.0f, -0.17f, 1.27f);
        f32 spotFacing = 0;
        ASSERT_TRUE(SpotFacing(presentation->GetCurrentScene(), chest, EnPoint3(0.0f, -1.0f, 0.0f), spotFacing));
        ASSERT_GT(spotFacing, 0.5f) << "the spot misses the chest";
        ASSERT_TRUE(p.Project(chest, x, y));
        ASSERT_TRUE(x >= 0 && y >= 0 && x < Frame::WIDTH && y < Frame::HEIGHT);
        const f32 shirt[3] = {kit.m_kShirt.m_fR, kit.m_kShirt.m_fG, kit.m_kShirt.m_fB};
        std::printf("shirt (%.3f %.3f %.3f), chest (%u %u %u)\n", shirt[0], shirt[1], shirt[2],
                    Frame::Channel(shot, u32(x), u32(y), 0), Frame::Channel(shot, u32(x), u32(y), 1),
                    Frame::Channel(shot, u32(x), u32(y), 2));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(Frame::Channel(shot, u32(x), u32(y), c),
                        std::min(255.0f, (light.m_afChannel[c] + spot[c] * spotFacing) * shirt[c] * 255.0f), 5.0f)
                << "channel " << c << "; without the spot "
                << std::min(255.0f, light.m_afChannel[c] * shirt[c] * 255.0f);
    }
    // The two lights are told apart on the screen, not only in their files.
    f32 difference = 0;
    for (u32 c = 0; c < 3; ++c)
        difference = std::max(difference, std::fabs(seen[0][c] - seen[1][c]));
    EXPECT_GE(difference, 8.0f);
}

// The information board beside the player shows the whole of its movie (gamedata/Flash/
// PlayersPresentationInformation.gfx, 512 x 256) once on its 1.2 x 0.6 m panel (gamedata/Art/Presentation/
// Backdrop.xml: x 0.8 to 2.0, z 1.3 to 1.9, its front at y = 0.59), glowing in the movie's own colours whatever the
// lighting: the gold border on all four sides at the panel's edges and the dark fill just inside the right border.
// The traits title and each of the three trait lines (textClip4..7, 32 px high from y = 110, 146, 178, 210) show
// their gold text within their own bands, ending before the clips' right end: no line is cut off at the board's foot
// or side, and the panel's thin left side (which the camera sees) shows the border's gold, not a squeezed movie.
TEST_F(ZrPresentationScreenDrawnTest, TheBoardShowsItsWholeMovieWithEveryTraitLineInside)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrPlayersPresentationComponent* presentation = StartPresentation(true);
    ASSERT_NE(presentation, nullptr);
    ASSERT_GE(presentation->GetPlayers().size(), 1u);
    EnPointer<EnPixelData> shot(Shoot("presentation_board"));
    ASSERT_TRUE(shot);
    ZrCamera* camera = FindIn<ZrCamera>(presentation->GetCurrentScene(), "PresentationScreenCamera");
    ASSERT_NE(camera, nullptr);
    const Frame::Projection p = ProjectionOf(camera);
    // A point of the movie (its pixels, y down) on the screen.
    auto movieAt = [&](f32 mx, f32 my, u32& x, u32& y) {
        f32 fx = 0, fy = 0;
        if (!p.Project(EnPoint3(0.8f + 1.2f * mx / 512.0f, 0.59f, 1.9f - 0.6f * my / 256.0f), fx, fy) || fx < 0 ||
            fy < 0 || fx >= Frame::WIDTH || fy >= Frame::HEIGHT)
            return false;
        x = u32(fx);
        y = u32(fy);
        return true;
    };
    auto pixel = [&](u32 x, u32 y) {
        return std::array<int, 3>{Frame::Channel(shot, x, y, 0), Frame::Channel(shot, x, y, 1),
                                  Frame::Channel(shot, x, y, 2)};
    };
    // The movie's gold (E9C46A) of the border and the lines' text, and its dark blue fill (14202B at F0).
    auto isGold = [](const std::array<int, 3>& c) { return c[0] > 120 && c[0] > c[1] && c[1] > c[2] + 40; };
    auto isFill = [](const std::array<int, 3>& c) { return c[0] < 60 && c[2] > c[0] && c[2] < 90; };

    const struct
    {
        f32 m_fX, m_fY;
        bool m_bGold;
        const char* m_pWhere;
    } samples[] = {
        {1.0f, 128.0f, true, "left border"},     {510.5f, 128.0f, true, "right border"},
        {256.0f, 1.0f, true, "top border"},      {256.0f, 254.5f, true, "bottom border"},
        {496.0f, 128.0f, false, "right fill"},   {256.0f, 246.0f, false, "fill below the last line"},
    };
    for (const auto& sample : samples) {
        u32 x = 0, y = 0;
        ASSERT_TRUE(movieAt(sample.m_fX, sample.m_fY, x, y)) << sample.m_pWhere;
        const std::array<int, 3> c = pixel(x, y);
        EXPECT_TRUE(sample.m_bGold ? isGold(c) : isFill(c))
            << sample.m_pWhere << " at pixel " << x << ", " << y << ": " << c[0] << " " << c[1] << " " << c[2];
    }

    // The panel's left side, 2 cm deep, seen edge-on beside the border.
    for (f32 z = 1.35f; z < 1.86f; z += 0.1f) {
        f32 fx = 0, fy = 0;
        ASSERT_TRUE(p.Project(EnPoint3(0.8f, 0.6f, z), fx, fy));
        const std::array<int, 3> c = pixel(u32(fx), u32(fy));
        EXPECT_TRUE(isGold(c)) << "left side at z " << z << ": " << c[0] << " " << c[1] << " " << c[2];
    }

    // The traits title and the player's traits as his scene's parameters give them to the board.
    ZrParameterTable parameters;
    ASSERT_TRUE(presentation->FillSceneParameters(presentation->GetPlayers()[0], parameters));
    const struct
    {
        const char* m_pParameter;
        f32 m_fTop;
    } lines[] = {{"playerTraitsTitle", 110.0f}, {"playerTrait1", 146.0f}, {"playerTrait2", 178.0f},
                 {"playerTrait3", 210.0f}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.m_pParameter);
        ZrString16 trait;
        ASSERT_TRUE(parameters.GetParam(ZrString8(line.m_pParameter), &trait, nullptr));
        ASSERT_FALSE(trait.IsEmpty());
        const f32 top = line.m_fTop;
        u32 ink = 0;
        f32 right = 0;
        for (f32 my = top + 1.0f; my < top + 31.0f; my += 0.5f)
            for (f32 mx = 20.0f; mx < 492.0f; mx += 0.5f) {
                u32 x = 0, y = 0;
                ASSERT_TRUE(movieAt(mx, my, x, y));
                if (isGold(pixel(x, y))) {
                    ++ink;
                    right = std::max(right, mx);
                }
            }
        EXPECT_GE(ink, 20u) << ZrToUtf8(trait).CStr();
        EXPECT_LT(right, 486.0f) << ZrToUtf8(trait).CStr();
    }
}

// The players presentation of a new career, as the game runs it, draws every player's presentation picture through
// the scene baker while its frames run: each lands in the pictures waiting for the next save within a bounded number
// of frames (the render steps run in the renderer manager's frame, the rest on workers), as a DXT1 file of
// 1920 x 1200. Outside the box the picture is its template's flat colour (the template chosen from the file's
// number, read from the build tree), the frame around the box is darker, and inside the box the scene is drawn.
TEST_F(ZrPresentationScreenDrawnTest, EachPlayersPictureIsDrawnIntoTheWaitingPicturesWithinItsFrames)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    DrawPicturesIntoTheWaitingPictures("presentation");
}

// The same pictures baked through the Direct3D 10 renderer.
TEST_F(ZrPresentationScreenDrawnTest, OnDirect3D10EachPlayersPictureIsDrawnIntoTheWaitingPicturesWithinItsFrames)
{
    if (!m_pFrame->StartRenderer(true, Frame::WIDTH, Frame::HEIGHT, true))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_EQ(EnRenderer::GetRenderer()->GetRendererID(), EnRenderer::RENDERER_ID_D3D10);
    DrawPicturesIntoTheWaitingPictures("presentation_dx10");
}

void ZrPresentationScreenDrawnTest::DrawPicturesIntoTheWaitingPictures(const std::string& shots)
{
    ZrTextureUtils::Create();
    ZrTextureBakerManager::Create();
    ASSERT_TRUE(ZrSceneBaker::Create());
    ASSERT_TRUE(ZrSceneBaker::DrawsPictures());
    m_bOwnBakers = true;
    m_pMainTasks = ZrTaskScheduler::Get()->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
    ASSERT_NE(m_pMainTasks, nullptr);
    // With the movies' manager: the pictures' information boards draw their movie.
    ZrPlayersPresentationComponent* presentation = StartPresentation(true);
    ASSERT_NE(presentation, nullptr);
    const u32 players = u32(presentation->GetPlayers().size());
    ASSERT_GE(players, 2u);

    std::string held = ZrToUtf8(ZrFileSystem::GetUserSavesRoot()).CStr();
    std::replace(held.begin(), held.end(), '\\', '/');
    held += "/HeldPictures";
    auto pictures = [&]() {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(held, error))
            if (entry.path().extension() == ".DDS")
                found.push_back(entry.path().filename().string());
        return found;
    };
    // One render step a frame at most: a squad's pictures take a few frames each, never an unbounded wait.
    const u32 bound = 20 * players;
    u32 frames = 0;
    for (; frames < bound && pictures().size() < players; ++frames)
        Step();
    ASSERT_EQ(pictures().size(), players) << "after " << frames << " frames";
    std::printf("%u pictures drawn in %u frames\n", players, frames);

    const u32 record = presentation->GetPlayers()[0].GetPresentation();
    ASSERT_NE(record, 0u);
    const u32 fileIndex = ZrPlayersPresentationDataTable::GetFileIndex(record);
    const std::string name = ZrToUtf8(ZrPlayersPresentationExporter::MakeFileName(fileIndex)).CStr();
    Dxt1Picture picture;
    ASSERT_TRUE(picture.Read(held + "/" + name)) << name;
    EXPECT_EQ(picture.m_uWidth, 1920u);
    EXPECT_EQ(picture.m_uHeight, 1200u);
    Dxt1Picture backdrop;
    const ZrPath templatePath =
        ZrPlayersPresentationScene::MakeTemplatePath(ZrPlayersPresentationScene::ChooseTemplate(fileIndex));
    ASSERT_TRUE(backdrop.Read(DataFile(ZrToUtf8(templatePath).CStr())));
    auto templateAt = [&](u32 x, u32 y, u32 c) {
        return backdrop.Texel(x * backdrop.m_uWidth / 1920, y * backdrop.m_uHeight / 1200, c);
    };
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        std::vector<u8> rgba(480 * 300 * 4);
        for (u32 y = 0; y < 300; ++y)
            for (u32 x = 0; x < 480; ++x)
                for (u32 c = 0; c < 4; ++c)
                    rgba[(y * 480 + x) * 4 + c] = c == 3 ? 255 : u8(picture.Texel(x * 4, y * 4, c));
        ZrTestPng::Write(std::string(dir) + "/" + shots + "_picture_drawn.png", 480, 300, rgba);
    }
    // No player's picture shows the engine's missing-texture magenta anywhere in its box: each one's hair is baked
    // in the picture's own scene, often while the same colour's texture is baked or drawn elsewhere.
    for (const auto& player : presentation->GetPlayers()) {
        const std::string file = ZrToUtf8(ZrPlayersPresentationExporter::MakeFileName(
                                              ZrPlayersPresentationDataTable::GetFileIndex(player.GetPresentation())))
                                     .CStr();
        Dxt1Picture other;
        ASSERT_TRUE(other.Read(held + "/" + file)) << file;
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
            std::vector<u8> rgba(480 * 300 * 4);
            for (u32 y = 0; y < 300; ++y)
                for (u32 x = 0; x < 480; ++x)
                    for (u32 c = 0; c < 4; ++c)
                        rgba[(y * 480 + x) * 4 + c] = c == 3 ? 255 : u8(other.Texel(x * 4, y * 4, c));
            ZrTestPng::Write(std::string(dir) + "/presentation_picture_" + file.substr(0, file.find('.')) + ".png",
                             480, 300, rgba);
        }
        u32 magenta = 0;
        f32 darkest = 765.0f, brightest = 0.0f;
        for (u32 y = 241; y < 961; y += 4)
            for (u32 x = 321; x < 1601; x += 4) {
                const f32 r = other.Texel(x, y, 0), g = other.Texel(x, y, 1), b = other.Texel(x, y, 2);
                magenta += r > 180 && g < 80 && b > 180;
                darkest = std::min(darkest, r + g + b);
                brightest = std::max(brightest, r + g + b);
            }
        EXPECT_EQ(magenta, 0u) << file;
        // And a scene is there: a flat (black or cleared) box would hold no magenta either.
        EXPECT_GE(brightest - darkest, 90.0f) << file;
    }
    // Outside the box (321, 241, 1280 x 720): the template's colour; its frame, just outside the box, darker.
    for (const auto& point : {std::array<u32, 2>{100, 100}, {1800, 1100}, {960, 80}, {60, 600}})
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(picture.Texel(point[0], point[1], c), templateAt(point[0], point[1], c), 6.0f)
                << point[0] << ", " << point[1] << " channel " << c;
    f32 frame = 0, flat = 0;
    for (u32 c = 0; c < 3; ++c) {
        frame += picture.Texel(310, 600, c);
        flat += picture.Texel(100, 100, c);
    }
    EXPECT_LT(frame, flat * 0.75f) << "the box's frame";
    // Inside the box the scene: a row across it is not the template's colour and is not one flat colour.
    u32 unlike = 0;
    std::vector<f32> row;
    for (u32 x = 340; x < 1580; x += 20) {
        f32 difference = 0;
        for (u32 c = 0; c < 3; ++c)
            difference = std::max(difference, std::fabs(picture.Texel(x, 500, c) - templateAt(x, 500, c)));
        unlike += difference > 20.0f ? 1 : 0;
        row.push_back(picture.Texel(x, 500, 0) + picture.Texel(x, 500, 1) * 3 + picture.Texel(x, 500, 2) * 7);
    }
    EXPECT_GE(unlike, u32(row.size() * 3 / 4));
    std::sort(row.begin(), row.end());
    EXPECT_GE(row.back() - row.front(), 30.0f) << "the scene inside the box is not flat";

    // The box shows the first player's scene as the presentation shows it on the screen (both 16:9 through the same
    // camera): his shirt's front at the chest in his kit, and the backdrop beside him, alike within the DXT1 error
    // (5-bit red and blue endpoints, 8 levels apart, and the palette's thirds between them).
    EnPointer<EnPixelData> shot(Shoot((shots + "_beside_picture").c_str()));
    ASSERT_TRUE(shot);
    ZrCamera* camera = FindIn<ZrCamera>(presentation->GetCurrentScene(), "PresentationScreenCamera");
    ASSERT_NE(camera, nullptr);
    const Frame::Projection p = ProjectionOf(camera);
    for (const EnPoint3& point : {EnPoint3(0.0f, -0.17f, 1.27f), EnPoint3(-1.0f, 1.975f, 1.0f)}) {
        f32 x = 0, y = 0;
        ASSERT_TRUE(p.Project(point, x, y));
        ASSERT_TRUE(x >= 0 && y >= 0 && x < Frame::WIDTH && y < Frame::HEIGHT);
        const u32 bx = 321 + u32(x * 1280.0f / Frame::WIDTH), by = 241 + u32(y * 720.0f / Frame::HEIGHT);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(picture.Texel(bx, by, c), Frame::Channel(shot, u32(x), u32(y), c), 20.0f)
                << point.m_fX << ", " << point.m_fY << ", " << point.m_fZ << " channel " << c;
    }

    // The information board in the picture shows its movie opened (nothing but the bake draws it there): the gold
    // (E9C46A) of its border and its dark blue fill, at the movie's points (pixels, y down) on the 1.2 x 0.6 m panel.
    const struct
    {
        f32 m_fX, m_fY;
        bool m_bGold;
        const char* m_pWhere;
    } board[] = {
        {256.0f, 2.0f, true, "top border"}, {2.0f, 128.0f, true, "left border"},
        {496.0f, 128.0f, false, "right fill"}, {256.0f, 246.0f, false, "fill below the last line"},
    };
    for (const auto& sample : board) {
        f32 x = 0, y = 0;
        ASSERT_TRUE(p.Project(EnPoint3(0.8f + 1.2f * sample.m_fX / 512.0f, 0.59f, 1.9f - 0.6f * sample.m_fY / 256.0f),
                              x, y));
        const u32 bx = 321 + u32(x * 1280.0f / Frame::WIDTH), by = 241 + u32(y * 720.0f / Frame::HEIGHT);
        const f32 r = picture.Texel(bx, by, 0), g = picture.Texel(bx, by, 1), b = picture.Texel(bx, by, 2);
        const bool gold = r > 120 && r > g && g > b + 30, fill = r < 60 && b > r && b < 90;
        EXPECT_TRUE(sample.m_bGold ? gold : fill)
            << sample.m_pWhere << " at " << bx << ", " << by << ": " << r << " " << g << " " << b;
    }
    // And its lines below the name: the traits title and the three traits, gold text on the fill in each line's band
    // (their texts read as the game reads them at its start, before any board is shown).
    for (const f32 top : {110.0f, 146.0f, 178.0f, 210.0f}) {
        u32 ink = 0;
        for (f32 my = top + 1.0f; my < top + 31.0f; my += 1.0f)
            for (f32 mx = 20.0f; mx < 492.0f; mx += 1.0f) {
                f32 x = 0, y = 0;
                ASSERT_TRUE(p.Project(EnPoint3(0.8f + 1.2f * mx / 512.0f, 0.59f, 1.9f - 0.6f * my / 256.0f), x, y));
                const u32 bx = 321 + u32(x * 1280.0f / Frame::WIDTH), by = 241 + u32(y * 720.0f / Frame::HEIGHT);
                const f32 r = picture.Texel(bx, by, 0), g = picture.Texel(bx, by, 1), b = picture.Texel(bx, by, 2);
                ink += r > 120 && r > g && g > b + 30;
            }
        EXPECT_GE(ink, 20u) << "the board's line at " << top;
    }
}

// A market day's save: the day's automatic save draws the pictures of the players the market bought for the club and
// waits for them (no frame runs meanwhile), so that the slot it writes holds each of them beside the pictures of the
// squad's earlier players; the first day's save waits in the same way for the squad's pictures asked for before it.
TEST_F(ZrPresentationScreenDrawnTest, AMarketDaysSaveHoldsThePicturesOfThePlayersBoughtThatDay)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTextureUtils::Create();
    ASSERT_TRUE(StartFaces());
    ZrTextureBakerManager::Create();
    ASSERT_TRUE(ZrSceneBaker::Create());
    ASSERT_TRUE(ZrSceneBaker::DrawsPictures());
    m_bOwnBakers = true;
    m_bOwnTextures = !ZrTextureManager::Instance();
    ASSERT_TRUE(!m_bOwnTextures || ZrTextureManager::Create());
    m_bOwnSequences = !ZrSequenceManager::Instance();
    ASSERT_TRUE(!m_bOwnSequences || ZrSequenceManager::Create());
    // Small pictures: the squad's are drawn one after the other.
    ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_WIDTH", 192);
    ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_HEIGHT", 120);
    ZrTestLoadBuildWorld(kData);
    ZrGuiManager::Create();
    m_pApp = new ZrBtvApp();
    m_pApp->ResetCaches();
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    saves->PrepareNewCareerSlot();
    ASSERT_TRUE(saves->PrepareHeldPictures().IsValid());

    // The club's day: its clock, its phases and the market's record of the day.
    ZrRefPtr<Frame::Screen> day(new Frame::Screen());
    ASSERT_TRUE(day->Load(nullptr));
    ZrLevel* level = day->GetLevel();
    ZrRefPtr<ZrTimeManagementComponent> time(new ZrTimeManagementComponent());
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetStartDate(ZrDate(2013, 9, 2, 9, 0, 0));
    time->SetGameTimer(timer.Get());
    ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
    ZrRefPtr<ZrSimulationComponent> simulation(new ZrSimulationComponent());
    simulation->m_bInitialised = true;
    ASSERT_TRUE(level->AttachComponent(time.Get()) && level->AttachComponent(phases.Get()) &&
                level->AttachComponent(simulation.Get()));
    const ZrSquadData club(ZrGameApplication::Instance()->GetUserCurrentSquad().m_uRecord);
    ASSERT_FALSE(club.IsNull());
    simulation->m_kTransfer = new ZrPlayerTransfer(ZrPath(u"NoMarket.lua"), ZrDate(2013, 9, 2));
    simulation->m_kTransfer->m_kUserSquad = club;
    simulation->m_bMarketDone = true;

    auto slotPictures = [&]() {
        std::vector<std::string> found;
        std::string folder = ZrToUtf8(ZrFileSystem::GetUserDrivePath(saves->GetCurrentSlot())).CStr();
        std::replace(folder.begin(), folder.end(), '\\', '/');
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".DDS")
                found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    auto pictureName = [](const ZrPlayerData& player) {
        const u32 record = player.GetOrCreatePresentation();
        return record ? std::string(ZrToUtf8(ZrPlayersPresentationExporter::MakeFileName(
                                                 ZrPlayersPresentationDataTable::GetFileIndex(record)))
                                        .CStr())
                      : std::string();
    };

    // The first day: the squad's pictures asked for as its presentation asks for them, and the day saved at once,
    // with no frame between: the save runs every picture asked for to its end, so however slowly they are drawn the
    // slot holds the whole squad's.
    ZrPlayerList squad;
    club.GetPlayers(squad);
    ASSERT_GE(squad.size(), 2u);
    std::vector<ZrRefPtr<ZrTexture>> drawn;
    EXPECT_EQ(ZrPlayersPresentationComponent::BakeDuePictures(saves->GetCurrentSlot(), &drawn), u32(squad.size()));
    ASSERT_EQ(drawn.size(), squad.size());
    EXPECT_EQ(ZrPlayersPresentationBakingManager::Instance()->GetQueuedPictureCount(), u32(squad.size()));
    ASSERT_TRUE(saves->SaveGame(day.Get()));
    EXPECT_EQ(ZrPlayersPresentationBakingManager::Instance()->GetQueuedPictureCount(), 0u);
    for (const ZrRefPtr<ZrTexture>& texture : drawn)
        EXPECT_EQ(ZrSceneBaker::GetBakeState(texture.Get()), ZrSceneBaker::STATE_DONE);
    const std::vector<std::string> first = slotPictures();
    ASSERT_EQ(first.size(), squad.size());

    // The market buys a player of another club for the user's.
    const ZrPlayerData bought = ZrTestOtherClubPlayer(club);
    ASSERT_FALSE(bought.IsNull());
    simulation->m_kTransfer->RecordPurchase(bought, club, true);
    ASSERT_TRUE(phases->HasNewPlayersToPresent());
    const std::string name = pictureName(bought);
    ASSERT_FALSE(name.empty());
    for (const std::string& path : first)
        ASSERT_EQ(std::filesystem::path(path).filename().string().find(name), std::string::npos);

    // The market day's save: the bought player's picture is drawn while it waits.
    ASSERT_TRUE(saves->SaveGame(day.Get()));
    const std::vector<std::string> second = slotPictures();
    EXPECT_EQ(second.size(), squad.size() + 1);
    const auto found = std::find_if(second.begin(), second.end(), [&name](const std::string& path) {
        return std::filesystem::path(path).filename().string() == name;
    });
    ASSERT_NE(found, second.end()) << name << " in the market day's slot " << saves->GetCurrentSlot();
    Dxt1Picture picture;
    ASSERT_TRUE(picture.Read(*found));
    EXPECT_EQ(picture.m_uWidth, 192u);
    EXPECT_EQ(picture.m_uHeight, 120u);
    // Drawn, not a flat placeholder: the scene in the template's box differs along a row across it.
    f32 least = 1e9f, most = -1e9f;
    for (u32 x = 24; x < 168; x += 4) {
        const f32 grey = picture.Texel(x, 60, 0) + picture.Texel(x, 60, 1) * 3 + picture.Texel(x, 60, 2) * 7;
        least = std::min(least, grey);
        most = std::max(most, grey);
    }
    EXPECT_GE(most - least, 30.0f);

    level->DetachAllComponents(false);
    day->Unload(true);
    ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_WIDTH", 1920);
    ZrSettings::SetUintUnsafe("ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_HEIGHT", 1200);
}

// Every presented player wears his own face (PresentationCharacter.xml names the face loaders): his head data's
// first byte chooses an FG file ("FacesMeshCollection.lua"), the faces manager morphs the kit's head by its shape
// coefficients and synthesises his texture from its texture coefficients, and the kit's plain head is gone. At a
// vertex of the face's front below the hair, the picture reads the synthesised texture there (the mean texture, the
// EGT's modes weighed by his coefficients, the gamma table; sampled between its four nearest texels) times the
// device's lighting of that vertex by the scene's sun, ambient light and spot, within 4/255, for two players whose
// head data choose different faces. A second start of the faces manager finds both faces in its cache and
// synthesises nothing.
TEST_F(ZrPresentationScreenDrawnTest, EachPlayerShowsTheFaceHisHeadDataChooses)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrPlayersPresentationComponent* presentation = StartPresentation(false);
    ASSERT_NE(presentation, nullptr);
    const u32 count = u32(presentation->GetPlayers().size());
    ASSERT_GE(count, 2u);
    // The FG file the faces script chooses: byte 0 of the head data (its most significant byte), modulo 16.
    auto faceOf = [&](u32 player) {
        return u32(ZrPlayersDataTable::GetHeadData(presentation->GetPlayers()[player].GetRecord()) >> 56) % 16u;
    };
    u32 other = 1;
    while (other < count && faceOf(other) == faceOf(0))
        ++other;
    ASSERT_LT(other, count) << "every player of the squad has the same face";

    // The mean texture as the faces manager reads it, and the synthesis's gamma.
    std::ifstream meanFile(DataFile("Art/Faces/HeadMean.tga"), std::ios::binary);
    const std::string meanBytes((std::istreambuf_iterator<char>(meanFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(meanBytes.empty());
    EnPointer<EnPixelData> mean(EnImageConverter::GetImageConverter()->ReadImageMemory(
        "HeadMean.tga", reinterpret_cast<const u8*>(meanBytes.data()), u32(meanBytes.size()), nullptr));
    ASSERT_TRUE(mean && mean->GetPixelFormat() == EnPixelFormat::RGB24);
    const u32 tw = mean->GetWidth(0), th = mean->GetHeight(0);
    ZrRefPtr<ZrFaceTextureModes> modes = ZrFacesManager::Get()->LoadFaceTextureModes(ZrPath(u"Art\\Faces\\Head.egt"));
    ASSERT_TRUE(modes);

    std::vector<std::array<f32, 3>> seen;
    std::vector<ZrPath> coordsPaths;
    for (const u32 player : {0u, other}) {
        SCOPED_TRACE(player);
        presentation->GoToPlayer(i32(player), false);
        Step();
        ASSERT_EQ(presentation->GetCurrentIndex(), i32(player));
        ZrScene* scene = presentation->GetCurrentScene();
        ZrEntity* entity = FindIn<ZrEntity>(scene, "Player_Model");
        ASSERT_NE(entity, nullptr);
        ZrModel* model = dynamic_cast<ZrModel*>(entity->GetSceneObject());
        ASSERT_NE(model, nullptr);
        // His hair's colour is baked by the renderer's and the workers' tasks: frames run until it is in.
        ZrMesh* hair = model->GetMeshByName(ZrString8("L0_PlayerHair"));
        ASSERT_TRUE(hair && hair->GetMaterial());
        const auto hairBaked = [&] {
            ZrRefPtr<ZrTexture> texture = hair->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP);
            EnSourceTexture* source = texture ? EnDynamicCast<EnSourceTexture>(texture->GetEnTexture()) : nullptr;
            if (!source)
                return false;
            // The bake's placeholder is transparent white, the baked hair opaque (a texture read from the bake
            // cache keeps no pixels); the renderer takes the baked pixels at the next frame.
            ZrTextureUtils::EnterTextureDataLock();
            const EnPixelData* pixels = source->GetPixelData();
            const bool placeholder = pixels && pixels->GetPixels(0, 0)[3] == 0;
            ZrTextureUtils::LeaveTextureDataLock();
            return !placeholder && ZrTextureManager::Instance()->GetQueuedUpdateCount() == 0;
        };
        for (u32 frame = 0; frame < 2000 && !hairBaked(); ++frame) {
            Step();
            ZrSleep(1);
        }
        ASSERT_TRUE(hairBaked()) << "his hair's texture was never baked";
        // One head: the face loader's (the kit's plain head was taken away by the faces script).
        u32 heads = 0;
        for (ZrMesh* mesh : model->GetMeshes())
            heads += mesh->GetName() == ZrString8("L0_PlayerHead") ? 1u : 0u;
        ASSERT_EQ(heads, 1u);
        ZrMesh* face = model->GetMeshByName(ZrString8("L0_PlayerHead"));
        EnMesh* mesh = face ? EnDynamicCast<EnMesh>(face->GetEngineObject()) : nullptr;
        ASSERT_NE(mesh, nullptr);
        const bool skinned = mesh->FindStreamBySemantic(EnFixedString("POSITION_BP"), 0) != nullptr;
        const std::vector<f32> positions = ZrReadMeshStream(mesh, skinned ? "POSITION_BP" : "POSITION", 3);
        const std::vector<f32> normals = ZrReadMeshStream(mesh, skinned ? "NORMAL_BP" : "NORMAL", 3);
        const std::vector<f32> uvs = ZrReadMeshStream(mesh, "TEXCOORD", 2);
        const size_t vertices = positions.size() / 3;
        ASSERT_GT(vertices, 0u);
        ASSERT_EQ(normals.size(), positions.size());
        ASSERT_EQ(uvs.size(), vertices * 2);
        // The vertex facing the camera nearest the middle of the face, 8 cm under the head's centre (clear of the
        // hair, which covers the head from 1.65 m up).
        f32 centre = 0;
        for (size_t v = 0; v < vertices; ++v)
            centre += positions[v * 3 + 2] / f32(vertices);
        size_t best = vertices;
        f32 bestScore = 1e9f;
        for (size_t v = 0; v < vertices; ++v) {
            if (normals[v * 3 + 1] > -0.9f)
                continue;
            const f32 score = std::fabs(positions[v * 3]) + std::fabs(positions[v * 3 + 2] - (centre - 0.08f));
            if (score < bestScore) {
                bestScore = score;
                best = v;
            }
        }
        ASSERT_LT(best, vertices);
        ASSERT_LT(bestScore, 0.05f);
        const EnPoint3 position(positions[best * 3], positions[best * 3 + 1], positions[best * 3 + 2]);
        EnPoint3 normal(normals[best * 3], normals[best * 3 + 1], normals[best * 3 + 2]);
        normal = normal * (1.0f / normal.Length());

        // The sun, the ambient light and the spot above him, whose cone holds his face.
        std::array<f32, 3> light{};
        const auto* material = static_cast<const EnMaterialProperty*>(mesh->GetProperty(EnProperty::MATERIAL));
        ASSERT_TRUE(VertexLight(scene, material, position, normal, light));
        f32 spotFacing = 0;
        ASSERT_TRUE(SpotFacing(scene, position, normal, spotFacing));
        ASSERT_GT(spotFacing, 0.3f) << "the spot misses the face";
        // His synthesised texture (the synthesis writes the channels reversed; the DXT1 compressor reads them back
        // in order), sampled bilinearly at the vertex's coordinates.
        const ZrPath coordsPath(ZrString16(u"Art\\Faces\\Face%1.fg").Arg(faceOf(player), 2, 10, u'0'));
        coordsPaths.push_back(coordsPath);
        ZrRefPtr<ZrFaceCoords> coords = ZrFacesManager::Get()->LoadFaceCoords(coordsPath);
        ASSERT_TRUE(coords);
        ZrFaceTexture synthesised;
        synthesised.m_uWidth = tw;
        synthesised.m_uHeight = th;
        ASSERT_TRUE(ZrFacesManager::Get()->SynthesiseFaceTexture(mean->GetPixels(0), tw, th, *modes, *coords,
                                                                 synthesised.m_aPixels));
        const f32 fu = uvs[best * 2], fv = uvs[best * 2 + 1];

        EnPointer<EnPixelData> shot(Shoot(player == 0 ? "presentation_face_first" : "presentation_face_other"));
        ASSERT_TRUE(shot);
        ZrCamera* camera = FindIn<ZrCamera>(scene, "PresentationScreenCamera");
        ASSERT_NE(camera, nullptr);
        f32 sx = 0, sy = 0;
        ASSERT_TRUE(ProjectionOf(camera).Project(position, sx, sy));
        ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < Frame::WIDTH && sy < Frame::HEIGHT);
        std::array<f32, 3> pixel{}, expected{};
        f32 error = 0;
        for (u32 c = 0; c < 3; ++c) {
            const f32 t = synthesised.Sample(fu, fv, c);
            pixel[c] = f32(Frame::Channel(shot, u32(sx), u32(sy), c));
            expected[c] = light[c] * t;
            error = std::max(error, std::fabs(pixel[c] - expected[c]));
        }
        EXPECT_LE(error, 4.0f) << "pixel " << u32(sx) << ", " << u32(sy) << " reads " << pixel[0] << " " << pixel[1]
                               << " " << pixel[2] << "; the synthesised face lit " << expected[0] << " "
                               << expected[1] << " " << expected[2] << " (coordinates " << fu << ", " << fv << ")";
        seen.push_back(pixel);

        // His near hair wears the colour the faces script gives his head data (baked uncompressed), lit.
        ZrGameStream hairStream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        const std::string row =
            std::to_string(ZrDataTable::GetRecordIndex(presentation->GetPlayers()[player].GetRecord()));
        ZrRefPtr<ZrPlayerHairsTextureLayer::Descriptor> hairColour =
            ZrTestLoadDescriptor<ZrPlayerHairsTextureLayer::Descriptor>(hairStream, "player_row_id=\"" + row + "\"");
        ASSERT_TRUE(hairColour);
        EnMesh* hairMesh = EnDynamicCast<EnMesh>(hair->GetEngineObject());
        ASSERT_NE(hairMesh, nullptr);
        const bool hairSkinned = hairMesh->FindStreamBySemantic(EnFixedString("POSITION_BP"), 0) != nullptr;
        const std::vector<f32> hairPositions = ZrReadMeshStream(hairMesh, hairSkinned ? "POSITION_BP" : "POSITION", 3);
        const std::vector<f32> hairNormals = ZrReadMeshStream(hairMesh, hairSkinned ? "NORMAL_BP" : "NORMAL", 3);
        ASSERT_EQ(hairNormals.size(), hairPositions.size());
        // The front vertex highest on the hair (below it the face stands in front). The light there passes 1: the
        // texture takes it unclamped.
        size_t top = hairPositions.size();
        for (size_t v = 0; v * 3 < hairPositions.size(); ++v)
            if (hairNormals[v * 3 + 1] < -0.9f && std::fabs(hairPositions[v * 3]) < 0.03f &&
                (top == hairPositions.size() || hairPositions[v * 3 + 2] > hairPositions[top * 3 + 2]))
                top = v;
        ASSERT_LT(top, hairPositions.size()) << "no hair faces the camera";
        const EnPoint3 hairPosition(hairPositions[top * 3], hairPositions[top * 3 + 1], hairPositions[top * 3 + 2]);
        EnPoint3 hairNormal(hairNormals[top * 3], hairNormals[top * 3 + 1], hairNormals[top * 3 + 2]);
        hairNormal = hairNormal * (1.0f / hairNormal.Length());
        std::array<f32, 3> hairLight{};
        ASSERT_TRUE(VertexLight(scene,
                                static_cast<const EnMaterialProperty*>(hairMesh->GetProperty(EnProperty::MATERIAL)),
                                hairPosition, hairNormal, hairLight, false));
        f32 hx = 0, hy = 0;
        ASSERT_TRUE(ProjectionOf(camera).Project(hairPosition, hx, hy));
        ASSERT_TRUE(hx >= 0 && hy >= 0 && hx < Frame::WIDTH && hy < Frame::HEIGHT);
        const f32 colour[3] = {hairColour->m_kColor.m_fR, hairColour->m_kColor.m_fG, hairColour->m_kColor.m_fB};
        f32 hairError = 0;
        std::array<f32, 3> hairPixel{}, hairExpected{};
        for (u32 c = 0; c < 3; ++c) {
            hairPixel[c] = f32(Frame::Channel(shot, u32(hx), u32(hy), c));
            hairExpected[c] = std::min(255.0f, hairLight[c] * f32(u32(colour[c] * 255.0f + 0.5f)));
            hairError = std::max(hairError, std::fabs(hairPixel[c] - hairExpected[c]));
        }
        EXPECT_LE(hairError, 4.0f) << "hair pixel " << u32(hx) << ", " << u32(hy) << " reads " << hairPixel[0] << " "
                                   << hairPixel[1] << " " << hairPixel[2] << "; his hair colour lit "
                                   << hairExpected[0] << " " << hairExpected[1] << " " << hairExpected[2];
    }
    f32 difference = 0;
    for (u32 c = 0; c < 3; ++c)
        difference = std::max(difference, std::fabs(seen[0][c] - seen[1][c]));
    EXPECT_GE(difference, 3.0f) << "the two faces look alike on the screen";

    // A second start: the faces come from the cache.
    ZrFacesManager::Destroy();
    ASSERT_TRUE(ZrFacesManager::Create());
    ZrFacesManager::Get()->SetOutputFolder(FacesCache());
    m_bOwnFaces = true;
    for (const ZrPath& coordsPath : coordsPaths) {
        EXPECT_TRUE(ZrFacesManager::Get()->CreateFaceTexture(ZrPath(u"Art\\Faces\\HeadMean.tga"),
                                                             ZrPath(u"Art\\Faces\\Head.egt"), coordsPath, 0));
        EXPECT_TRUE(ZrFacesManager::Get()->CreateFaceMesh(
            ZrString8("L0_PlayerHead"), ZrPath(u"Character\\Player\\Common\\Models\\KitModels.esf"),
            ZrPath(u"Art\\Faces\\Head.egm"), coordsPath, 0));
    }
    EXPECT_EQ(ZrFacesManager::Get()->GetSynthesisedTextureCount(), 0u);
    EXPECT_EQ(ZrFacesManager::Get()->GetSynthesisedMeshCount(), 0u);
}

namespace
{
// A kit colour slot of the player's first kit (his goalkeeper kit for a goalkeeper), as the player collection
// reads it: 16 bits of 5-6-5 at byte 8 + 2 * slot.
bool KitSlotColour(const ZrPlayerData& player, u32 slot, ZrColor& out)
{
    if (player.IsNull() || !player.HasSquad() || player.GetSquad().IsNull())
        return false;
    const u32 squad = player.GetSquad().GetRecord();
    const ZrDataBlock kit =
        player.IsFirstRoleGoalkeeper() ? ZrSquadsDataTable::GetKit1G(squad) : ZrSquadsDataTable::GetKit1(squad);
    if (!kit.m_pBytes || kit.m_uLength < 8 + 2 * slot + 2)
        return false;
    out = ZrSquadData::DecodeKitColour(kit.m_pBytes + 8 + 2 * slot);
    return true;
}
} // namespace

// The footballer is built by the player collection: its script prints his shirt number and name from his code onto
// the shirt's back (KitModels.xml's back_decal: z 1.57 to 1.07 down the 256 rows of the bake), and the dress keeps
// the decal over a base map of the kit's colour. Turned away from the camera, down his back's centre column of
// vertices and across five rows of the number's band (between the columns of the torso's upright part, where the
// light is the vertices' own mixed), each pixel reads the kit's text colour (slot 8) lit or the shirt's (slot 0) lit
// within 4/255, or, at a stroke's edges and thin parts where the minified decal blends, a mix of the two: strokes
// cross the back with the shirt between them, and no other colour shows there.
TEST_F(ZrPresentationScreenDrawnTest, ATurnedPlayersBackShowsHisNumberInTheTextColourOverHisShirt)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ShowsHisNumberOnHisTurnedBack("presentation_back");
}

void ZrPresentationScreenDrawnTest::ShowsHisNumberOnHisTurnedBack(const char* shotName)
{
    ZrPlayersPresentationComponent* presentation = StartPresentation(true);
    ASSERT_NE(presentation, nullptr);
    // The first player whose text colour stands apart from his shirt's.
    const auto& players = presentation->GetPlayers();
    u32 player = 0;
    ZrColor text, shirt;
    for (; player < players.size(); ++player) {
        if (!KitSlotColour(players[player], 8, text) || !KitSlotColour(players[player], 0, shirt))
            continue;
        const f32 apart = std::max({std::fabs(text.m_fR - shirt.m_fR), std::fabs(text.m_fG - shirt.m_fG),
                                    std::fabs(text.m_fB - shirt.m_fB)});
        if (apart > 0.3f)
            break;
    }
    ASSERT_LT(player, players.size()) << "no player's texts stand apart from his shirt";
    presentation->GoToPlayer(i32(player), false);
    Step();
    ASSERT_EQ(presentation->GetCurrentIndex(), i32(player));
    ZrScene* scene = presentation->GetCurrentScene();
    ZrEntity* entity = FindIn<ZrEntity>(scene, "Player_Model");
    ASSERT_NE(entity, nullptr);
    ZrModel* model = dynamic_cast<ZrModel*>(entity->GetSceneObject());
    ASSERT_NE(model, nullptr);
    ZrMesh* shirtPart = model->GetMeshByName(ZrString8("L0_PlayerShortTShirt"));
    ASSERT_TRUE(shirtPart && shirtPart->GetMaterial());

    // The decal is baked by the renderer's and the workers' tasks: frames run until it is in (the placeholder is
    // one texel; the renderer takes the baked pixels at the next frame and lets them go).
    const auto decalBaked = [&] {
        ZrRefPtr<ZrTexture> texture = shirtPart->GetMaterial()->GetTexture(ZrMaterial::DECAL0_MAP);
        return texture && texture->GetWidth() == 256 && ZrTextureManager::Instance()->GetQueuedUpdateCount() == 0;
    };
    for (u32 frame = 0; frame < 2000 && !decalBaked(); ++frame) {
        Step();
        ZrSleep(1);
    }
    ASSERT_TRUE(decalBaked()) << "his shirt's number was never printed";
    u32 uvSet = 0;
    ASSERT_TRUE(shirtPart->GetMaterial()->GetTextureUvSet(ZrMaterial::DECAL0_MAP, uvSet));
    EXPECT_EQ(uvSet, 1u);

    // The shirt's vertices (model frame: he faces -y, so his back's normals point to +y).
    EnMesh* mesh = EnDynamicCast<EnMesh>(shirtPart->GetEngineObject());
    ASSERT_NE(mesh, nullptr);
    const bool skinned = mesh->FindStreamBySemantic(EnFixedString("POSITION_BP"), 0) != nullptr;
    const std::vector<f32> positions = ZrReadMeshStream(mesh, skinned ? "POSITION_BP" : "POSITION", 3);
    const std::vector<f32> normals = ZrReadMeshStream(mesh, skinned ? "NORMAL_BP" : "NORMAL", 3);
    ASSERT_EQ(normals.size(), positions.size());
    // Every column of the back's upright part (horizontal normals), by x, for the scan across the number.
    std::map<f32, std::map<f32, std::pair<EnPoint3, EnPoint3>>> columns;
    for (size_t v = 0; v * 3 < positions.size(); ++v) {
        const f32 length = std::sqrt(normals[v * 3] * normals[v * 3] + normals[v * 3 + 1] * normals[v * 3 + 1] +
                                     normals[v * 3 + 2] * normals[v * 3 + 2]);
        if (normals[v * 3 + 1] > 0.3f * length && std::fabs(normals[v * 3 + 2]) < 0.001f * length &&
            std::fabs(positions[v * 3]) < 0.115f)
            columns[std::round(positions[v * 3] * 1000.0f) / 1000.0f][positions[v * 3 + 2]] = {
                EnPoint3(-positions[v * 3], -positions[v * 3 + 1], positions[v * 3 + 2]),
                EnPoint3(-normals[v * 3], -normals[v * 3 + 1], normals[v * 3 + 2]) * (1.0f / length)};
    }
    ASSERT_GE(columns.size(), 3u) << "no columns across his back";
    const auto* material = static_cast<const EnMaterialProperty*>(mesh->GetProperty(EnProperty::MATERIAL));
    ASSERT_NE(material, nullptr);

    // Turned to show his back: the model's (x, y, z) stands at (-x, -y, z).
    entity->SetRotationAngle(3.1415927f, 0.0f, 0.0f, 1.0f);
    EnPointer<EnPixelData> shot(Shoot(shotName));
    ASSERT_TRUE(shot);
    ZrCamera* camera = FindIn<ZrCamera>(scene, "PresentationScreenCamera");
    ASSERT_NE(camera, nullptr);
    const Frame::Projection projection = ProjectionOf(camera);
    // The lighting at a height of the column: the two vertices around it, lit, mixed by the height.
    const auto lightIn = [&](const std::map<f32, std::pair<EnPoint3, EnPoint3>>& column, f32 z, EnPoint3& world,
                             std::array<f32, 3>& light) {
        auto above = column.upper_bound(z);
        if (above == column.begin() || above == column.end())
            return false;
        auto below = std::prev(above);
        const f32 t = (z - below->first) / (above->first - below->first);
        std::array<f32, 3> low{}, high{};
        // The texture takes the light unclamped.
        if (!VertexLight(scene, material, below->second.first, below->second.second, low, false) ||
            !VertexLight(scene, material, above->second.first, above->second.second, high, false))
            return false;
        for (u32 c = 0; c < 3; ++c)
            light[c] = low[c] + (high[c] - low[c]) * t;
        world = below->second.first + (above->second.first - below->second.first) * t;
        return true;
    };
    // The centre line's upright part (the rounded top's light is not the vertices' mix).
    const auto centre = columns.find(0.0f);
    ASSERT_NE(centre, columns.end()) << "no column down his back's centre";
    const auto lightAt = [&](f32 z, EnPoint3& world, std::array<f32, 3>& light) {
        return lightIn(centre->second, z, world, light);
    };
    const auto byteOf = [](f32 channel, bool truncated) {
        return truncated ? std::trunc(channel * 255.0f) : std::floor(channel * 255.0f + 0.5f);
    };
    const f32 textChannels[3] = {text.m_fR, text.m_fG, text.m_fB}, shirtChannels[3] = {shirt.m_fR, shirt.m_fG,
                                                                                        shirt.m_fB};
    // Down the centre line over the decal's height and across the number's middle row, pixel by pixel: each reads
    // the text colour lit or the shirt's lit, within 4/255, but for the blended pixels at a stroke's edges, which lie
    // between a change of the two.
    u32 strokes = 0, clear = 0, blended = 0, changes = 0, foreign = 0;
    i32 lastClass = -1;
    const auto classify = [&](const EnPoint3&, const std::array<f32, 3>& light, u32 sx, u32 sy) {
        f32 textError = 0, shirtError = 0;
        bool between = true;
        for (u32 c = 0; c < 3; ++c) {
            const f32 pixel = f32(Frame::Channel(shot, sx, sy, c));
            // The movie draws the text colour's bytes truncated; the kit's texel is rounded.
            const f32 lit = std::min(255.0f, light[c] * byteOf(textChannels[c], true));
            const f32 plain = std::min(255.0f, light[c] * byteOf(shirtChannels[c], false));
            textError = std::max(textError, std::fabs(pixel - lit));
            shirtError = std::max(shirtError, std::fabs(pixel - plain));
            between = between && pixel >= std::min(lit, plain) - 4.0f && pixel <= std::max(lit, plain) + 4.0f;
        }
        const i32 kind = textError <= 4.0f ? 1 : shirtError <= 4.0f ? 0 : -1;
        foreign += kind < 0 && !between ? 1 : 0;
        if (kind < 0) {
            ++blended;
            return;
        }
        (kind == 1 ? strokes : clear) += 1;
        if (lastClass >= 0 && kind != lastClass)
            ++changes;
        lastClass = kind;
    };
    i32 lastRow = -1;
    for (f32 z = 1.565f; z >= 1.075f; z -= 0.0005f) {
        EnPoint3 world;
        std::array<f32, 3> light{};
        if (!lightAt(z, world, light))
            continue;
        f32 sx = 0, sy = 0;
        ASSERT_TRUE(projection.Project(world, sx, sy));
        ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < Frame::WIDTH && sy < Frame::HEIGHT);
        if (i32(sy) == lastRow)
            continue;
        lastRow = i32(sy);
        classify(world, light, u32(sx), u32(sy));
    }
    // Across: between neighbouring columns the facet's points and their light mix the two columns'.
    // Rows of the number's band (texel rows 70 to 220).
    for (const f32 texelRow : {100.5f, 125.5f, 145.5f, 165.5f, 190.5f}) {
    const f32 middle = 1.57f - 0.5f * texelRow / 256.0f;
    lastClass = -1;
    i32 lastColumn = -1;
    for (auto left = columns.begin(); std::next(left) != columns.end(); ++left) {
        const auto right = std::next(left);
        EnPoint3 a, b;
        std::array<f32, 3> la{}, lb{};
        if (!lightIn(left->second, middle, a, la) || !lightIn(right->second, middle, b, lb))
            continue;
        for (f32 t = 0.0f; t < 1.0f; t += 0.01f) {
            const EnPoint3 world = a + (b - a) * t;
            std::array<f32, 3> light{};
            for (u32 c = 0; c < 3; ++c)
                light[c] = la[c] + (lb[c] - la[c]) * t;
            f32 sx = 0, sy = 0;
            ASSERT_TRUE(projection.Project(world, sx, sy));
            ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < Frame::WIDTH && sy < Frame::HEIGHT);
            if (i32(sx) == lastColumn)
                continue;
            lastColumn = i32(sx);
            classify(world, light, u32(sx), u32(sy));
        }
    }
    }
    std::printf("back: %u text pixels, %u shirt pixels, %u blended, %u changes, %u foreign\n", strokes, clear, blended,
                changes, foreign);
    EXPECT_GE(strokes, 3u) << "the number and name cross his back's centre line";
    EXPECT_GE(clear, 100u);
    EXPECT_GE(changes, 4u) << "strokes with the shirt between them";
    // The strokes are a few pixels wide: their edges and thin parts blend the two colours (the decal minified),
    // and nothing else shows there.
    EXPECT_EQ(foreign, 0u) << "pixels that are no mix of the text's and the shirt's colours";
}

// The player collection keeps the gloves and boots his code names over the kit models' variants: a goalkeeper's
// hands wear the pair his row chooses, near and far, and an outfield player's none; every player wears the boots his
// row's shoes choose (his hands and feet stand below the presentation's bar, so no picture shows them).
TEST_F(ZrPresentationScreenDrawnTest, AGoalkeeperWearsTheGlovesHisCodeNamesAndEachPlayerHisBoots)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrPlayersPresentationComponent* presentation = StartPresentation(true);
    ASSERT_NE(presentation, nullptr);
    const auto& players = presentation->GetPlayers();
    u32 goalkeepers = 0, outfield = 0;
    for (u32 player = 0; player < players.size(); ++player) {
        presentation->GoToPlayer(i32(player), false);
        Step();
        ASSERT_EQ(presentation->GetCurrentIndex(), i32(player));
        ZrEntity* entity = FindIn<ZrEntity>(presentation->GetCurrentScene(), "Player_Model");
        ASSERT_NE(entity, nullptr) << player;
        ZrModel* model = dynamic_cast<ZrModel*>(entity->GetSceneObject());
        ASSERT_NE(model, nullptr) << player;
        std::vector<std::string> gloves, boots;
        for (ZrMesh* mesh : model->GetMeshes()) {
            const std::string name = mesh->GetName().CStr();
            if (name.find("_Gloves") != std::string::npos)
                gloves.push_back(name);
            if (name.find("_Boots") != std::string::npos)
                boots.push_back(name);
        }
        std::sort(gloves.begin(), gloves.end());
        std::sort(boots.begin(), boots.end());
        // Shoes (his row modulo 10) wear the four boots in turn.
        const u32 row = u32(ZrDataTable::GetRecordIndex(players[player].GetRecord()));
        const std::string pairOfBoots = std::to_string((row % 10u) % 4u + 1u);
        EXPECT_EQ(boots, (std::vector<std::string>{"L0_Boots" + pairOfBoots, "L1_Boots" + pairOfBoots}))
            << "player " << player;
        std::vector<std::string> expected;
        if (players[player].IsFirstRoleGoalkeeper()) {
            const std::string pair = std::to_string((row & 3u) + 1u);
            expected = {"L0_Gloves" + pair, "L1_Gloves" + pair};
            ++goalkeepers;
        } else {
            ++outfield;
        }
        EXPECT_EQ(gloves, expected) << "player " << player;
    }
    EXPECT_GE(goalkeepers, 1u);
    EXPECT_GE(outfield, 1u);
}
