// ZrSoundComponent: an entity component that owns a tree of players (a complex-player configurator per include of
// its descriptor), holds an include's players back while a named building is closed, and moves their 3D position
// with a named emitter scene object: near the listener at once, far from it in steps of 0.3 s, interpolated.
// ZrSoundComponentDescriptor holds the includes read from the component's XML. Main thread only.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "media/audio/ZrDesignerEventComponent.h"
#include "scene/ZrDescriptor.h"

#include <memory>
#include <vector>

class ZrBuildingEntity;
class ZrDesignerEventComplexPlayerConfigurator;
class ZrDesignerEventSimplePlayer;
class ZrSceneObject;
class ZrSoundComponentEmitterCellInternalPath;

class ZrSoundComponentDescriptor : public ZrDescriptor
{
public:
    enum EDisablerKind : u32
    {
        DISABLER_OTHER = 0,
        DISABLER_BUILDING = 1,
    };
    // A flag of an entity that switches the include's players off.
    struct BooleanDisabler
    {
        ZrString8 m_strType;
        u32 m_uKind = DISABLER_OTHER;
        ZrString8 m_strEntity;
    };
    struct EmitterCell
    {
        ZrString8 m_strSceneObject;
        bool m_bCalculateInternalPath = false;
    };
    // One configurator file with its disablers and at most one emitter cell.
    struct Include : public ZrRefObject
    {
        ZrString16 m_strPath16;
        ZrString8 m_strPath;
        std::vector<BooleanDisabler> m_kDisablers;
        bool m_bHasEmitterCell = false;
        EmitterCell m_kEmitterCell;
    };
    // Bounds of what one descriptor may hold: data past them fails the load.
    static constexpr u32 MAX_INCLUDES = 64;
    static constexpr u32 MAX_DISABLERS = 32;
    static constexpr u32 MAX_NAME_LENGTH = 512;

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // "Include" children with their "BooleanDisabler" and "EmitterCell" children, in file order; a missing required
    // attribute or a "CalculateInternalPath" that is not a boolean fails the whole load; other children are ignored.
    bool StreamLoad(ZrGameStream& stream) override;
    bool StreamSave(ZrGameStream& stream) override;

    std::vector<ZrRefPtr<Include>> m_kIncludes;
};

class ZrSoundComponent : public ZrDesignerEventComponent
{
public:
    ZrSoundComponent();
    ~ZrSoundComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The includes' configurator files: the first that loads becomes the component's, the later ones its children
    // named by their paths. A file that fails leaves its players out.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // The first update binds owner, disablers, hearing distance and emitters; later ones smooth the position; then
    // the configurator's update.
    void Update(ZrUpdateContext& context) override;

    ZrDesignerEventComplexPlayerConfigurator* GetComplexPlayer() const { return m_kConfigurator.Get(); }
    // The player of the configurator's own configuration of that name, else of a child's; null without players.
    ZrDesignerEventSimplePlayer* GetPlayerByName(ZrLabel8 name);
    ZrDesignerEventSimplePlayer* GetPlayer(const ZrStringBase8& name);
    bool IsReady() const { return !m_bNeedsSetUp; }
    // The smoothed sound position handed to the players; null without an emitter.
    const ZrVec3* GetSoundPosition() const { return m_pPosition.get(); }
    ZrSceneObject* GetEmitter() const { return m_kEmitter.Get(); }

private:
    void SetUp();
    void SmoothPosition(f32 now);

    // Held, not only pointed at: the update reads its position every frame.
    ZrRefPtr<ZrSceneObject> m_kEmitter;
    std::unique_ptr<ZrVec3> m_pPosition;
    ZrRefPtr<ZrSoundComponentEmitterCellInternalPath> m_kInternalPath;
    f32 m_fSampleTime = 0.0f;
    ZrVec3 m_vCurrentSample = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_vPreviousSample = ZrVec3(0.0f, 0.0f, 0.0f);
    std::vector<ZrRefPtr<ZrSoundComponentDescriptor::Include>> m_kIncludes;
    bool m_bNeedsSetUp = true;
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> m_kConfigurator;
    // Mended: the buildings whose closed flags the players read are held, so a building that leaves its level
    // leaves no flag address behind.
    std::vector<ZrRefPtr<ZrBuildingEntity>> m_kBuildings;
};
