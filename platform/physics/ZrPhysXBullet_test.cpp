// The SDK surface over Bullet: its entries, parameters, the cooked form and cooking, meshes, and scenes whose bodies
// fall, rest and step the same however time is split and on whichever thread.
#include "platform/physics/ZrPhysXBullet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// A byte stream for cooking into and reading back.
class BytesStream : public NxStream
{
public:
    std::vector<u8> bytes;
    mutable size_t position = 0;

    u8 ReadByte() const override { return Read<u8>(); }
    u16 ReadWord() const override { return Read<u16>(); }
    u32 ReadDword() const override { return Read<u32>(); }
    f32 ReadFloat() const override { return Read<f32>(); }
    f64 ReadDouble() const override { return Read<f64>(); }
    void ReadBuffer(void* buffer, u32 size) const override
    {
        for (u32 i = 0; i < size; ++i)
            static_cast<u8*>(buffer)[i] = position < bytes.size() ? bytes[position++] : 0;
    }
    u32 GetBytesLeft() const override { return u32(bytes.size() - std::min(position, bytes.size())); }
    NxStream& StoreByte(u8 b) override { return StoreBuffer(&b, 1); }
    NxStream& StoreWord(u16 w) override { return StoreBuffer(&w, 2); }
    NxStream& StoreDword(u32 d) override { return StoreBuffer(&d, 4); }
    NxStream& StoreFloat(f32 f) override { return StoreBuffer(&f, 4); }
    NxStream& StoreDouble(f64 f) override { return StoreBuffer(&f, 8); }
    NxStream& StoreBuffer(const void* buffer, u32 size) override
    {
        bytes.insert(bytes.end(), static_cast<const u8*>(buffer), static_cast<const u8*>(buffer) + size);
        return *this;
    }

private:
    template <class T> T Read() const
    {
        T value{};
        ReadBuffer(&value, sizeof value);
        return value;
    }
};

// Counts the blocks the layer asks for and gives back.
class CountingAllocator : public NxUserAllocator
{
public:
    // Scenes on two threads allocate at once.
    std::atomic<i64> live{0};
    std::atomic<u64> total{0};
    void* MallocDebug(size_t size, const char*, i32, const char*, i32) override { return Malloc(size); }
    void* MallocDebug(size_t size, const char*, i32) override { return Malloc(size); }
    void* Malloc(size_t size, i32) override { return Malloc(size); }
    void* Malloc(size_t size) override
    {
        ++live;
        ++total;
        return std::malloc(size);
    }
    void* Realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void Free(void* memory) override
    {
        --live;
        std::free(memory);
    }
    void Check() override {}
};

class SilentOutput : public NxUserOutputStream
{
public:
    u32 errors = 0;
    void ReportError(u32, const char*, const char*, i32) override { ++errors; }
    u32 ReportAssertViolation(const char*, const char*, i32) override { return 0; }
    void Print(const char*) override {}
};

class ZrPhysXBulletTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        u32 error = 99;
        m_pSdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_kAllocator, &m_kOutput, NxPhysicsSDKDesc{}, &error);
        ASSERT_TRUE(m_pSdk);
        EXPECT_EQ(error, 0u);
        m_pCooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
        ASSERT_TRUE(m_pCooking && m_pCooking->NxInitCooking(&m_kAllocator, &m_kOutput));
    }
    void TearDown() override
    {
        if (m_pCooking)
            m_pCooking->NxCloseCooking();
        NxReleasePhysicsSDK(m_pSdk);
        EXPECT_EQ(m_kAllocator.live.load(), 0) << "every block the SDK took went back";
    }

    // A ground plane z = 0 of restitution 0.6 and, above it, a ball of radius 0.126 and mass 0.43.
    NxScene* GroundAndBall(NxActor** ball, f32 height = 1.0f, f32 contactThreshold = 3.402823466e+38f)
    {
        NxSceneDesc sceneDesc;
        sceneDesc.gravity = {0.0f, 0.0f, -9.81f};
        NxScene* scene = m_pSdk->CreateScene(sceneDesc);
        NxMaterialDesc grass;
        grass.restitution = 0.6f;
        grass.dynamicFriction = 0.4f;
        scene->CreateMaterial(grass, 1);
        NxMaterialDesc leather;
        leather.restitution = 0.7f;
        leather.dynamicFriction = 0.5f;
        scene->CreateMaterial(leather, 2);

        NxPlaneShapeDesc plane;
        plane.normal = {0.0f, 0.0f, 1.0f};
        plane.materialIndex = 1;
        NxActorDesc ground;
        ground.name = "Pitch";
        ground.shapes.push_back(&plane);
        EXPECT_TRUE(scene->CreateActor(ground));

        NxSphereShapeDesc sphere;
        sphere.radius = 0.126f;
        sphere.materialIndex = 2;
        NxBodyDesc body;
        body.mass = 0.43f;
        body.CCDMotionThreshold = 0.05f;
        body.contactReportThreshold = contactThreshold;
        NxActorDesc ballDesc;
        ballDesc.name = "Ball";
        ballDesc.body = &body;
        ballDesc.globalPose.t = {0.0f, 0.0f, height};
        ballDesc.shapes.push_back(&sphere);
        *ball = scene->CreateActor(ballDesc);
        EXPECT_TRUE(*ball);
        return scene;
    }

    CountingAllocator m_kAllocator;
    SilentOutput m_kOutput;
    NxPhysicsSDK* m_pSdk = nullptr;
    NxCookingInterface* m_pCooking = nullptr;
};

const f32 kCube[] = {-1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1,
                     0, 0, 0}; // the cube's corners and its centre, which the hull leaves out
} // namespace

TEST_F(ZrPhysXBulletTest, TheEntriesAnswerTheirVersionOnly)
{
    u32 error = 0;
    EXPECT_FALSE(NxCreatePhysicsSDK(0x02070000u, nullptr, nullptr, NxPhysicsSDKDesc{}, &error));
    EXPECT_EQ(error, u32(NXCE_WRONG_VERSION));
    EXPECT_FALSE(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr, NxPhysicsSDKDesc{}, &error))
        << "one SDK at a time";
    EXPECT_EQ(error, u32(NXCE_DESCRIPTOR_INVALID));
    EXPECT_FALSE(NxGetCookingLib(0x02070000u));
    EXPECT_FALSE(NxGetCookingLib(NX_PHYSICS_SDK_VERSION)->NxInitCooking(nullptr, &m_kOutput));
    EXPECT_TRUE(m_pCooking->NxInitCooking(&m_kAllocator, &m_kOutput));
}

TEST_F(ZrPhysXBulletTest, ParametersKeepTheirDefaultsUntilSetAndRefuseIndicesPastTheTable)
{
    EXPECT_FLOAT_EQ(m_pSdk->GetParameter(NX_SKIN_WIDTH), 0.025f);
    EXPECT_FLOAT_EQ(m_pSdk->GetParameter(NX_BOUNCE_THRESHOLD), -2.0f);
    EXPECT_TRUE(m_pSdk->SetParameter(NX_SKIN_WIDTH, 0.01f));
    EXPECT_FLOAT_EQ(m_pSdk->GetParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FALSE(m_pSdk->SetParameter(NX_PARAMS_NUM_VALUES, 1.0f));
    EXPECT_FALSE(m_pSdk->SetParameter(NX_SKIN_WIDTH, NAN));
    EXPECT_FLOAT_EQ(m_pSdk->GetParameter(NX_SKIN_WIDTH), 0.01f);
}

TEST_F(ZrPhysXBulletTest, ACookedConvexReadsBackItsHullAndBadBytesAreRefused)
{
    NxConvexMeshDesc desc;
    desc.numVertices = 9;
    desc.pointStrideBytes = 12;
    desc.points = kCube;
    BytesStream cooked;
    ASSERT_TRUE(m_pCooking->NxCookConvexMesh(desc, cooked));
    NxConvexMesh* mesh = m_pSdk->CreateConvexMesh(cooked);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetVertexCount(), 8u) << "the centre is inside the hull";
    EXPECT_EQ(mesh->GetTriangleCount(), 12u);
    for (u32 i = 0; i < mesh->GetVertexCount() * 3; ++i)
        EXPECT_EQ(std::fabs(mesh->GetMesh().points[i]), 1.0f);
    m_pSdk->ReleaseConvexMesh(*mesh);

    struct Case
    {
        const char* name;
        size_t offset; // where one byte is changed, or the length kept when truncating
        bool truncate;
    };
    const Case cases[] = {
        {"wrong magic", 0, false},      {"wrong version", 4, false}, {"wrong kind", 8, false},
        {"vertex count past the bytes", 14, false}, {"truncated header", 20, true}, {"truncated points", 40, true},
        {"index past the vertices", cooked.bytes.size() - 2, false},
    };
    for (const Case& c : cases) {
        BytesStream bad;
        bad.bytes = cooked.bytes;
        if (c.truncate)
            bad.bytes.resize(c.offset);
        else
            bad.bytes[c.offset] ^= 0x40;
        EXPECT_FALSE(m_pSdk->CreateConvexMesh(bad)) << c.name;
    }
    cooked.position = 0;
    EXPECT_FALSE(m_pSdk->CreateTriangleMesh(cooked)) << "a convex is not a triangle mesh";

    NxConvexMeshDesc flat = desc;
    flat.numVertices = 4; // the four corners of z = -1
    BytesStream none;
    EXPECT_FALSE(m_pCooking->NxCookConvexMesh(flat, none));
    EXPECT_TRUE(none.bytes.empty());
}

TEST_F(ZrPhysXBulletTest, ATriangleMeshAndASkeletonKeepTheirTrianglesAndRefuseMissingVerticesAndHeightFields)
{
    const u32 triangles[] = {0, 1, 2, 1, 3, 2};
    NxTriangleMeshDesc desc;
    EXPECT_EQ(desc.heightFieldVerticalAxis, 0xFFu) << "not a height field";
    EXPECT_EQ(desc.heightFieldVerticalExtent, 0.0f);
    EXPECT_EQ(desc.convexEdgeThreshold, 0.001f);
    EXPECT_EQ(desc.materialIndexStride, 0u);
    EXPECT_FALSE(desc.materialIndices || desc.pageMap);
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = kCube;
    desc.triangles = triangles;
    BytesStream cooked;
    ASSERT_TRUE(m_pCooking->NxCookTriangleMesh(desc, cooked));
    NxTriangleMesh* mesh = m_pSdk->CreateTriangleMesh(cooked);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetMesh().triangles, std::vector<u32>(triangles, triangles + 6));
    m_pSdk->ReleaseTriangleMesh(*mesh);

    NxCCDSkeleton* skeleton = m_pSdk->CreateCCDSkeleton(desc);
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->GetTriangleCount(), 2u);
    m_pSdk->ReleaseCCDSkeleton(*skeleton);

    const u32 missing[] = {0, 1, 4};
    desc.numTriangles = 1;
    desc.triangles = missing;
    BytesStream none;
    EXPECT_FALSE(m_pCooking->NxCookTriangleMesh(desc, none));
    EXPECT_FALSE(m_pSdk->CreateCCDSkeleton(desc));
    EXPECT_FALSE(m_pSdk->CreateCCDSkeleton(cooked.bytes.data(), u32(cooked.bytes.size()))) << "not a skeleton";

    // What plain triangles cannot hold is refused with a report, never cooked without it.
    desc.numTriangles = 2;
    desc.triangles = triangles;
    const u16 materials[] = {1, 2};
    for (const u32 axis : {0u, 2u}) {
        NxTriangleMeshDesc field = desc;
        field.heightFieldVerticalAxis = axis;
        BytesStream refused;
        const u32 before = m_kOutput.errors;
        EXPECT_FALSE(m_pCooking->NxCookTriangleMesh(field, refused)) << axis;
        EXPECT_TRUE(refused.bytes.empty()) << axis;
        EXPECT_EQ(m_kOutput.errors, before + 1) << axis;
    }
    NxTriangleMeshDesc painted = desc;
    painted.materialIndexStride = 2;
    painted.materialIndices = materials;
    BytesStream refused;
    EXPECT_FALSE(m_pCooking->NxCookTriangleMesh(painted, refused));
}

TEST_F(ZrPhysXBulletTest, ABallDroppedOnTheGroundBouncesLowerEachTimeAndComesToRestAtItsRadius)
{
    NxActor* ball = nullptr;
    NxScene* scene = GroundAndBall(&ball);
    f32 lowest = 1.0f, previousPeak = 1.0f, height = 1.0f;
    bool rising = false;
    u32 bounces = 0;
    for (u32 frame = 0; frame < 60 * 8; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        const f32 z = ball->GetGlobalPosition().z;
        if (z > height)
            rising = true;
        else if (rising) {
            EXPECT_LT(height, previousPeak) << "bounce " << bounces;
            previousPeak = height;
            rising = false;
            ++bounces;
        }
        lowest = std::min(lowest, z);
        height = z;
    }
    EXPECT_GE(bounces, 2u);
    EXPECT_GT(lowest, 0.126f - 0.03f) << "the ball never sinks far into the ground";
    EXPECT_NEAR(ball->GetGlobalPosition().z, 0.126f, 0.005f);
    EXPECT_NEAR(ball->GetGlobalPosition().x, 0.0f, 1e-4f);
    EXPECT_LT(std::fabs(ball->GetLinearVelocity().z), 0.01f);
    EXPECT_FLOAT_EQ(ball->GetMass(), 0.43f);
    EXPECT_EQ(scene->GetStepCount(), 480u);
}

namespace
{
// What one fetch reported of the ball and the ground.
struct ContactCall
{
    u32 events = 0;
    NxVec3 normalForce, patchNormal;
    u32 shapePairs = 0, points = 0;
};

class RecordingReport : public NxUserContactReport
{
public:
    std::vector<ContactCall> calls;
    void OnContactNotify(NxContactPair& pair, u32 events) override
    {
        ContactCall call;
        call.events = events;
        call.normalForce = pair.sumNormalForce;
        if (pair.stream) {
            const u8* at = pair.stream;
            std::memcpy(&call.shapePairs, at, 4);
            at += 4;
            if (call.shapePairs) {
                at += 2 * sizeof(NxShape*) + 4;
                std::memcpy(&call.patchNormal, at, sizeof call.patchNormal);
                std::memcpy(&call.points, at + sizeof call.patchNormal, 4);
            }
        }
        calls.push_back(call);
    }
};
} // namespace

TEST_F(ZrPhysXBulletTest, ContactsGatherEveryStepOfASimulateAndReportTouchesAndForceThresholdsOncePerFetch)
{
    const f32 weight = 0.43f * 9.81f;
    NxActor* ball = nullptr;
    NxScene* scene = GroundAndBall(&ball, 0.5f, 0.5f * weight);
    // Two steps a Simulate: the summed force is the pair's force over the call, not twice it.
    scene->SetTiming(1.0f / 120.0f, 8, 0);
    scene->SetActorGroupPairFlags(0, 0, 0x2 | 0x4 | 0x8 | 0x80 | 0x100 | 0x200 | 0x400);
    RecordingReport report;
    scene->SetUserContactReport(&report);
    u32 fetches = 0;
    for (u32 frame = 0; frame < 240; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
        ++fetches;
    }
    ASSERT_FALSE(report.calls.empty());
    EXPECT_EQ(report.calls.front().events & 0xA, 0xAu) << "the first touch starts and touches";
    u32 starts = 0;
    for (const ContactCall& call : report.calls)
        starts += (call.events & 0x2) ? 1 : 0;
    EXPECT_GE(starts, 1u);
    EXPECT_LT(starts, report.calls.size()) << "touching on without a new start";
    const ContactCall& resting = report.calls.back();
    EXPECT_EQ(resting.events, 0x8u | 0x400u) << "touching above its threshold, started long ago";
    EXPECT_NEAR(std::fabs(resting.normalForce.z), weight, 0.05f * weight);
    EXPECT_NEAR(resting.normalForce.x, 0.0f, 1e-3f);
    EXPECT_EQ(resting.shapePairs, 1u);
    EXPECT_GE(resting.points, 1u);
    // The patch normal points from actor 1 (the ball) towards actor 0 (the ground, made first).
    EXPECT_NEAR(resting.patchNormal.z, -1.0f, 1e-3f);
    // Taken away, the pair ends once, with its threshold.
    report.calls.clear();
    ball->SetGlobalPosition({0.0f, 0.0f, 5.0f});
    scene->Simulate(1.0f / 60.0f);
    scene->FetchResults();
    ASSERT_EQ(report.calls.size(), 1u);
    EXPECT_EQ(report.calls[0].events, 0x4u | 0x200u);
    EXPECT_EQ(report.calls[0].shapePairs, 0u);
    scene->Simulate(1.0f / 60.0f);
    scene->FetchResults();
    EXPECT_EQ(report.calls.size(), 1u) << "ended once";
    EXPECT_EQ(fetches, 240u);
}

TEST_F(ZrPhysXBulletTest, AFixedStepSceneGivesTheSameResultsHoweverItsTimeIsSplitAndOnAnyThread)
{
    // The ball state after 3 s, as the exact bits of its position and velocity.
    auto run = [&](const std::vector<f32>& frames) {
        NxActor* ball = nullptr;
        NxScene* scene = GroundAndBall(&ball, 2.0f);
        ball->SetLinearVelocity({3.0f, 1.0f, 4.0f});
        f64 total = 0.0;
        for (u32 i = 0; total < 3.0 - 1e-6; i = (i + 1) % frames.size()) {
            scene->Simulate(frames[i]);
            total += frames[i];
        }
        const NxVec3 p = ball->GetGlobalPosition(), v = ball->GetLinearVelocity();
        std::vector<f32> state = {p.x, p.y, p.z, v.x, v.y, v.z, f32(scene->GetStepCount())};
        m_pSdk->ReleaseScene(*scene);
        return state;
    };
    const std::vector<f32> reference = run({1.0f / 60.0f});
    EXPECT_EQ(reference.back(), 180.0f);
    EXPECT_GT(reference[0], 1.0f) << "the ball went somewhere";
    const std::vector<std::vector<f32>> splits = {{1.0f / 30.0f}, {1.0f / 120.0f}, {0.05f},
                                                  {1.0f / 120.0f, 1.0f / 40.0f, 1.0f / 60.0f, 1.0f / 20.0f}};
    for (const auto& frames : splits)
        EXPECT_EQ(run(frames), reference) << "frames of " << frames[0];
    std::vector<f32> onWorker;
    std::thread worker([&] { onWorker = run({1.0f / 60.0f}); });
    worker.join();
    EXPECT_EQ(onWorker, reference);
}

TEST_F(ZrPhysXBulletTest, GroupsThatDoNotCollideAndActorsWithoutCollisionLetABallFallThrough)
{
    NxActor* ball = nullptr;
    NxScene* scene = GroundAndBall(&ball);
    scene->SetGroupCollisionFlag(0, 0, false);
    EXPECT_FALSE(scene->GetGroupCollisionFlag(0, 0));
    for (u32 frame = 0; frame < 60; ++frame)
        scene->Simulate(1.0f / 60.0f);
    EXPECT_LT(ball->GetGlobalPosition().z, -2.0f);

    for (u32 flag : {u32(NX_AF_DISABLE_COLLISION), u32(NX_AF_DISABLE_RESPONSE)}) {
        NxActor* other = nullptr;
        NxScene* second = GroundAndBall(&other);
        NxSphereShapeDesc sphere;
        sphere.radius = 0.126f;
        NxBodyDesc body;
        body.mass = 0.43f;
        NxActorDesc ghost;
        ghost.body = &body;
        ghost.flags = flag;
        ghost.globalPose.t = {0.0f, 0.0f, 3.0f};
        ghost.shapes.push_back(&sphere);
        NxActor* falling = second->CreateActor(ghost);
        ASSERT_TRUE(falling);
        EXPECT_EQ(falling->GetActorFlags(), flag);
        for (u32 frame = 0; frame < 60; ++frame)
            second->Simulate(1.0f / 60.0f);
        EXPECT_LT(falling->GetGlobalPosition().z, -1.0f) << "through the ball and the ground, flag " << flag;
        EXPECT_NEAR(other->GetGlobalPosition().x, 0.0f, 1e-4f) << "the other ball is not pushed aside";
    }
}

TEST_F(ZrPhysXBulletTest, ActorsThatCannotBeBuiltAreRefusedWithAReport)
{
    NxSceneDesc sceneDesc;
    NxScene* scene = m_pSdk->CreateScene(sceneDesc);
    NxBodyDesc body;
    body.mass = 1.0f;
    NxPlaneShapeDesc plane;
    NxSphereShapeDesc zeroSphere;
    NxConvexShapeDesc noMesh;
    NxSphereShapeDesc sphere;
    sphere.radius = 1.0f;
    struct Case
    {
        const char* name;
        NxShapeDesc* shape;
        bool dynamic;
    };
    const Case cases[] = {{"no shape", nullptr, false},
                          {"a dynamic plane", &plane, true},
                          {"a sphere without radius", &zeroSphere, false},
                          {"a convex without its mesh", &noMesh, false}};
    for (const Case& c : cases) {
        NxActorDesc desc;
        if (c.shape)
            desc.shapes.push_back(c.shape);
        desc.body = c.dynamic ? &body : nullptr;
        const u32 before = m_kOutput.errors;
        EXPECT_FALSE(scene->CreateActor(desc)) << c.name;
        EXPECT_EQ(m_kOutput.errors, before + 1) << c.name;
    }
    NxActorDesc massless;
    massless.shapes.push_back(&sphere);
    NxBodyDesc noMass;
    noMass.mass = 0.0f;
    massless.body = &noMass;
    EXPECT_TRUE(scene->CreateActor(massless)) << "density 1 gives the sphere its mass";
    EXPECT_EQ(scene->GetNbActors(), 1u);
    EXPECT_NEAR(scene->GetActor(0)->GetMass(), 4.18879f, 1e-4f);
}

namespace
{
// A scene without gravity holding one dynamic box of 1 kg (half sizes 0.5) at the origin.
struct FreeBox
{
    NxScene* scene = nullptr;
    NxActor* box = nullptr;
};
FreeBox MakeFreeBox(NxPhysicsSDK& sdk, f32 maxAngularVelocity = -1.0f, f32 wakeUpCounter = 0.4f)
{
    FreeBox made;
    NxSceneDesc sceneDesc;
    made.scene = sdk.CreateScene(sceneDesc);
    NxBoxShapeDesc shape;
    shape.dimensions = {0.5f, 0.5f, 0.5f};
    NxBodyDesc body;
    body.mass = 1.0f;
    body.angularDamping = 0.0f;
    body.maxAngularVelocity = maxAngularVelocity;
    body.wakeUpCounter = wakeUpCounter;
    NxActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&shape);
    made.box = made.scene->CreateActor(desc);
    return made;
}
} // namespace

TEST_F(ZrPhysXBulletTest, ForcesLastTheWholeSimulateAndEachModeActsAsItSays)
{
    FreeBox a = MakeFreeBox(*m_pSdk);
    // 1 N on 1 kg over Simulate(1/30) in steps of 1/60: 1/30 m/s.
    a.box->AddForce({1.0f, 0.0f, 0.0f});
    a.scene->Simulate(1.0f / 30.0f);
    EXPECT_NEAR(a.box->GetLinearVelocity().x, 1.0f / 30.0f, 1e-6f);
    a.scene->Simulate(1.0f / 30.0f);
    EXPECT_NEAR(a.box->GetLinearVelocity().x, 1.0f / 30.0f, 1e-6f) << "the force went with its Simulate";

    struct Case
    {
        NxForceMode mode;
        f32 expected; // the speed gained by a value of 2 on the 1 kg box over one Simulate(1/30)
    };
    const Case cases[] = {{NX_FORCE, 2.0f / 30.0f},   {NX_ACCELERATION, 2.0f / 30.0f}, {NX_IMPULSE, 2.0f},
                          {NX_VELOCITY_CHANGE, 2.0f}, {NX_SMOOTH_IMPULSE, 2.0f},       {NX_SMOOTH_VELOCITY_CHANGE, 2.0f}};
    for (const Case& c : cases) {
        FreeBox b = MakeFreeBox(*m_pSdk);
        b.box->AddForce({0.0f, 2.0f, 0.0f}, c.mode);
        b.scene->Simulate(1.0f / 30.0f);
        EXPECT_NEAR(b.box->GetLinearVelocity().y, c.expected, 1e-5f) << "mode " << c.mode;
        m_pSdk->ReleaseScene(*b.scene);
    }

    // A velocity-change torque adds to omega exactly, whatever the inertia.
    FreeBox spin = MakeFreeBox(*m_pSdk, 100.0f);
    spin.box->AddTorque({0.0f, 0.0f, 3.0f}, NX_VELOCITY_CHANGE);
    EXPECT_EQ(spin.box->GetAngularVelocity().z, 3.0f);
}

TEST_F(ZrPhysXBulletTest, AngularSpeedIsClampedToItsMaximumAndSevenWhenUnset)
{
    for (f32 maximum : {-1.0f, 20.0f}) {
        FreeBox b = MakeFreeBox(*m_pSdk, maximum);
        b.box->SetAngularVelocity({0.0f, 0.0f, 50.0f});
        b.scene->Simulate(1.0f / 60.0f);
        EXPECT_NEAR(b.box->GetAngularVelocity().z, maximum < 0.0f ? 7.0f : 20.0f, 1e-4f);
        m_pSdk->ReleaseScene(*b.scene);
    }
}

TEST_F(ZrPhysXBulletTest, ASleeperStaysAsleepUnlessAForceWakesIt)
{
    FreeBox b = MakeFreeBox(*m_pSdk, -1.0f, 0.0f);
    EXPECT_TRUE(b.box->IsSleeping()) << "a wake counter of 0 makes it asleep";
    b.box->AddForce({5.0f, 0.0f, 0.0f}, NX_IMPULSE, false);
    b.scene->Simulate(1.0f / 60.0f);
    EXPECT_TRUE(b.box->IsSleeping());
    EXPECT_EQ(b.box->GetLinearVelocity().x, 0.0f);
    b.box->AddForce({5.0f, 0.0f, 0.0f}, NX_IMPULSE, true);
    b.scene->Simulate(1.0f / 60.0f);
    EXPECT_FALSE(b.box->IsSleeping());
    EXPECT_NEAR(b.box->GetLinearVelocity().x, 5.0f, 1e-5f);
    b.box->PutToSleep();
    EXPECT_TRUE(b.box->IsSleeping());
}

TEST_F(ZrPhysXBulletTest, AKinematicCapsuleMovesInEqualPartsAndPushesABallAtItsSpeed)
{
    NxActor* ball = nullptr;
    NxScene* scene = GroundAndBall(&ball, 0.126f);
    NxCapsuleShapeDesc capsule;
    capsule.radius = 0.3f;
    capsule.height = 1.2f;
    capsule.localPose.m[4] = 0.0f; // the capsule's y axis stands along z
    capsule.localPose.m[5] = -1.0f;
    capsule.localPose.m[7] = 1.0f;
    capsule.localPose.m[8] = 0.0f;
    NxBodyDesc body;
    body.mass = 80.0f;
    body.flags |= NX_BF_KINEMATIC;
    NxActorDesc desc;
    desc.name = "Player";
    desc.body = &body;
    desc.globalPose.t = {-1.0f, 0.0f, 0.9f};
    desc.shapes.push_back(&capsule);
    NxActor* player = scene->CreateActor(desc);
    ASSERT_TRUE(player);
    // 5 m/s along x: each Simulate(1/30) moves him 1/6 m, in two steps.
    NxMat34 pose = player->GetGlobalPose();
    for (u32 frame = 0; frame < 20; ++frame) {
        pose.t.x += 5.0f / 30.0f;
        player->MoveGlobalPose(pose);
        scene->Simulate(1.0f / 30.0f);
        EXPECT_NEAR(player->GetGlobalPosition().x, pose.t.x, 1e-5f);
    }
    EXPECT_GT(ball->GetLinearVelocity().x, 3.0f) << "pushed at about his speed";
    EXPECT_GT(ball->GetGlobalPosition().x, 0.2f);
}

TEST_F(ZrPhysXBulletTest, RemadeVolumesKeepTheirBodyAndRefuseWhatTheirShapeCannotBe)
{
    NxActor* ball = nullptr;
    NxScene* scene = GroundAndBall(&ball);
    NxShape* sphere = ball->GetShape(0);
    NxShape* ground = scene->GetActor(0)->GetShape(0);
    NxMat34 bad;
    bad.t.x = NAN;
    EXPECT_FALSE(sphere->SetCapsuleDimensions(0.2f, 1.0f)) << "not a capsule";
    EXPECT_FALSE(sphere->SetPlane(NxPlane{}));
    EXPECT_FALSE(sphere->SetLocalPose(bad));
    EXPECT_FALSE(ground->SetPlane(NxPlane{})) << "a plane needs a normal";

    NxCapsuleShapeDesc capsule;
    capsule.radius = 0.2f;
    capsule.height = 1.0f;
    NxBodyDesc body;
    body.mass = 2.0f;
    body.flags |= NX_BF_DISABLE_GRAVITY;
    NxActorDesc desc;
    desc.body = &body;
    desc.globalPose.t = {5.0f, 0.0f, 3.0f};
    desc.shapes.push_back(&capsule);
    NxActor* actor = scene->CreateActor(desc);
    ASSERT_TRUE(actor);
    actor->SetLinearVelocity({1.0f, 0.0f, 0.0f});
    NxShape* shape = actor->GetShape(0);
    EXPECT_FALSE(shape->SetCapsuleDimensions(-1.0f, 1.0f));
    EXPECT_FALSE(shape->SetCapsuleDimensions(0.2f, -1.0f));
    ASSERT_TRUE(shape->SetCapsuleDimensions(0.5f, 2.0f));
    EXPECT_FLOAT_EQ(shape->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(shape->GetHeight(), 2.0f);
    NxBounds3 bounds;
    shape->GetWorldBounds(bounds);
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 3.0f, 0.01f) << "the height and both caps along y";
    EXPECT_FLOAT_EQ(actor->GetMass(), 2.0f) << "the mass kept";
    EXPECT_FLOAT_EQ(actor->GetLinearVelocity().x, 1.0f) << "the velocity kept";

    // Off the origin the volume is a compound's child; back at the identity the body's volume again.
    NxMat34 raised;
    raised.t = {0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(shape->SetLocalPose(raised));
    shape->GetWorldBounds(bounds);
    EXPECT_NEAR(0.5f * (bounds.min.z + bounds.max.z), 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(actor->GetGlobalPosition().z, 3.0f) << "the body stays where it was";
    ASSERT_TRUE(shape->SetLocalPose(NxMat34{}));
    shape->GetWorldBounds(bounds);
    EXPECT_NEAR(0.5f * (bounds.min.z + bounds.max.z), 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(actor->GetMass(), 2.0f);
    scene->Simulate(1.0f / 60.0f);
    EXPECT_NEAR(actor->GetGlobalPosition().x, 5.0f + 1.0f / 60.0f, 1e-5f) << "it flies on as before";

    ASSERT_TRUE(ground->SetPlane(NxPlane{{0.0f, 0.0f, 2.0f}, 0.5f}));
    EXPECT_FLOAT_EQ(ground->GetPlane().normal.z, 1.0f) << "normalised";
    EXPECT_FLOAT_EQ(ground->GetPlane().d, 0.5f);
    m_pSdk->ReleaseScene(*scene);
}

TEST_F(ZrPhysXBulletTest, TheSweptSphereFollowsAVolumeRemadeAfterCreationAndASkeletonKeepsItsOwn)
{
    ASSERT_TRUE(m_pSdk->SetParameter(NX_CONTINUOUS_CD, 1.0f));
    NxActor* ball = nullptr;
    NxScene* scene = GroundAndBall(&ball);
    EXPECT_NEAR(ball->GetCcdSweptSphereRadius(), 0.126f, 1e-6f);
    ASSERT_TRUE(ball->GetShape(0)->SetRadius(0.3f));
    EXPECT_NEAR(ball->GetCcdSweptSphereRadius(), 0.3f, 1e-6f) << "a grown ball sweeps a grown sphere";
    ASSERT_TRUE(ball->GetShape(0)->SetRadius(0.05f));
    EXPECT_NEAR(ball->GetCcdSweptSphereRadius(), 0.05f, 1e-6f);
    EXPECT_EQ(scene->GetActor(0)->GetCcdSweptSphereRadius(), 0.0f) << "a static ground sweeps nothing";

    NxBodyDesc body;
    body.mass = 1.0f;
    body.CCDMotionThreshold = 0.05f;
    NxBoxShapeDesc box;
    box.dimensions = {0.5f, 0.2f, 1.0f};
    NxCapsuleShapeDesc capsule;
    capsule.radius = 0.1f;
    capsule.height = 1.0f;
    NxActorDesc desc;
    desc.body = &body;
    desc.globalPose.t = {5.0f, 0.0f, 3.0f};
    desc.shapes.push_back(&box);
    NxActor* crate = scene->CreateActor(desc);
    desc.shapes = {&capsule};
    desc.globalPose.t = {-5.0f, 0.0f, 3.0f};
    NxActor* post = scene->CreateActor(desc);
    ASSERT_TRUE(crate && post);
    EXPECT_NEAR(crate->GetCcdSweptSphereRadius(), 0.2f, 1e-4f);
    ASSERT_TRUE(crate->GetShape(0)->SetDimensions({0.5f, 0.05f, 1.0f}));
    EXPECT_NEAR(crate->GetCcdSweptSphereRadius(), 0.05f, 1e-4f) << "the thinnest side now";
    EXPECT_NEAR(post->GetCcdSweptSphereRadius(), 0.1f, 1e-4f);
    ASSERT_TRUE(post->GetShape(0)->SetCapsuleDimensions(0.25f, 1.0f));
    EXPECT_NEAR(post->GetCcdSweptSphereRadius(), 0.25f, 1e-4f) << "a rebuilt capsule";
    NxMat34 raised;
    raised.t = {0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(post->GetShape(0)->SetLocalPose(raised));
    EXPECT_NEAR(post->GetCcdSweptSphereRadius(), 0.25f, 1e-4f) << "moved, not resized";

    // A skeleton of half size 0.5 (the cube of side 2 scaled): the volume's new size does not change it.
    f32 points[24];
    for (u32 i = 0; i < 24; ++i)
        points[i] = 0.5f * kCube[i];
    const u32 triangles[] = {0, 1, 2};
    NxSimpleTriangleMesh skeletonMesh;
    skeletonMesh.numVertices = 8;
    skeletonMesh.numTriangles = 1;
    skeletonMesh.pointStrideBytes = 12;
    skeletonMesh.triangleStrideBytes = 12;
    skeletonMesh.points = points;
    skeletonMesh.triangles = triangles;
    NxCCDSkeleton* skeleton = m_pSdk->CreateCCDSkeleton(skeletonMesh);
    ASSERT_TRUE(skeleton);
    NxSphereShapeDesc sphere;
    sphere.radius = 0.126f;
    sphere.ccdSkeleton = skeleton;
    desc.shapes = {&sphere};
    desc.globalPose.t = {0.0f, 5.0f, 3.0f};
    NxActor* skinned = scene->CreateActor(desc);
    ASSERT_TRUE(skinned);
    EXPECT_NEAR(skinned->GetCcdSweptSphereRadius(), 0.5f, 1e-6f);
    ASSERT_TRUE(skinned->GetShape(0)->SetRadius(0.3f));
    EXPECT_NEAR(skinned->GetCcdSweptSphereRadius(), 0.5f, 1e-6f) << "the skeleton's, as at creation";

    body.CCDMotionThreshold = 0.0f;
    desc.globalPose.t = {0.0f, -5.0f, 3.0f};
    NxActor* plain = scene->CreateActor(desc);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetCcdSweptSphereRadius(), 0.0f) << "no continuous collision asked for";
    m_pSdk->ReleaseScene(*scene);
    m_pSdk->ReleaseCCDSkeleton(*skeleton);
}

TEST_F(ZrPhysXBulletTest, ACookedClothMeshKeepsItsTrianglesMassesAndVertexFlagsAndBadBytesAreRefused)
{
    // A square of two triangles: its masses and flags ride with it; without them both stay empty.
    const u32 triangles[] = {0, 1, 2, 1, 3, 2};
    const f32 masses[] = {0.5f, 0.25f, 0.0f, 1.0f};
    const u32 vertexFlags[] = {0x1, 0x0, 0x80, 0x1};
    NxClothMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = kCube;
    desc.triangles = triangles;
    desc.flags = 0x100; // tearable
    desc.vertexMassStrideBytes = 4;
    desc.vertexMasses = masses;
    desc.vertexFlagStrideBytes = 4;
    desc.vertexFlags = vertexFlags;
    BytesStream cooked;
    ASSERT_TRUE(m_pCooking->NxCookClothMesh(desc, cooked));
    NxClothMesh* mesh = m_pSdk->CreateClothMesh(cooked);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    EXPECT_EQ(mesh->GetMesh().triangles, std::vector<u32>(triangles, triangles + 6));
    EXPECT_EQ(mesh->GetMesh().masses, std::vector<f32>(masses, masses + 4));
    EXPECT_EQ(mesh->GetMesh().vertexFlags, std::vector<u32>(vertexFlags, vertexFlags + 4));
    EXPECT_EQ(mesh->GetMesh().flags, 0x100u);
    m_pSdk->ReleaseClothMesh(*mesh);
    cooked.position = 0;
    EXPECT_FALSE(m_pSdk->CreateTriangleMesh(cooked)) << "a cloth mesh is no triangle mesh";

    NxClothMeshDesc bare = desc;
    bare.vertexMasses = nullptr;
    bare.vertexMassStrideBytes = 0;
    bare.vertexFlags = nullptr;
    bare.vertexFlagStrideBytes = 0;
    BytesStream plain;
    ASSERT_TRUE(m_pCooking->NxCookClothMesh(bare, plain));
    mesh = m_pSdk->CreateClothMesh(plain);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->GetMesh().masses.empty() && mesh->GetMesh().vertexFlags.empty());
    m_pSdk->ReleaseClothMesh(*mesh);

    // Counts and masses the bytes cannot hold or the cloth cannot have. The header is 24 bytes, the four points
    // 48 and the six indices 24: the mass count sits at 96, the masses after it, the flag count at 116.
    struct Case
    {
        const char* name;
        size_t offset;
        u32 value; // written over the word at the offset, or the length kept when truncating
        bool truncate;
    };
    const f32 negative = -1.0f, nan = NAN;
    u32 negativeBits = 0, nanBits = 0;
    std::memcpy(&negativeBits, &negative, 4);
    std::memcpy(&nanBits, &nan, 4);
    const Case cases[] = {
        {"a mass count other than none or one per vertex", 96, 3, false},
        {"a mass count past the bytes", 96, 0x40000000u, false},
        {"a negative mass", 100, negativeBits, false},
        {"a mass that is not a number", 104, nanBits, false},
        {"a flag count other than none or one per vertex", 116, 5, false},
        {"no mass count", 96, 0, true},
        {"the flags cut short", 124, 0, true},
        {"another kind", 8, ZrPhysXCooked::KIND_TRIANGLE_MESH, false},
    };
    for (const Case& c : cases) {
        BytesStream bad;
        bad.bytes = cooked.bytes;
        ASSERT_EQ(bad.bytes.size(), 136u);
        if (c.truncate)
            bad.bytes.resize(c.offset);
        else
            std::memcpy(&bad.bytes[c.offset], &c.value, 4);
        EXPECT_FALSE(m_pSdk->CreateClothMesh(bad)) << c.name;
    }

    NxClothMeshDesc heavy = desc;
    const f32 badMasses[] = {0.5f, -0.25f, 0.0f, 1.0f};
    heavy.vertexMasses = badMasses;
    BytesStream refused;
    const u32 before = m_kOutput.errors;
    EXPECT_FALSE(m_pCooking->NxCookClothMesh(heavy, refused)) << "a negative mass";
    EXPECT_TRUE(refused.bytes.empty());
    EXPECT_EQ(m_kOutput.errors, before + 1);
    NxClothMeshDesc loose = desc;
    loose.triangles = nullptr;
    EXPECT_FALSE(m_pCooking->NxCookClothMesh(loose, refused)) << "a cloth needs its triangles";
}

namespace
{
// A 1 m square cloth of 5 x 5 vertices in the x-y plane, 32 triangles; welded, every triangle has three vertices of
// its own (96), which the cloth joins back into 25 nodes.
struct ClothGrid
{
    std::vector<f32> points;
    std::vector<u32> triangles;
    std::vector<f32> masses;
};

ClothGrid MakeGrid(bool ownVerticesPerTriangle)
{
    ClothGrid grid;
    const auto at = [](u32 i, u32 j) { return j * 5 + i; };
    std::vector<u32> shared;
    for (u32 j = 0; j + 1 < 5; ++j)
        for (u32 i = 0; i + 1 < 5; ++i)
            for (u32 index : {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)})
                shared.push_back(index);
    const auto place = [&grid](u32 index) {
        grid.points.push_back(0.25f * f32(index % 5));
        grid.points.push_back(0.25f * f32(index / 5));
        grid.points.push_back(0.0f);
    };
    if (!ownVerticesPerTriangle) {
        for (u32 v = 0; v < 25; ++v)
            place(v);
        grid.triangles = shared;
        return grid;
    }
    for (u32 k = 0; k < shared.size(); ++k) {
        place(shared[k]);
        grid.triangles.push_back(k);
        // The four corners hold the cloth: their vertices weigh nothing.
        const u32 v = shared[k];
        grid.masses.push_back(v == 0 || v == 4 || v == 20 || v == 24 ? 0.0f : 0.01f);
    }
    return grid;
}

// The receive buffers a cloth writes into.
struct ClothBuffers
{
    std::vector<NxVec3> positions, normals;
    std::vector<u32> indices;
    u32 vertexCount = 0, indexCount = 0, dirty = 0;

    void Into(NxMeshData& data, u32 vertices, u32 indexSlots)
    {
        positions.assign(vertices, NxVec3());
        normals.assign(vertices, NxVec3());
        indices.assign(indexSlots, 0u);
        data.verticesPosBegin = positions.data();
        data.verticesNormalBegin = normals.data();
        data.verticesPosByteStride = data.verticesNormalByteStride = 12;
        data.maxVertices = vertices;
        data.numVerticesPtr = &vertexCount;
        data.indicesBegin = indices.data();
        data.indicesByteStride = 4;
        data.maxIndices = indexSlots;
        data.numIndicesPtr = &indexCount;
        data.dirtyBufferFlagsPtr = &dirty;
    }
};
} // namespace

class ZrPhysXClothTest : public ZrPhysXBulletTest
{
protected:
    NxClothMesh* CookGrid(const ClothGrid& grid, u32 flags)
    {
        NxClothMeshDesc desc;
        desc.numVertices = u32(grid.points.size() / 3);
        desc.numTriangles = u32(grid.triangles.size() / 3);
        desc.pointStrideBytes = 12;
        desc.triangleStrideBytes = 12;
        desc.points = grid.points.data();
        desc.triangles = grid.triangles.data();
        desc.flags = flags;
        if (!grid.masses.empty()) {
            desc.vertexMassStrideBytes = 4;
            desc.vertexMasses = grid.masses.data();
        }
        BytesStream cooked;
        EXPECT_TRUE(m_pCooking->NxCookClothMesh(desc, cooked));
        return m_pSdk->CreateClothMesh(cooked);
    }
    NxScene* EmptyScene()
    {
        NxSceneDesc desc;
        desc.gravity = {0.0f, 0.0f, -9.81f};
        return m_pSdk->CreateScene(desc);
    }
};

// Attached to whatever it touches, a cloth holds by the nodes each shape reaches and by no others: a bar along one
// edge takes that edge, a ball at a corner its corner node, a ball just clear of the other corner nothing, and a box
// far away nothing.
TEST_F(ZrPhysXClothTest, AClothAttachedToTheShapesItTouchesHoldsByTheNodesEachReaches)
{
    NxScene* scene = EmptyScene();
    NxBoxShapeDesc bar;
    bar.dimensions = {0.05f, 0.6f, 0.05f};
    NxSphereShapeDesc touching;
    touching.radius = 0.075f;
    NxSphereShapeDesc clear;
    clear.radius = 0.1f;
    NxBoxShapeDesc far;
    far.dimensions = {0.5f, 0.5f, 0.5f};
    const struct
    {
        NxShapeDesc* m_pShape;
        NxVec3 m_kAt;
    } shapes[] = {{&bar, {0.0f, 0.5f, 1.0f}},
                  {&touching, {1.05f, -0.05f, 1.0f}},
                  {&clear, {1.1f, 1.1f, 1.0f}},
                  {&far, {10.0f, 10.0f, 10.0f}}};
    for (const auto& shape : shapes) {
        NxActorDesc desc;
        desc.globalPose.t = shape.m_kAt;
        desc.shapes.push_back(shape.m_pShape);
        ASSERT_TRUE(scene->CreateActor(desc));
    }
    NxClothMesh* mesh = CookGrid(MakeGrid(false), 0);
    ASSERT_TRUE(mesh);
    NxClothDesc desc;
    desc.clothMesh = mesh;
    desc.globalPose.t = {0.0f, 0.0f, 1.0f};
    desc.thickness = 0.02f;
    ClothBuffers buffers;
    buffers.Into(desc.meshData, 25, 96);
    NxCloth* cloth = scene->CreateCloth(desc);
    ASSERT_TRUE(cloth);
    cloth->AttachToCollidingShapes(1);
    EXPECT_EQ(cloth->GetAttachedVertexCount(), 6u);
    for (u32 vertex = 0; vertex < 25; ++vertex)
        EXPECT_EQ(cloth->IsVertexAttached(vertex), vertex % 5 == 0 || vertex == 4) << vertex;
    // Asked again, it holds by the same nodes.
    cloth->AttachToCollidingShapes(1);
    EXPECT_EQ(cloth->GetAttachedVertexCount(), 6u);
    scene->ReleaseCloth(*cloth);
    m_pSdk->ReleaseClothMesh(*mesh);
    m_pSdk->ReleaseScene(*scene);
}

TEST_F(ZrPhysXClothTest, AClothHangsFromTheBoxItIsAttachedToAndWritesEveryVertexIntoItsBuffers)
{
    NxScene* scene = EmptyScene();
    // A static bar along the cloth's x = 0 edge at 1 m.
    NxBoxShapeDesc bar;
    bar.dimensions = {0.05f, 0.6f, 0.05f};
    NxActorDesc barDesc;
    barDesc.globalPose.t = {0.0f, 0.5f, 1.0f};
    barDesc.shapes.push_back(&bar);
    NxActor* barActor = scene->CreateActor(barDesc);
    ASSERT_TRUE(barActor);

    NxClothMesh* mesh = CookGrid(MakeGrid(false), 0);
    ASSERT_TRUE(mesh);
    NxClothDesc desc;
    desc.clothMesh = mesh;
    desc.globalPose.t = {0.0f, 0.0f, 1.0f};
    desc.thickness = 0.02f;
    desc.flags = 0x20 | 0x40 | 0x100; // gravity, bending, damping
    ClothBuffers buffers;
    buffers.Into(desc.meshData, 25, 96);
    NxClothDesc broken = desc;
    broken.clothMesh = nullptr;
    EXPECT_FALSE(scene->CreateCloth(broken)) << "no mesh";
    NxCloth* cloth = scene->CreateCloth(desc);
    ASSERT_TRUE(cloth);
    EXPECT_EQ(scene->GetNbCloths(), 1u);
    EXPECT_EQ(cloth->GetNumberOfParticles(), 25u);
    cloth->AttachToShape(barActor->GetShape(0), 1);
    EXPECT_EQ(cloth->GetAttachedVertexCount(), 5u) << "the x = 0 edge";
    EXPECT_TRUE(cloth->IsVertexAttached(10));
    EXPECT_FALSE(cloth->IsVertexAttached(11));

    // The first fetch writes the triangles; the steps' fetches the positions and normals.
    scene->FetchResults();
    EXPECT_EQ(buffers.dirty, u32(NX_MDF_INDICES_DIRTY)) << "nothing moved yet";
    EXPECT_EQ(buffers.indexCount, 96u);
    EXPECT_EQ(buffers.indices[5], 5u) << "the second triangle's third vertex";
    for (u32 frame = 0; frame < 120; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_EQ(buffers.dirty, u32(NX_MDF_VERTICES_POS_DIRTY | NX_MDF_VERTICES_NORMAL_DIRTY));
    EXPECT_EQ(buffers.vertexCount, 25u);
    EXPECT_NEAR(buffers.positions[10].z, 1.0f, 0.03f) << "held by the bar";
    EXPECT_LT(buffers.positions[14].z, 0.5f) << "the free edge hangs";
    EXPECT_EQ(buffers.positions[14].x, cloth->GetPosition(14).x);
    EXPECT_NEAR(std::sqrt(buffers.normals[12].x * buffers.normals[12].x + buffers.normals[12].y * buffers.normals[12].y +
                          buffers.normals[12].z * buffers.normals[12].z),
                1.0f, 1e-4f);

    // A released actor takes its anchors: the cloth falls free.
    scene->ReleaseActor(*barActor);
    EXPECT_EQ(cloth->GetAttachedVertexCount(), 0u);
    for (u32 frame = 0; frame < 30; ++frame)
        scene->Simulate(1.0f / 60.0f);
    scene->FetchResults();
    EXPECT_LT(buffers.positions[10].z, 0.9f);
    scene->ReleaseCloth(*cloth);
    EXPECT_EQ(scene->GetNbCloths(), 0u);
    m_pSdk->ReleaseClothMesh(*mesh);
    m_pSdk->ReleaseScene(*scene);
}

TEST_F(ZrPhysXClothTest, ASleepingClothWakesWhenABallReachesItAndItsWeldedVerticesMoveAsOne)
{
    // Twice, to compare the two runs bit for bit.
    std::vector<NxVec3> firstRun;
    for (u32 run = 0; run < 2; ++run) {
        NxScene* scene = EmptyScene();
        NxClothMesh* mesh = CookGrid(MakeGrid(true), 0x200); // welded
        ASSERT_TRUE(mesh);
        NxClothDesc desc;
        desc.clothMesh = mesh;
        desc.globalPose.t = {0.0f, 0.0f, 1.0f};
        desc.thickness = 0.02f;
        ClothBuffers buffers;
        buffers.Into(desc.meshData, 96, 96);
        NxCloth* cloth = scene->CreateCloth(desc);
        ASSERT_TRUE(cloth);
        EXPECT_EQ(cloth->GetNumberOfParticles(), 25u);
        EXPECT_EQ(cloth->GetVertexCount(), 96u);
        cloth->PutToSleep();
        for (u32 frame = 0; frame < 30; ++frame) {
            scene->Simulate(1.0f / 60.0f);
            scene->FetchResults();
        }
        EXPECT_TRUE(cloth->IsSleeping());
        EXPECT_EQ(buffers.dirty, 0u) << "asleep: nothing written";
        EXPECT_EQ(cloth->GetPosition(0).z, 1.0f);

        // Nodes collide, not faces: the ball is wider than the mesh's spacing.
        NxSphereShapeDesc sphere;
        sphere.radius = 0.3f;
        NxBodyDesc body;
        body.mass = 0.2f;
        NxActorDesc ballDesc;
        ballDesc.body = &body;
        ballDesc.globalPose.t = {0.5f, 0.5f, 1.7f};
        ballDesc.shapes.push_back(&sphere);
        NxActor* ball = scene->CreateActor(ballDesc);
        ASSERT_TRUE(ball);
        bool woke = false;
        for (u32 frame = 0; frame < 90; ++frame) {
            scene->Simulate(1.0f / 60.0f);
            scene->FetchResults();
            woke = woke || !cloth->IsSleeping();
        }
        EXPECT_TRUE(woke);
        EXPECT_GT(ball->GetGlobalPosition().z, 0.5f) << "the cloth holds the ball";
        // The centre (grid vertex 12) sags under the ball; every vertex there reads one place.
        const std::vector<u32>& triangles = mesh->GetMesh().triangles;
        std::vector<u32> centre;
        for (u32 v = 0; v < 96; ++v)
            if (mesh->GetMesh().points[3 * v] == 0.5f && mesh->GetMesh().points[3 * v + 1] == 0.5f)
                centre.push_back(v);
        ASSERT_EQ(centre.size(), 6u);
        EXPECT_EQ(buffers.vertexCount, 96u);
        EXPECT_LT(buffers.positions[centre[0]].z, 0.97f);
        for (u32 v : centre)
            EXPECT_EQ(std::memcmp(&buffers.positions[v], &buffers.positions[centre[0]], sizeof(NxVec3)), 0);
        EXPECT_EQ(cloth->GetPosition(triangles[0]).z, 1.0f) << "a corner weighs nothing and stays";
        if (run == 0)
            firstRun = buffers.positions;
        else
            EXPECT_EQ(std::memcmp(firstRun.data(), buffers.positions.data(), firstRun.size() * sizeof(NxVec3)), 0)
                << "two runs, the same cloth";
        m_pSdk->ReleaseScene(*scene); // the cloth goes with its scene, before the mesh
        m_pSdk->ReleaseClothMesh(*mesh);
    }
}

TEST_F(ZrPhysXClothTest, AClothSceneAndABallSceneSteppedOnTwoThreadsGiveWhatTheyGiveOneAfterTheOther)
{
    // A level's scene (a hanging cloth, woken) on this thread and a trajectory-like scene of its own (a falling ball)
    // on a worker: each ends exactly where it ends when the two are stepped one after the other.
    NxClothMesh* mesh = CookGrid(MakeGrid(false), 0);
    ASSERT_TRUE(mesh);
    const auto run = [&](bool together) {
        NxScene* level = EmptyScene();
        NxClothDesc desc;
        desc.clothMesh = mesh;
        desc.globalPose.t = {0.0f, 0.0f, 1.0f};
        ClothBuffers buffers;
        buffers.Into(desc.meshData, 25, 96);
        NxCloth* cloth = level->CreateCloth(desc);
        EXPECT_TRUE(cloth);
        NxActor* ball = nullptr;
        NxScene* flight = GroundAndBall(&ball, 2.0f);
        const auto stepLevel = [&] {
            for (u32 frame = 0; frame < 60; ++frame) {
                level->Simulate(1.0f / 60.0f);
                level->FetchResults();
            }
        };
        const auto stepFlight = [&] {
            for (u32 frame = 0; frame < 60; ++frame) {
                flight->Simulate(1.0f / 60.0f);
                flight->FetchResults();
            }
        };
        if (together) {
            std::thread worker(stepFlight);
            stepLevel();
            worker.join();
        } else {
            stepLevel();
            stepFlight();
        }
        std::vector<f32> out;
        for (const NxVec3& p : buffers.positions)
            out.insert(out.end(), {p.x, p.y, p.z});
        const NxVec3 b = ball->GetGlobalPosition();
        out.insert(out.end(), {b.x, b.y, b.z});
        m_pSdk->ReleaseScene(*flight);
        m_pSdk->ReleaseScene(*level);
        return out;
    };
    const std::vector<f32> serial = run(false);
    const std::vector<f32> threaded = run(true);
    ASSERT_EQ(serial.size(), threaded.size());
    EXPECT_EQ(std::memcmp(serial.data(), threaded.data(), serial.size() * sizeof(f32)), 0);
    EXPECT_LT(serial[3 * 24 + 2], 0.5f) << "the cloth fell";
    m_pSdk->ReleaseClothMesh(*mesh);
}
