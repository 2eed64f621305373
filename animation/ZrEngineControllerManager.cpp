// ZrEngineControllerManager: the least form of the animated entity's controller manager: time, cumulative flag,
// accumulation root and accumulated transform.
#include "animation/ZrEngineControllerManager.h"

#include "engine/main/EnNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineControllerManager, "ZrEngineControllerManager", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEngineControllerManager, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

namespace
{
constexpr char NON_ACCUM_SUFFIX[] = " NonAccum";
constexpr size_t NON_ACCUM_LENGTH = sizeof(NON_ACCUM_SUFFIX) - 1;

// The child's name is the parent's name followed by the suffix.
bool IsNonAccumChildOf(const EnAVObject* child, const EnFixedString& parent)
{
    const char* name = child ? child->GetName().GetString() : nullptr;
    const char* base = parent.GetString();
    if (!name || !base)
        return false;
    const size_t length = std::strlen(name);
    const size_t baseLength = std::strlen(base);
    return length >= NON_ACCUM_LENGTH && length - NON_ACCUM_LENGTH == baseLength &&
           std::strncmp(name, base, baseLength) == 0 && std::strcmp(name + baseLength, NON_ACCUM_SUFFIX) == 0;
}
} // namespace

ZrEngineControllerManager::ZrEngineControllerManager(ZrEntity* entity, ZrSceneGraphNode* node, bool cumulative,
                                                     f32 time)
    : m_pEntity(entity), m_pNode(node), m_fTime(time)
{
    if (cumulative && node) {
        m_pAccumRoot = FindAccumRoot(node->GetEngineObject());
        m_bCumulative = m_pAccumRoot != nullptr;
    }
}

ZrEngineControllerManager::~ZrEngineControllerManager()
{
    Release();
}

EnNode* ZrEngineControllerManager::FindAccumRoot(EnAVObject* object)
{
    EnNode* node = EnDynamicCast<EnNode>(object);
    if (!node)
        return nullptr;
    for (u32 i = 0; i < node->GetArrayCount(); ++i)
        if (IsNonAccumChildOf(node->GetAt(i), node->GetName()))
            return node;
    for (u32 i = 0; i < node->GetArrayCount(); ++i)
        if (EnNode* found = FindAccumRoot(node->GetAt(i)))
            return found;
    return nullptr;
}

void ZrEngineControllerManager::Update(ZrUpdateContext& context)
{
    m_fTime = context.GetUpdateTime();
    ++m_uUpdates;
}

void ZrEngineControllerManager::DetachFromNode()
{
    m_pNode = nullptr;
    m_pAccumRoot = nullptr;
}

void ZrEngineControllerManager::Release()
{
    DetachFromNode();
    m_pEntity = nullptr;
    m_bReleased = true;
}

void ZrEngineControllerManager::SetAccumTransform(const ZrTransform& transform)
{
    m_kAccum = transform;
    if (!m_pAccumRoot)
        return;
    EnTransform local = transform.ToEngine();
    local.m_fScale = std::fabs(local.m_fScale);
    m_pAccumRoot->SetLocalTransform(local);
}
