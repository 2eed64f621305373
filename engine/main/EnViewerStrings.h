// EnViewerStrings: the debug lines engine objects give of themselves, one allocated text per line.
#pragma once

#include "engine/main/EnColor.h"

class EnPoint3;
class EnMatrix3;
class EnBound;
class EnFrustum;
class EnPlane;
class EnRect;

// Each text comes from the engine allocator, sized as its format needs for ordinary values; a longer line is cut
// to that size, never written past it. Whoever asked for the strings frees them with EnMemFree.
char* EnViewerTitleString(const char* pcClassName); // "--- %s ---"
char* EnViewerPlainString(const char* pcText);       // the text as it is
char* EnViewerStringBool(const char* pcLabel, bool b);
char* EnViewerStringChar(const char* pcLabel, char c);
char* EnViewerStringUChar(const char* pcLabel, u8 u);
char* EnViewerStringShort(const char* pcLabel, i16 i);
char* EnViewerStringUShort(const char* pcLabel, u16 u);
char* EnViewerStringInt(const char* pcLabel, i32 i);
char* EnViewerStringUInt(const char* pcLabel, u32 u);
char* EnViewerStringFloat(const char* pcLabel, f32 f);
char* EnViewerStringPointer(const char* pcLabel, const void* p);
char* EnViewerStringText(const char* pcLabel, const char* pcText); // "%s = NULL" for a null text
char* EnViewerStringColor(const char* pcLabel, const EnColor& k);
char* EnViewerStringColorA(const char* pcLabel, const EnColorA& k);
char* EnViewerStringColorA8(const char* pcLabel, const EnColorA8& k);
char* EnViewerStringPoint3(const char* pcLabel, const EnPoint3& k);
char* EnViewerStringMatrix3(const char* pcLabel, const EnMatrix3& k);
char* EnViewerStringBound(const char* pcLabel, const EnBound& k);
char* EnViewerStringFrustum(const char* pcLabel, const EnFrustum& k);
char* EnViewerStringPlane(const char* pcLabel, const EnPlane& k);
char* EnViewerStringRect(const char* pcLabel, const EnRect& k);
// An enumeration value: "%s = NAME", or "%s = UNKNOWN!!!" for a null name.
char* EnViewerStringEnum(const char* pcLabel, const char* pcValueName);
