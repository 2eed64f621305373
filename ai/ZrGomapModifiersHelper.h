// ZrGomapModifiersHelper: for each function of an action, goal or behaviour definition, the timed-modifier
// descriptions to add and the removal orders to carry out when that function runs; and the script function that
// runs a named library description on a planner.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrTimedModifiers.h"
#include "core/ZrLabel.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrGomap;

class ZrGomapModifiersHelper : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    // A definition never has more functions than this; more is a damaged file.
    static constexpr u32 MAX_FUNCTIONS = 64;

    struct Function
    {
        std::vector<ZrTimedModifierDescription> m_kDescriptions;
        std::vector<ZrTimedModifierRemoval> m_kRemovals;
    };

    // Appends empty entries or drops surplus ones; a count above the maximum is refused.
    bool SetFunctionCount(u32 count);
    u32 GetFunctionCount() const { return u32(m_kFunctions.size()); }
    // False for an index beyond the count.
    bool AddDescription(u32 index, const ZrTimedModifierDescription& description);
    ZrTimedModifierDescription* FindDescription(u32 index, ZrLabel8 name);
    bool AddRemoval(u32 index, const ZrTimedModifierRemoval& removal);
    // Null for an index beyond the count.
    const Function* GetFunction(u32 index) const { return index < m_kFunctions.size() ? &m_kFunctions[index] : nullptr; }

    // Makes and places one modifier; its end time, or the continue time when none could be made.
    static f32 ExecuteDescription(const ZrTimedModifierDescription& description, ZrGomap* gomap, f32 now,
                                  f32 continueTime);
    static void ExecuteRemoval(const ZrTimedModifierRemoval& removal, ZrGomap* gomap);
    // The library description of the name run on the planner; the continue time unchanged when there is none.
    static f32 ExecuteModifierFromLibrary(ZrGomap* gomap, ZrLabel8 name, f32 now, f32 continueTime);

private:
    std::vector<Function> m_kFunctions;
};
