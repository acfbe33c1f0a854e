// Renders the Quest and Profile tabs in the window, with the shipped content
// and CPD rules, to PNG files for people to look at. Runs only when
// ORVANTA_SHOTS_DIR names a folder; it then installs the app's style and
// palette for the rest of the run.
#include "ui/profile/profile_screen.h"
#include "ui/quest/quest_screen.h"

#include "app/data/packaged_assets.h"
#include "app/data/state_store.h"
#include "app/state/app_controller.h"
#include "core/data/asset_files.h"
#include "support/app/fake_clock.h"
#include "support/app/qt_wait.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"
#include "ui/components/page_body.h"
#include "ui/shell/home_shell.h"
#include "ui/window/main_window.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;

// A controller on the packaged content and the real CPD rules, saving to a
// temporary folder, at a fixed Thursday in March 2026.
class ShotRig {
public:
    ShotRig()
        : _store(_folder.path(), QStringLiteral("state"))
        , clock(test::at(2026, 3, 12, 9, 30)) {
        const PackagedContent packed = loadPackagedContent(
            assetFolderReader(std::filesystem::path(ORVANTA_ASSETS).parent_path()));
        _controller =
            test::run(AppController::create(packed.content, packed.rules, _store, clock.clock()));
    }

    AppController& controller() { return *_controller; }

    void onboard(const std::string& name, MembershipGrade grade = MembershipGrade::none) {
        Profile profile;
        profile.name = name;
        profile.grade = grade;
        _controller->completeOnboarding(profile, StreakMode::daily, 3);
    }

    // Answers the first questions of a few skills, a wrong one now and then.
    void study(int questions) {
        int n = 0;
        for (const Realm& realm : _controller->content().realms()) {
            for (const Skill& skill : realm.skills) {
                for (const Question& question : skill.questions) {
                    if (n++ >= questions) {
                        return;
                    }
                    _controller->answer(
                        question, n % 4 == 0 ? (question.answer + 1) % 4 : question.answer, 20s);
                }
            }
        }
    }

    CpdEntry entry(const std::string& id, DateTime date, double hours, bool evidence) {
        CpdEntry made;
        made.id = id;
        made.title = "CPD " + id;
        made.type = evidence ? "formal" : "informal";
        made.hours = hours;
        made.date = date;
        made.reflection = std::string(120, 'r');
        made.evidence = evidence ? "https://example.org/certificate" : "";
        return made;
    }

private:
    QTemporaryDir _folder;
    FileStateStore _store;

public:
    test::FakeClock clock;

private:
    std::unique_ptr<AppController> _controller;
};

struct Shot {
    QSize size;
    const char* sizeName;
    Brightness brightness;
    const char* themeName;
};

class QuestShots : public testing::Test {
protected:
    void SetUp() override {
        _folder = qEnvironmentVariable("ORVANTA_SHOTS_DIR");
        if (_folder.isEmpty()) {
            GTEST_SKIP() << "set ORVANTA_SHOTS_DIR to a folder to render the quest pages";
        }
        QDir().mkpath(_folder);
        Theme::instance().install(*qApp);
    }

    using Prepare = std::function<void(ShotRig&)>;
    // Called once the window shows; gives the names and scroll positions to
    // save (a position past the end scrolls to the bottom).
    using Stage = std::function<void(MainWindow&)>;

    void shoot(const char* name, int tab, const Prepare& prepare, const Stage& stage = {},
               std::vector<int> scrolls = {0}, std::vector<Shot> shots = defaultShots()) {
        for (const Shot& shot : shots) {
            test::ThemePins pins(shot.brightness, true);
            ShotRig rig;
            prepare(rig);
            auto app = std::make_unique<MainWindow>(rig.controller());
            app->resize(shot.size);
            app->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
            HomeShell* home = test::homeShell(app.get());
            ASSERT_NE(home, nullptr);
            home->selectTab(tab);
            auto* body = home->page(tab)->findChild<PageBody*>();
            QTest::qWait(50);
            if (stage) {
                stage(*app);
            }
            for (std::size_t i = 0; i < scrolls.size(); ++i) {
                body->verticalScrollBar()->setValue(scrolls[i]);
                QTest::qWait(30);
                QString file =
                    QStringLiteral("%1/%2-%3-%4")
                        .arg(_folder, QString::fromLatin1(name), QString::fromLatin1(shot.sizeName),
                             QString::fromLatin1(shot.themeName));
                if (scrolls.size() > 1) {
                    file += QStringLiteral("-") + QString::number(i + 1);
                }
                ASSERT_TRUE(app->grab().save(file + QStringLiteral(".png"))) << file.toStdString();
            }
        }
    }

    static std::vector<Shot> defaultShots() {
        return {
            {{1280, 800}, "wide", Brightness::light, "light"},
            {{1280, 800}, "wide", Brightness::dark, "dark"},
            {{700, 900}, "narrow", Brightness::light, "light"},
            {{700, 900}, "narrow", Brightness::dark, "dark"},
        };
    }

    QString _folder;
};

constexpr int kBottom = 100000;

// A learner a few weeks in: graded, a five-day streak, questions due, some
// CPD logged, on chapter 2.
void midway(ShotRig& rig) {
    rig.onboard("Priya Shah", MembershipGrade::associate);
    AppController& controller = rig.controller();
    rig.clock.advanceDays(-12);
    rig.study(12);
    controller.completeLesson(controller.content().realms().front().skills.front().id, 300s);
    rig.clock.advanceDays(8);
    for (int day = 0; day < 5; ++day) {
        rig.study(3 + day);
        rig.clock.advanceDays(1);
    }
    rig.clock.advanceDays(-1);
    controller.addCpdEntry(rig.entry("webinar", test::at(2026, 2, 3, 18, 0), 3, true));
    controller.addCpdEntry(rig.entry("reading", test::at(2026, 3, 1, 20, 0), 9.5, false));
}

// Chief Marketing Officer, every chapter done, Chartered confirmed.
void topRank(ShotRig& rig) {
    rig.onboard("Morgan Ellis", MembershipGrade::fellow);
    AppController& controller = rig.controller();
    for (const Realm& realm : controller.content().realms()) {
        controller.completeLesson(realm.skills.front().id, 240s);
    }
    controller.addCpdEntry(rig.entry("y2024", test::at(2024, 4, 10, 9, 0), 35, true));
    controller.addCpdEntry(rig.entry("y2025", test::at(2025, 4, 10, 9, 0), 35, true));
    for (int i = 0; i < 4; ++i) {
        controller.addCpdEntry(
            rig.entry("now" + std::to_string(i), test::at(2026, 1, 10 + i, 9, 0), 4, true));
    }
    controller.updateProfile([](Profile& p) {
        p.hasLevel7 = true;
        p.charteredConfirmed = true;
    });
    Json document = controller.state().toJson();
    document["xp"] = 15240;
    document["streak"]["best"] = 31;
    controller.applySynced(document);
}

// A Fellow in weekly mode with a good share of the badges.
void fellow(ShotRig& rig) {
    topRank(rig);
    AppController& controller = rig.controller();
    controller.updateProfile([](Profile& p) {
        p.charteredConfirmed = false;
        p.yearsExperience = 16;
        p.renewalMonth = 4;
        p.memberSince = DateTime::fromParts(Date{2012, 4, 1});
    });
    controller.setStreakMode(StreakMode::weekly, 4);
    Json document = controller.state().toJson();
    document["xp"] = 3400;
    controller.applySynced(document);
}

TEST_F(QuestShots, Quest) {
    shoot("quest-fresh", HomeShell::quest, [](ShotRig& rig) { rig.onboard(""); }, {}, {0, kBottom});
    shoot("quest-midway", HomeShell::quest, midway, {}, {0, 560, kBottom});
    shoot("quest-top", HomeShell::quest, topRank, {}, {0, kBottom});
    shoot("quest-midway-600", HomeShell::quest, midway, {}, {0},
          {{{600, 900}, "narrow", Brightness::light, "light"}});
}

TEST_F(QuestShots, Profile) {
    shoot("profile-fresh", HomeShell::profile, [](ShotRig& rig) { rig.onboard("Ada Lovelace"); },
          {}, {0, 700, 1400, kBottom});
    shoot("profile-fellow", HomeShell::profile, fellow, {}, {0, 700, 1400, kBottom});
    shoot(
        "profile-name-dialog", HomeShell::profile,
        [](ShotRig& rig) { rig.onboard("Ada Lovelace"); },
        [](MainWindow& app) {
            qobject_cast<ProfileScreen*>(test::homeShell(&app)->page(HomeShell::profile))
                ->openNameDialog();
            QTest::qWait(50);
        },
        {700});
    shoot(
        "profile-reset-dialog", HomeShell::profile,
        [](ShotRig& rig) { rig.onboard("Ada Lovelace"); },
        [](MainWindow& app) {
            qobject_cast<ProfileScreen*>(test::homeShell(&app)->page(HomeShell::profile))
                ->openResetDialog();
            QTest::qWait(50);
        },
        {kBottom});
}

} // namespace
