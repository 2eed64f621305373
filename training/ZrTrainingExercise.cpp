// ZrTrainingExercise: the placed exercise's descriptor and its role map.
#include "training/ZrTrainingExercise.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrComponent.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <cstring>

namespace
{
void BuildExercise(ZrRttiGenericClass* type)
{
    using E = ZrTrainingExercise;
    ZrRttiRegisterMethod<E, &E::GetComponent>(type, "GetComponent");
    ZrRttiRegisterMethod<E, &E::GetTrainingExerciseId>(type, "GetTrainingExerciseId");
    ZrRttiRegisterMethod<E, &E::GetExerciseType>(type, "GetExerciseType");
    ZrRttiRegisterMethod<E, &E::GetExerciseLevel>(type, "GetExerciseLevel");
    ZrRttiRegisterMethod<E, &E::GetLocationCategory>(type, "GetLocationCategory");
    ZrRttiRegisterMethod<E, &E::GetTrainingExerciseEntity>(type, "GetTrainingExerciseEntity");
    ZrRttiRegisterMethod<E, &E::GetLocationSlot>(type, "GetLocationSlot");
}

const char HOT_SPOT_NAME[] = "TrainingExerciseHotSpot";

} // namespace

// Exercises are made by the exercise manager only.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExercise, "ZrTrainingExercise", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingExercise, ZR_RTTI_FLAGS_NEVER_CREATED, BuildExercise)

ZrTrainingExercise::ZrTrainingExercise(ZrRefObject* scene, u32 type, u32 id, u32 level, ZrEntity* root,
                                       ZrComponent* component)
    : m_uId(id), m_uType(type), m_uLevel(level), m_pEntity(root), m_kScene(scene), m_kComponent(component),
      m_uLocationCategory(ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_NONE)
{
    BuildRoles();
}

ZrTrainingExercise::~ZrTrainingExercise()
{
    m_kRoles.clear();
    m_kComponent = nullptr;
    m_kSlots.clear();
    m_kScene = nullptr;
}

void ZrTrainingExercise::BuildRoles()
{
    if (!m_pEntity)
        return;
    for (u32 i = 0; i < m_pEntity->GetAttachmentCount(); ++i) {
        const ZrEntityAttachment* attachment = m_pEntity->GetAttachment(i);
        ZrEntity* child = attachment->GetParent() == m_pEntity ? attachment->GetChild() : nullptr;
        if (!child || child->GetName().Length() == 0 || !std::strstr(child->GetName().CStr(), HOT_SPOT_NAME))
            continue;
        const ZrLabel8 role = ZrTagList::FindParameter(child->GetTags(), ZrLabel8("Role"));
        // A later hot spot of the same role replaces the earlier one.
        m_kRoles.insert_or_assign(role.m_uValue, ZrTrainingExerciseRole(role, this, child));
    }
}

const ZrTrainingExerciseRole* ZrTrainingExercise::FindRole(ZrLabel8 role) const
{
    const auto found = m_kRoles.find(role.m_uValue);
    return found == m_kRoles.end() ? nullptr : &found->second;
}

const ZrTrainingExerciseRole* ZrTrainingExercise::FindRoleOfHotSpot(const ZrEntity* hotSpot) const
{
    for (const auto& [label, role] : m_kRoles)
        if (role.GetHotSpot() == hotSpot)
            return &role;
    return nullptr;
}

void ZrTrainingExercise::ReleaseScene(ZrLevel* level)
{
    if (level)
        if (ZrLinkProvider::Module* module = ZrRttiKindCast<ZrLinkProvider::Module>(m_kScene.Get()))
            level->DetachModule(module);
    m_kScene = nullptr;
}
