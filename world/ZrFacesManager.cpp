// ZrFacesManager: the one faces manager.
#include "world/ZrFacesManager.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrStream.h"
#include "scene/ZrCachedResourceManager.h"

#include <cmath>

namespace
{
ZR_SETTING_UINT(s_uFacesCacheVersion, "ZR_FACES_CACHE_VERSION_NUMBER", ZrSettings::CATEGORY_TUNABLE, 2);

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

ZrRefPtr<ZrStream> ZrFacesManager::FindCachedFaceMesh(const ZrStringBase16& key, ZrPath& outPath)
{
    return FindCachedFile(GetNaming(), key, m_kOutputFolder, outPath);
}

ZrRefPtr<ZrStream> ZrFacesManager::FindCachedFaceTexture(const ZrStringBase16& key, ZrPath& outPath)
{
    return FindCachedFile(m_kTextureNaming, key, m_kOutputFolder, outPath);
}

void ZrFacesManager::SetOutputFolder(const ZrPath& folder)
{
    m_kOutputFolder = folder;
    m_bOutputPrepared = false;
    // Only a folder already stamped: a first start must neither write nor warn.
    if (!folder.IsEmpty() && ZrFileSystem::IsDirectory(folder) && HasCacheInfo(folder))
        AddSourceDirectory(folder, false);
}

bool ZrFacesManager::PrepareOutputFolder()
{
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
