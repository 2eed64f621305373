// ZrForthOffBoardComponent tests: the descriptor's refusals with their messages and its saved order; on a model the
// digits light their meshes' glow maps in their colours, tens capped at 9, a third side and bad digits change
// nothing, a clear darkens all; attaching needs a model with every named mesh, initialising every texture; the game's
// board file lights its generated model's faces with the painted digits.
#include "match/officials/ZrForthOffBoardComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrObject.h"
#include "app/ZrGameStream.h"
#include "app/ZrRenderingServices.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrEntityFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <string>

namespace
{
using Board = ZrForthOffBoardComponent;

class DigitServices : public ZrRenderingServices
{
public:
    DigitServices()
    {
        const std::vector<u8> bytes = EnDdsTestFile().Build();
        EnSourceTexture::Shape shape;
        shape.m_uWidth = shape.m_uHeight = 4;
        shape.m_kFormat.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        m_spDummy = EnSourceTexture::Create(shape, bytes.data() + 128, 64, EnTexture::FormatPreferences());
    }
    EnTexture* GetDummyTexture() const override { return m_spDummy; }
    EnPointer<EnSourceTexture> m_spDummy;
};

// The texture in the glow map of the position's mesh.
ZrTexture* Glow(Board& board, u32 position)
{
    ZrMesh* mesh = board.GetPositionMesh(position);
    if (!mesh || !mesh->PeekMaterial())
        return nullptr;
    ZrRefPtr<ZrTexture> texture = mesh->PeekMaterial()->GetTexture(ZrMaterial::GLOW_MAP);
    return texture.Get();
}

// The engine, every image family read as the game's start-up reads them, and a texture manager.
class TextureScope
{
public:
    void Start()
    {
        m_spConverter = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        ZrTexture::CreateStatic();
        ZrRenderingServices::Install(&m_kServices);
        ZrTextureManager::Create();
        static bool s_bMeshNames = (ZrMesh::CreateStatic(), true);
        (void)s_bMeshNames;
    }
    void Stop()
    {
        ZrTextureManager::Destroy();
        if (!m_bEngineWasRunning)
            ZrTexture::DestroyStatic();
        ZrRenderingServices::Install(nullptr);
        EnImageConverter::SetImageConverter(m_spConverter);
        m_spConverter = nullptr;
    }

private:
    const bool m_bEngineWasRunning = EnIsEngineStarted();
    EnTestEngineScope m_kEngine;
    DigitServices m_kServices;
    EnPointer<EnImageConverter> m_spConverter;
};

const char* const COLOURS[2] = {"red", "green"};
const char* const MESHES[4] = {"LeftHigh", "LeftLow", "RightHigh", "RightLow"};

class ForthOffBoardTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        m_kTextures.Start();
        for (u32 digit = 0; digit < 10; ++digit) {
            for (const char* colour : COLOURS)
                WriteFile(Work() / "Textures" / ("Digit" + std::to_string(digit) + colour + ".dds"),
                          Dds(digit, colour[0] == 'g'));
        }
    }
    void TearDown() override
    {
        m_kTextures.Stop();
        ZrTempFolderFixture::TearDown();
    }
    // A 4 x 4 picture of its own colour, so that no two digit files are alike.
    static std::string Dds(u32 digit, bool green)
    {
        const u8 r = green ? 0 : u8(100 + digit * 10);
        const u8 g = green ? u8(100 + digit * 10) : 0;
        std::vector<u8> texels;
        for (u32 i = 0; i < 16; ++i)
            texels.insert(texels.end(), {r, g, 0, 255});
        const std::vector<u8> bytes = EnDdsTestFile::Bgra(4, 4, 1, texels).Build();
        return std::string(bytes.begin(), bytes.end());
    }
    // The whole descriptor, with "extra" appended among its children.
    static std::string Xml(const std::string& extra = std::string(), u32 skipDigit = 99, u32 skipColour = 0,
                           u32 skipPosition = 99)
    {
        std::string xml = "<board>";
        for (u32 digit = 0; digit < 10; ++digit) {
            for (u32 colour = 0; colour < 2; ++colour) {
                if (digit == skipDigit && colour == skipColour)
                    continue;
                xml += "<digit value=\"" + std::to_string(digit) + "\" color=\"" + COLOURS[colour] +
                       "\" texture=\"Textures/Digit" + std::to_string(digit) + COLOURS[colour] + "\"/>";
            }
        }
        static const char* const positions[4] = {"left_high", "left_low", "right_high", "right_low"};
        for (u32 position = 0; position < 4; ++position) {
            if (position != skipPosition)
                xml += std::string("<position value=\"") + positions[position] + "\" mesh=\"" + MESHES[position] +
                       "\"/>";
        }
        return xml + "<note text=\"other children are ignored\"/>" + extra + "</board>";
    }
    static bool Load(ZrGameStream& stream, Board::Descriptor& descriptor, const std::string& xml)
    {
        ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), u32(xml.size()),
                                                          nullptr);
        if (!node)
            return false;
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor.StreamLoad(stream);
        stream.PopLoadNode();
        return loaded;
    }
    // An entity whose model holds the named meshes.
    static ZrRefPtr<ZrEntity> Holder(u32 meshes)
    {
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        ZrRefPtr<ZrModel> model(new ZrModel());
        for (u32 i = 0; i < meshes; ++i) {
            ZrRefPtr<ZrMesh> mesh(new ZrMesh(new EnMesh, false, false));
            mesh->SetName(ZrString8(MESHES[i]));
            EXPECT_TRUE(model->AttachMesh(mesh.Get(), nullptr, false));
        }
        EXPECT_TRUE(entity->SetSceneObject(model.Get()));
        return entity;
    }
    ZrRefPtr<Board> Made()
    {
        ZrGameStream stream;
        ZrRefPtr<Board::Descriptor> descriptor(new Board::Descriptor());
        EXPECT_TRUE(Load(stream, *descriptor, Xml()));
        ZrRefPtr<Board> board(new Board());
        EXPECT_TRUE(board->StreamInit(descriptor.Get(), nullptr));
        return board;
    }

    TextureScope m_kTextures;
};
} // namespace

TEST_F(ForthOffBoardTest, TheDescriptorRefusesEachFaultWithItsMessageAndSavesDigitsThenPositionsInOrder)
{
    const struct
    {
        std::string m_strXml;
        const char* m_pcMessage;
    } refused[] = {
        {Xml(R"(<digit value="3" color="red" texture="Textures/Other"/>)"),
         "Cannot assign a digit texture twice: \"Textures"},
        {Xml(std::string(), 9, 1), "Cannot find the texture for digit 9 (green)"},
        {Xml(R"(<digit value="10" color="red" texture="Textures/Digit1red"/>)"),
         "The value of the attribute \"value\" is out of range"},
        {Xml(R"(<digit value="1" color="blue" texture="Textures/Digit1red"/>)"), "Unknown color name: \"blue\""},
        {Xml(R"(<position value="middle" mesh="Middle"/>)"), "Unknown position name: \"middle\""},
        {Xml(R"(<position value="right_low" mesh="Other"/>)"), "Cannot assign a position mesh twice: \"right_low\""},
        {Xml(std::string(), 99, 0, 2), "Cannot find the mesh for digit 2"},
    };
    for (const auto& row : refused) {
        ZrGameStream stream;
        Board::Descriptor descriptor;
        EXPECT_FALSE(Load(stream, descriptor, row.m_strXml)) << row.m_pcMessage;
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), row.m_pcMessage), nullptr)
            << stream.GetLastErrorMessage().CStr();
    }
    // The second 3 red names the path assigned first.
    {
        ZrGameStream stream;
        Board::Descriptor descriptor;
        EXPECT_FALSE(Load(stream, descriptor, refused[0].m_strXml));
        EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), "Digit3red"), nullptr);
    }

    ZrGameStream stream;
    Board::Descriptor loaded;
    ASSERT_TRUE(Load(stream, loaded, Xml()));
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"board"));
    stream.PushSaveNode(out.Get());
    ASSERT_TRUE(loaded.StreamSave(stream));
    ASSERT_EQ(out->GetChildCount(), 24u);
    for (u32 i = 0; i < 24; ++i) {
        ZrString16 value;
        ASSERT_TRUE(out->GetChild(i)->FindAttribute(ZrConstString16(u"value"), value));
        if (i < 20) {
            EXPECT_TRUE(out->GetChild(i)->GetName() == ZrString16(u"digit"));
            EXPECT_TRUE(ZrToUtf8(value) == ZrString8(std::to_string(i / 2).c_str())) << i;
            ZrString16 colour;
            ASSERT_TRUE(out->GetChild(i)->FindAttribute(ZrConstString16(u"color"), colour));
            EXPECT_TRUE(ZrToUtf8(colour) == ZrString8(COLOURS[i % 2])) << i;
        } else {
            EXPECT_TRUE(out->GetChild(i)->GetName() == ZrString16(u"position"));
        }
    }
    Board::Descriptor reloaded;
    stream.PushLoadNode(out.Get());
    ASSERT_TRUE(reloaded.StreamLoad(stream));
    stream.PopLoadNode();
    for (u32 i = 0; i < Board::TEXTURE_COUNT; ++i)
        EXPECT_TRUE(reloaded.m_akTexturePaths[i] == loaded.m_akTexturePaths[i]) << i;
    for (u32 i = 0; i < Board::POSITION_COUNT; ++i)
        EXPECT_TRUE(reloaded.m_astrMeshNames[i] == ZrString8(MESHES[i])) << i;
}

TEST_F(ForthOffBoardTest, OnAModelEachDigitLightsItsMeshsGlowMapInItsColour)
{
    ZrRefPtr<Board> board = Made();
    for (u32 digit = 0; digit < 10; ++digit) {
        ASSERT_NE(board->GetDigitTexture(digit, Board::RED), nullptr);
        ASSERT_NE(board->GetDigitTexture(digit, Board::GREEN), board->GetDigitTexture(digit, Board::RED));
    }
    ZrRefPtr<ZrEntity> holder = Holder(4);
    ASSERT_TRUE(holder->AttachComponent(board.Get()));
    for (u32 position = 0; position < Board::POSITION_COUNT; ++position)
        ASSERT_NE(board->GetPositionMesh(position), nullptr);

    board->ShowNumber(7, Board::GREEN, 0);
    EXPECT_EQ(Glow(*board, Board::LEFT_HIGH), board->GetDigitTexture(0, Board::GREEN));
    EXPECT_EQ(Glow(*board, Board::LEFT_LOW), board->GetDigitTexture(7, Board::GREEN));
    EXPECT_EQ(Glow(*board, Board::RIGHT_HIGH), nullptr);
    board->ShowNumber(123, Board::RED, 1);
    EXPECT_EQ(Glow(*board, Board::RIGHT_HIGH), board->GetDigitTexture(9, Board::RED)) << "the tens capped at 9";
    EXPECT_EQ(Glow(*board, Board::RIGHT_LOW), board->GetDigitTexture(3, Board::RED));
    EXPECT_EQ(board->GetShownNumber(0), 7);
    EXPECT_EQ(board->GetShownNumber(1), 93);

    // A third side, a digit above 9 and a colour above 1 change nothing.
    board->ShowNumber(5, Board::RED, 2);
    board->SetDigit(Board::LEFT_LOW, 10, Board::RED);
    board->SetDigit(Board::LEFT_LOW, 4, 2);
    EXPECT_EQ(Glow(*board, Board::LEFT_HIGH), board->GetDigitTexture(0, Board::GREEN));
    EXPECT_EQ(Glow(*board, Board::LEFT_LOW), board->GetDigitTexture(7, Board::GREEN));
    EXPECT_EQ(board->GetShownColour(Board::LEFT_LOW), u32(Board::GREEN));

    board->Clear();
    for (u32 position = 0; position < Board::POSITION_COUNT; ++position) {
        EXPECT_EQ(Glow(*board, position), nullptr) << position;
        EXPECT_EQ(board->GetShownDigit(position), Board::BLANK);
    }
    holder->DetachComponent(board.Get());
}

TEST_F(ForthOffBoardTest, AttachingNeedsAModelWithEveryMeshAndInitialisingEveryTexture)
{
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    EXPECT_FALSE(bare->AttachComponent(Made().Get()));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot attach ZrForthOffBoardComponent to an entity without a ZrModel"), 1);
    ZrRefPtr<ZrEntity> short3 = Holder(3);
    ZrRefPtr<Board> board = Made();
    EXPECT_FALSE(short3->AttachComponent(board.Get()));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot find mesh \"RightLow\""), 1);
    // A failed attach shows nothing.
    board->ShowNumber(42, Board::RED, 0);
    EXPECT_EQ(board->GetPositionMesh(Board::LEFT_HIGH), nullptr);

    // A board made in code names no mesh: it attaches anywhere and keeps only what it shows.
    ZrRefPtr<Board> plain(new Board());
    ASSERT_TRUE(bare->AttachComponent(plain.Get()));
    plain->ShowNumber(8, Board::GREEN, 1);
    EXPECT_EQ(plain->GetShownNumber(1), 8);
    bare->DetachComponent(plain.Get());

    // A texture that cannot be loaded fails the init.
    std::string xml = Xml();
    const std::string five = "Textures/Digit5green";
    xml.replace(xml.find(five), five.size(), "Textures/Nowhere");
    ZrGameStream stream;
    ZrRefPtr<Board::Descriptor> descriptor(new Board::Descriptor());
    ASSERT_TRUE(Load(stream, *descriptor, xml));
    ZrRefPtr<Board> missing(new Board());
    EXPECT_FALSE(missing->StreamInit(descriptor.Get(), nullptr));
}

// The game's own board: its file, the generated model with the four faces and the painted digits.
class ForthOffBoardFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStartSceneForTests();
        m_kTextures.Start();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
    }
    void TearDown() override
    {
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
        m_kTextures.Stop();
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    TextureScope m_kTextures;
    ZrPath m_kFolder;
    bool m_bEntered = false;
};

TEST_F(ForthOffBoardFileTest, TheGamesBoardFileLightsItsModelsFacesWithThePaintedDigits)
{
    ZrRefPtr<ZrObject> object = ZrEntityFactory::CreateFromStream(
        nullptr, ZrPath(u"Object\\Common\\Referee\\Board\\XML\\Board.xml"), ZrEntity::GetStaticRtti(), nullptr);
    ZrRefPtr<ZrEntity> entity(ZrEntity::DynamicCast(object.Get()));
    ASSERT_TRUE(entity);
    Board* board = Board::FindIn(entity.Get());
    ASSERT_NE(board, nullptr);
    for (u32 position = 0; position < Board::POSITION_COUNT; ++position)
        ASSERT_NE(board->GetPositionMesh(position), nullptr) << board->GetPositionMeshName(position).CStr();
    for (u32 digit = 0; digit < Board::DIGIT_COUNT; ++digit) {
        ASSERT_NE(board->GetDigitTexture(digit, Board::RED), nullptr) << digit;
        ASSERT_NE(board->GetDigitTexture(digit, Board::GREEN), nullptr) << digit;
        EXPECT_NE(board->GetDigitTexture(digit, Board::RED), board->GetDigitTexture(digit, Board::GREEN));
    }
    board->ShowNumber(12, Board::GREEN, 0);
    board->ShowNumber(4, Board::RED, 1);
    EXPECT_EQ(Glow(*board, Board::LEFT_HIGH), board->GetDigitTexture(1, Board::GREEN));
    EXPECT_EQ(Glow(*board, Board::LEFT_LOW), board->GetDigitTexture(2, Board::GREEN));
    EXPECT_EQ(Glow(*board, Board::RIGHT_HIGH), board->GetDigitTexture(0, Board::RED));
    EXPECT_EQ(Glow(*board, Board::RIGHT_LOW), board->GetDigitTexture(4, Board::RED));
    board->Clear();
    EXPECT_EQ(Glow(*board, Board::LEFT_LOW), nullptr);
}
