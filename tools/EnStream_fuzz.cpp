// EnStream_fuzz: libFuzzer target for engine scene files: any bytes go to EnStream::LoadFromMemory; whatever loads
// is compared, described, cloned, updated, saved and loaded again, and must load again. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnCollisionMeshPicker.h"
#include "engine/collision/EnCollisionTraversal.h"
#include "engine/collision/EnTriangleBoxTree.h"
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnMorphData.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrPickResults.h"
#include "tests/ZrFuzzCheck.h"

namespace
{
// Linking registered the loaded generators with the manager (top-level or not); they leave it with their load.
void UnregisterGenerators(EnStream&)
{
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    while (pkManager && !pkManager->GetShadowGenerators().IsEmpty())
        pkManager->RemoveShadowGenerator(pkManager->GetShadowGenerators().GetHeadPos()->m_pkElement);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        EnEngineStartup();
        EnMainSDM::Init();
        EnMeshSDM::Init();
        EnFrameSDM::Init();
        // Keyframe files and animated scenes: sequence data and transform controllers.
        EnAnimationSDM::Init();
        // Collision data and its volumes, the mesh picker.
        EnCollisionSDM::Init();
        // Scene files may hold shadow generators, which the manager's start registers.
        EnShadowManager::Initialize();
        return true;
    }();
    (void)s_bStarted;
    if (size > 0xFFFFFFFFu)
        return 0;
    EnStream kStream;
    if (!kStream.LoadFromMemory(data, u32(size))) {
        UnregisterGenerators(kStream);
        return 0;
    }
    EnUpdateProcess kProcess;
    for (u32 i = 0; i < kStream.GetObjectCount(); ++i) {
        EnObject* pkObject = kStream.GetObjectAt(i);
        if (!pkObject)
            continue;
        // Floats from the file may be NaN, so equality is exercised, not required.
        (void)pkObject->IsEqual(pkObject);
        EnViewerStringArray kStrings(0, 16);
        pkObject->GetViewerStrings(&kStrings);
        EnFreeViewerStrings(kStrings);
        EnPointer<EnObject> spClone(pkObject->Clone());
        if (auto* pkSpatial = EnDynamicCast<EnAVObject>(pkObject)) {
            pkSpatial->UpdateWithProcess(kProcess);
            pkSpatial->UpdateProperties();
            pkSpatial->UpdateEffects();
        }
        // A mesh's regions, indices and formats come from the file: a pick walks them all.
        if (auto* pkMesh = EnDynamicCast<EnMesh>(pkObject)) {
            ZrPickHit kHit;
            (void)ZrCollisionUtils::FindRayMeshIntersects(EnPoint3(0.25f, 0.25f, 5.0f), EnPoint3(0.0f, 0.0f, -1.0f),
                                                          *pkMesh, ZrPickResults::APPROACH, true, kHit);
            (void)pkMesh->GetTotalVertexCount();
            // The engine's picker walks every field a hit can ask for; a mesh's collision data builds its tree,
            // which is picked too.
            EnPick kPick;
            kPick.m_bFindAll = kPick.m_bReturnTexture = kPick.m_bReturnColor = kPick.m_bUseVertexNormals = true;
            kPick.m_bCullBackFaces = false;
            (void)EnPickMesh(EnPoint3(0.25f, 0.25f, 5.0f), EnPoint3(0.0f, 0.0f, -1.0f), kPick, pkMesh);
            if (EnCollisionData* pkData = EnCollisionData::Of(pkMesh)) {
                pkData->CreateTriangleTree(1);
                if (EnTriangleBoxTree* pkTree = pkData->GetTriangleTree()) {
                    bool bFound = false;
                    pkTree->SetWorldTransform(pkMesh->GetWorldTransform());
                    pkTree->FindPickHits(EnPoint3(0.25f, 0.25f, 5.0f), EnPoint3(0.0f, 0.0f, -1.0f), kPick, bFound,
                                         pkMesh);
                }
            }
        }
        // A small file's object meets its clone through the collision traversal, by whatever modes it holds (a
        // large one could hold meshes whose triangle pairs take too long).
        auto* pkCloneSpatial = EnDynamicCast<EnAVObject>(spClone.Get());
        if (size < 4096 && pkCloneSpatial && EnDynamicCast<EnAVObject>(pkObject)) {
            pkCloneSpatial->UpdateWithProcess(kProcess);
            EnCollisionSetEntry kA, kB;
            kA.m_pkReported = kA.m_pkNode = static_cast<EnAVObject*>(pkObject);
            kB.m_pkReported = kB.m_pkNode = pkCloneSpatial;
            (void)EnCollisionTraversal::FindCollisions(0.1f, kA, kB);
        }
    }
    // What loaded saves and loads back equal, unless it holds a record that is only ever read (older files' morph
    // data keeps an empty save).
    bool bLoadOnly = false;
    for (u32 i = 0; i < kStream.GetObjectCount(); ++i)
        bLoadOnly |= EnDynamicCast<EnMorphData>(kStream.GetObjectAt(i)) != nullptr;
    if (bLoadOnly) {
        UnregisterGenerators(kStream);
        return 0;
    }
    EnStream kSaver;
    for (u32 i = 0; i < kStream.GetObjectCount(); ++i)
        kSaver.AddTopObject(kStream.GetObjectAt(i));
    u8* puBuffer = nullptr;
    u32 uSize = 0;
    if (kSaver.SaveToMemory(puBuffer, uSize)) {
        EnStream kAgain;
        ZR_FUZZ_CHECK(kAgain.LoadFromMemory(puBuffer, uSize));
        ZR_FUZZ_CHECK(kAgain.GetObjectCount() == kStream.GetObjectCount());
        for (u32 i = 0; i < kAgain.GetObjectCount(); ++i) {
            EnObject* a = kStream.GetObjectAt(i);
            EnObject* b = kAgain.GetObjectAt(i);
            ZR_FUZZ_CHECK((a == nullptr) == (b == nullptr));
            (void)(a && a->IsEqual(b));
        }
        UnregisterGenerators(kAgain);
    }
    UnregisterGenerators(kStream);
    EnMemFree(puBuffer);
    return 0;
}
