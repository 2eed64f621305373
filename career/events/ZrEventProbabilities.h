// ZrEventProbabilities: the chance, for one player, of one generated event of the events XML: a base from the
// event's category (the player's bad-behaviour tendency for a mood category, his vice value for a vice category)
// passed through the timed modifiers active on the event and on its category. It switches the event's own
// modifiers on when the generator schedules the event and off when the event is replaced.
#pragma once

#include "club/events/ZrXmlScheduledEventManager.h"
#include "rtti/ZrRttiObject.h"

class ZrEventGenerator;
class ZrPlayerBaseEntity;
class ZrTimedModifiersCollection;

class ZrEventProbabilities : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    using Specification = ZrXmlScheduledEventManager::LuaGeneratedEventSpecification;
    enum EKind : u32
    {
        KIND_MOOD = 0,
        KIND_VICE = 1,
        KIND_ANY = 2,
    };

    ZrEventProbabilities() = default;
    // None of the three is owned; the event entry outlives this object.
    ZrEventProbabilities(const Specification* specification, ZrPlayerBaseEntity* entity, ZrEventGenerator* generator);

    // The base probability and the probability after the modifiers at the game time (level clock seconds).
    void Update(f32 time);
    // Made anew in place: the same as assigning a new object of these three.
    void Reset(const Specification* specification, ZrPlayerBaseEntity* entity, ZrEventGenerator* generator)
    {
        m_fBaseProbability = m_fProbability = m_fLastScore = 0.0f;
        m_pSpecification = specification;
        m_pEntity = entity;
        m_pGenerator = generator;
    }

    // Whether the category fits the kind; another kind logs and answers false.
    bool IsOfKind(u32 kind) const
    {
        const ZrXmlScheduledEventManager::GeneratedEventCategory* category = GetCategory();
        switch (kind) {
        case KIND_MOOD: return category && category->IsMood();
        case KIND_VICE: return category && category->IsVice();
        case KIND_ANY: return category != nullptr;
        default: return RefuseKind();
        }
    }
    // The event entry's category modifiers, then its event modifiers, each array chained from the game time on.
    void ActivateModifiers();
    // Takes the event entry's modifiers off the player's own collections; group members keep theirs.
    void DeactivateModifiers();

    // The category's probabilities before the modifiers.
    f32 ComputeMoodProbability() const;
    f32 ComputeViceProbability() const;

    f32 GetProbability() const { return m_fProbability; }
    f32 GetBaseProbability() const { return m_fBaseProbability; }
    f32 GetLastScore() const { return m_fLastScore; }
    void SetLastScore(f32 score) { m_fLastScore = score; }
    const Specification* GetSpecification() const { return m_pSpecification; }
    ZrPlayerBaseEntity* GetEntity() const { return m_pEntity; }
    ZrEventGenerator* GetGenerator() const { return m_pGenerator; }
    const ZrXmlScheduledEventManager::GeneratedEventCategory* GetCategory() const
    {
        return m_pSpecification ? m_pSpecification->m_kCategory.get() : nullptr;
    }

private:
    static bool RefuseKind();
    // The player's collection of this object's category; null for neither a mood nor a vice category.
    ZrTimedModifiersCollection* FindCategoryCollection(ZrPlayerBaseEntity* player) const;
    void PlaceModifier(ZrTimedModifier* modifier, ZrLabel8 target, bool eventModifier);

    f32 m_fBaseProbability = 0.0f;
    f32 m_fProbability = 0.0f;
    f32 m_fLastScore = 0.0f;
    const Specification* m_pSpecification = nullptr;
    ZrPlayerBaseEntity* m_pEntity = nullptr;
    ZrEventGenerator* m_pGenerator = nullptr;
};
