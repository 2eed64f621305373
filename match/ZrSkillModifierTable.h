// ZrSkillModifierTable: how a player's energy, mood and six vices change how well he uses each of his 16 skills: a
// response function per (skill, influence) read once from the skill-modifier file, and the product of the eight
// responses as the skill's multiplier. One table for the program; main thread only.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"

class ZrXmlNode;

class ZrSkillModifierTable : public ZrXmlDefinitionsLoader
{
public:
    static constexpr u32 SKILL_COUNT = 16;
    static constexpr u32 INFLUENCE_COUNT = 8;
    static constexpr u32 EXTENDED_COUNT = 10;
    static constexpr u32 STEP_COUNT = 9;

    enum EFunction : u32
    {
        FUNCTION_THRESHOLD = 0,
        FUNCTION_THRESHOLD_EXTENDED = 1,
        FUNCTION_SWEET_SPOT = 2,
        FUNCTION_SWEET_SPOT_2 = 3,
        FUNCTION_LINEAR = 4,
    };
    // The influences in file order: energy, mood, then the vices.
    enum EInfluence : u32
    {
        INFLUENCE_ENERGY = 0,
        INFLUENCE_MOOD,
        INFLUENCE_ALCOHOL,
        INFLUENCE_EGO,
        INFLUENCE_FOOD,
        INFLUENCE_GAMBLING,
        INFLUENCE_PARTY,
        INFLUENCE_SEX,
    };

    struct Descriptor
    {
        u32 m_uFunction = FUNCTION_THRESHOLD;
        f32 m_fA = 0.0f;
        f32 m_fB = 0.0f;
        f32 m_fC = 0.0f;
        f32 m_afSteps[STEP_COUNT] = {};
        bool m_bDefined = false;
    };

    // A player's eight influence values, each 0..1 as the functions read them.
    struct Inputs
    {
        f32 m_afValues[INFLUENCE_COUNT] = {};
    };

    static ZrSkillModifierTable* CreateInstance();
    static void DestroyInstance();
    static ZrSkillModifierTable* Instance();

    // The influences from the player's energy (0..100), mood (0..1) and vice values (-100..100, in influence order
    // alcohol, ego, food, gambling, party, sex); without current data the mood and vices read 0.
    static Inputs MakeInputs(f32 energy, bool hasData, f32 mood, const f32 vices[6]);

    // Loads the file the setting names, once: a second call answers true at once, also after a failed first.
    bool LoadSkillsModifiers();
    // The same from a given file (tests and tools); once as well.
    bool LoadSkillsModifiers(const ZrPath& path);
    bool IsLoaded() const { return m_bLoaded; }

    // The product of the eight responses; 1 for a skill index out of range.
    f32 GetSkillModifier(const Inputs& inputs, u32 skill) const;
    f32 GetHomeAwayModifier(bool home) const { return home ? m_fHome : m_fAway; }
    // False before loading.
    bool GetThresholds(f32* first, f32* second) const;
    // One response at an input value.
    f32 Evaluate(const Descriptor& descriptor, f32 v) const;
    const Descriptor& GetDescriptor(u32 skill, u32 influence) const;
    // The number of (skill, influence) pairs the file left undefined (each logged once after the load).
    u32 GetUndefinedCount() const;

    bool ParseNode(ZrXmlNode* node) override;

    // The skill and influence indices of the names; NONE_INDEX for another name.
    static constexpr u32 NONE_INDEX = 0xFFFFFFFFu;
    static u32 FindSkill(const ZrString16& name);
    static u32 FindInfluence(const ZrString16& name);

private:
    bool ParseConfiguration(const ZrXmlNode* node);
    bool ParseSkill(const ZrXmlNode* node, u32 skill);
    bool ParseDescriptor(const ZrXmlNode* node, Descriptor* descriptor);
    void ReportUndefined() const;

    f32 m_afThresholds[2] = {};
    f32 m_afExtended[EXTENDED_COUNT] = {};
    f32 m_fSweetSpot = 0.0f;
    f32 m_fSweetSpotDelta = 0.0f;
    f32 m_fHome = 0.0f;
    f32 m_fAway = 0.0f;
    Descriptor m_aakDescriptors[SKILL_COUNT][INFLUENCE_COUNT];
    bool m_bLoaded = false;
};
