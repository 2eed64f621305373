// Schema upgrade tests: rebuilt tables keep record indexes, values and indexes; references follow; old tables go, new ones come.
#include "db/ZrDbUpgrade.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
ZrDbValue At(u32 record, const ZrDbColumn* column)
{
    ZrDbValue v;
    v.BindRecord(record, column);
    return v;
}

ZrDbTable* Table(ZrDb* db, const char* name)
{
    i32 i = db->FindTable(name);
    return i < 0 ? nullptr : db->GetTable(i);
}

class DbUpgradeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pOld = ZrDb::Create();
        m_pModel = ZrDb::Create();
    }
    void TearDown() override
    {
        ZrDb::Destroy(m_pOld);
        ZrDb::Destroy(m_pModel);
    }
    ZrDb* m_pOld = nullptr;
    ZrDb* m_pModel = nullptr;
};
} // namespace

TEST_F(DbUpgradeTest, RebuildsChangedTablesAndFollowsReferences)
{
    // The old database.
    ZrDbTable* clubs = m_pOld->CreateTable("Clubs", 100);
    ZrDbColumn* name = clubs->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
    ZrDbColumn* city = clubs->AddColumn("city", ZrDb::COLUMN_TYPE_UINT16);
    ZrDbTable* players = m_pOld->CreateTable("Players", 100);
    ZrDbColumn* pname = players->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
    ZrDbColumn* club = players->AddColumn("club", ZrDb::COLUMN_TYPE_REFERENCE);
    club->SetTargetTable(clubs);
    ZrDbColumn* mate = players->AddColumn("mate", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    ZrDbTable* teams = m_pOld->CreateTable("Teams", 100);
    teams->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbTable* oldOnly = m_pOld->CreateTable("OldOnly", 100);
    ZrDbColumn* back = oldOnly->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbColumn* teamRef = teams->AddColumn("old", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    (void)back;
    ZrDbRowRef c[4], p[3], o, tm;
    for (u32 i = 0; i < 4; ++i) {
        clubs->NewRecord(&c[i]);
        At(c[i].m_uRecord, name).SetText8(("club" + std::to_string(i)).c_str());
        At(c[i].m_uRecord, city).SetUint(100 + i);
    }
    for (u32 i = 0; i < 3; ++i) {
        players->NewRecord(&p[i]);
        At(p[i].m_uRecord, pname).SetText8(("player" + std::to_string(i)).c_str());
        At(p[i].m_uRecord, club).SetRecord(c[3 - i].m_uRecord);
    }
    At(p[0].m_uRecord, mate).SetRecord(p[2].m_uRecord); // a reference within the table
    oldOnly->NewRecord(&o);
    teams->NewRecord(&tm);
    At(tm.m_uRecord, teamRef).SetRecord(o.m_uRecord); // into a table that goes away
    u32 index;
    ZrDbHeap::Get()->FindRecordOwner(c[1].m_uRecord, &index);
    clubs->DeleteRecord(c[1].m_uRecord, index);

    // The template: Clubs gained a column and a unique index, Teams changed a type only, New is new.
    ZrDbTable* mClubs = m_pModel->CreateTable("Clubs", 100);
    ZrDbColumn* mName = mClubs->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
    mClubs->AddColumn("city", ZrDb::COLUMN_TYPE_UINT16);
    mClubs->AddColumn("stadium", ZrDb::COLUMN_TYPE_UINT32);
    mClubs->AddIndex(mName, ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
    ZrDbTable* mPlayers = m_pModel->CreateTable("Players", 100);
    mPlayers->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
    mPlayers->AddColumn("club", ZrDb::COLUMN_TYPE_REFERENCE)->SetTargetTable(mClubs);
    mPlayers->AddColumn("mate", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    ZrDbTable* mTeams = m_pModel->CreateTable("Teams", 100);
    mTeams->AddColumn("x", ZrDb::COLUMN_TYPE_UINT16);
    mTeams->AddColumn("old", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    m_pModel->CreateTable("New", 100)->AddColumn("y", ZrDb::COLUMN_TYPE_UINT8);

    ZrDbUpgradeContext context{m_pOld, m_pModel, nullptr, nullptr};
    ASSERT_TRUE(ZrDb::UpgradeSchema(context));

    EXPECT_EQ(m_pOld->FindTable("OldOnly"), -1);
    EXPECT_EQ(m_pOld->FindTable("Clubs_deprecated"), -1);
    EXPECT_EQ(m_pOld->FindTable("Players_deprecated"), -1);
    ASSERT_NE(Table(m_pOld, "New"), nullptr);
    EXPECT_EQ(Table(m_pOld, "New")->CountRecords(), 0u);
    EXPECT_EQ(Table(m_pOld, "Teams"), teams); // same column names: not rebuilt
    ZrDbValue stale = At(tm.m_uRecord, teamRef);
    EXPECT_TRUE(stale.IsNull() || stale.GetRecord() == 0);

    ZrDbTable* nClubs = Table(m_pOld, "Clubs");
    ZrDbTable* nPlayers = Table(m_pOld, "Players");
    ASSERT_NE(nClubs, nullptr);
    ASSERT_NE(nPlayers, nullptr);
    ASSERT_EQ(nClubs->GetColumnCount(), 3u);
    EXPECT_EQ(nClubs->CountRecords(), 3u); // the deleted club stays deleted
    ASSERT_EQ(nClubs->m_vIndexes.size(), 1u);
    EXPECT_EQ(nClubs->m_vIndexes[0]->GetCount(), 3u);
    for (u32 i : {0u, 2u, 3u}) {
        ZrDbRowRef row;
        ASSERT_TRUE(nClubs->RecordOfRowIndex(&row, i));
        ASSERT_TRUE(ZrDbTable::IsLive(row.GetRecord())) << i;
        EXPECT_STREQ(At(row.m_uRecord, nClubs->GetColumn(0)).GetText8(), ("club" + std::to_string(i)).c_str());
        EXPECT_EQ(At(row.m_uRecord, nClubs->GetColumn(1)).GetUint(), 100u + i);
        EXPECT_TRUE(At(row.m_uRecord, nClubs->GetColumn(2)).IsNull());
    }
    ZrDbRowRef gone;
    ASSERT_TRUE(nClubs->RecordOfRowIndex(&gone, 1));
    EXPECT_FALSE(ZrDbTable::IsLive(gone.GetRecord()));
    // Queries through the rebuilt index.
    ZrDbQuery q;
    ZrDbValue key(nClubs->GetColumn(0));
    key.SetText8("club2");
    q.AddCondition(key, CONDITION_OP_EQUAL);
    EXPECT_EQ(nClubs->m_vIndexes[0]->EstimateCost(q), 5u);
    EXPECT_EQ(nClubs->Count(q), 1u);

    EXPECT_EQ(nPlayers->GetColumn(1)->GetTargetTable(), nClubs);
    for (u32 i = 0; i < 3; ++i) {
        ZrDbRowRef row, target;
        ASSERT_TRUE(nPlayers->RecordOfRowIndex(&row, i));
        ASSERT_TRUE(nClubs->RecordOfRowIndex(&target, 3 - i));
        EXPECT_EQ(At(row.m_uRecord, nPlayers->GetColumn(1)).GetRecord(), target.m_uRecord) << i;
    }
    ZrDbRowRef first, third;
    nPlayers->RecordOfRowIndex(&first, 0);
    nPlayers->RecordOfRowIndex(&third, 2);
    EXPECT_EQ(At(first.m_uRecord, nPlayers->GetColumn(2)).GetRecord(), third.m_uRecord);
}

TEST_F(DbUpgradeTest, TablesReferencingEachOtherTerminate)
{
    ZrDbTable* a = m_pOld->CreateTable("A", 100);
    ZrDbTable* b = m_pOld->CreateTable("B", 100);
    ZrDbColumn* ab = a->AddColumn("b", ZrDb::COLUMN_TYPE_REFERENCE);
    ZrDbColumn* ba = b->AddColumn("a", ZrDb::COLUMN_TYPE_REFERENCE);
    ab->SetTargetTable(b);
    ba->SetTargetTable(a);
    ZrDbRowRef ra, rb;
    a->NewRecord(&ra);
    b->NewRecord(&rb);
    At(ra.m_uRecord, ab).SetRecord(rb.m_uRecord);
    At(rb.m_uRecord, ba).SetRecord(ra.m_uRecord);
    ZrDbTable* ma = m_pModel->CreateTable("A", 100);
    ZrDbTable* mb = m_pModel->CreateTable("B", 100);
    ma->AddColumn("b", ZrDb::COLUMN_TYPE_REFERENCE)->SetTargetTable(mb);
    ma->AddColumn("extra", ZrDb::COLUMN_TYPE_UINT8);
    mb->AddColumn("a", ZrDb::COLUMN_TYPE_REFERENCE)->SetTargetTable(ma);
    ZrDbUpgradeContext context{m_pOld, m_pModel, nullptr, nullptr};
    ASSERT_TRUE(ZrDb::UpgradeSchema(context));
    ZrDbTable* na = Table(m_pOld, "A");
    ZrDbTable* nb = Table(m_pOld, "B");
    ASSERT_EQ(m_pOld->GetTableCount(), 2u);
    ZrDbRowRef x, y;
    ASSERT_TRUE(na->RecordOfRowIndex(&x, 0));
    ASSERT_TRUE(nb->RecordOfRowIndex(&y, 0));
    EXPECT_EQ(At(x.m_uRecord, na->GetColumn(0)).GetRecord(), y.m_uRecord);
    EXPECT_EQ(At(y.m_uRecord, nb->GetColumn(0)).GetRecord(), x.m_uRecord);
    EXPECT_EQ(na->GetColumn(0)->GetTargetTable(), nb);
    EXPECT_EQ(nb->GetColumn(0)->GetTargetTable(), na);
}

TEST_F(DbUpgradeTest, NewTablesFindTargetsMadeAfterThem)
{
    m_pOld->CreateTable("Kept", 100)->AddColumn("n", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbTable* kept = m_pModel->CreateTable("Kept", 100);
    kept->AddColumn("n", ZrDb::COLUMN_TYPE_UINT8);
    // "Early" is made before "Late" and points into it, and into the kept table.
    ZrDbTable* early = m_pModel->CreateTable("Early", 100);
    ZrDbTable* late = m_pModel->CreateTable("Late", 100);
    early->AddColumn("late", ZrDb::COLUMN_TYPE_REFERENCE)->SetTargetTable(late);
    early->AddColumn("kept", ZrDb::COLUMN_TYPE_REFERENCE)->SetTargetTable(kept);
    late->AddColumn("n", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbUpgradeContext context{m_pOld, m_pModel, nullptr, nullptr};
    ASSERT_TRUE(ZrDb::UpgradeSchema(context));
    ZrDbTable* made = Table(m_pOld, "Early");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetColumn(0)->GetTargetTable(), Table(m_pOld, "Late"));
    EXPECT_EQ(made->GetColumn(1)->GetTargetTable(), Table(m_pOld, "Kept"));
}
