// EnDX9ShaderFactory tests: retrieval through libraries with the best-implementation key, the empty-name report,
// release of the cached instance only, libraries that others hold, the renderer hand-over and the library's
// start-up and shut-down.
#include "engine/dx9/EnDX9ShaderFactory.h"

#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnShader.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_kFactoryErrors;
u32 RecordFactoryError(const char* pcMessage, u32, bool)
{
    s_kFactoryErrors.emplace_back(pcMessage);
    return 0;
}

// Makes one shader per name asked, best implementations when told.
class FactoryTestLibrary : public EnShaderLibraryBase
{
public:
    FactoryTestLibrary(const char* pcName, bool bBest) : EnShaderLibraryBase(pcName), m_bBest(bBest) {}
    EnShader* GetShader(EnRenderer*, const char* pcName, u32 uImplementation) override
    {
        ++m_uAsked;
        if (std::string(pcName) == "Missing")
            return nullptr;
        EnShader* pkShader = new EnShader;
        pkShader->SetName(EnFixedString(pcName));
        pkShader->SetImplementation(uImplementation);
        pkShader->SetBestImplementation(m_bBest);
        m_kMade.emplace_back(pkShader);
        return pkShader;
    }
    bool ReleaseShader(EnShader* pkShader) override
    {
        for (size_t i = 0; i < m_kMade.size(); ++i)
            if (m_kMade[i] == pkShader) {
                m_kMade.erase(m_kMade.begin() + i);
                return true;
            }
        return false;
    }
    void SetRenderer(EnRenderer* pkRenderer) override
    {
        ++m_uRendererSets;
        EnShaderLibraryBase::SetRenderer(pkRenderer);
    }

    bool m_bBest;
    u32 m_uAsked = 0;
    u32 m_uRendererSets = 0;
    std::vector<EnPointer<EnShader>> m_kMade;
};

class EnDX9ShaderFactoryTest : public testing::Test
{
protected:
    EnDX9ShaderFactoryTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 32;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        s_kFactoryErrors.clear();
    }
    ~EnDX9ShaderFactoryTest() override
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
};
} // namespace

TEST_F(EnDX9ShaderFactoryTest, TheRendererStartsTheLibraryAndBindsTheFactory)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EXPECT_TRUE(EnDX9ShaderFactory::IsLibraryStarted());
    EnDX9ShaderFactory* pkFactory = EnDX9ShaderFactory::GetShaderFactory();
    ASSERT_NE(nullptr, pkFactory);
    EXPECT_EQ(m_spRenderer, pkFactory->GetRenderer());
    EXPECT_EQ(pkFactory, EnShaderFactory::GetInstance());
    EXPECT_STREQ("DX9", EnDX9ShaderFactory::GetPlatformName());
    // The three creators answer by extension.
    for (const char* pcFile : {"a.vsh", "a.psh", "a.vso", "a.pso", "A.HLSL"})
        EXPECT_NE(nullptr, EnD3DProgramFactory::FindCreatorForFile(pcFile)) << pcFile;
    // A second start-up changes nothing.
    EXPECT_TRUE(EnDX9ShaderFactory::LibraryStartup());
    EXPECT_EQ(pkFactory, EnDX9ShaderFactory::GetShaderFactory());
}

TEST_F(EnDX9ShaderFactoryTest, ABestImplementationIsFoundUnderItsNumberAndMinusOne)
{
    EnDX9ShaderFactory* pkFactory = EnDX9ShaderFactory::GetShaderFactory();
    ASSERT_NE(nullptr, pkFactory);
    EnPointer<FactoryTestLibrary> spLibrary = new FactoryTestLibrary("Lib", true);
    pkFactory->InsertLibrary(spLibrary);
    EnShader* pkShader = pkFactory->RetrieveShader("N", 2, true);
    ASSERT_NE(nullptr, pkShader);
    EXPECT_EQ(pkShader, pkFactory->FindShader("N", 2));
    EXPECT_EQ(pkShader, pkFactory->FindShader("N", EnDX9ShaderFactory::BEST_IMPLEMENTATION));
    // Cached: the library is not asked again.
    EXPECT_EQ(pkShader, pkFactory->RetrieveShader("N", 2, true));
    EXPECT_EQ(1u, spLibrary->m_uAsked);
    EXPECT_EQ(2u, pkFactory->GetShaderCount());

    // Only the cached instance of its key is released, and both keys go.
    EnPointer<EnShader> spStranger = new EnShader;
    spStranger->SetName(EnFixedString("N"));
    spStranger->SetImplementation(2);
    EXPECT_FALSE(pkFactory->ReleaseShader(spStranger));
    EXPECT_TRUE(pkFactory->ReleaseShaderByName("N", 2));
    EXPECT_EQ(nullptr, pkFactory->FindShader("N", 2));
    EXPECT_EQ(nullptr, pkFactory->FindShader("N", EnDX9ShaderFactory::BEST_IMPLEMENTATION));
    pkFactory->RemoveAllLibraries();
}

TEST_F(EnDX9ShaderFactoryTest, FailuresAreReportedAndAnEmptyNameAlways)
{
    EnDX9ShaderFactory* pkFactory = EnDX9ShaderFactory::GetShaderFactory();
    ASSERT_NE(nullptr, pkFactory);
    ASSERT_TRUE(EnShaderFactory::SetErrorCallback(&RecordFactoryError));
    EnPointer<FactoryTestLibrary> spLibrary = new FactoryTestLibrary("Lib", false);
    pkFactory->InsertLibrary(spLibrary);
    EXPECT_EQ(nullptr, pkFactory->RetrieveShader("", 0, false));
    EXPECT_EQ(nullptr, pkFactory->RetrieveShader("Missing", 3, false));
    EXPECT_EQ(nullptr, pkFactory->RetrieveShader("Missing", 3, true));
    ASSERT_EQ(2u, s_kFactoryErrors.size());
    EXPECT_EQ("Attempting to RetrieveShader w/out a valid name!\n", s_kFactoryErrors[0]);
    EXPECT_EQ("Failed to find shader Missing, Implementation 3\n", s_kFactoryErrors[1]);
    // Not a best implementation: no -1 key.
    ASSERT_NE(nullptr, pkFactory->RetrieveShader("Plain", 1, true));
    EXPECT_EQ(nullptr, pkFactory->FindShader("Plain", EnDX9ShaderFactory::BEST_IMPLEMENTATION));
    EnShaderFactory::SetErrorCallback(nullptr);
    pkFactory->RemoveAllLibraries();
}

TEST_F(EnDX9ShaderFactoryTest, ALibraryHeldElsewhereStaysAndRenderersReachEveryLibrary)
{
    EnDX9ShaderFactory* pkFactory = EnDX9ShaderFactory::GetShaderFactory();
    ASSERT_NE(nullptr, pkFactory);
    EnPointer<FactoryTestLibrary> spHeld = new FactoryTestLibrary("Held", false);
    pkFactory->InsertLibrary(spHeld);
    pkFactory->InsertLibrary(new FactoryTestLibrary("Loose", false));
    ASSERT_EQ(2u, pkFactory->GetLibraryCount());
    pkFactory->RemoveLibrary("Held");
    pkFactory->RemoveLibrary("Loose");
    EXPECT_EQ(spHeld.Get(), pkFactory->FindLibrary("Held"));
    EXPECT_EQ(nullptr, pkFactory->FindLibrary("Loose"));

    pkFactory->SetRenderer(nullptr);
    pkFactory->SetRenderer(m_spRenderer);
    EXPECT_EQ(2u, spHeld->m_uRendererSets);
    EXPECT_EQ(m_spRenderer.Get(), spHeld->GetRenderer());
    // The same renderer again changes nothing.
    pkFactory->SetRenderer(m_spRenderer);
    EXPECT_EQ(2u, spHeld->m_uRendererSets);
    pkFactory->RemoveAllLibraries();
    EXPECT_EQ(0u, pkFactory->GetLibraryCount());
}

TEST_F(EnDX9ShaderFactoryTest, KeysHashByTimesThirtyThree)
{
    EXPECT_EQ(0u, EnDX9ShaderFactory::HashKey("", 59));
    EXPECT_EQ(u32('A') % 59, EnDX9ShaderFactory::HashKey("A", 59));
    EXPECT_EQ((u32('A') * 33 + u32('2')) % 59, EnDX9ShaderFactory::HashKey("A2", 59));
    EXPECT_EQ(0xFFFE0300u, EnDX9ShaderFactory::CreateVertexShaderVersion(3, 0));
    EXPECT_EQ(0xFFFF0201u, EnDX9ShaderFactory::CreatePixelShaderVersion(2, 1));
    EXPECT_EQ(0xFFFD0400u, EnDX9ShaderFactory::CreateGeometryShaderVersion(4, 0));
    EXPECT_EQ(3u, EnDX9ShaderFactory::GetMajorVersion(0xFFFE0300u));
    EXPECT_EQ(1u, EnDX9ShaderFactory::GetMinorVersion(0xFFFF0201u));
}

TEST_F(EnDX9ShaderFactoryTest, ShutDownUnmakesTheFactoryAndTheCreatorsOnce)
{
    ASSERT_TRUE(EnDX9ShaderFactory::IsLibraryStarted());
    m_spRenderer = nullptr;
    EnDX9ShaderFactory::LibraryShutdown();
    EXPECT_FALSE(EnDX9ShaderFactory::IsLibraryStarted());
    EXPECT_EQ(nullptr, EnDX9ShaderFactory::GetShaderFactory());
    EXPECT_EQ(nullptr, EnD3DProgramFactory::FindCreatorForFile("a.hlsl"));
    // Without a start-up a shut-down does nothing.
    EnDX9ShaderFactory::LibraryShutdown();
    EXPECT_TRUE(EnDX9ShaderFactory::LibraryStartup());
    EXPECT_NE(nullptr, EnDX9ShaderFactory::GetShaderFactory());
}
