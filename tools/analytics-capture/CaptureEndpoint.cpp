/*
 * Runs an HTTP server on the loopback address that notes every request it has a route for and
 * answers with plain text. The constructor registers the routes, start() binds a port and listens
 * on its own thread, and stop(), also called by the destructor, ends that thread. Each handler
 * turns its request into a JSON entry, passes it to record(), then answers 200, or 503 if the
 * request's type is in the failing set. Handlers run on the server's threads while the owner may
 * call records(), so a mutex guards the entries and the log file.
 */
#include "tools/analytics-capture/CaptureEndpoint.h"

#include <httplib.h>

#include <fstream>

namespace nestora::tools {

namespace {

nlohmann::json queryOf(const httplib::Request& req) {
    nlohmann::json query = nlohmann::json::object();
    // Multipart requests carry their fields in the body; their params are the URL's only.
    if (req.is_multipart_form_data()) return query;
    // For a form-encoded POST httplib puts the body's fields into params as well, so they appear
    // in this object too. If a name occurs twice, the last value wins.
    for (const auto& [name, value] : req.params) query[name] = value;
    return query;
}

nlohmann::json urlQueryOf(const httplib::Request& req) {
    nlohmann::json query = nlohmann::json::object();
    for (const auto& [name, value] : req.params) query[name] = value;
    return query;
}

}  // namespace

CaptureEndpoint::CaptureEndpoint(std::filesystem::path logFile, std::set<std::string> failingTypes)
    : logFile_(std::move(logFile)),
      failing_(std::move(failingTypes)),
      server_(std::make_unique<httplib::Server>()) {
    // One request a connection: stopping never waits on an idle keep-alive.
    server_->set_keep_alive_max_count(1);
    // The handlers below capture this lambda by value because the local one is gone when the
    // constructor returns. They also hold this, so the object must stay at its address while the
    // server runs.
    auto answer = [this](const std::string& type, httplib::Response& res) {
        const bool fails = failing_.count(type) > 0;
        res.status = fails ? 503 : 200;
        res.set_content(fails ? "unavailable" : "ok", "text/plain");
    };
    // The path needs two segments and a closing slash, and the second segment is the type: "/a/b/"
    // is answered as "b". Recording comes before the answer, so requests that get a 503 are noted
    // too.
    server_->Get(R"(/([^/]+)/([^/]+)/)", [this, answer](const httplib::Request& req, httplib::Response& res) {
        record({{"method", "GET"},
                {"path", req.path},
                {"query", queryOf(req)},
                {"fields", nlohmann::json::object()},
                {"files", nlohmann::json::array()}});
        answer(req.matches[2], res);
    });
    server_->Post(R"(/([^/]+)/([^/]+)/)",
                  [this, answer](const httplib::Request& req, httplib::Response& res) {
                      nlohmann::json fields = nlohmann::json::object();
                      nlohmann::json files = nlohmann::json::array();
                      for (const auto& [name, part] : req.files) {
                          // A part without a file name is an ordinary form field and keeps its
                          // text. For a file only the name, type and byte count are kept, not the
                          // contents.
                          if (part.filename.empty()) {
                              fields[name] = part.content;
                          } else {
                              files.push_back({{"field", name},
                                               {"file", part.filename},
                                               {"type", part.content_type},
                                               {"bytes", part.content.size()}});
                          }
                      }
                      record({{"method", "POST"},
                              {"path", req.path},
                              {"query", queryOf(req)},
                              {"fields", fields},
                              {"files", files}});
                      answer(req.matches[2], res);
                  });
    for (const char* page : {"/track_app_start", "/track.php"}) {
        // Skips the leading slash, so the failing set names these pages as "track_app_start" and
        // "track.php".
        const std::string type = page + 1;
        server_->Get(page, [this, answer, type](const httplib::Request& req, httplib::Response& res) {
            record({{"method", "GET"},
                    {"path", req.path},
                    {"query", urlQueryOf(req)},
                    {"fields", nlohmann::json::object()},
                    {"files", nlohmann::json::array()}});
            answer(type, res);
        });
    }
}

CaptureEndpoint::~CaptureEndpoint() {
    stop();
}

bool CaptureEndpoint::start(int port) {
    // Port 0 lets the system choose a free port, and port_ then holds the number chosen. A failed
    // bind leaves -1 there.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                      : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) return false;
    // The port is bound before the thread starts, so a failure can be returned to the caller. The
    // wait that follows matters for stop(): called before the server runs, it would skip
    // server_->stop() and then join a thread that keeps listening.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

// May be called more than once, or without a start: a server that is not running is left alone,
// and a joined thread is no longer joinable.
void CaptureEndpoint::stop() {
    if (server_->is_running()) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::vector<nlohmann::json> CaptureEndpoint::records() const {
    // The copy is made under the lock, so the caller can go through it while new requests arrive.
    std::lock_guard lock(mutex_);
    return records_;
}

// Useful only after start() has succeeded, since that is where port_ gets its value.
std::string CaptureEndpoint::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void CaptureEndpoint::record(nlohmann::json entry) {
    // One lock covers both the file and the vector, so lines are not mixed and the log has the
    // same order as records_. With an empty path, entries are kept in memory only.
    std::lock_guard lock(mutex_);
    if (!logFile_.empty()) {
        // The file is opened for each entry and closed at the end of the block, so the line is
        // handed to the system before the request is answered.
        std::ofstream out(logFile_, std::ios::app);
        out << entry.dump() << "\n";
    }
    records_.push_back(std::move(entry));
}

}  // namespace nestora::tools
