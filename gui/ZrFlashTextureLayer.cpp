// ZrFlashTextureLayer: the layer's two tasks and its draw through the Flash manager; the logo layer's code, its
// descriptor and the crest it hands to its movie.
#include "gui/ZrFlashTextureLayer.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderer.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrTaskContext.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
void BuildTextureLayerDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrFlashTextureLayer::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetSwfPath>(type, "GetSwfPath");
    ZrRttiRegisterMethod<D, &D::SetSwfPath>(type, "SetSwfPath");
}

void BuildLogoDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrFlashLogoTextureLayer::Descriptor;
    ZrRttiRegisterMethod<D, &D::SetGenerationCode>(type, "SetGenerationCode");
    ZrRttiRegisterMethod<D, &D::SetPosX>(type, "SetPosX");
    ZrRttiRegisterMethod<D, &D::SetPosY>(type, "SetPosY");
    ZrRttiRegisterMethod<D, &D::SetSizeX>(type, "SetSizeX");
    ZrRttiRegisterMethod<D, &D::SetSizeY>(type, "SetSizeY");
    ZrRttiRegisterMethod<D, &D::SetRotation>(type, "SetRotation");
}

void BuildGenerationCode(ZrRttiGenericClass* type)
{
    using C = ZrFlashLogoTextureLayer::GenerationCode;
    ZrRttiRegisterMethod<C, &C::GetValueFromBuffer>(type, "GetValueFromBuffer");
    ZrRttiRegisterMethod<C, &C::SetValueToBuffer>(type, "SetValueToBuffer");
}

// Numbers of the key text: the shortest form that reads back the same float.
ZrString8 KeyNumber(f32 value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return ZrString8(text);
}

i32 HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashTextureLayer, "ZrFlashTextureLayer", ZrTextureLayer, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrFlashTextureLayer, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashTextureLayer::Descriptor, "ZrFlashTextureLayer::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrFlashTextureLayer_Descriptor, 6,
                             BuildTextureLayerDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashLogoTextureLayer, "ZrFlashLogoTextureLayer", ZrFlashTextureLayer,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrFlashLogoTextureLayer, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashLogoTextureLayer::Descriptor, "ZrFlashLogoTextureLayer::Descriptor",
                             ZrFlashTextureLayer::Descriptor, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrFlashLogoTextureLayer_Descriptor, 6, BuildLogoDescriptor)
ZR_RTTI_DEFINE_CLASS(ZrFlashLogoTextureLayer::GenerationCode, "ZrFlashLogoTextureLayer::GenerationCode",
                     ZrRttiObject, RTTI_MODULE_GUI, CLASS_INDEX_ZrFlashLogoTextureLayer_GenerationCode, 0,
                     BuildGenerationCode)

//-----------------------------------------------------------------------------
// ZrFlashTextureLayer
//-----------------------------------------------------------------------------

bool ZrFlashTextureLayer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node || !node->HasAttribute(ZrConstString16(u"swf")))
        return true;
    return stream.ReadPathAttribute(node, ZrConstString16(u"swf"), m_kSwf);
}

bool ZrFlashTextureLayer::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    return m_kSwf.IsEmpty() || stream.WritePathAttribute(stream.GetCurrentSaveNode(), ZrConstString16(u"swf"), m_kSwf);
}

ZrFlashTextureLayer::LoadTask::~LoadTask()
{
    DestroyMovie();
}

void ZrFlashTextureLayer::LoadTask::DestroyMovie()
{
    if (!m_pMovie)
        return;
    if (ZrFlashManager* flash = ZrFlashManager::Get())
        flash->DestroyMovie(m_pMovie);
    m_pMovie = nullptr;
}

void ZrFlashTextureLayer::LoadTask::Run()
{
    DestroyMovie();
    ZrFlashManager* flash = ZrFlashManager::Get();
    m_pMovie = flash ? flash->CreateOverlayMovie(m_kPath, 0, true) : nullptr;
    if (!m_pMovie) {
        ZR_LOG_ERROR("Cannot load %s\n", ZrToUtf8(m_kPath).CStr());
        return;
    }
    m_pMovie->SetVisible(false);
}

void ZrFlashTextureLayer::ApplyTask::Run()
{
    m_bResult = m_pLayer && m_pLoad && m_pLoad->m_pMovie && m_pLayer->ApplyToMovie(m_pLoad->m_pMovie);
}

ZrFlashTextureLayer::ZrFlashTextureLayer()
    : m_kLoadJob(&m_kLoad, &LoadTask::Run), m_kApplyJob(&m_kApply, &ApplyTask::Run)
{
    m_kApply.m_pLayer = this;
    m_kApply.m_pLoad = &m_kLoad;
}

ZrFlashTextureLayer::~ZrFlashTextureLayer()
{
    ReleaseTasks();
}

void ZrFlashTextureLayer::ReleaseTasks()
{
    for (ZrTask** task : {&m_pLoadTask, &m_pApplyTask}) {
        if (*task) {
            (*task)->SetJob(nullptr);
            (*task)->Release();
            *task = nullptr;
        }
    }
}

bool ZrFlashTextureLayer::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    return ZrTextureLayer::StreamInit(descriptor, context);
}

void ZrFlashTextureLayer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

const ZrFlashTextureLayer::Descriptor* ZrFlashTextureLayer::GetOwnDescriptor() const
{
    return ZrRttiKindCast<Descriptor>(GetDescriptor());
}

void ZrFlashTextureLayer::GetKey(ZrString8& key) const
{
    if (const Descriptor* own = GetOwnDescriptor())
        key.Append(ZrToUtf8(own->m_kSwf));
}

void ZrFlashTextureLayer::LoadResources(ZrTaskContext* context)
{
    const Descriptor* own = GetOwnDescriptor();
    ZrTaskWorkflow* workflow = context ? context->BeginWorkflow() : nullptr;
    if (!own || !workflow) {
        if (workflow)
            context->EndWorkflow();
        return;
    }
    ReleaseTasks();
    m_kLoad.m_kPath = own->m_kSwf;
    m_pLoadTask = ZrTask::Create();
    m_pApplyTask = ZrTask::Create();
    if (m_pLoadTask && m_pApplyTask) {
        m_pLoadTask->SetJob(&m_kLoadJob);
        m_pApplyTask->SetJob(&m_kApplyJob);
        m_pApplyTask->AddDependency(m_pLoadTask);
        workflow->AddTask(m_pLoadTask);
        workflow->AddTask(m_pApplyTask);
        // The load follows the context's prerequisite; the context's current task waits for the apply.
        context->LinkTask(m_pLoadTask, m_pApplyTask);
    }
    context->EndWorkflow();
}

bool ZrFlashTextureLayer::Draw(ZrBakingCanvas*, f32 x, f32 y, f32 width, f32 height)
{
    // The target's size: the engine's current render-target group.
    ZrFlashManager* flash = ZrFlashManager::Get();
    EnGFxRenderer* renderer = flash && flash->GetBridge() ? flash->GetBridge()->GetRenderer() : nullptr;
    EnRenderer* engine = renderer ? renderer->GetEngineRenderer() : nullptr;
    EnRenderTargetGroup* group = engine ? engine->GetCurrentRenderTargetGroup() : nullptr;
    if (!group)
        return false;
    return DrawMovie(x, y, width, height, static_cast<f32>(group->GetWidth(0)), static_cast<f32>(group->GetHeight(0)));
}

bool ZrFlashTextureLayer::DrawMovie(f32 left, f32 top, f32 width, f32 height, f32 textureWidth, f32 textureHeight)
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    ZrFlashOverlayMovie* movie = m_kLoad.m_pMovie;
    if (!flash || !movie || !m_kApply.m_bResult)
        return false;
    movie->SetVisible(true);
    movie->SetViewport(static_cast<i32>(left * textureWidth), static_cast<i32>(top * textureHeight),
                       static_cast<i32>(width * textureWidth), static_cast<i32>(height * textureHeight), 0.0f, 3,
                       static_cast<i32>(textureWidth), static_cast<i32>(textureHeight), 1.0f);
    flash->DisplayMovieNow(movie);
    movie->SetVisible(false);
    m_kLoad.DestroyMovie();
    m_kApply.m_bResult = false;
    return true;
}

//-----------------------------------------------------------------------------
// ZrFlashLogoTextureLayer::GenerationCode
//-----------------------------------------------------------------------------

u32 ZrFlashLogoTextureLayer::GenerationCode::GetValueFromBuffer(u32 offset, u32 count) const
{
    if (count < 1 || count > MAX_FIELD_BITS || offset > BITS || count > BITS - offset) {
        ZR_LOG_WARNING("ZrFlashLogoTextureLayer::GenerationCode::GetValueFromBuffer: field (%u, %u) outside the "
                       "code\n",
                       offset, count);
        return 0;
    }
    u32 value = 0;
    for (u32 bit = offset; bit < offset + count; ++bit)
        value = (value << 1) | ((m_aBytes[bit >> 3] >> (7 - (bit & 7))) & 1u);
    return value;
}

void ZrFlashLogoTextureLayer::GenerationCode::SetValueToBuffer(u32 offset, u32 count, u32 value)
{
    if (count < 1 || count > MAX_FIELD_BITS || offset > BITS || count > BITS - offset) {
        ZR_LOG_WARNING("ZrFlashLogoTextureLayer::GenerationCode::SetValueToBuffer: field (%u, %u) outside the "
                       "code\n",
                       offset, count);
        return;
    }
    for (u32 i = 0; i < count; ++i) {
        const u32 bit = offset + i;
        const u8 mask = static_cast<u8>(0x80u >> (bit & 7));
        const bool on = (value >> (count - 1 - i)) & 1u;
        m_aBytes[bit >> 3] = on ? static_cast<u8>(m_aBytes[bit >> 3] | mask) : static_cast<u8>(m_aBytes[bit >> 3] & ~mask);
    }
}

ZrString8 ZrFlashLogoTextureLayer::GenerationCode::ToText() const
{
    static const char DIGITS[] = "0123456789ABCDEF";
    char text[2 + 2 * BYTES + 1];
    text[0] = '0';
    text[1] = 'x';
    for (u32 i = 0; i < BYTES; ++i) {
        text[2 + 2 * i] = DIGITS[m_aBytes[i] >> 4];
        text[3 + 2 * i] = DIGITS[m_aBytes[i] & 15];
    }
    text[2 + 2 * BYTES] = 0;
    return ZrString8(text);
}

bool ZrFlashLogoTextureLayer::GenerationCode::FromText(const ZrStringBase8& text)
{
    if (text.Length() != 2 + 2 * BYTES || text.CStr()[0] != '0' || (text.CStr()[1] != 'x' && text.CStr()[1] != 'X'))
        return false;
    u8 bytes[BYTES];
    for (u32 i = 0; i < BYTES; ++i) {
        const i32 high = HexDigit(text.CStr()[2 + 2 * i]), low = HexDigit(text.CStr()[3 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<u8>((high << 4) | low);
    }
    std::memcpy(m_aBytes, bytes, BYTES);
    return true;
}

bool ZrFlashLogoTextureLayer::GenerationCode::OpEq(const GenerationCode& other) const
{
    return std::memcmp(m_aBytes, other.m_aBytes, BYTES) == 0;
}

//-----------------------------------------------------------------------------
// ZrFlashLogoTextureLayer
//-----------------------------------------------------------------------------

bool ZrFlashLogoTextureLayer::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrFlashTextureLayer::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    ZrString8 code;
    if (!stream.ReadStringAttribute(node, ZrConstString16(u"logoCode"), code))
        return false;
    const struct
    {
        const char16_t* m_pName;
        f32* m_pValue;
    } numbers[] = {{u"posX", &m_fPosX}, {u"posY", &m_fPosY}, {u"sizeX", &m_fSizeX}, {u"sizeY", &m_fSizeY},
                   {u"rotation", &m_fRotation}};
    for (const auto& number : numbers)
        if (!stream.ReadFloatAttribute(node, ZrConstString16(number.m_pName), *number.m_pValue))
            return false;
    // Only a text of the code's exact form is kept: anything longer would only be carried into saves and keys.
    if (m_kCode.FromText(code))
        m_strCode = code;
    else
        ZR_LOG_WARNING("ZrFlashLogoTextureLayer::Descriptor: the logoCode is not \"0x\" and 96 hexadecimal digits\n");
    return true;
}

bool ZrFlashLogoTextureLayer::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrFlashTextureLayer::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteStringAttribute(node, ZrConstString16(u"logoCode"),
                                       m_strCode.IsEmpty() ? m_kCode.ToText() : m_strCode);
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"posX"), m_fPosX);
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"posY"), m_fPosY);
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"sizeX"), m_fSizeX);
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"sizeY"), m_fSizeY);
    ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"rotation"), m_fRotation);
    return true;
}

void ZrFlashLogoTextureLayer::Descriptor::SetGenerationCode(const ZrString16& text)
{
    if (m_kCode.FromText(ZrNarrow(text)))
        m_strCode.Clear();
    else
        ZR_LOG_WARNING("ZrFlashLogoTextureLayer::Descriptor: the logoCode is not \"0x\" and 96 hexadecimal digits\n");
}

void ZrFlashLogoTextureLayer::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

void ZrFlashLogoTextureLayer::GetKey(ZrString8& key) const
{
    const auto* own = ZrRttiKindCast<Descriptor>(GetDescriptor());
    ZrFlashTextureLayer::GetKey(key);
    if (!own)
        return;
    key.Append(ZrString8(" %1 %2 %3 %4 %5 %6")
                   .Arg(own->m_kCode.ToText())
                   .Arg(KeyNumber(own->m_fPosX))
                   .Arg(KeyNumber(own->m_fPosY))
                   .Arg(KeyNumber(own->m_fSizeX))
                   .Arg(KeyNumber(own->m_fSizeY))
                   .Arg(KeyNumber(own->m_fRotation)));
}

bool ZrFlashLogoTextureLayer::ApplyToMovie(ZrFlashOverlayMovie* movie)
{
    const auto* own = ZrRttiKindCast<Descriptor>(GetDescriptor());
    if (!own || !movie)
        return false;
    std::vector<ZrFlashValue> args(6);
    ZrGuiTeamLogoNew::BuildLogoValue(own->m_kCode.m_aBytes, args[0]);
    const f32 numbers[5] = {own->m_fPosX, own->m_fPosY, own->m_fSizeX, own->m_fSizeY, own->m_fRotation};
    for (u32 i = 0; i < 5; ++i)
        args[1 + i].SetNumber(numbers[i]);
    movie->Lock();
    movie->Invoke(ZrConstString8("ZrGuiTeamLogoSetLogoWithParams"), args.data(), 6);
    movie->Invoke(ZrConstString8("ZrGuiTeamLogoHideBackground"), nullptr, 0);
    movie->Unlock();
    return true;
}
