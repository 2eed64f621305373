// ZrFacesManager: the one faces manager.
#include "world/ZrFacesManager.h"

#include "app/ZrEsfManager.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrStream.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPixelFormat.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "render/baking/ZrTextureUtils.h"
#include "scene/ZrCachedResourceManager.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMesh.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrSceneGraph.h"

#include <cmath>
#include <unordered_map>

namespace
{
ZR_SETTING_UINT(s_uFacesCacheVersion, "ZR_FACES_CACHE_VERSION_NUMBER", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_BOOL(s_bFacesExportDebugDds, "ZR_FACES_EXPORT_DEBUG_DDS_TEXTURES", ZrSettings::CATEGORY_TUNABLE, false);

// One 32-bit hash for each part of a key: the file names keep the bits of every input.
constexpr u32 MESH_KEY_SEGMENTS = 4;
constexpr u32 TEXTURE_KEY_SEGMENTS = 3;

void AppendPart(ZrString16& key, const ZrPath& path)
{
    key.Append(u"\n");
    const ZrString16 text = path.ToString16();
    key.Append(text.CStr(), text.Length());
}
} // namespace

ZrFacesManager* ZrFacesManager::s_pInstance = nullptr;

ZrFacesManager::ZrFacesManager()
    : m_kTextureNaming(ZrString16(u"Texture-"), TEXTURE_KEY_SEGMENTS, ZrString16(u"esf"))
{
    SetVersion(s_uFacesCacheVersion);
    GetNaming().SetPrefix(ZrString16(u"Mesh-"));
    GetNaming().SetSegmentCount(MESH_KEY_SEGMENTS);
    GetNaming().SetExtension(ZrString16(u"esf"));
    BuildGammaTable(m_auGamma);
}

ZrFacesManager::~ZrFacesManager() = default;

ZrString16 ZrFacesManager::GetFaceMeshCacheKey(const ZrString8& meshName, const ZrPath& meanEsf,
                                               const ZrPath& shapeModes, const ZrPath& faceCoords)
{
    ZrString16 key;
    for (u32 i = 0; i < meshName.Length(); ++i) {
        const char16_t unit = static_cast<char16_t>(static_cast<u8>(meshName.CStr()[i]));
        key.Append(&unit, 1);
    }
    AppendPart(key, meanEsf);
    AppendPart(key, shapeModes);
    AppendPart(key, faceCoords);
    return key;
}

ZrString16 ZrFacesManager::GetFaceTextureCacheKey(const ZrPath& meanTexture, const ZrPath& textureModes,
                                                  const ZrPath& faceCoords)
{
    ZrString16 key = meanTexture.ToString16();
    AppendPart(key, textureModes);
    AppendPart(key, faceCoords);
    return key;
}

// The source list grows when the output folder is stamped, which a worker may do while another searches.
ZrRefPtr<ZrStream> ZrFacesManager::FindCachedFaceMesh(const ZrStringBase16& key, ZrPath& outPath)
{
    ZrMutexScope lock(m_kOutputMutex);
    return FindCachedFile(GetNaming(), key, m_kOutputFolder, outPath);
}

ZrRefPtr<ZrStream> ZrFacesManager::FindCachedFaceTexture(const ZrStringBase16& key, ZrPath& outPath)
{
    ZrMutexScope lock(m_kOutputMutex);
    return FindCachedFile(m_kTextureNaming, key, m_kOutputFolder, outPath);
}

bool ZrFacesManager::HasOutputFolder()
{
    ZrMutexScope lock(m_kOutputMutex);
    return !m_kOutputFolder.IsEmpty();
}

void ZrFacesManager::SetOutputFolder(const ZrPath& folder)
{
    ZrMutexScope lock(m_kOutputMutex);
    m_kOutputFolder = folder;
    m_bOutputPrepared = false;
    // Only a folder already stamped: a first start must neither write nor warn.
    if (!folder.IsEmpty() && ZrFileSystem::IsDirectory(folder) && HasCacheInfo(folder))
        AddSourceDirectory(folder, false);
}

bool ZrFacesManager::PrepareOutputFolder()
{
    ZrMutexScope lock(m_kOutputMutex);
    // No folder, no cache: an empty path would stamp and fill the current directory.
    if (m_kOutputFolder.IsEmpty())
        return false;
    if (!m_bOutputPrepared)
        m_bOutputPrepared = SetOutputDirectory(m_kOutputFolder);
    return m_bOutputPrepared;
}

bool ZrFacesManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrFacesManager();
    return s_pInstance != nullptr;
}

void ZrFacesManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ZrFacesManager::BuildGammaTable(u8* table)
{
    // Single precision throughout, so that every build gives the same bytes.
    const f32 exponent = 1.1818181f;
    for (u32 i = 0; i < 256; ++i) {
        const f32 x = static_cast<f32>(i) / 255.0f;
        const f32 power = powf(x, exponent);
        const f32 scaled = 255.0f * power;
        table[i] = static_cast<u8>(scaled);
    }
}

u8 ZrFacesManager::ApplyGamma(f32 value) const
{
    // NaN clamps to 0 as well.
    const f32 clamped = value >= 0.0f ? (value <= 255.0f ? value : 255.0f) : 0.0f;
    return m_auGamma[static_cast<u32>(clamped)];
}

namespace
{
constexpr f32 COEFFICIENT_UNIT = 0.001f;

// The coefficient count of a kind as the file gave it (an absent array counts 0).
u32 CountOf(const ZrFaceCoords& coords, ZrFaceCoords::EKind kind)
{
    return coords.GetCoefficients(kind) ? coords.GetCount(kind) : 0u;
}

// Adds each mode's deltas of vertex k, weighted, into s (modes from the last to the first).
void AddShapeModes(const std::vector<ZrFaceShapeModes::Mode>& modes, const i16* coefficients, u32 k, f32* s)
{
    for (u32 j = u32(modes.size()); j-- > 0;) {
        const ZrFaceShapeModes::Mode& mode = modes[j];
        const f32 w = mode.m_fScale * (f32(coefficients[j]) * COEFFICIENT_UNIT);
        const i16* delta = mode.m_kDeltas.data() + size_t(k) * 3u;
        s[0] += f32(delta[0]) * w;
        s[1] += f32(delta[1]) * w;
        s[2] += f32(delta[2]) * w;
    }
}

template <class Mode>
bool EachModeHolds(const std::vector<Mode>& modes, u64 deltas)
{
    for (const Mode& mode : modes)
        if (u64(mode.m_kDeltas.size()) < deltas)
            return false;
    return true;
}

void AddTextureModes(const std::vector<ZrFaceTextureModes::Mode>& modes, const i16* coefficients, u32 width,
                     u32 height, std::vector<f32>& accumulator)
{
    for (u32 j = u32(modes.size()); j-- > 0;) {
        const ZrFaceTextureModes::Mode& mode = modes[j];
        const f32 w = f32(coefficients[j]) * COEFFICIENT_UNIT * mode.m_fScale;
        // Stored rows from the last to the first: the file's rows in order, as the accumulator runs.
        size_t a = 0;
        for (u32 row = height; row-- > 0;) {
            const i8* delta = mode.m_kDeltas.data() + size_t(row) * width * 3u;
            for (u32 x = 0; x < width * 3u; ++x)
                accumulator[a++] += f32(delta[x]) * w;
        }
    }
}
} // namespace

bool ZrFacesManager::MorphFaceShape(const char* meshName, f32* positions, u32 vertexCount,
                                    const ZrFaceShapeModes& modes, const ZrFaceCoords& coords)
{
    using K = ZrFaceCoords;
    if (coords.m_uGeometryVersion != modes.m_uGeometryVersion && coords.m_uGeometryVersion != 0) {
        ZR_LOG_ERROR("%s", "Shape modes version mismatch. Have you generated the FG and the EGM with the same version "
                           "of the face tool?\n");
        return false;
    }
    if (modes.GetSymmetric().size() != CountOf(coords, K::GEOMETRY_SYMMETRIC) ||
        modes.GetAsymmetric().size() != CountOf(coords, K::GEOMETRY_ASYMMETRIC)) {
        ZR_LOG_ERROR("%s", "Shape modes count mismatch. Have you generated the FG and the EGM with the same version "
                           "of the face tool?\n");
        return false;
    }
    if (vertexCount != modes.m_uVertexCount || !EachModeHolds(modes.GetSymmetric(), u64(vertexCount) * 3u) ||
        !EachModeHolds(modes.GetAsymmetric(), u64(vertexCount) * 3u)) {
        ZR_LOG_ERROR("The mean mesh \"%s\" contains a different number of vertices than the EGM file. Check your "
                     "mesh integration\n",
                     meshName ? meshName : "");
        return false;
    }
    const i16* symmetric = coords.GetCoefficients(K::GEOMETRY_SYMMETRIC);
    const i16* asymmetric = coords.GetCoefficients(K::GEOMETRY_ASYMMETRIC);
    for (u32 k = vertexCount; k-- > 0;) {
        f32 s[3] = {0.0f, 0.0f, 0.0f};
        AddShapeModes(modes.GetSymmetric(), symmetric, k, s);
        AddShapeModes(modes.GetAsymmetric(), asymmetric, k, s);
        f32* position = positions + size_t(k) * 3u;
        position[0] += s[0];
        position[1] += -s[2];
        position[2] += s[1];
    }
    return true;
}

bool ZrFacesManager::SynthesiseFaceTexture(const u8* mean, u32 width, u32 height, const ZrFaceTextureModes& modes,
                                           const ZrFaceCoords& coords, std::vector<u8>& out) const
{
    using K = ZrFaceCoords;
    if (coords.m_uTextureVersion != modes.m_uTextureVersion && coords.m_uTextureVersion != 0) {
        ZR_LOG_ERROR("%s", "Texture modes version mismatch. Have you generated the FG and the EGT with the same "
                           "version of the face tool?\n");
        return false;
    }
    if (modes.GetSymmetric().size() != CountOf(coords, K::TEXTURE_SYMMETRIC) ||
        modes.GetAsymmetric().size() != CountOf(coords, K::TEXTURE_ASYMMETRIC)) {
        ZR_LOG_ERROR("%s", "Texture modes count mismatch. Have you generated the FG and the EGT with the same "
                           "version of the face tool?\n");
        return false;
    }
    const u64 bytes = u64(width) * u64(height) * 3u;
    if (width != modes.m_uWidth || height != modes.m_uHeight || !EachModeHolds(modes.GetSymmetric(), bytes) ||
        !EachModeHolds(modes.GetAsymmetric(), bytes) || !mean) {
        ZR_LOG_ERROR("The mean texture (%ux%u) has a different size than the EGT file (%ux%u). Check your texture "
                     "integration\n",
                     width, height, modes.m_uWidth, modes.m_uHeight);
        return false;
    }
    std::vector<f32> accumulator(static_cast<size_t>(bytes));
    for (size_t i = 0; i < accumulator.size(); ++i)
        accumulator[i] = f32(mean[i]);
    AddTextureModes(modes.GetSymmetric(), coords.GetCoefficients(K::TEXTURE_SYMMETRIC), width, height, accumulator);
    AddTextureModes(modes.GetAsymmetric(), coords.GetCoefficients(K::TEXTURE_ASYMMETRIC), width, height, accumulator);
    out.resize(size_t(bytes));
    for (size_t i = 0; i < accumulator.size(); i += 3)
        for (u32 c = 0; c < 3; ++c)
            out[i + 2 - c] = ApplyGamma(accumulator[i + c]);
    return true;
}

template <class Record>
ZrRefPtr<Record> ZrFacesManager::Load(Cache<Record>& cache, const ZrPath& path, const char* kind)
{
    {
        ZrMutexScope lock(cache.m_kMutex);
        auto found = cache.m_kRecords.find(path);
        if (found != cache.m_kRecords.end())
            return found->second;
    }
    // Read outside the lock: another thread may read the same file meanwhile, and the first record stored wins.
    const ZrString8 name = ZrNarrow(path.ToString16());
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!stream->IsOpened() || !stream->IsSuccess()) {
        ZR_LOG_ERROR("Cannot open an %s file: %s\n", kind, name.CStr());
        return ZrRefPtr<Record>();
    }
    ZrRefPtr<Record> record(new Record);
    if (!record->Read(*stream)) {
        ZR_LOG_ERROR("Cannot load an %s file: %s\n", kind, name.CStr());
        return ZrRefPtr<Record>();
    }
    ZrMutexScope lock(cache.m_kMutex);
    auto inserted = cache.m_kRecords.emplace(path, record);
    return inserted.first->second;
}

ZrRefPtr<ZrFaceCoords> ZrFacesManager::LoadFaceCoords(const ZrPath& path)
{
    return Load(m_kCoords, path, "FG");
}

ZrRefPtr<ZrFaceShapeModes> ZrFacesManager::LoadFaceShapeModes(const ZrPath& path)
{
    return Load(m_kShapes, path, "EGM");
}

ZrRefPtr<ZrFaceTextureModes> ZrFacesManager::LoadFaceTextureModes(const ZrPath& path)
{
    return Load(m_kTextures, path, "EGT");
}

u32 ZrFacesManager::GetCachedRecordCount()
{
    u32 count = 0;
    {
        ZrMutexScope lock(m_kCoords.m_kMutex);
        count += u32(m_kCoords.m_kRecords.size());
    }
    {
        ZrMutexScope lock(m_kShapes.m_kMutex);
        count += u32(m_kShapes.m_kRecords.size());
    }
    ZrMutexScope lock(m_kTextures.m_kMutex);
    return count + u32(m_kTextures.m_kRecords.size());
}

bool ZrFacesManager::CleanFacesCache(bool deleteFiles)
{
    {
        ZrMutexScope lock(m_kCoords.m_kMutex);
        m_kCoords.m_kRecords.clear();
    }
    {
        ZrMutexScope lock(m_kShapes.m_kMutex);
        m_kShapes.m_kRecords.clear();
    }
    {
        ZrMutexScope lock(m_kTextures.m_kMutex);
        m_kTextures.m_kRecords.clear();
    }
    if (!deleteFiles)
        return true;
    // Only the faces' own files of a cache folder: an output folder set elsewhere must never lose other files.
    if (m_kOutputFolder.IsEmpty() || !ZrCachedResourceManager::IsOnCacheOrUserDrive(m_kOutputFolder)) {
        ZR_LOG_ERROR("ZrFacesManager::CleanFacesCache: %s is not a cache folder; nothing is deleted\n",
                     ZrNarrow(m_kOutputFolder.ToString16()).CStr());
        return false;
    }
    bool all = true;
    ZrPath folder = m_kOutputFolder;
    folder.EnsureTrailingSeparator();
    for (const char16_t* pattern : {u"Mesh-*.esf", u"Texture-*.esf"}) {
        ZrPath search = folder;
        search.Append(ZrPath(pattern));
        ZrFileSystem::FileFoundList found;
        ZrFileSystem::FindFiles(search, ZrFileSystem::KIND_FILE, found);
        for (u32 i = 0; i < found.Count(); ++i) {
            ZrPath file = folder;
            file.Append(found[i].m_kName);
            all = ZrFileSystem::DeleteFile(file) && all;
        }
    }
    return all;
}

//-----------------------------------------------------------------------------
// Face meshes
//-----------------------------------------------------------------------------

namespace
{
constexpr u16 NODE_FLAG_SELECTIVE_UPDATE = EnAVObject::FLAG_SELECTIVE_UPDATE;
constexpr u32 PROPERTY_TEXTURING = 8;

ZrString8 FacePathText(const ZrPath& path)
{
    return ZrToUtf8(path);
}

// The result a scene file holding the face mesh gives: a private placed copy when the mesh hangs from the first
// top-level object (or is it), else a clone of that object as a scene graph with the mesh wrapped in place.
ZrRefPtr<ZrMeshLoaderResult> ResultFromEsf(ZrEsf* esf, const ZrString8& name, const ZrPath& path)
{
    EnMesh* mesh = esf ? EnDynamicCast<EnMesh>(esf->FindObjectByName(name.CStr())) : nullptr;
    if (!mesh) {
        ZR_LOG_ERROR("Cannot find a mesh called \"%s\" in %s\n", name.CStr(), FacePathText(path).CStr());
        return nullptr;
    }
    EnAVObject* top = EnDynamicCast<EnAVObject>(esf->GetObjectAt(0));
    ZrRefPtr<ZrMeshLoaderResult> result(new ZrMeshLoaderResult);
    if (!top || top == mesh || mesh->GetParent() == top) {
        result->m_kMesh = new ZrMesh(mesh, true, true);
        return result;
    }
    EnCloningProcess cloning(EnCloningProcess::COPY_EXACT, '$');
    EnPointer<EnAVObject> clone(static_cast<EnAVObject*>(top->CloneWithProcess(cloning)));
    EnAVObject* inClone = clone->GetObjectByName(EnFixedString(name.CStr()));
    if (!EnDynamicCast<EnMesh>(inClone)) {
        ZR_LOG_ERROR("Cannot find a mesh called \"%s\" in %s\n", name.CStr(), FacePathText(path).CStr());
        return nullptr;
    }
    result->m_kSceneGraph = new ZrSceneGraph(clone);
    result->m_kMesh = new ZrMesh(inClone, false, false);
    return result;
}

// Replaces every stream of the mesh by a writable copy (a stream shared by two references is copied once) and adds
// the displacements to the morphed element while the copies are locked. False with one line for a stream the CPU
// cannot read.
bool MorphStreams(EnMesh* mesh, const char* meshName, const EnFixedString& element, const std::vector<f32>& deltas)
{
    struct Copy
    {
        EnDataStream* m_pStream;
        u8* m_pData;
    };
    std::unordered_map<EnDataStream*, Copy> copies;
    for (u32 i = mesh->GetStreamRefCount(); i-- > 0;) {
        EnDataStreamRef* ref = mesh->GetStreamRefAt(i);
        EnDataStream* source = ref ? ref->GetDataStream() : nullptr;
        if (!source || copies.count(source))
            continue;
        if (!(source->GetAccessMask() & EnDataStream::ACCESS_CPU_READ)) {
            ZR_LOG_ERROR("The data stream #%u of \"%s\" is not CPU-readable.Check the exported mesh library\n", i,
                         meshName);
            for (auto& entry : copies) {
                entry.second.m_pStream->Unlock(EnDataStream::LOCK_WRITE);
                EnPointer<EnDataStream> drop(entry.second.m_pStream);
            }
            return false;
        }
        const u8 access = source->GetUsage() == EnDataStream::USAGE_USER
                              ? u8(EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC)
                              : u8(EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ);
        EnDataStream* copy = EnDataStream::CreateDataStream(source->GetElements(), source->GetCount(), access,
                                                            source->GetUsage());
        if (!copy)
            copy = EnDataStream::CreateDataStream(source->GetElements(), source->GetCount(),
                                                  u8(EnDataStream::ACCESS_CPU_READ |
                                                     EnDataStream::ACCESS_CPU_WRITE_STATIC),
                                                  EnDataStream::USAGE_USER);
        copy->GetRegions() = source->GetRegions();
        copy->SetCloningBehavior(source->GetCloningBehavior());
        u8* target = static_cast<u8*>(copy->Lock(EnDataStream::LOCK_WRITE));
        const void* data = source->Lock(EnDataStream::LOCK_READ);
        if (target && data)
            std::memcpy(target, data, source->GetSize() < copy->GetSize() ? source->GetSize() : copy->GetSize());
        source->Unlock(EnDataStream::LOCK_READ);
        copies.emplace(source, Copy{copy, target});
    }
    // The references take the copies (the mean mesh keeps its own streams).
    for (u32 i = 0; i < mesh->GetStreamRefCount(); ++i) {
        EnDataStreamRef* ref = mesh->GetStreamRefAt(i);
        auto found = ref ? copies.find(ref->GetDataStream()) : copies.end();
        if (found != copies.end())
            ref->SetDataStream(found->second.m_pStream);
    }
    EnDataStreamRef* ref = nullptr;
    EnDataStreamElement field;
    if (mesh->FindStreamRefAndElementBySemantic(element, 0, EnDataStreamElement::F_FLOAT32_3, ref, field)) {
        auto found = copies.find(nullptr);
        for (auto it = copies.begin(); it != copies.end(); ++it)
            if (it->second.m_pStream == ref->GetDataStream())
                found = it;
        u8* data = found != copies.end() ? found->second.m_pData : nullptr;
        const u32 stride = ref->GetDataStream()->GetStride();
        // Vertices are numbered over the submeshes in order, as the EGM's deltas are.
        size_t k = 0;
        for (u32 submesh = 0; data && submesh < mesh->GetSubmeshCount(); ++submesh) {
            const EnDataStream::Region* region = ref->GetRegionForSubmesh(submesh);
            if (!region)
                continue;
            for (u32 v = 0; v < region->m_uCount && (k + 1) * 3 <= deltas.size(); ++v, ++k) {
                f32 position[3];
                u8* at = data + size_t(region->m_uStart + v) * stride + field.m_uOffset;
                std::memcpy(position, at, sizeof(position));
                for (u32 c = 0; c < 3; ++c)
                    position[c] += deltas[k * 3 + c];
                std::memcpy(at, position, sizeof(position));
            }
        }
    }
    for (auto& entry : copies)
        entry.second.m_pStream->Unlock(EnDataStream::LOCK_WRITE);
    return true;
}

// The node the stored face hangs from: for a skinned mesh a copy of its root-bone parent holding copies of the
// bones (the modifier bound to them), else a new unnamed node. Null with one line when the skin has no root parent.
EnNode* BuildFaceRoot(EnMesh* mesh)
{
    EnSkinningMeshModifier* skin =
        EnDynamicCast<EnSkinningMeshModifier>(mesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
    if (!skin)
        return new EnNode;
    EnAVObject* rootParent = skin->GetRootBoneParent();
    if (!rootParent) {
        ZR_LOG_ERROR("%s", "Internal error: cannot find the root bone parent of the skinning mesh modifier of the "
                           "morphed mesh\n");
        return nullptr;
    }
    EnNode* root = new EnNode;
    root->SetName(rootParent->GetName());
    root->SetLocalTransform(rootParent->GetLocalTransform());
    root->SetFlag(NODE_FLAG_SELECTIVE_UPDATE, true);
    EnPointer<EnMeshModifier> hold(skin);
    skin->SetRootBoneParent(root);
    mesh->DetachModifier(skin);
    for (u32 i = skin->GetBoneCount(); i-- > 0;) {
        EnAVObject* bone = skin->GetBone(i);
        EnNode* copy = new EnNode;
        if (bone) {
            copy->SetName(bone->GetName());
            copy->SetLocalTransform(bone->GetLocalTransform());
        }
        skin->SetBone(i, copy);
        root->AttachChild(copy);
    }
    mesh->AttachModifier(skin);
    return root;
}
} // namespace

bool ZrFacesManager::SaveCacheFile(ZrEsf* esf)
{
    if (!PrepareOutputFolder())
        return false;
    ZrEsfManager* manager = ZrEsfManager::Instance();
    if (!manager)
        return false;
    EnStream* engine = manager->AcquireStream(1);
    for (u32 i = 0; i < esf->GetObjectCount(); ++i)
        engine->AddTopObject(esf->GetObjectAt(i));
    u8* bytes = nullptr;
    u32 size = 0;
    bool saved = engine->SaveToMemory(bytes, size);
    engine->ClearError();
    engine->Reset();
    manager->ReleaseStream(1, engine);
    // Beside the path, then moved over it, without a disk sync: a cache file cut by a crash either is not there or
    // does not load, and the face is made again; a sync per face would cost more than making it.
    ZrPath temporary = esf->GetPath();
    ZrString16 name = temporary.ToString16();
    name.Append(u".tmp");
    temporary = ZrPath(name);
    if (saved) {
        ZrRefPtr<ZrFileStream> file(new ZrFileStream(temporary, ZrFileStream::WRITE_ONLY));
        saved = file->IsOpened() && file->GetError() == 0 && file->Write(bytes, size) == size;
        file.Reset(nullptr);
        saved = saved && ZrFileSystem::ReplaceFile(temporary, esf->GetPath(), false);
        if (!saved)
            ZrFileSystem::DeleteFile(temporary);
    }
    if (bytes)
        EnMemFree(bytes);
    return saved;
}

ZrRefPtr<ZrMeshLoaderResult> ZrFacesManager::CreateFaceMesh(const ZrString8& meshName, const ZrPath& meanEsf,
                                                            const ZrPath& shapeModes, const ZrPath& faceCoords, u32)
{
    const ZrString16 key = GetFaceMeshCacheKey(meshName, meanEsf, shapeModes, faceCoords);
    ZrPath cachePath;
    if (ZrRefPtr<ZrStream> cached = FindCachedFaceMesh(key, cachePath)) {
        cached.Reset(nullptr);
        if (ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(cachePath))
            return ResultFromEsf(esf.Get(), meshName, cachePath);
        ZR_LOG_WARNING("Cannot load the generated face mesh in %s\n", FacePathText(cachePath).CStr());
    }
    ZrRefPtr<ZrEsf> mean = ZrEsfManager::Find(meanEsf);
    if (!mean) {
        ZR_LOG_ERROR("Cannot load the mean mesh ESF in %s\n", FacePathText(meanEsf).CStr());
        return nullptr;
    }
    if (!EnDynamicCast<EnMesh>(mean->FindObjectByName(meshName.CStr()))) {
        ZR_LOG_ERROR("Cannot find a mesh called \"%s\" in %s\n", meshName.CStr(), FacePathText(meanEsf).CStr());
        return nullptr;
    }
    ZrRefPtr<ZrFaceShapeModes> modes = LoadFaceShapeModes(shapeModes);
    if (!modes)
        return nullptr;
    ZrRefPtr<ZrFaceCoords> coords = LoadFaceCoords(faceCoords);
    if (!coords)
        return nullptr;
    ZrRefPtr<ZrMeshLoaderResult> result =
        SynthesiseFaceMesh(meshName, mean.Get(), meanEsf, *modes, *coords, cachePath);
    if (!result)
        ZR_LOG_ERROR("Cannot create the face mesh of\nmean mesh name: %s\nmean mesh ESF: %s\nshape modes: %s\nface "
                     "coords: %s\n",
                     meshName.CStr(), FacePathText(meanEsf).CStr(), FacePathText(shapeModes).CStr(), FacePathText(faceCoords).CStr());
    return result;
}

ZrRefPtr<ZrMeshLoaderResult> ZrFacesManager::SynthesiseFaceMesh(const ZrString8& meshName, ZrEsf* mean,
                                                                const ZrPath&, const ZrFaceShapeModes& modes,
                                                                const ZrFaceCoords& coords, const ZrPath& cachePath)
{
    EnMesh* source = EnDynamicCast<EnMesh>(mean->FindObjectByName(meshName.CStr()));
    u32 vertexCount = 0;
    for (u32 submesh = 0; submesh < source->GetSubmeshCount(); ++submesh)
        vertexCount += source->GetVertexCount(submesh);
    // The displacements alone (the synthesis over zero positions): it checks versions, counts and vertices first.
    std::vector<f32> deltas(size_t(vertexCount) * 3u, 0.0f);
    if (!MorphFaceShape(meshName.CStr(), deltas.data(), vertexCount, modes, coords))
        return nullptr;

    ZrRefPtr<ZrMesh> copy;
    EnMesh* mesh = nullptr;
    {
        ZrMutexScope lock(m_kMeanMeshMutex);
        copy = new ZrMesh(source, true, true);
        mesh = EnDynamicCast<EnMesh>(copy->GetEngineObject());
        if (!mesh)
            return nullptr;
        const bool skinned = mesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI) != nullptr;
        if (!MorphStreams(mesh, meshName.CStr(), EnFixedString(skinned ? "POSITION_BP" : "POSITION"), deltas))
            return nullptr;
    }

    EnPointer<EnNode> root(BuildFaceRoot(mesh));
    if (!root)
        return nullptr;
    mesh->RemoveProperty(PROPERTY_TEXTURING);
    EnPointer<EnNode> attachment(new EnNode);
    attachment->SetName(EnFixedString("MeshAttachmentNode"));
    attachment->SetFlag(NODE_FLAG_SELECTIVE_UPDATE, true);
    bool effects = false;
    for (EnNode* ancestor = source->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        for (auto* at = ancestor->GetEffectList().GetHeadPos(); at; at = at->m_pkNext) {
            EnDynamicEffect* effect = at->m_pkElement;
            EnDynamicEffect* clone = effect ? EnDynamicCast<EnDynamicEffect>(effect->Clone()) : nullptr;
            if (!clone)
                continue;
            root->AttachChild(clone);
            clone->AttachAffectedNode(attachment);
            effects = true;
        }
    }
    if (effects) {
        root->AttachChild(attachment);
        attachment->AttachChild(mesh);
    } else {
        root->AttachChild(mesh);
    }

    ZrRefPtr<ZrEsf> registered;
    bool inserted = false;
    ZrEsfManager::LoadCached(cachePath, root, registered, inserted);
    if (!registered) {
        ZR_LOG_ERROR("Cannot create a face mesh ESF in %s\n", FacePathText(cachePath).CStr());
        return nullptr;
    }
    if (!inserted)
        return ResultFromEsf(registered.Get(), meshName, cachePath);
    m_uSynthesisedMeshes.fetch_add(1, std::memory_order_relaxed);
    // The face is made either way: a cache file that cannot be written only means making it again next time.
    if (HasOutputFolder() && !SaveCacheFile(registered.Get()))
        ZR_LOG_WARNING("Cannot save a face mesh ESF in %s: the face is not cached\n", FacePathText(cachePath).CStr());
    ZrRefPtr<ZrMeshLoaderResult> result(new ZrMeshLoaderResult);
    if (effects) {
        EnCloningProcess cloning(EnCloningProcess::COPY_EXACT, '$');
        EnPointer<EnAVObject> clone(static_cast<EnAVObject*>(root->CloneWithProcess(cloning)));
        result->m_kSceneGraph = new ZrSceneGraph(clone);
        result->m_kMesh = new ZrMesh(clone->GetObjectByName(mesh->GetName()), false, false);
    } else {
        result->m_kMesh = new ZrMesh(mesh, true, true);
    }
    return result;
}

//-----------------------------------------------------------------------------
// Face textures
//-----------------------------------------------------------------------------

ZrRefPtr<ZrTexture> ZrFacesManager::CreateFaceTexture(const ZrPath& meanTexture, const ZrPath& textureModes,
                                                      const ZrPath& faceCoords, u32 loadFlags)
{
    const ZrString16 key = GetFaceTextureCacheKey(meanTexture, textureModes, faceCoords);
    ZrPath cachePath;
    ZrTextureManager* textures = ZrTextureManager::Instance();
    if (ZrRefPtr<ZrStream> cached = FindCachedFaceTexture(key, cachePath)) {
        if (textures) {
            ZrRefPtr<ZrTexture> texture = textures->LoadTexture(
                cachePath, cached.Get(), loadFlags | ZrTextureManager::LT_STREAM_IS_ESF, nullptr);
            // A damaged cache file loads as the missing-picture replacement (size 1): it is made again.
            if (texture && texture->GetEstimatedSize() > 1)
                return texture;
            textures->Forget(cachePath);
        }
    }
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(meanTexture, ZrFileStream::READ_ONLY));
    if (!file->IsOpened() || file->GetError() != 0) {
        ZR_LOG_ERROR("Cannot find the mean texture in %s\n", FacePathText(meanTexture).CStr());
        return nullptr;
    }
    EnPointer<EnPixelData> pixels;
    {
        const u64 size = file->GetSize();
        EnImageConverter* converter = EnImageConverter::GetImageConverter();
        constexpr u64 MAX_MEAN_TEXTURE_BYTES = 64u << 20;
        if (converter && size > 0 && size <= MAX_MEAN_TEXTURE_BYTES) {
            std::vector<u8> bytes(static_cast<size_t>(size));
            if (file->Read(bytes.data(), size) == size)
                pixels = converter->ReadImageMemory(FacePathText(meanTexture).CStr(), bytes.data(), u32(size), nullptr);
        }
    }
    if (!pixels) {
        ZR_LOG_ERROR("Cannot load the mean texture in %s\n", FacePathText(meanTexture).CStr());
        return nullptr;
    }
    ZrRefPtr<ZrFaceTextureModes> modes = LoadFaceTextureModes(textureModes);
    if (!modes)
        return nullptr;
    ZrRefPtr<ZrFaceCoords> coords = LoadFaceCoords(faceCoords);
    if (!coords)
        return nullptr;

    ZrRefPtr<ZrTexture> result;
    const u32 width = pixels->GetWidth(0), height = pixels->GetHeight(0);
    const bool rgb24 = pixels->GetPixelFormat() == EnPixelFormat::RGB24 && pixels->GetNumFaces() == 1 &&
                       pixels->GetNumMipmapLevels() == 1;
    std::vector<u8> synthesised;
    if (!rgb24 && width == modes->m_uWidth && height == modes->m_uHeight) {
        ZR_LOG_ERROR("%s", "Unsupported mean texture format: only single face, no-mipmapped, RGB24 textures are "
                           "supported\n");
    } else if (SynthesiseFaceTexture(rgb24 ? pixels->GetPixels(0) : nullptr, width, height, *modes, *coords,
                                     synthesised)) {
        EnPointer<EnPixelData> made(new EnPixelData(width, height, EnPixelFormat::RGB24, 1, 1));
        std::memcpy(made->GetPixels(0), synthesised.data(), synthesised.size());
        EnPointer<EnPixelData> compressed =
            ZrTextureUtils::CompressPixelData(made, ZrTextureUtils::COMPRESS_DXT1, 0);
        if (!compressed)
            ZR_LOG_ERROR("%s", "Internal error: cannot compress pixel data\n");
        else
            result = StoreFaceTexture(compressed, cachePath);
    }
    if (!result)
        ZR_LOG_ERROR("Mean texture path: %s\nTexture modes path: %s\nFace coords path: %s\n",
                     FacePathText(meanTexture).CStr(), FacePathText(textureModes).CStr(), FacePathText(faceCoords).CStr());
    return result;
}

ZrRefPtr<ZrTexture> ZrFacesManager::StoreFaceTexture(EnPixelData* compressed, const ZrPath& cachePath)
{
    if (s_bFacesExportDebugDds) {
        ZrPath dds = cachePath;
        dds.SetExtension(u"dds");
        if (PrepareOutputFolder())
            ZrTextureUtils::SaveTexture(dds, compressed);
    }
    ZrRefPtr<ZrEsf> registered;
    bool inserted = false;
    ZrEsfManager::LoadCached(cachePath, compressed, registered, inserted);
    if (!registered) {
        ZR_LOG_ERROR("Cannot create a face texture in %s\n", FacePathText(cachePath).CStr());
        return nullptr;
    }
    if (!inserted) {
        EnPixelData* data =
            registered->GetObjectCount() ? EnDynamicCast<EnPixelData>(registered->GetObjectAt(0)) : nullptr;
        EnSourceTexture* source = data ? EnSourceTexture::Create(data, EnTexture::FormatPreferences()) : nullptr;
        if (!source) {
            ZR_LOG_ERROR("%s", "Internal error: cannot create a EnSourceTexture\n");
            return nullptr;
        }
        return ZrTexture::FromEnTexture(source, ZrTexture::ESTIMATE_SIZE);
    }
    m_uSynthesisedTextures.fetch_add(1, std::memory_order_relaxed);
    if (HasOutputFolder() && !SaveCacheFile(registered.Get()))
        ZR_LOG_WARNING("Cannot save a face texture ESF in %s: the face is not cached\n",
                       FacePathText(cachePath).CStr());
    EnSourceTexture* source = EnSourceTexture::Create(compressed, EnTexture::FormatPreferences());
    if (!source) {
        ZR_LOG_ERROR("%s", "Internal error: cannot create a EnSourceTexture\n");
        return nullptr;
    }
    ZrRefPtr<ZrTexture> texture(new ZrTexture);
    texture->SetTexture(cachePath, source, u32(compressed->GetTotalSize()));
    if (ZrTextureManager* textures = ZrTextureManager::Instance())
        return textures->RegisterTexture(cachePath, texture.Get());
    return texture;
}
