// ZrPlayersPresentationInformation: the board's descriptor, its movie and the meshes that show it.
#include "screens/frontend/ZrPlayersPresentationInformation.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRenderer.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnAVObject.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrFlashValue.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

#include <string>
#include <thread>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationInformation, "ZrPlayersPresentationInformation", ZrObject,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationInformation, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationInformation::Descriptor,
                             "ZrPlayersPresentationInformation::Descriptor", ZrDescriptor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayersPresentationInformationDescriptor, 6, nullptr)

namespace
{
constexpr ZrConstString16 NAME_SWF{u"swf"};
constexpr ZrConstString16 NAME_ALPHA{u"alpha"};
constexpr ZrConstString16 NAME_WIDTH{u"width"};
constexpr ZrConstString16 NAME_HEIGHT{u"height"};
constexpr ZrConstString16 NAME_ENABLED{u"enabled"};
constexpr ZrConstString16 NAME_AFFECTED{u"affected"};
constexpr ZrConstString16 NAME_STATIC{u"static"};
constexpr ZrConstString16 NAME_ID{u"id"};
constexpr ZrConstString16 NAME_VALUE{u"value"};
constexpr ZrConstString16 NAME_PARAMS{u"params"};
const char* const LOAD_FAILED = "ZrPlayersPresentationInformation::Descriptor::StreamLoad() Parent::StreamLoad() failed\n";

class LinkHandler : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrPlayersPresentationInformation::GetStaticRtti()))
            return false;
        static_cast<ZrPlayersPresentationInformation*>(owner)->OnLinked(reinterpret_cast<ZrObject*>(target));
        return true;
    }
};

void Call(ZrFlashMovie* movie, const char* function, const char16_t* label)
{
    ZrFlashValue argument;
    argument.SetString(ZrConstString16(label));
    movie->Invoke(ZrString8(function), &argument, 1);
}
// A static text as read: a saved board holds its text's UTF-8 bytes one to a unit, which read back as that text; any
// other text (a description's own, a parameter's French value) is kept as it is, not cut to bytes ("Personnalité").
ZrString16 StaticText(const ZrString16& value)
{
    std::string bytes;
    bool wide = false;
    for (u32 i = 0; i < value.Length(); ++i) {
        // A byte above 0x7F may stand widened with its sign (0xFFC3 for 0xC3).
        const u16 unit = value.CStr()[i] >= 0xFF80 ? u16(value.CStr()[i] & 0xFF) : u16(value.CStr()[i]);
        if (unit > 0xFF)
            return value;
        wide |= unit >= 0x80;
        bytes.push_back(static_cast<char>(unit));
    }
    if (!wide)
        return value;
    // Valid UTF-8 only: lead bytes followed by their continuation bytes.
    for (size_t i = 0; i < bytes.size();) {
        const u8 lead = static_cast<u8>(bytes[i]);
        const size_t more = lead < 0x80             ? 0
                            : (lead & 0xE0) == 0xC0 ? 1
                            : (lead & 0xF0) == 0xE0 ? 2
                            : (lead & 0xF8) == 0xF0 ? 3
                                                    : 9;
        if (more == 9 || (lead & 0xFE) == 0xC0 || (more && i + more >= bytes.size()))
            return value;
        for (size_t k = 1; k <= more; ++k)
            if ((static_cast<u8>(bytes[i + k]) & 0xC0) != 0x80)
                return value;
        i += more + 1;
    }
    return ZrString16().FromUtf8(ZrString8(bytes.c_str()));
}
} // namespace

//-----------------------------------------------------------------------------
// the descriptor
//-----------------------------------------------------------------------------

ZrPlayersPresentationInformation::Descriptor::Descriptor(const Descriptor& other)
    : ZrDescriptor(other), m_kSwf(other.m_kSwf), m_fAlpha(other.m_fAlpha), m_uWidth(other.m_uWidth),
      m_uHeight(other.m_uHeight), m_bEnabled(other.m_bEnabled), m_kAffected(other.m_kAffected),
      m_kStatic(other.m_kStatic)
{
}

bool ZrPlayersPresentationInformation::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", LOAD_FAILED);
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    if (!stream.ReadPathAttribute(node, NAME_SWF, m_kSwf) || !stream.ReadFloatAttribute(node, NAME_ALPHA, m_fAlpha) ||
        !stream.ReadIntegerAttribute(node, NAME_WIDTH, m_uWidth) ||
        !stream.ReadIntegerAttribute(node, NAME_HEIGHT, m_uHeight) ||
        !stream.ReadBoolAttribute(node, NAME_ENABLED, m_bEnabled))
        return false;
    m_kAffected.clear();
    m_kStatic.clear();
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        if (ZrSameText(child->GetName(), NAME_AFFECTED)) {
            m_kAffected.push_back(ZrToUtf8(child->GetText()));
        } else if (ZrSameText(child->GetName(), NAME_STATIC)) {
            u32 id = 0;
            ZrString16 value;
            if (!stream.ReadIntegerAttribute(child, NAME_ID, id) || !stream.ReadRequiredAttribute(child, NAME_VALUE, value))
                return false;
            if (!m_kStatic.emplace(id, StaticText(value)).second) {
                ZR_LOG_WARNING("%s", LOAD_FAILED);
                return false;
            }
        } else if (!ZrSameText(child->GetName(), NAME_PARAMS)) {
            // The base read the parameters; anything else is no part of a board.
            return false;
        }
    }
    return true;
}

bool ZrPlayersPresentationInformation::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node || !stream.WritePathAttribute(node, NAME_SWF, m_kSwf))
        return false;
    ZrGameStream::WriteFloatAttribute(node, NAME_ALPHA, m_fAlpha);
    ZrGameStream::WriteStringAttribute(node, NAME_WIDTH, ZrString8("%1").Arg(m_uWidth));
    ZrGameStream::WriteStringAttribute(node, NAME_HEIGHT, ZrString8("%1").Arg(m_uHeight));
    ZrGameStream::WriteBoolAttribute(node, NAME_ENABLED, m_bEnabled);
    for (const ZrString8& name : m_kAffected)
        node->AddChild(NAME_AFFECTED)->SetText(ZrString16().FromUtf8(name));
    for (const auto& [id, text] : m_kStatic) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_STATIC);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_ID, ZrString8("%1").Arg(id));
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_VALUE, ZrToUtf8(text));
    }
    return true;
}

//-----------------------------------------------------------------------------
// the board
//-----------------------------------------------------------------------------

ZrPlayersPresentationInformation::ZrPlayersPresentationInformation()
    : m_kLoadJob(this, &ZrPlayersPresentationInformation::LoadMovie)
{
}

ZrPlayersPresentationInformation::~ZrPlayersPresentationInformation()
{
    m_kLock.Lock();
    if (m_pMovie) {
        m_pMovie->RemoveFsCommandDelegate(ZrConstString16(u"opened"), this, &OnMovieCommand);
        m_pMovie->RemoveFsCommandDelegate(ZrConstString16(u"closed"), this, &OnMovieCommand);
        for (const ZrRefPtr<ZrMesh>& mesh : m_kBoundMeshes)
            if (ZrMaterial* material = mesh->PeekMaterial())
                if (material->GetTexture(ZrMaterial::BASE_MAP).Get() == m_pMovie->GetTexture())
                    material->SetTexture(ZrMaterial::BASE_MAP, nullptr);
        if (ZrFlashManager* flash = ZrFlashManager::Get())
            flash->DestroyMovie(m_pMovie);
        m_pMovie = nullptr;
    }
    m_kPendingMeshes.clear();
    m_kBoundMeshes.clear();
    m_kDescriptor = nullptr;
    m_kLock.Unlock();
}

void ZrPlayersPresentationInformation::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

ZrString8 ZrPlayersPresentationInformation::StaticTextPath(u32 id)
{
    // Each Arg fills the first "%1" only, so both take the number.
    return ZrString8("MainClip.textClip%1.text%1.text").Arg(id).Arg(id);
}

bool ZrPlayersPresentationInformation::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        ZR_LOG_ERROR("Expecting ZrPlayersPresentationInformation::Descriptor\n");
        return false;
    }
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    m_kDescriptor = new Descriptor(*own);
    EnRenderer* renderer = EnRenderer::GetRenderer();
    const bool otherThread = renderer && renderer->GetRendererID() == EnRenderer::RENDERER_ID_DX9 &&
                             std::this_thread::get_id() != renderer->GetThreadId();
    if (!otherThread) {
        LoadMovie();
    } else {
        // The movie's texture must be made on the device's thread.
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        if (!scheduler) {
            ZR_LOG_ERROR("Unable to get the task manager instace\n");
            return false;
        }
        ZrTask* task = ZrTask::Create();
        ZrTaskWorkflow* workflow = task ? ZrTaskWorkflow::CreateWithTask(task) : nullptr;
        if (task) {
            task->SetJob(&m_kLoadJob);
            task->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
        }
        if (workflow && scheduler->SubmitWorkflow(workflow))
            workflow->Wait();
        if (workflow)
            workflow->Release();
        if (task)
            task->Release();
    }
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (provider && !own->m_kAffected.empty()) {
        ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
        handler->PushBack(new LinkHandler(), LINK_KIND_LINK);
        ZrLinkProvider::Vector<ZrString8> names(own->m_kAffected.begin(), own->m_kAffected.end());
        provider->RequestLink(this, handler.Get(), names, 0);
    }
    return true;
}

void ZrPlayersPresentationInformation::LoadMovie()
{
    m_kLock.Lock();
    m_bLoadResult = LoadMovieLocked();
    m_kLock.Unlock();
}

bool ZrPlayersPresentationInformation::LoadMovieLocked()
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    if (!flash) {
        ZR_LOG_ERROR("Unable to get the flash manager instace\n");
        return false;
    }
    if (m_pMovie) {
        ZR_LOG_ERROR("Movie already loaded\n");
        return false;
    }
    if (!m_kDescriptor)
        return false;
    const Descriptor& own = *m_kDescriptor;
    m_pMovie = flash->CreateTextureMovie(own.m_kSwf, i32(own.m_uWidth), i32(own.m_uHeight), own.m_fAlpha, 1.0f);
    if (!m_pMovie) {
        ZR_LOG_ERROR("Unable to load swf file %s\n", ZrToUtf8(own.m_kSwf).CStr());
        return false;
    }
    m_pMovie->AddFsCommandDelegate(ZrConstString16(u"opened"), this, &OnMovieCommand);
    m_pMovie->AddFsCommandDelegate(ZrConstString16(u"closed"), this, &OnMovieCommand);
    for (const auto& [id, text] : own.m_kStatic)
        m_pMovie->SetVariableString(StaticTextPath(id), text);
    m_pMovie->SetVisible(true);
    m_pMovie->SetPlaying(true);
    AwaitDraw();
    Play(own.m_bEnabled, false);
    std::vector<ZrRefPtr<ZrMesh>> pending;
    pending.swap(m_kPendingMeshes);
    for (const ZrRefPtr<ZrMesh>& mesh : pending)
        BindMesh(mesh.Get());
    m_kDescriptor = nullptr;
    return true;
}

void ZrPlayersPresentationInformation::OnLinked(ZrObject* target)
{
    ZrSceneObject* sceneObject = ZrSceneObject::DynamicCast(target);
    if (!sceneObject)
        if (ZrEntity* entity = ZrRttiKindCast<ZrEntity>(target))
            sceneObject = entity->GetSceneObject();
    ZrSceneGraphNode* root = sceneObject ? sceneObject->GetSceneGraphRoot() : nullptr;
    if (!root)
        return;
    EnAVObject* found = EnDynamicCast<EnAVObject>(ZrEngineUtils::FindFirstMesh(root->GetEngineObject()));
    if (!found) {
        ZR_LOG_ERROR("No meshes found\n");
        return;
    }
    // The model's own handle when it has one, so that one material serves the mesh.
    ZrRefPtr<ZrMesh> mesh;
    if (ZrModel* model = ZrRttiKindCast<ZrModel>(sceneObject))
        for (ZrMesh* own : model->GetMeshes())
            if (own->GetEngineObject() == found)
                mesh = own;
    if (!mesh)
        mesh = new ZrMesh(found, false, false);
    m_kLock.Lock();
    // Until the movie exists the mesh waits for it.
    if (!m_pMovie)
        m_kPendingMeshes.push_back(mesh);
    else
        BindMesh(mesh.Get());
    m_kLock.Unlock();
}

void ZrPlayersPresentationInformation::BindMesh(ZrMesh* mesh)
{
    ZrMaterial* material = mesh ? mesh->GetMaterial() : nullptr;
    if (!material) {
        ZR_LOG_ERROR("No material found\n");
        return;
    }
    material->SetTexture(ZrMaterial::BASE_MAP, m_pMovie ? m_pMovie->GetTexture() : nullptr);
    material->SetAlphaBlendingEnabled(true);
    // A closed board's movie is not drawn, nor an undrawn one: its mesh would show stale or empty texels.
    mesh->SetVisible(m_bMeshesShown);
    m_kBoundMeshes.push_back(ZrRefPtr<ZrMesh>(mesh));
}

void ZrPlayersPresentationInformation::ShowMeshes(bool visible)
{
    m_bMeshesShown = visible;
    for (const ZrRefPtr<ZrMesh>& mesh : m_kBoundMeshes)
        mesh->SetVisible(visible);
}

void ZrPlayersPresentationInformation::PlayOpening(bool open)
{
    m_kLock.Lock();
    Play(open, true);
    m_kLock.Unlock();
}

void ZrPlayersPresentationInformation::ShowOpened(bool open)
{
    m_kLock.Lock();
    Play(open, false);
    m_kLock.Unlock();
}

void ZrPlayersPresentationInformation::Play(bool open, bool animated)
{
    if (!m_pMovie) {
        if (open)
            ReportOpened();
        else
            ReportClosed();
        return;
    }
    if (!m_pMovie->IsVisible())
        AwaitDraw();
    m_pMovie->SetVisible(true);
    ShowMeshes(!m_bAwaitingDraw);
    if (animated)
        Call(m_pMovie, "MainClip.gotoAndPlay", open ? u"opening" : u"closing");
    else
        Call(m_pMovie, "MainClip.gotoAndStop", open ? u"opened" : u"closed");
}

void ZrPlayersPresentationInformation::AwaitDraw()
{
    m_bAwaitingDraw = true;
    m_uDrawsWhenShown = GetDrawCount();
    // The next texture step draws it, though the movie was not advanced since.
    if (EnGFxTextureMovie* bridge = m_pMovie ? m_pMovie->GetBridgeTextureMovie() : nullptr)
        bridge->SetDirty(true);
}

u32 ZrPlayersPresentationInformation::GetDrawCount() const
{
    EnGFxTextureMovie* bridge = m_pMovie ? m_pMovie->GetBridgeTextureMovie() : nullptr;
    if (!bridge)
        return 0;
    // Counted on the device's thread under the movie's lock.
    bridge->Lock();
    const u32 draws = bridge->m_uDraws;
    bridge->Unlock();
    return draws;
}

void ZrPlayersPresentationInformation::RefreshMeshes()
{
    m_kLock.Lock();
    if (m_bAwaitingDraw && m_pMovie && m_pMovie->IsVisible() && GetDrawCount() != m_uDrawsWhenShown) {
        m_bAwaitingDraw = false;
        ShowMeshes(true);
    }
    m_kLock.Unlock();
}

void ZrPlayersPresentationInformation::ReportOpened()
{
    m_bOpen = true;
    m_kOnOpened.Invoke0();
}

void ZrPlayersPresentationInformation::ReportClosed()
{
    m_bOpen = false;
    if (m_pMovie)
        m_pMovie->SetVisible(false);
    ShowMeshes(false);
    m_kOnClosed.Invoke0();
}

void ZrPlayersPresentationInformation::OnMovieCommand(void* object, ZrFlashMovie* movie, const ZrString16& command,
                                                      const ZrString16&)
{
    auto* self = static_cast<ZrPlayersPresentationInformation*>(object);
    if (self->m_bHolding)
        return;
    if (command == ZrConstString16(u"opened")) {
        self->ReportOpened();
        // The opening runs on into the closing frames: it rests on "opened" (which reports again, unheard).
        self->m_bHolding = true;
        Call(movie, "MainClip.gotoAndStop", u"opened");
        self->m_bHolding = false;
    } else if (command == ZrConstString16(u"closed")) {
        self->ReportClosed();
    }
}
