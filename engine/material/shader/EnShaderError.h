// EnShaderError: the result codes of the shader classes and their constant maps.
#pragma once

#include "platform/ZrTypes.h"

enum EnShaderError : u32
{
    SHADER_ERROR_SUCCESS = 0,
    SHADER_ERROR_GENERAL = 1, // every failure the subsystem reports itself
    SHADER_ERROR_ENTRY_NOT_FOUND = 16,
    SHADER_ERROR_ENTRY_ALREADY_PRESENT = 32,
    SHADER_ERROR_NOT_SUPPORTED = 48, // the base classes' answer
    SHADER_ERROR_INVALID_MAPPING = 64,
};
