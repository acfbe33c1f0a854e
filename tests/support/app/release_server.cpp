#include "support/app/release_server.h"

#include <httplib.h>

#include <QString>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace orvanta::test {
namespace {

// Bodies go out in small pieces a moment apart, so the client sees them as
// separate chunks.
constexpr std::size_t kPiece = 4096;
constexpr std::chrono::milliseconds kPause{1};

struct File {
    std::string body;
    int status = 200;
    std::optional<std::size_t> stallAfter;
};

} // namespace

struct ReleaseServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, File> files;
    std::map<std::string, int> requests;
    std::map<std::string, std::string> queries;
};

ReleaseServer::ReleaseServer()
    : _state(std::make_shared<State>()) {
    State& state = *_state;
    state.server.Get(".*", [&state](const httplib::Request& request, httplib::Response& response) {
        std::optional<File> file;
        {
            const std::lock_guard lock(state.mutex);
            ++state.requests[request.path];
            std::string query;
            for (const auto& [name, value] : request.params) {
                query += (query.empty() ? "" : "&") + name + "=" + value;
            }
            state.queries[request.path] = query;
            if (const auto found = state.files.find(request.path); found != state.files.end()) {
                file = found->second;
            }
        }
        if (!file) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.status = file->status;
        auto body = std::make_shared<std::string>(std::move(file->body));
        const std::optional<std::size_t> stall = file->stallAfter;
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [&state, body, stall](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (stall && offset >= *stall) {
                    std::unique_lock lock(state.mutex);
                    while (!state.stopped && sink.is_writable()) {
                        state.stopping.wait_for(lock, std::chrono::milliseconds(50));
                    }
                    return false;
                }
                std::size_t piece = std::min(length, kPiece);
                if (stall && offset < *stall) {
                    piece = std::min(piece, *stall - offset);
                }
                if (offset > 0) {
                    std::this_thread::sleep_for(kPause);
                }
                return sink.write(body->data() + offset, piece);
            });
    });
    state.port = state.server.bind_to_any_port("127.0.0.1");
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
}

ReleaseServer::~ReleaseServer() {
    {
        const std::lock_guard lock(_state->mutex);
        _state->stopped = true;
    }
    _state->stopping.notify_all();
    _state->server.stop();
    _state->thread.join();
}

QUrl ReleaseServer::base() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_state->port));
}

QUrl ReleaseServer::url(const std::string& path) const {
    return QUrl(base().toString() + QString::fromStdString(path));
}

void ReleaseServer::put(const std::string& path, std::string body, int status) {
    const std::lock_guard lock(_state->mutex);
    _state->files[path] = File{std::move(body), status, std::nullopt};
}

void ReleaseServer::stallAfter(const std::string& path, std::size_t bytes) {
    const std::lock_guard lock(_state->mutex);
    _state->files[path].stallAfter = bytes;
}

void ReleaseServer::remove(const std::string& path) {
    const std::lock_guard lock(_state->mutex);
    _state->files.erase(path);
}

int ReleaseServer::requests(const std::string& path) const {
    const std::lock_guard lock(_state->mutex);
    const auto found = _state->requests.find(path);
    return found == _state->requests.end() ? 0 : found->second;
}

std::string ReleaseServer::lastQuery(const std::string& path) const {
    const std::lock_guard lock(_state->mutex);
    const auto found = _state->queries.find(path);
    return found == _state->queries.end() ? std::string() : found->second;
}

} // namespace orvanta::test
