// ZrGameApplication: start-up and shutdown of the game-wide managers, the per-step work around the screens, the
// background preloading, the game databases with their upgrade, the squads and the setting writes.
//
// Sections:
//   1. Settings and descriptor
//   2. Start-up, per-step work and shutdown
//   3. Preloading
//   4. Game databases
//   5. Squads
#include "game/app/ZrGameApplication.h"

#include "app/ZrRenderingServices.h"
#include "render/ZrRenderLayerServices.h"

#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrGomapDefinitionManagers.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrTimedModifiers.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrRendererManager.h"
#include "app/ZrObject.h"
#include "scene/ZrScene.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrDataSchema.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrSimulationConfig.h"
#include "data/ZrSquadData.h"
#include "db/ZrDb.h"
#include "db/ZrDbUpgrade.h"
#include "game/flow/ZrBakingManagers.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "match/ZrPlayerRatingTable.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/video/ZrVideoManager.h"
#include "physics/ZrPhysicsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "world/ZrFacesManager.h"
#include "world/ZrPlayerFactory.h"

#include <string>

//-----------------------------------------------------------------------------
// 1. Settings and descriptor
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 GAME_TUNABLE = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_BOOL(s_bUseAppData, "ZR_ENGINE_APP_USE_APP_DATA", GAME_TUNABLE, false);
ZR_SETTING_UCS2(s_kFacesCacheDirectory, "ZR_GAME_APP_FACES_CACHE_DIRECTORY", GAME_TUNABLE, u"Cache/Faces");
ZR_SETTING_UCS2(s_kPortraitsCacheDirectory, "ZR_GAME_APP_PORTRAITS_CACHE_DIRECTORY", GAME_TUNABLE, u"Cache/Portraits");
ZR_SETTING_BOOL(s_bPreloadScripts, "ZR_GAME_PRELOAD_SCRIPTS", GAME_TUNABLE, true);
ZR_SETTING_BOOL(s_bPreloadScriptsSynchronously, "ZR_GAME_PRELOAD_SCRIPTS_SYNCHRONOUSLY", GAME_TUNABLE, false);
ZR_SETTING_UCS2(s_kScriptsFolder, "ZR_GAME_SCRIPTS_FOLDER", GAME_TUNABLE, u"./Scripts/Gameplay");
ZR_SETTING_UCS2(s_kMenuSoundsXml, "ZR_GAME_MENU_SOUNDS_XML", GAME_TUNABLE, u"Audio\\SoundDefs\\Gui\\ZrSoundDefGui.xml");
// A club, its first opponent and a cup of the default generated world.
ZR_SETTING_UCS2(s_kUserSquad, "ZR_GAME_USER_SQUAD", GAME_TUNABLE, u"Norlund Club");
ZR_SETTING_UCS2(s_kOpponentSquad, "ZR_GAME_OPPONENT_SQUAD", GAME_TUNABLE, u"Brehavn Victoria");
ZR_SETTING_UCS2(s_kUserDivisionShortGame, "ZR_GAME_USER_DIVISION_SHORT_GAME_VERSION", GAME_TUNABLE, u"DIV_VAL_CUP");
ZR_SETTING_BOOL(s_bRandomizeUserSquad, "ZR_GAME_RANDOMIZE_USER_SQUAD_DIVISION_SELECTION", GAME_TUNABLE, false);

ZrInputTriggerName s_kTakeScreenshot("TAKE_SCREENSHOT");

// The pause of the window's inactivity reaches these sound categories.
const char* const kPausedCategories[] = {"master\\sfx", "master\\ambient", "master\\music"};

void BuildGameApplication(ZrRttiGenericClass* type)
{
    using C = ZrGameApplication;
    ZrRttiRegisterMethod<C, &C::ScriptGetUserCurrentSquad>(type, "GetUserCurrentSquad");
    ZrRttiRegisterMethod<C, &C::ScriptGetOpponentCurrentSquad>(type, "GetOpponentCurrentSquad");
    ZrRttiRegisterMethod<C, &C::WaitScriptPreloading>(type, "WaitScriptPreloading");
    ZrRttiRegisterMethod<C, &C::InvalidateDatabaseCaches>(type, "InvalidateDatabaseCaches");
}

ZrGameApplication* s_pGameInstance = nullptr;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameApplication, "ZrGameApplication", ZrEngineApplication, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGameApplication, ZR_RTTI_FLAGS_NEVER_CREATED, BuildGameApplication)

ZrGameApplication::ZrGameApplication()
{
    s_pGameInstance = this;
    // The rendering layer answers unless someone (a test) installed its own.
    if (ZrRenderingServices::IsDefaultInstalled())
        ZrRenderingServices::Install(&ZrRenderLayerServices::Instance());
}

ZrGameApplication::~ZrGameApplication()
{
    WaitScriptPreloading();
    if (m_pPreloadWorkflow)
        m_pPreloadWorkflow->Release();
    m_pPreloadWorkflow = nullptr;
    if (s_pGameInstance == this)
        s_pGameInstance = nullptr;
    if (&ZrRenderingServices::Get() == &ZrRenderLayerServices::Instance())
        ZrRenderingServices::Install(nullptr);
}

ZrGameApplication* ZrGameApplication::Instance()
{
    return s_pGameInstance;
}

namespace
{
// The one check and message of the three forms: the key must exist and take the value.
template <class T> bool ApplyTypedSetting(const char* key, T value, bool (*set)(const char*, u32, T))
{
    if (!ZrSettings::Find(key)) {
        ZR_LOG_ERROR("ApplySetting - \"%s\" setting not found\n", key);
        return false;
    }
    if (!set(key, ZrSettings::RIGHTS_MASK, value)) {
        ZR_LOG_ERROR("ApplySetting - unexpected error when setting the value of \"%s\"\n", key);
        return false;
    }
    return true;
}
} // namespace

bool ZrGameApplication::ApplySetting(const char* key, u32 value)
{
    return ApplyTypedSetting(key, value, &ZrSettings::SetUint);
}

bool ZrGameApplication::ApplySetting(const char* key, bool value)
{
    return ApplyTypedSetting(key, value, &ZrSettings::SetBool);
}

bool ZrGameApplication::ApplySetting(const char* key, f32 value)
{
    return ApplyTypedSetting(key, value, &ZrSettings::SetFloat);
}

//-----------------------------------------------------------------------------
// 2. Start-up, per-step work and shutdown
//-----------------------------------------------------------------------------

bool ZrGameApplication::Initialize()
{
    if (!ZrEngineApplication::Initialize())
        return false;
    // The SDK's parameters (skin width, bounce threshold, continuous collision) before any scene is made.
    if (ZrPhysicsManager::Create()) {
        ZrString8 error;
        if (!ZrPhysicsManager::Get()->LoadParameters(ZrPath(u"Physics/Parameters.xml"), &error))
            ZR_LOG_ERROR("Cannot load the physics parameters: %s\n", error.CStr());
    }
    // The audio manager logs its own failure; the game starts without sound.
    ZrDesignerEventManager::CreateInstance();
    if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get())
        audio->Initialize(-1, ZrDesignerEventManager::SPEAKER_MODE_FROM_SETTINGS);
    if (!ZrFlashManager::Create()) {
        ZR_LOG_ERROR("Cannot create the Flash manager\n");
        return false;
    }
    ZrFlashManager::Get()->ApplyRenderConfig();
    ZrFacesManager::Create();
    ZrPortraitBakingManager* portraits = ZrPortraitBakingManager::Instance();
    ZrPlayersPresentationBakingManager* presentations = ZrPlayersPresentationBakingManager::Instance();
    if (portraits)
        portraits->Initialize();
    if (presentations)
        presentations->Initialize();

    const ZrString16 faces = ZrSettings::GetString16Unsafe("ZR_GAME_APP_FACES_CACHE_DIRECTORY");
    const ZrString16 portraitsFolder = ZrSettings::GetString16Unsafe("ZR_GAME_APP_PORTRAITS_CACHE_DIRECTORY");
    ZrFacesManager* facesManager = ZrFacesManager::Get();
    if (s_bUseAppData) {
        const ZrString16 working = ZrSettings::GetString16Unsafe("ZR_APPLICATION_WORKING_DIRECTORY");
        if (facesManager) {
            facesManager->AddSourceDirectory(ZrPath(ZrString16(u"disk:/%1%2").Arg(working).Arg(faces)), false);
            facesManager->SetOutputFolder(ZrPath(ZrString16(u"installation:/%1").Arg(faces)));
        }
        if (portraits) {
            portraits->SetSourceFolder(ZrPath(ZrString16(u"disk:/%1%2").Arg(working).Arg(portraitsFolder)));
            portraits->SetOutputFolder(ZrPath(ZrString16(u"installation:/%1").Arg(portraitsFolder)));
        }
    } else {
        if (facesManager)
            facesManager->SetOutputFolder(ZrPath(faces));
        if (portraits)
            portraits->SetOutputFolder(ZrPath(portraitsFolder));
    }

    ZrPath3DManager::Create();
    ZrPlayerFactory::CreateJobLists();
    ZrGuiManager::Create();
    // The screens' layouts load on workers while the game runs. A scripted run loads them at once: its actions wait
    // for pages while its fixed steps and the club day's clock go on, so a worker's speed would decide the game hour
    // of every later action, and a window and the recording device would live different days.
    ZrGuiInterface::SetLoadJobsOnWorkers(!HasInputScript());

    if (ZrSimulationConfig* config = ZrSimulationConfig::Instance()) {
        config->m_uLoaded = 1;
        config->Load();
    }
    if (ZrFormationInformation* boxes = ZrFormationInformation::Instance()) {
        if (boxes->m_eState == ZrFormationInformation::STATE_CREATED) {
            boxes->m_eState = ZrFormationInformation::STATE_INITIALISING;
            boxes->Parse();
            boxes->m_eState = ZrFormationInformation::STATE_READY;
        }
    }

    // The window was made from the same settings; the rest of the stored video configuration applies here.
    VideoConfiguration video;
    video.ReadFromSettings();
    ApplyAnisotropicFilterConfiguration(video.m_eAnisotropicFilterQuality);
    ApplyShadowConfiguration(video.m_eShadowQuality);
    ApplyVegetationQuality(video.m_eVegetationQuality);
    ApplyModelsQuality(video.m_eModelsQuality);
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        renderer->SetBrightness(video.m_fBrightness);

    if (ZrVideoManager::Create())
        ZrVideoManager::Get()->Initialize();
    return true;
}

void ZrGameApplication::Shutdown()
{
    WaitScriptPreloading();
    DetachAllScreens();
    // The rating table is kept across matches; it must go before the allocator stops at exit.
    ZrPlayerRatingTable::SetInstance(nullptr);
    if (ZrSimulationConfig* config = ZrSimulationConfig::Instance())
        config->m_uLoaded = 0;
    if (ZrFormationInformation* boxes = ZrFormationInformation::Instance()) {
        if (boxes->m_eState == ZrFormationInformation::STATE_READY) {
            boxes->m_eState = ZrFormationInformation::STATE_SHUTTING_DOWN;
            boxes->Shutdown();
        }
    }
    if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get())
        audio->Shutdown();
    ZrFacesManager::Destroy();
    if (ZrPortraitBakingManager* portraits = ZrPortraitBakingManager::Instance())
        portraits->Shutdown();
    if (ZrPlayersPresentationBakingManager* presentations = ZrPlayersPresentationBakingManager::Instance())
        presentations->Shutdown();
    ZrGuiManager::Destroy();
    ZrGuiInterface::SetLoadJobsOnWorkers(false);
    if (ZrVideoManager* video = ZrVideoManager::Get())
        video->Shutdown();
    ZrVideoManager::Destroy();
    if (m_uOnlineServicesState == 2)
        m_uOnlineServicesState = 4;
    ZrFlashManager::Destroy();
    ZrPlayerFactory::DestroyJobLists();
    ZrPath3DManager::Destroy();
    ZrPhysicsManager::Destroy();
    ZrEngineApplication::Shutdown();
}

void ZrGameApplication::SetPaused(bool paused)
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (!audio)
        return;
    for (const char* name : kPausedCategories)
        if (ZrDesignerEventCategory* category = audio->GetCategory(ZrConstString8(name)))
            category->SetPaused(paused);
}

void ZrGameApplication::InitializeOnlineServices()
{
    if (m_uOnlineServicesState != 0)
        return;
    m_uOnlineServicesState = 1;
    m_uOnlineServicesState = 2;
}

void ZrGameApplication::PreUpdate(ZrUpdateContext& context)
{
    if (ZrFlashManager* flash = ZrFlashManager::Get())
        flash->Update(HasLoadingScreens());
    if (ZrGuiManager* gui = ZrGuiManager::Get())
        gui->Update(&context);
    if (ZrVideoManager* video = ZrVideoManager::Get())
        video->UpdateTextures();
}

void ZrGameApplication::PostUpdate(ZrUpdateContext& context)
{
    ZrEngineApplication::PostUpdate(context);
    if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get())
        audio->Update(context);
    if (s_kTakeScreenshot.GetBoolValue())
        TakeScreenShot(nullptr);
}

ZrFlashOverlayMovie* ZrGameApplication::CreateViewport(const ZrStringBase8& movie, u32 mode)
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    ZrFlashOverlayMovie* overlay = flash ? flash->CreateViewport(movie, mode) : nullptr;
    if (!overlay)
        return nullptr;
    // The screen's viewport: the renderer's size and aspect (without a renderer, the movie's own size).
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        overlay->SetViewport(0, 0, i32(renderer->GetStoredWidth()), i32(renderer->GetStoredHeight()), 1.0f, 0,
                             i32(renderer->GetStoredWidth()), i32(renderer->GetStoredHeight()),
                             renderer->GetAspectRatio());
    else
        overlay->SetViewport(0, 0, 0, 0, 1.0f, 0, 0, 0, 1.0f);
    return overlay;
}

ZrRefPtr<ZrObject> ZrGameApplication::LoadGuiSoundDocument()
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    const ZrPath path(ZrSettings::GetString16Unsafe("ZR_GAME_MENU_SOUNDS_XML"));
    if (!stream.Load(path, true))
        return ZrRefPtr<ZrObject>();
    ZrScene* scene = stream.GetScene();
    if (!scene || scene->GetModuleElements().empty()) {
        ZR_LOG_ERROR("Cannot find the sound definitions in %s\n", ZrToUtf8(path.ToString16()).CStr());
        return ZrRefPtr<ZrObject>();
    }
    return scene->GetModuleElements().front();
}

//-----------------------------------------------------------------------------
// 3. Preloading
//-----------------------------------------------------------------------------

void ZrGameApplication::StartScriptPreloading()
{
    if (!s_bPreloadScripts || m_pPreloadWorkflow)
        return;
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskWorkflow* workflow = scheduler ? ZrTaskWorkflow::Create() : nullptr;
    if (!workflow) {
        // No task system: the jobs run here.
        PreloadScriptsJob();
        PreloadResourcesJob();
        return;
    }
    for (ZrTaskJob* job : {static_cast<ZrTaskJob*>(&m_kScriptPreloadJob), static_cast<ZrTaskJob*>(&m_kResourcePreloadJob)}) {
        ZrTask* task = ZrTask::Create();
        if (!task)
            continue;
        task->SetJob(job);
        task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
        workflow->AddTask(task);
        task->Release();
    }
    m_pPreloadWorkflow = workflow;
    if (!scheduler->SubmitWorkflow(workflow)) {
        ZR_LOG_ERROR("Cannot submit the preloading of the scripts\n");
        m_pPreloadWorkflow = nullptr;
        workflow->Release();
        return;
    }
    if (s_bPreloadScriptsSynchronously)
        WaitScriptPreloading();
}

void ZrGameApplication::WaitScriptPreloading()
{
    if (m_pPreloadWorkflow)
        m_pPreloadWorkflow->Wait();
}

bool ZrGameApplication::IsScriptPreloadingDone() const
{
    if (!m_pPreloadWorkflow)
        return true;
    const u32 state = m_pPreloadWorkflow->GetState();
    return state == ZrTaskWorkflow::STATE_DONE || state == ZrTaskWorkflow::STATE_CANCELLED;
}

void ZrGameApplication::PreloadScriptsJob()
{
    const ZrPath folder(ZrSettings::GetString16Unsafe("ZR_GAME_SCRIPTS_FOLDER"));
    // What was read, step by step as each library finished.
    std::string read;
    // Each library below walks the folder: it is read from the disk once.
    ZrSettingsLoader::ListingScope listings;
    // The named modifiers first: the definitions read next, and the events' lists on first use, refer to them.
    ZrTimedModifiersLibrary::Instance().Load(folder);
    read += std::to_string(ZrTimedModifiersLibrary::Instance().GetCount()) + " named modifiers, ";
    // The planners' definitions, linked to their hooks as they load.
    ZrGomapSpecsLibrary& definitions = ZrGomapSpecsLibrary::Instance();
    definitions.Load(folder);
    read += std::to_string(definitions.GetActions().GetCount() + definitions.GetGoals().GetCount() +
                           definitions.GetBehaviours().GetCount()) +
            " definitions with " + std::to_string(definitions.CountBoundHooks()) + " hooks bound, ";
    ZrGomapDefinitionManagers::Load(ZrGomapDefinitionManagers::SHARED_DEFINITIONS, folder);
    // The day schedules: without them the phase director knows no phase of the day, and the grounds build no icon.
    ZrGomapSchedulesLibrary::Get().Load(folder);
    read += std::to_string(ZrGomapSchedulesLibrary::Get().GetCount()) + " day schedules, ";
    // Every gameplay script, so that the first hook called never waits for a compile.
    read += std::to_string(ZrGameplayScript::LoadScriptsFolder(folder, true)) + " scripts";
    ZrGomapDefinitionManagers::Load(ZrGomapDefinitionManagers::EVENT_DEFINITIONS, ZrPath(u"Scripts/Gameplay/Events"));
    ZrGomapDefinitionManagers::Load(ZrGomapDefinitionManagers::MATCH_SCRIPTS_FIRST, ZrPath(u"Scripts/Match"));
    ZrGomapDefinitionManagers::Load(ZrGomapDefinitionManagers::MATCH_SCRIPTS_SECOND, ZrPath(u"Scripts/Match"));
    m_strGameplayDataRead = read;
}

void ZrGameApplication::PreloadResourcesJob()
{
    LoadPreloadList(ZrPath(u"Level\\PreLoad\\PlaygroundPreLoadList.xml"));
    LoadPreloadList(ZrPath(u"Level\\PreLoad\\MatchPreLoadList.xml"));
}

namespace
{
// A list is outside input: its resources and their paths are bounded.
constexpr u32 MAX_PRELOAD_RESOURCES = 4096;
constexpr u32 MAX_PRELOAD_PATH_LENGTH = 260;

bool HasExtension(const ZrString16& path, const char16_t* extension)
{
    const u32 length = path.Length();
    u32 count = 0;
    while (extension[count])
        ++count;
    if (length <= count || path.CStr()[length - count - 1] != u'.')
        return false;
    for (u32 i = 0; i < count; ++i) {
        char16_t c = path.CStr()[length - count + i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != extension[i])
            return false;
    }
    return true;
}
} // namespace

bool ZrGameApplication::LoadPreloadList(const ZrPath& path)
{
    const ZrString8 name = ZrToUtf8(path.ToString16());
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = manager ? manager->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", name.CStr(),
                     manager ? "the document could not be read" : "no XML document manager");
        return false;
    }
    if (!(root->GetName() == u"preload")) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", name.CStr(), "the root is not <preload>");
        return false;
    }
    bool ok = true;
    const u32 count = root->GetChildCount();
    if (count > MAX_PRELOAD_RESOURCES) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", name.CStr(), "too many resources");
        return false;
    }
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* child = root->GetChild(i);
        if (!(child->GetName() == u"resource"))
            continue;
        ZrString16 resource;
        child->GetAttribute(ZrConstString16(u"path"), resource);
        if (resource.IsEmpty()) {
            ZR_LOG_WARNING("Empty resource path found in %s\n", name.CStr());
            continue;
        }
        if (resource.Length() > MAX_PRELOAD_PATH_LENGTH) {
            ZR_LOG_ERROR("Resource path too long in %s\n", name.CStr());
            ok = false;
            continue;
        }
        if (HasExtension(resource, u"kf") || HasExtension(resource, u"esf")) {
            // Until the scene-file manager keeps a cache, the file is only checked.
            if (!ZrFileSystem::ExistFile(ZrPath(resource))) {
                ZR_LOG_ERROR("Cannot open %s for reading\n", ZrToUtf8(resource).CStr());
                ok = false;
            }
        } else if (HasExtension(resource, u"xml")) {
            ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
            if (!stream.Load(ZrPath(resource), true))
                ok = false;
        } else {
            ZR_LOG_ERROR("Unknown extension in %s\n", name.CStr());
            ok = false;
        }
    }
    return ok;
}

//-----------------------------------------------------------------------------
// 4. Game databases
//-----------------------------------------------------------------------------

namespace
{
const char16_t* const kDatabasePaths[] = {u"./DB/Main.zrdb", u"./DB/FormationsSettings.zrdb", u"./DB/Training.zrdb"};

bool LoadInto(ZrDataDatabase* data, ZrGameApplication::EDatabase database, ZrStream* stream, u32& version)
{
    switch (database) {
    case ZrGameApplication::DATABASE_FORMATIONS: return data->LoadFormationDb(stream, version);
    case ZrGameApplication::DATABASE_TRAINING: return data->LoadTrainDb(stream, version);
    default: return data->LoadMainDb(stream, version);
    }
}

bool Bind(ZrDataDatabase* data, ZrGameApplication::EDatabase database)
{
    switch (database) {
    case ZrGameApplication::DATABASE_FORMATIONS: return data->BindFormationTables();
    case ZrGameApplication::DATABASE_TRAINING: return data->BindTrainTables();
    default: return data->BindMainTables();
    }
}

ZrDb* GetDb(ZrDataDatabase* data, ZrGameApplication::EDatabase database)
{
    switch (database) {
    case ZrGameApplication::DATABASE_FORMATIONS: return data->GetFormationDb();
    case ZrGameApplication::DATABASE_TRAINING: return data->GetTrainDb();
    default: return data->GetMainDb();
    }
}

ZrString8 ErrorText(ZrStream& stream)
{
    const char16_t* text = stream.GetErrorMessage();
    return text ? ZrToUtf8(ZrString16(text)) : ZrString8("unknown error");
}

// Frees the reference image on every way out.
struct ReferenceImage
{
    ZrDb* m_pDb = nullptr;
    ~ReferenceImage()
    {
        if (m_pDb)
            ZrDb::Destroy(m_pDb);
    }
};
} // namespace

bool ZrGameApplication::CheckDatabaseFile(EDatabase database, const ZrPath& path)
{
    ZrFileStream stream(path, ZrFileStream::READ_ONLY);
    if (!stream.IsOpened()) {
        ZR_LOG_ERROR("Cannot open %s for reading: %s\n", ZrToUtf8(path.ToString16()).CStr(), ErrorText(stream).CStr());
        return false;
    }
    const ZrDataSchema::EDatabase schema = database == DATABASE_FORMATIONS ? ZrDataSchema::DATABASE_FORMATION
                                           : database == DATABASE_TRAINING ? ZrDataSchema::DATABASE_TRAINING
                                                                           : ZrDataSchema::DATABASE_MAIN;
    return ZrDataDatabase::CheckImage(schema, &stream);
}

bool ZrGameApplication::LoadDatabaseFile(EDatabase database, const ZrPath& path)
{
    const ZrString8 name = ZrToUtf8(path.ToString16());
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrFileStream stream(path, ZrFileStream::READ_ONLY);
    if (!stream.IsOpened()) {
        ZR_LOG_ERROR("Cannot open %s for reading: %s\n", name.CStr(), ErrorText(stream).CStr());
        return false;
    }
    if (!data) {
        ZR_LOG_ERROR("Cannot load the database in %s\n", name.CStr());
        return false;
    }
    u32 version = 0;
    if (!LoadInto(data, database, &stream, version)) {
        ZR_LOG_ERROR("Cannot load the database in %s\n", name.CStr());
        return false;
    }
    ReferenceImage reference;
    if (version < 2) {
        const ZrPath shipped(kDatabasePaths[database]);
        ZrFileStream shippedStream(shipped, ZrFileStream::READ_ONLY);
        if (!shippedStream.IsOpened()) {
            ZR_LOG_ERROR("Cannot open %s for reading: %s\n", ZrToUtf8(shipped.ToString16()).CStr(),
                         ErrorText(shippedStream).CStr());
            return false;
        }
        reference.m_pDb = ZrDb::Create();
        u16 revision = 0;
        if (!reference.m_pDb || !reference.m_pDb->Load(&shippedStream, &revision))
            return false;
        ZrDbUpgradeContext context{GetDb(data, database), reference.m_pDb, nullptr, nullptr};
        if (!ZrDb::UpgradeSchema(context)) {
            ZR_LOG_ERROR("Cannot load the database in %s\n", name.CStr());
            return false;
        }
    }
    // An image written before a column was added to the schema gets it, empty, before the tables bind.
    static constexpr ZrDataSchema::EDatabase kSchemaDatabases[] = {
        ZrDataSchema::DATABASE_MAIN, ZrDataSchema::DATABASE_FORMATION, ZrDataSchema::DATABASE_TRAINING};
    ZrDb* loaded = GetDb(data, database);
    if (ZrDataSchema::LacksSchemaColumns(loaded, kSchemaDatabases[database]) &&
        !ZrDataSchema::UpgradeToSchema(loaded, kSchemaDatabases[database])) {
        ZR_LOG_ERROR("Cannot load the database in %s\n", name.CStr());
        return false;
    }
    if (!Bind(data, database)) {
        ZR_LOG_ERROR("Cannot load the database in %s\n", name.CStr());
        return false;
    }
    if (database == DATABASE_MAIN && version < 2 && !PatchMainDatabase(version, reference.m_pDb)) {
        ZR_LOG_ERROR("Cannot patch the database version(%d) in %s\n", static_cast<i32>(version), name.CStr());
        return false;
    }
    return true;
}

bool ZrGameApplication::PatchMainDatabase(u32 version, ZrDb*)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrCompetitionsRulesDataTable* rules = data ? data->GetCompetitionsRulesTable() : nullptr;
    if (!rules)
        return false;
    if (version == 0) {
        const ZrDbColumn* column = ZrCompetitionsRulesDataTable::GetColumn8();
        const u32 slots = rules->GetRowCount();
        for (u32 slot = 0; slot < slots; ++slot) {
            const ZrDbRowRef row = rules->GetRowAt(slot);
            if (row.IsEmpty())
                continue;
            // The walk ends at the first rule without the value.
            if (ZrDataTable::IsNullCell(column, row.m_uRecord))
                break;
            ZrDataTable::WriteUint(column, row.m_uRecord, 0);
        }
    }
    return true;
}

bool ZrGameApplication::LoadMainDatabase()
{
    if (!LoadDatabaseFile(DATABASE_MAIN, ZrPath(kDatabasePaths[DATABASE_MAIN]))) {
        ZR_LOG_ERROR("Failed to create main database");
        return false;
    }
    InvalidateDatabaseCaches();
    EnablePackDivisions(1);
    EnablePackDivisions(4);
    return true;
}

bool ZrGameApplication::LoadUserMainDatabase(const ZrPath& path)
{
    if (!LoadDatabaseFile(DATABASE_MAIN, path)) {
        ZR_LOG_ERROR("Failed to load the user database %s\n", ZrToUtf8(path.ToString16()).CStr());
        return false;
    }
    InvalidateDatabaseCaches();
    EnablePackDivisions(1);
    EnablePackDivisions(4);
    return true;
}

u32 ZrGameApplication::EnablePackDivisions(u8 pack)
{
    if (!ZrDivisionsDataTable::GetBound())
        return 0;
    ZrDbRowVector rows;
    ZrDivisionsDataTable::SelectByDLCData(pack, &rows);
    for (const ZrDbRowRef& row : rows)
        ZrDivisionsDataTable::SetGameDivision(row.m_uRecord);
    return u32(rows.size());
}

bool ZrGameApplication::LoadFormationsDatabase()
{
    return LoadDatabaseFile(DATABASE_FORMATIONS, ZrPath(kDatabasePaths[DATABASE_FORMATIONS]));
}

bool ZrGameApplication::LoadTrainingDatabase()
{
    return LoadDatabaseFile(DATABASE_TRAINING, ZrPath(kDatabasePaths[DATABASE_TRAINING]));
}

bool ZrGameApplication::SaveTrainingDatabase(const ZrPath& path)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrFileStream stream(path, ZrFileStream::WRITE_ONLY);
    if (!stream.IsOpened()) {
        ZR_LOG_ERROR("Cannot open %s for writing: %s\n", ZrToUtf8(path.ToString16()).CStr(),
                     ErrorText(stream).CStr());
        return false;
    }
    return data && data->GetTrainDb() && data->GetTrainDb()->Save(&stream);
}

//-----------------------------------------------------------------------------
// 5. Squads
//-----------------------------------------------------------------------------

namespace
{
struct NameSearch
{
    const ZrString16* m_pName;
    ZrDbRowRef m_kFound;
    u32 m_uCount;
};

// The Squads rows (or Divisions rows) of the name.
template <class Table> bool VisitNamed(const ZrDbRowRef& row, void* context)
{
    NameSearch* search = static_cast<NameSearch*>(context);
    if (Table::GetName(row.m_uRecord) == *search->m_pName) {
        if (search->m_uCount++ == 0)
            search->m_kFound = row;
    }
    return true;
}

template <class Table> u32 FindNamed(const Table* table, const ZrString16& name, ZrDbRowRef* out)
{
    NameSearch search{&name, ZrDbRowRef{0, 0}, 0};
    if (table)
        table->ForEachRow(&VisitNamed<Table>, &search);
    *out = search.m_kFound;
    return search.m_uCount;
}
} // namespace

namespace
{
// The first game division of the type, or none.
ZrDbRowRef FindGameDivision(const ZrDivisionsDataTable* divisions, u8 type, std::vector<ZrDbRowRef>* all)
{
    for (u32 slot = 0; divisions && slot < divisions->GetRowCount(); ++slot) {
        const ZrDbRowRef row = divisions->GetRowAt(slot);
        if (row.IsEmpty() || ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) != type ||
            ZrDivisionsDataTable::GetGameDivision(row.m_uRecord) != 1)
            continue;
        if (!all)
            return row;
        all->push_back(row);
    }
    return ZrDbRowRef{0, 0};
}
} // namespace

bool ZrGameApplication::ResolveRandomUserSquad(u32 toPlay)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ZrDivisionsDataTable* divisions = data->GetDivisionsTable();
    std::vector<ZrDbRowRef> candidates;
    FindGameDivision(divisions, toPlay == 2 ? 2 : 1, &candidates);
    if (candidates.empty())
        return false;
    // One Park-Miller state from the generator, its output mask undone.
    ZrRandUint random(static_cast<i32>(g_kRandomizerGameNoFixed.Draw() ^ ZR_RAND_DRAW_MASK));
    const ZrDbRowRef division = candidates[random.Next() % static_cast<u32>(candidates.size())];
    ZrDbRowVector links;
    ZrDivisionsSquadsDataTable::SelectByDivision(division, &links);
    std::vector<ZrDbRowRef> squads;
    for (size_t i = links.size(); i-- > 0;)
        if (ZrDivisionsSquadsDataTable::GetActive(links[i].m_uRecord))
            squads.push_back(ZrDivisionsSquadsDataTable::GetSquad(links[i].m_uRecord));
    if (squads.empty())
        return false;
    const ZrDbRowRef squad = squads[random.Next() % static_cast<u32>(squads.size())];
    ZrDbRowRef chosenDivision = division;
    if (toPlay == 3) {
        chosenDivision = FindGameDivision(divisions, 3, nullptr);
        if (chosenDivision.IsEmpty())
            return false;
        ZrSquadData(squad.m_uRecord).GetUserSquadData();
    }
    m_kUserSquad = squad;
    m_kUserDivision = chosenDivision;
    return true;
}

ZrDbRowRef ZrGameApplication::GetUserCurrentSquad()
{
    if (m_kUserSquad.IsEmpty())
        ResolveUserSquad();
    return m_kUserSquad;
}

ZrDbRowRef ZrGameApplication::GetUserCurrentDivision()
{
    if (m_kUserSquad.IsEmpty())
        ResolveUserSquad();
    return m_kUserDivision;
}

ZrDbRowRef ZrGameApplication::GetOpponentCurrentSquad()
{
    if (!m_kOpponentSquad.IsEmpty())
        return m_kOpponentSquad;
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ZrString16 name = ZrSettings::GetString16Unsafe("ZR_GAME_OPPONENT_SQUAD");
    ZrDbRowRef row{0, 0};
    if (FindNamed(data ? data->GetSquadsTable() : nullptr, name, &row) == 1)
        m_kOpponentSquad = row;
    else
        ZR_LOG_ERROR("Cannot find %s squad\n", ZrToUtf8(name).CStr());
    return m_kOpponentSquad;
}

void ZrGameApplication::InvalidateDatabaseCaches()
{
    m_kUserSquad = ZrDbRowRef{0, 0};
    m_kUserDivision = ZrDbRowRef{0, 0};
    m_kOpponentSquad = ZrDbRowRef{0, 0};
}

void ZrGameApplication::ResetCaches()
{
    InvalidateDatabaseCaches();
}

bool ZrGameApplication::TakeUserSquad(const ZrDbRowRef& squad)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrUserSquadsDataTable* userSquads = data && data->IsMainDbLoaded() ? data->GetUserSquadsTable() : nullptr;
    if (squad.IsEmpty() || !userSquads) {
        ZR_LOG_ERROR("%s", "ZrGameApplication::TakeUserSquad: no squad or no Main database\n");
        return false;
    }
    // The user's squad is the table's only row: another squad's row would make the next resolution pick at random.
    for (u32 slot = 0; slot < userSquads->GetRowCount(); ++slot) {
        const ZrDbRowRef row = userSquads->GetRowAt(slot);
        if (!row.IsEmpty() && ZrUserSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord != squad.m_uRecord)
            userSquads->DeleteRow(row);
    }
    ZrSquadData(squad.m_uRecord).GetUserSquadData();
    InvalidateDatabaseCaches();
    ResolveUserSquad();
    return m_kUserSquad.m_uRecord == squad.m_uRecord;
}

void ZrGameApplication::ResolveUserSquad()
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    if (!data || !data->IsMainDbLoaded())
        return;
    const ZrUserSquadsDataTable* userSquads = data->GetUserSquadsTable();
    if (userSquads && userSquads->GetLiveRowCount() == 1) {
        for (u32 slot = 0; slot < userSquads->GetRowCount(); ++slot) {
            const ZrDbRowRef row = userSquads->GetRowAt(slot);
            if (row.IsEmpty())
                continue;
            m_kUserSquad = ZrUserSquadsDataTable::GetSquad(row.m_uRecord);
            ZrDivisionData division;
            if (ZrSquadData(m_kUserSquad.m_uRecord).GetDivisionOfNextMatch(&division))
                m_kUserDivision = division.GetRow();
            return;
        }
    }

    const u32 toPlay = ZrSettings::GetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY");
    if (s_bRandomizeUserSquad && ResolveRandomUserSquad(toPlay))
        return;

    const ZrString16 name = ZrSettings::GetString16Unsafe("ZR_GAME_USER_SQUAD");
    ZrDbRowRef squad{0, 0};
    if (FindNamed(data->GetSquadsTable(), name, &squad) != 1) {
        ZR_LOG_ERROR("Cannot find %s squad\n", ZrToUtf8(name).CStr());
        return;
    }
    m_kUserSquad = squad;
    const ZrString16 divisionName = ZrSettings::GetString16Unsafe("ZR_GAME_USER_DIVISION_SHORT_GAME_VERSION");
    const ZrDivisionsDataTable* divisions = data->GetDivisionsTable();
    std::vector<ZrDbRowRef> candidates;
    if (toPlay >= 4) {
        ZrDbRowRef division{0, 0};
        if (FindNamed(divisions, divisionName, &division) >= 1)
            candidates.push_back(division);
    } else if (toPlay == 3) {
        for (u32 slot = 0; divisions && slot < divisions->GetRowCount(); ++slot) {
            const ZrDbRowRef row = divisions->GetRowAt(slot);
            if (!row.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(row.m_uRecord) == 3) {
                candidates.push_back(row);
                break;
            }
        }
        ZrSquadData(squad.m_uRecord).GetUserSquadData();
    } else {
        const u8 type = toPlay == 2 ? 2 : 1;
        ZrDbRowVector links;
        ZrDivisionsSquadsDataTable::SelectBySquad(squad, &links);
        for (const ZrDbRowRef& link : links) {
            const ZrDbRowRef division = ZrDivisionsSquadsDataTable::GetDivision(link.m_uRecord);
            if (!division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == type)
                candidates.push_back(division);
        }
    }
    if (candidates.size() != 1) {
        ZR_LOG_ERROR("Cannot find %s division\n", ZrToUtf8(divisionName).CStr());
        return;
    }
    m_kUserDivision = candidates.front();
}
