// ZrXmlObjectHolder tests: a holder reads as loaded only after a load that succeeded.
#include "screens/club/ZrXmlObjectHolder.h"

#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

TEST(ZrXmlObjectHolder, LoadedOnlyAfterASuccessfulLoad)
{
    ZrTestStartSceneFramework();
    ZrMemoryXmlFiles files;
    files.Set(u"holder.xml", "<object class=\"ZrLinkGroup\" name=\"Held\"/>");
    ZrXmlObjectHolder good(ZrPath(u"holder.xml"));
    EXPECT_FALSE(good.IsLoaded());
    ASSERT_NE(nullptr, good.GetStream());
    EXPECT_TRUE(good.Load());
    EXPECT_TRUE(good.IsLoaded());
    // A load that fails leaves the holder unloaded: an empty stream, a missing file.
    files.Set(u"empty.xml", "<stream></stream>");
    ZrXmlObjectHolder empty(ZrPath(u"empty.xml"));
    EXPECT_FALSE(empty.Load());
    EXPECT_FALSE(empty.IsLoaded());
    ZrXmlObjectHolder missing(ZrPath(u"absent.xml"));
    EXPECT_FALSE(missing.Load());
    EXPECT_FALSE(missing.IsLoaded());
}
