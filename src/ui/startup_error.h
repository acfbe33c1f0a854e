#pragma once

#include <QString>

namespace orvanta {

// Tells the learner why the app cannot start: on standard error, and in a
// dialog when a window can be shown.
void reportStartupError(const QString& message);

} // namespace orvanta
