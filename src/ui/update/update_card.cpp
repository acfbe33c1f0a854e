/*
 * Builds a card with two views, a check view and an UpdatePanel, and shows exactly one of them at
 * a time. Each change the updater signals runs _refresh, which asks showsOffer which view applies
 * and then fills the check view from the updater's status. The card keeps no copy of that status,
 * so both views follow the updater alone.
 */
#include "ui/update/update_card.h"

#include "app/update/app_updater.h"
#include "ui/components/button.h"
#include "ui/components/label.h"
#include "ui/theme/icons.h"
#include "ui/update/update_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

UpdateCard::UpdateCard(AppUpdater& updater, QWidget* parent)
    : Card(Card::Kind::outlined, parent)
    , _updater(updater)
    , _checkView(new QWidget())
    , _status(wrappedLabel(QString(), TypeStyle::bodyLarge))
    , _version(wrappedLabel(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant))
    , _check(new Button(Button::Kind::text, QStringLiteral("Check for updates")))
    , _panel(new UpdatePanel(updater, false)) {
    setObjectName(QStringLiteral("updateCard"));
    _status->setObjectName(QStringLiteral("updateStatus"));
    _version->setObjectName(QStringLiteral("updateVersion"));
    _check->setObjectName(QStringLiteral("updateCheck"));
    _check->setIcon(theme::icon("refresh"));

    auto* layout = new QVBoxLayout(_checkView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace4);
    layout->addWidget(_status);
    layout->addWidget(_version);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(_check);
    layout->addLayout(buttons);
    contentLayout()->addWidget(_checkView);
    contentLayout()->addWidget(_panel);

    connect(_check, &Button::clicked, this, [this] { _updater.check(false); });
    connect(&_updater, &AppUpdater::changed, this, &UpdateCard::_refresh);
    // The signal reports later changes only, so the first fill is done by hand.
    _refresh();
}

// Holding a release is not enough: during a check, or once the app is up to date, the check view
// wins. A failed status therefore splits by the release: with one, the panel offers its retry;
// without one, the check view shows the error.
bool UpdateCard::showsOffer() const {
    const UpdateStatus status = _updater.status();
    return _updater.release().has_value() && status != UpdateStatus::upToDate &&
           status != UpdateStatus::checking;
}

void UpdateCard::_refresh() {
    const bool offer = showsOffer();
    _checkView->setVisible(!offer);
    _panel->setVisible(offer);

    const UpdateStatus status = _updater.status();
    QString text;
    bool failed = false;
    switch (status) {
    case UpdateStatus::checking:
        text = QStringLiteral("Checking for updates…");
        break;
    case UpdateStatus::upToDate:
        text = QStringLiteral("You have the latest version.");
        break;
    case UpdateStatus::failed:
        text = _updater.msg().value_or(QStringLiteral("Couldn't check for updates."));
        failed = true;
        break;
    default:
        text = QStringLiteral("Orvanta checks for updates when it opens.");
        break;
    }
    _status->setText(text);
    _status->setColorRole(failed ? &ColorRoles::error : &ColorRoles::onSurface);

    const std::optional<QString>& version = _updater.currentVersion();
    const std::optional<std::int64_t> build = _updater.currentBuild();
    if (version && build) {
        _version->setText(QStringLiteral("Version %1 (build %2)").arg(*version).arg(*build));
    }
    // Needs both parts; with either missing the label is hidden, whatever text it still holds.
    _version->setVisible(version && build);
    // Off while the updater is busy, so a click cannot ask for a check in the middle of a check, a
    // download or an install. After a failure it is on again.
    _check->setEnabled(status != UpdateStatus::checking && status != UpdateStatus::downloading &&
                       status != UpdateStatus::installing);
}

} // namespace orvanta
