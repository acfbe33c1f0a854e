#pragma once

#include "ui/components/card.h"

namespace orvanta {

class AppUpdater;

// The update on offer, above every page, with "Later" and "Update". It takes
// no space unless a release is on offer that the learner has not put off and
// there is something to act on or watch.
class UpdateBanner : public Card {
    Q_OBJECT

public:
    explicit UpdateBanner(AppUpdater& updater, QWidget* parent = nullptr);

    // Whether the banner has something to show.
    bool isWanted() const;

private:
    void _refresh();

    AppUpdater& _updater;
};

} // namespace orvanta
