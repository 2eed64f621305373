// ZrTestCareerClub: a user's club whose players stand in a club level as player entities with their data
// components, registered with the level's game director and phase director, the game-state double installed and an
// events manager running, for the tests of the career's entities and managers.
#pragma once

#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrUserPlayerData.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "match/ZrGameEvents.h"
#include "scene/ZrActivity.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestProviders.h"
#include "tests/ZrTestUserClub.h"

#include <memory>
#include <string>
#include <vector>

class ZrTestCareerClub : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTestUserClub::SetUp();
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        m_pProviders = std::make_unique<ZrTestProviderScope>();
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kActivity.Get()));
        m_kDirector = new ZrGameDirector();
        m_kPhases = new ZrPhaseDirector();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kPhases.Get()));
    }
    void TearDown() override
    {
        for (const ZrRefPtr<ZrPlayerBaseEntity>& entity : m_kEntities)
            m_kActivity->DetachEntity(entity.Get());
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_pProviders.reset();
        m_pEvents.reset();
        m_kEntities.clear();
        // The club's database goes with the test: a later test of the process finds no user's squad of this one.
        ZrTestUserClub::TearDown();
    }

    // A user club of n players whose skills are all base, energy 50 and preferred foot 0; one entity each, unless
    // the entities come later (AddEntity).
    void MakeSquad(u32 n, u8 base = 60, bool entities = true)
    {
        const u32 squad = AddSquad(u"Varnholm");
        for (u32 i = 0; i < n; ++i) {
            const u32 player = AddClubPlayer(squad, 100 + i);
            const ZrPlayerData data(player);
            for (i32 skill = 0; skill < i32(ZrPlayerData::SKILL_COUNT); ++skill)
                data.SetAttribute(skill, f32(base) / 100.0f, true);
            data.GetUserPlayerData();
            data.SetEnergy(50.0f);
            m_kPlayers.push_back(player);
            if (entities)
                AddEntity(player);
        }
        const ZrDbRowRef user = m_pData->GetUserSquadsTable()->CreateRow();
        ZrUserSquadsDataTable::SetSquad(user.m_uRecord, ZrDbRowRef::FromRecord(squad));
        m_uSquad = squad;
    }
    ZrPlayerBaseEntity* AddEntity(u32 player)
    {
        ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
        entity->SetName(ZrString8(("Player" + std::to_string(player)).c_str()));
        EXPECT_TRUE(entity->BuildComponents());
        entity->GetDataComponent()->SetPlayerData(ZrPlayerData(player));
        entity->SetPlayerIcons(new ZrGuiInterfacePlayerIcons());
        EXPECT_TRUE(m_kActivity->AttachEntity(entity.Get()));
        EXPECT_TRUE(m_kDirector->RegisterEntity(entity.Get(), entity->GetGroups()));
        m_kDirector->ActivateEntity(entity.Get(), true);
        m_kEntities.push_back(entity);
        return entity.Get();
    }
    ZrPlayerBaseEntity* Entity(u32 i) const { return m_kEntities[i].Get(); }
    u32 UserPlayer(u32 i) const { return ZrPlayerData(m_kPlayers[i]).GetUserPlayerRecord(); }
    ZrTestGameState* Game() const { return m_pProviders->m_pGame; }
    // Attaches a manager to the level and applies its subscriptions.
    template <class T>
    T* Attach(ZrRefPtr<T>& manager)
    {
        manager = new T();
        EXPECT_TRUE(m_kLevel->AttachComponent(manager.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        return manager.Get();
    }
    // Posts an event and delivers it.
    static void Deliver(ZrEventId* id)
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->ApplyPendingSubscriptions();
        events->PostMessage(ZrEventMessage(id, nullptr));
        events->DispatchQueuedMessages();
    }
    static ZrGuiInterfacePlayerIcons* Icons(const ZrPlayerBaseEntity* entity) { return entity->GetPlayerIcons(); }

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    std::unique_ptr<ZrTestProviderScope> m_pProviders;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    ZrRefPtr<ZrPhaseDirector> m_kPhases;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_kEntities;
    std::vector<u32> m_kPlayers;
    u32 m_uSquad = 0;
};
