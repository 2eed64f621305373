// ZrGuiMovie3D: its descriptor's attributes and the 3D movie it asks the Flash manager for.
#include "gui/ZrGuiMovie3D.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie3D.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiRegistrations.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMovie3D, "ZrGuiMovie3D", ZrGuiMovie, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMovie3D, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMovie3D::Descriptor, "ZrGuiMovie3D::Descriptor", ZrGuiMovie::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMovie3D_Descriptor, 6, nullptr)

namespace
{

bool HasAttribute(ZrXmlNode* node, const char16_t* name)
{
    return node && node->HasAttribute(ZrConstString16(name));
}
} // namespace

ZrGuiMovie3D::Descriptor::Descriptor() : m_uRenderPriority(g_uGuiMovie3dDefaultRenderPriority) {}

bool ZrGuiMovie3D::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiMovie::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    if (!stream.ReadFloatAttribute(node, ZrConstString16(u"width"), m_fWidth))
        return false;
    if (HasAttribute(node, u"height") && !stream.ReadFloatAttribute(node, ZrConstString16(u"height"), m_fHeight))
        return false;
    if (HasAttribute(node, u"render_priority") &&
        !stream.ReadIntegerAttribute(node, ZrConstString16(u"render_priority"), m_uRenderPriority))
        return false;
    ZrString16 text;
    bool found = false;
    if (!stream.ReadOptionalAttribute(node, ZrConstString16(u"ignoreDepth"), text, found))
        return false;
    if (found)
        m_bIgnoreDepth = text == ZrConstString16(u"true");
    return true;
}

bool ZrGuiMovie3D::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiMovie::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"width"), m_fWidth);
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"height"), m_fHeight);
    ZrGameStream::WriteStringAttribute(node, ZrConstString16(u"render_priority"),
                                       ZrString8("%1").Arg(m_uRenderPriority));
    ZrGameStream::WriteBoolAttribute(node, ZrConstString16(u"ignoreDepth"), m_bIgnoreDepth);
    return true;
}

void ZrGuiMovie3D::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiMovie3D::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (!own) {
        ZR_LOG_WARNING("%s", "ZrGuiMovie3D Cannot create the 3D movie\n");
        return false;
    }
    m_pLoading = own;
    const bool ok = ZrGuiMovie::StreamInit(descriptor, context);
    m_pLoading = nullptr;
    return ok;
}

bool ZrGuiMovie3D::LoadMovie(const ZrPath& path)
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    ZrFlashMovie3D* movie = flash && m_pLoading ? flash->Create3DMovie(path) : nullptr;
    if (!movie) {
        ZR_LOG_WARNING("%s", "ZrGuiMovie3D Cannot create the 3D movie\n");
        return false;
    }
    EnGFxMovie3D* bridge = movie->GetBridgeMovie3D();
    const u32 nativeWidth = bridge->m_kInfo.m_uWidth;
    const u32 nativeHeight = bridge->m_kInfo.m_uHeight;
    m_fWidth = m_pLoading->m_fWidth;
    m_fHeight = m_pLoading->m_fHeight;
    if (m_fHeight == 0.0f && nativeWidth)
        m_fHeight = static_cast<f32>(nativeHeight) * m_fWidth / static_cast<f32>(nativeWidth);
    bridge->SetViewportFlag16(!m_pLoading->m_bIgnoreDepth);
    bridge->m_iPriority = static_cast<i32>(m_pLoading->m_uRenderPriority);
    AdoptFlashMovie(movie);
    return true;
}

ZrFlashMovie3D* ZrGuiMovie3D::GetFlashMovie3D() const
{
    return ZrRttiKindCast<ZrFlashMovie3D>(GetFlashMovie());
}

bool ZrGuiMovie3D::IgnoresDepth() const
{
    const ZrFlashMovie* movie = GetFlashMovie();
    return !movie || !movie->GetBridgeMovie()->m_bViewportFlag16;
}
