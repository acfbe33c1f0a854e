#include "ui/shell/save_problem_banner.h"

#include "app/data/state_store.h"
#include "app/state/app_controller.h"
#include "ui/components/button.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

SaveProblemBanner::SaveProblemBanner(AppController& controller, QWidget* parent)
    : Card(Card::Kind::filled, parent)
    , _controller(controller)
    , _retry(new Button(Button::Kind::text, QStringLiteral("Try again"))) {
    setObjectName(QStringLiteral("saveProblemBanner"));
    setContainerRole(&ColorRoles::errorContainer);
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace12);
    row->addWidget(
        new IconView(theme::icon("warning"), theme::kIconSize, &ColorRoles::onErrorContainer));
    _text = new Label(QString(), TypeStyle::bodyMedium, &ColorRoles::onErrorContainer);
    _text->setObjectName(QStringLiteral("saveProblemText"));
    _text->setWordWrap(true);
    row->addWidget(_text, 1);
    _retry->setObjectName(QStringLiteral("saveProblemRetry"));
    _retry->setContentRole(&ColorRoles::onErrorContainer);
    row->addWidget(_retry);
    contentLayout()->addLayout(row);
    connect(_retry, &Button::clicked, this, [this] { _controller.flushSaves(); });
    connect(&controller.store(), &StateStore::saveProblemChanged, this,
            &SaveProblemBanner::_refresh);
    _refresh();
}

void SaveProblemBanner::_refresh() {
    // A banner not yet placed must not turn into a window of its own.
    const StateStore& store = _controller.store();
    const bool problem = store.saveProblem();
    _text->setText(store.saveProblemIsDiskFull()
                       ? QStringLiteral("Your latest progress couldn't be saved on this device. "
                                        "Check there's free space, then try again.")
                       : QStringLiteral("Your latest progress couldn't be saved on this device. "
                                        "Check that Orvanta can write to its data folder, then "
                                        "try again."));
    if (!problem || parentWidget() != nullptr) {
        setVisible(problem);
    }
}

} // namespace orvanta
