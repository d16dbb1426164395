/*
 * Runs HttpClient against a small local server and checks its responses, its error codes,
 * cancelling, and what callbacks may do. The fixture starts the server on its own thread before
 * each test and stops it afterwards. A request moves on only while the test calls Poll, directly
 * or through PollUntilIdle, and callbacks run inside that call, so the tests' counters need no
 * lock. The /slow handler and TearDown run on different threads and share _stopping, which _mutex
 * guards.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// 65536 bytes, exactly 64 of the 1024-byte chunks that /big-chunked sends, so both big routes
// deliver the same total. The exact-limit checks depend on that.
constexpr std::size_t kBigBody = 64 * 1024;

// A cpp-httplib server on 127.0.0.1 on a free port, run on its own thread for
// the lifetime of the fixture.
class HttpClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, world", "text/plain");
        });
        _server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the body starts with a NUL; without it the string would
            // be empty.
            res.set_content(std::string("\x00\x01\xff\x7f", 4), "application/octet-stream");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigBody, 'x'), "text/plain");
        });
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // The server calls this again and again with the number of bytes sent so far: 64 calls
            // write a chunk and the next one ends the body. A chunked answer announces no length,
            // so the client can only find it too large by counting what arrives.
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= kBigBody)
                {
                    sink.done();
                    return true;
                }
                std::string chunk(1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer until the test ends (at most 10 s).
            std::unique_lock lock(_mutex);
            // The wait gives up the mutex, so TearDown can set the flag meanwhile. Testing
            // _stopping also covers a notify that came before the wait began, and ignores wake-ups
            // without a cause.
            _release.wait_for(lock, std::chrono::seconds(10), [this] { return _stopping; });
            res.set_content("late", "text/plain");
        });
        _server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        _server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            // The target leaves the web schemes, so the client has to check each redirect address
            // and not just the first one.
            res.set_redirect("file:///etc/passwd");
        });
        _server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        // Binding happens on the test's thread, so the port is known to Url() before the server
        // thread exists.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits up to about a second (500 times 2 ms) for the other thread to start serving.
        for (int i = 0; i < 500 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(_server.is_running());
    }

    void TearDown() override
    {
        {
            // The inner block ends before the join below. A /slow handler needs this mutex to wake
            // up, so holding it any longer would leave both sides waiting.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        // Wakes a waiting /slow handler before the join; otherwise the join could last until the
        // handler's own 10 s limit.
        _release.notify_all();
        _server.stop();
        // SetUp can fail before the thread is started, and TearDown runs even then; joining a
        // thread that never started would throw.
        if (_thread.joinable())
            _thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Polls until the client has nothing pending; bounded to about 10 s.
    static void PollUntilIdle(HttpClient& client)
    {
        for (int i = 0; i < 2000 && client.PendingCount() > 0; ++i)
        {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(client.PendingCount(), 0u) << "requests did not finish in time";
    }

    // Fetches one address and returns its response.
    static HttpResponse Fetch(const std::string& url, HttpRequestOptions options = {})
    {
        // Declared first and therefore destroyed last, after the locals the callback refers to. If
        // polling gives up with the request still pending, this relies on the destructor dropping
        // it without a call, which DestroyingTheClientCancelsEverything checks.
        HttpClient client;
        std::optional<HttpResponse> result;
        int calls = 0;
        client.Get(url, [&](const HttpResponse& response) {
            result = response;
            ++calls;
        }, options);
        PollUntilIdle(client);
        EXPECT_EQ(calls, 1) << "the callback runs exactly once";
        // Without a callback the caller gets a default response, so its own checks can still run
        // and report.
        return result.value_or(HttpResponse{});
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _release;
    bool _stopping = false;
};

// A port on 127.0.0.1 that nothing listens on: bound, then closed.
int UnusedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0, which asks the system to pick a free one; getsockname
    // then reads back which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
} // namespace

TEST_F(HttpClientTest, ReturnsTextBytesAndStatus)
{
    HttpResponse text = Fetch(Url("/hello"));
    EXPECT_TRUE(text.Ok()) << text.message;
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.Text(), "hello, world");
    EXPECT_EQ(text.url, Url("/hello"));

    HttpResponse binary = Fetch(Url("/binary"));
    ASSERT_TRUE(binary.Ok()) << binary.message;
    ASSERT_EQ(binary.Bytes().size(), 4u);
    EXPECT_EQ(binary.Bytes()[0], 0x00);
    EXPECT_EQ(binary.Bytes()[2], 0xff);

    HttpResponse redirected = Fetch(Url("/redirect"));
    EXPECT_TRUE(redirected.Ok()) << redirected.message;
    EXPECT_EQ(redirected.Text(), "hello, world");
}

TEST_F(HttpClientTest, DistinguishesTheFailures)
{
    struct Case
    {
        const char* name;
        std::string url;
        HttpRequestOptions options;
        HttpError error;
        // The status of the last answer received: 0 when none came, 302 when following redirects
        // stopped, and 200 when the answer was fine but its body too large.
        int status;
    };
    HttpRequestOptions small;
    small.maxBytes = 1024;
    HttpRequestOptions quick;
    // Far shorter than the 10 s that /slow may hold its answer, so the time-out comes first.
    quick.timeoutSeconds = 0.3;
    HttpRequestOptions noRedirects;
    noRedirects.maxRedirects = 0;
    const Case cases[] = {
        {"404 is read from the status", Url("/missing"), {}, HttpError::HttpStatus, 404},
        {"announced body over the limit", Url("/big"), small, HttpError::TooLarge, 200},
        {"chunked body over the limit", Url("/big-chunked"), small, HttpError::TooLarge, 200},
        {"slow answer", Url("/slow"), quick, HttpError::TimedOut, 0},
        {"refused port", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", {}, HttpError::ConnectionRefused, 0},
        {"redirect to a file", Url("/redirect-file"), {}, HttpError::UnsupportedUrl, 302},
        {"redirect loop", Url("/loop"), {}, HttpError::TooManyRedirects, 302},
        {"redirect not allowed", Url("/redirect"), noRedirects, HttpError::TooManyRedirects, 302},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HttpResponse response = Fetch(c.url, c.options);
        EXPECT_FALSE(response.Ok());
        EXPECT_EQ(response.error, c.error) << response.message;
        EXPECT_EQ(response.status, c.status);
        EXPECT_FALSE(response.message.empty());
        // A 404 is a complete answer, so the body comes along with the error.
        if (c.error == HttpError::HttpStatus)
        {
            EXPECT_EQ(response.Text(), "no such page") << "an error page's body is kept";
        }
        if (c.error == HttpError::TooLarge)
        {
            EXPECT_TRUE(response.body.empty()) << "a cut-off body is not handed out";
        }
    }

    HttpRequestOptions exact;
    exact.maxBytes = kBigBody;
    EXPECT_TRUE(Fetch(Url("/big"), exact).Ok()) << "a body of exactly the limit is accepted";
    EXPECT_TRUE(Fetch(Url("/big-chunked"), exact).Ok());
}

TEST_F(HttpClientTest, NonWebAddressesFailWithoutNetworkInsidePoll)
{
    // The first address has the live server's port and a path it serves, so only the scheme stands
    // in the way.
    const std::string urls[] = {"ftp://127.0.0.1:" + std::to_string(_port) + "/hello",
        "file:///etc/passwd", "javascript:alert(1)", "http://a b", "", "gopher://127.0.0.1/"};
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        HttpClient client;
        int calls = 0;
        HttpError error = HttpError::None;
        client.Get(url, [&](const HttpResponse& r) {
            ++calls;
            error = r.error;
        });
        // Even an address that can be refused at once must wait for Poll. The caller may still
        // need to store the id that Get returns before its callback runs.
        EXPECT_EQ(calls, 0) << "callbacks run only inside Poll";
        client.Poll();
        EXPECT_EQ(calls, 1) << "the first Poll reports the rejection";
        EXPECT_EQ(error, HttpError::UnsupportedUrl);
    }
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack)
{
    HttpClient client;
    int calls = 0;
    HttpRequestId slow = client.Get(Url("/slow"), [&](const HttpResponse&) { ++calls; });
    HttpRequestId rejected = client.Get("file:///x", [&](const HttpResponse&) { ++calls; });
    client.Poll();
    // This one call comes from the rejected address; /slow is still waiting for its answer.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(client.Cancel(rejected)) << "a delivered request is no longer pending";
    EXPECT_TRUE(client.IsPending(slow));
    EXPECT_TRUE(client.Cancel(slow));
    // A second cancel finds nothing, so true means that this very call removed the request.
    EXPECT_FALSE(client.Cancel(slow));
    EXPECT_FALSE(client.IsPending(slow));
    EXPECT_EQ(client.PendingCount(), 0u);

    // A callback cancels a request that finished in the same batch.
    HttpRequestId second = 0;
    std::vector<int> order;
    client.Get("file:///a", [&](const HttpResponse&) {
        order.push_back(1);
        // `second` is captured by reference and still 0 when this callback is made. It gets its id
        // from the Get below, before Poll runs either callback.
        EXPECT_TRUE(client.Cancel(second));
    });
    second = client.Get("file:///b", [&](const HttpResponse&) { order.push_back(2); });
    client.Poll();
    // Both refusals are due in the same Poll, in the order of the Get calls. The first callback
    // removes the second request, so a batch must look again before each delivery.
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsEverything)
{
    int calls = 0;
    {
        HttpClient client;
        // The slow transfer is in flight (connected, waiting for its answer) ...
        client.Get(Url("/slow"), [&](const HttpResponse&) { ++calls; });
        // About 50 ms of polling, enough to send the request locally and far less than /slow holds
        // its answer.
        for (int i = 0; i < 10; ++i)
        {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // ... and this one is started but not yet polled.
        client.Get(Url("/hello"), [&](const HttpResponse&) { ++calls; });
        // Shows that both requests are still open when the client goes out of scope; otherwise the
        // zero below would prove nothing.
        EXPECT_EQ(client.PendingCount(), 2u);
    }
    EXPECT_EQ(calls, 0);

    // A callback may destroy the client; the rest of the batch is dropped.
    auto owned = std::make_unique<HttpClient>();
    owned->Get("file:///a", [&](const HttpResponse&) {
        ++calls;
        // Poll is still running on the client destroyed here. After every callback it has to find
        // out whether the client still exists before touching any member or the next request.
        owned.reset();
    });
    owned->Get("file:///b", [&](const HttpResponse&) { ++calls; });
    owned->Poll();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CallbacksMayStartRequestsAndOptionsAreSanitized)
{
    HttpClient client;
    std::vector<std::string> bodies;
    HttpRequestOptions broken;
    broken.timeoutSeconds = -1.0; // falls back to the default time-out
    broken.maxRedirects = -3;     // falls back to the default redirect count
    client.Get(Url("/redirect"), [&](const HttpResponse& first) {
        bodies.push_back(first.body);
        // Starts a request while Poll is delivering another. It counts as pending at once, so
        // PollUntilIdle keeps going until the second body has arrived.
        client.Get(Url("/binary"), [&](const HttpResponse& second) { bodies.push_back(second.body); });
    }, broken);
    PollUntilIdle(client);
    ASSERT_EQ(bodies.size(), 2u);
    // Also shows that the count of -3 was not used as given: with no redirects allowed, /redirect
    // would have failed instead of reaching /hello.
    EXPECT_EQ(bodies[0], "hello, world");
    EXPECT_EQ(bodies[1].size(), 4u);
}
