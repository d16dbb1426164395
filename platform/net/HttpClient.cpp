/*
 * Runs GET requests as libcurl transfers that progress only while Poll is called. Get either puts
 * a request in _active or, if it cannot start, queues a ready-made failure in _finished. Poll
 * drives curl, moves completed transfers from _active to _finished, then takes that list as the
 * batch in _delivering and runs its callbacks. Cancelling releases an active transfer but merely
 * empties the callback of a finished one, so an entry with a null callback counts as done. The
 * lists have no lock, so a client belongs to one thread.
 */
#include "platform/net/HttpClient.h"

#include "platform/engine/util/WebUrl.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>
#include <limits>
#include <mutex>

namespace
{
constexpr const char* kWebProtocols = "http,https";
constexpr const char* kUserAgent = "InkfishMath";

CURLM* Multi(void* handle)
{
    return static_cast<CURLM*>(handle);
}

// curl's global setup must precede its other calls, and call_once makes clients constructed at the
// same time wait for it.
void GlobalInitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpRequestOptions Sanitized(HttpRequestOptions options)
{
    // The negated comparison also catches NaN, which a plain "<= 0" would let through.
    if (!(options.timeoutSeconds > 0.0) || !std::isfinite(options.timeoutSeconds))
        options.timeoutSeconds = HttpClient::kDefaultTimeoutSeconds;
    if (options.maxRedirects < 0)
        options.maxRedirects = HttpClient::kDefaultMaxRedirects;
    return options;
}

long Milliseconds(double seconds)
{
    // Rounds up so that a tiny time-out stays a time-out: 0.0004 s is 0.4 ms and becomes 1, while
    // 0 would tell curl to wait without limit.
    const double ms = std::ceil(seconds * 1000.0);
    // Converting a double beyond the range of long is undefined, so it is clamped first.
    return ms >= double(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max() : long(ms);
}
} // namespace

std::string_view HttpErrorName(HttpError error)
{
    switch (error)
    {
    case HttpError::None: return "ok";
    case HttpError::UnsupportedUrl: return "not an http or https address";
    case HttpError::CouldNotResolve: return "could not resolve host";
    case HttpError::ConnectionRefused: return "connection refused";
    case HttpError::TimedOut: return "timed out";
    case HttpError::TooLarge: return "too large";
    case HttpError::TooManyRedirects: return "too many redirects";
    case HttpError::HttpStatus: return "http error status";
    case HttpError::Network: return "network error";
    }
    return "network error";
}

// State of one transfer in flight. curl keeps raw pointers to it and to its error buffer, so it
// must stay at one address until its easy handle is released.
struct HttpClient::Request
{
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    Callback callback;
    HttpResponse response;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// libcurl's write callback: appends to the body unless it would pass the
// limit, in which case returning a short count makes curl abort the transfer.
std::size_t HttpClient::WriteBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* request = static_cast<Request*>(user);
    const std::size_t bytes = size * count;
    std::string& body = request->response.body;
    // The first test keeps the subtraction from wrapping, and subtracting avoids an overflowing
    // sum. With a limit of 100 and 90 bytes held, 10 more fit exactly (90 > 90 is false), while 20
    // more abort (90 > 80).
    if (bytes > request->maxBytes || body.size() > request->maxBytes - bytes)
    {
        request->tooLarge = true;
        // curl aborts when the returned count differs from the one it passed, so a call with zero
        // bytes needs 1 to signal failure.
        return bytes == 0 ? 1 : 0;
    }
    body.append(data, bytes);
    return bytes;
}

namespace
{
// Turns curl's result into the response's error and message. The size flag is tested before the
// code because an abort by WriteBody reaches us as a plain write error, which would otherwise end
// up as Network.
void Classify(HttpResponse& response, CURLcode code, bool tooLarge, const char* detail)
{
    auto fail = [&](HttpError error) {
        response.error = error;
        response.message = std::string(HttpErrorName(error));
        if (detail && *detail)
            response.message += std::string(": ") + detail;
    };
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    {
        response.body.clear();
        fail(HttpError::TooLarge);
        return;
    }
    switch (code)
    {
    case CURLE_OK:
        // curl reports success for a completed reply whatever its status. A 404 becomes HttpStatus
        // here and returns before the clearing below, which keeps the server's error body.
        if (response.status >= 400)
        {
            response.error = HttpError::HttpStatus;
            response.message = "http error status " + std::to_string(response.status);
        }
        return;
    case CURLE_UNSUPPORTED_PROTOCOL: fail(HttpError::UnsupportedUrl); break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: fail(HttpError::CouldNotResolve); break;
    case CURLE_COULDNT_CONNECT: fail(HttpError::ConnectionRefused); break;
    case CURLE_OPERATION_TIMEDOUT: fail(HttpError::TimedOut); break;
    case CURLE_TOO_MANY_REDIRECTS: fail(HttpError::TooManyRedirects); break;
    default: fail(HttpError::Network); break;
    }
    // A failed transfer's partial body is not a response.
    response.body.clear();
}
} // namespace

HttpClient::HttpClient()
{
    GlobalInitOnce();
    _multi = curl_multi_init();
}

// The flag is cleared first so that a Poll further up the stack, whose callback is destroying this
// client, knows to stop.
HttpClient::~HttpClient()
{
    *_alive = false;
    CancelAll();
    // The multi handle goes last, since CancelAll still has to detach the easy handles from it.
    if (_multi)
        curl_multi_cleanup(Multi(_multi));
}

// An id is taken before the checks, so a rejected request has one too. Failures are queued instead
// of reported on the spot, so the callback cannot run before the caller has received the id.
HttpRequestId HttpClient::Get(std::string_view url, Callback callback, HttpRequestOptions options)
{
    options = Sanitized(options);
    const HttpRequestId id = _nextId++;

    HttpResponse rejected;
    rejected.url = std::string(url);
    if (!WebUrl::IsWebUrl(url))
    {
        rejected.error = HttpError::UnsupportedUrl;
        rejected.message = std::string(HttpErrorName(HttpError::UnsupportedUrl));
        _finished.push_back({id, std::move(callback), std::move(rejected)});
        return id;
    }

    auto request = std::make_unique<Request>();
    request->id = id;
    request->callback = std::move(callback);
    request->response.url = std::string(url);
    request->maxBytes = options.maxBytes;
    // A missing multi handle takes the same failure path as a failed easy handle.
    request->easy = _multi ? curl_easy_init() : nullptr;
    if (!request->easy)
    {
        rejected.error = HttpError::Network;
        rejected.message = "network error: cannot create a transfer";
        _finished.push_back({id, std::move(request->callback), std::move(rejected)});
        return id;
    }

    CURL* easy = request->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->response.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    // Redirect targets are checked against their own list; without it curl's wider default would
    // apply to them.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(options.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.timeoutSeconds));
    // The shorter limit wins: a 15 s request gets 10 s to connect, a 3 s request gets 3 s.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
        Milliseconds(std::min(options.timeoutSeconds, kConnectTimeoutSeconds)));
    // Refuses early when the server announces a larger body; the write
    // callback enforces the same limit when it does not.
    const auto limit = static_cast<curl_off_t>(
        std::min<std::size_t>(options.maxBytes, std::size_t(std::numeric_limits<curl_off_t>::max())));
    // (curl reads 0 as "no limit"; the write callback still enforces 0.)
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, limit);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    // Lets CollectFinishedTransfers get from a finished easy handle back to its Request.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer);

    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK)
    {
        // The handle was not added to the multi handle, so it is cleaned up directly and not
        // through Release.
        curl_easy_cleanup(easy);
        rejected.error = HttpError::Network;
        rejected.message = "network error: cannot start the transfer";
        _finished.push_back({id, std::move(request->callback), std::move(rejected)});
        return id;
    }
    // Moving the unique_ptr leaves the Request where it is, so the pointers given to curl stay
    // valid.
    _active.emplace(id, std::move(request));
    return id;
}

// The easy handle must leave the multi handle before it is cleaned up. Nulling it makes a second
// call do nothing.
void HttpClient::Release(Request& request)
{
    if (request.easy)
    {
        curl_multi_remove_handle(Multi(_multi), request.easy);
        curl_easy_cleanup(request.easy);
        request.easy = nullptr;
    }
}

bool HttpClient::Cancel(HttpRequestId id)
{
    if (auto it = _active.find(id); it != _active.end())
    {
        Release(*it->second);
        _active.erase(it);
        return true;
    }
    // Entries are emptied, not erased, because Poll may be walking _delivering by index. A
    // callback that cancels its own id gets false, as Poll has already taken that callback out.
    for (std::vector<Finished>* list : {&_finished, &_delivering})
    {
        for (Finished& finished : *list)
        {
            if (finished.id == id && finished.callback)
            {
                finished.callback = nullptr;
                return true;
            }
        }
    }
    return false;
}

void HttpClient::CancelAll()
{
    for (auto& [id, request] : _active)
        Release(*request);
    _active.clear();
    for (Finished& finished : _finished)
        finished.callback = nullptr;
    for (Finished& finished : _delivering)
        finished.callback = nullptr;
}

// Lets curl do the work it can do without waiting, then drains its queue of completed transfers
// into _finished.
void HttpClient::CollectFinishedTransfers()
{
    int running = 0;
    curl_multi_perform(Multi(_multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        Request* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        if (!request)
            continue;
        long status = 0;
        // Stays 0 when the transfer ended before a response arrived.
        curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
        request->response.status = static_cast<int>(status);
        // The result has to be read before Release, since removing the easy handle invalidates the
        // message.
        Classify(request->response, message->data.result, request->tooLarge, request->errorBuffer);
        // Copied because erasing the entry destroys the request that holds it.
        const HttpRequestId id = request->id;
        _finished.push_back({id, std::move(request->callback), std::move(request->response)});
        Release(*request);
        _active.erase(id);
    }
}

void HttpClient::Poll()
{
    // A nested call would replace _delivering while the outer loop is still indexing it.
    if (_polling)
        return;
    _polling = true;
    // Without a multi handle nothing is in flight, but rejections still
    // have to reach their callbacks.
    if (_multi)
        CollectFinishedTransfers();

    // Deliver what is finished now; requests started or rejected by the
    // callbacks wait in _finished for the next Poll. Each callback and its
    // response are moved onto this stack first, so they survive a callback
    // that destroys the client.
    _delivering = std::move(_finished);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    _finished.clear();
    // This copy keeps the flag readable after the client and its own pointer are gone.
    const std::shared_ptr<bool> alive = _alive;
    for (std::size_t i = 0; i < _delivering.size(); ++i)
    {
        // Null when cancelled, possibly by an earlier callback of this batch.
        if (!_delivering[i].callback)
            continue;
        const Callback callback = std::move(_delivering[i].callback);
        // A moved-from std::function need not be empty. Nulling it makes Cancel, IsPending and
        // PendingCount treat this request as delivered while its callback runs.
        _delivering[i].callback = nullptr;
        const HttpResponse response = std::move(_delivering[i].response);
        callback(response);
        // The client may be gone by now, so not even _polling may be reset on this path.
        if (!*alive)
            return;
    }
    _delivering.clear();
    _polling = false;
}

// Includes the undelivered rest of a running batch: with nothing active and three requests
// finished, the first callback sees 2.
std::size_t HttpClient::PendingCount() const
{
    std::size_t count = _active.size();
    for (const std::vector<Finished>* list : {&_finished, &_delivering})
        for (const Finished& finished : *list)
            count += finished.callback ? 1 : 0;
    return count;
}

bool HttpClient::IsPending(HttpRequestId id) const
{
    if (_active.contains(id))
        return true;
    auto pending = [id](const Finished& f) { return f.id == id && f.callback; };
    return std::any_of(_finished.begin(), _finished.end(), pending)
        || std::any_of(_delivering.begin(), _delivering.end(), pending);
}
