#pragma once

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>

class QTimer;

namespace orvanta {

class AnimatedValue;
class Button;

// Brief messages at the bottom of a window, one at a time in the order they
// were asked for. Each stays four seconds (ten with an action) unless its
// action is pressed or it is closed.
class Snackbar : public QWidget {
    Q_OBJECT

public:
    // Queues a message on host's window.
    static void show(QWidget* host, const QString& text, const QString& actionText = {},
                     std::function<void()> action = {});
    // The bar of a window, if one was made.
    static Snackbar* of(QWidget* host);

    QString currentText() const;
    int queued() const { return static_cast<int>(_queue.size()); }
    // Ends the current message (as if its time ran out).
    void dismiss();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Message {
        QString text;
        QString actionText;
        std::function<void()> action;
    };

    explicit Snackbar(QWidget* window);
    void _enqueue(Message message);
    void _next();
    void _place();

    std::deque<Message> _queue;
    std::optional<Message> _current;
    Button* _actionButton;
    QTimer* _timer;
    AnimatedValue* _progress;
};

} // namespace orvanta
