/*
 * Builds one realm's page and keeps it current. RealmScreen looks the realm up by id, stacks a
 * next-step card, a module panel if the realm has a module, a practice button, skill tiles and
 * case tiles, then hands _refresh to the page context. The panel and tiles keep ids rather than
 * the objects they were built from, and their refresh() reads the controller again, so it can be
 * repeated at no risk of drift. Clicks run the other way: a tile, the card or the practice button
 * ends in an open method that pushes a new screen on the navigator.
 */
#include "ui/learn/realm_screen.h"

#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/assessment.h"
#include "core/domain/mastery.h"
#include "core/state/next_step.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/chip.h"
#include "ui/components/flow_layout.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/realm_color.h"
#include "ui/components/section_title.h"
#include "ui/components/switch.h"
#include "ui/components/top_bar.h"
#include "ui/learn/case_study_screen.h"
#include "ui/learn/learn_text.h"
#include "ui/learn/lesson_screen.h"
#include "ui/learn/next_step_card.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/study_page.h"
#include "ui/learn/tier_chip.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kBadgeSize = 40;
// Goes both to the tone calculation and to the disc in tileBadge. The icon's tone is worked out
// for a background of this tint, so the two uses have to stay equal.
constexpr qreal kBadgeTint = 0.15;

// A chip that only states a fact.
Chip* factChip(const QString& text) {
    auto* chip = new Chip(Chip::Kind::assist, text);
    // Without focus the chip drops out of the tab order, and being transparent to the mouse it
    // can't be clicked, so it doesn't act as the button its class otherwise provides.
    chip->setFocusPolicy(Qt::NoFocus);
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    chip->setCursor(Qt::ArrowCursor);
    return chip;
}

// A tile's round badge tinted with its realm's colour.
IconView* tileBadge(Icon icon, const QColor& color) {
    auto* badge = new IconView(icon, 22);
    theme::followTextTone(*badge, color, kBadgeTint);
    badge->setDisc(kBadgeTint, kBadgeSize);
    return badge;
}

// Badge, texts and chevron in a tile's row.
void layOutTile(Card* tile, IconView* badge, QLayout* texts) {
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace16);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // The texts alone have a stretch factor, so they take the spare width and push the chevron to
    // the right edge, whatever the length of the name.
    row->addLayout(texts, 1);
    row->addWidget(new IconView(theme::icon("chevron_right")), 0, Qt::AlignVCenter);
    tile->contentLayout()->addLayout(row);
}

} // namespace

// Builds the fixed parts once from the realm and leaves the switch state, readiness and best
// result to refresh(), which runs last because it writes to widgets set up here. The realm must
// have a module, since it is dereferenced without a check; RealmScreen makes a panel only when it
// does.
ModulePanel::ModulePanel(const Realm& realm, const PageContext& context, QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _controller(context.controller)
    , _realmId(realm.id)
    , _studying(new Switch(QStringLiteral("I'm studying this module")))
    , _bar(new Bar(8))
    , _ready(new Label(QString(), TypeStyle::labelLarge, &ColorRoles::onSurfaceVariant))
    , _best(new Label(QString(), TypeStyle::bodyMedium))
    , _exam(new Button(Button::Kind::filled, QString())) {
    setObjectName(QStringLiteral("modulePanel"));
    const ModuleInfo& module = *realm.module;
    const QColor color = theme::realmColor(realm.color);

    // The chips keep their own focus margins as gaps, and wrap when narrow.
    auto* chips = new FlowLayout(0);
    chips->addWidget(factChip(QStringLiteral("Level ") + learn::number(module.level)));
    chips->addWidget(factChip(learn::number(module.credits) + QStringLiteral(" credits")));
    if (module.mandatory) {
        chips->addWidget(factChip(QStringLiteral("Mandatory")));
    }
    chips->addWidget(factChip(QStringLiteral("Practice exam: ") +
                              learn::number(module.examQuestions) +
                              QStringLiteral(" questions · ") + learn::number(module.examMinutes) +
                              QStringLiteral(" min")));
    contentLayout()->addLayout(chips);
    auto* outline = wrappedLabel(learn::text(module.outline));
    outline->setObjectName(QStringLiteral("moduleOutline"));
    contentLayout()->addWidget(outline);

    _studying->setObjectName(QStringLiteral("studyingSwitch"));
    _studying->setSupportingText(QStringLiteral("Adds its questions to your daily review."));
    _studying->setCheckable(true);
    contentLayout()->addWidget(_studying);
    connect(_studying, &QAbstractButton::toggled, this, [this](bool on) {
        // Showing the stored choice in refresh is not a new choice.
        if (on != _controller.isStudying(_realmId)) {
            // Reached when the switch and the stored choice disagree, which is the case after the
            // user flips it. The id is a member, so the handler doesn't depend on the realm
            // reference passed to the constructor.
            _controller.setStudying(_realmId, on);
        }
    });

    _bar->setObjectName(QStringLiteral("moduleReadinessBar"));
    theme::followGraphicTone(*_bar, color);
    _ready->setObjectName(QStringLiteral("moduleReadiness"));
    auto* readiness = new QHBoxLayout();
    readiness->setSpacing(theme::kSpace12);
    readiness->addWidget(_bar, 1, Qt::AlignVCenter);
    readiness->addWidget(_ready);
    contentLayout()->addLayout(readiness);

    _best->setObjectName(QStringLiteral("moduleBest"));
    _best->setWeight(QFont::Bold);
    contentLayout()->addWidget(_best);

    _exam->setObjectName(QStringLiteral("moduleExamButton"));
    _exam->setIcon(theme::icon("timer"));
    // As many questions as the practice exam draws: the module's figure, or the
    // whole bank when it holds fewer.
    auto asked = static_cast<std::int64_t>(realm.questions().size());
    if (realm.module && realm.module->examQuestions > 0) {
        // With 120 questions in the bank and an exam of 50, the button offers 50; with a bank of
        // 35 it offers 35. If the module's figure is zero, this step is skipped and the whole bank
        // is offered.
        asked = std::min(asked, realm.module->examQuestions);
    }
    _exam->setText(QStringLiteral("Practice module exam · ") + learn::number(asked) +
                   QStringLiteral(" questions"));
    _exam->setVisible(static_cast<bool>(context.openModuleExam));
    if (context.openModuleExam) {
        // The callback is copied into the handler because context is only a reference parameter,
        // while a click can come long after the constructor has returned. window() is asked for at
        // the click, when the panel already sits in its page, and not while it is still being
        // built.
        connect(_exam, &QAbstractButton::clicked, this,
                [this, open = context.openModuleExam] { open(window(), _realmId); });
    }
    contentLayout()->addWidget(_exam, 0, Qt::AlignLeft);

    auto* grades =
        wrappedLabel(QStringLiteral("CIM grades: Pass 60%, Merit 70%, Distinction 80%. "
                                    "Practice exams use original questions at CIM's pace "
                                    "of 2 minutes per question."),
                     TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant);
    contentLayout()->addWidget(grades);
    refresh();
}

// Brings the panel in line with the controller and can run any number of times. The module's
// facts, outline and exam button text are not touched, as they are set once in the constructor.
void ModulePanel::refresh() {
    // The switch is moved only when it differs from the stored choice, so a flip the user has just
    // made is not applied a second time. A change that came from elsewhere is shown at once,
    // without animation.
    if (const bool studying = _controller.isStudying(_realmId);
        studying != _studying->isChecked()) {
        _studying->setChecked(studying, Animate::no);
    }
    const double readiness = _controller.realmReadiness(_realmId);
    _bar->setValue(readiness);
    _ready->setText(learn::percentText(readiness) + QStringLiteral(" ready"));
    // The result is optional. When there is one, a single score feeds both the percentage and the
    // grade band, so the two can't disagree.
    if (const auto best = _controller.bestModuleResult(_realmId)) {
        const double score = assessment::score(*best);
        _best->setText(QStringLiteral("Best practice exam: ") + learn::percentText(score) +
                       QStringLiteral(" · ") + learn::text(assessment::gradeBand(score)));
    } else {
        _best->setText(QStringLiteral("No module exam taken yet."));
    }
}

SkillTile::SkillTile(const Skill& skill, const QColor& color, AppController& controller,
                     QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _controller(controller)
    , _skillId(skill.id)
    , _badge(tileBadge(theme::icon("menu_book"), color))
    , _tier(new TierChip(Tier::aware, color))
    , _refresh(new Label(QStringLiteral("Needs a refresh"), TypeStyle::labelMedium))
    , _bar(new Bar(6)) {
    setObjectName(QStringLiteral("skillTile"));
    setClickable(true);
    setAccessibleName(learn::text(skill.name));
    _refresh->setObjectName(QStringLiteral("needsRefresh"));
    _refresh->setFixedColor(QColor::fromRgb(theme::kOrange));
    _bar->setObjectName(QStringLiteral("masteryBar"));
    theme::followGraphicTone(*_bar, color);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(theme::kSpace4);
    auto* name = new Label(learn::text(skill.name), TypeStyle::bodyLarge);
    name->setObjectName(QStringLiteral("skillName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    auto* chips = new QHBoxLayout();
    chips->setSpacing(theme::kSpace8);
    chips->addWidget(_tier);
    chips->addWidget(_refresh);
    chips->addStretch(1);
    texts->addLayout(chips);
    texts->addSpacing(2);
    texts->addWidget(_bar);
    layOutTile(this, _badge, texts);
    refresh();
}

// Asks for the label's own hidden flag, not isVisible(), which would be false for as long as the
// page around it isn't on screen. The answer is therefore right even before the page is shown.
bool SkillTile::showsNeedsRefresh() const {
    return !_refresh->isHidden();
}

// Takes the lesson state from the stored set and the other three displays from one rating, so
// tier, refresh label and bar describe the same moment. _lessonDone is kept as a member for
// showsLessonDone(), which thus reports what the last refresh showed.
void SkillTile::refresh() {
    _lessonDone = _controller.state().lessonsDone.contains(_skillId);
    _badge->setIcon(theme::icon(_lessonDone ? "check" : "menu_book"));
    const SkillRating rating = _controller.rating(_skillId);
    _tier->setTier(mastery::tier(rating));
    // Depends on the current time as well as the rating, so the label can appear with no new
    // answers given. It is only right as of the last refresh.
    _refresh->setHidden(!mastery::needsRefresh(rating, _controller.now()));
    _bar->setValue(mastery::confidentMastery(rating));
}

// Keeps the case's id and sets only the title here. The detail line waits for refresh(), because
// it includes the best run, which changes.
CaseTile::CaseTile(const CaseStudy& caseStudy, const QColor& color, AppController& controller,
                   QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _controller(controller)
    , _caseId(caseStudy.id)
    , _badge(tileBadge(theme::icon("business_center"), color))
    , _detail(new Label(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant)) {
    setObjectName(QStringLiteral("caseTile"));
    setClickable(true);
    setAccessibleName(learn::text(caseStudy.title));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new Label(learn::text(caseStudy.title), TypeStyle::bodyLarge);
    title->setWordWrap(true);
    texts->addWidget(title);
    _detail->setObjectName(QStringLiteral("caseDetail"));
    _detail->setWordWrap(true);
    texts->addWidget(_detail);
    layOutTile(this, _badge, texts);
    refresh();
}

void CaseTile::refresh() {
    const CaseStudy* study = _controller.content().caseStudy(_caseId);
    // If the content holds no case with this id, the tile keeps the text, icon and _hasBest it had
    // before.
    if (study == nullptr) {
        return;
    }
    const auto questions = static_cast<std::int64_t>(study->questions.size());
    QString detail = learn::text(study->company) + QStringLiteral(" · ") +
                     learn::number(study->minutes) + QStringLiteral(" min · ") +
                     learn::number(questions) + QStringLiteral(" questions");
    const auto best = _controller.caseBest(_caseId);
    _hasBest = best.has_value();
    // The best run is a count of questions and shares its total with the text before it. A case of
    // 5 questions with a best of 4 ends in "5 questions · Best 4/5"; a best of 0 still counts as a
    // run and shows "Best 0/5".
    if (best) {
        detail += QStringLiteral(" · Best ") + learn::number(*best) + QStringLiteral("/") +
                  learn::number(questions);
    }
    _detail->setText(detail);
    _badge->setIcon(theme::icon(_hasBest ? "check" : "business_center"));
}

// Adds the sections in the order they appear on the page. Both parameters are moved into members
// first, so the body reads _context and _realmId and must not go back to the emptied parameters.
RealmScreen::RealmScreen(PageContext context, std::string realmId, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _realmId(std::move(realmId))
    , _topBar(nullptr)
    , _body(new PageBody(900))
    , _practice(new Button(Button::Kind::tonal, QString())) {
    setObjectName(QStringLiteral("realmScreen"));
    _body->setObjectName(QStringLiteral("realmBody"));
    const ContentPack& content = _context.controller.content();
    const Realm& realm = content.realm(_realmId);
    const QColor color = theme::realmColor(realm.color);

    // Created here and not in the initialiser list because its title needs the realm, which is
    // looked up just above.
    _topBar = new TopBar(learn::text(realm.name));
    learn::layOutStudyPage(*this, _topBar, _body, _context.navigator);

    auto* tagline = wrappedLabel(learn::text(realm.tagline), TypeStyle::bodyLarge,
                                 &ColorRoles::onSurfaceVariant);
    tagline->setObjectName(QStringLiteral("realmTagline"));
    tagline->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
    _body->addWidget(tagline);
    _nextStep = new NextStepCard(QStringLiteral("Up next"), color);
    connect(_nextStep, &Card::clicked, this, &RealmScreen::openNextStep);
    _body->addWidget(_nextStep);
    // A realm without a module leaves _module null, and _refresh() checks for that.
    if (realm.module) {
        _module = new ModulePanel(realm, _context);
        _body->addWidget(_module);
    }

    _practice->setObjectName(QStringLiteral("practiceButton"));
    _practice->setIcon(theme::icon("bolt"));
    // The 10 is fixed text. The questions themselves come from practiceRealm(), so a change to the
    // number drawn there has to be matched here.
    _practice->setText(realm.module ? QStringLiteral("Quick practice (10 questions)")
                                    : QStringLiteral("Practise this area"));
    connect(_practice, &QAbstractButton::clicked, this, &RealmScreen::openPractice);
    _body->addWidget(_practice, 0, Qt::AlignLeft);

    _body->addWidget(new SectionTitle(QStringLiteral("Skills")));
    for (const Skill& skill : realm.skills) {
        auto* tile = new SkillTile(skill, color, _context.controller);
        // Copies the id into the handler, so a later click doesn't rely on the loop's reference to
        // the skill.
        connect(tile, &Card::clicked, this, [this, id = skill.id] { openLesson(id); });
        _body->addWidget(tile);
        _skills.push_back(tile);
    }

    const std::vector<const CaseStudy*> cases = content.casesFor(_realmId);
    // A realm with no cases gets neither the heading nor the introduction, and _cases stays empty.
    if (!cases.empty()) {
        auto* title = new SectionTitle(QStringLiteral("Case studies"));
        title->setObjectName(QStringLiteral("caseStudiesTitle"));
        _body->addWidget(title);
        _body->addWidget(
            wrappedLabel(QStringLiteral("Short scenarios about fictional organisations. "
                                        "Read the case, then answer linked questions, as "
                                        "in exam case questions."),
                         TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant));
        for (const CaseStudy* study : cases) {
            auto* tile = new CaseTile(*study, color, _context.controller);
            connect(tile, &Card::clicked, this, [this, id = study->id] { openCase(id); });
            _body->addWidget(tile);
            _cases.push_back(tile);
        }
    }
    // Comes last because _refresh() uses the next-step card, the panel and both tile lists, which
    // have to be in place by then.
    _context.follow(this, [this] { _refresh(); });
}

// The realm is looked up again for its name only; the question list is requested at the click, so
// it reflects the state at that moment.
void RealmScreen::openPractice() {
    const Realm& realm = _context.controller.content().realm(_realmId);
    _context.navigator.push(new QuizScreen(_context,
                                           learn::text(realm.name) + QStringLiteral(" practice"),
                                           _context.controller.practiceRealm(_realmId)));
}

void RealmScreen::openLesson(const std::string& skillId) {
    _context.navigator.push(new LessonScreen(_context, skillId));
}

void RealmScreen::openCase(const std::string& caseId) {
    _context.navigator.push(new CaseStudyScreen(_context, caseId));
}

// Works the step out again instead of remembering what the card last showed, so a click acts on
// the present state and time. The kinds handled here must match those in _refreshNextStep(), or
// the card would promise one thing and open another.
void RealmScreen::openNextStep() {
    const AppController& controller = _context.controller;
    const learner::RealmStep step =
        learner::realmStep(controller.state(), controller.content(), _realmId, controller.now());
    switch (step.kind) {
    case learner::RealmStep::Kind::none:
        return;
    case learner::RealmStep::Kind::review: {
        const Realm& realm = controller.content().realm(_realmId);
        // Collects the due questions at the click. More may have come due since the card was
        // drawn, so the quiz can be longer than the number on the card.
        _context.navigator.push(
            new QuizScreen(_context, learn::text(realm.name) + QStringLiteral(" review"),
                           learner::realmDueQuestions(controller.state(), controller.content(),
                                                      _realmId, controller.now())));
        return;
    }
    case learner::RealmStep::Kind::start:
    case learner::RealmStep::Kind::resume:
        // Start and resume differ only in the card's wording; both open the lesson of the
        // suggested skill. They dereference step.skill, as practise does, so realmStep() has to
        // supply one for these three kinds.
        openLesson(step.skill->id);
        return;
    case learner::RealmStep::Kind::practise:
        _context.navigator.push(
            new QuizScreen(_context, learn::text(step.skill->name) + QStringLiteral(" practice"),
                           _context.controller.practiceSkill(step.skill->id)));
        return;
    }
}

// Turns the step into the card's icon, title and supporting line. It changes only what is shown;
// the click is handled by openNextStep().
void RealmScreen::_refreshNextStep() {
    const AppController& controller = _context.controller;
    const learner::RealmStep step =
        learner::realmStep(controller.state(), controller.content(), _realmId, controller.now());
    // Set on each pass and in both directions, so a card hidden when nothing was left to do comes
    // back once there is a step again. For the none kind the old texts stay in the hidden card.
    _nextStep->setHidden(step.kind == learner::RealmStep::Kind::none);
    const auto minutes = [](const Skill& skill) -> QString {
        return learn::number(skill.lesson.minutes) + QStringLiteral(" min read");
    };
    switch (step.kind) {
    case learner::RealmStep::Kind::none:
        return;
    case learner::RealmStep::Kind::review:
        _nextStep->setStep(theme::icon("replay"),
                           QStringLiteral("Review ") +
                               learn::number(static_cast<std::int64_t>(step.due)) +
                               QStringLiteral(" due"),
                           QStringLiteral("Questions from this area are ready for another look."));
        return;
    case learner::RealmStep::Kind::start:
        _nextStep->setStep(theme::icon("menu_book"),
                           QStringLiteral("Start with: ") + learn::text(step.skill->lesson.title),
                           learn::text(step.skill->name) + QStringLiteral(" · ") +
                               minutes(*step.skill));
        return;
    case learner::RealmStep::Kind::resume:
        _nextStep->setStep(theme::icon("play_arrow"),
                           QStringLiteral("Continue: ") + learn::text(step.skill->name),
                           QStringLiteral("Next lesson: ") + learn::text(step.skill->lesson.title) +
                               QStringLiteral(" · ") + minutes(*step.skill));
        return;
    case learner::RealmStep::Kind::practise:
        _nextStep->setStep(theme::icon("bolt"),
                           QStringLiteral("Continue: ") + learn::text(step.skill->name),
                           QStringLiteral("Every lesson here is done. Practise the skill you "
                                          "know least well."));
        return;
    }
}

// Updates the existing widgets without rebuilding them. The sets of skills and cases are fixed
// when the page is built, so one added to the content later would not appear here.
void RealmScreen::_refresh() {
    _refreshNextStep();
    if (_module != nullptr) {
        _module->refresh();
    }
    for (SkillTile* tile : _skills) {
        tile->refresh();
    }
    for (CaseTile* tile : _cases) {
        tile->refresh();
    }
}

} // namespace orvanta
