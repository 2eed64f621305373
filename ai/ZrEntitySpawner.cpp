// ZrEntitySpawner: the spawner's descriptor, its set-ups, postpone times and enabled flag.
#include "ai/ZrEntitySpawner.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 ENTITY_SPAWNER_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntitySpawner, "ZrEntitySpawner", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEntitySpawner, ENTITY_SPAWNER_FLAGS, nullptr)

ZrEntitySpawner::ZrEntitySpawner() = default;

ZrEntitySpawner::ZrEntitySpawner(const char* name, ZrLabel8 entitySetup, f32 firstPostpone, f32 secondPostpone)
    : ZrDirector(name), m_fFirstPostpone(firstPostpone), m_fSecondPostpone(secondPostpone)
{
    if (entitySetup != ZrLabel8() && entitySetup != ZrLabel8(""))
        AddEntitySetup(entitySetup);
}

ZrEntitySpawner::~ZrEntitySpawner() = default;
