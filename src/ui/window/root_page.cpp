#include "ui/window/root_page.h"

#include "app/state/app_controller.h"
#include "app/sync/cloud_sync.h"
#include "ui/components/brand_logo.h"
#include "ui/components/label.h"
#include "ui/learn/learn_screen.h"
#include "ui/log/log_screen.h"
#include "ui/onboarding/onboarding_screen.h"
#include "ui/onboarding/startup_intro.h"
#include "ui/page/page_context.h"
#include "ui/profile/profile_screen.h"
#include "ui/prove/mock_exam_screen.h"
#include "ui/prove/prove_screen.h"
#include "ui/quest/quest_screen.h"
#include "ui/shell/home_shell.h"

#include <QVBoxLayout>

namespace orvanta {

namespace {

// Stands in for the e-mail confirmation page, which comes with the cloud sync
// card: it tells a signed-out learner why home is not shown.
class ConfirmEmailPlaceholder : public QWidget {
public:
    ConfirmEmailPlaceholder() {
        setObjectName(QStringLiteral("confirmEmailPage"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(theme::kSpace16);
        column->addStretch(1);
        column->addWidget(new BrandLogo(96), 0, Qt::AlignHCenter);
        auto* text = new Label(QStringLiteral("Confirm your email"), TypeStyle::headlineSmall);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        column->addStretch(1);
    }
};

} // namespace

RootPage::RootPage(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("root"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    connect(&_context.controller, &AppController::changed, this, &RootPage::_rebuild);
    if (CloudSync* sync = _context.sync) {
        connect(sync, &CloudSync::changed, this, &RootPage::_rebuild);
    }
    _rebuild();
}

RootPage::Kind RootPage::_wanted() const {
    if (!_context.controller.state().profile.onboarded) {
        return Kind::onboarding;
    }
    const CloudSync* sync = _context.sync;
    if (sync == nullptr || !sync->isConfigured() || sync->isSignedIn()) {
        return Kind::home;
    }
    return Kind::confirmEmail;
}

void RootPage::_rebuild() {
    const Kind wanted = _wanted();
    if (wanted == _kind) {
        return;
    }
    // A page shown before home means this run did not open on home: no intro.
    if (wanted != Kind::home && _intro == Intro::undecided) {
        _intro = Intro::skip;
    }
    QWidget* page = nullptr;
    switch (wanted) {
    case Kind::onboarding:
        page = new OnboardingScreen(_context);
        break;
    case Kind::confirmEmail:
        page = new ConfirmEmailPlaceholder();
        break;
    case Kind::home:
        page = _makeHome();
        break;
    case Kind::none:
        break;
    }
    if (_page) {
        _layout->removeWidget(_page);
        _page->hide();
        _page->deleteLater();
    }
    const bool replaced = _kind != Kind::none;
    _kind = wanted;
    _page = page;
    _layout->addWidget(page);
    page->setFocus(Qt::OtherFocusReason);
    if (replaced) {
        Q_EMIT kindChanged();
    }
}

QWidget* RootPage::_makeHome() {
    auto* shell = new HomeShell(_context);
    PageContext home = _context;
    home.selectTab = shell->tabSelector();
    home.openModuleExam = [exam = home](QWidget*, const std::string& realmId) {
        prove::openModuleExam(exam, realmId);
    };
    shell->setPage(HomeShell::quest, new QuestScreen(home));
    shell->setPage(HomeShell::learn, new LearnScreen(home));
    shell->setPage(HomeShell::log, new LogScreen(home));
    shell->setPage(HomeShell::prove, new ProveScreen(home));
    shell->setPage(HomeShell::profile, new ProfileScreen(home));
    _home = shell;
    // The intro plays once, and only when home is the first page of the run.
    if (_intro != Intro::undecided) {
        return shell;
    }
    _intro = Intro::show;
    return new StartupIntro(shell);
}

} // namespace orvanta
