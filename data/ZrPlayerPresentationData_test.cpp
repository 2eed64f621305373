// ZrPlayerPresentationData tests: the loading screen's file index comes from the row with the highest priority, and
// an empty table answers 0.
#include "data/ZrPlayerPresentationData.h"

#include "data/ZrDataTables.h"
#include "tests/ZrTestDataWorld.h"

namespace
{
class PlayerPresentationDataTest : public ZrTestDataWorld
{
protected:
    void AddPresentation(u32 fileIndex, u32 priority)
    {
        const ZrDbRowRef row = m_pData->GetPlayersPresentationTable()->CreateRow();
        ZrPlayersPresentationDataTable::SetFileIndex(row.m_uRecord, fileIndex);
        ZrPlayersPresentationDataTable::SetLoadingPriority(row.m_uRecord, priority);
    }
};
} // namespace

TEST_F(PlayerPresentationDataTest, TheHighestLoadingPriorityGivesTheFileIndex)
{
    EXPECT_EQ(ZrPlayerPresentationData::GetFirstFileIndex(), 0u);
    AddPresentation(11, 2);
    AddPresentation(22, 9);
    AddPresentation(33, 4);
    EXPECT_EQ(ZrPlayerPresentationData::GetFirstFileIndex(), 22u);
}
