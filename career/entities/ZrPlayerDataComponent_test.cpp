// ZrPlayerDataComponent tests: the condition factors come from the skill-modifier table in a match (the home or away
// factor applied) and stay 1 outside a match or before the table is read.
#include "career/entities/ZrPlayerDataComponent.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "match/ZrSkillModifierTable.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlayerDataComponentTest, TheConditionFactorsFollowTheSkillModifiersInAMatchOnly)
{
    ZrLogger::Create();
    ZrTestStartSceneFramework();
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    ASSERT_TRUE(documents.IsReady());
    // Every influence but energy is neutral: a player without a row has energy 100, so speed reads 1 + 0.2.
    std::string text = "<GameplaySpecs><Configuration><CpuHomeAwayModifier Home=\"1.5\" Away=\"0.5\"/>"
                       "</Configuration><Speed><Energy Function=\"Linear\" Delta=\"0.2\"/>";
    for (const char* influence : {"Mood", "Alcohol", "Ego", "Food", "Gambling", "Party", "Sex"})
        text += std::string("<") + influence + " Function=\"Linear\" Delta=\"0\"/>";
    text += "</Speed></GameplaySpecs>";
    files.Set(u"Modifiers.xml", text);
    ZrRefPtr<ZrPlayerDataComponent> data(new ZrPlayerDataComponent());
    const u32 speed = ZrPlayerDataComponent::SlotOfSkill(1);
    const u32 strength = ZrPlayerDataComponent::SlotOfSkill(0);
    // No table yet: 1 in every mode.
    ZrSkillModifierTable::DestroyInstance();
    data->RefreshConditionFactors(1);
    EXPECT_FLOAT_EQ(data->GetConditionFactor(speed), 1.0f);
    ZrSkillModifierTable* table = ZrSkillModifierTable::CreateInstance();
    ASSERT_TRUE(table->LoadSkillsModifiers(ZrPath(u"Modifiers.xml")));
    const struct
    {
        u32 m_uMode;
        f32 m_fSpeed;
        f32 m_fStrength;
    } rows[] = {{0, 1.0f, 1.0f}, {1, 1.2f * 1.5f, 0.0f}, {2, 1.2f * 0.5f, 0.0f}};
    for (const auto& row : rows) {
        data->RefreshConditionFactors(row.m_uMode);
        EXPECT_NEAR(data->GetConditionFactor(speed), row.m_fSpeed, 1e-5f) << row.m_uMode;
        // Strength is left undefined by the file: the multiplier 0 in a match.
        EXPECT_NEAR(data->GetConditionFactor(strength), row.m_fStrength, 1e-5f) << row.m_uMode;
    }
    ZrSkillModifierTable::DestroyInstance();
}
