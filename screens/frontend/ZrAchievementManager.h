// ZrAchievementManager: awards the store's achievements. A level component of the club levels: it reads the
// achievement definitions, each a statistic comparison or a script function over the level's statistics tracker,
// and checks those not yet awarded once a period, soon after a statistic changed, when a level loaded and at the end
// of every day; a satisfied one is set on every ready statistics provider of the online services, whose statistics
// are then stored.
#pragma once

#include "club/progress/ZrChallenge.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "io/ZrSocialObject.h"

#include <vector>

class ZrEventMessage;
class ZrSocialUser;

class ZrAchievementManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    struct Achievement
    {
        ZrChallenge m_kChallenge;
        // False when the condition could not be bound (no tracker, no script): it is never satisfied then.
        bool m_bEvaluable = false;
        bool m_bSatisfied = false;
        // Set on a provider at least once.
        bool m_bAwarded = false;
    };

    enum EWatcherState : u32
    {
        WATCHER_NOT_READY = 0,
        WATCHER_WAITING = 1,
        WATCHER_READY = 2,
    };
    struct Watcher
    {
        u32 m_uState = WATCHER_NOT_READY;
        ZrRefPtr<ZrSocialUser> m_kUser;
    };

    ZrAchievementManager();
    ~ZrAchievementManager() override;
    ZrAchievementManager(const ZrAchievementManager&) = delete;
    ZrAchievementManager& operator=(const ZrAchievementManager&) = delete;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    // Reads the definitions of a file or folder; an Id already listed is not added again.
    bool LoadDefinitions(const ZrPath& path);
    // Every provider is ready and reports the achievement; false without online services or without a provider.
    bool IsAwarded(const ZrString8& id) const;
    // The achievements not yet awarded: the awarded leave, the satisfied are set on the providers.
    void Check();

    u32 GetAchievementCount() const { return u32(m_kAchievements.size()); }
    const Achievement& GetAchievement(u32 index) const { return m_kAchievements[index]; }
    u32 GetWatcherCount() const { return u32(m_kWatchers.size()); }
    const Watcher& GetWatcher(u32 index) const { return m_kWatchers[index]; }
    f32 GetCheckTimer() const { return m_fCheckTimer; }
    bool IsSubscribed() const { return m_bSubscribed; }

private:
    void SetUpWatchers();
    void ReleaseWatchers();
    void BeginStoreRequest(Watcher& watcher);
    void StoreStatistics(Watcher& watcher);
    void OnStatisticChanged();

    static void OnCheckNowMessage(void* object, const ZrEventMessage& message);
    static void OnFlushed(void* object, void* key, void* value);
    static void OnReply(void* object, ZrSocialObject* issuer, ZrSocialObject::QueryReturnData* reply);

    std::vector<Achievement> m_kAchievements;
    f32 m_fCheckTimer;
    bool m_bHasSource = false;
    bool m_bSubscribed = false;
    std::vector<Watcher> m_kWatchers;
};
