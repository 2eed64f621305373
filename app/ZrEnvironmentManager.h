// ZrEnvironmentManager: the level component that gives each registered environment probe its cube map: found in the
// on-disk cache by a key of the probe's values, or rendered six times from the probe's position, written to the
// cache and read back; the map then goes to the probe's consumer. The work runs as a task workflow once the level has
// loaded. ZrRenderModeManager is a plain level component with no behaviour of its own.
#pragma once

#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "core/ZrVec3.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnTexture.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrAtmosphere;
class ZrCachedResourceManager;
class ZrCamera;
class ZrEnvironmentManager;
class ZrPath;
class ZrRenderPass;
class ZrRendererManager;
class ZrTaskWorkflow;

// Where a probe sits and what it sees: its position, the cube's side in texels, the near and far distances. The
// descriptor takes the last three from the settings when it is made.
class ZrEnvironmentProbe : public ZrObject
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        Descriptor();
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "position" required; "map_size", "near" and "far" optional.
        bool StreamLoad(ZrGameStream& stream) override;
        // "position" always, the others only when they differ from their settings.
        bool StreamSave(ZrGameStream& stream) override;

        ZrVec3 Prop_GetPosition() const { return m_vPosition; }
        void Prop_SetPosition(const ZrVec3& position) { m_vPosition = position; }
        u32 Prop_GetMapSize() const { return m_uSize; }
        void Prop_SetMapSize(u32 size) { m_uSize = size; }
        f32 Prop_GetNearDistance() const { return m_fNear; }
        void Prop_SetNearDistance(f32 distance) { m_fNear = distance; }
        f32 Prop_GetFarDistance() const { return m_fFar; }
        void Prop_SetFarDistance(f32 distance) { m_fFar = distance; }

        ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
        u32 m_uSize;
        f32 m_fNear;
        f32 m_fFar;
    };

    ZrEnvironmentProbe();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    ZrVec3 Prop_GetPosition() const { return m_vPosition; }
    void Prop_SetPosition(const ZrVec3& position) { m_vPosition = position; }
    u32 GetMapSize() const { return m_uSize; }
    f32 GetNearDistance() const { return m_fNear; }
    f32 GetFarDistance() const { return m_fFar; }

    ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    u32 m_uSize;
    f32 m_fNear;
    f32 m_fFar;
};

class ZrEnvironmentManager : public ZrLevelComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "revision_id" (unsigned) and "version" (text), both optional.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uRevision = 0;
        ZrString8 m_strVersion;
    };

    // Receives the finished cube map, on a worker thread.
    class Consumer : public ZrRefObject
    {
    public:
        virtual void SetEnvironmentMap(EnTexture* cubeMap) = 0;
    };

    // A named value of an animated material parameter, recorded for the probe.
    struct Parameter
    {
        ZrString8 m_strName;
        f32 m_fValue = 0.0f;
    };

    // One probe's map: its jobs run as the workflow's tasks.
    class Map
    {
    public:
        Map(ZrEnvironmentManager* manager, ZrEnvironmentProbe* probe, Consumer* consumer,
            std::vector<Parameter> parameters);
        ~Map();

        // "X=%1 Y=%2 Size=%3 Near=%4 Far=%5 Version=%6 Rev=%7", then ' "name"=value' per parameter.
        ZrString16 GetKey() const;
        const ZrPath& GetCachePath() const;
        EnTexture* GetLoadedMap() const { return m_spLoaded; }
        bool IsRendered() const { return !m_kFaces.empty(); }

        void Render();
        void Export();
        void LoadCached();
        void Apply();
        // Looks the key up in the cache and reads a file found there.
        void FindInCache();

    private:
        friend class ZrEnvironmentManager;

        ZrEnvironmentManager* m_pManager;
        ZrRefPtr<ZrEnvironmentProbe> m_kProbe;
        ZrRefPtr<Consumer> m_kConsumer;
        std::vector<Parameter> m_kParameters;
        std::vector<EnPointer<En2DBuffer>> m_kFaces;
        EnPointer<EnTexture> m_spLoaded;
        ZrPath* m_pCachePath;
        ZrTaskMemberJob<Map> m_kRenderJob{this, &Map::Render};
        ZrTaskMemberJob<Map> m_kExportJob{this, &Map::Export};
        ZrTaskMemberJob<Map> m_kLoadCachedJob{this, &Map::LoadCached};
        ZrTaskMemberJob<Map> m_kApplyJob{this, &Map::Apply};
    };

    // What the game hands to BuildUpdateWorkflow: the workflow, a task to follow and a task to precede (each
    // optional).
    struct UpdateContext
    {
        ZrTaskWorkflow* m_pWorkflow = nullptr;
        ZrTask* m_pPreceding = nullptr;
        ZrTask* m_pFollowing = nullptr;
    };

    static constexpr u32 FACE_COUNT = 6;

    ZrEnvironmentManager();
    ~ZrEnvironmentManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    void AddEnvironmentMap(ZrEnvironmentProbe* probe, Consumer* consumer, std::vector<Parameter> parameters = {});
    u32 GetEnvironmentMapCount() const { return u32(m_kMaps.size()); }
    // Adds the tasks of one update; maps found in the cache are applied at once. True when tasks were added.
    bool BuildUpdateWorkflow(const UpdateContext& context);

    void SetRevision(u32 revision) { m_uRevision = revision; }
    void SetVersion(const ZrString8& version) { m_strVersion = version; }

    // The process-wide cache (the scene module makes it at start and destroys it at stop).
    static void CreateStatic();
    static void DestroyStatic();
    static bool AddSourceDirectory(const ZrPath& path);
    static bool SetOutputDirectory(const ZrPath& path);
    static ZrCachedResourceManager* GetCache();
    // The camera rotation of a cube face: it looks along the first column.
    static const ZrMat3& GetFaceRotation(u32 face);

    // The jobs of the workflow's own tasks.
    void ForcedUpdates();
    void BeginCapture();
    void EndCapture();
    void ClearEnvironmentMaps();

private:
    struct PassRecord
    {
        ZrRenderPass* m_pPass = nullptr;
        EnPointer<EnRenderTargetGroup> m_spSaved;
        bool m_bHadTarget = false;
    };
    // Creates a task running the job with the mask; null when the task system has no room.
    ZrTask* NewTask(ZrTaskJob* job, u32 affinity);

    std::vector<Map*> m_kMaps;
    u32 m_uRevision = 0;
    ZrString8 m_strVersion;
    std::vector<PassRecord> m_kPasses;
    ZrRendererManager* m_pRenderer = nullptr;
    // The level's atmosphere during a capture, and its two fog switches as they were before it.
    ZrRefPtr<ZrAtmosphere> m_kAtmosphere;
    bool m_bSavedFogFromAtmosphere = false;
    bool m_bSavedClearWithFog = false;
    ZrTaskMemberJob<ZrEnvironmentManager> m_kForcedUpdatesJob{this, &ZrEnvironmentManager::ForcedUpdates};
    ZrTaskMemberJob<ZrEnvironmentManager> m_kBeginJob{this, &ZrEnvironmentManager::BeginCapture};
    ZrTaskMemberJob<ZrEnvironmentManager> m_kEndJob{this, &ZrEnvironmentManager::EndCapture};
    ZrTaskMemberJob<ZrEnvironmentManager> m_kClearJob{this, &ZrEnvironmentManager::ClearEnvironmentMaps};
};

class ZrRenderModeManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
