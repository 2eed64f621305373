// ZrPhysXSdk: the project's own mirrors of the physics SDK's value records, as physics scene files and the layer over
// the physics engine exchange them (the SDK's names kept; no engine header is seen here).
#pragma once

#include "platform/ZrTypes.h"

#include <cstddef>
#include <vector>

struct NxVec3
{
    f32 x = 0.0f, y = 0.0f, z = 0.0f;
};

struct NxMat33
{
    f32 m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

// x, y, z, then w.
struct NxQuat
{
    f32 x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// A point p lies on the plane when normal . p = d.
struct NxPlane
{
    NxVec3 normal;
    f32 d = 0.0f;
};

// The 3 x 3 rotation in the SDK's storage order (row by row), then the translation.
struct NxMat34
{
    f32 m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    NxVec3 t;
};

struct NxBounds3
{
    NxVec3 min, max;
};

struct NxGroupsMask
{
    u32 bits0 = 0, bits1 = 0, bits2 = 0, bits3 = 0;
};

struct NxSceneLimits
{
    u32 maxNbActors = 0, maxNbBodies = 0, maxNbStaticShapes = 0, maxNbDynamicShapes = 0, maxNbJoints = 0;
};

struct NxActorGroupPair
{
    u16 group0 = 0, group1 = 0;
    u32 flags = 0;
};

// Description records with the SDK's members and defaults. Texts (names) point at their owners' strings.
struct NxPhysicsSDKDesc
{
    u32 hwPageSize = 65536, hwPageMax = 256, hwConvexMax = 2048;
    // Members a file cannot set.
    u32 reserved0 = 0, flags = 0x80000000u, gpuHeapSize = 128, cookerThreadMask = 0xFFFFFFFFu;
};

struct NxSceneDesc
{
    NxBounds3* maxBounds = nullptr;
    NxSceneLimits* limits = nullptr;
    NxVec3 gravity;
    f32 maxTimestep = 1.0f / 60.0f;
    u32 maxIter = 8;
    u32 timeStepMethod = 0, simType = 0;
    i32 groundPlane = 0, boundsPlanes = 0;
    u32 internalThreadCount = 0, backgroundThreadCount = 0, threadMask = 0, backgroundThreadMask = 0;
    u32 simThreadStackSize = 0, simThreadPriority = 2, simThreadMask = 0, workerThreadStackSize = 0;
    u32 workerThreadPriority = 2, backgroundThreadPriority = 2, upAxis = 0, subdivisionLevel = 5;
    u32 staticStructure = 4, dynamicStructure = 0, dynamicTreeRebuildRateHint = 100, bpType = 0;
    u32 nbGridCellsX = 0, nbGridCellsY = 0, solverBatchSize = 32;
    u32 flags = 0x44;
};

struct NxMaterialDesc
{
    f32 dynamicFriction = 0.0f, staticFriction = 0.0f, restitution = 0.0f;
    f32 dynamicFrictionV = 0.0f, staticFrictionV = 0.0f;
    u32 frictionCombineMode = 0, restitutionCombineMode = 0;
    NxVec3 dirOfAnisotropy{1.0f, 0.0f, 0.0f};
    u32 flags = 0;
    const void* spring = nullptr; // springs are not supported
};

struct NxBodyDesc
{
    NxMat34 massLocalPose;
    NxVec3 massSpaceInertia;
    f32 mass = 0.0f;
    NxVec3 linearVelocity, angularVelocity;
    f32 linearDamping = 0.0f, angularDamping = 0.05f, wakeUpCounter = 0.4f, maxAngularVelocity = -1.0f;
    f32 CCDMotionThreshold = 0.0f, sleepLinearVelocity = -1.0f, sleepAngularVelocity = -1.0f;
    u32 solverIterationCount = 4;
    f32 contactReportThreshold = 3.402823466e+38f, sleepEnergyThreshold = -1.0f, sleepDamping = 0.0f;
    u32 flags = 0x900;
};

enum NxShapeType
{
    NX_SHAPE_PLANE,
    NX_SHAPE_SPHERE,
    NX_SHAPE_BOX,
    NX_SHAPE_CAPSULE,
    NX_SHAPE_CONVEX,
    NX_SHAPE_MESH
};

// The fields common to all shapes, then each kind's own.
class NxCCDSkeleton;

struct NxShapeDesc
{
    explicit NxShapeDesc(NxShapeType eType) : type(eType) {}
    virtual ~NxShapeDesc() = default;

    NxShapeType type;
    const char* name = nullptr;
    NxMat34 localPose;
    u16 group = 0, materialIndex = 0;
    f32 density = 1.0f, mass = -1.0f, skinWidth = -1.0f;
    NxGroupsMask groupsMask;
    u32 nonInteractingCompartmentTypes = 0;
    u32 shapeFlags = 0x120008;
    NxCCDSkeleton* ccdSkeleton = nullptr; // not owned; sizes the body's swept sphere
};

struct NxBoxShapeDesc : NxShapeDesc
{
    NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) {}
    NxVec3 dimensions;
};

struct NxSphereShapeDesc : NxShapeDesc
{
    NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE) {}
    f32 radius = 0.0f;
};

struct NxCapsuleShapeDesc : NxShapeDesc
{
    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) {}
    f32 radius = 0.0f, height = 0.0f;
    u32 flags = 0;
};

struct NxPlaneShapeDesc : NxShapeDesc
{
    NxPlaneShapeDesc() : NxShapeDesc(NX_SHAPE_PLANE) {}
    NxVec3 normal{0.0f, 1.0f, 0.0f};
    f32 d = 0.0f;
};

class NxConvexMesh;
class NxTriangleMesh;

struct NxConvexShapeDesc : NxShapeDesc
{
    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) {}
    NxConvexMesh* meshData = nullptr; // not owned
    u32 meshFlags = 0;
};

struct NxTriangleMeshShapeDesc : NxShapeDesc
{
    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) {}
    NxTriangleMesh* meshData = nullptr; // not owned
    u32 meshPagingMode = 0;
    u32 meshFlags = 0;
};

struct NxActorDesc
{
    const char* name = nullptr;
    NxBodyDesc* body = nullptr;
    NxMat34 globalPose;
    f32 density = 0.0f;
    u16 group = 0, dominanceGroup = 0;
    u32 contactReportFlags = 0;
    u16 forceFieldMaterial = 0;
    u32 flags = 0;
    std::vector<NxShapeDesc*> shapes; // in the actor's order; not owned
};

// A mesh's plain geometry; the arrays belong to the mesh that filled the record.
struct NxSimpleTriangleMesh
{
    u32 numVertices = 0, numTriangles = 0;
    u32 pointStrideBytes = 0, triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    u32 flags = 0;
};

// A cloth mesh: its geometry, then per-vertex masses and flags (null with stride 0 when the mesh has none).
struct NxClothMeshDesc : NxSimpleTriangleMesh
{
    u32 vertexMassStrideBytes = 0, vertexFlagStrideBytes = 0;
    const void* vertexMasses = nullptr;
    const void* vertexFlags = nullptr;
    u32 reserved = 0;
    f32 weldingDistance = 0.0f;
};

class NxClothMesh;

// What a cloth's fetch of results changed in its receive buffers.
enum NxMeshDataDirtyBufferFlags : u32
{
    NX_MDF_VERTICES_POS_DIRTY = 0x1,
    NX_MDF_VERTICES_NORMAL_DIRTY = 0x2,
    NX_MDF_INDICES_DIRTY = 0x8,
};

// The program's buffers a cloth writes its simulated world positions, normals and triangles into at every fetch of
// results; the counts and dirty flags go where the pointers say (none: not written).
struct NxMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    u32 verticesPosByteStride = 0, verticesNormalByteStride = 0;
    u32 maxVertices = 0;
    u32* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    u32 indicesByteStride = 0;
    u32 maxIndices = 0;
    u32* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    u32 parentIndicesByteStride = 0, maxParentIndices = 0;
    u32* numParentIndicesPtr = nullptr;
    u32* dirtyBufferFlagsPtr = nullptr;
    u32 flags = 0;
    const char* name = nullptr;
};

// A cloth, with the SDK's defaults. The name points at its owner's text.
struct NxClothDesc
{
    const char* name = nullptr;
    NxClothMesh* clothMesh = nullptr; // not owned
    NxMat34 globalPose;
    f32 thickness = 0.01f, density = 1.0f, bendingStiffness = 1.0f, stretchingStiffness = 1.0f;
    f32 dampingCoefficient = 0.5f, friction = 0.5f, pressure = 1.0f, tearFactor = 1.5f;
    f32 collisionResponseCoefficient = 0.2f, attachmentResponseCoefficient = 0.2f, attachmentTearFactor = 1.5f;
    f32 toFluidResponseCoefficient = 1.0f, fromFluidResponseCoefficient = 1.0f;
    u32 solverIterations = 5;
    NxVec3 externalAcceleration, windAcceleration;
    f32 wakeUpCounter = 0.4f, sleepLinearVelocity = -1.0f;
    u16 collisionGroup = 0;
    NxBounds3 validBounds{{3.402823466e+38f, 3.402823466e+38f, 3.402823466e+38f},
                          {-3.402823466e+38f, -3.402823466e+38f, -3.402823466e+38f}};
    f32 relativeGridSpacing = 0.25f, minAdhereVelocity = 1.0f;
    u16 forceFieldMaterial = 0;
    NxGroupsMask groupsMask;
    u32 flags = 0x20; // NX_CLF_GRAVITY
    NxMeshData meshData;
};

// What cooking reads: plain geometry. A convex description may leave out the triangles; cooking computes the hull.
struct NxConvexMeshDesc : NxSimpleTriangleMesh
{
};

// NX_NOT_HEIGHTFIELD: the only vertical axis the layer cooks (it makes no height fields).
constexpr u32 NX_NOT_HEIGHTFIELD = 0xFF;

// The SDK's defaults: no per-triangle materials, no height field, no page map.
struct NxTriangleMeshDesc : NxSimpleTriangleMesh
{
    u32 materialIndexStride = 0;
    const void* materialIndices = nullptr;
    u32 heightFieldVerticalAxis = NX_NOT_HEIGHTFIELD;
    f32 heightFieldVerticalExtent = 0.0f;
    const void* pageMap = nullptr; // not read: the layer keeps no paged meshes
    f32 convexEdgeThreshold = 0.001f;
};

//-----------------------------------------------------------------------------
// the interfaces the program implements and hands to the layer
//-----------------------------------------------------------------------------

// The SDK's allocator. Every block the layer (and the physics engine under it) asks for goes through it.
class NxUserAllocator
{
public:
    virtual void* MallocDebug(size_t size, const char* fileName, i32 line, const char* className, i32 memoryType) = 0;
    virtual void* MallocDebug(size_t size, const char* fileName, i32 line) = 0;
    virtual void* Malloc(size_t size, i32 memoryType) = 0;
    virtual void* Malloc(size_t size) = 0;
    virtual void* Realloc(void* memory, size_t size) = 0;
    virtual void Free(void* memory) = 0;
    virtual void Check() = 0;
    virtual ~NxUserAllocator() = default;
};

// Where the SDK sends its reports.
class NxUserOutputStream
{
public:
    virtual void ReportError(u32 code, const char* message, const char* file, i32 line) = 0;
    // 0: go on.
    virtual u32 ReportAssertViolation(const char* message, const char* file, i32 line) = 0;
    virtual void Print(const char* message) = 0;
    virtual ~NxUserOutputStream() = default;
};

// A byte stream the SDK cooks into and creates meshes from. Reads past the end give zeros.
class NxStream
{
public:
    virtual u8 ReadByte() const = 0;
    virtual u16 ReadWord() const = 0;
    virtual u32 ReadDword() const = 0;
    virtual f32 ReadFloat() const = 0;
    virtual f64 ReadDouble() const = 0;
    virtual void ReadBuffer(void* buffer, u32 size) const = 0;
    // Bytes between the read position and the end: what bounds the counts a reader trusts.
    virtual u32 GetBytesLeft() const = 0;

    virtual NxStream& StoreByte(u8 b) = 0;
    virtual NxStream& StoreWord(u16 w) = 0;
    virtual NxStream& StoreDword(u32 d) = 0;
    virtual NxStream& StoreFloat(f32 f) = 0;
    virtual NxStream& StoreDouble(f64 f) = 0;
    virtual NxStream& StoreBuffer(const void* buffer, u32 size) = 0;
    virtual ~NxStream() = default;
};
