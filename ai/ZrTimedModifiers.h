// ZrTimedModifiers: numbers changed for a while. A description (read from XML or the library of named ones) makes a
// live modifier with a start and an end time; a collection holds modifiers in order, drops the expired ones and
// passes a value through the active ones. Modifiers and collections are reflected so that a saved game keeps them
// with their remaining times.
//
// Index: ZrTimedModifierExpireMode, ZrTimedModifierDescription and ZrTimedModifierRemoval (XML), ZrTimedModifier and
// its kinds, ZrTimedModifiersFactory (scripts), ZrTimedModifiersCollection, ZrTimedModifiersLibrary.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"

#include <map>
#include <vector>

class ZrGomap;
class ZrXmlNode;

enum ZrTimedModifierExpireMode : i32
{
    ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION = 0,
    ZR_TIMED_MODIFIER_EXPIRE_MODE_FIRST_USE = 1,
    ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE = 2,
};

//-----------------------------------------------------------------------------
// Descriptions
//-----------------------------------------------------------------------------

struct ZrTimedModifierDescription
{
    enum EFunction : u32
    {
        FUNCTION_MULADD = 0,
        FUNCTION_LINEARMUL = 1,
        FUNCTION_POWERCURVE = 2,
        FUNCTION_ASYNCURVE = 3,
        FUNCTION_DOUBLEASYNCURVE = 4,
        FUNCTION_NONE = 5,
    };
    enum EStartTimeMode : u32
    {
        START_RELATIVE = 0,
        START_CONTINUE = 1,
        START_ABSOLUTE = 2,
    };

    // Reads the element on top of what the description holds; false for a "Use" without library entry or a bad
    // start-time or expire mode (the other fields are still read).
    static bool Parse(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, ZrTimedModifierDescription& description);
    void AddGroup(ZrLabel8 group);

    ZrLabel8 m_kName;
    // Unique labels in the order first added.
    std::vector<ZrLabel8> m_kGroups;
    ZrLabel8 m_kTarget;
    u32 m_eFunction = FUNCTION_NONE;
    u32 m_eStartTimeMode = START_RELATIVE;
    u32 m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION;
    f32 m_fStartTime = 0.0f;
    f32 m_fMinDuration = 0.0f;
    f32 m_fMaxDuration = 0.0f;
    f32 m_afParameters[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ZrString16 m_strText;
};

struct ZrTimedModifierRemoval
{
    // Valid only when exactly one of "Name" and "Group" is given.
    static bool Parse(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, ZrTimedModifierRemoval& removal);

    ZrLabel8 m_kName;
    ZrLabel8 m_kGroup;
    ZrLabel8 m_kTarget;
    bool m_bMustExist = false;
};

// base, base + "Seconds", "Minutes", "Hours", "Days": the first present one, in seconds; false (value kept) when none.
bool ZrReadTimedModifierTime(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, const char16_t* base, f32& value);
// Minimum from "Time", "Duration", "Min", maximum from "Time", "Duration", "Max" (later ones win); true when both read.
bool ZrReadTimedModifierDurationRange(ZrXmlDefinitionsLoader& loader, const ZrXmlNode* node, f32& minimum,
                                      f32& maximum);

//-----------------------------------------------------------------------------
// Modifiers
//-----------------------------------------------------------------------------

class ZrTimedModifier : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Unique group labels, saved as a u32 count and the label values.
    class GroupsSet : public std::vector<ZrLabel8>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    virtual f32 Apply(f32 value, f32 time) const = 0;
    virtual void SetStartTime(f32 time) { m_fStartTime = time; }
    virtual void SetEndTime(f32 time) { m_fEndTime = time; }
    void AddGroup(ZrLabel8 group);
    bool HasGroup(ZrLabel8 group) const;

    bool IsActive(f32 time) const
    {
        return time >= m_fStartTime && (time < m_fEndTime || m_eExpireMode == ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE);
    }
    bool IsExpired(f32 time) const
    {
        return time >= m_fEndTime && m_eExpireMode != ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE;
    }

    // A new modifier of the description's kind; null for the kind none. The duration is drawn from RANDOMIZER_GAMEPLAY
    // only when the minimum and maximum differ.
    static ZrRefPtr<ZrTimedModifier> CreateFromDescription(const ZrTimedModifierDescription& description, f32 now,
                                                           f32 continueTime);
    // The same with the planner's current time as now.
    static ZrRefPtr<ZrTimedModifier> CreateFromDescription(const ZrGomap* gomap,
                                                           const ZrTimedModifierDescription& description,
                                                           f32 continueTime);

    f32 m_fStartTime = 0.0f;
    f32 m_fEndTime = 0.0f;
    i32 m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_DURATION;
    // Not saved.
    ZrLabel8 m_kName;
    GroupsSet m_kGroups;
};

class ZrTimedModifierMulAdd : public ZrTimedModifier
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 Apply(f32 value, f32 time) const override;
    void SetMul(f32 mul) { m_fMul = mul; }
    void SetAdd(f32 add) { m_fAdd = add; }
    f32 m_fMul = 0.0f;
    f32 m_fAdd = 0.0f;
};

class ZrTimedModifierLinear : public ZrTimedModifier
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 Apply(f32 value, f32 time) const override;
    // Each keeps the cached slope up to date.
    void SetStartTime(f32 time) override;
    void SetEndTime(f32 time) override;
    void SetStartFactor(f32 factor);
    void SetEndFactor(f32 factor);
    void OnPostLoad() override { UpdateSlope(); }
    // 0 when the end equals the start.
    f32 GetSlope() const { return m_fSlope; }
    void UpdateSlope();

    f32 m_fStartFactor = 0.0f;
    f32 m_fEndFactor = 0.0f;

private:
    // Never saved: made again from the factors and times.
    f32 m_fSlope = 0.0f;
};

// The factor kinds whose factor follows a curve g(u) of the progress u from the start to the end time.
class ZrTimedModifierCurvePower : public ZrTimedModifier
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 Apply(f32 value, f32 time) const override;
    f32 m_fStartFactor = 0.0f;
    f32 m_fEndFactor = 0.0f;
    f32 m_fCurveK = 0.0f;
};

// The fields and setters the asymmetric curve inherits; no instances of its own.
class ZrTimedModifierCurve : public ZrTimedModifier
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    void SetStartFactor(f32 factor) { m_fStartFactor = factor; }
    void SetEndFactor(f32 factor) { m_fEndFactor = factor; }
    void SetCurveK(f32 k) { m_fCurveK = k; }
    f32 m_fStartFactor = 0.0f;
    f32 m_fEndFactor = 0.0f;
    f32 m_fCurveK = 0.0f;
};

class ZrTimedModifierCurveAsyn : public ZrTimedModifierCurve
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 Apply(f32 value, f32 time) const override;
};

class ZrTimedModifierCurveAsynDouble : public ZrTimedModifier
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 Apply(f32 value, f32 time) const override;
    void SetCenter(f32 center) { m_fCenter = center; }
    f32 m_fStartFactor = 0.0f;
    f32 m_fEndFactor = 0.0f;
    f32 m_fCurveK = 0.0f;
    f32 m_fCenter = 0.0f;
};

//-----------------------------------------------------------------------------
// Factory
//-----------------------------------------------------------------------------

// What a planner hands scripts to make modifiers with; the delayed forms start at the planner's time plus the delay.
// Each answers a modifier nobody holds yet: the receiver takes the first reference.
class ZrTimedModifiersFactory : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    explicit ZrTimedModifiersFactory(ZrGomap* gomap = nullptr) : m_pGomap(gomap) {}

    static ZrTimedModifier* CreateMAddTimedModifierFromTime(ZrLabel8 name, f32 startTime, f32 duration, f32 mul,
                                                            f32 add, i32 expireMode);
    ZrTimedModifier* CreateMAddTimedModifierDelayed(ZrLabel8 name, f32 delay, f32 duration, f32 mul, f32 add,
                                                    i32 expireMode) const;
    static ZrTimedModifier* CreateLinearTimedModifierFromTime(ZrLabel8 name, f32 startTime, f32 duration,
                                                              f32 startFactor, f32 endFactor, i32 expireMode);
    ZrTimedModifier* CreateLinearTimedModifierDelayed(ZrLabel8 name, f32 delay, f32 duration, f32 startFactor,
                                                      f32 endFactor, i32 expireMode) const;
    // Null for a name the library does not hold.
    static ZrTimedModifier* CreateTimedModifierFromLibrary(ZrLabel8 name, f32 now, f32 continueTime);

    ZrGomap* m_pGomap;
};

//-----------------------------------------------------------------------------
// Collections
//-----------------------------------------------------------------------------

// Modifiers in insertion order, one reference held on each. Saved as a u32 count and each modifier by pointer.
class ZrTimedModifiersCollection
{
public:
    ZR_RTTI_DECLARE_GENERIC_CLASS();
    // A saved collection holding more modifiers than this is refused.
    static constexpr u32 MAX_SAVED_MODIFIERS = 4096;

    // With replace and a named modifier, the modifiers of that name leave first.
    void Add(ZrTimedModifier* modifier, bool replace = false);
    bool RemoveByName(ZrLabel8 name);
    bool RemoveByGroup(ZrLabel8 group);
    void RemoveExpired(f32 time);
    void RemoveFirstUse();
    void Consume(f32 time)
    {
        RemoveFirstUse();
        RemoveExpired(time);
    }
    // The value through every modifier active at time, in list order.
    f32 ApplyAll(f32 value, f32 time) const;
    ZrTimedModifier* FindByName(ZrLabel8 name) const;
    // False when none has the name, else whether the first of that name is active.
    bool IsActiveByName(ZrLabel8 name, f32 time) const;
    // Appends the active ones (no reference taken).
    void CollectActive(f32 time, std::vector<ZrTimedModifier*>& out) const;
    // The first active one; each further active one logs an error line.
    ZrTimedModifier* GetSingleActive(f32 time) const;
    u32 GetCount() const { return static_cast<u32>(m_TimedModifiers.size()); }
    ZrTimedModifier* GetAt(u32 index) const { return index < GetCount() ? m_TimedModifiers[index].Get() : nullptr; }
    void Clear() { m_TimedModifiers.clear(); }

    std::vector<ZrRefPtr<ZrTimedModifier>> m_TimedModifiers;
};

//-----------------------------------------------------------------------------
// Library
//-----------------------------------------------------------------------------

class ZrTimedModifiersLibrary
{
public:
    // Reads the top-level "Modifier" elements into the library; the first definition of a name stays.
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrTimedModifiersLibrary* library) : m_pLibrary(library) {}
        bool ParseNode(ZrXmlNode* node) override;
        ZrTimedModifiersLibrary* m_pLibrary;
    };

    static ZrTimedModifiersLibrary& Instance();
    ZrTimedModifiersLibrary() : m_kLoader(this) {}

    // Every "*.xml" of the folder and its subfolders; failures are only logged.
    void Load(const ZrPath& folder);
    const ZrTimedModifierDescription* Find(ZrLabel8 name) const;
    // False when the name is taken already.
    bool Insert(const ZrTimedModifierDescription& description);
    u32 GetCount() const { return u32(m_kDescriptions.size()); }
    // Empties the library; a later Load reads its files again.
    void Clear()
    {
        m_kDescriptions.clear();
        m_kLoader.ForgetLoaded();
    }

private:
    std::map<u32, ZrTimedModifierDescription> m_kDescriptions;
    Loader m_kLoader;
};
