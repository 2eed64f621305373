// ZrGeneratedEventInfoScriptedEntity: finding the probability object, the run and the load check.
#include "career/events/ZrGeneratedEventInfoScriptedEntity.h"

#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/events/ZrEventProbabilities.h"
#include "club/events/ZrEventGenerator.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "app/ZrComponentsTarget.h"

namespace
{
constexpr u16 GENERATED_EVENT_FLAGS = 6;

void BuildGeneratedEventInfo(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_strEventName", &ZrGeneratedEventInfoScriptedEntity::m_strEventName);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGeneratedEventInfoScriptedEntity, "ZrGeneratedEventInfoScriptedEntity",
                             ZrScheduledEventInfoScriptedEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGeneratedEventInfoScriptedEntity, GENERATED_EVENT_FLAGS,
                             BuildGeneratedEventInfo)

ZrGeneratedEventInfoScriptedEntity::ZrGeneratedEventInfoScriptedEntity(const ZrDate& trigger, const ZrDate& expiry,
                                                                       ZrEventProbabilities* probability)
    : ZrScheduledEventInfoScriptedEntity(
          trigger, probability->GetSpecification()->m_strEventName, ZrLabel8(), probability->GetSpecification()->m_bCalendarVisible,
          probability->GetSpecification()->m_strUserFriendlyName, probability->GetSpecification()->m_strEventType,
          expiry, probability->GetSpecification()->m_uRetryDelay, probability->GetSpecification()->m_strScriptName,
          probability->GetSpecification()->m_strScriptFunction, probability->GetEntity()->GetLabel(),
          ZrXmlScheduledEventManager::LabelOfText(probability->GetSpecification()->m_strTargetGroup)),
      m_strEventName(probability->GetSpecification()->m_strEventName), m_pProbability(probability)
{
}

ZrEventProbabilities* ZrGeneratedEventInfoScriptedEntity::FindProbability() const
{
    ZrComponentsTarget* level = GetRunOwner();
    auto* generator = level ? static_cast<ZrEventGenerator*>(
                                  level->GetComponentByRtti(ZrEventGenerator::GetStaticRtti()))
                            : nullptr;
    return FindProbabilityIn(generator);
}

ZrEventProbabilities* ZrGeneratedEventInfoScriptedEntity::FindProbabilityIn(const ZrEventGenerator* generator) const
{
    return generator ? generator->FindProbability(m_kEntityLabel, m_strEventName) : nullptr;
}

bool ZrGeneratedEventInfoScriptedEntity::Trigger()
{
    ++m_uTriggerCount;
    const ZrEventProbabilities* probability = FindProbability();
    if (!probability || !probability->GetEntity() || !probability->GetSpecification())
        return false;
    // A player without a planner hands nil for it.
    const auto* spec = probability->GetSpecification();
    ZrPlayerBaseEntity* player = probability->GetEntity();
    return CallEventFunction(spec->m_strScriptName, spec->m_strScriptFunction, player, player->GetGomap(), m_Date);
}

bool ZrGeneratedEventInfoScriptedEntity::AcceptLoaded()
{
    const ZrXmlScheduledEventManager::LuaGeneratedEventSpecification* spec =
        ZrXmlScheduledEventManager::Instance().FindGeneratedSpecification(m_strEventName);
    if (!spec) {
        ZR_LOG_ERROR("Generated event '%s': no specification of that name, dropped\n",
                     ZrNarrow(m_strEventName).CStr());
        return false;
    }
    m_strScriptName = spec->m_strScriptName;
    m_strScriptFunction = spec->m_strScriptFunction;
    return IsSafe();
}
