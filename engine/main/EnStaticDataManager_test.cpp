// EnStaticDataManager_test: start order by declared dependencies, incremental starts and the reverse stop, with
// explicit registration (never link order).
#include "engine/main/EnStaticDataManager.h"

#include "core/ZrLogger.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_kEvents;

template <int N>
struct Routines
{
    static const char* s_pcName;
    static void Init() { s_kEvents.push_back(std::string("+") + s_pcName); }
    static void Shutdown() { s_kEvents.push_back(std::string("-") + s_pcName); }
};
template <int N>
const char* Routines<N>::s_pcName = "";

struct LibrarySpec
{
    const char* m_pcName;
    const char* m_pcDependencies;
};

template <int N>
void Register(const LibrarySpec& spec)
{
    Routines<N>::s_pcName = spec.m_pcName;
    EnStaticDataManager::AddLibrary(spec.m_pcName, Routines<N>::Init, Routines<N>::Shutdown, spec.m_pcDependencies);
}

// The program's libraries in the order the test registers them.
const LibrarySpec PROGRAM[] = {
    {"EnSluice", "EnMain"},
    {"EnAnimation", "EnMesh EnSluice EnMain"},
    {"EnMesh", "EnSluice EnMain"},
    {"EnCommonMaterial", "EnMesh EnSluice EnMain"},
    {"EnParticle", "EnAnimation EnMesh EnSluice EnMain"},
    {"EnCollision", "EnMesh EnSluice EnMain"},
    {"EnMain", ""},
    {"EnDX9Renderer", "EnMesh EnSluice EnMain"},
    {"EnD3DXEffectShader", "EnDX9Renderer EnMesh EnSluice EnMain"},
    {"EnD3D10Renderer", "EnMesh EnSluice EnMain"},
};

class EnStaticDataManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_bWasStarted = EnStaticDataManager::IsEngineStarted();
        EnStaticDataManager::ResetForTests();
        EnStaticDataManager::SetEngineStarted(true);
        s_kEvents.clear();
    }
    void TearDown() override
    {
        EnStaticDataManager::ResetForTests();
        EnStaticDataManager::SetEngineStarted(m_bWasStarted);
    }

    static void RegisterProgram(u32 count = 10)
    {
        void (*registers[])(const LibrarySpec&) = {Register<0>, Register<1>, Register<2>, Register<3>, Register<4>,
                                                   Register<5>, Register<6>, Register<7>, Register<8>, Register<9>};
        for (u32 i = 0; i < count; ++i)
            registers[i](PROGRAM[i]);
    }
    static std::vector<std::string> Prefixed(char sign, const std::vector<std::string>& names)
    {
        std::vector<std::string> out;
        for (const std::string& name : names)
            out.push_back(sign + name);
        return out;
    }

    bool m_bWasStarted = false;
};

const std::vector<std::string> START_ORDER = {"EnMain",        "EnSluice",           "EnMesh",      "EnD3D10Renderer",
                                              "EnDX9Renderer", "EnD3DXEffectShader", "EnCollision", "EnCommonMaterial",
                                              "EnAnimation",   "EnParticle"};
} // namespace

TEST_F(EnStaticDataManagerTest, StartsInDependencyOrderAndStopsInReverse)
{
    RegisterProgram();
    EnStaticDataManager::StartLibraries();
    EXPECT_EQ(s_kEvents, Prefixed('+', START_ORDER));
    EXPECT_EQ(EnStaticDataManager::GetStartedCount(), 10u);

    s_kEvents.clear();
    EnStaticDataManager::StopLibraries();
    std::vector<std::string> reversed(START_ORDER.rbegin(), START_ORDER.rend());
    EXPECT_EQ(s_kEvents, Prefixed('-', reversed));
    EXPECT_EQ(EnStaticDataManager::GetStartedCount(), 0u);
}

TEST_F(EnStaticDataManagerTest, NothingStartsBeforeTheEngine)
{
    EnStaticDataManager::SetEngineStarted(false);
    RegisterProgram();
    EnStaticDataManager::StartLibraries();
    EXPECT_TRUE(s_kEvents.empty());
}

TEST_F(EnStaticDataManagerTest, ALibraryRegisteredAfterStartStartsAloneNextTime)
{
    RegisterProgram(9);
    EnStaticDataManager::StartLibraries();
    EXPECT_EQ(s_kEvents.size(), 9u);
    s_kEvents.clear();
    Register<9>(PROGRAM[9]);
    EnStaticDataManager::StartLibraries();
    EXPECT_EQ(s_kEvents, std::vector<std::string>{"+EnD3D10Renderer"});
    s_kEvents.clear();
    EnStaticDataManager::StartLibraries();
    EXPECT_TRUE(s_kEvents.empty());
    // The late one stops first.
    EnStaticDataManager::StopLibraries();
    ASSERT_EQ(s_kEvents.size(), 10u);
    EXPECT_EQ(s_kEvents.front(), "-EnD3D10Renderer");
}

TEST_F(EnStaticDataManagerTest, AMissingDependencyStartsInRegistrationOrder)
{
    const u32 errors = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Register<0>({"EnMesh", "EnSluice EnMain"});
    Register<1>({"EnSluice", "EnMain"});
    EnStaticDataManager::StartLibraries();
    EXPECT_EQ(s_kEvents, (std::vector<std::string>{"+EnMesh", "+EnSluice"}));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, errors, "Can't find library EnMain that library EnMesh"), 1u);
}

TEST_F(EnStaticDataManagerTest, ACycleStillStartsEveryLibraryOnce)
{
    Register<0>({"EnMain", ""});
    Register<1>({"EnA", "EnB EnMain"});
    Register<2>({"EnB", "EnA"});
    Register<3>({"EnC", "EnMain"});
    EnStaticDataManager::StartLibraries();
    EXPECT_EQ(s_kEvents, (std::vector<std::string>{"+EnMain", "+EnC", "+EnA", "+EnB"}));
}

TEST_F(EnStaticDataManagerTest, RegistrationObjectsRegisterOnce)
{
    static u32 s_uCounter = 0;
    EnLibraryRegistration first(s_uCounter, "EnMain", Routines<0>::Init, Routines<0>::Shutdown, "");
    EnLibraryRegistration second(s_uCounter, "EnMain", Routines<0>::Init, Routines<0>::Shutdown, "");
    EXPECT_EQ(EnStaticDataManager::GetLibraryCount(), 1u);
    EXPECT_EQ(s_uCounter, 2u);
}
