/*
 * Lays out the profile page and keeps it in step with the controller's state. The constructor
 * builds the sections from top to bottom and then registers _refresh, which copies the state into
 * the controls. Data goes back the other way through the controls' signals, which call
 * updateProfile or setStreakMode on the controller. The two directions must not feed each other,
 * so _refresh blocks or avoids the signals that write. The sync and update sections stay hidden
 * until a card is handed in from outside.
 */
#include "ui/profile/profile_screen.h"

#include "app/state/app_controller.h"
#include "core/domain/game.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/dialog.h"
#include "ui/components/dropdown.h"
#include "ui/components/flow_layout.h"
#include "ui/components/label.h"
#include "ui/components/list_tile.h"
#include "ui/components/page_body.h"
#include "ui/components/section_title.h"
#include "ui/components/segmented_button.h"
#include "ui/components/slider.h"
#include "ui/components/switch.h"
#include "ui/components/text_field.h"
#include "ui/profile/badge_tile.h"
#include "ui/profile/career_ladder.h"
#include "ui/profile/membership_fields.h"
#include "ui/theme/icons.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

// This and kDelete share the value 1 without clashing, since each is compared only in the handler
// of its own dialog.
constexpr int kSave = 1;   // the name dialog's "Save"
constexpr int kDelete = 1; // the reset dialog's "Delete everything"
// The segment numbers follow the order of the addSegment calls in _buildHabit; reordering those
// calls means changing these too.
constexpr int kDailySegment = 0;
constexpr int kWeeklySegment = 1;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Rows (the name, the switches, the reset) reach nearly to the card's edges
// and keep 16 px of their own padding before their text; fields, sliders and
// text are inset to line up with that text.
constexpr int kRowInset = 4;   // from the card's visible edge to a row's shape
constexpr int kTextInset = 16; // from the card's visible edge to text and field boxes

Card* sectionCard() {
    auto* card = new Card(Card::Kind::elevated);
    // The sides use the small row inset, because rows bring their own padding; addControl and
    // addText add the remainder for other content.
    const int side = kRowInset;
    const int edge = theme::kFocusMargin + theme::kSpace8;
    card->contentLayout()->setContentsMargins(side, edge, side, edge);
    card->contentLayout()->setSpacing(theme::kSpace8);
    return card;
}

// A control that keeps a focus margin of its own: its visible edges line up
// with the rows' text.
void addControl(QVBoxLayout* column, QWidget* control) {
    // The card already gives 4 of the 16 px, so 12 are left to add.
    const int inset = kTextInset - kRowInset;
    auto* row = new QHBoxLayout();
    row->setContentsMargins(inset, 0, inset, 0);
    row->addWidget(control);
    column->addLayout(row);
}

// Text, or a group led by text, without a focus margin.
void addText(QVBoxLayout* column, QWidget* text) {
    // Text has no focus margin of its own, so the margin is added to the 12 px to bring it level
    // with the controls.
    const int inset = kTextInset - kRowInset + theme::kFocusMargin;
    auto* row = new QHBoxLayout();
    row->setContentsMargins(inset, 0, inset, 0);
    row->addWidget(text);
    column->addLayout(row);
}

} // namespace

ProfileScreen::ProfileScreen(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _body(new PageBody(900))
    , _ladder(new CareerLadder())
    , _badgesTitle(new SectionTitle(QString())) {
    setObjectName(QStringLiteral("profileScreen"));
    _body->setObjectName(QStringLiteral("profileBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_body);

    _body->addWidget(new SectionTitle(QStringLiteral("Career ladder")));
    _body->addWidget(_ladder);

    _badgesTitle->setObjectName(QStringLiteral("badgesTitle"));
    _body->addWidget(_badgesTitle);
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("badgeGrid"));
    // Each tile is wider than its card by a focus margin per side, so two neighbours already
    // contribute two margins. Taking them off leaves a visible gap of kSpace12 between cards.
    auto* flow = new FlowLayout(theme::kSpace12 - 2 * theme::kFocusMargin, grid);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const BadgeDef& badge : game::badges()) {
        auto* tile = new BadgeTile(badge);
        flow->addWidget(tile);
        _badges.push_back(tile);
    }
    _body->addWidget(grid);

    _body->addWidget(new SectionTitle(QStringLiteral("Your CIM details")));
    _body->addWidget(_buildDetails());
    _body->addWidget(new SectionTitle(QStringLiteral("Study habit")));
    _body->addWidget(_buildHabit());
    // Built empty and hidden here to hold its place in the page order; setSyncCard fills and shows
    // it later.
    _syncSection = _slot(QStringLiteral("Cloud sync"));
    _syncSection->setObjectName(QStringLiteral("syncSection"));
    _body->addWidget(_syncSection);
    _updateSection = _slot(QStringLiteral("App updates"));
    _updateSection->setObjectName(QStringLiteral("updateSection"));
    _body->addWidget(_updateSection);
    _body->addWidget(new SectionTitle(QStringLiteral("About")));
    _body->addWidget(_buildAbout());

    // Comes last because _refresh touches controls from each of the sections above and would meet
    // null pointers if it ran before they were built.
    _context.follow(this, [this] { _refresh(); });
}

QWidget* ProfileScreen::_buildDetails() {
    // The handlers below capture this reference, not a copy, so the controller must outlive the
    // screen.
    AppController& controller = _context.controller;
    Card* card = sectionCard();
    card->setObjectName(QStringLiteral("detailsCard"));
    QVBoxLayout* column = card->contentLayout();

    _name = new ListTile(QStringLiteral("Name"));
    _name->setObjectName(QStringLiteral("nameTile"));
    _name->setTrailingIcon(theme::icon("edit"));
    column->addWidget(_name);
    connect(_name, &QAbstractButton::clicked, this, [this] { openNameDialog(); });

    _grade = new Dropdown(QStringLiteral("Membership grade"));
    _grade->setObjectName(QStringLiteral("gradeField"));
    membership::addGradeItems(*_grade);
    addControl(column, _grade);
    // Runs for a choice by the learner; _refresh blocks this signal while it shows the stored
    // grade.
    connect(_grade, &Dropdown::currentIndexChanged, this, [this, &controller] {
        const auto grade = static_cast<MembershipGrade>(_grade->currentData().toInt());
        // The grade is captured by value and applied inside the update, together with the clearing
        // of the joining date, so the two change in one step.
        controller.updateProfile([grade](Profile& profile) {
            profile.grade = grade;
            // Without a membership there is no year of joining to keep.
            if (grade == MembershipGrade::none) {
                profile.memberSince.reset();
            }
        });
    });

    _experience = new ExperienceField();
    _experience->setObjectName(QStringLiteral("experienceField"));
    addText(column, _experience);
    // The lambda stores the slider's own number, from 0 to 25. A larger stored count survives
    // being shown, because setYears does not emit this signal.
    connect(_experience, &ExperienceField::yearsChanged, this, [&controller](int years) {
        controller.updateProfile([years](Profile& profile) { profile.yearsExperience = years; });
    });

    _renewal = new Dropdown(QStringLiteral("Membership renewal month"));
    _renewal->setObjectName(QStringLiteral("renewalField"));
    for (int month = 1; month <= 12; ++month) {
        // The month number goes in as data, so the stored value does not depend on the entry's
        // position or its text.
        _renewal->addItem(membership::monthName(month), month);
    }
    _renewal->setSupportingText(QStringLiteral("Your CPD year runs with your membership year."));
    addControl(column, _renewal);
    connect(_renewal, &Dropdown::currentIndexChanged, this, [this, &controller] {
        const int month = _renewal->currentData().toInt();
        controller.updateProfile([month](Profile& profile) {
            profile.renewalMonth = month;
            // Member since is the first day of the renewal month in the year
            // of joining: it moves with the month.
            if (profile.memberSince) {
                // Only the year is taken from the old date: 1 April 2019 becomes 1 September 2019
                // when the month changes to 9. Without a joining date there is nothing to move.
                profile.memberSince =
                    membership::memberSince(profile.grade, profile.memberSince->date().year, month);
            }
        });
    });

    // The list of years is fixed from the controller's clock when the screen is built.
    _joined = new JoinedYearField(controller.now().date().year);
    addControl(column, _joined);
    connect(_joined, &JoinedYearField::yearChosen, this, [&controller](std::optional<int> year) {
        controller.updateProfile([year](Profile& profile) {
            // "Not sure" arrives as no year, for which memberSince returns nullopt, so choosing it
            // clears the stored date.
            profile.memberSince =
                membership::memberSince(profile.grade, year, profile.renewalMonth);
        });
    });

    _level7 = new Switch(QStringLiteral("I hold a Level 7 marketing qualification"));
    _level7->setObjectName(QStringLiteral("level7Switch"));
    _level7->setSupportingText(QStringLiteral("Exempts you from the Chartered assessment."));
    _assessment = new Switch(QStringLiteral("I've passed CIM's Chartered Marketer assessment"));
    _assessment->setObjectName(QStringLiteral("assessmentSwitch"));
    _chartered = new Switch(QStringLiteral("I'm a Chartered Marketer (CMktr)"));
    _chartered->setObjectName(QStringLiteral("charteredSwitch"));
    _chartered->setSupportingText(QStringLiteral(
        "Turn on once CIM confirms your status. Now keep your CPD going each year!"));
    for (Switch* toggle : {_level7, _assessment, _chartered}) {
        column->addWidget(toggle);
    }
    // `clicked` comes only from the learner, never from showing the state.
    connect(_level7, &QAbstractButton::clicked, this, [&controller](bool on) {
        controller.updateProfile([on](Profile& profile) { profile.hasLevel7 = on; });
    });
    connect(_assessment, &QAbstractButton::clicked, this, [&controller](bool on) {
        controller.updateProfile([on](Profile& profile) { profile.assessmentPassed = on; });
    });
    connect(_chartered, &QAbstractButton::clicked, this, [&controller](bool on) {
        controller.updateProfile([on](Profile& profile) { profile.charteredConfirmed = on; });
    });
    return card;
}

QWidget* ProfileScreen::_buildHabit() {
    AppController& controller = _context.controller;
    Card* card = sectionCard();
    card->setObjectName(QStringLiteral("habitCard"));
    QVBoxLayout* column = card->contentLayout();

    _mode = new SegmentedButton();
    _mode->setObjectName(QStringLiteral("modeChoice"));
    _mode->addSegment(QStringLiteral("Daily streak"), theme::icon("calendar_today"));
    _mode->addSegment(QStringLiteral("Weekly goal"), theme::icon("date_range"));
    _mode->setAccessibleName(QStringLiteral("Study habit"));
    addControl(column, _mode);
    connect(_mode, &SegmentedButton::currentIndexChanged, this, [&controller](int index) {
        const StreakMode mode = index == kWeeklySegment ? StreakMode::weekly : StreakMode::daily;
        // Passes the current weekly target along unchanged, so a learner with a target of 4 who
        // switches to daily and back finds 4 again.
        controller.setStreakMode(mode, controller.state().streak.weeklyTarget);
    });

    _daysText = new Label(QString(), TypeStyle::bodyLarge);
    _daysText->setObjectName(QStringLiteral("daysText"));
    column->addSpacing(theme::kSpace4);
    addText(column, _daysText);
    _days = new Slider();
    _days->setObjectName(QStringLiteral("daysSlider"));
    _days->setAccessibleName(QStringLiteral("Study days per week"));
    // The same 1 to 7 that _refresh clamps the stored target to; change both together.
    _days->setRange(1, 7);
    addControl(column, _days);
    // Moving this slider selects the weekly mode as well as the number of days. That agrees with
    // the screen, which shows the slider in weekly mode alone.
    connect(_days, &QAbstractSlider::valueChanged, this,
            [&controller](int days) { controller.setStreakMode(StreakMode::weekly, days); });

    _best = wrappedLabel(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant);
    _best->setObjectName(QStringLiteral("bestStreak"));
    addText(column, _best);
    return card;
}

QWidget* ProfileScreen::_buildAbout() {
    Card* card = sectionCard();
    card->setObjectName(QStringLiteral("aboutCard"));
    QVBoxLayout* column = card->contentLayout();
    // The other-platforms tile shows nothing in the desktop build.
    auto* independent = new ListTile(
        QStringLiteral("Independent study app"),
        QStringLiteral("Orvanta is not affiliated with or endorsed by The Chartered Institute of "
                       "Marketing. All questions are original practice material, not CIM "
                       "assessment content. Always check current requirements with CIM."));
    independent->setObjectName(QStringLiteral("independentTile"));
    independent->setLeadingIcon(theme::icon("info"));
    // This tile is just information and has no action behind it, unlike the reset tile below.
    independent->setClickable(false);
    column->addWidget(independent);

    _reset = new ListTile(QStringLiteral("Reset all data"),
                          QStringLiteral("Deletes your progress and CPD log from this device and "
                                         "signs it out of cloud sync. Your cloud copy is kept."));
    _reset->setObjectName(QStringLiteral("resetTile"));
    _reset->setLeadingIcon(theme::icon("delete"), QColor::fromRgb(theme::kRed));
    column->addWidget(_reset);
    connect(_reset, &QAbstractButton::clicked, this, [this] { openResetDialog(); });
    return card;
}

QWidget* ProfileScreen::_slot(const QString& title) {
    auto* section = new QWidget();
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::kSpace8);
    // The title must stay the first item in the layout: _fill keeps index 0 and replaces what
    // comes after it.
    column->addWidget(new SectionTitle(title));
    section->hide();
    return section;
}

void ProfileScreen::_fill(QWidget* section, QWidget* card) {
    // The cast holds because _slot gives its sections a QVBoxLayout; a section made another way
    // must not be passed in.
    auto* column = static_cast<QVBoxLayout*>(section->layout());
    // Removes from index 1 until the title alone is left, so setting a second card replaces the
    // first. takeAt hands over the layout item but does not delete its widget, hence the two
    // deletes. The old card is gone at once, and pointers to it are invalid after this call.
    while (column->count() > 1) {
        QLayoutItem* item = column->takeAt(1);
        delete item->widget();
        delete item;
    }
    // Adding the card to the layout makes the section its parent, which then owns it.
    column->addWidget(card);
    section->show();
}

void ProfileScreen::setSyncCard(QWidget* card) {
    _fill(_syncSection, card);
}

void ProfileScreen::setUpdateCard(QWidget* card) {
    _fill(_updateSection, card);
}

Dialog* ProfileScreen::openNameDialog() {
    auto* dialog = new Dialog(this, QStringLiteral("Your name"));
    dialog->setObjectName(QStringLiteral("nameDialog"));
    auto* field = new OutlinedTextField(QStringLiteral("Name"));
    field->setObjectName(QStringLiteral("nameDialogField"));
    field->setText(fromUtf8(_context.controller.state().profile.name));
    dialog->contentLayout()->addWidget(field);
    dialog->addAction(QStringLiteral("Cancel"), Overlay::kDismissed);
    dialog->addAction(QStringLiteral("Save"), kSave);
    // Enter in the field closes the dialog with the same result as the Save button, so both go
    // through the one handler below.
    connect(field, &OutlinedTextField::returnPressed, dialog, [dialog] { dialog->done(kSave); });
    AppController& controller = _context.controller;
    connect(dialog, &Overlay::finished, &controller, [&controller, field](int result) {
        // Any result other than Save, such as the Cancel button's kDismissed, leaves the stored
        // name as it was.
        if (result != kSave) {
            return;
        }
        // The field is read when the dialog finishes, not when it opens. A name of spaces alone is
        // trimmed to an empty one, which _refresh shows as "Not set".
        const std::string name = field->text().trimmed().toStdString();
        // The name is captured by reference, so this relies on updateProfile running the function
        // before it returns; the other handlers capture by value.
        controller.updateProfile([&name](Profile& profile) { profile.name = name; });
    });
    dialog->open();
    // Focus is set once the dialog is open, and the old name is selected so that typing replaces
    // it.
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    field->lineEdit()->selectAll();
    return dialog;
}

Dialog* ProfileScreen::openResetDialog() {
    auto* dialog = new Dialog(this, QStringLiteral("Reset everything?"),
                              QStringLiteral("Your XP, progress and CPD log will be permanently "
                                             "deleted from this device. Copy your CPD record first "
                                             "if you need it."));
    dialog->setObjectName(QStringLiteral("resetDialog"));
    dialog->addAction(QStringLiteral("Cancel"), Overlay::kDismissed);
    Button* erase = dialog->addAction(QStringLiteral("Delete everything"), kDelete);
    erase->setObjectName(QStringLiteral("deleteEverything"));
    erase->setContentRole(&ColorRoles::error);
    AppController& controller = _context.controller;
    // The controller is the context object and the only capture, so the handler uses nothing of
    // the screen or the dialog.
    connect(dialog, &Overlay::finished, &controller, [&controller](int result) {
        if (result == kDelete) {
            // resetAll is asynchronous and is not waited for here. The empty continuation means
            // that this screen does nothing of its own when it ends.
            QCoro::connect(controller.resetAll(), &controller, [] {});
        }
    });
    dialog->open();
    return dialog;
}

// Copies the whole state into the controls and can run at any time after construction. It must not
// write to the controller: a setter that emits its usual signal would store the shown value again
// and could start another refresh.
void ProfileScreen::_refresh() {
    const UserState& state = _context.controller.state();
    const Profile& profile = state.profile;
    _ladder->setXp(state.xp);

    // Badges from another device that this build does not know still count.
    _badgesTitle->setText(QStringLiteral("Badges (") + QString::number(state.badges.size()) +
                          QStringLiteral("/") + QString::number(game::badges().size()) +
                          QStringLiteral(")"));
    for (BadgeTile* tile : _badges) {
        // Tiles are matched by badge id, so the order of the stored badges does not matter and ids
        // without a tile are passed over.
        tile->setEarned(state.badges.contains(tile->badgeId()));
    }

    _name->setSubtitle(profile.name.empty() ? QStringLiteral("Not set") : fromUtf8(profile.name));
    {
        // Unblocked, a change of index would run the grade handler and write the profile in the
        // middle of a refresh, clearing the joining date when the grade is none.
        const QSignalBlocker quiet(_grade);
        _grade->setCurrentIndex(_grade->findData(static_cast<int>(profile.grade)));
    }
    // Needs no blocker here, because setYears silences its slider itself; setYear below does the
    // same with a flag.
    _experience->setYears(profile.yearsExperience);
    {
        // The stored month may be outside 1 to 12 and is clamped for display, so 0 shows as
        // January. Blocking the signal keeps that correction from being saved.
        const QSignalBlocker quiet(_renewal);
        _renewal->setCurrentIndex(_renewal->findData(
            static_cast<int>(std::clamp<std::int64_t>(profile.renewalMonth, 1, 12))));
    }
    // The year of joining means nothing without a membership, so the field is hidden for that
    // grade but still updated, ready for when it returns.
    _joined->setVisible(profile.grade != MembershipGrade::none);
    _joined->setYear(profile.memberSince ? std::optional<int>(profile.memberSince->date().year)
                                         : std::nullopt);
    // Switches animate only when the learner can see them; on a hidden screen they go straight to
    // their state.
    const Animate animate = isVisible() ? Animate::yes : Animate::no;
    _level7->setChecked(profile.hasLevel7, animate);
    _assessment->setChecked(profile.assessmentPassed, animate);
    _chartered->setChecked(profile.charteredConfirmed, animate);

    const StreakRecord& streak = state.streak;
    const bool weekly = streak.mode == StreakMode::weekly;
    {
        // The mode handler would otherwise call setStreakMode while the state is being read.
        const QSignalBlocker quiet(_mode);
        _mode->setCurrentIndex(weekly ? kWeeklySegment : kDailySegment);
    }
    // A stored target of 0 shows as 1 and 9 shows as 7; the text and the slider share this clamped
    // number, and the stored one is left alone.
    const int target = static_cast<int>(std::clamp<std::int64_t>(streak.weeklyTarget, 1, 7));
    _daysText->setText(QStringLiteral("Study days per week: ") + QString::number(target));
    {
        // This blocker matters in daily mode too: the slider's handler passes StreakMode::weekly,
        // so an unblocked change here would switch the learner to the weekly goal.
        const QSignalBlocker quiet(_days);
        _days->setValue(target);
    }
    _days->update();
    // The target is a weekly matter, so its text and slider are hidden in daily mode while keeping
    // their values.
    _daysText->setVisible(weekly);
    _days->setVisible(weekly);
    _best->setText(QStringLiteral("Best streak: ") + QString::number(streak.best) +
                   QStringLiteral(". You get one free streak freeze each week (hold up to 2)."));
}

} // namespace orvanta
