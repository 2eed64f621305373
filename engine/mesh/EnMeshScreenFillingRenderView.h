// EnMeshScreenFillingRenderView: the concrete screen-filling render view: a quad mesh with its own property list,
// rebuilt into the quad's states when the properties or effects changed. The mesh library installs its factory at
// start-up; the quad is a screen-element rectangle over the whole target, (0, 0) to (1, 1).
#pragma once

#include "engine/frame/EnRenderView.h"
#include "engine/mesh/EnMeshScreenElements.h"

class EnMeshScreenFillingRenderView : public EnScreenFillingRenderView
{
public:
    // The factory the mesh library installs.
    static EnScreenFillingRenderView* CreateView();

    // At the front of the quad's property list.
    void AttachProperty(EnProperty* property) override;
    void DetachProperty(EnProperty* property) override;
    void RemoveAllProperties() override;
    EnProperty* GetProperty(u32 type) const override;
    EnPointer<EnProperty> RemoveProperty(u32 type) override;
    EnRenderObject* GetScreenFillingQuad() const override { return m_spQuad; }
    // Callers may change its texture coordinates or vertices.
    EnMeshScreenElements* GetScreenQuad() const { return m_spQuad; }
    // The quad, after bringing its property and effect states up to date.
    void CalculatePVGeometry() override;

private:
    EnMeshScreenFillingRenderView();

    EnPointer<EnMeshScreenElements> m_spQuad;
    bool m_bPropertiesChanged = false;
};
