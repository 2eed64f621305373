// ZrEnvironmentUpgradeType: the names of the upgrade definitions file: the pieces of the club grounds that can be
// rebuilt, the upgrade branches that challenges credit and the navigation-mesh flags of a piece. Every conversion
// compares the whole text, case-sensitively.
#pragma once

#include "core/ZrString.h"

// Values as the game database stores them and events carry them; 14 is not used.
enum ZrEnvironmentUpgradeType : u32
{
    ENVIRONMENT_UPGRADE_TYPE_BRIDGE = 0,
    ENVIRONMENT_UPGRADE_TYPE_GOALKEEPER_PITCH = 1,
    ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM = 2,
    ENVIRONMENT_UPGRADE_TYPE_LOCKER_ROOM = 3,
    ENVIRONMENT_UPGRADE_TYPE_MAIN_OFFICE = 4,
    ENVIRONMENT_UPGRADE_TYPE_MAIN_PITCH = 5,
    ENVIRONMENT_UPGRADE_TYPE_PATHS_AND_SQUARE = 6,
    ENVIRONMENT_UPGRADE_TYPE_PHYSIOTHERAPIST_OFFICE = 7,
    ENVIRONMENT_UPGRADE_TYPE_PRESS_ROOM = 8,
    ENVIRONMENT_UPGRADE_TYPE_PSYCHOLOGY_CLINIC = 9,
    ENVIRONMENT_UPGRADE_TYPE_RUNNING_TRACK = 10,
    ENVIRONMENT_UPGRADE_TYPE_SECURITY_CHECKPOINT = 11,
    ENVIRONMENT_UPGRADE_TYPE_SMALL_PITCH = 12,
    ENVIRONMENT_UPGRADE_TYPE_STAND = 13,
    ENVIRONMENT_UPGRADE_TYPE_NONE = 15,
};

enum ZrChallengeUpgradeBranch : u32
{
    TUTORIAL_BRANCH = 0,
    GOALS_UPGRADE_BRANCH = 1,
    CLEAN_SHEET_UPGRADE_BRANCH = 2,
    LEAGUE_UPGRADE_BRANCH = 3,
    PHYSICAL_UPGRADE_BRANCH = 4,
    TACTICAL_UPGRADE_BRANCH = 5,
    TECHNICAL_UPGRADE_BRANCH = 6,
    RELAX_UPGRADE_BRANCH = 7,
    ADDICTIONS_UPGRADE_BRANCH = 8,
    HAPPINESS_UPGRADE_BRANCH = 9,
    SUPER_TRAININGS_UPGRADE_BRANCH = 10,
    INVALID_BRANCH = 11,
};

// Per-branch arrays have one entry per value, INVALID_BRANCH included.
constexpr u32 UPGRADE_BRANCH_COUNT = INVALID_BRANCH + 1;

// ENVIRONMENT_UPGRADE_TYPE_NONE for any other text.
ZrEnvironmentUpgradeType ZrParseEnvironmentUpgradeType(const ZrStringBase16& name);
// INVALID_BRANCH for any other text.
ZrChallengeUpgradeBranch ZrParseChallengeUpgradeBranch(const ZrStringBase16& name);
// The flag's bit; 0 for any other text.
u32 ZrParseNavMeshFlag(const ZrStringBase16& name);
