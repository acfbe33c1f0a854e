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
#include "support/ui/named_widgets.h"
#include "support/ui/sync_rig.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"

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

OutlinedTextField* emailField(const CloudSyncCard* card) {
    return test::child<OutlinedTextField>(card, "emailField");
}
OutlinedTextField* codeField(const CloudSyncCard* card) {
    return test::child<OutlinedTextField>(card, "codeField");
}
Button* sendButton(const CloudSyncCard* card) {
    return test::child<Button>(card, "sendCodeButton");
}
Button* verifyButton(const CloudSyncCard* card) {
    return test::child<Button>(card, "verifyButton");
}
Button* differentEmailButton(const CloudSyncCard* card) {
    return test::child<Button>(card, "differentEmailButton");
}
Button* sendAgainButton(const CloudSyncCard* card) {
    return test::child<Button>(card, "sendAgainButton");
}
Button* syncNowButton(const CloudSyncCard* card) {
    return test::child<Button>(card, "syncNowButton");
}
Button* signOutButton(const CloudSyncCard* card) {
    return test::child<Button>(card, "signOutButton");
}
Label* statusTitle(const CloudSyncCard* card) {
    return test::child<Label>(card, "syncStatusTitle");
}
Label* statusSubtitle(const CloudSyncCard* card) {
    return test::child<Label>(card, "syncStatusSubtitle");
}
IconView* statusIcon(const CloudSyncCard* card) {
    return test::child<IconView>(card, "syncStatusIcon");
}
// The failure line of the form the card shows.
Label* errorLine(const CloudSyncCard* card) {
    return test::child<Label>(
        card, card->form() == CloudSyncCard::Form::signedIn ? "syncStatusError" : "syncFormError");
}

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
        type(emailField(_card), typed);
        QTest::keyClick(emailField(_card)->lineEdit(), Qt::Key_Return);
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
    EXPECT_FALSE(errorLine(&card)->isVisible());

    // Without an "@" nothing is sent and nothing is said.
    type(emailField(&card), QStringLiteral("priya.example.com"));
    click(sendButton(&card));
    QTest::qWait(50);
    EXPECT_EQ(card.form(), CloudSyncCard::Form::signIn);
    EXPECT_FALSE(card.isBusy());
    EXPECT_EQ(_cloud->count("POST", "/auth/v1/otp"), 0);
    EXPECT_FALSE(errorLine(&card)->isVisible());

    // Enter sends, to the trimmed, lower-cased address.
    type(emailField(&card), QStringLiteral("  Priya@Example.com "));
    QTest::keyClick(emailField(&card)->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(card.isBusy());
    EXPECT_FALSE(sendButton(&card)->isEnabled());
    ASSERT_TRUE(settled());
    ASSERT_EQ(card.form(), CloudSyncCard::Form::code);
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("sentTo"))->text(),
              QStringLiteral("We sent a code to priya@example.com."));
    EXPECT_EQ(verifyButton(&card)->text(), QStringLiteral("Sign in"));
    EXPECT_TRUE(codeField(&card)->isVisible());

    type(codeField(&card), code());
    click(verifyButton(&card));
    // While the code is checked nothing can be pressed twice.
    EXPECT_FALSE(verifyButton(&card)->isEnabled());
    EXPECT_FALSE(differentEmailButton(&card)->isEnabled());
    EXPECT_FALSE(sendAgainButton(&card)->isEnabled());
    ASSERT_TRUE(settled());
    ASSERT_EQ(card.form(), CloudSyncCard::Form::signedIn);
    EXPECT_EQ(_sync->sync().status(), SyncStatus::synced);
    EXPECT_EQ(statusTitle(&card)->text(), QStringLiteral("Signed in as priya@example.com"));
    EXPECT_EQ(statusSubtitle(&card)->text(), QStringLiteral("Synced just now"));
    EXPECT_EQ(statusIcon(&card)->icon(), theme::icon("cloud_done"));
    EXPECT_TRUE(codeField(&card)->text().isEmpty());
    EXPECT_TRUE(syncNowButton(&card)->isVisible());
    EXPECT_TRUE(signOutButton(&card)->isVisible());
    EXPECT_FALSE(errorLine(&card)->isVisible());
    EXPECT_TRUE(_cloud->row(_cloud->userId(kEmail.toStdString()).value()).has_value());

    // The label is worked out again while the card shows.
    _rig.clock().advanceSeconds(5 * 60);
    auto* relabel = card.findChild<QTimer*>(QStringLiteral("relabelTimer"));
    ASSERT_TRUE(relabel->isActive());
    EXPECT_EQ(relabel->interval(), 60'000);
    QMetaObject::invokeMethod(relabel, "timeout");
    EXPECT_EQ(statusSubtitle(&card)->text(), QStringLiteral("Synced 5 min ago"));

    // Sign out ends in the sign-in form again.
    click(signOutButton(&card));
    EXPECT_FALSE(signOutButton(&card)->isEnabled());
    ASSERT_TRUE(settled());
    EXPECT_EQ(card.form(), CloudSyncCard::Form::signIn);
    EXPECT_TRUE(emailField(&card)->isVisible());
    EXPECT_TRUE(sendButton(&card)->isEnabled());
}

TEST_F(Account, WrongCodeStaysOnTheCodeFormKeepingTheCode) {
    CloudSyncCard& card = openCard();
    sendCode();
    const QString wrong =
        code() == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    type(codeField(&card), wrong);
    QTest::keyClick(codeField(&card)->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_EQ(card.form(), CloudSyncCard::Form::code);
    EXPECT_TRUE(errorLine(&card)->isVisible());
    EXPECT_EQ(errorLine(&card)->text(), kBadCode);
    EXPECT_EQ(codeField(&card)->text(), wrong);
    EXPECT_TRUE(verifyButton(&card)->isEnabled());

    // "Use a different email" goes back to the sign-in form, its address kept.
    click(differentEmailButton(&card));
    EXPECT_EQ(card.form(), CloudSyncCard::Form::signIn);
    EXPECT_FALSE(errorLine(&card)->isVisible());
    EXPECT_EQ(emailField(&card)->text(), kEmail);
}

TEST_F(Account, SendAgainWaitsSixtySecondsOnTheMonotonicClock) {
    CloudSyncCard& card = openCard();
    sendCode();
    Button* again = sendAgainButton(&card);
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
    click(syncNowButton(&card));
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::error; }));
    EXPECT_EQ(statusSubtitle(&card)->text(), QStringLiteral("Last sync didn't finish"));
    EXPECT_EQ(statusIcon(&card)->icon(), theme::icon("sync_problem"));
    EXPECT_TRUE(errorLine(&card)->isVisible());
    EXPECT_EQ(errorLine(&card)->text(), _sync->sync().lastError());
    EXPECT_FALSE(errorLine(&card)->text().isEmpty());

    // The server gone: offline, said once in the subtitle, no error line.
    _cloud.reset();
    click(syncNowButton(&card));
    EXPECT_FALSE(syncNowButton(&card)->isEnabled()); // syncing
    EXPECT_EQ(statusSubtitle(&card)->text(), QStringLiteral("Syncing…"));
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::offline; }, 10000));
    EXPECT_EQ(statusSubtitle(&card)->text(),
              QStringLiteral("Offline. Will sync when you're back online."));
    EXPECT_EQ(statusIcon(&card)->icon(), theme::icon("cloud_off"));
    EXPECT_FALSE(errorLine(&card)->isVisible());
    EXPECT_TRUE(syncNowButton(&card)->isEnabled());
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
    EXPECT_EQ(verifyButton(&card)->text(), QStringLiteral("Confirm"));
    type(codeField(&card), code());
    click(verifyButton(&card));
    ASSERT_TRUE(settled());
    ASSERT_EQ(card.form(), CloudSyncCard::Form::signedIn);
    EXPECT_FALSE(syncNowButton(&card)->isVisible());
    EXPECT_FALSE(signOutButton(&card)->isVisible());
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
    EXPECT_FALSE(emailField(&card)->isVisible());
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
    template <typename T> T* page() { return qobject_cast<T*>(test::currentPage(_app.get())); }
    RootPage::Kind kind() { return test::rootPage(_app.get())->kind(); }

    std::unique_ptr<MainWindow> _app;
};

TEST_F(AccountWindow, ContinueOnThisDeviceShowsHomeUntilTheNextStart) {
    _rig.onboard();
    openWindow();
    auto* confirm = page<ConfirmEmailScreen>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(test::child<CloudSyncCard>(confirm, "cloudSyncCard")->isCompact());
    click(test::child<Button>(confirm, "continueOnDeviceButton"));
    EXPECT_EQ(kind(), RootPage::Kind::home);

    // The next start asks again; signing in there moves on to home by itself.
    _app.reset();
    openWindow();
    confirm = page<ConfirmEmailScreen>();
    ASSERT_NE(confirm, nullptr);
    _card = test::child<CloudSyncCard>(confirm, "cloudSyncCard");
    sendCode();
    type(codeField(_card), code());
    click(verifyButton(_card));
    ASSERT_TRUE(waitUntil([this] { return kind() == RootPage::Kind::home; }));
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::synced; }));

    // Signing out later asks for the address again, although the learner
    // carried on without one before.
    run(_sync->sync().signOut());
    EXPECT_EQ(kind(), RootPage::Kind::confirmEmail);
}

TEST_F(AccountWindow, AccountPageWaitsForASignInThenMovesOnToTheProfile) {
    openWindow();
    auto* onboarding = page<OnboardingScreen>();
    ASSERT_NE(onboarding, nullptr);
    ASSERT_EQ(onboarding->pageCount(), 4);
    click(test::child<Button>(onboarding, "onboardingNext"));
    ASSERT_EQ(onboarding->page(), OnboardingScreen::Page::account);
    EXPECT_FALSE(test::child<Button>(onboarding, "onboardingNext")->isEnabled());
    EXPECT_TRUE(test::child<Button>(onboarding, "onboardingSkip")->isVisible());

    _card = onboarding->findChild<CloudSyncCard*>();
    ASSERT_NE(_card, nullptr);
    EXPECT_TRUE(_card->isCompact());
    sendCode();
    EXPECT_EQ(onboarding->page(), OnboardingScreen::Page::account);
    type(codeField(_card), code());
    click(verifyButton(_card));
    ASSERT_TRUE(
        waitUntil([onboarding] { return onboarding->page() == OnboardingScreen::Page::profile; }));
    EXPECT_TRUE(test::child<Button>(onboarding, "onboardingNext")->isEnabled());

    // Back on the account page after signing in: on at will, no jump.
    click(test::child<Button>(onboarding, "onboardingBack"));
    EXPECT_EQ(onboarding->page(), OnboardingScreen::Page::account);
    EXPECT_TRUE(test::child<Button>(onboarding, "onboardingNext")->isEnabled());
    EXPECT_FALSE(test::child<Button>(onboarding, "onboardingSkip")->isVisible());
    ASSERT_TRUE(waitUntil([this] { return _sync->sync().status() == SyncStatus::synced; }));
}

TEST_F(AccountWindow, SkipForNowFinishesTheFirstRunWithoutAnAccount) {
    openWindow();
    auto* onboarding = page<OnboardingScreen>();
    ASSERT_NE(onboarding, nullptr);
    click(test::child<Button>(onboarding, "onboardingNext"));
    click(test::child<Button>(onboarding, "onboardingSkip"));
    EXPECT_EQ(onboarding->page(), OnboardingScreen::Page::profile);
    click(test::child<Button>(onboarding, "onboardingNext"));
    click(test::child<Button>(onboarding, "onboardingNext")); // "Start"
    EXPECT_TRUE(_rig.controller().state().profile.onboarded);
    EXPECT_FALSE(_sync->sync().isSignedIn());
    // Having skipped, the learner goes straight home in this run.
    EXPECT_EQ(kind(), RootPage::Kind::home);
    EXPECT_EQ(_cloud->count("POST", "/auth/v1/otp"), 0);
}

} // namespace
} // namespace orvanta
