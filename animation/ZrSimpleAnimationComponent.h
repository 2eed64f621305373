// ZrSimpleAnimationComponent: plays named animation files on an entity that is not a person (a door, a flag, a prop):
// a table of tagged sequences from the scene description, one of which may start on attachment, and the script
// methods that start one by tag or path, stop all and ask what plays.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <map>

class ZrEngineControllerSequence;
class ZrUpdateContext;
class ZrEntity;

class ZrSimpleAnimationComponent : public ZrEntityComponent
{
public:
    struct SequenceInfo
    {
        ZrPath m_kPath;
        bool m_bCumulative = true;
        bool m_bPlayOnAttach = false;
        // The tag's own text, so that a saved table loads under the same labels.
        ZrString8 m_strTag;
    };
    // Keyed by the label's value: the iteration order is the same on every run.
    using SequenceTable = std::map<u32, SequenceInfo>;

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Each child is one entry: "tag", "cumulative", "play_on_attach", "sequence"; the last of a tag wins.
        bool StreamLoad(ZrGameStream& stream) override;
        // One "sequence" child per entry, the tag written as its text.
        bool StreamSave(ZrGameStream& stream) override;

        SequenceTable m_kSequences;
    };

    ZrSimpleAnimationComponent();
    ~ZrSimpleAnimationComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The owner gets a controller manager; the first entry to play on attach starts. A model still making its meshes
    // (a level's props attach before their meshes load) gets both at the first update after its meshes are made: a
    // manager made before them would bind none of their nodes.
    bool OnTargetAttach() override;
    // Only while an attachment waits for the model's meshes.
    void Update(ZrUpdateContext& context) override;
    // The active sequence goes and the owner gives its controller manager up.
    bool OnTargetDetach(bool bulk) override;

    ZrPath GetSequencePath(ZrLabel8 tag) const;
    // An unknown tag is added (logged).
    void SetSequencePath(ZrLabel8 tag, const ZrPath& path);
    bool StartSequence(ZrLabel8 tag);
    bool StartSequenceByPath(ZrLabel8 tag, const ZrPath& path);
    bool StopSequence();
    // Running, not easing in or out.
    bool IsPlaying() const;
    ZrEngineControllerSequence* GetActiveSequence() const;

    const SequenceTable& GetSequences() const { return m_kSequences; }

private:
    ZrEntity* GetOwnerEntity() const;
    // The owner's controller manager and the first entry to play on attach.
    void StartOnAttach();

    ZrRefPtr<ZrEngineControllerSequence> m_kActive;
    SequenceTable m_kSequences;
    bool m_bAttachPending = false;
};
