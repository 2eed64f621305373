// ZrNeuralNet: the club's small neural-network toolkit: activations, modules (layers of neurons), weighted links,
// the feed-forward and recurrent networks that own and run them, and the idle back-propagation and trainer objects.
//
// Sections: 1. Activations  2. Modules  3. Links  4. Networks  5. Training objects
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrVecN.h"
#include "db/ZrDbStlAllocator.h"
#include "rtti/ZrRttiObject.h"

#include <unordered_map>

class ZrPatternSet;

// Networks own their modules and links and modules their activation: make each with this, from the program's
// allocator. Null when the allocation fails.
template <class T, class... Args>
T* ZrNeuralNew(Args&&... args)
{
    void* block = ZrAllocator::Alloc(sizeof(T), alignof(T));
    return block ? new (block) T(static_cast<Args&&>(args)...) : nullptr;
}

//-----------------------------------------------------------------------------
// 1. Activations
//-----------------------------------------------------------------------------
class ZrNeuralActivation : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    virtual f32 Evaluate(f32 x) const = 0;
};

// scale / (1 + e^(-slope x)) + offset, the exponential in double.
class ZrNeuralActivationLogistic : public ZrNeuralActivation
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrNeuralActivationLogistic() = default;
    ZrNeuralActivationLogistic(f32 offset, f32 scale, f32 slope) : m_fOffset(offset), m_fScale(scale), m_fSlope(slope) {}
    f32 Evaluate(f32 x) const override;

    f32 m_fOffset = 0.0f;
    f32 m_fScale = 1.0f;
    f32 m_fSlope = 1.0f;
};

// ((x - minimum) gain)(maximum - x): the logistic's slope written in terms of its output.
class ZrNeuralActivationLogisticDer : public ZrNeuralActivation
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrNeuralActivationLogisticDer() = default;
    ZrNeuralActivationLogisticDer(f32 minimum, f32 maximum, f32 gain)
        : m_fMinimum(minimum), m_fMaximum(maximum), m_fGain(gain)
    {
    }
    f32 Evaluate(f32 x) const override;

    f32 m_fMinimum = 0.0f;
    f32 m_fMaximum = 1.0f;
    f32 m_fGain = 1.0f;
};

//-----------------------------------------------------------------------------
// 2. Modules
//-----------------------------------------------------------------------------
class ZrNeuralLink;

class ZrNeuralModule : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Takes ownership of the activation; the three vectors start with one zero element.
    explicit ZrNeuralModule(ZrNeuralActivation* activation);
    ~ZrNeuralModule() override;
    ZrNeuralModule(const ZrNeuralModule&) = delete;
    ZrNeuralModule& operator=(const ZrNeuralModule&) = delete;

    // Net input := bias + the incoming links' contributions; nothing when held.
    virtual void Gather() = 0;
    // Output := the activation of the net input, element by element; nothing when held.
    virtual void Activate() = 0;

    // Gives every vector count zeroed elements.
    void Resize(u32 count);
    u32 GetSize() const { return m_kOutput.GetCount(); }
    void SetHeld(bool held) { m_bHeld = held; }
    bool IsHeld() const { return m_bHeld; }
    void AddIncomingLink(ZrNeuralLink* link);
    // Forgets the link without deleting it (the network owns links).
    void RemoveIncomingLink(ZrNeuralLink* link);
    u32 GetIncomingLinkCount() const { return u32(m_apIncoming.size()); }

    ZrVecN m_kNetInput;
    ZrVecN m_kOutput;
    ZrVecN m_kBias;
    bool m_bHeld = false;
    ZrNeuralActivation* m_pActivation;
    // Kept in the order links arrive, so sums repeat exactly from run to run.
    ZrDbVector<ZrNeuralLink*> m_apIncoming;
};

class ZrNeuralModuleStandard : public ZrNeuralModule
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    using ZrNeuralModule::ZrNeuralModule;
    void Gather() override;
    void Activate() override;
};

// Declared for the reflection layer only; nothing constructs it.
class ZrNeuralModuleError : public ZrNeuralModule
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

//-----------------------------------------------------------------------------
// 3. Links
//-----------------------------------------------------------------------------
class ZrNeuralLink : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A zeroed matrix: one row per destination neuron, one column per source neuron.
    ZrNeuralLink(ZrNeuralModule* source, ZrNeuralModule* destination);

    // The contribution to the destination's net input (destination size).
    virtual ZrVecN Propagate() const = 0;
    // Adds Propagate's result into out (destination size) without building a vector.
    virtual void AddPropagated(f32* out) const;

    void SetWeight(u32 row, u32 column, f32 weight) { m_kWeights.Set(row, column, weight); }
    f32 GetWeight(u32 row, u32 column) const { return m_kWeights.Get(row, column); }
    ZrNeuralModule* GetSource() const { return m_pSource; }

    ZrNeuralModule* m_pSource;
    ZrMatN m_kWeights;
};

class ZrNeuralLinkStandard : public ZrNeuralLink
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    using ZrNeuralLink::ZrNeuralLink;
    ZrVecN Propagate() const override;
    void AddPropagated(f32* out) const override;
};

class ZrNeuralLinkError : public ZrNeuralLink
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

//-----------------------------------------------------------------------------
// 4. Networks
//-----------------------------------------------------------------------------
class ZrNeuralNet : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr i32 NOT_FOUND = -1;

    ZrNeuralNet() = default;
    ~ZrNeuralNet() override;
    ZrNeuralNet(const ZrNeuralNet&) = delete;
    ZrNeuralNet& operator=(const ZrNeuralNet&) = delete;

    // One pass over the modules; false without a module.
    virtual bool Propagate() = 0;

    // Owns the module from now on; it joins both side lists in module-list order. Indexes are module positions;
    // an index outside the list is a caller's error.
    bool AddModule(u32 position, ZrNeuralModule* module);
    // False (and the link deleted) when the pair already has one; otherwise the network owns it.
    bool AddLink(u32 from, u32 to, ZrNeuralLink* link);
    ZrNeuralLink* FindLink(u32 from, u32 to) const;
    bool RemoveLink(u32 from, u32 to);
    // Removes module 0 with every link into or out of it; later modules move down by one.
    void RemoveFirstModule();
    void Clear();
    u32 GetNeuronCount() const;
    u32 GetModuleCount() const { return u32(m_apModules.size()); }
    u32 GetLinkCount() const { return u32(m_kLinks.size()); }
    ZrNeuralModule* GetModule(u32 index) const { return m_apModules[index]; }
    // The module's position in that side list; NOT_FOUND when the list does not hold it.
    i32 FindInSideListA(u32 index) const { return FindIn(m_apSideA, index); }
    i32 FindInSideListB(u32 index) const { return FindIn(m_apSideB, index); }

protected:
    using ModuleList = ZrDbVector<ZrNeuralModule*>;
    struct PairHash
    {
        size_t operator()(const std::pair<ZrNeuralModule*, ZrNeuralModule*>& p) const
        {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };
    using LinkTable = std::unordered_map<std::pair<ZrNeuralModule*, ZrNeuralModule*>, ZrNeuralLink*, PairHash,
                                         std::equal_to<std::pair<ZrNeuralModule*, ZrNeuralModule*>>,
                                         ZrDbStlAllocator<std::pair<const std::pair<ZrNeuralModule*, ZrNeuralModule*>,
                                                                    ZrNeuralLink*>>>;

    void InsertInOrder(ModuleList& list, u32 index);
    i32 FindIn(const ModuleList& list, u32 index) const;

    ModuleList m_apModules;
    ModuleList m_apSideA; // inputs
    ModuleList m_apSideB; // outputs
    LinkTable m_kLinks;
};

// Gathers and activates each module in turn, so later modules see this pass's earlier outputs.
class ZrNeuralNetForward : public ZrNeuralNet
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Propagate() override;
};

// Every module gathers before any activates: one synchronous update of a loop of modules.
class ZrNeuralNetRecurrent : public ZrNeuralNet
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Propagate() override;
    // Propagates once, keeps blend of the new state and 1 - blend of the old one in every output module, and
    // answers the mean absolute change per output neuron before blending; 0 without a module.
    f32 Step(f32 blend);
};

class ZrNeuralNetError : public ZrNeuralNet
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

//-----------------------------------------------------------------------------
// 5. Training objects
//-----------------------------------------------------------------------------
// Made and destroyed; no pass of the game trains them.
class ZrNeuralAlgoBackprop : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrNeuralAlgoBackprop() : ZrNeuralAlgoBackprop(1000, 0.1f, 0.75f, 0.8f) {}
    ZrNeuralAlgoBackprop(u32 count, f32 first, f32 second, f32 third);
    ~ZrNeuralAlgoBackprop();
    ZrNeuralAlgoBackprop(const ZrNeuralAlgoBackprop&) = delete;
    ZrNeuralAlgoBackprop& operator=(const ZrNeuralAlgoBackprop&) = delete;

    ZrNeuralNet* m_pNet = nullptr;
    ZrPatternSet* m_pPatterns = nullptr; // not owned
    u32 m_uGeneratorState;
    ZrDbVector<f32> m_afWork;
    u32 m_uCount;
    f32 m_afParameters[3];
    u32 m_auReserved[2] = {0, 0};
};

class ZrAssistantTrainer : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrAssistantTrainer();
    ~ZrAssistantTrainer();
    ZrAssistantTrainer(const ZrAssistantTrainer&) = delete;
    ZrAssistantTrainer& operator=(const ZrAssistantTrainer&) = delete;

    ZrNeuralNet* m_pNet = nullptr;
    ZrPatternSet* m_pPatterns = nullptr;
    ZrNeuralAlgoBackprop* m_pBackprop = nullptr;
    ZrDbVector<f32> m_afValues;
};
