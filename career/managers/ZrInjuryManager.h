// ZrInjuryManager: the club level component that keeps the kinds of injury and illness, read from the injuries
// file, and answers the candidates of a cause and a seriousness.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"

#include <map>
#include <vector>

class ZrPath;
class ZrXmlNode;

class ZrInjuryManager : public ZrLevelComponent
{
public:
    enum EInjuryType : u32
    {
        TYPE_INJURY = 0,
        TYPE_ILLNESS = 1,
    };
    enum ESeriousness : u32
    {
        SERIOUSNESS_LIGHT = 0,
        SERIOUSNESS_MEDIUM = 1,
        SERIOUSNESS_HARD = 2,
    };
    // The body part.
    enum ECategory : u32
    {
        CATEGORY_INTERNAL = 1,
        CATEGORY_UPPER_BODY = 2,
        CATEGORY_FOOT = 4,
        CATEGORY_ARM = 8,
        CATEGORY_HEAD = 16,
        CATEGORY_NECK = 32,
        CATEGORY_HAND = 64,
        CATEGORY_LEG = 128,
    };
    enum ECause : u16
    {
        CAUSE_IMPACT_PLAYER = 1,
        CAUSE_IMPACT_FALL = 2,
        CAUSE_SPRINTING = 4,
        CAUSE_JUMPING = 8,
        CAUSE_KICKING_BALL = 16,
        CAUSE_CATCHING_BALL = 32,
        CAUSE_LIFTING_WEIGHTS = 64,
        CAUSE_WRONG_MOVEMENT = 128,
        CAUSE_WEAR_TEAR = 256,
        CAUSE_FREE_TIME = 512,
    };
    enum ETreatment : u32
    {
        TREATMENT_REST = 0,
        TREATMENT_PHYSIO = 1,
    };

    // One kind of injury or illness; durations in days.
    struct InjuryInfo
    {
        InjuryInfo();

        ZrLabel8 m_kLabel;
        ZrString16 m_strName;
        ZrString8 m_strSymbol;
        ZrString8 m_strDescription;
        u32 m_uType = TYPE_INJURY;
        u32 m_uMinUnits = 0;
        u32 m_uMaxUnits = 0;
        u32 m_uSeriousness = SERIOUSNESS_LIGHT;
        // Per cent of the duration during which the player cannot train at all.
        u32 m_uInactiveRatio = 0;
        bool m_bRecurrence = false;
        bool m_bContagious = false;
        u32 m_uCategory = CATEGORY_UPPER_BODY;
        u16 m_uCause = 0;
        u32 m_uTreatment = TREATMENT_PHYSIO;
        ZrLabel8 m_kAnimation;
    };

    // The file holds a few dozen kinds; a larger one is cut here with one line.
    static constexpr u32 MAX_DEFINITIONS = 4096;

    ZrInjuryManager();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Parses the file into the manager's definitions; false (logged) at the first fault, keeping what was stored.
    static bool LoadInjuriesInfo(const ZrPath& path, ZrInjuryManager* manager);
    // The same over a parsed document.
    static bool LoadInjuriesRoot(const ZrXmlNode* root, ZrInjuryManager* manager);

    bool FindInjuryInfo(ZrLabel8 label, InjuryInfo* out) const;
    // Injuries of the seriousness whose causes hold every bit of cause, in map order.
    std::vector<InjuryInfo> GetInjuryCandidates(u32 cause, u32 seriousness) const;
    std::vector<InjuryInfo> GetIllnessCandidates(u32 seriousness) const;
    u32 GetDefinitionCount() const { return static_cast<u32>(m_kDefinitions.size()); }
    bool AreDefinitionsLoaded() const { return m_bDefinitionsLoaded; }

private:
    static bool ParseInfo(const ZrXmlNode* node, InjuryInfo& info);

    // Keyed by the label value.
    std::map<u32, InjuryInfo> m_kDefinitions;
    bool m_bDefinitionsLoaded = false;
};
