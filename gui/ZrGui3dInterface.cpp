// ZrGui3dInterface: loading movies onto models, their joint visibility, pause, depth and window size, the joypad
// navigation of their windows, and picking and routing the pointer to the movie under it.
#include "gui/ZrGui3dInterface.h"

#include "app/ZrCamera.h"
#include "app/ZrGameStream.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "engine/collision/EnBoundingVolume.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "app/ZrRendererManager.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlash3DInputRouter.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashMovie3D.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiPlayerIcon.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMovie3D.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiWindow.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrBaseInterfaceEntity.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGui3dInterface, "ZrGui3dInterface", ZrGuiInterface, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGui3dInterface, 6, nullptr)
// The item records are made by the interface only.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGui3dInterface::Interface3dData, "ZrGui3dInterface::Interface3dData", ZrObject,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGui3dInterface_Interface3dData, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrGui3dInterface::Interface3dData::~Interface3dData() = default;

namespace
{
ZR_SETTING_INT(s_iRenderPriorityBase, "ZR_GUI_RENDER_PRIORITY_BASE", ZrSettings::CATEGORY_TUNABLE, 200);

ZrInputTriggerName s_kMenuUp("MENU_UP");
ZrInputTriggerName s_kMenuDown("MENU_DOWN");
ZrInputTriggerName s_kMenuLeft("MENU_LEFT");
ZrInputTriggerName s_kMenuRight("MENU_RIGHT");
ZrInputTriggerName s_kAxisVertical("AXIS_VERTICAL");
ZrInputTriggerName s_kAxisHorizontal("AXIS_HORIZONTAL");
ZrInputTriggerName s_kSelect("SELECT");
ZrInputTriggerName s_kCancel("CANCEL");
ZrInputTriggerName s_kForceCloseMenu("FORCE_CLOSE_MENU");

constexpr f32 AXIS_THRESHOLD = 0.6f;

ZrFlashMovie* FlashOf(const ZrGui3dInterface::Interface3dData& item)
{
    return item.m_kMovie ? item.m_kMovie->GetFlashMovie() : nullptr;
}

bool IsTextureMovie(const ZrGuiMovie* movie)
{
    return ZrRttiKindCast<ZrGuiMovieToTexture>(const_cast<ZrGuiMovie*>(movie)) != nullptr;
}

// The first model volume of the hit element when it is a box: its half extents.
bool BoxExtents(const ZrCollisionObject::Element* element, f32& ex, f32& ez)
{
    if (!element)
        return false;
    for (const ZrRefPtr<ZrBoundingVolume>& volume : element->m_kModelVolumes) {
        auto* box = ZrRttiKindCast<ZrBoxBoundingVolume>(volume.Get());
        if (box && box->GetBox()) {
            ex = box->GetBox()->m_afExtent[0];
            ez = box->GetBox()->m_afExtent[2];
            return ex > 0.0f && ez > 0.0f;
        }
    }
    return false;
}
} // namespace

ZrGuiMovieTarget* ZrGui3dInterface::TargetOf(ZrGuiMovie* movie)
{
    if (auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(movie))
        return &texture->GetTarget();
    if (auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie))
        return &plane->GetTarget();
    return nullptr;
}

ZrGui3dInterface::ZrGui3dInterface(ZrGui3dInterface* parent) : m_pParent(parent)
{
    if (parent)
        parent->m_pChild = this;
    ReadWindowSize(m_iWidth, m_iHeight, m_fAspect);
}

ZrGui3dInterface::~ZrGui3dInterface()
{
    SetLevel(nullptr);
    UnregisterModels();
    if (m_pParent && m_pParent->m_pChild == this)
        m_pParent->m_pChild = nullptr;
    if (m_pChild && m_pChild->m_pParent == this)
        m_pChild->m_pParent = nullptr;
}

void ZrGui3dInterface::SetLevel(ZrLevel* level)
{
    if (level == m_pLevel)
        return;
    if (m_pLevel)
        m_pLevel->GetDestroyingDelegates().Remove(ZrDelegate(this, &OnLevelDestroying));
    m_pLevel = level;
    if (m_pLevel)
        m_pLevel->GetDestroyingDelegates().Add(ZrDelegate(this, &OnLevelDestroying));
}

void ZrGui3dInterface::OnLevelDestroying(void* self, void* level, void*)
{
    auto* gui = static_cast<ZrGui3dInterface*>(self);
    if (gui->m_pLevel != level)
        return;
    for (const ZrRefPtr<ZrSceneObject>& object : gui->m_kLevelObjects)
        if (gui->m_pLevel->IsAttached(object.Get()))
            gui->m_pLevel->DetachEntity(object.Get());
    // The level's list is mid-call: its removal of this delegate waits for the call's end.
    gui->SetLevel(nullptr);
    // Its objects go with it; a close after the level touches none of them.
    gui->m_pAnchor = nullptr;
    gui->m_pActiveCamera = nullptr;
    gui->m_kCameraController = nullptr;
    gui->OnLevelGone();
}

bool ZrGui3dInterface::ReadWindowSize(i32& width, i32& height, f32& aspect) const
{
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    if (!renderer || !renderer->GetStoredHeight())
        return false;
    width = static_cast<i32>(renderer->GetScreenWidth());
    height = static_cast<i32>(renderer->GetStoredHeight());
    aspect = static_cast<f32>(width) / (static_cast<f32>(height) * renderer->GetHorizontalScale());
    return true;
}

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------

ZrRefPtr<ZrGuiMovie> ZrGui3dInterface::LoadGuiFile(const ZrPath& path)
{
    ZrRefPtr<ZrGuiMovie> movie = ReadGuiFile(path);
    if (!movie)
        return movie;
    movie->OnActionScriptReady(false);
    movie->InitWindow();
    return movie;
}

ZrGuiMovie* ZrGui3dInterface::AddItem(const ZrStringBase8& mesh, ZrGuiMovie* movie, ZrSceneObject* model,
                                      const ZrStringBase8& pickGroup)
{
    ZrRefPtr<ZrSceneObject> keep(model);
    if (!movie) {
        ZR_LOG_ERROR("%s", "Error loading gui file: Invalid top object\n");
        return nullptr;
    }
    if (!model) {
        ZR_LOG_ERROR("%s", "Missing model\n");
        return nullptr;
    }
    ZrGuiMovieTarget* target = TargetOf(movie);
    if (!target) {
        ZR_LOG_ERROR("%s", "Error loading gui file: Invalid top object\n");
        return nullptr;
    }
    ZrRefPtr<Interface3dData> record(new Interface3dData);
    Interface3dData& item = *record;
    item.m_kMovie = movie;
    item.m_kWindow = movie->GetWindow();
    item.m_kModel = model;
    item.m_uMesh = ZrLabel8(ZrString8(mesh).CStr());
    item.m_uPickGroup = pickGroup.Length() ? ZrLabel8(ZrString8(pickGroup).CStr()) : item.m_uMesh;
    target->m_pNode = model->GetSceneGraphRoot();
    target->m_uMesh = item.m_uMesh;
    target->m_uPickGroup = item.m_uPickGroup;
    if (auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(movie)) {
        ZrModel* meshes = ZrRttiKindCast<ZrModel>(model);
        ZrMesh* found = meshes ? meshes->GetMeshByName(ZrString8(mesh)) : nullptr;
        ZrFlashRenderedTexture* rendered = texture->GetRenderedTexture();
        if (found && rendered) {
            if (ZrMaterial* material = found->GetMaterial())
                material->SetTexture(ZrMaterial::BASE_MAP, rendered->GetTexture());
        }
        item.m_kMesh = found;
    } else if (auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie)) {
        if (ZrFlashMovie* flash = movie->GetFlashMovie())
            flash->SetViewport(0, 0, m_iWidth, m_iHeight, 0.0f, 0, m_iWidth, m_iHeight, m_fAspect);
        if (ZrFlashMovie3D* flash3D = plane->GetFlashMovie3D())
            flash3D->SetModel(model);
        // Drawn over the scene without a depth test: the pointer reaches it before the world's ray hits.
        if (plane->IgnoresDepth())
            SetPointerFiltered(false);
    }
    RegisterModel(model);
    m_kItems.push_back(record);
    return movie;
}

void ZrGui3dInterface::RegisterModel(ZrSceneObject* model)
{
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->SetHitTester(model, &m_kHitTester);
}

void ZrGui3dInterface::UnregisterModels()
{
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance())
        input->RemoveHitTesterObject(&m_kHitTester);
}

ZrSceneObject* ZrGui3dInterface::GetLevelObject(u32 index) const
{
    return index < m_kLevelObjects.size() ? m_kLevelObjects[index].Get() : nullptr;
}

ZrGuiMovie* ZrGui3dInterface::LoadOnModelByName(const ZrPath& path, const ZrStringBase8& modelName,
                                                const ZrStringBase8& mesh, const ZrStringBase8& pickGroup)
{
    ZrSceneObject* found = m_pLevel ? m_pLevel->FindEntityByName(ZrString8(modelName)) : nullptr;
    ZrModel* model = ZrRttiKindCast<ZrModel>(found);
    if (!model) {
        ZR_LOG_ERROR("%s", "Missing model\n");
        return nullptr;
    }
    return LoadOnModel(path, model, mesh, pickGroup);
}

ZrGuiMovie* ZrGui3dInterface::LoadLayout(const ZrPath& path, const ZrStringBase8* mesh, i32 alignment)
{
    ZrRefPtr<ZrGuiMovie> movie = LoadGuiFile(path);
    return movie ? AddOnPickModel(movie.Get(), mesh, alignment) : nullptr;
}

ZrGuiMovie* ZrGui3dInterface::AddOnPickModel(ZrGuiMovie* loaded, const ZrStringBase8* mesh, i32 alignment)
{
    ZrRefPtr<ZrGuiMovie> movie(loaded);
    if (!movie)
        return nullptr;
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie.Get());
    if (!plane) {
        ZR_LOG_ERROR("%s", "Creation of models for ZrGuiMovieToTexture is not supported at the moment\n");
        return nullptr;
    }
    ZrRefPtr<ZrSimpleModel> model =
        mesh ? CreatePickModel(*mesh, plane->GetWidth(), plane->GetHeight(), alignment)
             : CreateUnnamedPickModel(plane->GetWidth(), plane->GetHeight(), alignment);
    ZrTagList tags = model->GetTags();
    ZrTagList::Append(tags, ZrConstString8("pickable"));
    model->SetTags(tags);
    m_kLevelObjects.push_back(ZrRefPtr<ZrSceneObject>(model.Get()));
    if (m_pLevel)
        m_pLevel->AttachEntity(model.Get());
    return AddItem(mesh ? *mesh : ZrConstString8(""), movie.Get(), model.Get(), ZrConstString8(""));
}

namespace
{
// The model volume of the scene object's root when it is a box; null otherwise.
const EnBoxBV* RootBox(ZrSceneObject* object)
{
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    EnCollisionData* data = root && root->GetEngineObject() ? EnCollisionData::Of(root->GetEngineObject()) : nullptr;
    const EnBoundingVolume* volume = data ? data->GetModelABV() : nullptr;
    return volume && volume->Type() == EnBoundingVolume::TYPE_BOX ? static_cast<const EnBoxBV*>(volume) : nullptr;
}

ZrVec3 Column(const ZrMat3& r, u32 column)
{
    return ZrVec3(r[column], r[3 + column], r[6 + column]);
}
} // namespace

ZrGuiMovie* ZrGui3dInterface::LoadWithPickBox(const ZrPath& path, ZrSceneObject* owner)
{
    ZrRefPtr<ZrGuiMovie> movie = LoadGuiFile(path);
    if (!movie)
        return nullptr;
    auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(movie.Get());
    const EnBoxBV* ownerBox = RootBox(owner);
    if (!plane || !ownerBox) {
        ZR_LOG_ERROR("%s", "Creation of models different than Movie3D is not supported in this function\n");
        return nullptr;
    }
    const f32 s = ownerBox->m_afExtent[0];
    EnPointer<EnNode> node(new EnNode());
    auto* box = new EnBoxBV();
    box->m_afExtent[0] = s;
    box->m_afExtent[1] = 0.0f;
    box->m_afExtent[2] = plane->GetWidth() > 0.0f ? s * plane->GetHeight() / plane->GetWidth() : 0.0f;
    auto* data = new EnCollisionData(node.Get());
    data->SetCollisionMode(8);
    data->SetModelABV(box);
    ZrRefPtr<ZrSimpleModel> model(new ZrSimpleModel());
    if (ZrSceneGraphNode* root = model->GetSceneGraphRoot())
        if (auto* engineRoot = EnDynamicCast<EnNode>(root->GetEngineObject()))
            engineRoot->AttachChild(node.Get());
    model->Prop_SetTranslation(owner->Prop_GetTranslation());
    model->Prop_SetRotation(owner->Prop_GetRotation());
    model->Prop_SetScale(owner->Prop_GetScale());
    ZrTagList tags = model->GetTags();
    ZrTagList::Append(tags, ZrConstString8("pickable"));
    model->SetTags(tags);
    m_kLevelObjects.push_back(ZrRefPtr<ZrSceneObject>(model.Get()));
    if (m_pLevel)
        m_pLevel->AttachEntity(model.Get());
    return AddItem(ZrConstString8(""), movie.Get(), model.Get(), ZrConstString8(""));
}

bool ZrGui3dInterface::FitToObject(ZrSceneObject* model, const ZrStringBase8& objectName, ZrLabel8 collisionGroup,
                                   ZrVec3& position, ZrVec3& target) const
{
    ZrSceneGraphNode* node = model ? model->GetSceneGraphRoot() : nullptr;
    if (!node)
        return false;
    f32 size = 0.0f;
    if (ZrCollisionObject* collision = model->GetSceneGraph()->GetCollisionObject(false)) {
        for (u32 i = 0; i < collision->GetElementCount(); ++i) {
            const ZrCollisionObject::Element* element = collision->GetElement(i);
            if (!ZrCollisionObject::HasGroup(element, collisionGroup))
                continue;
            const ZrCollisionObject::VolumeList& volumes = ZrCollisionObject::GetVolumes(element, false);
            auto* box = volumes.empty() ? nullptr : ZrRttiKindCast<ZrBoxBoundingVolume>(volumes.front().Get());
            if (box && box->GetBox())
                size = 2.0f * box->GetBox()->m_afExtent[2];
            break;
        }
    }
    const ZrMat3 rotation = node->GetLocalRotation();
    const ZrVec3 across = Column(rotation, 0);
    const ZrVec3 half(across.m_fX * size * 0.5f, across.m_fY * size * 0.5f, across.m_fZ * size * 0.5f);
    const ZrVec3 local = node->GetLocalTranslation();
    const ZrVec3 centre = node->GetWorldBoundingSphere().m_vCenter;
    const ZrVec3 base(local.m_fX + centre.m_fX + half.m_fX, local.m_fY + centre.m_fY + half.m_fY,
                      local.m_fZ + centre.m_fZ + half.m_fZ);
    ZrSceneObject* object = m_pLevel && objectName.Length() ? m_pLevel->FindEntityByName(ZrString8(objectName)) : nullptr;
    ZrSceneGraphNode* objectNode = object ? object->GetSceneGraphRoot() : nullptr;
    if (objectNode) {
        position = objectNode->GetLocalTranslation();
        if (RootBox(object)) {
            const ZrVec3 aim = Column(objectNode->GetLocalRotation(), 0);
            target = ZrVec3(position.m_fX + aim.m_fX, position.m_fY + aim.m_fY, position.m_fZ + aim.m_fZ);
        } else {
            target = base;
        }
        return true;
    }
    const ZrVec3 forward = Column(rotation, 1);
    position = ZrVec3(base.m_fX - 5.0f * forward.m_fX, base.m_fY - 5.0f * forward.m_fY, base.m_fZ - 5.0f * forward.m_fZ);
    target = ZrVec3(base.m_fX - 0.2f * forward.m_fX, base.m_fY - 0.2f * forward.m_fY, base.m_fZ - 0.2f * forward.m_fZ);
    return true;
}

bool ZrGui3dInterface::GetAnchorPoints(const ZrLevel* level, const ZrStringBase8& name, ZrVec3& position,
                                       ZrVec3& target)
{
    const ZrSceneObject* object = level ? level->FindEntityByName(ZrString8(name.CStr())) : nullptr;
    const ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (!root) {
        ZR_LOG(ZrLogger::WARNING, "No anchor object %s in the level\n", name.CStr());
        return false;
    }
    const ZrTransform world = root->GetWorldTransform();
    const ZrMat3& r = world.m_mRotation;
    position = world.m_vTranslation;
    target = ZrVec3(position.m_fX + r[0], position.m_fY + r[3], position.m_fZ + r[6]);
    return true;
}

void ZrGui3dInterface::PlaceAtAnchor(const Interface3dData& item, ZrSceneObject* model,
                                     const ZrGui3dInterface* parent)
{
    if (!item.m_kModel)
        return;
    ZrVec3 translation(0.0f, 0.0f, 0.0f);
    ZrMat3 rotation = ZrMat3::IDENTITY;
    const ZrSceneObject* from =
        parent ? (parent->m_kItems.empty() ? nullptr : parent->m_kItems.front()->m_kModel.Get()) : model;
    if (from) {
        translation = from->Prop_GetTranslation();
        rotation = from->Prop_GetRotation();
    }
    item.m_kModel->Prop_SetTranslation(translation);
    item.m_kModel->Prop_SetRotation(rotation);
}

ZrGuiMovie* ZrGui3dInterface::LoadOnModel(const ZrPath& path, ZrSceneObject* model, const ZrStringBase8& mesh,
                                          const ZrStringBase8& pickGroup)
{
    ZrRefPtr<ZrGuiMovie> movie = LoadGuiFile(path);
    return movie ? AddItem(mesh, movie.Get(), model, pickGroup) : nullptr;
}

bool ZrGui3dInterface::SetCancelDelegate(ZrGuiMovie* movie, CancelFunction function, void* object)
{
    for (Interface3dData& item : ZrGuiRecords(m_kItems)) {
        if (item.m_kMovie.Get() == movie) {
            item.m_pfnCancel = function;
            item.m_pCancelObject = object;
            return true;
        }
    }
    return false;
}

//-----------------------------------------------------------------------------
// Visibility, pause, depth, window size
//-----------------------------------------------------------------------------

void ZrGui3dInterface::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    for (const Interface3dData& item : ZrGuiRecords(m_kItems)) {
        if (ZrFlashMovie* movie = FlashOf(item))
            movie->SetVisible(visible);
        if (item.m_kMesh)
            item.m_kMesh->SetVisibilityBits(0x80, visible);
        else if (item.m_kModel)
            item.m_kModel->SetVisible(visible);
        else if (item.m_kMovie)
            item.m_kMovie->SetAlpha(visible ? 1.0f : 0.0f);
    }
    m_bVisible = visible;
}

void ZrGui3dInterface::SetPaused(bool paused)
{
    if (paused == m_bPaused)
        return;
    if (m_bVisible) {
        const f32 alpha = paused ? 0.25f : 1.0f;
        for (const Interface3dData& item : ZrGuiRecords(m_kItems)) {
            if (item.m_kMesh) {
                if (ZrMaterial* material = item.m_kMesh->GetMaterial())
                    material->SetAlpha(alpha);
            } else if (item.m_kMovie) {
                item.m_kMovie->SetAlpha(alpha);
            }
            if (ZrFlashMovie* movie = FlashOf(item))
                movie->SetPaused(paused);
        }
    }
    m_bPaused = paused;
}

i32 ZrGui3dInterface::GetRenderPriorityBase()
{
    return s_iRenderPriorityBase;
}

i32 ZrGui3dInterface::SetDepth(i32 depth)
{
    ZrGuiInterface::SetDepth(depth);
    for (const Interface3dData& item : ZrGuiRecords(m_kItems))
        if (item.m_kMesh)
            ZrMesh::SetRenderPriority(item.m_kMesh->GetEngineObject(), depth + GetRenderPriorityBase());
    return depth + 1;
}

void ZrGui3dInterface::ApplyWindowSize()
{
    for (const Interface3dData& item : ZrGuiRecords(m_kItems)) {
        ZrFlashMovie* movie = FlashOf(item);
        if (movie && !IsTextureMovie(item.m_kMovie.Get()))
            movie->SetViewport(0, 0, m_iWidth, m_iHeight, 0.0f, 0, m_iWidth, m_iHeight, m_fAspect);
    }
}

ZrGuiMovie* ZrGui3dInterface::GetMovie(ZrLabel8 label) const
{
    for (const Interface3dData& item : ZrGuiRecords(m_kItems))
        if (item.m_kMovie && item.m_kMovie->GetLabel() == label)
            return item.m_kMovie.Get();
    return nullptr;
}

void ZrGui3dInterface::SetMovieVisible(ZrLabel8 label, bool visible)
{
    for (const Interface3dData& item : ZrGuiRecords(m_kItems))
        if (ZrFlashMovie* movie = FlashOf(item); movie && item.m_kMovie->GetLabel() == label)
            movie->SetVisible(visible);
}

ZrGuiMovie* ZrGui3dInterface::FindMovieById(u32 id) const
{
    for (const Interface3dData& item : ZrGuiRecords(m_kItems))
        if (item.m_kMovie && item.m_kMovie->m_uObjectId == id)
            return item.m_kMovie.Get();
    return nullptr;
}

void ZrGui3dInterface::SetMovieVisibleById(u32 id, bool visible)
{
    if (ZrGuiMovie* movie = FindMovieById(id))
        if (ZrFlashMovie* flash = movie->GetFlashMovie())
            flash->SetVisible(visible);
}

void ZrGui3dInterface::OnClose()
{
    for (const Interface3dData& item : ZrGuiRecords(m_kItems))
        if (ZrFlashMovie* movie = FlashOf(item))
            movie->SetVisible(false);
}

void ZrGui3dInterface::DetachFromScene()
{
    UnregisterModels();
    for (const ZrRefPtr<ZrSceneObject>& object : m_kLevelObjects)
        if (m_pLevel && m_pLevel->IsAttached(object.Get()))
            m_pLevel->DetachEntity(object.Get());
    for (Interface3dData& item : ZrGuiRecords(m_kItems)) {
        if (item.m_kModel)
            item.m_kModel->SetVisible(false);
        if (ZrGuiMovieTarget* target = TargetOf(item.m_kMovie.Get()))
            target->m_pNode = nullptr;
        if (auto* plane = ZrRttiKindCast<ZrGuiMovie3D>(item.m_kMovie.Get()))
            if (ZrFlashMovie3D* flash3D = plane->GetFlashMovie3D())
                flash3D->SetModel(nullptr);
        if (ZrFlashMovie* movie = FlashOf(item))
            movie->SetInputRouter(nullptr);
    }
    m_uPickedMovie = 0;
    m_uRoutedMovie = 0;
}

void ZrGui3dInterface::MarkCompleted()
{
    ZrGuiInterface::MarkCompleted();
}

//-----------------------------------------------------------------------------
// Update and navigation
//-----------------------------------------------------------------------------

void ZrGui3dInterface::Update()
{
    i32 width = 0, height = 0;
    f32 aspect = 0.0f;
    if (ReadWindowSize(width, height, aspect))
        SetWindowSize(width, height, aspect);
    if (m_bPaused)
        return;
    NavigationInput input;
    input.m_bUp = s_kMenuUp.GetBoolValue();
    input.m_bDown = s_kMenuDown.GetBoolValue();
    input.m_bLeft = s_kMenuLeft.GetBoolValue();
    input.m_bRight = s_kMenuRight.GetBoolValue();
    input.m_fAxisVertical = s_kAxisVertical.GetValue();
    input.m_fAxisHorizontal = s_kAxisHorizontal.GetValue();
    input.m_bSelect = s_kSelect.GetBoolValue();
    input.m_bCancel = s_kCancel.GetBoolValue();
    input.m_bForceClose = s_kForceCloseMenu.GetBoolValue();
    Navigate(input);
}

bool ZrGui3dInterface::SetWindowSize(i32 width, i32 height, f32 aspect)
{
    if (width == m_iWidth && height == m_iHeight && aspect == m_fAspect)
        return false;
    m_iWidth = width;
    m_iHeight = height;
    m_fAspect = aspect;
    ApplyWindowSize();
    return true;
}

i32 ZrGui3dInterface::Direction(const NavigationInput& input)
{
    if (input.m_bUp || input.m_fAxisVertical < -AXIS_THRESHOLD)
        return ZrGuiWindow::DIRECTION_UP;
    if (input.m_bDown || input.m_fAxisVertical > AXIS_THRESHOLD)
        return ZrGuiWindow::DIRECTION_DOWN;
    if (input.m_bLeft || input.m_fAxisHorizontal < -AXIS_THRESHOLD)
        return ZrGuiWindow::DIRECTION_LEFT;
    if (input.m_bRight || input.m_fAxisHorizontal > AXIS_THRESHOLD)
        return ZrGuiWindow::DIRECTION_RIGHT;
    return 0;
}

void ZrGui3dInterface::Navigate(const NavigationInput& input)
{
    // The keys move the focus and press in both input modes, not only the pad's: a person without a mouse has no
    // other way through a screen.
    // A handler may close the interface: the items are walked on a copy.
    // Only the movies shown when the keys were read take them: a press that shows another movie (a confirmation box
    // in a panel's place) must not press that one too.
    std::vector<ZrRefPtr<Interface3dData>> shown;
    for (const ZrRefPtr<Interface3dData>& item : m_kItems) {
        ZrFlashMovie* movie = item ? FlashOf(*item) : nullptr;
        if (movie && movie->IsVisible())
            shown.push_back(item);
    }
    for (const Interface3dData& item : ZrGuiRecords(shown))
        NavigateItem(item, input);
}

void ZrGui3dInterface::NavigateItem(const Interface3dData& item, const NavigationInput& input)
{
    ZrGuiWindow* window = item.m_kWindow.Get();
    if (!window || window->ReadDisabled())
        return;
    if (const i32 direction = Direction(input)) {
        window->MoveFocus(direction);
        return;
    }
    ZrGuiObject* focused = window->GetFocusedChild();
    if (input.m_bSelect) {
        // A drop-down, or the inner drop-down of a player icon, takes the choice of its open list.
        ZrGuiDropdownMenu* dropdown = ZrRttiKindCast<ZrGuiDropdownMenu>(focused);
        if (!dropdown)
            if (auto* icon = ZrRttiKindCast<ZrGuiPlayerIcon>(focused))
                dropdown = icon->GetDropdown();
        if (dropdown) {
            bool open = false;
            dropdown->GetFlashPropertyBool(open, ZrGuiDropdownMenu::PROPERTY_OPEN);
            if (open) {
                ZrFlashValue index;
                index.SetNumber(static_cast<f32>(dropdown->GetSelectedIndex()));
                dropdown->CallFlashMethod(ZrGuiDropdownMenu::METHOD_SHOW_ENTRY, &index, 1);
                ZrFlashValue closed;
                closed.SetBool(false);
                dropdown->CallFlashMethod(ZrGuiDropdownMenu::METHOD_OPEN, &closed, 1);
                return;
            }
        }
        window->Select();
        return;
    }
    if (!input.m_bCancel && !input.m_bForceClose)
        return;
    if (auto* list = ZrRttiKindCast<ZrGuiListContainer>(focused)) {
        bool always = false;
        list->GetFlashPropertyBool(always, ZrGuiListContainer::PROPERTY_ALWAYS_SELECTED);
        if (always) {
            if (item.m_pfnCancel)
                item.m_pfnCancel(item.m_pCancelObject, item.m_kMovie.Get());
            return;
        }
    }
    bool cancels = false;
    if (focused)
        window->GetFlashPropertyBool(cancels, ZrGuiWindow::PROPERTY_CHILD_CANCELS);
    if (focused && cancels)
        window->Cancel();
    else if (item.m_pfnCancel)
        item.m_pfnCancel(item.m_pCancelObject, item.m_kMovie.Get());
}

//-----------------------------------------------------------------------------
// Picking and routing
//-----------------------------------------------------------------------------

void ZrGui3dInterface::LocalToMovie(const ZrVec3& local, f32 ex, f32 ez, f32 width, f32 height, f32 scale, f32& x,
                                    f32& y)
{
    x = local.m_fX / (2.0f * ex) * width * scale;
    y = -local.m_fZ / (2.0f * ez) * height * scale;
}

bool ZrGui3dInterface::HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool passThrough)
{
    if (!hits || m_bPaused || !IsVisible())
        return false;
    return PickItems(x, y, *hits, passThrough, ItemList(m_kItems), m_uPickedMovie);
}

bool ZrGui3dInterface::PickItems(f32 x, f32 y, const std::vector<ZrPickHit>& hits, bool passThrough,
                                 const ItemList& items, u32& picked)
{
    for (const ZrPickHit& hit : hits) {
        ZrSceneObject* object = hit.m_pSceneObject;
        const ZrCollisionObject::Element* element = hit.m_pElement;
        if (!object || !element || !element->m_pNode)
            continue;
        if (ZrEntity* entity = object->GetEntity(); entity && !ZrRttiKindCast<ZrBaseInterfaceEntity>(entity)) {
            if (passThrough)
                continue;
            picked = 0;
            return false;
        }
        const ZrTransform world = ZrTransform::FromEngine(element->m_pNode->GetWorldTransform());
        const ZrVec3 local = world.Inverse().TransformPoint(hit.m_kPoint);
        for (u32 i = 0; i < items.m_uCount; ++i) {
            const Interface3dData& item = items.At(i);
            ZrFlashMovie* movie = FlashOf(item);
            if (item.m_kModel.Get() != object || !movie || !movie->IsVisible() || movie->IsSuppressed())
                continue;
            if (IsTextureMovie(item.m_kMovie.Get())) {
                f32 ex = 0.0f, ez = 0.0f;
                if (!BoxExtents(element, ex, ez))
                    continue;
                i32 left, top, width, height, bufferWidth, bufferHeight;
                f32 alpha;
                u32 flags;
                movie->GetViewport(left, top, width, height, alpha, flags, bufferWidth, bufferHeight);
                ZrSceneGraphNode* node = object->GetSceneGraphRoot();
                const f32 scale = node ? node->GetLocalScale() : 1.0f;
                f32 mx = 0.0f, my = 0.0f;
                LocalToMovie(local, ex, ez, static_cast<f32>(width), static_cast<f32>(height), scale, mx, my);
                if (movie->HitTest(mx, my)) {
                    picked = item.m_kMovie->m_uObjectId;
                    return true;
                }
            } else {
                picked = item.m_kMovie->m_uObjectId;
                if (movie->HitTest(x, y))
                    return true;
            }
        }
    }
    picked = 0;
    return false;
}

void ZrGui3dInterface::RouteItems(bool active, u32 picked, f32 releaseX, f32 releaseY, const ItemList& items,
                                  ZrGuiOverlayInputRouter* toTexture, ZrGuiOverlayInputRouter* router3D)
{
    for (u32 i = 0; i < items.m_uCount; ++i) {
        const Interface3dData& item = items.At(i);
        if (!item.m_kMovie)
            continue;
        if (active && item.m_kMovie->m_uObjectId == picked) {
            GiveRouter(item, IsTextureMovie(item.m_kMovie.Get()) ? toTexture : router3D);
            continue;
        }
        ReleasePointer(item.m_kMovie.Get(), releaseX, releaseY);
        GiveRouter(item, nullptr);
    }
}

void ZrGui3dInterface::GiveRouter(const Interface3dData& item, ZrGuiOverlayInputRouter* router)
{
    ZrFlashMovie* movie = FlashOf(item);
    if (!movie)
        return;
    if (!router) {
        movie->SetInputRouter(nullptr);
        return;
    }
    EnGFxInputHandler* adapter = ZrFlash3DInputRouter::CreateAdapter(router, movie);
    movie->SetInputRouter(adapter);
}

void ZrGui3dInterface::ReleasePointer(ZrGuiMovie* movie, f32 x, f32 y)
{
    ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    EnGFxMovie* bridge = flash ? flash->GetBridgeMovie() : nullptr;
    if (!bridge || !bridge->m_pkView)
        return;
    bridge->Lock();
    for (u32 button = 0; button < 9; ++button) {
        ZrFxEvent up;
        up.m_uType = ZrFxEvent::MOUSE_UP;
        up.m_uButton = button;
        up.m_fX = std::isnan(x) ? bridge->m_fMouseX : x;
        up.m_fY = std::isnan(y) ? bridge->m_fMouseY : y;
        bridge->m_pkView->HandleEvent(up);
    }
    ZrFxEvent away;
    away.m_uType = ZrFxEvent::MOUSE_MOVE;
    away.m_fX = -100.0f;
    away.m_fY = -100.0f;
    bridge->m_pkView->HandleEvent(away);
    bridge->Unlock();
}

void ZrGui3dInterface::RouteInput(bool active)
{
    RouteItems(active, m_uPickedMovie, NAN, NAN, ItemList(m_kItems), m_spRouterToTexture.Get(), m_spRouter3D.Get());
}

void ZrGui3dInterface::SetInputRouters(ZrGuiOverlayInputRouter* toTexture, ZrGuiOverlayInputRouter* router3D)
{
    m_spRouterToTexture = toTexture;
    m_spRouter3D = router3D;
    for (const Interface3dData& item : ZrGuiRecords(m_kItems))
        GiveRouter(item, nullptr);
    m_uRoutedMovie = 0;
}

void ZrGui3dInterface::RefreshCamera(ZrCamera* camera)
{
    m_pActiveCamera = camera;
    if (auto* router = ZrRttiKindCast<ZrFlash3DInputRouter>(m_spRouterToTexture.Get()))
        router->SetCamera(camera);
}
