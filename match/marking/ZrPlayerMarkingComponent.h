// ZrPlayerMarkingComponent: the per-player end of marking: the opponent a footballer marks, where he stands for it
// and up to three marking orders naming an opponent by index. The team marking writes the assignment; player code
// reads it and applies the orders; the attacker's tasks keep the reverse link.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrMatchActivity;
class ZrPlayerEntity;
class ZrTeamComponent;

class ZrPlayerMarkingComponent : public ZrEntityComponent
{
public:
    ZrPlayerMarkingComponent();
    ~ZrPlayerMarkingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerMarkingComponent* FindIn(const ZrComponentsTarget* entity);

    // The orders, by their number.
    enum EOrder : u32
    {
        ORDER_FIRST = 0,
        ORDER_SECOND, // holds only while its attacker stays in the defended box
        ORDER_THIRD,  // cleared for a whole side by its team
        ORDER_COUNT,
    };
    static constexpr i32 NO_TARGET = -1;

    // Back to the state a new component has (the player resetting his match state).
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }
    // Marked attacker, point, weight, the three orders and the reserved values cleared.
    void Clear();

    // Null gives up marking: the former attacker's marked-by is cleared. An attacker gets the owner as marked-by,
    // and his marking timer restarts when the owner was not his last marker.
    void SetMarkedAttacker(ZrPlayerEntity* attacker, const ZrVec3& point, f32 weight);
    ZrPlayerEntity* GetMarkedAttacker() const { return m_pMarkedAttacker; }
    const ZrVec3& GetMarkingPoint() const { return m_kMarkingPoint; }
    f32 GetWeight() const { return m_fWeight; }

    void SetOrder(EOrder order, bool set, i32 target);
    bool IsOrderSet(EOrder order) const { return order < ORDER_COUNT && m_abOrderSet[order]; }
    i32 GetOrderTarget(EOrder order) const { return order < ORDER_COUNT ? m_aiOrderTarget[order] : NO_TARGET; }
    bool HasMarkingOrder() const { return m_abOrderSet[0] || m_abOrderSet[1] || m_abOrderSet[2]; }
    // The third, else the first, else the second order's index; NO_TARGET without one (the team marking's order).
    i32 GetOrderedTarget() const;
    // Marks the ordered opponent (third, else second, else first) from the defended goal's side; the second order
    // is dropped once its attacker leaves the defended box grown by 5 m or the ball carrier's marking makes it
    // pointless. False when no order is set.
    bool ApplyMarkingOrder(ZrTeamComponent& team);

    ZrPlayerEntity* GetOwnerPlayer() const { return m_pOwnerPlayer; }
    ZrMatchActivity* GetMatchActivity() const { return m_pMatch; }
    void SetMatchActivity(ZrMatchActivity* match) { m_pMatch = match; }

    // Only a player entity may own it: any other owner is refused with a warning.
    bool OnTargetAttach() override;

private:
    // The attacker's tasks record the owner as marked-by and, for a new marker, restart his timer.
    void RecordMarker(ZrPlayerEntity& attacker) const;

    u32 m_uResets = 0;
    // Not owned: players belong to the match.
    ZrPlayerEntity* m_pMarkedAttacker = nullptr;
    ZrVec3 m_kMarkingPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fWeight = 0.0f;
    ZrPlayerEntity* m_pOwnerPlayer = nullptr;
    bool m_abReserved[2] = {};
    bool m_abOrderSet[ORDER_COUNT] = {};
    i32 m_aiOrderTarget[ORDER_COUNT] = {NO_TARGET, NO_TARGET, NO_TARGET};
    ZrMatchActivity* m_pMatch = nullptr;
};
