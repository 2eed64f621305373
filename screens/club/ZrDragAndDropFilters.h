// ZrDragAndDropFilters: the rules by which the group handler of the drag and drop takes further players around the
// one hovered first. Each filter keeps a reference (a frame, a flag or a person) that the first accepted player sets,
// so one filter serves every group started while its mode is on the stack.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrEntity;
class ZrPlayerBaseEntity;

class DragAndDropFilter : public ZrRefObject
{
public:
    using Choice = std::vector<ZrRefPtr<ZrEntity>>;
    // The reference value of the attribute filters before a group starts.
    static constexpr i32 NO_REFERENCE = -1;

    ~DragAndDropFilter() override = default;
    // choice: the handler's current choice, empty while a group is being started. Null entities and entities that
    // are not players are refused by every filter.
    bool Accept(ZrEntity* entity, const Choice& choice);

    // The filter of one rule of the desires icons (its RuleKind and value); null with one line for an unknown kind
    // or mode.
    static ZrRefPtr<DragAndDropFilter> CreateForRule(u32 kind, u32 value);
    // The place label every person stands on while the club's agents do not move them.
    static ZrLabel8 PlaygroundPlace();

protected:
    virtual bool AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice) = 0;
};

// Mood, energy, vice, skills and the other frames the player computes: the first player sets the reference, later
// ones must show the same frame.
class DragAndDropAttributeFilter : public DragAndDropFilter
{
public:
    i32 GetReference() const { return m_iReference; }

protected:
    explicit DragAndDropAttributeFilter(i32 reference) : m_iReference(reference) {}
    bool AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice) override;
    virtual i32 Key(ZrPlayerBaseEntity* player) const = 0;

    i32 m_iReference;
};

class KeySkillFilter : public DragAndDropAttributeFilter
{
public:
    // The key-skill frame that means no key skill: a group started on it takes nobody else.
    static constexpr i32 NO_KEY_SKILL = 46;
    KeySkillFilter() : DragAndDropAttributeFilter(NO_KEY_SKILL) {}

protected:
    bool AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice) override;
    i32 Key(ZrPlayerBaseEntity* player) const override;
};

class ViceFilter : public DragAndDropAttributeFilter
{
public:
    // withValue: the vice's frame together with its strength (the HUD's vice filter icon), else the plain icon.
    explicit ViceFilter(bool withValue) : DragAndDropAttributeFilter(NO_REFERENCE), m_bWithValue(withValue) {}

protected:
    i32 Key(ZrPlayerBaseEntity* player) const override;

private:
    bool m_bWithValue;
};

#define ZR_DRAG_ATTRIBUTE_FILTER(Name)                                                                                \
    class Name : public DragAndDropAttributeFilter                                                                    \
    {                                                                                                                 \
    public:                                                                                                           \
        Name() : DragAndDropAttributeFilter(NO_REFERENCE) {}                                                          \
                                                                                                                      \
    protected:                                                                                                        \
        i32 Key(ZrPlayerBaseEntity* player) const override;                                                           \
    };
ZR_DRAG_ATTRIBUTE_FILTER(EnergyFilter)
ZR_DRAG_ATTRIBUTE_FILTER(InjuryFilter)
ZR_DRAG_ATTRIBUTE_FILTER(PhysicalFilter)
ZR_DRAG_ATTRIBUTE_FILTER(TacticalFilter)
ZR_DRAG_ATTRIBUTE_FILTER(TechnicalFilter)
ZR_DRAG_ATTRIBUTE_FILTER(IssueFilter)
ZR_DRAG_ATTRIBUTE_FILTER(MoodFilter)
#undef ZR_DRAG_ATTRIBUTE_FILTER

class AverageFilter : public DragAndDropAttributeFilter
{
public:
    // minimum: the player's weakest area's frame, else his strongest's.
    explicit AverageFilter(bool minimum) : DragAndDropAttributeFilter(NO_REFERENCE), m_bMinimum(minimum) {}

protected:
    i32 Key(ZrPlayerBaseEntity* player) const override;

private:
    bool m_bMinimum;
};

class SkillGroupFilter : public DragAndDropAttributeFilter
{
public:
    // Groups: 0 skills 11 to 15, 1 skills 5 to 10, 2 skills 0 to 4; any other group keys every player -1.
    explicit SkillGroupFilter(u32 group) : DragAndDropAttributeFilter(NO_REFERENCE), m_uGroup(group) {}

protected:
    i32 Key(ZrPlayerBaseEntity* player) const override;

private:
    u32 m_uGroup;
};

// Role, team and eleven: a fixed frame. A group started on a player without it takes nobody.
class DragAndDropValueFilter : public DragAndDropFilter
{
public:
    bool IsClosed() const { return m_bClosed; }

protected:
    explicit DragAndDropValueFilter(i32 value) : m_iValue(value) {}
    bool AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice) override;
    virtual i32 Key(ZrPlayerBaseEntity* player) const = 0;

    i32 m_iValue;
    bool m_bClosed = false;
};

class RoleFilter : public DragAndDropValueFilter
{
public:
    explicit RoleFilter(i32 value) : DragAndDropValueFilter(value) {}

protected:
    i32 Key(ZrPlayerBaseEntity* player) const override;
};

class TeamFilter : public DragAndDropValueFilter
{
public:
    explicit TeamFilter(i32 value) : DragAndDropValueFilter(value) {}

protected:
    i32 Key(ZrPlayerBaseEntity* player) const override;
};

class ElevenFilter : public DragAndDropValueFilter
{
public:
    explicit ElevenFilter(i32 value) : DragAndDropValueFilter(value) {}

protected:
    i32 Key(ZrPlayerBaseEntity* player) const override;
};

class SamePlaceFilter : public DragAndDropFilter
{
protected:
    bool AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice) override;

private:
    ZrRefPtr<ZrEntity> m_kReference;
};

class SameExerciseFilter : public DragAndDropFilter
{
protected:
    bool AcceptPlayer(ZrPlayerBaseEntity* player, const Choice& choice) override;

private:
    ZrRefPtr<ZrEntity> m_kReference;
};
