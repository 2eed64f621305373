// ZrAnimationComponent and ZrBehaviourComponent: the entity components of objects that play keyframe sequences of the
// level's sequence manager without the person animation (barriers, gates, flags, machines). The animation component
// plays sequences on request and can chain one to the next; the behaviour component updates an owned behaviour
// object (a controller instance), then its player. Both make a cumulative controller manager and a sequence player at activation.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <utility>
#include <vector>

class ZrAnimationControllerInstance;
class ZrEngineControllerManager;
class ZrNewSequenceManager;
class ZrSequencePlayer;
class ZrUpdateContext;

class ZrAnimationComponent : public ZrEntityComponent
{
public:
    using Chain = std::pair<ZrLabel8, ZrLabel8>; // from, to
    // Bounds of level data: more chains, or a longer name, fail the descriptor's load.
    static constexpr u32 MAX_CHAINS = 64;
    static constexpr u32 MAX_NAME_LENGTH = 255;

    // The level's chain table: "chain" children with the sequence names "from" and "to", in document order (a door's
    // opening chained to its held open pose); an optional "start", the sequence asked for while none plays (a flag's
    // loop from the level's start).
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        std::vector<std::pair<ZrString16, ZrString16>> m_kChains;
        ZrString16 m_strStart;
    };

    ZrAnimationComponent();
    ~ZrAnimationComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // The controller manager and the player over the owner's root node; false without a scene object.
    bool OnActivate() override;
    // The start sequence while none plays, the chain rule, else the player's update.
    void Update(ZrUpdateContext& context) override;

    // Script method: the player's request with the target entry's frequency; false without a player.
    bool SetTargetSequence(ZrLabel8 label);

    void AddChain(ZrLabel8 from, ZrLabel8 to) { m_kChains.emplace_back(from, to); }
    const std::vector<Chain>& GetChains() const { return m_kChains; }
    void SetStartSequence(ZrLabel8 label) { m_kStart = label; }
    ZrLabel8 GetStartSequence() const { return m_kStart; }
    ZrSequencePlayer* GetPlayer() const { return m_spPlayer.Get(); }
    // For an owner made without a level (and for tests): the player over that manager and sequences.
    void SetPlayer(ZrSequencePlayer* player);

private:
    ZrRefPtr<ZrEngineControllerManager> m_spControllers;
    ZrRefPtr<ZrSequencePlayer> m_spPlayer;
    std::vector<Chain> m_kChains;
    ZrLabel8 m_kStart;
};

class ZrBehaviourComponent : public ZrEntityComponent
{
public:
    ZrBehaviourComponent();
    ~ZrBehaviourComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnActivate() override;
    // The behaviour's update, then the player's.
    void Update(ZrUpdateContext& context) override;

    ZrSequencePlayer* GetPlayer() const { return m_spPlayer.Get(); }
    void SetPlayer(ZrSequencePlayer* player);
    void SetBehaviour(ZrAnimationControllerInstance* behaviour);
    ZrAnimationControllerInstance* GetBehaviour() const { return m_spBehaviour.Get(); }

    ZrLabel8 m_kLabels[3];

private:
    ZrRefPtr<ZrSequencePlayer> m_spPlayer;
    ZrRefPtr<ZrAnimationControllerInstance> m_spBehaviour;
};

// The level's sequence manager, found from a component's owning entity; null without one.
ZrNewSequenceManager* ZrFindSequenceManagerOf(const ZrComponent* component);
