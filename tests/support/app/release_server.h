#pragma once

#include <QUrl>

#include <cstddef>
#include <memory>
#include <string>

namespace orvanta::test {

// A file server on 127.0.0.1 with an ephemeral port, standing in for the cloud
// project's public storage. Serves what the test puts at each path in 4 KiB
// pieces, counts the requests and can stall a body part-way. Runs on its own threads; every method
// may be called from the test thread at any time.
class ReleaseServer {
public:
    ReleaseServer();
    ~ReleaseServer();
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;

    // "http://127.0.0.1:<port>".
    QUrl base() const;
    QUrl url(const std::string& path) const;

    // Serves `body` with `status` at `path` (any query).
    void put(const std::string& path, std::string body, int status = 200);
    // Sends the first `bytes` of the body at `path`, then nothing more until the
    // client gives up or the server stops.
    void stallAfter(const std::string& path, std::size_t bytes);
    void remove(const std::string& path);

    int requests(const std::string& path) const;
    // The query of the last request for `path` ("t=123"), empty when none.
    std::string lastQuery(const std::string& path) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace orvanta::test
