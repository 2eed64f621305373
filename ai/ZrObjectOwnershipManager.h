// ZrObjectOwnershipManager: which agent owns which object of the club world (a chair, a car, a machine) for which
// span of game time. Least form: the object and agent tables, taking an ownership and the three queries the
// entities rely on; the club-world agents grow the rest (queries, drawing).
#pragma once

#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <unordered_map>
#include <vector>

class ZrEntity;

class ZrObjectOwnershipManager : public ZrLevelComponent
{
public:
    // What an ownership query asks for; a duration of -1 means without end.
    struct Query
    {
        f32 m_fDuration = 0.0f;
        void SetInfiniteOwnership() { m_fDuration = INFINITE_DURATION; }
    };
    static constexpr f32 INFINITE_DURATION = -1.0f;

    struct Ownership
    {
        ZrEntity* m_pOwner = nullptr; // not counted: agents give their ownerships up before they go
        f64 m_dStart = 0.0;
        // Past every time for an ownership without end.
        f64 m_dEnd = 0.0;
    };

    ZrObjectOwnershipManager() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrObjectOwnershipManager* FindInLevel(const ZrComponentsTarget* level);

    // The agent owns the object over [start, start + duration), or from start on for a duration of -1; the
    // identifier finds the ownership again.
    void AddObjectOwnership(ZrEntity* agent, ZrLabel8 object, ZrLabel8 identifier, f64 start, f32 duration);
    // An identifier the agent never used changes and logs nothing; an object the agent does not own logs
    // "Ownership not found".
    void RemoveObjectOwnershipByIdentifier(ZrEntity* agent, ZrLabel8 identifier);
    // An ownership of the object overlaps the time from now on.
    bool IsObjectOwnedCurrentTime(ZrLabel8 object) const;
    bool IsObjectOwnedAt(ZrLabel8 object, f64 time) const;
    u32 GetOwnershipCount(ZrLabel8 object) const;
    // The agent whose ownership of the object covers the time; null when none does.
    ZrEntity* GetOwnerAt(ZrLabel8 object, f64 time) const;
    // The level's game time; 0 without a level or a timer.
    f64 GetCurrentTime() const;

private:
    std::unordered_map<u32, std::vector<Ownership>> m_kObjects;
    // Per agent, identifier to object label.
    std::unordered_map<const ZrEntity*, std::unordered_map<u32, ZrLabel8>> m_kAgents;
};
