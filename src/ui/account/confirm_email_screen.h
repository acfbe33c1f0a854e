#pragma once

#include "ui/page/page_context.h"

#include <QWidget>

namespace orvanta {

// The page an onboarded learner sees while cloud sync is set up and nobody is
// signed in: why the app asks for an e-mail address, the compact sync card, and
// a way to carry on with the data on this device without signing in.
class ConfirmEmailScreen : public QWidget {
    Q_OBJECT

public:
    // `context.sync` must be set.
    explicit ConfirmEmailScreen(const PageContext& context, QWidget* parent = nullptr);

Q_SIGNALS:
    // "Continue on this device": the learner uses the app without an account
    // for now.
    void continueOnThisDevice();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanta
