#pragma once

#include "app/net/http.h"

#include <QThread>

#include <QCoroTask>

class QNetworkAccessManager;

namespace orvanta::http {

// Sends requests from a thread of its own. A large answer reaches the network
// stack in many small chunks, each a copy and a wake-up of the thread that
// receives it; here that is this thread, and the caller's event loop only sees
// the finished response.
class Thread {
public:
    Thread();
    // Abandons requests still in flight; their callers are not resumed.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // As `http::send`, without a chunk sink: the response is received on this
    // thread and handed back whole. Throws HttpFailure as `send` does.
    QCoro::Task<Response> send(Request request, Limits limits);

private:
    QThread _thread;
    // Used and deleted on `_thread`.
    QNetworkAccessManager* _client = nullptr;
};

} // namespace orvanta::http
