// ZrMatchMoodManager: turns the match actions that concern a player (goals with their assist, cards, the foul behind
// a penalty) into mood facts for his team. The team components that keep and apply the facts come with the match's
// teams; until then the facts are kept here, in the order they were given, and each is told through the player's
// data component (its mood-fact list).
#pragma once

#include "app/ZrObject.h"
#include "core/ZrRefPtr.h"
#include "match/ZrMatchActionManager.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrMatchActivity;

class ZrMatchMoodManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EFact : u32
    {
        FACT_YELLOW_CARD = 37,
        FACT_RED_CARD = 38,
        FACT_GOAL_FOR = 57,
        FACT_GOAL_AGAINST = 58,
        FACT_PENALTY_CONCEDED = 62,
    };

    struct MoodFact
    {
        ZrRefPtr<ZrPlayerEntity> m_kPlayer;
        u32 m_uFact;
        bool m_bUserPlayer;
        // The goal's assister; none for the other facts.
        ZrRefPtr<ZrPlayerEntity> m_kSecond;
    };

    ZrMatchMoodManager();
    ~ZrMatchMoodManager() override;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The object the match screen hands in (its labels interface); kept until the manager goes.
    void SetScreenObject(ZrObject* object) { m_kScreenObject = object; }
    ZrObject* GetScreenObject() const { return m_kScreenObject.Get(); }

    void OnMatchAction(const ZrMatchAction& action);
    const std::vector<MoodFact>& GetFacts() const { return m_akFacts; }

private:
    static void OnMatchActionDelegate(void* object, void* manager, void* action);
    bool IsUserPlayer(const ZrPlayerEntity* player) const;
    void AddFact(ZrPlayerEntity* player, u32 fact, ZrPlayerEntity* second = nullptr);
    // The player's yellow cards in the match's log so far, the newest included.
    u32 CountYellowCards(const ZrPlayerEntity* player) const;

    ZrMatchActionSubscription m_kActions{this, &OnMatchActionDelegate};
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    ZrRefPtr<ZrObject> m_kScreenObject;
    std::vector<MoodFact> m_akFacts;
};
