// ZrPlayerPositionComponent: the component's reflection, its formation place, its positioning error and its tables.
#include "match/ZrPlayerPositionComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerPositionsManager.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrPitchUtility.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerPositionComponent, "ZrPlayerPositionComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerPositionComponent, 6, nullptr)

ZrPlayerPositionComponent::ZrPlayerPositionComponent() = default;

ZrPlayerPositionComponent::~ZrPlayerPositionComponent()
{
    StopFollowingReloads();
}

bool ZrPlayerPositionComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !m_bSubscribed) {
        events->Subscribe(&g_kEventGameMatchPlayerPositionsReloaded, ZrEventDelegate{this, &OnPositionsReloaded});
        m_bSubscribed = true;
    }
    return true;
}

bool ZrPlayerPositionComponent::OnTargetDetach(bool bulk)
{
    const bool detached = ZrEntityComponent::OnTargetDetach(bulk);
    StopFollowingReloads();
    return detached;
}

void ZrPlayerPositionComponent::StopFollowingReloads()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && m_bSubscribed) {
        events->Unsubscribe(&g_kEventGameMatchPlayerPositionsReloaded, ZrEventDelegate{this, &OnPositionsReloaded});
        // The delegate names this object, which may go before the next dispatch.
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
}

void ZrPlayerPositionComponent::OnPositionsReloaded(void* object, const ZrEventMessage&)
{
    static_cast<ZrPlayerPositionComponent*>(object)->ReapplyPosition();
}

ZrPlayerPositionComponent* ZrPlayerPositionComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerPositionComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerPositionComponent::Reset()
{
    m_bPlaysInGoal = false;
    m_bHasTarget = false;
    m_pNearestOpponent = nullptr;
    m_pNearestMate = nullptr;
    ++m_uResets;
}

void ZrPlayerPositionComponent::SetPosition(i32 side, i32 adjust, u32 slot, i32 position, i32 cell, i32 line,
                                            ZrMatchActivity* match)
{
    // Players no longer playing keep their place until the team brings them back.
    if (m_iLine == LINE_LEFT_FIRST || m_iLine == LINE_LEFT_SECOND)
        return;
    m_pMatch = match;
    m_uSlot = slot;
    m_iPreviousFormationCell = m_iFormationCell;
    m_iPreviousPosition = m_iPosition;
    m_iPreviousSide = m_iSide;
    m_iPreviousLine = m_iLine;
    m_iPreviousTacticalAdjust = m_iTacticalAdjust;
    m_iFormationCell = cell;
    m_iPosition = position;
    m_iSide = side;
    m_iLine = line;
    m_iTacticalAdjust = adjust;

    if (!m_pPositions)
        m_pPositions = ZrMatchPlayerPositionsManager::Instance();
    f32 filled[FORMATION_VALUE_COUNT];
    if (!m_pPositions) {
        ZR_LOG_ERROR("ZrPlayerPositionComponent: no player positions manager\n");
    } else if (position >= 0 && side >= 0 && adjust >= 0 &&
               m_pPositions->FillPlayerPositions(u32(position), u32(side), u32(adjust), filled)) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrPitchInfo* pitch = pitches && match ? pitches->FindPitch(match->GetPitchId()) : nullptr;
        // Without a pitch the fractions cannot become metres: the old values stay.
        if (pitch) {
            const f32 length = pitch->m_afDimensions[ZrPitchInfo::LENGTH];
            const f32 width = pitch->m_afDimensions[ZrPitchInfo::WIDTH];
            for (u32 i = 0; i < FORMATION_VALUE_COUNT; ++i)
                m_afFormation[i] = filled[i] * ((i & 1) ? width : length);
        } else {
            ZR_LOG_ERROR("ZrPlayerPositionComponent: no pitch for the formation data\n");
        }
    }
    m_uLastMatchState = NO_MATCH_STATE;
    if (match)
        UpdatePositioningError(match->GetStateCode());
}

void ZrPlayerPositionComponent::SetPreviousPosition(i32 position, i32 side, i32 cell, i32 line, i32 adjust)
{
    m_iPreviousPosition = position;
    m_iPreviousSide = side;
    m_iPreviousFormationCell = cell;
    m_iPreviousLine = line;
    m_iPreviousTacticalAdjust = adjust;
}

void ZrPlayerPositionComponent::RestorePreviousPosition()
{
    SetPosition(m_iPreviousSide, m_iPreviousTacticalAdjust, m_uSlot, m_iPreviousPosition, m_iPreviousFormationCell,
                m_iPreviousLine, m_pMatch);
}

void ZrPlayerPositionComponent::ReapplyPosition()
{
    SetPosition(m_iSide, m_iTacticalAdjust, m_uSlot, m_iPosition, m_iFormationCell, m_iLine, m_pMatch);
}

void ZrPlayerPositionComponent::UpdatePositioningError(u32 matchState)
{
    if (matchState != m_uLastMatchState) {
        if (matchState == 0 || matchState == 8 || matchState == 9)
            DrawPositioningError(g_kGameMatchMaxPositioningErrorKickoff);
        else if (matchState == 6 || (matchState >= 10 && matchState <= 16))
            DrawPositioningError(g_kGameMatchMaxPositioningError);
    }
    m_uLastMatchState = matchState;
}

f32 ZrPlayerPositionComponent::BalancedRandom(f32 n)
{
    if (std::fabs(n) <= FLT_EPSILON)
        return 1.0f;
    ZrRandUint random;
    random.SetSeed(g_kRandomizerMatch.Draw());
    const f32 whole = std::floor(n);
    f32 sum = 0.0f;
    for (f32 i = 0.0f; i < whole; i += 1.0f)
        sum += random.GetRandomFloat();
    sum += random.GetRandomFloat() * (n - whole);
    return sum / n;
}

void ZrPlayerPositionComponent::DrawPositioningError(const ZrVec3& maximum)
{
    const ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(GetOwner());
    const f32 positioning = player ? player->GetAttributePercent(ATTRIBUTE_POSITIONING) : 0.0f;
    const f32 low = g_fGameMatchMinBalancedPositioningError;
    const f32 high = g_fGameMatchMaxBalancedPositioningError;
    f32 n = low + positioning * (high - low) / 100.0f;
    n = n < low ? low : n > high ? high : n;
    // Two draws, x first: the order is part of the match's determinism.
    m_kPositioningError.m_fX = maximum.m_fX * (BalancedRandom(n) - 0.5f);
    m_kPositioningError.m_fY = maximum.m_fY * (BalancedRandom(n) - 0.5f);
}

bool ZrPlayerPositionComponent::SetSlotValue(f32 (&table)[SLOT_COUNT], u32 slot, f32 value)
{
    if (slot >= SLOT_COUNT) {
        ZR_LOG_ERROR("ZrPlayerPositionComponent: no slot %u\n", slot);
        return false;
    }
    table[slot] = value;
    return true;
}

void ZrPlayerPositionComponent::SetMateDistance(u32 slot, f32 value)
{
    SetSlotValue(m_afMateDistances, slot, value);
}

void ZrPlayerPositionComponent::SetOpponentDistance(u32 slot, f32 value)
{
    SetSlotValue(m_afOpponentDistances, slot, value);
}

void ZrPlayerPositionComponent::SetMateAngle(u32 slot, f32 value)
{
    SetSlotValue(m_afMateAngles, slot, value);
}

void ZrPlayerPositionComponent::SetOpponentAngle(u32 slot, f32 value)
{
    SetSlotValue(m_afOpponentAngles, slot, value);
}

f32 ZrPlayerPositionComponent::GetOpponentAngle(const ZrComponentsTarget* opponent) const
{
    const ZrPlayerPositionComponent* other = FindIn(opponent);
    return other && other->m_uSlot < SLOT_COUNT ? m_afOpponentAngles[other->m_uSlot] : 0.0f;
}
