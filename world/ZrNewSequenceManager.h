// ZrNewSequenceManager: the level component that owns the keyframe sequences of simply animated objects (barriers,
// gates, flags): named sequences, each file loaded once through the sequence-file cache and shared by every entry
// that names it, the allowed transitions between them with their timing windows, and named behaviours holding
// animation controllers. ZrAnimationController is the reflected base of those controllers.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class ZrEngineSequenceData;

class ZrAnimationController : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrNewSequenceManager : public ZrLevelComponent
{
public:
    // Bounds of level data: a descriptor asking more fails its load.
    static constexpr u32 MAX_SEQUENCES = 1024;
    static constexpr u32 MAX_TRANSITIONS = 4096;
    static constexpr u32 MAX_BEHAVIOURS = 256;
    static constexpr u32 MAX_CONTROLLERS = 64;
    static constexpr u32 MAX_NAME_LENGTH = 255;
    // A transition window, in seconds, lies within [0, this].
    static constexpr f32 MAX_TRANSITION_SECONDS = 60.0f;

    struct SequenceEntry
    {
        ZrPath m_kPath;
        f32 m_fStartTime = 0.0f;
        f32 m_fDuration = 3.4028235e38f;
        f32 m_fFrequency = 1.0f;
        i32 m_iPriority = 0;
        // Set by a transition from the sequence to itself.
        bool m_bCyclic = false;
    };
    struct Transition
    {
        ZrLabel8 m_kIn;
        ZrLabel8 m_kOut;
        ZrString8 m_strInTag;
        ZrString8 m_strOutTag;
        f32 m_fMinDuration = 0.04f;
        f32 m_fMaxDuration = 0.04f;
    };
    using ControllerList = std::vector<ZrRefPtr<ZrAnimationController>>;

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        struct Sequence
        {
            ZrLabel8 m_kName;
            SequenceEntry m_kEntry;
        };
        struct Behaviour
        {
            ZrLabel8 m_kName;
            ControllerList m_kControllers;
        };

        // The "sequence", "transition" and "behaviour" children in document order; a missing required attribute,
        // a count, name or window out of bounds, another element or a controller that cannot be made fails it.
        bool StreamLoad(ZrGameStream& stream) override;

        std::vector<Sequence> m_kSequences;
        std::vector<Transition> m_kTransitions;
        std::vector<Behaviour> m_kBehaviours;
    };

    ZrNewSequenceManager();
    ~ZrNewSequenceManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Every sequence, then every transition, then every behaviour; a sequence that cannot be added fails it.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // A name already added warns "Sequence %s already added" and fails; a file that does not read, or whose first
    // object is no sequence data (logged by the cache), fails.
    bool AddSequence(ZrLabel8 label, const SequenceEntry& entry);
    // A transition from a sequence to itself makes that sequence cyclic (an unknown one is left alone).
    void AddTransition(const Transition& transition);
    void AddBehaviour(ZrLabel8 label, const ControllerList& controllers);

    const SequenceEntry* GetSequenceEntry(ZrLabel8 label) const;
    ZrEngineSequenceData* GetSequenceData(ZrLabel8 label) const;
    void FindTransitions(ZrLabel8 from, ZrLabel8 to, std::vector<const Transition*>& out) const;
    const ControllerList* FindBehaviour(ZrLabel8 label) const;
    u32 GetSequenceCount() const { return u32(m_kSequences.size()); }
    u32 GetLoadedFileCount() const { return u32(m_kLoadedFiles.size()); }

private:
    std::unordered_map<u32, SequenceEntry> m_kSequences;
    std::unordered_multimap<u32, Transition> m_kTransitions;
    std::map<std::u16string, ZrRefPtr<ZrEngineSequenceData>> m_kLoadedFiles;
    std::unordered_map<u32, ControllerList> m_kBehaviours;
};
