// ZrFaceMeshCollection tests: the code's layout from the player's head data, the hat and the glasses (cut to four
// bits), a descriptor without a player keeping its XML code without the database, refusals and the save.
#include "world/ZrFaceMeshCollection.h"
#include "world/ZrFaceMeshLoader.h"
#include "world/ZrPlayerFaceTextureLoader.h"
#include "world/ZrPlayerHairsTextureLayer.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "core/ZrAllocator.h"
#include "rtti/ZrScriptCacheManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDescriptorLoad.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using FaceDescriptor = ZrFaceMeshCollection::Descriptor;

class FaceMeshCollectionTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ZrTestDataWorld::SetUp();
        const u32 record = AddPlayer(500);
        ZrPlayersDataTable::SetHeadData(record, 0xA1A2A3A4A5A6A7A8ull);
        m_uRow = u32(ZrDataTable::GetRecordIndex(record));
    }

    static ZrRefPtr<FaceDescriptor> Load(ZrGameStream& stream, const std::string& attributes)
    {
        return ZrTestLoadDescriptor<FaceDescriptor>(stream, attributes);
    }

    std::string Row() const { return "player_row_id=\"" + std::to_string(m_uRow) + "\" "; }

    u32 m_uRow = 0;
};
} // namespace

TEST_F(FaceMeshCollectionTest, TheCodeHoldsTheHeadDataTheHatAndTheGlasses)
{
    const struct
    {
        const char* m_szAttributes;
        u8 m_uByte10;
        u8 m_uHat;
        u8 m_uGlasses;
    } cases[] = {{"hat=\"3\" glasses=\"18\"", 0x32, 3, 2}, {"hat=\"15\" glasses=\"15\"", 0xFF, 15, 15}, {"", 0, 0, 0}};
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<FaceDescriptor> d = Load(stream, Row() + c.m_szAttributes);
        ASSERT_TRUE(d) << c.m_szAttributes << ": " << stream.GetLastErrorMessage().CStr();
        const ZrFaceMeshCollection::GenerationCode& code = d->GetFaceCode();
        EXPECT_EQ(code.m_auData[10], c.m_uByte10) << c.m_szAttributes;
        EXPECT_EQ(code.GetHatIndex(), c.m_uHat) << c.m_szAttributes;
        EXPECT_EQ(code.GetGlassesIndex(), c.m_uGlasses) << c.m_szAttributes;
        EXPECT_EQ(code.GetHeadData(), 0xA1A2A3A4A5A6A7A8ull);
        EXPECT_EQ(code.m_auData[0], 0xA1);
        EXPECT_EQ(code.m_auData[8], 0);
        EXPECT_EQ(code.m_auData[9], 0);
        EXPECT_EQ(code.m_auData[11], 0);
        EXPECT_NE(d->m_uGiven & ZrHumanMeshCollection::Descriptor::GIVEN_GENERATION_CODE, 0u);
        EXPECT_EQ(d->GetFaceGenerationCode(), &d->GetFaceCode());
        EXPECT_TRUE(d->m_kScriptPath == ZrPath(ZrFaceMeshCollection::DEFAULT_SCRIPT));
        EXPECT_STREQ(d->m_strFunction.CStr(), "GenerateFaceModel");
    }
}

TEST_F(FaceMeshCollectionTest, WithoutAPlayerTheXmlCodeStandsAndTheDatabaseIsNotAsked)
{
    u8 bytes[100];
    for (u32 i = 0; i < 100; ++i)
        bytes[i] = static_cast<u8>(i + 1);
    const ZrString8 text = ZrHumanMeshCollection::GenerationCodeToText(bytes, 100);
    ZrDataDatabase::DestroyInstance();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<FaceDescriptor> d = Load(stream, "hat=\"3\" generation_code=\"" + std::string(text.CStr()) + "\"");
    ZrDataDatabase::CreateInstance();
    ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(d->GetFaceCode().m_auData[0], 1);
    EXPECT_EQ(d->GetFaceCode().m_auData[10], 11) << "the XML's code, not the hat";
    EXPECT_EQ(d->GetFaceCode().m_auData[99], 100);
}

TEST_F(FaceMeshCollectionTest, BadParametersAndAMissingTableAreRefused)
{
    const struct
    {
        const char* m_szAttributes;
        const char* m_szMessage;
    } cases[] = {
        {"hat=\"big\"", "Cannot convert the attribute \"hat\""},
        {"glasses=\"-1\"", "Cannot convert the attribute \"glasses\""},
        {"player_row_id=\"\"", "Cannot convert the attribute \"player_row_id\""},
    };
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(Load(stream, c.m_szAttributes)) << c.m_szAttributes;
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), c.m_szMessage), nullptr)
            << c.m_szAttributes << ": " << stream.GetLastErrorMessage().CStr();
    }
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrDataDatabase::DestroyInstance();
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(Load(stream, Row()));
    EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), "Missing mandatory ZrFaceMeshCollection parameters"),
              nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find the player's table. Is the database loaded?"),
              1u);
    ZrDataDatabase::CreateInstance();
}

TEST_F(FaceMeshCollectionTest, ASavedDescriptorReloadsWithItsHatAndGlasses)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<FaceDescriptor> d = Load(stream, Row() + "hat=\"3\" glasses=\"0x12\"");
    ASSERT_TRUE(d) << stream.GetLastErrorMessage().CStr();
    const ZrFaceMeshCollection::GenerationCode before = d->GetFaceCode();
    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(d->StreamSaveAttributes(saving));
    saving.PopSaveNode();
    for (const char16_t* absent : {u"script", u"function"})
        EXPECT_FALSE(out->HasAttribute(ZrConstString16(absent))) << ZrToUtf8(ZrString16(absent)).CStr();
    ZrString16 glasses;
    ASSERT_TRUE(out->GetAttribute(u"glasses", glasses));
    EXPECT_EQ(std::string(ZrToUtf8(glasses).CStr()), "18") << "a plain text is written back as its value";
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ZrRefPtr<FaceDescriptor> reloaded(new FaceDescriptor);
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    EXPECT_TRUE(reloaded->GetFaceCode() == before);
    EXPECT_EQ(reloaded->GetFaceCode().GetHatIndex(), 3);
    EXPECT_EQ(reloaded->GetFaceCode().GetGlassesIndex(), 2);
    EXPECT_EQ(reloaded->m_uParams, d->m_uParams);
}

namespace
{
u32 s_uScriptReads = 0;

// The game's own scripts, counted.
ZrScriptCacheManager::EReadResult ReadFacesScript(const ZrPath& path, u8** bytes, u32* count)
{
    ++s_uScriptReads;
    const ZrString8 name = ZrToUtf8(path.GetFileName().ToString16());
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Meshes/") + name.CStr(), std::ios::binary);
    if (!file)
        return ZrScriptCacheManager::READ_NOT_OPENED;
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    *count = static_cast<u32>(all.size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, all.data(), *count);
    return ZrScriptCacheManager::READ_OK;
}

const char* const FACE_INPUTS = "mean_texture=\"Art\\Faces\\HeadMean.tga\" texture_modes=\"Art\\Faces\\Head.egt\" "
                                "face_coords=\"Art\\Faces\\Face00.fg\" ";
} // namespace

// The player's face loaders (texture and mesh) and hair layer ask the faces script with his head data (0xA1...: face
// 161 % 16 = 1, hair 162 % 6 = 0, black); without a player row the script is never read.
TEST_F(FaceMeshCollectionTest, ThePlayersFaceLoaderAndHairLayerTakeTheFacesScriptsChoices)
{
    ZrScriptCacheManager::FileReader saved = ZrScriptCacheManager::GetFileReader();
    ZrScriptCacheManager::SetFileReader(ReadFacesScript);
    ZrScriptCacheManager::Instance()->FlushCache();
    s_uScriptReads = 0;
    {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<ZrPlayerFaceTextureLoader::Descriptor> plain =
            ZrTestLoadDescriptor<ZrPlayerFaceTextureLoader::Descriptor>(stream, FACE_INPUTS);
        ASSERT_TRUE(plain) << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(ZrToUtf8(plain->m_kFaceCoords), ZrString8("Art\\Faces\\Face00.fg"));
        EXPECT_EQ(s_uScriptReads, 0u) << "no player, no script";

        ZrRefPtr<ZrPlayerFaceTextureLoader::Descriptor> player =
            ZrTestLoadDescriptor<ZrPlayerFaceTextureLoader::Descriptor>(stream, FACE_INPUTS + Row());
        ASSERT_TRUE(player) << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(ZrToUtf8(player->m_kFaceCoords), ZrString8("Art\\Faces\\Face01.fg"));
        EXPECT_EQ(s_uScriptReads, 1u);

        // The player's face mesh takes the same FG file.
        const std::string mesh = "mean_mesh_name=\"L0_PlayerHead\" mean_mesh_nif=\"Art\\Faces\\Head.esf\" "
                                 "shape_modes=\"Art\\Faces\\Head.egm\" face_coords=\"Art\\Faces\\Face00.fg\" ";
        ZrRefPtr<ZrFaceMeshLoader::Descriptor> plainMesh = ZrTestLoadDescriptor<ZrFaceMeshLoader::Descriptor>(stream, mesh);
        ASSERT_TRUE(plainMesh) << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(ZrToUtf8(plainMesh->m_kFaceCoords), ZrString8("Art\\Faces\\Face00.fg"));
        EXPECT_EQ(s_uScriptReads, 1u) << "no player, no script";
        ZrRefPtr<ZrFaceMeshLoader::Descriptor> playerMesh =
            ZrTestLoadDescriptor<ZrFaceMeshLoader::Descriptor>(stream, mesh + Row());
        ASSERT_TRUE(playerMesh) << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(ZrToUtf8(playerMesh->m_kFaceCoords), ZrString8("Art\\Faces\\Face01.fg"));

        ZrRefPtr<ZrPlayerHairsTextureLayer::Descriptor> hair =
            ZrTestLoadDescriptor<ZrPlayerHairsTextureLayer::Descriptor>(stream, Row());
        ASSERT_TRUE(hair) << stream.GetLastErrorMessage().CStr();
        EXPECT_FLOAT_EQ(hair->m_kColor.m_fR, 0.10f);
        EXPECT_FLOAT_EQ(hair->m_kColor.m_fG, 0.07f);
        EXPECT_FLOAT_EQ(hair->m_kColor.m_fB, 0.05f);

        // A script given without its function, and a function that is not there, fail the load.
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(ZrTestLoadDescriptor<ZrPlayerFaceTextureLoader::Descriptor>(
            stream, FACE_INPUTS + Row() + "script=\"Scripts\\Meshes\\FacesMeshCollection.lua\""));
        EXPECT_FALSE(ZrTestLoadDescriptor<ZrPlayerFaceTextureLoader::Descriptor>(
            stream, FACE_INPUTS + Row() + "script=\"Scripts\\Meshes\\FacesMeshCollection.lua\" function=\"Nothing\""));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                      "Error running face generation script to retrieve coords path"),
                  1u);
    }
    ZrScriptCacheManager::SetFileReader(saved);
    ZrScriptCacheManager::Instance()->FlushCache();
}

// A face mesh loader needs all four of its inputs; a whole one names them in its description.
TEST_F(FaceMeshCollectionTest, AFaceMeshLoaderNeedsItsFourInputs)
{
    const std::string whole = "mean_mesh_name=\"L0_PlayerHead\" mean_mesh_nif=\"Art\\Faces\\Head.esf\" "
                              "shape_modes=\"Art\\Faces\\Head.egm\" face_coords=\"Art\\Faces\\Face03.fg\"";
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrFaceMeshLoader::Descriptor> descriptor =
        ZrTestLoadDescriptor<ZrFaceMeshLoader::Descriptor>(stream, whole);
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    ZrRefPtr<ZrFaceMeshLoader> loader(new ZrFaceMeshLoader);
    loader->SetDescriptor(descriptor.Get());
    EXPECT_EQ(loader->GetDescription(),
              ZrString8("L0_PlayerHead, Art\\Faces\\Head.esf, Art\\Faces\\Head.egm, Art\\Faces\\Face03.fg"));
    for (const char* missing : {"mean_mesh_name", "mean_mesh_nif", "shape_modes", "face_coords"}) {
        std::string attributes = whole;
        const size_t at = attributes.find(missing);
        attributes.replace(at, std::strlen(missing), "other");
        ZrGameStream failing(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(ZrTestLoadDescriptor<ZrFaceMeshLoader::Descriptor>(failing, attributes)) << missing;
    }
}
