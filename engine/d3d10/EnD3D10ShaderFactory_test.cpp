// EnD3D10ShaderFactory tests: the factory the library makes and the renderer binds, a default implementation under
// -1, two threads asking for one unknown shader, a failure without a report, making it current twice, and the
// program directories it forwards.
#include "engine/d3d10/EnD3D10ShaderFactory.h"
#include "engine/d3d10/EnD3D10Library.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnShader.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
u32 s_uReports = 0;
u32 CountReport(const char*, u32, bool)
{
    ++s_uReports;
    return 0;
}

// Makes a default-implementation shader for every name but "Missing", counting what it is asked.
class CountingLibrary : public EnShaderLibraryBase
{
public:
    CountingLibrary() : EnShaderLibraryBase("Counting") {}
    EnShader* GetShader(EnRenderer*, const char* pcName, u32 uImplementation) override
    {
        ++m_uAsked;
        if (std::string(pcName) == "Missing")
            return nullptr;
        auto* pkShader = new EnShader;
        pkShader->SetName(EnFixedString(pcName));
        pkShader->SetImplementation(uImplementation);
        pkShader->SetBestImplementation(true);
        std::lock_guard<std::mutex> kLock(m_kMutex);
        m_kMade.emplace_back(pkShader);
        return pkShader;
    }
    std::atomic<u32> m_uAsked{0};
    std::mutex m_kMutex;
    std::vector<EnPointer<EnShader>> m_kMade;
};

class EnD3D10ShaderFactoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        EnShaderFactory::SetInstance(nullptr);
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_pkFactory = EnD3D10ShaderFactory::GetInstance();
        ASSERT_NE(nullptr, m_pkFactory);
        m_spLibrary = new CountingLibrary;
        m_pkFactory->InsertLibrary(m_spLibrary);
        s_uReports = 0;
    }
    void TearDown() override
    {
        EnShaderFactory::SetErrorCallback(nullptr);
        if (m_pkFactory)
            m_pkFactory->RemoveAllShaders(), m_pkFactory->RemoveAllLibraries();
        m_spLibrary = nullptr;
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        // The factory goes with the library, and comes back only when the library ran before the test.
        EXPECT_EQ(EnD3D10Library::IsLibraryStarted(), EnShaderFactory::GetInstance() != nullptr)
            << "the library's factory goes with it";
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    EnD3D10ShaderFactory* m_pkFactory = nullptr;
    EnPointer<CountingLibrary> m_spLibrary;
};
} // namespace

TEST_F(EnD3D10ShaderFactoryTest, TheLibraryMakesItAndTheRendererBindsIt)
{
    EXPECT_EQ(m_pkFactory, EnShaderFactory::GetInstance());
    EXPECT_EQ(m_spRenderer.Get(), m_pkFactory->GetRenderer());
    EXPECT_STREQ("D3D10", EnD3D10ShaderFactory::GetPlatformName());
    EXPECT_FALSE(m_pkFactory->MakeCurrent()) << "it already is current";
    EXPECT_EQ(m_pkFactory, EnShaderFactory::GetInstance());
    EXPECT_EQ(1u, m_pkFactory->GetLibraryCount());

    // Another factory current: making this one current again takes that one's libraries.
    EnShaderFactory* pkOther = new EnShaderFactory;
    pkOther->IncRefCount();
    EnShaderFactory::SetInstance(pkOther);
    EXPECT_TRUE(m_pkFactory->MakeCurrent());
    EXPECT_EQ(m_pkFactory, EnShaderFactory::GetInstance());
    pkOther->DecRefCount();

    // The program directories are the program factory's.
    m_pkFactory->AddProgramDirectory("Shaders/Generated");
    u32 uAt = 0;
    ASSERT_NE(nullptr, m_pkFactory->GetFirstProgramDirectory(uAt));
    EXPECT_EQ(EnD3D10ShaderProgramFactory::GetProgramDirectoryCount(), 1u);
    EXPECT_EQ(nullptr, m_pkFactory->GetNextProgramDirectory(uAt));
    m_pkFactory->RemoveAllProgramDirectories();
    EXPECT_EQ(0u, EnD3D10ShaderProgramFactory::GetProgramDirectoryCount());

    // The renderer going leaves the factory without one: nothing is retrieved.
    m_spRenderer.Release();
    EXPECT_EQ(nullptr, m_pkFactory->GetRenderer());
    EXPECT_EQ(nullptr, m_pkFactory->RetrieveShader("Any", 0, false));
}

TEST_F(EnD3D10ShaderFactoryTest, ADefaultImplementationIsFoundUnderMinusOne)
{
    EnShader* pkShader = m_pkFactory->RetrieveShader("Grass", 3, true);
    ASSERT_NE(nullptr, pkShader);
    EXPECT_EQ(pkShader, m_pkFactory->FindShader("Grass", 3));
    EXPECT_EQ(pkShader, m_pkFactory->FindShader("Grass", EnD3D10ShaderFactory::BEST_IMPLEMENTATION));
    EXPECT_TRUE(m_pkFactory->IsDefaultImplementation(pkShader));
    m_pkFactory->RemoveShader("Grass", 3);
    EXPECT_EQ(nullptr, m_pkFactory->FindShader("Grass", EnD3D10ShaderFactory::BEST_IMPLEMENTATION));
}

TEST_F(EnD3D10ShaderFactoryTest, AnUnknownShaderIsReportedOnlyWhenAsked)
{
    ASSERT_TRUE(EnShaderFactory::SetErrorCallback(&CountReport));
    EXPECT_EQ(nullptr, m_pkFactory->RetrieveShader("Missing", 0, false));
    EXPECT_EQ(0u, s_uReports);
    EXPECT_EQ(nullptr, m_pkFactory->RetrieveShader("Missing", 0, true));
    EXPECT_EQ(1u, s_uReports);
}

TEST_F(EnD3D10ShaderFactoryTest, TwoThreadsMakeAnUnknownShaderOnce)
{
    constexpr u32 NAMES = 64;
    std::vector<EnShader*> kFirst(NAMES), kSecond(NAMES);
    std::atomic<u32> uReady{0};
    auto Ask = [&](std::vector<EnShader*>& kOut) {
        ++uReady;
        while (uReady.load() < 2) {
        }
        for (u32 i = 0; i < NAMES; ++i)
            kOut[i] = m_pkFactory->RetrieveShader(("Shader" + std::to_string(i)).c_str(), 0, true);
    };
    std::thread kA(Ask, std::ref(kFirst)), kB(Ask, std::ref(kSecond));
    kA.join();
    kB.join();
    EXPECT_EQ(NAMES, m_spLibrary->m_uAsked.load()) << "each name made once";
    for (u32 i = 0; i < NAMES; ++i) {
        ASSERT_NE(nullptr, kFirst[i]) << i;
        EXPECT_EQ(kFirst[i], kSecond[i]) << i;
    }
}
