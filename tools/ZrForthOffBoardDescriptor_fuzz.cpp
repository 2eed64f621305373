// ZrForthOffBoardDescriptor_fuzz: libFuzzer target for the fourth official's board descriptor XML. Whatever the
// element holds, a load that succeeds has every digit texture and position mesh named, and what it saves loads back
// alike.
#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "match/officials/ZrForthOffBoardComponent.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrSceneTestSupport.h"

#include <cstddef>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartSceneForTests();
        ZrFuzzFolder::Get();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        return true;
    }();
    (void)s_bStarted;
    if (size > (1u << 20))
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    if (!folder.Write("Board.xml", data, size))
        return 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlDocManager::GetInstance()->GetDocument(folder.Path("Board.xml"));
    if (!root)
        return 0;
    using Board = ZrForthOffBoardComponent;
    Board::Descriptor descriptor;
    ZrGameStream stream;
    stream.PushLoadNode(root.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    if (!loaded)
        return 0;
    for (u32 i = 0; i < Board::TEXTURE_COUNT; ++i)
        ZR_FUZZ_CHECK(descriptor.m_abTextureSet[i]);
    for (u32 i = 0; i < Board::POSITION_COUNT; ++i)
        ZR_FUZZ_CHECK(!descriptor.m_astrMeshNames[i].IsEmpty());
    ZrRefPtr<ZrXmlNode> saved = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"component"));
    ZrGameStream writer;
    writer.PushSaveNode(saved.Get());
    if (!descriptor.StreamSave(writer))
        return 0; // a path no folder holds cannot be written back
    writer.PopSaveNode();
    Board::Descriptor again;
    ZrGameStream reader;
    reader.PushLoadNode(saved.Get());
    ZR_FUZZ_CHECK(again.StreamLoad(reader));
    for (u32 i = 0; i < Board::TEXTURE_COUNT; ++i)
        ZR_FUZZ_CHECK(again.m_akTexturePaths[i] == descriptor.m_akTexturePaths[i]);
    for (u32 i = 0; i < Board::POSITION_COUNT; ++i)
        ZR_FUZZ_CHECK(again.m_astrMeshNames[i] == descriptor.m_astrMeshNames[i]);
    return 0;
}
