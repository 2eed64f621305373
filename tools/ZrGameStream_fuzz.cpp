// ZrGameStream_fuzz: libFuzzer target for object streams held in memory: the input is up to four documents separated
// by lines "----", named main.xml, a.xml, b.xml and c.xml, so that nested "path" objects, "ext_params" files and
// parameters reach each other. main.xml is loaded and, when it loads, saved again; every attribute of its root is
// also read by each typed reader. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrScene.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"

#include <string>
#include <vector>

namespace
{
void ReadEveryType(ZrGameStream& stream, ZrXmlNode* node)
{
    for (u32 i = 0; i < node->GetAttributeCount(); ++i) {
        const ZrString16 name = node->GetAttributeAt(i)->m_strName;
        bool flag;
        float number;
        u32 integer;
        ZrColor color;
        ZrColorAlpha alpha;
        ZrVec3 vector;
        ZrMat3 matrix;
        ZrPath path;
        ZrString16 raw;
        stream.ReadBoolAttribute(node, name, flag, &raw);
        stream.ReadFloatAttribute(node, name, number, &raw);
        stream.ReadIntegerAttribute(node, name, integer, &raw);
        stream.CheckAttributeRange(node, name, number, 0.0f, 1.0f, &raw);
        stream.ReadColorAttribute(node, name, color, &raw);
        stream.ReadColorAlphaAttribute(node, name, alpha, &raw);
        stream.ReadVectorAttribute(node, name, vector, &raw);
        stream.ReadMatrixAttribute(node, name, matrix, &raw);
        stream.ReadRotationAttribute(node, name, matrix, &raw);
        if (stream.ReadPathAttribute(node, name, path, &raw)) {
            ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"out"));
            stream.WritePathAttribute(out.Get(), name, path, raw);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        ZrStartSceneForTests();
        // Materials and textures among the objects make engine properties and textures.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        if (!EnMainSDM::IsInitialized())
            EnMainSDM::Init();
        return true;
    }();
    (void)s_bStarted;
    if (size > 1 << 16)
        return 0;
    std::vector<std::string> documents(1);
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at <= text.size();) {
        size_t cut = text.find("\n----\n", at);
        if (cut == std::string::npos) {
            documents.back() += text.substr(at);
            break;
        }
        documents.back() += text.substr(at, cut - at);
        if (documents.size() == 4)
            break;
        documents.emplace_back();
        at = cut + 6;
    }
    static const char16_t* const NAMES[] = {u"main.xml", u"a.xml", u"b.xml", u"c.xml"};
    ZrMemoryXmlFiles files;
    for (size_t i = 0; i < documents.size(); ++i)
        files.Set(NAMES[i], documents[i]);
    ZrXmlDocManager::GetInstance()->FlushCache();

    ZrGameStream stream;
    stream.SetTextParam(ZrString8("caller"), ZrString16(u"a.xml"));
    const bool loaded = stream.Load(ZrPath(u"main.xml"), false);
    ZR_FUZZ_CHECK(stream.GetMode() == ZrGameStream::MODE_IDLE);
    ZR_FUZZ_CHECK(stream.GetLoadDocumentCount() == 0);
    if (loaded)
        stream.SaveToNode();
    ZR_FUZZ_CHECK(stream.GetMode() == ZrGameStream::MODE_IDLE);

    ZrRefPtr<ZrXmlNode> root = ZrXmlDocManager::GetInstance()->GetDocument(ZrPath(u"main.xml"));
    if (root)
        ReadEveryType(stream, root.Get());
    stream.GetScene()->Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    return 0;
}
