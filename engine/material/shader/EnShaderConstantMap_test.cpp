// EnShaderConstantMap tests: both mapping tables and their lookups, register suffixes, attribute types, object
// mapping validity and the search for the effect an object mapping reads.
#include "engine/material/shader/EnShaderConstantMap.h"

#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnTextureEffect.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnShaderConstantMapTest : public testing::Test
{
protected:
    EnTestMaterialScope m_kScope;
};

// A light of any effect type: the shadow-casting forms 5-7 come from a shadow generator the frame library attaches.
class TypedLight : public EnPointLight
{
public:
    explicit TypedLight(u8 uType) { SetEffectType(uType); }
};
} // namespace

TEST_F(EnShaderConstantMapTest, TablesHoldEveryRowInBuildOrder)
{
    ASSERT_EQ(EnShaderConstantMap::GetPredefinedMappingCount(), 139u);
    ASSERT_EQ(EnShaderConstantMap::GetObjectMappingCount(), 44u);
    const EnShaderConstantMap::MappingEntry* pkPredefined = EnShaderConstantMap::GetPredefinedMappings();
    EXPECT_STREQ(pkPredefined[0].m_kName, "Invalid");
    EXPECT_EQ(pkPredefined[138].m_uId, 118u);
    // The Parallax rows stand before the Normal rows.
    u32 uParallax = 0, uNormal = 0;
    for (u32 i = 0; i < 139; ++i) {
        if (pkPredefined[i].m_kName.EqualsText("TexTransformParallax"))
            uParallax = i;
        if (pkPredefined[i].m_kName.EqualsText("TexTransformNormal"))
            uNormal = i;
    }
    EXPECT_LT(uParallax, uNormal);
    EXPECT_EQ(pkPredefined[uParallax].m_uId, 92u);
    EXPECT_STREQ(EnShaderConstantMap::GetObjectMappings()[43].m_kName, "ShadowPSSMAtlasViewports");

    struct Info
    {
        u32 uId, uComponents, uRegisters, uType;
    };
    const Info INFOS[] = {{0, 4, 1, 0},   {1, 1, 1, 4},   {6, 4, 1, 7},  {12, 16, 4, 9}, {16, 12, 3, 13},
                          {22, 1, 1, 4},  {26, 4, 1, 0},  {27, 4, 1, 5}, {28, 4, 1, 4},  {31, 4, 1, 7},
                          {33, 16, 4, 9}, {35, 1, 1, 4},  {36, 4, 1, 7}};
    for (const Info& c : INFOS) {
        const EnShaderConstantMap::ObjectMappingInfo* pk = EnShaderConstantMap::GetObjectMappingInfo(c.uId);
        ASSERT_TRUE(pk) << c.uId;
        EXPECT_EQ(pk->m_uComponentCount, c.uComponents) << c.uId;
        EXPECT_EQ(pk->m_uRegisterCount, c.uRegisters) << c.uId;
        EXPECT_EQ(pk->m_uAttributeType, c.uType) << c.uId;
    }
    EXPECT_EQ(EnShaderConstantMap::GetObjectMappingInfo(37), nullptr);
}

TEST_F(EnShaderConstantMapTest, PredefinedLookupsBySuffixCaseAndId)
{
    struct Case
    {
        const char* pcName;
        bool bFound;
        u32 uId, uNumber, uType;
    };
    const Case CASES[] = {
        {"PROJ", true, 1, 4, 9},        {"Projection", true, 1, 4, 9},  {"pRoJeCtIoN", true, 1, 4, 9},
        {"World_3", true, 5, 3, 8},     {"World", true, 5, 4, 9},       {"World_12", false, 0, 4, 0},
        {"sin_time", true, 83, 4, 7},   {"Invalid", true, 0, 4, 0},     {"Diffuse", true, 73, 4, 7},
        {"SkinBoneMatrix3", true, 35, 4, 8}, {"BumpLumaAndScale", true, 104, 4, 5},
        {"AlphaTestFunction", true, 116, 4, 6}, {"AlphaTestRef", true, 117, 4, 4}, {"SkinWorld", true, 96, 4, 0},
        {"Unknown", false, 0, 4, 0},    {"", false, 0, 4, 0},
    };
    for (const Case& c : CASES) {
        u32 uId = 0, uNumber = 4;
        EXPECT_EQ(EnShaderConstantMap::LookUpPredefinedMapping(c.pcName, uId, uNumber), c.bFound) << c.pcName;
        EXPECT_EQ(uId, c.uId) << c.pcName;
        EXPECT_EQ(uNumber, c.uNumber) << c.pcName;
        EXPECT_EQ(EnShaderConstantMap::GetPredefinedMappingType(c.pcName), c.uType) << c.pcName;
    }
    EXPECT_EQ(EnShaderConstantMap::GetPredefinedMappingTypeById(1, 3), 8u);
    EXPECT_EQ(EnShaderConstantMap::GetPredefinedMappingTypeById(119, 4), 0u);

    EnFixedString kName("kept");
    EXPECT_TRUE(EnShaderConstantMap::LookUpPredefinedMappingName(1, kName));
    EXPECT_STREQ(kName, "Proj");
    EXPECT_TRUE(EnShaderConstantMap::LookUpPredefinedMappingName(77, kName));
    EXPECT_STREQ(kName, "MaterialPower");
    EXPECT_FALSE(EnShaderConstantMap::LookUpPredefinedMappingName(119, kName));
    EXPECT_STREQ(kName, "MaterialPower");

    // Suffixes: a buffer below 259 is refused, as is a name that does not fit.
    char acSmall[258];
    u32 uNumber = 7;
    EXPECT_FALSE(EnShaderConstantMap::SplitRegisterSuffix("World_3", acSmall, sizeof(acSmall), uNumber));
    EXPECT_EQ(uNumber, 7u);
    char acBase[260];
    const std::string kLong(300, 'a');
    EXPECT_FALSE(EnShaderConstantMap::SplitRegisterSuffix(kLong.c_str(), acBase, sizeof(acBase), uNumber));
    u32 uId = 0;
    EXPECT_FALSE(EnShaderConstantMap::LookUpPredefinedMapping(kLong.c_str(), uId, uNumber));
    ASSERT_TRUE(EnShaderConstantMap::SplitRegisterSuffix("Bone_Matrix_4", acBase, sizeof(acBase), uNumber));
    EXPECT_STREQ(acBase, "Bone_Matrix_4"); // the first underscore is followed by a letter
    ASSERT_TRUE(EnShaderConstantMap::SplitRegisterSuffix("Eye_9", acBase, sizeof(acBase), uNumber));
    EXPECT_STREQ(acBase, "Eye");
    EXPECT_EQ(uNumber, 9u);
}

TEST_F(EnShaderConstantMapTest, ObjectLookupsAndValidity)
{
    struct Case
    {
        const char* pcName;
        bool bFound;
        u32 uId;
    };
    const Case CASES[] = {{"Diffuse", true, 6},   {"lightcolor", true, 6}, {"Position", true, 8},
                          {"World", true, 12},    {"World_3", false, 0},   {"ShadowPSSMAtlasViewports", true, 36},
                          {"Invalid", true, 0},   {"Nothing", false, 0}};
    for (const Case& c : CASES) {
        u32 uId = 0;
        EXPECT_EQ(EnShaderConstantMap::LookUpObjectMapping(c.pcName, uId), c.bFound) << c.pcName;
        EXPECT_EQ(uId, c.uId) << c.pcName;
    }
    const std::pair<u32, const char*> NAMES[] = {{6, "Diffuse"}, {8, "WorldPosition"}, {10, "WorldDirection"},
                                                 {12, "WorldTransform"}, {16, "WorldProjectionMatrix"},
                                                 {18, "WorldProjectionTranslation"}, {20, "WorldClippingPlane"}};
    for (const auto& n : NAMES) {
        EnFixedString kName;
        EXPECT_TRUE(EnShaderConstantMap::LookUpObjectMappingName(n.first, kName));
        EXPECT_STREQ(kName, n.second);
    }

    // Which mappings each object type may read: rows of mapping id and the valid types.
    struct Validity
    {
        u32 uId;
        std::vector<u32> kValid;
    };
    const Validity VALIDITIES[] = {
        {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, {16, {8, 9, 10, 11}}, {26, {}}, {0, {}}, {31, {}},
        {6, {1, 2, 3, 4, 5, 6, 7}},                {22, {8, 9, 10, 11}}, {28, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Validity& v : VALIDITIES)
        for (u32 t = 0; t <= 12; ++t) {
            bool bValid = false;
            for (u32 u : v.kValid)
                bValid |= u == t;
            EXPECT_EQ(EnShaderConstantMap::IsObjectMappingValidForType(v.uId, t), bValid) << v.uId << " " << t;
        }
    EXPECT_STREQ(EnShaderConstantMap::GetObjectTypeName(1), "GeneralLight");
    EXPECT_STREQ(EnShaderConstantMap::GetObjectTypeName(11), "FogMap");
    EXPECT_EQ(EnShaderConstantMap::GetObjectTypeName(5), nullptr);
    EXPECT_EQ(EnShaderConstantMap::GetObjectTypeName(12), nullptr);

    // The base supports no addition.
    EnPointer<EnShaderConstantMap> spMap(new EnShaderConstantMap(1));
    EXPECT_EQ(spMap->GetProgramType(), 1u);
    EXPECT_EQ(spMap->AddPredefinedEntry("g_World", 0, 0, "g_World"), 48u);
    EXPECT_EQ(spMap->AddObjectEntry("g_Light", 0, "g_Light", 0, 2, 1), 48u);
    EXPECT_EQ(spMap->AddEntry("k", 0, 0, 0, 1, "k", 16, 16, nullptr, false), 48u);
    EXPECT_EQ(spMap->AddOperatorEntry("k", 0, 0, 0, 1, "k"), 48u);
}

TEST_F(EnShaderConstantMapTest, EffectsOfObjectMappings)
{
    // Made in this order, so their index numbers ascend in it.
    EnPointer<TypedLight> spPoint0(new TypedLight(2));
    EnPointer<TypedLight> spShadowPoint(new TypedLight(5));
    EnPointer<TypedLight> spPoint1(new TypedLight(2));
    EnPointer<TypedLight> spShadowDirectional(new TypedLight(6));
    EnPointer<TypedLight> spAmbient(new TypedLight(0));
    EnPointer<TypedLight> spOff(new TypedLight(2));
    spOff->SetSwitch(false);
    EnPointer<EnDynamicEffectState> spState(new EnDynamicEffectState);
    for (EnDynamicEffect* pk : {static_cast<EnDynamicEffect*>(spOff), static_cast<EnDynamicEffect*>(spAmbient),
                                static_cast<EnDynamicEffect*>(spShadowDirectional), static_cast<EnDynamicEffect*>(spPoint1),
                                static_cast<EnDynamicEffect*>(spShadowPoint), static_cast<EnDynamicEffect*>(spPoint0)})
        spState->AddEffect(pk);

    struct Case
    {
        u32 uType, uIndex;
        const EnDynamicEffect* pkExpected;
    };
    const Case CASES[] = {
        {2, 0, spPoint0},        {2, 1, spPoint1},          {2, 2, spShadowPoint},   {2, 3, nullptr},
        {3, 0, spShadowDirectional}, {3, 1, nullptr},       {6, 0, spShadowDirectional}, {5, 0, spShadowPoint},
        {5, 1, nullptr},         {4, 0, nullptr},           {1, 0, spPoint0},        {1, 1, spShadowPoint},
        {1, 3, spShadowDirectional}, {1, 4, nullptr},       {1, 9, nullptr},         {0, 0, nullptr},
        {12, 0, nullptr},        {8, 0, nullptr},           {11, 0, nullptr},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(EnShaderConstantMap::GetDynamicEffectForObject(spState, c.uType, c.uIndex), c.pkExpected)
            << c.uType << " " << c.uIndex;
    EXPECT_EQ(EnShaderConstantMap::GetDynamicEffectForObject(nullptr, 2, 0), nullptr);
    EXPECT_FALSE(EnShaderConstantMap::LightMatchesObjectType(spOff, 2));
    EXPECT_FALSE(EnShaderConstantMap::LightMatchesObjectType(spAmbient, 1));
    EXPECT_TRUE(EnShaderConstantMap::LightMatchesObjectType(spShadowPoint, 1));

    // Texture effects: the maps only while switched on, the lists counting switched-on effects.
    EnPointer<EnTextureEffect> spFog(new EnTextureEffect);
    spFog->SetTextureType(EnTextureEffect::FOG_MAP);
    EnPointer<EnTextureEffect> spShadowOff(new EnTextureEffect);
    spShadowOff->SetTextureType(EnTextureEffect::PROJECTED_SHADOW);
    spShadowOff->SetSwitch(false);
    EnPointer<EnTextureEffect> spShadowOn(new EnTextureEffect);
    spShadowOn->SetTextureType(EnTextureEffect::PROJECTED_SHADOW);
    EnPointer<EnTextureEffect> spEnvironment(new EnTextureEffect);
    spEnvironment->SetTextureType(EnTextureEffect::ENVIRONMENT_MAP);
    spEnvironment->SetSwitch(false);
    for (EnDynamicEffect* pk : {static_cast<EnDynamicEffect*>(spFog), static_cast<EnDynamicEffect*>(spShadowOff),
                                static_cast<EnDynamicEffect*>(spShadowOn), static_cast<EnDynamicEffect*>(spEnvironment)})
        spState->AddEffect(pk);
    EXPECT_EQ(EnShaderConstantMap::GetDynamicEffectForObject(spState, 11, 0), spFog.Get());
    EXPECT_EQ(EnShaderConstantMap::GetDynamicEffectForObject(spState, 8, 0), nullptr);
    EXPECT_EQ(EnShaderConstantMap::GetDynamicEffectForObject(spState, 9, 0), spShadowOn.Get());
    EXPECT_EQ(EnShaderConstantMap::GetDynamicEffectForObject(spState, 9, 1), nullptr);
    EXPECT_EQ(EnShaderConstantMap::GetDynamicEffectForObject(spState, 10, 0), nullptr);
}

TEST(EnShaderConstantMapLifeTest, TablesAreEmptyOutsideTheLibrary)
{
    EnTestEngineScope kEngine;
    const bool bRunning = EnMaterialSDM::IsInitialized();
    if (bRunning)
        EnMaterialSDM::Shutdown();
    u32 uId = 0, uNumber = 0;
    EXPECT_EQ(EnShaderConstantMap::GetPredefinedMappingCount(), 0u);
    EXPECT_FALSE(EnShaderConstantMap::LookUpPredefinedMapping("World", uId, uNumber));
    EXPECT_FALSE(EnShaderConstantMap::LookUpObjectMapping("World", uId));
    EnFixedString kName;
    EXPECT_FALSE(EnShaderConstantMap::LookUpPredefinedMappingName(1, kName));
    EXPECT_EQ(EnShaderConstantMap::GetObjectMappingInfo(0), nullptr);
    if (bRunning)
        EnMaterialSDM::Init();
}
