// The value syntax of physics scene files: numbers and their normalisation, booleans, float lists, enumeration
// tables and flag sets, and the composite values, each with the message a bad text leaves in the reader.
#include "physics/ZrPhysXEnums.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysXXml.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
ZrRefPtr<ZrXmlNode> Xml(const char* text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text), u32(std::strlen(text)), &line);
}

ZrString16 Wide(const char* text)
{
    ZrString16 k;
    k.FromString8(ZrConstString8(text));
    return k;
}

std::string Error(const ZrPhysXStream& reader)
{
    return reader.GetErrorText().CStr();
}
} // namespace

TEST(ZrPhysXXmlTest, NumbersReadThroughTheirRadixAndNormalisedWords)
{
    const struct
    {
        const char* text;
        bool ok;
        u32 value;
    } unsignedCases[] = {
        {"0x10", true, 16}, {"010", true, 8},  {"08", true, 0},    {"12abc", true, 12}, {"-1", false, 0},
        {"true", true, 1},  {"false", true, 0}, {" \t7", true, 7}, {"", false, 0},      {"x", false, 0},
        {"4294967295", true, 0xFFFFFFFFu},      {"4294967296", false, 0},
    };
    for (const auto& k : unsignedCases) {
        ZrPhysXStream reader;
        u32 value = 77;
        EXPECT_EQ(ZrPhysXXml::ParseUInt32(Wide(k.text), value, reader), k.ok) << k.text;
        EXPECT_EQ(value, k.ok ? k.value : 77u) << k.text;
        if (!k.ok) {
            EXPECT_EQ(Error(reader), std::string("Cannot parse \"") + k.text + "\" as a number");
        }
    }
    ZrPhysXStream reader;
    u16 u16Value = 0;
    EXPECT_TRUE(ZrPhysXXml::ParseUInt16(Wide("65535"), u16Value, reader));
    EXPECT_EQ(u16Value, 65535);
    EXPECT_FALSE(ZrPhysXXml::ParseUInt16(Wide("65536"), u16Value, reader));
    i32 i32Value = 0;
    EXPECT_TRUE(ZrPhysXXml::ParseInt32(Wide("-2147483648"), i32Value, reader));
    EXPECT_EQ(i32Value, -2147483647 - 1);
    EXPECT_FALSE(ZrPhysXXml::ParseInt32(Wide("2147483648"), i32Value, reader));

    const struct
    {
        const char* text;
        bool ok;
        f32 value;
    } floatCases[] = {
        {"FLT_MAX", true, 3.402823466e+38f}, {"FLT_MIN", true, -3.402823466e+38f}, {"1e39", false, 0.0f},
        {"1e-38", false, 0.0f}, {"2.5e-37", true, 2.5e-37f}, {".5", true, 0.5f}, {"flt_max", false, 0.0f},
    };
    for (const auto& k : floatCases) {
        f32 value = -1.0f;
        EXPECT_EQ(ZrPhysXXml::ParseFloat(Wide(k.text), value, reader), k.ok) << k.text;
        if (k.ok) {
            EXPECT_FLOAT_EQ(value, k.value) << k.text;
        } else {
            EXPECT_EQ(value, -1.0f) << k.text;
        }
    }
}

TEST(ZrPhysXXmlTest, BooleansVectorsAndListsKeepTheirSyntax)
{
    ZrPhysXStream reader;
    const struct
    {
        const char* text;
        bool ok;
        bool value;
    } boolCases[] = {{"true", true, true}, {"TRUE", true, true}, {"fAlSe", true, false}, {"1", true, true},
                     {"0", true, false},   {"true ", false, false}, {"yes", false, false}, {"", false, false}};
    for (const auto& k : boolCases) {
        bool value = !k.value;
        EXPECT_EQ(ZrPhysXXml::ParseBool(Wide(k.text), value, reader), k.ok) << k.text;
        if (k.ok) {
            EXPECT_EQ(value, k.value) << k.text;
        } else {
            EXPECT_EQ(Error(reader), std::string("Cannot parse \"") + k.text + "\" as a boolean value");
        }
    }

    const struct
    {
        const char* text;
        bool ok;
    } vectorCases[] = {{"1 2 3", true},   {"1,2,3", true},  {"1, 2, 3", true}, {"1 2 3,", true},
                       {",1 2 3", false}, {"1,,2 3", false}, {"1 2", false},    {"1 2 3 4", false}};
    for (const auto& k : vectorCases) {
        NxVec3 v;
        EXPECT_EQ(ZrPhysXXml::ParseVec3(Wide(k.text), v, reader), k.ok) << k.text;
        if (k.ok) {
            EXPECT_EQ(v.x, 1.0f);
            EXPECT_EQ(v.z, 3.0f);
        } else {
            EXPECT_EQ(Error(reader), std::string("Cannot parse \"") + k.text + "\" as a NxVec3 value");
        }
    }
    NxVec3 kLimits;
    ASSERT_TRUE(ZrPhysXXml::ParseVec3(Wide("FLT_MIN 0 FLT_MAX"), kLimits, reader));
    EXPECT_EQ(kLimits.x, -3.402823466e+38f);
    EXPECT_EQ(kLimits.z, 3.402823466e+38f);
    NxBounds3 kBounds;
    EXPECT_FALSE(ZrPhysXXml::ParseBounds3(Wide("1 2 3 4 5"), kBounds, reader));
    ASSERT_TRUE(ZrPhysXXml::ParseBounds3(Wide("1 2 3 4 5 6"), kBounds, reader));
    EXPECT_EQ(kBounds.min.x, 1.0f);
    EXPECT_EQ(kBounds.max.z, 6.0f);
    NxMat34 kPose;
    ASSERT_TRUE(ZrPhysXXml::ParseMat34(Wide("1 0 0 0 1 0 0 0 1 7 8 9"), kPose, reader));
    EXPECT_EQ(kPose.t.y, 8.0f);

    // Lists are not normalised: "FLT_MAX" is no number there; a list longer than its bound fails before growing.
    std::vector<f32> kPoints;
    ZrRefPtr<ZrXmlNode> spPoints = Xml("<points>1 2\n 3\tFLT_MAX</points>");
    EXPECT_FALSE(ZrPhysXXml::ParseFloatList(spPoints.Get(), kPoints, 100, reader));
    EXPECT_EQ(Error(reader), "Cannot parse \"FLT_MAX\" as a number while reading a <points> node");
    spPoints = Xml("<points> 1 2\n 3\t</points>");
    ASSERT_TRUE(ZrPhysXXml::ParseFloatList(spPoints.Get(), kPoints, 3, reader));
    EXPECT_EQ(kPoints, (std::vector<f32>{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(ZrPhysXXml::ParseFloatList(spPoints.Get(), kPoints, 2, reader));
    std::vector<u32> kIndices;
    ZrRefPtr<ZrXmlNode> spTriangles = Xml("<triangles>0 1 2</triangles>");
    ASSERT_TRUE(ZrPhysXXml::ParseIndexList(spTriangles.Get(), kIndices, 3, reader));
    EXPECT_EQ(kIndices, (std::vector<u32>{0, 1, 2}));
    spTriangles = Xml("<triangles>0 -1 2</triangles>");
    EXPECT_FALSE(ZrPhysXXml::ParseIndexList(spTriangles.Get(), kIndices, 3, reader));
    EXPECT_EQ(Error(reader), "Cannot parse \"-1\" as a number while reading a <triangles> node");
}

TEST(ZrPhysXXmlTest, TablesHoldTheirRowsAndParametersTheirIgnoredMarks)
{
    u32 uRows = 0;
    for (u32 t = 0; t < ZrPhysXEnums::TYPE_COUNT; ++t)
        uRows += ZrPhysXEnums::GetTable(ZrPhysXEnums::EType(t)).m_uCount;
    EXPECT_EQ(uRows, 240u);
    EXPECT_EQ(ZrPhysXEnums::GetTable(ZrPhysXEnums::NX_PARAMETER).m_uCount, 114u);
    EXPECT_STREQ(ZrPhysXEnums::GetTable(ZrPhysXEnums::NX_CLOTH_FLAG).m_pTypeName, "NxClothFlag");

    ZrPhysXStream reader;
    u32 value = 0;
    ASSERT_TRUE(ZrPhysXEnums::Parse(ZrPhysXEnums::NX_PARAMETER, Wide("NX_DUMMY15"), value, reader));
    EXPECT_EQ(value, 15u);
    ASSERT_TRUE(ZrPhysXEnums::Parse(ZrPhysXEnums::NX_PARAMETER, Wide("NX_VISUALIZE_BODY_LIN_MOMENTUM"), value, reader));
    EXPECT_EQ(value, 15u);
    EXPECT_EQ(ZrNarrow(ZrPhysXEnums::FindParameterEntry(15).m_kName), ZrString8("NX_VISUALIZE_BODY_LIN_MOMENTUM"));
    EXPECT_TRUE(ZrPhysXEnums::FindParameterEntry(200).m_kName.IsEmpty());
    for (u32 u : {0u, 15u, 46u, 200u})
        EXPECT_TRUE(ZrPhysXEnums::IsIgnoredParameter(u)) << u;
    for (u32 u : {1u, 22u, 98u})
        EXPECT_FALSE(ZrPhysXEnums::IsIgnoredParameter(u)) << u;
    u32 uIgnored = 0;
    const ZrPhysXEnums::Table& kParameters = ZrPhysXEnums::GetTable(ZrPhysXEnums::NX_PARAMETER);
    for (u32 i = 0; i < kParameters.m_uCount; ++i)
        uIgnored += kParameters.m_pEntries[i].m_bIgnored;
    EXPECT_EQ(uIgnored, 31u);

    ASSERT_TRUE(ZrPhysXEnums::Parse(ZrPhysXEnums::NX_COMBINE_MODE, Wide("NX_CM_MIN"), value, reader));
    EXPECT_EQ(value, 1u);
    for (const char* pc : {"nx_cm_min", " NX_CM_MIN", "NX_CM_MIN "}) {
        value = 9;
        EXPECT_FALSE(ZrPhysXEnums::Parse(ZrPhysXEnums::NX_COMBINE_MODE, Wide(pc), value, reader)) << pc;
        EXPECT_EQ(value, 9u);
        EXPECT_EQ(Error(reader), std::string("Unknown NxCombineMode value: ") + pc);
    }
}

TEST(ZrPhysXXmlTest, FlagSetsAndCompositeValuesReadTheirChildren)
{
    ZrPhysXStream reader;
    u32 value = 0;
    ZrRefPtr<ZrXmlNode> sp = Xml("<NxBodyFlag id=\"flags\"><NX_BF_KINEMATIC>true</NX_BF_KINEMATIC>"
                                 "<NX_BF_DISABLE_GRAVITY>1</NX_BF_DISABLE_GRAVITY><NX_BF_FROZEN_POS_X>false"
                                 "</NX_BF_FROZEN_POS_X><NX_AF_LOCK_COM>yes</NX_AF_LOCK_COM></NxBodyFlag>");
    ASSERT_TRUE(ZrPhysXEnums::ParseFlags(ZrPhysXEnums::NX_BODY_FLAG, sp.Get(), value, reader));
    EXPECT_EQ(value, 0x81u);
    sp = Xml("<NxActorFlag><NX_AF_LOCK_COM>false</NX_AF_LOCK_COM><NX_AF_LOCK_COM>true</NX_AF_LOCK_COM></NxActorFlag>");
    ASSERT_TRUE(ZrPhysXEnums::ParseFlags(ZrPhysXEnums::NX_ACTOR_FLAG, sp.Get(), value, reader));
    EXPECT_EQ(value, 0u);
    sp = Xml("<NxBodyFlag><NX_BF_KINEMATIC>maybe</NX_BF_KINEMATIC></NxBodyFlag>");
    EXPECT_FALSE(ZrPhysXEnums::ParseFlags(ZrPhysXEnums::NX_BODY_FLAG, sp.Get(), value, reader));
    EXPECT_EQ(Error(reader), "Cannot parse \"maybe\" as a boolean value");

    std::vector<u32> kFlags;
    sp = Xml("<NxClothDesc><vertexFlags>NX_CLOTH_VERTEX_ATTACHED\n NX_CLOTH_VERTEX_TEARABLE  "
             "NX_CLOTH_VERTEX_ATTACHED</vertexFlags></NxClothDesc>");
    ASSERT_TRUE(ZrPhysXXml::ReadClothVertexFlags(sp.Get(), kFlags, reader));
    EXPECT_EQ(kFlags, (std::vector<u32>{0x1, 0x80, 0x1}));
    sp = Xml("<NxClothDesc><vertexFlags/></NxClothDesc>");
    ASSERT_TRUE(ZrPhysXXml::ReadClothVertexFlags(sp.Get(), kFlags, reader));
    EXPECT_TRUE(kFlags.empty());
    sp = Xml("<NxClothDesc><vertexFlags>NX_CLOTH_VERTEX_ATTACHED 0</vertexFlags></NxClothDesc>");
    EXPECT_FALSE(ZrPhysXXml::ReadClothVertexFlags(sp.Get(), kFlags, reader));
    EXPECT_EQ(Error(reader), "Unknown NxClothVertexFlags value: 0");
    sp = Xml("<NxClothDesc/>");
    EXPECT_FALSE(ZrPhysXXml::ReadClothVertexFlags(sp.Get(), kFlags, reader));
    EXPECT_EQ(Error(reader), "Cannot find a <vertexFlags> child in the <NxClothDesc> node");

    NxActorGroupPair kPair;
    sp = Xml("<NxActorGroupPair group0=\"3\" group1=\"4\"><NxContactPairFlag id=\"flags\">"
             "<NX_NOTIFY_ON_START_TOUCH>true</NX_NOTIFY_ON_START_TOUCH></NxContactPairFlag></NxActorGroupPair>");
    ASSERT_TRUE(ZrPhysXXml::ReadActorGroupPair(sp.Get(), kPair, reader)) << Error(reader);
    EXPECT_EQ(kPair.group0, 3);
    EXPECT_EQ(kPair.group1, 4);
    EXPECT_EQ(kPair.flags, 0x2u);
    const struct
    {
        const char* text;
        const char* error;
    } badPairs[] = {
        {"<NxActorGroupPair group0=\"65536\" group1=\"4\"/>", "Cannot parse \"65536\" as a number"},
        {"<NxActorGroupPair group1=\"4\"/>", "Cannot find a \"group0\" attribute in the <NxActorGroupPair> node"},
        {"<NxActorGroupPair group0=\"1\" group1=\"4\"/>", "Cannot find a <NxContactPairFlag> node with a \"flags\" id"},
        {"<NxActorGroupPair group0=\"1\" group1=\"4\"><NxContactPairFlag/></NxActorGroupPair>",
         "Cannot find a \"id\" attribute in the <NxContactPairFlag> node"},
        {"<NxGroupPair/>", "Found an unknown <NxGroupPair> node, <NxActorGroupPair> expected"},
    };
    for (const auto& k : badPairs) {
        sp = Xml(k.text);
        ASSERT_TRUE(sp) << k.text;
        EXPECT_FALSE(ZrPhysXXml::ReadActorGroupPair(sp.Get(), kPair, reader)) << k.text;
        EXPECT_EQ(Error(reader), k.error);
    }

    NxGroupsMask kMask;
    kMask.bits3 = 9;
    sp = Xml("<NxGroupsMask bits0=\"0x10\" bits2=\"2\"/>");
    ASSERT_TRUE(ZrPhysXXml::ReadGroupsMask(sp.Get(), kMask, reader));
    EXPECT_EQ(kMask.bits0, 16u);
    EXPECT_EQ(kMask.bits1, 0u);
    EXPECT_EQ(kMask.bits2, 2u);
    EXPECT_EQ(kMask.bits3, 9u);
    NxSceneLimits kLimits;
    sp = Xml("<NxSceneLimits><maxNbActors>1</maxNbActors><maxNbBodies>2</maxNbBodies></NxSceneLimits>");
    EXPECT_FALSE(ZrPhysXXml::ReadSceneLimits(sp.Get(), kLimits, reader));
    EXPECT_EQ(kLimits.maxNbBodies, 2u);
    EXPECT_EQ(Error(reader), "Cannot find a <maxNbStaticShapes> child in the <NxSceneLimits> node");

    for (const char* pc : {"<A><B/></A>", "<A><C x=\"1\"/></A>"})
        EXPECT_TRUE(ZrPhysXXml::RejectUnsupportedChild(Xml(pc).Get(), ZrConstString16(u"B"), reader)) << pc;
    for (const char* pc : {"<A><B>t</B></A>", "<A><B x=\"1\"/></A>", "<A><B/><B><C/></B></A>"}) {
        EXPECT_FALSE(ZrPhysXXml::RejectUnsupportedChild(Xml(pc).Get(), ZrConstString16(u"B"), reader)) << pc;
        EXPECT_EQ(Error(reader), "Cannot parse a <B> child of a <A> node: not supported");
    }
}
