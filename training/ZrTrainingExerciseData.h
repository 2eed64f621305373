// ZrTrainingExerciseData: what one round of each training exercise does to a player (skills raised and lowered, energy
// cost, injury risk, indoor, whether it counts as training), by exercise, level and role. The game module creates it at
// start and destroys it at exit; LoadExerciseData reads the training data file, which is outside input: every list is
// bounded and every number checked.
#pragma once

#include "career/managers/ZrExerciseRound.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <map>
#include <vector>

class ZrXmlNode;

class ZrTrainingExerciseData : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A file's exercises, levels per exercise and roles per level are cut at this many with one line.
    static constexpr u32 MAX_ENTRIES = 4096;

    // Creates the data when there are none and returns them; null (nothing changed) when they exist.
    static ZrTrainingExerciseData* CreateInstance();
    static void DestroyInstance();
    static ZrTrainingExerciseData* Instance();

    // The body parts an exercise may injure, as bits; the same bits as the injuries' categories.
    enum InjuryBodyPart : u32
    {
        NONE = 0,
        INTERNAL = 1,
        UPPER_BODY = 2,
        FOOT = 4,
        ARM = 8,
        HEAD = 16,
        NECK = 32,
        HAND = 64,
        LEG = 128,
    };

    // The skill numbers of the file: 0..15 single skills, 16..18 a group, 19 every skill, 20 none.
    enum SkillNumber : u32
    {
        SKILL_PHYSICAL = 16,
        SKILL_TECHNICAL = 17,
        SKILL_TACTICAL = 18,
        SKILL_OVERALL = 19,
        SKILL_NONE = 20,
    };

    // One exercise, level and role.
    struct Entry
    {
        f32 m_fEnergy = -1.0f;
        f32 m_fInjury = -1.0f;
        bool m_bIndoor = false;
        bool m_bValidForTraining = true;
        // ZrInjuryManager::ECause bits and InjuryBodyPart bits.
        u16 m_uInjuryCauses = 0;
        u16 m_uBodyParts = 0;
        std::vector<ZrExerciseRound::SkillAmount> m_kImprovements;
        std::vector<ZrExerciseRound::SkillAmount> m_kDecreases;

        bool AllowsInjuries() const { return m_uInjuryCauses != 0 && m_fInjury > 0.0f; }
        bool HasEnergyCost() const { return m_fEnergy > 0.0f; }
        // The career managers' round record of this entry.
        ZrExerciseRound ToRound() const;
    };

    // One exercise element: its levels by level label, each with its roles by role label (ordered by label value).
    struct Exercise
    {
        ZrLabel8 m_kName;
        u32 m_uType = 59;
        std::map<u32, std::map<u32, Entry>> m_kLevels;
    };

    bool HasExercises() const { return !m_kExercises.empty(); }
    bool IsLoaded() const { return HasExercises(); }
    // What the career managers do as they are made: the instance, when there is one, reads its file unless it holds
    // exercises already. False when there is no instance or the file fails (logged).
    static bool EnsureLoaded();
    const std::vector<Exercise>& GetExercises() const { return m_kExercises; }
    void Clear() { m_kExercises.clear(); }

    // Reads the file named by ZR_TRAINING_DATA_PATH; false (logged) when it fails. Records read before a failure stay.
    bool LoadExerciseData();
    bool LoadExerciseData(const ZrPath& path);
    // The document's root; the same rules as the file.
    bool LoadExerciseRoot(const ZrXmlNode* root);

    // The first record of the name; then the level (0..3, else the empty level label) falling back to the empty level
    // label, and the role falling back to the empty role label (the empty role to the level's first role).
    const Entry* FindEntry(ZrLabel8 name, ZrLabel8 role, u32 level) const;
    // The first record of the type, with the empty role label.
    const Entry* FindEntryByType(u32 type, u32 level) const;
    bool HasEnergyCost(u32 type, u32 level) const;
    // The intensity the training screens' bars show for the level of the type: the data have no intensity of their
    // own, so 1 when the level's record raises some skill, else 0.
    u8 GetIntensity(u32 level, u32 type) const;
    // Some role at some level of some record of the type raises the skill or every skill; decreases do not count.
    bool ImprovesSkill(u32 type, u32 skill) const;
    // As ImprovesSkill, for the records of the name only: two exercises may share a type (the save shots and the
    // silhouettes); an empty name takes every record of the type.
    bool NamedExerciseImprovesSkill(ZrLabel8 name, u32 type, u32 skill) const;

    static void GetPhysicalSkills(std::vector<u32>& out);
    static void GetTechnicalSkills(std::vector<u32>& out);
    static void GetTacticalSkills(std::vector<u32>& out);
    // The first of the file's skill names the attribute name contains, in the file's search order; SKILL_NONE without.
    static u32 ParseSkillName(const char16_t* name, u32 length);

private:
    static const Entry* FindInExercise(const Exercise& exercise, ZrLabel8 role, u32 level);

    std::vector<Exercise> m_kExercises;
};
