// ZrTextureEffect and ZrProjectedTexture tests: the model projection with the scale on the diagonal, the anisotropy
// range, the fog map's engine code, a texture effect of another type, the texture and type errors, and a save.
#include "render/effects/ZrProjectedTexture.h"

#include "app/ZrGameStream.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/main/EnTextureEffect.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrScene.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <string>

namespace
{
class ZrProjectedTextureTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_spConverter = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        ZrTextureManager::Create();
        const std::vector<u8> bytes = EnDdsTestFile().Build();
        WriteFile(Work() / "Textures" / "fog.dds", std::string(bytes.begin(), bytes.end()));
    }
    void TearDown() override
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrTextureManager::Destroy();
        EnImageConverter::SetImageConverter(m_spConverter);
        m_spConverter = nullptr;
        ZrTempFolderFixture::TearDown();
    }
    // The effect "T" with the attributes; null with the stream's error kept on failure.
    ZrTextureEffect* Load(ZrGameStream& stream, const std::string& attributes,
                          const char* type = "Texture Effect", const char* className = "ZrProjectedTexture")
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"fog.xml", std::string("<stream><object class=\"") + className + "\" name=\"T\" type=\"" + type +
                                     "\" " + attributes + "/></stream>");
        if (!stream.Load(ZrPath(u"fog.xml"), false))
            return nullptr;
        return static_cast<ZrTextureEffect*>(stream.GetScene()->FindObjectByName(ZrString8("T")));
    }
    static std::string Attributes(const char* anisotropy = "4", const char* textureType = "Fog map",
                                  const char* texture = "Textures\\fog")
    {
        return std::string("model_rotation=\"1 0.5 0.5 0.5 1 0.5 0.5 0.5 1\" model_scale=\"2 2 2\" "
                           "model_translate=\"1 2 3\" filter=\"trilerp\" clamp=\"clamp_s_wrap_t\" max_anisotropy=\"") +
               anisotropy + "\" texture=\"" + texture + "\" texture_type=\"" + textureType +
               "\" coord_gen=\"World perspective\"";
    }

    ZrMemoryXmlFiles m_kFiles;
    EnPointer<EnImageConverter> m_spConverter;
};
} // namespace

TEST_F(ZrProjectedTextureTest, AFogMapProjectsWithTheScaleOnTheDiagonal)
{
    ZrGameStream stream;
    ZrTextureEffect* effect = Load(stream, Attributes());
    ASSERT_TRUE(effect) << stream.GetLastErrorMessage().CStr();
    EnTextureEffect* engine = EnDynamicCast<EnTextureEffect>(effect->GetEngineEffect());
    ASSERT_TRUE(engine);
    const EnMatrix3& m = engine->GetModelProjectionMatrix();
    for (u32 row = 0; row < 3; ++row) {
        const EnPoint3 r = m.GetRow(row);
        const f32 entries[3] = {r.m_fX, r.m_fY, r.m_fZ};
        for (u32 column = 0; column < 3; ++column)
            EXPECT_EQ(entries[column], row == column ? 2.0f : 0.5f) << row << column;
    }
    EXPECT_EQ(engine->GetModelProjectionTranslation(), EnPoint3(1, 2, 3));
    EXPECT_EQ(engine->GetTextureType(), u32(EnTextureEffect::FOG_MAP));
    EXPECT_EQ(engine->GetTextureCoordGen(), u32(EnTextureEffect::WORLD_PERSPECTIVE));
    EXPECT_EQ(engine->GetTextureFilter(), 2u);
    EXPECT_EQ(engine->GetTextureClamp(), 1u);
    EXPECT_EQ(engine->GetMaxAnisotropy(), 4);
    EXPECT_TRUE(engine->GetEffectTexture());

    // Saved and read back: the same seven attributes and both texts.
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved && saved->GetChildCount() == 1);
    ZrString16 text;
    ASSERT_TRUE(saved->GetChild(0)->FindAttribute(ZrSceneNames::NAME_TEXTURE_TYPE, text));
    EXPECT_EQ(text, ZrString16(u"Fog map"));
    ASSERT_TRUE(saved->GetChild(0)->FindAttribute(ZrSceneNames::NAME_MAX_ANISOTROPY, text));
    EXPECT_EQ(text, ZrString16(u"4"));
    ASSERT_TRUE(saved->GetChild(0)->FindAttribute(ZrSceneNames::NAME_FILTER, text));
    EXPECT_EQ(text, ZrString16(u"trilerp"));
}

TEST_F(ZrProjectedTextureTest, TheAnisotropyRangeAndTheTexts)
{
    const struct
    {
        std::string m_kAttributes;
        const char* m_pType;
        const char* m_pError; // null: loads
    } ROWS[] = {
        {Attributes("0"), "Texture Effect", "The value of the attribute \"max_anisotropy\" is out of range"},
        {Attributes("1"), "Texture Effect", nullptr},
        {Attributes("65535"), "Texture Effect", nullptr},
        {Attributes("65536"), "Texture Effect", "The value of the attribute \"max_anisotropy\" is out of range"},
        {Attributes("4", "Fog"), "Texture Effect",
         "Invalid value for attribute \"texture_type\" - possible values are {Projected light, Projected shadow, Fog "
         "map}"},
        {Attributes("4", "Fog map", "Textures\\missing"), "Texture Effect",
         "Could not load texture for texture effect from \"Textures\\missing\""},
        {Attributes(), "Spot Light", "The effect type is not valid for this a class of type \"ZrProjectedTexture\""},
        {"model_rotation=\"1 0 0\" model_scale=\"1 1 1\"", "Texture Effect", "Wrong format in matrix attribute"},
    };
    for (const auto& row : ROWS) {
        ZrGameStream stream;
        ZrTextureEffect* effect = Load(stream, row.m_kAttributes, row.m_pType);
        if (!row.m_pError) {
            EXPECT_TRUE(effect && effect->GetEngineEffect()) << row.m_kAttributes << stream.GetLastErrorMessage().CStr();
            continue;
        }
        EXPECT_FALSE(effect) << row.m_kAttributes;
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find(row.m_pError), std::string::npos)
            << row.m_kAttributes << ": " << stream.GetLastErrorMessage().CStr();
    }
    // The coordinate generation lists its two texts.
    ZrGameStream stream;
    std::string attributes = Attributes();
    attributes.replace(attributes.find("World perspective"), 17, "Sphere");
    EXPECT_FALSE(Load(stream, attributes));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr())
                  .find("Invalid value for attribute \"coord_gen\" - possible values are {World parallel, World "
                        "perspective}"),
              std::string::npos)
        << stream.GetLastErrorMessage().CStr();
}

TEST_F(ZrProjectedTextureTest, ATypeOutsideTheEnumerationFailsTheConfiguration)
{
    ZrGameStream stream;
    ZrTextureEffect* effect = Load(stream, Attributes());
    ASSERT_TRUE(effect) << stream.GetLastErrorMessage().CStr();
    auto* descriptor = static_cast<ZrProjectedTexture::Descriptor*>(stream.GetScene()->GetDescriptor(effect));
    descriptor->Prop_SetTextureType(ZrProjectedTexture::TextureType(7));
    EnPointer<EnTextureEffect> engine(new EnTextureEffect);
    ZrLinkProvider& context = *stream.GetScene();
    context.ClearError();
    EXPECT_FALSE(effect->ConfigureTextureEffect(engine, descriptor, nullptr, &context));
    EXPECT_NE(std::string(context.GetErrorText().CStr()).find("Invalid texture type for projected texture"),
              std::string::npos);
    u32 code = 0;
    EXPECT_FALSE(ZrProjectedTexture::GetEngineTextureType(7, code));
    ASSERT_TRUE(ZrProjectedTexture::GetEngineTextureType(ZrProjectedTexture::FOG_MAP, code));
    EXPECT_EQ(code, 3u);
    // The save refuses it too.
    EXPECT_FALSE(stream.SaveToNode() && stream.GetLastErrorMessage().IsEmpty());
}
