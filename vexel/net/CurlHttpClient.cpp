#include "vexel/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {

/// One request in flight and what has arrived of it.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    std::string postFields;
    std::string url;
    HttpCompletionFn onComplete;
    HttpProgressFn onProgress;
    HttpResponse response;
    int64_t reportedBytes = -1;  // last received count given to onProgress
    int64_t maxBodyBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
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

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    uint64_t nextId = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers;
    std::vector<std::pair<uint64_t, CURLcode>> failedToStart;

    void cancel(uint64_t id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        curl_multi_remove_handle(multi, it->second->easy);
        transfers.erase(it);
    }
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_shared<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, t] : impl_->transfers) curl_multi_remove_handle(impl_->multi, t->easy);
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
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.timeoutMs > 0 ? request.timeoutMs : 0));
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
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->easy = curl_easy_init();
    t->onComplete = std::move(onComplete);
    t->onProgress = std::move(onProgress);
    t->maxBodyBytes = request.maxBodyBytes;
    configure(*t, request);
    uint64_t id = t->id;
    CURLMcode rc = curl_multi_add_handle(impl_->multi, t->easy);
    if (rc != CURLM_OK) {
        // Report through the next poll, like any other failure.
        logLine(std::string("HttpClient: cannot start request: ") + curl_multi_strerror(rc));
        impl_->failedToStart.emplace_back(id, CURLE_FAILED_INIT);
    }
    impl_->transfers.emplace(id, std::move(t));
    std::weak_ptr<Impl> weak = impl_;
    return Subscription([weak, id] {
        if (auto impl = weak.lock()) impl->cancel(id);
    });
}

void CurlHttpClient::poll() {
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
        if (!t.onProgress || received == t.reportedBytes || received == 0) continue;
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
        curl_multi_remove_handle(impl_->multi, done.easy);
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
}

void CurlHttpClient::wait(int maxMs) {
    if (impl_->transfers.empty() || maxMs <= 0) return;
    int events = 0;
    curl_multi_poll(impl_->multi, nullptr, 0, maxMs, &events);
}

bool CurlHttpClient::hasPending() const {
    return !impl_->transfers.empty();
}

}  // namespace vexel
