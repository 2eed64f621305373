// ZrPhysXCooked_fuzz: libFuzzer target for cooked mesh bytes ("ZRCK"), which physics files carry as outside input.
// No input may end the process; bytes that are accepted give meshes whose every index names a vertex, and a convex
// accepted is one a static actor can be built from.
#include "platform/physics/ZrPhysXBullet.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <vector>

namespace
{
class FuzzBytes : public NxStream
{
public:
    FuzzBytes(const u8* data, size_t size) : m_pData(data), m_uSize(size) {}
    u8 ReadByte() const override { return Read<u8>(); }
    u16 ReadWord() const override { return Read<u16>(); }
    u32 ReadDword() const override { return Read<u32>(); }
    f32 ReadFloat() const override { return Read<f32>(); }
    f64 ReadDouble() const override { return Read<f64>(); }
    void ReadBuffer(void* buffer, u32 size) const override
    {
        for (u32 i = 0; i < size; ++i)
            static_cast<u8*>(buffer)[i] = m_uPosition < m_uSize ? m_pData[m_uPosition++] : 0;
    }
    u32 GetBytesLeft() const override { return u32(m_uSize - m_uPosition); }
    NxStream& StoreByte(u8) override { return *this; }
    NxStream& StoreWord(u16) override { return *this; }
    NxStream& StoreDword(u32) override { return *this; }
    NxStream& StoreFloat(f32) override { return *this; }
    NxStream& StoreDouble(f64) override { return *this; }
    NxStream& StoreBuffer(const void*, u32) override { return *this; }

private:
    template <class T> T Read() const
    {
        T value{};
        ReadBuffer(&value, sizeof value);
        return value;
    }
    const u8* m_pData;
    size_t m_uSize;
    mutable size_t m_uPosition = 0;
};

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
    FuzzBytes convexBytes(data, size), meshBytes(data, size);
    NxConvexMesh* convex = sdk->CreateConvexMesh(convexBytes);
    NxTriangleMesh* mesh = sdk->CreateTriangleMesh(meshBytes);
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
