// EnStandardMaterialFallbacks: the standard material's pass editing (light split, map removal) and the twelve
// fallbacks that rewrite a failing pass so that the next attempt asks less of the device.
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardMaterialDescriptor.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"

#include <algorithm>
#include <initializer_list>

using V = EnStandardVertexProgramDescriptor;
using P = EnStandardPixelProgramDescriptor;
using M = EnStandardMaterialDescriptor;

namespace
{
constexpr u32 OBJECT_POINT = 2;
constexpr u32 OBJECT_DIRECTIONAL = 3;
constexpr u32 OBJECT_SPOT = 4;

bool HasPassViews(const EnFragmentMaterial::RenderPassDescriptor& kPass)
{
    return kPass.m_pkVertexDesc && kPass.m_pkPixelDesc && kPass.m_pkVertexDesc->GetWordCount() >= V::WORD_COUNT &&
           kPass.m_pkPixelDesc->GetWordCount() >= P::WORD_COUNT;
}

// The failing pass when it is one of the passes and has standard descriptors, else null.
EnFragmentMaterial::RenderPassDescriptor* FailingPass(EnFragmentMaterial::RenderPassDescriptor* pkPasses, u32 uPass,
                                                      u32 uPassCount)
{
    if (!pkPasses || uPass >= uPassCount || !HasPassViews(pkPasses[uPass]))
        return nullptr;
    return &pkPasses[uPass];
}

// Where a light of one kind lands after a split: its kind (0 point, 1 directional, 2 spot), its number within the
// kind, and whether it moves.
struct LightPlace
{
    u32 m_uKind;
    u32 m_uIndex;
    bool m_bMoves;
};

// The texture usage the material descriptor gives the map of that kind; set -1 when it has no entry.
void MaterialUsage(const EnMaterialDescriptor* pkDescriptor, u32 uKind, int& iUVSet, bool& bTransformed)
{
    iUVSet = -1;
    bTransformed = false;
    if (!pkDescriptor || !pkDescriptor->GetIdentifier().EqualsText(M::IDENTIFIER) ||
        pkDescriptor->GetWordCount() < M::WORD_COUNT)
        return;
    EnMaterialDescriptor& kWritable = const_cast<EnMaterialDescriptor&>(*pkDescriptor);
    const M kM(kWritable);
    // The material's maps as a pixel descriptor's presence fields, so that both number maps alike.
    static const struct
    {
        M::EField eFrom;
        P::EField eTo;
    } PRESENCE[] = {
        {M::PARALLAXMAPCOUNT, P::PARALLAXMAPCOUNT}, {M::BASEMAPCOUNT, P::BASEMAPCOUNT},
        {M::NORMALMAPCOUNT, P::NORMALMAPCOUNT},     {M::DARKMAPCOUNT, P::DARKMAPCOUNT},
        {M::DETAILMAPCOUNT, P::DETAILMAPCOUNT},     {M::BUMPMAPCOUNT, P::BUMPMAPCOUNT},
        {M::GLOSSMAPCOUNT, P::GLOSSMAPCOUNT},       {M::GLOWMAPCOUNT, P::GLOWMAPCOUNT},
        {M::CUSTOMMAP00COUNT, P::CUSTOMMAP00COUNT}, {M::CUSTOMMAP01COUNT, P::CUSTOMMAP01COUNT},
        {M::CUSTOMMAP02COUNT, P::CUSTOMMAP02COUNT}, {M::CUSTOMMAP03COUNT, P::CUSTOMMAP03COUNT},
        {M::CUSTOMMAP04COUNT, P::CUSTOMMAP04COUNT}, {M::DECALMAPCOUNT, P::DECALMAPCOUNT},
    };
    EnGPUProgramDescriptor kMaps(P::WORD_COUNT);
    P kP(kMaps);
    for (const auto& c : PRESENCE)
        kP.Set(c.eTo, kM.Get(c.eFrom));
    if (!EnStandardMaterial::HasMapKind(uKind, kP))
        return;
    const int iIndex = EnStandardMaterial::GetTextureIndexOfMapKind(uKind, kP);
    if (iIndex < 0 || u32(iIndex) >= M::USAGE_ENTRY_COUNT)
        return;
    u32 uSet = 0;
    kM.GetMapUsage(u32(iIndex), uSet, bTransformed);
    iUVSet = int(uSet);
}

// Usages of the listed kinds that the pass holds, in the order given, for AssignTextureCoordinates.
struct UsageList
{
    int m_aiUVSets[EnStandardMaterial::MAP_KIND_COUNT];
    bool m_abTransformed[EnStandardMaterial::MAP_KIND_COUNT];
    u32 m_uCount = 0;

    UsageList()
    {
        for (u32 i = 0; i < EnStandardMaterial::MAP_KIND_COUNT; ++i) {
            m_aiUVSets[i] = -1;
            m_abTransformed[i] = false;
        }
    }
    void Add(const EnMaterialDescriptor* pkDescriptor, u32 uKind)
    {
        if (m_uCount >= EnStandardMaterial::MAP_KIND_COUNT)
            return;
        MaterialUsage(pkDescriptor, uKind, m_aiUVSets[m_uCount], m_abTransformed[m_uCount]);
        ++m_uCount;
    }
};

bool IsPresent(const P& kP, u32 uKind)
{
    return EnStandardMaterial::HasMapKind(uKind, kP);
}
} // namespace

bool EnStandardMaterial::InsertAdditivePass(RenderPassDescriptor* pkPasses, u32 uPass, u32 uMaxPasses,
                                            u32& uPassCount)
{
    if (!pkPasses || uPass >= uPassCount || uPassCount + 1 >= uMaxPasses)
        return false;
    for (u32 j = uPassCount; j-- > uPass + 1;)
        pkPasses[j + 1].CopyFrom(pkPasses[j]);
    RenderPassDescriptor& kNew = pkPasses[uPass + 1];
    kNew.CopyFrom(pkPasses[uPass]);
    kNew.m_bAlphaOverride = 1;
    kNew.m_bAlphaBlend = 1;
    kNew.m_bUsePreviousSrcBlend = 1;
    kNew.m_bUsePreviousDestBlend = 0;
    kNew.m_uSrcBlend = 0;
    kNew.m_uDestBlend = 0;
    ++uPassCount;
    return true;
}

//-----------------------------------------------------------------------------
// the light split
//-----------------------------------------------------------------------------

bool EnStandardMaterial::MovePixelLightsToNewPass(EnMaterialDescriptor*, u32 uFailureCode, u32 uPass,
                                                  RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                                  u32&)
{
    RenderPassDescriptor* pkFailing = FailingPass(pkPasses, uPass, uPassCount);
    if (!pkFailing || (uFailureCode & FAILURE_PIXEL_PROGRAM) == 0 || uPassCount + 1 >= uMaxPasses)
        return false;
    const P kOld(*pkFailing->m_pkPixelDesc);
    const u32 p = kOld.Get(P::POINTLIGHTCOUNT), d = kOld.Get(P::DIRLIGHTCOUNT), s = kOld.Get(P::SPOTLIGHTCOUNT);
    const u32 t = p + d + s;
    if (kOld.Get(P::PERVERTEXLIGHTING) != 0 || t == 0 || (t == 1 && kOld.Get(P::APPLYAMBIENT) == 0))
        return false;
    if (!InsertAdditivePass(pkPasses, uPass, uMaxPasses, uPassCount))
        return false;
    RenderPassDescriptor& kKept = pkPasses[uPass];
    RenderPassDescriptor& kNew = pkPasses[uPass + 1];
    kNew.m_kObjectOffsets.clear();
    kNew.m_bResetObjectOffsets = 0;

    const u32 h = t - t / 2;
    const u32 sm = std::min(s - s / 2, h);
    const u32 dm = std::min(d - d / 2, h - sm);
    const u32 pm = std::min(p - p / 2, h - sm - dm);
    const u32 pk = p - pm, dk = d - dm, sk = s - sm;
    const u32 auCount[3] = {p, d, s};
    const u32 auKept[3] = {pk, dk, sk};
    const u32 auMoved[3] = {pm, dm, sm};

    // Every light of pass i before the split by its number: kind, index in kind, moved or kept.
    auto Place = [&](u32 uLight) {
        LightPlace kPlace{0, uLight, false};
        while (kPlace.m_uKind < 2 && kPlace.m_uIndex >= auCount[kPlace.m_uKind]) {
            kPlace.m_uIndex -= auCount[kPlace.m_uKind];
            ++kPlace.m_uKind;
        }
        kPlace.m_bMoves = kPlace.m_uIndex >= auKept[kPlace.m_uKind];
        return kPlace;
    };
    // Its number in the pass that draws it after the split (each pass numbers point, directional, spot from 0).
    auto Renumber = [&](const LightPlace& kPlace) {
        const u32* puCounts = kPlace.m_bMoves ? auMoved : auKept;
        u32 uNumber = kPlace.m_bMoves ? kPlace.m_uIndex - auKept[kPlace.m_uKind] : kPlace.m_uIndex;
        for (u32 k = 0; k < kPlace.m_uKind; ++k)
            uNumber += puCounts[k];
        return uNumber;
    };

    P kPixel(*kKept.m_pkPixelDesc);
    P kNewPixel(*kNew.m_pkPixelDesc);
    const u32 uMask = kOld.Get(P::SHADOWMAPFORLIGHT);
    u32 uKeptMask = 0, uNewMask = 0;
    for (u32 uLight = 0; uLight < t && uLight < 8; ++uLight) {
        if ((uMask & (1u << uLight)) == 0)
            continue;
        const LightPlace kPlace = Place(uLight);
        (kPlace.m_bMoves ? uNewMask : uKeptMask) |= 1u << Renumber(kPlace);
    }
    // Bits of lights beyond the pass's count stay where they were.
    uKeptMask |= t < 8 ? uMask & ~((1u << t) - 1u) : 0;

    const u32 uSlices = kOld.Get(P::PSSMSLICECOUNT);
    const u32 uWhich = kOld.Get(P::PSSMWHICHLIGHT);
    kNewPixel.Set(P::PSSMSLICECOUNT, 0);
    kNewPixel.Set(P::PSSMWHICHLIGHT, 0);
    if (uWhich < t) {
        const LightPlace kPlace = Place(uWhich);
        P& kHolder = kPlace.m_bMoves ? kNewPixel : kPixel;
        P& kOther = kPlace.m_bMoves ? kPixel : kNewPixel;
        kHolder.Set(P::PSSMWHICHLIGHT, Renumber(kPlace));
        kHolder.Set(P::PSSMSLICECOUNT, uSlices);
        kOther.Set(P::PSSMSLICECOUNT, 0);
        kOther.Set(P::PSSMWHICHLIGHT, 0);
    }

    kNewPixel.Set(P::POINTLIGHTCOUNT, pm);
    kNewPixel.Set(P::DIRLIGHTCOUNT, dm);
    kNewPixel.Set(P::SPOTLIGHTCOUNT, sm);
    kNewPixel.Set(P::APPLYAMBIENT, 0);
    kNewPixel.Set(P::APPLYEMISSIVE, 0);
    kNewPixel.Set(P::PSSMSLICETRANSITIONSENABLED, kOld.Get(P::PSSMSLICETRANSITIONSENABLED));
    kNewPixel.Set(P::SHADOWMAPFORLIGHT, uNewMask);
    kPixel.Set(P::SHADOWMAPFORLIGHT, uKeptMask);
    kPixel.Set(P::POINTLIGHTCOUNT, pk);
    kPixel.Set(P::DIRLIGHTCOUNT, dk);
    kPixel.Set(P::SPOTLIGHTCOUNT, sk);

    // The new pass's lights continue where pass i's kept ones end; the search runs over the passes up to pass i,
    // not over the later passes that moved up behind the new one.
    const struct
    {
        u32 m_uObjectType;
        u32 m_uMoved;
        u32 m_uKept;
    } OFFSETS[] = {{OBJECT_DIRECTIONAL, dm, dk}, {OBJECT_SPOT, sm, sk}, {OBJECT_POINT, pm, pk}};
    for (const auto& o : OFFSETS)
        if (o.m_uMoved > 0)
            kNew.m_kObjectOffsets.push_back(
                {PROGRAM_PIXEL, o.m_uObjectType, GetHighestObjectOffset(o.m_uObjectType, pkPasses, uPass + 1) + o.m_uKept});
    return true;
}

//-----------------------------------------------------------------------------
// map removal
//-----------------------------------------------------------------------------

bool EnStandardMaterial::DropMapFromPass(u32 uKind, EnGPUProgramDescriptor* pkVertex, EnGPUProgramDescriptor* pkPixel)
{
    if (!pkVertex || !pkPixel || pkVertex->GetWordCount() < V::WORD_COUNT || pkPixel->GetWordCount() < P::WORD_COUNT)
        return false;
    V kV(*pkVertex);
    P kP(*pkPixel);
    if (!HasMapKind(uKind, kP))
        return false;
    const u32 c = std::min(kP.GetTextureMapCount(), u32(MAP_KIND_COUNT));
    const u32 o = kP.GetMapOutputCount();
    int aiList[MAP_KIND_COUNT] = {};
    for (u32 j = 0; j < c; ++j)
        aiList[j] = kP.GetMapOutput(j);
    const int x = GetTextureIndexOfMapKind(uKind, kP);
    if (x < 0 || u32(x) >= c)
        return false;
    const int iTarget = aiList[x];
    bool bShared = false;
    for (u32 j = 0; j < c; ++j)
        bShared = bShared || (j != u32(x) && aiList[j] == iTarget);

    for (u32 j = u32(x); j + 1 < c; ++j)
        aiList[j] = aiList[j + 1];
    aiList[c - 1] = 0;
    if (!bShared && iTarget >= 0) {
        // Every remaining map above the removed output is lowered, also those before the removed map: a transformed
        // map's output follows the untransformed ones whatever its place.
        for (u32 j = 0; j + 1 < c; ++j)
            if (aiList[j] > iTarget)
                --aiList[j];
        for (u32 u = u32(iTarget); u + 1 < o; ++u) {
            u32 uSet = 0;
            bool bTransformed = false;
            kV.GetOutputSource(u + 1, uSet, bTransformed);
            kV.SetOutputSource(u, uSet, bTransformed);
        }
        if (o > 0) {
            kV.SetOutputSource(o - 1, 0, false);
            kV.Set(V::OUTPUTUVCOUNT, o - 1);
        }
    }
    for (u32 j = 0; j < c; ++j)
        kP.SetMapOutput(j, aiList[j] < 0 ? 0 : u32(aiList[j]));
    SetMapKind(uKind, false, kP);
    return true;
}

//-----------------------------------------------------------------------------
// the fallbacks
//-----------------------------------------------------------------------------

bool EnStandardMaterial::DropPSSMShadowFallback(EnMaterialDescriptor*, u32 uFailureCode, u32 uPass,
                                                RenderPassDescriptor* pkPasses, u32, u32& uPassCount, u32&)
{
    RenderPassDescriptor* pkFailing = FailingPass(pkPasses, uPass, uPassCount);
    if (!pkFailing || (uFailureCode & FAILURE_PIXEL_PROGRAM) == 0)
        return false;
    P kP(*pkFailing->m_pkPixelDesc);
    const u32 uMask = kP.Get(P::SHADOWMAPFORLIGHT);
    const u32 uWhich = kP.Get(P::PSSMWHICHLIGHT);
    if (uMask == 0 || kP.Get(P::PSSMSLICECOUNT) == 0 || uWhich >= 8 || (uMask & (1u << uWhich)) == 0)
        return false;
    kP.Set(P::SHADOWMAPFORLIGHT, uMask & ~(1u << uWhich));
    kP.Set(P::PSSMSLICECOUNT, 0);
    return true;
}

bool EnStandardMaterial::DropShadowMapsFallback(EnMaterialDescriptor*, u32 uFailureCode, u32 uPass,
                                                RenderPassDescriptor* pkPasses, u32, u32& uPassCount, u32&)
{
    RenderPassDescriptor* pkFailing = FailingPass(pkPasses, uPass, uPassCount);
    if (!pkFailing || (uFailureCode & FAILURE_PIXEL_PROGRAM) == 0)
        return false;
    P kP(*pkFailing->m_pkPixelDesc);
    if (kP.Get(P::SHADOWMAPFORLIGHT) == 0)
        return false;
    kP.Set(P::SHADOWMAPFORLIGHT, 0);
    return true;
}

namespace
{
// A combined fallback: the steps in order, one per call while the data word counts them, then the last on every
// further call.
bool RunSteps(std::initializer_list<EnFragmentMaterial::ShaderFallbackFunction> kSteps,
              EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
              EnFragmentMaterial::RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount, u32& uData)
{
    const u32 uLast = u32(kSteps.size()) - 1;
    const u32 uStep = uData < uLast ? uData : uLast;
    if (uData < uLast)
        ++uData;
    u32 uInner = 0;
    return kSteps.begin()[uStep](pkDescriptor, uFailureCode, uPass, pkPasses, uMaxPasses, uPassCount, uInner);
}
} // namespace

bool EnStandardMaterial::DropPSSMThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode,
                                                              u32 uPass, RenderPassDescriptor* pkPasses,
                                                              u32 uMaxPasses, u32& uPassCount, u32& uData)
{
    return RunSteps({&DropPSSMShadowFallback, &MovePixelLightsToNewPass}, pkDescriptor, uFailureCode, uPass,
                    pkPasses, uMaxPasses, uPassCount, uData);
}

bool EnStandardMaterial::DropShadowsThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor,
                                                                 u32 uFailureCode, u32 uPass,
                                                                 RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                                                 u32& uPassCount, u32& uData)
{
    return RunSteps({&DropShadowMapsFallback, &MovePixelLightsToNewPass}, pkDescriptor, uFailureCode, uPass, pkPasses,
                    uMaxPasses, uPassCount, uData);
}

bool EnStandardMaterial::SplitVertexLightsFallback(EnMaterialDescriptor*, u32 uFailureCode, u32 uPass,
                                                   RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                                   u32&)
{
    RenderPassDescriptor* pkFailing = FailingPass(pkPasses, uPass, uPassCount);
    if (!pkFailing || (uFailureCode & FAILURE_VERTEX_PROGRAM) == 0 || uPassCount + 1 >= uMaxPasses)
        return false;
    const V kOldV(*pkFailing->m_pkVertexDesc);
    const P kOldP(*pkFailing->m_pkPixelDesc);
    const u32 S = kOldV.Get(V::SPOTLIGHTCOUNT), Pt = kOldV.Get(V::POINTLIGHTCOUNT), D = kOldV.Get(V::DIRLIGHTCOUNT);
    const u32 L = S + Pt + D;
    if (kOldP.Get(P::PERVERTEXLIGHTING) == 0 || L == 0)
        return false;
    if (!InsertAdditivePass(pkPasses, uPass, uMaxPasses, uPassCount))
        return false;
    RenderPassDescriptor& kNew = pkPasses[uPass + 1];
    kNew.m_kObjectOffsets.clear();
    kNew.m_bResetObjectOffsets = 0;
    u32 uBudget = L - L / 2;
    const u32 s = std::min(S - S / 2, uBudget);
    uBudget -= s;
    const u32 p = std::min(Pt - Pt / 2, uBudget);
    uBudget -= p;
    const u32 d = std::min(D - D / 2, uBudget);
    V kNewV(*kNew.m_pkVertexDesc);
    V kKeptV(*pkPasses[uPass].m_pkVertexDesc);
    kNewV.Set(V::DIRLIGHTCOUNT, d);
    kNewV.Set(V::POINTLIGHTCOUNT, p);
    kNewV.Set(V::SPOTLIGHTCOUNT, s);
    kKeptV.Set(V::DIRLIGHTCOUNT, D - d);
    kKeptV.Set(V::POINTLIGHTCOUNT, Pt - p);
    kKeptV.Set(V::SPOTLIGHTCOUNT, S - s);
    const struct
    {
        u32 m_uObjectType;
        u32 m_uMoved;
        u32 m_uKept;
    } OFFSETS[] = {{OBJECT_DIRECTIONAL, d, D - d}, {OBJECT_SPOT, s, S - s}, {OBJECT_POINT, p, Pt - p}};
    for (const auto& o : OFFSETS)
        if (o.m_uMoved > 0)
            kNew.m_kObjectOffsets.push_back(
                {PROGRAM_VERTEX, o.m_uObjectType, GetHighestObjectOffset(o.m_uObjectType, pkPasses, uPass + 1) + o.m_uKept});
    return true;
}

bool EnStandardMaterial::SplitEnvGlowPassFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                                  RenderPassDescriptor* pkPasses, u32 uMaxPasses, u32& uPassCount,
                                                  u32&)
{
    RenderPassDescriptor* pkFailing = FailingPass(pkPasses, uPass, uPassCount);
    if (!pkFailing || (uFailureCode & (FAILURE_PIXEL_PROGRAM | FAILURE_VERTEX_PROGRAM)) == 0 ||
        uPassCount + 1 >= uMaxPasses)
        return false;
    const P kOld(*pkFailing->m_pkPixelDesc);
    if (kOld.Get(P::ENVMAPTYPE) == 0 && kOld.Get(P::GLOWMAPCOUNT) == 0)
        return false;
    const bool bSpecular = kOld.Get(P::SPECULAR) != 0;
    const bool bPerPixel = kOld.Get(P::PERVERTEXLIGHTING) == 0;
    const u32 uLights = kOld.Get(P::POINTLIGHTCOUNT) + kOld.Get(P::SPOTLIGHTCOUNT) + kOld.Get(P::DIRLIGHTCOUNT);
    if (!InsertAdditivePass(pkPasses, uPass, uMaxPasses, uPassCount))
        return false;

    // The failing pass keeps the maps that colour the surface.
    V kV(*pkPasses[uPass].m_pkVertexDesc);
    P kP(*pkPasses[uPass].m_pkPixelDesc);
    UsageList kFirst;
    static const u32 FIRST_KINDS[] = {MAP_PARALLAX, MAP_BASE,      MAP_NORMAL,    MAP_DARK,      MAP_DETAIL,
                                      MAP_GLOSS,    MAP_CUSTOM00,  MAP_CUSTOM00 + 1, MAP_CUSTOM00 + 2,
                                      MAP_CUSTOM00 + 3, MAP_CUSTOM04, MAP_DECAL00, MAP_DECAL00 + 1, MAP_DECAL02};
    for (u32 uKind : FIRST_KINDS)
        if (IsPresent(kP, uKind) && (uKind != MAP_GLOSS || bSpecular))
            kFirst.Add(pkDescriptor, uKind);
    kV.Set(V::ENVMAPTYPE, 0);
    if (!bSpecular || !bPerPixel) {
        kV.Set(V::OUTPUTWORLDVIEW, 0);
        kP.Set(P::WORLDVIEW, 0);
    }
    kP.Set(P::ENVMAPTYPE, 0);
    kP.Set(P::BUMPMAPCOUNT, 0);
    kP.Set(P::GLOWMAPCOUNT, 0);
    if (!bSpecular)
        kP.Set(P::GLOSSMAPCOUNT, 0);
    if (!bPerPixel && uLights == 0) {
        kV.Set(V::OUTPUTWORLDPOS, 0);
        kP.Set(P::WORLDPOSITION, 0);
    }
    AssignTextureCoordinates(kFirst.m_aiUVSets, kFirst.m_abTransformed, kFirst.m_uCount, kV, kP);

    // The new pass adds environment, bump, gloss and glow over the base map's alpha.
    V kNewV(*pkPasses[uPass + 1].m_pkVertexDesc);
    P kNewP(*pkPasses[uPass + 1].m_pkPixelDesc);
    UsageList kSecond;
    static const u32 SECOND_KINDS[] = {MAP_PARALLAX, MAP_BASE, MAP_NORMAL, MAP_BUMP, MAP_GLOSS, MAP_GLOW};
    for (u32 uKind : SECOND_KINDS)
        if (IsPresent(kNewP, uKind))
            kSecond.Add(pkDescriptor, uKind);
    if (IsPresent(kNewP, MAP_BASE))
        kNewP.Set(P::BASEMAPALPHAONLY, 1);
    kNewV.Set(V::PROJLIGHTMAPCOUNT, 0);
    kNewV.Set(V::PROJSHADOWMAPCOUNT, 0);
    // Custom maps colour the surface too and stay with the first pass, so the new pass's maps are exactly the six
    // kinds listed above.
    static const P::EField CLEARED[] = {
        P::DARKMAPCOUNT,     P::DETAILMAPCOUNT,   P::DECALMAPCOUNT,    P::PROJLIGHTMAPCOUNT, P::PROJSHADOWMAPCOUNT,
        P::POINTLIGHTCOUNT,  P::SPOTLIGHTCOUNT,   P::DIRLIGHTCOUNT,    P::APPLYAMBIENT,      P::APPLYEMISSIVE,
        P::WORLDPOSITION,    P::CUSTOMMAP00COUNT, P::CUSTOMMAP01COUNT, P::CUSTOMMAP02COUNT,  P::CUSTOMMAP03COUNT,
        P::CUSTOMMAP04COUNT, P::SHADOWMAPFORLIGHT, P::PSSMSLICECOUNT};
    for (P::EField e : CLEARED)
        kNewP.Set(e, 0);
    kNewV.Set(V::OUTPUTWORLDPOS, 0);
    AssignTextureCoordinates(kSecond.m_aiUVSets, kSecond.m_abTransformed, kSecond.m_uCount, kNewV, kNewP);
    return true;
}

bool EnStandardMaterial::DropShadowsThenSplitEnvGlowFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode,
                                                             u32 uPass, RenderPassDescriptor* pkPasses,
                                                             u32 uMaxPasses, u32& uPassCount, u32& uData)
{
    return RunSteps({&DropShadowMapsFallback, &SplitEnvGlowPassFallback}, pkDescriptor, uFailureCode, uPass, pkPasses,
                    uMaxPasses, uPassCount, uData);
}

bool EnStandardMaterial::DropParallaxMapFallback(EnMaterialDescriptor* pkDescriptor, u32 uFailureCode, u32 uPass,
                                                 RenderPassDescriptor* pkPasses, u32, u32& uPassCount, u32&)
{
    RenderPassDescriptor* pkFailing = FailingPass(pkPasses, uPass, uPassCount);
    if (!pkFailing || (uFailureCode & (FAILURE_PIXEL_PROGRAM | FAILURE_VERTEX_PROGRAM)) == 0)
        return false;
    V kV(*pkFailing->m_pkVertexDesc);
    P kP(*pkFailing->m_pkPixelDesc);
    if (kP.Get(P::PARALLAXMAPCOUNT) == 0)
        return false;
    UsageList kUsages;
    for (u32 uKind = MAP_BASE; uKind < MAP_KIND_COUNT; ++uKind)
        if (IsPresent(kP, uKind))
            kUsages.Add(pkDescriptor, uKind);
    kP.Set(P::PARALLAXMAPCOUNT, 0);
    kV.Set(V::OUTPUTTANGENTVIEW, 0);
    const bool bNoLight =
        kP.Get(P::POINTLIGHTCOUNT) + kP.Get(P::SPOTLIGHTCOUNT) + kP.Get(P::DIRLIGHTCOUNT) == 0;
    if ((kP.Get(P::PERVERTEXLIGHTING) != 0 || bNoLight) && kP.Get(P::NORMALMAPCOUNT) == 0) {
        kV.Set(V::OUTPUTWORLDNBT, 0);
        kP.Set(P::WORLDNORMAL, 0);
        kP.Set(P::WORLDNBT, 0);
    }
    AssignTextureCoordinates(kUsages.m_aiUVSets, kUsages.m_abTransformed, kUsages.m_uCount, kV, kP);
    return true;
}

bool EnStandardMaterial::DropParallaxThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor,
                                                                  u32 uFailureCode, u32 uPass,
                                                                  RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                                                  u32& uPassCount, u32& uData)
{
    return RunSteps({&DropParallaxMapFallback, &MovePixelLightsToNewPass}, pkDescriptor, uFailureCode, uPass,
                    pkPasses, uMaxPasses, uPassCount, uData);
}

bool EnStandardMaterial::DropPSSMParallaxThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor,
                                                                      u32 uFailureCode, u32 uPass,
                                                                      RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                                                      u32& uPassCount, u32& uData)
{
    return RunSteps({&DropPSSMShadowFallback, &DropParallaxMapFallback, &MovePixelLightsToNewPass}, pkDescriptor,
                    uFailureCode, uPass, pkPasses, uMaxPasses, uPassCount, uData);
}

bool EnStandardMaterial::DropShadowsParallaxThenSplitPixelLightsFallback(EnMaterialDescriptor* pkDescriptor,
                                                                         u32 uFailureCode, u32 uPass,
                                                                         RenderPassDescriptor* pkPasses,
                                                                         u32 uMaxPasses, u32& uPassCount, u32& uData)
{
    return RunSteps({&DropShadowMapsFallback, &DropParallaxMapFallback, &MovePixelLightsToNewPass}, pkDescriptor,
                    uFailureCode, uPass, pkPasses, uMaxPasses, uPassCount, uData);
}

void EnStandardMaterial::AddDefaultFallbacks()
{
    static const ShaderFallbackFunction ORDER[] = {
        &MovePixelLightsToNewPass,
        &DropPSSMShadowFallback,
        &DropPSSMThenSplitPixelLightsFallback,
        &DropShadowMapsFallback,
        &DropShadowsThenSplitPixelLightsFallback,
        &SplitVertexLightsFallback,
        &SplitEnvGlowPassFallback,
        &DropShadowsThenSplitEnvGlowFallback,
        &DropParallaxMapFallback,
        &DropParallaxThenSplitPixelLightsFallback,
        &DropPSSMParallaxThenSplitPixelLightsFallback,
        &DropShadowsParallaxThenSplitPixelLightsFallback,
    };
    for (ShaderFallbackFunction pfn : ORDER)
        AddFallbackFunction(pfn);
    EnFragmentMaterial::AddDefaultFallbacks();
}
