// EnSingleShaderMaterial and EnMaterialLibrary tests: creation reuses live materials of the name, the shader answered
// by implementation, unloading, and the library search in registration order.
#include "engine/material/EnMaterialLibrary.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
class OtherMaterial : public EnMaterial
{
public:
    explicit OtherMaterial(const char* pcName) : EnMaterial(EnFixedString(pcName)) {}
    bool IsShaderCurrent(EnShader*, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override { return false; }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override { return nullptr; }
    void UnloadShaders() override {}
};

// A factory whose library holds one shader of implementation 2, the default one.
class OneShaderFactory : public EnShaderFactory
{
public:
    EnShader* RetrieveShader(const char* pcName, u32 uImplementation, bool) override
    {
        m_kAsked.push_back(std::string(pcName ? pcName : "") + "/" + std::to_string(i32(uImplementation)));
        if (!m_spShader || (uImplementation != 2 && uImplementation != u32(-1)))
            return nullptr;
        return m_spShader;
    }
    bool IsDefaultImplementation(EnShader* pkShader) override { return pkShader == m_spShader.Get(); }
    EnPointer<EnShader> m_spShader;
    std::vector<std::string> m_kAsked;
};

void* Implementation(i32 i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }

class EnSingleShaderMaterialTest : public testing::Test
{
protected:
    EnTestMaterialScope m_kScope;
};

TEST_F(EnSingleShaderMaterialTest, CreateReturnsTheLiveMaterialOfTheName)
{
    EnPointer<OtherMaterial> spOther = new OtherMaterial("Water");
    EXPECT_EQ(EnSingleShaderMaterial::Create("Water", false), spOther.Get());
    EnPointer<EnMaterial> spNew = EnSingleShaderMaterial::Create("Lava", false);
    ASSERT_NE(spNew, nullptr);
    EXPECT_TRUE(spNew->GetRTTI()->IsKindOf(&EnSingleShaderMaterial::ms_RTTI));
    EXPECT_EQ(EnSingleShaderMaterial::Create("Lava", false), spNew.Get());
    EXPECT_EQ(EnSingleShaderMaterial::CreateFromShader(nullptr, false), nullptr);
}

TEST_F(EnSingleShaderMaterialTest, AnswersTheCachedOrTheFactorysShader)
{
    EnPointer<EnShader> spShader = new EnShader();
    spShader->SetName(EnFixedString("Glass"));
    spShader->SetImplementation(2);
    EnPointer<EnMaterial> spMaterial = EnSingleShaderMaterial::CreateFromShader(spShader, false);
    ASSERT_NE(spMaterial, nullptr);
    EXPECT_TRUE(spShader->IsInitialized());
    EXPECT_EQ(spMaterial->GetName(), EnFixedString("Glass"));
    EXPECT_TRUE(spMaterial->IsShaderCurrent(spShader, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(spMaterial->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, Implementation(2)), spShader.Get());
    // Without a factory nothing else is found.
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, Implementation(-1)), nullptr);

    OneShaderFactory* pkFactory = new OneShaderFactory();
    EnPointer<EnShaderFactory> spFactory = pkFactory;
    EnShaderFactory::SetInstance(pkFactory);
    pkFactory->m_spShader = spShader;
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, Implementation(-1)), spShader.Get());
    EXPECT_TRUE(pkFactory->m_kAsked.empty());
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, Implementation(5)), nullptr);
    EXPECT_EQ(pkFactory->m_kAsked, std::vector<std::string>{"Glass/5"});

    spMaterial->UnloadShaders();
    EXPECT_EQ(static_cast<EnSingleShaderMaterial*>(spMaterial.Get())->GetCachedShader(), nullptr);
    EXPECT_EQ(spMaterial->GetCurrentShader(nullptr, nullptr, nullptr, Implementation(2)), spShader.Get());
    spFactory = nullptr;
    EXPECT_EQ(EnShaderFactory::GetInstance(), nullptr);
}

TEST_F(EnSingleShaderMaterialTest, KeptShaderSurvivesUnloading)
{
    EnPointer<EnShader> spShader = new EnShader();
    spShader->SetName(EnFixedString("Sky"));
    EnPointer<EnMaterial> spMaterial = EnSingleShaderMaterial::CreateFromShader(spShader, true);
    spMaterial->UnloadShaders();
    EXPECT_EQ(static_cast<EnSingleShaderMaterial*>(spMaterial.Get())->GetCachedShader(), spShader.Get());
}

class ListLibrary : public EnMaterialLibrary
{
public:
    ListLibrary(const char* pcName, std::vector<std::string> kNames)
        : EnMaterialLibrary(EnFixedString(pcName)), m_kNames(std::move(kNames))
    {
    }
    EnMaterial* GetMaterial(const char* pcName) override
    {
        m_spMade = new OtherMaterial((std::string(GetName().GetString()) + ":" + pcName).c_str());
        return m_spMade;
    }
    const char* GetMaterialName(u32 u) override { return u < m_kNames.size() ? m_kNames[u].c_str() : nullptr; }
    u32 GetMaterialCount() override { return static_cast<u32>(m_kNames.size()); }
    std::vector<std::string> m_kNames;
    EnPointer<EnMaterial> m_spMade;
};

TEST_F(EnSingleShaderMaterialTest, TheFirstLibraryListingANameWins)
{
    const u32 uBefore = EnMaterialLibrary::GetLibraryCount();
    {
        ListLibrary kEmpty("Empty", {});
        ListLibrary kFirst("First", {"Rock", "Grass"});
        ListLibrary kSecond("Second", {"Grass"});
        EXPECT_EQ(EnMaterialLibrary::GetLibraryCount(), uBefore + 3);
        EnMaterial* pkGrass = EnMaterialLibrary::CreateMaterial("Grass");
        ASSERT_NE(pkGrass, nullptr);
        EXPECT_STREQ(pkGrass->GetName(), "First:Grass");
        EXPECT_EQ(EnMaterialLibrary::CreateMaterial("grass"), nullptr);
        // A live material of the name comes first.
        EnPointer<OtherMaterial> spLive = new OtherMaterial("Rock");
        EXPECT_EQ(EnMaterialLibrary::CreateMaterial("Rock"), spLive.Get());
    }
    EXPECT_EQ(EnMaterialLibrary::GetLibraryCount(), uBefore);
}
} // namespace
