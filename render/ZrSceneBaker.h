// ZrSceneBaker: the game's baked-scene resources (baked textures and scenes), reset when the renderer changes, and
// the request lists through which the baking managers queue bakes. Headless nothing is drawn: a bake completes when
// queued, by writing a small valid DDS picture of the requested format (one 4 x 4 block) to its cache file and
// handing it to its exporter, so that caches and exported pictures behave as after a real bake.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrTypes.h"
#include "render/ZrBakingOptions.h"

#include <memory>
#include <vector>

class ZrTaskContext;
class ZrTexture;

// Receives a finished bake's picture (a whole DDS file) and writes it where it belongs.
class ZrSceneBakeExporter
{
public:
    virtual ~ZrSceneBakeExporter() = default;
    virtual bool ExportTexture(const std::vector<u8>& dds) = 0;
};

// One queued bake: what to bake, how, and where its picture goes.
struct ZrSceneBakeRequest
{
    ZrBakingOptions m_kOptions;
    ZrString16 m_strScene;
    // The cache file written when the bake completes; empty for none.
    ZrPath m_kOutput;
    ZrSceneBakeExporter* m_pExporter = nullptr;
    bool m_bCompleted = false;
};

// The requests of one baking manager.
class ZrSceneBakeRequestList
{
public:
    // Queues a bake (options, scene, cache file or empty, exporter or null); null (logged) when its picture could
    // not be written or exported.
    ZrSceneBakeRequest* QueueBake(const ZrBakingOptions& options, const ZrString16& scene, const ZrPath& output,
                                  ZrSceneBakeExporter* exporter, ZrTaskContext* context);
    // A plain request of the scene at its own size, or at width x height.
    ZrSceneBakeRequest* QueueRequest(const ZrString16& scene);
    ZrSceneBakeRequest* QueueRequest(u32 width, u32 height, const ZrString16& scene);
    void DropAll() { m_kRequests.clear(); }
    u32 GetCount() const { return u32(m_kRequests.size()); }
    const ZrSceneBakeRequest* Get(u32 index) const { return m_kRequests[index].get(); }

private:
    std::vector<std::unique_ptr<ZrSceneBakeRequest>> m_kRequests;
};

class ZrSceneBaker
{
public:
    static bool Create();
    static void Destroy();
    static ZrSceneBaker* Get() { return s_pInstance; }

    // Drops every baked resource so that it is baked again for the new renderer.
    void ResetBakedResources() { ++m_uResetCount; }
    u32 GetResetCount() const { return m_uResetCount; }
    // The renderer's baking list: the options of every bake given to it.
    void RegisterBakingOptions(const ZrBakingOptions& options) { m_kRegistered.push_back(options); }
    u32 GetRegisteredCount() const { return u32(m_kRegistered.size()); }

    // A loaded texture is complete when the renderer has its picture (not the stand-in of a failed load).
    static bool IsTextureComplete(const ZrTexture* texture);
    // The placeholder picture of a format: a DDS header and one 4 x 4 block of pixels.
    static std::vector<u8> MakePlaceholderDds(ZrBakingOptions::Format format);
    // Writes bytes to a temporary file beside path, then puts it in place; false (logged) on any failure.
    static bool WriteFileSafely(const ZrPath& path, const std::vector<u8>& bytes);

private:
    u32 m_uResetCount = 0;
    std::vector<ZrBakingOptions> m_kRegistered;

    static ZrSceneBaker* s_pInstance;
};
