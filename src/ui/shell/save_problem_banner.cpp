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
    auto* text = new Label(QStringLiteral("Your latest progress couldn't be saved on this device. "
                                          "Check there's free space, then try again."),
                           TypeStyle::bodyMedium, &ColorRoles::onErrorContainer);
    text->setObjectName(QStringLiteral("saveProblemText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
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
    const bool problem = _controller.store().saveProblem();
    if (!problem || parentWidget() != nullptr) {
        setVisible(problem);
    }
}

} // namespace orvanta
