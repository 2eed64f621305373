// ZrPhysicsObject: the base of everything a physics scene holds (actors, cloths): its scene link and the three
// operations with which the scene creates, links and releases the object's SDK data.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrDescriptor.h"

class ZrErrorContext;
class ZrPhysXStream;
class ZrPhysXStreamScene;
class ZrPhysicsScene;

class ZrPhysicsObject : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Where the object's physics file description is: the file ("path", read with the data-path reader, its text
    // kept beside it), the scene ("scene") and the object ("object") in it, the required "nxu" child's attributes.
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        const ZrPath& GetNxuStreamPath() const { return m_kNxuStreamPath; }
        void SetNxuStreamPath(const ZrPath& path)
        {
            m_kNxuStreamPath = path;
            m_strNxuStreamPathText = ZrString16();
        }
        const ZrString8& GetNxuSceneId() const { return m_strNxuSceneId; }
        void SetNxuSceneId(const ZrString8& id) { m_strNxuSceneId = id; }
        const ZrString8& GetNxuObjectId() const { return m_strNxuObjectId; }
        void SetNxuObjectId(const ZrString8& id) { m_strNxuObjectId = id; }

        ZrPath m_kNxuStreamPath;
        ZrString16 m_strNxuStreamPathText; // as written, when read from a file
        ZrString8 m_strNxuSceneId;
        ZrString8 m_strNxuObjectId;
    };

    // The SDK's force modes, passed to it unchanged.
    enum ForceMode : u32
    {
        FM_FORCE = 0,
        FM_IMPULSE = 1,
        FM_VELOCITY_CHANGE = 2,
        FM_SMOOTH_IMPULSE = 3,
        FM_SMOOTH_VELOCITY_CHANGE = 4,
        FM_ACCELERATION = 5,
    };

    // The scene the object is attached to, or null (not counted: the scene holds the object).
    ZrPhysicsScene* GetPhysicsScene() const { return m_pPhysicsScene; }

    // Each answers true on success; called by the scene only.
    virtual bool InitializePhysicsData() = 0;
    virtual bool LinkPhysicsData() = 0;
    virtual bool ReleasePhysicsData() = 0;

protected:
    ZrPhysicsObject() = default;
    // The physics file the descriptor names, loaded into the stream, and its scene; null after one error reported
    // to the context (the file's own, or "Cannot find a "X" scene in <path>"). The path is the file's, as text.
    static ZrPhysXStreamScene* OpenDescribedScene(const Descriptor& own, ZrErrorContext* context,
                                                  ZrRefPtr<ZrPhysXStream>& stream, ZrString8& path);
    // Reports the text to the context, when there is one; false.
    static bool ReportStreamError(ZrErrorContext* context, const ZrString8& text);

private:
    friend class ZrPhysicsScene;
    ZrPhysicsScene* m_pPhysicsScene = nullptr;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPhysicsObject::ForceMode);
