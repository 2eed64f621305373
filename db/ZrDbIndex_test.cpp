// ZrDbIndex tests: index objects come from the program's allocator with the alignment a derived index asks for;
// key columns list their indexes.
#include "db/ZrDbIndex.h"

#include "core/ZrLogger.h"
#include "db/ZrDbArena.h"
#include "db/ZrDbTable.h"
#include "tests/ZrOwnNewTest.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ZrDbIndex, OwnNewHonoursTheAlignmentOfDerivedTypes)
{
    ZrExpectOwnNewAligned<ZrDbIndex>();
}

// An index names its key columns, one or several, and each of them lists it until the index goes.
TEST(ZrDbIndex, EachKeyColumnListsItsIndexWhileItLives)
{
    ZrLogger::Create();
    ZrDb* db = ZrDb::Create();
    ZrDbTable* table = db->CreateTable("T", 100);
    for (const char* name : {"a", "b", "c"})
        ASSERT_NE(table->AddColumn(name, ZrDb::COLUMN_TYPE_UINT32), nullptr);
    const std::vector<std::vector<u16>> keys = {{1}, {2, 0}, {0, 1, 2}};
    for (const std::vector<u16>& key : keys) {
        SCOPED_TRACE(key.size());
        const u32 bytes = 4 + 4 * u32(key.size());
        u32 address = ZrDbArena::Alloc(bytes);
        ASSERT_NE(address, 0u);
        auto* desc = reinterpret_cast<ZrDbIndexDesc*>(ZrDbArena::Ptr(address));
        desc->m_uFlags = ZrDbIndex::INDEX_KIND_HASH_MULTI;
        desc->m_uColumnCount = static_cast<u8>(key.size());
        desc->m_uReserved = 0;
        for (u32 i = 0; i < key.size(); ++i)
            desc->m_aKeys[i] = {key[i], 0};
        ZrDbIndex* index = ZrDbIndex::Create(desc, table);
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->GetKeyColumn(), table->GetColumn(key[0]));
        for (u32 i = 0; i < key.size(); ++i) {
            EXPECT_EQ(index->m_ppColumns[i], table->GetColumn(key[i]));
            const ZrDbVector<ZrDbIndex*>& listed = table->GetColumn(key[i])->m_vIndexes;
            EXPECT_EQ(std::vector<ZrDbIndex*>(listed.begin(), listed.end()), std::vector<ZrDbIndex*>{index});
        }
        delete index;
        for (u32 c = 0; c < table->GetColumnCount(); ++c)
            EXPECT_TRUE(table->GetColumn(c)->m_vIndexes.empty()) << c;
        ZrDbArena::Free(address, bytes);
    }
    ZrDb::Destroy(db);
}
