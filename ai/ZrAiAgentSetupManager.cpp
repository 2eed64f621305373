// ZrAiAgentSetupManager: the set-ups read from their folder, the agents' names and records, the agents made by their
// creation functions, and the set-up events asked for.
#include "ai/ZrAiAgentSetupManager.h"

#include "ai/ZrGameplayScriptCall.h"
#include "data/ZrPlayerData.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptObject.h"
#include "rtti/ZrTaskContext.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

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
    ZrRttiRegisterMethod<M, &M::ResolveAllAiAgentsSetupEvent>(type, "ResolveAllAiAgentsSetupEvent");
    ZrRttiRegisterMethod<M, &M::GetAiAgentSetupStreamPath>(type, "GetAiAgentSetupStreamPath");
    ZrRttiRegisterMethod<M, &M::GetSetupBaseName>(type, "GetSetupBaseName");
    ZrRttiRegisterMethod<M, &M::InstantiateSetupCreationAttributes>(type, "InstantiateSetupCreationAttributes");
    ZrRttiRegisterMethod<M, &M::GetAgentCreationAttributes>(type, "GetAgentCreationAttributes");
    ZrRttiRegisterMethod<M, &M::GetAiAgentSetupLabel>(type, "GetAiAgentSetupLabel");
    ZrRttiRegisterMethod<M, &M::GenerateSetupEntityName>(type, "GenerateSetupEntityName");
    ZrRttiRegisterMethod<M, &M::CreateAndAttachAiAgentBySetup>(type, "CreateAndAttachAiAgentBySetup");
}

const ZrLabel8 ATTRIBUTE_AGENT_NAME("AgentName");
constexpr u32 MAX_NAME_NUMBER = 1000;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentSetupManager, "ZrAiAgentSetupManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAiAgentSetupManager, SETUP_MANAGER_FLAGS, BuildSetupManager)

ZrAiAgentSetupManager::ZrAiAgentSetupManager()
{
    SetName(ZrString8("AiAgentSetupManager"));
}

ZrAiAgentSetupManager::~ZrAiAgentSetupManager() = default;

ZrAiAgentSetupManager* ZrAiAgentSetupManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrAiAgentSetupManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrAiAgentSetupManager::OnTargetAttach()
{
    (void)LoadSetups(
        ZrPath::FromSetting("ZR_GAME_SETUPS_FOLDER", s_kSetupsFolder, u"./Scripts/Gameplay/Entities/Setups"));
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrAiAgentSetupManager::OnTargetDetach(bool bulk)
{
    m_pRecordInCreation = nullptr;
    m_kAgentRecords.clear();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrAiAgentSetupManager::LoadSetups(const ZrPath& folder)
{
    ZrAiAgentSetupLoader loader(this);
    return loader.LoadFolder(folder, true);
}

void ZrAiAgentSetupManager::InsertSetup(const Setup& setup)
{
    if (!FindSetup(setup.m_kLabel))
        m_kSetups.push_back(setup);
}

const ZrAiAgentSetupManager::Setup* ZrAiAgentSetupManager::FindSetup(ZrLabel8 setup) const
{
    for (const Setup& entry : m_kSetups) {
        if (entry.m_kLabel.m_uValue == setup.m_uValue)
            return &entry;
    }
    return nullptr;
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

ZrGomapAttributesMap* ZrAiAgentSetupManager::InstantiateSetupCreationAttributes(ZrLabel8 setup) const
{
    const Setup* entry = FindSetup(setup);
    return entry ? new ZrGomapAttributesMap(*entry->m_kCreationAttributes) : nullptr;
}

const ZrAiAgentSetupManager::AgentRecord* ZrAiAgentSetupManager::FindAgentRecord(ZrLabel8 agent) const
{
    const auto found = m_kAgentRecords.find(agent.m_uValue);
    return found != m_kAgentRecords.end() ? &found->second : nullptr;
}

ZrGomapAttributesMap* ZrAiAgentSetupManager::GetAgentCreationAttributes(ZrLabel8 agent) const
{
    const AgentRecord* record = FindAgentRecord(agent);
    return record ? record->m_kCreationAttributes.Get() : nullptr;
}

ZrLabel8 ZrAiAgentSetupManager::GetAiAgentSetupLabel(ZrLabel8 agent) const
{
    const AgentRecord* record = FindAgentRecord(agent);
    return record ? record->m_kSetupLabel : ZrLabel8();
}

ZrString8 ZrAiAgentSetupManager::GenerateAgentName(const ZrStringBase8& base)
{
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

ZrAiAgentSetupManager::AgentRecord* ZrAiAgentSetupManager::FindRecordInCreation(ZrLabel8 setup)
{
    return m_pRecordInCreation && m_pRecordInCreation->m_kSetupLabel == setup ? m_pRecordInCreation : nullptr;
}

void ZrAiAgentSetupManager::SetAgentEntityHandler(ZrLabel8 agent, ZrEntityFactory::EntityHandler* handler)
{
    auto found = m_kAgentRecords.find(agent.m_uValue);
    if (found != m_kAgentRecords.end())
        found->second.m_kEntityHandler = ZrRefPtr<ZrEntityFactory::EntityHandler>(handler);
}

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
    // The name: a new one of the set-up's base name replaces the caller's.
    if (entry->m_strBaseName.Length() != 0)
        held->SetAttributeString(ATTRIBUTE_AGENT_NAME, GenerateAgentName(entry->m_strBaseName));
    const ZrLabel8 agent =
        held->HasAttribute(ATTRIBUTE_AGENT_NAME) ? ZrLabel8(held->GetAttributeString(ATTRIBUTE_AGENT_NAME)) : ZrLabel8();
    AgentRecord& record = m_kAgentRecords[agent.m_uValue];
    record.m_kAgentLabel = agent;
    record.m_kSetupLabel = setup;
    record.m_kCreationAttributes = held;
    m_kAgentRequests.push_back(AgentRequest{setup, agent, playerData, context});
    if (entry->m_strCreationFunction.Length() == 0)
        return true;
    // Data paths stay inside the gameplay scripts folder (a refused path gives no script).
    ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(entry->m_kCreationScript);
    if (!script) {
        ZR_LOG_ERROR("The set-up %s cannot load its creation script\n", entry->m_strBaseName.CStr());
        return false;
    }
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
    // A creation function may make further agents (a player's car): the outer agent is in creation again after.
    AgentRecord* outer = m_pRecordInCreation;
    m_pRecordInCreation = &record;
    const bool called = GameplayScriptCall(script, function.CStr(), args, 5, nullptr, nullptr);
    m_pRecordInCreation = outer;
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    if (!called)
        ZR_LOG_ERROR("The set-up %s's creation function %s failed\n", baseName.CStr(), function.CStr());
    return called;
}

void ZrAiAgentSetupManager::ResolveAllAiAgentsSetupEvent(ZrLabel8 event)
{
    m_kResolvedEvents.push_back(event);
}

//-----------------------------------------------------------------------------
// The set-up files
//-----------------------------------------------------------------------------

bool ZrAiAgentSetupLoader::ParseNode(ZrXmlNode* node)
{
    bool ok = true;
    if (node->GetName() == ZrConstString16(u"Setup"))
        ok = ParseSetup(node);
    return ZrXmlDefinitionsLoader::ParseNode(node) && ok;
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
        }
    }
    bool ok = ReadLabelAttribute(node, ZrConstString16(u"Name"), setup.m_kLabel, ATTRIBUTE_REQUIRED);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* creation = node->GetChild(i);
        if (!(creation->GetName() == ZrConstString16(u"Creation")))
            continue;
        for (u32 j = 0; j < creation->GetChildCount(); ++j) {
            const ZrXmlNode* child = creation->GetChild(j);
            if (child->GetName() == ZrConstString16(u"ObjectXmlFile")) {
                ZrString16 path;
                if (ReadAttribute(child, ZrConstString16(u"Path"), path, ATTRIBUTE_OPTIONAL)) {
                    setup.m_kObjectFile = ZrPath(path);
                    setup.m_kObjectFile.Analyze();
                }
            } else if (child->GetName() == ZrConstString16(u"BaseName")) {
                ok =
                    ReadStringAttribute(child, ZrConstString16(u"Name"), setup.m_strBaseName, ATTRIBUTE_REQUIRED) && ok;
            } else if (child->GetName() == ZrConstString16(u"Script")) {
                ZrString16 path;
                const bool read = ReadAttribute(child, ZrConstString16(u"Path"), path, ATTRIBUTE_REQUIRED) &&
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
