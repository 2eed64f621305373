// EnD3D10Error: the Direct3D 10 renderer's error codes and their fixed texts, the one function every failing
// operation reports through (it keeps the last code and text, and hands the text to the renderer's last-error
// string) and the warnings' formatting. The record exists between the library's start-up and shut-down.
#pragma once

#include "platform/ZrTypes.h"

class EnD3D10Error
{
public:
    enum ECode : u32
    {
        NO_ERROR_CODE = 0,
        ERROR_SYSTEM = 1,
        LOAD_D3D10 = 2,
        LOAD_DXGI = 3,
        CREATE_DEVICE = 4,
        CREATE_FACTORY = 5,
        CREATE_SWAP_CHAIN = 6,
        CREATE_TEXTURE_1D = 7,
        CREATE_TEXTURE_2D = 8,
        CREATE_TEXTURE_3D = 9,
        CREATE_BUFFER = 10,
        CREATE_TARGET_VIEW = 11,
        CREATE_DEPTH_VIEW = 12,
        CREATE_BLEND_STATE = 13,
        CREATE_DEPTH_STENCIL_STATE = 14,
        CREATE_RASTERIZER_STATE = 15,
        CREATE_SAMPLER = 16,
        CREATE_INPUT_LAYOUT = 17,
        DISPLAY_SWAP_CHAIN = 18,
        GET_SWAP_CHAIN_BUFFER = 19,
        CREATE_RESOURCE_VIEW = 20,
        LOCK_TEXTURE_1D = 21,
        LOCK_TEXTURE_2D = 22,
        LOCK_TEXTURE_3D = 23,
        LOCK_UNSUPPORTED = 24,
        MAP_SHADER_CONSTANTS = 25,
        MISSING_SHADER = 26,
    };
    static constexpr u32 TEXT_SIZE = 1024;

    static void CreateErrorRecord();
    static void DestroyErrorRecord();
    static bool HasErrorRecord();
    // The code and "EnD3D10Renderer ERROR: " with the code's text and the formatted text directly after it, ending
    // in exactly one line feed; also the renderer's last-error string (at most 255 characters). Nothing without the
    // record.
    static void ReportError(u32 code, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "EnD3D10Renderer WARNING: " and the formatted text, ending in one line feed: logged as a warning, kept nowhere.
    static void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The fixed text of a code; "Missing error text." for any code outside the table.
    static const char* GetErrorText(u32 code);
    // The last code and text reported (0 and an empty text without the record or before any report).
    static u32 GetLastErrorCode();
    static const char* GetLastErrorText();
    // The last warning's text, for the tests (kept only here).
    static const char* GetLastWarningText();
};
