// EnProperty: render-state properties attached to scene objects, one class per type number, and the accumulated
// state (one property per type) that reaches renderable objects.
#pragma once

#include "engine/main/EnObjectNET.h"

class EnProperty : public EnObjectNET
{
    EN_DECLARE_RTTI(EnProperty)

public:
    enum EType : u32
    {
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        RENDERER_SPECIFIC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        MAX_TYPES = 12,
    };

    virtual u32 Type() const = 0;
    // Runs every controller of the property's chain.
    virtual void Update(f32 fTime);

    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
};

class EnPropertyState : public EnRefObject
{
public:
    // Every slot holds the process-wide default of its type.
    EnPropertyState();
    EnPropertyState(const EnPropertyState& k);
    ~EnPropertyState() override;

    void Reset();
    EnProperty* GetProperty(u32 uType) const { return uType < EnProperty::MAX_TYPES ? m_aspProperty[uType].Get() : nullptr; }
    // Stores the property in the slot of its type.
    void SetProperty(EnProperty* pkProperty);

    // The defaults are created when the main library starts and released when it stops.
    static void SetDefault(u32 uType, EnProperty* pkProperty);
    static EnProperty* GetDefault(u32 uType);
    static void ReleaseDefaults();

private:
    EnPointer<EnProperty> m_aspProperty[EnProperty::MAX_TYPES];
};
