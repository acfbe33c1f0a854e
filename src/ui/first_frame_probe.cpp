/*
 * Measures how long the application takes to paint its window for the first time, prints the
 * result and quits. The entry function installs an application-wide event filter when the
 * environment variable asks for it. The filter waits for the first paint event inside the watched
 * window and queues the report, which runs once control is back in the event loop. On Linux the
 * report reads the process start and the memory figures from /proc; elsewhere it counts from the
 * probe's construction and prints -1 for memory.
 */
#include "ui/first_frame_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <ctime>
#include <unistd.h>
#endif

namespace orvanta {
namespace {

#ifdef Q_OS_LINUX
// Milliseconds since the process started, from the kernel's record of its start.
qint64 sinceProcessStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold spaces, start after ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Index 0 here is field 3, the process state, so field 22 sits at 22 - 3 = 19.
    constexpr int kStartTimeField = 19; // field 22 of the whole line
    if (fields.size() <= kStartTimeField) {
        return -1;
    }
    // The start is in clock ticks since boot: 250 ticks at 100 per second make 2.5 s.
    const double startedSeconds =
        fields.at(kStartTimeField).toDouble() / static_cast<double>(::sysconf(_SC_CLK_TCK));
    // This clock includes time spent suspended, as the start field does, so the two can be
    // subtracted.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowSeconds =
        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    return static_cast<qint64>((nowSeconds - startedSeconds) * 1000.0);
}

// A "VmRSS:  1234 kB" line of /proc/self/status, in kB; -1 when absent.
qint64 statusKb(const QByteArray& status, const QByteArray& key) {
    const qsizetype at = status.indexOf(key);
    if (at < 0) {
        return -1;
    }
    const qsizetype end = status.indexOf('\n', at);
    // The number is padded after the key, so trimming comes before the split: "  1234 kB" gives
    // "1234".
    return status.mid(at + key.size(), end - at - key.size())
        .trimmed()
        .split(' ')
        .value(0)
        .toLongLong();
}
#endif

class FirstFrameProbe final : public QObject {
public:
    explicit FirstFrameProbe(QWidget& window)
        : QObject(&window)
        , _window(&window) {
        _sinceProbe.start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // _seen lets one report through, however many widgets paint in the frame.
        if (event->type() == QEvent::Paint && !_seen && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == _window) {
            _seen = true;
            // Report once the whole frame is painted and flushed.
            QMetaObject::invokeMethod(
                this, [this] { report(); }, Qt::QueuedConnection);
        }
        // Returning true would swallow the event and the widget would not paint.
        return false;
    }

private:
    void report() {
        qint64 elapsed = -1;
        qint64 rss = -1;
        qint64 peak = -1;
#ifdef Q_OS_LINUX
        elapsed = sinceProcessStartMs();
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            const QByteArray text = status.readAll();
            rss = statusKb(text, "VmRSS:");
            peak = statusKb(text, "VmHWM:");
        }
#endif
        // Reached with -1 when the start could not be read, or off Linux.
        if (elapsed < 0) {
            elapsed = _sinceProbe.elapsed();
        }
        std::printf("first-frame-ms=%lld rss-kb=%lld peak-rss-kb=%lld\n",
                    static_cast<long long>(elapsed), static_cast<long long>(rss),
                    static_cast<long long>(peak));
        std::fflush(stdout);
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::quit();
    }

    QPointer<QWidget> _window;
    QElapsedTimer _sinceProbe;
    bool _seen = false;
};

} // namespace

void exitAfterFirstFrameIfAsked(QWidget& window) {
    if (qEnvironmentVariable("ORVANTA_EXIT_AFTER_FIRST_FRAME") != QStringLiteral("1")) {
        return;
    }
    // Watches every widget, since the window's children paint most of the frame.
    QCoreApplication::instance()->installEventFilter(new FirstFrameProbe(window));
}

} // namespace orvanta
