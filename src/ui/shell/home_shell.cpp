#include "ui/shell/home_shell.h"

#include "app/state/app_controller.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/page/page_context.h"
#include "ui/shell/navigation.h"
#include "ui/shell/startup_notice.h"
#include "ui/shell/xp_chip.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kTopBarHeight = 64;

struct TabSpec {
    const char* icon;
    const char* label;
    const char* pageName;
};

// In tab order. The icon font has one glyph per name, so a destination shows
// the same icon selected or not and its colour tells the two apart.
constexpr std::array<TabSpec, HomeShell::kTabCount> kTabs{{
    {"flag", "Quest", "questPage"},
    {"account_tree", "Learn", "learnPage"},
    {"edit_note", "Log", "logPage"},
    {"sports_martial_arts", "Prove", "provePage"},
    {"person", "Profile", "profilePage"},
}};

std::vector<Navigation::Item> navigationItems() {
    std::vector<Navigation::Item> items;
    for (const TabSpec& tab : kTabs) {
        items.push_back({theme::icon(tab.icon), QString::fromLatin1(tab.label)});
    }
    return items;
}

} // namespace

HomeShell::HomeShell(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _rail(new Navigation(Navigation::Kind::rail, navigationItems()))
    , _bar(new Navigation(Navigation::Kind::bar, navigationItems()))
    , _topBar(new QWidget())
    , _title(new Label(QString(), TypeStyle::titleLarge))
    , _xp(new XpChip())
    , _pages(new QStackedWidget()) {
    setObjectName(QStringLiteral("homeShell"));
    showStartupNoticeOnce(_context.controller, this);

    _topBar->setObjectName(QStringLiteral("topBar"));
    _topBar->setFixedHeight(kTopBarHeight);
    auto* top = new QHBoxLayout(_topBar);
    _title->setObjectName(QStringLiteral("topBarTitle"));
    _title->setAccessibleName(QStringLiteral("Page title"));
    top->addWidget(_title, 1);
    top->addWidget(_xp);

    for (int index = 0; index < kTabCount; ++index) {
        _pages->addWidget(_makePage(index));
    }

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_topBar);
    column->addWidget(_pages, 1);

    auto* middle = new QHBoxLayout();
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(_rail);
    middle->addLayout(column, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(middle, 1);
    outer->addWidget(_bar);

    for (Navigation* navigation : {_rail, _bar}) {
        navigation->setCurrentIndex(_current, Animate::no);
        connect(navigation, &Navigation::chosen, this, &HomeShell::selectTab);
    }
    _title->setText(title());
    _placeNavigation();

    _context.follow(this, [this] { _xp->setXp(_context.controller.state().xp); });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QWidget* HomeShell::_makePage(int index) {
    // The tab pages arrive one by one; until then a tab shows its title.
    const TabSpec& tab = kTabs.at(index);
    auto* body = new PageBody(900);
    body->setObjectName(QString::fromLatin1(tab.pageName));
    auto* heading = new Label(QString::fromLatin1(tab.label), TypeStyle::headlineSmall);
    heading->setObjectName(QStringLiteral("pageHeading"));
    // In line with the visible edges of cards, which keep a focus margin.
    heading->setContentsMargins(theme::kFocusMargin, 0, 0, 0);
    body->addWidget(heading);
    return body;
}

QWidget* HomeShell::page(int index) const {
    return _pages->widget(index);
}

void HomeShell::setPage(int index, QWidget* page) {
    QWidget* old = _pages->widget(index);
    _pages->insertWidget(index, page);
    _pages->removeWidget(old);
    old->deleteLater();
    _pages->setCurrentIndex(_current);
}

QString HomeShell::title() const {
    return QString::fromLatin1(kTabs.at(_current).label);
}

void HomeShell::selectTab(int index) {
    if (index < 0 || index >= kTabCount) {
        return;
    }
    const bool changed = index != _current;
    _current = index;
    for (Navigation* navigation : {_rail, _bar}) {
        if (navigation->currentIndex() != index) {
            navigation->setCurrentIndex(index,
                                        navigation->isVisible() ? Animate::yes : Animate::no);
        }
    }
    _pages->setCurrentIndex(index);
    _title->setText(title());
    if (changed) {
        Q_EMIT tabChanged(index);
    }
}

std::function<void(int)> HomeShell::tabSelector() {
    QPointer<HomeShell> shell(this);
    return [shell](int index) {
        if (shell) {
            shell->selectTab(index);
        }
    };
}

void HomeShell::_placeNavigation() {
    _wide = width() >= theme::kNavigationBreakpoint;
    _rail->setVisible(_wide);
    _bar->setVisible(!_wide);
    // The title lines up with the pages' margins.
    const int margin = _wide ? theme::kSpace24 : theme::kSpace16;
    _topBar->layout()->setContentsMargins(margin, 0, margin - theme::kFocusMargin, 0);
}

void HomeShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((event->size().width() >= theme::kNavigationBreakpoint) != _wide) {
        _placeNavigation();
    }
}

void HomeShell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::instance().colors().pageBackground);
}

} // namespace orvanta
