// ZrMaterial tests: getters that create nothing, the start values of created properties and maps, and binding that
// writes only the flagged attributes into clones of an engine object's own properties.
#include "scene/ZrMaterial.h"

#include "app/ZrTexture.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class ZrMaterialTest : public testing::Test
{
protected:
    void SetUp() override { ZrTexture::CreateStatic(); }
    // The handle's shared name lives in the engine's string pool, which the scope's end frees.
    void TearDown() override
    {
        if (!m_bEngineWasRunning)
            ZrTexture::DestroyStatic();
    }
    // Read before the scope starts the engine.
    const bool m_bEngineWasRunning = EnIsEngineStarted();
    EnTestEngineScope m_kEngine;
};

ZrRefPtr<ZrTexture> MakeTexture()
{
    EnPointer<EnSourceTexture> texture(EnSourceTexture::Create("grass.dds", EnTexture::FormatPreferences()));
    return ZrTexture::FromEnTexture(texture, 1);
}
} // namespace

TEST_F(ZrMaterialTest, GettersCreateNothingAndSettersFlagTheirAttribute)
{
    ZrRefPtr<ZrMaterial> material(new ZrMaterial);
    EXPECT_FALSE(material->IsAlphaBlendingEnabled());
    EXPECT_EQ(material->GetSrcBlendFunc(), ZrMaterial::BLEND_SRC_ALPHA);
    EXPECT_TRUE(material->IsZWriteEnabled());
    EXPECT_EQ(material->GetAlphaProperty(), nullptr);
    EXPECT_EQ(material->GetZBufferProperty(), nullptr);
    EXPECT_EQ(material->GetChangeFlags(), 0u);

    material->SetAlphaBlendingEnabled(true);
    ASSERT_NE(material->GetAlphaProperty(), nullptr);
    EXPECT_EQ(material->GetAlphaProperty()->GetFlags(), 0xED);
    EXPECT_EQ(material->GetChangeFlags(), u32(ZrMaterial::CHANGE_ALPHA_BLENDING));
    // The depth setters change the property without a flag: only the descriptor flags them.
    material->SetZWriteEnabled(false);
    EXPECT_EQ(material->GetZBufferProperty()->GetFlags(), 13);
    EXPECT_EQ(material->GetChangeFlags(), u32(ZrMaterial::CHANGE_ALPHA_BLENDING));
    material->SetSpecularEnabled(true);
    EXPECT_EQ(material->GetSpecularProperty()->GetFlags(), 1);
    material->SetForcePerPixelLighting(true);
    EXPECT_TRUE(material->GetForcePerPixelLighting());
    EXPECT_EQ(material->GetChangeFlags() & ZrMaterial::CHANGE_FORCE_PER_PIXEL, u32(ZrMaterial::CHANGE_FORCE_PER_PIXEL));
}

TEST_F(ZrMaterialTest, MapsAreCreatedWithTheirStartValues)
{
    ZrRefPtr<ZrMaterial> material(new ZrMaterial);
    ZrRefPtr<ZrTexture> texture = MakeTexture();
    u32 uv = 9;
    EXPECT_FALSE(material->GetTextureUvSet(ZrMaterial::BASE_MAP, uv));
    material->SetTexture(ZrMaterial::BASE_MAP, nullptr); // clearing a missing map does nothing
    EXPECT_EQ(material->GetMapChangeMask(), 0u);
    EXPECT_FALSE(material->SetTextureClampMode(ZrMaterial::GLOW_MAP, ZrMaterial::WRAP_S_WRAP_T));

    material->SetTexture(ZrMaterial::BUMP_MAP, texture.Get());
    material->SetTexture(ZrMaterial::DECAL1_MAP, texture.Get());
    EnTexturingProperty* property = material->GetTexturingProperty();
    ASSERT_NE(property, nullptr);
    EnTexturingProperty::Map* bump = property->GetMap(EnTexturingProperty::BUMP_INDEX);
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ(bump->GetKind(), EnTexturingProperty::Map::BUMP);
    EXPECT_EQ(static_cast<EnTexturingProperty::BumpMap*>(bump)->m_fBumpMat00, 0.5f);
    EXPECT_EQ(bump->GetFilterMode(), u32(ZrMaterial::FILTER_TRILERP));
    EXPECT_EQ(bump->GetClampMode(), u32(ZrMaterial::CLAMP_S_CLAMP_T));
    EXPECT_EQ(bump->m_uMaxAnisotropy, 1);
    EXPECT_NE(property->GetMap(EnTexturingProperty::DECAL_BASE + 1), nullptr);
    EXPECT_TRUE(material->IsMapActive(ZrMaterial::DECAL1_MAP));
    EXPECT_EQ(material->GetTexture(ZrMaterial::BUMP_MAP).Get(), texture.Get());
    EXPECT_EQ(material->GetMapChangeMask(), ZrMaterial::MapBit(5, 0) | ZrMaterial::MapBit(9, 0));

    EXPECT_TRUE(material->SetTextureUvSet(ZrMaterial::BUMP_MAP, 1));
    EXPECT_TRUE(material->SetTextureMaxAnisotropy(ZrMaterial::BUMP_MAP, 8));
    EXPECT_TRUE(material->GetTextureUvSet(ZrMaterial::BUMP_MAP, uv));
    EXPECT_EQ(uv, 1u);
    EXPECT_EQ(material->GetMapChangeMask() & ZrMaterial::MapBits(5), 0x19ull << 25);
    material->SetTexture(ZrMaterial::BUMP_MAP, nullptr);
    EXPECT_FALSE(material->IsMapActive(ZrMaterial::BUMP_MAP));
}

TEST_F(ZrMaterialTest, BindingWritesOnlyTheFlaggedAttributes)
{
    EnPointer<EnNode> node(new EnNode);
    EnPointer<EnAlphaProperty> fileAlpha(new EnAlphaProperty);
    fileAlpha->SetFlags(0x2C3); // blending on, source 1, destination 6, testing on
    fileAlpha->SetTestRef(40);
    node->AddProperty(fileAlpha);

    ZrRefPtr<ZrMaterial> material(new ZrMaterial);
    ASSERT_TRUE(material->BindEngineObject(node));
    // Nothing was changed: the clone equals the file's property.
    EnAlphaProperty* bound = static_cast<EnAlphaProperty*>(node->GetProperty(EnProperty::ALPHA));
    ASSERT_NE(bound, nullptr);
    EXPECT_NE(bound, fileAlpha.Get());
    EXPECT_EQ(bound->GetFlags(), 0x2C3);
    EXPECT_EQ(bound->GetTestRef(), 40);
    EXPECT_EQ(node->GetProperty(EnProperty::ZBUFFER), nullptr);

    material->SetSrcBlendFunc(ZrMaterial::BLEND_ONE);
    ASSERT_TRUE(material->BindEngineObject(node));
    bound = static_cast<EnAlphaProperty*>(node->GetProperty(EnProperty::ALPHA));
    EXPECT_EQ(bound->GetFlags(), 0x2C3 & ~0x1E);
    EXPECT_EQ(bound->GetTestRef(), 40);

    // A material's own property reaches an object without one as it is, and bound writes act at once.
    EnPointer<EnNode> bare(new EnNode);
    ZrRefPtr<ZrMaterial> blending(new ZrMaterial);
    blending->SetAlphaBlendingEnabled(true);
    EnAlphaProperty* own = blending->GetAlphaProperty();
    ASSERT_TRUE(blending->BindEngineObject(bare));
    EXPECT_EQ(bare->GetProperty(EnProperty::ALPHA), own);
    blending->SetZWriteEnabled(false);
    ASSERT_NE(bare->GetProperty(EnProperty::ZBUFFER), nullptr);
    EXPECT_FALSE(static_cast<EnZBufferProperty*>(bare->GetProperty(EnProperty::ZBUFFER))->GetZBufferWrite());
    EXPECT_FALSE(blending->GetForcePerPixelLighting()); // bound without a standard material
}

// A scene file holds a material on the node above its mesh: a value first set after the binding starts from the
// node's property (its colours kept, only the set value changed), never from the engine's defaults, and the node's
// own property is left as it was. A mesh under no such node still gets a new property.
TEST_F(ZrMaterialTest, AValueSetAfterTheBindingKeepsTheColoursOfTheNodeAbove)
{
    EnPointer<EnNode> node(new EnNode);
    EnPointer<EnMaterialProperty> fileMaterial(new EnMaterialProperty);
    fileMaterial->SetDiffuseColor(EnColor(1.0f, 1.0f, 1.0f));
    fileMaterial->SetAmbientColor(EnColor(0.9f, 0.8f, 0.7f));
    node->AddProperty(fileMaterial);
    EnPointer<EnNode> mesh(new EnNode);
    node->AttachChild(mesh);

    ZrRefPtr<ZrMaterial> material(new ZrMaterial);
    ASSERT_TRUE(material->BindEngineObject(mesh));
    EXPECT_EQ(mesh->GetProperty(EnProperty::MATERIAL), nullptr);
    material->SetAlpha(0.25f);
    auto* own = static_cast<EnMaterialProperty*>(mesh->GetProperty(EnProperty::MATERIAL));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, fileMaterial.Get());
    EXPECT_FLOAT_EQ(own->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(own->GetDiffuseColor().m_fR, 1.0f);
    EXPECT_FLOAT_EQ(own->GetAmbientColor().m_fG, 0.8f);
    EXPECT_FLOAT_EQ(fileMaterial->GetAlpha(), 1.0f);

    EnPointer<EnNode> alone(new EnNode);
    ZrRefPtr<ZrMaterial> fresh(new ZrMaterial);
    ASSERT_TRUE(fresh->BindEngineObject(alone));
    fresh->SetAlpha(0.5f);
    auto* made = static_cast<EnMaterialProperty*>(alone->GetProperty(EnProperty::MATERIAL));
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->GetDiffuseColor().m_fR, EnMaterialProperty().GetDiffuseColor().m_fR);
}
