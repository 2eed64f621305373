// ZrEntitySpawner: a director that brings agents of its entity set-ups into the level on its schedule, after its
// postpone times. The set-ups and the spawning come with the club-world agents; here it keeps what it is built with and
// its enabled flag.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrLabel.h"

#include <vector>

class ZrEntitySpawner : public ZrDirector
{
public:
    ZrEntitySpawner();
    // The set-up is added unless it is the empty label.
    ZrEntitySpawner(const char* name, ZrLabel8 entitySetup, f32 firstPostpone, f32 secondPostpone);
    ~ZrEntitySpawner() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void AddEntitySetup(ZrLabel8 setup) { m_kEntitySetups.push_back(setup); }
    const std::vector<ZrLabel8>& GetEntitySetups() const { return m_kEntitySetups; }
    f32 GetFirstPostponeTime() const { return m_fFirstPostpone; }
    f32 GetSecondPostponeTime() const { return m_fSecondPostpone; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    std::vector<ZrLabel8> m_kEntitySetups;
    f32 m_fFirstPostpone = 0.0f;
    f32 m_fSecondPostpone = 0.0f;
    bool m_bEnabled = true;
};
