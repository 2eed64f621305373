// ZrAiAgentSetupManager: the set-ups read from their folder, the agents made by their creation functions, and the
// set-up events asked for.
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
}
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

bool ZrAiAgentSetupManager::CreateAgent(ZrLabel8 setup, u32 playerData, ZrTaskContext* context)
{
    m_kAgentRequests.push_back(AgentRequest{setup, playerData, context});
    const Setup* entry = FindSetup(setup);
    if (!entry) {
        ZR_LOG_ERROR("No agent set-up of label %08X\n", setup.m_uValue);
        return false;
    }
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
    // Values of classes reach scripts by address only: the set-up's copy of the path lives through the call.
    const ZrPath objectFile = entry->m_kObjectFile;
    const ZrPath* fileArgument = &objectFile;
    ZrAiAgentSetupManager* self = this;
    ZrRttiArg args[5];
    ZrRttiArg::SetResult(ZrRttiType<ZrLabel8>::Get(), &args[0], &setup);
    ZrRttiArg::SetResult(ZrRttiType<const ZrPath*>::Get(), &args[1], &fileArgument);
    ZrRttiArg::SetResult(ZrRttiType<ZrPlayerData*>::Get(), &args[2], &rowArgument);
    ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentSetupManager*>::Get(), &args[3], &self);
    ZrRttiArg::SetResult(ZrRttiType<ZrTaskContext*>::Get(), &args[4], &context);
    const bool called = GameplayScriptCall(script, entry->m_strCreationFunction.CStr(), args, 5, nullptr, nullptr);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    if (!called)
        ZR_LOG_ERROR("The set-up %s's creation function %s failed\n", entry->m_strBaseName.CStr(),
                     entry->m_strCreationFunction.CStr());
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
        if (const ZrAiAgentSetupManager::Setup* copied = m_pManager->FindSetup(base))
            setup = *copied;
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
            }
        }
    }
    // Inserted even when part of it failed: the fields not read keep their defaults.
    m_pManager->InsertSetup(setup);
    return ok;
}
