// ZrAudioObject: a scene object whose sound behaviour a subclass gives (the event reverb is the one subclass): mute
// and pause for scripts (registered by name), and a descriptor that can hang the object under a linked scene object.
// The link fields are kept but not resolved yet: no link provider reaches them. Main thread only.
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

        bool m_bAttachToLink = false;
        ZrString8 m_strLinkName;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    virtual void SetMuted(bool muted) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsMuted() const = 0;
    virtual bool IsPaused() const = 0;
};
