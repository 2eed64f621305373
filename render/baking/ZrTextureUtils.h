// ZrTextureUtils: the one toolbox for pixel data the game makes itself: conversion and DXT compression (libsquish),
// saving as a DDS or engine scene file, swapping a live texture's pixel data, and three solid replacement pictures.
#pragma once

#include "core/ZrPath.h"
#include "engine/main/EnRefObject.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class EnPixelData;
class EnPixelFormat;
class EnSourceTexture;
class EnTexture;
class ZrTexture;

class ZrTextureUtils : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum ECompressFormat : u32
    {
        COMPRESS_RGBA = 0,
        COMPRESS_RGB = 1,
        COMPRESS_DXT1 = 2,
        COMPRESS_DXT3 = 3,
        COMPRESS_DXT5 = 4,
    };
    enum EReplacement : u32
    {
        REPLACEMENT_MISSING = 0, // opaque red: a file that cannot load
        REPLACEMENT_BAKING = 1,  // transparent white: a bake not finished yet
        REPLACEMENT_DUMMY = 2,   // pale blue: every texture in the dummy-texture mode
        REPLACEMENT_COUNT = 3,
    };
    static constexpr u32 REPLACEMENT_SIZE = 16;
    static constexpr u32 REPLACEMENT_LEVELS = 5;

    // The block compressor (libsquish's masked block compression); tests put a recorder in its place.
    using BlockCompressor = void (*)(const u8* rgba, int mask, void* block, int flags);
    static BlockCompressor ms_pfnCompressBlock;

    static void Create();
    static void Destroy();
    static ZrTextureUtils* Get() { return s_pInstance; }

    // A new texture sharing the replacement pixel data; null for an index past the last.
    EnSourceTexture* GetReplacementTexture(u32 index) const;
    // The dummy mode's replacement as one texture, made once and kept while the utilities live (a texture kept
    // beyond them would outlive the engine).
    EnTexture* GetDummyTexture() const;
    EnPixelData* GetReplacementPixelData(u32 index) const;

    // New pixel data in the format (quality 0 to 2 picks the colour fit), or null with one log line.
    static EnPointer<EnPixelData> CompressPixelData(EnPixelData* data, ECompressFormat format, u32 quality);
    // The libsquish flags of a compressed format and quality (0 for the uncompressed ones).
    static int GetSquishFlags(ECompressFormat format, u32 quality);
    // ".dds" (any case) writes a DDS file, ".esf" an engine scene file, both through a temporary file and a rename;
    // any other extension answers false and writes nothing.
    static bool SaveTexture(const ZrPath& path, EnPixelData* data);
    // The DDS file of the pixel data; empty for data without storage.
    static std::vector<u8> BuildDds(const EnPixelData& data);
    // Gives the texture the pixel data and has its renderer data rebuilt on the texture manager's next update.
    static void SetTexturePixelData(ZrTexture* texture, EnPixelData* data);

    // The engine's texture-data lock (recursive; owner and depth recorded).
    static void EnterTextureDataLock();
    static void LeaveTextureDataLock();

    // Public for the reflection factories; the process uses the one instance Create makes.
    ZrTextureUtils();
    ~ZrTextureUtils();

private:
    EnPointer<EnPixelData> m_aspReplacements[REPLACEMENT_COUNT];
    mutable EnPointer<EnTexture> m_spDummy;

    static ZrTextureUtils* s_pInstance;
};
