// ZrComponentsTarget tests: the attach and detach protocol with its messages, passes that change the collection,
// lookups, label events, detaching all, and levels with their components.
#include "app/ZrComponentsTarget.h"

#include "app/ZrLevel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Records every hook it receives into one shared journal; a step may run an action from inside Update.
class ZrTestComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext&) override
    {
        s_strJournal += "U" + Name();
        if (m_kOnUpdate)
            m_kOnUpdate();
    }
    void PreUpdate(ZrUpdateContext&) override { s_strJournal += "P" + Name(); }
    bool OnTargetAttach() override
    {
        s_strJournal += "A" + Name();
        return m_bAttachAnswer;
    }
    bool OnTargetDetach(bool bulk) override
    {
        s_strJournal += (bulk ? "B" : "D") + Name();
        return m_bDetachAnswer;
    }
    bool ReceiveLabelEvent(const ZrLabelEvent& event) override
    {
        s_strJournal += "L" + Name();
        m_kLastEvent = event.m_kLabel;
        return false;
    }

    std::string Name() const { return GetName().CStr(); }

    bool m_bAttachAnswer = true;
    bool m_bDetachAnswer = true;
    std::function<void()> m_kOnUpdate;
    ZrLabel8 m_kLastEvent;
    static inline std::string s_strJournal;
};

class ZrTestDerivedComponent : public ZrTestComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrTestLevelComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestComponent, "ZrTestComponent", ZrEntityComponent, RTTI_MODULE_GAME, 0x0F00, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestDerivedComponent, "ZrTestDerivedComponent", ZrTestComponent, RTTI_MODULE_GAME, 0x0F01,
                             6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestLevelComponent, "ZrTestLevelComponent", ZrLevelComponent, RTTI_MODULE_GAME, 0x0F02, 6,
                             nullptr)

namespace
{
class ZrComponentsTargetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTestComponent::s_strJournal.clear();
        m_kTarget = new ZrComponentsTarget();
        m_kTarget->SetName(ZrString8("T"));
        m_kOther = new ZrComponentsTarget();
        m_kOther->SetName(ZrString8("O"));
    }

    template <class C = ZrTestComponent>
    ZrRefPtr<C> Make(const char* name)
    {
        ZrRefPtr<C> component(new C());
        component->SetName(ZrString8(name));
        return component;
    }

    std::string Pass()
    {
        ZrTestComponent::s_strJournal.clear();
        m_kTarget->UpdateComponents(m_kContext);
        return ZrTestComponent::s_strJournal;
    }

    static std::string Debug(const ZrObject* object) { return object->GetDebugName().CStr(); }
    static u32 Mark() { return ZrLogger::GetSequence(ZrLogger::s_pSingleton); }

    ZrRefPtr<ZrComponentsTarget> m_kTarget;
    ZrRefPtr<ZrComponentsTarget> m_kOther;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(ZrComponentsTargetTest, AttachingTwiceIsSkipped)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ASSERT_TRUE(m_kTarget->AttachComponent(a.Get(), 0));
    EXPECT_EQ(a->GetOwner(), m_kTarget.Get());
    u32 mark = Mark();
    EXPECT_TRUE(m_kTarget->AttachComponent(a.Get(), 4));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, Debug(a.Get()) + " is already attached to " +
                                                               Debug(m_kTarget.Get()) + ". Skipped\n"),
              1u);
    EXPECT_EQ(m_kTarget->GetComponents().Size(), 1u);
    EXPECT_EQ(ZrTestComponent::s_strJournal, "Aa");
}

TEST_F(ZrComponentsTargetTest, AttachingAComponentOwnedElsewhereChangesNeither)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ASSERT_TRUE(m_kOther->AttachComponent(a.Get(), 0));
    u32 mark = Mark();
    EXPECT_FALSE(m_kTarget->AttachComponent(a.Get(), 0));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Cannot attach " + Debug(a.Get()) + " to " + Debug(m_kTarget.Get()) +
                                      " because it is already attached to " + Debug(m_kOther.Get()) + "\n"),
              1u);
    EXPECT_EQ(a->GetOwner(), m_kOther.Get());
    EXPECT_EQ(m_kTarget->GetComponents().Size(), 0u);
    EXPECT_EQ(m_kOther->GetComponents().CountLive(), 1u);
}

TEST_F(ZrComponentsTargetTest, RefusedAttachmentEndsDetachedWithItsEntryMarked)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    a->m_bAttachAnswer = false;
    u32 mark = Mark();
    EXPECT_FALSE(m_kTarget->AttachComponent(a.Get(), 0));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "The " + Debug(a.Get()) + " of " + Debug(m_kTarget.Get()) +
                                      " failed its initialization\n"),
              1u);
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(ZrTestComponent::s_strJournal, "AaDa");
    EXPECT_EQ(m_kTarget->GetComponents().CountAwaitingRemoval(), 1u);
    EXPECT_EQ(Pass(), "");
    EXPECT_EQ(m_kTarget->GetComponents().Size(), 0u);
}

TEST_F(ZrComponentsTargetTest, DetachingAComponentOfAnotherTargetIsSkipped)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ASSERT_TRUE(m_kOther->AttachComponent(a.Get(), 0));
    u32 mark = Mark();
    EXPECT_TRUE(m_kTarget->DetachComponent(a.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  Debug(a.Get()) + " is not attached to " + Debug(m_kTarget.Get()) + ". Skipped\n"),
              1u);
    EXPECT_EQ(a->GetOwner(), m_kOther.Get());

    // A refusing hook still clears the owner; the entry stays live without one.
    a->m_bDetachAnswer = false;
    mark = Mark();
    EXPECT_FALSE(m_kOther->DetachComponent(a.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Cannot detach " + Debug(a.Get()) + " from " + Debug(m_kOther.Get()) + "\n"),
              1u);
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(m_kOther->GetComponents().CountLive(), 1u);
}

TEST_F(ZrComponentsTargetTest, PassesSeeDetachmentsAndAttachmentsMadeByUpdates)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ZrRefPtr<ZrTestComponent> b = Make("b");
    ZrRefPtr<ZrTestComponent> c = Make("c");
    ZrRefPtr<ZrTestComponent> late = Make("n");
    ASSERT_TRUE(m_kTarget->AttachComponent(a.Get(), 0));
    ASSERT_TRUE(m_kTarget->AttachComponent(b.Get(), 1));
    ASSERT_TRUE(m_kTarget->AttachComponent(c.Get(), 2));
    // b detaches itself: its owner is null as soon as the detach returns, and the name lookup misses it at once.
    b->m_kOnUpdate = [&] {
        EXPECT_TRUE(m_kTarget->DetachComponent(b.Get()));
        EXPECT_EQ(b->GetOwner(), nullptr);
        EXPECT_EQ(m_kTarget->GetComponentByName(ZrString8("b")), nullptr);
        EXPECT_TRUE(m_kTarget->AttachComponent(late.Get(), 0));
    };
    EXPECT_EQ(Pass(), "UaUbDbAnUc");
    EXPECT_EQ(m_kTarget->GetComponents().Size(), 3u);
    EXPECT_EQ(b->GetRefCount(), 1);
    // The late one (priority 0, attached after a) comes first in the next pass, after a.
    EXPECT_EQ(Pass(), "UaUnUc");
}

TEST_F(ZrComponentsTargetTest, RunningAndPreUpdateSwitches)
{
    struct Row
    {
        bool running;
        bool preUpdate;
        const char* update;
        const char* preUpdateJournal;
    };
    const Row rows[] = {
        {true, true, "Ua", "Pa"},
        {true, false, "Ua", ""},
        {false, true, "", ""},
        {false, false, "", ""},
    };
    for (const Row& r : rows) {
        ZrRefPtr<ZrComponentsTarget> target(new ZrComponentsTarget());
        ZrRefPtr<ZrTestComponent> a = Make("a");
        ASSERT_TRUE(target->AttachComponent(a.Get(), 0));
        a->SetRunning(r.running);
        a->SetPreUpdateEnabled(r.preUpdate);
        ZrTestComponent::s_strJournal.clear();
        target->UpdateComponents(m_kContext);
        EXPECT_EQ(ZrTestComponent::s_strJournal, r.update);
        ZrTestComponent::s_strJournal.clear();
        target->PreUpdateComponents(m_kContext);
        EXPECT_EQ(ZrTestComponent::s_strJournal, r.preUpdateJournal);
    }
}

TEST_F(ZrComponentsTargetTest, AWholePassIsSkippedWhileNoAttachedComponentHasUpdateWork)
{
    // a declares no work: alone it is not called, the pass being skipped whole.
    ZrRefPtr<ZrTestComponent> a = Make("a");
    a->SetHasUpdateWork(false);
    ASSERT_TRUE(m_kTarget->AttachComponent(a.Get(), 0));
    EXPECT_EQ(m_kTarget->CountUpdatingComponents(), 0u);
    EXPECT_EQ(Pass(), "Ua"); // the first pass still sorts the new entry
    EXPECT_EQ(Pass(), "");

    // A component with work brings the pass back, for every component in it.
    ZrRefPtr<ZrTestComponent> b = Make("b");
    ASSERT_TRUE(m_kTarget->AttachComponent(b.Get(), 1));
    EXPECT_EQ(m_kTarget->CountUpdatingComponents(), 1u);
    EXPECT_EQ(Pass(), "UaUb");
    b->SetRunning(false);
    EXPECT_EQ(m_kTarget->CountUpdatingComponents(), 0u);
    EXPECT_EQ(Pass(), "");
    b->SetRunning(true);
    b->SetRunning(true);
    EXPECT_EQ(m_kTarget->CountUpdatingComponents(), 1u);
    a->SetHasUpdateWork(true);
    EXPECT_EQ(m_kTarget->CountUpdatingComponents(), 2u);
    a->SetHasUpdateWork(false);

    // A detached component is dropped by one more pass although nothing is left to call.
    ASSERT_TRUE(m_kTarget->DetachComponent(b.Get()));
    EXPECT_EQ(m_kTarget->CountUpdatingComponents(), 0u);
    EXPECT_EQ(Pass(), "Ua");
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(Pass(), "");

    // Switches changed while detached count only from the attachment on.
    b->SetRunning(false);
    ASSERT_TRUE(m_kOther->AttachComponent(b.Get(), 0));
    EXPECT_EQ(m_kOther->CountUpdatingComponents(), 0u);
    b->SetRunning(true);
    EXPECT_EQ(m_kOther->CountUpdatingComponents(), 1u);
    EXPECT_EQ(m_kTarget->CountUpdatingComponents(), 0u);

    // A refused detach leaves a live entry without an owner: passes keep calling it, as they always did.
    a->m_bDetachAnswer = false;
    EXPECT_FALSE(m_kTarget->DetachComponent(a.Get()));
    EXPECT_EQ(Pass(), "Ua");
    EXPECT_EQ(Pass(), "Ua");
}

TEST_F(ZrComponentsTargetTest, LookupsByNameAndClass)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ZrRefPtr<ZrTestDerivedComponent> d1 = Make<ZrTestDerivedComponent>("d1");
    ZrRefPtr<ZrTestDerivedComponent> d2 = Make<ZrTestDerivedComponent>("d2");
    ASSERT_TRUE(m_kTarget->AttachComponent(d2.Get(), 5));
    ASSERT_TRUE(m_kTarget->AttachComponent(a.Get(), 2));
    ASSERT_TRUE(m_kTarget->AttachComponent(d1.Get(), 3));
    Pass(); // sorts: a, d1, d2
    EXPECT_EQ(m_kTarget->GetComponentByRtti(ZrTestComponent::GetStaticRtti()), a.Get());
    EXPECT_EQ(m_kTarget->GetComponentByRtti(ZrTestDerivedComponent::GetStaticRtti()), d1.Get());
    EXPECT_EQ(m_kTarget->GetComponentByRtti(ZrLevelComponent::GetStaticRtti()), nullptr);
    EXPECT_EQ(m_kTarget->GetComponentByName(ZrString8("d2")), d2.Get());
    EXPECT_EQ(m_kTarget->GetComponentByName(ZrString8("D2")), nullptr);
    EXPECT_EQ(m_kTarget->GetComponentByName(ZrString8("d")), nullptr);
}

TEST_F(ZrComponentsTargetTest, LabelEventsReachLiveComponentsOnly)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ZrRefPtr<ZrTestComponent> b = Make("b");
    ASSERT_TRUE(m_kTarget->AttachComponent(a.Get(), 0));
    ASSERT_TRUE(m_kTarget->AttachComponent(b.Get(), 1));
    ASSERT_TRUE(m_kTarget->DetachComponent(b.Get()));
    ZrTestComponent::s_strJournal.clear();
    EXPECT_TRUE(m_kTarget->ReceiveLabel(ZrLabel8("Goal")));
    EXPECT_EQ(ZrTestComponent::s_strJournal, "La");
    EXPECT_EQ(a->m_kLastEvent, ZrLabel8("Goal"));
}

TEST_F(ZrComponentsTargetTest, ComponentsAreNotInteractiveObjectsToReflection)
{
    EXPECT_FALSE(ZrRttiClass::IsKindOf(ZrComponent::GetStaticRtti(), ZrInteractiveObject::GetStaticRtti()));
    EXPECT_FALSE(ZrRttiClass::IsKindOf(ZrComponentsTarget::GetStaticRtti(), ZrInteractiveObject::GetStaticRtti()));
    EXPECT_TRUE(ZrRttiClass::IsKindOf(ZrTestDerivedComponent::GetStaticRtti(), ZrObject::GetStaticRtti()));
    // Abstract component classes cannot be created by name; the activity component can.
    void* created = nullptr;
    EXPECT_FALSE(ZrComponent::GetStaticRtti()->Create(&created));
    ASSERT_TRUE(ZrActivityComponent::GetStaticRtti()->Create(&created));
    ASSERT_NE(created, nullptr);
    ZrActivityComponent::GetStaticRtti()->Delete(created);
}

TEST_F(ZrComponentsTargetTest, DetachingAllGoesOnAfterFailuresAndLeavesPendingAlone)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ZrRefPtr<ZrTestComponent> b = Make("b");
    ZrRefPtr<ZrTestComponent> c = Make("c");
    ASSERT_TRUE(m_kTarget->AttachComponent(a.Get(), 0));
    ASSERT_TRUE(m_kTarget->AttachComponent(b.Get(), 1));
    b->m_bDetachAnswer = false;
    Pass();
    u32 mark = Mark();
    ZrTestComponent::s_strJournal.clear();
    // Called from inside a pass, c waits in the pending array and is not touched.
    a->m_kOnUpdate = [&] {
        EXPECT_TRUE(m_kTarget->AttachComponent(c.Get(), 0));
        m_kTarget->DetachAllComponents(true);
    };
    m_kTarget->UpdateComponents(m_kContext);
    EXPECT_EQ(ZrTestComponent::s_strJournal, "UaAcBaBb");
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Cannot detach " + Debug(b.Get()) + " from " + Debug(m_kTarget.Get()) + "\n"),
              1u);
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(b->GetOwner(), nullptr);
    EXPECT_EQ(c->GetOwner(), m_kTarget.Get());
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(m_kTarget->GetComponents().CountLive(), 1u);
    EXPECT_EQ(Pass(), "Uc");
}

TEST_F(ZrComponentsTargetTest, DetachingAllSparesAComponentThatMovedOn)
{
    // b's hook refused its detach, so its entry stayed live without an owner; then it joined another target.
    ZrRefPtr<ZrTestComponent> b = Make("b");
    ASSERT_TRUE(m_kTarget->AttachComponent(b.Get(), 0));
    b->m_bDetachAnswer = false;
    EXPECT_FALSE(m_kTarget->DetachComponent(b.Get()));
    b->m_bDetachAnswer = true;
    ASSERT_TRUE(m_kOther->AttachComponent(b.Get(), 0));
    ZrTestComponent::s_strJournal.clear();
    m_kTarget->DetachAllComponents(false);
    EXPECT_EQ(ZrTestComponent::s_strJournal, "");
    EXPECT_EQ(b->GetOwner(), m_kOther.Get());
}

TEST_F(ZrComponentsTargetTest, AComponentOutlivingItsTargetHasNoOwner)
{
    ZrRefPtr<ZrTestComponent> a = Make("a");
    ASSERT_TRUE(m_kTarget->AttachComponent(a.Get(), 0));
    m_kTarget = nullptr;
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(a->GetRefCount(), 1);
}

TEST_F(ZrComponentsTargetTest, LevelComponentsRegisterWithTheirLevel)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrTestLevelComponent> sky = Make<ZrTestLevelComponent>("Sky");
    ZrGameplayInterpreter* interpreter = level->GetGameplayInterpreter();
    ASSERT_NE(interpreter, nullptr);
    ASSERT_TRUE(level->AttachComponent(sky.Get(), 0));
    EXPECT_EQ(sky->GetLevel(), level.Get());
    EXPECT_EQ(interpreter->TryGetLevelObject(ZrLabel8("Sky")), sky.Get());
    ASSERT_TRUE(level->DetachComponent(sky.Get()));
    EXPECT_FALSE(interpreter->DoesObjectExists(ZrLabel8("Sky")));
    EXPECT_EQ(sky->GetLevel(), nullptr);

    // On another kind of target the component has no level and registers nowhere.
    ASSERT_TRUE(m_kTarget->AttachComponent(sky.Get(), 0));
    EXPECT_EQ(sky->GetLevel(), nullptr);
    ASSERT_TRUE(m_kTarget->DetachComponent(sky.Get()));
    m_kTarget->UpdateComponents(m_kContext);
    // Back in the level before a pass dropped its old entry: it takes that entry again, once.
    ASSERT_TRUE(level->AttachComponent(sky.Get(), 0));
    EXPECT_EQ(interpreter->TryGetLevelObject(ZrLabel8("Sky")), sky.Get());
    level->UpdateComponents(m_kContext);
    EXPECT_EQ(level->GetComponents().CountLive(), 1u);
    EXPECT_EQ(sky->GetOwner(), level.Get());
    // The level's shutdown detaches its components, which leave the interpreter.
    EXPECT_TRUE(level->Shutdown(false));
    EXPECT_EQ(sky->GetOwner(), nullptr);
    EXPECT_FALSE(interpreter->DoesObjectExists(ZrLabel8("Sky")));
    EXPECT_EQ(level->GetComponents().Size(), 0u);
}
