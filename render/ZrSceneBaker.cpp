// ZrSceneBaker: the one scene baker, the headless completion of bakes and the placeholder pictures.
#include "render/ZrSceneBaker.h"

#include "app/ZrRenderingServices.h"
#include "app/ZrTexture.h"
#include "core/ZrLogger.h"
#include "io/ZrFileSystem.h"

#include <cstring>

ZrSceneBaker* ZrSceneBaker::s_pInstance = nullptr;

bool ZrSceneBaker::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrSceneBaker();
    return s_pInstance != nullptr;
}

void ZrSceneBaker::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrSceneBaker::IsTextureComplete(const ZrTexture* texture)
{
    if (!texture || !texture->GetEnTexture())
        return false;
    // A failed load keeps the stand-in texture with the estimated size 1.
    return texture->GetEnTexture() != ZrRenderingServices::Get().GetDummyTexture() && texture->GetEstimatedSize() > 1;
}

std::vector<u8> ZrSceneBaker::MakePlaceholderDds(ZrBakingOptions::Format format)
{
    struct Layout
    {
        u32 m_uPfFlags;
        u32 m_uFourCC;
        u32 m_uBitCount;
        u32 m_auMasks[4];
        u32 m_uDataBytes;
    };
    Layout layout = {0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 64}; // RGBA
    switch (format) {
    case ZrBakingOptions::FORMAT_RGB: layout = {0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, 48}; break;
    case ZrBakingOptions::FORMAT_DXT1C:
    case ZrBakingOptions::FORMAT_DXT1A: layout = {0x4, 0x31545844, 0, {0, 0, 0, 0}, 8}; break; // "DXT1"
    case ZrBakingOptions::FORMAT_DXT3: layout = {0x4, 0x33545844, 0, {0, 0, 0, 0}, 16}; break; // "DXT3"
    case ZrBakingOptions::FORMAT_DXT5: layout = {0x4, 0x35545844, 0, {0, 0, 0, 0}, 16}; break; // "DXT5"
    default: break;
    }
    std::vector<u8> bytes(128 + layout.m_uDataBytes, 0);
    auto put = [&bytes](u32 offset, u32 value) { std::memcpy(bytes.data() + offset, &value, 4); };
    put(0, 0x20534444); // "DDS "
    put(4, 124);
    put(8, 0x1007); // caps, height, width, pixel format
    put(12, 4);
    put(16, 4);
    put(76, 32);
    put(80, layout.m_uPfFlags);
    put(84, layout.m_uFourCC);
    put(88, layout.m_uBitCount);
    for (u32 i = 0; i < 4; ++i)
        put(92 + 4 * i, layout.m_auMasks[i]);
    put(108, 0x1000); // a texture
    // Mid grey: the placeholder reads as "no picture yet" wherever it shows.
    for (u32 i = 128; i < bytes.size(); ++i)
        bytes[i] = 0x80;
    return bytes;
}

bool ZrSceneBaker::WriteFileSafely(const ZrPath& path, const std::vector<u8>& bytes)
{
    if (ZrFileSystem::WriteFileReplacing(path, bytes.data(), bytes.size()))
        return true;
    ZR_LOG_ERROR("ZrSceneBaker: cannot write the baked picture %s\n", ZrToUtf8(path).CStr());
    return false;
}

//-----------------------------------------------------------------------------
// Request lists
//-----------------------------------------------------------------------------

ZrSceneBakeRequest* ZrSceneBakeRequestList::QueueBake(const ZrBakingOptions& options, const ZrString16& scene,
                                                      const ZrPath& output, ZrSceneBakeExporter* exporter,
                                                      ZrTaskContext*)
{
    std::unique_ptr<ZrSceneBakeRequest> request(new ZrSceneBakeRequest());
    request->m_kOptions = options;
    request->m_strScene = scene;
    request->m_kOutput = output;
    request->m_pExporter = exporter;
    // Headless the bake is done at once: its picture is the placeholder of the format.
    const std::vector<u8> picture = ZrSceneBaker::MakePlaceholderDds(options.GetFormat());
    if (!output.IsEmpty() && !ZrSceneBaker::WriteFileSafely(output, picture))
        return nullptr;
    if (exporter && !exporter->ExportTexture(picture))
        return nullptr;
    request->m_bCompleted = true;
    m_kRequests.push_back(std::move(request));
    return m_kRequests.back().get();
}

ZrSceneBakeRequest* ZrSceneBakeRequestList::QueueRequest(const ZrString16& scene)
{
    return QueueRequest(0, 0, scene);
}

ZrSceneBakeRequest* ZrSceneBakeRequestList::QueueRequest(u32 width, u32 height, const ZrString16& scene)
{
    std::unique_ptr<ZrSceneBakeRequest> request(new ZrSceneBakeRequest());
    request->m_kOptions.SetSize(width, height);
    request->m_strScene = scene;
    m_kRequests.push_back(std::move(request));
    return m_kRequests.back().get();
}
