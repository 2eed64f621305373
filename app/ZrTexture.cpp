// ZrTexture: loading from DDS images and texture-only scene files, the link through engine extra data and the
// memory-size estimate.
#include "app/ZrTexture.h"

#include "app/ZrRenderingServices.h"
#include "render/baking/ZrTextureUtils.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStream.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEsf.h"
#include "scene/ZrSceneClassIndex.h"

#include <thread>

namespace
{
EnFixedString* s_pTextureName = nullptr;

// Images above this are refused before they are read into memory.
constexpr u64 MAX_IMAGE_BYTES = 256u << 20;

void BuildTexture(ZrRttiGenericClass* type)
{
    using C = ZrTexture;
    ZrRttiRegisterMethod<C, &C::GetPath>(type, "GetPath");
    ZrRttiRegisterMethod<C, &C::GetWidth>(type, "GetWidth");
    ZrRttiRegisterMethod<C, &C::GetHeight>(type, "GetHeight");
    ZrRttiRegisterMethod<C, &C::IsRendererDataEnabled>(type, "IsRendererDataEnabled");
}

const EnFixedString& TextureName()
{
    static const EnFixedString s_kNull;
    return s_pTextureName ? *s_pTextureName : s_kNull;
}

// Through the engine's image converter, by the path's extension, so every image family the converter reads loads.
EnSourceTexture* ReadImage(ZrStream* stream, const char* path)
{
    const u64 size = stream->GetSize();
    EnImageConverter* converter = EnImageConverter::GetImageConverter();
    if (size == 0 || size > MAX_IMAGE_BYTES || !converter)
        return nullptr;
    u8* bytes = static_cast<u8*>(EnMemMalloc(size_t(size)));
    if (!bytes)
        return nullptr;
    EnPointer<EnPixelData> pixels;
    if (stream->Read(bytes, size) == size)
        pixels = converter->ReadImageMemory(path, bytes, u32(size), nullptr);
    EnMemFree(bytes);
    return pixels ? EnSourceTexture::Create(pixels, EnTexture::ms_kDefaultPreferences) : nullptr;
}

// Estimate of an image with its mipmap chain from its size and format, in the format's own arithmetic.
u32 EstimateFromShape(u32 width, u32 height, const EnPixelFormat* format)
{
    const u64 s = u64(width) * height * 4 / 3;
    u64 estimate = s;
    const u32 code = format ? format->m_eFormat : EnPixelFormat::FORMAT_UNKNOWN;
    if (format && format->m_uBitsPerPixel != 0)
        estimate = s * format->m_uBitsPerPixel / 8;
    else if (code == EnPixelFormat::FORMAT_DXT1)
        estimate = s / 2;
    else if (code == EnPixelFormat::FORMAT_DXT3 || code == EnPixelFormat::FORMAT_DXT5)
        estimate = s;
    else
        ZR_LOG_WARNING("Unhandled compressed format\n");
    return estimate > 0xFFFFFFFEu ? 0xFFFFFFFEu : u32(estimate);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTexture, "ZrTexture", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTexture, 6,
                             BuildTexture)

void ZrTexture::CreateStatic()
{
    if (!s_pTextureName)
        s_pTextureName = new EnFixedString("ZrTexture");
}

void ZrTexture::DestroyStatic()
{
    delete s_pTextureName;
    s_pTextureName = nullptr;
}

ZrTexture::ZrTexture() : m_spImpl(new Impl(this)) {}

ZrTexture::~ZrTexture()
{
    m_spImpl->SetEngineTexture(nullptr);
    m_spImpl->m_pOwner = nullptr;
}

void ZrTexture::Impl::SetEngineTexture(EnTexture* texture)
{
    if (texture == m_spTexture)
        return;
    // The old texture may hold the last reference but one to this object.
    EnPointer<Impl> self(this);
    if (m_spTexture)
        m_spTexture->RemoveExtraData(TextureName());
    m_spTexture = texture;
    if (texture && !TextureName().IsNull())
        texture->AddExtraData(TextureName(), this);
}

void ZrTexture::Impl::SetEstimatedSize(u32 size)
{
    if (size != ESTIMATE_SIZE) {
        if (size == 0) {
            ZR_LOG_ERROR("ZrTexture::Impl::SetEstimatedSize: This should not happen. uEstimatedSize parameter was 0\n");
            size = 1;
        }
        m_uEstimatedSize = size;
        return;
    }
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (renderer && renderer->GetRendererID() == EnRenderer::RENDERER_ID_DX9 &&
        renderer->GetThreadId() != std::this_thread::get_id()) {
        ZR_LOG_ERROR("You are estimating texture size from a background thread. This is unsafe\nIf you are using the "
                     "Generic data folder this warning is expected and you can ignore it.\n");
        m_uEstimatedSize = 1;
        return;
    }
    EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(m_spTexture);
    if (source && source->HasPixelData()) {
        const u64 bytes = source->GetPixelDataSize();
        if (bytes == 0) {
            ZR_LOG_ERROR("ZrTexture::Impl::SetEstimatedSize: This should not happen. The engine estimated a texture "
                         "size of 0\n");
            m_uEstimatedSize = 1;
        } else {
            m_uEstimatedSize = bytes > 0xFFFFFFFEu ? 0xFFFFFFFEu : u32(bytes);
        }
        return;
    }
    const u32 width = m_spTexture ? m_spTexture->GetWidth() : 0;
    const u32 height = m_spTexture ? m_spTexture->GetHeight() : 0;
    if (width == 0 || height == 0) {
        ZR_LOG_ERROR("It is not possible to estimate %s texture size.\nIf you are using the Generic data folder this "
                     "is expected and you can ignore it.\n",
                     ZrToUtf8(m_kPath).CStr());
        m_uEstimatedSize = 1;
        return;
    }
    m_uEstimatedSize = EstimateFromShape(width, height, source ? &source->GetPixelFormat() : nullptr);
}

bool ZrTexture::Impl::DoLoad(ZrStream* stream, u32 flags)
{
    const bool silent = (flags & ZrTextureManager::LT_SILENT) != 0;
    const ZrString8 path = ZrToUtf8(m_kPath);
    EnPointer<EnTexture> texture;
    if (!(flags & ZrTextureManager::LT_STREAM_IS_ESF)) {
        // Streams that are not scene files are DDS images (the manager looks for ".dds" first).
        ZrPath image(m_kPath);
        image.SetExtension(u"dds");
        texture = ReadImage(stream, ZrToUtf8(image).CStr());
        if (!texture && !silent)
            ZR_LOG_ERROR("Cannot load %s\n", path.CStr());
    } else {
        // Until the scene-file manager pools engine streams, each load has its own.
        EnStream engine;
        ZrRefPtr<ZrEsf> esf(new ZrEsf(m_kPath));
        if (!ZrEsf::Read(stream, esf.Get(), &engine)) {
            if (!silent)
                ZR_LOG_ERROR("Cannot load an ESF stream in $ %s\n", path.CStr());
        } else if (esf->GetObjectCount() == 0) {
            if (!silent)
                ZR_LOG_ERROR("Empty ESF stream in %s\n", path.CStr());
        } else {
            texture = EnDynamicCast<EnSourceTexture>(esf->GetObjectAt(0));
            // A texture scene file of the game's own making holds the pixel data alone.
            if (EnPixelData* pixels = texture ? nullptr : EnDynamicCast<EnPixelData>(esf->GetObjectAt(0)))
                texture = EnSourceTexture::Create(pixels, EnTexture::FormatPreferences());
            if (!texture && !silent)
                ZR_LOG_ERROR("Cannot find a EnSourceTexture object in %s\n", path.CStr());
        }
    }
    const bool loaded = texture != nullptr;
    // A file that stands there and does not read is damage the user is told of; a stream of the game's own making
    // (a bake) names no file.
    if (!loaded) {
        ZrPath file(m_kPath);
        const bool esf = (flags & ZrTextureManager::LT_STREAM_IS_ESF) != 0;
        file.SetExtension(esf ? u"esf" : u"dds");
        if (!m_kPath.IsEmpty())
            ZrReportBadFileAt(file, esf ? "it is not a texture scene file" : "it is not a DDS image");
    }
    if (!loaded) {
        // The red replacement tells a missing picture from one still baking.
        EnPointer<EnTexture> missing;
        if (ZrTextureUtils* utils = ZrTextureUtils::Get())
            missing = utils->GetReplacementTexture(ZrTextureUtils::REPLACEMENT_MISSING);
        SetEngineTexture(missing ? missing.Get() : ZrRenderingServices::Get().GetDummyTexture());
        m_uEstimatedSize = 1;
    } else {
        SetEngineTexture(texture);
        const u64 size = stream->GetSize();
        if (size == 0) {
            ZR_LOG_ERROR("ZrTexture::Impl::DoLoad: This should not happen. A loaded stream has zero size\n");
            m_uEstimatedSize = 1;
        } else {
            m_uEstimatedSize = size > 0xFFFFFFFEu ? 0xFFFFFFFEu : u32(size);
        }
    }
    m_kPendingStream.Reset(nullptr);
    m_uPendingFlags = 0;
    return loaded;
}

void ZrTexture::Load(ZrStream* stream, const ZrPath& path, u32 flags)
{
    m_spImpl->m_kPath = path;
    m_spImpl->m_kPendingStream.Reset(stream);
    m_spImpl->m_uPendingFlags = flags;
    m_spImpl->DoLoad(stream, flags);
}

void ZrTexture::SetTexture(const ZrPath& path, EnTexture* texture, u32 estimatedSize)
{
    m_spImpl->m_kPath = path;
    m_spImpl->SetEngineTexture(texture);
    m_spImpl->SetEstimatedSize(estimatedSize);
}

ZrRefPtr<ZrTexture> ZrTexture::FromEnTexture(EnTexture* texture, u32 estimatedSize)
{
    if (!texture)
        return ZrRefPtr<ZrTexture>();
    if (!TextureName().IsNull()) {
        EnExtraData* data = texture->GetExtraData(TextureName());
        if (data && data->GetRTTI() == &Impl::ms_RTTI && static_cast<Impl*>(data)->m_pOwner)
            return ZrRefPtr<ZrTexture>(static_cast<Impl*>(data)->m_pOwner);
    }
    ZrRefPtr<ZrTexture> result(new ZrTexture);
    result->m_spImpl->SetEngineTexture(texture);
    if (estimatedSize != ESTIMATE_SIZE)
        result->m_spImpl->SetEstimatedSize(estimatedSize);
    return result;
}

u32 ZrTexture::GetWidth() const
{
    return m_spImpl->m_spTexture ? m_spImpl->m_spTexture->GetWidth() : 0;
}

u32 ZrTexture::GetHeight() const
{
    return m_spImpl->m_spTexture ? m_spImpl->m_spTexture->GetHeight() : 0;
}

bool ZrTexture::IsRendererDataEnabled() const
{
    EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(m_spImpl->m_spTexture);
    return !source || source->GetRendererData() != nullptr;
}
