// ZrEntityFactory: the object stream loaded with the variable table, the class lookups, the entities made around
// models, the creation jobs, and the variable tables of players and vehicles.
#include "world/ZrEntityFactory.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTable.h"
#include "data/ZrPlayerData.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrModel.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"
#include "world/ZrChickenEntity.h"
#include "world/ZrOfficialEntities.h"
#include "world/ZrPlayerFactory.h"

#include <cstdio>
#include <utility>

namespace
{
ZrRttiEnumeratorType s_kWeatherType("ZrEntityFactory::WeatherType", 4, RTTI_MODULE_GAME,
                                    CLASS_INDEX_ZrEntityFactory_WeatherType);
ZrRttiEnumeratorType s_kLocationType("ZrEntityFactory::LocationType", 4, RTTI_MODULE_GAME,
                                     CLASS_INDEX_ZrEntityFactory_LocationType);
ZrRttiEnumeratorType s_kDressingType("ZrEntityFactory::DressingType", 4, RTTI_MODULE_GAME,
                                     CLASS_INDEX_ZrEntityFactory_DressingType);

struct EnumeratorName
{
    const char* m_pName;
    u32 m_uValue;
    ZrRttiEnumeratorType* m_pType;
};
const EnumeratorName ENUMERATORS[] = {
    {"COLD_WEATHER", ZrEntityFactory::COLD_WEATHER, &s_kWeatherType},
    {"WARM_WEATHER", ZrEntityFactory::WARM_WEATHER, &s_kWeatherType},
    {"LOCATION_INDOOR", ZrEntityFactory::LOCATION_INDOOR, &s_kLocationType},
    {"LOCATION_OUTDOOR", ZrEntityFactory::LOCATION_OUTDOOR, &s_kLocationType},
    {"DRESSING_SHARP", ZrEntityFactory::DRESSING_SHARP, &s_kDressingType},
    {"DRESSING_FASHIONABLE", ZrEntityFactory::DRESSING_FASHIONABLE, &s_kDressingType},
};

// The script's stream loader: the new object lives on in the result's own reference once this one goes.
void ScriptCreateFromStream(ZrRttiArg* result, void*, ZrRttiArg* args)
{
    ZrRefPtr<ZrObject> made;
    ZrRttiDetail::Invoke<ZrObject*, const ZrPath&, const ZrStringBase8&, ZrParameterTable*, ZrTaskContext*>(
        result, args, "function",
        [&made](const ZrPath& path, const ZrStringBase8& className, ZrParameterTable* table,
                ZrTaskContext* context) -> ZrObject* {
            made = ZrEntityFactory::CreateFromStream(path, className, table, context);
            return made.Get();
        },
        std::make_index_sequence<4>{});
}

void BuildEntityFactory(ZrRttiGenericClass* type)
{
    using C = ZrEntityFactory;
    ZrRttiGenericType* loaderArgs[4] = {};
    ZrRttiDetail::ArgTypes<const ZrPath&, const ZrStringBase8&, ZrParameterTable*, ZrTaskContext*>::Fill(loaderArgs);
    ZrRttiClass::AppendStaticFunction(type, ZrRttiType<ZrObject*>::Get(), "CreateFromStream", &ScriptCreateFromStream,
                                      loaderArgs, 4);
    ZrRttiRegisterStaticFunction<&C::FillPlayerEntityParameterTable>(type, "FillPlayerEntityParameterTable");
    ZrRttiRegisterStaticFunction<&C::FillPlayerNormalDressParamTable>(type, "FillPlayerNormalDressParamTable");
    ZrRttiRegisterStaticFunction<&C::GetOutsideDressWeather>(type, "GetOutsideDressWeather");
    ZrRttiRegisterStaticFunction<&C::FillPlayerTrainingDressesParameters>(type,
                                                                          "FillPlayerTrainingDressesParameters");
    ZrRttiRegisterStaticFunction<&C::FillVehicleParameterTable>(type, "FillVehicleParameterTable");
    for (const EnumeratorName& row : ENUMERATORS)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_uValue, row.m_pType);
}

void BuildPlayerCreationData(ZrRttiGenericClass* type)
{
    using C = ZrEntityFactory::PlayerCreationData;
    ZrRttiRegisterMethod<C, &C::SetDressingMode>(type, "SetDressingMode");
    ZrRttiRegisterMethod<C, &C::GetDressingMode>(type, "GetDressingMode");
    ZrRttiRegisterMethod<C, &C::SetGoalkeeperKit>(type, "SetGoalkeeperKit");
    ZrRttiRegisterMethod<C, &C::GetGoalkeeperKit>(type, "GetGoalkeeperKit");
    ZrRttiRegisterMethod<C, &C::SetKit>(type, "SetKit");
    ZrRttiRegisterMethod<C, &C::GetKit>(type, "GetKit");
    ZrRttiRegisterMethod<C, &C::SetBandages>(type, "SetBandages");
    ZrRttiRegisterMethod<C, &C::GetBandages>(type, "GetBandages");
    ZrRttiRegisterMethod<C, &C::SetHat>(type, "SetHat");
    ZrRttiRegisterMethod<C, &C::GetHat>(type, "GetHat");
    ZrRttiRegisterMethod<C, &C::SetShowName>(type, "SetShowName");
    ZrRttiRegisterMethod<C, &C::GetShowName>(type, "GetShowName");
    ZrRttiRegisterMethod<C, &C::SetScrimmageVest>(type, "SetScrimmageVest");
    ZrRttiRegisterMethod<C, &C::GetScrimmageVest>(type, "GetScrimmageVest");
    ZrRttiRegisterMethod<C, &C::SetArmBand>(type, "SetArmBand");
    ZrRttiRegisterMethod<C, &C::GetArmBand>(type, "GetArmBand");
    ZrRttiRegisterMethod<C, &C::SetArmsCovered>(type, "SetArmsCovered");
    ZrRttiRegisterMethod<C, &C::HasArmsCovered>(type, "HasArmsCovered");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrEntityFactory::WeatherType>::Get()
{
    return &s_kWeatherType;
}

ZrRttiGenericType* ZrRttiType<ZrEntityFactory::LocationType>::Get()
{
    return &s_kLocationType;
}

ZrRttiGenericType* ZrRttiType<ZrEntityFactory::DressingType>::Get()
{
    return &s_kDressingType;
}

ZR_RTTI_DEFINE_CLASS(ZrEntityFactory, "ZrEntityFactory", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrEntityFactory,
                     0, BuildEntityFactory)
ZR_RTTI_DEFINE_CLASS(ZrEntityFactory::PlayerCreationData, "ZrEntityFactory::PlayerCreationData", ZrRttiObject,
                     RTTI_MODULE_GAME, CLASS_INDEX_ZrEntityFactory_PlayerCreationData, 0, BuildPlayerCreationData)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntityFactory::EntityHandler, "ZrEntityFactory::EntityHandler", ZrRefObject,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrEntityFactory_EntityHandler, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

namespace
{
const char* const TRAINING_DRESSES_MODEL_PATH = "Character\\Player\\Common\\XML\\PlayerTrainingDressesModel.xml";

ZrString16 Ascii(const char* text)
{
    return ZrString16().FromUtf8(text);
}

// "0x" and the value in at least digits upper-case hex digits.
ZrString16 Hex(u32 value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%0*X", digits, value);
    return Ascii(text);
}

ZrString16 Flag(bool value)
{
    return Ascii(value ? "1" : "0");
}

void Set(ZrParameterTable* table, const char* name, const ZrString16& value)
{
    table->SetParam(ZrString8(name), value);
}

void PostCreate(ZrObject* object)
{
    if (object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti()))
        static_cast<ZrEntity*>(object)->PostCreate();
}
} // namespace

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

ZrRefPtr<ZrObject> ZrEntityFactory::CreateFromStream(ZrParameterTable* table, const ZrPath& path,
                                                     const ZrRttiGenericClass* type, ZrTaskContext* context)
{
    if (!type)
        return ZrRefPtr<ZrObject>();
    ZrRefPtr<ZrScene> scene(new ZrScene(context));
    // The stream takes copies of the values: the caller's table may be shared by jobs that run at once.
    ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
    if (table)
        table->ForEach([&parameters](const auto& name, const auto& value) { parameters->SetParam(name, value); });
    ZrGameStream stream(scene.Get(), parameters.Get(), ZrGameStream::MODE_LOAD);
    if (!stream.Load(path, false)) {
        // A part that failed may have said why in its own line and left the stream no text: the file is named.
        const ZrString8& error = stream.GetLastErrorMessage();
        if (error.Length() == 0)
            ZR_LOG_ERROR("Cannot load %s\n", ZrToUtf8(path).CStr());
        else
            ZR_LOG_ERROR("%s\n", error.CStr());
        return ZrRefPtr<ZrObject>();
    }
    ZrRefPtr<ZrObject> found(scene->FindObjectOfType(type));
    if (!found)
        ZR_LOG_ERROR("Cannot find a %s in %s\n", type->GetTypeName(), ZrToUtf8(path).CStr());
    return found;
}

ZrRefPtr<ZrObject> ZrEntityFactory::CreateFromStream(const ZrPath& path, const ZrStringBase8& className,
                                                     ZrParameterTable* table, ZrTaskContext* context)
{
    const ZrRttiGenericClass* type = FindEntityClass(className);
    return type ? CreateFromStream(table, path, type, context) : ZrRefPtr<ZrObject>();
}

ZrRefPtr<ZrObject> ZrEntityFactory::CreateAndInitialize(const ZrPath& path, ZrParameterTable* table,
                                                        const ZrRttiGenericClass* type, ZrTaskContext* context)
{
    ZrRefPtr<ZrObject> created = CreateFromStream(table, path, type, context);
    PostCreate(created.Get());
    return created;
}

const ZrRttiGenericClass* ZrEntityFactory::FindEntityClass(const ZrStringBase8& className)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(className.CStr()));
    if (!type || !ZrRttiClass::IsKindOf(type, ZrObject::GetStaticRtti())) {
        ZR_LOG_ERROR("Cannot find a class: \"%s\"\n", className.CStr());
        return nullptr;
    }
    return type;
}

ZrRefPtr<ZrEntity> ZrEntityFactory::InstantiateEntity(const ZrRttiGenericClass* type)
{
    if (!type || !ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti()))
        return ZrRefPtr<ZrEntity>();
    void* instance = nullptr;
    if (!type->Create(&instance) || !instance)
        return ZrRefPtr<ZrEntity>();
    return ZrRefPtr<ZrEntity>(
        static_cast<ZrEntity*>(ZrRttiClass::Convert(instance, type, ZrEntity::GetStaticRtti())));
}

ZrRefPtr<ZrEntity> ZrEntityFactory::CreateFromSkinnedModel(const ZrPath& path, const ZrRttiGenericClass* type,
                                                           ZrTaskContext* context)
{
    ZrRefPtr<ZrObject> model = CreateFromStream(nullptr, path, ZrSkinnedModel::GetStaticRtti(), context);
    if (!model) {
        ZR_LOG_ERROR("Cannot find a %s in %s\n", ZrSkinnedModel::GetStaticRtti()->GetTypeName(),
                     ZrToUtf8(path).CStr());
        return ZrRefPtr<ZrEntity>();
    }
    ZrRefPtr<ZrEntity> entity = InstantiateEntity(type);
    if (!entity)
        return entity;
    entity->SetSceneObject(static_cast<ZrSceneObject*>(model.Get()));
    entity->PostCreate();
    return entity;
}

ZrRefPtr<ZrEntity> ZrEntityFactory::CreateFromSkinnedModel(const ZrPath& path, const ZrStringBase8& className,
                                                           ZrTaskContext* context)
{
    const ZrRttiGenericClass* type = FindEntityClass(className);
    return type ? CreateFromSkinnedModel(path, type, context) : ZrRefPtr<ZrEntity>();
}

ZrRefPtr<ZrEntity> ZrEntityFactory::CreateSimpleModel(const ZrPath& path, const ZrRttiGenericClass* type)
{
    ZrRefPtr<ZrSimpleModel> model(new ZrSimpleModel());
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(path);
    if (!esf)
        return ZrRefPtr<ZrEntity>();
    model->AttachEsf(esf.Get(), true, true);
    ZrRefPtr<ZrEntity> entity = InstantiateEntity(type);
    if (!entity)
        return entity;
    entity->SetSceneObject(model.Get());
    entity->PostCreate();
    return entity;
}

namespace
{
template <class T>
ZrRefPtr<T> AsKind(const ZrRefPtr<ZrEntity>& entity)
{
    return ZrRefPtr<T>(static_cast<T*>(entity.Get()));
}
} // namespace

ZrRefPtr<ZrRefereeEntity> ZrEntityFactory::CreateRefereeEntity(const ZrPath& path, ZrTaskContext* context)
{
    return AsKind<ZrRefereeEntity>(CreateFromSkinnedModel(path, ZrRefereeEntity::GetStaticRtti(), context));
}

ZrRefPtr<ZrAssistantRefereeEntity> ZrEntityFactory::CreateAssistantRefereeEntity(const ZrPath& path,
                                                                                 ZrTaskContext* context)
{
    return AsKind<ZrAssistantRefereeEntity>(
        CreateFromSkinnedModel(path, ZrAssistantRefereeEntity::GetStaticRtti(), context));
}

ZrRefPtr<Zr4thOfficialEntity> ZrEntityFactory::Create4thOfficialEntity(const ZrPath& path, ZrTaskContext* context)
{
    return AsKind<Zr4thOfficialEntity>(CreateFromSkinnedModel(path, Zr4thOfficialEntity::GetStaticRtti(), context));
}

ZrRefPtr<ZrChickenEntity> ZrEntityFactory::CreateChickenEntity(const ZrPath& path)
{
    return AsKind<ZrChickenEntity>(CreateFromSkinnedModel(path, ZrChickenEntity::GetStaticRtti(), nullptr));
}

ZrRefPtr<ZrRefereeEntity> ZrEntityFactory::CreateRefereeEntity(const ZrPath& path, ZrTaskContext* context, bool replay)
{
    ZrRefPtr<ZrRefereeEntity> referee = CreateRefereeEntity(path, context);
    if (replay)
        // The referee keeps his orientation exactly; the others may lag it by 5 degrees.
        ZrReplayTimeLineComponent::AttachOfficialLines(referee.Get(), 0.0f);
    return referee;
}

ZrRefPtr<ZrAssistantRefereeEntity> ZrEntityFactory::CreateAssistantRefereeEntity(const ZrPath& path,
                                                                                 ZrTaskContext* context, bool replay)
{
    ZrRefPtr<ZrAssistantRefereeEntity> assistant = CreateAssistantRefereeEntity(path, context);
    if (replay)
        ZrReplayTimeLineComponent::AttachOfficialLines(assistant.Get(), 5.0f);
    return assistant;
}

ZrRefPtr<Zr4thOfficialEntity> ZrEntityFactory::Create4thOfficialEntity(const ZrPath& path, ZrTaskContext* context,
                                                                       bool replay)
{
    ZrRefPtr<Zr4thOfficialEntity> official = Create4thOfficialEntity(path, context);
    if (replay)
        ZrReplayTimeLineComponent::AttachOfficialLines(official.Get(), 5.0f);
    return official;
}

ZrRefPtr<ZrModel> ZrEntityFactory::LoadTrainingDressesModel(const ZrPlayerData& player, u32 dressingMode,
                                                           bool goalkeeperKit, u32 kit, u32 bandages, bool showName,
                                                           bool scrimmageVest, bool armsCovered)
{
    PlayerCreationData data;
    data.SetDressingMode(static_cast<ZrPlayerMeshCollection::DressingMode>(dressingMode));
    data.SetGoalkeeperKit(goalkeeperKit);
    data.SetKit(kit);
    data.SetBandages(bandages);
    data.SetShowName(showName);
    data.SetScrimmageVest(scrimmageVest);
    data.SetArmsCovered(armsCovered);
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    FillPlayerTrainingDressesParameters(table.Get(), player, data);
    ZrRefPtr<ZrObject> model = CreateFromStream(table.Get(), ZrPath(Ascii(TRAINING_DRESSES_MODEL_PATH)),
                                                ZrModel::GetStaticRtti(), nullptr);
    // In his club's kit under the number and name the player collection printed.
    ZrPresentationPlayerDress::DressModel(static_cast<ZrModel*>(model.Get()), player);
    return ZrRefPtr<ZrModel>(static_cast<ZrModel*>(model.Get()));
}

//-----------------------------------------------------------------------------
// Creation jobs
//-----------------------------------------------------------------------------

ZrEntityFactory::CreationJob::CreationJob(const ZrPath& path, ZrParameterTable* table, const ZrRttiGenericClass* type)
    : m_kPath(path), m_kTable(table), m_pType(type)
{
}

ZrEntityFactory::CreationJob::~CreationJob() = default;

void ZrEntityFactory::CreationJob::Run()
{
    m_kCreated = CreateFromStream(m_kTable.Get(), m_kPath, m_pType, nullptr);
    PostCreate(m_kCreated.Get());
}

ZrEntityFactory::EntityHandler::~EntityHandler()
{
    delete m_pJob;
}

ZrRefPtr<ZrObject> ZrEntityFactory::EntityHandler::GetEntity() const
{
    return ZrRefPtr<ZrObject>(m_pJob ? m_pJob->GetCreated() : nullptr);
}

ZrRefPtr<ZrEntityFactory::EntityHandler> ZrEntityFactory::NewEntityHandler(const ZrPath& path,
                                                                           ZrParameterTable* table,
                                                                           const ZrRttiGenericClass* type)
{
    return ZrRefPtr<EntityHandler>(new EntityHandler(new CreationJob(path, table, type)));
}

//-----------------------------------------------------------------------------
// Variable tables
//-----------------------------------------------------------------------------

ZrString16 ZrEntityFactory::FormatPlayerRowId(const ZrPlayerData& player)
{
    return Hex(static_cast<u32>(ZrDataTable::GetRecordIndex(player.GetRecord())), 8);
}

void ZrEntityFactory::FillPlayerEntityParameterTable(ZrParameterTable* table, const ZrStringBase8& className,
                                                     const ZrPlayerData& player)
{
    if (!table)
        return;
    Set(table, "entityClass", ZrString16().FromUtf8(className));
    Set(table, "playerRowId", FormatPlayerRowId(player));
}

ZrEntityFactory::WeatherType ZrEntityFactory::GetOutsideDressWeather(ZrAiAgentSetupManager* setups)
{
    if (!setups || setups->GetWeatherWord().IsEmpty() || setups->GetWeatherWord() == ZrString16(u"Warm"))
        return WARM_WEATHER;
    return COLD_WEATHER;
}

void ZrEntityFactory::FillPlayerNormalDressParamTable(ZrParameterTable* table, const ZrPlayerData& player, u32 count,
                                                      WeatherType weather, LocationType location,
                                                      DressingType dressing)
{
    if (!table)
        return;
    Set(table, "playerRowId", FormatPlayerRowId(player));
    const u32 variant = ZrPlayerFactory::DrawDressVariant(count);
    const u32 mode = ((static_cast<u32>(dressing) << 12) | (static_cast<u32>(weather) << 11) |
                      (static_cast<u32>(location) << 10) | (variant & 0x3FFu)) &
                     0xFFFFu;
    Set(table, "dressingMode", Hex(mode, 4));
}

void ZrEntityFactory::FillPlayerTrainingDressesParameters(ZrParameterTable* table, const ZrPlayerData& player,
                                                          const PlayerCreationData& data)
{
    if (!table)
        return;
    Set(table, "playerRowId", FormatPlayerRowId(player));
    Set(table, "teamKit", Hex(data.GetKit(), 2));
    Set(table, "dressingMode", Hex(data.GetDressingMode(), 2));
    Set(table, "bandage", Hex(data.GetBandages(), 4));
    Set(table, "hat", Hex(data.GetHat(), 2));
    Set(table, "goalkeeperKit", Flag(data.GetGoalkeeperKit()));
    // A shown name takes the vest's place on the shirt.
    Set(table, "scrimmageVest", data.GetShowName() ? Ascii("-1") : Flag(data.GetScrimmageVest()));
    Set(table, "armBand", Flag(data.GetArmBand()));
    Set(table, "armsCovered", Flag(data.HasArmsCovered()));
}

void ZrEntityFactory::FillVehicleParameterTable(ZrParameterTable* table, i32 colorIndex, bool night)
{
    if (!table)
        return;
    char text[32];
    std::snprintf(text, sizeof(text), "${colour_%02lld}", static_cast<long long>(colorIndex) + 1);
    Set(table, "VehicleColor", Ascii(text));
    Set(table, "Time", Ascii(night ? "Night" : "Day"));
}
