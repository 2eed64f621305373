// ZrFacesManager: generates the people's faces from the face-model data and caches them, a cached-resource manager:
// it reads cached faces from its source directories and writes new ones to its output folder, which is stamped only
// when the first face is written there (a run that makes none, as a headless one, leaves the disk alone).
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "scene/ZrCachedResourceManager.h"
#include "world/ZrFaceModelFiles.h"

#include <atomic>
#include <unordered_map>
#include <vector>

class EnPixelData;
class ZrEsf;
class ZrMeshLoaderResult;
class ZrStream;
class ZrTexture;

class ZrFacesManager : public ZrCachedResourceManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrFacesManager* Get() { return s_pInstance; }

    // The cache version from ZR_FACES_CACHE_VERSION_NUMBER; meshes named "Mesh-<hashes>.esf", textures
    // "Texture-<hashes>.esf".
    ZrFacesManager();
    ~ZrFacesManager() override;

    // The cache keys: the inputs joined by "\n", the mesh's name first; a change of any one changes the key.
    static ZrString16 GetFaceMeshCacheKey(const ZrString8& meshName, const ZrPath& meanEsf, const ZrPath& shapeModes,
                                          const ZrPath& faceCoords);
    static ZrString16 GetFaceTextureCacheKey(const ZrPath& meanTexture, const ZrPath& textureModes,
                                             const ZrPath& faceCoords);
    // The open stream of a key's cached face when a source directory holds it, else null with the path in the
    // output folder where it is to be written.
    ZrRefPtr<ZrStream> FindCachedFaceMesh(const ZrStringBase16& key, ZrPath& outPath);
    ZrRefPtr<ZrStream> FindCachedFaceTexture(const ZrStringBase16& key, ZrPath& outPath);
    const ZrCacheFileNaming& GetTextureNaming() const { return m_kTextureNaming; }
    // Stamps the output folder as the cache's output directory the first time (the generators call it before
    // writing); false (logged by the base) when it cannot, and false without a line when no folder is set.
    bool PrepareOutputFolder();
    // Whether faces are cached at all: without an output folder they are made and never written.
    bool HasOutputFolder();

    // The synthesised texture's gamma: g[i] = the integer part of 255 * x^e, x = i / 255 and e = 1.1818181 as
    // single-precision floats, the power rounded to single precision before the product.
    static void BuildGammaTable(u8* table);
    const u8* GetGammaTable() const { return m_auGamma; }
    // An accumulated channel value clamped to 0..255, its integer part mapped through the table.
    u8 ApplyGamma(f32 value) const;

    // The shape synthesis over a mean mesh's positions (x, y, z per vertex, the vertices numbered over the submeshes
    // in order): every vertex moves by the sum, over the symmetric then the asymmetric modes (each from the last),
    // of its deltas times scale x coefficient x 0.001; the model's y is the engine's z and its z the engine's -y.
    // False with one line when the versions (an FG of version 0 fits any), the mode counts or the vertex count
    // disagree, or a mode holds fewer deltas than vertices; nothing is changed then.
    static bool MorphFaceShape(const char* meshName, f32* positions, u32 vertexCount, const ZrFaceShapeModes& modes,
                               const ZrFaceCoords& coords);
    // The texture synthesis: the mean RGB24 bytes (width x height) plus every texture mode's deltas times
    // coefficient x 0.001 x scale (symmetric then asymmetric, each from the last), each channel clamped, mapped
    // through the gamma table and written in reversed channel order. False with one line, out untouched, when the
    // versions, the counts or the sizes disagree.
    bool SynthesiseFaceTexture(const u8* mean, u32 width, u32 height, const ZrFaceTextureModes& modes,
                               const ZrFaceCoords& coords, std::vector<u8>& out) const;

    // The record of a face-model file, read once and shared by every later request for the path; null (with one
    // line: "Cannot open an FG file: %s", "Cannot load an FG file: %s" and their EGM and EGT twins) when it cannot
    // be read. Each cache's lock is held for the look-up and the insertion only.
    ZrRefPtr<ZrFaceCoords> LoadFaceCoords(const ZrPath& path);
    ZrRefPtr<ZrFaceShapeModes> LoadFaceShapeModes(const ZrPath& path);
    ZrRefPtr<ZrFaceTextureModes> LoadFaceTextureModes(const ZrPath& path);
    u32 GetCachedRecordCount();

    // The head mesh of one face: the cached "Mesh-" file of the inputs when a source directory holds it, else the
    // mean mesh morphed by the EGM's modes weighted by the FG's geometry coefficients, registered with the ESF
    // manager under its cache path (a second generator of the same face takes the first one's) and saved there.
    // Null with one line when an input is missing or disagrees. The flags have no effect.
    ZrRefPtr<ZrMeshLoaderResult> CreateFaceMesh(const ZrString8& meshName, const ZrPath& meanEsf,
                                                const ZrPath& shapeModes, const ZrPath& faceCoords, u32 flags);
    // The face texture: the cached "Texture-" file when found, else the mean RGB24 texture synthesised with the
    // EGT's modes and the FG's texture coefficients, compressed to DXT1, registered, saved and entered into the
    // texture manager under its cache path. Null with one line on failure.
    ZrRefPtr<ZrTexture> CreateFaceTexture(const ZrPath& meanTexture, const ZrPath& textureModes,
                                          const ZrPath& faceCoords, u32 loadFlags);
    // How many meshes and textures were synthesised (not loaded from the cache) since construction.
    u32 GetSynthesisedMeshCount() const { return m_uSynthesisedMeshes.load(std::memory_order_relaxed); }
    u32 GetSynthesisedTextureCount() const { return m_uSynthesisedTextures.load(std::memory_order_relaxed); }

    // Empties the three record caches; with deleteFiles also deletes the output folder's cached faces, only
    // "Mesh-*.esf" and "Texture-*.esf", and only in a folder on the cache or the user drive (any other is refused
    // with one line and nothing is deleted). False when a folder is refused or a deletion fails.
    bool CleanFacesCache(bool deleteFiles);

    // Source directories are the base's (AddSourceDirectory). The output folder is kept until PrepareOutputFolder;
    // when it already holds a stamp of this version its faces are found at once (nothing is written).
    void SetOutputFolder(const ZrPath& folder);
    const ZrPath& GetOutputFolder() const { return m_kOutputFolder; }

private:
    ZrRefPtr<ZrMeshLoaderResult> SynthesiseFaceMesh(const ZrString8& meshName, ZrEsf* mean, const ZrPath& meanEsf,
                                                    const ZrFaceShapeModes& modes, const ZrFaceCoords& coords,
                                                    const ZrPath& cachePath);
    ZrRefPtr<ZrTexture> StoreFaceTexture(EnPixelData* compressed, const ZrPath& cachePath);
    // Writes a registered document to its cache path, stamping the output folder first.
    bool SaveCacheFile(ZrEsf* esf);

    ZrPath m_kOutputFolder;
    bool m_bOutputPrepared = false;
    ZrMutex m_kOutputMutex;
    // Workers making faces of one mean mesh read its streams under this lock (a read lock marks the stream).
    ZrMutex m_kMeanMeshMutex;
    std::atomic<u32> m_uSynthesisedMeshes{0};
    std::atomic<u32> m_uSynthesisedTextures{0};
    ZrCacheFileNaming m_kTextureNaming;
    u8 m_auGamma[256];

    template <class Record>
    struct Cache
    {
        struct PathHash
        {
            size_t operator()(const ZrPath& path) const { return path.Hash(); }
        };
        ZrMutex m_kMutex;
        std::unordered_map<ZrPath, ZrRefPtr<Record>, PathHash> m_kRecords;
    };
    template <class Record>
    ZrRefPtr<Record> Load(Cache<Record>& cache, const ZrPath& path, const char* kind);

    Cache<ZrFaceCoords> m_kCoords;
    Cache<ZrFaceShapeModes> m_kShapes;
    Cache<ZrFaceTextureModes> m_kTextures;

    static ZrFacesManager* s_pInstance;
};
