// ZrAiAgentSetupManager: the set-ups and model lists read from their folder, the weighted choice of models, the
// agents' names and counted records, their creation tasks, the set-up events and the destruction of agents.
//
// Index: the persistent models map, the manager and its queries, models, creation, events and destruction, the
// set-up files.
#include "ai/ZrAiAgentSetupManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrWeatherManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlNode.h"
#include "core/ZrColor.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptObject.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrParameterTable.h"
#include "world/ZrPersonEntity.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr u16 SETUP_MANAGER_FLAGS = 6;

ZR_SETTING_UCS2(s_kSetupsFolder, "ZR_GAME_SETUPS_FOLDER", ZrSettings::CATEGORY_TUNABLE,
                u"./Scripts/Gameplay/Entities/Setups");
ZR_SETTING_FLOAT(g_fGameFloatMinTemperatureForWarmDress, "ZR_GAME_FLOAT_MIN_TEMPERATURE_FOR_WARM_DRESS",
                 ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_BOOL(g_bGameDisableAgentsBackgroundLoading, "ZR_GAME_DISABLE_AGENTS_BACKGROUND_LOADING",
                ZrSettings::CATEGORY_TUNABLE, false);

void BuildSetupManager(ZrRttiGenericClass* type)
{
    using M = ZrAiAgentSetupManager;
    ZrRttiRegisterMethod<M, &M::CreateAndAttachAiAgentBySetup>(type, "CreateAndAttachAiAgentBySetup");
    ZrRttiRegisterMethod<M, &M::DestroyAndDetachAiAgent>(type, "DestroyAndDetachAiAgent");
    ZrRttiRegisterMethod<M, &M::ResolveAiAgentSetupEvent>(type, "ResolveAiAgentSetupEvent");
    ZrRttiRegisterMethod<M, &M::ResolveAllAiAgentsSetupEvent>(type, "ResolveAllAiAgentsSetupEvent");
    ZrRttiRegisterMethod<M, &M::InstantiateSetupCreationAttributes>(type, "InstantiateSetupCreationAttributes");
    ZrRttiRegisterMethod<M, &M::GetAgentCreationAttributes>(type, "GetAgentCreationAttributes");
    ZrRttiRegisterMethod<M, &M::GetAiAgentSetupLabel>(type, "GetAiAgentSetupLabel");
    ZrRttiRegisterMethod<M, &M::GetSetupBaseName>(type, "GetSetupBaseName");
    ZrRttiRegisterMethod<M, &M::GetAiAgentSetupStreamPath>(type, "GetAiAgentSetupStreamPath");
    ZrRttiRegisterMethod<M, &M::GetModelChosenAtCreation>(type, "GetModelChosenAtCreation");
    ZrRttiRegisterMethod<M, &M::GenerateSetupEntityName>(type, "GenerateSetupEntityName");
    ZrRttiRegisterMethod<M, &M::GenerateAgentName>(type, "GenerateAgentName");
    ZrRttiRegisterMethod<M, &M::ChooseModelFromList>(type, "ChooseModelFromList");
    ZrRttiRegisterMethod<M, &M::IsPathInModelList>(type, "IsPathInModelList");
    ZrRttiRegisterMethod<M, &M::CreateStandardAiAgentEntity>(type, "CreateStandardAiAgentEntity");
    ZrRttiRegisterMethod<M, &M::CreateStandardAiAgentEntityByModelList>(type,
                                                                         "CreateStandardAiAgentEntityByModelList");
}

const ZrLabel8 ATTRIBUTE_AGENT_NAME("AgentName");
const ZrLabel8 ATTRIBUTE_AGENT_GENDER("AgentGender");
const ZrLabel8 ATTRIBUTE_ACTIVITY("Activity");
const ZrLabel8 ATTRIBUTE_POSITION_X("PositionX");
const ZrLabel8 ATTRIBUTE_POSITION_Y("PositionY");
const ZrLabel8 ATTRIBUTE_POSITION_Z("PositionZ");
const ZrLabel8 EVENT_POST_CREATION("PostCreation");
const ZrLabel8 EVENT_POST_ATTACHMENT("PostAttachment");
const ZrLabel8 EVENT_STARTUP("Startup");
const ZrLabel8 EVENT_PRE_DETACHMENT("PreDetachment");
const ZrLabel8 GENDER_MEN("Men");
const ZrLabel8 GENDER_WOMEN("Women");
const ZrLabel8 GENDER_KIDS("Kids");
constexpr u32 MAX_NAME_NUMBER = 1000;
constexpr u32 WEATHER_RAINY = 3;
constexpr u32 WEATHER_SNOWY = 5;

class SetupLockScope
{
public:
    explicit SetupLockScope(ZrRecursiveLock& lock) : m_kLock(lock) { m_kLock.Enter(); }
    ~SetupLockScope() { m_kLock.Leave(); }
    SetupLockScope(const SetupLockScope&) = delete;
    SetupLockScope& operator=(const SetupLockScope&) = delete;

private:
    ZrRecursiveLock& m_kLock;
};

bool HoldsPath(const std::vector<ZrPath>& paths, const ZrPath& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

bool IsGender(ZrLabel8 gender)
{
    return gender == GENDER_MEN || gender == GENDER_WOMEN || gender == GENDER_KIDS;
}

// A path a save may name: relative, without a drive and without a ".." part.
bool StaysInDataFolders(const ZrPath& path)
{
    if (!path.IsValid() || path.IsEmpty() || !path.IsRelative() || path.GetDrive().IsValid())
        return false;
    const std::u16string text(path.CStr());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(u"\\/", start);
        if (end == std::u16string::npos)
            end = text.size();
        if (text.compare(start, end - start, u"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// The persistent models map
//-----------------------------------------------------------------------------

bool ZrLabelPathHashMap::Insert(ZrLabel8 key, const ZrPath& value)
{
    if (Find(key))
        return false;
    m_aPairs.emplace_back(key, value);
    return true;
}

const ZrPath* ZrLabelPathHashMap::Find(ZrLabel8 key) const
{
    for (const auto& pair : m_aPairs) {
        if (pair.first == key)
            return &pair.second;
    }
    return nullptr;
}

bool ZrLabelPathHashMap::Write(ZrStream& stream) const
{
    const u32 count = GetCount();
    stream.Write(&count, sizeof(count));
    for (const auto& pair : m_aPairs) {
        const u32 key = pair.first.m_uValue;
        const char16_t* text = pair.second.CStr() ? pair.second.CStr() : u"";
        const u32 units = u32(std::char_traits<char16_t>::length(text));
        stream.Write(&key, sizeof(key));
        stream.Write(&units, sizeof(units));
        stream.Write(text, u64(units) * sizeof(char16_t));
    }
    return stream.IsSuccess();
}

bool ZrLabelPathHashMap::Read(ZrStream& stream)
{
    Clear();
    u32 count = 0;
    if (stream.Read(&count, sizeof(count)) != sizeof(count)) {
        ZR_LOG_ERROR("%s", "The agents' persistent models are cut short\n");
        return false;
    }
    if (count > MAX_READ_COUNT) {
        ZR_LOG_ERROR("The agents' persistent models count %u pairs, more than %u\n", count, MAX_READ_COUNT);
        return false;
    }
    for (u32 i = 0; i < count; ++i) {
        u32 key = 0, units = 0;
        if (stream.Read(&key, sizeof(key)) != sizeof(key) || stream.Read(&units, sizeof(units)) != sizeof(units) ||
            units > MAX_PATH_UNITS) {
            ZR_LOG_ERROR("%s", "The agents' persistent models hold a pair that cannot be read\n");
            return false;
        }
        std::u16string text(units, u'\0');
        if (units != 0 && stream.Read(&text[0], u64(units) * sizeof(char16_t)) != u64(units) * sizeof(char16_t)) {
            ZR_LOG_ERROR("%s", "The agents' persistent models are cut short\n");
            return false;
        }
        ZrPath path(text.c_str());
        path.Analyze();
        if (!StaysInDataFolders(path)) {
            ZR_LOG_ERROR("%s", "A persistent model outside the data folders is dropped\n");
            continue;
        }
        // A key read twice keeps the last value.
        auto at = std::find_if(m_aPairs.begin(), m_aPairs.end(),
                               [key](const std::pair<ZrLabel8, ZrPath>& pair) { return pair.first.m_uValue == key; });
        if (at != m_aPairs.end())
            at->second = path;
        else
            m_aPairs.emplace_back(ZrLabel8::FromValue(key), path);
    }
    return true;
}

//-----------------------------------------------------------------------------
// The manager and its queries
//-----------------------------------------------------------------------------

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentSetupManager, "ZrAiAgentSetupManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAiAgentSetupManager, SETUP_MANAGER_FLAGS, BuildSetupManager)

ZrAiAgentSetupManager::AgentRecord::AgentRecord()
    : m_kAfterLoadJob(this, &AgentRecord::AfterLoad), m_kAfterCreationJob(this, &AgentRecord::AfterCreation)
{
}

ZrAiAgentSetupManager::ZrAiAgentSetupManager()
{
    SetName(ZrString8("AiAgentSetupManager"));
}

ZrAiAgentSetupManager::~ZrAiAgentSetupManager()
{
    for (auto& entry : m_kAgentRecords)
        entry.second->m_bDropped = true;
    for (auto& entry : m_kAgentRecords)
        entry.second->m_pManager = nullptr;
}

ZrAiAgentSetupManager* ZrAiAgentSetupManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrAiAgentSetupManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

ZrString16 ZrAiAgentSetupManager::ComputeWeatherWord(const ZrComponentsTarget* level)
{
    auto* weather = level ? static_cast<ZrWeatherManager*>(level->GetComponentByRtti(ZrWeatherManager::GetStaticRtti()))
                          : nullptr;
    if (!weather)
        return ZrString16();
    const u32 kind = weather->GetWeather();
    if (kind >= WEATHER_RAINY && kind <= WEATHER_SNOWY)
        return ZrString16(u"Rainy");
    const ZrLevel* asLevel = ZrRttiKindCast<const ZrLevel>(level);
    ZrGameTimer* timer = asLevel ? asLevel->GetGameTimer() : nullptr;
    const f32 temperature = timer ? weather->GetTemperatureCelsius(timer->GetDate()) : weather->GetTemperature();
    return ZrString16(temperature >= g_fGameFloatMinTemperatureForWarmDress ? u"Warm" : u"Cold");
}

std::string ZrAiAgentSetupManager::ColourText(const ZrColor& colour)
{
    // Each channel times 255, truncated toward zero (the file's "Color01" variables take decimal channels).
    const f32 channels[] = {colour.GetR(), colour.GetG(), colour.GetB()};
    std::string text;
    for (u32 i = 0; i < 3; ++i) {
        const f32 scaled = channels[i] * 255.0f;
        const i32 value = scaled > 2147483520.0f ? 2147483647 : scaled < -2147483520.0f ? -2147483647 : i32(scaled);
        text += (i ? "," : "") + std::to_string(value);
    }
    return text;
}

bool ZrAiAgentSetupManager::OnTargetAttach()
{
    m_strWeatherWord = ComputeWeatherWord(GetOwner());
    (void)LoadSetups(
        ZrPath::FromSetting("ZR_GAME_SETUPS_FOLDER", s_kSetupsFolder, u"./Scripts/Gameplay/Entities/Setups"));
    // The user squad's kit 0 colours; none without a career.
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    if (!squad.IsNull()) {
        ZrColor first, second;
        squad.GetKitColour(&first, 0, false, 0);
        squad.GetKitColour(&second, 0, false, 1);
        SetColours(ColourText(first), ColourText(second));
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrAiAgentSetupManager::OnTargetDetach(bool bulk)
{
    {
        SetupLockScope taken(m_kTakenLock);
        m_kTakenModels.clear();
    }
    m_pRecordInCreation = nullptr;
    // A record whose steps still wait is held by them and stays idle.
    for (auto& entry : m_kAgentRecords)
        entry.second->m_bDropped = true;
    m_kAgentRecords.clear();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrAiAgentSetupManager::SetColours(const std::string& first, const std::string& second)
{
    m_strFirstColour = first;
    m_strSecondColour = second;
}

bool ZrAiAgentSetupManager::LoadSetups(const ZrPath& folder)
{
    ZrAiAgentSetupLoader loader(this, m_strWeatherWord);
    return loader.LoadFolder(folder, true);
}

void ZrAiAgentSetupManager::InsertSetup(const Setup& setup)
{
    if (!FindSetup(setup.m_kLabel))
        m_kSetups.push_back(setup);
}

void ZrAiAgentSetupManager::InsertModelList(const ModelList& list)
{
    m_kModelLists.emplace(list.m_kLabel.m_uValue, list);
}

const ZrAiAgentSetupManager::Setup* ZrAiAgentSetupManager::FindSetup(ZrLabel8 setup) const
{
    for (const Setup& entry : m_kSetups) {
        if (entry.m_kLabel.m_uValue == setup.m_uValue)
            return &entry;
    }
    return nullptr;
}

const ZrAiAgentSetupManager::ModelList* ZrAiAgentSetupManager::FindModelList(ZrLabel8 list) const
{
    const auto found = m_kModelLists.find(list.m_uValue);
    return found != m_kModelLists.end() ? &found->second : nullptr;
}

ZrPath ZrAiAgentSetupManager::GetAiAgentSetupStreamPath(ZrLabel8 setup) const
{
    const Setup* entry = FindSetup(setup);
    return entry ? entry->m_kObjectFile : ZrPath(static_cast<const char16_t*>(nullptr));
}

ZrString8 ZrAiAgentSetupManager::GetSetupBaseName(ZrLabel8 setup) const
{
    const Setup* entry = FindSetup(setup);
    return entry ? entry->m_strBaseName : ZrString8();
}

ZrPath ZrAiAgentSetupManager::GetSetupModelOfGender(ZrLabel8 setup, ZrLabel8 gender) const
{
    if (const Setup* entry = FindSetup(setup)) {
        for (const ModelEntry& model : entry->m_aModelEntries)
            if (model.m_fWeight > 0.0f && (model.m_kGender.IsEmpty() || model.m_kGender == gender))
                return model.m_kPath;
    }
    return ZrPath(static_cast<const char16_t*>(nullptr));
}

ZrGomapAttributesMap* ZrAiAgentSetupManager::InstantiateSetupCreationAttributes(ZrLabel8 setup) const
{
    const Setup* entry = FindSetup(setup);
    return entry ? new ZrGomapAttributesMap(*entry->m_kCreationAttributes) : nullptr;
}

ZrAiAgentSetupManager::AgentRecord* ZrAiAgentSetupManager::RecordOf(ZrLabel8 agent) const
{
    const auto found = m_kAgentRecords.find(agent.m_uValue);
    return found != m_kAgentRecords.end() ? found->second.Get() : nullptr;
}

const ZrAiAgentSetupManager::AgentRecord* ZrAiAgentSetupManager::FindAgentRecord(ZrLabel8 agent) const
{
    return RecordOf(agent);
}

ZrGomapAttributesMap* ZrAiAgentSetupManager::GetAgentCreationAttributes(ZrLabel8 agent) const
{
    const AgentRecord* record = RecordOf(agent);
    return record ? record->m_kCreationAttributes.Get() : nullptr;
}

ZrLabel8 ZrAiAgentSetupManager::GetAiAgentSetupLabel(ZrLabel8 agent) const
{
    SetupLockScope lock(const_cast<ZrRecursiveLock&>(m_kSetupsLock));
    const auto found = m_kAgentsSetups.find(agent.m_uValue);
    return found != m_kAgentsSetups.end() ? found->second : ZrLabel8();
}

ZrString8 ZrAiAgentSetupManager::GenerateAgentName(const ZrStringBase8& base)
{
    SetupLockScope lock(m_kNameLock);
    const std::string stem(base.m_pText ? base.m_pText : "", base.m_pText ? base.m_uLength : 0);
    for (u32 i = 1; i <= MAX_NAME_NUMBER; ++i) {
        const std::string candidate = i == 1 ? stem : stem + std::to_string(i);
        if (m_kGeneratedNames.insert(candidate).second)
            return ZrString8(candidate.c_str());
    }
    return ZrString8("InvalidName");
}

ZrString8 ZrAiAgentSetupManager::GenerateSetupEntityName(ZrLabel8 setup)
{
    const Setup* entry = FindSetup(setup);
    if (!entry || entry->m_strBaseName.Length() == 0)
        return ZrString8();
    return GenerateAgentName(entry->m_strBaseName);
}

ZrPath ZrAiAgentSetupManager::GetModelChosenAtCreation(const ZrEntity* entity) const
{
    const AgentRecord* record = entity ? RecordOf(entity->GetLabel()) : nullptr;
    return record ? record->m_kModelChosen : ZrPath(static_cast<const char16_t*>(nullptr));
}

ZrAiAgentSetupManager::AgentRecord* ZrAiAgentSetupManager::FindRecordInCreation(ZrLabel8 setup)
{
    return m_pRecordInCreation && m_pRecordInCreation->m_kSetupLabel == setup ? m_pRecordInCreation : nullptr;
}

void ZrAiAgentSetupManager::SetAgentEntityHandler(ZrLabel8 agent, ZrEntityFactory::EntityHandler* handler)
{
    if (AgentRecord* record = RecordOf(agent))
        record->m_kEntityHandler = ZrRefPtr<ZrEntityFactory::EntityHandler>(handler);
}

//-----------------------------------------------------------------------------
// Models
//-----------------------------------------------------------------------------

bool ZrAiAgentSetupManager::IsModelTaken(ZrLabel8 list, const ZrPath& path) const
{
    SetupLockScope lock(const_cast<ZrRecursiveLock&>(m_kTakenLock));
    const auto found = m_kTakenModels.find(list.m_uValue);
    // The global set counts only for a list that has a taken set of its own.
    return found != m_kTakenModels.end() && (HoldsPath(found->second, path) || HoldsPath(m_kGloballyTakenModels, path));
}

bool ZrAiAgentSetupManager::IsPathInModelList(ZrLabel8 list, const ZrPath& path) const
{
    const ModelList* found = FindModelList(list);
    if (!found)
        return false;
    for (const ModelEntry& entry : found->m_aEntries) {
        if (entry.m_kPath == path)
            return true;
    }
    return false;
}

const ZrAiAgentSetupManager::ModelEntry* ZrAiAgentSetupManager::WeightedChoice(ZrLabel8 listLabel,
                                                                              const std::vector<ModelEntry>& entries,
                                                                              ZrLabel8 gender, bool takenTest)
{
    SetupLockScope lock(m_kTakenLock);
    if (entries.empty())
        return nullptr;
    ZrRandUint local(static_cast<i32>(g_kRandomizerGame.Draw() ^ 123459876u));
    std::vector<f32> totals;
    totals.reserve(entries.size());
    f32 total = 0.0f;
    // The last entry open to the wanted gender: the choice when every weight is 0.
    const ModelEntry* lastOfGender = nullptr;
    for (const ModelEntry& entry : entries) {
        const bool otherGender = gender != ZrLabel8() && entry.m_kGender != ZrLabel8() && entry.m_kGender != gender;
        if (!otherGender)
            lastOfGender = &entry;
        const bool taken = takenTest && IsModelTaken(listLabel, entry.m_kPath);
        total += otherGender || taken ? 0.0f : entry.m_fWeight;
        totals.push_back(total);
    }
    if (takenTest && total == 0.0f)
        return WeightedChoice(listLabel, entries, gender, false);
    f32 u = local.GetRandomFloat() * total;
    if (!(u < total))
        u = 0.0f;
    const ModelEntry* chosen = nullptr;
    const auto above = std::upper_bound(totals.begin(), totals.end(), u);
    if (above != totals.end() && total > 0.0f)
        chosen = &entries[size_t(above - totals.begin())];
    else
        chosen = lastOfGender;
    if (!chosen) {
        ZR_LOG_ERROR("No model of the gender %08X in the list %08X\n", gender.m_uValue, listLabel.m_uValue);
        return nullptr;
    }
    if (chosen->m_bExclusive) {
        std::vector<ZrPath>& taken = m_kTakenModels[listLabel.m_uValue];
        if (!HoldsPath(taken, chosen->m_kPath))
            taken.push_back(chosen->m_kPath);
    }
    if (chosen->m_bGloballyExclusive && !HoldsPath(m_kGloballyTakenModels, chosen->m_kPath))
        m_kGloballyTakenModels.push_back(chosen->m_kPath);
    return chosen;
}

ZrPath ZrAiAgentSetupManager::ChooseModel(AgentRecord& record, const Setup& setup, ZrLabel8 listLabel,
                                          const std::vector<ModelEntry>& entries)
{
    ZrMutexScope lock(m_kModelChoiceMutex);
    record.m_kModelListLabel = listLabel;
    if (!setup.m_bRandomModel) {
        if (const ZrPath* kept = m_kAgentsPersistentModels.Find(record.m_kAgentLabel))
            return *kept;
    }
    const ZrGomapAttributesMap* attributes = record.m_kCreationAttributes.Get();
    const ZrLabel8 gender = attributes && attributes->HasAttribute(ATTRIBUTE_AGENT_GENDER)
                                ? attributes->GetAttributeLabel(ATTRIBUTE_AGENT_GENDER)
                                : ZrLabel8();
    const ModelEntry* chosen = WeightedChoice(listLabel, entries, gender, true);
    if (!chosen)
        return ZrPath(static_cast<const char16_t*>(nullptr));
    if (!setup.m_bRandomModel)
        m_kAgentsPersistentModels.Insert(record.m_kAgentLabel, chosen->m_kPath);
    return chosen->m_kPath;
}

ZrPath ZrAiAgentSetupManager::ChooseModelFromList(ZrLabel8 agent, ZrLabel8 setup, ZrLabel8 list)
{
    const ModelList* found = FindModelList(list);
    const Setup* entry = FindSetup(setup);
    AgentRecord* record = RecordOf(agent);
    if (!found || !entry || !record)
        return ZrPath(static_cast<const char16_t*>(nullptr));
    return ChooseModel(*record, *entry, list, found->m_aEntries);
}

//-----------------------------------------------------------------------------
// Creation
//-----------------------------------------------------------------------------

bool ZrAiAgentSetupManager::CreateAndAttachAiAgentBySetup(ZrLabel8 setup, ZrGomapAttributesMap* attributes,
                                                          ZrTaskContext* context)
{
    ZrRefPtr<ZrGomapAttributesMap> held(attributes ? attributes : new ZrGomapAttributesMap());
    const ZrLabel8 rowName = GetPlayerDataAttributeName();
    const f32 rowNumber = held->GetAttributeNumber(rowName);
    // Rows are record numbers, exact as numbers well beyond any table's size.
    const u32 playerData = rowNumber > 0.0f ? u32(rowNumber) : 0u;
    const Setup* entry = FindSetup(setup);
    if (!entry) {
        m_kAgentRequests.push_back(AgentRequest{setup, ZrLabel8(), playerData, context});
        ZR_LOG_ERROR("No agent set-up of label %08X\n", setup.m_uValue);
        return false;
    }
    // Without a context (a gameplay script's call), one of the manager's own, run here at the end, scheduler or not:
    // the agent is there when the call returns, so the frame he arrives on never depends on the workers' pace.
    ZrRefPtr<ZrTaskContext> ownContext;
    if (!context) {
        ownContext = ZrRefPtr<ZrTaskContext>(new ZrTaskContext());
        ownContext->SetRunsInlineAlways(true);
        context = ownContext.Get();
    }
    const bool beganWorkflow = context->GetCurrentWorkflow() == nullptr;
    if (beganWorkflow)
        context->BeginWorkflow();

    // The name: a new one of the set-up's base name replaces the caller's.
    if (entry->m_strBaseName.Length() != 0)
        held->SetAttributeString(ATTRIBUTE_AGENT_NAME, GenerateAgentName(entry->m_strBaseName));
    if (IsGender(entry->m_kGender))
        held->SetAttributeLabel(ATTRIBUTE_AGENT_GENDER, entry->m_kGender);
    const ZrLabel8 agent =
        held->HasAttribute(ATTRIBUTE_AGENT_NAME) ? ZrLabel8(held->GetAttributeString(ATTRIBUTE_AGENT_NAME)) : ZrLabel8();
    ZrRefPtr<AgentRecord> record(&HoldRecord(agent, setup));
    record->m_kCreationAttributes = held;
    record->m_kEntityHandler = nullptr;
    m_kAgentRequests.push_back(AgentRequest{setup, agent, playerData, context});

    ZrTask* savedCurrent = context->GetCurrentTask();
    ZrTask* savedPreceding = context->GetPrerequisiteTask();
    if (savedCurrent)
        savedCurrent->AddRef();
    if (savedPreceding)
        savedPreceding->AddRef();
    ZrTask* first = ZrTask::Create();
    if (first) {
        // The step holds its record until it has run.
        ZrRefObject::AddRef(record.Get());
        first->SetJob(&record->m_kAfterLoadJob);
        first->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
        if (m_pMainStepsAfter)
            first->AddDependency(m_pMainStepsAfter);
        context->GetCurrentWorkflow()->AddTask(first);
        context->SetCurrentTask(first);
    }

    bool made = true;
    if (entry->m_strCreationFunction.Length() != 0) {
        // Data paths stay inside the gameplay scripts folder (a refused path gives no script).
        ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(entry->m_kCreationScript);
        if (!script) {
            ZR_LOG_ERROR("The set-up %s cannot load its creation script\n", entry->m_strBaseName.CStr());
            made = false;
        } else {
            ZrPlayerData row(playerData);
            ZrPlayerData* rowArgument = &row;
            // The set-up's fields are copied: the function may load set-ups and move the list.
            const ZrPath objectFile = entry->m_kObjectFile;
            const ZrPath* fileArgument = &objectFile;
            const ZrString8 function = entry->m_strCreationFunction;
            const ZrString8 baseName = entry->m_strBaseName;
            ZrAiAgentSetupManager* self = this;
            ZrRttiArg args[5];
            ZrRttiArg::SetResult(ZrRttiType<ZrLabel8>::Get(), &args[0], &setup);
            ZrRttiArg::SetResult(ZrRttiType<const ZrPath*>::Get(), &args[1], &fileArgument);
            ZrRttiArg::SetResult(ZrRttiType<ZrPlayerData*>::Get(), &args[2], &rowArgument);
            ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentSetupManager*>::Get(), &args[3], &self);
            ZrRttiArg::SetResult(ZrRttiType<ZrTaskContext*>::Get(), &args[4], &context);
            // A creation function may make further agents (a player's car): the outer agent is in creation again
            // after.
            AgentRecord* outer = m_pRecordInCreation;
            m_pRecordInCreation = record.Get();
            made = GameplayScriptCall(script, function.CStr(), args, 5, nullptr, nullptr);
            m_pRecordInCreation = outer;
            for (ZrRttiArg& arg : args)
                ZrRttiArg::Clear(&arg);
            if (!made)
                ZR_LOG_ERROR("The set-up %s's creation function %s failed\n", baseName.CStr(), function.CStr());
        }
    } else if (!m_pRecordInCreation) {
        // (An agent asked for while another's creation function runs, the player's car, is loaded by that
        // function, which hands his record the load: the standard creation would load him twice.)
        const ZrPath model = entry->m_aModelEntries.empty()
                                 ? ZrPath(u"")
                                 : ChooseModel(*record, *entry, entry->m_kModelListLabel, entry->m_aModelEntries);
        CreateStandardAiAgentEntity(agent, setup, model, ZrLabel8(), context);
    }

    record->m_bPlainCreation = context->GetCurrentTask() == first;
    if (!record->m_bPlainCreation) {
        ZrTask* second = ZrTask::Create();
        if (second) {
            ZrRefObject::AddRef(record.Get());
            second->SetJob(&record->m_kAfterCreationJob);
            second->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
            context->GetCurrentWorkflow()->AddTask(second);
            if (ZrTask* installed = context->GetCurrentTask())
                second->AddDependency(installed);
            if (savedCurrent)
                savedCurrent->AddDependency(second);
            second->Release();
        }
    } else if (savedCurrent && first) {
        savedCurrent->AddDependency(first);
    }
    context->SetCurrentTask(savedCurrent);
    context->SetPrerequisiteTask(savedPreceding);
    if (savedCurrent)
        savedCurrent->Release();
    if (savedPreceding)
        savedPreceding->Release();
    if (first)
        first->Release();

    // The record's activity: the attributes' "Activity", else the level's main activity.
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(held->GetAttributeVirtual(ATTRIBUTE_ACTIVITY));
    if (!activity) {
        ZrLevel* level = GetLevel();
        activity = level ? level->GetMainActivity() : nullptr;
    }
    record->m_pActivity = activity;
    record->m_kTaskContext = ZrRefPtr<ZrTaskContext>(context);
    if (beganWorkflow)
        context->EndWorkflow();
    // The manager's own context lives in the record until its tasks have run.
    return made;
}

ZrEntityFactory::EntityHandler* ZrAiAgentSetupManager::LoadEntity(AgentRecord& record, const ZrPath& objectFile,
                                                                  ZrParameterTable* table,
                                                                  const ZrRttiGenericClass* type,
                                                                  ZrTaskContext* context)
{
    record.m_kEntityHandler = ZrEntityFactory::NewEntityHandler(objectFile, table, type);
    ZrTask* task = ZrTask::Create();
    if (!task || !context)
        return record.m_kEntityHandler.Get();
    task->SetJob(record.m_kEntityHandler->GetTaskJob());
    // Loads build new objects only: the workers may run them, unless background loading is off.
    task->SetAffinityMask(g_bGameDisableAgentsBackgroundLoading ? ZrTask::AFFINITY_MAIN_THREAD
                                                                : ZrTask::AFFINITY_WORKERS);
    ZrTaskWorkflow* workflow = context->GetCurrentWorkflow();
    if (!workflow)
        workflow = context->BeginWorkflow();
    workflow->AddTask(task);
    if (ZrTask* current = context->GetCurrentTask())
        current->AddDependency(task);
    if (ZrTask* preceding = context->GetPrerequisiteTask())
        task->AddDependency(preceding);
    task->Release();
    return record.m_kEntityHandler.Get();
}

ZrEntityFactory::EntityHandler* ZrAiAgentSetupManager::CreateStandardAiAgentEntity(ZrLabel8 agent, ZrLabel8 setup,
                                                                                   const ZrPath& model,
                                                                                   ZrLabel8 gender,
                                                                                   ZrTaskContext* context)
{
    AgentRecord* record = RecordOf(agent);
    const Setup* entry = FindSetup(setup);
    if (!record || !entry)
        return nullptr;
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    if (gender == GENDER_MEN)
        table->SetParam(ZrString8("gender"), ZrString16(u"Male"));
    else if (gender == GENDER_WOMEN)
        table->SetParam(ZrString8("gender"), ZrString16(u"Female"));
    else if (gender == GENDER_KIDS)
        table->SetParam(ZrString8("gender"), ZrString16(u"Teen"));
    else if (gender != ZrLabel8())
        ZR_LOG_ERROR("%s", "No valid gender string passed\n");
    ZrString16 colour;
    table->SetParam(ZrString8("Color01"), colour.FromUtf8(m_strFirstColour.c_str()));
    table->SetParam(ZrString8("Color02"), colour.FromUtf8(m_strSecondColour.c_str()));
    if (!entry->m_kObjectFile.IsValid() || entry->m_kObjectFile.IsEmpty())
        return nullptr;
    table->SetParam(ZrString8("model_path"), ZrString16(model.CStr() ? model.CStr() : u""));
    record->m_kModelChosen = model;
    return LoadEntity(*record, entry->m_kObjectFile, table.Get(), ZrAiAgentEntity::GetStaticRtti(), context);
}

ZrEntityFactory::EntityHandler* ZrAiAgentSetupManager::CreateStandardAiAgentEntityByModelList(
    ZrLabel8 agent, ZrLabel8 setup, ZrLabel8 list, ZrLabel8 gender, ZrTaskContext* context)
{
    const ZrPath model = ChooseModelFromList(agent, setup, list);
    return CreateStandardAiAgentEntity(agent, setup, model, gender, context);
}

ZrAiAgentEntity* ZrAiAgentSetupManager::AgentRecord::LoadedAgent() const
{
    ZrRefPtr<ZrObject> loaded = m_kEntityHandler ? m_kEntityHandler->GetEntity() : ZrRefPtr<ZrObject>();
    ZrAiAgentEntity* agent = ZrRttiKindCast<ZrAiAgentEntity>(loaded.Get());
    if (!agent)
        ZR_LOG_ERROR("%s", "Failed to load agent\n");
    return agent;
}

void ZrAiAgentSetupManager::AgentRecord::AfterLoad()
{
    // The step's own reference, given back when it ends.
    ZrRefPtr<AgentRecord> self(this);
    ZrRefObject::Release(this);
    if (m_bDropped || !m_pManager)
        return;
    ZrRefPtr<ZrAiAgentEntity> agent(LoadedAgent());
    if (!agent)
        return;
    if (m_kCreationAttributes->HasAttribute(ATTRIBUTE_AGENT_NAME))
        agent->SetName(m_kCreationAttributes->GetAttributeString(ATTRIBUTE_AGENT_NAME));
    if (m_kCreationAttributes->HasAttribute(ATTRIBUTE_AGENT_GENDER)) {
        if (ZrPersonEntity* person = ZrRttiKindCast<ZrPersonEntity>(agent.Get()))
            person->SetGenderType(m_kCreationAttributes->GetAttributeLabel(ATTRIBUTE_AGENT_GENDER));
        else
            ZR_LOG_ERROR("%s", "Gender is only supported by person entities\n");
    }
    // A caller that knows where the agent works ("PositionX", "PositionY", "PositionZ") has him stand there before
    // he is attached, so he never appears at the origin first.
    if (m_kCreationAttributes->HasAttribute(ATTRIBUTE_POSITION_X) &&
        m_kCreationAttributes->HasAttribute(ATTRIBUTE_POSITION_Y))
        agent->SetTranslation3(m_kCreationAttributes->GetAttributeNumber(ATTRIBUTE_POSITION_X),
                               m_kCreationAttributes->GetAttributeNumber(ATTRIBUTE_POSITION_Y),
                               m_kCreationAttributes->HasAttribute(ATTRIBUTE_POSITION_Z)
                                   ? m_kCreationAttributes->GetAttributeNumber(ATTRIBUTE_POSITION_Z)
                                   : 0.0f);
    ZrAiAgentSetupManager* manager = m_pManager;
    manager->ResolveAiAgentSetupEvent(agent.Get(), EVENT_POST_CREATION);
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(manager->GetLevel()))
        director->AttachEntityWithClassPriority(agent.Get(), m_pActivity, agent->GetGroups());
    manager->ResolveAiAgentSetupEvent(agent.Get(), EVENT_POST_ATTACHMENT);
    if (m_bPlainCreation)
        manager->RunStartupEvents(agent.Get());
}

void ZrAiAgentSetupManager::AgentRecord::AfterCreation()
{
    ZrRefPtr<AgentRecord> self(this);
    ZrRefObject::Release(this);
    if (!m_bDropped && m_pManager) {
        if (ZrAiAgentEntity* agent = LoadedAgent())
            m_pManager->RunStartupEvents(agent);
    }
    m_kEntityHandler = nullptr;
}

ZrAiAgentSetupManager::AgentRecord& ZrAiAgentSetupManager::HoldRecord(ZrLabel8 agent, ZrLabel8 setup)
{
    ZrRefPtr<AgentRecord>& slot = m_kAgentRecords[agent.m_uValue];
    if (!slot)
        slot = ZrRefPtr<AgentRecord>(new AgentRecord());
    slot->m_pManager = this;
    slot->m_bDropped = false;
    slot->m_kAgentLabel = agent;
    slot->m_kSetupLabel = setup;
    {
        SetupLockScope lock(m_kSetupsLock);
        m_kAgentsSetups.emplace(agent.m_uValue, setup);
    }
    return *slot;
}

void ZrAiAgentSetupManager::RunStartupEvents(ZrAiAgentEntity* agent)
{
    ResolveAiAgentSetupEvent(agent, EVENT_STARTUP);
    // Without a phase director there is no phase to start.
    if (const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel())) {
        const ZrLabel8 phase = phases->GetCurrentScheduledPhase();
        if (phase != ZrLabel8())
            ResolveAiAgentSetupEvent(agent, phase);
    }
}

bool ZrAiAgentSetupManager::AdoptAgent(ZrAiAgentEntity* agent, ZrLabel8 setup)
{
    if (!agent || !FindSetup(setup)) {
        ZR_LOG_ERROR("Cannot adopt an agent of the set-up %u: %s\n", setup.m_uValue,
                     agent ? "no such set-up" : "no agent");
        return false;
    }
    const ZrLabel8 label = agent->GetLabel();
    const bool fresh = !m_kAgentRecords[label.m_uValue];
    AgentRecord& record = HoldRecord(label, setup);
    if (fresh)
        record.m_kCreationAttributes = ZrRefPtr<ZrGomapAttributesMap>(new ZrGomapAttributesMap());
    ResolveAiAgentSetupEvent(agent, EVENT_POST_CREATION);
    ResolveAiAgentSetupEvent(agent, EVENT_POST_ATTACHMENT);
    RunStartupEvents(agent);
    return true;
}

//-----------------------------------------------------------------------------
// Events and destruction
//-----------------------------------------------------------------------------

void ZrAiAgentSetupManager::ResolveAiAgentSetupEvent(ZrEntity* entity, ZrLabel8 event)
{
    if (!entity)
        return;
    const ZrLabel8 agent = entity->GetLabel();
    ZrRefPtr<ZrAiAgentSetupEvent> commands;
    {
        SetupLockScope lock(m_kSetupsLock);
        const auto registered = m_kAgentsSetups.find(agent.m_uValue);
        const Setup* setup = registered != m_kAgentsSetups.end() ? FindSetup(registered->second) : nullptr;
        if (!setup)
            return;
        const auto handlers = setup->m_kEventHandlers.find(event.m_uValue);
        if (handlers == setup->m_kEventHandlers.end())
            return;
        commands = handlers->second;
    }
    if (RecordOf(agent))
        commands->RunCommands(entity, this);
}

void ZrAiAgentSetupManager::ResolveAllAiAgentsSetupEvent(ZrLabel8 event)
{
    m_kResolvedEvents.push_back(event);
    SetupLockScope lock(m_kSetupsLock);
    // A snapshot: commands may make or destroy agents.
    std::vector<u32> agents;
    agents.reserve(m_kAgentsSetups.size());
    for (const auto& entry : m_kAgentsSetups)
        agents.push_back(entry.first);
    const ZrLevel* level = GetLevel();
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    for (u32 agent : agents) {
        ZrObject* object = interpreter ? interpreter->TryGetLevelObject(ZrLabel8::FromValue(agent)) : nullptr;
        if (ZrAiAgentEntity* entity = ZrRttiKindCast<ZrAiAgentEntity>(object))
            ResolveAiAgentSetupEvent(entity, event);
        else if (!RecordOf(ZrLabel8::FromValue(agent)))
            ZR_LOG_ERROR("%s", "Agent not found in the ai agent setup manager containers\n");
    }
}

void ZrAiAgentSetupManager::DestroyAndDetachAiAgent(ZrEntity* entity)
{
    if (!entity)
        return;
    ZrRefPtr<ZrEntity> held(entity);
    SetupLockScope names(m_kNameLock);
    SetupLockScope taken(m_kTakenLock);
    const ZrLabel8 agent = entity->GetLabel();
    if (const AgentRecord* record = RecordOf(agent)) {
        if (record->m_kModelListLabel != ZrLabel8()) {
            auto found = m_kTakenModels.find(record->m_kModelListLabel.m_uValue);
            if (found != m_kTakenModels.end())
                found->second.erase(std::remove(found->second.begin(), found->second.end(), record->m_kModelChosen),
                                    found->second.end());
        }
    }
    ResolveAiAgentSetupEvent(entity, EVENT_PRE_DETACHMENT);
    {
        SetupLockScope lock(m_kSetupsLock);
        m_kAgentsSetups.erase(agent.m_uValue);
    }
    m_kGeneratedNames.erase(std::string(entity->GetName().CStr() ? entity->GetName().CStr() : ""));
    // His reservations go with him: no table keeps an owner that is gone.
    if (ZrObjectOwnershipManager* owners = ZrObjectOwnershipManager::FindInLevel(GetLevel()))
        owners->RemoveAiAgentEntityOwnerships(entity);
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel()))
        director->DestroyEntity(entity);
}

//-----------------------------------------------------------------------------
// The set-up files
//-----------------------------------------------------------------------------

bool ZrAiAgentSetupLoader::ParseNode(ZrXmlNode* node)
{
    bool ok = true;
    if (node->GetName() == ZrConstString16(u"Setup")) {
        ok = ParseSetup(node);
    } else if (node->GetName() == ZrConstString16(u"ModelList")) {
        ZrAiAgentSetupManager::ModelList list;
        ok = ParseModelList(node, list.m_kLabel, list.m_aEntries);
        if (list.m_kLabel != ZrLabel8())
            m_pManager->InsertModelList(list);
    }
    return ZrXmlDefinitionsLoader::ParseNode(node) && ok;
}

bool ZrAiAgentSetupLoader::ReadGender(const ZrXmlNode* node, const ZrStringBase16& attribute, ZrLabel8& gender)
{
    ZrString16 value;
    if (!ReadAttribute(node, attribute, value, ATTRIBUTE_OPTIONAL))
        return true;
    if (value == ZrConstString16(u"Male"))
        gender = GENDER_MEN;
    else if (value == ZrConstString16(u"Female"))
        gender = GENDER_WOMEN;
    else if (value == ZrConstString16(u"Kid"))
        gender = GENDER_KIDS;
    else {
        ZR_LOG_ERROR("%s", "Invalid Gender\n");
        return false;
    }
    return true;
}

bool ZrAiAgentSetupLoader::ParseModelList(const ZrXmlNode* node, ZrLabel8& label,
                                          std::vector<ZrAiAgentSetupManager::ModelEntry>& out)
{
    // Without a name no entry is read.
    if (!ReadLabelAttribute(node, ZrConstString16(u"Name"), label, ATTRIBUTE_OPTIONAL))
        return true;
    bool exclusive = false, globallyExclusive = false;
    ReadBoolAttribute(node, ZrConstString16(u"Exclusive"), exclusive, ATTRIBUTE_OPTIONAL);
    ReadBoolAttribute(node, ZrConstString16(u"GloballyExclusive"), globallyExclusive, ATTRIBUTE_OPTIONAL);
    bool ok = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* group = node->GetChild(i);
        const f32 factor =
            group->GetName() == m_strWeatherWord || group->GetName() == ZrConstString16(u"Any") ? 1.0f : 0.0f;
        for (u32 j = 0; j < group->GetChildCount(); ++j) {
            const ZrXmlNode* model = group->GetChild(j);
            if (!(model->GetName() == ZrConstString16(u"Model"))) {
                ZR_LOG_ERROR("Invalid model list entry (%s)\n", DescribeNode(model).CStr());
                ok = false;
                continue;
            }
            if (out.size() >= MAX_MODEL_ENTRIES) {
                ZR_LOG_ERROR("The model list %s holds more than %u entries: the rest is dropped\n",
                             DescribeNode(node).CStr(), MAX_MODEL_ENTRIES);
                return false;
            }
            ZrAiAgentSetupManager::ModelEntry entry;
            ZrString16 path;
            f32 probability = 0.0f;
            // A model without its path or probability ends the list; the entries before it stay.
            if (!ReadAttribute(model, ZrConstString16(u"Path"), path, ATTRIBUTE_REQUIRED) ||
                !ReadFloatAttribute(model, ZrConstString16(u"Probability"), probability, ATTRIBUTE_REQUIRED))
                return false;
            // A weight that is no finite, non-negative number would break the running totals.
            if (!(probability >= 0.0f && probability <= 1.0e30f)) {
                ZR_LOG_ERROR("The model %s has an invalid probability\n", DescribeNode(model).CStr());
                probability = 0.0f;
                ok = false;
            }
            entry.m_kPath = ZrPath(path);
            entry.m_kPath.Analyze();
            entry.m_fWeight = probability * factor;
            ok = ReadGender(model, ZrConstString16(u"Gender"), entry.m_kGender) && ok;
            entry.m_bExclusive = exclusive;
            entry.m_bGloballyExclusive = globallyExclusive;
            ReadBoolAttribute(model, ZrConstString16(u"Exclusive"), entry.m_bExclusive, ATTRIBUTE_OPTIONAL);
            ReadBoolAttribute(model, ZrConstString16(u"GloballyExclusive"), entry.m_bGloballyExclusive,
                              ATTRIBUTE_OPTIONAL);
            out.push_back(entry);
        }
    }
    return ok;
}

bool ZrAiAgentSetupLoader::ParseSetup(const ZrXmlNode* node)
{
    ZrAiAgentSetupManager::Setup setup;
    ZrLabel8 base;
    if (ReadLabelAttribute(node, ZrConstString16(u"Template"), base, ATTRIBUTE_OPTIONAL)) {
        // An unknown template is ignored.
        if (const ZrAiAgentSetupManager::Setup* copied = m_pManager->FindSetup(base)) {
            setup = *copied;
            setup.m_kCreationAttributes =
                ZrRefPtr<ZrGomapAttributesMap>(new ZrGomapAttributesMap(*copied->m_kCreationAttributes));
            // The copy's events take their own lists (sharing the commands), so its own "OnEvent" appends there.
            for (auto& handler : setup.m_kEventHandlers)
                handler.second = ZrRefPtr<ZrAiAgentSetupEvent>(new ZrAiAgentSetupEvent(*handler.second));
        }
    }
    bool ok = ReadLabelAttribute(node, ZrConstString16(u"Name"), setup.m_kLabel, ATTRIBUTE_REQUIRED);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* part = node->GetChild(i);
        if (part->GetName() == ZrConstString16(u"OnEvent")) {
            ZrLabel8 event;
            if (!ReadLabelAttribute(part, ZrConstString16(u"Name"), event, ATTRIBUTE_REQUIRED)) {
                ok = false;
                continue;
            }
            ZrRefPtr<ZrAiAgentSetupEvent>& commands = setup.m_kEventHandlers[event.m_uValue];
            if (!commands)
                commands = ZrRefPtr<ZrAiAgentSetupEvent>(new ZrAiAgentSetupEvent());
            ok = commands->Parse(part) && ok;
            continue;
        }
        if (!(part->GetName() == ZrConstString16(u"Creation")))
            continue;
        for (u32 j = 0; j < part->GetChildCount(); ++j) {
            const ZrXmlNode* child = part->GetChild(j);
            if (child->GetName() == ZrConstString16(u"ObjectXmlFile")) {
                ZrString16 path;
                if (ReadAttribute(child, ZrConstString16(u"Path"), path, ATTRIBUTE_OPTIONAL)) {
                    setup.m_kObjectFile = ZrPath(path);
                    setup.m_kObjectFile.Analyze();
                }
            } else if (child->GetName() == ZrConstString16(u"ModelList")) {
                ZrLabel8 use;
                if (ReadLabelAttribute(child, ZrConstString16(u"Use"), use, ATTRIBUTE_OPTIONAL)) {
                    if (const ZrAiAgentSetupManager::ModelList* list = m_pManager->FindModelList(use)) {
                        setup.m_kModelListLabel = list->m_kLabel;
                        setup.m_aModelEntries = list->m_aEntries;
                    } else {
                        ZR_LOG_ERROR("Invalid Model List (%s)\n", DescribeNode(child).CStr());
                        ok = false;
                    }
                }
                ZrLabel8 own = setup.m_kModelListLabel;
                std::vector<ZrAiAgentSetupManager::ModelEntry> entries;
                ok = ParseModelList(child, own, entries) && ok;
                setup.m_kModelListLabel = own;
                for (const ZrAiAgentSetupManager::ModelEntry& entry : entries) {
                    if (setup.m_aModelEntries.size() >= MAX_MODEL_ENTRIES)
                        break;
                    setup.m_aModelEntries.push_back(entry);
                }
            } else if (child->GetName() == ZrConstString16(u"BaseName")) {
                ok =
                    ReadStringAttribute(child, ZrConstString16(u"Name"), setup.m_strBaseName, ATTRIBUTE_REQUIRED) && ok;
            } else if (child->GetName() == ZrConstString16(u"Gender")) {
                ZrString16 value;
                if (!ReadAttribute(child, ZrConstString16(u"Type"), value, ATTRIBUTE_REQUIRED))
                    ok = false;
                else
                    ok = ReadGender(child, ZrConstString16(u"Type"), setup.m_kGender) && ok;
            } else if (child->GetName() == ZrConstString16(u"LoadPriority")) {
                ZrString16 value;
                if (ReadAttribute(child, ZrConstString16(u"Value"), value, ATTRIBUTE_OPTIONAL)) {
                    const std::string text(ZrNarrow(value).CStr());
                    char* end = nullptr;
                    const long long number = std::strtoll(text.c_str(), &end, 10);
                    if (!text.empty() && end && *end == '\0' && number >= INT32_MIN && number <= INT32_MAX)
                        setup.m_iLoadPriority = i32(number);
                    else {
                        ZR_LOG_ERROR("The load priority of %s is no 32-bit integer\n", DescribeNode(child).CStr());
                        ok = false;
                    }
                }
            } else if (child->GetName() == ZrConstString16(u"Options")) {
                ZrString16 value;
                if (ReadAttribute(child, ZrConstString16(u"ModelPersistency"), value, ATTRIBUTE_OPTIONAL)) {
                    if (value == ZrConstString16(u"Persistent"))
                        setup.m_bRandomModel = false;
                    else if (value == ZrConstString16(u"Random"))
                        setup.m_bRandomModel = true;
                }
            } else if (child->GetName() == ZrConstString16(u"CreationFunction")) {
                ZrString16 path;
                const bool read = ReadAttribute(child, ZrConstString16(u"Script"), path, ATTRIBUTE_REQUIRED) &&
                                  ReadStringAttribute(child, ZrConstString16(u"Function"), setup.m_strCreationFunction,
                                                      ATTRIBUTE_REQUIRED);
                if (read) {
                    setup.m_kCreationScript = ZrPath(path);
                    setup.m_kCreationScript.Analyze();
                } else {
                    setup.m_strCreationFunction = ZrString8();
                }
                ok = read && ok;
            } else if (child->GetName() == ZrConstString16(u"Attribute")) {
                ok = ParseAttributeEntry(child, setup.m_kCreationAttributes.Get()) && ok;
            }
        }
    }
    // Inserted even when part of it failed: the fields not read keep their defaults.
    m_pManager->InsertSetup(setup);
    return ok;
}

bool ZrAiAgentSetupLoader::ParseAttributeEntry(const ZrXmlNode* node, ZrGomapAttributesMap* map)
{
    ZrString16 type;
    if (!ReadAttribute(node, ZrConstString16(u"Type"), type, ATTRIBUTE_REQUIRED))
        return false;
    bool last = false;
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const ZrXmlNode::Attribute* attribute = node->GetAttributeAt(i);
        if (attribute->m_strName == ZrConstString16(u"Type"))
            continue;
        const ZrLabel8 key(ZrNarrow(attribute->m_strName));
        if (type == ZrConstString16(u"Bool")) {
            bool value = false;
            last = ReadBoolAttribute(node, attribute->m_strName, value, ATTRIBUTE_REQUIRED);
            if (last)
                map->SetAttributeBool(key, value);
        } else if (type == ZrConstString16(u"Number")) {
            f32 value = 0.0f;
            last = ReadFloatAttribute(node, attribute->m_strName, value, ATTRIBUTE_REQUIRED);
            if (last)
                map->SetAttributeNumber(key, value);
        } else if (type == ZrConstString16(u"String")) {
            ZrString8 value;
            last = ReadStringAttribute(node, attribute->m_strName, value, ATTRIBUTE_REQUIRED);
            if (last)
                map->SetAttributeString(key, value);
        } else if (type == ZrConstString16(u"Label")) {
            ZrLabel8 value;
            last = ReadLabelAttribute(node, attribute->m_strName, value, ATTRIBUTE_REQUIRED);
            if (last)
                map->SetAttributeLabel(key, value);
        } else {
            // Any other type stores nothing.
            last = false;
        }
    }
    return last;
}
