// ZrTestExerciseLocation: a training exercise's location for the mini-games' tests: a root entity in the training
// activity with named child objects at their positions (and "name=value" tags), held by an exercise of a type and
// level whose component is attached to the activity last, so that it finds its objects at attach. Players are
// footballers with bodies standing in the activity.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <gtest/gtest.h>

#include <vector>

// The exercise C whose coach is a footballer with a body in its activity (the game's come from description files).
template <class C>
class ZrTestWithCoach : public C
{
public:
    bool CreateCoach(const ZrPath&, const ZrVec3& position, u32, ZrLabel8) override
    {
        ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(this->GetOwner()));
        ZrRefPtr<ZrPlayerEntity> coach(new ZrPlayerEntity());
        if (!activity || !coach->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()) || !coach->PostCreate() ||
            !activity->AttachEntity(coach.Get()))
            return false;
        coach->SetTranslation(position);
        this->HoldCoach(coach.Get());
        this->PlaceInExercise(coach.Get());
        return true;
    }
};

class ZrTestExerciseLocation
{
public:
    explicit ZrTestExerciseLocation(ZrTrainingActivity* activity) : m_pActivity(activity)
    {
        m_kRoot = new ZrEntity();
        m_kRoot->SetName(ZrString8("TestLocation"));
        EXPECT_TRUE(m_kRoot->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(m_pActivity->AttachEntity(m_kRoot.Get()));
    }
    ~ZrTestExerciseLocation()
    {
        if (m_kComponent && m_kComponent->GetOwner())
            m_pActivity->DetachComponent(m_kComponent.Get());
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kPlayers)
            m_pActivity->DetachEntity(player.Get());
        if (m_kComponent && m_kComponent->GetCoach())
            m_pActivity->DetachEntity(m_kComponent->GetCoach());
        for (ZrRefPtr<ZrEntity>& child : m_kChildren)
            m_pActivity->DetachEntity(child.Get());
        m_pActivity->DetachEntity(m_kRoot.Get());
    }

    // A child object of the root at the position facing +x, with the tags ("a=b;c=d") when given.
    ZrEntity* Add(const char* name, const ZrVec3& at, const char16_t* tags = nullptr)
    {
        ZrRefPtr<ZrEntity> child(new ZrEntity());
        child->SetName(ZrString8(name));
        EXPECT_TRUE(child->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(m_pActivity->AttachEntity(child.Get()));
        EXPECT_TRUE(m_kRoot->AttachEntity(child.Get()));
        child->SetTranslation(at);
        if (tags) {
            ZrTagList list;
            ZrTagList::Parse(list, ZrString16(tags));
            child->SetTags(list);
        }
        m_kChildren.push_back(child);
        return child.Get();
    }
    // The exercise of the type and level holds the component, which is then attached (and finds its objects).
    bool Attach(ZrTrainingExerciseComponent* component, u32 type, u32 level)
    {
        m_kComponent = component;
        component->SetExerciseType(type);
        component->SetExerciseLevel(level);
        m_kExercise = new ZrTrainingExercise(nullptr, type, 1, level, m_kRoot.Get(), component);
        component->SetTrainingExercise(m_kExercise.Get());
        return m_pActivity->AttachComponent(component);
    }
    // A footballer with a body in the activity, at the position.
    ZrPlayerEntity* Player(const ZrVec3& at = ZrVec3(0.0f, 0.0f, 0.0f))
    {
        m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* player = m_kPlayers.back().Get();
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(m_pActivity->AttachEntity(player));
        player->SetTranslation(at);
        return player;
    }

    ZrTrainingActivity* m_pActivity;
    ZrRefPtr<ZrEntity> m_kRoot;
    std::vector<ZrRefPtr<ZrEntity>> m_kChildren;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    ZrRefPtr<ZrTrainingExerciseComponent> m_kComponent;
    ZrRefPtr<ZrTrainingExercise> m_kExercise;
};
