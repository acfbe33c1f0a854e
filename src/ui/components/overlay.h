#pragma once

#include "ui/components/press_guard.h"
#include "ui/theme/animated_value.h"

#include <QPointer>
#include <QWidget>

namespace orvanta {

// A modal layer inside the window: a scrim over everything and a panel on
// top (dialogs, bottom sheets). It keeps Tab inside the panel, closes on
// Escape or a click on the scrim when dismissible, gives the focus back when
// it goes, and never runs a nested event loop: callers wait for finished().
class Overlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDismissed = 0; // closed by Escape or the scrim

    // Opens over host's window.
    void open();
    // Closes with a result: plays the exit, emits finished and deletes itself.
    void done(int result);
    bool isClosing() const { return _closing; }

    void setDismissible(bool dismissible) { _dismissible = dismissible; }
    QWidget* panel() const { return _panel; }
    // 0 when hidden, 1 when fully in.
    qreal progress() const { return _progress->value(); }

Q_SIGNALS:
    void finished(int result);

protected:
    explicit Overlay(QWidget* host);

    // Where the panel goes for the current window size and entry progress.
    virtual QRect panelGeometry() const = 0;
    void relayout();
    // The height a layout wants at a width, whether or not it wraps.
    static int layoutHeight(const QLayout* layout, int width);
    // Panel painting: top and bottom corner radii, container colour role.
    void setPanelShape(qreal topRadius, qreal bottomRadius, QColor ColorRoles::*role);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    AnimatedValue* _progress;

private:
    QWidget* _panel;
    QPointer<QWidget> _previousFocus;
    PressGuard _guard;
    bool _dismissible = true;
    bool _closing = false;
    int _result = kDismissed;
};

} // namespace orvanta
