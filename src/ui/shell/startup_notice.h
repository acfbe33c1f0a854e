#pragma once

class QWidget;

namespace orvanta {

class AppController;

// Once the event loop turns, shows the controller's start-up notice (an
// unreadable state file was set aside) as a message on `page`'s window and
// clears it, so only the first page shown tells it.
void showStartupNoticeOnce(AppController& controller, QWidget* page);

} // namespace orvanta
