// ZrBtvScreen: the descriptors of the level screen and of the game screens' base, the logic pause, the game clock's
// save part and the level loader's table.
#include "game/screens/ZrBtvScreen.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrEnvironmentManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/save/ZrSaveGamePart.h"
#include "core/ZrLogger.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "scene/ZrEffect.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTable.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "core/ZrSettings.h"
#include "world/ZrEntityFactory.h"
#include "app/ZrApplication.h"
#include "app/ZrProcessStart.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrCareerRun.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrLevelAttachHelpers.h"
#include "game/flow/ZrGameDirector.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"

extern u32 g_uPriorityObject;

ZR_SETTING_BOOL(g_bLaunchpadPhaseskipLoadingDisabled, "ZR_LAUNCHPAD_PHASESKIP_LOADING_DISABLED",
                ZrSettings::CATEGORY_TUNABLE, false);

namespace
{
// The script methods of the two screens, in registration order.
void BuildLevelScreen(ZrRttiGenericClass* type)
{
    using L = ZrLevelScreen;
    ZrRttiRegisterMethod<L, &L::AddFollowableEntity>(type, "AddFollowableEntity");
    ZrRttiRegisterMethod<L, &L::RemoveFollowableEntity>(type, "RemoveFollowableEntity");
    ZrRttiRegisterMethod<L, &L::SetFollowedEntity>(type, "SetFollowedEntity");
    ZrRttiRegisterMethod<L, &L::GetFollowedEntity>(type, "GetFollowedEntity");
    ZrRttiRegisterMethod<L, &L::GetLevel>(type, "GetLevel");
    ZrRttiRegisterMethod<L, &L::GetActiveCameraController>(type, "GetActiveCameraController");
}

ZrRttiEnumeratorType s_kPlaygroundType("ZrBtvScreen::Playground", 4, RTTI_MODULE_SCREENS,
                                       CLASS_INDEX_ZrBtvScreen_Playground);
const ZrBtvScreen::Playground PLAYGROUNDS[] = {
    ZrBtvScreen::PLAYGROUND_SMALL_STADIUM,       ZrBtvScreen::PLAYGROUND_MEDIUM_OVAL_STADIUM,
    ZrBtvScreen::PLAYGROUND_MEDIUM_RECT_STADIUM, ZrBtvScreen::PLAYGROUND_LARGE_OVAL_STADIUM,
    ZrBtvScreen::PLAYGROUND_LARGE_RECT_STADIUM,  ZrBtvScreen::PLAYGROUND_HUGE_OVAL_STADIUM,
    ZrBtvScreen::PLAYGROUND_HUGE_RECT_STADIUM};
const char* const PLAYGROUND_NAMES[] = {"PLAYGROUND_SMALL_STADIUM",       "PLAYGROUND_MEDIUM_OVAL_STADIUM",
                                        "PLAYGROUND_MEDIUM_RECT_STADIUM", "PLAYGROUND_LARGE_OVAL_STADIUM",
                                        "PLAYGROUND_LARGE_RECT_STADIUM",  "PLAYGROUND_HUGE_OVAL_STADIUM",
                                        "PLAYGROUND_HUGE_RECT_STADIUM"};
static_assert(sizeof(PLAYGROUNDS) / sizeof(PLAYGROUNDS[0]) == sizeof(PLAYGROUND_NAMES) / sizeof(PLAYGROUND_NAMES[0]));

// The stadium constants (scripts name a stadium by them), then the script methods in registration order.
void BuildBtvScreen(ZrRttiGenericClass* type)
{
    using B = ZrBtvScreen;
    for (u32 i = 0; i < sizeof(PLAYGROUNDS) / sizeof(PLAYGROUNDS[0]); ++i)
        ZrRttiRegisterConstant(type, PLAYGROUND_NAMES[i], &PLAYGROUNDS[i], &s_kPlaygroundType);
    ZrRttiRegisterMethod<B, &B::IsNightTime>(type, "IsNightTime");
    ZrRttiRegisterMethod<B, &B::SetLogicPause>(type, "SetLogicPause");
    ZrRttiRegisterMethod<B, &B::EnableDebugPanel>(type, "EnableDebugPanel");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrBtvScreen::Playground>::Get()
{
    return &s_kPlaygroundType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelScreen, "ZrLevelScreen", ZrScreen, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrLevelScreen, 6, BuildLevelScreen)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBtvScreen, "ZrBtvScreen", ZrLevelScreen, RTTI_MODULE_SCREENS, CLASS_INDEX_ZrBtvScreen,
                             6, BuildBtvScreen)

namespace
{

const char16_t* const LOCATION_FILES[] = {u"Location_UK.xml", u"Location_Med.xml", u"Location_Mittel.xml",
                                          u"Location_EastEU.xml", u"Location_USA.xml"};
const char16_t* const WEATHER_FILES[] = {u"Weather_ClearSky.xml", u"Weather_Cloudy.xml", u"Weather_Foggy.xml",
                                         u"Weather_Rainy.xml", u"Weather_Stormy.xml", u"Weather_Snowy.xml"};
const char16_t* const SEASON_FILES[] = {u"Season_Winter.xml", u"Season_Spring.xml", u"Season_Summer.xml",
                                        u"Season_Autumn.xml", u"Season_LateAutumn.xml"};
const char16_t* const STADIUM_DOCUMENTS[] = {
    u"Level\\Stadiums\\Stadium_Small.xml",           u"Level\\Stadiums\\Stadium_Medium_Oval01.xml",
    u"Level\\Stadiums\\Stadium_Medium_Rectangle01.xml", u"Level\\Stadiums\\Stadium_Large_Oval01.xml",
    u"Level\\Stadiums\\Stadium_Large_Rectangle01.xml",  u"Level\\Stadiums\\Stadium_Huge_Oval01.xml",
    u"Level\\Stadiums\\Stadium_Huge_Rectangle01.xml"};

// The content mask's bits, as the level documents read them.
const struct
{
    const char* m_pName;
    u32 m_uBit;
} MASK_PARAMETERS[] = {
    {"EnvironmentEnabled", 0},    {"GameplayEnabled", 1},    {"PitchesEnabled", 2},
    {"ActiveBuildingsEnabled", 3}, {"OrnamentalBuildingsEnabled", 4}, {"GuiEnabled", 5},
    {"VegetationEnabled", 6},     {"TreesEnabled", 7},       {"GrassEnabled", 7},
    {"SkyBoxEnabled", 8},         {"PostProcessingEffectsEnabled", 9},
};

ZrString16 Bool16(bool value)
{
    return ZrString16(value ? u"true" : u"false");
}
} // namespace

const char* ZrBtvScreen::DEFAULT_LOGO_CODE = "0x0000702F382430EC6A17DB188B33F7006FBF5F8FFF000001";

const char16_t* ZrBtvScreen::GetPlaygroundDocument(u32 playground)
{
    if (playground >= PLAYGROUND_SMALL_STADIUM && playground <= PLAYGROUND_HUGE_RECT_STADIUM)
        return STADIUM_DOCUMENTS[playground - 1];
    return u"Level\\Playground_Riverside\\Playground_Riverside.xml";
}

ZrString16 ZrBtvScreen::FormatColor(const f32 (&color)[3])
{
    ZrString16 text;
    for (u32 i = 0; i < 3; ++i) {
        if (i)
            text.AppendChar(u',');
        ZrString16 number;
        number.SetNumber(i32(color[i] * 255.0f));
        text.Append(number.CStr());
    }
    return text;
}

ZrBtvScreen::SquadLook ZrBtvScreen::MakeSquadLook(const ZrSquadData& squad)
{
    SquadLook look;
    if (squad.IsNull())
        return look;
    const ZrDbRowRef town = squad.GetTown();
    const ZrDbRowRef nation = town.IsEmpty() ? ZrDbRowRef{0, 0} : ZrTownsDataTable::GetNation(town.m_uRecord);
    const i8 style = nation.IsEmpty() ? 0 : ZrNationsDataTable::GetBuildingsStyle(nation.m_uRecord);
    look.m_uBuildingsStyle = style < 0 ? 0 : u32(style);
    const i32 row = ZrDataTable::GetRecordIndex(squad.GetRecord());
    look.m_uSquadRow = row > 0 ? u32(row) : 0;
    ZrColor first;
    ZrColor second;
    squad.GetKitClashColours(&first, &second, 0);
    const ZrColor* colors[2] = {&first, &second};
    f32* out[2] = {look.m_aColor01, look.m_aColor02};
    for (u32 i = 0; i < 2; ++i) {
        out[i][0] = colors[i]->GetR();
        out[i][1] = colors[i]->GetG();
        out[i][2] = colors[i]->GetB();
    }
    look.m_bHasColors = true;
    return look;
}

ZrBtvScreen::LevelRequest ZrBtvScreen::MakeLevelRequest(const SquadLook& squad, const char* screenClass, u32 flags,
                                                        u32 playground, u32 weather, u32 season, u32 hour)
{
    LevelRequest request;
    u32 mask = ~0u;
    if (ZrSettings::GetBoolUnsafe("ZR_LAUNCHPAD_DROP_UNNECESSARY_ASSETS")) {
        flags |= LEVEL_DROP_SHADOW_GENERATORS;
        mask &= ~((1u << 6) | (1u << 7) | (1u << 9));
    }
    request.m_uFlags = flags;
    request.m_pDocument = GetPlaygroundDocument(playground);
    auto add = [&request](const char* key, const ZrString16& value) { request.m_kParameters.emplace_back(key, value); };
    add("LocationFile", ZrString16(squad.m_uBuildingsStyle < 5 ? LOCATION_FILES[squad.m_uBuildingsStyle]
                                                               : u"Location_Mittel.xml"));
    add("WeatherFile", ZrString16(weather >= 1 && weather <= 5 ? WEATHER_FILES[weather] : WEATHER_FILES[0]));
    add("SeasonFile", ZrString16(season >= 1 && season <= 4 ? SEASON_FILES[season] : SEASON_FILES[0]));
    add("TimeFile", ZrString16(g_bLaunchpadPhaseskipLoadingDisabled ? u"Time_DebugNoLoadOnSkip.xml"
                               : IsNightHour(hour)                  ? u"Time_Night.xml"
                                                                    : u"Time_Day.xml"));
    for (const auto& parameter : MASK_PARAMETERS)
        add(parameter.m_pName, Bool16((mask >> parameter.m_uBit) & 1));
    add("DefaultBuildingActivityEnabled", Bool16(false));
    add("DefaultEnvironmentEnabled", Bool16(!((mask >> 10) & 1)));
    ZrString16 logo;
    logo.FromString8(squad.m_strLogoCode.Length() ? ZrConstString8(squad.m_strLogoCode.CStr())
                                                  : ZrConstString8(DEFAULT_LOGO_CODE));
    add("SquadLogoCode", logo);
    const f32 white[3] = {1.0f, 1.0f, 1.0f};
    add("Color01", FormatColor(squad.m_bHasColors ? squad.m_aColor01 : white));
    add("Color02", FormatColor(squad.m_bHasColors ? squad.m_aColor02 : white));
    ZrString16 row;
    row.SetNumber(i32(squad.m_uSquadRow));
    add("SquadRowId", row);
    add("DbgTrainingEnabled", Bool16(false));
    request.m_bFollowableBuildings = (flags & LEVEL_FOLLOWABLE_BUILDINGS) != 0;
    request.m_bDropShadowGenerators = (flags & LEVEL_DROP_SHADOW_GENERATORS) != 0;
    ZrString16 name;
    name.FromString8(ZrConstString8(screenClass ? screenClass : ""));
    ZrString16 directory(u"/");
    directory.Append(name.CStr());
    for (u32 value : {playground, squad.m_uBuildingsStyle, season, weather}) {
        ZrString16 number;
        number.SetNumber(i32(value));
        directory.AppendChar(u'-');
        directory.Append(number.CStr());
    }
    directory.AppendChar(u'/');
    request.m_strShaderDirectory = directory;
    request.m_pPreloadList = playground >= 1 ? u"Level\\PreLoad\\MatchPreLoadList.xml"
                                             : u"Level\\PreLoad\\PlaygroundPreLoadList.xml";
    return request;
}

ZrScreen::ScreenState ZrBtvScreen::GetState() const
{
    const ScreenState state = ZrLevelScreen::GetState();
    ZrGuiManager* gui = ZrGuiManager::Get();
    return state == LOADED && gui && !gui->IsOpenQueueEmpty() ? LOADING : state;
}

ZrGameTimer* ZrBtvScreen::GetGameTimer() const
{
    ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetLevel());
    return time ? time->GetGameTimer() : nullptr;
}

void ZrBtvScreen::SetLogicPause(bool pause)
{
    ZrLevelScreen::SetLogicPause(pause);
    if (ZrGameTimer* timer = GetGameTimer())
        timer->SetPaused(pause);
    if (ZrEngineApplication* application = ZrEngineApplication::Instance())
        application->SetLogicPause(pause);
}

bool ZrBtvScreen::IsNightTime()
{
    ZrGameTimer* timer = GetGameTimer();
    return timer && IsNightHour(timer->GetDate().GetSecondsOfDay() / 3600);
}

bool ZrBtvScreen::SaveGame(const ZrPath& folder)
{
    ZrGameTimer* timer = GetGameTimer();
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (!timer || !saves)
        return false;
    return saves->WriteSavePart(ZrSaveGameHelper::PART_GAME_TIMER, folder, ZrGameTimer::GetStaticRtti(), timer);
}

bool ZrBtvScreen::LoadGame(const ZrPath& folder)
{
    ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetLevel());
    ZrRefPtr<ZrGameTimer> timer =
        ZrSaveGamePart::Read<ZrGameTimer>(ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameHelper::PART_GAME_TIMER, folder), true);
    if (!time || !timer)
        return false;
    time->SetGameTimer(timer.Get());
    // The directors ask the level's clock for "now".
    if (ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel()))
        phases->SetGameTimer(timer.Get());
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel()))
        director->SetGameTimer(timer.Get());
    return true;
}

bool ZrBtvScreen::CheckSavedGame(const ZrPath& folder, ZrPath* refused)
{
    const ZrPath path = ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameHelper::PART_GAME_TIMER, folder);
    if (ZrSaveGamePart::Read<ZrGameTimer>(path, true))
        return true;
    if (refused)
        *refused = path;
    return false;
}

bool ZrBtvScreen::InitializeFromSaveSlot()
{
    if (IsNewGame())
        return StartNewGame();
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (saves && saves->LoadGame(m_iSaveSlot, this))
        return true;
    ZR_LOG_ERROR("%s", "The saved game cannot be restored\n");
    return false;
}

//-----------------------------------------------------------------------------
// The level loader
//-----------------------------------------------------------------------------

void ZrBtvScreen::MakeAttachHelpers(const LevelRequest& request, ZrBtvScreen* screen, ZrLevel::AttachHelpers& out)
{
    out.Add(ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::SetEntitiesPriorityHelper(g_uPriorityObject))
                .Get());
    out.Add(ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::CameraCollisionHelper()).Get());
    if (request.m_bFollowableBuildings)
        out.Add(ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::SetFollowableBuildingsHelper(screen)).Get());
    if (request.m_bDropShadowGenerators)
        out.Add(ZrRefPtr<ZrLevel::AttachHelper>(new ZrLevelAttachHelpers::DropShadowGeneratorsHelper()).Get());
}

bool ZrBtvScreen::LoadLevel(const SquadLook& squad, ZrBtvScreen* screen, u32 flags, u32 playground, u32 weather,
                            u32 season, u32 hour)
{
    ZrLevel* level = screen ? screen->GetLevel() : nullptr;
    if (!level) {
        ZR_LOG_ERROR("%s", "Cannot load a level document: the screen has no level\n");
        return false;
    }
    const LevelRequest request =
        MakeLevelRequest(squad, screen->GetRtti()->GetTypeName(), flags, playground, weather, season, hour);
    ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
    for (const auto& [key, value] : request.m_kParameters)
        parameters->SetParam(key, value);
    ZrLevel::AttachHelpers helpers;
    MakeAttachHelpers(request, screen, helpers);
    // Each screen and ground combination keeps its own shader cache.
    if (ZrEngineApplication* application = ZrEngineApplication::Instance())
        application->SetSubWorkingDirectoryForAllMaterials(ZrToUtf8(request.m_strShaderDirectory));
    const ZrPath document(request.m_pDocument);
    ZrGameStream stream(nullptr, parameters.Get(), ZrGameStream::MODE_LOAD);
    if (!stream.Load(document, false) || !stream.GetScene()) {
        ZR_LOG_ERROR("Cannot load %s: %s\n", ZrToUtf8(document).CStr(), stream.GetLastErrorMessage().CStr());
        return false;
    }
    level->AttachLoadedScene(stream.GetScene(), &helpers);
    if (playground < PLAYGROUND_SMALL_STADIUM)
        AttachClubItem(level, parameters.Get());
    screen->OnLevelLoaded();
    level->NotifyLoaded();
    ZrGameApplication::LoadPreloadList(ZrPath(request.m_pPreloadList));
    if (ZrCamera* camera = level->GetActiveCamera())
        camera->SetRunning(false);
    return true;
}

bool ZrBtvScreen::AttachClubItem(ZrLevel* level, const ZrParameterTable* parameters)
{
    // The item's colours come from the squads' table: a level loaded without the database has no item.
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    if (!level || !parameters || !data || !data->GetSquadsTable() || !data->GetSquadsTable()->IsBound())
        return false;
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    ZrString16 row(u"0");
    parameters->GetParam(ZrString8("SquadRowId"), &row, nullptr);
    table->SetParam(ZrString8("squadRowId"), row);
    table->SetParam(ZrString8("itemType"), ZrString16(u"0"));
    const ZrRefPtr<ZrObject> made =
        ZrEntityFactory::CreateAndInitialize(ZrPath(CLUB_ITEM_FILE), table.Get(), ZrModel::GetStaticRtti(), nullptr);
    ZrModel* model = dynamic_cast<ZrModel*>(made.Get());
    if (!model) {
        ZR_LOG_WARNING("The grounds have no club item: %s does not load\n", ZrToUtf8(ZrPath(CLUB_ITEM_FILE)).CStr());
        return false;
    }
    ZrRefPtr<ZrEntity> item(new ZrEntity());
    item->SetName(ZrString8(CLUB_ITEM_NAME));
    if (!item->SetSceneObject(model) || !level->Attach(item.Get())) {
        ZR_LOG_WARNING("%s", "Cannot attach the club item to the grounds\n");
        return false;
    }
    item->SetTranslation(ZrVec3(CLUB_ITEM_SPOT[0], CLUB_ITEM_SPOT[1], CLUB_ITEM_SPOT[2]));
    // Come after the level's lights were linked, the rack would stand unlit, black: the lights that light the
    // clubhouse it stands in light it too.
    ZrActivity* main = level->GetMainActivity();
    ZrEntity* house = main ? main->FindEntityByName(ZrString8(CLUB_ITEM_HOUSE)) : nullptr;
    ZrSceneObject* houseModel = house ? house->GetSceneObject() : nullptr;
    for (u32 i = 0; houseModel && i < level->GetSceneObjectCount(); ++i) {
        ZrSceneObject* object = level->GetSceneObject(i);
        if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrEffect::GetStaticRtti()))
            continue;
        auto* light = static_cast<ZrEffect*>(object);
        if (light->IsAffectedObject(houseModel) && !light->IsAffectedObject(model))
            light->AttachAffectedObject(model);
    }
    return true;
}

bool ZrBtvScreen::CompleteLevelLoad()
{
    if (!ZrGameDirector::FindInLevel(GetLevel())) {
        ZR_LOG_ERROR("%s", "The level has no game director: the screen cannot load\n");
        SetState(FAILED);
        return false;
    }
    SetState(LOADED);
    return true;
}

bool ZrBtvScreen::Load(ZrTaskContext* context)
{
    ZrTaskWorkflow* workflow = context ? context->GetCurrentWorkflow() : nullptr;
    if (workflow) {
        ZrTask* task = ZrTask::Create();
        if (!task) {
            ZR_LOG_ERROR("%s", "Cannot create the environment task of the screen\n");
            return false;
        }
        task->SetJob(&m_kLoadJob);
        task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
        if (ZrTask* prerequisite = context->GetPrerequisiteTask())
            task->AddDependency(prerequisite);
        if (ZrTask* current = context->GetCurrentTask())
            current->AddDependency(task);
        workflow->AddTask(task);
        task->Release();
        m_kLoadContext = new ZrTaskContext();
        m_kLoadContext->BeginWorkflow();
    }
    return ZrLevelScreen::Load(context);
}

void ZrBtvScreen::LoadEnvironmentJob()
{
    if (!m_kLoadContext)
        return;
    ZrEnvironmentManager* environment =
        m_kLevel ? static_cast<ZrEnvironmentManager*>(m_kLevel->GetComponentByRtti(ZrEnvironmentManager::GetStaticRtti()))
                 : nullptr;
    if (environment) {
        ZrEnvironmentManager::UpdateContext update;
        update.m_pWorkflow = m_kLoadContext->GetCurrentWorkflow();
        update.m_pPreceding = m_kLoadContext->GetPrerequisiteTask();
        update.m_pFollowing = m_kLoadContext->GetCurrentTask();
        environment->BuildUpdateWorkflow(update);
    }
    m_kLoadContext->EndWorkflow();
}

bool ZrBtvScreen::Initialize()
{
    return ZrLevelScreen::Initialize() && InitializeGame();
}

bool ZrBtvScreen::Unload(bool all)
{
    if (m_kLegend) {
        if (ZrGuiManager* gui = ZrGuiManager::Get())
            gui->CloseInterface(m_kLegend.Get());
        m_kLegend = nullptr;
    }
    return ZrLevelScreen::Unload(all);
}

void ZrBtvScreen::HandleInput(ZrInputManager* input)
{
    ZrLevelScreen::HandleInput(input);
    if (!input)
        return;
    const ZrInputTrigger* hud = input->FindTriggerByName(ZrString8("LAUNCHPADSCREEN_SCREEN_TOGGLE_GAME_HUD"));
    if (hud && hud->GetBoolValue())
        ToggleGameHud();
    const ZrInputTrigger* every = input->FindTriggerByName(ZrString8("LAUNCHPADSCREEN_SCREEN_TOGGLE_EVERY_HUD"));
    if (every && every->GetBoolValue())
        ZrEngineApplication::ToggleInterfaceRendering();
}

void ZrBtvScreen::ToggleLegend()
{
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (!gui)
        return;
    // The kickers' choice is the match screen's; where its class is not registered there is none to look for.
    const ZrRttiGenericClass* kickers = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrGuiInterfacePenaltyKickers"));
    if (const ZrGuiInterface* shown = kickers ? gui->FindInterface(kickers) : nullptr; shown && shown->IsVisible())
        return;
    if (!m_kLegend) {
        m_kLegend = new ZrGuiInterfaceLegend(GetLevel(), this);
        gui->OpenInterface(m_kLegend.Get());
    } else if (gui->IsOpen(m_kLegend.Get())) {
        m_kLegend->SetVisible(!m_kLegend->IsVisible());
    }
}

void ZrBtvScreen::OnSwitchCompleted()
{
    if (ZrCamera* camera = GetLevel() ? GetLevel()->GetActiveCamera() : nullptr)
        camera->SetRunning(true);
    SetLogicPause(false);
}

bool ZrBtvScreen::SaveDay(ZrLevelScreen* owner)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (!saves || saves->SaveGame(owner))
        return true;
    // A career run says it in its own words and must not wait on a box.
    if (ZrCareerRun::IsRequested())
        return false;
    static const char TEXT[] = "the game could not be saved; the previous save is kept";
    ZrReportRunNote(TEXT);
    ZrReportApplicationMessage(u"The game could not be saved; the previous save is kept.");
    return false;
}
