/*
 * Keeps one page in its layout, chosen from the profile, the cloud session and the _onThisDevice
 * flag. Signals from the controller and the sync engine run _rebuild, which asks _wanted for the
 * kind of page and replaces the current one only if the kind differs. _makeHome puts the home page
 * together, and the first page of the run settles whether the intro plays.
 */
#include "ui/window/root_page.h"

#include "app/state/app_controller.h"
#include "app/sync/cloud_sync.h"
#include "ui/account/cloud_sync_card.h"
#include "ui/account/confirm_email_screen.h"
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
#include "ui/update/update_card.h"

#include <QVBoxLayout>

namespace orvanta {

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

// The order matters: onboarding comes first, even with a session. After it, home is the answer
// when sync is missing, not configured, signed in or put aside by _onThisDevice, so only a
// configured sync without a session gets as far as the e-mail page.
RootPage::Kind RootPage::_wanted() const {
    if (!_context.controller.state().profile.onboarded) {
        return Kind::onboarding;
    }
    const CloudSync* sync = _context.sync;
    if (sync == nullptr || !sync->isConfigured() || sync->isSignedIn() || _onThisDevice) {
        return Kind::home;
    }
    return Kind::confirmEmail;
}

void RootPage::_rebuild() {
    // Carrying on without an account lasts until a session exists: a later
    // sign-out asks for the e-mail address again.
    if (_context.sync != nullptr && _context.sync->isSignedIn()) {
        _onThisDevice = false;
    }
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
    case Kind::onboarding: {
        auto* onboarding = new OnboardingScreen(_context);
        // Skipping the sign-in there means carrying on on this device: the
        // confirmation page does not ask again as soon as the pages finish.
        connect(onboarding, &OnboardingScreen::skippedSignIn, this,
                [this] { _onThisDevice = true; });
        page = onboarding;
        break;
    }
    case Kind::confirmEmail: {
        auto* confirm = new ConfirmEmailScreen(_context);
        connect(confirm, &ConfirmEmailScreen::continueOnThisDevice, this, [this] {
            _onThisDevice = true;
            _rebuild();
        });
        page = confirm;
        break;
    }
    case Kind::home:
        page = _makeHome();
        break;
    // _wanted never returns none, so page is set by the time it joins the layout below.
    case Kind::none:
        break;
    }
    if (_page) {
        _layout->removeWidget(_page);
        _page->hide();
        // Deleted later, not at once: this can run inside a signal of the very page being
        // replaced, as with continueOnThisDevice, and the sender must outlive its own emission.
        _page->deleteLater();
    }
    // The first page replaces nothing and sends no signal. _kind is updated before the signal goes
    // out, so a listener that reads kind() gets the new one.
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
    // The capture copies home before openModuleExam is assigned, so the function does not contain
    // itself. A reference would dangle, because home is gone once _makeHome returns.
    home.openModuleExam = [exam = home](QWidget*, const std::string& realmId) {
        prove::openModuleExam(exam, realmId);
    };
    shell->setPage(HomeShell::quest, new QuestScreen(home));
    shell->setPage(HomeShell::learn, new LearnScreen(home));
    shell->setPage(HomeShell::log, new LogScreen(home));
    shell->setPage(HomeShell::prove, new ProveScreen(home));
    auto* profile = new ProfileScreen(home);
    if (home.sync != nullptr) {
        profile->setSyncCard(new CloudSyncCard(home));
    }
    if (home.updater != nullptr) {
        profile->setUpdateCard(new UpdateCard(*home.updater));
    }
    shell->setPage(HomeShell::profile, profile);
    // The intro plays once, and only when home is the first page of the run.
    if (_intro != Intro::undecided) {
        return shell;
    }
    // The choice is settled from here on: a home built later in the same run is the bare shell.
    _intro = Intro::show;
    return new StartupIntro(shell);
}

} // namespace orvanta
