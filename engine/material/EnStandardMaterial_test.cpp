// EnStandardMaterial tests: the renderer's initial and current default material and its error shader, held through
// the services this library gives the renderer base.
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/material/EnShader.h"
#include "engine/material/EnStandardMaterial.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnStandardMaterialTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

TEST_F(EnStandardMaterialTest, TheRendererStartsWithAStandardMaterialAsItsDefault)
{
    EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(8, 8));
    EnMaterial* initial = renderer->GetInitialDefaultMaterial();
    ASSERT_NE(initial, nullptr);
    EXPECT_STREQ(initial->GetName().GetString(), "EnStandardMaterial");
    EXPECT_EQ(initial->GetRTTI(), &EnClassRecords::EnStandardMaterial);
    EXPECT_STREQ(static_cast<EnStandardMaterial*>(initial)->GetDescriptorName().GetString(),
                 "EnStandardMaterialDescriptor");
    EXPECT_EQ(renderer->GetDefaultMaterial(), initial);
    // The initial and the current default each hold one reference.
    EXPECT_EQ(initial->GetRefCount(), 2u);
}

TEST_F(EnStandardMaterialTest, AnErrorShaderIsCountedAndANullOneKeepsIt)
{
    EnPointer<EnShader> shader(new EnShader);
    EnPointer<EnShader> other(new EnShader);
    {
        EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(8, 8));
        renderer->SetErrorShader(shader);
        EXPECT_EQ(renderer->GetErrorShader(), shader.Get());
        EXPECT_EQ(shader->GetRefCount(), 2u);
        renderer->SetErrorShader(nullptr);
        EXPECT_EQ(renderer->GetErrorShader(), shader.Get());
        renderer->SetErrorShader(other);
        EXPECT_EQ(shader->GetRefCount(), 1u);
        EXPECT_EQ(other->GetRefCount(), 2u);
    }
    EXPECT_EQ(other->GetRefCount(), 1u);
    EXPECT_FALSE(shader->IsInitialized());
    EXPECT_TRUE(shader->Initialize());
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_EQ(shader->FirstPass(), 0u);
}
} // namespace
