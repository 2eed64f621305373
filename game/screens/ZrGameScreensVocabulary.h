// ZrGameScreensVocabulary: the game screens' input trigger names and the match screen's player-skill settings, each
// registered once before the program's entry function runs; the screens read them through these lookups.
#pragma once

#include "platform/ZrTypes.h"

class ZrInputTriggerName;

class ZrGameScreensVocabulary
{
public:
    // Groups: selected player, then home and away goalkeepers, defence, midfield and attack.
    static constexpr u32 SKILL_GROUPS = 9;
    static constexpr u32 SKILLS_PER_GROUP = 16;

    // The 188 names in registration order: the match screen's, the club grounds', the presentation's.
    static u32 GetTriggerCount();
    static const char* GetTriggerName(u32 index);
    static ZrInputTriggerName* GetTrigger(u32 index);
    // Null for a name the game screens do not register.
    static ZrInputTriggerName* FindTrigger(const char* name);

    // "ZR_MATCHTESTSCREEN_MATCH_TEAM_<group>_<skill>", skills in the order HANDLING ... SPEED.
    static const char* GetSkillKey(u32 group, u32 skill);
    // The setting's value (-1 unless a settings file gives one).
    static f32 GetSkillSetting(u32 group, u32 skill);
};
