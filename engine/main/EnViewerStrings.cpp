// EnViewerStrings: bounded formatting of the engine's debug lines.
#include "engine/main/EnViewerStrings.h"

#include "engine/main/EnFrustum.h"
#include "engine/main/EnMemAllocator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
u32 LabelLength(const char* pc)
{
    return pc ? u32(std::strlen(pc)) : 0;
}

__attribute__((format(printf, 2, 3))) char* Print(u32 uSize, const char* pcFormat, ...)
{
    char* pc = static_cast<char*>(EnMemMalloc(uSize));
    va_list args;
    va_start(args, pcFormat);
    std::vsnprintf(pc, uSize, pcFormat, args);
    va_end(args);
    return pc;
}

const char* Safe(const char* pc)
{
    return pc ? pc : "";
}
} // namespace

char* EnViewerTitleString(const char* pcClassName)
{
    return Print(LabelLength(pcClassName) + 9, "--- %s ---", Safe(pcClassName));
}

char* EnViewerPlainString(const char* pcText)
{
    return Print(LabelLength(pcText) + 1, "%s", Safe(pcText));
}

char* EnViewerStringBool(const char* pcLabel, bool b)
{
    return Print(LabelLength(pcLabel) + 9, b ? "%s = true" : "%s = false", Safe(pcLabel));
}

char* EnViewerStringChar(const char* pcLabel, char c)
{
    return Print(LabelLength(pcLabel) + 5, "%s = %c", Safe(pcLabel), c);
}

char* EnViewerStringUChar(const char* pcLabel, u8 u)
{
    return Print(LabelLength(pcLabel) + 7, "%s = %u", Safe(pcLabel), u32(u));
}

char* EnViewerStringShort(const char* pcLabel, i16 i)
{
    return Print(LabelLength(pcLabel) + 10, "%s = %hd", Safe(pcLabel), i);
}

char* EnViewerStringUShort(const char* pcLabel, u16 u)
{
    return Print(LabelLength(pcLabel) + 9, "%s = %hu", Safe(pcLabel), u);
}

char* EnViewerStringInt(const char* pcLabel, i32 i)
{
    return Print(LabelLength(pcLabel) + 15, "%s = %d", Safe(pcLabel), i);
}

char* EnViewerStringUInt(const char* pcLabel, u32 u)
{
    return Print(LabelLength(pcLabel) + 14, "%s = %u", Safe(pcLabel), u);
}

char* EnViewerStringFloat(const char* pcLabel, f32 f)
{
    return Print(LabelLength(pcLabel) + 20, "%s = %g", Safe(pcLabel), double(f));
}

char* EnViewerStringPointer(const char* pcLabel, const void* p)
{
    // 64-bit addresses print with up to 18 characters: the 32-bit size plus room for the wider address.
    return Print(LabelLength(pcLabel) + 16 + 8, "%s = %p", Safe(pcLabel), p);
}

char* EnViewerStringText(const char* pcLabel, const char* pcText)
{
    if (!pcText)
        return Print(LabelLength(pcLabel) + 8, "%s = NULL", Safe(pcLabel));
    return Print(LabelLength(pcLabel) + LabelLength(pcText) + 4, "%s = %s", Safe(pcLabel), pcText);
}

char* EnViewerStringColor(const char* pcLabel, const EnColor& k)
{
    return Print(LabelLength(pcLabel) + 28, "%s = (%5.3f,%5.3f,%5.3f)", Safe(pcLabel), double(k.m_fR), double(k.m_fG),
                 double(k.m_fB));
}

char* EnViewerStringColorA(const char* pcLabel, const EnColorA& k)
{
    return Print(LabelLength(pcLabel) + 36, "%s = (%5.3f,%5.3f,%5.3f,%5.3f)", Safe(pcLabel), double(k.m_fR),
                 double(k.m_fG), double(k.m_fB), double(k.m_fA));
}

char* EnViewerStringColorA8(const char* pcLabel, const EnColorA8& k)
{
    return Print(LabelLength(pcLabel) + 24, "%s = (%3d, %3d, %3d, %3d)", Safe(pcLabel), k.m_uR, k.m_uG, k.m_uB, k.m_uA);
}

// The math types' lines have no size of their own: room for each %g at its longest (13 characters).
char* EnViewerStringPoint3(const char* pcLabel, const EnPoint3& k)
{
    return Print(LabelLength(pcLabel) + 8 + 3 * 13, "%s = (%g,%g,%g)", Safe(pcLabel), double(k.m_fX), double(k.m_fY),
                 double(k.m_fZ));
}

char* EnViewerStringMatrix3(const char* pcLabel, const EnMatrix3& k)
{
    const auto& m = k.m_afEntry;
    return Print(LabelLength(pcLabel) + 24 + 9 * 13, "%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", Safe(pcLabel),
                 double(m[0][0]), double(m[0][1]), double(m[0][2]), double(m[1][0]), double(m[1][1]), double(m[1][2]),
                 double(m[2][0]), double(m[2][1]), double(m[2][2]));
}

char* EnViewerStringBound(const char* pcLabel, const EnBound& k)
{
    return Print(LabelLength(pcLabel) + 16 + 4 * 13, "%s = (%g, %g, %g) , %g", Safe(pcLabel), double(k.m_kCenter.m_fX),
                 double(k.m_kCenter.m_fY), double(k.m_kCenter.m_fZ), double(k.m_fRadius));
}

char* EnViewerStringPlane(const char* pcLabel, const EnPlane& k)
{
    return Print(LabelLength(pcLabel) + 12 + 4 * 13, "%s = (%g,%g,%g) %g", Safe(pcLabel), double(k.m_kNormal.m_fX),
                 double(k.m_kNormal.m_fY), double(k.m_kNormal.m_fZ), double(k.m_fConstant));
}

char* EnViewerStringFrustum(const char* pcLabel, const EnFrustum& k)
{
    return Print(LabelLength(pcLabel) + 32 + 6 * 13 + 3, "%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)", Safe(pcLabel),
                 double(k.m_fNear), double(k.m_fFar), double(k.m_fLeft), double(k.m_fRight), double(k.m_fTop),
                 double(k.m_fBottom), u32(k.m_bOrtho));
}

char* EnViewerStringRect(const char* pcLabel, const EnRect& k)
{
    return Print(LabelLength(pcLabel) + 20 + 4 * 13, "%s = (L=%g,R=%g,T=%g,B=%g)", Safe(pcLabel), double(k.m_fLeft),
                 double(k.m_fRight), double(k.m_fTop), double(k.m_fBottom));
}

char* EnViewerStringEnum(const char* pcLabel, const char* pcValueName)
{
    if (!pcValueName)
        return Print(LabelLength(pcLabel) + 15, "%s = UNKNOWN!!!", Safe(pcLabel));
    return Print(LabelLength(pcLabel) + LabelLength(pcValueName) + 4, "%s = %s", Safe(pcLabel), pcValueName);
}
