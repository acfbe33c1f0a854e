#pragma once

#include <QWidget>

class QVBoxLayout;

namespace orvanta {

// Holds one element that an entrance animation reveals: over the part of the
// entrance from `from` to from + 0.35 (at most its end) it fades in and slides up from a
// quarter of its height below its place, with an ease-out cubic curve.
class RevealBox : public QWidget {
    Q_OBJECT

public:
    static constexpr double kSpan = 0.35;

    RevealBox(QWidget* content, double from, QWidget* parent = nullptr);

    // The entrance animation's value, 0 to 1.
    void setEntrance(double entrance);
    // How far this element is revealed, 0 to 1.
    double revealed() const { return _revealed; }
    QWidget* content() const { return _content; }

private:
    QWidget* _content;
    double _from;
    double _revealed = -1.0;
    QVBoxLayout* _layout;
};

} // namespace orvanta
