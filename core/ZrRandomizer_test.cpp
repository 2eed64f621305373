// ZrRandomizer tests: the recurrence, owned generators, named generators with their seeds, script helpers, picking.
#include "core/ZrRandomizer.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrWallClock.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

TEST(ZrRandNext, KnownSteps)
{
    struct Row
    {
        i32 state, next;
    } rows[] = {
        {0, 1},
        {1, 16808},
        {2147483646, 2147466841},
        {2147483647, 1},
        {-5, 2147399613},
        {739806647, 2147483647}, // the decomposition gives -1 here; the step must still land in 1..2147483647
        {-2147483647 - 1, static_cast<i32>((16807LL * -2147483648LL % 2147483647 + 2147483647) % 2147483647 + 1)},
        {127773, static_cast<i32>(16807LL * 127773 % 2147483647 + 1)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZrRandNext(r.state), r.next) << r.state;
    // The formula holds for every state; spot-check a spread of them against 64-bit arithmetic.
    for (i64 s = -2147483648LL; s <= 2147483647LL; s += 7919 * 1009) {
        i64 m = (16807 * s) % 2147483647;
        if (m < 0)
            m += 2147483647;
        ASSERT_EQ(ZrRandNext(static_cast<i32>(s)), m + 1) << s;
    }
}

TEST(ZrRandUint, FloatsLieInTheHalfOpenUnitAboveZero)
{
    struct Row
    {
        i32 state; // steps to the value in the comment
        f32 expected;
    } rows[] = {
        {0, 1.0f / 2147483648.0f},  // 1: the smallest, never 0
        {739806647, 1.0f},         // 2147483647
        {102985174, 1.0f},         // 2147483584: exactly halfway, rounds to 1
        {842791821, 0.99999994f},  // 2147483583
    };
    for (const Row& r : rows) {
        ZrRandUint g(r.state);
        EXPECT_EQ(g.GetRandomFloat(), r.expected) << r.state;
    }
    ZrRandUint g(42);
    for (int i = 0; i < 10000; ++i) {
        f32 f = g.GetRandomFloat();
        ASSERT_GT(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(ZrRandUint, SeedIsMaskedForScripts)
{
    ZrRandUint g;
    g.SetSeed(12345);
    EXPECT_EQ(g.GetSeed(), 12345u);
    EXPECT_EQ(static_cast<u32>(g.m_iState), 12345u ^ ZR_RAND_SEED_MASK);
    u32 a = g.GetRandomNumber();
    EXPECT_EQ(a, static_cast<u32>(ZrRandNext(static_cast<i32>(12345u ^ ZR_RAND_SEED_MASK))));
    EXPECT_EQ(g.Next(), static_cast<u32>(ZrRandNext(static_cast<i32>(a))));
}

namespace
{
i64 s_iFakeTime = 0x11223344;
i64 FakeTime()
{
    return s_iFakeTime;
}

const char* const NAMES[] = {
    "RANDOMIZER_BTV",      "RANDOMIZER_GAME",       "RANDOMIZER_GAME_NO_FIXED",     "RANDOMIZER_GAME_MAIN_MENU",
    "RANDOMIZER_MATCH",    "RANDOMIZER_MATCH_TEST_SCREEN", "RANDOMIZER_PLAYGROUND_TEST_SCREEN", "RANDOMIZER_ENGINE",
    "RANDOMIZER_GAMEPLAY", "RANDOMIZER_SIMULATION", "RANDOMIZER_DATA",              "RANDOMIZER_AI",
    "RANDOMIZER_SCRIPT",
};

std::vector<u32> DrawSome(ZrRandomizer& r, int n)
{
    std::vector<u32> out;
    for (int i = 0; i < n; ++i)
        out.push_back(r.Draw());
    return out;
}

// Restores the clock and every seed setting when a test ends.
class ZrRandomizerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        s_iFakeTime = 0x11223344;
        ZrWallClock::SetSource(FakeTime, nullptr);
        for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext())
            m_vSaved.push_back(*r->GetSeedSetting());
        m_iSavedShuffleSeed = ZrShuffleRandom::ReadSeedSetting();
        m_uSavedShuffleState = ZrShuffleRandom::GetState();
    }
    void TearDown() override
    {
        ZrRandomizer::ShutdownAll();
        size_t i = 0;
        for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext())
            *r->GetSeedSetting() = m_vSaved[i++];
        ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, m_iSavedShuffleSeed);
        ZrShuffleRandom::SetState(m_uSavedShuffleState);
        ZrWallClock::SetSource(nullptr, nullptr);
    }
    std::vector<i32> m_vSaved;
    i32 m_iSavedShuffleSeed = -1;
    u32 m_uSavedShuffleState = 0;
};
} // namespace

TEST_F(ZrRandomizerTest, ThirteenGeneratorsNewestFirstWithConstructionStates)
{
    std::vector<std::string> names;
    std::vector<i32> states;
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext()) {
        names.push_back(r->GetName());
        states.push_back(r->GetState());
        EXPECT_EQ(r->ReadSeedSetting(), -1) << r->GetName();
    }
    ASSERT_EQ(names.size(), 13u);
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(names[i], NAMES[12 - i]);
    // Constructed in order from the construction state 198762345, each one step further; earlier tests of this
    // process may have seeded or drawn from them.
    const testing::UnitTest* run = testing::UnitTest::GetInstance();
    if (run->successful_test_count() + run->failed_test_count() + run->skipped_test_count() == 0) {
        i32 expected = 198762345;
        for (size_t i = 13; i-- > 0;) {
            expected = ZrRandNext(expected);
            EXPECT_EQ(states[i], expected) << names[i];
        }
    }
    i32 seed = -1;
    ZrRandomizer a("RANDOMIZER_TEST_A", &seed);
    ZrRandomizer b("RANDOMIZER_TEST_B", &seed);
    EXPECT_EQ(b.GetState(), ZrRandNext(a.GetState()));
    EXPECT_EQ(ZrRandomizer::Find("RANDOMIZER_MATCH"), &g_kRandomizerMatch);
    EXPECT_EQ(ZrRandomizer::Find("RANDOMIZER_NONE"), nullptr);
}

TEST_F(ZrRandomizerTest, AFixedSeedReproducesItsSequence)
{
    *g_kRandomizerMatch.GetSeedSetting() = 12345;
    ZrRandomizer::SeedAll();
    EXPECT_EQ(g_kRandomizerMatch.GetState(), 12345);
    std::vector<u32> first = DrawSome(g_kRandomizerMatch, 50);
    EXPECT_EQ(first[0], static_cast<u32>(ZrRandNext(12345)) ^ ZR_RAND_DRAW_MASK);

    s_iFakeTime += 1000; // another run, another clock
    ZrRandomizer::SeedAll();
    EXPECT_EQ(DrawSome(g_kRandomizerMatch, 50), first);
}

TEST_F(ZrRandomizerTest, ClockSeedingMixesTheClockIntoTheConstructionState)
{
    i32 before = g_kRandomizerGame.GetState();
    s_iFakeTime = 0x11223344; // bytes t0 = 44, t1 = 33, t2 = 22, t3 = 11
    ZrRandomizer::SeedAll();
    EXPECT_EQ(g_kRandomizerGame.GetState(), before ^ 0x44221133);

    // Bit 31 set: the mixed value is negated.
    i32 state = g_kRandomizerGame.GetState();
    s_iFakeTime = 0x000000C0; // c = 0xC0000000
    ZrRandomizer::SeedAll();
    EXPECT_EQ(g_kRandomizerGame.GetState(), state ^ 0x40000000);
}

TEST_F(ZrRandomizerTest, ClockSeedsDifferFromRunToRun)
{
    i32 construction = g_kRandomizerData.GetState();
    s_iFakeTime = 1404550980;
    ZrRandomizer::SeedAll();
    std::vector<u32> first = DrawSome(g_kRandomizerData, 10);
    // Back to the construction state, as in a fresh process, one second later.
    ZrRandomizer::ShutdownAll();
    *g_kRandomizerData.GetSeedSetting() = construction;
    ZrRandomizer::SeedAll();
    *g_kRandomizerData.GetSeedSetting() = -1;
    s_iFakeTime = 1404550981;
    ZrRandomizer::SeedAll();
    EXPECT_NE(DrawSome(g_kRandomizerData, 10), first);
}

TEST_F(ZrRandomizerTest, InvalidSeedWarnsAndSeedsFromTheClock)
{
    i32 before = g_kRandomizerAi.GetState();
    *g_kRandomizerAi.GetSeedSetting() = -7;
    ZrRandomizer::SeedAll();
    EXPECT_EQ(g_kRandomizerAi.GetState(), before ^ 0x44221133);
    std::string warnings = ZrTestLogText(ZrLogger::WARNING);
    EXPECT_NE(warnings.find("<!-- Invalid random seed for RANDOMIZER_AI. Using SETTINGS_TIMER_SEED value -->\n"),
              std::string::npos)
        << warnings;
}

TEST_F(ZrRandomizerTest, DrawsFromManyThreadsLoseNoStep)
{
    *g_kRandomizerSimulation.GetSeedSetting() = 777;
    ZrRandomizer::SeedAll();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 5000; ++i)
                g_kRandomizerSimulation.Draw();
        });
    for (std::thread& t : threads)
        t.join();
    i32 expected = 777;
    for (int i = 0; i < 20000; ++i)
        expected = ZrRandNext(expected);
    EXPECT_EQ(g_kRandomizerSimulation.GetState(), expected);
}

TEST_F(ZrRandomizerTest, ScriptUtilities)
{
    *g_kRandomizerScript.GetSeedSetting() = 99;
    ZrRandomizer::SeedAll();

    i32 state = g_kRandomizerScript.GetState();
    EXPECT_EQ(ZrRandScriptUtilities::RandInt(5, 5), 5);
    EXPECT_EQ(g_kRandomizerScript.GetState(), state); // nothing drawn

    for (int i = 0; i < 2000; ++i) {
        i32 v = ZrRandScriptUtilities::RandInt(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        v = ZrRandScriptUtilities::RandInt(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 1);
        v = ZrRandScriptUtilities::RandIntRaw();
        ASSERT_GE(v, 1);
        f32 f = ZrRandScriptUtilities::RandFloat(2.0f, 4.0f);
        ASSERT_GT(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }

    // RandInt by hand: the drawn value, unmasked, stepped once more.
    state = g_kRandomizerScript.GetState();
    i32 stepped = ZrRandNext(state);
    u32 u = static_cast<u32>(ZrRandNext(static_cast<i32>(static_cast<u32>(stepped) ^ ZR_RAND_DRAW_MASK ^ ZR_RAND_SEED_MASK)));
    EXPECT_EQ(ZrRandScriptUtilities::RandInt(100, 200), static_cast<i32>(100 + u % 100));

    // The expected value first: the order in which a call's arguments are evaluated is the compiler's choice.
    const u32 seed = static_cast<u32>(ZrRandNext(g_kRandomizerScript.GetState())) ^ ZR_RAND_DRAW_MASK;
    EXPECT_EQ(ZrRandScriptUtilities::GetSeed(), seed);
}

TEST_F(ZrRandomizerTest, LabelFixedFloatsIgnoreEarlierDraws)
{
    ZrRandomizer::SeedAll();
    f32 a = ZrRandScriptUtilities::GetLabelFixedRandFloat(0xDEADBEEF, -1.0f, 1.0f);
    for (int i = 0; i < 17; ++i)
        g_kRandomizerScript.Draw();
    i32 state = g_kRandomizerScript.GetState();
    EXPECT_EQ(ZrRandScriptUtilities::GetLabelFixedRandFloat(0xDEADBEEF, -1.0f, 1.0f), a);
    EXPECT_EQ(g_kRandomizerScript.GetState(), ZrRandNext(state)); // one draw made and discarded
    EXPECT_NE(ZrRandScriptUtilities::GetLabelFixedRandFloat(0xDEADBEEE, -1.0f, 1.0f), a);

    // By hand: |label x 234567123| (wrapping) XOR the seed mask, stepped once.
    u32 product = 0xDEADBEEFu * 234567123u;
    if (static_cast<i32>(product) < 0)
        product = 0u - product;
    ZrRandUint g(static_cast<i32>(product ^ ZR_RAND_SEED_MASK));
    EXPECT_EQ(a, -1.0f + g.GetRandomFloat() * 2.0f);

    EXPECT_EQ(ZrRandScriptUtilities::GetNameFixedRandFloat("Stadium", 0.0f, 10.0f),
              ZrRandScriptUtilities::GetLabelFixedRandFloat(ZrLabel8::HashName("Stadium"), 0.0f, 10.0f));
}

TEST_F(ZrRandomizerTest, DrawOutsideTheSeededSpanIsReportedNotFatal)
{
    ZrRandomizer::ShutdownAll();
    i32 state = g_kRandomizerEngine.GetState();
    EXPECT_EQ(g_kRandomizerEngine.Draw(), static_cast<u32>(ZrRandNext(state)) ^ ZR_RAND_DRAW_MASK);
}

TEST(ZrWeightedRandom, PicksInProportion)
{
    ZrWeightedRandom w;
    EXPECT_EQ(w.Pick(), -1);
    w.Add(1.0f);
    w.Add(0.0f); // never picked
    w.Add(3.0f);
    EXPECT_EQ(w.GetTotal(), 4.0f);
    w.m_kGenerator.m_iState = 4242;
    int counts[3] = {};
    for (int i = 0; i < 40000; ++i) {
        i32 index = w.Pick();
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 2);
        ++counts[index];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0] / 40000.0, 0.25, 0.02);
    EXPECT_NEAR(counts[2] / 40000.0, 0.75, 0.02);

    // A draw of exactly 1.0 wraps to the first slot.
    w.m_kGenerator.m_iState = 739806647;
    EXPECT_EQ(w.Pick(), 0);
    for (int i = 0; i < 20; ++i)
        w.Add(1.0f); // grows past its first capacity
    EXPECT_EQ(w.GetCount(), 23u);
    w.Clear();
    EXPECT_EQ(w.Pick(), -1);
}

TEST_F(ZrRandomizerTest, ALaterGeneratorJoinsTheListFirstAndLeavesIt)
{
    i32 seed = 4711;
    {
        ZrRandomizer local("RANDOMIZER_LOCAL_TEST", &seed);
        EXPECT_EQ(ZrRandomizer::GetFirst(), &local);
        EXPECT_EQ(ZrRandomizer::Find("RANDOMIZER_LOCAL_TEST"), &local);
        ZrRandomizer::SeedAll();
        EXPECT_EQ(local.GetState(), 4711);
        EXPECT_EQ(local.Draw(), static_cast<u32>(ZrRandNext(4711)) ^ ZR_RAND_DRAW_MASK);
        ZrRandomizer::ShutdownAll();
    }
    EXPECT_EQ(ZrRandomizer::Find("RANDOMIZER_LOCAL_TEST"), nullptr);
    EXPECT_EQ(ZrRandomizer::GetFirst(), &g_kRandomizerScript);
}

TEST_F(ZrRandomizerTest, ShuffleGeneratorIsSeededOnceBySeedAllFromItsOwnSetting)
{
    // The classic recurrence from seed 1 gives these values.
    ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, 1));
    ZrRandomizer::SeedAll();
    const u32 fromOne[] = {41, 18467, 6334, 26500, 19169};
    for (u32 v : fromOne)
        EXPECT_EQ(ZrShuffleRandom::Next(), v);

    // Not one of the named generators, and reseeding a named one leaves it alone.
    EXPECT_EQ(ZrRandomizer::Find("RANDOMIZER_SHUFFLE"), nullptr);
    ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, 2013));
    ZrRandomizer::SeedAll();
    std::vector<u32> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(ZrShuffleRandom::Next());
    ZrRandomizer::SeedAll();
    for (u32 v : first)
        ASSERT_EQ(ZrShuffleRandom::Next(), v);
    for (u32 v : first)
        EXPECT_LE(v, ZrShuffleRandom::MAX_VALUE);
}

TEST_F(ZrRandomizerTest, ShuffleGeneratorResumesFromARestoredState)
{
    ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, 5));
    ZrRandomizer::SeedAll();
    for (int i = 0; i < 17; ++i)
        ZrShuffleRandom::Next();
    u32 saved = ZrShuffleRandom::GetState();
    std::vector<u32> straight;
    for (int i = 0; i < 30; ++i)
        straight.push_back(ZrShuffleRandom::Next());
    // Something else runs in between (another seeding), then the saved state comes back.
    ZrShuffleRandom::Seed(999);
    ZrShuffleRandom::Next();
    ZrShuffleRandom::SetState(saved);
    for (u32 v : straight)
        ASSERT_EQ(ZrShuffleRandom::Next(), v);
}

TEST_F(ZrRandomizerTest, ShuffleGeneratorClockAndInvalidSeeds)
{
    struct Row
    {
        i32 seed;
        bool warns;
    } rows[] = {{-1, false}, {-9, true}};
    for (const Row& r : rows) {
        u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, r.seed));
        s_iFakeTime = 0x11223344;
        ZrRandomizer::SeedAll();
        u32 a = ZrShuffleRandom::GetState();
        s_iFakeTime = 0x11223345;
        ZrRandomizer::SeedAll();
        EXPECT_NE(ZrShuffleRandom::GetState(), a) << r.seed; // the clock decides
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Invalid random seed for RANDOMIZER_SHUFFLE"),
                  r.warns ? 2u : 0u)
            << r.seed;
    }
}

TEST(ZrShuffleRandom, ShuffleSwapsEachPositionWithADrawnEarlierOne)
{
    struct Row
    {
        u32 state;
        std::vector<int> expected;
    } rows[] = {
        {1, {}},
        {1, {0}},
        // From state 1 the draws are 41, 18467, 6334, 26500: p=1 swaps with 41%2=1, p=2 with 18467%3=2,
        // p=3 with 6334%4=2, p=4 with 26500%5=0.
        {1, {4, 1, 3, 2, 0}},
    };
    for (const Row& r : rows) {
        u32 saved = ZrShuffleRandom::GetState();
        std::vector<int> items;
        for (size_t i = 0; i < r.expected.size(); ++i)
            items.push_back(static_cast<int>(i));
        ZrShuffleRandom::SetState(r.state);
        ZrShuffleRandom::Shuffle(items.data(), static_cast<u32>(items.size()));
        EXPECT_EQ(items, r.expected);
        ZrShuffleRandom::SetState(saved);
    }
}
