// ZrPhysicsContactPair benchmark (by hand): one second of the generated stadium scene with a ball bouncing on the
// pitch and against a post, its contacts recorded, serialised and dispatched to two delegates, against the same
// second whose contacts reach no report; a third run adds a hanging net of 11 x 11 vertices beside the post, for the
// cloth's share. Read Contacts/NoReports (bar 1.3) and Cloth/Contacts.
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXMemoryStream.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
ZrRefPtr<ZrPhysXStream> LoadGeneratedPhysics(const char* name)
{
    std::ifstream file(std::string(BTV_GAMEDATA_BUILD_DIR "/Physics/") + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    if (!root || !stream->Load(root.Get()))
        return nullptr;
    return stream;
}

// What a game listener does with a record: reads the pair's actors, flags and force.
struct CountingListener
{
    u32 m_uRecords = 0;
    f32 m_fForce = 0.0f;
    static void Record(void* object, void*, void* record)
    {
        auto& self = *static_cast<CountingListener*>(object);
        const auto& pair = *static_cast<const ZrPhysicsContactPair*>(record);
        ++self.m_uRecords;
        self.m_fForce += pair.GetTotalNormalForce().m_fZ + (pair.GetActor0() ? 1.0f : 0.0f);
    }
};

enum EMode : i64
{
    MODE_NO_REPORTS = 0,
    MODE_CONTACTS = 1,
    MODE_CONTACTS_AND_CLOTH = 2,
};

// An 11 x 11 net of 1 m by 1 m hanging in the x-z plane, its top edge fixed (massless), cooked and made in the scene.
NxCloth* MakeNet(NxScene& scene, NxClothMesh** mesh, std::vector<NxVec3>& buffer)
{
    std::vector<f32> points, masses;
    std::vector<u32> triangles;
    for (u32 v = 0; v < 121; ++v) {
        points.insert(points.end(), {0.1f * f32(v % 11), 0.0f, 0.1f * f32(v / 11)});
        masses.push_back(v / 11 == 10 ? 0.0f : 0.01f);
    }
    for (u32 j = 0; j < 10; ++j)
        for (u32 i = 0; i < 10; ++i) {
            const u32 a = j * 11 + i;
            triangles.insert(triangles.end(), {a, a + 1, a + 11, a + 1, a + 12, a + 11});
        }
    NxClothMeshDesc desc;
    desc.numVertices = 121;
    desc.numTriangles = 200;
    desc.pointStrideBytes = desc.triangleStrideBytes = 12;
    desc.points = points.data();
    desc.triangles = triangles.data();
    desc.vertexMassStrideBytes = 4;
    desc.vertexMasses = masses.data();
    ZrPhysXMemoryStream cooked;
    NxCookingInterface* cooking = ZrPhysicsManager::Get()->GetCooking();
    if (!cooking || !cooking->NxCookClothMesh(desc, cooked))
        return nullptr;
    cooked.Rewind();
    *mesh = ZrPhysicsManager::Get()->GetSdk()->CreateClothMesh(cooked);
    if (!*mesh)
        return nullptr;
    NxClothDesc cloth;
    cloth.clothMesh = *mesh;
    cloth.flags = 0x20 | 0x100; // gravity, damping
    cloth.globalPose.t = {-53.6f, -3.0f, 1.2f}; // behind the goal line, beside the left post
    buffer.assign(121, NxVec3());
    cloth.meshData.verticesPosBegin = buffer.data();
    cloth.meshData.verticesPosByteStride = 12;
    cloth.meshData.maxVertices = 121;
    return scene.CreateCloth(cloth);
}

void StadiumContactsSecond(benchmark::State& state)
{
    const i64 mode = state.range(0);
    ZrStartObjectModelForTests();
    ZrPhysicsModule::RegisterClasses();
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    if (!ZrPhysicsManager::Create()) {
        state.SkipWithError("no physics manager");
        return;
    }
    {
        ZrRefPtr<ZrPhysXStream> parameters = LoadGeneratedPhysics("Parameters.xml");
        ZrRefPtr<ZrPhysXStream> stadium = LoadGeneratedPhysics("StadiumPhysics.xml");
        ZrRefPtr<ZrPhysXStream> ballFile = LoadGeneratedPhysics("BallPhysics.xml");
        if (!parameters || !stadium || !ballFile) {
            state.SkipWithError("the generated physics files do not load");
            ZrPhysicsManager::Destroy();
            return;
        }
        for (const auto& parameter : parameters->GetParameters())
            ZrPhysicsManager::Get()->GetSdk()->SetParameter(parameter.first, parameter.second);
        ZrRefPtr<ZrPhysicsScene> scene =
            ZrPhysicsScene::Create(stadium->FindScene(ZrString8("StadiumPhysics")), true);
        ZrRefPtr<ZrPhysicsActor> ball = ZrPhysicsActor::CreateFromStream(
            ZrPhysicsActor::GetStaticRtti(), ballFile->FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball")));
        if (!scene || !ball || !scene->AttachPhysicsObject(ball.Get())) {
            state.SkipWithError("the stadium scene cannot be made");
            scene = nullptr;
            ZrPhysicsManager::Destroy();
            return;
        }
        CountingListener first, second;
        if (mode == MODE_NO_REPORTS)
            scene->GetNxScene()->SetUserContactReport(nullptr);
        else {
            scene->GetContactDelegates().Add(ZrDelegate(&first, &CountingListener::Record));
            scene->GetContactDelegates().Add(ZrDelegate(&second, &CountingListener::Record));
        }
        NxClothMesh* netMesh = nullptr;
        std::vector<NxVec3> netBuffer;
        NxCloth* net = mode == MODE_CONTACTS_AND_CLOTH ? MakeNet(*scene->GetNxScene(), &netMesh, netBuffer) : nullptr;
        if (mode == MODE_CONTACTS_AND_CLOTH && !net) {
            state.SkipWithError("the net cannot be made");
            scene->Deinitialize();
            scene = nullptr;
            ZrPhysicsManager::Destroy();
            return;
        }
        for (auto _ : state) {
            // Struck from the penalty spot at the west goal's left post, 25 m/s and 10 degrees up: it hits the
            // post, comes back and bounces on the pitch.
            ball->SetTranslation(ZrVec3(-41.56f, 0.0f, 0.126f));
            ball->SetLinearVelocity(ZrVec3(-23.36f, -7.77f, 4.34f));
            ball->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
            if (net)
                net->WakeUp(0.4f);
            for (u32 step = 0; step < 60; ++step) {
                scene->Simulate(1.0f / 60.0f);
                scene->FetchResults();
            }
            benchmark::DoNotOptimize(ball->GetTranslation());
        }
        state.counters["Records"] = benchmark::Counter(f64(first.m_uRecords + second.m_uRecords),
                                                       benchmark::Counter::kAvgIterations);
        if (net)
            scene->GetNxScene()->ReleaseCloth(*net);
        scene->Deinitialize();
        if (netMesh)
            ZrPhysicsManager::Get()->GetSdk()->ReleaseClothMesh(*netMesh);
    }
    ZrPhysicsManager::Destroy();
}
BENCHMARK(StadiumContactsSecond)
    ->ArgName("mode")
    ->Arg(MODE_NO_REPORTS)
    ->Arg(MODE_CONTACTS)
    ->Arg(MODE_CONTACTS_AND_CLOTH)
    ->Unit(benchmark::kMillisecond);
} // namespace
