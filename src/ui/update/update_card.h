#pragma once

#include "ui/components/card.h"

namespace orvanta {

class AppUpdater;
class Button;
class Label;
class UpdatePanel;

// The profile page's view of updates: the running version and the last
// check's outcome with "Check for updates", or the release on offer.
class UpdateCard : public Card {
    Q_OBJECT

public:
    explicit UpdateCard(AppUpdater& updater, QWidget* parent = nullptr);

    // Whether the card shows the release on offer rather than the check.
    bool showsOffer() const;

private:
    void _refresh();

    AppUpdater& _updater;
    QWidget* _checkView;
    Label* _status;
    Label* _version;
    Button* _check;
    UpdatePanel* _panel;
};

} // namespace orvanta
