// ZrAudioObject: a scene object whose sound behaviour a subclass gives (the event reverb is the one subclass): mute
// and pause for scripts (registered by name), and a descriptor that can hang the object under a linked scene object
// (attributes "attach_to_link" and "link"), whose engine root node then takes this object's root as a child. Main
// thread only.
#pragma once

#include "core/ZrString.h"
#include "scene/ZrSceneObject.h"

class ZrAudioObject : public ZrSceneObject
{
public:
    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Both optional: a flag that is not a boolean fails the load.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        // Written only when the flag is set or a name is given.
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        bool m_bAttachToLink = false;
        ZrString8 m_strLinkName;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The scene-object initialisation; with the attach flag and a name, a link request to the named object.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // The linked object's root, when it is an engine node, takes this object's root as a child; false otherwise.
    bool AttachToLinked(ZrObject* target);

    virtual void SetMuted(bool muted) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsMuted() const = 0;
    virtual bool IsPaused() const = 0;
};
