#include "ui/learn/study_page.h"

#include "core/data/content_pack.h"
#include "ui/components/label.h"
#include "ui/components/realm_color.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/page/page_context.h"

#include <QVBoxLayout>

namespace orvanta::learn {

QVBoxLayout* layOutStudyPage(QWidget& page, TopBar* topBar, QWidget* body,
                             PageNavigator& navigator) {
    QObject::connect(topBar, &TopBar::backClicked, &page,
                     [&page, &navigator] { navigator.pop(&page); });
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addWidget(body, 1);
    return layout;
}

Label* minutesOverline(const Realm& realm, std::int64_t minutes) {
    auto* overline = new Label(text(realm.name).toUpper() + QStringLiteral(" · ") +
                                   number(minutes) + QStringLiteral(" MIN"),
                               TypeStyle::labelLarge);
    overline->setFixedColor(theme::realmColor(realm.color));
    // A long realm name wraps rather than widening the page.
    overline->setWordWrap(true);
    return overline;
}

} // namespace orvanta::learn
