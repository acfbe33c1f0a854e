#include "app/net/http_thread.h"

#include "app/data/thread_handoff.h"
#include "app/net/delete_later.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QPromise>

#include <QCoroSignal>

#include <exception>
#include <memory>

namespace orvanta::http {
namespace {

// Runs on the client's thread and settles `promise` when the exchange ends.
// Not awaited: the task ends on its own.
QCoro::Task<> exchange(QNetworkAccessManager* client, std::shared_ptr<QPromise<Response>> promise,
                       Request request, Limits limits) {
    try {
        promise->addResult(co_await http::send(*client, std::move(request), limits));
    } catch (...) {
        promise->setException(std::current_exception());
    }
    thread::handOver(promise.get());
    promise->finish();
}

} // namespace

Thread::Thread()
    : _client(new QNetworkAccessManager) {
    _thread.setObjectName(QStringLiteral("http"));
    // Before the thread runs: from then on the client and everything it makes
    // (connections, replies, timers) belong to it.
    _client->moveToThread(&_thread);
    _thread.start();
}

Thread::~Thread() {
    // A thread that ends deletes what was left for deletion on it.
    _client->deleteLater();
    _thread.quit();
    _thread.wait();
}

QCoro::Task<Response> Thread::send(Request request, Limits limits) {
    auto promise = std::make_shared<QPromise<Response>>();
    promise->start();
    QFuture<Response> future = promise->future();
    thread::handOver(promise.get());
    QMetaObject::invokeMethod(
        _client,
        [client = _client, promise, request = std::move(request), limits]() mutable {
            thread::takeOver(promise.get());
            exchange(client, std::move(promise), std::move(request), limits);
        },
        Qt::QueuedConnection);

    const DeleteLaterPtr<QFutureWatcher<Response>> watcher(new QFutureWatcher<Response>);
    watcher->setFuture(future);
    co_await qCoro(watcher.get(), &QFutureWatcherBase::finished);
    thread::takeOver(promise.get());
    // Throws what the exchange threw.
    future.waitForFinished();
    if (future.resultCount() == 0) {
        throw HttpFailure(noAnswerText().toStdString());
    }
    co_return future.result();
}

} // namespace orvanta::http
