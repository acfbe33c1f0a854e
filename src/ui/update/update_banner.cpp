#include "ui/update/update_banner.h"

#include "app/update/app_updater.h"
#include "ui/update/update_panel.h"

#include <QVBoxLayout>

namespace orvanta {

UpdateBanner::UpdateBanner(AppUpdater& updater, QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _updater(updater) {
    setObjectName(QStringLiteral("updateBanner"));
    contentLayout()->addWidget(new UpdatePanel(updater, true));
    connect(&_updater, &AppUpdater::changed, this, &UpdateBanner::_refresh);
    _refresh();
}

bool UpdateBanner::isWanted() const {
    const std::optional<AppRelease>& release = _updater.release();
    if (!release || _updater.dismissedBuild() == release->build) {
        return false;
    }
    // A failed quiet check leaves nothing on offer, so a check failure never
    // shows here; the desktop never asks for install permission.
    switch (_updater.status()) {
    case UpdateStatus::available:
    case UpdateStatus::downloading:
    case UpdateStatus::installing:
    case UpdateStatus::failed:
        return true;
    default:
        return false;
    }
}

void UpdateBanner::_refresh() {
    // A banner not yet placed must not turn into a window of its own.
    const bool wanted = isWanted();
    if (!wanted || parentWidget() != nullptr) {
        setVisible(wanted);
    }
}

} // namespace orvanta
