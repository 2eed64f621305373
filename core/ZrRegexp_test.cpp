// ZrRegexp tests: copies share PCRE's compiled pattern by its reference count, and the last one frees it.
#include "core/ZrRegexp.h"

#include "core/ZrCoreLibraryModule.h"

#include <gtest/gtest.h>
#include <pcre.h>

namespace
{
struct RegexpHooks : testing::Test
{
    void SetUp() override { ZrRegexpInstallMemoryHooks(); }
    void TearDown() override { ZrRegexpRemoveMemoryHooks(); }
};
} // namespace

TEST_F(RegexpHooks, DefaultCopiesTouchNoCount)
{
    ZrRegexp a;
    ZrRegexp b(a);
    EXPECT_EQ(b.GetCompiled(), nullptr);
    EXPECT_EQ(b.GetExtra(), nullptr);
    a.Clear();
    b.Clear();
    EXPECT_EQ(a.GetCompiled(), nullptr);
    EXPECT_TRUE(b.GetPattern().IsEmpty());
}

TEST_F(RegexpHooks, CopiesShareTheCompiledPattern)
{
    const char* error = nullptr;
    int offset = 0;
    pcre* compiled = pcre_compile("a+b", 0, &error, &offset, nullptr);
    ASSERT_NE(compiled, nullptr);
    pcre_extra* extra = pcre_study(compiled, 0, &error);
    pcre_refcount(compiled, 1);

    ZrRegexp a;
    a.Adopt(ZrConstString8("a+b"), compiled, extra);
    {
        ZrRegexp b(a);
        EXPECT_EQ(pcre_refcount(compiled, 0), 2);
        EXPECT_EQ(b.GetCompiled(), compiled);
        EXPECT_EQ(b.GetExtra(), extra);
        EXPECT_TRUE(b.GetPattern() == "a+b");
        int vector[3];
        EXPECT_EQ(pcre_exec(b.GetCompiled(), b.GetExtra(), "xaab", 4, 0, 0, vector, 3), 1);
        EXPECT_EQ(vector[0], 1);
    }
    EXPECT_EQ(pcre_refcount(compiled, 0), 1);
    a.Assign(a);
    EXPECT_EQ(pcre_refcount(compiled, 0), 1);
    EXPECT_EQ(a.GetCompiled(), compiled);
    a.Clear(); // the last reference frees pattern and study data (the sanitizer builds see a leak otherwise)
    EXPECT_EQ(a.GetCompiled(), nullptr);
}

TEST_F(RegexpHooks, AssignReplacesTheHeldPattern)
{
    const char* error = nullptr;
    int offset = 0;
    pcre* first = pcre_compile("x", 0, &error, &offset, nullptr);
    pcre* second = pcre_compile("y", 0, &error, &offset, nullptr);
    pcre_refcount(first, 1);
    pcre_refcount(second, 1);
    ZrRegexp a, b;
    a.Adopt(ZrConstString8("x"), first, nullptr);
    b.Adopt(ZrConstString8("y"), second, nullptr);
    ZrRegexp c(a);
    c = b;
    EXPECT_EQ(pcre_refcount(first, 0), 1);
    EXPECT_EQ(pcre_refcount(second, 0), 2);
    EXPECT_TRUE(c.GetPattern() == "y");
}

TEST(ZrRegexpStartUpTest, TheHooksHaveTheirPlaceInTheCoreStartUp)
{
    EXPECT_EQ(ZrCoreLibraryModule::GetStartStep(ZrCoreLibraryModule::START_REGEXP_MEMORY_HOOKS),
              &ZrRegexpInstallMemoryHooks);
    EXPECT_EQ(ZrCoreLibraryModule::GetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_REGEXP_MEMORY_HOOKS),
              &ZrRegexpRemoveMemoryHooks);
}
