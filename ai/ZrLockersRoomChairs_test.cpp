// ZrLockersRoomChairs tests: the search takes the nearest free chair of the lockers room for each person in turn,
// passes by chairs of other rooms and taken ones, answers null when all are taken, frees a chair given back, and
// without the ownership manager answers null and false with one log line.
#include "ai/ZrLockersRoomChairs.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrOwnershipLevelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class LockersRoomChairsTest : public ZrOwnershipLevelFixture
{
protected:
    // A level object x metres east with its tags.
    ZrEntity* AddChair(const char* name, f32 x, const char* sitIn)
    {
        // The level takes objects with a scene graph only.
        EnNode* root = new EnNode;
        root->SetName(name);
        ZrRefPtr<ZrSceneObject> scene(new ZrSceneObject());
        scene->SetSceneGraph(new ZrSceneGraph(root));
        ZrRefPtr<ZrEntity> chair(new ZrEntity());
        chair->SetName(ZrString8(name));
        chair->SetSceneObject(scene.Get());
        chair->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        ZrTagList tags;
        ZrTagList::Append(tags, ZrString8("Chair"));
        ZrTagList::Append(tags, ZrString8(sitIn));
        chair->SetTags(tags);
        return Register(chair);
    }
};
} // namespace

TEST_F(LockersRoomChairsTest, EachPersonTakesTheNearestFreeChairOfTheRoomUntilNoneIsLeft)
{
    AddChair("Canteen", 0.5f, "SitIn=Canteen");
    ZrEntity* far = AddChair("Far", 3.0f, "SitIn=LockersRoom");
    ZrEntity* near = AddChair("Near", 1.0f, "SitIn=LockersRoom");
    ZrEntity* middle = AddChair("Middle", 2.0f, "SitIn=LockersRoom");
    std::vector<ZrRefPtr<ZrAiAgentEntity>> people;
    for (u32 i = 0; i < 4; ++i)
        people.push_back(ZrRefPtr<ZrAiAgentEntity>(new ZrAiAgentEntity()));
    const ZrLockersRoomChairs chairs(m_kLevel.Get());
    const ZrObject* expected[] = {near, middle, far, nullptr};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(chairs.TakeFreeChair(people[i].Get()), expected[i]) << "person " << i;
        EXPECT_EQ(m_kManager->GetOwnedObject(people[i].Get(), ZrLockersRoomChairs::OWNERSHIP), expected[i])
            << "person " << i;
    }
    // The first gives his chair back: the last takes it.
    EXPECT_TRUE(chairs.ReleaseChair(people[0].Get()));
    EXPECT_EQ(m_kManager->GetOwnedObject(people[0].Get(), ZrLockersRoomChairs::OWNERSHIP), nullptr);
    EXPECT_EQ(chairs.TakeFreeChair(people[3].Get()), near);
}

TEST_F(LockersRoomChairsTest, WithoutTheOwnershipManagerNothingIsTakenOrGivenBack)
{
    ZrRefPtr<ZrLevel> bare(new ZrLevel());
    ZrRefPtr<ZrAiAgentEntity> person(new ZrAiAgentEntity());
    const ZrLockersRoomChairs chairs(bare.Get());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(chairs.TakeFreeChair(person.Get()), nullptr);
    EXPECT_FALSE(chairs.ReleaseChair(person.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "ZrLockersRoomChairs"), 2u);
    const ZrLockersRoomChairs none(nullptr);
    EXPECT_EQ(none.TakeFreeChair(person.Get()), nullptr);
}
