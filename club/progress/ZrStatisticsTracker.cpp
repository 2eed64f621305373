// ZrStatisticsTracker: edits, links, callbacks, flushes and season resets; the stream form of its containers.
#include "club/progress/ZrStatisticsTracker.h"

#include "ai/ZrGameplayScriptCall.h"
#include "app/ZrGameClassIndex.h"
#include "club/progress/ZrCareerContext.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiProcess.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

ZR_SETTING_UCS2(g_kGameStatisticsTrackerCallbacksFile, "ZR_GAME_STATISTICS_TRACKER_CALLBACKS_FILE",
                ZrSettings::CATEGORY_TUNABLE, u"StatisticsTracker/CallbackFunctions.lua");

const char* const ZrStatisticsTracker::SEASON_KEYS[14] = {
    "ZR_STAT_SEASON_TITLES",         "ZR_STAT_SEASON_ENGLISH_TITLES",        "ZR_STAT_SEASON_FRENCH_TITLES",
    "ZR_STAT_SEASON_GERMAN_TITLES",  "ZR_STAT_SEASON_ITALIAN_TITLES",        "ZR_STAT_SEASON_SPANISH_TITLES",
    "ZR_STAT_SEASON_RUSSIA_TITLES",  "ZR_STAT_SEASON_POLAND_TITLES",         "ZR_STAT_SEASON_UKRAINE_TITLES",
    "ZR_STAT_SEASON_USA_TITLES",     "ZR_STAT_SEASON_MATCHES_PLAYED",        "ZR_STAT_SEASON_MATCHES_WITH_COMMANDS",
    "ZR_STAT_SEASON_VICTORIES",      "ZR_STAT_SEASON_LEAGUE_DEFEATS",
};

namespace
{
constexpr u16 TRACKER_FLAGS = 6;

std::string StatKey(const ZrStringBase8& key)
{
    return std::string(key.CStr(), key.Length());
}

// An absent key gets an empty list entry, as the script methods have it.
void RemoveFirst(ZrStatisticsTracker::KeyList& list, const ZrString8& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        list.erase(found);
}

// A Lua global function name: a letter or '_', then letters, digits or '_'. "os.exit" is not one.
bool IsIdentifier(const ZrStringBase8& name)
{
    if (name.IsEmpty())
        return false;
    for (u32 i = 0; i < name.Length(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// stream forms: a u32 count, then the entries in order
//-----------------------------------------------------------------------------
void WriteString(ZrRttiSerializationProcess* writer, const ZrString8& text)
{
    writer->WriteObject(ZrRttiType<ZrString8>::Get(), &text, 1);
}

bool ReadString(ZrRttiDeserializationProcess* reader, ZrString8& text)
{
    reader->ReadObject(ZrRttiType<ZrString8>::Get(), &text, 1);
    return !reader->HasFailed();
}

bool ReadCount(ZrRttiDeserializationProcess* reader, u32& count)
{
    reader->ReadObject(ZrRttiType<u32>::Get(), &count, 1);
    return !reader->HasFailed();
}

// Each container: a u32 count, then its entries in order, each written and read by the given step.
template <class C, class WriteEntry>
void WriteContainers(const void* data, u32 count, ZrRttiProcess* process, WriteEntry writeEntry)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const C* containers = static_cast<const C*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = static_cast<u32>(containers[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const auto& entry : containers[i])
            writeEntry(writer, entry);
    }
}

// Reading clears each container first; it stops at the first entry the stream cannot give.
template <class C, class ReadEntry>
void ReadContainers(void* data, u32 count, ZrRttiProcess* process, ReadEntry readEntry)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    C* containers = static_cast<C*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        containers[i].clear();
        u32 size = 0;
        if (!ReadCount(reader, size))
            return;
        for (u32 n = 0; n < size; ++n)
            if (!readEntry(reader, containers[i]))
                return;
    }
}

void WriteKeyLists(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    WriteContainers<ZrStatisticsTracker::KeyList>(
        data, count, process, [](ZrRttiSerializationProcess* w, const ZrString8& key) { WriteString(w, key); });
}

void ReadKeyLists(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    ReadContainers<ZrStatisticsTracker::KeyList>(
        data, count, process, [](ZrRttiDeserializationProcess* r, ZrStatisticsTracker::KeyList& list) {
            ZrString8 key;
            if (!ReadString(r, key))
                return false;
            list.push_back(key);
            return true;
        });
}

void WriteStatisticsMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    WriteContainers<ZrStatisticsTracker::StatisticsMap>(
        data, count, process, [](ZrRttiSerializationProcess* w, const std::pair<const std::string, f32>& entry) {
            WriteString(w, ZrString8(entry.first.c_str()));
            w->WriteObject(ZrRttiType<f32>::Get(), &entry.second, 1);
        });
}

void ReadStatisticsMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    ReadContainers<ZrStatisticsTracker::StatisticsMap>(
        data, count, process, [](ZrRttiDeserializationProcess* r, ZrStatisticsTracker::StatisticsMap& map) {
            ZrString8 key;
            f32 value = 0.0f;
            if (!ReadString(r, key))
                return false;
            r->ReadObject(ZrRttiType<f32>::Get(), &value, 1);
            if (r->HasFailed())
                return false;
            map[StatKey(key)] = value;
            return true;
        });
}

void WriteLinksMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    WriteContainers<ZrStatisticsTracker::StatisticsLinksMap>(
        data, count, process,
        [process](ZrRttiSerializationProcess* w, const std::pair<const std::string, ZrStatisticsTracker::KeyList>& e) {
            WriteString(w, ZrString8(e.first.c_str()));
            WriteKeyLists(nullptr, const_cast<ZrStatisticsTracker::KeyList*>(&e.second), 1, process);
        });
}

void ReadLinksMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    ReadContainers<ZrStatisticsTracker::StatisticsLinksMap>(
        data, count, process, [process](ZrRttiDeserializationProcess* r, ZrStatisticsTracker::StatisticsLinksMap& map) {
            ZrString8 key;
            if (!ReadString(r, key))
                return false;
            ReadKeyLists(nullptr, &map[StatKey(key)], 1, process);
            return !r->HasFailed();
        });
}

void BuildKeyList(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteKeyLists;
    type->m_pReadWalker = ReadKeyLists;
}

void BuildStatisticsMap(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteStatisticsMaps;
    type->m_pReadWalker = ReadStatisticsMaps;
}

void BuildLinksMap(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteLinksMaps;
    type->m_pReadWalker = ReadLinksMaps;
}

void BuildStatisticsTracker(ZrRttiGenericClass* type)
{
    using T = ZrStatisticsTracker;
    ZrRttiRegisterMethod<T, &T::EditStat>(type, "EditStat");
    ZrRttiRegisterMethod<T, &T::LinkStat>(type, "LinkStat");
    ZrRttiRegisterMethod<T, &T::UnlinkStat>(type, "UnlinkStat");
    ZrRttiRegisterMethod<T, &T::TrackStat>(type, "TrackStat");
    ZrRttiRegisterMethod<T, &T::UntrackStat>(type, "UntrackStat");
    ZrRttiRegisterMethod<T, &T::ResetStat>(type, "ResetStat");
    ZrRttiRegisterMethod<T, &T::GetStat>(type, "GetStat");
    ZrRttiRegisterField(type, "m_kStatistics", &T::m_kStatistics);
    ZrRttiRegisterField(type, "m_kLinks", &T::m_kLinks);
    ZrRttiRegisterField(type, "m_kCallbacks", &T::m_kCallbacks);
}
} // namespace

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrStatisticsTracker::KeyList, "ZrStatisticsTracker::KeyList", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrStatisticsTracker_KeyList, 0, BuildKeyList)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrStatisticsTracker::StatisticsMap, "ZrStatisticsTracker::StatisticsMap",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrStatisticsTracker_StatisticsMap, 0,
                                  BuildStatisticsMap)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrStatisticsTracker::StatisticsLinksMap, "ZrStatisticsTracker::StatisticsLinksMap",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrStatisticsTracker_StatisticsLinksMap, 0,
                                  BuildLinksMap)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrStatisticsTracker, "ZrStatisticsTracker", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrStatisticsTracker, TRACKER_FLAGS, BuildStatisticsTracker)

ZrStatisticsTracker::~ZrStatisticsTracker()
{
    if (ZrCareerContext::Get().GetStatisticsTracker() == this)
        ZrCareerContext::Get().SetStatisticsTracker(nullptr);
}

void ZrStatisticsTracker::EditStat(const ZrString8& key, f32 delta)
{
    std::vector<const std::string*> chain;
    Edit(StatKey(key), delta, chain);
}

void ZrStatisticsTracker::Edit(const std::string& key, f32 delta, std::vector<const std::string*>& chain)
{
    for (const std::string* above : chain)
        if (*above == key)
            return;
    chain.push_back(&key);
    // A copy: a callback may change the links.
    const auto links = m_kLinks.find(key);
    if (links != m_kLinks.end()) {
        const KeyList targets = links->second;
        for (const ZrString8& target : targets) {
            const std::string targetKey = StatKey(target);
            Edit(targetKey, delta, chain);
        }
    }
    const auto callbacks = m_kCallbacks.find(key);
    if (m_kCallbackScript && callbacks != m_kCallbacks.end()) {
        const KeyList functions = callbacks->second;
        const ZrString8 text(key.c_str());
        for (const ZrString8& function : functions) {
            ZrRttiArg args[3];
            args[0].Set<ZrStatisticsTracker*>(ZrRttiType<ZrStatisticsTracker*>::Get(), this);
            args[1].Set<i32>(ZrRttiType<i32>::Get(), GetStat(text));
            args[2].Set<f32>(ZrRttiType<f32>::Get(), delta);
            ZrRttiArg result;
            CallGameplayScriptFunction(m_kCallbackScript, function.CStr(), args, 3, ZrRttiType<bool>::Get(), &result);
        }
    }
    m_kStatistics[key] += delta;
    MarkChanged(key);
    chain.pop_back();
}

void ZrStatisticsTracker::MarkChanged(const std::string& key)
{
    if (m_kChangedSet.insert(key).second)
        m_kChangedKeys.push_back(key);
}

void ZrStatisticsTracker::LinkStat(const ZrString8& target, const ZrString8& source)
{
    m_kLinks[StatKey(source)].push_back(target);
}

void ZrStatisticsTracker::UnlinkStat(const ZrString8& target, const ZrString8& source)
{
    RemoveFirst(m_kLinks[StatKey(source)], target);
}

void ZrStatisticsTracker::TrackStat(const ZrString8& key, const ZrString8& function)
{
    m_kCallbacks[StatKey(key)].push_back(function);
}

void ZrStatisticsTracker::UntrackStat(const ZrString8& key, const ZrString8& function)
{
    RemoveFirst(m_kCallbacks[StatKey(key)], function);
}

void ZrStatisticsTracker::ResetStat(const ZrString8& key)
{
    const std::string text = StatKey(key);
    const auto found = m_kStatistics.find(text);
    if (found != m_kStatistics.end())
        found->second = 0.0f;
    MarkChanged(text);
}

i32 ZrStatisticsTracker::GetStat(const ZrString8& key) const
{
    const auto found = m_kStatistics.find(StatKey(key));
    if (found == m_kStatistics.end() || std::isnan(found->second))
        return 0;
    // Beyond the 32-bit range a plain conversion is undefined.
    const f32 value = std::trunc(found->second);
    if (value >= 2147483648.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<i32>(value);
}

void ZrStatisticsTracker::FlushChangedStatistics()
{
    // Listeners may edit statistics; what they change waits for the next flush.
    std::vector<std::string> changed;
    changed.swap(m_kChangedKeys);
    m_kChangedSet.clear();
    for (const std::string& key : changed) {
        const ZrString8 text(key.c_str());
        i32 value = GetStat(text);
        m_kFlushedDelegates.Invoke2Pointers(const_cast<ZrString8*>(&text), &value);
    }
}

void ZrStatisticsTracker::ResetSeasonStatistics()
{
    for (const char* key : SEASON_KEYS)
        ResetStat(ZrString8(key));
}

void ZrStatisticsTracker::Update(ZrUpdateContext& context)
{
    const f32 t = context.GetUpdateTime();
    if (m_fNextFlushTime < t) {
        FlushChangedStatistics();
        m_fNextFlushTime = t + FLUSH_PERIOD;
    }
}

bool ZrStatisticsTracker::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    SetCallbackScript(LoadGameplayScript(ZrPath(ZrString16(g_kGameStatisticsTrackerCallbacksFile))));
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGameEndOfPlaygroundDay, ZrEventDelegate{this, &OnEndOfDay});
        events->Subscribe(&g_kEventGameEndOfMatchDay, ZrEventDelegate{this, &OnEndOfDay});
        events->Subscribe(&g_kEventGameStartOfNewSeason, ZrEventDelegate{this, &OnNewSeason});
        m_bSubscribed = true;
    }
    ZrCareerContext::Get().SetStatisticsTracker(this);
    return true;
}

bool ZrStatisticsTracker::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        events->Unsubscribe(&g_kEventGameEndOfPlaygroundDay, ZrEventDelegate{this, &OnEndOfDay});
        events->Unsubscribe(&g_kEventGameEndOfMatchDay, ZrEventDelegate{this, &OnEndOfDay});
        events->Unsubscribe(&g_kEventGameStartOfNewSeason, ZrEventDelegate{this, &OnNewSeason});
        // The delegates name this object: the requests must be applied before it can go.
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    // The callbacks handed this tracker to the script's state: collect what the state no longer uses and let the
    // script go, or the tracker and its script would keep each other alive after the level.
    if (m_kCallbackScript) {
        m_kCallbackScript->CollectGarbage();
        m_kCallbackScript = nullptr;
    }
    if (ZrCareerContext::Get().GetStatisticsTracker() == this)
        ZrCareerContext::Get().SetStatisticsTracker(nullptr);
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrStatisticsTracker::OnPostLoad()
{
    DropUnsafeCallbacks(m_kCallbackScript.Get() != nullptr);
}

void ZrStatisticsTracker::SetCallbackScript(ZrRefPtr<ZrScriptObject> script)
{
    m_kCallbackScript = script;
    DropUnsafeCallbacks(m_kCallbackScript.Get() != nullptr);
}

void ZrStatisticsTracker::DropUnsafeCallbacks(bool checkScript)
{
    // Names come from saves: only functions that the callback script itself defines may be called.
    for (auto& entry : m_kCallbacks) {
        KeyList& list = entry.second;
        for (auto it = list.begin(); it != list.end();) {
            const bool safe = IsIdentifier(*it) && (!checkScript || m_kCallbackScript->HasScriptFunction(it->CStr()));
            if (safe) {
                ++it;
                continue;
            }
            ZR_LOG_WARNING("ZrStatisticsTracker: callback '%s' of %s dropped: not a function of the callback script\n",
                           it->CStr(), entry.first.c_str());
            it = list.erase(it);
        }
    }
}

void ZrStatisticsTracker::OnEndOfDay(void* object, const ZrEventMessage&)
{
    static_cast<ZrStatisticsTracker*>(object)->FlushChangedStatistics();
}

void ZrStatisticsTracker::OnNewSeason(void* object, const ZrEventMessage&)
{
    static_cast<ZrStatisticsTracker*>(object)->ResetSeasonStatistics();
}
