// ZrCollisionObject: the walk that builds the elements of a subtree, volumes added in code, group names and the
// world refresh of the collision data.
#include "scene/ZrCollisionObject.h"

#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraphNode.h"

#include <algorithm>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCollisionObject, "ZrCollisionObject", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrCollisionObject, 7, nullptr)

namespace
{
// Trees deeper than this are damaged files, not scenes.
constexpr size_t MAX_WALK = 1u << 20;

// The volume and, for a union, every member within it (nesting beyond 64 is a damaged file).
void CollectVolumes(const EnBoundingVolume* volume, std::vector<const EnBoundingVolume*>& out, u32 depth = 0)
{
    if (!volume || depth > 64)
        return;
    out.push_back(volume);
    if (volume->Type() == EnBoundingVolume::TYPE_UNION) {
        const EnUnionBV* members = static_cast<const EnUnionBV*>(volume);
        for (u32 i = 0; i < members->GetSize(); ++i)
            CollectVolumes(members->GetBoundingVolume(i), out, depth + 1);
    }
}
} // namespace

ZrCollisionObject::~ZrCollisionObject()
{
    for (Element* element : m_kElements)
        delete element;
}

ZrCollisionObject::Element* ZrCollisionObject::AppendElement(EnAVObject* node, EnMesh* mesh)
{
    Element* element = new Element(node, mesh);
    m_kElements.push_back(element);
    return element;
}

void ZrCollisionObject::RebuildPickSteps()
{
    m_kMorePickSteps.clear();
    for (Element* element : m_kElements) {
        for (const ZrRefPtr<ZrBoundingVolume>& volume : element->m_kWorldVolumes)
            if (const EnBoundingVolume* engine = volume ? volume->GetEngineVolume() : nullptr)
                m_kMorePickSteps.push_back({engine, element, engine->Type()});
        if (element->m_pMesh)
            m_kMorePickSteps.push_back({nullptr, element, EnBoundingVolume::TYPE_NONE});
    }
    m_uPickStepCount = u32(m_kMorePickSteps.size());
    if (m_uPickStepCount <= INLINE_PICK_STEPS) {
        std::copy(m_kMorePickSteps.begin(), m_kMorePickSteps.end(), m_akPickSteps);
        m_kMorePickSteps.clear();
    }
}

ZrRefPtr<ZrCollisionObject> ZrCollisionObject::Create(ZrSceneGraphNode* node, bool force)
{
    ZrRefPtr<ZrCollisionObject> object;
    if (!node)
        return object;
    EnAVObject* root = node->GetEngineObject();
    std::vector<EnAVObject*> stack{root};
    size_t visited = 0;
    while (!stack.empty() && ++visited < MAX_WALK) {
        EnAVObject* q = stack.back();
        stack.pop_back();
        EnCollisionData* data = EnCollisionData::Of(q);
        ZrRefPtr<ZrBoundingVolume> world;
        ZrRefPtr<ZrBoundingVolume> model;
        std::vector<ZrRefPtr<ZrBoundingVolume>> worldMembers;
        std::vector<ZrRefPtr<ZrBoundingVolume>> modelMembers;
        if (data && data->GetWorldABV()) {
            world = ZrBoundingVolume::Wrap(data->GetWorldABV(), &worldMembers);
            model = ZrBoundingVolume::Wrap(data->GetModelABV(), &modelMembers);
        }
        EnMesh* mesh = nullptr;
        if (q->GetFlag(EnAVObject::FLAG_IS_NODE)) {
            EnNode* inner = static_cast<EnNode*>(q);
            for (u32 i = inner->GetArrayCount(); i-- > 0;)
                if (EnAVObject* child = inner->GetAt(i))
                    stack.push_back(child);
        } else if (EnMesh* candidate = EnDynamicCast<EnMesh>(q)) {
            // Positions are not tested here: the pick locks them when it tests the mesh.
            if (ZrCollisionUtils::HasReadableNormals(candidate))
                mesh = candidate;
        }
        if (!world && !model && !mesh && worldMembers.empty() && modelMembers.empty())
            continue;
        if (!object)
            object = new ZrCollisionObject(q, data);
        Element* element = object->AppendElement(q, mesh);
        if (world)
            element->m_kWorldVolumes.push_back(world);
        element->m_kWorldVolumes.insert(element->m_kWorldVolumes.end(), worldMembers.begin(), worldMembers.end());
        if (model)
            element->m_kModelVolumes.push_back(model);
        element->m_kModelVolumes.insert(element->m_kModelVolumes.end(), modelMembers.begin(), modelMembers.end());
        for (u32 i = q->GetExtraDataSize(); i-- > 0;) {
            EnExtraData* extra = q->GetExtraDataAt(i);
            if (EnStringExtraData* text = EnDynamicCast<EnStringExtraData>(extra)) {
                if (text->GetValue().GetString())
                    element->m_kGroups.emplace_back(text->GetValue().GetString());
            } else if (EnStringsExtraData* texts = EnDynamicCast<EnStringsExtraData>(extra)) {
                for (u32 k = 0; k < texts->GetSize(); ++k)
                    if (texts->GetValue(k))
                        element->m_kGroups.emplace_back(texts->GetValue(k));
            }
        }
    }
    if (!object && force) {
        EnCollisionData* data = EnCollisionData::Of(root);
        if (!data)
            data = new EnCollisionData(root);
        object = new ZrCollisionObject(root, data);
    }
    if (object)
        object->RebuildPickSteps();
    return object;
}

ZrCollisionObject::Element* ZrCollisionObject::AddBoundingVolume(ZrCollisionObject* object, ZrBoundingVolume* volume)
{
    if (!object || !volume)
        return nullptr;
    Element* element = object->AppendElement(object->m_pNode, nullptr);
    EnCollisionData* data = object->m_pCollisionData;
    if (!data) {
        data = new EnCollisionData(object->m_pNode);
        object->m_pCollisionData = data;
    }
    EnBoundingVolume* engine = volume->GetEngineVolume();
    // The data's world volume (with a union's members) is replaced below: no element may keep a wrapper of it.
    std::vector<const EnBoundingVolume*> replaced;
    CollectVolumes(data->GetWorldABV(), replaced);
    if (EnBoundingVolume* present = data->ReleaseModelABV()) {
        EnUnionBV* members = present->Type() == EnBoundingVolume::TYPE_UNION ? static_cast<EnUnionBV*>(present) : nullptr;
        if (!members) {
            members = new EnUnionBV;
            members->AddBoundingVolume(present);
        }
        members->AddBoundingVolume(engine);
        data->SetModelABV(members);
    } else {
        data->SetModelABV(engine);
    }
    data->SetCollisionMode(EnCollisionData::USE_ABV);
    volume->ReleaseEngineVolume();
    element->m_kModelVolumes.emplace_back(volume);
    EnBoundingVolume* placed = data->GetWorldABV();
    for (Element* other : object->m_kElements)
        for (ZrRefPtr<ZrBoundingVolume>& wrapper : other->m_kWorldVolumes)
            if (wrapper && std::find(replaced.begin(), replaced.end(), wrapper->GetEngineVolume()) != replaced.end())
                wrapper = nullptr;
    element->m_kWorldVolumes.push_back(placed && placed->Type() != EnBoundingVolume::TYPE_UNION
                                           ? ZrBoundingVolume::Wrap(placed, nullptr)
                                           : ZrRefPtr<ZrBoundingVolume>());
    object->RebuildPickSteps();
    return element;
}

bool ZrCollisionObject::HasGroup(const Element* element, ZrLabel8 group)
{
    for (const ZrString8& name : element->m_kGroups)
        if (ZrLabel8(name.CStr()) == group)
            return true;
    return false;
}

bool ZrCollisionObject::HasGroupName(const Element* element, const ZrString8& name)
{
    for (const ZrString8& own : element->m_kGroups)
        if (std::strcmp(own.CStr(), name.CStr()) == 0)
            return true;
    return false;
}

const ZrCollisionObject::VolumeList& ZrCollisionObject::GetVolumes(const Element* element, bool world)
{
    return world ? element->m_kWorldVolumes : element->m_kModelVolumes;
}

void ZrCollisionObject::ResetVelocity(ZrCollisionObject* object)
{
    if (object && object->m_pCollisionData)
        object->m_pCollisionData->SetWorldVelocity(EnPoint3::ZERO);
}

void ZrCollisionObject::RefreshWorldVolumes(ZrCollisionObject* object)
{
    if (object && object->m_pCollisionData)
        object->m_pCollisionData->UpdateWorldData();
}
