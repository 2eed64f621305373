// ZrSocialInProcessStore tests: store data from bytes, damaged data refused with one warning and an empty store,
// and counters of a damaged file never handing out a handle or id the file already holds.
#include "io/ZrSocialTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class ZrSocialInProcessStoreTest : public ZrSocialFixture
{
};

void PutU32(std::string& out, u32 v)
{
    out.append(reinterpret_cast<const char*>(&v), 4);
}
void PutU64(std::string& out, u64 v)
{
    out.append(reinterpret_cast<const char*>(&v), 8);
}
void PutText(std::string& out, const std::string& text)
{
    PutU32(out, static_cast<u32>(text.size()));
    out += text;
}

// A store file with one shared content (handle) and one published file (id) of it.
std::string StoreFile(u64 nextHandle, u64 nextId, u64 handle, u64 id)
{
    std::string out;
    PutU32(out, 0x5353525A);
    PutU32(out, 1);
    PutU64(out, nextHandle);
    PutU64(out, nextId);
    PutU32(out, 0); // achievements
    PutU32(out, 1);
    PutText(out, "kit.png");
    PutU64(out, handle);
    out += '\1';
    PutText(out, "png!");
    PutU32(out, 1);
    PutU64(out, id);
    PutText(out, "Kit");
    PutText(out, "");
    PutText(out, "kit.png");
    PutText(out, "");
    PutU64(out, handle);
    PutU64(out, 0);
    for (u32 field : {4000u, 0u, 0u, 4u, 0u})
        PutU32(out, field);
    PutU32(out, 1);
    PutU64(out, id);
    return out;
}
} // namespace

TEST_F(ZrSocialInProcessStoreTest, DamagedDataIsRefusedAndLeavesTheStoreEmpty)
{
    struct Row
    {
        const char* pCase;
        std::string strBytes;
    };
    std::string valid = StoreFile(0x1001, 0x5001, 0x1000, 0x5000);
    const Row rows[] = {
        {"foreign bytes", "not a store file"},
        {"truncated", valid.substr(0, valid.size() - 3)},
        {"trailing bytes", valid + "x"},
        {"a handle at the top of the range", StoreFile(0x1001, 0x5001, ~0ull, 0x5000)},
        {"an id at the top of the range", StoreFile(0x1001, 0x5001, 0x1000, ~0ull)},
        {"a counter about to wrap", StoreFile(~0ull - 1, 0x5001, 0x1000, 0x5000)},
    };
    ZrSocialInProcessStore::Install();
    for (const Row& row : rows) {
        ASSERT_TRUE(ZrSocialInProcessStore::LoadData(valid.data(), static_cast<u32>(valid.size())));
        ASSERT_EQ(ZrSocialInProcessStore::GetPublishedCount(), 1u);
        int before = CountLogged(ZrLogger::WARNING, "is damaged; the store starts empty");
        EXPECT_FALSE(ZrSocialInProcessStore::LoadData(row.strBytes.data(), static_cast<u32>(row.strBytes.size())))
            << row.pCase;
        EXPECT_EQ(CountLogged(ZrLogger::WARNING, "is damaged; the store starts empty"), before + 1) << row.pCase;
        EXPECT_EQ(ZrSocialInProcessStore::GetPublishedCount(), 0u) << row.pCase;
    }
    EXPECT_FALSE(ZrSocialInProcessStore::LoadData(nullptr, 4));
    EXPECT_TRUE(ZrSocialInProcessStore::LoadData(valid.data(), static_cast<u32>(valid.size())));
    EXPECT_EQ(ZrSocialInProcessStore::GetPublishedId(0), 0x5000u);
}

TEST_F(ZrSocialInProcessStoreTest, LoadingWithoutTheStoreInstalledIsLoggedAndRefused)
{
    std::string valid = StoreFile(0x1001, 0x5001, 0x1000, 0x5000);
    int before = CountLogged(ZrLogger::WARNING, "LoadData: the store is not installed");
    EXPECT_FALSE(ZrSocialInProcessStore::LoadData(valid.data(), static_cast<u32>(valid.size())));
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "LoadData: the store is not installed"), before + 1);
}

TEST_F(ZrSocialInProcessStoreTest, DamagedCountersNeverRepeatALoadedHandleOrId)
{
    struct Row
    {
        const char* pCase;
        u64 uNextHandle;
        u64 uNextId;
    };
    const Row rows[] = {
        {"zero counters", 0, 0},
        {"counters at the loaded values", 0x2000, 0x6000},
        {"counters below the loaded values", 0x1500, 0x5500},
    };
    for (const Row& row : rows) {
        ZrSocialInProcessStore::Install();
        std::string bytes = StoreFile(row.uNextHandle, row.uNextId, 0x2000, 0x6000);
        ASSERT_TRUE(ZrSocialInProcessStore::LoadData(bytes.data(), static_cast<u32>(bytes.size()))) << row.pCase;
        u64 id = ZrSocialInProcessStore::AddPublishedFile("Other", "", "other.dat", "data", 4, 4000);
        EXPECT_GT(id, 0x6000u) << row.pCase;
        ASSERT_EQ(ZrSocialInProcessStore::GetPublishedCount(), 2u) << row.pCase;
        EXPECT_EQ(ZrSocialInProcessStore::GetPublishedId(1), id) << row.pCase;
        ZrSocialInProcessStore::Uninstall();
    }
}
