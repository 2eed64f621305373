// ZrTreeKit: the project's own small tree kit: tree models (".srt", magic "ZRTK"), instances, views, forests culled
// in cells with levels of detail, the installed services (allocator, texture and shader loaders) and error reports.
// It includes no GL or SDL header; everything it allocates goes through the installed allocator.
//
// Sections: allocator and containers; error reports and coordinate systems; services the program installs; models;
// core: one tree; instances; views; cull results; forests; drawing; grass.
#pragma once

#include "platform/ZrTypes.h"

#include <new>
#include <utility>

struct IDirect3DBaseTexture9;
struct IDirect3DDevice9;
struct IDirect3DPixelShader9;
struct IDirect3DVertexDeclaration9;
struct IDirect3DVertexShader9;

namespace ZrTreeKit
{
//-----------------------------------------------------------------------------
// allocator and containers
//-----------------------------------------------------------------------------

// The program installs one; without it the kit takes the C heap.
class CAllocator
{
public:
    virtual ~CAllocator() = default;
    virtual void* Alloc(size_t size) = 0;
    virtual void Free(void* block) = 0;
};
void SetAllocator(CAllocator* allocator); // null goes back to the C heap
CAllocator* GetAllocator();
void* Alloc(size_t size); // null for 0 bytes
void Free(void* block);   // accepts null

// A growable array whose storage comes from the kit allocator. The second argument is the kit's tag; unused.
template <class T, int TAG = 0>
class CArray
{
public:
    CArray() = default;
    CArray(const CArray& other) { *this = other; }
    CArray(CArray&& other) noexcept { Swap(other); }
    ~CArray() { clear(); Free(m_pData); }
    CArray& operator=(const CArray& other)
    {
        if (this != &other) {
            clear();
            reserve(other.m_uSize);
            for (size_t i = 0; i < other.m_uSize; ++i)
                new (m_pData + i) T(other.m_pData[i]);
            m_uSize = other.m_uSize;
        }
        return *this;
    }
    CArray& operator=(CArray&& other) noexcept
    {
        Swap(other);
        return *this;
    }
    void Swap(CArray& other) noexcept
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_uSize, other.m_uSize);
        std::swap(m_uCapacity, other.m_uCapacity);
    }

    size_t size() const { return m_uSize; }
    bool empty() const { return m_uSize == 0; }
    size_t capacity() const { return m_uCapacity; }
    T* data() { return m_pData; }
    const T* data() const { return m_pData; }
    T& operator[](size_t i) { return m_pData[i]; }
    const T& operator[](size_t i) const { return m_pData[i]; }
    T* begin() { return m_pData; }
    T* end() { return m_pData + m_uSize; }
    const T* begin() const { return m_pData; }
    const T* end() const { return m_pData + m_uSize; }

    void reserve(size_t count)
    {
        if (count <= m_uCapacity)
            return;
        T* data = static_cast<T*>(Alloc(count * sizeof(T)));
        for (size_t i = 0; i < m_uSize; ++i) {
            new (data + i) T(std::move(m_pData[i]));
            m_pData[i].~T();
        }
        Free(m_pData);
        m_pData = data;
        m_uCapacity = count;
    }
    void push_back(const T& value)
    {
        if (m_uSize == m_uCapacity)
            reserve(m_uCapacity ? m_uCapacity * 2 : 4);
        new (m_pData + m_uSize) T(value);
        ++m_uSize;
    }
    void resize(size_t count, const T& value = T())
    {
        reserve(count);
        while (m_uSize < count)
            new (m_pData + m_uSize++) T(value);
        while (m_uSize > count)
            m_pData[--m_uSize].~T();
    }
    // Keeps the storage, so a steady frame allocates nothing.
    void clear()
    {
        while (m_uSize > 0)
            m_pData[--m_uSize].~T();
    }

private:
    T* m_pData = nullptr;
    size_t m_uSize = 0;
    size_t m_uCapacity = 0;
};

// A NUL-terminated text of at most N - 1 bytes held in place; longer texts are cut.
template <size_t N>
class CBasicFixedString
{
public:
    CBasicFixedString() { m_acText[0] = 0; }
    CBasicFixedString(const char* text) { Set(text); }
    void Set(const char* text, size_t length = static_cast<size_t>(-1))
    {
        size_t i = 0;
        for (; text && i + 1 < N && i < length && text[i]; ++i)
            m_acText[i] = text[i];
        m_acText[i] = 0;
    }
    const char* c_str() const { return m_acText; }
    size_t length() const
    {
        size_t i = 0;
        while (m_acText[i])
            ++i;
        return i;
    }
    bool empty() const { return m_acText[0] == 0; }

private:
    char m_acText[N];
};

//-----------------------------------------------------------------------------
// error reports and coordinate systems
//-----------------------------------------------------------------------------

// Every kit failure leaves one text here, oldest first; GetError takes the oldest (null when none is left).
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* GetError();
// Called with each error as it is reported (the program logs them); null switches it off.
using ErrorCallback = void (*)(const char* text);
void SetErrorCallback(ErrorCallback callback);

// Kind 0 is the engine's system (right-handed, z up), the only one this kit knows.
enum ECoordSys
{
    COORD_SYS_RIGHT_HANDED_Z_UP = 0,
};
void SetCoordSys(ECoordSys kind);
ECoordSys GetCoordSys();
// The active system's first query (whether view-space z must be negated): false for kind 0.
bool CoordSysIsLeftHanded();

//-----------------------------------------------------------------------------
// services the program installs
//-----------------------------------------------------------------------------

class CTextureLoader
{
public:
    virtual ~CTextureLoader() = default;
    virtual IDirect3DBaseTexture9* Load(const char* path) = 0;
};
class CShaderLoader
{
public:
    virtual ~CShaderLoader() = default;
    // The file's text NUL-terminated in buffer (its length without the terminator in length).
    virtual bool LoadSource(const char* name, bool prefix, char** buffer, u32* length) = 0;
    virtual bool FreeSource(char* buffer) = 0;
    virtual u8* LoadBinary(const char* name, u32* length) = 0;
    virtual void FreeBuffer(void* buffer) = 0;
};
// The state changes the kit makes while drawing, which the program routes through its own state cache. Values are
// Direct3D 9's: comparisons (2 less, 5 greater ...), cull modes (1 none, 2 clockwise, 3 counter-clockwise), fill
// modes. Unbound, the kit sets the same states on the device itself.
class CRenderState
{
public:
    virtual ~CRenderState() = default;
    virtual void ClearScreen(bool colour, bool depth) = 0;
    virtual void SetAlphaFunction(u32 comparison, float reference) = 0;
    virtual void SetAlphaTesting(bool enabled) = 0;
    virtual void SetAlphaToCoverage(bool enabled, bool available, bool vendor) = 0;
    virtual void SetBlending(bool enabled) = 0;
    virtual void SetColorMask(bool red, bool green, bool blue, bool alpha) = 0;
    virtual void SetDepthMask(bool enabled) = 0;
    virtual void SetDepthFunction(u32 comparison) = 0;
    virtual void SetDepthTesting(bool enabled) = 0;
    virtual void SetFaceCulling(u32 mode) = 0;
    virtual void SetMultisampling(bool enabled) = 0;
    virtual void SetPointSize(u32 size) = 0;
    virtual void SetPolygonOffset(float slope, float bias) = 0;
    virtual void SetFillMode(u32 mode) = 0;
    // What the kit's fixed-function draws set besides: any render state, texture stage and sampler states, the
    // texture of a stage, and a vertex format with both shaders off.
    virtual void SetRenderStateValue(u32 state, u32 value) = 0;
    virtual void SetStageState(u32 stage, u32 type, u32 value) = 0;
    virtual void SetSamplerState(u32 sampler, u32 type, u32 value) = 0;
    virtual void SetTexture(u32 stage, IDirect3DBaseTexture9* texture) = 0;
    virtual void SetVertexFormat(u32 fvf) = 0;
    // The kit's own programs and their vertex declaration; an interface that does not take them leaves them to
    // the device.
    virtual void SetPrograms(IDirect3DVertexShader9* vertex, IDirect3DPixelShader9* pixel,
                             IDirect3DVertexDeclaration9* declaration);
};
void SetRenderStateInterface(CRenderState* state);
CRenderState* GetRenderStateInterface();
void SetTextureLoader(CTextureLoader* loader);
CTextureLoader* GetTextureLoader();
void SetShaderLoader(CShaderLoader* loader);
CShaderLoader* GetShaderLoader();
void SetLargeAddressAware(bool enabled);
bool GetLargeAddressAware();

//-----------------------------------------------------------------------------
// models
//-----------------------------------------------------------------------------

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

constexpr char MODEL_MAGIC[4] = {'Z', 'R', 'T', 'K'};
constexpr u32 MODEL_VERSION = 1;
constexpr u32 MODEL_MIN_TRUNK_SIDES = 3;
constexpr u32 MODEL_MAX_TRUNK_SIDES = 32;
constexpr u32 MODEL_MAX_LEAF_CARDS = 512;
constexpr u32 MODEL_MAX_TEXTURE_NAME = 128;
constexpr u32 MODEL_MAX_CENTRE_OFFSETS = 64;

enum ETextureLayer
{
    TEXTURE_BARK = 0,
    TEXTURE_LEAF = 1,
    TEXTURE_BILLBOARD = 2,
    TEXTURE_COUNT = 3,
};

struct SLeafCard
{
    Vec3 m_vCentre;          // model space
    float m_fHalfWidth = 0;  // camera-facing quad
    float m_fHalfHeight = 0;
    float m_fAngle = 0;      // turn of the card in the view plane, radians
};

// What a ".srt" file holds. Extents are min x, y, z then max x, y, z in model space.
struct SModel
{
    float m_afExtents[6] = {};
    u32 m_uTrunkSides = 0;
    float m_fTrunkBottomRadius = 0, m_fTrunkTopRadius = 0, m_fTrunkHeight = 0;
    float m_afTrunkColour[3] = {};
    CArray<SLeafCard> m_aLeafCards;
    CBasicFixedString<MODEL_MAX_TEXTURE_NAME + 1> m_akTextures[TEXTURE_COUNT];
    CArray<Vec3> m_aCentreOffsets;
    float m_fWindAmplitude = 0;
};

// Reads a model from bytes: the layout, every count and length checked against the bytes left, plain texture
// names, finite numbers. On failure one error report names the reason and the model is left empty.
bool ParseModel(const u8* data, size_t size, SModel& model);
// The bytes ParseModel reads back into the same model (the generator and the tests write with it).
void WriteModel(const SModel& model, CArray<u8>& bytes);

//-----------------------------------------------------------------------------
// core: one tree
//-----------------------------------------------------------------------------

// Distances from the camera: 3D below billboard start, the billboard up to billboard end, nothing beyond.
struct SLodRange
{
    float m_fHighDetail3dDistance = 300.0f;
    float m_fLowDetail3dDistance = 1200.0f;
    float m_fBillboardStartDistance = 1300.0f;
    float m_fBillboardFinalDistance = 1500.0f;
    bool m_bLodIsEnabled = true;
    float m_f3dRange = 900.0f;
    float m_fBillboardRange = 200.0f;
};

enum ELod
{
    LOD_3D = 0,
    LOD_BILLBOARD = 1,
    LOD_NONE = 2,
};

class CCore
{
public:
    CCore();
    ~CCore();
    CCore(const CCore&) = delete;
    CCore& operator=(const CCore&) = delete;

    // Reads a ".srt" file; the unit scale multiplies every length. False (and one error report) for a missing or
    // bad file; the tree is then empty.
    bool LoadTree(const char* path, bool grass, float scale);
    // The same from bytes already read; the path only names the texture folder.
    bool LoadTreeFromMemory(const u8* data, size_t size, const char* path, float scale);
    bool IsLoaded() const { return m_bLoaded; }
    const char* GetFilename() const { return m_kPath.c_str(); }
    // The model's folder with a trailing separator (empty for a bare name), where its textures lie.
    const char* GetDirectory() const { return m_kDirectory.c_str(); }
    // The folder followed by the layer's texture name; empty when the model names none.
    CBasicFixedString<1024> GetTexturePath(ETextureLayer layer) const;
    const SModel& GetModel() const { return m_kModel; }

    void SetLodRange(const SLodRange& range) { m_kLod = range; }
    const SLodRange& GetLodRange() const { return m_kLod; }
    ELod ComputeLod(float distance) const;

    // Centre and radius of the bounding sphere of an instance of this scale (extents × scale).
    void GetBoundingSphere(float scale, Vec3& centre, float& radius) const;

    // Frees the temporary blocks the kit keeps above the given size; the kit keeps none, so this only answers.
    static void DeleteAllTmpHeapBlocks(size_t above);

private:
    SModel m_kModel;
    SLodRange m_kLod;
    CBasicFixedString<1024> m_kPath;
    CBasicFixedString<1024> m_kDirectory;
    bool m_bLoaded = false;
};

//-----------------------------------------------------------------------------
// instances
//-----------------------------------------------------------------------------

class CInstance
{
public:
    void SetPos(const Vec3& position) { m_vPos = position; }
    const Vec3& GetPos() const { return m_vPos; }
    void SetScale(float scale) { m_fScale = scale; }
    float GetScale() const { return m_fScale; }
    // Held as a byte: angle / 2π × 255, truncated, taken modulo one turn.
    void SetRotation(float radians);
    u8 GetRotationByte() const { return m_uRotation; }
    void SetRotationByte(u8 value) { m_uRotation = value; }
    float GetRotationAngle() const; // byte / 255 × 2π

private:
    Vec3 m_vPos;
    float m_fScale = 1.0f;
    u8 m_uRotation = 0;
};

//-----------------------------------------------------------------------------
// views
//-----------------------------------------------------------------------------

// Row-vector matrices (a point is multiplied from the left), stored row by row.
struct Mat4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
Mat4 Multiply(const Mat4& a, const Mat4& b); // a then b

class CView
{
public:
    CView();
    // Answers whether anything changed since the last set.
    bool Set(const Vec3& cameraPos, const Mat4& projection, const Mat4& view, float nearDistance, float farDistance);
    const Vec3& GetCameraPos() const { return m_vCameraPos; }
    const Mat4& GetProjection() const { return m_kProjection; }
    const Mat4& GetView() const { return m_kView; }
    const Mat4& GetComposite() const { return m_kComposite; } // view then projection
    float GetNear() const { return m_fNear; }
    float GetFar() const { return m_fFar; }
    // Planes (a, b, c, d), inside where a·x + b·y + c·z + d ≥ 0: left, right, bottom, top, near, far.
    const float* GetPlane(int i) const { return m_aafPlanes[i]; }
    bool SphereIsVisible(const Vec3& centre, float radius) const;
    // Takes the camera and LOD reference of another view while keeping this view's frustum.
    void TakeLodReferenceFrom(const CView& other) { m_vLodRefPos = other.m_vCameraPos; }
    const Vec3& GetLodRefPos() const { return m_vLodRefPos; }
    // The kit's two tuning values the forests set at construction; kept, not used.
    float m_fTuning0 = 1.0f, m_fTuning1 = 1.0f;

private:
    Vec3 m_vCameraPos, m_vLodRefPos;
    Mat4 m_kProjection, m_kView, m_kComposite;
    float m_fNear = 0, m_fFar = 0;
    float m_aafPlanes[6][4] = {};
    bool m_bSet = false;
};

//-----------------------------------------------------------------------------
// cull results
//-----------------------------------------------------------------------------

struct SVisibleInstance
{
    CInstance m_kInstance; // exact copy of the populated instance
    u32 m_uIndex = 0;      // index in the model's population
    ELod m_eLod = LOD_3D;
    float m_fDistance = 0;
};

struct SVisibleTree
{
    const CCore* m_pTree = nullptr;
    CArray<SVisibleInstance> m_aInstances; // in cell order, then population order
};

class CVisibleInstances
{
public:
    // Room for the trees, cells and instances a cull may list, so steady culls allocate nothing.
    void Reserve(const CCore* const* trees, size_t treeCount, size_t cells, size_t maxInstances, bool horizontalBillboards);
    void Clear();
    // Trees with at least one visible instance, in registration order.
    size_t GetTreeCount() const { return m_uTreeCount; }
    const SVisibleTree& GetTree(size_t i) const { return m_aTrees[i]; }
    const SVisibleTree* FindTree(const CCore* tree) const;
    size_t GetInstanceCount() const;
    size_t GetVisibleCellCount() const { return m_uVisibleCells; }

private:
    friend class CForest;
    SVisibleTree& Slot(size_t i);
    CArray<SVisibleTree> m_aTrees;
    size_t m_uTreeCount = 0;
    size_t m_uVisibleCells = 0;
};

//-----------------------------------------------------------------------------
// forests
//-----------------------------------------------------------------------------

class CForest
{
public:
    CForest() = default;
    ~CForest();
    CForest(const CForest&) = delete;
    CForest& operator=(const CForest&) = delete;

    bool RegisterTree(const CCore* tree); // false when already registered or null
    size_t GetTreeCount() const { return m_aTrees.size(); }
    const CCore* GetTree(size_t i) const { return m_aTrees[i]; }
    void SetCullCellSize(float size);
    float GetCullCellSize() const { return m_fCellSize; }
    // Replaces every instance: arrays[i] belongs to trees[i], which must be registered.
    bool PopulateAtOnce(const CCore* const* trees, const CArray<CInstance>* arrays, size_t count);
    size_t GetInstanceCount(const CCore* tree) const;
    const CArray<CInstance>* GetInstances(const CCore* tree) const;
    size_t GetCellCount() const { return m_aCells.size(); }
    // Lists the instances whose spheres touch the view's frustum, with their LOD from the view's LOD reference (the
    // camera unless taken over); instances beyond billboard end are left out. The result is the same whatever the
    // order of earlier calls.
    void CullAndComputeLOD(const CView& view, CVisibleInstances& result, bool final = true) const;
    void SetHint(int hint, int value);
    // Set by population; cleared by EndFrame.
    bool NeedsUpdate() const { return m_bUpdate; }
    void EndFrame() { m_bUpdate = false; ++m_uFrame; }
    u32 GetFrame() const { return m_uFrame; }

private:
    struct SCellEntry
    {
        u32 m_uTree;
        u32 m_uInstance;
        Vec3 m_vCentre;
        float m_fRadius;
    };
    struct SCell
    {
        i32 m_iX = 0, m_iY = 0;
        Vec3 m_vCentre;
        float m_fRadius = 0;
        CArray<SCellEntry> m_aEntries;
    };
    void BuildCells();

    CArray<const CCore*> m_aTrees;
    CArray<CArray<CInstance>> m_aInstances; // one array per registered tree
    CArray<SCell> m_aCells;                 // sorted by (y, x)
    float m_fCellSize = 100.0f;
    int m_aiHints[4] = {};
    bool m_bUpdate = false;
    u32 m_uFrame = 0;
};

//-----------------------------------------------------------------------------
// drawing
//-----------------------------------------------------------------------------

// The device every kit draw goes to; null until the program gives it one.
void SetDevice(IDirect3DDevice9* device);
IDirect3DDevice9* GetDevice();

// The light of every forest drawn: colour = texture × part colour × (ambient + diffuse × max(0, N·L)) × scalar,
// clamped to 1; L points towards the light, against the direction the light travels.
struct SLightMaterial
{
    float m_afAmbient[3] = {0.1f, 0.1f, 0.15f};
    float m_afDiffuse[3] = {1, 1, 1};
    float m_afDirection[3] = {1, 0, 0}; // the direction the light travels
    float m_fLightScalar = 1.0f;
};

// The wind of a forest's leaf cards (the formula is "Tree.hlsl"'s): reach = the model's sway amplitude × the
// instance's scale, phase = 0.31 × x + 0.17 × y of the instance's position, and the forest's wind angle at time t
// is 2π × frac(WIND_FREQUENCY × t).
constexpr float WIND_FREQUENCY = 0.5f;
float WindPhase(const Vec3& position);
float WindAngle(float time);

// The drawing face of a forest: branches (the trunk prism, flat-lit per face), leaf cards (camera-facing, alpha
// tested, swaying in the wind) and billboards (upright, camera-facing, alpha tested), one draw per part and tree.
// Fronds and leaf meshes hold no geometry. Once LoadShaders succeeded the parts are drawn with "Tree.hlsl"; before
// (or when it fails) they are lit and projected on the CPU and drawn with the fixed pipeline, without wind or
// shadows.
class CForestRI
{
public:
    explicit CForestRI(const CForest& forest) : m_kForest(forest) {}
    ~CForestRI();
    CForestRI(const CForestRI&) = delete;
    CForestRI& operator=(const CForestRI&) = delete;

    // Takes the tree's three textures through the installed texture loader (a missing one draws untextured).
    bool InitTreeGraphics(const CCore* tree);
    // "Tree.hlsl" through the installed shader loader (the prefix flag set: the configured shader folder) with its
    // colour and shadow techniques; false (one error report) without a loader or a device, or when it does not
    // compile. A second call loads again.
    bool LoadShaders();
    bool AreShadersLoaded() const;
    void SetLightMaterial(const SLightMaterial& light) { m_kLight = light; }
    const SLightMaterial& GetLightMaterial() const { return m_kLight; }
    // Alpha reference of the cut-out parts, 0 to 1.
    void SetAlphaTestScalar(float scalar) { m_fAlphaTest = scalar; }
    // Linear fog by view depth d: colour = drawn × f + fog × (1 - f), f = clamp((end - d) / (end - start), 0, 1),
    // per vertex. Off when end is not beyond start.
    void SetFog(float start, float end, const float* colour);
    // Strength clamped to [0, 1]; the direction is normalised (a zero one keeps the last).
    void SetWind(float strength, const Vec3& direction);
    void AdvanceWind(float seconds) { m_fWindTime += seconds; }
    void SetWindTime(float time) { m_fWindTime = time; }
    float GetWindStrength() const { return m_fWindStrength; }
    const Vec3& GetWindDirection() const { return m_vWindDirection; }
    float GetWindTime() const { return m_fWindTime; }
    // The split shadow maps the colour passes sample on stage 6 (the caller binds the map there): per slice the
    // engine's world-to-map matrix (16 floats, row by row for column vectors), its viewport transform (4 floats:
    // scale x, y, offset x, y) and its far distance (packed four to a vector), at most 4 slices; the depth bias
    // the receivers allow. EndShadowMap draws unshadowed again.
    void BeginShadowMap(u32 slices, const float* matrices, const float* viewports, const float* distances,
                        float bias = 0.002f);
    void EndShadowMap() { m_uShadowSlices = 0; }
    u32 GetShadowSliceCount() const { return m_uShadowSlices; }
    // False without a device.
    bool StartRender();
    bool RenderBranches(const CView& view, const CVisibleInstances& visible);
    bool RenderLeafCards(const CView& view, const CVisibleInstances& visible);
    bool RenderBillboards(const CView& view, const CVisibleInstances& visible);
    // The 3D trees of a split into the bound shadow target with the shadow technique: trunks, then leaf cards
    // facing the split camera (cut-away texels cast nothing); false when the shaders are not loaded. The split's
    // pixel rectangle is the caller's viewport.
    bool RenderShadowCasters(const CView& view, const CVisibleInstances& visible, float bias = 0.002f);
    u32 GetDrawCallCount() const { return m_uDrawCalls; }

private:
    struct SVertex
    {
        float x, y, z, rhw;
        u32 m_uColour;
        float u, v;
    };
    // World position at rest, normal, texture coordinate, wind reach and phase (the shaders' input).
    struct SShaderVertex
    {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
        float m_fReach, m_fPhase;
    };
    struct STreeGraphics
    {
        const CCore* m_pTree = nullptr;
        IDirect3DBaseTexture9* m_apTextures[TEXTURE_COUNT] = {};
    };
    struct SShaders;
    enum EPart
    {
        PART_BRANCHES,
        PART_LEAF_CARDS,
        PART_BILLBOARDS,
    };
    const STreeGraphics* Find(const CCore* tree) const;
    u32 Lit(const float* colour, const float* normal) const;
    // Appends a triangle pair; false (nothing added) when a corner lies behind the near plane.
    bool Quad(const CView& view, const Vec3* corners, u32 colour, const float* uv);
    void ShaderQuad(const Vec3* corners, const float* normal, const float* uv, float reach, float phase);
    bool Flush(IDirect3DBaseTexture9* texture, bool alphaTest);
    bool FlushShaded(const CView& view, IDirect3DBaseTexture9* texture, bool alphaTest, const float* partColour,
                     bool shadow);
    // Every part's quads of one tree, for the CPU path (lit, projected) or the shader path (world, normals).
    void BuildPart(EPart part, const CView& view, const SVisibleTree& entry, bool shaded, bool casters);
    bool RenderPart(EPart part, const CView& view, const CVisibleInstances& visible);

    const CForest& m_kForest;
    CArray<STreeGraphics> m_aTrees;
    CArray<SVertex> m_aVertices; // kept between draws: a steady frame allocates nothing
    CArray<SShaderVertex> m_aShaderVertices;
    SShaders* m_pShaders = nullptr;
    SLightMaterial m_kLight;
    float m_fAlphaTest = 0.5f;
    float m_fFogStart = 0.0f, m_fFogEnd = 0.0f;
    float m_afFogColour[3] = {};
    u32 m_uFogColour = 0;
    float m_fWindStrength = 0.0f;
    Vec3 m_vWindDirection{1, 0, 0};
    float m_fWindTime = 0.0f;
    u32 m_uShadowSlices = 0;
    float m_afShadowMatrices[4 * 16] = {};
    float m_afShadowViewports[4 * 4] = {};
    float m_afShadowDistances[4] = {};
    float m_fShadowBias = 0.002f;
    float m_fViewportX = 0, m_fViewportY = 0, m_fViewportW = 1, m_fViewportH = 1;
    u32 m_uDrawCalls = 0;
};
//-----------------------------------------------------------------------------
// grass
//-----------------------------------------------------------------------------

// One square of the ground grass grid; it lives while it is visible.
struct SGrassCell
{
    i32 m_iCol = 0, m_iRow = 0;
    float m_afBounds[4] = {}; // min x, min y, max x, max y
    void* m_pBuffer = nullptr; // the render interface's vertex buffer of the cell
    u32 m_uBlades = 0;
};

class CGrassCullResults
{
public:
    void Reserve(size_t cells)
    {
        m_aVisible.reserve(cells);
        m_aNewlyVisible.reserve(cells);
        m_aReleasedBuffers.reserve(cells);
    }
    CArray<SGrassCell*> m_aVisible;      // by row, then column
    CArray<SGrassCell*> m_aNewlyVisible; // the visible ones that were not visible at the last cull
    CArray<void*> m_aReleasedBuffers;    // buffers of the cells that left the view at the last cull
};

// The grass wind: the configuration's twenty response values, a leader (a tree's wind, followed when set), the
// time and two sway offsets that the blade tops take.
class CGrassWind
{
public:
    static constexpr int PARAMETER_COUNT = 20;
    void SetParameters(const float* values) { for (int i = 0; i < PARAMETER_COUNT; ++i) m_afParameters[i] = values[i]; }
    const float* GetParameters() const { return m_afParameters; }
    void SetLeader(const void* leader) { m_pLeader = leader; }
    const void* GetLeader() const { return m_pLeader; }
    void SetStrength(float strength) { m_fStrength = strength; }
    void SetDirection(const Vec3& direction) { m_vDirection = direction; }
    // Moves the time on and recomputes the sway (primary distance and frequency between their low and high
    // values by strength).
    void Advance(float seconds);
    const float* GetSway() const { return m_afSway; } // x, y offset of a blade top per unit of blade height
    float GetTime() const { return m_fTime; }

private:
    float m_afParameters[PARAMETER_COUNT] = {};
    const void* m_pLeader = nullptr;
    float m_fStrength = 0.0f;
    Vec3 m_vDirection{1, 0, 0};
    float m_fTime = 0.0f;
    float m_afSway[2] = {};
};

// Ground grass in square cells around the camera: the cells within the fade end (and the view) are visible, at
// most the visible-cell reserve of them, nearest first; the texture is an atlas of rows × columns pictures, each
// with two rectangles (the picture and its mirror image).
class CGrass
{
public:
    CGrass() = default;
    virtual ~CGrass();
    CGrass(const CGrass&) = delete;
    CGrass& operator=(const CGrass&) = delete;

    // False (one error report) for rows or columns below 1 or a cell size that is not positive. Drops every cell.
    virtual bool Init(const char* texture, int rows, int columns, float cellSize);
    virtual void Cull(const CView& view, CGrassCullResults& results);

    void SetHeapReserves(u32 maxBladesPerCell, u32 maxVisibleCells)
    {
        m_uMaxBladesPerCell = maxBladesPerCell;
        m_uMaxVisibleCells = maxVisibleCells;
    }
    u32 GetMaxBladesPerCell() const { return m_uMaxBladesPerCell; }
    u32 GetMaxVisibleCells() const { return m_uMaxVisibleCells; }
    void SetRange(float fadeStart, float fadeEnd)
    {
        m_fFadeStart = fadeStart;
        m_fFadeEnd = fadeEnd;
    }
    float GetFadeStart() const { return m_fFadeStart; }
    float GetFadeEnd() const { return m_fFadeEnd; }
    // The ground's height band, for the cells' bounding spheres.
    void SetHeightRange(float low, float high)
    {
        m_fLowZ = low;
        m_fHighZ = high;
    }
    int GetAtlasRows() const { return m_iRows; }
    int GetAtlasColumns() const { return m_iColumns; } // 0 until initialised
    float GetCellSize() const { return m_fCellSize; }
    const char* GetTexturePath() const { return m_kTexture.c_str(); }
    // uMin, vMin, uMax, vMax of the atlas picture's rectangle 0 (the picture) or 1 (its mirror); null out of range.
    const float* GetAtlasRect(int picture, int which) const;
    size_t GetCellCount() const { return m_aCells.size(); }
    SGrassCell* GetCell(size_t i) const { return m_aCells[i]; }
    CGrassWind& GetWind() { return m_kWind; }
    const CGrassWind& GetWind() const { return m_kWind; }

protected:
    CArray<SGrassCell*> m_aCells; // the visible cells, owned
    CArray<float> m_aAtlasRects;  // 8 floats per picture
    CGrassWind m_kWind;
    CBasicFixedString<1024> m_kTexture;
    int m_iRows = 0, m_iColumns = 0;
    float m_fCellSize = 0.0f;
    float m_fFadeStart = 100.0f, m_fFadeEnd = 150.0f;
    float m_fLowZ = 0.0f, m_fHighZ = 0.0f;
    u32 m_uMaxBladesPerCell = 0, m_uMaxVisibleCells = 50;
};
} // namespace ZrTreeKit
