/*
 * Passes a page's refresh callback to followChanges, together with this context's controller.
 */
#include "ui/page/page_context.h"

#include "ui/page/follow_changes.h"

namespace orvanta {

void PageContext::follow(QWidget* page, std::function<void()> refresh) const {
    followChanges(page, controller, std::move(refresh));
}

} // namespace orvanta
