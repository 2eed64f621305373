// EnMaterial tests: the registry's walk (empty, many buckets, one entry per name) and shader unloading.
#include "engine/material/EnMaterial.h"

#include "engine/frame/EnShadowManager.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
class TestMaterial : public EnMaterial
{
public:
    explicit TestMaterial(const char* pcName) : EnMaterial(EnFixedString(pcName)) {}
    bool IsShaderCurrent(EnShader*, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override { return false; }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override { return nullptr; }
    void UnloadShaders() override { ++m_uUnloads; }
    u32 m_uUnloads = 0;
};

class EnMaterialTest : public testing::Test
{
protected:
    // The engine's start makes the registry; a test without it makes its own. The start's shadow manager goes
    // first, with its three shadow-write materials: these tests walk the registry's own entries.
    void SetUp() override
    {
        EnShadowManager::Shutdown();
        m_bOwnRegistry = !EnMaterial::HasRegistry();
        EnMaterial::CreateRegistry();
    }
    void TearDown() override
    {
        if (m_bOwnRegistry)
            EnMaterial::DestroyRegistry();
    }
    bool m_bOwnRegistry = false;

    static std::vector<EnMaterial*> Walk()
    {
        std::vector<EnMaterial*> out;
        EnMaterial::Position k = EnMaterial::GetFirstMaterial();
        while (!k.IsNone())
            if (EnMaterial* pk = EnMaterial::GetNextMaterial(k))
                out.push_back(pk);
        return out;
    }

    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnMaterialTest, AnEmptyRegistryWalksNothing)
{
    EnMaterial::UnloadAllShaders();
    EnMaterial::Position k = EnMaterial::GetFirstMaterial();
    EXPECT_TRUE(k.IsNone());
    EXPECT_EQ(EnMaterial::GetNextMaterial(k), nullptr);
    EnMaterial::SetDefaultWorkingDirectory(std::string(400, 'x').c_str());
    EXPECT_EQ(std::string(EnMaterial::GetDefaultWorkingDirectory()).size(), 259u);
    const std::pair<const char*, const char*> directories[] = {
        {"shaders/cache", "shaders\\cache\\"}, {"C:\\Games\\\\Btv\\", "C:\\Games\\Btv\\"}, {"x", "x\\"}};
    for (const auto& [given, stored] : directories) {
        EnMaterial::SetDefaultWorkingDirectory(given);
        EXPECT_STREQ(EnMaterial::GetDefaultWorkingDirectory(), stored) << given;
    }
    EnMaterial::SetDefaultWorkingDirectory(nullptr);
    EXPECT_EQ(EnMaterial::GetDefaultWorkingDirectory(), nullptr);
    EnMaterial::SetDefaultWorkingDirectory("");
    EXPECT_EQ(EnMaterial::GetDefaultWorkingDirectory(), nullptr);
}

TEST_F(EnMaterialTest, EveryMaterialIsVisitedOnceAndTheLastOfANameWins)
{
    std::vector<EnPointer<TestMaterial>> materials;
    for (u32 i = 0; i < 100; ++i)
        materials.emplace_back(new TestMaterial(("Material" + std::to_string(i)).c_str()));
    std::vector<EnMaterial*> walked = Walk();
    EXPECT_EQ(walked.size(), 100u);
    EXPECT_EQ(std::set<EnMaterial*>(walked.begin(), walked.end()).size(), 100u);
    EnMaterial::UnloadAllShaders();
    for (const auto& sp : materials)
        EXPECT_EQ(sp->m_uUnloads, 1u);

    EnPointer<TestMaterial> spFirst(new TestMaterial("Shared"));
    EnPointer<TestMaterial> spSecond(new TestMaterial("Shared"));
    EXPECT_EQ(EnMaterial::GetMaterial(EnFixedString("Shared")), spSecond);
    walked = Walk();
    EXPECT_EQ(std::count(walked.begin(), walked.end(), spFirst.Get()), 0);
    EXPECT_EQ(std::count(walked.begin(), walked.end(), spSecond.Get()), 1);
    // Destroying either one empties the name's entry.
    spFirst = nullptr;
    EXPECT_EQ(EnMaterial::GetMaterial(EnFixedString("Shared")), nullptr);
    EXPECT_EQ(EnMaterial::GetMaterialCount(), 100u);
    walked = Walk();
    EXPECT_EQ(std::count(walked.begin(), walked.end(), spSecond.Get()), 0);
    EXPECT_EQ(EnMaterial::GetMaterial(EnFixedString()), nullptr);
    EXPECT_EQ(EnMaterial::GetMaterial(EnFixedString("")), nullptr);

    // The walk has moved past a material before handing it out, so the action may release it.
    EnMaterial::Position k = EnMaterial::GetFirstMaterial();
    u32 released = 0;
    while (!k.IsNone()) {
        EnMaterial* pk = EnMaterial::GetNextMaterial(k);
        for (auto& sp : materials)
            if (sp == pk) {
                sp = nullptr;
                ++released;
            }
    }
    EXPECT_EQ(released, 100u);
    EXPECT_EQ(EnMaterial::GetMaterialCount(), 0u);
}
