// ZrDesignerEventComplexPlayerConfigurator: configurations read from XML, players made by name and kept, the child
// configurators asked first.
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "io/ZrFileStream.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventGroup.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "media/audio/ZrDesignerEventProject.h"
#include "platform/sound/ZrSoundTypes.h"
#include "core/ZrXmlNode.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventComplexPlayerDescriptor, "ZrDesignerEventComplexPlayerDescriptor",
                             ZrDescriptor, RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventComplexPlayerDescriptor, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventComplexPlayerConfigurator, "ZrDesignerEventComplexPlayerConfigurator",
                             ZrObject, RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventComplexPlayerConfigurator, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventSimplePlayerDescriptor, "ZrDesignerEventSimplePlayerDescriptor",
                             ZrDescriptor, RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventSimplePlayerDescriptor, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventSimplePlayerConfigurator, "ZrDesignerEventSimplePlayerConfigurator",
                             ZrObject, RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventSimplePlayerConfigurator, 6,
                             nullptr)

namespace
{
constexpr ZrConstString16 NAME_SIMPLE_CONFIGURATOR{u"ZrDesignerEventSimplePlayerConfigurator"};
constexpr ZrConstString16 NAME_PROJECT{u"project"};
constexpr ZrConstString16 NAME_GROUP{u"group"};
constexpr ZrConstString16 NAME_EVENT{u"event"};
constexpr ZrConstString16 NAME_USER_NAME{u"userName"};
constexpr ZrConstString16 NAME_MODE{u"mode"};
constexpr ZrConstString16 NAME_PLAY_AUTO{u"play_auto"};
constexpr ZrConstString16 NAME_OFFSET{u"offset"};
constexpr ZrConstString16 NAME_NOT_MOVING{u"not_moving"};
constexpr ZrConstString16 NAME_VALUE{u"value"};

bool IsSimpleConfigurator(ZrXmlNode* node)
{
    ZrString16 className;
    return ZrSameText(node->GetName(), ZrSceneNames::NAME_OBJECT) &&
           node->GetAttribute(ZrSceneNames::NAME_CLASS, className) && ZrSameText(className, NAME_SIMPLE_CONFIGURATOR);
}

// An optional attribute: empty when absent.
bool ReadOptional(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out)
{
    out = ZrString8();
    return !node->HasAttribute(name) || stream.ReadStringAttribute(node, name, out);
}

bool LoadConfiguration(ZrGameStream& stream, ZrXmlNode* node, ZrDesignerEventPlayerConfig& config)
{
    if (!stream.ReadStringAttribute(node, NAME_PROJECT, config.m_strProject) ||
        !stream.ReadStringAttribute(node, NAME_GROUP, config.m_strGroup) ||
        !stream.ReadStringAttribute(node, NAME_EVENT, config.m_strEvent) ||
        !ReadOptional(stream, node, NAME_USER_NAME, config.m_strUserName) ||
        !ReadOptional(stream, node, NAME_MODE, config.m_strMode))
        return false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        bool flag = false;
        if (ZrSameText(child->GetName(), NAME_PLAY_AUTO) || ZrSameText(child->GetName(), NAME_NOT_MOVING)) {
            if (!stream.ReadBoolAttribute(child, NAME_VALUE, flag))
                return false;
            const u32 bit = ZrSameText(child->GetName(), NAME_PLAY_AUTO) ? ZrDesignerEventPlayerConfig::FLAG_PLAY_AUTO
                                                                         : ZrDesignerEventPlayerConfig::FLAG_NOT_MOVING;
            config.m_uFlags = flag ? (config.m_uFlags | bit) : (config.m_uFlags & ~bit);
        } else if (ZrSameText(child->GetName(), NAME_OFFSET)) {
            if (!stream.ReadVectorAttribute(child, NAME_VALUE, config.m_vOffset))
                return false;
        }
    }
    config.m_strName = config.m_strUserName.IsEmpty() ? config.m_strEvent : config.m_strUserName;
    return true;
}

bool IsZeroOffset(const ZrVec3& offset)
{
    return std::fabs(offset.m_fX) < FLT_EPSILON && std::fabs(offset.m_fY) < FLT_EPSILON &&
           std::fabs(offset.m_fZ) < FLT_EPSILON;
}

void SaveConfiguration(ZrXmlNode* node, const ZrDesignerEventPlayerConfig& config)
{
    ZrGameStream::WriteStringAttribute(node, NAME_PROJECT, config.m_strProject);
    ZrGameStream::WriteStringAttribute(node, NAME_GROUP, config.m_strGroup);
    ZrGameStream::WriteStringAttribute(node, NAME_EVENT, config.m_strEvent);
    if (!config.m_strUserName.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, NAME_USER_NAME, config.m_strUserName);
    if (!config.m_strMode.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, NAME_MODE, config.m_strMode);
    if (config.m_uFlags & ZrDesignerEventPlayerConfig::FLAG_PLAY_AUTO)
        ZrGameStream::WriteBoolAttribute(node->AddChild(NAME_PLAY_AUTO).Get(), NAME_VALUE, true);
    if (!IsZeroOffset(config.m_vOffset))
        ZrGameStream::WriteVectorAttribute(node->AddChild(NAME_OFFSET).Get(), NAME_VALUE, config.m_vOffset);
    if (config.m_uFlags & ZrDesignerEventPlayerConfig::FLAG_NOT_MOVING)
        ZrGameStream::WriteBoolAttribute(node->AddChild(NAME_NOT_MOVING).Get(), NAME_VALUE, true);
}

void AddOrReplace(std::vector<const ZrDesignerEventPlayerConfig*>& list, const ZrDesignerEventPlayerConfig& config)
{
    const ZrDesignerEventPlayerConfig* stored = ZrDesignerEventPlayerConfigRegistry::Insert(config);
    for (const ZrDesignerEventPlayerConfig*& existing : list) {
        if (ZrLabel8(existing->m_strName) == ZrLabel8(config.m_strName)) {
            existing = stored;
            return;
        }
    }
    list.push_back(stored);
}

u32 Bits(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

struct ConfigHash
{
    size_t operator()(const ZrDesignerEventPlayerConfig& config) const
    {
        return ZrDesignerEventPlayerConfigRegistry::Hash(config);
    }
};

// The offset takes part: two sounds that differ only in where they sit are two records.
struct ConfigEqual
{
    bool operator()(const ZrDesignerEventPlayerConfig& a, const ZrDesignerEventPlayerConfig& b) const
    {
        return a.m_strName == b.m_strName && a.m_strProject == b.m_strProject && a.m_strGroup == b.m_strGroup &&
               a.m_strEvent == b.m_strEvent && a.m_strMode == b.m_strMode && a.m_strUserName == b.m_strUserName &&
               Bits(a.m_vOffset.m_fX) == Bits(b.m_vOffset.m_fX) && Bits(a.m_vOffset.m_fY) == Bits(b.m_vOffset.m_fY) &&
               Bits(a.m_vOffset.m_fZ) == Bits(b.m_vOffset.m_fZ) && a.m_uFlags == b.m_uFlags;
    }
};

struct Registry
{
    std::mutex m_kLock;
    std::unordered_set<ZrDesignerEventPlayerConfig, ConfigHash, ConfigEqual> m_kRecords;
};

// Lives until the process ends: configurators made by static objects may still point into it at exit.
Registry& TheRegistry()
{
    static Registry* s_pRegistry = new Registry();
    return *s_pRegistry;
}
} // namespace

//-----------------------------------------------------------------------------
// Registry
//-----------------------------------------------------------------------------

const ZrDesignerEventPlayerConfig* ZrDesignerEventPlayerConfigRegistry::Insert(const ZrDesignerEventPlayerConfig& config)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.m_kLock);
    return &*registry.m_kRecords.insert(config).first;
}

void ZrDesignerEventPlayerConfigRegistry::Clear()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.m_kLock);
    registry.m_kRecords.clear();
}

u32 ZrDesignerEventPlayerConfigRegistry::GetCount()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.m_kLock);
    return static_cast<u32>(registry.m_kRecords.size());
}

u32 ZrDesignerEventPlayerConfigRegistry::Hash(const ZrDesignerEventPlayerConfig& config)
{
    return ZrLabel8(config.m_strName).Hash() ^ ZrLabel8(config.m_strProject).Hash() ^
           ZrLabel8(config.m_strGroup).Hash() ^ ZrLabel8(config.m_strEvent).Hash() ^ ZrLabel8(config.m_strMode).Hash() ^
           ZrLabel8(config.m_strUserName).Hash() ^ Bits(config.m_vOffset.m_fX) ^ Bits(config.m_vOffset.m_fY) ^
           Bits(config.m_vOffset.m_fZ) ^ config.m_uFlags;
}

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

bool ZrDesignerEventComplexPlayerDescriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (!IsSimpleConfigurator(child))
            continue;
        ZrDesignerEventPlayerConfig config;
        if (!LoadConfiguration(stream, child, config))
            return false;
        AddConfiguration(config);
    }
    return true;
}

bool ZrDesignerEventComplexPlayerDescriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    for (const ZrDesignerEventPlayerConfig* config : m_kConfigurations) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_OBJECT);
        child->SetAttribute(ZrSceneNames::NAME_CLASS, NAME_SIMPLE_CONFIGURATOR);
        SaveConfiguration(child.Get(), *config);
    }
    return true;
}

void ZrDesignerEventComplexPlayerDescriptor::AddConfiguration(const ZrDesignerEventPlayerConfig& config)
{
    AddOrReplace(m_kConfigurations, config);
}

bool ZrDesignerEventSimplePlayerDescriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return node && LoadConfiguration(stream, node, m_kConfig);
}

bool ZrDesignerEventSimplePlayerDescriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    SaveConfiguration(node, m_kConfig);
    return true;
}

namespace
{
// The project, group and event of a configuration; null after one warning naming what is missing.
ZrDesignerEvent* ResolveEvent(const ZrDesignerEventPlayerConfig& config)
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    ZrDesignerEventProject* project = audio ? audio->GetProject(config.m_strProject) : nullptr;
    if (!project) {
        ZR_LOG_WARNING("Cannot prepare an event project : %s\n", config.m_strProject.CStr());
        return nullptr;
    }
    ZrDesignerEventGroup* group = project->GetGroup(config.m_strGroup);
    if (!group) {
        ZR_LOG_WARNING("Cannot prepare an event group : %s\n", config.m_strGroup.CStr());
        return nullptr;
    }
    ZrDesignerEvent* event = group->GetEvent(config.m_strEvent);
    if (!event)
        ZR_LOG_WARNING("Cannot prepare an event : %s\n", config.m_strEvent.CStr());
    return event;
}
} // namespace

bool ZrDesignerEventSimplePlayerConfigurator::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (descriptor &&
        ZrRttiClass::IsKindOf(descriptor->GetRtti(), ZrDesignerEventSimplePlayerDescriptor::GetStaticRtti()))
        m_kDescriptor.m_kConfig = static_cast<ZrDesignerEventSimplePlayerDescriptor*>(descriptor)->m_kConfig;
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (!audio || !audio->IsInitialized())
        return true;
    m_pEvent = ResolveEvent(m_kDescriptor.m_kConfig);
    if (m_pEvent)
        return true;
    if (context) {
        ZrString8 text("Cannot prepare an event : ");
        text.Append(m_kDescriptor.m_kConfig.m_strEvent);
        context->ReportError(text);
    }
    return false;
}

void ZrDesignerEventSimplePlayerConfigurator::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new ZrDesignerEventSimplePlayerDescriptor();
}

//-----------------------------------------------------------------------------
// Configurator
//-----------------------------------------------------------------------------

ZrDesignerEventComplexPlayerConfigurator::ZrDesignerEventComplexPlayerConfigurator() = default;

ZrDesignerEventComplexPlayerConfigurator::~ZrDesignerEventComplexPlayerConfigurator()
{
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& player : m_kPlayers)
        player->SetConfigurator(nullptr);
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& player : m_kOutOfRange)
        player->SetConfigurator(nullptr);
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& player : m_kFinished)
        player->SetConfigurator(nullptr);
}

ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(
    const ZrPath& path)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    if (!stream.Load(path, true)) {
        ZR_LOG_ERROR("%s\n", stream.GetLastErrorMessage().CStr());
        return ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator>();
    }
    ZrScene* scene = stream.GetScene();
    // The scene lists the document's top objects last first.
    ZrObject* top = scene && !scene->GetModuleElements().empty() ? scene->GetModuleElements().back().Get() : nullptr;
    if (!top || !ZrRttiClass::IsKindOf(top->GetRtti(), GetStaticRtti())) {
        ZR_LOG_ERROR("Cannot find a ZrDesignerEventComplexPlayerConfigurator in %s\n",
                     ZrToUtf8(path.ToString16()).CStr());
        return ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator>();
    }
    return ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator>(static_cast<ZrDesignerEventComplexPlayerConfigurator*>(top));
}

bool ZrDesignerEventComplexPlayerConfigurator::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (descriptor &&
        ZrRttiClass::IsKindOf(descriptor->GetRtti(), ZrDesignerEventComplexPlayerDescriptor::GetStaticRtti()))
        m_kConfigurations = static_cast<ZrDesignerEventComplexPlayerDescriptor*>(descriptor)->GetConfigurations();
    m_bFirstUpdatePending = true;
    return ZrObject::StreamInit(descriptor, context);
}

void ZrDesignerEventComplexPlayerConfigurator::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new ZrDesignerEventComplexPlayerDescriptor();
}

void ZrDesignerEventComplexPlayerConfigurator::Update()
{
    if (m_bFirstUpdatePending) {
        m_bFirstUpdatePending = false;
        for (const ZrDesignerEventPlayerConfig* config : m_kConfigurations)
            if (config->m_uFlags & ZrDesignerEventPlayerConfig::FLAG_PLAY_AUTO)
                GetPlayer(config->m_strName);
    } else {
        std::vector<ZrLabel8> requests;
        requests.swap(m_kReRequests);
        for (ZrLabel8 label : requests)
            GetPlayerByLabel(label);
        std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> outOfRange = m_kOutOfRange;
        for (ZrRefPtr<ZrDesignerEventSimplePlayer>& player : outOfRange) {
            if (player->WasStartedByRange())
                m_kReRequests.push_back(player->GetNameLabel());
            player->Stop();
        }
        while (!m_kFinished.empty()) {
            ZrRefPtr<ZrDesignerEventSimplePlayer> player = m_kFinished.front();
            m_kFinished.erase(m_kFinished.begin());
            for (auto it = m_kOutOfRange.begin(); it != m_kOutOfRange.end(); ++it)
                if (*it == player) {
                    m_kOutOfRange.erase(it);
                    break;
                }
            for (auto it = m_kPlayers.begin(); it != m_kPlayers.end(); ++it)
                if (it->Get() == player.Get()) {
                    player->SetConfigurator(nullptr);
                    m_kPlayers.erase(it);
                    break;
                }
        }
    }
    for (Child& child : m_kChildren)
        child.m_kConfigurator->Update();
}

void ZrDesignerEventComplexPlayerConfigurator::AddConfiguration(const ZrDesignerEventPlayerConfig& config)
{
    AddOrReplace(m_kConfigurations, config);
}

const ZrDesignerEventPlayerConfig* ZrDesignerEventComplexPlayerConfigurator::FindConfiguration(ZrLabel8 name) const
{
    for (const ZrDesignerEventPlayerConfig* config : m_kConfigurations)
        if (ZrLabel8(config->m_strName) == name)
            return config;
    return nullptr;
}

ZrDesignerEventSimplePlayer* ZrDesignerEventComplexPlayerConfigurator::FindKept(ZrLabel8 name) const
{
    for (const ZrRefPtr<ZrDesignerEventSimplePlayer>& player : m_kPlayers)
        if (player->GetNameLabel() == name)
            return player.Get();
    return nullptr;
}

ZrRefPtr<ZrDesignerEventSimplePlayer> ZrDesignerEventComplexPlayerConfigurator::MakePlayer(
    const ZrDesignerEventPlayerConfig& config)
{
    ZrDesignerEvent* event = ResolveEvent(config);
    if (!event)
        return ZrRefPtr<ZrDesignerEventSimplePlayer>();
    ZrRefPtr<ZrDesignerEventSimplePlayer> player(new ZrDesignerEventSimplePlayer(
        config.m_strUserName.IsEmpty() ? config.m_strEvent : config.m_strUserName));
    for (const bool* flag : m_kBlockingFlags)
        player->AddBlockingFlag(flag);
    if (m_fHearingDistance > 0.0f)
        player->SetHearingDistance(m_fHearingDistance);
    if (m_pPositionSource)
        player->SetPositionSource(m_pPositionSource);
    player->SetEvent(event);
    player->SetConfigurator(this);
    const ZrLabel8 label = player->GetNameLabel();
    for (const Attached& attached : m_kAttached)
        if (attached.m_kPlayer == label)
            player->AddAttachedParameter(*attached.m_kConfig);
    event->SetMode(config.m_strMode == ZrConstString8("2d") ? ZrSound::MODE_2D : ZrSound::MODE_3D);
    m_kPlayers.push_back(player);
    return player;
}

ZrDesignerEventSimplePlayer* ZrDesignerEventComplexPlayerConfigurator::GetPlayer(const ZrStringBase8& name)
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (!audio || !audio->IsInitialized())
        return nullptr;
    const ZrLabel8 label(name);
    if (ZrDesignerEventSimplePlayer* kept = FindKept(label))
        return kept;
    for (Child& child : m_kChildren)
        if (ZrDesignerEventSimplePlayer* found = child.m_kConfigurator->GetPlayer(name))
            return found;
    const ZrDesignerEventPlayerConfig* config = FindConfiguration(label);
    if (!config)
        return nullptr;
    ZrRefPtr<ZrDesignerEventSimplePlayer> player = MakePlayer(*config);
    if (!player)
        return nullptr;
    if (config->m_uFlags & ZrDesignerEventPlayerConfig::FLAG_PLAY_AUTO)
        player->SetPlayAuto(true);
    if (m_pOwner) {
        player->SetNotMoving((config->m_uFlags & ZrDesignerEventPlayerConfig::FLAG_NOT_MOVING) != 0);
        player->SetOffset(config->m_vOffset);
        player->Follow(m_pOwner);
    }
    return player.Get();
}

ZrDesignerEventSimplePlayer* ZrDesignerEventComplexPlayerConfigurator::GetPlayerByLabel(ZrLabel8 name)
{
    if (const ZrDesignerEventPlayerConfig* config = FindConfiguration(name))
        return GetPlayer(config->m_strName);
    for (Child& child : m_kChildren)
        if (ZrDesignerEventSimplePlayer* found = child.m_kConfigurator->GetPlayerByLabel(name))
            return found;
    return nullptr;
}

void ZrDesignerEventComplexPlayerConfigurator::StopAll()
{
    std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> players;
    players.swap(m_kPlayers);
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& player : players) {
        player->SetConfigurator(nullptr);
        player->Stop();
    }
    for (Child& child : m_kChildren)
        child.m_kConfigurator->StopAll();
}

ZrDesignerEventComplexPlayerConfigurator* ZrDesignerEventComplexPlayerConfigurator::AddChild(
    const ZrStringBase8& name, ZrDesignerEventComplexPlayerConfigurator* child)
{
    const ZrLabel8 label(name);
    for (Child& existing : m_kChildren) {
        if (existing.m_kName == label) {
            ZR_LOG_WARNING("ZrDesignerEventComplexPlayerConfigurator %s already exists.\n", ZrString8(name).CStr());
            return existing.m_kConfigurator.Get();
        }
    }
    if (!child)
        return nullptr;
    if (m_pOwner)
        child->SetOwner(m_pOwner);
    m_kChildren.push_back(Child{label, ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator>(child)});
    return child;
}

ZrDesignerEventComplexPlayerConfigurator* ZrDesignerEventComplexPlayerConfigurator::GetChild(
    const ZrStringBase8& name) const
{
    const ZrLabel8 label(name);
    for (const Child& child : m_kChildren)
        if (child.m_kName == label)
            return child.m_kConfigurator.Get();
    ZR_LOG_WARNING("ZrDesignerEventComplexPlayerConfigurator %s does not exists.\n", ZrString8(name).CStr());
    return nullptr;
}

void ZrDesignerEventComplexPlayerConfigurator::SetOwner(ZrSceneObject* owner)
{
    m_pOwner = owner;
    for (Child& child : m_kChildren)
        child.m_kConfigurator->SetOwner(owner);
}

void ZrDesignerEventComplexPlayerConfigurator::DetachOwner(ZrSceneObject* owner)
{
    if (m_pOwner == owner)
        m_pOwner = nullptr;
    std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> players = m_kPlayers;
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& player : players)
        if (player->GetOwner() == owner) {
            player->SetConfigurator(nullptr);
            player->Stop();
        }
    for (Child& child : m_kChildren)
        child.m_kConfigurator->DetachOwner(owner);
}

void ZrDesignerEventComplexPlayerConfigurator::FadeOutPlayers(ZrAudioDirector* director, ZrLabel8 player,
                                                              u32 milliseconds)
{
    // A copy: the director's fade may stop and forget players.
    std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> players = m_kPlayers;
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& kept : players)
        director->FadeOutSound(player, kept.Get(), milliseconds);
}

// Stored here and, replacing any entry of the name, in every descendant.
void ZrDesignerEventComplexPlayerConfigurator::StoreAttached(ZrLabel8 player, ZrAttachedParameterConfig* config, bool)
{
    bool replaced = false;
    for (Attached& attached : m_kAttached)
        if (attached.m_kPlayer == player) {
            attached.m_kConfig = config;
            replaced = true;
        }
    if (!replaced)
        m_kAttached.push_back(Attached{player, ZrRefPtr<ZrAttachedParameterConfig>(config)});
    for (Child& child : m_kChildren)
        child.m_kConfigurator->StoreAttached(player, config, false);
}

ZrAttachedParameterConfig* ZrDesignerEventComplexPlayerConfigurator::SetAttachedParameter(
    const ZrStringBase8& parameter, const ZrStringBase8& player, ValueFunction function, u32 argument,
    bool continuous, u32 valueMode)
{
    const ZrLabel8 label(player);
    for (Attached& attached : m_kAttached) {
        if (attached.m_kPlayer == label) {
            ZrAttachedParameterConfig& config = *attached.m_kConfig;
            config.m_pSeekSpeedSource = nullptr;
            config.m_pValueSource = nullptr;
            config.m_pVelocitySource = nullptr;
            config.m_pValueFunction = function;
            config.m_auArguments[0] = argument;
            config.m_auArguments[1] = 0;
            config.m_auArguments[2] = 0;
            config.m_uValueMode = valueMode;
            config.m_bContinuous = continuous;
            return &config;
        }
    }
    ZrRefPtr<ZrAttachedParameterConfig> config(new ZrAttachedParameterConfig());
    config->m_strName = ZrString8(parameter);
    config->m_pValueFunction = function;
    config->m_auArguments[0] = argument;
    config->m_uValueMode = valueMode;
    config->m_bContinuous = continuous;
    StoreAttached(label, config.Get(), true);
    return config.Get();
}

void ZrDesignerEventComplexPlayerConfigurator::LoadAttachedParameters(u32 argument, const ZrPath& path,
                                                                      const ZrStringBase8& parameter,
                                                                      ValueFunction function)
{
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!stream->IsSuccess()) {
        ZR_LOG_ERROR("Cannot read the attached parameters %s: %s\n", ZrToUtf8(path).CStr(),
                     ZrToUtf8(ZrString16(stream->GetErrorMessage())).CStr());
        return;
    }
    const u64 size = stream->GetSize();
    if (size > (1u << 20)) {
        ZR_LOG_ERROR("Cannot read the attached parameters %s: the file is too large\n", ZrToUtf8(path).CStr());
        return;
    }
    std::string text(static_cast<size_t>(size), '\0');
    text.resize(static_cast<size_t>(stream->Read(text.data(), size)));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            SetAttachedParameter(parameter, ZrString8(text.data() + start, static_cast<u32>(end - start)), function,
                                 argument, false, ZrAttachedParameterConfig::VALUE_MODE_PLAIN);
        start = end + 1;
    }
}

bool ZrDesignerEventComplexPlayerConfigurator::HasAttachedParameter(const ZrStringBase8& player) const
{
    const ZrLabel8 label(player);
    for (const Attached& attached : m_kAttached)
        if (attached.m_kPlayer == label)
            return true;
    return false;
}

void ZrDesignerEventComplexPlayerConfigurator::AddOutOfRange(ZrDesignerEventSimplePlayer* player)
{
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& kept : m_kOutOfRange)
        if (kept.Get() == player)
            return;
    m_kOutOfRange.push_back(ZrRefPtr<ZrDesignerEventSimplePlayer>(player));
}

void ZrDesignerEventComplexPlayerConfigurator::RemoveOutOfRange(ZrDesignerEventSimplePlayer* player)
{
    for (auto it = m_kOutOfRange.begin(); it != m_kOutOfRange.end(); ++it)
        if (it->Get() == player) {
            m_kOutOfRange.erase(it);
            return;
        }
}

void ZrDesignerEventComplexPlayerConfigurator::AddFinished(ZrDesignerEventSimplePlayer* player)
{
    for (ZrRefPtr<ZrDesignerEventSimplePlayer>& kept : m_kFinished)
        if (kept.Get() == player)
            return;
    m_kFinished.push_back(ZrRefPtr<ZrDesignerEventSimplePlayer>(player));
}
