// EnScreenGeometry: stream records, equality and cloning of the legacy screen-space classes, and the element pool.
// Sections follow the header's: 1. screen elements, 2. element pool and geometry, 3. polygons and textures,
// 4. screen-space camera.
#include "engine/main/EnScreenGeometry.h"

#include "engine/main/EnViewerStrings.h"

#include <cstring>

//-----------------------------------------------------------------------------
// 1. Screen elements
//-----------------------------------------------------------------------------

EnObject* EnScreenElementsData::CreateObject(const char* const*, u32)
{
    return new EnScreenElementsData;
}

EnScreenElementsData::~EnScreenElementsData()
{
    FreePolygons();
}

void EnScreenElementsData::FreePolygons()
{
    EnMemFree(m_pkPolygons);
    EnMemFree(m_puIndexTable);
    m_pkPolygons = nullptr;
    m_puIndexTable = nullptr;
}

void EnScreenElementsData::SetPolygonCapacity(u16 uCapacity, u16 uGrowBy)
{
    FreePolygons();
    m_uPolygonCapacity = uCapacity;
    m_uPolygonGrowBy = uGrowBy;
    m_uPolygons = 0;
    m_pkPolygons = EnNewPlainArray<Polygon>(uCapacity);
    m_puIndexTable = EnNewPlainArray<u16>(uCapacity);
    for (u16 i = 0; i < uCapacity; ++i) {
        m_pkPolygons[i] = Polygon{0, 0, 0, 0};
        m_puIndexTable[i] = FREE_HANDLE;
    }
}

void EnScreenElementsData::StreamLoad(EnStream& kStream)
{
    EnTriShapeData::StreamLoad(kStream);
    FreePolygons();
    kStream.Read(m_uPolygonCapacity);
    const u32 C = m_uPolygonCapacity;
    m_pkPolygons = reinterpret_cast<Polygon*>(EnReadNewArray<u16>(kStream, 4 * C, "screen polygons"));
    m_puIndexTable = EnReadNewArray<u16>(kStream, C, "screen polygon index table");
    kStream.Read(m_uPolygonGrowBy);
    kStream.Read(m_uPolygons);
    kStream.Read(m_uVertexCapacity);
    kStream.Read(m_uVertexGrowBy);
    kStream.Read(m_uIndexCapacity);
    kStream.Read(m_uIndexGrowBy);
    if (m_uPolygons > m_uPolygonCapacity)
        kStream.SetDamaged("screen element polygon count above its capacity");
}

void EnScreenElementsData::StreamLink(EnStream& kStream)
{
    EnTriShapeData::StreamLink(kStream);
}

bool EnScreenElementsData::RegisterStreamables(EnStream& kStream)
{
    return EnTriShapeData::RegisterStreamables(kStream);
}

void EnScreenElementsData::StreamSave(EnStream& kStream)
{
    EnTriShapeData::StreamSave(kStream);
    const u16 C = m_pkPolygons && m_puIndexTable ? m_uPolygonCapacity : 0;
    kStream.Write(C);
    if (C) {
        kStream.WriteArray(&m_pkPolygons->m_uVertices, 4u * C);
        kStream.WriteArray(m_puIndexTable, C);
    }
    kStream.Write(m_uPolygonGrowBy);
    kStream.Write(m_uPolygons);
    kStream.Write(m_uVertexCapacity);
    kStream.Write(m_uVertexGrowBy);
    kStream.Write(m_uIndexCapacity);
    kStream.Write(m_uIndexGrowBy);
}

bool EnScreenElementsData::IsEqual(EnObject* pkOther)
{
    if (!EnTriShapeData::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnScreenElementsData*>(pkOther);
    return m_uPolygonCapacity == pk->m_uPolygonCapacity && m_uPolygonGrowBy == pk->m_uPolygonGrowBy &&
           m_uPolygons == pk->m_uPolygons && m_uVertexCapacity == pk->m_uVertexCapacity &&
           m_uVertexGrowBy == pk->m_uVertexGrowBy && m_uIndexCapacity == pk->m_uIndexCapacity &&
           m_uIndexGrowBy == pk->m_uIndexGrowBy && EnSameArray(m_pkPolygons, pk->m_pkPolygons, m_uPolygonCapacity) &&
           EnSameArray(m_puIndexTable, pk->m_puIndexTable, m_uPolygonCapacity);
}

void EnScreenElementsData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTriShapeData::GetViewerStrings(pkStrings);
}

EN_IMPLEMENT_LEGACY_GEOMETRY(EnScreenElements, EnTriShape, false)

//-----------------------------------------------------------------------------
// 2. Element pool and geometry
//-----------------------------------------------------------------------------

void EnScreenElement::FreeArrays()
{
    EnMemFree(m_pfVertices);
    EnMemFree(m_pkColors);
    EnMemFree(m_pfTextures);
    *this = EnScreenElement();
}

namespace
{
struct ElementBlock
{
    EnScreenElement* m_pkElements;
    u32 m_uCount;
    ElementBlock* m_pkNext;
};

struct ElementPool
{
    EnScreenElement** m_ppkFree = nullptr;
    u32 m_uFree = 0;
    u32 m_uFreeCapacity = 0;
    ElementBlock* m_pkBlocks = nullptr;
    u32 m_uNextBlock = 8;
};

ElementPool* s_pkPool = nullptr;

void PushFree(EnScreenElement* pk)
{
    ElementPool& k = *s_pkPool;
    if (k.m_uFree == k.m_uFreeCapacity) {
        const u32 uCapacity = k.m_uFreeCapacity ? 2 * k.m_uFreeCapacity : 1;
        auto* ppk = static_cast<EnScreenElement**>(
            EnMemAlignedMalloc(sizeof(EnScreenElement*) * uCapacity, alignof(EnScreenElement*)));
        for (u32 i = 0; i < k.m_uFree; ++i)
            ppk[i] = k.m_ppkFree[i];
        EnMemAlignedFree(k.m_ppkFree);
        k.m_ppkFree = ppk;
        k.m_uFreeCapacity = uCapacity;
    }
    k.m_ppkFree[k.m_uFree++] = pk;
}
} // namespace

void EnScreenElementPool::Create()
{
    if (!s_pkPool)
        s_pkPool = EnNew<ElementPool>();
}

void EnScreenElementPool::Destroy()
{
    if (!s_pkPool)
        return;
    while (ElementBlock* pk = s_pkPool->m_pkBlocks) {
        s_pkPool->m_pkBlocks = pk->m_pkNext;
        for (u32 i = 0; i < pk->m_uCount; ++i)
            pk->m_pkElements[i].FreeArrays();
        EnMemAlignedFree(pk->m_pkElements);
        EnDelete(pk);
    }
    EnMemAlignedFree(s_pkPool->m_ppkFree);
    EnDelete(s_pkPool);
    s_pkPool = nullptr;
}

EnScreenElement* EnScreenElementPool::Take()
{
    if (!s_pkPool)
        return nullptr;
    ElementPool& k = *s_pkPool;
    if (k.m_uFree == 0) {
        auto* pkElements = static_cast<EnScreenElement*>(
            EnMemAlignedMalloc(sizeof(EnScreenElement) * k.m_uNextBlock, alignof(EnScreenElement)));
        for (u32 i = 0; i < k.m_uNextBlock; ++i)
            new (&pkElements[i]) EnScreenElement();
        // The chain keeps the newest block at its tail, so the sizes read oldest first.
        ElementBlock** ppk = &k.m_pkBlocks;
        while (*ppk)
            ppk = &(*ppk)->m_pkNext;
        *ppk = EnNew<ElementBlock>(ElementBlock{pkElements, k.m_uNextBlock, nullptr});
        for (u32 i = 0; i < k.m_uNextBlock; ++i)
            PushFree(&pkElements[i]);
        k.m_uNextBlock *= 2;
    }
    EnScreenElement* pk = k.m_ppkFree[0];
    k.m_ppkFree[0] = k.m_ppkFree[--k.m_uFree];
    return pk;
}

void EnScreenElementPool::Give(EnScreenElement* pk)
{
    if (!pk)
        return;
    pk->FreeArrays();
    if (s_pkPool)
        PushFree(pk);
}

u32 EnScreenElementPool::GetBlockSizes(u32* puSizes, u32 uMax)
{
    u32 n = 0;
    for (ElementBlock* pk = s_pkPool ? s_pkPool->m_pkBlocks : nullptr; pk; pk = pk->m_pkNext, ++n)
        if (n < uMax)
            puSizes[n] = pk->m_uCount;
    return n;
}

EnObject* EnScreenGeometryData::CreateObject(const char* const*, u32)
{
    return new EnScreenGeometryData;
}

EnScreenGeometryData::~EnScreenGeometryData()
{
    ReturnElements();
}

void EnScreenGeometryData::ReturnElements()
{
    for (u32 i = 0; i < m_kElements.GetSize(); ++i)
        EnScreenElementPool::Give(m_kElements.GetAt(i));
    m_kElements.RemoveAll();
}

void EnScreenGeometryData::SetElement(u32 i, u16 uVertices, u16 uTextureSets, f32* pfVertices, EnColorA* pkColors,
                                      f32* pfTextures)
{
    if (i >= EN_ARRAY_MAX_CAPACITY - 1)
        return;
    if (i >= m_kElements.GetCapacity())
        m_kElements.SetSize(i + 1);
    EnScreenElementPool::Give(m_kElements.GetAt(i));
    EnScreenElement* pk = uVertices ? EnScreenElementPool::Take() : nullptr;
    if (!pk) {
        EnMemFree(pfVertices);
        EnMemFree(pkColors);
        EnMemFree(pfTextures);
    } else {
        *pk = EnScreenElement{uVertices, uTextureSets, pfVertices, pkColors, pfTextures};
    }
    m_kElements.SetAt(i, pk);
}

void EnScreenGeometryData::StreamLoad(EnStream& kStream)
{
    EnTriShapeData::StreamLoad(kStream);
    ReturnElements();
    m_bPixelAccurate = kStream.ReadBool();
    u32 E = 0;
    kStream.Read(E);
    if (E == 0)
        return;
    if (!kStream.CheckRoom(u64(E) * 2, "screen element count"))
        return;
    if (E >= EN_ARRAY_MAX_CAPACITY - 1) {
        kStream.SetDamaged("more screen elements than an array holds");
        return;
    }
    m_kElements.SetSize(E);
    for (u32 i = 0; i < E && !kStream.HasFailed(); ++i) {
        u16 V = 0;
        kStream.Read(V);
        if (V == 0) {
            m_kElements.SetAt(i, nullptr);
            continue;
        }
        f32* pfVertices = kStream.ReadBool() ? EnReadNewArray<f32>(kStream, 2u * V, "screen element vertices") : nullptr;
        EnColorA* pkColors = kStream.ReadBool()
                                 ? reinterpret_cast<EnColorA*>(EnReadNewArray<f32>(kStream, 4u * V, "screen colours"))
                                 : nullptr;
        u16 S = 0;
        kStream.Read(S);
        f32* pfTextures = S ? EnReadNewArray<f32>(kStream, 2u * V * S, "screen texture coordinates") : nullptr;
        SetElement(i, V, S, pfVertices, pkColors, pfTextures);
    }
}

void EnScreenGeometryData::StreamLink(EnStream& kStream)
{
    EnTriShapeData::StreamLink(kStream);
}

bool EnScreenGeometryData::RegisterStreamables(EnStream& kStream)
{
    return EnTriShapeData::RegisterStreamables(kStream);
}

void EnScreenGeometryData::StreamSave(EnStream& kStream)
{
    EnTriShapeData::StreamSave(kStream);
    kStream.WriteBool(m_bPixelAccurate);
    const u32 E = m_kElements.GetSize();
    kStream.Write(E);
    for (u32 i = 0; i < E; ++i) {
        const EnScreenElement* pk = m_kElements.GetAt(i);
        const u16 V = pk ? pk->m_uVertices : 0;
        kStream.Write(V);
        if (V == 0)
            continue;
        kStream.WriteBool(pk->m_pfVertices != nullptr);
        if (pk->m_pfVertices)
            kStream.WriteArray(pk->m_pfVertices, 2u * V);
        kStream.WriteBool(pk->m_pkColors != nullptr);
        if (pk->m_pkColors)
            kStream.WriteArray(&pk->m_pkColors->m_fR, 4u * V);
        const u16 S = pk->m_pfTextures ? pk->m_uTextureSets : 0;
        kStream.Write(S);
        if (S)
            kStream.WriteArray(pk->m_pfTextures, 2u * V * S);
    }
}

bool EnScreenGeometryData::IsEqual(EnObject* pkOther)
{
    if (!EnTriShapeData::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnScreenGeometryData*>(pkOther);
    if (m_bPixelAccurate != pk->m_bPixelAccurate || m_kElements.GetSize() != pk->m_kElements.GetSize() ||
        m_kElements.GetEffectiveSize() != pk->m_kElements.GetEffectiveSize())
        return false;
    // Every slot of the used size, so that a null slot before an element is compared too.
    for (u32 i = 0; i < m_kElements.GetSize(); ++i) {
        const EnScreenElement* a = m_kElements.GetAt(i);
        const EnScreenElement* b = pk->m_kElements.GetAt(i);
        if (!a || !b) {
            if (a != b)
                return false;
            continue;
        }
        if (a->m_uVertices != b->m_uVertices || a->m_uTextureSets != b->m_uTextureSets ||
            !EnSameArray(a->m_pfVertices, b->m_pfVertices, 2u * a->m_uVertices) ||
            !EnSameArray(a->m_pkColors, b->m_pkColors, a->m_uVertices) ||
            !EnSameArray(a->m_pfTextures, b->m_pfTextures, 2u * a->m_uVertices * a->m_uTextureSets))
            return false;
    }
    return true;
}

void EnScreenGeometryData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTriShapeData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnScreenGeometryData"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bPixelAccurate", m_bPixelAccurate));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Num Elements", m_kElements.GetEffectiveSize()));
}

EN_IMPLEMENT_LEGACY_GEOMETRY(EnScreenGeometry, EnTriShape, true)

//-----------------------------------------------------------------------------
// 3. Polygons and textures
//-----------------------------------------------------------------------------

EnObject* EnScreenPolygon::CreateObject(const char* const*, u32)
{
    return new EnScreenPolygon;
}

EnScreenPolygon::EnScreenPolygon() : m_spState(new EnPropertyState) {}

EnScreenPolygon::~EnScreenPolygon()
{
    FreeArrays();
}

void EnScreenPolygon::FreeArrays()
{
    EnMemFree(m_pkVertex);
    EnMemFree(m_pfTexture);
    EnMemFree(m_pkColor);
    m_pkVertex = nullptr;
    m_pfTexture = nullptr;
    m_pkColor = nullptr;
    m_uVertices = 0;
}

void EnScreenPolygon::SetVertices(u16 uVertices, EnPoint3* pkVertex, f32* pfTexture, EnColorA* pkColor)
{
    FreeArrays();
    m_uVertices = pkVertex ? uVertices : 0;
    m_pkVertex = pkVertex;
    m_pfTexture = pfTexture;
    m_pkColor = pkColor;
}

EnObject* EnScreenPolygon::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnScreenPolygon;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_spState = new EnPropertyState(*m_spState);
    return pk;
}

void EnScreenPolygon::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    FreeArrays();
    u16 V = 0;
    kStream.Read(V);
    m_pkVertex = reinterpret_cast<EnPoint3*>(EnReadNewArray<f32>(kStream, 3u * V, "screen polygon vertices"));
    m_uVertices = m_pkVertex ? V : 0;
    if (kStream.ReadBool())
        m_pfTexture = EnReadNewArray<f32>(kStream, 2u * V, "screen polygon texture coordinates");
    if (kStream.ReadBool())
        m_pkColor = reinterpret_cast<EnColorA*>(EnReadNewArray<f32>(kStream, 4u * V, "screen polygon colours"));
    kStream.ReadMultipleLinkIDs();
}

void EnScreenPolygon::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    const u32 n = kStream.GetNextLinkCount();
    for (u32 i = 0; i < n; ++i)
        // A link of another kind is not a property of the state.
        if (auto* pkProperty = EnDynamicCast<EnProperty>(kStream.ResolveLinkID()))
            m_spState->SetProperty(pkProperty);
}

bool EnScreenPolygon::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    for (u32 t = 0; t < EnProperty::MAX_TYPES; ++t)
        if (EnProperty* pk = m_spState->GetProperty(t))
            pk->RegisterStreamables(kStream);
    return true;
}

void EnScreenPolygon::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_uVertices);
    if (m_pkVertex)
        kStream.WriteArray(&m_pkVertex->m_fX, 3u * m_uVertices);
    kStream.WriteBool(m_pfTexture != nullptr);
    if (m_pfTexture)
        kStream.WriteArray(m_pfTexture, 2u * m_uVertices);
    kStream.WriteBool(m_pkColor != nullptr);
    if (m_pkColor)
        kStream.WriteArray(&m_pkColor->m_fR, 4u * m_uVertices);
    kStream.Write(u32(EnProperty::MAX_TYPES));
    for (u32 t = 0; t < EnProperty::MAX_TYPES; ++t)
        kStream.SaveLinkID(m_spState->GetProperty(t));
}

bool EnScreenPolygon::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnScreenPolygon*>(pkOther);
    if (m_uVertices != pk->m_uVertices || !EnSameArray(m_pkVertex, pk->m_pkVertex, m_uVertices) ||
        !EnSameArray(m_pfTexture, pk->m_pfTexture, 2u * m_uVertices) ||
        !EnSameArray(m_pkColor, pk->m_pkColor, m_uVertices))
        return false;
    // The very same property objects, not equal-valued ones.
    for (u32 t = 0; t < EnProperty::MAX_TYPES; ++t)
        if (m_spState->GetProperty(t) != pk->m_spState->GetProperty(t))
            return false;
    return true;
}

void EnScreenPolygon::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnScreenPolygon"));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usVertices", m_uVertices));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_pkVertex", m_pkVertex));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_pkTexture", m_pfTexture));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_pkColor", m_pkColor));
    for (u32 t = 0; t < EnProperty::MAX_TYPES; ++t)
        if (EnProperty* pk = m_spState->GetProperty(t))
            EnAppendViewerString(*pkStrings, EnViewerStringPointer(pk->GetClassName(), pk));
}

EnObject* EnScreenTexture::CreateObject(const char* const*, u32)
{
    return new EnScreenTexture;
}

EnScreenTexture::~EnScreenTexture()
{
    EnMemAlignedFree(m_pkRects);
}

void EnScreenTexture::AddRect(const ScreenRect& k)
{
    if (m_uRects == m_uRectCapacity) {
        const u32 uCapacity = m_uRectCapacity ? 2 * m_uRectCapacity : 1;
        auto* pkNew = static_cast<ScreenRect*>(EnMemAlignedMalloc(sizeof(ScreenRect) * uCapacity, alignof(ScreenRect)));
        for (u32 i = 0; i < m_uRects; ++i)
            pkNew[i] = m_pkRects[i];
        EnMemAlignedFree(m_pkRects);
        m_pkRects = pkNew;
        m_uRectCapacity = uCapacity;
    }
    m_pkRects[m_uRects++] = k;
}

void EnScreenTexture::SetTexture(EnObject* pk)
{
    m_spTexture = pk && pk->GetRTTI()->IsKindOf(&EnClassRecords::EnTexture) ? pk : nullptr;
}

void EnScreenTexture::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    u32 R = 0;
    kStream.Read(R);
    if (!kStream.CheckRoom(u64(R) * 28, "screen rectangle count"))
        return;
    for (u32 i = 0; i < R; ++i) {
        ScreenRect k;
        kStream.ReadArray(k.m_auValues, 6);
        kStream.ReadColorA(k.m_kColor);
        AddRect(k);
    }
    kStream.ReadLinkID();
}

void EnScreenTexture::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    SetTexture(kStream.ResolveLinkID());
}

bool EnScreenTexture::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    if (m_spTexture)
        m_spTexture->RegisterStreamables(kStream);
    return true;
}

void EnScreenTexture::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_uRects);
    for (u32 i = 0; i < m_uRects; ++i) {
        kStream.WriteArray(m_pkRects[i].m_auValues, 6);
        kStream.WriteColorA(m_pkRects[i].m_kColor);
    }
    kStream.SaveLinkID(m_spTexture);
}

bool EnScreenTexture::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnScreenTexture*>(pkOther);
    if (m_uRects != pk->m_uRects)
        return false;
    for (u32 i = 0; i < m_uRects; ++i)
        if (std::memcmp(m_pkRects[i].m_auValues, pk->m_pkRects[i].m_auValues, sizeof m_pkRects[i].m_auValues) != 0 ||
            !(m_pkRects[i].m_kColor == pk->m_pkRects[i].m_kColor))
            return false;
    if (!m_spTexture)
        return !pk->m_spTexture;
    return m_spTexture->IsEqual(pk->m_spTexture);
}

void EnScreenTexture::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// 4. Screen-space camera
//-----------------------------------------------------------------------------

EnObject* EnScreenSpaceCamera::CreateObject(const char* const*, u32)
{
    return new EnScreenSpaceCamera;
}

EnScreenSpaceCamera::EnScreenSpaceCamera() : m_kPolygons(5, 5), m_kTextures(5, 5)
{
    EnFrustum kFrustum = GetViewFrustum();
    kFrustum.m_bOrtho = true;
    SetViewFrustum(kFrustum);
    UpdateWorldData();
    UpdateWorldBound();
}

void EnScreenSpaceCamera::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnCamera::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnScreenSpaceCamera*>(pkClone);
    pk->m_kPolygons.SetGrowBy(m_kPolygons.GetGrowBy());
    pk->m_kTextures.SetGrowBy(m_kTextures.GetGrowBy());
    pk->m_kPolygons.SetSize(m_kPolygons.GetCapacity());
    pk->m_kTextures.SetSize(m_kTextures.GetCapacity());
    for (u32 i = 0; i < m_kPolygons.GetSize(); ++i)
        if (EnScreenPolygon* pkPolygon = m_kPolygons.GetAt(i))
            pk->m_kPolygons.SetAt(i, static_cast<EnScreenPolygon*>(pkPolygon->CreateClone(kProcess)));
    for (u32 i = 0; i < m_kTextures.GetSize(); ++i)
        if (EnScreenTexture* pkTexture = m_kTextures.GetAt(i))
            pk->m_kTextures.SetAt(i, static_cast<EnScreenTexture*>(pkTexture->CreateClone(kProcess)));
}

EnObject* EnScreenSpaceCamera::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnScreenSpaceCamera;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnScreenSpaceCamera::ProcessClone(EnCloningProcess& kProcess)
{
    EnCamera::ProcessClone(kProcess);
    for (u32 i = 0; i < m_kPolygons.GetSize(); ++i)
        if (EnScreenPolygon* pk = m_kPolygons.GetAt(i))
            pk->ProcessClone(kProcess);
    for (u32 i = 0; i < m_kTextures.GetSize(); ++i)
        if (EnScreenTexture* pk = m_kTextures.GetAt(i))
            pk->ProcessClone(kProcess);
}

void EnScreenSpaceCamera::StreamLoad(EnStream& kStream)
{
    EnCamera::StreamLoad(kStream);
}

void EnScreenSpaceCamera::StreamLink(EnStream& kStream)
{
    EnCamera::StreamLink(kStream);
    m_kPolygons.RemoveAll();
    m_kTextures.RemoveAll();
}

bool EnScreenSpaceCamera::RegisterStreamables(EnStream& kStream)
{
    return EnCamera::RegisterStreamables(kStream);
}

void EnScreenSpaceCamera::StreamSave(EnStream& kStream)
{
    EnCamera::StreamSave(kStream);
}

bool EnScreenSpaceCamera::IsEqual(EnObject* pkOther)
{
    return EnCamera::IsEqual(pkOther);
}

void EnScreenSpaceCamera::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnCamera::GetViewerStrings(pkStrings);
}
