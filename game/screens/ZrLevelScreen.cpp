// ZrLevelScreen: the level's life with the screen, the followable entities and the screens' hooks.
#include "game/screens/ZrLevelScreen.h"

#include "core/ZrLogger.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cstring>

ZrEventId g_kEventEngineEntityCannotBeFollowed("ZR_ENGINE_ENTITY_CANNOT_BE_FOLLOWED_EVENT");

ZrLevelScreen::ZrLevelScreen()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Subscribe(&g_kEventEngineEntityCannotBeFollowed, ZrEventDelegate{this, &OnEntityCannotBeFollowed});
}

ZrLevelScreen::~ZrLevelScreen()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Unsubscribe(&g_kEventEngineEntityCannotBeFollowed, ZrEventDelegate{this, &OnEntityCannotBeFollowed});
    ReleaseFollowables();
    m_kLevel = nullptr;
}

bool ZrLevelScreen::Load(ZrTaskContext*)
{
    m_kLevel = new ZrLevel();
    return true;
}

bool ZrLevelScreen::Unload(bool all)
{
    ReleaseFollowables();
    if (m_kLevel) {
        m_kLevel->DetachAllComponents(all);
        m_kLevel->DetachAllActivities();
    }
    m_kLevel = nullptr;
    return ZrScreen::Unload(all);
}

void ZrLevelScreen::Update(ZrUpdateContext& context)
{
    ZrScreen::Update(context);
    if (!m_kLevel)
        return;
    if (m_pkPendingFollowedEntity != m_pkFollowedEntity && m_bFollowing)
        SetFollowedEntity(m_pkPendingFollowedEntity);
    m_kLevel->Update(context);
}

bool ZrLevelScreen::LoadGame(const ZrPath&)
{
    return true;
}

bool ZrLevelScreen::SaveGame(const ZrPath&)
{
    return true;
}

//-----------------------------------------------------------------------------
// Followed entities
//-----------------------------------------------------------------------------

void ZrLevelScreen::ReleaseFollowables()
{
    m_akFollowables.clear();
    m_pkFollowedEntity = nullptr;
    m_pkPendingFollowedEntity = nullptr;
    m_bFollowing = false;
}

bool ZrLevelScreen::IsFollowable(const ZrEntity* entity) const
{
    return std::any_of(m_akFollowables.begin(), m_akFollowables.end(),
                       [entity](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity; });
}

ZrEntity* ZrLevelScreen::GetFollowable(u32 index) const
{
    return index < m_akFollowables.size() ? m_akFollowables[index].Get() : nullptr;
}

void ZrLevelScreen::AddFollowableEntity(ZrEntity* entity, bool sort)
{
    if (entity && !IsFollowable(entity))
        m_akFollowables.emplace_back(entity);
    if (!sort)
        return;
    std::stable_sort(m_akFollowables.begin(), m_akFollowables.end(),
                     [](const ZrRefPtr<ZrEntity>& a, const ZrRefPtr<ZrEntity>& b) {
                         const ZrString8& x = a->GetName();
                         const ZrString8& y = b->GetName();
                         const u32 n = std::min(x.Length(), y.Length());
                         const int order = std::memcmp(x.CStr(), y.CStr(), n);
                         return order < 0 || (order == 0 && x.Length() < y.Length());
                     });
}

bool ZrLevelScreen::RemoveFollowableEntity(ZrEntity* entity)
{
    const auto found = std::find_if(m_akFollowables.begin(), m_akFollowables.end(),
                                    [entity](const ZrRefPtr<ZrEntity>& e) { return e.Get() == entity; });
    if (found == m_akFollowables.end())
        return false;
    const bool followed = entity == m_pkFollowedEntity;
    // The list's reference goes last: the entity may live only through it.
    ZrRefPtr<ZrEntity> kept = *found;
    m_akFollowables.erase(found);
    if (followed) {
        m_pkFollowedEntity = nullptr;
        m_pkPendingFollowedEntity = nullptr;
        SetFollowedEntity(nullptr);
    }
    return true;
}

void ZrLevelScreen::SetFollowedEntity(ZrEntity* entity)
{
    // The level camera's follow controllers are handed the entity once the cameras land.
    if (!entity) {
        m_bFollowing = false;
        return;
    }
    m_pkFollowedEntity = entity;
    m_pkPendingFollowedEntity = entity;
    if (!IsFollowable(entity))
        AddFollowableEntity(entity, false);
    m_bFollowing = true;
}

ZrEntity* ZrLevelScreen::FollowNextEntity(i32 step, const ZrRttiGenericClass* required,
                                          const ZrRttiGenericClass* excluded)
{
    const i32 n = i32(m_akFollowables.size());
    if (n == 0)
        return nullptr;
    i32 i = 0;
    for (i32 k = 0; k < n && m_pkFollowedEntity; ++k) {
        if (m_akFollowables[k].Get() == m_pkFollowedEntity)
            i = k;
    }
    for (i32 tries = 0; tries < n; ++tries) {
        i += step;
        if (i >= n)
            i = 0;
        if (i < 0)
            i = n - 1;
        ZrEntity* candidate = m_akFollowables[i].Get();
        const ZrRttiGenericClass* type = candidate->GetRtti();
        if ((required && type != required) || (excluded && type == excluded))
            continue;
        SetFollowedEntity(candidate);
        return candidate;
    }
    ZR_LOG_WARNING("%s", "Cannot find a followable entity\n");
    return nullptr;
}

void ZrLevelScreen::OnEntityCannotBeFollowed(void* object, const ZrEventMessage& message)
{
    ZrLevelScreen* self = static_cast<ZrLevelScreen*>(object);
    if (self->m_pkFollowedEntity && message.GetData() == static_cast<void*>(self->m_pkFollowedEntity))
        self->SetFollowedEntity(nullptr);
}
