#pragma once

#include <QObject>

#include <memory>

namespace orvanta {

// Owns a QObject that must be deleted from its own thread's event loop (a
// network reply, a watcher whose signal is being delivered).
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename T> using DeleteLaterPtr = std::unique_ptr<T, DeleteLater>;

} // namespace orvanta
