// EnGeometry tests: the legacy geometry bases, shapes, strips, lines, particles and skinning: old layouts read
// from hand-made files, round trips, equality, cloning, the triangle accessors and damaged files.
#include "engine/main/EnGeometry.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnParticles.h"
#include "engine/main/EnSkinInstance.h"
#include "engine/main/EnTriShape.h"
#include "tests/EnLegacyGeometryFixtures.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class EnGeometryTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// The loaded copy of the first of the objects saved together.
EnPointer<EnObject> GeometryRoundTrip(std::initializer_list<EnObject*> kObjects)
{
    EnStream kStream;
    if (!EnLoadObjects(kStream, EnSaveObjects(kObjects)) || kStream.GetObjectCount() == 0)
        return nullptr;
    return kStream.GetObjectAt(0);
}

template <class T>
T* GeometryArray(std::initializer_list<T> k)
{
    T* pk = EnNewPlainArray<T>(u32(k.size()));
    u32 i = 0;
    for (const T& v : k)
        pk[i++] = v;
    return pk;
}

EnPoint3* GeometryPoints(u32 n, f32 fBase = 0.0f)
{
    EnPoint3* pk = EnNewPlainArray<EnPoint3>(n);
    for (u32 i = 0; i < n; ++i)
        pk[i] = EnPoint3(fBase + f32(i), f32(i) * 2.0f, 1.0f);
    return pk;
}

// Strip data of the given lengths over vertices 0.. (indices i for position i).
EnTriStripsData* GeometryStrips(std::initializer_list<u16> kLengths)
{
    auto* pk = new EnTriStripsData;
    u32 uPoints = 0;
    for (u16 u : kLengths)
        uPoints += u;
    pk->Replace(u16(uPoints), GeometryPoints(uPoints), nullptr, nullptr, nullptr, 0);
    u16* puLists = EnNewPlainArray<u16>(uPoints);
    for (u32 i = 0; i < uPoints; ++i)
        puLists[i] = u16(i);
    pk->SetStrips(u16(kLengths.size()), GeometryArray<u16>(kLengths), puLists);
    return pk;
}
} // namespace

//-----------------------------------------------------------------------------
// geometry data
//-----------------------------------------------------------------------------

TEST_F(EnGeometryTest, DataFlagsDecideNormalsAndTextureSets)
{
    // Flags 0x1002: normals, binormals and tangents, and two coordinate sets.
    EnPointer<EnTriShapeData> sp(new EnTriShapeData);
    f32* pfTexture = EnNewPlainArray<f32>(2 * 2 * 4);
    for (u32 i = 0; i < 16; ++i)
        pfTexture[i] = f32(i) * 0.25f;
    sp->Replace(4, GeometryPoints(4), GeometryPoints(12, 5.0f), nullptr, pfTexture, 2, 0x1000);
    EXPECT_EQ(sp->GetDataFlags(), 0x1002);
    EXPECT_EQ(sp->GetNormalEntryCount(), 12u);
    EXPECT_EQ(sp->GetBlockAllocationSize(), 4u * 12 + 12u * 12 + 4u * 2 * 8);
    EXPECT_EQ(sp->GetTextureSet(1), pfTexture + 8);
    EXPECT_EQ(sp->GetTextureSet(2), nullptr);
    EnPointer<EnObject> sppkBackHeld = GeometryRoundTrip({sp});
    auto* pkBack = EnDynamicCast<EnTriShapeData>(sppkBackHeld.Get());
    ASSERT_NE(pkBack, nullptr);
    EXPECT_TRUE(pkBack->IsEqual(sp));
    EXPECT_EQ(pkBack->GetNormals()[11], sp->GetNormals()[11]);
    EXPECT_EQ(pkBack->GetTextureSet(1)[7], pfTexture[15]);

    // Sets claimed without an array: bits 0-5 are cleared and nothing is written for them.
    EnPointer<EnTriShapeData> spClaim(new EnTriShapeData);
    spClaim->Replace(2, GeometryPoints(2), nullptr, nullptr, nullptr, 0);
    spClaim->SetDataFlags(0x0003);
    EnPointer<EnObject> sppkClaimHeld = GeometryRoundTrip({spClaim});
    auto* pkClaim = EnDynamicCast<EnTriShapeData>(sppkClaimHeld.Get());
    ASSERT_NE(pkClaim, nullptr);
    EXPECT_EQ(pkClaim->GetDataFlags(), 0);
    EXPECT_EQ(pkClaim->GetTextures(), nullptr);
}

TEST_F(EnGeometryTest, IdentifiersFollowEachOther)
{
    EnPointer<EnLinesData> spA(new EnLinesData);
    EnPointer<EnLinesData> spB(new EnLinesData);
    EXPECT_EQ(u16(spA->GetID() + 1), spB->GetID());
}

TEST_F(EnGeometryTest, OldGeometryRecordsKeepTheirShaderOrMaterials)
{
    // Before 20.2.0.5: one shader by name, which becomes the active material; without one the index is -1.
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnLegacyFixtures::ShapeWithShader())) << kStream.GetLastErrorMessage();
    auto* pkShape = EnDynamicCast<EnTriShape>(kStream.GetObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    ASSERT_EQ(pkShape->GetMaterialNames().GetCount(), 1u);
    EXPECT_STREQ(pkShape->GetMaterialNames().GetAt(0).m_kName.GetString(), "LegacyShader");
    EXPECT_EQ(pkShape->GetMaterialNames().GetAt(0).m_uExtraData, 7u);
    EXPECT_EQ(pkShape->GetActiveMaterialIndex(), 0);
    ASSERT_NE(pkShape->GetModelData(), nullptr);
    EnPoint3 *pk0, *pk1, *pk2;
    ASSERT_TRUE(pkShape->GetTriangle(0, pk0, pk1, pk2));
    EXPECT_EQ(*pk1, EnPoint3(1, 0, 0));

    // Saved in the current layout and loaded again, nothing is lost, and a second save gives the same bytes.
    const std::vector<u8> kFirst = EnSaveObjects({pkShape});
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, kFirst));
    EXPECT_TRUE(kAgain.GetObjectAt(0)->IsEqual(pkShape));
    EXPECT_EQ(EnSaveObjects({kAgain.GetObjectAt(0)}), kFirst);

    EnStream kNone;
    ASSERT_TRUE(EnLoadObjects(kNone, EnLegacyFixtures::ShapeWithShader(false))) << kNone.GetLastErrorMessage();
    auto* pkPlain = EnDynamicCast<EnTriShape>(kNone.GetObjectAt(0));
    ASSERT_NE(pkPlain, nullptr);
    EXPECT_EQ(pkPlain->GetMaterialNames().GetCount(), 0u);
    EXPECT_EQ(pkPlain->GetActiveMaterialIndex(), -1);
}

TEST_F(EnGeometryTest, MaterialCountZeroMakesTheActiveIndexNone)
{
    const u32 V = 0x14060000;
    EnEsfBuilder kShape;
    EnLegacyFixtures::AVPart(kShape, V).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32(5).U8(1);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(V, {{"EnTriShape", kShape.m_kBytes}})))
        << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnTriShape>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetActiveMaterialIndex(), -1);
}

//-----------------------------------------------------------------------------
// materials a file names
//-----------------------------------------------------------------------------

namespace
{
// A material of the test's own: the material library stands above this library.
class NamedMaterial : public EnRefObject
{
public:
    explicit NamedMaterial(const char* pc) : m_kName(pc) {}
    EnFixedString m_kName;
};

// The services the material library installs, over two known materials and an older file's shaders.
class MaterialServicesScope
{
public:
    MaterialServicesScope()
    {
        s_pkScope = this;
        EnGeometry::MaterialFileServices k;
        k.m_pfnFindMaterial = [](const char* pc) -> EnRefObject* {
            for (NamedMaterial* pk : {s_pkScope->m_spStone.Get(), s_pkScope->m_spGrass.Get()})
                if (pc && pk->m_kName == EnFixedString(pc))
                    return pk;
            return nullptr;
        };
        k.m_pfnCreateShaderMaterial = [](const char* pc) -> EnRefObject* {
            s_pkScope->m_spShader = new NamedMaterial(pc);
            return s_pkScope->m_spShader;
        };
        k.m_pfnGetMaterialName = [](const EnRefObject* pk) -> const EnFixedString* {
            return &static_cast<const NamedMaterial*>(pk)->m_kName;
        };
        EnGeometry::SetMaterialFileServices(k);
    }
    ~MaterialServicesScope()
    {
        EnGeometry::SetMaterialFileServices(EnGeometry::MaterialFileServices());
        s_pkScope = nullptr;
    }

    EnPointer<NamedMaterial> m_spStone{new NamedMaterial("Stone")};
    EnPointer<NamedMaterial> m_spGrass{new NamedMaterial("Grass")};
    EnPointer<NamedMaterial> m_spShader;
    static MaterialServicesScope* s_pkScope;
};
MaterialServicesScope* MaterialServicesScope::s_pkScope = nullptr;

// A 20.6.0.0 triangle shape naming the materials (string-table indices with their extra data) and the active index.
std::vector<u8> ShapeNamingMaterials(const std::vector<std::pair<u32, u32>>& kMaterials, u32 uActive)
{
    const u32 V = 0x14060000;
    EnEsfBuilder kShape;
    EnLegacyFixtures::AVPart(kShape, V).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(u32(kMaterials.size()));
    for (const auto& k : kMaterials)
        kShape.U32(k.first).U32(k.second);
    kShape.U32(uActive).U8(1);
    return EnLegacyFixtures::File(V, {{"EnTriShape", kShape.m_kBytes}}, {"Stone", "Grass", "Nobody"});
}

EnTriShape* FirstShape(EnStream& kStream, const std::vector<u8>& kFile)
{
    if (!EnLoadObjects(kStream, kFile) || kStream.GetObjectCount() == 0)
        return nullptr;
    return EnDynamicCast<EnTriShape>(kStream.GetObjectAt(0));
}
} // namespace

// Loaded with the material library, each material a file names is applied, an older file's shader becomes the
// active material, and the active one is found by its material; names nobody knows are not applied.
TEST_F(EnGeometryTest, AFilesMaterialsAreAppliedThroughTheMaterialServices)
{
    MaterialServicesScope kServices;
    {
        EnStream kStream;
        EnTriShape* pk = FirstShape(kStream, EnLegacyFixtures::ShapeWithShader());
        ASSERT_NE(pk, nullptr) << kStream.GetLastErrorMessage();
        ASSERT_EQ(pk->GetMaterialInstanceCount(), 1u);
        EXPECT_EQ(pk->GetMaterialInstance(0).m_spMaterial.Get(), kServices.m_spShader.Get());
        EXPECT_TRUE(kServices.m_spShader->m_kName == EnFixedString("LegacyShader"));
        EXPECT_EQ(pk->GetMaterialInstance(0).m_uExtraData, 7u);
        EXPECT_EQ(pk->GetActiveMaterialInstance(), 0);
    }
    {
        EnStream kStream;
        EnTriShape* pk = FirstShape(kStream, EnLegacyFixtures::ShapeWithShader(false));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetMaterialInstanceCount(), 0u);
        EXPECT_EQ(pk->GetActiveMaterialInstance(), EnGeometry::NO_ACTIVE_MATERIAL);
    }
    struct Row
    {
        const char* pcCase;
        std::vector<std::pair<u32, u32>> kMaterials; // string index, extra data
        u32 uActive;
        std::vector<NamedMaterial*> kApplied;
        i32 iActive;
        u32 uFirstExtra;
    };
    NamedMaterial* pkStone = kServices.m_spStone;
    NamedMaterial* pkGrass = kServices.m_spGrass;
    const Row ROWS[] = {
        {"two, the second active", {{0, 3}, {1, 4}}, 1, {pkStone, pkGrass}, 1, 3},
        {"a name met twice is one instance", {{1, 3}, {0, 4}, {1, 5}}, 2, {pkGrass, pkStone}, 0, 3},
        {"an unknown name is left out", {{2, 3}, {1, 4}}, 1, {pkGrass}, 0, 4},
        {"the unknown one active", {{0, 3}, {2, 4}}, 1, {pkStone}, -1, 3},
        {"count 0 whatever index is stored", {}, 5, {}, -1, 0},
    };
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.pcCase);
        EnStream kStream;
        EnTriShape* pk = FirstShape(kStream, ShapeNamingMaterials(row.kMaterials, row.uActive));
        ASSERT_NE(pk, nullptr) << kStream.GetLastErrorMessage();
        ASSERT_EQ(pk->GetMaterialInstanceCount(), row.kApplied.size());
        for (u32 i = 0; i < row.kApplied.size(); ++i)
            EXPECT_EQ(pk->GetMaterialInstance(i).m_spMaterial.Get(), row.kApplied[i]);
        EXPECT_EQ(pk->GetActiveMaterialInstance(), row.iActive);
        if (!row.kApplied.empty()) {
            EXPECT_EQ(pk->GetMaterialInstance(0).m_uExtraData, row.uFirstExtra);
        }
    }
}

// Saving writes the applied materials by name, so a material applied in code comes back from the file; a file whose
// names were not all applied is written back as read.
TEST_F(EnGeometryTest, SavedGeometryNamesItsAppliedMaterials)
{
    MaterialServicesScope kServices;
    EnPointer<EnTriShape> spShape(new EnTriShape);
    EXPECT_TRUE(spShape->ApplyMaterial(kServices.m_spStone, 11));
    EXPECT_TRUE(spShape->ApplyAndSetActiveMaterial(kServices.m_spGrass, 12));
    EnStream kStream;
    EnTriShape* pkBack = FirstShape(kStream, EnSaveObjects({spShape}));
    ASSERT_NE(pkBack, nullptr) << kStream.GetLastErrorMessage();
    ASSERT_EQ(pkBack->GetMaterialInstanceCount(), 2u);
    EXPECT_EQ(pkBack->GetMaterialInstance(0).m_spMaterial.Get(), kServices.m_spStone.Get());
    EXPECT_EQ(pkBack->GetMaterialInstance(0).m_uExtraData, 11u);
    EXPECT_EQ(pkBack->GetMaterialInstance(1).m_spMaterial.Get(), kServices.m_spGrass.Get());
    EXPECT_EQ(pkBack->GetMaterialInstance(1).m_uExtraData, 12u);
    EXPECT_EQ(pkBack->GetActiveMaterialInstance(), 1);
    ASSERT_EQ(pkBack->GetMaterialNames().GetCount(), 2u);
    EXPECT_STREQ(pkBack->GetMaterialNames().GetAt(1).m_kName.GetString(), "Grass");

    EnStream kPartly;
    EnTriShape* pkPartly = FirstShape(kPartly, ShapeNamingMaterials({{2, 3}, {1, 4}}, 1));
    ASSERT_NE(pkPartly, nullptr);
    EnStream kAgain;
    EnTriShape* pkAgain = FirstShape(kAgain, EnSaveObjects({pkPartly}));
    ASSERT_NE(pkAgain, nullptr);
    ASSERT_EQ(pkAgain->GetMaterialNames().GetCount(), 2u);
    EXPECT_STREQ(pkAgain->GetMaterialNames().GetAt(0).m_kName.GetString(), "Nobody");
    EXPECT_EQ(pkAgain->GetActiveMaterialIndex(), 1);
    EXPECT_EQ(pkAgain->GetActiveMaterialInstance(), 0);
}

//-----------------------------------------------------------------------------
// particles
//-----------------------------------------------------------------------------

TEST_F(EnGeometryTest, ParticleDataDefaultsAndOldRotations)
{
    EnPointer<EnParticlesData> sp(new EnParticlesData);
    EXPECT_EQ(sp->GetUpdateFlags() & 0xF000, 0x8000);
    sp->Replace(3, GeometryPoints(3), nullptr, nullptr, nullptr, 0);
    EnPointer<EnObject> sppkBackHeld = GeometryRoundTrip({sp});
    auto* pkBack = EnDynamicCast<EnParticlesData>(sppkBackHeld.Get());
    ASSERT_NE(pkBack, nullptr);
    // Without radii or sizes in the file, both load as 1.0 and are saved as present.
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(pkBack->GetRadii()[i], 1.0f);
        EXPECT_EQ(pkBack->GetSizes()[i], 1.0f);
    }
    const std::vector<u8> kSaved = EnSaveObjects({pkBack});
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, kSaved));
    EXPECT_TRUE(kAgain.GetObjectAt(0)->IsEqual(pkBack));

    // A 10.2 record's rotations become angles and axes; the rotation array goes.
    EnStream kOld;
    ASSERT_TRUE(EnLoadObjects(kOld, EnLegacyFixtures::ParticlesWithRotations())) << kOld.GetLastErrorMessage();
    auto* pkOld = EnDynamicCast<EnParticlesData>(kOld.GetObjectAt(0));
    ASSERT_NE(pkOld, nullptr);
    EXPECT_EQ(pkOld->GetRotations(), nullptr);
    ASSERT_NE(pkOld->GetRotationAngles(), nullptr);
    EXPECT_NEAR(pkOld->GetRotationAngles()[0], 1.5707963f, 1e-5f);
    EXPECT_NEAR(pkOld->GetRotationAxes()[0].m_fZ, 1.0f, 1e-6f);
    EXPECT_EQ(pkOld->GetRotationAngles()[1], 0.0f);
    EXPECT_EQ(pkOld->GetRotationAxes()[1], EnPoint3(0, 0, 0));
    EnPointer<EnObject> sppkOldBackHeld = GeometryRoundTrip({pkOld});
    auto* pkOldBack = EnDynamicCast<EnParticlesData>(sppkOldBackHeld.Get());
    ASSERT_NE(pkOldBack, nullptr);
    EXPECT_TRUE(pkOldBack->IsEqual(pkOld));

    // Angles in only one of two objects make them unequal, either way round.
    EnPointer<EnParticlesData> spPlain(new EnParticlesData);
    spPlain->Replace(2, GeometryPoints(2), nullptr, nullptr, nullptr, 0);
    spPlain->SetArrays(nullptr, nullptr, nullptr, GeometryArray<f32>({0.5f, 0.5f}), nullptr);
    EnPointer<EnParticlesData> spNoAngles(new EnParticlesData);
    spNoAngles->Replace(2, GeometryPoints(2), nullptr, nullptr, nullptr, 0);
    EXPECT_FALSE(spPlain->IsEqual(spNoAngles));
    EXPECT_FALSE(spNoAngles->IsEqual(spPlain));
}

TEST_F(EnGeometryTest, AutoNormalParticlesLoadAsParticlesAndSaveUnderThatName)
{
    const u32 V = 0x14060000;
    EnEsfBuilder kShape;
    EnLegacyFixtures::AVPart(kShape, V).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32(0).U8(1);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(V, {{"EnAutoNormalParticles", kShape.m_kBytes}})))
        << kStream.GetLastErrorMessage();
    ASSERT_NE(EnDynamicCast<EnParticles>(kStream.GetObjectAt(0)), nullptr);
    const std::vector<u8> kSaved = EnSaveObjects({kStream.GetObjectAt(0)});
    EXPECT_TRUE(EnContainsBytes(kSaved, EnBytes().Put(u32(11)).Text("EnParticles")));
    EXPECT_FALSE(EnContainsBytes(kSaved, EnBytes().Text("AutoNormal")));
}

//-----------------------------------------------------------------------------
// shapes and strips
//-----------------------------------------------------------------------------

TEST_F(EnGeometryTest, StripsGiveTrianglesOfOneWinding)
{
    EnPointer<EnTriStripsData> sp(GeometryStrips({3, 5}));
    ASSERT_EQ(sp->GetTriangleCount(), 4);
    const u16 EXPECTED[4][3] = {{0, 1, 2}, {3, 4, 5}, {5, 4, 6}, {5, 6, 7}};
    // In order, then backwards, then in order again: the remembered walk answers as a fresh one.
    const u16 ORDER[] = {0, 1, 2, 3, 3, 2, 1, 0, 2, 3};
    for (u16 i : ORDER) {
        u16 a, b, c;
        sp->GetTriangleIndices(i, a, b, c);
        EXPECT_EQ(a, EXPECTED[i][0]) << i;
        EXPECT_EQ(b, EXPECTED[i][1]) << i;
        EXPECT_EQ(c, EXPECTED[i][2]) << i;
    }
    EnPointer<EnObject> sppkBackHeld = GeometryRoundTrip({sp});
    auto* pkBack = EnDynamicCast<EnTriStripsData>(sppkBackHeld.Get());
    ASSERT_NE(pkBack, nullptr);
    EXPECT_TRUE(pkBack->IsEqual(sp));
    EnPointer<EnTriStripsData> spOther(GeometryStrips({3, 5}));
    const_cast<u16*>(spOther->GetStripLists())[7] = 6;
    EXPECT_FALSE(spOther->IsEqual(sp));

    // Strips without triangles are walked over; lookups in any order, through the class and through the base,
    // answer as a walk from the first strip does. A smaller triangle count cuts the answers at once.
    EnPointer<EnTriStripsData> spMixed(GeometryStrips({2, 4, 2, 2, 3, 6}));
    ASSERT_EQ(spMixed->GetTriangleCount(), 7);
    const u16 MIXED[7][3] = {{2, 3, 4}, {4, 3, 5}, {10, 11, 12}, {13, 14, 15}, {15, 14, 16}, {15, 16, 17},
                             {17, 16, 18}};
    const u16 MIXED_ORDER[] = {0, 1, 2, 3, 4, 5, 6, 6, 1, 5, 5, 2, 0, 3, 6, 4};
    const EnTriBasedGeomData* pkBase = spMixed;
    for (u32 n = 0; n < sizeof MIXED_ORDER / sizeof MIXED_ORDER[0]; ++n) {
        const u16 i = MIXED_ORDER[n];
        u16 a, b, c;
        if (n % 2)
            pkBase->GetTriangleIndices(i, a, b, c);
        else
            spMixed->GetTriangleIndices(i, a, b, c);
        EXPECT_EQ(a, MIXED[i][0]) << i;
        EXPECT_EQ(b, MIXED[i][1]) << i;
        EXPECT_EQ(c, MIXED[i][2]) << i;
    }
    spMixed->SetTriangleCount(4);
    for (u16 i : {u16(3), u16(4), u16(6)}) {
        u16 a = 9, b = 9, c = 9;
        spMixed->GetTriangleIndices(i, a, b, c);
        const bool bInside = i < 4;
        EXPECT_EQ(a, bInside ? MIXED[i][0] : 0) << i;
        EXPECT_EQ(b, bInside ? MIXED[i][1] : 0) << i;
        EXPECT_EQ(c, bInside ? MIXED[i][2] : 0) << i;
    }

    // No strips: one u16 0 after the base part, and nothing more read.
    EnPointer<EnTriStripsData> spEmpty(new EnTriStripsData);
    const std::vector<u8> kEmpty = EnSaveObjects({spEmpty});
    EnPointer<EnObject> sppkEmptyHeld = GeometryRoundTrip({spEmpty});
    auto* pkEmpty = EnDynamicCast<EnTriStripsData>(sppkEmptyHeld.Get());
    ASSERT_NE(pkEmpty, nullptr);
    EXPECT_EQ(pkEmpty->GetStripCount(), 0);
    EXPECT_TRUE(EnContainsBytes(kEmpty, EnBytes().Put(u16(0)).Put(u32(0xFFFFFFFF)).Put(u16(0)).Put(u16(0))));
}

TEST_F(EnGeometryTest, SharedNormalGroupsFillBlocksNewestFirst)
{
    struct Case
    {
        std::vector<u16> kSizes;
        std::vector<u32> kBlocks; // newest first
    };
    const Case CASES[] = {
        {{3, 0, 5, 2}, {8, 4}},
        // A group larger than twice the newest block gets a block of its own size.
        {{1, 20}, {20, 2}},
    };
    for (const Case& c : CASES) {
        const u32 V = 0x14060000;
        EnEsfBuilder b;
        EnLegacyFixtures::TriangleDataPart(b, V).U16(0).U32(0).U8(0).U16(u16(c.kSizes.size()));
        for (u16 n : c.kSizes) {
            b.U16(n);
            for (u16 i = 0; i < n; ++i)
                b.U16(u16(i % 3));
        }
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(V, {{"EnTriShapeData", b.m_kBytes}})))
            << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnTriShapeData>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        u32 auBlocks[4] = {};
        ASSERT_EQ(pk->GetIndexBlockCapacities(auBlocks, 4), c.kBlocks.size());
        for (u32 i = 0; i < c.kBlocks.size(); ++i)
            EXPECT_EQ(auBlocks[i], c.kBlocks[i]);
        for (u32 g = 0; g < c.kSizes.size(); ++g) {
            EXPECT_EQ(pk->GetSharedNormalGroups()[g].m_uCount, c.kSizes[g]);
            EXPECT_EQ(pk->GetSharedNormalGroups()[g].m_puIndices == nullptr, c.kSizes[g] == 0);
        }
        // Groups are not compared, and they come back as written.
        EnPointer<EnObject> spBack = GeometryRoundTrip({pk});
        ASSERT_NE(spBack, nullptr);
        EXPECT_TRUE(spBack->IsEqual(pk));
        EXPECT_EQ(static_cast<EnTriShapeData*>(spBack.Get())->GetSharedNormalGroupCount(), c.kSizes.size());
    }
}

TEST_F(EnGeometryTest, GroupedGeometrySavesItsGroupIdsAndTheLoadFillsEachGroup)
{
    // Two shapes share the first group, one has the second, one has none; the file's ids must name the table the
    // save writes, or the load would leave the groups untouched.
    EnStreamGroup kFirst, kSecond;
    EnPointer<EnTriShapeData> apShapes[4];
    EnStreamGroup* const GROUPS[4] = {&kFirst, &kSecond, &kFirst, nullptr};
    const u16 VERTICES[4] = {4, 2, 3, 5};
    for (u32 i = 0; i < 4; ++i) {
        apShapes[i] = new EnTriShapeData;
        apShapes[i]->Replace(VERTICES[i], GeometryPoints(VERTICES[i]), i == 1 ? GeometryPoints(2) : nullptr, nullptr,
                             nullptr, 0);
        apShapes[i]->SetGroup(GROUPS[i]);
    }
    const u32 uFirstBytes = apShapes[0]->GetBlockAllocationSize() + apShapes[2]->GetBlockAllocationSize();
    const u32 uSecondBytes = apShapes[1]->GetBlockAllocationSize();
    ASSERT_EQ(uFirstBytes, 7u * 12);
    ASSERT_EQ(uSecondBytes, 2u * 12 * 2);

    // Saved twice through one stream: the second save numbers the groups afresh.
    EnStream kSaver;
    for (EnTriShapeData* pk : apShapes)
        kSaver.AddTopObject(pk);
    std::vector<u8> kFiles[2];
    for (std::vector<u8>& kFile : kFiles) {
        u8* pu = nullptr;
        u32 uSize = 0;
        ASSERT_TRUE(kSaver.SaveToMemory(pu, uSize));
        kFile.assign(pu, pu + uSize);
        EnMemFree(pu);
    }
    EXPECT_EQ(kFiles[0], kFiles[1]);
    EXPECT_EQ(kSaver.GetIDFromGroup(&kFirst), 0u); // outside a save no group of its is known

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFiles[0])) << kStream.GetLastErrorMessage();
    const u32 EXPECTED[2] = {uFirstBytes, uSecondBytes};
    for (u32 g = 1; g <= 2; ++g) {
        EnStreamGroup* pkGroup = kStream.GetGroupFromID(g);
        ASSERT_NE(pkGroup, nullptr);
        EXPECT_EQ(pkGroup->m_uSize, EXPECTED[g - 1]);
        EXPECT_EQ(u32(pkGroup->m_puCurrent - pkGroup->m_puBuffer), EXPECTED[g - 1]) << "group " << g;
        // The first group gave two vertex arrays; the second gave vertices and normals.
        EXPECT_EQ(pkGroup->m_uUsers, 2u);
    }
    EXPECT_EQ(kStream.GetGroupFromID(3), nullptr);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(kStream.GetObjectAt(i)->IsEqual(apShapes[i]));
    for (EnTriShapeData* pk : apShapes)
        pk->SetGroup(nullptr);
}

TEST_F(EnGeometryTest, TriangleListOfLengthZeroAndDynamicCounts)
{
    const u32 V = 0x14060000;
    EnEsfBuilder b;
    EnLegacyFixtures::TriangleDataPart(b, V).U16(0).U32(0).U8(1).U16(0);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(V, {{"EnTriShapeData", b.m_kBytes}})))
        << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnTriShapeData>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetTriList(), nullptr);

    EnPointer<EnTriShapeDynamicData> spDynamic(new EnTriShapeDynamicData);
    spDynamic->Replace(6, GeometryPoints(6), nullptr, nullptr, nullptr, 0);
    spDynamic->SetTriangleCount(2);
    spDynamic->SetTriList(6, GeometryArray<u16>({0, 1, 2, 3, 4, 5}));
    spDynamic->SetActiveVertexCount(3);
    spDynamic->SetActiveTriangleCount(1);
    EnPointer<EnObject> sppkBackHeld = GeometryRoundTrip({spDynamic});
    auto* pkBack = EnDynamicCast<EnTriShapeDynamicData>(sppkBackHeld.Get());
    ASSERT_NE(pkBack, nullptr);
    EXPECT_EQ(pkBack->GetActiveVertexCount(), 3);
    EXPECT_EQ(pkBack->GetActiveTriangleCount(), 1);
    EXPECT_TRUE(pkBack->IsEqual(spDynamic));
}

//-----------------------------------------------------------------------------
// skinning
//-----------------------------------------------------------------------------

namespace
{
struct SkinnedScene
{
    EnPointer<EnNode> m_spRoot;
    EnTriStrips* m_pkShape;
    EnNode* m_apkBones[3];
};

// A root with three bone nodes and a strip shape skinned to them, one weight per vertex.
SkinnedScene MakeSkinnedScene(bool bWeights = true, bool bPartition = true)
{
    SkinnedScene k;
    k.m_spRoot = new EnNode;
    EnSkinData* pkData = new EnSkinData;
    pkData->SetBoneCount(3);
    for (u32 b = 0; b < 3; ++b) {
        k.m_apkBones[b] = new EnNode;
        k.m_apkBones[b]->SetTranslate(EnPoint3(f32(b) * 10.0f, 0, 0));
        k.m_spRoot->AttachChild(k.m_apkBones[b]);
        pkData->GetBones()[b].m_kBound = EnBound(EnPoint3(0, 0, 0), 1.0f);
        if (bWeights)
            pkData->SetWeights(b, 1, GeometryArray<EnSkinData::Weight>({{u16(b), 1.0f}}));
    }
    EnSkinInstance* pkSkin = new EnSkinInstance;
    pkSkin->SetSkinData(pkData);
    pkSkin->SetRootParent(k.m_spRoot);
    for (u32 b = 0; b < 3; ++b)
        pkSkin->SetBone(b, k.m_apkBones[b]);
    if (bPartition) {
        EnSkinPartition* pkPartition = new EnSkinPartition;
        pkPartition->SetPartitionCount(1);
        EnSkinPartition::Partition& p = pkPartition->GetPartitions()[0];
        p.m_uVertices = 3;
        p.m_uTriangles = 1;
        p.m_uBones = 3;
        p.m_uBonesPerVertex = 1;
        p.m_puBones = GeometryArray<u16>({0, 1, 2});
        p.m_pfWeights = GeometryArray<f32>({1, 1, 1});
        p.m_puTriangles = GeometryArray<u16>({0, 1, 2});
        pkSkin->SetSkinPartition(pkPartition);
    }
    k.m_pkShape = new EnTriStrips;
    k.m_pkShape->SetModelData(GeometryStrips({3}));
    k.m_pkShape->SetSkinInstance(pkSkin);
    k.m_spRoot->AttachChild(k.m_pkShape);
    k.m_spRoot->UpdateWorldData();
    for (EnNode* pk : k.m_apkBones)
        pk->UpdateWorldData();
    return k;
}
} // namespace

TEST_F(EnGeometryTest, SkinRoundTripsWithAndWithoutOptionalParts)
{
    struct Case
    {
        bool bWeights;
        bool bPartition;
    };
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        SkinnedScene k = MakeSkinnedScene(c.bWeights, c.bPartition);
        const std::vector<u8> kFile = EnSaveObjects({k.m_spRoot});
        // The instance saved first: data 1, then the null id without a partition, then the root parent.
        const std::vector<u8> kAlone = EnSaveObjects({k.m_pkShape->GetSkinInstance()});
        EXPECT_EQ(EnContainsBytes(kAlone, EnBytes().Put(u32(1)).Put(u32(0xFFFFFFFF)).Put(u32(2))), !c.bPartition);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_TRUE(pkRoot->IsEqual(k.m_spRoot));
        auto* pkShape = EnDynamicCast<EnTriStrips>(pkRoot->GetAt(3));
        ASSERT_NE(pkShape, nullptr);
        EnSkinInstance* pkSkin = pkShape->GetSkinInstance();
        ASSERT_NE(pkSkin, nullptr);
        EXPECT_EQ(pkSkin->GetBone(2), pkRoot->GetAt(2));
        EXPECT_EQ(pkSkin->GetSkinPartition() != nullptr, c.bPartition);
        EXPECT_EQ(pkSkin->GetSkinData()->GetBones()[0].m_pkWeights != nullptr, c.bWeights);
    }
}

TEST_F(EnGeometryTest, PartitionTrianglesFollowTheStripCount)
{
    struct Case
    {
        u16 uTriangles;
        std::vector<u16> kStrips;
        u32 uEntries;
    };
    const Case CASES[] = {{7, {4, 5}, 9}, {7, {}, 21}};
    for (const Case& c : CASES) {
        EnEsfBuilder b;
        b.U32(1).U16(3).U16(c.uTriangles).U16(1).U16(u16(c.kStrips.size())).U16(1).U16(0);
        b.U8(0).U8(0);
        for (u16 u : c.kStrips)
            b.U16(u);
        b.U8(1);
        for (u32 i = 0; i < c.uEntries; ++i)
            b.U16(u16(i % 3));
        b.U8(0);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(0x14060000, {{"EnSkinPartition", b.m_kBytes}})))
            << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnSkinPartition>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetPartitions()[0].GetTriangleEntryCount(), c.uEntries);
        EXPECT_EQ(pk->GetPartitions()[0].m_puBonePalette, nullptr);
        EnPointer<EnObject> spBack = GeometryRoundTrip({pk});
        ASSERT_NE(spBack, nullptr);
        EXPECT_TRUE(spBack->IsEqual(pk));
    }
}

TEST_F(EnGeometryTest, CloningMapsBonesOnlyWithTheirNodes)
{
    SkinnedScene k = MakeSkinnedScene();
    EnPointer<EnObject> spClone(k.m_spRoot->Clone());
    auto* pkRoot = static_cast<EnNode*>(spClone.Get());
    auto* pkShape = static_cast<EnTriStrips*>(pkRoot->GetAt(3));
    ASSERT_NE(pkShape->GetSkinInstance(), nullptr);
    EXPECT_NE(pkShape->GetSkinInstance(), k.m_pkShape->GetSkinInstance());
    EXPECT_EQ(pkShape->GetSkinInstance()->GetBone(1), pkRoot->GetAt(1));
    EXPECT_EQ(pkShape->GetSkinInstance()->GetRootParent(), pkRoot);
    EXPECT_EQ(pkShape->GetModelData(), k.m_pkShape->GetModelData());

    EnPointer<EnObject> spAlone(k.m_pkShape->Clone());
    auto* pkAlone = static_cast<EnTriStrips*>(spAlone.Get());
    ASSERT_NE(pkAlone->GetSkinInstance(), nullptr);
    EXPECT_EQ(pkAlone->GetSkinInstance()->GetBone(1), k.m_apkBones[1]);
}

TEST_F(EnGeometryTest, SkinnedBoundCoversBoneZeroAndSelectiveBones)
{
    SkinnedScene k = MakeSkinnedScene();
    for (EnNode* pk : k.m_apkBones)
        pk->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, false);
    k.m_apkBones[2]->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, true);
    EnBound kBound;
    k.m_pkShape->GetSkinInstance()->UpdateModelBound(kBound);
    // Bones at x = 0 and x = 20, radius 1: the sphere spans -1 .. 21.
    EXPECT_NEAR(kBound.m_kCenter.m_fX, 10.0f, 1e-4f);
    EXPECT_NEAR(kBound.m_fRadius, 11.0f, 1e-4f);
    // A missing bone is skipped; no bones give an empty bound.
    k.m_pkShape->GetSkinInstance()->SetBone(2, nullptr);
    k.m_pkShape->GetSkinInstance()->UpdateModelBound(kBound);
    EXPECT_NEAR(kBound.m_fRadius, 1.0f, 1e-4f);
    EnSkinInstance kEmpty;
    kEmpty.UpdateModelBound(kBound);
    EXPECT_EQ(kBound.m_fRadius, 0.0f);
}

//-----------------------------------------------------------------------------
// damaged files
//-----------------------------------------------------------------------------

TEST_F(EnGeometryTest, DamagedGeometryFailsAsDamaged)
{
    const u32 V = 0x14060000;
    auto Shape = [V](u16 uTriangles, std::vector<u16> kList) {
        EnEsfBuilder b;
        EnLegacyFixtures::TriangleDataPart(b, V).U16(uTriangles).U32(u32(kList.size())).U8(1);
        for (u16 u : kList)
            b.U16(u);
        b.U16(0);
        return b.m_kBytes;
    };
    auto StripsRecord = [V](u16 uTriangles, std::vector<u16> kLengths, std::vector<u16> kPoints) {
        EnEsfBuilder b;
        EnLegacyFixtures::TriangleDataPart(b, V).U16(uTriangles).U16(u16(kLengths.size()));
        for (u16 u : kLengths)
            b.U16(u);
        b.U8(1);
        for (u16 u : kPoints)
            b.U16(u);
        return b.m_kBytes;
    };
    auto Grouped = [V](u32 uGroup) {
        EnEsfBuilder b;
        EnLegacyFixtures::TriangleDataPart(b, V, uGroup).U16(0).U32(0).U8(0).U16(0);
        return b.m_kBytes;
    };
    auto Partition = [](u8 uPalette) {
        EnEsfBuilder b;
        b.U32(1).U16(1).U16(0).U16(1).U16(0).U16(1).U16(0).U8(0).U8(0).U8(0).U8(1).U8(uPalette);
        return b.m_kBytes;
    };
    struct Case
    {
        const char* pcWhat;
        const char* pcClass;
        std::vector<u8> kBody;
    };
    const Case CASES[] = {
        {"group id outside the table", "EnTriShapeData", Grouped(3)},
        {"triangle index not below the vertex count", "EnTriShapeData", Shape(1, {0, 1, 3})},
        {"strip shorter than 3", "EnTriStripsData", StripsRecord(0, {2}, {0, 1})},
        {"strip lengths not summing to P", "EnTriStripsData", StripsRecord(2, {3}, {0, 1, 2, 0})},
        {"strip index not below the vertex count", "EnTriStripsData", StripsRecord(1, {3}, {0, 1, 7})},
        {"bone palette past the bones", "EnSkinPartition", Partition(1)},
    };
    for (const Case& c : CASES) {
        std::string kReason;
        EXPECT_EQ(EnLoadError(EnEsfBuilder::File(V, {{c.pcClass, c.kBody}}), &kReason), u32(EnStream::ERROR_DAMAGED))
            << c.pcWhat << ": " << kReason;
    }
}

TEST_F(EnGeometryTest, MoreDamagedFilesFailAsDamaged)
{
    const u32 V = 0x14060000;
    // A group of 8 bytes cannot hold the 36 bytes of three vertices.
    EnEsfBuilder kBody;
    EnLegacyFixtures::TriangleDataPart(kBody, V, 1).U16(0).U32(0).U8(0).U16(0);
    EnEsfBuilder kGrouped;
    kGrouped.Header(V, 1).U16(1).Sized("EnTriShapeData").U16(0).U32(u32(kBody.m_kBytes.size())).U32(0).U32(0);
    kGrouped.U32(1).U32(8);
    kGrouped.m_kBytes.insert(kGrouped.m_kBytes.end(), kBody.m_kBytes.begin(), kBody.m_kBytes.end());
    kGrouped.TopObject();
    // 2S + T wraps in 16 bits: one strip of 3 with 65535 triangles makes P = 1.
    EnEsfBuilder kWrap;
    kWrap.U32(0).U16(3).U8(0).U8(0).U8(0).U16(0).U8(0).F32(0).F32(0).F32(0).F32(0).U8(0).U16(0).U32(0xFFFFFFFF);
    kWrap.U16(65535).U16(1).U16(3).U8(0);
    // A partition naming bone 5 of an instance with three.
    SkinnedScene k = MakeSkinnedScene();
    k.m_pkShape->GetSkinInstance()->GetSkinPartition()->GetPartitions()[0].m_puBones[2] = 5;
    const std::vector<u8> kBadPartition = EnSaveObjects({k.m_spRoot});
    // Skin data of four bones under an instance that lists three.
    SkinnedScene kCount = MakeSkinnedScene();
    kCount.m_pkShape->GetSkinInstance()->GetSkinData()->SetBoneCount(4);
    struct Case
    {
        const char* pcWhat;
        std::vector<u8> kFile;
    };
    const Case CASES[] = {
        {"group cannot supply an array", kGrouped.m_kBytes},
        {"strip total wraps in 16 bits", EnEsfBuilder::File(V, {{"EnTriStripsData", kWrap.m_kBytes}})},
        {"partition bone beyond the instance's", kBadPartition},
        {"instance bone count differs from its data's", EnSaveObjects({kCount.m_spRoot})},
    };
    for (const Case& c : CASES) {
        std::string kReason;
        EXPECT_EQ(EnLoadError(c.kFile, &kReason), u32(EnStream::ERROR_DAMAGED)) << c.pcWhat << ": " << kReason;
    }
}

TEST_F(EnGeometryTest, BonesOutsideTheLoadedSceneBecomeNull)
{
    // Bone 1 leaves the scene but stays in the skin instance: the file holds it, no top-level object does.
    SkinnedScene k = MakeSkinnedScene();
    EnPointer<EnAVObject> spOrphan = k.m_spRoot->DetachChild(k.m_apkBones[1]);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({k.m_spRoot}))) << kStream.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EnTriStrips* pkShape = nullptr;
    for (u32 i = 0; i < pkRoot->GetArrayCount() && !pkShape; ++i)
        pkShape = EnDynamicCast<EnTriStrips>(pkRoot->GetAt(i));
    ASSERT_NE(pkShape, nullptr);
    EnSkinInstance* pkSkin = pkShape->GetSkinInstance();
    EXPECT_NE(pkSkin->GetBone(0), nullptr);
    EXPECT_EQ(pkSkin->GetBone(1), nullptr);
    EXPECT_EQ(pkSkin->GetRootParent(), pkRoot);
    EnBound kBound;
    pkSkin->UpdateModelBound(kBound);
    EXPECT_GT(kBound.m_fRadius, 0.0f);
}

//-----------------------------------------------------------------------------
// applied materials
//-----------------------------------------------------------------------------

// Materials are counted objects to this library; plain counted objects stand in for them.
TEST_F(EnGeometryTest, MaterialsApplyOnceAndTheActiveOneFollowsToAClone)
{
    EnPointer<EnTriStrips> spShape(new EnTriStrips);
    spShape->SetModelData(GeometryStrips({3}));
    EnPointer<EnRefObject> spA(new EnRefObject), spB(new EnRefObject);
    EXPECT_FALSE(spShape->ApplyMaterial(nullptr, 0));
    EXPECT_TRUE(spShape->ApplyMaterial(spA, 7));
    EXPECT_FALSE(spShape->ApplyMaterial(spA, 8)) << "applied already";
    ASSERT_EQ(spShape->GetMaterialInstanceCount(), 1u);
    EXPECT_EQ(spShape->GetMaterialInstance(0).m_uExtraData, 7u);
    EXPECT_EQ(spShape->GetActiveMaterialInstance(), EnGeometry::NO_ACTIVE_MATERIAL);

    // A new material is appended and made active; an applied one becomes active; null clears it.
    EXPECT_TRUE(spShape->ApplyAndSetActiveMaterial(spB, 9));
    EXPECT_EQ(spShape->GetMaterialInstanceCount(), 2u);
    EXPECT_EQ(spShape->GetActiveMaterialInstance(), 1);
    EXPECT_TRUE(spShape->ApplyAndSetActiveMaterial(spA, 0));
    EXPECT_EQ(spShape->GetActiveMaterialInstance(), 0);
    EXPECT_EQ(spShape->GetMaterialInstanceCount(), 2u);
    EXPECT_TRUE(spShape->ApplyAndSetActiveMaterial(nullptr, 0));
    EXPECT_EQ(spShape->GetActiveMaterialInstance(), EnGeometry::NO_ACTIVE_MATERIAL);

    spShape->SetMaterialNeedsUpdate(false);
    EXPECT_EQ(spShape->GetMaterialInstance(1).m_uNeedsUpdate, 0u);

    // The clone wears both, applied afresh (needing an update), with the same one active.
    spShape->ApplyAndSetActiveMaterial(spB, 9);
    EnPointer<EnObject> spCloneObject(spShape->Clone());
    auto* pkClone = static_cast<EnTriStrips*>(spCloneObject.Get());
    ASSERT_EQ(pkClone->GetMaterialInstanceCount(), 2u);
    EXPECT_EQ(pkClone->GetMaterialInstance(0).m_spMaterial, spA.Get());
    EXPECT_EQ(pkClone->GetMaterialInstance(1).m_spMaterial, spB.Get());
    EXPECT_EQ(pkClone->GetMaterialInstance(1).m_uExtraData, 9u);
    EXPECT_EQ(pkClone->GetMaterialInstance(1).m_uNeedsUpdate, 1u);
    EXPECT_EQ(pkClone->GetActiveMaterialInstance(), 1);
}
