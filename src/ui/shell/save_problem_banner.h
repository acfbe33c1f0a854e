#pragma once

#include "ui/components/card.h"

namespace orvanta {

class AppController;
class Button;
class Label;

// Shown while the learner's latest progress could not be written to disk,
// with "Try again", which queues the save again; it takes no space otherwise
// and goes away by itself once a write succeeds.
class SaveProblemBanner : public Card {
    Q_OBJECT

public:
    explicit SaveProblemBanner(AppController& controller, QWidget* parent = nullptr);


private:
    void _refresh();

    AppController& _controller;
    Button* _retry;
    Label* _text = nullptr;
};

} // namespace orvanta
