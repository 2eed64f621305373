// ZrGameInputState: the layer stack and its scopes.
#include "app/ZrGameInputState.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
void BuildGameInputState(ZrRttiGenericClass* type)
{
    using C = ZrGameInputState;
    ZrRttiRegisterStaticFunction<&C::IsInitialized>(type, "IsInitialized");
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrGameInputState, "ZrGameInputState", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrGameInputState, ZR_RTTI_FLAGS_NEVER_CREATED, BuildGameInputState)

ZrGameInputState* ZrGameInputState::s_pInstance = nullptr;

bool ZrGameInputState::Create()
{
    if (s_pInstance) {
        ZR_LOG_WARNING("ZrGameInputState has been already created\n");
        return true;
    }
    s_pInstance = new ZrGameInputState();
    return true;
}

void ZrGameInputState::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrGameInputState::ZrGameInputState()
{
    m_kHead.m_pNext = &m_kHead;
    m_kHead.m_pPrevious = &m_kHead;
    m_kHead.m_uValue = 0;
}

ZrGameInputState::~ZrGameInputState()
{
    while (m_kHead.m_pNext != &m_kHead)
        RemoveLayer(m_kHead.m_pNext);
}

u32 ZrGameInputState::GetCurrentLayer() const
{
    return m_kHead.m_pNext == &m_kHead ? DEFAULT_LAYER : m_kHead.m_pNext->m_uValue;
}

ZrGameInputState::Layer* ZrGameInputState::PushLayer(u32 value)
{
    Layer* layer = static_cast<Layer*>(ZrAllocator::AllocNoFail(sizeof(Layer), alignof(Layer)));
    layer->m_uValue = value;
    layer->m_pPrevious = &m_kHead;
    layer->m_pNext = m_kHead.m_pNext;
    m_kHead.m_pNext->m_pPrevious = layer;
    m_kHead.m_pNext = layer;
    return layer;
}

void ZrGameInputState::RemoveLayer(Layer* layer)
{
    if (!layer || layer == &m_kHead)
        return;
    layer->m_pPrevious->m_pNext = layer->m_pNext;
    layer->m_pNext->m_pPrevious = layer->m_pPrevious;
    ZrAllocator::Free(layer);
}

void ZrGameInputStateScope::Destroy(ZrGameInputStateScope* scope)
{
    if (!scope)
        return;
    scope->Pop();
    delete scope;
}

void ZrGameInputStateScope::Push(u32 layer, u32 mask)
{
    ZrGameInputState* state = ZrGameInputState::Instance();
    if (m_bActive || !state)
        return;
    m_pLayer = state->PushLayer(layer);
    m_uSavedMask = ZrInputChannel::GetGlobalMask();
    ZrInputChannel::SetGlobalMask(m_uSavedMask & mask);
    m_bActive = true;
}

void ZrGameInputStateScope::Pop()
{
    ZrGameInputState* state = ZrGameInputState::Instance();
    if (!m_bActive || !state)
        return;
    state->RemoveLayer(m_pLayer);
    m_pLayer = nullptr;
    // Restoring by OR never clears a bit: scopes that close in reverse order restore exactly.
    ZrInputChannel::SetGlobalMask(ZrInputChannel::GetGlobalMask() | m_uSavedMask);
    m_bActive = false;
}
