// EnMeshScreenFillingRenderView: the quad's property list and its per-frame update.
#include "engine/mesh/EnMeshScreenFillingRenderView.h"

EnScreenFillingRenderView* EnMeshScreenFillingRenderView::CreateView()
{
    return new EnMeshScreenFillingRenderView();
}

EnMeshScreenFillingRenderView::EnMeshScreenFillingRenderView() : m_spQuad(new EnMesh())
{
}

void EnMeshScreenFillingRenderView::AttachProperty(EnProperty* property)
{
    if (!property)
        return;
    m_spQuad->AddProperty(property);
    m_bPropertiesChanged = true;
}

void EnMeshScreenFillingRenderView::DetachProperty(EnProperty* property)
{
    m_spQuad->GetPropertyList().Remove(property);
    m_bPropertiesChanged = true;
}

void EnMeshScreenFillingRenderView::RemoveAllProperties()
{
    m_spQuad->RemoveAllProperties();
    m_bPropertiesChanged = true;
}

EnProperty* EnMeshScreenFillingRenderView::GetProperty(u32 type) const
{
    return m_spQuad->GetProperty(type);
}

EnPointer<EnProperty> EnMeshScreenFillingRenderView::RemoveProperty(u32 type)
{
    m_bPropertiesChanged = true;
    return m_spQuad->RemoveProperty(type);
}

void EnMeshScreenFillingRenderView::CalculatePVGeometry()
{
    if (m_bPropertiesChanged) {
        m_spQuad->UpdateProperties();
        m_bPropertiesChanged = false;
    }
    if (UpdateEffectState())
        m_spQuad->SetEffectState(m_pkEffectState);
    m_kGeometry.push_back(m_spQuad);
}
