// ZrRelationData tests: relations made in pairs, found in either direction, and a friendship kept symmetric.
#include "data/ZrRelationData.h"

#include "tests/ZrTestDataWorld.h"

namespace
{
class RelationDataTest : public ZrTestDataWorld
{
protected:
    u32 AddUserPlayer() { return m_pData->GetUserPlayersTable()->CreateRow().m_uRecord; }
    u32 Relations() const { return m_pData->GetRelationsTable()->GetLiveRowCount(); }
    ZrRelationData Find(u32 from, u32 to)
    {
        ZrDbRowVector rows;
        m_pData->GetRelationsTable()->ForEachRow(
            [](const ZrDbRowRef& row, void* out) {
                static_cast<ZrDbRowVector*>(out)->push_back(row);
                return true;
            },
            &rows);
        for (const ZrDbRowRef& row : rows) {
            if (ZrRelationsDataTable::GetPlayerFrom(row.m_uRecord).m_uRecord == from &&
                ZrRelationsDataTable::GetPlayerTo(row.m_uRecord).m_uRecord == to)
                return ZrRelationData(row.m_uRecord);
        }
        return ZrRelationData();
    }
};
} // namespace

TEST_F(RelationDataTest, RelationsComeInPairs)
{
    u32 p = AddUserPlayer(), q = AddUserPlayer();
    ZrRelationData a = ZrRelationData::FindOrCreate(p, q);
    ASSERT_FALSE(a.IsNull());
    EXPECT_NE(a.GetCompanion(), nullptr);
    EXPECT_EQ(Relations(), 2u);
    EXPECT_EQ(ZrRelationsDataTable::GetPlayerFrom(a.GetRecord()).m_uRecord, p);
    EXPECT_EQ(ZrRelationsDataTable::GetPlayerTo(a.GetRecord()).m_uRecord, q);

    EXPECT_EQ(ZrRelationData::FindOrCreate(p, q).GetRecord(), a.GetRecord());
    EXPECT_EQ(Relations(), 2u);
    ZrRelationData b = ZrRelationData::FindOrCreate(q, p);
    EXPECT_NE(b.GetRecord(), a.GetRecord());
    EXPECT_EQ(b.GetRecord(), Find(q, p).GetRecord());
    EXPECT_EQ(Relations(), 2u);

    // Another pair of players makes another pair of rows.
    ZrRelationData::FindOrCreate(p, AddUserPlayer());
    EXPECT_EQ(Relations(), 4u);
}

TEST_F(RelationDataTest, FriendshipStaysSymmetric)
{
    u32 p = AddUserPlayer(), q = AddUserPlayer();
    ZrRelationData::FindOrCreate(p, q).SetFriendship(0.7f);
    EXPECT_FLOAT_EQ(Find(p, q).GetFriendship(), 0.7f);
    EXPECT_FLOAT_EQ(Find(q, p).GetFriendship(), 0.7f);

    // A relation whose reverse row is missing gets the pair made first.
    u32 r = AddUserPlayer();
    ZrDbRowRef lone = m_pData->GetRelationsTable()->CreateRow();
    ZrRelationsDataTable::SetPlayerFrom(lone.m_uRecord, ZrDbRowRef::FromRecord(p));
    ZrRelationsDataTable::SetPlayerTo(lone.m_uRecord, ZrDbRowRef::FromRecord(r));
    ZrRelationData(lone.m_uRecord).SetFriendship(-0.4f);
    EXPECT_FLOAT_EQ(Find(p, r).GetFriendship(), -0.4f);
    ASSERT_FALSE(Find(r, p).IsNull());
    EXPECT_FLOAT_EQ(Find(r, p).GetFriendship(), -0.4f);
    EXPECT_EQ(Relations(), 5u);
}
