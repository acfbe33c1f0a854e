#include "ui/app/app_scope.h"

#include "ui/app/follow_changes.h"

namespace orvanta {

void AppScope::follow(QWidget* page, std::function<void()> refresh) const {
    followChanges(page, _controller, std::move(refresh));
}

} // namespace orvanta
