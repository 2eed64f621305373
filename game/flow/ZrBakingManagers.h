// ZrBakingManagers: the portrait baking manager (players' portraits, answered from the portrait cache or baked into
// it) and the players presentation baking manager (each player's full-screen picture baked and exported into the
// folder of pictures the next save takes into its slot, which it mounts as the user drive while exporters write), two
// game-wide singletons with state words.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "app/ZrTexture.h"
#include "core/ZrString.h"
#include "render/ZrSceneBaker.h"
#include "scene/ZrCachedResourceManager.h"

#include <memory>
#include <utility>
#include <vector>

class ZrPlayerData;
class ZrTaskContext;
class ZrTexture;

// What both managers share: the life state, the folders and the queue of bake jobs.
class ZrBakingManager
{
public:
    // 0 created, 1 initialising, 2 initialised, 3 shutting down, 4 shut down.
    u32 m_uState = 0;

    virtual ~ZrBakingManager() = default;
    // Runs only from 0; shutdown only from 2.
    bool Initialize();
    void Shutdown();
    // Drops the queued bake jobs.
    void ClearPendingBakes()
    {
        m_kBakeQueue.DropAll();
        ++m_uClearCount;
    }
    void SetSourceFolder(const ZrPath& folder) { m_kSourceFolder = folder; }
    void SetOutputFolder(const ZrPath& folder) { m_kOutputFolder = folder; }
    const ZrPath& GetSourceFolder() const { return m_kSourceFolder; }
    const ZrPath& GetOutputFolder() const { return m_kOutputFolder; }
    u32 GetClearCount() const { return m_uClearCount; }
    const ZrSceneBakeRequestList& GetBakeQueue() const { return m_kBakeQueue; }

protected:
    ZrSceneBakeRequestList m_kBakeQueue;

private:
    ZrPath m_kSourceFolder;
    ZrPath m_kOutputFolder;
    u32 m_uClearCount = 0;
};

// A picture's description: the scene to render and its parameters, in order.
struct ZrBakeDescription
{
    ZrString16 m_strScene;
    std::vector<std::pair<ZrString8, ZrString16>> m_kParameters;
};

class ZrPortraitBakingManager : public ZrBakingManager
{
public:
    // The cache: version ZR_PORTRAIT_VERSION_NUMBER, name "Portraits", files ".dds".
    ZrPortraitBakingManager();

    // The game module's singleton slot: constructed in static storage, its slot state 1 and 2 while and after
    // constructing, 3 and 4 while and after destroying.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrPortraitBakingManager* Instance();
    static u32 GetSlotState();

    // The cached portrait of exactly this appearance, size and description, else a new bake into the cache (drawn
    // by the scene baker where bakes draw: its placeholder shows until the picture is there); null (logged) without
    // a texture manager or when the bake cannot be made.
    ZrRefPtr<ZrTexture> LoadPortraitTexture(const ZrPlayerData& player, u32 width, u32 height, u32 third,
                                            const ZrBakeDescription& description, ZrTaskContext* context);
    // The two appearance blocks (head data, portrait kit) as hexadecimal text, then "w,h,third,scene" and
    // ",name,value" per parameter; false without a player.
    static bool MakeCacheKey(const ZrPlayerData& player, u32 width, u32 height, u32 third,
                             const ZrBakeDescription& description, ZrString16& key);
    bool AddSourceDirectory(const ZrPath& path) { return m_kCache->AddSourceDirectory(path, false); }
    bool SetOutputDirectory(const ZrPath& path) { return m_kCache->SetOutputDirectory(path); }
    ZrCachedResourceManager& GetCache() { return *m_kCache; }
    u32 GetBakeCount() const { return m_uBakeCount; }

private:
    std::unique_ptr<ZrCachedResourceManager> m_kCache;
    u32 m_uBakeCount = 0;
};

class ZrPlayersPresentationBakingManager : public ZrBakingManager
{
public:
    // One player's presentation picture: its scene description, the scene's time and the exporters made for it.
    struct PresentationData
    {
        ZrBakeDescription m_kDescription;
        f32 m_fSceneTime = 0.0f;
        // The number of the player's picture file ("user:\P<file>.DDS").
        u32 m_uFileIndex = 0;
        std::vector<ZrRefPtr<ZrSceneBaker::Exporter>> m_kExporters;
    };

    // The game module's singleton slot: constructed in static storage, its slot state 1 and 2 while and after
    // constructing, 3 and 4 while and after destroying.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrPlayersPresentationBakingManager* Instance();
    static u32 GetSlotState();

    // Writes the picture of the presentation size (with "PlayerInformationEnabled" = "true") at once, exported for
    // the next save of the current slot's career. True when the bake was taken; a drawn bake's texture goes into
    // drawn (when given), for a caller that waits for the picture.
    bool BakePresentation(PresentationData& data, ZrTaskContext* context, ZrRefPtr<ZrTexture>* drawn = nullptr);
    // The least description of a player's picture: the character's scene with his "playerRowId" alone, under the
    // picture's file number (the presentation describes its players whole; this stands where it cannot).
    static void DescribePresentation(u32 playerRecord, u32 fileIndex, PresentationData& out);
    // Bakes the picture of every presentation record of the databases that neither the slot nor the pictures
    // waiting for a save hold: a career stopped before its pictures were baked gets them with its next save, as one
    // that never stopped does. The number queued.
    u32 BakeMissingPictures(i32 slot);
    bool RequestPresentationTexture(const ZrString16& scene);
    bool RequestScene(const ZrString16& scene);
    // The first mount of the waiting pictures' folder as the user drive counts, later ones only count; false
    // (logged) without the save helper, a current slot or a mount.
    bool MountUserDrive();
    // The last matching unmount takes the drive away.
    bool UnmountUserDrive();
    u32 GetMountCount() const { return m_uMountCount; }
    // Runs the pictures asked of the scene baker so far to their end, so that a save holds the picture of every
    // player presented by then, however fast the bakes run; false when one of them made no progress for the baker's
    // last guard (its line), and that picture waits for a later save.
    bool FinishQueuedPictures();
    // The baker's pictures asked for and not yet run to their end by FinishQueuedPictures.
    u32 GetQueuedPictureCount();

private:
    ZrMutex m_kMountLock;
    u32 m_uMountCount = 0;
    ZrMutex m_kQueuedLock;
    std::vector<ZrRefPtr<ZrTexture>> m_kQueued;
};
