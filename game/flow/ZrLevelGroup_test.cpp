// ZrLevelGroup_test: groups added once per owner with their one notice, sets told of the groups already bound,
// removals and the detach when the level group goes away.
#include "game/flow/ZrLevelGroup.h"

#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class RecordingSet : public ZrLevelGroup::Set
{
public:
    void OnGroupAdded(ZrObject*, ZrObject* group) override { m_kLog.push_back("+" + Name(group)); }
    void OnGroupRemoved(ZrObject*, ZrObject* group) override { m_kLog.push_back("-" + Name(group)); }
    void OnDetach() override { m_kLog.push_back("detach"); }
    static std::string Name(ZrObject* group) { return group->GetName().CStr(); }

    std::vector<std::string> m_kLog;
};

ZrRefPtr<ZrObject> NamedGroup(const char* name)
{
    ZrRefPtr<ZrObject> object(new ZrLinkGroup());
    object->SetName(ZrString8(name));
    return object;
}
} // namespace

TEST(ZrLevelGroup, GroupsAndTheSetsThatHearOfThem)
{
    ZrStartSceneForTests();
    ZrLogger::Create();
    RecordingSet early, late;
    ZrRefPtr<ZrObject> owner = NamedGroup("Owner"), a = NamedGroup("A"), b = NamedGroup("B"), c = NamedGroup("C");
    {
        ZrRefPtr<ZrLevelGroup> level(new ZrLevelGroup());
        ASSERT_TRUE(level->AddSet(&early, owner.Get()));
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_TRUE(level->AddGroup(owner.Get(), a.Get()));
        EXPECT_FALSE(level->AddGroup(owner.Get(), a.Get()));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                      "ZrLevelGroup::Impl::Binding::AddGroup error: group \"A\" is already in the set"),
                  1u);
        EXPECT_TRUE(level->AddGroup(owner.Get(), b.Get()));
        EXPECT_TRUE(level->AddGroup(owner.Get(), c.Get()));
        EXPECT_EQ(early.m_kLog, (std::vector<std::string>{"+A", "+B", "+C"}));

        // Bound after three groups: told of all three at once; bound twice: refused.
        ASSERT_TRUE(level->AddSet(&late, owner.Get()));
        EXPECT_EQ(late.m_kLog, (std::vector<std::string>{"+A", "+B", "+C"}));
        EXPECT_FALSE(level->AddSet(&late, owner.Get()));

        EXPECT_TRUE(level->RemoveGroup(owner.Get(), b.Get()));
        EXPECT_FALSE(level->RemoveGroup(owner.Get(), b.Get()));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "RemoveGroup error: group \"B\" is not in the set"),
                  1u);
        EXPECT_EQ(early.m_kLog.back(), "-B");

        late.m_kLog.clear();
        EXPECT_TRUE(level->RemoveSet(&late, owner.Get(), true));
        EXPECT_EQ(late.m_kLog, (std::vector<std::string>{"-A", "-C"}));
        late.m_kLog.clear();
        EXPECT_FALSE(level->RemoveSet(&late, owner.Get(), true));
        EXPECT_TRUE(late.m_kLog.empty());
        // Another owner has a binding of its own.
        EXPECT_TRUE(level->AddGroup(a.Get(), b.Get()));
        EXPECT_EQ(early.m_kLog.back(), "-B");
    }
    EXPECT_EQ(early.m_kLog.back(), "detach");
    EXPECT_TRUE(late.m_kLog.empty());
}
