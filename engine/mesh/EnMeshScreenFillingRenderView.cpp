// EnMeshScreenFillingRenderView: the quad's geometry, its property list and its per-frame update.
#include "engine/mesh/EnMeshScreenFillingRenderView.h"

#include "engine/main/EnRenderObject.h"
#include "engine/mesh/EnDataStream.h"

EnScreenFillingRenderView* EnMeshScreenFillingRenderView::CreateView()
{
    return new EnMeshScreenFillingRenderView();
}

EnMeshScreenFillingRenderView::EnMeshScreenFillingRenderView() : m_spQuad(new EnMesh())
{
    // The unit square of the screen-space camera, (0, 0) at the top left, its coordinates running with it: the
    // quad covers the viewport and its texture's (0, 0) lies at the viewport's top left.
    constexpr u8 ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    const f32 afPositions[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const f32 afCoordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const u16 auIndices[6] = {0, 1, 2, 1, 3, 2};
    EnDataStreamRef* pkIndex = nullptr;
    if (m_spQuad->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 4, ACCESS,
                            EnDataStream::USAGE_VERTEX, afPositions) &&
        m_spQuad->AddStream(EnRenderObject::GetCommonSemanticName(5), 0, EnDataStreamElement::F_FLOAT32_2, 4, ACCESS,
                            EnDataStream::USAGE_VERTEX, afCoordinates))
        pkIndex = m_spQuad->AddStream(EnRenderObject::GetCommonSemanticName(16), 0, EnDataStreamElement::F_UINT16_1, 6,
                                      ACCESS, EnDataStream::USAGE_VERTEX_INDEX, auIndices);
    if (!pkIndex)
        return;
    m_spQuad->SetSubmeshCount(1);
    pkIndex->BindRegionToSubmesh(0, {0, 6});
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
