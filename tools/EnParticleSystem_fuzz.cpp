// EnParticleSystem_fuzz: libFuzzer target for particle systems in engine scene files: any bytes go to
// EnStream::LoadFromMemory; every loaded particle system emits from its emitters, simulates two fixed updates on
// the task pool and draws one frame on the recording device; whatever loads saves and loads again. Built with
// BTV_FUZZ; scripts/fuzz runs it, the test build replays its corpus.
#include "core/ZrLogger.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "engine/material/EnMaterialSDM.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMeshSDM.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"
#include "engine/particle/EnParticleSDM.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnShaderTablesScope.h"
#include "tests/ZrFuzzCheck.h"

#include <vector>

namespace
{
EnDX9Renderer* Renderer()
{
    static EnPointer<EnDX9Renderer> s_spRenderer = [] {
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = 320;
        p.m_uHeight = 180;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        return EnPointer<EnDX9Renderer>(EnDX9Renderer::Create(p));
    }();
    return s_spRenderer;
}

void Collect(EnAVObject* pkObject, std::vector<EnPSParticleSystem*>& kSystems, u32 uDepth)
{
    if (!pkObject || uDepth > 64)
        return;
    if (auto* pk = EnDynamicCast<EnPSParticleSystem>(pkObject))
        kSystems.push_back(pk);
    if (auto* pkNode = EnDynamicCast<EnNode>(pkObject))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            Collect(pkNode->GetAt(i), kSystems, uDepth + 1);
}

void DrawFrame(EnAVObject* pkScene)
{
    if (!Renderer())
        return;
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(pkScene);
    EnPointer<EnCamera> spCamera = new EnCamera;
    spCamera->SetTranslate(EnPoint3(0.0f, -10.0f, 0.0f));
    EnMatrix3 kLook;
    kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
    spCamera->SetRotate(kLook);
    spRoot->AttachChild(spCamera);
    spRoot->Update(0.1f);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();
    EnPointer<En3DRenderView> spView(new En3DRenderView(spCamera, new EnMeshCullingProcess(nullptr)));
    spView->AppendScene(spRoot);
    EnPointer<EnViewRenderClick> spClick(new EnViewRenderClick);
    spClick->AppendView(spView);
    spClick->SetClearMode(EnRenderer::CLEAR_ALL);
    EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
    spStep->GetRenderClicks().AddTail(spClick);
    EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
    spFrame->AppendRenderStep(spStep);
    spFrame->Draw();
    spFrame->Display();
    spRoot->DetachChild(pkScene);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        EnEngineStartup();
        EnMainSDM::Init();
        if (!EnSluiceIsStarted())
            EnSluiceStartup();
        EnMeshSDM::Init();
        EnMaterialSDM::Init();
        EnParticleSDM::Init();
        static EnShaderTablesScope s_kTables;
        return true;
    }();
    (void)s_bStarted;
    if (size > 0xFFFFFFFFu)
        return 0;
    EnParticleRandom::Library().Seed(1);
    EnStream kStream;
    if (!kStream.LoadFromMemory(data, u32(size)))
        return 0;
    for (u32 i = 0; i < kStream.GetObjectCount(); ++i) {
        EnObject* pkObject = kStream.GetObjectAt(i);
        if (!pkObject)
            continue;
        (void)pkObject->IsEqual(pkObject);
        EnViewerStringArray kStrings(0, 16);
        pkObject->GetViewerStrings(&kStrings);
        EnFreeViewerStrings(kStrings);
        EnPointer<EnObject> spClone(pkObject->Clone());
        auto* pkSpatial = EnDynamicCast<EnAVObject>(pkObject);
        if (!pkSpatial)
            continue;
        std::vector<EnPSParticleSystem*> kSystems;
        Collect(pkSpatial, kSystems, 0);
        pkSpatial->Update(0.0f);
        for (EnPSParticleSystem* pk : kSystems)
            for (u32 e = 0; e < pk->GetEmitterCount(); ++e)
                if (EnPSEmitter* pkEmitter = pk->GetEmitterAt(e))
                    pkEmitter->EmitParticles(pk, 0.0f, 64, nullptr);
        pkSpatial->Update(1.0f / 60.0f);
        for (EnPSParticleSystem* pk : kSystems)
            ZR_FUZZ_CHECK(pk->GetNumParticles() <= pk->GetMaxNumParticles());
        if (!pkSpatial->GetParent())
            DrawFrame(pkSpatial);
    }
    // Whatever loaded saves, and the saved file loads again.
    EnStream kSave;
    for (u32 i = 0; i < kStream.GetObjectCount(); ++i)
        if (EnObject* pk = kStream.GetObjectAt(i))
            kSave.AddTopObject(pk);
    u8* pu = nullptr;
    u32 uSize = 0;
    if (kSave.SaveToMemory(pu, uSize)) {
        EnStream kAgain;
        ZR_FUZZ_CHECK(kAgain.LoadFromMemory(pu, uSize));
        EnMemFree(pu);
    }
    return 0;
}
