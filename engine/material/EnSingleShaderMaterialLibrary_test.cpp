// EnSingleShaderMaterialLibrary tests: counting, naming and iterating the shaders of the factory's libraries, empty
// libraries skipped, and nothing before a factory exists.
#include "engine/main/EnShaderInfo.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "engine/material/EnSingleShaderMaterialLibrary.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A factory over a fixed list of libraries, with the single iteration position a factory keeps.
class EnListShaderFactory : public EnShaderFactory
{
public:
    std::vector<EnPointer<EnShaderLibraryBase>> m_kLibraries;
    size_t m_uPosition = 0;
    EnShaderLibraryBase* GetFirstLibrary() override
    {
        m_uPosition = 0;
        return m_kLibraries.empty() ? nullptr : m_kLibraries[0].Get();
    }
    EnShaderLibraryBase* GetNextLibrary() override
    {
        if (m_uPosition + 1 >= m_kLibraries.size()) {
            m_uPosition = m_kLibraries.size();
            return nullptr;
        }
        return m_kLibraries[++m_uPosition].Get();
    }
};

EnShaderLibraryBase* MakeLibrary(const char* pcName, std::vector<std::string> kShaders, bool bWithTable = true)
{
    EnShaderLibraryBase* pk = new EnShaderLibraryBase(pcName);
    if (bWithTable) {
        EnShaderLibraryInfo* pkInfo = new EnShaderLibraryInfo;
        for (const std::string& k : kShaders) {
            EnShaderInfo* pkShader = new EnShaderInfo;
            pkShader->SetName(k.c_str());
            pkInfo->AddShaderInfo(pkShader);
        }
        pk->SetLibraryInfo(pkInfo);
    }
    return pk;
}

class EnSingleShaderMaterialLibraryTest : public testing::Test
{
protected:
    EnTestMaterialScope m_kScope;
};
} // namespace

TEST_F(EnSingleShaderMaterialLibraryTest, CountsNamesAndIteratesAcrossLibraries)
{
    EnSingleShaderMaterialLibrary* pkLibrary = EnSingleShaderMaterialLibrary::GetInstance();
    ASSERT_NE(pkLibrary, nullptr);
    EXPECT_EQ(pkLibrary->GetName(), EnFixedString("EnSingleShaderMaterialLibrary"));
    // Before the factory exists.
    ASSERT_EQ(EnShaderFactory::GetInstance(), nullptr);
    EXPECT_EQ(pkLibrary->GetMaterialCount(), 0u);
    EXPECT_EQ(pkLibrary->GetMaterialName(0), nullptr);
    EXPECT_EQ(pkLibrary->GetFirstMaterialDescription(), nullptr);

    EnPointer<EnListShaderFactory> spFactory(new EnListShaderFactory);
    spFactory->m_kLibraries.emplace_back(MakeLibrary("A", {"A0", "A1", "A2"}));
    spFactory->m_kLibraries.emplace_back(MakeLibrary("Empty", {}));
    spFactory->m_kLibraries.emplace_back(MakeLibrary("NoTable", {}, false));
    spFactory->m_kLibraries.emplace_back(MakeLibrary("C", {"C0", "C1"}));
    EnShaderFactory::SetInstance(spFactory);

    EXPECT_EQ(pkLibrary->GetMaterialCount(), 5u);
    const char* const apcNames[] = {"A0", "A1", "A2", "C0", "C1"};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_STREQ(pkLibrary->GetMaterialName(i), apcNames[i]) << i;
    EXPECT_EQ(pkLibrary->GetMaterialName(5), nullptr);

    std::vector<std::string> kSeen;
    for (EnShaderInfo* pk = pkLibrary->GetFirstMaterialDescription(); pk; pk = pkLibrary->GetNextMaterialDescription()) {
        kSeen.emplace_back(pk->GetName());
        // Another walk of the factory in between does not disturb the iteration.
        pkLibrary->GetMaterialCount();
        ASSERT_LE(kSeen.size(), 5u);
    }
    EXPECT_EQ(kSeen, std::vector<std::string>(std::begin(apcNames), std::end(apcNames)));
    EXPECT_EQ(pkLibrary->GetNextMaterialDescription(), nullptr);

    // A material by a listed name is a single-shader material of that shader.
    EnPointer<EnMaterial> spMaterial(pkLibrary->CreateMaterial("C1"));
    ASSERT_NE(spMaterial.Get(), nullptr);
    ASSERT_TRUE(spMaterial->GetRTTI()->IsKindOf(&EnSingleShaderMaterial::ms_RTTI));
    EXPECT_EQ(static_cast<EnSingleShaderMaterial*>(spMaterial.Get())->GetShaderName(), EnFixedString("C1"));
    spMaterial = nullptr;
    EnShaderFactory::SetInstance(nullptr);
}
