// EnMeshScreenFillingRenderView: the quad's property list and its per-frame update.
#include "engine/mesh/EnMeshScreenFillingRenderView.h"

EnScreenFillingRenderView* EnMeshScreenFillingRenderView::CreateView()
{
    return new EnMeshScreenFillingRenderView();
}

EnMeshScreenFillingRenderView::EnMeshScreenFillingRenderView()
    : m_spQuad(new EnMeshScreenElements(false, false, 1, 1, 1, 4, 4, 2, 2,
                                        EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE |
                                            EnDataStream::ACCESS_GPU_READ,
                                        false))
{
    const i32 iQuad = m_spQuad->Insert(4);
    m_spQuad->SetRectangle(iQuad, 0.0f, 0.0f, 1.0f, 1.0f);
    const f32 afCoordinates[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    m_spQuad->SetTextureArray(iQuad, 0, afCoordinates);
    m_spQuad->Update(0.0f);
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
