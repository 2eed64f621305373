// ZrTreesGrassGenerator: the grass map's passes and decoding, map sampling, blade placement (main thread or culling
// threads) and the grass draw. The map passes draw into a render target through the device interface and read it
// back; the decoding follows the statement in "Grass.hlsl".
#include "render/trees/ZrTreesGrassGenerator.h"

#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "core/ZrLogger.h"
#include "engine/mesh/EnPrimitiveIndexLock.h"
#include "platform/d3d9/ZrD3D9.h"
#include "render/trees/ZrTreesConfiguration.h"
#include "render/trees/ZrTreesCullingThread.h"
#include "render/trees/ZrTreesForest.h"
#include "render/trees/ZrTreesGrassPatch.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace
{
constexpr u32 GRASS_CLASS_INDEX_GENERATOR_DESCRIPTOR = 22;
constexpr u32 GRASS_CLASS_INDEX_GENERATOR = 23;
constexpr u32 GRASS_SEMANTIC_POSITION = 1, GRASS_SEMANTIC_NORMAL = 2, GRASS_SEMANTIC_COLOR = 8,
              GRASS_SEMANTIC_INDEX = 16;
constexpr u32 TERRAIN_MAX_INDICES = 65535, TERRAIN_MAX_VERTICES = 65536;

EnFixedString GrassSemantic(u32 index) { return EnFixedString(EnRenderObject::GetCommonSemantic(index)); }

// lo + (u + 0.5) 2^-32 (hi - lo), u the generator's 32-bit output.
f32 Uniform(std::mt19937& rng, f32 lo, f32 hi)
{
    const u32 u = u32(rng());
    return f32(f64(lo) + (f64(u) + 0.5) * (1.0 / 4294967296.0) * (f64(hi) - f64(lo)));
}

u8 Byte(f32 v) { return v <= 0.0f ? 0 : (v >= 255.0f ? 255 : u8(v)); }

const ZrTreesConfiguration* Configuration()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    return manager ? &manager->GetConfiguration() : nullptr;
}

// The grass's state changes go through the trees render state (the kit's interface) when one is installed, else
// straight to the device, as the rest of the trees do.
void DefaultDepthAndAlpha()
{
    if (ZrTreeKit::CRenderState* state = ZrTreeKit::GetRenderStateInterface()) {
        state->SetDepthFunction(D3DCMP_LESS);
        state->SetDepthTesting(true);
        state->SetDepthMask(true);
        state->SetAlphaFunction(D3DCMP_GREATER, 0.0f);
    } else if (IDirect3DDevice9* device = ZrTreeKit::GetDevice()) {
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ALPHAREF, 0);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    }
}

void SolidFill()
{
    if (ZrTreeKit::CRenderState* state = ZrTreeKit::GetRenderStateInterface())
        state->SetFillMode(D3DFILL_SOLID);
    else if (IDirect3DDevice9* device = ZrTreeKit::GetDevice())
        device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}

// The map's target has one sample: neither multisampling nor alpha to coverage.
void SingleSample()
{
    if (ZrTreeKit::CRenderState* state = ZrTreeKit::GetRenderStateInterface()) {
        state->SetMultisampling(false);
        state->SetAlphaToCoverage(false, true, false);
    } else if (IDirect3DDevice9* device = ZrTreeKit::GetDevice()) {
        device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 0);
    }
}

void DepthTesting()
{
    if (ZrTreeKit::CRenderState* state = ZrTreeKit::GetRenderStateInterface())
        state->SetDepthTesting(true);
    else if (IDirect3DDevice9* device = ZrTreeKit::GetDevice())
        device->SetRenderState(D3DRS_ZENABLE, 1);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesGrassGenerator, "ZrTreesGrassGenerator", ZrObject, RTTI_MODULE_TREES,
                             GRASS_CLASS_INDEX_GENERATOR, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesGrassGenerator::Descriptor, "ZrTreesGrassGenerator::Descriptor", ZrDescriptor,
                             RTTI_MODULE_TREES, GRASS_CLASS_INDEX_GENERATOR_DESCRIPTOR, 6, nullptr)

ZrTreesGrassGenerator::ZrTreesGrassGenerator() { m_kCulledCells.Reserve(50); }

ZrTreesGrassGenerator::~ZrTreesGrassGenerator()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (manager && manager->GetGrassGenerator() == this)
        manager->SetGrassGenerator(nullptr);
    delete m_pkTerrainBuffer;
    ReleaseTargets();
    delete[] m_pkGrassMap;
}

bool ZrTreesGrassGenerator::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance())
        manager->SetGrassGenerator(this);
    return true;
}

void ZrTreesGrassGenerator::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrTreesGrassGenerator::ReleaseTargets()
{
    if (m_pRenderedTexture)
        m_pRenderedTexture->Release();
    m_pRenderedTexture = nullptr;
    m_uRenderedSize = 0;
}

u32 ZrTreesGrassGenerator::NameLabel(const ZrTreesGrassPiece* piece)
{
    // FNV-1a of the name's bytes.
    const ZrString8& name = piece->GetName();
    u32 h = 2166136261u;
    for (const char* c = name.CStr(); c && *c; ++c)
        h = (h ^ u8(*c)) * 16777619u;
    return h;
}

//-----------------------------------------------------------------------------
// pieces
//-----------------------------------------------------------------------------

void ZrTreesGrassGenerator::AddPiece(ZrTreesGrassPiece* piece)
{
    if (!piece)
        return;
    ZrMutexScope lock(m_kLock);
    std::vector<ZrRefPtr<ZrTreesGrassPiece>>& list = piece->IsFromTexture() ? m_akTexturePieces : m_akPlainPieces;
    const ZrString8& name = piece->GetName();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const ZrRefPtr<ZrTreesGrassPiece>& other) {
                                  return other->GetName().Length() == name.Length() &&
                                         std::strcmp(other->GetName().CStr(), name.CStr()) == 0;
                              }),
               list.end());
    if (piece->CalculatesExtents())
        list.insert(list.begin(), ZrRefPtr<ZrTreesGrassPiece>(piece));
    else
        list.push_back(ZrRefPtr<ZrTreesGrassPiece>(piece));
}

bool ZrTreesGrassGenerator::HasPendingPieces()
{
    ZrMutexScope lock(m_kLock);
    return !m_akTexturePieces.empty() || !m_akPlainPieces.empty();
}

u32 ZrTreesGrassGenerator::GetPendingCount(bool fromTexture)
{
    ZrMutexScope lock(m_kLock);
    return u32((fromTexture ? m_akTexturePieces : m_akPlainPieces).size());
}

ZrTreesGrassPiece* ZrTreesGrassGenerator::GetPendingPiece(bool fromTexture, u32 index)
{
    ZrMutexScope lock(m_kLock);
    const auto& list = fromTexture ? m_akTexturePieces : m_akPlainPieces;
    return index < list.size() ? list[index].Get() : nullptr;
}

EnMesh* ZrTreesGrassGenerator::GetCachedMesh(bool fromTexture, u32 label) const
{
    for (const auto& entry : fromTexture ? m_kTextureMeshes : m_kPlainMeshes)
        if (entry.first == label)
            return entry.second;
    return nullptr;
}

//-----------------------------------------------------------------------------
// the map build
//-----------------------------------------------------------------------------

EnMesh* ZrTreesGrassGenerator::BuildAuxiliaryMesh(EnMesh* mesh, bool extents)
{
    if (!mesh)
        return nullptr;
    const u32 type = mesh->GetPrimitiveType();
    if (type != EnMesh::PRIMITIVE_TRIANGLES && type != EnMesh::PRIMITIVE_TRISTRIPS) {
        ZR_LOG_ERROR("No intersections are being returned for an EnMesh-derived object in "
                     "ZrCollisionUtils::FindRayMeshIntersects() because its primitive type is not triangles or "
                     "tristrips.\n");
        return nullptr;
    }
    const u32 semantics[4] = {GRASS_SEMANTIC_POSITION, GRASS_SEMANTIC_INDEX, GRASS_SEMANTIC_NORMAL,
                              GRASS_SEMANTIC_COLOR};
    bool readable = true;
    for (u32 semantic : semantics) {
        const EnDataStreamRef* ref = mesh->FindStreamBySemantic(GrassSemantic(semantic), 0);
        if (!ref) {
            ZR_LOG_ERROR("ZrTreesGrassGenerator: a grass piece's mesh has no %s stream\n",
                         EnRenderObject::GetCommonSemantic(semantic));
            return nullptr;
        }
        const EnDataStream* stream = ref->GetDataStream();
        readable = readable && stream && (stream->GetAccessMask() & EnDataStream::ACCESS_CPU_READ);
    }
    if (!readable) {
        if (EnMesh* copy = CopyReadableMesh(mesh))
            mesh = copy;
        else
            ZR_LOG_ERROR("Error copying data streams for an auxiliary CPU -readable mesh\n");
    }
    if (!extents)
        return mesh;
    EnDataStreamElementLock positions(mesh, GrassSemantic(GRASS_SEMANTIC_POSITION), 0, 0, EnDataStream::LOCK_READ);
    if (!positions.DataIsLocked()) {
        ZR_LOG_ERROR("!kPosLockBound.IsLocked()\n");
        return nullptr;
    }
    m_kWorldTransform = mesh->GetWorldTransform();
    m_kNormalTransform = m_kWorldTransform;
    m_kNormalTransform.m_kTranslate = EnPoint3(0, 0, 0);
    bool first = true;
    for (u32 submesh = 0; submesh < positions.GetSubmeshCount(); ++submesh) {
        u32 stride = 0;
        const u8* at = positions.ElementAt(submesh, stride);
        const u32 count = positions.GetCount(submesh);
        for (u32 i = 0; at && i < count; ++i) {
            f32 p[3];
            std::memcpy(p, at + size_t(i) * stride, sizeof(p));
            const EnPoint3 w = m_kWorldTransform.TransformPoint(EnPoint3(p[0], p[1], p[2]));
            if (first) {
                m_kMin = m_kMax = w;
                first = false;
            }
            m_kMin = EnPoint3(std::min(m_kMin.m_fX, w.m_fX), std::min(m_kMin.m_fY, w.m_fY), std::min(m_kMin.m_fZ, w.m_fZ));
            m_kMax = EnPoint3(std::max(m_kMax.m_fX, w.m_fX), std::max(m_kMax.m_fY, w.m_fY), std::max(m_kMax.m_fZ, w.m_fZ));
        }
    }
    m_kExtent = m_kMax - m_kMin;
    const ZrTreesConfiguration* config = Configuration();
    const f32 n = f32(config ? config->m_iGrassRtSize : 512);
    m_fHalfTexelX = std::fabs(m_kExtent.m_fX / n * 0.5f);
    m_fHalfTexelY = std::fabs(m_kExtent.m_fY / n * 0.5f);
    m_fTexelsPerUnitX = m_kExtent.m_fX != 0.0f ? n / m_kExtent.m_fX : 0.0f;
    m_fTexelsPerUnitY = m_kExtent.m_fY != 0.0f ? n / m_kExtent.m_fY : 0.0f;
    return mesh;
}

EnMesh* ZrTreesGrassGenerator::CopyReadableMesh(EnMesh* mesh)
{
    EnPointer<EnMesh> copy = new EnMesh;
    copy->SetName(mesh->GetName());
    copy->SetPrimitiveType(mesh->GetPrimitiveType());
    copy->SetSubmeshCount(mesh->GetSubmeshCount());
    copy->SetModelBound(mesh->GetModelBound());
    copy->SetWorldTransform(mesh->GetWorldTransform());
    // A stream holding several of the four semantics is copied once.
    std::vector<const EnDataStreamRef*> copied;
    const u32 semantics[4] = {GRASS_SEMANTIC_POSITION, GRASS_SEMANTIC_INDEX, GRASS_SEMANTIC_NORMAL,
                              GRASS_SEMANTIC_COLOR};
    for (u32 semantic : semantics) {
        const EnDataStreamRef* ref = mesh->FindStreamBySemantic(GrassSemantic(semantic), 0);
        if (!ref || std::find(copied.begin(), copied.end(), ref) != copied.end())
            continue;
        copied.push_back(ref);
        EnDataStream* stream = ref->GetDataStream();
        EnPointer<EnDataStream> readable = stream;
        if (stream && !(stream->GetAccessMask() & EnDataStream::ACCESS_CPU_READ))
            readable = stream->CreateCopy(EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ,
                                          stream->GetUsage(), true, true);
        if (!readable)
            return nullptr;
        EnDataStreamRef* added = copy->AddStreamRefCopy(ref);
        added->SetDataStream(readable);
        for (u32 submesh = 0; submesh < mesh->GetSubmeshCount(); ++submesh)
            added->SetRegionIndexForSubmesh(submesh, ref->GetRegionIndexForSubmesh(submesh));
    }
    m_spReadableCopy = copy;
    return copy;
}

ZrTreeKit::CGeometryBufferRI* ZrTreesGrassGenerator::BuildTerrainBuffer(const std::vector<EnMesh*>& meshes, u32 slot)
{
    u64 vertices = 0, indices = 0;
    for (EnMesh* mesh : meshes) {
        vertices += mesh->GetCount(0, GrassSemantic(GRASS_SEMANTIC_POSITION), 0);
        indices += 3ull * mesh->GetPrimitiveCount();
    }
    if (indices > TERRAIN_MAX_INDICES || vertices > TERRAIN_MAX_VERTICES) {
        ZR_LOG_ERROR("ZrTreesGrassGenerator: the grass pieces need %llu indices and %llu vertices in one pass, more "
                     "than 65535 and 65536; the grass map is kept\n",
                     (unsigned long long)indices, (unsigned long long)vertices);
        return nullptr;
    }
    ZrTreeKit::CGeometryBufferRI* buffer = m_kGrassRI.NewEngineTerrainVbo(u32(vertices), u16(indices));
    if (!buffer)
        return nullptr;
    u32 baseVertex = 0, baseIndex = 0;
    std::vector<ZrTreesTerrainVertex> scratch;
    std::vector<u16> scratchIndices;
    for (EnMesh* mesh : meshes) {
        EnDataStreamElementLock pos(mesh, GrassSemantic(GRASS_SEMANTIC_POSITION), 0, 0, EnDataStream::LOCK_READ);
        if (!pos.DataIsLocked()) {
            ZR_LOG_ERROR("!kPosLock.IsLocked()\n");
            delete buffer;
            return nullptr;
        }
        EnPrimitiveIndexLock ind(mesh, EnDataStream::LOCK_READ);
        if (!ind.IndexBufferLocked()) {
            ZR_LOG_ERROR("!kIndLock.IndexBufferLocked()\n");
            delete buffer;
            return nullptr;
        }
        EnDataStreamElementLock nor(mesh, GrassSemantic(GRASS_SEMANTIC_NORMAL), 0, 0, EnDataStream::LOCK_READ);
        if (!nor.DataIsLocked()) {
            ZR_LOG_ERROR("!kNorLock.IsLocked()\n");
            delete buffer;
            return nullptr;
        }
        EnDataStreamElementLock col(mesh, GrassSemantic(GRASS_SEMANTIC_COLOR), 0, 0, EnDataStream::LOCK_READ);
        if (!col.DataIsLocked()) {
            ZR_LOG_ERROR("!pColLock->IsLocked()\n");
            delete buffer;
            return nullptr;
        }
        const u32 count = pos.GetCount(0);
        scratch.assign(count, ZrTreesTerrainVertex());
        scratchIndices.clear();
        u32 posStride = 0, norStride = 0, colStride = 0;
        const u8* posData = pos.ElementAt(0, posStride);
        const u8* norData = nor.ElementAt(0, norStride);
        const u8* colData = col.ElementAt(0, colStride);
        const u32 normals = nor.GetCount(0), colours = col.GetCount(0);
        // The scene files store colours as B, G, R, A (the device's colour order); the channels read red first.
        EnDataStreamRef* colourRef = nullptr;
        EnDataStreamElement colourElement;
        const bool bgra = mesh->FindStreamRefAndElementBySemantic(GrassSemantic(GRASS_SEMANTIC_COLOR), 0,
                                                                  EnDataStreamElement::F_NORMUINT8_4_BGRA, colourRef,
                                                                  colourElement);
        const int order[3] = {bgra ? 2 : 0, 1, bgra ? 0 : 2};
        bool badIndex = false;
        for (u32 submesh = 0; submesh < mesh->GetSubmeshCount(); ++submesh) {
            ZrTreeKit::CArray<u8> unused;
            EnPrimitiveIndexCursor at = ind.Begin(submesh);
            const EnPrimitiveIndexCursor end = ind.End(submesh);
            for (; at.m_puAddress && at != end && at.m_uIndicesPerPrimitive == 3; at.Advance()) {
                const u16 tri[3] = {at.GetIndex(0), at.GetIndex(1), at.GetIndex(2)};
                // An index past the mesh's vertices (bad data) drops the triangle.
                if (tri[0] >= count || tri[1] >= count || tri[2] >= count) {
                    badIndex = true;
                    continue;
                }
                for (u16 k : tri) {
                    scratchIndices.push_back(u16(k + baseVertex));
                    ZrTreesTerrainVertex& v = scratch[k];
                    f32 p[3] = {};
                    std::memcpy(p, posData + size_t(k) * posStride, sizeof(p));
                    const EnPoint3 w = m_kWorldTransform.TransformPoint(EnPoint3(p[0], p[1], p[2]));
                    v.m_afPosition[0] = (w.m_fX - m_kMin.m_fX) * m_fTexelsPerUnitX;
                    v.m_afPosition[1] = (w.m_fY - m_kMin.m_fY) * m_fTexelsPerUnitY;
                    v.m_afPosition[2] = w.m_fZ;
                    v.m_afPosition[3] = 1.0f;
                    f32 nn[3] = {};
                    if (norData && k < normals)
                        std::memcpy(nn, norData + size_t(k) * norStride, sizeof(nn));
                    EnPoint3 n = m_kNormalTransform.TransformPoint(EnPoint3(nn[0], nn[1], nn[2]));
                    n.Normalize();
                    v.m_afNormal[0] = n.m_fX;
                    v.m_afNormal[1] = n.m_fY;
                    v.m_afNormal[2] = n.m_fZ;
                    f32* colour = slot == 0 ? v.m_afColourA : v.m_afColourB;
                    if (colData && k < colours)
                        for (int c = 0; c < 3; ++c)
                            colour[c] = f32(colData[size_t(k) * colStride + order[c]]) / 255.0f;
                    v.m_afHeight[0] = m_kMin.m_fZ;
                    v.m_afHeight[1] = m_kExtent.m_fZ;
                }
            }
        }
        if (badIndex)
            ZR_LOG_WARNING("ZrTreesGrassGenerator: triangles with indices past the mesh's vertices were dropped\n");
        if (!scratch.empty())
            buffer->OverwriteVertices(scratch.data(), u32(scratch.size()), baseVertex);
        if (!scratchIndices.empty())
            buffer->OverwriteIndices(scratchIndices.data(), u32(scratchIndices.size()), baseIndex);
        baseVertex += count;
        baseIndex += u32(scratchIndices.size());
    }
    return buffer;
}

bool ZrTreesGrassGenerator::BuildPass(bool fromTexture)
{
    auto& pieces = fromTexture ? m_akTexturePieces : m_akPlainPieces;
    auto& cache = fromTexture ? m_kTextureMeshes : m_kPlainMeshes;
    if (pieces.empty())
        return true;
    for (const ZrRefPtr<ZrTreesGrassPiece>& piece : pieces) {
        EnMesh* mesh = BuildAuxiliaryMesh(piece->FindMesh(), piece->CalculatesExtents());
        if (!mesh)
            continue;
        const u32 label = NameLabel(piece.Get());
        auto same = std::find_if(cache.begin(), cache.end(), [&](const auto& e) { return e.first == label; });
        if (same != cache.end())
            same->second = mesh;
        else
            cache.emplace_back(label, EnPointer<EnMesh>(mesh));
        // The map holds what it needs of the piece now: the level lets it go.
        ZrTreesManager* manager = ZrTreesManager::GetInstance();
        if (ZrLevel* level = manager ? manager->GetLevel() : nullptr)
            if (piece->GetActivity() && piece->GetActivity()->GetLevel() == level)
                level->Detach(piece.Get());
    }
    pieces.clear();
    std::vector<EnMesh*> meshes;
    for (const auto& entry : cache)
        meshes.push_back(entry.second);
    if (meshes.empty())
        return true;
    m_pkTerrainBuffer = BuildTerrainBuffer(meshes, fromTexture ? 1 : 0);
    if (!m_pkTerrainBuffer)
        return false;
    const bool ok = RenderEngineModelsToTexture(fromTexture ? 8 : 7);
    delete m_pkTerrainBuffer;
    m_pkTerrainBuffer = nullptr;
    return ok;
}

bool ZrTreesGrassGenerator::UpdateGrassMap()
{
    {
        ZrMutexScope lock(m_kLock);
        for (const auto* list : {&m_akTexturePieces, &m_akPlainPieces})
            for (const ZrRefPtr<ZrTreesGrassPiece>& piece : *list)
                if (!piece->IsReady())
                    return true;
        m_bMapReady = false;
        BuildPass(true);
        BuildPass(false);
        m_bMapReady = true;
    }
    if (m_bPopulated)
        PopulatePending();
    return true;
}

void ZrTreesGrassGenerator::AllocateGrassMap(u32 size)
{
    // The map view: an orthographic view over N × N texels, looking down.
    ZrTreeKit::Mat4 view;
    view.m[0] = 2.0f / f32(size);
    view.m[5] = 2.0f / f32(size);
    view.m[12] = -1.0f;
    view.m[13] = -1.0f;
    m_kMapViewProjection = view;
    m_kGrassRI.SetTerrainViewProjection(view);
    if (m_pkGrassMap && m_uiGrassMapSize == size)
        return;
    delete[] m_pkGrassMap;
    m_pkGrassMap = new ZrTreesGrassTexel[size_t(size) * size];
    m_uiGrassMapSize = size;
}

void ZrTreesGrassGenerator::ClearGrassMap()
{
    for (size_t i = 0; m_pkGrassMap && i < size_t(m_uiGrassMapSize) * m_uiGrassMapSize; ++i)
        m_pkGrassMap[i].Clear();
}

void ZrTreesGrassGenerator::DecodePass(u32 step, const std::vector<u32>& pixels)
{
    const size_t count = std::min(pixels.size(), size_t(m_uiGrassMapSize) * m_uiGrassMapSize);
    for (size_t i = 0; m_pkGrassMap && i < count; ++i) {
        const u32 p = pixels[i];
        const f32 r = f32((p >> 16) & 0xFF) / 255.0f, g = f32((p >> 8) & 0xFF) / 255.0f, b = f32(p & 0xFF) / 255.0f;
        ZrTreesGrassTexel& t = m_pkGrassMap[i];
        switch (step) {
        case 0: t.SetHeight(r + g / 256.0f + b / 65536.0f); break;
        case 1:
            t.SetDensity(r);
            t.SetSize(g);
            t.SetType(b);
            break;
        case 2: t.SetTintA(r, g, b); break;
        default: t.SetTintB(r, g, b); break;
        }
    }
}

bool ZrTreesGrassGenerator::DeviceReadBack(u32 size, std::vector<u32>& pixels)
{
    IDirect3DDevice9* device = ZrTreeKit::GetDevice();
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* copy = nullptr;
    bool ok = device && m_pRenderedTexture && m_pRenderedTexture->GetSurfaceLevel(0, &target) == D3D_OK &&
              device->CreateOffscreenPlainSurface(size, size, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr) ==
                  D3D_OK &&
              device->GetRenderTargetData(target, copy) == D3D_OK;
    D3DLOCKED_RECT locked{};
    if (ok && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        pixels.resize(size_t(size) * size);
        for (u32 y = 0; y < size; ++y)
            std::memcpy(pixels.data() + size_t(y) * size, static_cast<const u8*>(locked.pBits) + size_t(y) * locked.Pitch,
                        size_t(size) * 4);
        copy->UnlockRect();
    } else {
        ok = false;
    }
    if (copy)
        copy->Release();
    if (target)
        target->Release();
    return ok;
}

bool ZrTreesGrassGenerator::RenderEngineModelsToTexture(u32 mask)
{
    if (!m_bInitialised)
        return true;
    const ZrTreesConfiguration* config = Configuration();
    const u32 n = u32(config ? config->m_iGrassRtSize : 512);
    AllocateGrassMap(n);
    IDirect3DDevice9* device = ZrTreeKit::GetDevice();
    if (!device || !m_pkTerrainBuffer)
        return false;
    DefaultDepthAndAlpha();
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance())
        manager->SetTransparencyMode(0);
    SolidFill();

    if (m_pRenderedTexture && m_uRenderedSize != n)
        ReleaseTargets();
    if (!m_pRenderedTexture) {
        if (device->CreateTexture(n, n, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &m_pRenderedTexture, nullptr) != D3D_OK) {
            m_pRenderedTexture = nullptr;
            ZR_LOG_ERROR("Error creating render target texture\n");
            return false;
        }
        m_uRenderedSize = n;
    }
    IDirect3DSurface9* depth = nullptr;
    if (device->CreateDepthStencilSurface(n, n, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, 1, &depth, nullptr) != D3D_OK) {
        ZR_LOG_ERROR("Error creating depth stencil surface.\n");
        return false;
    }
    IDirect3DSurface9* target = nullptr;
    if (m_pRenderedTexture->GetSurfaceLevel(0, &target) != D3D_OK) {
        depth->Release();
        ZR_LOG_ERROR("Error creating render target group\n");
        return false;
    }
    IDirect3DSurface9* oldTarget = nullptr;
    IDirect3DSurface9* oldDepth = nullptr;
    D3DVIEWPORT9 oldViewport{};
    device->GetRenderTarget(0, &oldTarget);
    device->GetDepthStencilSurface(&oldDepth);
    device->GetViewport(&oldViewport);
    bool ok = device->SetRenderTarget(0, target) == D3D_OK && device->SetDepthStencilSurface(depth) == D3D_OK;
    if (!ok)
        ZR_LOG_ERROR("Error attaching buffer to render target group\n");
    const D3DVIEWPORT9 viewport{0, 0, n, n, 0.0f, 1.0f};
    device->SetViewport(&viewport);
    SingleSample();

    std::vector<u32> pixels;
    for (u32 step = 0; ok && step < 4; ++step) {
        if (!(mask & (1u << step)))
            continue;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        if (!m_kGrassRI.RenderEngineTerrain(m_pkTerrainBuffer, f32(step))) {
            ZR_LOG_ERROR("ZrTreesGrassGenerator::RenderEngineModelsToTexture: RenderEngineTerrain failure\n");
            ok = false;
        } else if (!(m_fnReadBack ? m_fnReadBack(n, pixels) : DeviceReadBack(n, pixels)) ||
                   pixels.size() < size_t(n) * n) {
            ZR_LOG_ERROR("ZrTreesGrassGenerator::RenderEngineModelsToTexture: "
                         "ZrTextureBakerManager::GetRenderedPixelData failure\n");
            ok = false;
        } else {
            DecodePass(step, pixels);
        }
        if (!ok)
            ClearGrassMap();
    }
    if (oldTarget) {
        device->SetRenderTarget(0, oldTarget);
        oldTarget->Release();
    }
    device->SetDepthStencilSurface(oldDepth);
    if (oldDepth)
        oldDepth->Release();
    device->SetViewport(&oldViewport);
    DepthTesting();
    target->Release();
    depth->Release();
    return ok;
}

//-----------------------------------------------------------------------------
// sampling
//-----------------------------------------------------------------------------

bool ZrTreesGrassGenerator::WorldToMapTexel(f32 x, f32 y, i32& column, i32& row, i32& fromBottom) const
{
    const i32 n = i32(m_uiGrassMapSize);
    const f32 px = (x + 0.5f * m_fHalfTexelX - m_kMin.m_fX) * m_fTexelsPerUnitX;
    const f32 py = (y + 0.5f * m_fHalfTexelY - m_kMin.m_fY) * m_fTexelsPerUnitY;
    const f32* m = m_kMapViewProjection.m;
    const f32 qx = m[0] * px + m[4] * py + m[12];
    const f32 qy = m[1] * px + m[5] * py + m[13];
    const f32 u = (qx + 1.0f) * 0.5f, v = (qy + 1.0f) * 0.5f;
    column = i32(f32(n) * u);
    fromBottom = i32(f32(n) * v);
    row = n - fromBottom;
    return column >= 0 && column <= n - 1 && row >= 0 && row <= n - 1;
}

namespace
{
void Outputs(const ZrTreesGrassTexel& t, const EnPoint3& min, const EnPoint3& extent, f32* out)
{
    out[0] = t.GetHeight() * extent.m_fZ + min.m_fZ;
    for (u32 c = 0; c < 3; ++c) {
        out[1 + c] = t.GetTintA(c) * 255.0f;
        out[4 + c] = t.GetTintB(c) * 255.0f;
    }
    out[7] = t.GetDensity();
    out[8] = t.GetSize();
    out[9] = t.GetType();
}
} // namespace

bool ZrTreesGrassGenerator::SampleGrassMap(f32 x, f32 y, f32 reach, bool check, SSample& out) const
{
    if (!m_pkGrassMap)
        return false;
    const i32 n = i32(m_uiGrassMapSize);
    i32 column = 0, row = 0, l = 0;
    if (!WorldToMapTexel(x, y, column, row, l))
        return false;
    const ZrTreesGrassTexel& centre = m_pkGrassMap[column + row * n];
    if (centre.GetDensityBits() == 0)
        return false;
    if (check) {
        SSample ignored;
        if (!SampleGrassMap(x + 2 * reach, y, reach, false, ignored) ||
            !SampleGrassMap(x - 2 * reach, y, reach, false, ignored) ||
            !SampleGrassMap(x, y + 2 * reach, reach, false, ignored) ||
            !SampleGrassMap(x, y - 2 * reach, reach, false, ignored))
            return false;
    }
    f32 c[10], dxv[10] = {}, dyv[10] = {};
    Outputs(centre, m_kMin, m_kExtent, c);
    const f32 cx = m_kMin.m_fX + m_fHalfTexelX * f32(2 * column + 1);
    const f32 cy = m_kMin.m_fY + m_fHalfTexelY * f32(2 * l + 1);
    const f32 dx = x - cx, dy = y - cy;
    f32 wx = 0, wy = 0;
    i32 nc = 0, nr = 0, nl = 0;
    WorldToMapTexel(dx > 0 ? x + reach : x - reach, y, nc, nr, nl);
    if (nc >= 0 && nc < n && m_pkGrassMap[nc + row * n].GetDensityBits() > 0) {
        f32 o[10];
        Outputs(m_pkGrassMap[nc + row * n], m_kMin, m_kExtent, o);
        for (int k = 0; k < 10; ++k)
            dxv[k] = o[k] - c[k];
        wx = m_fHalfTexelX != 0 ? std::fabs(dx / m_fHalfTexelX * 0.5f) : 0.0f;
    }
    WorldToMapTexel(x, dy > 0 ? y + reach : y - reach, nc, nr, nl);
    if (nr >= 0 && nr < n && m_pkGrassMap[column + nr * n].GetDensityBits() > 0) {
        f32 o[10];
        Outputs(m_pkGrassMap[column + nr * n], m_kMin, m_kExtent, o);
        for (int k = 0; k < 10; ++k)
            dyv[k] = o[k] - c[k];
        wy = m_fHalfTexelY != 0 ? std::fabs(dy / m_fHalfTexelY * 0.5f) : 0.0f;
    }
    f32 v[10];
    for (int k = 0; k < 10; ++k)
        v[k] = c[k] + wy * dyv[k] + wx * dxv[k];
    out.m_fHeight = v[0];
    for (int k = 0; k < 3; ++k) {
        out.m_afTintA[k] = v[1 + k];
        out.m_afTintB[k] = v[4 + k];
    }
    out.m_fDensity = v[7];
    out.m_fSize = v[8];
    out.m_fType = v[9];
    return true;
}

//-----------------------------------------------------------------------------
// set-up
//-----------------------------------------------------------------------------

void ZrTreesGrassGenerator::PrefillBladeBuffer(std::vector<ZrTreesGrassVertex>& blades, u32 vertices) const
{
    const ZrTreesConfiguration* config = Configuration();
    const f32 variance = config ? config->m_fGrassNormalVariance : 0.4f;
    blades.assign(vertices, ZrTreesGrassVertex{});
    std::mt19937 rng(0);
    for (u32 i = 0; i + 3 < vertices; i += 4) {
        const f32 nx = Uniform(rng, -variance, variance);
        const f32 ny = Uniform(rng, -variance, variance);
        for (u32 k = 0; k < 4; ++k) {
            ZrTreesGrassVertex& v = blades[i + k];
            v.m_afPerturbation[0] = nx;
            v.m_afPerturbation[1] = ny;
            v.m_uCorner = u8(64 * k);
            v.m_uTop = k < 2 ? 255 : 0;
        }
    }
}

bool ZrTreesGrassGenerator::SetupGrass(ZrTreeKit::CShaderLoader* loader, const ZrTreeKit::CCore* leader)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return false;
    const ZrTreesConfiguration& config = manager->GetConfiguration();
    m_kGrassRI.SetShaderLoader(loader);
    CGrassRI::SRenderInfo info;
    info.m_kShaderPath.Set(config.m_kRenderInfo.m_strShaderPath.CStr());
    info.m_fTerrainMatchTop = config.m_fGrassTerrainMatchTop;
    info.m_fTerrainMatchBottom = config.m_fGrassTerrainMatchBottom;
    const ZrTreeKit::SLightMaterial kitLight;
    info.m_fLightScalar = kitLight.m_fLightScalar * config.m_fGrassLightScalar;
    m_kGrassRI.SetRenderInfo(info);
    const ZrTreesQuality& quality = manager->GetQualityRecord();
    m_uMaxBladesPerCell = u32(std::max(quality.m_iGrassDensity, 0));
    m_kGrassRI.SetHeapReserves(m_uMaxBladesPerCell, 50);
    m_kCulledCells.Reserve(50);
    // The initialisation drops the kit's cells: the culled lists must not keep them.
    m_kCulledCells.m_aVisible.clear();
    m_kCulledCells.m_aNewlyVisible.clear();
    m_bCellsCulled = m_bPopulated = false;
    bool ok = m_kGrassRI.Init(config.m_strGrassTexture.CStr(), config.m_iGrassTextureRows, config.m_iGrassTextureCols,
                              quality.m_fGrassCellSize);
    m_kGrassRI.GetWind().SetParameters(&config.m_kGrassWind.m_fStrengthResponse);
    m_kGrassRI.SetRange(config.m_fGrassStartFade, config.m_fGrassEndFade);
    const u32 slots = config.m_bMultiThreaded && config.m_bPopulateByThread
                          ? u32(std::max(config.m_iPopulateBufferCount, 1))
                          : 1u;
    m_akBladeBuffers.assign(slots, {});
    for (auto& buffer : m_akBladeBuffers)
        PrefillBladeBuffer(buffer, 4 * m_uMaxBladesPerCell);
    m_apSlotCells.assign(slots, nullptr);
    if (ok && leader)
        m_kGrassRI.GetWind().SetLeader(leader);
    m_fAtlasCellU = 1.0f / f32(std::max(config.m_iGrassTypesRows, 1));
    m_fAtlasCellV = 1.0f / f32(std::max(config.m_iGrassTypesCols, 1));
    m_bInitialised = ok;
    return ok;
}

bool ZrTreesGrassGenerator::RebuildGrass(ZrTreeKit::CShaderLoader* loader, const ZrTreeKit::CCore* leader)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager || manager->GetGrassGenerator() != this)
        return false;
    bool ok;
    {
        ZrMutexScope lock(m_kLock);
        // The cells go with the old render interface: the culled lists must not keep them.
        m_kCulledCells.m_aVisible.clear();
        m_kCulledCells.m_aNewlyVisible.clear();
        m_kCulledCells.m_aReleasedBuffers.clear();
        m_kGrassRI.~CGrassRI();
        new (&m_kGrassRI) CGrassRI();
        m_bCellsCulled = m_bPopulated = false;
        ok = SetupGrass(loader, leader);
    }
    PopulatePending();
    return ok;
}

void ZrTreesGrassGenerator::AdvanceWind(f32 seconds)
{
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance()) {
        m_kGrassRI.GetWind().SetStrength(manager->GetWindStrength());
        const f32* d = manager->GetWindDirection();
        m_kGrassRI.GetWind().SetDirection({d[0], d[1], d[2]});
    }
    m_kGrassRI.GetWind().Advance(seconds);
}

//-----------------------------------------------------------------------------
// culling and population
//-----------------------------------------------------------------------------

void ZrTreesGrassGenerator::Cull(const ZrTreeKit::CView& view)
{
    if (HasPendingPieces() || m_kGrassRI.GetAtlasColumns() <= 0)
        return;
    m_kGrassRI.SetHeightRange(m_kMin.m_fZ, m_kMax.m_fZ);
    m_kGrassRI.Cull(view, m_kCulledCells);
    m_bCellsCulled = true;
    if (!m_kCulledCells.m_aNewlyVisible.empty())
        Populate();
}

bool ZrTreesGrassGenerator::PopulatePending()
{
    if (HasPendingPieces() || m_kGrassRI.GetAtlasColumns() <= 0 || m_kCulledCells.m_aNewlyVisible.empty())
        return false;
    Populate();
    return true;
}

void ZrTreesGrassGenerator::WriteCell(ZrTreeKit::SGrassCell* cell, const std::vector<ZrTreesGrassVertex>& blades)
{
    ZrTreeKit::CGeometryBufferRI* buffer = static_cast<ZrTreeKit::CGeometryBufferRI*>(cell->m_pBuffer);
    if (buffer && cell->m_uBlades > 0)
        buffer->OverwriteVertices(blades.data(), 4 * cell->m_uBlades, 0);
}

void ZrTreesGrassGenerator::PopulateCellTask(void* generator, void* blades, void* cell, const f32* bounds)
{
    ZrTreesGrassGenerator* self = static_cast<ZrTreesGrassGenerator*>(generator);
    static_cast<ZrTreeKit::SGrassCell*>(cell)->m_uBlades =
        self->PopulateCell(bounds, *static_cast<std::vector<ZrTreesGrassVertex>*>(blades));
}

void ZrTreesGrassGenerator::Populate()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const ZrTreesConfiguration* config = Configuration();
    const u32 threads = manager ? manager->GetCullingThreadCount() : 0;
    const auto& cells = m_kCulledCells.m_aNewlyVisible;
    // Without a culling thread the population runs here: the same blades as on threads.
    const bool threaded = config && config->m_bMultiThreaded && config->m_bPopulateByThread && threads > 0 &&
                          m_akBladeBuffers.size() > 1;
    if (threaded) {
        for (u32 t = 0; t < threads; ++t)
            manager->GetCullingThread(t)->ClearPopulateTasks();
        const u32 slots = u32(m_akBladeBuffers.size());
        u32 i = 0;
        i32 t = -1;
        for (size_t c = 0; c < cells.size(); ++c) {
            ZrTreeKit::SGrassCell* cell = cells[c];
            t = (t + 1) % i32(threads);
            manager->GetCullingThread(u32(t))->AddPopulateTask(&PopulateCellTask, this, &m_akBladeBuffers[i], cell,
                                                               cell->m_afBounds);
            m_apSlotCells[i] = cell;
            if (i + 1 == slots || c + 1 == cells.size()) {
                const u32 k = i > threads - 1 ? threads : u32(t + 1);
                for (u32 s = 0; s < k; ++s)
                    manager->GetCullingThread(s)->StartPopulation();
                for (u32 s = 0; s < k; ++s)
                    manager->WaitForCulling();
                for (i32 s = i32(i); s >= 0; --s)
                    WriteCell(m_apSlotCells[s], m_akBladeBuffers[s]);
                for (u32 s = 0; s < threads; ++s)
                    manager->GetCullingThread(s)->ClearPopulateTasks();
                i = 0;
                t = -1;
            } else {
                ++i;
            }
        }
    } else if (!m_akBladeBuffers.empty()) {
        for (ZrTreeKit::SGrassCell* cell : cells) {
            cell->m_uBlades = PopulateCell(cell->m_afBounds, m_akBladeBuffers[0]);
            WriteCell(cell, m_akBladeBuffers[0]);
        }
    }
    m_bCellsCulled = true;
    m_bPopulated = true;
}

u32 ZrTreesGrassGenerator::PopulateCell(const f32* bounds, std::vector<ZrTreesGrassVertex>& blades)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const ZrTreesConfiguration* config = Configuration();
    if (!manager || !config)
        return 0;
    std::mt19937 rng(0);
    const u32 capacity = 4 * m_uMaxBladesPerCell;
    if (blades.size() < capacity)
        PrefillBladeBuffer(blades, capacity);
    const f32 density = f32(manager->GetQualityRecord().m_iGrassDensity);
    const i32 typesRows = std::max(config->m_iGrassTypesRows, 1), typesCols = std::max(config->m_iGrassTypesCols, 1);
    const size_t pictures = std::min(config->m_aGrassCells.size(),
                                     size_t(std::max(m_kGrassRI.GetAtlasRows() * m_kGrassRI.GetAtlasColumns(), 0)));
    const f32 sum = config->m_fGrassFrequencySum;
    u32 written = 0;
    for (size_t a = 0; a < pictures && sum > 0.0f; ++a) {
        const ZrTreesGrassCell& placement = config->m_aGrassCells[a];
        const u32 count = u32(std::max(0.0f, std::trunc(placement.m_fFrequency / sum * density)));
        for (u32 j = 0; j < count; ++j) {
            f32 w = Uniform(rng, placement.m_fWidthLow, placement.m_fWidthHigh);
            f32 h = Uniform(rng, placement.m_fHeightLow, placement.m_fHeightHigh);
            const f32 x = Uniform(rng, bounds[0], bounds[2]);
            const f32 y = Uniform(rng, bounds[1], bounds[3]);
            SSample s;
            const bool sampled = SampleGrassMap(x, y, w, true, s);
            const f32 r = Uniform(rng, 0.0f, 1.0f);
            if (!sampled || r > s.m_fDensity || written + 4 > capacity)
                continue;
            if (s.m_fSize > 0) {
                w *= 2 * s.m_fSize;
                h *= 2 * s.m_fSize;
            }
            i32 t = i32(std::trunc((s.m_fType >= 1.0f ? 0.95f : s.m_fType) * 4.0f));
            if (t >= typesRows * typesCols)
                t = typesRows * typesCols - 1;
            if (t < 0)
                t = 0;
            const f32* rect = m_kGrassRI.GetAtlasRect(i32(a), (j % 2 == 0) ? 1 : 0);
            const f32 uo = f32(t % typesRows) * m_fAtlasCellU, vo = f32(t / typesRows) * m_fAtlasCellV;
            const f32 uv[4][2] = {{rect[0], rect[1]}, {rect[2], rect[1]}, {rect[2], rect[3]}, {rect[0], rect[3]}};
            for (u32 k = 0; k < 4; ++k) {
                ZrTreesGrassVertex& v = blades[written + k];
                v.m_afPosition[0] = x - 0.5f * m_fHalfTexelX;
                v.m_afPosition[1] = y - m_fHalfTexelY;
                v.m_afPosition[2] = s.m_fHeight;
                v.m_fWidth = w;
                v.m_fHeight = h;
                v.m_afTexCoord[0] = uo + uv[k][0] * m_fAtlasCellU;
                v.m_afTexCoord[1] = vo + uv[k][1] * m_fAtlasCellV;
                for (int c = 0; c < 3; ++c) {
                    v.m_auTintA[c] = Byte(s.m_afTintA[c]);
                    v.m_auTintB[c] = Byte(s.m_afTintB[c]);
                }
            }
            written += 4;
        }
    }
    return written / 4;
}

//-----------------------------------------------------------------------------
// drawing
//-----------------------------------------------------------------------------

bool ZrTreesGrassGenerator::Render(const CGrassRI::SLighting& lighting)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const ZrTreesConfiguration* config = Configuration();
    if (!manager || !config || !config->m_bRenderGrass || !m_bInitialised || m_kGrassRI.GetAtlasColumns() < 1)
        return false;
    if (!m_bCellsCulled || !m_bPopulated)
        return true;
    // The trees' own mode comes back after the blades.
    const i32 mode = manager->GetTransparencyMode();
    manager->SetTransparencyMode(config->m_iGrassTransparentTextureMode);
    DefaultDepthAndAlpha();
    const bool ok = m_kGrassRI.Render(m_kStats, m_kCulledCells, manager->GetSunDirection(), lighting);
    manager->SetTransparencyMode(mode);
    return ok;
}

bool ZrTreesGrassGenerator::RenderFrame(const ZrTreeKit::CView& view, ZrTreeKit::CShaderLoader* loader, f32 seconds)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return false;
    if (!m_bInitialised && !m_bSetupTried) {
        m_bSetupTried = true;
        const ZrTreesForest* forest = manager->GetForestCount() ? manager->GetForest(0) : nullptr;
        const ZrTreesBase* model = forest && forest->GetTreeModelCount() ? forest->GetTreeModel(0) : nullptr;
        SetupGrass(loader, model ? model->GetKitTree() : nullptr);
    }
    if (!m_bInitialised || !UpdateGrassMap() || !IsReady())
        return false;
    AdvanceWind(seconds);
    Cull(view);
    const ZrTreesLightMaterial& light = manager->GetRenderInfo().m_kLightMaterial;
    CGrassRI::SLighting lighting;
    for (int k = 0; k < 3; ++k) {
        lighting.m_afAmbient[k] = light.m_afAmbient[k];
        lighting.m_afDiffuse[k] = light.m_afDiffuse[k];
    }
    return Render(lighting);
}
