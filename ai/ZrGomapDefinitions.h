// ZrGomapDefinitions: what designers write about club people and directors, read from the "GameplaySpecs" files:
// actions with conditions, effects, usage times and postpone rules; goals with desirabilities; behaviours that group
// them with message handlers; each with its script hooks. The library reads, stores and links them; every map whose
// order reaches a planner's result keeps document order.
//
// Index: ZrGomapScriptFunctionSlot (hooks), ZrGomapLabelMap, ZrGomapConditions, ZrGomapMessageHandlerSpec,
// ZrGomapActionSpec, ZrGomapGoalSpec, ZrGomapBehaviourSpec, ZrGomapSpecsLibrary.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapModifiersHelper.h"
#include "ai/ZrGomapPrerequisite.h"
#include "ai/ZrGomapStatusEffects.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptObject.h"

#include <cfloat>
#include <unordered_map>
#include <utility>
#include <vector>

class ZrRttiArg;
class ZrRttiGenericClass;
class ZrRttiGenericType;
class ZrXmlNode;

//-----------------------------------------------------------------------------
// Hooks
//-----------------------------------------------------------------------------
struct ZrGomapScriptFunctionSlot
{
    enum EKind : u32
    {
        KIND_UNBOUND = 0,
        KIND_RTTI = 1,
        KIND_LUA = 2,
    };

    bool IsBound() const { return m_eKind != KIND_UNBOUND; }
    // Calls the bound function; false when unbound or when the call failed (the failure is logged once, naming the
    // owner and the hook), the result then left as it was.
    bool Call(const ZrString8& owner, ZrRttiArg* args, u32 count, ZrRttiGenericType* resultType,
              ZrRttiArg* result) const;

    u32 m_eKind = KIND_UNBOUND;
    // The hook's event name ("Activate").
    ZrString8 m_strName;
    ZrRefPtr<ZrScriptObject> m_kScript;
    ZrString8 m_strFullName;
    const ZrRttiGenericClass* m_pClass = nullptr;
    i32 m_iFunctionIndex = 0;
};
using ZrGomapScriptFunctionTable = std::vector<ZrGomapScriptFunctionSlot>;

namespace ZrGomapHooks
{
// The hook names of each owner, in slot order.
extern const char* const ACTION[8];
extern const char* const GOAL[10];
extern const char* const BEHAVIOUR[2];
extern const char* const HANDLER[1];

// A name containing ".lua" in any letter case names a gameplay script; any other non-empty name a reflected class.
bool IsScriptName(const ZrStringBase16& name);
// The gameplay script of a name as written in a definition (relative to the gameplay scripts folder).
ZrRefPtr<ZrScriptObject> LoadScript(const ZrStringBase8& name);
// An explicit "Script.Function" or "Function" hook; always bound (the function is looked up at call time).
void BindLua(const ZrString8& value, const ZrStringBase16& specScript, ZrGomapScriptFunctionSlot& slot);
// An explicit "Class::Function" or "Function" hook; "Invalid Rtti function (%s)" and unbound when not found.
bool BindRtti(const ZrString8& value, const ZrStringBase16& specClass, ZrGomapScriptFunctionSlot& slot);
// The resolved table: a copy of the read slots, each unbound one bound by the convention table + "." or "_" + hook.
ZrGomapScriptFunctionTable LinkTable(const ZrStringBase16& scriptOrClass, const ZrString8& tableName,
                                     const ZrGomapScriptFunctionTable& read);
// Null for an index outside the table or an unbound slot.
const ZrGomapScriptFunctionSlot* GetSlot(const ZrGomapScriptFunctionTable& table, u32 index);

// One hook call as a planner made it, with its arguments (which the record keeps alive): what a benchmark replays
// alone, through Replay.
struct RecordedCall
{
    const ZrGomapScriptFunctionSlot* m_pSlot = nullptr;
    ZrString8 m_strOwner;
    ZrRttiArg m_akArgs[3];
    u32 m_uCount = 0;
    ZrRttiGenericType* m_pResultType = nullptr;
};
// The call again, as made; its result is dropped.
bool Replay(const RecordedCall& call);
} // namespace ZrGomapHooks

//-----------------------------------------------------------------------------
// Insertion-ordered label map
//-----------------------------------------------------------------------------
template <class T>
class ZrGomapLabelMap
{
public:
    T* Find(ZrLabel8 label)
    {
        const auto found = m_kIndex.find(label.m_uValue);
        return found == m_kIndex.end() ? nullptr : &m_kEntries[found->second].second;
    }
    const T* Find(ZrLabel8 label) const { return const_cast<ZrGomapLabelMap*>(this)->Find(label); }
    // A present label keeps its place and takes the value.
    T& Replace(ZrLabel8 label, const T& value)
    {
        if (T* found = Find(label))
            return *found = value;
        m_kIndex.emplace(label.m_uValue, m_kEntries.size());
        m_kEntries.emplace_back(label, value);
        return m_kEntries.back().second;
    }
    // False when the label is present: the first stays.
    bool Insert(ZrLabel8 label, const T& value)
    {
        if (Find(label))
            return false;
        Replace(label, value);
        return true;
    }
    void Clear()
    {
        m_kEntries.clear();
        m_kIndex.clear();
    }
    u32 GetCount() const { return u32(m_kEntries.size()); }
    // In insertion order.
    std::vector<std::pair<ZrLabel8, T>>& GetEntries() { return m_kEntries; }
    const std::vector<std::pair<ZrLabel8, T>>& GetEntries() const { return m_kEntries; }

private:
    std::vector<std::pair<ZrLabel8, T>> m_kEntries;
    std::unordered_map<u32, size_t> m_kIndex;
};

//-----------------------------------------------------------------------------
// Definitions
//-----------------------------------------------------------------------------
enum ZrGomapActionResult : u32
{
    GOMAP_RESULT_ONGOING = 0,
    GOMAP_RESULT_CHECK_DESIRES = 1,
    GOMAP_RESULT_SUCCESS = 2,
    GOMAP_RESULT_FAIL = 3,
    GOMAP_RESULT_INTERRUPTED = 4,
    GOMAP_RESULT_DEFAULT = 5,
    // No result, wherever one is stored or requested.
    GOMAP_RESULT_NONE = 6,
};

struct ZrGomapConditions
{
    // Prerequisites appended, filters added where absent, scope masks joined.
    void Merge(const ZrGomapConditions& other);
    // The first entry of a label stays.
    void AddFilter(ZrLabel8 label, bool value);
    const ZrGomapFilter* FindFilter(ZrLabel8 label) const;
    // Every top-level leaf of both lists as a filter entry, unless the label has one.
    void AddPrerequisiteFilters();

    ZrString8 m_strName;
    std::vector<ZrGomapPrerequisite> m_akPrerequisites[2];
    ZrGomapFilters m_kFilters;
    u32 m_uIgnoredScopes = 0;
};

struct ZrGomapMessageHandlerSpec
{
    ZrGomapMessageHandlerSpec();

    ZrGomapConditions m_kConditions;
    bool m_bDefaultResult = false;
    ZrString16 m_strScript;
    ZrGomapScriptFunctionTable m_kHooks;
    ZrGomapScriptFunctionTable m_kResolved;
    ZrGomapStatusEffects m_akEffects[STATUS_EFFECT_SCOPE_COUNT];
    u32 m_eRequestedResult = GOMAP_RESULT_NONE;
    ZrGomapModifiersHelper m_kModifiers;
};

struct ZrGomapPostponeEntry
{
    // -1 for "Indefinitely".
    f32 m_fTime = 0.0f;
    f32 m_fFlexibility = 0.0f;
    bool m_bUseRealTime = false;
};

struct ZrGomapUsageTimeEntry
{
    u32 m_eResult = GOMAP_RESULT_SUCCESS;
    f32 m_fMinimum = FLT_MAX;
    f32 m_fMaximum = FLT_MAX;
    bool m_bUseRealTime = false;
};

struct ZrGomapActionSpec
{
    static constexpr u32 HOOK_COUNT = 8;
    ZrGomapActionSpec();
    // A copy has its own attributes map, with copies of the values.
    ZrGomapActionSpec(const ZrGomapActionSpec& other);
    ZrGomapActionSpec& operator=(const ZrGomapActionSpec& other);

    ZrGomapConditions m_kConditions;
    ZrLabel8 m_kTemplateLabel;
    // Set at link time; null without template.
    const ZrGomapActionSpec* m_pTemplate = nullptr;
    ZrString16 m_strScript;
    ZrGomapScriptFunctionTable m_kHooks;
    ZrGomapScriptFunctionTable m_kResolved;
    f32 m_fBaseDesirability = 0.0f;
    ZrGomapStatusEffects m_akEffects[STATUS_EFFECT_SCOPE_COUNT];
    ZrGomapPostponeEntry m_akPostpone[HOOK_COUNT];
    std::vector<ZrGomapUsageTimeEntry> m_kUsageTimes;
    std::vector<ZrLabel8> m_kGoals;
    ZrGomapLabelMap<ZrGomapMessageHandlerSpec> m_kHandlers;
    ZrRefPtr<ZrGomapAttributesMap> m_kAttributes;
    ZrGomapModifiersHelper m_kModifiers;
    bool m_bReplanCheckPoint = false;
    bool m_bReplanLocked = false;
    bool m_bAddActionGoals = false;
};

struct ZrGomapGoalSpec
{
    static constexpr u32 HOOK_COUNT = 10;
    ZrGomapGoalSpec();

    ZrString8 m_strName;
    // Unique, in the order first named.
    std::vector<ZrLabel8> m_kGroups;
    ZrString16 m_strScript;
    ZrGomapScriptFunctionTable m_kHooks;
    ZrGomapScriptFunctionTable m_kResolved;
    f32 m_fMinDesirability = 0.0f;
    f32 m_fMaxDesirability = FLT_MAX;
    f32 m_fBaseDesirability = 0.0f;
    ZrGomapModifiersHelper m_kModifiers;
};

struct ZrGomapBehaviourSpec
{
    ZrGomapBehaviourSpec();

    ZrString8 m_strName;
    ZrGomapLabelMap<ZrGomapActionSpec> m_kActions;
    ZrGomapLabelMap<ZrGomapGoalSpec> m_kGoals;
    ZrGomapLabelMap<ZrGomapMessageHandlerSpec> m_kHandlers;
    // Push and Pop.
    ZrGomapModifiersHelper m_kModifiers;
};

//-----------------------------------------------------------------------------
// Library
//-----------------------------------------------------------------------------
class ZrGomapSpecsLibrary
{
public:
    // Reads "Actions", "Goals" and "Behaviour" and lets everything else pass.
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrGomapSpecsLibrary* library) : m_pLibrary(library) {}
        bool ParseNode(ZrXmlNode* node) override;
        ZrGomapSpecsLibrary* m_pLibrary;
    };

    // Never destroyed: its texts come from the program's allocator.
    static ZrGomapSpecsLibrary& Instance();
    ZrGomapSpecsLibrary() : m_kLoader(this) {}

    // Every "*.xml" of the folder and its sub-folders in name order, then the linking of every definition.
    bool Load(const ZrPath& folder);
    // Empties the maps and reads every file loaded so far again; no linking follows.
    bool Reload();
    // Links every stored definition to its scripts, classes and template.
    void LinkAll();
    // Empties the maps; a later Load reads its files again.
    void Clear();
    // A behaviour made in code (tests, tools): stored under its name's label unless that label is taken.
    bool InsertBehaviour(const ZrGomapBehaviourSpec& behaviour);
    // The bound hooks of every stored definition, a behaviour's own copies counted too.
    u32 CountBoundHooks() const;

    const ZrGomapActionSpec* FindAction(ZrLabel8 label) const { return m_kActions.Find(label); }
    const ZrGomapGoalSpec* FindGoal(ZrLabel8 label) const { return m_kGoals.Find(label); }
    const ZrGomapBehaviourSpec* FindBehaviour(ZrLabel8 label) const { return m_kBehaviours.Find(label); }
    const ZrGomapLabelMap<ZrGomapActionSpec>& GetActions() const { return m_kActions; }
    const ZrGomapLabelMap<ZrGomapGoalSpec>& GetGoals() const { return m_kGoals; }
    const ZrGomapLabelMap<ZrGomapBehaviourSpec>& GetBehaviours() const { return m_kBehaviours; }
    Loader& GetLoader() { return m_kLoader; }

private:
    friend class ZrGomapSpecsReader;
    ZrGomapLabelMap<ZrGomapActionSpec> m_kActions;
    ZrGomapLabelMap<ZrGomapGoalSpec> m_kGoals;
    ZrGomapLabelMap<ZrGomapBehaviourSpec> m_kBehaviours;
    Loader m_kLoader;
};
