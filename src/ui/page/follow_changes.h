#pragma once

#include <functional>

class QWidget;

namespace orvanta {

class AppController;

// Calls `refresh` now and again after every change of the learner's state,
// for as long as `page` lives. While the page is hidden a change only marks it
// stale, and it refreshes when it is next shown, so pages under others cost
// nothing per answer and what shows is never out of date.
void followChanges(QWidget* page, AppController& controller, std::function<void()> refresh);

} // namespace orvanta
