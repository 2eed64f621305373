// ZrDesignerEventComplexPlayerConfigurator: the tree through which the game plays designer sounds by name. Each node
// knows, per sound name, which project, group and event to play and how (its configurations, authored in XML as
// "ZrDesignerEventSimplePlayerConfigurator" objects), hands out one simple player per name, made on first request and
// kept, and asks its named children first.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrAudioDirector;
class ZrDesignerEventSimplePlayer;

// One sound's configuration.
struct ZrDesignerEventPlayerConfig
{
    enum : u32
    {
        FLAG_PLAY_AUTO = 1,
        FLAG_NOT_MOVING = 2,
    };
    // The user name when not empty, else the event.
    ZrString8 m_strName;
    ZrString8 m_strProject;
    ZrString8 m_strGroup;
    ZrString8 m_strEvent;
    // "2d" exactly plays in 2D; anything else in 3D.
    ZrString8 m_strMode;
    ZrString8 m_strUserName;
    ZrVec3 m_vOffset = ZrVec3(0.0f, 0.0f, 0.0f);
    u32 m_uFlags = 0;
};

// The process's one set of sound configurations: the configurators of every level name the same sounds, so each
// distinct configuration is stored once and the descriptors and configurators point at it. Records never move.
class ZrDesignerEventPlayerConfigRegistry
{
public:
    // The stored record equal to config (same texts, offset and flags), made from a copy when new. Any thread.
    static const ZrDesignerEventPlayerConfig* Insert(const ZrDesignerEventPlayerConfig& config);
    // Empties the set: only when no descriptor or configurator holds a record.
    static void Clear();
    static u32 GetCount();
    // The labels of the six texts and the offset's and flags' four words, combined by exclusive or.
    static u32 Hash(const ZrDesignerEventPlayerConfig& config);
};

// The authoring data of a configurator: its configurations by the label of their names.
class ZrDesignerEventComplexPlayerDescriptor : public ZrDescriptor
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Every child "object" of class "ZrDesignerEventSimplePlayerConfigurator": "project", "group" and "event"
    // required, "userName" and "mode" optional, children "play_auto", "offset", "not_moving" by their "value".
    bool StreamLoad(ZrGameStream& stream) override;
    bool StreamSave(ZrGameStream& stream) override;

    // A later configuration of the same name replaces the earlier; the registry's record is kept.
    void AddConfiguration(const ZrDesignerEventPlayerConfig& config);
    const std::vector<const ZrDesignerEventPlayerConfig*>& GetConfigurations() const { return m_kConfigurations; }

private:
    std::vector<const ZrDesignerEventPlayerConfig*> m_kConfigurations;
};

// One configuration bound to its resolved event (an "object" of class "ZrDesignerEventSimplePlayerConfigurator").
class ZrDesignerEventSimplePlayerDescriptor : public ZrDescriptor
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool StreamLoad(ZrGameStream& stream) override;
    bool StreamSave(ZrGameStream& stream) override;

    ZrDesignerEventPlayerConfig m_kConfig;
};

class ZrDesignerEvent;

class ZrDesignerEventSimplePlayerConfigurator : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Resolves the event while the audio manager is up ("Cannot prepare an event : %1" otherwise).
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    ZrDesignerEventSimplePlayerDescriptor m_kDescriptor;
    ZrDesignerEvent* m_pEvent = nullptr;
};

class ZrAttachedParameterConfig;
class ZrSceneObject;

class ZrDesignerEventComplexPlayerConfigurator : public ZrObject
{
public:
    using ValueFunction = f32 (*)(u32, u32, u32);

    ZrDesignerEventComplexPlayerConfigurator();
    ~ZrDesignerEventComplexPlayerConfigurator() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The top object of the file's object stream when it is a configurator; null after one line otherwise.
    static ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> LoadFromFile(const ZrPath& path);

    // The descriptor's configurations become the node's; the automatic players are made at the first update.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Once per frame from its holder: automatic players at the first, re-requests, out-of-range and finished players,
    // then the children.
    virtual void Update();

    // A later configuration of the same name replaces the earlier.
    void AddConfiguration(const ZrDesignerEventPlayerConfig& config);
    bool HasConfiguration(ZrLabel8 name) const { return FindConfiguration(name) != nullptr; }

    // The kept player of the name, else a child's, else one made from the node's configuration of the name; null
    // while the audio manager is not initialised, for an unknown name, or when the configuration cannot be resolved
    // (one warning per attempt: "Cannot prepare an event project : %s\n", "... group ...", "... event ...").
    ZrDesignerEventSimplePlayer* GetPlayer(const ZrStringBase8& name);
    // The node's configuration of that label, else each child's in turn.
    ZrDesignerEventSimplePlayer* GetPlayerByLabel(ZrLabel8 name);
    // Stops and forgets every kept player, here and in every child.
    void StopAll();
    // Keeps the first child of a name ("ZrDesignerEventComplexPlayerConfigurator %s already exists.\n").
    ZrDesignerEventComplexPlayerConfigurator* AddChild(const ZrStringBase8& name,
                                                        ZrDesignerEventComplexPlayerConfigurator* child);
    // "ZrDesignerEventComplexPlayerConfigurator %s does not exists.\n" for a name it lacks.
    ZrDesignerEventComplexPlayerConfigurator* GetChild(const ZrStringBase8& name) const;
    void SetOwner(ZrSceneObject* owner);
    ZrSceneObject* GetOwner() const { return m_pOwner; }
    void DetachOwner(ZrSceneObject* owner);
    void AddBlockingFlag(const bool* flag) { m_kBlockingFlags.push_back(flag); }
    void SetHearingDistance(f32 distance) { m_fHearingDistance = distance; }
    void SetPositionSource(const ZrVec3* source) { m_pPositionSource = source; }
    // Hands every kept player back to the director's fade out.
    void FadeOutPlayers(ZrAudioDirector* director, ZrLabel8 player, u32 milliseconds);
    ZrAttachedParameterConfig* SetAttachedParameter(const ZrStringBase8& parameter, const ZrStringBase8& player,
                                                    ValueFunction function, u32 argument, bool continuous,
                                                    u32 valueMode);
    void LoadAttachedParameters(u32 argument, const ZrPath& path, const ZrStringBase8& parameter,
                                ValueFunction function);
    bool HasAttachedParameter(const ZrStringBase8& player) const;
    void AddOutOfRange(ZrDesignerEventSimplePlayer* player);
    void RemoveOutOfRange(ZrDesignerEventSimplePlayer* player);
    void AddFinished(ZrDesignerEventSimplePlayer* player);

    u32 GetKeptPlayerCount() const { return static_cast<u32>(m_kPlayers.size()); }
    u32 GetOutOfRangeCount() const { return static_cast<u32>(m_kOutOfRange.size()); }
    u32 GetFinishedCount() const { return static_cast<u32>(m_kFinished.size()); }

private:
    struct Child
    {
        ZrLabel8 m_kName;
        ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> m_kConfigurator;
    };
    struct Attached
    {
        ZrLabel8 m_kPlayer;
        ZrRefPtr<ZrAttachedParameterConfig> m_kConfig;
    };

    const ZrDesignerEventPlayerConfig* FindConfiguration(ZrLabel8 name) const;
    ZrDesignerEventSimplePlayer* FindKept(ZrLabel8 name) const;
    ZrRefPtr<ZrDesignerEventSimplePlayer> MakePlayer(const ZrDesignerEventPlayerConfig& config);
    void StoreAttached(ZrLabel8 player, ZrAttachedParameterConfig* config, bool here);

    std::vector<const ZrDesignerEventPlayerConfig*> m_kConfigurations;
    std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> m_kPlayers;
    std::vector<Child> m_kChildren;
    std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> m_kOutOfRange;
    std::vector<ZrRefPtr<ZrDesignerEventSimplePlayer>> m_kFinished;
    std::vector<ZrLabel8> m_kReRequests;
    std::vector<Attached> m_kAttached;
    ZrSceneObject* m_pOwner = nullptr;
    std::vector<const bool*> m_kBlockingFlags;
    f32 m_fHearingDistance = 0.0f;
    const ZrVec3* m_pPositionSource = nullptr;
    bool m_bFirstUpdatePending = false;
};
