#pragma once

#include "ui/page/page_context.h"

#include "core/data/profile.h"
#include "core/domain/streak_tracker.h"

#include <QWidget>

#include <vector>

class QLabel;
class QStackedWidget;
class QVariantAnimation;

namespace orvanta {

class Bar;
class Button;
class Dropdown;
class ExperienceField;
class JoinedYearField;
class Label;
class OutlinedTextField;
class RadioRow;
class RevealBox;
class Slider;
class Switch;

// The first-run pages: a welcome, the account page when cloud sync is set up
// in this build, the profile facts that the eligibility check and the CPD year
// need, and the study habit. Nothing is saved until
// "Start" on the last page hands the choices to completeOnboarding; closing
// the app halfway discards them.
class OnboardingScreen : public QWidget {
    Q_OBJECT

public:
    enum class Page { welcome, account, profile, habit };

    explicit OnboardingScreen(PageContext context, QWidget* parent = nullptr);

    int pageIndex() const { return _index; }
    int pageCount() const { return static_cast<int>(_pages.size()); }
    Page page() const { return _pages.at(_index); }
    void goTo(int index);

    // The choices as they stand.
    Profile chosenProfile() const;
    StreakMode chosenMode() const;
    int chosenDaysPerWeek() const;

Q_SIGNALS:
    // "Skip for now" on the account page: the learner chose to carry on
    // without an account for now.
    void skippedSignIn();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildWelcome();
    QWidget* _buildAccount();
    QWidget* _buildProfile();
    QWidget* _buildHabit();
    void _refreshFrame();
    void _fitStack();
    void _next();
    void _syncChanged();
    void _finish();

    PageContext _context;
    std::vector<Page> _pages;
    int _index = 0;
    bool _opened = false;
    // Whether the sync engine held a sign-in when last seen.
    bool _signedIn = false;

    Bar* _progress;
    QStackedWidget* _stack;
    Button* _back;
    Button* _skip;
    Button* _main;
    QVariantAnimation* _entrance;
    std::vector<RevealBox*> _reveals;

    OutlinedTextField* _name = nullptr;
    Dropdown* _grade = nullptr;
    ExperienceField* _experience = nullptr;
    Dropdown* _renewal = nullptr;
    JoinedYearField* _joined = nullptr;
    Switch* _level7 = nullptr;
    RadioRow* _daily = nullptr;
    RadioRow* _weekly = nullptr;
    Label* _daysText = nullptr;
    Slider* _days = nullptr;
};

} // namespace orvanta
