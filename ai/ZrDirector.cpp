// ZrDirector: the named level component the directors share.
#include "ai/ZrDirector.h"

#include "career/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 DIRECTOR_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDirector, "ZrDirector", ZrLevelComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrDirector,
                             DIRECTOR_FLAGS, nullptr)

ZrDirector::ZrDirector(const char* name)
{
    SetName(ZrString8(name));
}
