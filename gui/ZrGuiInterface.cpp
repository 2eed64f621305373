// ZrGuiInterface: the interface base's defaults, and the 2D interface's depths, layout bookkeeping and placement.
#include "gui/ZrGui2dInterface.h"

#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiCursorInterface.h"
#include "platform/flash/ZrFxMovieView.h"
#include "engine/collision/EnBoundingVolume.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

#include <cstdlib>

namespace
{
ZrRttiEnumeratorType s_kStatusType("ZrGuiInterface::InitialisationStatus", 4, RTTI_MODULE_GUI,
                                   CLASS_INDEX_ZrGuiInterface_InitialisationStatus);

struct StatusName
{
    ZrGuiInterface::InitialisationStatus m_eStatus;
    const char* m_pName;
};
const StatusName STATUS_NAMES[] = {
    {ZrGuiInterface::UNINITIALISED, "UNINITIALISED"},
    {ZrGuiInterface::ASYNCHRONOUS_LOADING, "ASYNCHRONOUS_LOADING"},
    {ZrGuiInterface::LOADED, "LOADED"},
    {ZrGuiInterface::COMPLETED, "COMPLETED"},
};

void BuildGuiInterface(ZrRttiGenericClass* type)
{
    using C = ZrGuiInterface;
    ZrRttiRegisterMethod<C, &C::GetStatus>(type, "GetStatus");
    ZrRttiRegisterMethod<C, &C::GetMovie>(type, "GetMovie");
    ZrRttiRegisterMethod<C, &C::IsVisible>(type, "IsVisible");
    for (const StatusName& row : STATUS_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eStatus, &s_kStatusType);
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrGuiInterface::InitialisationStatus>::Get()
{
    return &s_kStatusType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterface, "ZrGuiInterface", ZrBaseGuiInterfaceClass, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiInterface, 6, BuildGuiInterface)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGui2dInterface, "ZrGui2dInterface", ZrGuiInterface, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGui2dInterface, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGui2dInterface::InterfaceData, "ZrGui2dInterface::InterfaceData", ZrObject,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGui2dInterface_InterfaceData, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrGui2dInterface::InterfaceData::~InterfaceData() = default;

namespace
{
ZR_SETTING_FLOAT(s_fVirtualHeight, "ZR_GUI_2D_INTERFACE_VIRTUAL_HEIGHT", ZrSettings::CATEGORY_TUNABLE, 576.0f);
} // namespace

//-----------------------------------------------------------------------------
// ZrGuiInterface
//-----------------------------------------------------------------------------
std::atomic<bool> ZrGuiInterface::s_bLoadJobsOnWorkers{false};

ZrGuiInterface::~ZrGuiInterface()
{
    WaitLoadJob();
}

void ZrGuiInterface::LockedLoadJob::Invoke()
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    if (flash)
        flash->Lock();
    if (m_pJob)
        m_pJob->Invoke();
    if (flash)
        flash->Unlock();
}

bool ZrGuiInterface::StartLoadJob(ZrTaskJob* job)
{
    WaitLoadJob();
    m_kLockedLoadJob.m_pJob = job;
    ZrTaskScheduler* scheduler = AreLoadJobsOnWorkers() ? ZrTaskScheduler::Get() : nullptr;
    ZrTask* task = scheduler ? ZrTask::Create() : nullptr;
    if (task) {
        task->SetJob(&m_kLockedLoadJob);
        task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
        m_pLoadWorkflow = ZrTaskWorkflow::CreateWithTask(task);
        task->Release();
    }
    if (m_pLoadWorkflow && scheduler->SubmitWorkflow(m_pLoadWorkflow))
        return true;
    if (m_pLoadWorkflow) {
        m_pLoadWorkflow->Release();
        m_pLoadWorkflow = nullptr;
    }
    // Inline (no workers, or not the workers' mode): the same job, here.
    m_kLockedLoadJob.Invoke();
    OnLoadJobEnded();
    return scheduler == nullptr;
}

void ZrGuiInterface::EndLoadJob()
{
    if (!m_pLoadWorkflow)
        return;
    WaitLoadJob();
    OnLoadJobEnded();
}

void ZrGuiInterface::WaitLoadJob()
{
    if (!m_pLoadWorkflow)
        return;
    m_pLoadWorkflow->Wait();
    m_pLoadWorkflow->Release();
    m_pLoadWorkflow = nullptr;
}

i32 ZrGuiInterface::SetDepth(i32 depth)
{
    m_iDepth = depth;
    m_uInputPriority = static_cast<u32>(depth);
    return depth;
}

ZrGuiMovie* ZrGuiInterface::GetMovie(ZrLabel8) const
{
    return nullptr;
}

void ZrGuiInterface::SetDisplayMode(i32 mode)
{
    switch (mode) {
    case DISPLAY_RUNNING:
        SetPaused(false);
        SetVisible(true);
        break;
    case DISPLAY_PAUSED:
        SetPaused(true);
        SetVisible(true);
        break;
    case DISPLAY_HIDDEN:
        SetPaused(true);
        SetVisible(false);
        break;
    default:
        break;
    }
}

ZrRefPtr<ZrSimpleModel> ZrGuiInterface::CreateUnnamedPickModel(f32 width, f32 height, i32 alignment)
{
    return CreatePickModel(ZrConstString8(""), width, height, alignment);
}

ZrRefPtr<ZrSimpleModel> ZrGuiInterface::CreatePickModel(const ZrStringBase8& name, f32 width, f32 height,
                                                        i32 alignment)
{
    EnPointer<EnNode> node(new EnNode());
    if (name.Length())
        node->SetName(EnFixedString(ZrString8(name).CStr()));
    auto* box = new EnBoxBV();
    box->m_afExtent[0] = width / 2.0f;
    box->m_afExtent[1] = 0.0f;
    box->m_afExtent[2] = height / 2.0f;
    // The centre puts the node at the alignment's place on the box: columns left, centre, right; rows top,
    // middle, bottom.
    if (alignment >= 0 && alignment <= 8) {
        const f32 columns[3] = {width / 2.0f, 0.0f, -width / 2.0f};
        const f32 rows[3] = {-height / 2.0f, 0.0f, height / 2.0f};
        box->m_kCenter = EnPoint3(columns[alignment % 3], 0.0f, rows[alignment / 3]);
    }
    auto* data = new EnCollisionData(node.Get());
    data->SetCollisionMode(8);
    data->SetModelABV(box);
    ZrRefPtr<ZrSimpleModel> model(new ZrSimpleModel());
    if (ZrSceneGraphNode* root = model->GetSceneGraphRoot())
        if (auto* engineRoot = EnDynamicCast<EnNode>(root->GetEngineObject()))
            engineRoot->AttachChild(node.Get());
    return model;
}

void ZrGuiInterface::RefreshPicking()
{
    if (m_uPickedMovie == m_uRoutedMovie)
        return;
    RouteInput(true);
    m_uRoutedMovie = m_uPickedMovie;
}

//-----------------------------------------------------------------------------
// ZrGui2dInterface
//-----------------------------------------------------------------------------
namespace
{
ZrFlashMovie* FlashOf(const ZrGui2dInterface::InterfaceData& data)
{
    return data.m_kMovie ? data.m_kMovie->GetFlashMovie() : nullptr;
}
} // namespace

i32 ZrGui2dInterface::SetDepth(i32 depth)
{
    ZrGuiInterface::SetDepth(depth);
    if (m_kData.empty())
        return depth + 1;
    // Each overlay movie draws at the next depth, in load order.
    ZrFlashManager* flash = ZrFlashManager::Get();
    i32 next = depth;
    for (const InterfaceData& data : ZrGuiRecords(m_kData)) {
        if (flash && FlashOf(data))
            flash->SetMovieDepth(ZrRttiKindCast<ZrFlashOverlayMovie>(FlashOf(data)), next);
        ++next;
    }
    return next;
}

void ZrGui2dInterface::SetVisible(bool visible)
{
    ZrGuiInterface::SetVisible(visible);
    for (const InterfaceData& data : ZrGuiRecords(m_kData))
        if (ZrFlashMovie* movie = FlashOf(data))
            movie->SetVisible(visible);
}

bool ZrGui2dInterface::HitTest(f32 x, f32 y, const std::vector<ZrPickHit>*, bool)
{
    for (size_t i = m_kData.size(); i-- > 0;) {
        ZrFlashMovie* movie = FlashOf(*m_kData[i]);
        if (movie && movie->IsVisible() && movie->HitTest(x, y)) {
            m_uPickedMovie = m_kData[i]->m_kMovie->m_uObjectId;
            return true;
        }
    }
    m_uPickedMovie = 0;
    return false;
}

void ZrGui2dInterface::RouteInput(bool route)
{
    ZrGuiCursorInputHandler* handler = m_pInputRouter ? m_pInputRouter->GetHandler() : nullptr;
    for (const InterfaceData& data : ZrGuiRecords(m_kData)) {
        ZrFlashMovie* movie = FlashOf(data);
        if (!movie)
            continue;
        if (route && data.m_kMovie->m_uObjectId == m_uPickedMovie) {
            movie->SetInputRouter(handler);
            continue;
        }
        // No button stays held and nothing hovered in a movie that loses the pointer.
        EnGFxMovie* bridge = movie->GetBridgeMovie();
        if (bridge && bridge->m_pkView) {
            for (u32 button = 0; button < 9; ++button) {
                ZrFxEvent up;
                up.m_uType = ZrFxEvent::MOUSE_UP;
                up.m_uButton = button;
                up.m_fX = bridge->m_fMouseX;
                up.m_fY = bridge->m_fMouseY;
                bridge->Lock();
                bridge->m_pkView->HandleEvent(up);
                bridge->Unlock();
            }
            ZrFxEvent away;
            away.m_uType = ZrFxEvent::MOUSE_MOVE;
            away.m_fX = -100.0f;
            away.m_fY = -100.0f;
            bridge->Lock();
            bridge->m_pkView->HandleEvent(away);
            bridge->Unlock();
        }
        movie->SetInputRouter(nullptr);
    }
}

ZrFlashMovie* ZrGui2dInterface::GetKeyboardMovie() const
{
    // The page movie over the button column has no focusable node while no page shows: the column takes the keys.
    for (size_t i = m_kData.size(); i-- > 0;) {
        ZrFlashMovie* movie = FlashOf(*m_kData[i]);
        EnGFxMovie* bridge = movie && movie->IsVisible() ? movie->GetBridgeMovie() : nullptr;
        if (bridge && bridge->m_pkView && bridge->m_pkView->HasFocusCandidate())
            return movie;
    }
    return nullptr;
}

ZrGuiMovie* ZrGui2dInterface::GetMovie(ZrLabel8 label) const
{
    for (const InterfaceData& data : ZrGuiRecords(m_kData))
        if (data.m_kMovie && data.m_kMovie->GetLabel() == label)
            return data.m_kMovie.Get();
    return nullptr;
}

void ZrGui2dInterface::SetMovieVisible(ZrLabel8 label, bool visible)
{
    for (const InterfaceData& data : ZrGuiRecords(m_kData))
        if (ZrFlashMovie* movie = FlashOf(data); movie && data.m_kMovie->GetLabel() == label)
            movie->SetVisible(visible);
}

void ZrGui2dInterface::SetPaused(bool paused)
{
    if (paused == m_bPaused)
        return;
    for (const InterfaceData& data : ZrGuiRecords(m_kData))
        if (ZrFlashMovie* movie = FlashOf(data))
            movie->SetPaused(paused);
    m_bPaused = paused;
}

void ZrGui2dInterface::SetInputRouter(ZrGuiOverlayInputRouter* router)
{
    // The picked movie gets routing back at the next RouteInput.
    m_pInputRouter = router;
    for (const InterfaceData& data : ZrGuiRecords(m_kData))
        if (ZrFlashMovie* movie = FlashOf(data))
            movie->SetInputRouter(nullptr);
    m_uRoutedMovie = 0;
}

void ZrGui2dInterface::OnClose()
{
    for (const InterfaceData& data : ZrGuiRecords(m_kData))
        if (ZrFlashMovie* movie = FlashOf(data))
            movie->SetVisible(false);
}

void ZrGui2dInterface::Update()
{
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    i32 width = m_iScreenWidth, height = m_iScreenHeight;
    f32 aspect = m_fScreenAspect;
    if (renderer && renderer->GetStoredHeight()) {
        width = static_cast<i32>(renderer->GetScreenWidth());
        height = static_cast<i32>(renderer->GetStoredHeight());
        aspect = static_cast<f32>(width) / (static_cast<f32>(height) * renderer->GetHorizontalScale());
    }
    if (HasScaleOverride() || width != m_iScreenWidth || height != m_iScreenHeight || aspect != m_fScreenAspect) {
        if (m_iScreenWidth > 0 && m_iScreenHeight > 0 && (width != m_iScreenWidth || height != m_iScreenHeight))
            RefitScreenMovies(width, height, aspect);
        SetScreen(width, height, aspect);
        ResetScale();
    }
}

void ZrGui2dInterface::RefitScreenMovies(i32 width, i32 height, f32 aspect)
{
    // Only movies that filled the old screen: a movie placed by its interface keeps its place.
    for (const InterfaceData& data : ZrGuiRecords(m_kData)) {
        ZrFlashMovie* movie = FlashOf(data);
        if (!movie)
            continue;
        i32 x = 0, y = 0, w = 0, h = 0, bufferWidth = 0, bufferHeight = 0;
        f32 alpha = 1.0f;
        u32 flags = 0;
        movie->GetViewport(x, y, w, h, alpha, flags, bufferWidth, bufferHeight);
        const bool filled = std::abs(x) <= 1 && y == 0 && std::abs(w - m_iScreenWidth) <= 1 && h == m_iScreenHeight;
        if (filled)
            movie->SetViewport(0, 0, width, height, alpha, flags, width, height, aspect);
    }
}

bool ZrGui2dInterface::HasScaleOverride() const
{
    return m_fLayoutHeight != s_fVirtualHeight;
}

void ZrGui2dInterface::ResetScale()
{
    m_fLayoutHeight = s_fVirtualHeight;
}

void ZrGui2dInterface::SetScreen(i32 width, i32 height, f32 aspect)
{
    m_iScreenWidth = width;
    m_iScreenHeight = height;
    m_fScreenAspect = aspect;
}

ZrRefPtr<ZrGuiMovie> ZrGuiInterface::ReadGuiFile(const ZrPath& path)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrGuiObject::Descriptor::BeginLayout();
    if (!stream.Load(path, false)) {
        ZR_LOG_ERROR("Error loading gui file: %s\n", stream.GetLastErrorMessage().CStr());
        return ZrRefPtr<ZrGuiMovie>();
    }
    // The stream's top-level list runs in reverse document order: the first top object is its last entry.
    const auto& tops = stream.GetScene()->GetModuleElements();
    ZrGuiMovie* top = tops.empty() ? nullptr : ZrRttiKindCast<ZrGuiMovie>(tops.back().Get());
    if (!top) {
        ZR_LOG_ERROR("%s", "Error loading gui file: Invalid top object\n");
        return ZrRefPtr<ZrGuiMovie>();
    }
    // The stream's scene goes with the stream; the movie lives on in its holder.
    return ZrRefPtr<ZrGuiMovie>(top);
}

ZrRefPtr<ZrGuiMovie> ZrGui2dInterface::LoadGuiFile(const ZrPath& path)
{
    m_kLastGuiFile = path;
    ZrRefPtr<ZrGuiMovie> movie = ReadGuiFile(path);
    if (!movie)
        return movie;
    movie->OnActionScriptReady(GetStatus() != ASYNCHRONOUS_LOADING);
    movie->InitWindow();
    AddMovie(movie.Get());
    return movie;
}

void ZrGui2dInterface::AddMovie(ZrGuiMovie* movie)
{
    if (!movie)
        return;
    ZrRefPtr<InterfaceData> record(new InterfaceData);
    record->m_kMovie = movie;
    record->m_kWindow = movie->GetWindow();
    m_kData.push_back(record);
    // A movie loaded by an interface already hidden stays hidden with it until the interface shows.
    if (!ZrGuiInterface::IsVisible())
        if (ZrFlashMovie* flash = FlashOf(*m_kData.back()))
            flash->SetVisible(false);
}

ZrGuiViewportRect ZrGui2dInterface::ComputeViewportAligned(f32 w0, f32 h0, u8 flags, f32 scale, f32 x, f32 y) const
{
    ZrGuiViewportRect rect;
    const f32 H = static_cast<f32>(m_iScreenHeight);
    const f32 L = m_fLayoutHeight > 0.0f ? m_fLayoutHeight : s_fVirtualHeight;
    rect.m_iWidth = static_cast<i32>(w0 * H * scale / L);
    rect.m_iHeight = static_cast<i32>(h0 * H * scale / L);
    i32 top = 0, left = 0;
    if (flags & ALIGN_BOTTOM)
        top = m_iScreenHeight - rect.m_iHeight;
    else if (flags & ALIGN_MIDDLE)
        top = (m_iScreenHeight - rect.m_iHeight) / 2;
    if (flags & ALIGN_RIGHT)
        left = m_iScreenWidth - rect.m_iWidth;
    else if (flags & ALIGN_CENTRE)
        left = (m_iScreenWidth - rect.m_iWidth) / 2;
    rect.m_iLeft = left + static_cast<i32>(H * x);
    rect.m_iTop = top + static_cast<i32>(H * y);
    return rect;
}

ZrGuiViewportRect ZrGui2dInterface::ComputeViewportAt(f32 w0, f32 h0, i32 x, i32 y, f32 scale) const
{
    ZrGuiViewportRect rect;
    const f32 W = static_cast<f32>(m_iScreenWidth);
    const f32 H = static_cast<f32>(m_iScreenHeight);
    const f32 L = m_fLayoutHeight > 0.0f ? m_fLayoutHeight : s_fVirtualHeight;
    rect.m_iLeft = x;
    rect.m_iTop = y;
    rect.m_iWidth = H > 0.0f ? static_cast<i32>(W * (scale / (L * W / H) * w0)) : 0;
    rect.m_iHeight = static_cast<i32>((scale / L * h0) * H);
    return rect;
}
