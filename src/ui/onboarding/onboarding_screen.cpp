/*
 * Leads a new learner through a stack of pages: welcome, sign-in when it is available, profile and
 * study habit. The constructor settles the page list first and then builds the pages in that
 * order, so one index picks both the page and its widget. Moving changes the index, and a single
 * refresh brings the stack, progress bar and buttons into line with it. Answers stay in the input
 * widgets until the last page, where they are read out and handed to the controller together. A
 * sync change can also move the flow on, from the sign-in page.
 */
#include "ui/onboarding/onboarding_screen.h"

#include "app/state/app_controller.h"
#include "app/sync/cloud_sync.h"
#include "ui/account/cloud_sync_card.h"
#include "ui/components/bar.h"
#include "ui/components/brand_logo.h"
#include "ui/components/button.h"
#include "ui/components/dropdown.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/radio_row.h"
#include "ui/components/slider.h"
#include "ui/components/switch.h"
#include "ui/components/text_field.h"
#include "ui/onboarding/reveal_box.h"
#include "ui/page/page_context.h"
#include "ui/profile/membership_fields.h"
#include "ui/shell/startup_notice.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <QVariantAnimation>
#include <algorithm>

namespace orvanta {

namespace {

constexpr int kColumnWidth = 560; // the widest the first-run column gets
constexpr int kEntranceMs = 2200; // the welcome page's reveal
constexpr qreal kLogoSize = 172;
constexpr int kFeatureDisc = 44; // the faint gold disc behind a feature icon

// The column of a first-run page. Its height comes from the width it gets
// (wrapped text grows taller as the column narrows), so it claims no minimum
// height of its own: the one its rows report is for their narrowest width
// and would make the page scroll when everything fits.
class PageContent : public QWidget {
public:
    QSize minimumSizeHint() const override { return {QWidget::minimumSizeHint().width(), 0}; }
};

// The box is returned without a parent; the layout it is added to places it under the page, which
// then owns it.
QWidget* heading(const QString& title, const QString& line) {
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, theme::kSpace8);
    column->setSpacing(theme::kSpace8);
    auto* titleLabel = wrappedLabel(title, TypeStyle::headlineMedium);
    titleLabel->setWeight(QFont::Bold);
    titleLabel->setObjectName(QStringLiteral("pageHeading"));
    column->addWidget(titleLabel);
    column->addWidget(wrappedLabel(line, TypeStyle::bodyLarge, &ColorRoles::onSurfaceVariant));
    return box;
}

// A page's column inside its own scroll area, so a short window still
// reaches every control.
QScrollArea* scrolling(QWidget* content) {
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so wrapped labels reflow instead of running past
    // the edge, where no horizontal scroll bar would reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which turns the content's background fill on. With both
    // fills off, the colour painted by the screen itself shows through.
    content->setAutoFillBackground(false);
    return scroll;
}

QVBoxLayout* pageColumn(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(theme::kSpace4, theme::kSpace24, theme::kSpace4, theme::kSpace24);
    column->setSpacing(theme::kSpace12);
    return column;
}

} // namespace

OnboardingScreen::OnboardingScreen(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _pages{Page::welcome, Page::profile, Page::habit}
    , _progress(new Bar(6))
    , _stack(new QStackedWidget())
    , _back(new Button(Button::Kind::text, QStringLiteral("Back")))
    , _skip(new Button(Button::Kind::text, QStringLiteral("Skip for now")))
    , _main(new Button(Button::Kind::filled, QString()))
    , _entrance(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("onboarding"));
    // The context parameter has been moved from by now, so the body reads _context.
    showStartupNoticeOnce(_context.controller, this);
    _entrance->setObjectName(QStringLiteral("welcomeEntrance"));
    _entrance->setStartValue(0.0);
    _entrance->setEndValue(1.0);
    _entrance->setDuration(kEntranceMs);

    _progress->setObjectName(QStringLiteral("onboardingProgress"));
    _progress->setColor(QColor::fromRgb(theme::kGold));
    _progress->setAccessibleName(QStringLiteral("Progress"));
    _back->setObjectName(QStringLiteral("onboardingBack"));
    _main->setObjectName(QStringLiteral("onboardingNext"));
    _skip->setObjectName(QStringLiteral("onboardingSkip"));

    // The account page only when this build can sign in.
    CloudSync* sync = _context.sync;
    if (sync != nullptr && sync->isConfigured()) {
        // The sign-in page goes in at index 1, giving welcome, account, profile, habit; otherwise
        // the flow keeps its three pages. This must happen before the loop below, which builds one
        // widget for each entry.
        _pages.insert(_pages.begin() + 1, Page::account);
        // Taking the present state here means a learner who is already signed in finds the main
        // button enabled, and the next sync change does not count as a fresh sign-in.
        _signedIn = sync->isSignedIn();
        connect(sync, &CloudSync::changed, this, &OnboardingScreen::_syncChanged);
    }
    for (const Page page : _pages) {
        QWidget* content = page == Page::welcome   ? _buildWelcome()
                           : page == Page::account ? _buildAccount()
                           : page == Page::profile ? _buildProfile()
                                                   : _buildHabit();
        // Widgets are added in the order of _pages, so a position in that list is also the stack
        // index. Anything that reorders one must reorder the other.
        _stack->addWidget(scrolling(content));
        // The filter goes on the content rather than the scroll area, because the content is what
        // receives the layout requests that eventFilter() waits for.
        content->installEventFilter(this);
    }

    auto* column = new QWidget();
    column->setMaximumWidth(kColumnWidth);
    auto* frame = new QVBoxLayout(column);
    frame->setContentsMargins(theme::kSpace16, theme::kSpace24, theme::kSpace16, theme::kSpace24);
    frame->setSpacing(theme::kSpace8);
    frame->addWidget(_progress);
    frame->addWidget(_stack, 1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(theme::kSpace8);
    buttons->addWidget(_back);
    buttons->addStretch(1);
    buttons->addWidget(_skip);
    buttons->addWidget(_main);
    frame->addLayout(buttons);
    // The buttons follow the page's content; a tall window leaves its spare
    // room below them rather than between (the page area takes all it wants
    // first, being the one stretching part).
    frame->addStretch(0);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The column takes the width first, up to its maximum, and the two side spacers share what is
    // left. With 1000 pixels available the column stops at 560 and each side gets 220, which
    // centres it.
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);

    // No bounds check is needed here or in the skip handler, since goTo() ignores an index outside
    // the pages.
    connect(_back, &Button::clicked, this, [this] { goTo(_index - 1); });
    connect(_main, &Button::clicked, this, &OnboardingScreen::_next);
    connect(_skip, &Button::clicked, this, [this] {
        // The signal goes out before the page turns, so directly connected listeners run while the
        // account page is still the current one.
        Q_EMIT skippedSignIn();
        goTo(_index + 1);
    });
    // One animation drives all the reveal boxes: each gets the same 0 to 1 progress and was given
    // its own starting point when it was built.
    connect(_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        for (RevealBox* reveal : _reveals) {
            reveal->setEntrance(value.toDouble());
        }
    });
    // paintEvent() reads the page colour each time it runs, so a repaint is enough to follow a
    // theme change. The overload is picked explicitly because update() has several.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    // This comes last because it needs the finished page list, stack and buttons. It also gives
    // the main button its first text, as that was created empty.
    _refreshFrame();
}

QWidget* OnboardingScreen::_buildWelcome() {
    auto* page = new PageContent();
    page->setObjectName(QStringLiteral("welcomePage"));
    auto* column = pageColumn(page);
    column->setSpacing(theme::kSpace16);
    column->addWidget(new BrandLogo(kLogoSize), 0, Qt::AlignHCenter);

    // Each box goes both into the column and into _reveals. The list is what the entrance
    // animation walks, so a box left out of it would get no progress. The logo and the closing
    // disclaimer are added straight to the column and take no part.
    const auto reveal = [this, column](QWidget* content, double from) {
        auto* box = new RevealBox(content, from);
        box->setObjectName(QStringLiteral("welcomeReveal"));
        _reveals.push_back(box);
        column->addWidget(box);
    };
    auto* title = new Label(QStringLiteral("Orvanta"), TypeStyle::displaySmall);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    title->setWeight(QFont::Black);
    title->setAlignment(Qt::AlignHCenter);
    reveal(title, 0.3);
    auto* tagline = wrappedLabel(QStringLiteral("Your quest to become a Chartered Marketer."),
                                 TypeStyle::titleMedium, &ColorRoles::onSurfaceVariant);
    tagline->setAlignment(Qt::AlignHCenter);
    reveal(tagline, 0.4);
    column->addSpacing(theme::kSpace8);

    struct Feature {
        const char* icon;
        QString title;
        QString text;
        // The values rise down the page, from 0.3 for the title and 0.4 for the tagline to 0.5,
        // 0.58 and 0.66 for the features, so a new row should fit into that order.
        double from;
    };
    const Feature features[] = {
        {"account_tree", QStringLiteral("Learn"),
         QStringLiteral("Level up 36 skills across 8 capability areas with bite-sized lessons and "
                        "smart review."),
         0.5},
        {"edit_note", QStringLiteral("Log"),
         QStringLiteral("Track your 35 CPD hours a year against CIM's rules, with reflections and "
                        "evidence."),
         0.58},
        {"sports_martial_arts", QStringLiteral("Prove"),
         QStringLiteral("Practise for the Chartered Marketer assessment and see your readiness."),
         0.66},
    };
    for (const Feature& feature : features) {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("feature") + feature.title);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(theme::kSpace16);
        auto* icon = new IconView(theme::icon(feature.icon), theme::kIconSize);
        icon->setFixedColor(QColor::fromRgb(theme::kGold));
        icon->setDisc(0.2, kFeatureDisc);
        layout->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QVBoxLayout();
        text->setSpacing(2);
        auto* name = new Label(feature.title, TypeStyle::titleMedium);
        name->setWeight(QFont::Bold);
        text->addWidget(name);
        text->addWidget(
            wrappedLabel(feature.text, TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant));
        layout->addLayout(text, 1);
        reveal(row, feature.from);
    }
    column->addSpacing(theme::kSpace8);
    auto* independent = wrappedLabel(
        QStringLiteral("Independent study app. Not affiliated with or endorsed by CIM."),
        TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant);
    independent->setAlignment(Qt::AlignHCenter);
    column->addWidget(independent);
    column->addStretch(1);
    return page;
}

QWidget* OnboardingScreen::_buildAccount() {
    auto* page = new PageContent();
    page->setObjectName(QStringLiteral("accountPage"));
    auto* column = pageColumn(page);
    column->addWidget(heading(
        QStringLiteral("Your account"),
        QStringLiteral("Your email keeps your progress and CPD log backed up and in step on all "
                       "your devices. We'll email you a code to confirm it.")));
    // Nothing on this page listens to the card. A sign-in reaches the flow through
    // CloudSync::changed and _syncChanged(), which then turns the page.
    column->addWidget(new CloudSyncCard(_context, true));
    auto* devices = new QHBoxLayout();
    devices->setSpacing(theme::kSpace12);
    devices->addWidget(new IconView(theme::icon("devices"), theme::kIconSize), 0, Qt::AlignTop);
    devices->addWidget(wrappedLabel(QStringLiteral("Already use Orvanta on another device? Use the "
                                                   "same email and your progress comes across."),
                                    TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant),
                       1);
    column->addLayout(devices);
    column->addStretch(1);
    return page;
}

// The inputs are kept as members because chosenProfile() reads them when the flow ends. No change
// is stored along the way, so going back and forth between pages keeps what was entered.
QWidget* OnboardingScreen::_buildProfile() {
    auto* page = new PageContent();
    page->setObjectName(QStringLiteral("profilePage"));
    auto* column = pageColumn(page);
    column->addWidget(
        heading(QStringLiteral("About you"),
                QStringLiteral(
                    "This sets up your eligibility check and CPD year. You can change it later.")));

    _name = new OutlinedTextField(QStringLiteral("Your name"));
    _name->setObjectName(QStringLiteral("nameField"));
    column->addWidget(_name);

    _grade = new Dropdown(QStringLiteral("CIM membership"));
    _grade->setObjectName(QStringLiteral("gradeField"));
    membership::addGradeItems(*_grade);
    _grade->setCurrentIndex(0);
    column->addWidget(_grade);

    _experience = new ExperienceField();
    column->addWidget(_experience);

    // The date comes from the controller's clock. Its month preselects the renewal month and its
    // year is passed to the joined-year field.
    const Date today = _context.controller.now().date();
    _renewal = new Dropdown(QStringLiteral("Membership renewal month"));
    _renewal->setObjectName(QStringLiteral("renewalField"));
    for (int month = 1; month <= 12; ++month) {
        // Each item carries its month number as data, while its row is one less: March is row 2
        // with data 3. The preselection below therefore subtracts one, and chosenProfile() reads
        // the data, not the row.
        _renewal->addItem(membership::monthName(month), month);
    }
    _renewal->setCurrentIndex(today.month - 1);
    _renewal->setSupportingText(
        QStringLiteral("Not a member yet? Pick the month you plan to join."));
    column->addWidget(_renewal);

    _joined = new JoinedYearField(today.year);
    column->addWidget(_joined);
    // The joined year is shown only for a grade other than none. Hiding it does not clear it;
    // chosenProfile() still passes the year on, along with the grade.
    const auto showJoined = [this] {
        _joined->setVisible(_grade->currentData().toInt() !=
                            static_cast<int>(MembershipGrade::none));
    };
    connect(_grade, &Dropdown::currentIndexChanged, this, showJoined);
    // The first grade was selected before the connection existed, so the starting visibility has
    // to be set by hand.
    showJoined();

    _level7 = new Switch(QStringLiteral("I hold a Level 7 marketing qualification"));
    _level7->setObjectName(QStringLiteral("level7Switch"));
    _level7->setSupportingText(QStringLiteral(
        "e.g. CIM Level 7 or a marketing master's; this exempts you from the assessment."));
    column->addWidget(_level7);
    column->addStretch(1);
    return page;
}

QWidget* OnboardingScreen::_buildHabit() {
    auto* page = new PageContent();
    page->setObjectName(QStringLiteral("habitPage"));
    auto* column = pageColumn(page);
    column->addWidget(
        heading(QStringLiteral("Your study habit"),
                QStringLiteral("Busy week? Pick what's realistic. Consistency beats cramming.")));

    auto* choices = new QWidget();
    auto* choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(0);
    // Both rows get the same parent, which is how Qt groups buttons that exclude each other.
    _daily = new RadioRow(QStringLiteral("Daily streak"), choices);
    _daily->setObjectName(QStringLiteral("dailyChoice"));
    _daily->setSupportingText(QStringLiteral(
        "A few minutes every day. A free streak freeze each week covers a missed day."));
    // The daily choice starts out checked, so chosenMode() has an answer even if the learner
    // touches nothing here.
    _daily->setChecked(true, Animate::no);
    _weekly = new RadioRow(QStringLiteral("Weekly goal"), choices);
    _weekly->setObjectName(QStringLiteral("weeklyChoice"));
    _weekly->setSupportingText(
        QStringLiteral("Study a set number of days each week. Great for busy professionals."));
    choiceColumn->addWidget(_daily);
    choiceColumn->addWidget(_weekly);
    column->addWidget(choices);

    _daysText = new Label(QString(), TypeStyle::bodyLarge);
    _daysText->setObjectName(QStringLiteral("daysText"));
    column->addWidget(_daysText);
    _days = new Slider();
    _days->setObjectName(QStringLiteral("daysSlider"));
    _days->setAccessibleName(QStringLiteral("Days per week"));
    // The range is set before the value so that 3 is checked against 1 to 7 and not against the
    // slider's earlier limits.
    _days->setRange(1, 7);
    _days->setValue(3);
    column->addWidget(_days);
    const auto showDays = [this](int days) {
        _daysText->setText(QStringLiteral("Days per week: ") + QString::number(days));
    };
    connect(_days, &QAbstractSlider::valueChanged, this, showDays);
    // The value was set before the connection, so the label needs this first call to get its text.
    showDays(_days->value());
    // Watching the weekly row alone is enough, since toggled fires both when it is checked and
    // when it is cleared. The slider is only hidden and keeps its value. Showing or hiding it
    // changes the page's height, which eventFilter() picks up.
    const auto showWeekly = [this] {
        const bool weekly = _weekly->isChecked();
        _daysText->setVisible(weekly);
        _days->setVisible(weekly);
    };
    connect(_weekly, &QAbstractButton::toggled, this, showWeekly);
    showWeekly();
    column->addStretch(1);
    return page;
}

void OnboardingScreen::goTo(int index) {
    // With three pages, 0 to 2 are accepted; -1, 3 and the current index do nothing, so the flow
    // neither wraps round nor refreshes needlessly.
    if (index < 0 || index >= pageCount() || index == _index) {
        return;
    }
    _index = index;
    _refreshFrame();
    // The button just pressed may have been hidden by the refresh, as Back is on the first page,
    // so the focus is placed on purpose. Qt ignores the request while the main button is disabled.
    _main->setFocus(Qt::OtherFocusReason);
}

// Derives the whole frame from _index and _signedIn, so it must run after either changes and can
// be repeated without harm. Both goTo() and _syncChanged() set their state first and then call it.
void OnboardingScreen::_refreshFrame() {
    _stack->setCurrentIndex(_index);
    _fitStack();
    // The step is counted from one: of four pages the first shows 0.25 and the last 1.0. The cast
    // keeps the division from being done in integers, which would give 0 until the last page.
    // Before the screen is visible the bar is set without animation.
    _progress->setValue(static_cast<qreal>(_index + 1) / pageCount(),
                        isVisible() ? Animate::yes : Animate::no);
    _back->setVisible(_index > 0);
    const QString text = _index == 0                 ? QStringLiteral("Begin my quest")
                         : _index == pageCount() - 1 ? QStringLiteral("Start")
                                                     : QStringLiteral("Next");
    _main->setText(text);
    // The texts differ in width, so the layout is told to ask the button for its size again.
    _main->updateGeometry();
    // The account page lets the learner on only once signed in, or by skipping.
    const bool waitingForSignIn = page() == Page::account && !_signedIn;
    _main->setEnabled(!waitingForSignIn);
    _skip->setVisible(waitingForSignIn);
}

// The page area is as tall as the shown page needs at its width, and no
// taller; a short window squeezes it and the page scrolls.
void OnboardingScreen::_fitStack() {
    const auto* scroll = qobject_cast<QScrollArea*>(_stack->currentWidget());
    // An empty stack or a scroll area without content leaves the height limit as it was.
    if (scroll == nullptr || scroll->widget() == nullptr) {
        return;
    }
    const QWidget* content = scroll->widget();
    // The viewport's width is used because a vertical scroll bar can make it narrower than the
    // scroll area, and wrapped text then needs more height.
    const int width = scroll->viewport()->width();
    // The hint covers rows that report no height for a width (the logo).
    const int height = std::max(content->hasHeightForWidth() ? content->heightForWidth(width) : 0,
                                content->sizeHint().height());
    // Setting the limit starts another layout pass, which can lead back here through
    // resizeEvent(), so an unchanged height is left alone. If a page needs 500 pixels and 700 are
    // free, the stack stops at 500 and the spare 200 go below the buttons; if only 400 are free,
    // it scrolls.
    if (height > 0 && _stack->maximumHeight() != height) {
        _stack->setMaximumHeight(height);
    }
}

void OnboardingScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width changes how the text wraps and with it the height the page needs.
    _fitStack();
}

bool OnboardingScreen::eventFilter(QObject* watched, QEvent* event) {
    // A page that grows or shrinks (the weekly target appearing, the sync
    // card changing form) refits the page area.
    const auto* scroll = qobject_cast<QScrollArea*>(_stack->currentWidget());
    // Each page carries this filter, but only the shown one sets the height. The others are
    // measured when goTo() brings them up.
    if (event->type() == QEvent::LayoutRequest && scroll != nullptr &&
        watched == scroll->widget()) {
        // The filter runs before the page has handled the request itself, so its measures may
        // still be the old ones. Queuing the call lets the layout settle first.
        QMetaObject::invokeMethod(this, &OnboardingScreen::_fitStack, Qt::QueuedConnection);
    }
    // The event is passed on, as the page still needs it to lay out its own rows.
    return QWidget::eventFilter(watched, event);
}

void OnboardingScreen::_syncChanged() {
    // The sync pointer needs no check, because this slot is connected only after the constructor
    // has found it to be set.
    const bool signedIn = _context.sync->isSignedIn();
    // Only the step from signed out to signed in moves the flow on. A learner who goes back to the
    // account page later stays there when further sync changes arrive.
    const bool justSignedIn = signedIn && !_signedIn;
    // The new state is stored before either branch, since both end in _refreshFrame(), which uses
    // it to enable the main button and hide the skip button.
    _signedIn = signedIn;
    if (justSignedIn && page() == Page::account) {
        goTo(_index + 1);
    } else {
        _refreshFrame();
    }
}

void OnboardingScreen::_next() {
    if (_index == pageCount() - 1) {
        _finish();
    } else {
        goTo(_index + 1);
    }
}

Profile OnboardingScreen::chosenProfile() const {
    Profile profile;
    profile.name = _name->text().trimmed().toStdString();
    profile.grade = static_cast<MembershipGrade>(_grade->currentData().toInt());
    profile.yearsExperience = _experience->years();
    profile.renewalMonth = _renewal->currentData().toInt();
    // The grade and renewal month must be filled in above this line, because both go into the
    // membership date.
    profile.memberSince =
        membership::memberSince(profile.grade, _joined->year(), profile.renewalMonth);
    profile.hasLevel7 = _level7->isChecked();
    return profile;
}

StreakMode OnboardingScreen::chosenMode() const {
    // Anything other than a checked weekly row counts as daily.
    return _weekly->isChecked() ? StreakMode::weekly : StreakMode::daily;
}

int OnboardingScreen::chosenDaysPerWeek() const {
    return _days->value();
}

void OnboardingScreen::_finish() {
    // The days per week go along in the daily mode too: switching to weekly
    // later starts from the learner's own number.
    _context.controller.completeOnboarding(chosenProfile(), chosenMode(), chosenDaysPerWeek());
}

void OnboardingScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and reopened; the flag keeps the
    // entrance to the first time.
    if (_opened) {
        return;
    }
    _opened = true;
    if (Theme::instance().reducedMotion()) {
        // Jumping to the end, 2200 ms, sends 1.0 through the same valueChanged connection, so the
        // welcome rows reach their final state without any movement.
        _entrance->setCurrentTime(_entrance->duration());
    } else {
        _entrance->start();
    }
}

void OnboardingScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The scroll areas and their pages do not fill their own backgrounds, so this one fill is what
    // lies behind them.
    painter.fillRect(rect(), Theme::instance().colors().pageBackground);
}

} // namespace orvanta
