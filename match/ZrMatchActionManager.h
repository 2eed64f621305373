// ZrMatchActionManager: the chronological log of a 3D match's actions (shots, passes, fouls, goals, cards...) and
// the list of subscribers told of every stored action. The players' tasks post nothing until the match's agents
// run; the log, its gate of unknown kinds and its subscribers are here for the managers that follow it.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrComponentsTarget;

// One logged action: the acting player (or none), its match time in seconds, its kind and where it happened.
class ZrMatchAction
{
public:
    enum EKind : u32
    {
        KIND_TACKLE_SLIDE = 13,
        KIND_TACKLE_SLIDE_ATTEMPT = 14,
        KIND_PENALTY = 35,
        KIND_GOAL = 36,
        // Kinds above this have no parser.
        KIND_LAST = 56,
        KIND_NONE = 63,
    };

    ZrMatchAction() = default;
    // The player's and his team's names are taken from the player as he is now (empty without player data).
    ZrMatchAction(ZrPlayerEntity* player, f32 time, u32 kind, const ZrVec2& position, bool successful);
    virtual ~ZrMatchAction() = default;

    // His player data's display name and his side's squad name, or empty.
    static ZrString16 PlayerNameOf(const ZrPlayerEntity* player);
    static ZrString16 TeamNameOf(const ZrPlayerEntity* player);

    f32 m_fTime = 0.0f;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    ZrString16 m_strPlayerName;
    ZrString16 m_strTeamName;
    u32 m_uKind = KIND_NONE;
    ZrVec2 m_kPosition{0.0f, 0.0f};
    ZrVec2 m_kEndPosition{0.0f, 0.0f};
    bool m_bSuccessful = false;
};

class ZrMatchActionManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A subscriber's function: (subscriber, this manager, the stored ZrMatchAction).
    using ActionFunction = void (*)(void* object, void* manager, void* action);

    ZrMatchActionManager();
    ~ZrMatchActionManager() override;

    static ZrMatchActionManager* FindInLevel(const ZrComponentsTarget* level);

    // What the parser of a kind did with a new action.
    enum EParse : u32
    {
        PARSE_REFUSED = 0,
        PARSE_STORED = 1,
        PARSE_MERGED = 2,
        PARSE_UNKNOWN = 3,
    };

    // Runs the gate and the kind's parser: a stored or merged action is told to every subscriber and answers true;
    // a refused one, or a kind beyond the last (logged), answers false.
    bool AddAction(const ZrMatchAction& action);
    // The parser's result for the last AddAction.
    u32 GetLastParse() const { return m_uLastParse; }
    bool IsShootOut() const { return m_bShootOut; }
    void Subscribe(void* object, ActionFunction function) { m_kActionAdded.Add(ZrDelegate{object, function}); }
    void Unsubscribe(void* object, ActionFunction function) { m_kActionAdded.Remove(ZrDelegate{object, function}); }

    const std::vector<ZrMatchAction>& GetActions() const { return m_akActions; }
    // The no-action record (kind 63) when the log is empty.
    ZrMatchAction GetLastAction() const;

    // Same entity / same team (both with a player); the same action also has the kind, time and position.
    static bool IsSamePlayer(const ZrMatchAction& a, const ZrMatchAction& b);
    static bool IsSameTeam(const ZrMatchAction& a, const ZrMatchAction& b);
    static bool IsSameAction(const ZrMatchAction& a, const ZrMatchAction& b);

    // Back-link queries by index into the log; a walk back from a record starts at its predecessor. Each answers
    // whether it found one and copies the record into out.
    bool FindBackward(u32 from, u32 kind, u32 maximumSteps, ZrMatchAction& out) const;
    bool FindLastPenaltyKick(u32 from, ZrMatchAction& out) const;
    // The same action as the given one within 10 records back from from; at is the index just after it.
    bool FindSameAction(u32 from, const ZrMatchAction& action, u32& at) const;
    // Forward from the record after index: the first ball action of the other team; none past the eleventh ball
    // action of the record's own team. at is the index just after it.
    bool FindOpponentBallAction(u32 index, u32& at) const;
    // The last ball action before a tackle (12 to 14) by anyone but the tackler, within 10 records.
    bool FindActionBeforeTackle(u32 index, ZrMatchAction& out) const;
    // The goal's assist: walking back, the first ball action of the scorer's team by another player; none past a
    // restart by the scorer or an opponent's touch that held the ball legally. Another kind logs and answers false.
    bool GetAssist(u32 index, ZrMatchAction& out) const;
    // The penalty's foul interrupted: walking back at most 10 records over those that are not ball actions and over
    // the post and bar (31, 32), the first ball action reached; else the no-action record and false. Another kind
    // logs and answers false.
    bool FindFoulBehindPenalty(u32 index, ZrMatchAction& out) const;
    // Whether the goal at index came from the scorer's own penalty kick / direct free-kick shot, play unbroken.
    bool IsGoalFromPenalty(u32 index) const;
    bool IsGoalFromFreeKick(u32 index) const;

private:
    u32 Gate(const ZrMatchAction& action) const;
    u32 Parse(ZrMatchAction& action);
    // Ends the previous ball action: its end position and success from the new action.
    void Close(const ZrMatchAction& action);
    // Q's success when N follows it.
    static bool FollowedSuccess(const ZrMatchAction& q, const ZrMatchAction& n);
    bool FoulCheckDrops(const ZrMatchAction& action) const;
    bool IsGoalFromKind(u32 index, u32 kind) const;

    std::vector<ZrMatchAction> m_akActions;
    ZrDelegateList m_kActionAdded;
    u32 m_uLastParse = PARSE_REFUSED;
    bool m_bShootOut = false;
};

// A follower's subscription to its level's action log. It keeps the log alive while subscribed, so a level that
// detaches the log before its followers leaves nothing dangling.
class ZrMatchActionSubscription
{
public:
    ZrMatchActionSubscription(void* object, ZrMatchActionManager::ActionFunction function)
        : m_pObject(object), m_pFunction(function)
    {
    }
    ~ZrMatchActionSubscription() { Drop(); }
    ZrMatchActionSubscription(const ZrMatchActionSubscription&) = delete;
    ZrMatchActionSubscription& operator=(const ZrMatchActionSubscription&) = delete;

    // Follows the level's action log (after dropping any earlier one); false when the level has none.
    bool Take(const ZrComponentsTarget* level);
    void Drop();
    bool IsTaken() const { return m_kActions.Get() != nullptr; }

private:
    void* m_pObject;
    ZrMatchActionManager::ActionFunction m_pFunction;
    ZrRefPtr<ZrMatchActionManager> m_kActions;
};
