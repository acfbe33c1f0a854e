#pragma once

#include "core/domain/game.h"

#include <QWidget>

namespace orvanta {

// One badge in the Profile tab's grid: a small card 120 wide with the
// badge's icon, gold once earned and muted until then, and its name beneath.
// Hovering or keyboard focus shows how to earn it; screen readers hear the
// name, whether it is earned, and that description.
class BadgeTile : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 120;

    explicit BadgeTile(const BadgeDef& badge, QWidget* parent = nullptr);

    const std::string& badgeId() const { return _badgeId; }
    QString name() const { return _name; }
    QString description() const { return _description; }
    bool isEarned() const { return _earned; }
    void setEarned(bool earned);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string _badgeId;
    QString _name;
    QString _description;
    QString _icon;
    bool _earned = false;
};

} // namespace orvanta
