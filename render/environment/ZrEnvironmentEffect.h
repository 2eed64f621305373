// ZrEnvironmentEffect: gives reflective surfaces the cube map of an environment probe. The objects it affects are
// searched for their authored environment-map texture effects; every node such an effect lights is re-bound to a
// probe's own texture effect, statically by name or dynamically to the nearest probe, and each probe's effect shows
// the map of the key-frame group nearest the current position of its cycle.
#pragma once

#include "animation/ZrKeyFrame.h"
#include "app/ZrEnvironmentManager.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "engine/main/EnPoint3.h"
#include "scene/ZrEffect.h"

#include <vector>

class EnAVObject;
class EnTextureEffect;
class ZrKeyFrame;

class ZrEnvironmentEffect : public ZrEffect
{
public:
    class Descriptor : public ZrEffect::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "probe" and "key_frame" children with "name", the required "manager" attribute, "binding" children
        // with "object" and "probe".
        bool StreamLoad(ZrGameStream& stream) override;
        // Exactly one manager name is required.
        bool StreamSave(ZrGameStream& stream) override;

        struct Binding
        {
            ZrString8 m_strObject;
            ZrString8 m_strProbe;
        };
        std::vector<ZrString8> m_aProbes;
        std::vector<ZrString8> m_aKeyFrames;
        std::vector<ZrString8> m_aManagers;
        std::vector<Binding> m_aBindings;
    };

    // Squared distance a dynamic node moves before it is bound again.
    static constexpr f32 REBIND_DISTANCE_SQUARED = 0.1f;
    // The engine's environment-map texture type.
    static constexpr u32 ENVIRONMENT_MAP_TYPE = 2;

    ZrEnvironmentEffect();
    ~ZrEnvironmentEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Forgets the probes, key frames and manager, and links their names again.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // The build: probe records, entries per key-frame group registered with the manager, the static bindings; a
    // binding naming no probe fails with "Cannot find a probe for static binding\n".
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // The maps nearest each cycle's position, then dynamic nodes that moved go to the nearest probe.
    void Update(ZrUpdateContext& context) override;
    bool AttachAffectedObject(ZrSceneObject* object) override;
    bool DetachAffectedObject(ZrSceneObject* object) override;

    // The cyclic distance of two positions in [0, 1).
    static f32 CycleDistance(f32 a, f32 b);

    u32 GetProbeCount() const { return u32(m_kProbes.size()); }
    u32 GetProbeRecordCount() const { return u32(m_kRecords.size()); }
    u32 GetStaticBindingCount() const { return u32(m_kStatic.size()); }
    u32 GetDynamicBindingCount() const { return u32(m_kDynamic.size()); }
    // The texture effect a node is bound to now, or null when it has no binding.
    EnTextureEffect* GetCurrentEffect(const EnAVObject* node) const;
    EnTextureEffect* GetProbeEffect(u32 record) const;
    ZrEnvironmentManager* GetManager() const { return m_pManager; }

    // Public for the link handlers.
    void AddProbe(ZrEnvironmentProbe* probe) { m_kProbes.emplace_back(probe); }
    void AddKeyFrame(ZrKeyFrame* keyFrame) { m_kKeyFrames.emplace_back(keyFrame); }
    void SetManager(ZrEnvironmentManager* manager) { m_pManager = manager; }

    // What the manager hands back: the cube map of one probe and key-frame group (on a worker thread).
    class Entry : public ZrEnvironmentManager::Consumer
    {
    public:
        void SetEnvironmentMap(EnTexture* cubeMap) override;
        EnTexture* GetTexture();

        std::vector<ZrKeyFrame*> m_kKeyFrames;
        ZrEnvironmentProbe* m_pProbe = nullptr;

    private:
        ZrMutex m_kLock;
        EnPointer<EnTexture> m_spTexture;
    };

private:
    struct ProbeRecord
    {
        EnPointer<EnTextureEffect> m_spEffect;
        std::vector<ZrRefPtr<Entry>> m_kEntries;
        ZrRefPtr<ZrEnvironmentProbe> m_kProbe;
        ZrLabel8 m_kLabel;
    };
    struct Binding
    {
        EnTextureEffect* m_pAuthored; // the scene file's own effect, held by its scene graph
        EnPointer<EnAVObject> m_spNode;
        EnTextureEffect* m_pCurrent;
        EnPoint3 m_kLastPosition{100000000.0f, 100000000.0f, 100000000.0f};
        ZrSceneObject* m_pOwner;
        ProbeRecord* m_pRecord; // static bindings only
    };
    struct NameBinding
    {
        ZrLabel8 m_kObject;
        ProbeRecord* m_pRecord;
    };

    static void MoveNode(Binding& binding, EnTextureEffect* to);
    ProbeRecord* FindNameBinding(ZrLabel8 object) const;
    void RegisterObject(ZrSceneObject* object);
    void UnregisterObject(ZrSceneObject* object);
    void CollectBindings(EnAVObject* engineObject, ZrSceneObject* owner);

    std::vector<ZrRefPtr<ZrEnvironmentProbe>> m_kProbes;
    std::vector<ZrRefPtr<ZrKeyFrame>> m_kKeyFrames;
    ZrEnvironmentManager* m_pManager = nullptr;
    std::vector<ProbeRecord*> m_kRecords;
    std::vector<Binding> m_kStatic;
    std::vector<Binding> m_kDynamic;
    std::vector<NameBinding> m_kNameBindings;
};
