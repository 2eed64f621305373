// ZrEventProbabilities: base probabilities by category, the modifiers pass and switching an event's modifiers.
#include "career/events/ZrEventProbabilities.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/events/ZrEventGenerator.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrUserPlayerData.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

ZR_SETTING_FLOAT(g_fGameViceProbabilityMin, "ZR_GAME_VICE_PROBABILITY_MIN", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fGameViceProbabilityMax, "ZR_GAME_VICE_PROBABILITY_MAX", ZrSettings::CATEGORY_TUNABLE, 0.3f);

namespace
{
using Category = ZrXmlScheduledEventManager::GeneratedEventCategory;
using MoodCategory = ZrXmlScheduledEventManager::MoodEventCategory;
using ViceCategory = ZrXmlScheduledEventManager::ViceEventCategory;

void BuildEventProbabilities(ZrRttiGenericClass*)
{
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEventProbabilities, "ZrEventProbabilities", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEventProbabilities, 6, BuildEventProbabilities)

ZrEventProbabilities::ZrEventProbabilities(const Specification* specification, ZrPlayerBaseEntity* entity,
                                           ZrEventGenerator* generator)
    : m_pSpecification(specification), m_pEntity(entity), m_pGenerator(generator)
{
}

f32 ZrEventProbabilities::ComputeMoodProbability() const
{
    const Category* category = GetCategory();
    if (!category || !category->IsMood()) {
        ZR_LOG_ERROR("Invalid mood event category\n");
        return 0.0f;
    }
    const auto* mood = static_cast<const MoodCategory*>(category);
    // Type 0 ("None") and an unset activity have no tendency. Only the record's state is read: a whole user-player
    // value would look the player's person up for every event entry.
    const i32 activity = i32(mood->m_uActivity), type = i32(mood->m_uType);
    const ZrUserPlayerState* state = m_pGenerator ? m_pGenerator->GetTurnUserState(m_pEntity) : nullptr;
    if (!state) {
        const u32 user = ZrUserPlayerRecordOf(m_pEntity);
        if (user == 0)
            return 0.0f;
        ZrUserPlayerStateCache* states = ZrUserPlayerStateCache::Instance();
        state = states ? states->GetOrCreate(user) : nullptr;
    }
    const f32 tendency = state && ZrBehaviorData::IsValidActivity(activity) && ZrBehaviorData::IsRuleKind(type)
                             ? state->m_aafBadBehaviorTendencies[activity][type - 1]
                             : 0.0f;
    return tendency >= mood->m_fEventTendencyMin && tendency <= mood->m_fEventTendencyMax ? tendency : 0.0f;
}

f32 ZrEventProbabilities::ComputeViceProbability() const
{
    const Category* category = GetCategory();
    if (!category || !category->IsVice()) {
        ZR_LOG_ERROR("Invalid vice event category\n");
        return 0.0f;
    }
    const auto* vice = static_cast<const ViceCategory*>(category);
    // Within a turn the player's values are read once per vice at the pass's date; a vice that is none logs through
    // the plain call.
    f32 read = 0.0f;
    if (!m_pGenerator || !m_pGenerator->GetTurnViceValue(m_pEntity, vice->m_eVice, &read)) {
        ZrVicesManager* vices = m_pEntity ? ZrVicesManager::FindInLevel(m_pEntity->GetOwnerLevel()) : nullptr;
        if (!vices)
            return 0.0f;
        read = vices->GetViceValue(m_pEntity, vice->m_eVice);
    }
    const i32 value = i32(read);
    if (value < vice->m_iViceMin || value > vice->m_iViceMax)
        return 0.0f;
    return g_fGameViceProbabilityMin + (f32(value) / 100.0f) * (g_fGameViceProbabilityMax - g_fGameViceProbabilityMin);
}

namespace
{
// The player's collection of the category in his entry; null for neither a mood nor a vice category.
ZrTimedModifiersCollection* CategoryCollectionIn(ZrEventGenerator::EntityEventsPersistentData& data,
                                                 const Category* category)
{
    switch (category->GetKind()) {
    case Category::KIND_MOOD: return data.GetBehaviorTypeCollection(category->m_uType);
    case Category::KIND_VICE: return &data.GetViceCollection(static_cast<const ViceCategory*>(category)->m_eVice);
    default: ZR_LOG_ERROR("Invalid Event Type\n"); return nullptr;
    }
}
} // namespace

void ZrEventProbabilities::Update(f32 time)
{
    const Category* category = GetCategory();
    const Category::EKind kind = category ? category->GetKind() : Category::KIND_OTHER;
    if (kind == Category::KIND_MOOD) {
        m_fBaseProbability = ComputeMoodProbability();
    } else if (kind == Category::KIND_VICE) {
        m_fBaseProbability = ComputeViceProbability();
    } else {
        ZR_LOG_ERROR("Invalid event category\n");
        m_fBaseProbability = 0.0f;
    }
    m_fProbability = m_fBaseProbability;
    if (!m_pGenerator || !m_pEntity || !m_pSpecification)
        return;
    ZrEventGenerator::EntityEventsPersistentData& data = m_pGenerator->GetPersistentData(m_pEntity);
    // An empty collection leaves the value as it is.
    if (!data.m_kActiveModifiersEvent.empty()) {
        const ZrTimedModifiersCollection* events = data.FindEventCollection(m_pSpecification->m_strEventName);
        if (events && !events->m_TimedModifiers.empty())
            m_fProbability = events->ApplyAll(m_fProbability, time);
    }
    ZrTimedModifiersCollection* collection = category ? CategoryCollectionIn(data, category) : nullptr;
    if (collection && !collection->m_TimedModifiers.empty())
        m_fProbability = collection->ApplyAll(m_fProbability, time);
}

bool ZrEventProbabilities::RefuseKind()
{
    ZR_LOG_ERROR("Invalid event type\n");
    return false;
}

ZrTimedModifiersCollection* ZrEventProbabilities::FindCategoryCollection(ZrPlayerBaseEntity* player) const
{
    const Category* category = GetCategory();
    if (!m_pGenerator || !player || !category)
        return nullptr;
    return CategoryCollectionIn(m_pGenerator->GetPersistentData(player), category);
}

void ZrEventProbabilities::PlaceModifier(ZrTimedModifier* modifier, ZrLabel8 target, bool eventModifier)
{
    std::vector<ZrPlayerBaseEntity*> players;
    if (target == ZrLabel8("Self")) {
        players.push_back(m_pEntity);
    } else {
        ZrGameDirector* director = ZrGameDirector::FindInLevel(m_pGenerator->GetLevel());
        if (!director)
            return;
        std::vector<ZrEntity*> members;
        director->GetEntitiesInGroup(target, members, true);
        // The club's people are players until the other club-world agents arrive.
        for (ZrEntity* member : members) {
            ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(member);
            if (player && (!eventModifier ||
                           m_pGenerator->FindProbability(player->GetLabel(), m_pSpecification->m_strEventName)))
                players.push_back(player);
        }
    }
    for (ZrPlayerBaseEntity* player : players) {
        if (eventModifier)
            m_pGenerator->GetPersistentData(player).GetEventCollection(m_pSpecification->m_strEventName).Add(modifier);
        else if (ZrTimedModifiersCollection* collection = FindCategoryCollection(player))
            collection->Add(modifier);
    }
}

void ZrEventProbabilities::ActivateModifiers()
{
    if (!m_pGenerator || !m_pEntity || !m_pSpecification)
        return;
    const f32 now = m_pGenerator->GetGameTime();
    const std::vector<ZrTimedModifierDescription>* arrays[] = {&m_pSpecification->m_kCategoryModifiers,
                                                                &m_pSpecification->m_kEventModifiers};
    for (u32 a = 0; a < 2; ++a) {
        f32 start = now;
        for (const ZrTimedModifierDescription& description : *arrays[a]) {
            ZrRefPtr<ZrTimedModifier> modifier = ZrTimedModifier::CreateFromDescription(description, start, start);
            if (!modifier)
                continue;
            start = modifier->m_fEndTime;
            PlaceModifier(modifier.Get(), description.m_kTarget, a == 1);
        }
    }
}

void ZrEventProbabilities::DeactivateModifiers()
{
    if (!m_pGenerator || !m_pEntity || !m_pSpecification)
        return;
    ZrEventGenerator::EntityEventsPersistentData& data = m_pGenerator->GetPersistentData(m_pEntity);
    ZrTimedModifiersCollection& events = data.GetEventCollection(m_pSpecification->m_strEventName);
    for (const ZrTimedModifierDescription& description : m_pSpecification->m_kEventModifiers)
        events.RemoveByName(description.m_kName);
    if (ZrTimedModifiersCollection* category = FindCategoryCollection(m_pEntity)) {
        for (const ZrTimedModifierDescription& description : m_pSpecification->m_kCategoryModifiers)
            category->RemoveByName(description.m_kName);
    }
}
