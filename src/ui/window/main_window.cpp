/*
 * Stacks the banners over the page stack in one window, gives the root page its context and paints
 * the background in the theme's colour. Closing the window goes through the page on top, which can
 * hold it open until its question is answered.
 */
#include "ui/window/main_window.h"

#include "ui/page/close_guard.h"
#include "ui/page/page_stack.h"
#include "ui/reward/reward_sheet.h"
#include "ui/shell/save_problem_banner.h"
#include "ui/theme/theme.h"
#include "ui/update/update_banner.h"
#include "ui/window/root_page.h"

#include <QCloseEvent>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr QSize kStartSize{1100, 760};
constexpr QSize kSmallestSize{360, 520};

} // namespace

// The page stack has to exist before the context, which is built from a reference to it; the order
// of the two members in the header ensures that. sync and updater may be null and are passed on as
// they are.
MainWindow::MainWindow(AppController& controller, CloudSync* sync, AppUpdater* updater,
                       QWidget* parent)
    : QWidget(parent)
    , _pages(new PageStack())
    , _context{.controller = controller,
               .navigator = *_pages,
               .showReward = &showReward,
               .sync = sync,
               .updater = updater} {
    // The one supported locale: dates and numbers read the same everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Orvanta"));
    setMinimumSize(kSmallestSize);
    resize(kStartSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* banners = new QWidget();
    banners->setObjectName(QStringLiteral("banners"));
    auto* bannerLayout = new QVBoxLayout(banners);
    bannerLayout->setContentsMargins(theme::kSpace16, 0, theme::kSpace16, 0);
    bannerLayout->setSpacing(0);
    bannerLayout->addWidget(new SaveProblemBanner(controller));
    if (updater != nullptr) {
        bannerLayout->addWidget(new UpdateBanner(*updater));
    }
    layout->addWidget(banners);
    // The stretch gives the pages the height the banners leave.
    layout->addWidget(_pages, 1);

    auto* root = new RootPage(_context);
    _pages->setBase(root);
    // A different kind of root page (first run after a reset, the e-mail
    // confirmation after a sign-out) closes whatever was open over the old one.
    connect(root, &RootPage::kindChanged, _pages, &PageStack::closeAll);
    // QWidget::update has several overloads; this picks the one without arguments, which repaints
    // the whole window.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

MainWindow::~MainWindow() = default;

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::instance().colors().pageBackground);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // When mayClose returns false the window stays open, and the callback can close it later. That
    // close runs this handler again, so the guard is asked once more and has to agree by then. The
    // QPointer turns null if the window is destroyed first, and a late callback then does nothing.
    if (auto* guard = dynamic_cast<CloseGuard*>(_pages->top())) {
        const QPointer<MainWindow> window(this);
        if (!guard->mayClose([window] {
                if (window) {
                    window->close();
                }
            })) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

} // namespace orvanta
