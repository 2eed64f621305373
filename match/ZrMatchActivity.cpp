// ZrMatchActivity: the state codes and their rule of changes, the clock and the teams' scores.
#include "match/ZrMatchActivity.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchActivity, "ZrMatchActivity", ZrActivity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchActivity, 6, nullptr)

ZrMatchActivity::ZrMatchActivity()
{
    SetName(ZrString8("MatchActivity"));
}

ZrMatchActivity* ZrMatchActivity::FindInLevel(ZrLevel* level)
{
    if (!level)
        return nullptr;
    ZrMatchActivity* found = nullptr;
    level->GetActivities().ForEachLive([&found](ZrObject* object) {
        if (!found && ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
            found = static_cast<ZrMatchActivity*>(object);
    });
    return found;
}

bool ZrMatchActivity::IsAllowedChange(u32 from, u32 to)
{
    switch (from) {
    case 8:
        return to == 1 || to == 23 || to == 37;
    case 9:
        return to == 23 || to == 1;
    case 17:
        return to == 14 || to == 15 || to == 16;
    case 12:
        return to == 26 || to == 42;
    case 42:
        return to == 44;
    case 44:
        return false;
    default:
        return true;
    }
}

void ZrMatchActivity::SetStateCode(u32 code)
{
    if (!IsAllowedChange(m_uStateCode, code))
        ZR_LOG_WARNING("Bad match state change from %u to %u\n", m_uStateCode, code);
    m_uPreviousStateCode = m_uStateCode;
    m_uStateCode = code;
}

void ZrMatchActivity::ResetScores()
{
    m_akTeams[0].m_uScore = 0;
    m_akTeams[1].m_uScore = 0;
}

void ZrMatchActivity::ResetForKickOff()
{
    m_uPreviousStateCode = m_uStateCode;
    m_uStateCode = STATE_NOT_BEGUN;
    m_bBallInPlay = false;
}

void ZrMatchActivity::SetExtraTimeRules(bool extraTime, u32 firstLegHome, u32 firstLegAway, u32 legs)
{
    m_bExtraTime = extraTime;
    m_uFirstLegHome = firstLegHome;
    m_uFirstLegAway = firstLegAway;
    m_uLegs = legs;
}

void ZrMatchActivity::SetPitchId(ZrLabel8 id)
{
    m_kPitchId = id;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(id) : nullptr;
    const f32 rotation = pitch ? pitch->m_afDimensions[ZrPitchInfo::ROTATION_DEGREE] : 0.0f;
    m_bPitchRotated = !(std::fabs(rotation) < 1.1920929e-07f);
}

ZrTeamComponent* ZrMatchActivity::GetTeamComponent(u32 side) const
{
    return ZrTeamComponent::FindInActivity(this, side);
}
