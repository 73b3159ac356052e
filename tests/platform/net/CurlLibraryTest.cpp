// libcurl is loaded by the first use, not with the program that links this layer.
#include <net/CurlLibrary.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(CurlLibrary, LoadsOnFirstUseAndGivesWorkingFunctions)
{
    EXPECT_EQ(dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD), nullptr) << "loaded before it was used";
    std::string why;
    const net::CurlLibrary* curl = net::curlLibrary(&why);
    ASSERT_NE(curl, nullptr) << why;
    EXPECT_NE(dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(net::curlLibrary(), curl) << "loaded once";

    // A URL parsed through the looked-up functions.
    CURLU* url = curl->url();
    ASSERT_NE(url, nullptr);
    ASSERT_EQ(curl->url_set(url, CURLUPART_URL, "https://example.org:8080/x", 0), CURLUE_OK);
    char* port = nullptr;
    ASSERT_EQ(curl->url_get(url, CURLUPART_PORT, &port, 0), CURLUE_OK);
    EXPECT_STREQ(port, "8080");
    curl->free(port);
    curl->url_cleanup(url);
    EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
}
