// ZrAchievementManager: the definitions, the checks and awards, and the watchers of the statistics providers.
#include "screens/frontend/ZrAchievementManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/progress/ZrChallengeManager.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "core/ZrXmlNode.h"
#include "io/ZrSocialInstance.h"
#include "io/ZrSocialManager.h"
#include "io/ZrSocialUser.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

ZR_SETTING_UCS2(g_kGameAchievementDefinitionsPath, "ZR_GAME_ACHIEVEMENT_DEFINITIONS_PATH",
                ZrSettings::CATEGORY_USER_OPTION, u"Scripts/Achievements");
ZR_SETTING_UCS2(g_kGameAchievementScriptFile, "ZR_GAME_ACHIEVEMENT_SCRIPT_FILE", ZrSettings::CATEGORY_USER_OPTION,
                u"AchievementFunctions.lua");
ZR_SETTING_UINT(g_uGameAchievementDefinitionNegateReturn, "ZR_GAME_ACHIEVEMENT_DEFINITION_NEGATE_RETURN",
                ZrSettings::CATEGORY_USER_OPTION, 33u);
ZR_SETTING_FLOAT(g_fGameAchievementCheckDelay, "ZR_GAME_ACHIEVEMENT_CHECK_DELAY", ZrSettings::CATEGORY_USER_OPTION,
                 60.0f);
ZR_SETTING_FLOAT(g_fGameAchievementCheckStatsDelay, "ZR_GAME_ACHIEVEMENT_CHECK_STATS_DELAY",
                 ZrSettings::CATEGORY_USER_OPTION, 5.0f);
// Read by the achievement scripts only.
ZR_SETTING_INT(g_iAchievementBusyPickAndDrops, "ZR_ACHIEVEMENT_BUSY_PICK_AND_DROPS", ZrSettings::CATEGORY_USER_OPTION,
               1000);
ZR_SETTING_INT(g_iAchievementBusyTrainingsCreated, "ZR_ACHIEVEMENT_BUSY_TRAININGS_CREATED",
               ZrSettings::CATEGORY_USER_OPTION, 100);
ZR_SETTING_INT(g_iAchievementBusyActivitiesChanged, "ZR_ACHIEVEMENT_BUSY_ACTIVITIES_CHANGED",
               ZrSettings::CATEGORY_USER_OPTION, 50);
ZR_SETTING_INT(g_iAchievementBusyMatchesPlayed, "ZR_ACHIEVEMENT_BUSY_MATCHES_PLAYED", ZrSettings::CATEGORY_USER_OPTION,
               100);
ZR_SETTING_INT(g_iAchievementAngryPlayerMinThreshold, "ZR_ACHIEVEMENT_ANGRY_PLAYER_MIN_THRESHOLD",
               ZrSettings::CATEGORY_USER_OPTION, 0);
ZR_SETTING_INT(g_iAchievementAngryPlayerMaxThreshold, "ZR_ACHIEVEMENT_ANGRY_PLAYER_MAX_THRESHOLD",
               ZrSettings::CATEGORY_USER_OPTION, 0);

namespace
{
using Manager = ZrAchievementManager;

// Bound of outside input: a definitions folder naming more is cut there.
constexpr u32 MAX_ACHIEVEMENTS = 1024;
constexpr u32 MAX_ID_LENGTH = 128;
ZrEventId* const CHECK_EVENTS[] = {&g_kEventEngineLevelLoaded, &g_kEventGameEndOfPlaygroundDay,
                                   &g_kEventGameEndOfMatchDay};

void BuildAchievementManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<Manager, &Manager::IsAwarded>(type, "IsAwarded");
    ZrRttiRegisterMethod<Manager, &Manager::GetAchievementCount>(type, "GetAchievementCount");
}

ZrStatisticsTracker* FindTracker(ZrLevel* level)
{
    return level ? static_cast<ZrStatisticsTracker*>(level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti()))
                 : nullptr;
}

class Loader : public ZrXmlDefinitionsLoader
{
public:
    explicit Loader(std::vector<Manager::Achievement>& out) : m_kOut(out) {}
    bool ParseNode(ZrXmlNode* node) override
    {
        if (!(node->GetName() == u"Achievement"))
            return ZrXmlDefinitionsLoader::ParseNode(node);
        ZrString8 id;
        if (!ReadStringAttribute(node, ZrConstString16(u"Id"), id, ATTRIBUTE_REQUIRED))
            return false;
        if (id.IsEmpty() || id.Length() > MAX_ID_LENGTH) {
            ZR_LOG_WARNING("Achievement Id of %u characters refused in %s.\n", id.Length(), DescribeNode(node).CStr());
            return false;
        }
        Manager::Achievement achievement;
        const ZrString8 none;
        if (!ZrReadChallengeCondition(*this, node, id, none, none, none,
                                      char(g_uGameAchievementDefinitionNegateReturn), achievement.m_kChallenge))
            return false;
        for (const Manager::Achievement& listed : m_kOut)
            if (listed.m_kChallenge.m_kId == achievement.m_kChallenge.m_kId)
                return true;
        if (m_kOut.size() < MAX_ACHIEVEMENTS)
            m_kOut.push_back(achievement);
        return true;
    }

private:
    std::vector<Manager::Achievement>& m_kOut;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAchievementManager, "ZrAchievementManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAchievementManager, 6, BuildAchievementManager)

ZrAchievementManager::ZrAchievementManager() : m_fCheckTimer(g_fGameAchievementCheckDelay)
{
}

ZrAchievementManager::~ZrAchievementManager()
{
    ReleaseWatchers();
}

bool ZrAchievementManager::LoadDefinitions(const ZrPath& path)
{
    Loader loader(m_kAchievements);
    const bool isFolder = !path.IsValid() || path.GetExtension().IsEmpty();
    const bool loaded = isFolder ? loader.LoadFolder(path, false) : loader.LoadFile(path);
    if (!loaded)
        ZR_LOG_ERROR("Failed to load Xml File (%s)\n", ZrNarrow(path.ToString16()).CStr());
    return loaded;
}

bool ZrAchievementManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    LoadDefinitions(ZrPath(g_kGameAchievementDefinitionsPath));
    if (m_kAchievements.empty())
        return true;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        for (ZrEventId* event : CHECK_EVENTS)
            events->Subscribe(event, ZrEventDelegate{this, &OnCheckNowMessage});
    ZrStatisticsTracker* tracker = FindTracker(GetLevel());
    if (tracker)
        tracker->m_kFlushedDelegates.Add(ZrDelegate(this, &OnFlushed));
    const ZrPath script(g_kGameAchievementScriptFile);
    for (Achievement& achievement : m_kAchievements) {
        // A challenge that cannot be checked binds as completed; for an achievement that is "not satisfied".
        achievement.m_kChallenge.m_bCompleted = false;
        achievement.m_kChallenge.Bind(tracker, script);
        achievement.m_bEvaluable = tracker && !achievement.m_kChallenge.m_bCompleted;
    }
    m_bSubscribed = true;
    SetUpWatchers();
    return true;
}

bool ZrAchievementManager::OnTargetDetach(bool bulk)
{
    if (m_bSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance()) {
            for (ZrEventId* event : CHECK_EVENTS)
                events->Unsubscribe(event, ZrEventDelegate{this, &OnCheckNowMessage});
            // The delegates name this object, which may go before the next dispatch.
            events->ApplyPendingSubscriptions();
        }
        if (ZrStatisticsTracker* tracker = FindTracker(GetLevel()))
            tracker->m_kFlushedDelegates.Remove(ZrDelegate(this, &OnFlushed));
        m_bSubscribed = false;
    }
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrAchievementManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    m_fCheckTimer -= context.GetUpdateTimeDelta();
    if (m_fCheckTimer >= 0.0f)
        return;
    Check();
}

//-----------------------------------------------------------------------------
// the watchers of the providers
//-----------------------------------------------------------------------------

void ZrAchievementManager::SetUpWatchers()
{
    ReleaseWatchers();
    ZrSocialManager* source = ZrSocialManager::Instance();
    m_bHasSource = source != nullptr;
    if (!source)
        return;
    // Made all at once: a reply during a request finds every watcher in place.
    for (u32 i = 0; i < source->GetInstanceCount(); ++i)
        if (ZrSocialInstance* provider = source->GetInstance(i))
            if (ZrSocialUser* user = provider->GetUser()) {
                Watcher watcher;
                watcher.m_kUser = user;
                m_kWatchers.push_back(watcher);
            }
    for (Watcher& watcher : m_kWatchers) {
        watcher.m_kUser->AddCompletionDelegate(this, &OnReply);
        if (watcher.m_kUser->RequestStats() == 0)
            BeginStoreRequest(watcher);
    }
}

void ZrAchievementManager::ReleaseWatchers()
{
    for (Watcher& watcher : m_kWatchers)
        watcher.m_kUser->RemoveCompletionDelegate(this, &OnReply);
    m_kWatchers.clear();
}

void ZrAchievementManager::BeginStoreRequest(Watcher& watcher)
{
    watcher.m_uState = WATCHER_WAITING;
    const i32 result = watcher.m_kUser->RequestStats();
    if (result == 0)
        watcher.m_uState = WATCHER_READY;
    else if (result == ZrSocialObject::NO_REQUEST)
        watcher.m_uState = WATCHER_NOT_READY;
}

void ZrAchievementManager::StoreStatistics(Watcher& watcher)
{
    if (watcher.m_uState != WATCHER_READY)
        return;
    watcher.m_uState = WATCHER_WAITING;
    const i32 result = watcher.m_kUser->StoreStats();
    if (result == 0)
        watcher.m_uState = WATCHER_READY;
    else if (result == ZrSocialObject::NO_REQUEST)
        watcher.m_uState = WATCHER_NOT_READY;
}

void ZrAchievementManager::OnReply(void* object, ZrSocialObject* issuer, ZrSocialObject::QueryReturnData* reply)
{
    auto* self = static_cast<Manager*>(object);
    for (Watcher& watcher : self->m_kWatchers) {
        if (watcher.m_kUser.Get() != issuer)
            continue;
        if (reply->m_uKind == ZrSocialObject::KIND_STATS_RECEIVED) {
            if (reply->m_bSucceeded)
                self->BeginStoreRequest(watcher);
            else
                watcher.m_uState = WATCHER_NOT_READY;
        } else if (reply->m_uKind == ZrSocialObject::KIND_STATS_STORED && watcher.m_uState == WATCHER_WAITING) {
            // Stored: ready for the next award; a failed store starts the watcher over.
            watcher.m_uState = reply->m_bSucceeded ? WATCHER_READY : WATCHER_NOT_READY;
        }
    }
}

//-----------------------------------------------------------------------------
// checks and awards
//-----------------------------------------------------------------------------

bool ZrAchievementManager::IsAwarded(const ZrString8& id) const
{
    // Without a provider nothing is held: otherwise every achievement would count as earned and leave.
    if (!m_bHasSource || m_kWatchers.empty())
        return false;
    for (const Watcher& watcher : m_kWatchers) {
        bool achieved = false;
        ZrDate unlocked;
        if (watcher.m_uState != WATCHER_READY || !watcher.m_kUser->GetAchievement(id.CStr(), &achieved, &unlocked) ||
            !achieved)
            return false;
    }
    return true;
}

void ZrAchievementManager::Check()
{
    bool awarded = false;
    for (size_t i = 0; i < m_kAchievements.size();) {
        Achievement& achievement = m_kAchievements[i];
        const ZrString8 id(achievement.m_kChallenge.m_strTopic);
        if (IsAwarded(id)) {
            m_kAchievements.erase(m_kAchievements.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (!achievement.m_bSatisfied)
            achievement.m_bSatisfied = achievement.m_bEvaluable && achievement.m_kChallenge.IsConditionMet();
        // Set on every ready provider until the store reports it held: one satisfied while no provider was ready
        // is not lost.
        if (achievement.m_bSatisfied) {
            for (Watcher& watcher : m_kWatchers)
                if (watcher.m_uState == WATCHER_READY && watcher.m_kUser->SetAchievement(id.CStr(), true)) {
                    achievement.m_bAwarded = true;
                    awarded = true;
                }
            achievement.m_kChallenge.m_bCompleted = true;
            achievement.m_kChallenge.m_bAwarded = achievement.m_bAwarded;
        }
        ++i;
    }
    if (awarded)
        for (Watcher& watcher : m_kWatchers)
            StoreStatistics(watcher);
    m_fCheckTimer = g_fGameAchievementCheckDelay;
}

void ZrAchievementManager::OnStatisticChanged()
{
    if (g_fGameAchievementCheckStatsDelay < m_fCheckTimer)
        m_fCheckTimer = g_fGameAchievementCheckStatsDelay;
}

void ZrAchievementManager::OnCheckNowMessage(void* object, const ZrEventMessage&)
{
    static_cast<Manager*>(object)->Check();
}

void ZrAchievementManager::OnFlushed(void* object, void*, void*)
{
    static_cast<Manager*>(object)->OnStatisticChanged();
}
