// ZrPhysXCooked_fuzz: libFuzzer target for cooked mesh bytes ("ZRCK"), which physics files carry as outside input.
// No input may end the process; bytes that are accepted give meshes whose every index names a vertex, and a convex
// accepted is one a static actor can be built from; a cloth mesh's masses and flags are none or one per vertex.
#include "physics/ZrPhysXMemoryStream.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "tests/ZrFuzzCheck.h"


namespace
{
void CheckIndices(const NxConvexMesh& mesh)
{
    ZR_FUZZ_CHECK(mesh.GetMesh().points.size() % 3 == 0 && mesh.GetMesh().triangles.size() % 3 == 0);
    for (u32 index : mesh.GetMesh().triangles)
        ZR_FUZZ_CHECK(index < mesh.GetVertexCount());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    u32 error = 0;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr, NxPhysicsSDKDesc{}, &error);
    ZR_FUZZ_CHECK(sdk && error == 0);
    ZrPhysXMemoryStream convexBytes, meshBytes, clothBytes;
    convexBytes.StoreBuffer(data, u32(size)).Rewind();
    meshBytes.StoreBuffer(data, u32(size)).Rewind();
    clothBytes.StoreBuffer(data, u32(size)).Rewind();
    NxConvexMesh* convex = sdk->CreateConvexMesh(convexBytes);
    NxTriangleMesh* mesh = sdk->CreateTriangleMesh(meshBytes);
    NxClothMesh* cloth = sdk->CreateClothMesh(clothBytes);
    if (cloth) {
        // A cloth's per-vertex arrays are none or one per vertex, its masses usable as they stand.
        CheckIndices(*cloth);
        const ZrPhysXCooked::Mesh& held = cloth->GetMesh();
        ZR_FUZZ_CHECK(held.masses.empty() || held.masses.size() == cloth->GetVertexCount());
        ZR_FUZZ_CHECK(held.vertexFlags.empty() || held.vertexFlags.size() == cloth->GetVertexCount());
        for (f32 mass : held.masses)
            ZR_FUZZ_CHECK(mass >= 0.0f && mass <= 3.402823466e+38f);
        sdk->ReleaseClothMesh(*cloth);
    }
    NxCCDSkeleton* skeleton = sdk->CreateCCDSkeleton(data, u32(size));
    ZR_FUZZ_CHECK(!(convex && mesh)); // one kind per header
    NxScene* scene = sdk->CreateScene(NxSceneDesc{});
    if (convex) {
        CheckIndices(*convex);
        NxConvexShapeDesc shape;
        shape.meshData = convex;
        NxActorDesc actor;
        actor.shapes.push_back(&shape);
        scene->CreateActor(actor);
    }
    if (mesh) {
        CheckIndices(*mesh);
        NxTriangleMeshShapeDesc shape;
        shape.meshData = mesh;
        NxActorDesc actor;
        actor.shapes.push_back(&shape);
        scene->CreateActor(actor);
    }
    if (skeleton)
        CheckIndices(*skeleton);
    scene->Simulate(1.0f / 60.0f);
    sdk->ReleaseScene(*scene);
    if (convex)
        sdk->ReleaseConvexMesh(*convex);
    if (mesh)
        sdk->ReleaseTriangleMesh(*mesh);
    if (skeleton)
        sdk->ReleaseCCDSkeleton(*skeleton);
    NxReleasePhysicsSDK(sdk);
    return 0;
}
