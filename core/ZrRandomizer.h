// ZrRandomizer: the one random recurrence of the game, as an owned value (ZrRandUint), as thirteen named
// process-wide generators seeded from their settings, as the shuffle generator, as script utilities, and as a
// weighted picker.
//
// Index: ZrRandNext, ZrRandUint, ZrRandomizer (and the thirteen generators), ZrShuffleRandom,
// ZrRandScriptUtilities, ZrWeightedRandom.
#pragma once

#include "core/ZrCrtRand.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrRecursiveLock;

// next(s) = ((16807 s) mod 2147483647) + 1 for any signed state; the result lies in 1..2147483647.
i32 ZrRandNext(i32 state);

// Applied to every value a named generator returns.
constexpr u32 ZR_RAND_DRAW_MASK = 0x2D4B7F19u;
// Applied to the seed a ZrRandUint shows to scripts and to the values the script utilities draw.
constexpr u32 ZR_RAND_SEED_MASK = 0x5A3C96E1u;

//-----------------------------------------------------------------------------
// ZrRandUint
//-----------------------------------------------------------------------------
// One state word that any object can own; not locked.
class ZrRandUint : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrRandUint() : m_iState(0) {}
    explicit ZrRandUint(i32 state) : m_iState(state) {}

    // Steps and returns the new state.
    u32 Next();
    u32 GetRandomNumber() { return Next(); }
    // Steps; the float nearest to state x 2^-31, in [2^-31, 1.0] (never 0).
    f32 GetRandomFloat();
    // The state as scripts see it (masked).
    u32 GetSeed() const { return static_cast<u32>(m_iState) ^ ZR_RAND_SEED_MASK; }
    void SetSeed(u32 value) { m_iState = static_cast<i32>(value ^ ZR_RAND_SEED_MASK); }

    i32 m_iState;
};

//-----------------------------------------------------------------------------
// ZrRandomizer
//-----------------------------------------------------------------------------
// A named process-wide generator. Each is a static object that links itself into the global list during
// static initialisation; it can draw only between SeedAll and ShutdownAll, from any thread.
class ZrRandomizer
{
public:
    // seedSetting points at the value of the integer setting named name (-1 clock, >= 0 fixed seed).
    // The name is a view: static objects own no strings.
    ZrRandomizer(const char* name, i32* seedSetting);
    ~ZrRandomizer();
    ZrRandomizer(const ZrRandomizer&) = delete;
    ZrRandomizer& operator=(const ZrRandomizer&) = delete;

    // Creates the locks and seeds every generator, newest first, then the shuffle generator; called once the
    // settings are loaded.
    static void SeedAll();
    // Frees the locks; called after the application has shut down.
    static void ShutdownAll();

    // Steps under the lock and returns the masked state.
    u32 Draw();

    const char* GetName() const { return m_pName; }
    i32 GetState() const { return m_iState; }
    // A saved game puts the state back; under the lock like a draw.
    void SetState(i32 state);
    // The value of the generator's seed setting, read directly from its variable.
    i32 ReadSeedSetting() const;
    i32* GetSeedSetting() const { return m_piSeedSetting; }
    static ZrRandomizer* GetFirst() { return s_pFirst; }
    ZrRandomizer* GetNext() const { return m_pNext; }
    // Finds a generator by name; null when there is none.
    static ZrRandomizer* Find(const char* name);

private:
    void Seed();

    i32* m_piSeedSetting;
    const char* m_pName;
    ZrRecursiveLock* m_pLock;
    i32 m_iState;
    ZrRandomizer* m_pNext;

    static ZrRandomizer* s_pFirst;
};

// The thirteen named generators. They are defined in one place until the subsystems that draw from them exist.
extern ZrRandomizer g_kRandomizerBtv;
extern ZrRandomizer g_kRandomizerGame;
extern ZrRandomizer g_kRandomizerGameNoFixed;
extern ZrRandomizer g_kRandomizerGameMainMenu;
extern ZrRandomizer g_kRandomizerMatch;
extern ZrRandomizer g_kRandomizerMatchTestScreen;
extern ZrRandomizer g_kRandomizerPlaygroundTestScreen;
extern ZrRandomizer g_kRandomizerEngine;
extern ZrRandomizer g_kRandomizerGameplay;
extern ZrRandomizer g_kRandomizerSimulation;
extern ZrRandomizer g_kRandomizerData;
extern ZrRandomizer g_kRandomizerAi;
extern ZrRandomizer g_kRandomizerScript;

//-----------------------------------------------------------------------------
// ZrShuffleRandom
//-----------------------------------------------------------------------------
// The generator of the competition shuffles, in place of the C library's rand: one process-wide runtime sequence that
// ZrRandomizer::SeedAll seeds from RANDOMIZER_SHUFFLE (-1 the clock) and that a saved game reads and restores.
// Not one of the named generators, and not locked: the shuffles run on the main thread only.
class ZrShuffleRandom
{
public:
    // Values lie in 0..MAX_VALUE, as the C library's rand gave them.
    static constexpr u32 MAX_VALUE = 0x7FFF;

    // Steps the state and returns the next value.
    static u32 Next();
    static u32 GetState();
    static void SetState(u32 state);
    // A seed of 0 or above fixes the state; -1 takes the clock; below -1 is reported and takes the clock.
    static void Seed(i32 seed);
    // The value of RANDOMIZER_SHUFFLE.
    static i32 ReadSeedSetting();

    // For p = 1 .. count - 1, swaps items[p] with items[Next() mod (p + 1)].
    template <typename T> static void Shuffle(T* items, u32 count) { Generator().Shuffle(items, count); }

private:
    static ZrCrtRand& Generator();
};

//-----------------------------------------------------------------------------
// ZrRandScriptUtilities
//-----------------------------------------------------------------------------
// Script functions over the script generator.
class ZrRandScriptUtilities : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // A fresh draw, for scripts to seed their own ZrRandUint.
    static u32 GetSeed();
    // lo when hi == lo (nothing drawn); else lo + (u mod (hi - lo)), the difference taken as unsigned.
    static i32 RandInt(i32 lo, i32 hi);
    // 1..2147483647
    static i32 RandIntRaw();
    static f32 RandFloat(f32 lo, f32 hi);
    // The same label gives the same value in any run, whatever was drawn before.
    static f32 GetLabelFixedRandFloat(u32 label, f32 lo, f32 hi);
    // GetLabelFixedRandFloat with the label hash of the name.
    static f32 GetNameFixedRandFloat(const char* name, f32 lo, f32 hi);
};

//-----------------------------------------------------------------------------
// ZrWeightedRandom
//-----------------------------------------------------------------------------
// Picks an index in proportion to weights.
class ZrWeightedRandom
{
public:
    ZrWeightedRandom() : m_fTotal(0.0f), m_pCumulative(nullptr), m_uCount(0), m_uCapacity(0) {}
    ~ZrWeightedRandom();
    ZrWeightedRandom(const ZrWeightedRandom&) = delete;
    ZrWeightedRandom& operator=(const ZrWeightedRandom&) = delete;

    // Negative weights count as 0, so the running sums never decrease.
    void Add(f32 weight);
    void Clear();
    u32 GetCount() const { return m_uCount; }
    f32 GetTotal() const { return m_fTotal; }
    // The first index whose running sum exceeds a draw in [0, total); -1 for an empty table.
    i32 Pick();

    f32 m_fTotal;
    f32* m_pCumulative;
    u32 m_uCount;
    u32 m_uCapacity;
    ZrRandUint m_kGenerator;
};
