// ZrPhysicsFileTestSupport: reads one of the generated physics scene files (Physics/*.xml of the build tree) into a
// physics stream, for the tests that step the stadium and the ball.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"
#include "platform/ZrTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

inline ZrRefPtr<ZrPhysXStream> ZrLoadPhysicsTestFile(const char* folder, const char* name)
{
    std::ifstream file(std::string(folder) + "/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << name;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    EXPECT_TRUE(root && stream->Load(root.Get())) << name << ": " << stream->GetErrorText().CStr();
    return stream;
}
