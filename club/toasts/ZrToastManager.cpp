// ZrToastManager: raising, counting down, clicking and clearing toasts; the definitions loader and the raise paths.
#include "club/toasts/ZrToastManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/settings/ZrClubIds.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/toasts/ZrToastActions.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cfloat>

namespace
{
// Creatable, not copied or assigned through the descriptor.
constexpr u16 TOAST_MANAGER_FLAGS = 6;
constexpr i32 PRIORITY_TOAST_APPEARED = 0x7ffffffe;

void BuildToastManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrToastManager, &ZrToastManager::JustToast>(type, "JustToast");
    ZrRttiRegisterMethod<ZrToastManager, &ZrToastManager::ClearLogScript>(type, "ClearLog");
}

std::u16string Key(const ZrStringBase16& name)
{
    return std::u16string(name.CStr(), name.Length());
}

// A setting named by a definition file: a missing key, another type or rights the key was not written with give
// one warning and the default, never the settings table's fatal path.
const ZrSettingsRecord* FindDataSetting(const char* key, u32 type)
{
    const ZrSettingsRecord* record = ZrSettings::FindLocked(key);
    if (!record) {
        ZR_LOG_WARNING("ZrToastManager: no setting '%s'\n", key);
        return nullptr;
    }
    const u32 rights = ZrSettings::RIGHTS_CONFIG | ZrSettings::RIGHTS_LANGUAGE;
    if ((record->m_uFlags & ZrSettings::OPEN_KEY) && ((record->m_uFlags >> ZrSettings::WRITER_SHIFT) & rights) == 0) {
        ZR_LOG_WARNING("ZrToastManager: setting '%s' cannot be read by the toasts\n", key);
        return nullptr;
    }
    if ((record->m_uFlags & ZrSettings::TYPE_MASK) != type) {
        ZR_LOG_WARNING("ZrToastManager: setting '%s' is not of type %s\n", key, ZrSettings::GetTypeName(type));
        return nullptr;
    }
    return record;
}

ZrString16 ReadTextSetting(const ZrString8& key)
{
    ZrString16 text;
    ZrSettings::Lock();
    if (const ZrSettingsRecord* record = FindDataSetting(key.CStr(), ZrSettings::TYPE_UCS2))
        text = *static_cast<const ZrStringBase16*>(record->m_pValue);
    ZrSettings::Unlock();
    return text;
}

u32 ReadIconSetting(const ZrString8& key)
{
    u32 icon = 0;
    ZrSettings::Lock();
    if (const ZrSettingsRecord* record = FindDataSetting(key.CStr(), ZrSettings::TYPE_UINT))
        icon = *static_cast<const u32*>(record->m_pValue);
    ZrSettings::Unlock();
    return icon;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrToastManager, "ZrToastManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrToastManager, TOAST_MANAGER_FLAGS, BuildToastManager)

ZrToastManager::ZrToastManager() : m_kDefinitionsLoader(this) {}

ZrToastManager::~ZrToastManager()
{
    ClearLog();
}

ZrToast& ZrToastManager::GetDefinition(const ZrStringBase16& name)
{
    return m_kDefinitions[Key(name)];
}

void ZrToastManager::InsertDefinition(const ZrStringBase16& name, const ZrToast& toast)
{
    m_kDefinitions.emplace(Key(name), toast);
}

u32 ZrToastManager::AddToast(const ZrStringBase16& text, ZrToastAction* action, u32 icon, f32 remainingTime,
                             ZrToast::Functions function, bool blockFastForward)
{
    ZrToast toast(text, action, icon, remainingTime, blockFastForward);
    toast.m_eFunction = function;
    // The oldest id plus the log's length plus one: 1, then 3, 4, 5 ... (not 2).
    const u32 oldest = m_kLog.empty() ? 0 : m_kLog.front().m_uId;
    toast.m_uId = oldest + static_cast<u32>(m_kLog.size()) + 1;
    m_kLog.push_back(toast);
    if (!g_bGameDisableToasts)
        m_kActive.push_back(&m_kLog.back());
    m_kToastAddedDelegates.Invoke0();

    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        ZrEventMessage message(&g_kEventGameToastAppeared, nullptr);
        message.SetPriority(PRIORITY_TOAST_APPEARED);
        message.SetParameter(blockFastForward ? 1 : 0);
        if (!events->PostMessage(message))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    }
    return toast.m_uId;
}

ZrToast* ZrToastManager::FindToast(u32 id)
{
    for (ZrToast& toast : m_kLog)
        if (toast.m_uId == id)
            return &toast;
    return nullptr;
}

void ZrToastManager::GetActiveToasts(std::vector<ZrToast*>& out) const
{
    out.insert(out.end(), m_kActive.begin(), m_kActive.end());
}

void ZrToastManager::PerformToastFunction(ZrObject* owner, ZrToast& toast)
{
    auto* target = owner && toast.m_eFunction != ZrToast::NONE ? dynamic_cast<ZrComponentsTarget*>(owner) : nullptr;
    if (target) {
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrPlaygroundGuiManager"));
        ZrObject* gui = type ? ZrComponentsTarget::FindInComponentArray(target->GetComponents(), type) : nullptr;
        if (gui) {
            if (toast.m_eFunction == ZrToast::OPEN_MARKET_INTERFACE) {
                ZrToastAction::CallMethod(gui, "OpenMarket", nullptr, 0);
            } else if (toast.m_eFunction == ZrToast::OPEN_CLUB_INFO) {
                // Not inert, no calling interface; the manager shows the user's squad.
                ZrRttiArg inert;
                inert.Set<bool>(ZrRttiType<bool>::Get(), false);
                ZrToastAction::CallMethod(gui, "OpenClubInfo", &inert, 1);
            }
            return;
        }
    }
    if (toast.m_kAction)
        toast.m_kAction->Execute();
}

void ZrToastManager::ClearLog()
{
    m_kLogClearedDelegates.Invoke0();
    m_kActive.clear();
    m_kLog.clear();
}

void ZrToastManager::Update(ZrUpdateContext& context)
{
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        if (!m_kLog.empty()) {
            m_kActive.clear();
            if (!g_bGameDisableToasts)
                for (ZrToast& toast : m_kLog)
                    if (toast.m_fRemainingTime != 0.0f)
                        m_kActive.push_back(&toast);
        }
    }
    const f32 dt = context.GetRealTimeDelta();
    for (size_t i = 0; i < m_kActive.size();) {
        ZrToast* toast = m_kActive[i];
        toast->m_fRemainingTime = toast->m_fRemainingTime - dt;
        if (toast->m_fRemainingTime < FLT_EPSILON) {
            toast->m_fRemainingTime = 0.0f;
            m_kActive.erase(m_kActive.begin() + static_cast<std::ptrdiff_t>(i));
            m_kToastExpiredDelegates.Invoke0();
            continue;
        }
        ++i;
    }
}

bool ZrToastManager::OnTargetDetach(bool bulk)
{
    ClearLog();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

u32 ZrToastManager::JustToast(ZrString16 name)
{
    return RaiseDefinedToast(this, name);
}

//-----------------------------------------------------------------------------
// Definitions
//-----------------------------------------------------------------------------

bool ZrToastDefinitionsLoader::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == g_kText16Event))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    ZrString16 name;
    if (!ReadAttribute(node, g_kText16Name, name, ATTRIBUTE_REQUIRED))
        return false;

    ZrString16 text;
    u32 icon = 0;
    bool block = true;
    ZrToast::Functions function = ZrToast::NONE;
    ZrRefPtr<ZrToastAction> action;
    bool success = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        const ZrString16& kind = child->GetName();
        if (kind == g_kText16Text || kind == g_kText16Icon) {
            ZrString8 key;
            if (!ReadStringAttribute(child, g_kText16Id, key, ATTRIBUTE_REQUIRED)) {
                success = false;
                continue;
            }
            if (kind == g_kText16Text)
                text = ReadTextSetting(key);
            else
                icon = ReadIconSetting(key);
        } else if (kind == g_kText16BlockFastForward) {
            if (!ReadBoolAttribute(child, g_kText16Value, block, ATTRIBUTE_REQUIRED))
                success = false;
        } else if (kind == g_kText16Function) {
            ZrString16 value;
            if (!ReadAttribute(child, g_kText16Name, value, ATTRIBUTE_OPTIONAL))
                continue;
            if (value == u"OpenMarketInterface") {
                function = ZrToast::OPEN_MARKET_INTERFACE;
            } else if (value == u"OpenClubInfo") {
                function = ZrToast::OPEN_CLUB_INFO;
            } else if (value == u"MoveCameraTo") {
                ZrString8 object;
                if (ReadStringAttribute(child, ZrConstString16(u"Object"), object, ATTRIBUTE_OPTIONAL))
                    action = new ZrFocusObjectToastAction(m_pManager, object);
            }
        }
    }
    ZrToast definition(text, action.Get(), icon, 0.0f, block);
    definition.m_eFunction = function;
    m_pManager->InsertDefinition(name, definition);
    if (!success)
        return false;
    return ZrXmlDefinitionsLoader::ParseNode(node);
}

//-----------------------------------------------------------------------------
// Raise paths
//-----------------------------------------------------------------------------

u32 RaiseDefinedToast(ZrToastManager* manager, const ZrStringBase16& name)
{
    if (!manager)
        return 0;
    // A copy: raising may add definitions.
    const ZrToast definition = manager->GetDefinition(name);
    return manager->AddToast(definition.m_strText, definition.m_kAction.Get(), definition.m_uIcon,
                             ZrToast::ONSCREEN_TIME, definition.m_eFunction, definition.m_bBlockFastForward);
}

namespace
{
ZrString16 DisplayShortNameOf(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data && data->HasPlayer() ? data->GetPlayerData().GetDisplayShortName() : ZrString16();
}
} // namespace

u32 RaiseNamedToast(ZrToastManager* manager, const ZrStringBase16& name, ZrPlayerBaseEntity* first,
                    ZrPlayerBaseEntity* second)
{
    if (!manager)
        return 0;
    ZrRefPtr<ZrToastAction> action(first ? new ZrSelectObjectToastAction(manager, first) : nullptr);
    const ZrToast definition = manager->GetDefinition(name);
    ZrString16 text = definition.m_strText;
    if (first) {
        text = text.Arg(DisplayShortNameOf(first));
        if (second)
            text = text.Arg(DisplayShortNameOf(second));
    }
    return manager->AddToast(text, action.Get(), definition.m_uIcon, ZrToast::ONSCREEN_TIME, definition.m_eFunction,
                             definition.m_bBlockFastForward);
}

namespace
{
u32 RaiseWithAction(ZrToastManager* manager, const ZrStringBase16& name, ZrToastAction* action,
                    const ZrStringBase16& text)
{
    const ZrToast definition = manager->GetDefinition(name);
    return manager->AddToast(text, action, definition.m_uIcon, ZrToast::ONSCREEN_TIME, definition.m_eFunction,
                             definition.m_bBlockFastForward);
}
} // namespace

u32 RaiseTargetToast(ZrToastManager* manager, const ZrStringBase16& name, ZrObject* target)
{
    if (!manager)
        return 0;
    ZrRefPtr<ZrToastAction> action(target ? new ZrSelectObjectToastAction(manager, target) : nullptr);
    return RaiseWithAction(manager, name, action.Get(), manager->GetDefinition(name).m_strText);
}

u32 RaisePlayerNumberToast(ZrToastManager* manager, const ZrStringBase16& name, ZrPlayerBaseEntity* player,
                           i32 number)
{
    if (!manager)
        return 0;
    ZrRefPtr<ZrToastAction> action(player ? new ZrSelectObjectToastAction(manager, player) : nullptr);
    const ZrString16 text = manager->GetDefinition(name).m_strText.Arg(DisplayShortNameOf(player)).Arg(number);
    return RaiseWithAction(manager, name, action.Get(), text);
}

u32 RaisePlayerTextToast(ZrToastManager* manager, const ZrStringBase16& name, ZrPlayerBaseEntity* player,
                         const ZrStringBase16& text)
{
    if (!manager)
        return 0;
    ZrRefPtr<ZrToastAction> action(player ? new ZrSelectObjectInGuiToastAction(manager, player) : nullptr);
    const ZrString16 filled = manager->GetDefinition(name).m_strText.Arg(DisplayShortNameOf(player)).Arg(text);
    return RaiseWithAction(manager, name, action.Get(), filled);
}

u32 ShowToast(const ZrStringBase16& name, ZrObject* anchor)
{
    ZrLevel* level = dynamic_cast<ZrLevel*>(anchor);
    if (!level)
        if (auto* component = dynamic_cast<ZrComponent*>(anchor))
            level = dynamic_cast<ZrLevel*>(component->GetOwner());
    if (!level)
        return 0;
    auto* manager = static_cast<ZrToastManager*>(ZrComponentsTarget::FindInComponentArray(
        level->GetComponents(), ZrToastManager::GetStaticRtti()));
    return RaiseDefinedToast(manager, name);
}
