// ZrGuiMovieToTexture: its descriptor's attributes and the rendered-texture movie it asks the Flash manager for.
#include "gui/ZrGuiMovieToTexture.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMovieToTexture, "ZrGuiMovieToTexture", ZrGuiMovie, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiMovieToTexture, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMovieToTexture::Descriptor, "ZrGuiMovieToTexture::Descriptor",
                             ZrGuiMovie::Descriptor, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMovieToTexture_Descriptor, 6,
                             nullptr)

bool ZrGuiMovieToTexture::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiMovie::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    if (!stream.ReadIntegerAttribute(node, ZrConstString16(u"width"), m_uWidth) ||
        !stream.ReadIntegerAttribute(node, ZrConstString16(u"height"), m_uHeight))
        return false;
    // Layout data: a texture beyond the device's usual limit would only be a large allocation.
    if (m_uWidth > MAX_TEXTURE_SIZE || m_uHeight > MAX_TEXTURE_SIZE) {
        stream.SetLastErrorMessage(ZrString8("The value of the attribute \"%1\" is out of range")
                                       .Arg(m_uWidth > MAX_TEXTURE_SIZE ? "width" : "height"));
        return false;
    }
    m_fAlpha = 1.0f;
    m_fScale = 1.0f;
    if (node->HasAttribute(ZrConstString16(u"alpha")) &&
        !stream.ReadFloatAttribute(node, ZrConstString16(u"alpha"), m_fAlpha))
        return false;
    if (node->HasAttribute(ZrConstString16(u"scale")) &&
        !stream.ReadFloatAttribute(node, ZrConstString16(u"scale"), m_fScale))
        return false;
    return true;
}

bool ZrGuiMovieToTexture::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiMovie::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteStringAttribute(node, ZrConstString16(u"width"), ZrString8("%1").Arg(m_uWidth));
    ZrGameStream::WriteStringAttribute(node, ZrConstString16(u"height"), ZrString8("%1").Arg(m_uHeight));
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"alpha"), m_fAlpha);
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"scale"), m_fScale);
    return true;
}

void ZrGuiMovieToTexture::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiMovieToTexture::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (!own)
        return false;
    m_pLoading = own;
    const bool ok = ZrGuiMovie::StreamInit(descriptor, context);
    m_pLoading = nullptr;
    return ok;
}

bool ZrGuiMovieToTexture::LoadMovie(const ZrPath& path)
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    if (!flash || !m_pLoading)
        return false;
    ZrFlashRenderedTexture* movie =
        flash->CreateTextureMovie(path, static_cast<i32>(m_pLoading->m_uWidth), static_cast<i32>(m_pLoading->m_uHeight),
                                  m_pLoading->m_fAlpha, m_pLoading->m_fScale);
    if (!movie)
        return false;
    AdoptFlashMovie(movie);
    return true;
}

ZrFlashRenderedTexture* ZrGuiMovieToTexture::GetRenderedTexture() const
{
    return ZrRttiKindCast<ZrFlashRenderedTexture>(GetFlashMovie());
}
