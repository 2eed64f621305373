// Game class index tests: with every game folder linked, no two registered types of the game module share a class
// index (stored files and streams name their classes by it, so a clash would read one class as another).
#include "app/ZrGameClassIndex.h"

#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

TEST(GameClassIndexTest, EveryTypeOfTheGameModuleHasAClassIndexOfItsOwn)
{
    ZrStartSceneForTests();
    std::unordered_map<u32, std::string> seen;
    u32 checked = 0;
    for (u32 i = 0; i < ZrRttiManager::GetDescriptorCount(); ++i) {
        const ZrRttiGenericType* type = ZrRttiManager::GetDescriptorAt(i);
        if (!type || ZrRttiTypeIdModule(type->GetTypeId()) != RTTI_MODULE_GAME ||
            ZrRttiTypeIdPointerLevel(type->GetTypeId()) != 0)
            continue;
        const u32 index = ZrRttiTypeIdClassIndex(type->GetTypeId());
        const auto [at, added] = seen.emplace(index, type->GetTypeName());
        EXPECT_TRUE(added) << type->GetTypeName() << " takes the index 0x" << std::hex << index << " of "
                           << at->second;
        ++checked;
    }
    EXPECT_GT(checked, 400u);
    // The club grounds' classes live in their own range.
    for (const u32 index : {u32(CLASS_INDEX_ZrSupporterReactionComponent), u32(CLASS_INDEX_ZrJournalistAiComponent),
                            u32(CLASS_INDEX_ZrObjectTransitionComponent)}) {
        ASSERT_TRUE(seen.count(index)) << std::hex << index;
        EXPECT_GE(index, 0x0800u);
        EXPECT_LE(index, 0x08FFu);
    }
}
