// ZrPeopleEntities: the reflection of the journalist, president and supporter entities.
#include "world/ZrPeopleEntities.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

namespace
{
constexpr u16 PEOPLE_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrJournalistEntity, "ZrJournalistEntity", ZrAiAgentEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrJournalistEntity, PEOPLE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPresidentEntity, "ZrPresidentEntity", ZrAiAgentEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPresidentEntity, PEOPLE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSupporterEntity, "ZrSupporterEntity", ZrAiAgentEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSupporterEntity, PEOPLE_FLAGS, nullptr)

ZrJournalistEntity* ZrJournalistEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrJournalistEntity>(object);
}

ZrPresidentEntity* ZrPresidentEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrPresidentEntity>(object);
}

ZrSupporterEntity* ZrSupporterEntity::DynamicCast(ZrObject* object)
{
    return ZrRttiKindCast<ZrSupporterEntity>(object);
}
