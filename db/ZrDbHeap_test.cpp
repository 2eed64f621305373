// ZrDbHeap tests: block registry and owner lookups, the recursive lock, and use of the heap from several threads.
#include "db/ZrDbHeap.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

TEST(DbHeap, BlocksOwnersAndLookups)
{
    ZrLogger::Create();
    ZrDbHeap* heap = ZrDbHeap::Get();
    int ownerA = 0, ownerB = 0;
    u32 a = heap->AllocBlock(100, &ownerA);
    u32 b = heap->AllocBlock(50, &ownerB);
    u32 c = heap->AllocBlock(10, &ownerA);
    ASSERT_TRUE(a && b && c);
    struct Row
    {
        u32 address;
        const void* owner;
    } rows[] = {{a, &ownerA}, {a + 99, &ownerA}, {b + 49, &ownerB}, {c, &ownerA}, {c + 10, nullptr}};
    for (const Row& r : rows)
        EXPECT_EQ(heap->FindDatabaseOf(r.address), r.owner);
    EXPECT_EQ(heap->CountBlocksOf(&ownerA), 2u);
    heap->FreeBlock(c);
    EXPECT_EQ(heap->CountBlocksOf(&ownerA), 1u);
    heap->FreeBlock(c); // unknown now: one log line, nothing else
    heap->FreeBlocksOf(&ownerA);
    EXPECT_EQ(heap->CountBlocksOf(&ownerA), 0u);
    EXPECT_EQ(heap->FindDatabaseOf(a), nullptr);
    EXPECT_EQ(heap->FindDatabaseOf(b), &ownerB);
    heap->FreeBlocksOf(&ownerB);
    u32 index = 7;
    EXPECT_EQ(heap->FindRecordOwner(1, &index), nullptr);
    EXPECT_EQ(index, 0xFFFFFFFFu);
}

TEST(DbHeap, LockIsRecursive)
{
    ZrDbHeap* heap = ZrDbHeap::Get();
    {
        ZrDbHeapScope outer(heap);
        ZrDbHeapScope inner(heap);
        EXPECT_EQ(heap->GetLock().GetDepth(), 2);
        int owner = 0;
        u32 block = heap->AllocBlock(8, &owner); // takes the lock a third time
        heap->FreeBlock(block);
    }
    EXPECT_EQ(heap->GetLock().GetDepth(), 0);
    EXPECT_EQ(heap->GetLock().GetOwner(), 0u);
}

TEST(DbHeap, BuffersAndValueCopiesFromSeveralThreads)
{
    ZrLogger::Create();
    ZrDb* db = ZrDb::Create();
    ZrDbTable* table = db->CreateTable("T", 5);
    ZrDbColumn* text = table->AddColumn("s", ZrDb::COLUMN_TYPE_STRING8);
    u64 before = ZrDbArena::GetBytesInUse();
    constexpr int THREADS = 4, ROUNDS = 2000;
    std::vector<ZrDbValue> shared(THREADS * 8, ZrDbValue(text));
    for (auto& v : shared)
        v.SetText8("shared text that every thread copies");
    // The program allocates from several threads only once the thread system has put the allocator in locked mode.
    ZrAllocator::OnThreadMode(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            ZrDbHeap* heap = ZrDbHeap::Get();
            std::vector<u32> mine;
            for (int i = 0; i < ROUNDS; ++i) {
                // Copies of values made on one thread are released on others.
                ZrDbValue copy(shared[(t * 8 + i) % shared.size()]);
                ZrDbValue own(text);
                own.SetText8("thread text");
                mine.push_back(heap->AllocBuffer(db, 4 * (1 + i % 7)));
                if (mine.size() > 20) {
                    u32 n = static_cast<u32>(mine.size() - 21);
                    heap->FreeBuffer(db, mine[n], 4 * (1 + n % 7));
                    mine[n] = 0;
                }
            }
            for (u32 n = 0; n < mine.size(); ++n)
                if (mine[n])
                    heap->FreeBuffer(db, mine[n], 4 * (1 + n % 7));
        });
    }
    for (auto& th : threads)
        th.join();
    ZrAllocator::OnThreadMode(true);
    for (auto& v : shared)
        EXPECT_STREQ(v.GetText8(), "shared text that every thread copies");
    shared.clear();
    EXPECT_LE(ZrDbArena::GetBytesInUse(), before);
    ZrDb::Destroy(db);
}

TEST(DbHeap, ModuleMakesAndDestroysTheHeap)
{
    // In a child process: starting the module starts the core library as well.
    EXPECT_EXIT(
        {
            ZrDbHeap::Destroy();
            ZrLibraryModule::Start(ZrDbModule::Get());
            bool made = ZrDbHeap::Get() != nullptr && ZrDbModule::Get()->m_uState == LIFE_STATE_RUNNING;
            ZrDb* db = ZrDb::Create();
            ZrDbTable* t = db->CreateTable("T", 5);
            t->AddColumn("s", ZrDb::COLUMN_TYPE_STRING8);
            ZrDbRowRef row;
            bool record = t->NewRecord(&row);
            ZrDb::Destroy(db);
            ZrLibraryModule::ShutdownAll();
            std::exit(made && record && ZrDbModule::Get()->m_uState == LIFE_STATE_STOPPED ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DbHeap, FreedLargeBlocksKeepTheirPagesUpToABound)
{
    ZrLogger::Create();
    ZrDbHeap::Get();
    // An odd size, so that no block left over by another test fits it better.
    const u32 size = (3u << 20) + 48;
    // Pages kept by earlier tests of one process can already fill the floor; ctest runs this test alone.
    if (ZrDbArena::GetRetainedBytes() + 2 * u64(size) > ZrDbArena::RETAIN_FLOOR)
        GTEST_SKIP() << "earlier tests of this process keep " << ZrDbArena::GetRetainedBytes() << " bytes";
    u32 a = ZrDbArena::Alloc(size);
    ASSERT_NE(a, 0u);
    // The block may come from kept pages that another test freed.
    u64 before = ZrDbArena::GetRetainedBytes();
    std::memset(ZrDbArena::Ptr(a), 0x5A, size);
    ZrDbArena::Free(a, size);
    EXPECT_EQ(ZrDbArena::GetRetainedBytes(), before + size);
    // The next block of that size is the same one, its pages already in place.
    u32 b = ZrDbArena::Alloc(size);
    EXPECT_EQ(b, a);
    EXPECT_EQ(ZrDbArena::GetRetainedBytes(), before);
    ZrDbArena::Free(b, size);

    // A block beyond the bound gives its pages back and leaves the retained count as it was.
    u64 held = ZrDbArena::GetRetainedBytes();
    const u32 huge = static_cast<u32>(ZrDbArena::RETAIN_LIMIT) + (1u << 20);
    u32 c = ZrDbArena::Alloc(huge);
    ASSERT_NE(c, 0u);
    ZrDbArena::Ptr(c)[huge - 1] = 1;
    ZrDbArena::Free(c, huge);
    EXPECT_EQ(ZrDbArena::GetRetainedBytes(), held);
    EXPECT_LE(ZrDbArena::GetRetainedBytes(), ZrDbArena::RETAIN_LIMIT);
    // Taking part of the discarded block does not count as retained memory.
    u32 d = ZrDbArena::Alloc(huge - (1u << 20));
    EXPECT_EQ(ZrDbArena::GetRetainedBytes(), held);
    ZrDbArena::Free(d, huge - (1u << 20));

    // Past the floor the bound is the bytes in use: a block larger than the live data keeps no pages (a season's
    // growing save images kept five times the live data), one a live block as large outweighs keeps them.
    const u32 past = static_cast<u32>(ZrDbArena::RETAIN_FLOOR) + (1u << 20);
    held = ZrDbArena::GetRetainedBytes();
    ASSERT_LT(ZrDbArena::GetBytesInUse() + past, u64(2) * past);
    u32 e = ZrDbArena::Alloc(past);
    ASSERT_NE(e, 0u);
    ZrDbArena::Free(e, past);
    EXPECT_EQ(ZrDbArena::GetRetainedBytes(), held);
    u32 live = ZrDbArena::Alloc(2 * past);
    u32 f = ZrDbArena::Alloc(past);
    ASSERT_NE(live, 0u);
    ASSERT_NE(f, 0u);
    ZrDbArena::Free(f, past);
    EXPECT_EQ(ZrDbArena::GetRetainedBytes(), held + past);
    ZrDbArena::Free(live, 2 * past);
    EXPECT_LE(ZrDbArena::GetRetainedBytes(), ZrDbArena::RETAIN_LIMIT);
}
