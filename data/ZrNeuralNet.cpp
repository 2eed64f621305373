// ZrNeuralNet: the club's small neural-network toolkit: activations, modules (layers of neurons), weighted links,
// the feed-forward and recurrent networks that own and run them, and the idle back-propagation and trainer objects.
//
// Sections: 1. Descriptors  2. Activations  3. Modules  4. Links  5. Networks  6. Training objects
#include "data/ZrNeuralNet.h"

#include "core/ZrAllocator.h"
#include "core/ZrRandomizer.h"
#include "data/ZrPatternSet.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>
#include <cstring>

//-----------------------------------------------------------------------------
// 1. Descriptors
//-----------------------------------------------------------------------------
namespace
{
// Abstract and declared-only classes: found by name, never made by it.
constexpr u32 NEURAL_NEVER_CREATED = ZR_RTTI_FLAGS_NEVER_CREATED;
constexpr u32 NEURAL_NO_COPY = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
constexpr u32 NEURAL_VALUE_NO_COPY = NEURAL_NO_COPY;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralActivation, "ZrNeuralActivation", ZrRttiVirtualObject, RTTI_MODULE_DATABASE, 54,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralActivationLogistic, "ZrNeuralActivationLogistic", ZrNeuralActivation,
                             RTTI_MODULE_DATABASE, 61, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralActivationLogisticDer, "ZrNeuralActivationLogisticDer", ZrNeuralActivation,
                             RTTI_MODULE_DATABASE, 60, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralModule, "ZrNeuralModule", ZrRttiVirtualObject, RTTI_MODULE_DATABASE, 58,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralModuleStandard, "ZrNeuralModuleStandard", ZrNeuralModule, RTTI_MODULE_DATABASE,
                             62, NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralModuleError, "ZrNeuralModuleError", ZrNeuralModule, RTTI_MODULE_DATABASE, 65,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralLink, "ZrNeuralLink", ZrRttiVirtualObject, RTTI_MODULE_DATABASE, 57,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralLinkStandard, "ZrNeuralLinkStandard", ZrNeuralLink, RTTI_MODULE_DATABASE, 64,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralLinkError, "ZrNeuralLinkError", ZrNeuralLink, RTTI_MODULE_DATABASE, 56,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralNet, "ZrNeuralNet", ZrRttiVirtualObject, RTTI_MODULE_DATABASE, 51,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralNetForward, "ZrNeuralNetForward", ZrNeuralNet, RTTI_MODULE_DATABASE, 53,
                             NEURAL_NO_COPY, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralNetError, "ZrNeuralNetError", ZrNeuralNet, RTTI_MODULE_DATABASE, 59,
                             NEURAL_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNeuralNetRecurrent, "ZrNeuralNetRecurrent", ZrNeuralNet, RTTI_MODULE_DATABASE, 63,
                             NEURAL_NO_COPY, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrNeuralAlgoBackprop, "ZrNeuralAlgoBackprop", ZrRttiObject, RTTI_MODULE_DATABASE, 55,
                     NEURAL_VALUE_NO_COPY, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrAssistantTrainer, "ZrAssistantTrainer", ZrRttiObject, RTTI_MODULE_DATABASE, 50,
                     NEURAL_VALUE_NO_COPY, nullptr)

//-----------------------------------------------------------------------------
// 2. Activations
//-----------------------------------------------------------------------------
f32 ZrNeuralActivationLogistic::Evaluate(f32 x) const
{
    double e = std::exp(-double(m_fSlope * x));
    return f32(double(m_fScale) / (1.0 + e)) + m_fOffset;
}

f32 ZrNeuralActivationLogisticDer::Evaluate(f32 x) const
{
    return ((x - m_fMinimum) * m_fGain) * (m_fMaximum - x);
}

//-----------------------------------------------------------------------------
// 3. Modules
//-----------------------------------------------------------------------------
ZrNeuralModule::ZrNeuralModule(ZrNeuralActivation* activation) : m_pActivation(activation)
{
    Resize(1);
}

ZrNeuralModule::~ZrNeuralModule()
{
    if (m_pActivation) {
        m_pActivation->~ZrNeuralActivation();
        ZrAllocator::Free(m_pActivation);
    }
    m_apIncoming.clear();
}

void ZrNeuralModule::Resize(u32 count)
{
    m_kNetInput.Resize(count, true);
    m_kOutput.Resize(count, true);
    m_kBias.Resize(count, true);
}

void ZrNeuralModule::AddIncomingLink(ZrNeuralLink* link)
{
    for (ZrNeuralLink* held : m_apIncoming)
        if (held == link)
            return;
    m_apIncoming.push_back(link);
}

void ZrNeuralModule::RemoveIncomingLink(ZrNeuralLink* link)
{
    for (auto it = m_apIncoming.begin(); it != m_apIncoming.end(); ++it) {
        if (*it == link) {
            m_apIncoming.erase(it);
            return;
        }
    }
}

namespace
{
// Copies src into dst, reusing dst's own buffer when it has one of the right size; a step then allocates nothing.
void CopyInto(ZrVecN& dst, const ZrVecN& src)
{
    u32 n = src.GetCount();
    if (dst.GetCount() != n || dst.GetShareCount() != 1) {
        dst.Resize(n, false);
    }
    if (n)
        std::memcpy(dst.GetWritable(), src.GetData(), n * sizeof(f32));
}
} // namespace

void ZrNeuralModuleStandard::Gather()
{
    if (m_bHeld)
        return;
    CopyInto(m_kNetInput, m_kBias);
    f32* input = m_kNetInput.GetWritable();
    for (const ZrNeuralLink* link : m_apIncoming)
        link->AddPropagated(input);
}

void ZrNeuralModuleStandard::Activate()
{
    if (m_bHeld)
        return;
    CopyInto(m_kOutput, m_kNetInput);
    u32 n = m_kOutput.GetCount();
    if (!n || !m_pActivation)
        return;
    f32* out = m_kOutput.GetWritable();
    for (u32 i = n; i-- > 0;)
        out[i] = m_pActivation->Evaluate(out[i]);
}

//-----------------------------------------------------------------------------
// 4. Links
//-----------------------------------------------------------------------------
ZrNeuralLink::ZrNeuralLink(ZrNeuralModule* source, ZrNeuralModule* destination)
    : m_pSource(source), m_kWeights(source->GetSize(), destination->GetSize())
{
}

void ZrNeuralLink::AddPropagated(f32* out) const
{
    ZrVecN contribution = Propagate();
    for (u32 i = 0, n = contribution.GetCount(); i < n; ++i)
        out[i] += contribution[i];
}

ZrVecN ZrNeuralLinkStandard::Propagate() const
{
    return m_kWeights.Multiply(m_pSource->m_kOutput);
}

void ZrNeuralLinkStandard::AddPropagated(f32* out) const
{
    u32 rows = m_kWeights.GetOutputCount();
    u32 columns = m_kWeights.GetInputCount();
    const f32* source = m_pSource->m_kOutput.GetData();
    if (m_pSource->m_kOutput.GetCount() < columns)
        return;
    for (u32 i = 0; i < rows; ++i) {
        f32 sum = 0.0f;
        for (u32 j = 0; j < columns; ++j)
            sum += m_kWeights.Get(i, j) * source[j];
        out[i] += sum;
    }
}

//-----------------------------------------------------------------------------
// 5. Networks
//-----------------------------------------------------------------------------
namespace
{
template <class T>
void DeleteNeural(T* object)
{
    if (!object)
        return;
    object->~T();
    ZrAllocator::Free(object);
}
} // namespace

ZrNeuralNet::~ZrNeuralNet()
{
    Clear();
}

void ZrNeuralNet::InsertInOrder(ModuleList& list, u32 index)
{
    // After the last member whose module index is lower; at the front when there is none.
    size_t at = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        for (u32 m = 0; m < index; ++m) {
            if (m_apModules[m] == list[k]) {
                at = k + 1;
                break;
            }
        }
    }
    list.insert(list.begin() + long(at), m_apModules[index]);
}

i32 ZrNeuralNet::FindIn(const ModuleList& list, u32 index) const
{
    if (index >= m_apModules.size())
        return NOT_FOUND;
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] == m_apModules[index])
            return i32(k);
    return NOT_FOUND;
}

bool ZrNeuralNet::AddModule(u32 position, ZrNeuralModule* module)
{
    ZR_ASSERT(position <= m_apModules.size());
    m_apModules.insert(m_apModules.begin() + long(position), module);
    InsertInOrder(m_apSideA, position);
    InsertInOrder(m_apSideB, position);
    return true;
}

bool ZrNeuralNet::AddLink(u32 from, u32 to, ZrNeuralLink* link)
{
    ZR_ASSERT(from < m_apModules.size() && to < m_apModules.size());
    auto key = std::make_pair(m_apModules[from], m_apModules[to]);
    if (m_kLinks.find(key) != m_kLinks.end()) {
        DeleteNeural(link);
        return false;
    }
    m_kLinks.emplace(key, link);
    m_apModules[to]->AddIncomingLink(link);
    return true;
}

ZrNeuralLink* ZrNeuralNet::FindLink(u32 from, u32 to) const
{
    auto found = m_kLinks.find(std::make_pair(m_apModules[from], m_apModules[to]));
    return found == m_kLinks.end() ? nullptr : found->second;
}

bool ZrNeuralNet::RemoveLink(u32 from, u32 to)
{
    auto found = m_kLinks.find(std::make_pair(m_apModules[from], m_apModules[to]));
    if (found == m_kLinks.end())
        return false;
    ZrNeuralLink* link = found->second;
    m_apModules[to]->RemoveIncomingLink(link);
    m_kLinks.erase(found);
    DeleteNeural(link);
    return true;
}

void ZrNeuralNet::RemoveFirstModule()
{
    if (m_apModules.empty())
        return;
    for (u32 i = 0, n = u32(m_apModules.size()); i < n; ++i) {
        RemoveLink(i, 0);
        RemoveLink(0, i);
    }
    ZrNeuralModule* first = m_apModules.front();
    m_apModules.erase(m_apModules.begin());
    for (ModuleList* side : {&m_apSideA, &m_apSideB}) {
        for (auto it = side->begin(); it != side->end(); ++it) {
            if (*it == first) {
                side->erase(it);
                break;
            }
        }
    }
    DeleteNeural(first);
}

void ZrNeuralNet::Clear()
{
    for (size_t n = m_apModules.size(); n > 0; --n)
        RemoveFirstModule();
}

u32 ZrNeuralNet::GetNeuronCount() const
{
    u32 count = 0;
    for (const ZrNeuralModule* module : m_apModules)
        count += module->GetSize();
    return count;
}

bool ZrNeuralNetForward::Propagate()
{
    if (m_apModules.empty())
        return false;
    for (ZrNeuralModule* module : m_apModules) {
        module->Gather();
        module->Activate();
    }
    return true;
}

bool ZrNeuralNetRecurrent::Propagate()
{
    if (m_apModules.empty())
        return false;
    for (ZrNeuralModule* module : m_apModules)
        module->Gather();
    for (ZrNeuralModule* module : m_apModules)
        module->Activate();
    return true;
}

f32 ZrNeuralNetRecurrent::Step(f32 blend)
{
    if (m_apModules.empty())
        return 0.0f;
    // Previous states as one flat array, module by module in list order.
    ZrDbVector<f32> previous;
    ZrDbVector<u32> offsets;
    previous.reserve(GetNeuronCount());
    offsets.reserve(m_apModules.size());
    for (const ZrNeuralModule* module : m_apModules) {
        offsets.push_back(u32(previous.size()));
        const ZrVecN& state = module->m_kOutput;
        previous.insert(previous.end(), state.GetData(), state.GetData() + state.GetCount());
    }
    Propagate();
    f32 sum = 0.0f;
    u32 neurons = 0;
    // The outputs are kept in module-list order, so one walk pairs each with its module position.
    size_t index = 0;
    for (ZrNeuralModule* module : m_apSideB) {
        while (m_apModules[index] != module)
            ++index;
        const f32* before = previous.data() + offsets[index];
        u32 n = module->m_kOutput.GetCount();
        f32* state = n ? module->m_kOutput.GetWritable() : nullptr;
        for (u32 i = 0; i < n; ++i) {
            f32 now = state[i];
            sum += std::fabs(now - before[i]);
            state[i] = blend * now + (1.0f - blend) * before[i];
        }
        neurons += n;
    }
    return neurons ? sum / f32(neurons) : 0.0f;
}

//-----------------------------------------------------------------------------
// 6. Training objects
//-----------------------------------------------------------------------------
ZrNeuralAlgoBackprop::ZrNeuralAlgoBackprop(u32 count, f32 first, f32 second, f32 third)
    : m_uGeneratorState(g_kRandomizerAi.Draw() ^ 0x075BD924u), m_uCount(count), m_afParameters{first, second, third}
{
}

ZrNeuralAlgoBackprop::~ZrNeuralAlgoBackprop()
{
    DeleteNeural(m_pNet);
    m_afWork.clear();
    m_afWork.shrink_to_fit();
}

ZrAssistantTrainer::ZrAssistantTrainer()
{
    void* block = ZrAllocator::Alloc(sizeof(ZrNeuralAlgoBackprop), alignof(ZrNeuralAlgoBackprop));
    m_pBackprop = block ? new (block) ZrNeuralAlgoBackprop(10, 0.0f, 0.75f, 0.8f) : nullptr;
    block = ZrAllocator::Alloc(sizeof(ZrPatternSet), alignof(ZrPatternSet));
    m_pPatterns = block ? new (block) ZrPatternSet() : nullptr;
    if (m_pBackprop)
        m_pBackprop->m_pPatterns = m_pPatterns;
}

ZrAssistantTrainer::~ZrAssistantTrainer()
{
    DeleteNeural(m_pNet);
    if (m_pPatterns)
        m_pPatterns->Clear();
    DeleteNeural(m_pPatterns);
    DeleteNeural(m_pBackprop);
    m_afValues.clear();
    m_afValues.shrink_to_fit();
}
