// ZrGuiActivatorInterface: its items on models and plain movies, their window size, pause and depth, and the pick
// and routing it shares with the 3D interface.
#include "gui/ZrGuiActivatorInterface.h"

#include "app/ZrInputEventsManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlash3DInputRouter.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashMovie3D.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiMovie3D.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiActivatorInterface, "ZrGuiActivatorInterface", ZrGuiInterface, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiActivatorInterface, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiActivatorInterface::InterfaceActivatorData,
                             "ZrGuiActivatorInterface::InterfaceActivatorData", ZrGui3dInterface::Interface3dData,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiActivatorInterface_InterfaceActivatorData,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
const char* const ACTIVATOR_MESH = "PlayerStatistics";
// The release point of movies that lose the pointer: outside every movie.
constexpr f32 RELEASE_AT = -1.0f;

ZrFlashMovie* FlashOf(const ZrGuiMovie* movie)
{
    return movie ? movie->GetFlashMovie() : nullptr;
}

} // namespace

ZrGuiActivatorInterface::ZrGuiActivatorInterface()
{
    if (const ZrRendererManager* renderer = ZrRendererManager::Get(); renderer && renderer->GetStoredHeight()) {
        m_iWidth = static_cast<i32>(renderer->GetScreenWidth());
        m_iHeight = static_cast<i32>(renderer->GetStoredHeight());
        m_fAspect = static_cast<f32>(m_iWidth) / (static_cast<f32>(m_iHeight) * renderer->GetHorizontalScale());
    }
}

ZrGuiActivatorInterface::~ZrGuiActivatorInterface()
{
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->RemoveHitTesterObject(&m_kHitTester);
}

ZrRefPtr<ZrGuiMovie> ZrGuiActivatorInterface::LoadGuiFile(const ZrPath& path)
{
    ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(path);
    if (!movie)
        return movie;
    if (ZrFlashMovie* flash = movie->GetFlashMovie())
        flash->SetViewport(0, 0, 0, 0, 0.0f, 0, 0, 0, 0.0f);
    m_kPlainMovies.push_back(movie);
    return movie;
}

ZrGuiMovie* ZrGuiActivatorInterface::LoadOnPickModel(const ZrPath& path, f32 pausedAlpha)
{
    ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(path);
    if (!movie)
        return nullptr;
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie.Get());
    if (!plane) {
        ZR_LOG_ERROR("%s", "Creation of models for ZrGuiMovieToTexture is not supported at the moment\n");
        return nullptr;
    }
    ZrRefPtr<ZrSimpleModel> model =
        CreatePickModel(ZrConstString8(ACTIVATOR_MESH), plane->GetWidth(), plane->GetHeight(), 7);
    ZrTagList tags = model->GetTags();
    ZrTagList::Append(tags, ZrConstString8("pickable"));
    model->SetTags(tags);
    return AddItem(movie.Get(), model.Get(), pausedAlpha);
}

ZrGuiMovie* ZrGuiActivatorInterface::AddItem(ZrGuiMovie* movie, ZrSceneObject* model, f32 pausedAlpha)
{
    ZrRefPtr<ZrSceneObject> keep(model);
    if (!movie || !ZrGui3dInterface::TargetOf(movie)) {
        ZR_LOG_ERROR("%s", "Error loading gui file: Invalid top object\n");
        return nullptr;
    }
    if (!model) {
        ZR_LOG_ERROR("%s", "Missing model\n");
        return nullptr;
    }
    model->SetVisible(true);
    ZrRefPtr<InterfaceActivatorData> record(new InterfaceActivatorData);
    InterfaceActivatorData& item = *record;
    item.m_kMovie = movie;
    item.m_kWindow = movie->GetWindow();
    item.m_kModel = model;
    item.m_uMesh = ZrLabel8(ACTIVATOR_MESH);
    item.m_uPickGroup = ZrLabel8(model->GetName().CStr());
    item.m_fPausedAlpha = pausedAlpha;
    ZrGuiMovieTarget* target = ZrGui3dInterface::TargetOf(movie);
    target->m_pNode = model->GetSceneGraphRoot();
    target->m_uMesh = item.m_uMesh;
    target->m_uPickGroup = item.m_uPickGroup;
    if (auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(movie)) {
        ZrModel* meshes = ZrRttiKindCast<ZrModel>(model);
        ZrMesh* mesh = meshes ? meshes->GetMeshByName(ZrString8(ACTIVATOR_MESH)) : nullptr;
        if (mesh && texture->GetRenderedTexture())
            if (ZrMaterial* material = mesh->GetMaterial())
                material->SetTexture(ZrMaterial::BASE_MAP, texture->GetRenderedTexture()->GetTexture());
        item.m_kMesh = mesh;
    } else if (auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie)) {
        if (ZrFlashMovie* flash = movie->GetFlashMovie())
            flash->SetViewport(0, 0, m_iWidth, m_iHeight, 0.0f, 0, m_iWidth, m_iHeight, m_fAspect);
        if (ZrFlashMovie3D* flash3D = plane->GetFlashMovie3D())
            flash3D->SetModel(model);
        if (plane->IgnoresDepth())
            SetPointerFiltered(false);
    }
    // The pointer reaches the movie through its model's ray hits.
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->SetHitTester(model, &m_kHitTester);
    m_kItems.push_back(record);
    return movie;
}

void ZrGuiActivatorInterface::RemoveMovie(ZrGuiMovie* movie)
{
    if (!ZrGui3dInterface::TargetOf(movie)) {
        auto plain = std::find_if(m_kPlainMovies.begin(), m_kPlainMovies.end(),
                                  [movie](const ZrRefPtr<ZrGuiMovie>& own) { return own.Get() == movie; });
        if (plain != m_kPlainMovies.end())
            m_kPlainMovies.erase(plain);
        return;
    }
    auto item = std::find_if(m_kItems.begin(), m_kItems.end(),
                             [movie](const ZrRefPtr<InterfaceActivatorData>& own) {
                                 return own->m_kMovie.Get() == movie;
                             });
    if (item == m_kItems.end())
        return;
    ZrRefPtr<ZrGuiMovie> keep(movie);
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->RemoveHitTester((*item)->m_kModel.Get());
    m_kItems.erase(item);
    if (ZrFlashMovie* flash = movie->GetFlashMovie())
        flash->SetInputRouter(nullptr);
    ZrGui3dInterface::TargetOf(movie)->m_pNode = nullptr;
    if (auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie))
        if (ZrFlashMovie3D* flash3D = plane->GetFlashMovie3D())
            flash3D->SetModel(nullptr);
    if (m_uPickedMovie == movie->m_uObjectId)
        m_uPickedMovie = 0;
}

bool ZrGuiActivatorInterface::HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool passThrough)
{
    if (!hits || m_bPaused)
        return false;
    return ZrGui3dInterface::PickItems(x, y, *hits, passThrough, ZrGui3dInterface::ItemList(m_kItems),
                                       m_uPickedMovie);
}

void ZrGuiActivatorInterface::RouteInput(bool active)
{
    ZrGui3dInterface::RouteItems(active, m_uPickedMovie, RELEASE_AT, RELEASE_AT, ZrGui3dInterface::ItemList(m_kItems),
                                 m_spRouterToTexture.Get(), m_spRouter3D.Get());
}

i32 ZrGuiActivatorInterface::SetDepth(i32 depth)
{
    ZrGuiInterface::SetDepth(depth);
    const i32 base = ZrGui3dInterface::GetRenderPriorityBase();
    for (const InterfaceActivatorData& item : ZrGuiRecords(m_kItems))
        if (item.m_kMesh)
            ZrMesh::SetRenderPriority(item.m_kMesh->GetEngineObject(), depth + base);
    if (ZrFlashManager* flash = ZrFlashManager::Get())
        for (const ZrRefPtr<ZrGuiMovie>& movie : m_kPlainMovies)
            if (auto* overlay = ZrRttiKindCast<ZrFlashOverlayMovie>(FlashOf(movie.Get())))
                flash->SetMovieDepth(overlay, depth);
    return depth + 1;
}

ZrGuiMovie* ZrGuiActivatorInterface::GetMovie(ZrLabel8 label) const
{
    for (const InterfaceActivatorData& item : ZrGuiRecords(m_kItems))
        if (item.m_kMovie && item.m_kMovie->GetLabel() == label)
            return item.m_kMovie.Get();
    for (const ZrRefPtr<ZrGuiMovie>& movie : m_kPlainMovies)
        if (movie->GetLabel() == label)
            return movie.Get();
    return nullptr;
}

bool ZrGuiActivatorInterface::SetWindowSize(i32 width, i32 height, f32 aspect)
{
    if (width == m_iWidth && height == m_iHeight && aspect == m_fAspect)
        return false;
    m_iWidth = width;
    m_iHeight = height;
    m_fAspect = aspect;
    for (const InterfaceActivatorData& item : ZrGuiRecords(m_kItems))
        if (ZrFlashMovie* movie = FlashOf(item.m_kMovie.Get()))
            movie->SetViewport(0, 0, width, height, 0.0f, 0, width, height, aspect);
    return true;
}

void ZrGuiActivatorInterface::Update()
{
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    if (!renderer || !renderer->GetStoredHeight())
        return;
    const i32 width = static_cast<i32>(renderer->GetScreenWidth());
    const i32 height = static_cast<i32>(renderer->GetStoredHeight());
    SetWindowSize(width, height, static_cast<f32>(width) / (static_cast<f32>(height) * renderer->GetHorizontalScale()));
}

void ZrGuiActivatorInterface::SetPaused(bool paused)
{
    if (paused == m_bPaused)
        return;
    for (const InterfaceActivatorData& item : ZrGuiRecords(m_kItems)) {
        const f32 alpha = paused ? item.m_fPausedAlpha : 1.0f;
        if (item.m_kMesh) {
            if (ZrMaterial* material = item.m_kMesh->GetMaterial())
                material->SetAlpha(alpha);
        } else if (item.m_kMovie) {
            item.m_kMovie->SetAlpha(alpha);
        }
        if (ZrFlashMovie* movie = FlashOf(item.m_kMovie.Get()))
            movie->SetPaused(paused);
    }
    for (const ZrRefPtr<ZrGuiMovie>& movie : m_kPlainMovies)
        if (ZrFlashMovie* flash = FlashOf(movie.Get()))
            flash->SetPaused(paused);
    m_bPaused = paused;
}

void ZrGuiActivatorInterface::OnClose()
{
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->RemoveHitTesterObject(&m_kHitTester);
    for (const InterfaceActivatorData& item : ZrGuiRecords(m_kItems))
        if (ZrFlashMovie* movie = FlashOf(item.m_kMovie.Get()))
            movie->SetVisible(false);
    for (const ZrRefPtr<ZrGuiMovie>& movie : m_kPlainMovies)
        if (ZrFlashMovie* flash = FlashOf(movie.Get()))
            flash->SetVisible(false);
}

void ZrGuiActivatorInterface::DetachFromScene()
{
    for (InterfaceActivatorData& item : ZrGuiRecords(m_kItems)) {
        if (item.m_kModel)
            item.m_kModel->SetVisible(false);
        if (ZrGuiMovieTarget* target = ZrGui3dInterface::TargetOf(item.m_kMovie.Get()))
            target->m_pNode = nullptr;
        if (auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(item.m_kMovie.Get()))
            if (ZrFlashMovie3D* flash3D = plane->GetFlashMovie3D())
                flash3D->SetModel(nullptr);
        if (ZrFlashMovie* movie = FlashOf(item.m_kMovie.Get()))
            movie->SetInputRouter(nullptr);
    }
    for (const ZrRefPtr<ZrGuiMovie>& movie : m_kPlainMovies)
        if (ZrFlashMovie* flash = FlashOf(movie.Get()))
            flash->SetVisible(false);
    m_uPickedMovie = 0;
    m_uRoutedMovie = 0;
}

void ZrGuiActivatorInterface::SetInputRouters(ZrGuiOverlayInputRouter* toTexture, ZrGuiOverlayInputRouter* router3D)
{
    m_spRouterToTexture = toTexture;
    m_spRouter3D = router3D;
    for (const InterfaceActivatorData& item : ZrGuiRecords(m_kItems))
        ZrGui3dInterface::GiveRouter(item, nullptr);
    m_uRoutedMovie = 0;
}

void ZrGuiActivatorInterface::RefreshCamera(ZrCamera* camera)
{
    m_pActiveCamera = camera;
    if (auto* router = ZrRttiKindCast<ZrFlash3DInputRouter>(m_spRouterToTexture.Get()))
        router->SetCamera(camera);
}
