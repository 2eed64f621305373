// ZrPhysicsFileTestSupport: reads one of the generated physics scene files (Physics/*.xml of the build tree) into a
// physics stream, for the tests that step the stadium and the ball; and the physics the game starts before any level
// loads, for the tests that load a stadium.
#pragma once

#include "core/ZrLibraryModule.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "platform/ZrTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

inline std::string ZrReadPhysicsTestFile(const char* folder, const char* name)
{
    std::ifstream file(std::string(folder) + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

inline ZrRefPtr<ZrPhysXStream> ZrLoadPhysicsTestFile(const char* folder, const char* name)
{
    const std::string text = ZrReadPhysicsTestFile(folder, name);
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    EXPECT_TRUE(root && stream->Load(root.Get())) << name << ": " << stream->GetErrorText().CStr();
    return stream;
}

// The physics module and manager as the game starts them; the manager is destroyed by Stop (or at the end) only when
// Start made it, after whatever holds a physics scene is gone.
class ZrTestPhysicsScope
{
public:
    ZrTestPhysicsScope() = default;
    ZrTestPhysicsScope(const ZrTestPhysicsScope&) = delete;
    ZrTestPhysicsScope& operator=(const ZrTestPhysicsScope&) = delete;
    ~ZrTestPhysicsScope() { Stop(); }

    bool Start()
    {
        ZrLibraryModule::Start(ZrPhysicsModule::Get());
        if (ZrPhysicsManager::Get())
            return true;
        m_bMade = ZrPhysicsManager::Create();
        return m_bMade;
    }
    void Stop()
    {
        if (m_bMade)
            ZrPhysicsManager::Destroy();
        m_bMade = false;
    }

private:
    bool m_bMade = false;
};
