// ZrPlayerMeshCollection: the head data of the player generation code and its reflection.
#include "world/ZrPlayerMeshCollection.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

namespace
{
// Typed for the accessors that take a dressing mode; its named constants join the collection's class once it is
// reflected.
ZrRttiEnumeratorType s_kDressingModeType("ZrPlayerMeshCollection::DressingMode", 4, RTTI_MODULE_GAME,
                                         CLASS_INDEX_ZrPlayerMeshCollection_DressingMode);

void BuildPlayerMeshDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPlayerMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetShirtNumber>(type, "GetShirtNumber");
    ZrRttiRegisterMethod<D, &D::GetPlayerName>(type, "GetPlayerName");
    ZrRttiRegisterMethod<D, &D::GetLogoCode>(type, "GetLogoCode");
    ZrRttiRegisterMethod<D, &D::HasGenerationCode>(type, "HasGenerationCode");
    ZrRttiRegisterMethod<D, &D::GetCodeValue>(type, "GetCodeValue");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerMeshCollection::Descriptor, "ZrPlayerMeshCollection::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerMeshCollection_Descriptor, 6,
                             BuildPlayerMeshDescriptor)

ZrRttiGenericType* ZrRttiType<ZrPlayerMeshCollection::DressingMode>::Get()
{
    return &s_kDressingModeType;
}

ZR_RTTI_DEFINE_CLASS(ZrPlayerMeshCollection::GenerationCode, "ZrPlayerMeshCollection::GenerationCode",
                     ZrHumanMeshCollection::GenerationCode, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrPlayerMeshCollection_GenerationCode, 0, nullptr)

u64 ZrPlayerMeshCollection::GenerationCode::GetHeadData() const
{
    return (static_cast<u64>(GetValueFromBuffer(HEAD_DATA_BIT, 32)) << 32) | GetValueFromBuffer(HEAD_DATA_BIT + 32, 32);
}
