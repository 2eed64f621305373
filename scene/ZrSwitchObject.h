// Points of the scene framework (a scene object's transform, a light's parameters, a switch's key value) and the
// switches: level components that show or hide meshes, textures, lights and shadows by tag as their interpolator's
// key value crosses one half, on every scene object of the level and on each that joins it later.
#pragma once

#include "animation/ZrInterpolator.h"
#include "core/ZrQuaternion.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <map>

class ZrMesh;
class ZrSceneObject;
class ZrTexture;

//-----------------------------------------------------------------------------
// Points
//-----------------------------------------------------------------------------

class ZrSceneObjectPoint : public ZrInterpolationPoint
{
public:
    enum EChannel : u32
    {
        CHANNEL_TRANSLATION = 0x1,
        CHANNEL_ROTATION = 0x2,
        CHANNEL_SCALE = 0x4,
    };

    ZrSceneObjectPoint() : ZrSceneObjectPoint(3) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool Load(ZrGameStream& stream) override;
    bool Save(ZrGameStream& stream) override;
    void AddChangeFlags(const ZrInterpolationPoint& source, u32 bits) override;
    void Capture(ZrObject* target) override;
    void Apply(ZrObject* target) override;
    void BeginBlend() override;
    void Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount) override;
    void AfterAccumulate(const ZrInterpolationPoint& point) override;
    void EndBlend() override;
    void FinishPair(const ZrInterpolationPoint& p, const ZrInterpolationPoint& q, f32 t) override;

    // The target itself, or an entity's scene object; null (logged) for anything else.
    static ZrSceneObject* ResolveTarget(ZrObject* target, const ZrRttiGenericClass* type);

    ZrQuaternion m_kRotation{1.0f, 0.0f, 0.0f, 0.0f};
    ZrVec3 m_vTranslation{0.0f, 0.0f, 0.0f};
    f32 m_fScale = 1.0f;

protected:
    explicit ZrSceneObjectPoint(u32 attributeCount) : ZrInterpolationPoint(attributeCount) {}
    // The channels of this class, for the light point's own order.
    bool LoadTransform(ZrGameStream& stream);
    void SaveTransform(ZrGameStream& stream);
};

class ZrLightPoint : public ZrSceneObjectPoint
{
public:
    enum EChannel : u32
    {
        CHANNEL_CONST_ATTENUATION = 0x8,
        CHANNEL_LINEAR_ATTENUATION = 0x10,
        CHANNEL_QUADRATIC_ATTENUATION = 0x20,
        CHANNEL_INNER_ANGLE = 0x40,
        CHANNEL_OUTER_ANGLE = 0x80,
        CHANNEL_EXPONENT = 0x100,
        CHANNEL_AMBIENT = 0x200,
        CHANNEL_DIFFUSE = 0x400,
        CHANNEL_SPECULAR = 0x800,
        CHANNEL_DIMMER = 0x1000,
    };
    // The scalar channels in bit order, from the constant attenuation (bit 3) to the exponent (bit 8).
    static constexpr u32 SCALAR_COUNT = 6;

    ZrLightPoint();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool Load(ZrGameStream& stream) override;
    bool Save(ZrGameStream& stream) override;
    void AddChangeFlags(const ZrInterpolationPoint& source, u32 bits) override;
    void Capture(ZrObject* target) override;
    void Apply(ZrObject* target) override;
    void BeginBlend() override;
    void Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount) override;

    // Constant, linear, quadratic attenuation, inner angle, outer angle (degrees), exponent.
    f32 m_afScalars[SCALAR_COUNT] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    ZrVec3 m_avColors[3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}; // ambient, diffuse, specular
    f32 m_fDimmer = 1.0f;
};

class ZrSwitchPoint : public ZrInterpolationPoint
{
public:
    ZrSwitchPoint() : ZrInterpolationPoint(1) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool Load(ZrGameStream& stream) override;
    bool Save(ZrGameStream& stream) override;
    void AddChangeFlags(const ZrInterpolationPoint& source, u32 bits) override;
    // Turns a switch on above one half and off below it; exactly one half changes nothing.
    void Apply(ZrObject* target) override;
    void BeginBlend() override { m_fKeyValue = 0.0f; }
    void Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount) override;

    f32 m_fKeyValue = 0.0f;
};

//-----------------------------------------------------------------------------
// Switches
//-----------------------------------------------------------------------------

class ZrSwitchObject : public ZrLevelComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The interpolator, read from the same element.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrRefPtr<ZrInterpolator> m_kInterpolator;
    };

    enum EState : i32
    {
        STATE_ON = 0,
        STATE_OFF = 1,
        STATE_UNSET = 2,
    };

    ZrSwitchObject();
    ~ZrSwitchObject() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void PreUpdate(ZrUpdateContext& context) override;
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // Both apply the rule to every scene object of the level, even when the state does not change.
    void SetOn();
    void SetOff();
    // valid: the state is set; on: it is on.
    void GetState(bool& valid, bool& on) const;
    i32 GetStateCode() const { return m_iState; }
    ZrInterpolator* GetInterpolator() const { return m_kInterpolator.Get(); }
    void SetInterpolator(ZrInterpolator* interpolator) { m_kInterpolator = interpolator; }

    virtual void ApplyOn();
    virtual void ApplyOff();
    // The current state's rule to one object that joined the level; nothing while unset.
    virtual void OnSceneObjectAttached(ZrSceneObject* object);

protected:
    // The subclass's rule for one scene object.
    virtual void ApplyRule(ZrSceneObject* object, bool on) = 0;
    void ApplyToLevel(bool on);

private:
    void Subscribe();
    void Unsubscribe();
    static void SceneObjectAttached(void* self, void* object, void* level);

    ZrRefPtr<ZrInterpolator> m_kInterpolator;
    i32 m_iState = STATE_UNSET;
    ZrLevel* m_pSubscribedLevel = nullptr;
};

// Descriptor attributes shared by the tag switches: each named attribute is a required 16-bit text.
class ZrTagSwitchDescriptor : public ZrSwitchObject::Descriptor
{
public:
    bool LoadTags(ZrGameStream& stream, const ZrConstString16* names, ZrString16* out, u32 count);
    static void SaveTags(ZrGameStream& stream, const ZrConstString16* names, const ZrString16* values, u32 count);
};

class ZrMeshVisibilitySwitch : public ZrSwitchObject
{
public:
    class Descriptor : public ZrTagSwitchDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrString16 m_astrTags[2]; // show, hide
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void SetTags(const ZrString8& show, const ZrString8& hide);

protected:
    void ApplyRule(ZrSceneObject* object, bool on) override;

private:
    ZrString8 m_strShowTag;
    ZrString8 m_strHideTag;
};

class ZrTextureVisibilitySwitch : public ZrSwitchObject
{
public:
    class Descriptor : public ZrTagSwitchDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrString16 m_astrAttributes[3]; // map, show, hide
    };

    ZrTextureVisibilitySwitch();
    ~ZrTextureVisibilitySwitch() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // False for a text that names no material map.
    bool SetMap(const ZrStringBase16& map);
    void SetTags(const ZrString8& show, const ZrString8& hide);
    u32 GetSavedTextureCount() const { return u32(m_kSavedTextures.size()); }

protected:
    void ApplyRule(ZrSceneObject* object, bool on) override;

private:
    std::map<ZrMesh*, ZrRefPtr<ZrTexture>> m_kSavedTextures;
    u32 m_uMap = 0;
    ZrString8 m_strShowTag;
    ZrString8 m_strHideTag;
};

class ZrLightVisibilitySwitch : public ZrSwitchObject
{
public:
    class Descriptor : public ZrTagSwitchDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrString16 m_astrTags[2]; // show, hide
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void SetTags(const ZrString8& show, const ZrString8& hide);

protected:
    void ApplyRule(ZrSceneObject* object, bool on) override;

private:
    ZrString8 m_strShowTag;
    ZrString8 m_strHideTag;
};

class ZrShadowSwitch : public ZrSwitchObject
{
public:
    class Descriptor : public ZrTagSwitchDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrString16 m_astrTags[4]; // caster show, caster hide, receiver show, receiver hide
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void SetTags(const ZrString8& casterShow, const ZrString8& casterHide, const ZrString8& receiverShow,
                 const ZrString8& receiverHide);

protected:
    void ApplyRule(ZrSceneObject* object, bool on) override;

private:
    ZrString8 m_astrTags[4];
};
