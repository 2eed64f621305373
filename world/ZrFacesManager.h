// ZrFacesManager: generates the people's faces from the face-model data and caches them; it reads cached faces from
// its source folders and writes new ones to its output folder. Headless it generates nothing and keeps the folders.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "world/ZrFaceModelFiles.h"

#include <unordered_map>
#include <vector>

class ZrFacesManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrFacesManager* Get() { return s_pInstance; }

    ZrFacesManager() { BuildGammaTable(m_auGamma); }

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

    // Empties the three record caches; with deleteFiles also deletes the output folder's cached faces, only
    // "Mesh-*.esf" and "Texture-*.esf", and only in a folder on the cache or the user drive (any other is refused
    // with one line and nothing is deleted). False when a folder is refused or a deletion fails.
    bool CleanFacesCache(bool deleteFiles);

    void AddSourceFolder(const ZrPath& folder) { m_kSourceFolders.push_back(folder); }
    void SetOutputFolder(const ZrPath& folder) { m_kOutputFolder = folder; }
    const std::vector<ZrPath>& GetSourceFolders() const { return m_kSourceFolders; }
    const ZrPath& GetOutputFolder() const { return m_kOutputFolder; }

private:
    std::vector<ZrPath> m_kSourceFolders;
    ZrPath m_kOutputFolder;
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
