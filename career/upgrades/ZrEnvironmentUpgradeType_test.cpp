// ZrEnvironmentUpgradeType tests: the three name tables of the upgrade definitions, whole text and exact case.
#include "career/upgrades/ZrEnvironmentUpgradeType.h"

#include <gtest/gtest.h>

TEST(EnvironmentUpgradeTypeTest, NamesReadAsTheirValuesAndAnythingElseAsNone)
{
    const struct
    {
        const char16_t* m_pName;
        u32 m_uType;
        u32 m_uBranch;
        u32 m_uFlag;
    } cases[] = {
        {u"ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM", 2, INVALID_BRANCH, 0},
        {u"ENVIRONMENT_UPGRADE_TYPE_GOALKEEPER_PITCH", 1, INVALID_BRANCH, 0},
        {u"ENVIRONMENT_UPGRADE_TYPE_STAND", 13, INVALID_BRANCH, 0},
        {u"environment_upgrade_type_stand", 15, INVALID_BRANCH, 0},
        {u"ENVIRONMENT_UPGRADE_TYPE_STAND ", 15, INVALID_BRANCH, 0},
        {u"TUTORIAL_BRANCH", 15, TUTORIAL_BRANCH, 0},
        {u"SUPER_TRAININGS_UPGRADE_BRANCH", 15, SUPER_TRAININGS_UPGRADE_BRANCH, 0},
        {u"Goals_Upgrade_Branch", 15, INVALID_BRANCH, 0},
        {u"FLAG_IS_PITCH_AREA", 15, INVALID_BRANCH, 0x20},
        {u"FLAG_IS_RADIO", 15, INVALID_BRANCH, 0x1000000},
        {u"FLAG_IS_GYM", 15, INVALID_BRANCH, 0x40000},
        {u"", 15, INVALID_BRANCH, 0},
    };
    for (const auto& c : cases) {
        const ZrString16 name(c.m_pName);
        EXPECT_EQ(u32(ZrParseEnvironmentUpgradeType(name)), c.m_uType) << ZrToUtf8(name).CStr();
        EXPECT_EQ(u32(ZrParseChallengeUpgradeBranch(name)), c.m_uBranch) << ZrToUtf8(name).CStr();
        EXPECT_EQ(ZrParseNavMeshFlag(name), c.m_uFlag) << ZrToUtf8(name).CStr();
    }
}
