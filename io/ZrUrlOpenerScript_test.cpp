// Script tests of the URL opener and the HTTP stream's form parts: scripts open file URLs for reading and writing,
// get nothing for a writable HTTP URL, and add form values and whole streams to a POST.
#include "io/ZrUrlOpener.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "io/ZrHttpStream.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"

#include <string>

namespace
{
const char* const SCRIPT =
    "function read(url)\n"
    "  local s = ZrUrlOpener!OpenRead(ZrUrl(url))\n"
    "  return s ~= nil and s:IsSuccess()\n"
    "end\n"
    "function write(url)\n"
    "  local s = ZrUrlOpener!OpenWrite(ZrUrl(url))\n"
    "  return s ~= nil and s:IsSuccess()\n"
    "end\n"
    "function nothing(url)\n"
    "  return ZrUrlOpener!OpenWrite(ZrUrl(url)) == nil and ZrUrlOpener!OpenRead(ZrUrl(url)) == nil\n"
    "end\n"
    "function post(h)\n"
    "  h:AddPostValue('team', 'Zorvane FC')\n"
    "  h:AddPostBuffer('kit', 'kit.bin', ZrUrlOpener!OpenRead(ZrUrl('file:///kit.bin')))\n"
    "  h:AddPostBuffer('none', 'none.bin', nil)\n"
    "  return true\n"
    "end\n";

class UrlOpenerScriptTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
            ZrStartOptions options;
            options.m_pRootModule = ZrCoreLibraryModule::Get();
            ZrSystem::Start(options);
        }
        m_kScript = new ZrScriptObject("opener");
        ASSERT_TRUE(
            m_kScript->LoadFromMemory(SCRIPT, static_cast<u32>(std::char_traits<char>::length(SCRIPT)), "opener.lua"));
    }

    void TearDown() override
    {
        m_kScript.Release();
        if (ZrScriptManager::Get())
            ZrScriptManager::Get()->ProcessDeferredDestroys();
        ZrTempFolderFixture::TearDown();
    }

    bool Call(const char* function, const char* url)
    {
        ZrRttiArg arg;
        ZrString8 text(url);
        arg.Set(ZrRttiType<ZrString8>::Get(), text);
        ZrRttiArg result;
        if (!m_kScript->CallFunction(function, &arg, 1, ZrRttiType<bool>::Get(), &result))
            return false;
        return result.GetType() == ZrRttiType<bool>::Get() && *static_cast<bool*>(ZrRttiArg::GetData(&result));
    }

    ZrRefPtr<ZrScriptObject> m_kScript;
};
} // namespace

TEST_F(UrlOpenerScriptTest, ScriptsOpenStreamsByScheme)
{
    struct Row
    {
        const char* pFunction;
        const char* pUrl;
        bool bAnswer;
    };
    const Row rows[] = {
        {"read", "file:///absent.txt", false},    {"write", "FILE:///written.txt", true},
        {"read", "file:///written.txt", true},    {"nothing", "ftp://host/a", true},
        {"write", "http://127.0.0.1:1/a", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Call(row.pFunction, row.pUrl), row.bAnswer) << row.pFunction << " " << row.pUrl;
    EXPECT_TRUE(std::filesystem::exists(Work() / "written.txt"));
}

TEST_F(UrlOpenerScriptTest, ScriptsAddFormValuesAndStreams)
{
    WriteFile(Work() / "kit.bin", std::string("K\0T", 3));
    ZrRefPtr<ZrHttpStream> http(new ZrHttpStream());
    ZrRttiArg arg;
    ZrHttpStream* raw = http.Get();
    ZrRttiArg::SetResult(ZrRttiType<ZrHttpStream*>::Get(), &arg, &raw);
    ZrRttiArg result;
    ASSERT_TRUE(m_kScript->CallFunction("post", &arg, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_EQ(http->GetMethod(), ZrHttpStream::POST);
    std::string form(http->GetFormBody().CStr(), http->GetFormBody().Length());
    EXPECT_NE(form.find("name=\"team\"\r\nContent-Length: 10\r\n\r\nZorvane FC\r\n"), std::string::npos) << form;
    EXPECT_NE(form.find("name=\"kit\"; filename=\"kit.bin\"\r\nContent-Length: 3\r\n"
                        "Content-Type: application/octet-stream\r\n\r\n" +
                        std::string("K\0T", 3) + "\r\n"),
              std::string::npos)
        << form;
    // A missing stream adds no part.
    EXPECT_EQ(form.find("none"), std::string::npos);
}
