// ZrBakingManagers: the life states of the two baking managers, the portrait cache's key and look-up, the
// presentation bakes and the user drive's mount count. The game module makes and destroys their singletons.
#include "game/flow/ZrBakingManagers.h"

#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMemoryPartition.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTable.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "gui/ZrFlashManager.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformMemory.h"
#include "render/ZrSceneBaker.h"
#include "screens/club/ZrPlayersPresentationExporter.h"
#include "screens/club/ZrPlayersPresentationScene.h"
#include "screens/club/ZrPortraitScene.h"

#include <algorithm>
#include <new>

ZR_SETTING_UINT(g_uPortraitVersionNumber, "ZR_PORTRAIT_VERSION_NUMBER", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uGamePlayersPresentationTextureWidth, "ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_WIDTH",
                ZrSettings::CATEGORY_TUNABLE, 1920);
ZR_SETTING_UINT(g_uGamePlayersPresentationTextureHeight, "ZR_GAME_PLAYERS_PRESENTATION_TEXTURE_HEIGHT",
                ZrSettings::CATEGORY_TUNABLE, 1200);
// Where bakes run, the pictures are baked through the scene baker; off, they are written at once as placeholders.
ZR_SETTING_BOOL(g_bGamePlayersPresentationDrawnBake, "ZR_GAME_PLAYERS_PRESENTATION_DRAWN_BAKE",
                ZrSettings::CATEGORY_TUNABLE, true);

bool ZrBakingManager::Initialize()
{
    if (m_uState != 0)
        return false;
    m_uState = 1;
    m_uState = 2;
    return true;
}

void ZrBakingManager::Shutdown()
{
    if (m_uState != 2)
        return;
    m_uState = 3;
    ClearPendingBakes();
    m_uState = 4;
}

namespace
{
// The description's parameters as the scene's reference values.
void FillParameters(const ZrBakeDescription& description, ZrParameterTable& out)
{
    for (const auto& parameter : description.m_kParameters)
        out.SetParam(parameter.first, parameter.second);
}

// A singleton slot: the object constructed in static storage, its pointer and the slot's state word.
template <class T> struct Slot
{
    void Create()
    {
        if (m_pObject)
            return;
        m_uState = 1;
        m_pObject = new (m_aStorage) T();
        m_uState = 2;
    }
    void Destroy()
    {
        if (!m_pObject)
            return;
        m_uState = 3;
        m_pObject->~T();
        m_pObject = nullptr;
        m_uState = 4;
    }

    alignas(T) unsigned char m_aStorage[sizeof(T)];
    T* m_pObject = nullptr;
    u32 m_uState = 0;
};

Slot<ZrPortraitBakingManager> s_kPortraits;
Slot<ZrPlayersPresentationBakingManager> s_kPresentations;
} // namespace

void ZrPortraitBakingManager::CreateInstance()
{
    s_kPortraits.Create();
}

void ZrPortraitBakingManager::DestroyInstance()
{
    s_kPortraits.Destroy();
}

ZrPortraitBakingManager* ZrPortraitBakingManager::Instance()
{
    return s_kPortraits.m_pObject;
}

u32 ZrPortraitBakingManager::GetSlotState()
{
    return s_kPortraits.m_uState;
}

void ZrPlayersPresentationBakingManager::CreateInstance()
{
    s_kPresentations.Create();
}

void ZrPlayersPresentationBakingManager::DestroyInstance()
{
    s_kPresentations.Destroy();
}

ZrPlayersPresentationBakingManager* ZrPlayersPresentationBakingManager::Instance()
{
    return s_kPresentations.m_pObject;
}

u32 ZrPlayersPresentationBakingManager::GetSlotState()
{
    return s_kPresentations.m_uState;
}

//-----------------------------------------------------------------------------
// Portraits
//-----------------------------------------------------------------------------

ZrPortraitBakingManager::ZrPortraitBakingManager() : m_kCache(new ZrCachedResourceManager())
{
    m_kCache->SetVersion(g_uPortraitVersionNumber);
    m_kCache->SetCacheInfoPrefix(ZrConstString16(u"Portraits"));
    m_kCache->GetNaming().SetExtension(ZrConstString16(u"dds"));
}

bool ZrPortraitBakingManager::MakeCacheKey(const ZrPlayerData& player, u32 width, u32 height, u32 third,
                                           const ZrBakeDescription& description, ZrString16& key)
{
    if (player.IsNull())
        return false;
    ZrString16 head;
    head.SetNumber(ZrPlayersDataTable::GetHeadData(player.GetRecord()), 16);
    ZrString16 kit;
    kit.FromString8(player.GetPortraitKitKey());
    key = head;
    key.Append(kit);
    key.Append(ZrString16(u"%1,%2,%3,%4").Arg(width).Arg(height).Arg(third).Arg(description.m_strScene));
    for (const auto& parameter : description.m_kParameters) {
        ZrString16 name;
        name.FromUtf8(parameter.first);
        key.Append(ZrString16(u",%1,%2").Arg(name).Arg(parameter.second));
    }
    return true;
}

ZrRefPtr<ZrTexture> ZrPortraitBakingManager::LoadPortraitTexture(const ZrPlayerData& player, u32 width, u32 height,
                                                                u32 third, const ZrBakeDescription& description,
                                                                ZrTaskContext* context)
{
    ZrTextureManager* textures = ZrTextureManager::Instance();
    if (!textures) {
        ZR_LOG_ERROR("%s", "ZrPortraitBakingManager::LoadPortraitTexture: ZrTextureManager is not initialized\n");
        return ZrRefPtr<ZrTexture>();
    }
    ZrString16 key;
    if (!MakeCacheKey(player, width, height, third, description, key)) {
        ZR_LOG_ERROR("%s",
                     "ZrPortraitBakingManager::LoadPortraitTexture: could not generate the texture description\n");
        return ZrRefPtr<ZrTexture>();
    }
    ZrPath file;
    if (ZrRefPtr<ZrStream> cached = m_kCache->FindCachedFile(key, file)) {
        cached = nullptr;
        ZrRefPtr<ZrTexture> texture = textures->LoadTexture(file, ZrTextureManager::LT_STREAM_IS_DDS, context);
        if (ZrSceneBaker::IsTextureComplete(texture.Get()))
            return texture;
        // A cached file that does not load whole is baked again.
        textures->Forget(file);
        file = m_kCache->GetOutputDirectory();
        file.Append(m_kCache->GetNaming().GetFileName(key));
    }
    ZrBakingOptions options;
    options.SetSize(width, height);
    options.SetFormat(ZrBakingOptions::FORMAT_DXT5);
    options.SetQuality(ZrBakingOptions::QUALITY_HIGHEST);
    // Transparent around the person: portraits are laid over the interface.
    options.SetBackgroundColor(0.0f, 0.0f, 0.0f, 0.0f);
    ZrSceneBaker* baker = ZrSceneBaker::Get();
    if (baker)
        baker->RegisterBakingOptions(options);
    if (baker && ZrSceneBaker::RunsBakes()) {
        // Baked for real (drawn on the OpenGL device, recorded on the recording device): the placeholder shows until
        // the picture replaces it, and the exporter fills the cache.
        ZrRefPtr<ZrPortraitScene> scene(new ZrPortraitScene(ZrPath(description.m_strScene), context));
        FillParameters(description, *scene->GetParameters());
        ZrRefPtr<ZrSceneBakerDefaultExporter> exporter(new ZrSceneBakerDefaultExporter(file));
        ZrRefPtr<ZrTexture> texture = baker->Request(options, scene.Get(), exporter.Get(), context);
        if (!texture) {
            ZR_LOG_ERROR("%s",
                         "ZrPortraitBakingManager::LoadPortraitTexture: could not create the portrait texture\n");
            return ZrRefPtr<ZrTexture>();
        }
        ++m_uBakeCount;
        return texture;
    }
    if (!m_kBakeQueue.QueueBake(options, description.m_strScene, file, nullptr, context)) {
        ZR_LOG_ERROR("%s", "ZrPortraitBakingManager::LoadPortraitTexture: could not create the portrait texture\n");
        return ZrRefPtr<ZrTexture>();
    }
    ++m_uBakeCount;
    return textures->LoadTexture(file, ZrTextureManager::LT_STREAM_IS_DDS, context);
}

//-----------------------------------------------------------------------------
// Players presentation
//-----------------------------------------------------------------------------

bool ZrPlayersPresentationBakingManager::BakePresentation(PresentationData& data, ZrTaskContext* context,
                                                         ZrRefPtr<ZrTexture>* drawn)
{
    ZrBakeDescription description = data.m_kDescription;
    description.m_kParameters.emplace_back(ZrString8("PlayerInformationEnabled"), ZrString16(u"true"));
    ZrBakingOptions options;
    options.SetSize(g_uGamePlayersPresentationTextureWidth, g_uGamePlayersPresentationTextureHeight);
    options.SetQuality(ZrBakingOptions::QUALITY_HIGHEST);
    ZrSceneBaker* baker = ZrSceneBaker::Get();
    if (baker)
        baker->RegisterBakingOptions(options);
    auto mount = [](void* owner) { return static_cast<ZrPlayersPresentationBakingManager*>(owner)->MountUserDrive(); };
    auto unmount = [](void* owner) {
        return static_cast<ZrPlayersPresentationBakingManager*>(owner)->UnmountUserDrive();
    };
    data.m_kExporters.emplace_back(new ZrPlayersPresentationExporter(data.m_uFileIndex, this, mount, unmount));
    if (baker && ZrSceneBaker::RunsBakes() && g_bGamePlayersPresentationDrawnBake) {
        // Baked for real (drawn on the OpenGL device, recorded on the recording device), lightly: a squad's
        // pictures at the presentation size come with the career's start, and the highest quality's iterative fit
        // of every 4 x 4 block held that start for minutes on a software renderer. The fast fit of DXT1 (no alpha:
        // the picture is opaque) costs little beside the drawing.
        options.SetFormat(ZrBakingOptions::FORMAT_DXT1C);
        options.SetQuality(ZrBakingOptions::QUALITY_DEFAULT);
        ZrRefPtr<ZrPlayersPresentationScene> scene(
            new ZrPlayersPresentationScene(ZrPath(description.m_strScene), nullptr));
        FillParameters(description, *scene->GetParameters());
        scene->SetOutputSize(g_uGamePlayersPresentationTextureWidth, g_uGamePlayersPresentationTextureHeight);
        // The template from the picture's own number: the same player gets the same picture, and the game's
        // random sequence is left alone.
        scene->SetTemplateSeed(data.m_uFileIndex);
        ZrRefPtr<ZrTexture> texture = baker->Request(options, scene.Get(), data.m_kExporters.back().Get(), context);
        if (!texture) {
            ZR_LOG_ERROR("%s", "ZrPlayersPresentationBakingManager::BakePresentation: could not request the "
                               "presentation picture\n");
            return false;
        }
        ZrMutexScope hold(m_kQueuedLock);
        // Finished ones leave, so that a career that never saves holds no list of every picture. Finished means
        // written: a picture whose pixels are made but whose file is not yet (its export waits for the drive or a
        // worker) stays, or the next save would take it or not by the export's speed.
        m_kQueued.erase(std::remove_if(m_kQueued.begin(), m_kQueued.end(),
                                       [baker](const ZrRefPtr<ZrTexture>& queued) {
                                           return !baker->IsRequestRunning(queued.Get());
                                       }),
                        m_kQueued.end());
        m_kQueued.push_back(texture);
        if (drawn)
            *drawn = texture;
        return true;
    }
    // Without a renderer to bake on, the picture is written at once (a placeholder of the requested format).
    return m_kBakeQueue.QueueBake(options, description.m_strScene, ZrPath(), data.m_kExporters.back().Get(),
                                  context) != nullptr;
}

void ZrPlayersPresentationBakingManager::DescribePresentation(u32 playerRecord, u32 fileIndex, PresentationData& out)
{
    out.m_kDescription.m_strScene = ZrString16(u"Level\\PlayerPresentation\\PresentationCharacter.xml");
    out.m_kDescription.m_kParameters.emplace_back(ZrString8("playerRowId"),
                                                  ZrString16(u"0x%1").Arg(playerRecord, 8, 16, u'0'));
    out.m_kDescription.m_kParameters.emplace_back(ZrString8("playerRowIndex"),
                                                  ZrString16(u"%1").Arg(u32(ZrDataTable::GetRecordIndex(playerRecord))));
    out.m_uFileIndex = fileIndex;
}

u32 ZrPlayersPresentationBakingManager::BakeMissingPictures(i32 slot)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    ZrDataTable* table = ZrPlayersPresentationDataTable::GetBound();
    if (!saves || !table)
        return 0;
    struct Record
    {
        u32 m_uPlayer;
        u32 m_uFileIndex;
    };
    std::vector<Record> records;
    table->ForEachRow(
        [](const ZrDbRowRef& row, void* user) {
            const ZrDbRowRef player = ZrPlayersPresentationDataTable::GetPlayer(row.m_uRecord);
            if (!player.IsEmpty())
                static_cast<std::vector<Record>*>(user)->push_back(
                    {player.m_uRecord, ZrPlayersPresentationDataTable::GetFileIndex(row.m_uRecord)});
            return true;
        },
        &records);
    u32 queued = 0;
    // The presentation's own description of each player: drawn pictures need its scene and his parameters.
    ZrRefPtr<ZrPlayersPresentationComponent> presentation(new ZrPlayersPresentationComponent());
    for (const Record& record : records) {
        if (saves->IsPictureHeldOrSaved(slot, ZrPlayersPresentationExporter::MakeFileName(record.m_uFileIndex)))
            continue;
        PresentationData data;
        presentation->DescribeBake(ZrPlayerData(record.m_uPlayer), record.m_uFileIndex, data);
        queued += BakePresentation(data, nullptr) ? 1 : 0;
    }
    return queued;
}

bool ZrPlayersPresentationBakingManager::RequestPresentationTexture(const ZrString16& scene)
{
    m_kBakeQueue.QueueRequest(g_uGamePlayersPresentationTextureWidth, g_uGamePlayersPresentationTextureHeight, scene);
    return true;
}

bool ZrPlayersPresentationBakingManager::RequestScene(const ZrString16& scene)
{
    m_kBakeQueue.QueueRequest(scene);
    return true;
}

bool ZrPlayersPresentationBakingManager::MountUserDrive()
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (!saves) {
        ZR_LOG_ERROR("%s", "ZrPlayersPresentationBakingManager::MountUserDrive: ZrSaveGameHelper instance is null");
        return false;
    }
    m_kMountLock.Lock();
    bool mounted = true;
    if (++m_uMountCount == 1) {
        const i32 slot = saves->GetCurrentSlot();
        if (slot == ZrSaveGameHelper::NO_SLOT) {
            ZR_LOG_ERROR("%s", "ZrPlayersPresentationBakingManager::MountUserDrive: Not a valid save slot");
            mounted = false;
        } else if (!ZrFileSystem::MountUserDriveFolder(saves->PrepareHeldPictures())) {
            ZR_LOG_ERROR("%s", "ZrPlayersPresentationBakingManager::MountUserDrive: Failed to mount user drive");
            mounted = false;
        }
        if (!mounted)
            m_uMountCount = 0;
    }
    m_kMountLock.Unlock();
    return mounted;
}

bool ZrPlayersPresentationBakingManager::UnmountUserDrive()
{
    if (!ZrSaveGameHelper::Instance()) {
        ZR_LOG_ERROR("%s", "ZrPlayersPresentationBakingManager::MountUserDrive: ZrSaveGameHelper instance is null");
        return false;
    }
    m_kMountLock.Lock();
    bool unmounted = true;
    if (m_uMountCount == 0) {
        // An unmount without its mount has nothing to take away.
        unmounted = false;
    } else if (--m_uMountCount == 0 && !ZrFileSystem::UnmountUserDrive()) {
        ZR_LOG_ERROR("%s", "ZrPlayersPresentationExporter::ExportTexture: Failed to unmount user drive");
        m_uMountCount = 1;
        unmounted = false;
    }
    m_kMountLock.Unlock();
    return unmounted;
}

bool ZrPlayersPresentationBakingManager::FinishQueuedPictures()
{
    std::vector<ZrRefPtr<ZrTexture>> queued;
    {
        ZrMutexScope hold(m_kQueuedLock);
        queued.swap(m_kQueued);
    }
    ZrSceneBaker* baker = ZrSceneBaker::Get();
    if (queued.empty() || !baker)
        return true;
    // One picture at a time: each bake's scene lets go of its board's movie, which the interface frees at its next
    // step; a squad's pictures finished in one wait held every board (hundreds of megabytes) until the wait ended.
    bool finished = true;
    for (ZrRefPtr<ZrTexture>& texture : queued) {
        finished = baker->WaitForRequests({texture}) && finished;
        // A finished picture is in its file: held to the loop's end, each one's pixels and the device copy the next
        // bake's texture update made of it summed up over a squad's pictures.
        texture = nullptr;
        if (ZrFlashManager* flash = ZrFlashManager::Get())
            flash->FlushDestroyedMovies();
        // The picture's boards and textures are freed: their pages go back before the next picture is drawn.
        ZrPlatformReturnFreeHeapPages();
        ZrMemoryPartition::DiscardFreePagesOfAll();
    }
    // The last picture's target would otherwise stay until the next presentation.
    baker->ReleaseIdleTarget();
    ZrPlatformReturnFreeHeapPages();
    return finished;
}

u32 ZrPlayersPresentationBakingManager::GetQueuedPictureCount()
{
    ZrMutexScope hold(m_kQueuedLock);
    return u32(m_kQueued.size());
}
