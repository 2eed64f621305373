// ZrFlashMovie3D: a movie drawn as a plane of the 3D scene (its bridge movie an EnGFxMovie3D), bound to the model
// the Flash manager places it on every step.
#pragma once

#include "core/ZrRefPtr.h"
#include "gui/ZrFlashMovie.h"
#include "scene/ZrSceneObject.h"

class EnGFxMovie3D;

class ZrFlashMovie3D : public ZrFlashMovie
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrFlashMovie3D(EnGFxMovie3D* bridge);

    EnGFxMovie3D* GetBridgeMovie3D() const;
    // Set by the 3D interfaces when they bind the movie; null unbinds it.
    void SetModel(ZrSceneObject* model) { m_spModel = model; }
    ZrSceneObject* GetModel() const { return m_spModel.Get(); }

private:
    void* m_pReserved = nullptr;
    ZrRefPtr<ZrSceneObject> m_spModel;
};
