// ZrAnimatedAiPersonFixture: a person entity of the class with an AI component of the class and an activated
// animation component, its controller manager its own, the animations described by the test man's data.
#pragma once

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "tests/ZrPersonAnimationTestData.h"

#include <gtest/gtest.h>

template <class Person, class Ai>
class ZrAnimatedAiPersonFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_pOldQuery = ZrPersonAnimationComponent::GetOwnerQuery();
        ZrPersonAnimationComponent::SetOwnerQuery(&ZrPersonAnimationTestData::DescribeMan);
        m_kPerson = ZrRefPtr<Person>(new Person());
        m_kManager = new ZrEngineControllerManager(m_kPerson.Get(), nullptr, false, 0.0f);
        m_kPerson->SetControllerManager(m_kManager.Get());
        m_kAi = new Ai();
        m_kAnimation = new ZrPersonAnimationComponent();
        ASSERT_TRUE(m_kPerson->AttachComponent(m_kAi.Get()));
        ASSERT_TRUE(m_kPerson->AttachComponent(m_kAnimation.Get()));
        ASSERT_TRUE(m_kAnimation->Activate());
    }
    void TearDown() override
    {
        m_kAnimation->Deactivate();
        m_kPerson->DetachAllComponents(true);
        m_kPerson->SetControllerManager(nullptr);
        m_kManager = ZrRefPtr<ZrEngineControllerManager>();
        ZrPersonAnimationComponent::SetOwnerQuery(m_pOldQuery);
    }

    ZrPersonAnimationTestData m_kData;
    ZrPersonAnimationComponent::OwnerQuery m_pOldQuery = nullptr;
    ZrRefPtr<Person> m_kPerson;
    ZrRefPtr<ZrEngineControllerManager> m_kManager;
    ZrRefPtr<Ai> m_kAi;
    ZrRefPtr<ZrPersonAnimationComponent> m_kAnimation;
};
