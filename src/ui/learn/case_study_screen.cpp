/*
 * Builds a page that shows one case study from the loaded content and leads on to its questions.
 * The constructor looks the case up by id, lays out the page frame, then adds the heading, the
 * scenario and the answer button to the scrolling order of the body from top to bottom. The page
 * keeps the id, not the case, so the button's handler looks it up again before handing the
 * questions to a quiz.
 */
#include "ui/learn/case_study_screen.h"

#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "ui/components/button.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/realm_color.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/study_page.h"
#include "ui/theme/icons.h"

#include <QVBoxLayout>

#include <stdexcept>

namespace orvanta {

namespace {

// Turns a missing case into an exception, so callers can use the reference without a null check.
// The reference points into the controller's content and is not a copy.
const CaseStudy& findCase(const AppController& controller, const std::string& caseId) {
    const CaseStudy* study = controller.content().caseStudy(caseId);
    if (study == nullptr) {
        throw std::out_of_range("no case study " + caseId);
    }
    return *study;
}

} // namespace

CaseStudyScreen::CaseStudyScreen(PageContext context, std::string caseId, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _caseId(std::move(caseId))
    , _body(new PageBody(760)) {
    setObjectName(QStringLiteral("caseStudyScreen"));
    _body->setObjectName(QStringLiteral("caseBody"));
    // Uses the members, since the constructor's parameters have been moved from by now.
    const CaseStudy& study = findCase(_context.controller, _caseId);
    const Realm& realm = _context.controller.content().realm(study.track);

    learn::layOutStudyPage(*this, new TopBar(QStringLiteral("Case study")), _body,
                           _context.navigator);

    Label* overline = learn::minutesOverline(realm, study.minutes);
    overline->setObjectName(QStringLiteral("caseOverline"));
    _body->addWidget(overline);
    auto* title = new Label(learn::text(study.title), TypeStyle::headlineMedium);
    title->setObjectName(QStringLiteral("caseTitle"));
    title->setWordWrap(true);
    _body->addWidget(title);
    auto* company =
        new Label(learn::text(study.company), TypeStyle::titleSmall, &ColorRoles::onSurfaceVariant);
    company->setObjectName(QStringLiteral("caseCompany"));
    _body->addWidget(company);
    _body->addSpacing(theme::kSpace8);
    for (const std::string& paragraph : study.scenario) {
        auto* text = new Label(learn::text(paragraph), TypeStyle::bodyLarge);
        text->setWordWrap(true);
        // Lets the learner select and copy passages of the scenario.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        _body->addWidget(text);
    }
    _body->addSpacing(theme::kSpace16);
    auto* answer = new Button(Button::Kind::filled, QString());
    answer->setObjectName(QStringLiteral("answerButton"));
    answer->setIcon(theme::icon("quiz"));
    // The count comes from the case itself: five questions give "Answer the questions (5)".
    answer->setText(QStringLiteral("Answer the questions (") +
                    learn::number(static_cast<std::int64_t>(study.questions.size())) +
                    QStringLiteral(")"));
    connect(answer, &QAbstractButton::clicked, this, &CaseStudyScreen::startQuestions);
    _body->addWidget(answer, 0, Qt::AlignLeft);
}

// The quiz takes this page's place instead of opening above it, so going back from the quiz leads
// to what was under the case study. The replace call closes this page, so nothing here should use
// its members afterwards.
void CaseStudyScreen::startQuestions() {
    const CaseStudy& study = findCase(_context.controller, _caseId);
    _context.navigator.replace(
        this, new QuizScreen(_context, learn::text(study.title), study.questions, study));
}

} // namespace orvanta
