#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "HttpRequestData.h"
#include "MiniHttpServer.h"
#include "NorvaneHTTP.h"
#include "NorvaneHttpImpl.h"
#include "core/DataBuffer.h"
#include "RecordingLog.h"
#include "core/StringBuffer.h"

namespace {

std::string encoded(const std::string& in) {
    StringBuffer out;
    HttpRequestData::urlEncode(in.data(), in.size(), out);
    return out.getString();
}

// A port nobody listens on.
int closedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

TEST(HttpRequestData, UrlEncodingPassesOnlyLettersAndDigits) {
    EXPECT_EQ(encoded("<a b=\"1\"/>&"), "%3Ca+b%3D%221%22%2F%3E%26");
    EXPECT_EQ(encoded("Az09-_.~"), "Az09%2D%5F%2E%7E");
    EXPECT_EQ(encoded("\xC3\xA9\x01\xFF"), "%C3%A9%01%FF");
    HttpRequestData data;
    data.addParam("xml", "<r/>");
    data.addParam("n", "a b");
    StringBuffer body;
    data.buildFormBody(body);
    EXPECT_STREQ(body.getString(), "xml=%3Cr%2F%3E&n=a+b");
}

TEST(NorvaneHTTP, PostsTheFormAndReadsTheReply) {
    MiniHttpServer server;
    server.reply(200, "<answer>yes</answer>");
    std::unique_ptr<NorvaneHTTP> http(NorvaneHTTP::createHttp());
    ASSERT_TRUE(http);
    HttpRequestData data;
    data.addParam("xml", "<q a=\"1\">x y</q>");
    StringBuffer response;
    RecordingLog log;
    ASSERT_TRUE(http->postForm(server.url().c_str(), data, response, &log));
    EXPECT_STREQ(response.getString(), "<answer>yes</answer>");
    EXPECT_EQ(server.requestLine(), "POST /post HTTP/1.1");
    EXPECT_EQ(server.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.header("user-agent"), "Norvane HTTP");
    EXPECT_EQ(server.body(), "xml=%3Cq+a%3D%221%22%3Ex+y%3C%2Fq%3E");
}

TEST(NorvaneHTTP, FailuresAreReported) {
    MiniHttpServer server;
    std::unique_ptr<NorvaneHTTP> http(NorvaneHTTP::createHttp());
    StringBuffer body, response;
    body.append("xml=1");

    RecordingLog log;
    server.reply(500, "<error/>");
    EXPECT_FALSE(http->post(server.url().c_str(), body, response, &log));
    EXPECT_EQ(log.errors.back(), "The HTTP server answered with an error status.");
    EXPECT_EQ(log.data.back(), "status=500");

    server.reply(200, std::string(5000, 'x'));
    http->maxReply = 1000;
    EXPECT_FALSE(http->post(server.url().c_str(), body, response, &log));
    EXPECT_EQ(log.errors.back(), "The HTTP reply is larger than allowed.");

    EXPECT_FALSE(http->post("ftp://127.0.0.1/x", body, response, &log));
    EXPECT_EQ(log.errors.back(), "HTTP request refused.");

    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    EXPECT_FALSE(http->post(refused.c_str(), body, response, &log));
    EXPECT_EQ(log.errors.back(), "HTTP transfer failed.");

    // The logged download names the step that failed, with the transport's reason.
    DataBuffer out;
    EXPECT_FALSE(http->downloadLogged(refused.c_str(), out, &log));
    EXPECT_EQ(log.errors.back(), "InternetConnect failed");
    EXPECT_EQ(log.data.back().rfind("reason=", 0), 0u);
    EXPECT_GT(log.data.back().size(), std::string("reason=").size());
}


// An address may carry an account and its password ("http://user:password@host/"):
// whatever fails, the log names the address without them.
TEST(NorvaneHTTP, AFailureLogsTheAddressWithoutItsAccount) {
    MiniHttpServer server;
    server.reply(500, "<error/>");
    const std::string port = std::to_string(closedPort());
    const std::string serverAt = server.url().substr(std::string("http://").size());
    struct Case {
        std::string url, logged;
    };
    const Case cases[] = {
        {"http://driller:s3cret@" + serverAt, "http://" + serverAt},                       // an error status
        {"http://driller:s3cret@127.0.0.1:" + port + "/x", "http://127.0.0.1:" + port + "/x"},  // no connection
        {"ftp://driller:s3cret@127.0.0.1/x", "ftp://127.0.0.1/x"},                           // refused scheme
        {"https://driller@127.0.0.1:" + port + "/a?b=c@d", "https://127.0.0.1:" + port + "/a?b=c@d"},
        {"http://dri:ll@er:s3cret@127.0.0.1:" + port, "http://127.0.0.1:" + port},        // an '@' in the account
        {"driller:s3cret@127.0.0.1:" + port + "/x", "127.0.0.1:" + port + "/x"},           // no scheme
    };
    std::unique_ptr<NorvaneHTTP> http(NorvaneHTTP::createHttp());
    StringBuffer body, response;
    body.append("xml=1");
    for (const Case& c : cases) {
        for (bool download : {false, true}) {
            RecordingLog log;
            DataBuffer out;
            EXPECT_FALSE(download ? http->downloadLogged(c.url.c_str(), out, &log)
                                  : http->post(c.url.c_str(), body, response, &log)) << c.url;
            ASSERT_FALSE(log.errors.empty()) << c.url;
            EXPECT_NE(std::find(log.data.begin(), log.data.end(), "url=" + c.logged), log.data.end()) << c.url;
            for (const std::string& line : log.data) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
            for (const std::string& line : log.errors) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        }
    }
}

struct DownloadCase {
    const char* contentType;
    const char* charset;
};

TEST(NorvaneHTTP, DownloadsFillStatusHeadersAndCharset) {
    MiniHttpServer server;
    std::unique_ptr<NorvaneHTTP> http(NorvaneHTTP::createHttp());
    auto& impl = static_cast<NorvaneHttpImpl&>(*http);
    const DownloadCase cases[] = {
        {"text/xml; charset=ISO-8859-1", "ISO-8859-1"},
        {"text/html;Charset=\"utf-8\"; format=x", "utf-8"},
        {"application/octet-stream", ""},
    };
    for (const DownloadCase& c : cases) {
        server.reply(200, "<r>\xC3\xA9</r>", c.contentType);
        DataBuffer out;
        RecordingLog log;
        ASSERT_TRUE(http->download(server.url("/file.xml").c_str(), out, &log)) << c.contentType;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.getData()), out.getSize()), "<r>\xC3\xA9</r>");
        EXPECT_EQ(server.requestLine(), "GET /file.xml HTTP/1.1");
        EXPECT_STREQ(http->statusText(), "200");
        EXPECT_STREQ(http->charsetText(), c.charset);
        EXPECT_EQ(impl.contentType, c.contentType);
        EXPECT_EQ(impl.rawHeaders.rfind("HTTP/1.1 200 Status\r\n", 0), 0u) << impl.rawHeaders;
        EXPECT_NE(impl.rawHeaders.find("Content-Type: " + std::string(c.contentType) + "\r\n"), std::string::npos);
    }
    server.reply(404, "gone");
    DataBuffer out;
    RecordingLog log;
    EXPECT_FALSE(http->downloadLogged(server.url("/missing").c_str(), out, &log));
    EXPECT_STREQ(http->statusText(), "404");
    EXPECT_EQ(log.errors.back(), "The HTTP server answered with an error status.");
}

TEST(NorvaneHTTP, LoginAndPasswordAreSentOnlyTogether) {
    MiniHttpServer server;
    std::unique_ptr<NorvaneHTTP> http(NorvaneHTTP::createHttp());
    auto& impl = static_cast<NorvaneHttpImpl&>(*http);
    StringBuffer body, response;
    body.append("xml=1");

    impl.login = "user";
    ASSERT_TRUE(http->post(server.url().c_str(), body, response, nullptr));
    EXPECT_EQ(server.header("authorization"), "");

    impl.password = "secret";
    ASSERT_TRUE(http->post(server.url().c_str(), body, response, nullptr));
    EXPECT_EQ(server.header("authorization"), "Basic dXNlcjpzZWNyZXQ=");  // user:secret
}

TEST(NorvaneHTTP, ASilentServerTimesOut) {
    // The server's kernel accepts the connection (listen backlog), but nobody ever answers.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    std::unique_ptr<NorvaneHTTP> http(NorvaneHTTP::createHttp());
    EXPECT_GT(http->totalTimeout, 0);
    EXPECT_GT(http->lowSpeedTime, 0);
    StringBuffer body, response;
    body.append("xml=1");
    RecordingLog log;
    for (bool total : {true, false}) {
        http->totalTimeout = total ? 1 : 300;
        http->lowSpeedTime = total ? 300 : 1;
        EXPECT_FALSE(http->post(url.c_str(), body, response, &log));
        EXPECT_EQ(log.errors.back(), "HTTP transfer failed.");
    }
    close(silent);
}

} // namespace
