// ZrAtmosphere drawn: a level document with a directional sun, a camera and an atmosphere linked to the sun, loaded
// through the game stream and attached to a level; the sky click the component gives the renderer draws on the
// OpenGL device (offscreen), and the top-centre pixel is the colour the scattering formulas give for its view
// direction, evaluated here in double precision from the atmosphere's parameters, and the fog (the clear colour)
// is the horizon colour of the camera's heading.
#include "render/environment/ZrAtmosphere.h"

#include "app/ZrCamera.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrMat3.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnAtmosphere.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "render/ZrSkyMaterial.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace zr_atmosphere_drawing_test
{
constexpr u32 WIDTH = 320;
constexpr u32 HEIGHT = 240;

struct Dir
{
    double x, y, z;
};
Dir ToDir(const EnPoint3& p)
{
    return {p.m_fX, p.m_fY, p.m_fZ};
}
double Dot(const Dir& a, const Dir& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const Dir& a)
{
    return std::sqrt(Dot(a, a));
}
Dir Scale(const Dir& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
Dir Add(const Dir& a, const Dir& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
double ScaleTerm(double c)
{
    const double x = 1.0 - c;
    return std::exp(-0.00287 + x * (0.459 + x * (3.83 + x * (-6.80 + x * 5.25))));
}

// The sky colour of view direction d under light travelling along l: scattering along the path out of the
// atmosphere, both phase functions, then the exposure's tone map.
void SkyColour(const EnAtmosphere& a, Dir d, const Dir& l, bool mie, double out[3])
{
    d = Scale(d, 1.0 / Length(d));
    const double pi = 3.14159265358979323846;
    const double inner = a.GetInnerRadius(), outer = a.GetOuterRadius(), depth = a.GetScaleDepth();
    const double s = 1.0 / (outer - inner);
    const double kr = a.GetRayleighConstant(), km = a.GetMieConstant(), sun = a.GetSunIntensity();
    const double wave[3] = {a.GetRedWavelength(), a.GetGreenWavelength(), a.GetBlueWavelength()};
    double w[3];
    for (u32 k = 0; k < 3; ++k)
        w[k] = 1.0 / std::pow(wave[k], 4.0);
    const Dir up = ToDir(a.GetUpVector());
    const u32 samples = a.GetSampleCount();

    const Dir start = Scale(up, inner);
    const double startOffset = depth * ScaleTerm(Dot(d, start) / Length(start));
    const double cosDown = -Dot(d, up);
    const double b = -2.0 * inner * cosDown;
    const double far = (std::sqrt(b * b - 4.0 * (inner * inner - outer * outer)) + 2.0 * inner * cosDown) * 0.5;
    const double segment = far / samples;
    const Dir step = Scale(d, segment);
    Dir p = Add(start, Scale(step, 0.5));
    double sum[3] = {0, 0, 0};
    for (u32 i = 0; i < samples; ++i) {
        const double h = Length(p);
        const double density = std::exp(s / depth * (inner - h));
        const double light = depth * ScaleTerm(-Dot(p, l) / h);
        const double camera = depth * ScaleTerm(Dot(p, d) / h);
        const double scatter = startOffset + density * (light - camera);
        for (u32 k = 0; k < 3; ++k)
            sum[k] += std::exp(-scatter * (w[k] * kr * 4.0 * pi + km * 4.0 * pi)) * density * s * segment;
        p = Add(p, step);
    }
    const double g = a.GetPhaseConstant(), g2 = g * g;
    const double c = Dot(d, l);
    const double rayleighPhase = 0.75 * (1.0 + c * c);
    const double miePhase = 1.5 * ((1.0 - g2) / (2.0 + g2)) * (a.GetSunSizeMultiplier() * c * c) /
                            std::pow(1.0 + g2 - 2.0 * g * c, 1.5);
    for (u32 k = 0; k < 3; ++k) {
        const double colour = rayleighPhase * sum[k] * w[k] * kr * sun + (mie ? miePhase * sum[k] * km * sun : 0.0);
        out[k] = 1.0 - std::exp(-colour * a.GetHDRExposure());
    }
}

std::string ReadBundled(const char* name)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The sun 25 degrees up in -x: its light travels +x and down.
const char* const LEVEL = "<stream>"
                          "<object class=\"ZrLight\" name=\"Sun\" type=\"Directional Light\">"
                          "<rotation value=\"x:0, y:-25, z:0\"/></object>"
                          "<object class=\"ZrCamera\" name=\"SkyCamera\"><translation value=\"0 0 1.8\"/></object>"
                          "<object class=\"ZrAtmosphereLevelComponent\" name=\"Sky\">"
                          "<atmosphere class=\"ZrAtmosphere\" sun_light=\"Sun\" exposure=\"1.5\"/></object>"
                          "</stream>";

class ZrAtmosphereDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // After the framework: a scope made before it would stop the engine under it.
        m_kMaterials.emplace();
        ZrStartSceneForTests();
        m_kFiles.Set(u"SkyMaterialNodeLibrary.xml", ReadBundled("SkyMaterialNodeLibrary.xml"));
        m_kFiles.Set(u"sky_level.xml", LEVEL);
        if (!EnShaderFactory::GetInstance()) {
            m_spFactory = new EnShaderFactory();
            EnShaderFactory::SetInstance(m_spFactory);
        }
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
    }
    void TearDown() override
    {
        m_kLevel = nullptr;
        m_kScene = nullptr;
        ZrEnSkyMaterial::ReleaseAll();
        m_kRenderer.Drop();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
        if (m_spFactory)
            EnShaderFactory::SetInstance(nullptr);
        m_spFactory = nullptr;
        m_kMaterials.reset();
    }

    std::optional<EnTestMaterialScope> m_kMaterials;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    EnOffscreenRenderer m_kRenderer;
    EnPointer<EnShaderFactory> m_spFactory;
    bool m_bOwnTables = false;
    ZrRefPtr<ZrScene> m_kScene;
    ZrRefPtr<ZrLevel> m_kLevel;
};

TEST_F(ZrAtmosphereDrawingTest, TheTopCentrePixelIsTheScatteringColourOfItsViewDirection)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT, true))
        GTEST_SKIP() << "no OpenGL device";
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ASSERT_TRUE(stream.Load(ZrPath(u"sky_level.xml"), false)) << stream.GetErrorText().CStr();
    m_kScene = stream.GetScene();
    auto* camera = static_cast<ZrCamera*>(m_kScene->FindObjectByName(ZrString8("SkyCamera")));
    ASSERT_NE(camera, nullptr);
    // Looking +x, 30 degrees up, z up (the rotation's columns are direction, up and right).
    const f32 c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    camera->SetRotation(ZrMat3(c, -s, 0.0f, 0.0f, 0.0f, -1.0f, s, c, 0.0f));
    m_kLevel = new ZrLevel();
    m_kLevel->SetActiveCamera(camera);
    ASSERT_TRUE(m_kLevel->AttachLoadedScene(m_kScene.Get(), nullptr));
    auto* component =
        static_cast<ZrAtmosphereLevelComponent*>(m_kLevel->GetComponentByRtti(ZrAtmosphereLevelComponent::GetStaticRtti()));
    ASSERT_NE(component, nullptr);
    ZrAtmosphere* atmosphere = component->GetAtmosphere();
    ASSERT_NE(atmosphere, nullptr);
    ASSERT_NE(atmosphere->GetSunLight(), nullptr) << "the atmosphere is linked to its sun";
    ASSERT_NE(atmosphere->GetSkyClick(), nullptr);

    EnCamera* view = camera->GetEnCamera();
    view->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100000.0f, false));
    ZrUpdateContext context;
    context.SetCamera(camera);
    m_kLevel->Update(context);
    EnPointer<EnUpdateProcess> process(new EnUpdateProcess);
    view->UpdateWithProcess(*process);

    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep);
    step->GetRenderClicks().AddTail(atmosphere->GetSkyClick());
    EnPointer<EnRenderFrame> frame(new EnRenderFrame);
    frame->AppendRenderStep(step);
    frame->Draw();
    EnDX9Renderer* renderer = m_kRenderer.Get();
    EnPointer<EnPixelData> shot(renderer->TakeScreenShot(nullptr, nullptr));
    ASSERT_NE(shot.Get(), nullptr);
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
        renderer->SaveScreenShot((std::string(dir) + "/level_sky_gl.png").c_str(), 1);
    frame->Display();

    // The top-centre pixel's ray through its centre on the frustum's unit-distance plane.
    const EnFrustum& frustum = view->GetViewFrustum();
    const double across = frustum.m_fLeft + (frustum.m_fRight - frustum.m_fLeft) * (WIDTH / 2 + 0.5) / WIDTH;
    const double high = frustum.m_fTop + (frustum.m_fBottom - frustum.m_fTop) * 0.5 / HEIGHT;
    const EnMatrix3& rotation = view->GetWorldRotate();
    const Dir ray = Add(Add(ToDir(rotation.GetColumn(0)), Scale(ToDir(rotation.GetColumn(1)), high)),
                        Scale(ToDir(rotation.GetColumn(2)), across));
    ASSERT_NEAR(rotation.GetColumn(1).m_fZ, 0.866f, 1e-3f) << "the camera stands upright";
    const EnPoint3 travel = static_cast<EnDirectionalLight*>(atmosphere->GetSunLight())->GetWorldDirection();
    ASSERT_LT(travel.m_fZ, -0.3f) << "the sun stands above the horizon";
    double expected[3];
    SkyColour(*atmosphere->GetScattering(), ray, ToDir(travel), true, expected);

    const u8* pixel = shot->GetPixels() + (size_t(0) * WIDTH + WIDTH / 2) * 4; // B, G, R, A
    const double drawn[3] = {double(pixel[2]), double(pixel[1]), double(pixel[0])};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(drawn[c], expected[c] * 255.0, 4.0) << "channel " << c;
    EXPECT_GT(drawn[2], drawn[0]);
    EXPECT_GT(drawn[2], drawn[1]) << "blue is the sky's largest channel";
    EXPECT_GT(expected[2] * 255.0, 40.0) << "no black frame";

    // The sun reaches the fog through the sky alone: the fog, and so the clear, take the horizon colour of the
    // camera's heading, without the sun's halo.
    const EnFogProperty* fog = atmosphere->GetEnvironment()->GetFogProperty();
    ASSERT_NE(fog, nullptr);
    double horizon[3];
    SkyColour(*atmosphere->GetScattering(), Dir{1.0, 0.0, 0.0}, ToDir(travel), false, horizon);
    EXPECT_NEAR(fog->GetFogColor().m_fR, horizon[0], 2e-3);
    EXPECT_NEAR(fog->GetFogColor().m_fG, horizon[1], 2e-3);
    EXPECT_NEAR(fog->GetFogColor().m_fB, horizon[2], 2e-3);
    EXPECT_GT(horizon[2], 0.2);
}
} // namespace zr_atmosphere_drawing_test
