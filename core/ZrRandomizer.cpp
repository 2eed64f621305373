// ZrRandomizer: the one random recurrence of the game, as an owned value (ZrRandUint), as thirteen named
// process-wide generators seeded from their settings, as the shuffle generator, as script utilities, and as a
// weighted picker.
#include "core/ZrRandomizer.h"

#include "core/ZrAllocator.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrSettings.h"
#include "core/ZrWallClock.h"

#include <cstring>
#include <new>

//-----------------------------------------------------------------------------
// ZrRandNext
//-----------------------------------------------------------------------------

i32 ZrRandNext(i32 state)
{
    // Schrage's decomposition in 32-bit arithmetic; the wrapping products make it exact for negative states too.
    u32 s = static_cast<u32>(state);
    u32 v = 16807u * s - static_cast<u32>(state / 127773) * 2147483647u;
    i32 next = static_cast<i32>(v + 1u);
    // v is -1 exactly when 16807 s mod 2147483647 is 2147483646: the step then gives 2147483647, never 0.
    if (next <= 0)
        next = static_cast<i32>(static_cast<u32>(next) + 2147483647u);
    return next;
}

//-----------------------------------------------------------------------------
// ZrRandUint
//-----------------------------------------------------------------------------

u32 ZrRandUint::Next()
{
    m_iState = ZrRandNext(m_iState);
    return static_cast<u32>(m_iState);
}

f32 ZrRandUint::GetRandomFloat()
{
    m_iState = ZrRandNext(m_iState);
    // Exact in double, rounded once to float.
    return static_cast<f32>(static_cast<f64>(m_iState) * (1.0 / 2147483648.0));
}

//-----------------------------------------------------------------------------
// ZrRandomizer
//-----------------------------------------------------------------------------

namespace
{
// Gives each generator a distinct start state before it is seeded; constant-initialised, so the order of
// static initialisation alone decides which state each generator gets.
constinit i32 s_iConstructionState = 198762345;

i32 ClockSeed()
{
    u32 t = static_cast<u32>(ZrWallClock::Time());
    u32 t0 = t & 0xFF, t1 = t >> 8 & 0xFF, t2 = t >> 16 & 0xFF, t3 = t >> 24;
    u32 c = t0 << 24 | t2 << 16 | t3 << 8 | t1;
    if (c & 0x80000000u)
        c = 0u - c;
    return static_cast<i32>(c);
}
} // namespace

constinit ZrRandomizer* ZrRandomizer::s_pFirst = nullptr;

namespace
{
// Seed settings: -1 seeds from the clock, 0 or above fixes the seed, below -1 is reported and seeds from the clock.
ZR_SETTING_INT(s_iSeedBtv, "RANDOMIZER_BTV", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedGame, "RANDOMIZER_GAME", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedGameNoFixed, "RANDOMIZER_GAME_NO_FIXED", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedGameMainMenu, "RANDOMIZER_GAME_MAIN_MENU", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedMatch, "RANDOMIZER_MATCH", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedMatchTestScreen, "RANDOMIZER_MATCH_TEST_SCREEN", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedPlaygroundTestScreen, "RANDOMIZER_PLAYGROUND_TEST_SCREEN", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedEngine, "RANDOMIZER_ENGINE", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedGameplay, "RANDOMIZER_GAMEPLAY", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedSimulation, "RANDOMIZER_SIMULATION", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedData, "RANDOMIZER_DATA", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedAi, "RANDOMIZER_AI", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedScript, "RANDOMIZER_SCRIPT", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(s_iSeedShuffle, "RANDOMIZER_SHUFFLE", ZrSettings::CATEGORY_TUNABLE, -1);

// The C library's rand starts from 1 when nothing seeds it.
constinit ZrCrtRand s_kShuffleRand;
} // namespace

ZrRandomizer g_kRandomizerBtv("RANDOMIZER_BTV", &s_iSeedBtv);
ZrRandomizer g_kRandomizerGame("RANDOMIZER_GAME", &s_iSeedGame);
ZrRandomizer g_kRandomizerGameNoFixed("RANDOMIZER_GAME_NO_FIXED", &s_iSeedGameNoFixed);
ZrRandomizer g_kRandomizerGameMainMenu("RANDOMIZER_GAME_MAIN_MENU", &s_iSeedGameMainMenu);
ZrRandomizer g_kRandomizerMatch("RANDOMIZER_MATCH", &s_iSeedMatch);
ZrRandomizer g_kRandomizerMatchTestScreen("RANDOMIZER_MATCH_TEST_SCREEN", &s_iSeedMatchTestScreen);
ZrRandomizer g_kRandomizerPlaygroundTestScreen("RANDOMIZER_PLAYGROUND_TEST_SCREEN", &s_iSeedPlaygroundTestScreen);
ZrRandomizer g_kRandomizerEngine("RANDOMIZER_ENGINE", &s_iSeedEngine);
ZrRandomizer g_kRandomizerGameplay("RANDOMIZER_GAMEPLAY", &s_iSeedGameplay);
ZrRandomizer g_kRandomizerSimulation("RANDOMIZER_SIMULATION", &s_iSeedSimulation);
ZrRandomizer g_kRandomizerData("RANDOMIZER_DATA", &s_iSeedData);
ZrRandomizer g_kRandomizerAi("RANDOMIZER_AI", &s_iSeedAi);
ZrRandomizer g_kRandomizerScript("RANDOMIZER_SCRIPT", &s_iSeedScript);

ZrRandomizer::ZrRandomizer(const char* name, i32* seedSetting)
    : m_piSeedSetting(seedSetting), m_pName(name), m_pLock(nullptr), m_pNext(s_pFirst)
{
    s_iConstructionState = ZrRandNext(s_iConstructionState);
    m_iState = s_iConstructionState;
    s_pFirst = this;
}

ZrRandomizer::~ZrRandomizer()
{
    for (ZrRandomizer** link = &s_pFirst; *link; link = &(*link)->m_pNext)
        if (*link == this) {
            *link = m_pNext;
            break;
        }
    // A lock still held here is left alone: at exit the allocator may already be gone; ShutdownAll frees it.
}

i32 ZrRandomizer::ReadSeedSetting() const
{
    return m_piSeedSetting ? *m_piSeedSetting : -1;
}

ZrRandomizer* ZrRandomizer::Find(const char* name)
{
    for (ZrRandomizer* r = s_pFirst; r; r = r->m_pNext)
        if (std::strcmp(r->m_pName, name) == 0)
            return r;
    return nullptr;
}

void ZrRandomizer::Seed()
{
    // A second SeedAll reseeds but keeps the lock it already has.
    if (!m_pLock)
        m_pLock = new (ZrAllocator::Alloc(sizeof(ZrRecursiveLock), alignof(ZrRecursiveLock))) ZrRecursiveLock();
    i32 seed = ReadSeedSetting();
    if (seed >= 0) {
        m_iState = seed;
        return;
    }
    if (seed < -1)
        ZR_LOG_WARNING("<!-- Invalid random seed for %s. Using SETTINGS_TIMER_SEED value -->\n", m_pName);
    m_iState ^= ClockSeed();
}

void ZrRandomizer::SeedAll()
{
    for (ZrRandomizer* r = s_pFirst; r; r = r->m_pNext)
        r->Seed();
    ZrShuffleRandom::Seed(ZrShuffleRandom::ReadSeedSetting());
}

void ZrRandomizer::ShutdownAll()
{
    for (ZrRandomizer* r = s_pFirst; r; r = r->m_pNext) {
        if (!r->m_pLock)
            continue;
        // The mutex gives its wait event back to the event cache as it goes.
        r->m_pLock->~ZrRecursiveLock();
        ZrAllocator::Free(r->m_pLock);
        r->m_pLock = nullptr;
    }
}

u32 ZrRandomizer::Draw()
{
    if (!m_pLock) {
        // Outside SeedAll..ShutdownAll: still a value, but unguarded.
        ZR_LOG_ERROR("ZrRandomizer::Draw: %s drawn before SeedAll or after ShutdownAll\n", m_pName);
        m_iState = ZrRandNext(m_iState);
        return static_cast<u32>(m_iState) ^ ZR_RAND_DRAW_MASK;
    }
    m_pLock->Enter();
    m_iState = ZrRandNext(m_iState);
    u32 value = static_cast<u32>(m_iState);
    m_pLock->Leave();
    return value ^ ZR_RAND_DRAW_MASK;
}

void ZrRandomizer::SetState(i32 state)
{
    if (m_pLock)
        m_pLock->Enter();
    m_iState = state;
    if (m_pLock)
        m_pLock->Leave();
}

//-----------------------------------------------------------------------------
// ZrShuffleRandom
//-----------------------------------------------------------------------------

ZrCrtRand& ZrShuffleRandom::Generator()
{
    return s_kShuffleRand;
}

u32 ZrShuffleRandom::Next()
{
    // The runtime's sequence, so that the shuffles keep the distribution they always had.
    return s_kShuffleRand.Next();
}

u32 ZrShuffleRandom::GetState()
{
    return s_kShuffleRand.GetState();
}

void ZrShuffleRandom::SetState(u32 state)
{
    s_kShuffleRand.SetState(state);
}

i32 ZrShuffleRandom::ReadSeedSetting()
{
    return s_iSeedShuffle;
}

void ZrShuffleRandom::Seed(i32 seed)
{
    if (seed >= 0) {
        s_kShuffleRand.Seed(static_cast<u32>(seed));
        return;
    }
    if (seed < -1)
        ZR_LOG_WARNING("<!-- Invalid random seed for %s. Using SETTINGS_TIMER_SEED value -->\n", "RANDOMIZER_SHUFFLE");
    s_kShuffleRand.Seed(static_cast<u32>(ClockSeed()));
}

//-----------------------------------------------------------------------------
// ZrRandScriptUtilities
//-----------------------------------------------------------------------------

u32 ZrRandScriptUtilities::GetSeed()
{
    return g_kRandomizerScript.Draw();
}

i32 ZrRandScriptUtilities::RandInt(i32 lo, i32 hi)
{
    if (hi == lo)
        return lo;
    u32 u = static_cast<u32>(ZrRandNext(static_cast<i32>(g_kRandomizerScript.Draw() ^ ZR_RAND_SEED_MASK)));
    u32 range = static_cast<u32>(hi) - static_cast<u32>(lo);
    return static_cast<i32>(static_cast<u32>(lo) + u % range);
}

i32 ZrRandScriptUtilities::RandIntRaw()
{
    return ZrRandNext(static_cast<i32>(g_kRandomizerScript.Draw() ^ ZR_RAND_SEED_MASK));
}

f32 ZrRandScriptUtilities::RandFloat(f32 lo, f32 hi)
{
    ZrRandUint generator(static_cast<i32>(g_kRandomizerScript.Draw() ^ ZR_RAND_SEED_MASK));
    f32 f = generator.GetRandomFloat();
    return lo + f * (hi - lo);
}

f32 ZrRandScriptUtilities::GetLabelFixedRandFloat(u32 label, f32 lo, f32 hi)
{
    g_kRandomizerScript.Draw(); // drawn and discarded, as the scripts have always seen it
    u32 product = label * 234567123u;
    if (static_cast<i32>(product) < 0)
        product = 0u - product;
    ZrRandUint generator(static_cast<i32>(product ^ ZR_RAND_SEED_MASK));
    f32 f = generator.GetRandomFloat();
    return lo + f * (hi - lo);
}

f32 ZrRandScriptUtilities::GetNameFixedRandFloat(const char* name, f32 lo, f32 hi)
{
    return GetLabelFixedRandFloat(ZrLabel8(name).m_uValue, lo, hi);
}

//-----------------------------------------------------------------------------
// ZrWeightedRandom
//-----------------------------------------------------------------------------

ZrWeightedRandom::~ZrWeightedRandom()
{
    ZrAllocator::Free(m_pCumulative);
}

void ZrWeightedRandom::Add(f32 weight)
{
    if (m_uCount == m_uCapacity) {
        u32 capacity = m_uCapacity ? m_uCapacity * 2 : 8;
        f32* grown = static_cast<f32*>(ZrAllocator::Realloc(m_pCumulative, capacity * 4u, 4));
        if (!grown) {
            ZR_LOG_ERROR("ZrWeightedRandom::Add: out of memory for %u weights\n", capacity);
            return;
        }
        m_pCumulative = grown;
        m_uCapacity = capacity;
    }
    if (weight > 0.0f)
        m_fTotal += weight;
    m_pCumulative[m_uCount++] = m_fTotal;
}

void ZrWeightedRandom::Clear()
{
    m_uCount = 0;
    m_fTotal = 0.0f;
}

i32 ZrWeightedRandom::Pick()
{
    if (m_uCount == 0)
        return -1;
    f32 x = m_kGenerator.GetRandomFloat() * m_fTotal;
    if (x >= m_fTotal)
        x = 0.0f;
    u32 lo = 0, hi = m_uCount;
    while (lo < hi) {
        u32 mid = (lo + hi) / 2;
        if (m_pCumulative[mid] > x)
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<i32>(lo < m_uCount ? lo : m_uCount - 1);
}
