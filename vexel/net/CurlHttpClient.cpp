#include "vexel/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {

/// One request, waiting for a slot or in flight, and what has arrived of it.
struct Transfer {
    uint64_t id = 0;
    HttpRequest request;  // kept to send it again after a broken connection
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    std::string postFields;
    std::string url;
    HttpCompletionFn onComplete;
    HttpProgressFn onProgress;
    HttpResponse response;
    int64_t reportedBytes = -1;  // last received count given to onProgress
    int64_t seenBytes = 0;       // received count at the last poll, for the activity count
    int64_t maxBodyBytes = 0;
    bool tooLarge = false;
    bool running = false;     // handed to curl
    int retriesLeft = 0;      // sends still allowed after a broken connection
    int sends = 0;            // sends so far
    int64_t startAtMs = 0;    // a resend waits until then (real time)
    int64_t deadlineMs = -1;  // the whole request's time-out, from its first send; -1: none
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { release(); }
    void release() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
        easy = nullptr;
        mime = nullptr;
        headers = nullptr;
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (static_cast<int64_t>(t->response.body.size() + size * count) > t->maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // curl aborts the transfer
    }
    t->response.body.append(data, size * count);
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
        t->response.headers.clear();  // a new reply after a redirect or "100 Continue"
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        t->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
}

std::string escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

std::string encodeFields(CURL* easy, const std::vector<HttpField>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += escape(easy, name);
        out += '=';
        out += escape(easy, value);
    }
    return out;
}

HttpError classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_CONNECT:
            return HttpError::Connect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Resolve;
        default:
            return HttpError::Other;
    }
}

/// A connection that broke after it was made: the server (or one under load) closed it
/// unanswered, reset it or cut the reply short. A refused connection is not among them: nobody
/// listens there, and asking again at once only delays the failure.
bool brokenConnection(CURLcode code) {
    return code == CURLE_GOT_NOTHING || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR ||
           code == CURLE_PARTIAL_FILE;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

namespace {
void configure(Transfer& t, HttpRequest& request);
}  // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    SystemClock realClock;  // pauses between sends are real time, whatever clock the game runs on
    uint64_t nextId = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers;
    std::deque<uint64_t> waiting;  // in the order they were sent (or failed)
    int running = 0;
    std::vector<std::pair<uint64_t, CURLcode>> failedToStart;

    void cancel(uint64_t id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        if (it->second->running) {
            curl_multi_remove_handle(multi, it->second->easy);
            --running;
        }
        std::erase(waiting, id);
        transfers.erase(it);
    }

    /// Hands waiting requests to curl, oldest first, while slots are free.
    void startWaiting() {
        const int64_t now = realClock.nowMs();
        for (auto at = waiting.begin(); at != waiting.end() && running < kMaxParallelTransfers;) {
            Transfer& t = *transfers.at(*at);
            if (t.startAtMs > now) {
                ++at;
                continue;
            }
            at = waiting.erase(at);
            start(t, now);
        }
    }

    void start(Transfer& t, int64_t now) {
        t.release();
        t.easy = curl_easy_init();
        t.response = HttpResponse{};
        t.reportedBytes = -1;
        t.seenBytes = 0;
        t.tooLarge = false;
        t.errorBuffer[0] = '\0';
        configure(t, t.request);
        if (t.request.timeoutMs > 0) {
            if (t.deadlineMs < 0) t.deadlineMs = now + t.request.timeoutMs;
            curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(std::max<int64_t>(1, t.deadlineMs - now)));
        }
        ++t.sends;
        const CURLMcode rc = curl_multi_add_handle(multi, t.easy);
        if (rc != CURLM_OK) {
            // Reported through the next poll, like any other failure.
            logLine(std::string("HttpClient: cannot start request: ") + curl_multi_strerror(rc));
            failedToStart.emplace_back(t.id, CURLE_FAILED_INIT);
            return;
        }
        t.running = true;
        ++running;
    }

    /// After a broken connection: true when the request goes again (after its pause), within
    /// its retries and its time-out.
    bool sendAgain(Transfer& t, CURLcode code) {
        if (!brokenConnection(code) || t.tooLarge || t.retriesLeft <= 0) return false;
        const int64_t now = realClock.nowMs();
        const int64_t pause = std::min<int64_t>(kFirstRetryPauseMs << (t.sends - 1), kMaxRetryPauseMs);
        if (t.deadlineMs >= 0 && now + pause >= t.deadlineMs) return false;
        --t.retriesLeft;
        t.startAtMs = now + pause;
        // The address without its query (a query may carry a token), secret parts masked.
        logLine("HttpClient: " + maskedUrl(t.url.substr(0, t.url.find('?'))) + " broke off (" +
                curl_easy_strerror(code) + "), sent again in " + std::to_string(pause) + " ms");
        waiting.push_back(t.id);
        return true;
    }

    /// Milliseconds until the next paused request may go; -1 when none waits on a pause.
    int64_t untilNextStart() const {
        int64_t soonest = -1;
        const int64_t now = realClock.nowMs();
        for (uint64_t id : waiting) {
            const int64_t due = std::max<int64_t>(0, transfers.at(id)->startAtMs - now);
            if (soonest < 0 || due < soonest) soonest = due;
        }
        return soonest;
    }
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_shared<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
    // Transfers are already bounded by the slots; this keeps curl's own connections and its
    // cache of open ones to the same number.
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(kMaxParallelTransfers));
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(kMaxParallelTransfers));
    curl_multi_setopt(impl_->multi, CURLMOPT_MAXCONNECTS, static_cast<long>(kMaxParallelTransfers));
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, t] : impl_->transfers)
        if (t->running) curl_multi_remove_handle(impl_->multi, t->easy);
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
}

namespace {

void configure(Transfer& t, HttpRequest& request) {
    CURL* easy = t.easy;
    std::string url = request.url;
    bool multipart = request.multipart || !request.files.empty();
    if (request.method == HttpRequest::Method::Get) {
        if (!request.fields.empty())
            url += (url.find('?') == std::string::npos ? "?" : "&") + encodeFields(easy, request.fields);
    } else if (multipart) {
        t.mime = curl_mime_init(easy);
        for (const auto& [name, value] : request.fields) {
            curl_mimepart* part = curl_mime_addpart(t.mime);
            curl_mime_name(part, name.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        for (const auto& file : request.files) {
            curl_mimepart* part = curl_mime_addpart(t.mime);
            curl_mime_name(part, file.fieldName.c_str());
            curl_mime_filename(part, file.fileName.c_str());
            curl_mime_type(part, file.contentType.c_str());
            curl_mime_data(part, file.data.data(), file.data.size());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
    } else {
        t.postFields = encodeFields(easy, request.fields);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postFields.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.postFields.c_str());
    }
    t.url = url;
    for (const auto& [name, value] : request.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    t.headers = curl_slist_append(t.headers, "Expect:");  // no "100 Continue" round trip
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 0L);  // set from the request's deadline when it starts
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
}

int64_t announcedTotal(CURL* easy) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return -1;
    return length < 0 ? -1 : static_cast<int64_t>(length);
}

}  // namespace

Subscription CurlHttpClient::send(HttpRequest request, HttpCompletionFn onComplete,
                                  HttpProgressFn onProgress) {
    noteActivity();  // a new request is news to whoever waits for work in flight
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->onComplete = std::move(onComplete);
    t->onProgress = std::move(onProgress);
    t->maxBodyBytes = request.maxBodyBytes;
    t->retriesLeft = request.method == HttpRequest::Method::Get ? std::max(0, request.transientRetries) : 0;
    t->request = std::move(request);
    uint64_t id = t->id;
    impl_->transfers.emplace(id, std::move(t));
    impl_->waiting.push_back(id);
    impl_->startWaiting();
    std::weak_ptr<Impl> weak = impl_;
    return Subscription([weak, id] {
        if (auto impl = weak.lock()) impl->cancel(id);
    });
}

void CurlHttpClient::poll() {
    impl_->startWaiting();
    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    // Progress first, for every transfer that received something since the last poll.
    std::vector<uint64_t> ids;
    for (const auto& [id, t] : impl_->transfers) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue;  // cancelled by an earlier callback
        Transfer& t = *it->second;
        auto received = static_cast<int64_t>(t.response.body.size());
        if (received != t.seenBytes) {
            t.seenBytes = received;
            noteActivity();
        }
        if (!t.running || !t.onProgress || received == t.reportedBytes || received == 0) continue;
        t.reportedBytes = received;
        auto progress = t.onProgress;
        int64_t total = announcedTotal(t.easy);
        guarded([&] { progress(received, total); });
    }

    // Then completions; collected before any callback runs, as callbacks may start or cancel requests.
    std::vector<std::pair<uint64_t, CURLcode>> finished = std::exchange(impl_->failedToStart, {});
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (const auto& [id, t] : impl_->transfers) {
            if (t->easy == msg->easy_handle) finished.emplace_back(id, msg->data.result);
        }
    }
    for (auto [id, code] : finished) {
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue;
        Transfer& done = *it->second;
        if (done.running) {
            curl_multi_remove_handle(impl_->multi, done.easy);
            done.running = false;
            --impl_->running;
        }
        noteActivity();
        if (impl_->sendAgain(done, code)) continue;
        auto received = static_cast<int64_t>(done.response.body.size());
        if (code == CURLE_OK && done.onProgress && received != done.reportedBytes) {
            // The last bytes may arrive with the end of the transfer: report them first.
            auto progress = done.onProgress;
            int64_t total = announcedTotal(done.easy);
            done.reportedBytes = received;
            guarded([&] { progress(received, total); });
            it = impl_->transfers.find(id);
            if (it == impl_->transfers.end()) continue;  // the progress callback cancelled it
        }
        std::unique_ptr<Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        HttpResponse& r = t->response;
        r.error = classify(code);
        if (r.error == HttpError::None) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
        } else {
            std::string detail = t->tooLarge
                                     ? "reply larger than " + std::to_string(t->maxBodyBytes) + " bytes"
                                 : t->errorBuffer[0] ? std::string(t->errorBuffer)
                                                     : std::string(curl_easy_strerror(code));
            r.errorMessage = std::string(httpErrorName(r.error)) + ": " + detail;
            r.status = 0;
            r.headers.clear();
            r.body.clear();
        }
        if (t->onComplete) guarded([&] { t->onComplete(r); });
    }
    impl_->startWaiting();  // into the slots the finished ones left
}

void CurlHttpClient::wait(int maxMs) {
    if (impl_->transfers.empty() || maxMs <= 0) return;
    // A request pausing before it goes again wakes the wait when its pause ends.
    const int64_t pause = impl_->untilNextStart();
    const int64_t ms =
        pause >= 0 && impl_->running < kMaxParallelTransfers ? std::min<int64_t>(maxMs, pause) : maxMs;
    if (ms <= 0) return;
    int events = 0;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(ms), &events);
}

bool CurlHttpClient::hasPending() const {
    return !impl_->transfers.empty();
}

}  // namespace vexel
