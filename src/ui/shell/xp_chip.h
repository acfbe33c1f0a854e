#pragma once

#include <QWidget>

#include <cstdint>

namespace orvanta {

class Label;

// The learner's XP total at the end of the top bar: a gold sparkle and
// "1250 XP".
class XpChip : public QWidget {
    Q_OBJECT

public:
    explicit XpChip(QWidget* parent = nullptr);

    void setXp(std::int64_t xp);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Label* _text;
};

} // namespace orvanta
