// ZrSceneBaker: renders a small 3D scene (a player portrait) once into an off-screen target, DXT-compresses the
// picture and hands it to an exporter, without stalling the frame: each request returns at once a texture showing a
// transparent placeholder, the work runs as four tasks (load, render, compress, export) and the compressed picture
// replaces the placeholder's pixel data in place. The render steps of successive requests run in request order.
// Where no Direct3D 9 renderer runs, and for presentation pictures on the recording device, the baking managers'
// request lists stand in: a queued bake completes at once with a small placeholder picture of its format, written
// to its cache file and handed to its exporter, so that headless careers have every file a drawn bake would leave.
#pragma once

#include "app/ZrObject.h"
#include "app/ZrTexture.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "platform/ZrTypes.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/main/EnExtraData.h"
#include "render/ZrBakingOptions.h"
#include "rtti/ZrRttiObject.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class ZrTaskContext;
class ZrTaskWorkflow;


class ZrSceneBaker : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // What to load and draw: a scene and the view click that renders it.
    class Scene : public ZrObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        virtual bool LoadScene() = 0;
        virtual bool UpdateScene() = 0;
        // A new click, or null.
        virtual EnPointer<EnViewRenderClick> CreateViewRenderClick() = 0;
    };
    // What to do with the compressed picture.
    class Exporter : public ZrObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        virtual bool ExportTexture(EnPixelData* pixels) = 0;
    };

    // The bake state attached to a request's texture: 2 while baking, 1 when done, 0 when the request went before
    // its picture was made.
    class ExtraData : public EnExtraData
    {
    public:
        static constexpr EnRTTI ms_RTTI{"ZrSceneBaker::ExtraData", &EnClassRecords::EnExtraData};
        const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
        bool IsStreamable() const override { return false; }
        bool IsCloneable() const override { return false; }
        ExtraData() : EnExtraData(EnFixedString("ZrSceneBaker::ExtraData")) {}
        std::atomic<u32> m_uState{2};
    };
    static constexpr u32 STATE_GONE = 0;
    static constexpr u32 STATE_DONE = 1;
    static constexpr u32 STATE_BAKING = 2;

    ZrSceneBaker();
    ~ZrSceneBaker() override;

    // A texture showing the transparent placeholder until the bake fills it; null (logged) when the request cannot
    // be made. Destroys the finished requests first.
    ZrRefPtr<ZrTexture> Request(const ZrBakingOptions& options, Scene* scene, Exporter* exporter,
                                ZrTaskContext* context);
    // The texture's bake state; 1 for a texture without one. Done comes with the compressed pixels, before the
    // export has written its file.
    static u32 GetBakeState(const ZrTexture* texture);
    // True while a request of the texture has not ended (its export included).
    bool IsRequestRunning(const ZrTexture* texture) const;
    // One target of the size for every render step until disabled; refused while a render is pending.
    bool EnableSharedTargetGroup(u32 width, u32 height, ZrTaskContext* context);
    bool DisableSharedTargetGroup(ZrTaskContext* context);
    // Destroys the finished requests; the others stay.
    void DestroyFinishedRequests();
    // Destroys the finished requests and, once none is left, the last render's target, which otherwise stays (two
    // full-size surfaces and their pixels) until the next request.
    void ReleaseIdleTarget();
    // Runs the main thread's and the renderer's tasks here until every request of the textures has exported (or
    // failed), for a save that must hold the pictures it asked for; false when none of them ended within
    // MAX_WAIT_ROUNDS idle rounds (a millisecond each), when the pictures left wait for a later save.
    bool WaitForRequests(const std::vector<ZrRefPtr<ZrTexture>>& textures);
    static constexpr u32 MAX_WAIT_ROUNDS = 120000;
    // How far a request's steps run ahead of the request's before it: its load waits for the render, its render for
    // the compression, of the request this many places before it.
    static constexpr u32 MAX_AHEAD = 2;
    u32 GetRequestCount() const { return u32(m_kRequests.size()); }
    bool HasSharedTarget() const { return m_spSharedTexture != nullptr; }

    static bool Create();
    static void Destroy();
    // Whether bakes draw real pictures: a Direct3D 9 or Direct3D 10 renderer on the OpenGL device.
    static bool DrawsPictures();
    // Whether bakes run their steps: a Direct3D 9 or Direct3D 10 renderer on either device (the recording devices
    // record the draws and read-backs, and their pictures hold the clear colour).
    static bool RunsBakes();
    // Whether the engine renderer is the Direct3D 10 renderer itself.
    static bool RunsDirect3D10Bakes();
    static ZrSceneBaker* Get() { return s_pInstance; }

    // Drops every baked resource so that it is baked again for the new renderer.
    void ResetBakedResources() { ++m_uResetCount; }
    u32 GetResetCount() const { return m_uResetCount; }
    // The renderer's baking list: the options of every bake given to it.
    void RegisterBakingOptions(const ZrBakingOptions& options) { m_kRegistered.push_back(options); }
    u32 GetRegisteredCount() const { return u32(m_kRegistered.size()); }

    // A loaded texture is complete when the renderer has its picture (not the stand-in of a failed load).
    static bool IsTextureComplete(const ZrTexture* texture);
    // The placeholder picture of a format: one 4 x 4 level of mid grey.
    static EnPointer<EnPixelData> MakePlaceholderPixels(ZrBakingOptions::Format format);
    // Writes bytes to a temporary file beside path, then puts it in place; false (logged) on any failure.
    static bool WriteFileSafely(const ZrPath& path, const std::vector<u8>& bytes);

    class InternalRequest;

private:
    void CreateSharedTarget();
    void DropSharedTarget();
    // Cancels what has not started and waits for what runs.
    void ReleaseRequests();

    u32 m_uResetCount = 0;
    std::vector<ZrBakingOptions> m_kRegistered;
    // Made and cleaned up by the thread that makes the requests, the main thread: nothing guards the list, the
    // ordering chains or the recent target.
    std::vector<std::unique_ptr<InternalRequest>> m_kRequests;
    EnPointer<EnRenderedTexture> m_spSharedTexture;
    EnPointer<EnRenderedTexture> m_spRecentTarget; // written by render steps, which run one at a time
    EnPointer<EnRenderTargetGroup> m_spRecentGroup;
    EnPointer<EnRenderTargetGroup> m_spSharedGroup;
    u32 m_uSharedWidth = 0;
    u32 m_uSharedHeight = 0;
    // Orders the render steps of successive requests.
    ZrTaskWorkflow* m_pLastRender = nullptr;
    // Orders the loads of successive requests.
    ZrTaskWorkflow* m_pLastLoad = nullptr;
    // The renders and compressions of the last requests, oldest first (at most MAX_AHEAD, one reference each).
    std::deque<ZrTaskWorkflow*> m_kLastRenders;
    std::deque<ZrTaskWorkflow*> m_kLastCompressions;
    ZrTaskMemberJob<ZrSceneBaker> m_kCreateSharedJob{this, &ZrSceneBaker::CreateSharedTarget};
    ZrTaskMemberJob<ZrSceneBaker> m_kDropSharedJob{this, &ZrSceneBaker::DropSharedTarget};

    static ZrSceneBaker* s_pInstance;
};

// The exporters the request lists hand their pictures to.
using ZrSceneBakeExporter = ZrSceneBaker::Exporter;

// One queued bake: what to bake, how, and where its picture goes.
struct ZrSceneBakeRequest
{
    ZrBakingOptions m_kOptions;
    ZrString16 m_strScene;
    // The cache file written when the bake completes; empty for none.
    ZrPath m_kOutput;
    ZrSceneBaker::Exporter* m_pExporter = nullptr;
    bool m_bCompleted = false;
};

// The requests of one baking manager.
class ZrSceneBakeRequestList
{
public:
    // Queues a bake (options, scene, cache file or empty, exporter or null); null (logged) when its picture could
    // not be written or exported.
    ZrSceneBakeRequest* QueueBake(const ZrBakingOptions& options, const ZrString16& scene, const ZrPath& output,
                                  ZrSceneBaker::Exporter* exporter, ZrTaskContext* context);
    // A plain request of the scene at its own size, or at width x height.
    ZrSceneBakeRequest* QueueRequest(const ZrString16& scene);
    ZrSceneBakeRequest* QueueRequest(u32 width, u32 height, const ZrString16& scene);
    void DropAll() { m_kRequests.clear(); }
    u32 GetCount() const { return u32(m_kRequests.size()); }
    const ZrSceneBakeRequest* Get(u32 index) const { return m_kRequests[index].get(); }

private:
    std::vector<std::unique_ptr<ZrSceneBakeRequest>> m_kRequests;
};

// Saves the picture at its path (the extension chooses DDS or engine scene file).
class ZrSceneBakerDefaultExporter : public ZrSceneBaker::Exporter
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrSceneBakerDefaultExporter(const ZrPath& path = ZrPath()) : m_kPath(path) {}
    bool ExportTexture(EnPixelData* pixels) override;
    const ZrPath& GetPath() const { return m_kPath; }

private:
    ZrPath m_kPath;
};
