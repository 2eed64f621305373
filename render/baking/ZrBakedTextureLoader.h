// ZrBakedTextureLoader: the texture loader of a layered texture: it keys the texture baker's description, loads the
// bake cache's file of that key when there is one, and otherwise returns a transparent placeholder at once and bakes
// in three tasks (render the layers on the GPU, compress, save into the cache) that fill the placeholder in place.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrTask.h"
#include "engine/frame/EnPixelData.h"
#include "render/baking/ZrTextureBaker.h"
#include "scene/ZrTextureLoader.h"

class ZrTaskWorkflow;

class ZrBakedTextureLoader : public ZrTextureLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // One texture baker read from the element itself ("baker_class", default ZrTextureBaker, or "baker_path").
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        ZrTextureBaker* Prop_GetBaker() const { return m_kBaker.Get(); }
        void Prop_SetBaker(ZrTextureBaker* baker) { m_kBaker.Reset(baker); }

        ZrRefPtr<ZrTextureBaker> m_kBaker;
    };

    ZrBakedTextureLoader();
    // Cancels a running bake (pending tasks removed, running ones waited for).
    ~ZrBakedTextureLoader() override;

    // A new loader whose descriptor holds the baker.
    static ZrRefPtr<ZrBakedTextureLoader> Create(ZrTextureBaker* baker);
    // "WxH r;g;b;a format quality", then "\n\t" and each layer's description.
    static void MakeKey(const ZrTextureBaker& baker, ZrString16& key);
    // The texture baker's memory estimate: w x h x 4 / 3 x bits / 8.
    static u32 EstimateSize(const ZrBakingOptions& options);

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The parent's; in a scene, also the baker and its bare layers from their descriptors: a material asks for its
    // texture while it is initialised, before the scene reaches the objects nested in it.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    ZrString8 GetSourceName() const override;

    bool IsBaking() const { return m_kWorker.m_pWorkflow != nullptr; }
    const ZrPath& GetCachePath() const { return m_kWorker.m_kPath; }
    // Runs the bake's three steps on the calling thread (no task scheduler), in order.
    void RunInline();
    // Bakes started on the calling thread from now on come before workflow, which must not be submitted yet (null
    // ends it): a picture drawn from a scene waits for the textures its load began to bake.
    static void SetFollowingWorkflow(ZrTaskWorkflow* workflow);
    // The bake manager's call for a bake of workflow cancelled before its save: what the save would have let go.
    void ReleaseCancelledBake(ZrTaskWorkflow* workflow);

protected:
    ZrRefPtr<ZrTexture> DoGenerateTexture(ZrTaskContext* context) override;

private:
    void DoRender();
    void DoCompress();
    void DoSave();
    void DropWorker();

    // What one running bake holds; the fields pass from task to task in dependency order.
    struct Worker
    {
        ZrRefPtr<ZrBakedTextureLoader> m_kSelf; // the loader outlives its tasks
        ZrRefPtr<ZrTextureBaker> m_kBaker;
        ZrString16 m_strKey;
        ZrPath m_kPath;
        EnPointer<EnPixelData> m_spRendered;
        EnPointer<EnPixelData> m_spCompressed;
        ZrRefPtr<ZrTexture> m_kTexture;
        ZrTaskWorkflow* m_pWorkflow = nullptr;
    };
    Worker m_kWorker;
    ZrTaskMemberJob<ZrBakedTextureLoader> m_kRenderJob{this, &ZrBakedTextureLoader::DoRender};
    ZrTaskMemberJob<ZrBakedTextureLoader> m_kCompressJob{this, &ZrBakedTextureLoader::DoCompress};
    ZrTaskMemberJob<ZrBakedTextureLoader> m_kSaveJob{this, &ZrBakedTextureLoader::DoSave};
};
