#pragma once
/// HTTP GET requests on libcurl's multi interface, advanced by polling once
/// per frame on the main thread: no threads, and completion callbacks run
/// inside Poll() on the caller's thread. Only http and https addresses are
/// fetched, and every request has a time-out and a size limit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Why a request did not produce a usable response.
enum class HttpError
{
    None,
    /// Not an http or https address (also a redirect to one); nothing was sent.
    UnsupportedUrl,
    /// The host name could not be resolved.
    CouldNotResolve,
    /// Nothing accepted the connection (refused or unreachable).
    ConnectionRefused,
    /// The request took longer than its time-out.
    TimedOut,
    /// The body would exceed the request's size limit; the body is dropped.
    TooLarge,
    /// More redirects than the request allows.
    TooManyRedirects,
    /// The server answered with a status of 400 or more (the body is kept).
    HttpStatus,
    /// Any other transfer failure (TLS, reset connection, malformed reply ...).
    Network,
};

/// The readable name of an error ("timed out", "too large" ...).
std::string_view HttpErrorName(HttpError error);

/// Time-out of a request that does not choose one, in real seconds.
inline constexpr double kHttpDefaultTimeoutSeconds = 15.0;
/// Size limit of a request that does not choose one: 8 MiB, well above the
/// configuration and promotion documents and their pictures.
inline constexpr std::size_t kHttpDefaultMaxBytes = 8u << 20;
/// Redirects followed by a request that does not choose.
inline constexpr int kHttpDefaultMaxRedirects = 5;

/// Limits of one request. Values out of range fall back to the defaults.
struct HttpRequestOptions
{
    /// Whole-request time-out in real seconds (must be > 0 and finite).
    double timeoutSeconds = kHttpDefaultTimeoutSeconds;
    /// Largest accepted body in bytes, after content decoding.
    std::size_t maxBytes = kHttpDefaultMaxBytes;
    /// Redirects followed before the request fails (>= 0; 0 follows none).
    int maxRedirects = kHttpDefaultMaxRedirects;
};

/// The outcome of one request, handed to its callback.
struct HttpResponse
{
    /// The address that was requested.
    std::string url;
    /// The HTTP status of the last response, 0 when none arrived.
    int status = 0;
    HttpError error = HttpError::None;
    /// What went wrong, for the log; empty on success.
    std::string message;
    /// The body as received (text or binary).
    std::string body;

    /// True for a complete response with a status below 400.
    bool Ok() const { return error == HttpError::None; }
    std::string_view Text() const { return body; }
    std::span<const std::uint8_t> Bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

/// Names one request of one client; 0 names none.
using HttpRequestId = std::uint64_t;

class HttpClient
{
public:
    static constexpr double kDefaultTimeoutSeconds = kHttpDefaultTimeoutSeconds;
    static constexpr std::size_t kDefaultMaxBytes = kHttpDefaultMaxBytes;
    static constexpr int kDefaultMaxRedirects = kHttpDefaultMaxRedirects;
    /// Connection phase limit in real seconds (never more than the time-out).
    static constexpr double kConnectTimeoutSeconds = 10.0;

    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    /// Cancels every pending request; no callback runs afterwards.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a GET of `url`. The callback runs exactly once, inside a later
    /// Poll(), unless the request is cancelled first. An address that is not
    /// http or https fails with UnsupportedUrl at the next Poll() without
    /// touching the network.
    HttpRequestId Get(std::string_view url, Callback callback, HttpRequestOptions options = {});

    /// Stops a pending request; its callback will not run. False if the id is
    /// not pending (finished, cancelled or unknown). Safe inside a callback.
    bool Cancel(HttpRequestId id);
    /// Cancels every pending request.
    void CancelAll();

    /// Advances the transfers without blocking and runs the callbacks of the
    /// requests that finished. Call once per frame. A callback may start or
    /// cancel requests and may destroy the client. Calls made from inside a
    /// callback return at once.
    void Poll();

    /// Requests started and not yet delivered or cancelled.
    std::size_t PendingCount() const;
    bool IsPending(HttpRequestId id) const;

private:
    struct Request;
    struct Finished
    {
        HttpRequestId id;
        Callback callback;
        HttpResponse response;
    };

    void CollectFinishedTransfers();
    void Release(Request& request);
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);

    void* _multi = nullptr;
    HttpRequestId _nextId = 1;
    std::map<HttpRequestId, std::unique_ptr<Request>> _active;
    // Finished requests whose callbacks have not run yet, in completion order.
    std::vector<Finished> _finished;
    // The batch whose callbacks the running Poll is calling.
    std::vector<Finished> _delivering;
    bool _polling = false;
    // Cleared by the destructor so a Poll running a callback that destroys the
    // client stops touching it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
