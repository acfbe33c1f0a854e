#include "ui/account/cloud_sync_card.h"
#include "ui/account/confirm_email_screen.h"

#include "ui/components/button.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/text_field.h"
#include "ui/onboarding/onboarding_screen.h"
#include "ui/window/main_window.h"
#include "ui/window/root_page.h"

#include "support/app/local_cloud.h"
#include "support/app/qt_wait.h"
#include "support/ui/app_rig.h"
#include "support/ui/sync_rig.h"
#include "support/ui/theme_pins.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using test::at;
using test::run;
using test::waitUntil;

const QString kEmail = QStringLiteral("priya@example.com");
const QString kBadCode = QStringLiteral("That code didn't work. Check it, or send a new one.");

class Account : public testing::Test {
protected:
    CloudSyncCard& openCard(bool compact = false) {
        _card = new CloudSyncCard(_sync->context(), compact, &_window);
        _layout->addWidget(_card);
        _window.resize(560, 700);
        _window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_window));
        return *_card;
    }
    static void type(OutlinedTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    bool settled() {
        return waitUntil([this] { return !_card->isBusy(); });
    }
    // Sends a code from the card and waits for the code form.
    void sendCode(const QString& typed = kEmail) {
        type(_card->emailField(), typed);
        QTest::keyClick(_card->emailField()->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(settled());
        ASSERT_EQ(_card->form(), CloudSyncCard::Form::code);
    }
    QString code() const { return _sync->code(kEmail); }

    test::ThemePins _pins{Brightness::light, true};
    std::unique_ptr<test::LocalCloud> _cloud = std::make_unique<test::LocalCloud>();
    test::AppRig _rig{at(2025, 3, 12, 9, 30)};
    std::unique_ptr<test::SyncRig> _sync = std::make_unique<test::SyncRig>(_rig, _cloud.get());
    QWidget _window;
    QVBoxLayout* _layout = new QVBoxLayout(&_window);
    CloudSyncCard* _card = nullptr;
};

TEST_F(Account, SignsInFromTypingAnAddressToSyncedJustNow) {
    _rig.onboard();
    CloudSyncCard& card = openCard();
    ASSERT_EQ(card.form(), CloudSyncCard::Form::signIn);
    EXPECT_FALSE(card.errorLine()->isVisible());

    // Without an "@" nothing is sent and nothing is said.
    type(card.emailField(), QStringLiteral("priya.example.com"));
    click(card.sendButton());
    QTest::qWait(50);
    EXPECT_EQ(card.form(), CloudSyncCard::Form::signIn);
    EXPECT_FALSE(card.isBusy());
    EXPECT_EQ(_cloud->count("POST", "/auth/v1/otp"), 0);
    EXPECT_FALSE(card.errorLine()->isVisible());

    // Enter sends, to the trimmed, lower-cased address.
    type(card.emailField(), QStringLiteral("  Priya@Example.com "));
    QTest::keyClick(card.emailField()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(card.isBusy());
    EXPECT_FALSE(card.sendButton()->isEnabled());
    ASSERT_TRUE(settled());
    ASSERT_EQ(card.form(), CloudSyncCard::Form::code);
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("sentTo"))->text(),
              QStringLiteral("We sent a code to priya@example.com."));
    EXPECT_EQ(card.verifyButton()->text(), QStringLiteral("Sign in"));
    EXPECT_TRUE(card.codeField()->isVisible());

    type(card.codeField(), code());
    click(card.verifyButton());
    // While the code is checked nothing can be pressed twice.
    EXPECT_FALSE(card.verifyButton()->isEnabled());
    EXPECT_FALSE(card.differentEmailButton()->isEnabled());
    EXPECT_FALSE(card.sendAgainButton()->isEnabled());
    ASSERT_TRUE(settled());
    ASSERT_EQ(card.form(), CloudSyncCard::Form::signedIn);
    EXPECT_EQ(_sync->sync().status(), SyncStatus::synced);
    EXPECT_EQ(card.statusTitle()->text(), QStringLiteral("Signed in as priya@example.com"));
    EXPECT_EQ(card.statusSubtitle()->text(), QStringLiteral("Synced just now"));
    EXPECT_EQ(card.statusIcon()->icon(), theme::icon("cloud_done"));
    EXPECT_TRUE(card.codeField()->text().isEmpty());
    EXPECT_TRUE(card.syncNowButton()->isVisible());
    EXPECT_TRUE(card.signOutButton()->isVisible());
    EXPECT_FALSE(card.errorLine()->isVisible());
    EXPECT_TRUE(_cloud->row(_cloud->userId(kEmail.toStdString()).value()).has_value());

    // The label is worked out again while the card shows.
    _rig.clock().advanceSeconds(5 * 60);
    auto* relabel = card.findChild<QTimer*>(QStringLiteral("relabelTimer"));
    ASSERT_TRUE(relabel->isActive());
    EXPECT_EQ(relabel->interval(), 60'000);
    QMetaObject::invokeMethod(relabel, "timeout");
    EXPECT_EQ(card.statusSubtitle()->text(), QStringLiteral("Synced 5 min ago"));

    // Sign out ends in the sign-in form again.
    click(card.signOutButton());
    EXPECT_FALSE(card.signOutButton()->isEnabled());
    ASSERT_TRUE(settled());
    EXPECT_EQ(card.form(), CloudSyncCard::Form::signIn);
    EXPECT_TRUE(card.emailField()->isVisible());
    EXPECT_TRUE(card.sendButton()->isEnabled());
}

TEST_F(Account, WrongCodeStaysOnTheCodeFormKeepingTheCode) {
    CloudSyncCard& card = openCard();
    sendCode();
    const QString wrong =
        code() == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    type(card.codeField(), wrong);
    QTest::keyClick(card.codeField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_EQ(card.form(), CloudSyncCard::Form::code);
    EXPECT_TRUE(card.errorLine()->isVisible());
    EXPECT_EQ(card.errorLine()->text(), kBadCode);
    EXPECT_EQ(card.codeField()->text(), wrong);
    EXPECT_TRUE(card.verifyButton()->isEnabled());

    // "Use a different email" goes back to the sign-in form, its address kept.
    click(card.differentEmailButton());
    EXPECT_EQ(card.form(), CloudSyncCard::Form::signIn);
    EXPECT_FALSE(card.errorLine()->isVisible());
    EXPECT_EQ(card.emailField()->text(), kEmail);
}

TEST_F(Account, SendAgainWaitsSixtySecondsOnTheMonotonicClock) {
    CloudSyncCard& card = openCard();
    sendCode();
    Button* again = card.sendAgainButton();
    EXPECT_EQ(again->text(), QStringLiteral("Send again in 60s"));
    EXPECT_FALSE(again->isEnabled());

    const auto readsSoon = [again](const char* text) {
        return waitUntil([again, text] { return again->text() == QString::fromLatin1(text); },
                         2000);
    };
    _sync->advance(1s);
    EXPECT_TRUE(readsSoon("Send again in 59s"));
    // The wall clock moving (a time-zone or clock change) does not count.
    _rig.clock().advanceSeconds(3600);
    _sync->advance(58s);
    EXPECT_TRUE(readsSoon("Send again in 1s"));
    EXPECT_FALSE(again->isEnabled());
    _sync->advance(1s);
    EXPECT_TRUE(readsSoon("Send again"));
    EXPECT_TRUE(again->isEnabled());
    EXPECT_FALSE(card.findChild<QTimer*>(QStringLiteral("countdownTimer"))->isActive());

    // Sending again mails a new code and starts the wait over.
    click(again);
    ASSERT_TRUE(settled());
    EXPECT_EQ(_cloud->count("POST", "/auth/v1/otp"), 2);
    EXPECT_EQ(again->text(), QStringLiteral("Send again in 60s"));
    EXPECT_FALSE(again->isEnabled());
}

TEST_F(Account, SignedInViewShowsHowTheLastSyncWent) {
    _rig.onboard();
    ASSERT_TRUE(_sync->signIn(kEmail));
    CloudSyncCard& card = openCard();
    ASSERT_EQ(card.form(), CloudSyncCard::Form::signedIn);

    // A server failure: the subtitle and the server's text below it.
    _cloud->failNext("GET", "/rest/v1/user_state",
                     {.status = 500, .body = R"({"message":"The database is resting."})"});
    click(card.syncNowButton());
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::error; }));
    EXPECT_EQ(card.statusSubtitle()->text(), QStringLiteral("Last sync didn't finish"));
    EXPECT_EQ(card.statusIcon()->icon(), theme::icon("sync_problem"));
    EXPECT_TRUE(card.errorLine()->isVisible());
    EXPECT_EQ(card.errorLine()->text(), _sync->sync().lastError());
    EXPECT_FALSE(card.errorLine()->text().isEmpty());

    // The server gone: offline, said once in the subtitle, no error line.
    _cloud.reset();
    click(card.syncNowButton());
    EXPECT_FALSE(card.syncNowButton()->isEnabled()); // syncing
    EXPECT_EQ(card.statusSubtitle()->text(), QStringLiteral("Syncing…"));
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::offline; }, 10000));
    EXPECT_EQ(card.statusSubtitle()->text(),
              QStringLiteral("Offline. Will sync when you're back online."));
    EXPECT_EQ(card.statusIcon()->icon(), theme::icon("cloud_off"));
    EXPECT_FALSE(card.errorLine()->isVisible());
    EXPECT_TRUE(card.syncNowButton()->isEnabled());
}

TEST_F(Account, CompactCardLeavesOutTheHeadingAndTheButtons) {
    CloudSyncCard& card = openCard(true);
    QStringList texts;
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    EXPECT_THAT(texts, testing::Not(testing::Contains(QStringLiteral("Back up and sync"))));
    sendCode();
    EXPECT_EQ(card.verifyButton()->text(), QStringLiteral("Confirm"));
    type(card.codeField(), code());
    click(card.verifyButton());
    ASSERT_TRUE(settled());
    ASSERT_EQ(card.form(), CloudSyncCard::Form::signedIn);
    EXPECT_FALSE(card.syncNowButton()->isVisible());
    EXPECT_FALSE(card.signOutButton()->isVisible());
}

TEST(AccountCard, NotConfiguredSaysSoAndNothingElse) {
    test::ThemePins pins;
    test::AppRig rig;
    test::SyncRig sync(rig, nullptr);
    CloudSyncCard card(sync.context());
    card.show();
    EXPECT_EQ(card.form(), CloudSyncCard::Form::notConfigured);
    QStringList texts;
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    EXPECT_THAT(texts, testing::UnorderedElementsAre(
                           QStringLiteral("Cloud sync isn't set up in this build"),
                           QStringLiteral("Your progress is saved on this device.")));
    EXPECT_FALSE(card.emailField()->isVisible());
}

TEST(AccountCard, SyncedLabelByAge) {
    const DateTime now = at(2025, 7, 10, 12, 0);
    struct Case {
        std::optional<DateTime> time;
        const char* label;
    };
    const Case cases[] = {
        {std::nullopt, "Synced"},
        {now.addSeconds(-59), "Synced just now"},
        {now.addSeconds(30), "Synced just now"},
        {now.addSeconds(-60), "Synced 1 min ago"},
        {now.addSeconds(-(59 * 60 + 59)), "Synced 59 min ago"},
        {now.addSeconds(-90 * 60), "Synced 1 h ago"},
        {now.addSeconds(-(24 * 3600 - 1)), "Synced 23 h ago"},
        {at(2025, 7, 3, 9, 15), "Synced 3/7/2025"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudSyncCard::syncedLabel(c.time, now), QString::fromUtf8(c.label));
    }
}

TEST_F(Account, SigningInAsAnotherAccountKeepsACopyOfThisDevicesDocument) {
    _rig.onboard("Ada");
    ASSERT_TRUE(_sync->signIn(QStringLiteral("ada@example.com")));
    run(_sync->sync().signOut());
    ASSERT_TRUE(_sync->signIn(QStringLiteral("bob@example.com")));
    EXPECT_EQ(_sync->sync().status(), SyncStatus::synced);
    // Bob's account had no row: this device now holds a fresh state...
    EXPECT_FALSE(_rig.controller().state().profile.onboarded);
    // ...and Ada's document is kept beside it, whole.
    const QStringList copies =
        QDir(_rig.folder())
            .entryList({QStringLiteral("state.json.before-account-change-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QDir(_rig.folder()).filePath(copies.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const UserState kept = UserState::fromJson(Json::parse(copy.readAll().toStdString()));
    EXPECT_EQ(kept.profile.name, "Ada");
    EXPECT_TRUE(kept.profile.onboarded);
}

// The whole window, as start-up opens it.
class AccountWindow : public Account {
protected:
    MainWindow& openWindow() {
        _app = std::make_unique<MainWindow>(_rig.controller(), &_sync->sync());
        _app->resize(1100, 760);
        _app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_app.get()));
        return *_app;
    }
    template <typename T> T* page() { return qobject_cast<T*>(_app->root()->currentPage()); }

    std::unique_ptr<MainWindow> _app;
};

TEST_F(AccountWindow, ContinueOnThisDeviceShowsHomeUntilTheNextStart) {
    _rig.onboard();
    openWindow();
    auto* confirm = page<ConfirmEmailScreen>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->card()->isCompact());
    click(confirm->continueButton());
    EXPECT_EQ(_app->root()->kind(), RootPage::Kind::home);

    // The next start asks again; signing in there moves on to home by itself.
    _app.reset();
    openWindow();
    confirm = page<ConfirmEmailScreen>();
    ASSERT_NE(confirm, nullptr);
    _card = confirm->card();
    sendCode();
    type(_card->codeField(), code());
    click(_card->verifyButton());
    ASSERT_TRUE(waitUntil([this] { return _app->root()->kind() == RootPage::Kind::home; }));
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::synced; }));

    // Signing out later asks for the address again, although the learner
    // carried on without one before.
    run(_sync->sync().signOut());
    EXPECT_EQ(_app->root()->kind(), RootPage::Kind::confirmEmail);
}

TEST_F(AccountWindow, AccountPageWaitsForASignInThenMovesOnToTheProfile) {
    openWindow();
    auto* onboarding = page<OnboardingScreen>();
    ASSERT_NE(onboarding, nullptr);
    ASSERT_EQ(onboarding->pageCount(), 4);
    click(onboarding->mainButton());
    ASSERT_EQ(onboarding->page(), OnboardingScreen::Page::account);
    EXPECT_FALSE(onboarding->mainButton()->isEnabled());
    EXPECT_TRUE(onboarding->skipButton()->isVisible());

    _card = onboarding->findChild<CloudSyncCard*>();
    ASSERT_NE(_card, nullptr);
    EXPECT_TRUE(_card->isCompact());
    sendCode();
    EXPECT_EQ(onboarding->page(), OnboardingScreen::Page::account);
    type(_card->codeField(), code());
    click(_card->verifyButton());
    ASSERT_TRUE(
        waitUntil([onboarding] { return onboarding->page() == OnboardingScreen::Page::profile; }));
    EXPECT_TRUE(onboarding->mainButton()->isEnabled());

    // Back on the account page after signing in: on at will, no jump.
    click(onboarding->backButton());
    EXPECT_EQ(onboarding->page(), OnboardingScreen::Page::account);
    EXPECT_TRUE(onboarding->mainButton()->isEnabled());
    EXPECT_FALSE(onboarding->skipButton()->isVisible());
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::synced; }));
}

TEST_F(AccountWindow, SkipForNowFinishesTheFirstRunWithoutAnAccount) {
    openWindow();
    auto* onboarding = page<OnboardingScreen>();
    ASSERT_NE(onboarding, nullptr);
    click(onboarding->mainButton());
    click(onboarding->skipButton());
    EXPECT_EQ(onboarding->page(), OnboardingScreen::Page::profile);
    click(onboarding->mainButton());
    click(onboarding->mainButton()); // "Start"
    EXPECT_TRUE(_rig.controller().state().profile.onboarded);
    EXPECT_FALSE(_sync->sync().isSignedIn());
    // Having skipped, the learner goes straight home in this run.
    EXPECT_EQ(_app->root()->kind(), RootPage::Kind::home);
    EXPECT_EQ(_cloud->count("POST", "/auth/v1/otp"), 0);
}

} // namespace
} // namespace orvanta
