// ZrTestTreeShaders: a kit shader loader over the shipped tree shaders (BTV_GAMEDATA_SOURCE_DIR/Tree/Shaders/),
// whatever folder the name gives; it counts the loads that asked for the shader folder.
#pragma once

#include "platform/treekit/ZrTreeKit.h"
#include "tests/ZrTestFileBytes.h"

#include <cstdlib>
#include <cstring>
#include <string>

class ZrTestShippedTreeShaders : public ZrTreeKit::CShaderLoader
{
public:
    bool LoadSource(const char* name, bool prefix, char** buffer, u32* length) override
    {
        m_uPrefixed += prefix ? 1 : 0;
        std::string file = name;
        file = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Tree/Shaders/" + file.substr(file.find_last_of("/\\") + 1);
        const std::string text = ZrTestReadFileBytes(file);
        if (text.empty())
            return false;
        *buffer = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(*buffer, text.c_str(), text.size() + 1);
        *length = u32(text.size());
        return true;
    }
    bool FreeSource(char* buffer) override
    {
        std::free(buffer);
        return true;
    }
    u8* LoadBinary(const char*, u32*) override { return nullptr; }
    void FreeBuffer(void* buffer) override { std::free(buffer); }
    u32 m_uPrefixed = 0;
};
