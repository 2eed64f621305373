// Particle drawing tests on the OpenGL device (offscreen, 1280 x 720) and the recording device: a red particle
// seen from 10 m draws as a camera-facing quad of the projected size, and a box emitter's particles under gravity
// land in their projected fall range, the same on two runs.
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "tests/EnMeshDrawingTest.h"
#include "tests/EnTestParticleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
struct ParticleScene
{
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnPSParticleSystem> m_spSystem;
    EnPointer<EnNode> m_spEmitterObject;
    EnPointer<EnNode> m_spGravityObject;
};

// A camera 10 m in front of the origin on -y, looking along +y with z up.
void AddCamera(ParticleScene& k)
{
    k.m_spCamera = new EnCamera;
    k.m_spCamera->SetTranslate(EnPoint3(0.0f, -10.0f, 0.0f));
    EnMatrix3 kLook;
    kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
    k.m_spCamera->SetRotate(kLook);
    k.m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 100.0f, false));
    k.m_spRoot->AttachChild(k.m_spCamera);
}

// An unlit vertex-colour particle system under the root.
void AddSystem(ParticleScene& k, u32 uMax)
{
    k.m_spRoot = new EnNode;
    k.m_spSystem = EnPSParticleSystem::Create(uMax, true, false, true, true, true, true);
    auto* pkVertexColors = new EnVertexColorProperty;
    pkVertexColors->SetSourceMode(EnVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColors->SetLightingMode(EnVertexColorProperty::LIGHTING_E);
    k.m_spSystem->AddProperty(pkVertexColors);
    k.m_spRoot->AttachChild(k.m_spSystem);
    AddCamera(k);
}

void OneRedParticle(ParticleScene& k)
{
    AddSystem(k, 1);
    k.m_spRoot->Update(0.0f);
    EnPSParticleSystem* ps = k.m_spSystem;
    const u32 i = ps->ReserveParticle();
    ASSERT_EQ(i, 0u);
    std::memset(ps->GetPositions(), 0, 12);
    std::memset(ps->GetVelocities(), 0, 12);
    ps->GetAges()[0] = 0.0f;
    ps->GetLifeSpans()[0] = 100.0f;
    ps->GetLastUpdates()[0] = 0.0f;
    ps->GetFlags()[0] = 0;
    ps->GetRadii()[0] = 0.5f;
    ps->GetSizes()[0] = 1.0f;
    const u8 RED[4] = {255, 0, 0, 255};
    std::memcpy(ps->GetColors(), RED, 4);
    k.m_spRoot->Update(1.0f / 60.0f);
    k.m_spRoot->UpdateProperties();
    k.m_spRoot->UpdateEffects();
}

constexpr f32 FALL_TIME = 1.0f;
constexpr u32 FALL_STEPS = 60;
const EnPoint3 BOX_CENTRE(0.0f, 0.0f, 1.5f);

// 1,000 particles at rest in a 1 m box at BOX_CENTRE, under planar gravity along -z, after 1 s of 1/60 s updates.
void FallingBox(ParticleScene& k)
{
    EnParticleRandom::Library().Seed(7);
    AddSystem(k, 1000);
    k.m_spEmitterObject = new EnNode;
    k.m_spEmitterObject->SetTranslate(BOX_CENTRE);
    k.m_spRoot->AttachChild(k.m_spEmitterObject);
    k.m_spGravityObject = new EnNode;
    k.m_spRoot->AttachChild(k.m_spGravityObject);
    EnPointer<EnPSBoxEmitter> spBox = new EnPSBoxEmitter;
    spBox->m_fWidth = spBox->m_fHeight = spBox->m_fDepth = 1.0f;
    spBox->m_fSpeed = 0.0f;
    spBox->m_fRadius = 0.02f;
    spBox->m_fLifeSpan = 10.0f;
    spBox->m_pkEmitterObject = k.m_spEmitterObject;
    k.m_spSystem->AddEmitter(spBox);
    auto* pkGravity = new EnPSGravityForce;
    pkGravity->m_pkObject = k.m_spGravityObject;
    pkGravity->m_kData.m_kAxis = EnPoint3(0.0f, 0.0f, -1.0f);
    pkGravity->m_kData.m_fStrength = 1.0f;
    static_cast<EnPSSimulatorForcesStep*>(
        k.m_spSystem->GetSimulator()->FindStep(&EnPSSimulatorForcesStep::ms_RTTI))
        ->AddForce(pkGravity);
    k.m_spRoot->Update(0.0f);
    spBox->EmitParticles(k.m_spSystem, 0.0f, 1000, nullptr);
    for (u32 s = 1; s <= FALL_STEPS; ++s)
        k.m_spRoot->Update(FALL_TIME * f32(s) / f32(FALL_STEPS));
    k.m_spRoot->UpdateProperties();
    k.m_spRoot->UpdateEffects();
}

EnPointer<En3DRenderView> SceneView(const ParticleScene& k)
{
    EnPointer<En3DRenderView> spView(new En3DRenderView(k.m_spCamera, new EnMeshCullingProcess(nullptr)));
    spView->AppendScene(k.m_spRoot);
    return spView;
}

class EnPSParticleSystemDrawingTest : public EnMeshDrawingTest
{
protected:
    void TearDown() override
    {
        m_kScene = ParticleScene();
        if (m_spRecording) {
            m_spRecording = nullptr;
            EnDX9Renderer::ShutdownDirect3D();
            ZrD3D9ResetHooks();
        }
        EnMeshDrawingTest::TearDown();
    }

    EnTestParticleScope m_kParticles;
    ParticleScene m_kScene;
    EnPointer<EnDX9Renderer> m_spRecording;
};

const EnColorA CLEAR(0.0f, 0.0f, 0.25f, 1.0f);
const u8 CLEAR_RGB[3] = {0, 0, 64};

TEST_F(EnPSParticleSystemDrawingTest, ARedParticleDrawsAsAQuadOfItsProjectedSize)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    OneRedParticle(m_kScene);
    ASSERT_FALSE(HasFatalFailure());
    EnPointer<EnPixelData> spShot = DrawView(SceneView(m_kScene), CLEAR, "particle_red_quad.png");
    ASSERT_NE(spShot.Get(), nullptr);

    f32 fCX = 0.0f, fCY = 0.0f, fEX = 0.0f, fEY = 0.0f;
    ASSERT_TRUE(m_kOffscreen.Project(EnPoint3(0.0f, 0.0f, 0.0f), fCX, fCY));
    // Radius 0.5 x size 1: the corners lie 0.5 m along the camera's right and up axes.
    ASSERT_TRUE(m_kOffscreen.Project(EnPoint3(0.5f, 0.0f, 0.0f), fEX, fEY));
    const f32 fHalf = fEX - fCX;
    ASSERT_GT(fHalf, 20.0f);
    struct Probe
    {
        f32 m_fX, m_fY;
        const u8* m_puRgb;
        const char* m_pcWhat;
    };
    const u8 RED[3] = {255, 0, 0};
    const Probe PROBES[] = {
        {fCX, fCY, RED, "centre"},
        {fCX + fHalf - 4.0f, fCY, RED, "4 px inside the right edge"},
        {fCX - fHalf + 4.0f, fCY, RED, "4 px inside the left edge"},
        {fCX, fCY - fHalf + 4.0f, RED, "4 px inside the top edge"},
        {fCX + fHalf + 4.0f, fCY, CLEAR_RGB, "4 px outside the right edge"},
        {fCX - fHalf - 4.0f, fCY, CLEAR_RGB, "4 px outside the left edge"},
        {fCX, fCY + fHalf + 4.0f, CLEAR_RGB, "4 px below the bottom edge"},
    };
    for (const Probe& p : PROBES)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kOffscreen.Channel(spShot, u32(p.m_fX), u32(p.m_fY), c), p.m_puRgb[c], 2)
                << p.m_pcWhat << " channel " << c << " at " << p.m_fX << ", " << p.m_fY;
}

TEST_F(EnPSParticleSystemDrawingTest, TheRecordingDeviceDrawsOneQuadOfTwoTriangles)
{
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::CreationParameters p;
    p.m_uWidth = WIDTH;
    p.m_uHeight = HEIGHT;
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    m_spRecording = EnDX9Renderer::Create(p);
    ASSERT_NE(m_spRecording.Get(), nullptr);
    OneRedParticle(m_kScene);
    ASSERT_FALSE(HasFatalFailure());
    EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
    spClick->AppendView(SceneView(m_kScene));
    spClick->SetClearMode(EnRenderer::CLEAR_ALL);
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(spClick);
    EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
    spFrame->AppendRenderStep(spStep);
    ZrD3D9ClearCalls(m_spRecording->GetD3DDevice());
    spFrame->Draw();
    spFrame->Display();
    std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
    kCalls.resize(ZrD3D9GetCalls(m_spRecording->GetD3DDevice(), kCalls.data(), u32(kCalls.size())));
    std::erase_if(kCalls, [](const ZrD3D9CallRecord& r) { return r.m_eCall != ZR_D3D9_CALL_DRAW; });
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_EQ(kCalls[0].m_uA, u32(D3DPT_TRIANGLELIST));
    EXPECT_EQ(kCalls[0].m_uB, 2u) << "6 indices";
    EXPECT_EQ(kCalls[0].m_uC, 1u) << "indexed";
    EXPECT_EQ(m_kScene.m_spSystem->GetVertexCount(0), 4u);
    EXPECT_EQ(m_kScene.m_spSystem->GetCount(0, "INDEX", 0), 6u);

    // An update at an earlier time empties the system: with no live particle the next frame draws nothing.
    m_kScene.m_spRoot->Update(0.0f);
    EXPECT_EQ(m_kScene.m_spSystem->GetNumParticles(), 0u);
    ZrD3D9ClearCalls(m_spRecording->GetD3DDevice());
    spFrame->Draw();
    spFrame->Display();
    kCalls.assign(ZR_D3D9_CALL_RING, ZrD3D9CallRecord{});
    kCalls.resize(ZrD3D9GetCalls(m_spRecording->GetD3DDevice(), kCalls.data(), u32(kCalls.size())));
    const size_t uClears = size_t(std::count_if(kCalls.begin(), kCalls.end(),
                                                [](const ZrD3D9CallRecord& r) { return r.m_eCall == ZR_D3D9_CALL_CLEAR; }));
    std::erase_if(kCalls, [](const ZrD3D9CallRecord& r) { return r.m_eCall != ZR_D3D9_CALL_DRAW; });
    EXPECT_EQ(kCalls.size(), 0u) << "no live particles draw nothing";
    EXPECT_GT(uClears, 0u) << "the frame itself was drawn";
}

TEST_F(EnPSParticleSystemDrawingTest, ABoxOfParticlesFallsIntoItsProjectedRangeAndDrawsTheSameTwice)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    FallingBox(m_kScene);
    EnPSParticleSystem* ps = m_kScene.m_spSystem;
    ASSERT_EQ(ps->GetNumParticles(), 1000u);
    // Semi-implicit steps of 1/60 s under 1.6 m/s^2: the velocity grows first, then moves the particle.
    f32 fFall = 0.0f;
    for (u32 s = 1; s <= FALL_STEPS; ++s)
        fFall += 1.6f * (f32(s) / 60.0f) * (1.0f / 60.0f);
    const f32 fLow = BOX_CENTRE.m_fZ - 0.5f - fFall - 1e-3f;
    const f32 fHigh = BOX_CENTRE.m_fZ + 0.5f - fFall + 1e-3f;
    EnPointer<EnPixelData> spShot = DrawView(SceneView(m_kScene), CLEAR, "particle_box_fallen.png");
    ASSERT_NE(spShot.Get(), nullptr);
    // The screen rectangle round the eight corners of the fall range.
    f32 fLeft = f32(WIDTH), fTop = f32(HEIGHT), fRight = 0.0f, fBottom = 0.0f;
    for (u32 c = 0; c < 8; ++c) {
        f32 fX = 0, fY = 0;
        ASSERT_TRUE(m_kOffscreen.Project(EnPoint3((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f,
                                                  (c & 4) ? fHigh : fLow),
                                         fX, fY));
        fLeft = std::min(fLeft, fX);
        fRight = std::max(fRight, fX);
        fTop = std::min(fTop, fY);
        fBottom = std::max(fBottom, fY);
    }
    u32 uInside = 0;
    for (u32 i = 0; i < ps->GetNumParticles(); ++i) {
        const f32* p = ps->GetPositions() + 3 * i;
        f32 fX = 0, fY = 0;
        ASSERT_TRUE(m_kOffscreen.Project(EnPoint3(p[0], p[1], p[2]), fX, fY));
        const bool bIn = fX >= fLeft && fX <= fRight && fY >= fTop && fY <= fBottom && p[2] >= fLow && p[2] <= fHigh;
        uInside += bIn;
        if (!bIn)
            ADD_FAILURE() << i << ": " << p[0] << ", " << p[1] << ", " << p[2] << " at " << fX << ", " << fY;
    }
    EXPECT_EQ(uInside, 1000u);
    // Lit pixels lie only in the range (one quad's half-size of margin); the frame is not empty.
    u32 uLit = 0, uOutside = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x) {
            if (m_kOffscreen.Channel(spShot, x, y, 0) < 128)
                continue;
            ++uLit;
            uOutside += f32(x) < fLeft - 4.0f || f32(x) > fRight + 4.0f || f32(y) < fTop - 4.0f ||
                        f32(y) > fBottom + 4.0f;
        }
    EXPECT_GT(uLit, 1000u);
    EXPECT_EQ(uOutside, 0u);

    // A second run from the same seed gives the same picture.
    std::vector<u8> kFirst(spShot->GetPixels(), spShot->GetPixels() + size_t(WIDTH) * HEIGHT * 4);
    m_kScene = ParticleScene();
    FallingBox(m_kScene);
    EnPointer<EnPixelData> spAgain = DrawView(SceneView(m_kScene), CLEAR, "particle_box_fallen_again.png");
    ASSERT_NE(spAgain.Get(), nullptr);
    EXPECT_TRUE(std::equal(kFirst.begin(), kFirst.end(), spAgain->GetPixels()));
}
} // namespace
