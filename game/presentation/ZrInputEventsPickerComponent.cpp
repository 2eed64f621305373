// ZrInputEventsPickerComponent: the pickable objects kept from the level's notifications, the frame's cursor ray,
// its hit lists and ground point, and the area selection's volume.
#include "game/presentation/ZrInputEventsPickerComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputScript.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
ZR_SETTING_ASCII(s_kPickableObjectsTag, "ZR_STR8_PICKABLE_OBJECTS_TAG", ZrSettings::CATEGORY_TUNABLE, "pickable");
ZR_SETTING_FLOAT(s_fSkyDistance, "ZR_FLOAT_CURSOR_POINTING_INTO_SKY_POSITION_DISTANCE_FROM_CAMERA",
                 ZrSettings::CATEGORY_TUNABLE, 300.0f);
ZR_SETTING_FLOAT(s_fSelectionDeadZone, "ZR_FLOAT_SELECTION_AREA_DEAD_ZONE_SQR_DISTANCE", ZrSettings::CATEGORY_TUNABLE,
                 5.0f);
ZR_SETTING_FLOAT(s_fSelectionNormMin, "ZR_FLOAT_SELECTION_AREA_DEAD_ZONE_SQR_NORM_MIN", ZrSettings::CATEGORY_TUNABLE,
                 0.0001f);

constexpr f32 EPSILON = 1.1920929e-7f;

ZrVec3 PickAdd(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}

ZrVec3 PickScale(const ZrVec3& a, f32 s)
{
    return ZrVec3(a.m_fX * s, a.m_fY * s, a.m_fZ * s);
}

// The attached pickers in attach order: the last one's level answers a script's places first.
std::vector<ZrInputEventsPickerComponent*> s_aPlacePickers;

bool NameMatches(const ZrString8& name, const std::string& pattern)
{
    const char* text = name.CStr();
    if (!pattern.empty() && pattern.back() == '*')
        return std::strncmp(text, pattern.data(), pattern.size() - 1) == 0;
    return pattern == text;
}

ZrVec3 PickCross(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInputEventsPickerComponent, "ZrInputEventsPickerComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrInputEventsPickerComponent, 6, nullptr)

//-----------------------------------------------------------------------------
// The entity picker
//-----------------------------------------------------------------------------

bool ZrInputEventsPickerComponent::EntityPicker::CanPick(const ZrEntity* entity) const
{
    return entity && entity->GetActivity();
}

bool ZrInputEventsPickerComponent::EntityPicker::BuildSelectionVolume(ZrCamera* camera, const ZrVec3& start,
                                                                      const ZrVec3& current)
{
    ++m_uVolumeBuilds;
    f32 x[2], y[2];
    camera->WorldPointToScreenPoint(start, x[0], y[0], 1e-5f);
    camera->WorldPointToScreenPoint(current, x[1], y[1], 1e-5f);
    y[0] = 1.0f - y[0];
    y[1] = 1.0f - y[1];
    const f32 left = std::min(x[0], x[1]), right = std::max(x[0], x[1]);
    const f32 top = std::min(y[0], y[1]), bottom = std::max(y[0], y[1]);
    const ZrVec3 eye = camera->GetTranslation();
    // The corners clockwise as seen through the camera: each side's normal then faces into the volume.
    const f32 corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    ZrVec3 rays[4];
    for (u32 i = 0; i < 4; ++i) {
        ZrVec3 origin;
        camera->WindowPointToRay(corners[i][0], corners[i][1], origin, rays[i]);
        rays[i].Unitize();
    }
    for (u32 i = 0; i < 4; ++i) {
        const ZrVec3 normal = PickCross(rays[(i + 1) % 4], rays[i]);
        if (normal.SquaredLength() < s_fSelectionNormMin)
            return false;
        m_akHalfSpaces[i].m_vNormal = normal;
        m_akHalfSpaces[i].m_fDistance = normal.Dot(eye);
    }
    return true;
}

void ZrInputEventsPickerComponent::EntityPicker::SelectArea(const ZrVec3& current, ZrCamera* camera,
                                                            const ZrVec3& start)
{
    ClearAreaSelection();
    const f32 area = std::fabs((start.m_fX - current.m_fX) * (start.m_fY - current.m_fY));
    if (area <= s_fSelectionDeadZone || !camera || !BuildSelectionVolume(camera, start, current))
        return;
    for (ZrEntity* entity : GetEntities()) {
        ZrSceneObject* object = entity->GetSceneObject();
        if (!object || !object->GetSceneGraph() || !CanSelect(entity))
            continue;
        // The entity's place stands for its bounding volumes until collision volumes are read.
        const ZrVec3 position = entity->GetTranslation();
        bool inside = true;
        for (const HalfSpace& side : m_akHalfSpaces)
            inside = inside && side.m_vNormal.Dot(position) - side.m_fDistance >= 0.0f;
        if (inside)
            m_aAreaSelection.emplace_back(entity);
    }
}

//-----------------------------------------------------------------------------
// The component
//-----------------------------------------------------------------------------

ZrInputEventsPickerComponent::ZrInputEventsPickerComponent()
{
    SetName(ZrString8("InputEventsPickerComponent"));
}

ZrInputEventsPickerComponent::~ZrInputEventsPickerComponent()
{
    // A picker that goes without its detach leaves no place finder behind.
    s_aPlacePickers.erase(std::remove(s_aPlacePickers.begin(), s_aPlacePickers.end(), this), s_aPlacePickers.end());
    if (s_aPlacePickers.empty() && ZrInputScriptPlayer::s_pFindPlace == &FindPlacePoint)
        ZrInputScriptPlayer::s_pFindPlace = nullptr;
}

bool ZrInputEventsPickerComponent::OnTargetAttach()
{
    m_pLevel = GetLevel();
    if (m_pLevel) {
        s_aPlacePickers.push_back(this);
        ZrInputScriptPlayer::s_pFindPlace = &FindPlacePoint;
        m_kEntityPicker.Subscribe(m_pLevel);
        m_pLevel->GetObjectAttachedDelegates().Add(ZrDelegate(this, &OnObjectAttached));
        m_pLevel->GetObjectDetachedDelegates().Add(ZrDelegate(this, &OnObjectDetached));
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrInputEventsPickerComponent::OnTargetDetach(bool bulk)
{
    m_kEntityPicker.Unsubscribe();
    if (ZrInputEventsManager* events = ZrInputEventsManager::Instance())
        events->ClearPickingState();
    if (m_pLevel) {
        s_aPlacePickers.erase(std::remove(s_aPlacePickers.begin(), s_aPlacePickers.end(), this),
                              s_aPlacePickers.end());
        if (s_aPlacePickers.empty())
            ZrInputScriptPlayer::s_pFindPlace = nullptr;
        m_pLevel->GetObjectAttachedDelegates().Remove(ZrDelegate(this, &OnObjectAttached));
        m_pLevel->GetObjectDetachedDelegates().Remove(ZrDelegate(this, &OnObjectDetached));
    }
    m_pLevel = nullptr;
    m_aPickableObjects.clear();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

std::vector<ZrEntity*> ZrInputEventsPickerComponent::FindPlaceEntities(const ZrLevel* level, const std::string& place)
{
    std::vector<ZrEntity*> found;
    if (!level || place.empty())
        return found;
    const size_t slash = place.find('/');
    const std::string first = place.substr(0, slash);
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i) {
        ZrEntity* entity = level->GetSceneObject(i)->GetEntity();
        if (!entity || !NameMatches(entity->GetName(), first) ||
            std::find(found.begin(), found.end(), entity) != found.end())
            continue;
        if (slash == std::string::npos) {
            found.push_back(entity);
            continue;
        }
        const std::string child = place.substr(slash + 1);
        for (u32 k = 0; k < entity->GetAttachmentCount(); ++k) {
            ZrEntity* held = entity->GetAttachment(k)->GetChild();
            if (entity->GetAttachment(k)->GetParent() == entity && held && NameMatches(held->GetName(), child) &&
                std::find(found.begin(), found.end(), held) == found.end())
                found.push_back(held);
        }
    }
    return found;
}

bool ZrInputEventsPickerComponent::FindPlaceInLevel(const ZrLevel* level, const std::string& place, const f32 point[3],
                                                    i32 width, i32 height, f32* x, f32* y)
{
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!camera || width <= 0 || height <= 0)
        return false;
    const ZrVec3 offset(point[0], point[1], point[2]);
    std::vector<ZrVec3> places;
    if (place.empty())
        places.push_back(offset);
    // A hidden entity (a player inside a building) shows nowhere.
    for (const ZrEntity* entity : FindPlaceEntities(level, place))
        if (entity->IsVisible())
            places.push_back(PickAdd(entity->GetTranslation(), offset));
    // The first that the camera sees: of a squad named by a pattern, one standing in the view.
    for (const ZrVec3& world : places) {
        f32 u = 0.0f, v = 0.0f;
        if (!camera->WorldPointToWindowPoint(world, u, v))
            continue;
        // The cursor is read back over the mouse axes' span, twice the half window.
        *x = u * static_cast<f32>((width >> 1) * 2);
        *y = v * static_cast<f32>((height >> 1) * 2);
        return true;
    }
    return false;
}

bool ZrInputEventsPickerComponent::FindPlacePoint(const std::string& place, const f32 point[3], f32* x, f32* y)
{
    const ZrInputManager* input = ZrInputManager::Instance();
    if (!input)
        return false;
    for (auto picker = s_aPlacePickers.rbegin(); picker != s_aPlacePickers.rend(); ++picker)
        if (FindPlaceInLevel((*picker)->m_pLevel, place, point, input->GetWindowWidth(), input->GetWindowHeight(), x,
                             y))
            return true;
    return false;
}

bool ZrInputEventsPickerComponent::IsPickable(const ZrSceneObject* object)
{
    return ZrTagList::ContainsName(object->GetTags(), s_kPickableObjectsTag);
}

void ZrInputEventsPickerComponent::OnObjectAttached(void* self, void* object, void*)
{
    auto* scene = static_cast<ZrSceneObject*>(object);
    if (IsPickable(scene))
        static_cast<ZrInputEventsPickerComponent*>(self)->m_aPickableObjects.push_back(scene);
}

void ZrInputEventsPickerComponent::OnObjectDetached(void* self, void* object, void*)
{
    auto* picker = static_cast<ZrInputEventsPickerComponent*>(self);
    auto* scene = static_cast<ZrSceneObject*>(object);
    if (!IsPickable(scene))
        return;
    auto& list = picker->m_aPickableObjects;
    const auto found = std::find(list.begin(), list.end(), scene);
    if (found != list.end())
        list.erase(found);
    // No hit may outlive its object, not even until the next frame.
    if (ZrInputEventsManager* events = ZrInputEventsManager::Instance()) {
        for (std::vector<ZrPickHit>* hits : {&events->GetRayHits(), &events->GetEntityRayHits()})
            hits->erase(std::remove_if(hits->begin(), hits->end(),
                                       [scene](const ZrPickHit& hit) { return hit.m_pSceneObject == scene; }),
                        hits->end());
    }
}

void ZrInputEventsPickerComponent::SetCursorOverride(f32 x, f32 y)
{
    m_bCursorOverride = true;
    m_fCursorX = x;
    m_fCursorY = y;
}

bool ZrInputEventsPickerComponent::GetCursor(f32& x, f32& y) const
{
    x = m_fCursorX;
    y = m_fCursorY;
    if (m_bCursorOverride)
        return true;
    ZrInputManager* input = ZrInputManager::Instance();
    return input && input->GetScreenSpaceCursorPos(&x, &y);
}

void ZrInputEventsPickerComponent::PickObjects(ZrCamera* camera, const ZrVec3& origin, const ZrVec3& direction,
                                               ZrPickResults& results)
{
    for (ZrSceneObject* object : m_aPickableObjects) {
        if (camera && object == camera->GetSceneObject())
            continue;
        if (!object->Prop_GetVisible())
            continue;
        ZrEntity* entity = object->GetEntity();
        if (entity && !m_kEntityPicker.CanPick(entity))
            continue;
        object->Pick(origin, direction, results);
    }
}

void ZrInputEventsPickerComponent::WriteHits(const ZrPickResults& results)
{
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    if (!events)
        return;
    std::vector<ZrPickHit>& hits = events->GetRayHits();
    std::vector<ZrPickHit>& entityHits = events->GetEntityRayHits();
    hits.clear();
    entityHits.clear();
    ZrInputEventsManager::EntitySet under;
    for (u32 i = 0; i < results.GetCount(); ++i) {
        const ZrPickHit& hit = results.GetHit(i);
        ZrEntity* entity = hit.m_pSceneObject ? hit.m_pSceneObject->GetEntity() : nullptr;
        if (!entity) {
            hits.push_back(hit);
            continue;
        }
        if (m_kEntityPicker.CanSelect(entity))
            hits.push_back(hit);
        entityHits.push_back(hit);
        if (std::none_of(under.begin(), under.end(), [entity](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity; }))
            under.emplace_back(entity);
    }
    events->SetHoveredSet(under);
}

bool ZrInputEventsPickerComponent::GetGroundPoint(const ZrVec3& origin, const ZrVec3& direction, f32 sky, ZrVec3& out)
{
    const f32 g = direction.m_fZ;
    if (g > -EPSILON && g < EPSILON)
        return false;
    f32 t = -origin.m_fZ / g;
    if (t < 0.0f)
        t = sky;
    out = PickAdd(origin, PickScale(direction, t));
    return true;
}

void ZrInputEventsPickerComponent::UpdateGround(ZrCamera* camera, const ZrVec3& origin, const ZrVec3& direction)
{
    ZrInputEventsManager* events = ZrInputEventsManager::Instance();
    ZrVec3 point;
    if (!events || !GetGroundPoint(origin, direction, s_fSkyDistance, point))
        return;
    const bool changed = !point.IsEqual(events->GetCursorPoint());
    if (changed)
        events->SetCursorPoint(point);
    events->SetCursorPointChanged(changed);
    if (!events->IsDragging()) {
        m_kEntityPicker.ClearAreaSelection();
    } else if (camera) {
        const ZrVec3 start = events->GetDragStartPoint();
        const ZrVec3 view = camera->GetWorldDirection();
        const f32 d = view.Dot(PickAdd(camera->GetTranslation(), PickScale(view, camera->GetNear())));
        // A corner behind the near plane would turn the volume inside out: the selection stays as it was.
        if (view.Dot(start) - d >= 0.0f && view.Dot(point) - d >= 0.0f)
            m_kEntityPicker.SelectArea(point, camera, start);
    }
    events->SetDragOverSet(m_kEntityPicker.GetAreaSelection());
}

void ZrInputEventsPickerComponent::Update(ZrUpdateContext& context)
{
    ZrCamera* camera = context.GetCamera();
    if (!camera)
        return;
    f32 x = 0.5f, y = 0.5f;
    GetCursor(x, y);
    ZrVec3 origin, direction;
    camera->WindowPointToRay(x, y, origin, direction);
    const f32 f = camera->GetWorldDirection().Dot(direction);
    if (f > -EPSILON && f < EPSILON)
        ZR_LOG_WARNING("%s", "ZrInputEventsPickerComponent::Update - the cursor ray cast direction is perpendicular to "
                             "the camera forward direction\n");
    else
        origin = PickAdd(origin, PickScale(direction, camera->GetNear() / f));
    ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
    // Nobody points without a display (until a script does): nothing lies under a pointer that is not there.
    ZrInputManager* input = ZrInputManager::Instance();
    if (m_bCursorOverride || !input || input->HasPointer())
        PickObjects(camera, origin, direction, results);
    WriteHits(results);
    UpdateGround(camera, origin, direction);
}
