#pragma once

#include "ui/components/card.h"

#include <cstdint>
#include <vector>

namespace orvanta {

class IconView;
class Label;

// The eight ranks from the top one down, each with its XP threshold: the
// learner's rank with a gold medal and its name in heavy type, the ranks
// below it with green medals, the ranks above it locked.
class CareerLadder : public Card {
    Q_OBJECT

public:
    enum class Look { current, passed, locked };

    explicit CareerLadder(QWidget* parent = nullptr);

    void setXp(std::int64_t xp);
    // By rank index, lowest rank first.
    Look look(std::size_t rank) const;
    QString name(std::size_t rank) const;
    QString threshold(std::size_t rank) const;
    bool isHeavy(std::size_t rank) const;

private:
    struct Row {
        IconView* icon = nullptr;
        Label* name = nullptr;
        Label* xp = nullptr;
        Look look = Look::locked;
    };
    // By rank index, lowest first.
    std::vector<Row> _rows;
};

} // namespace orvanta
