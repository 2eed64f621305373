// ZrGameInputState: the stack of input layers whose top is the current one, and the scopes that push a layer while
// narrowing the channel mask, so that a modal state switches whole groups of triggers off until it closes.
#pragma once

#include "app/ZrInputTrigger.h"

class ZrGameInputState : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    ZR_INPUT_ALLOCATOR_NEW

    static constexpr u32 DEFAULT_LAYER = 1; // the current layer of an empty stack

    struct Layer
    {
        Layer* m_pNext;
        Layer* m_pPrevious;
        u32 m_uValue;
    };

    // A second call warns and keeps the first.
    static bool Create();
    static void Destroy();
    static ZrGameInputState* Instance() { return s_pInstance; }
    static bool IsInitialized() { return s_pInstance != nullptr; }

    u32 GetCurrentLayer() const;
    Layer* PushLayer(u32 value);
    // Unlinks the node wherever it stands in the stack, and frees it.
    void RemoveLayer(Layer* layer);

    ~ZrGameInputState();

private:
    ZrGameInputState();

    Layer m_kHead; // circular; m_kHead.m_pNext is the top
    static ZrGameInputState* s_pInstance;
};

class ZrGameInputStateScope
{
public:
    ZR_INPUT_ALLOCATOR_NEW

    static ZrGameInputStateScope* Create() { return new ZrGameInputStateScope(); }
    // Pops an active scope, then frees it.
    static void Destroy(ZrGameInputStateScope* scope);

    // Pushes the layer and ANDs the channel mask with mask; nothing when active or without a game input state.
    void Push(u32 layer, u32 mask);
    // Removes the layer and ORs the saved mask back; nothing when inactive or without a game input state.
    void Pop();
    bool IsActive() const { return m_bActive; }

    ZrGameInputState::Layer* m_pLayer = nullptr;
    u32 m_uSavedMask = 0;
    bool m_bActive = false;
};
