// The controller's study and assessment operations and the progress views the
// Learn and Prove pages show.
#include "app/state/app_controller.h"

#include "core/data/content_pack.h"

#include <algorithm>
#include <random>

namespace orvanta {
namespace {

// Study time added to the CPD allowance per event, in whole seconds.
constexpr std::int64_t kAnswerSecondsCap = 180;
constexpr std::int64_t kLessonSecondsCap = 1200;
constexpr std::int64_t kMockSecondsCap = 7200;
// Questions a realm practice session and the daily review ask at most.
constexpr std::size_t kRealmPracticeSize = 10;
constexpr std::size_t kReviewSessionSize = 12;
constexpr std::size_t kLessonCheckSize = 3;

// Whole seconds of a measured time, at most `cap`; a negative time counts 0.
std::int64_t cappedSeconds(std::chrono::microseconds took, std::int64_t cap) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(took).count();
    return std::clamp<std::int64_t>(seconds, 0, cap);
}

std::vector<Question> copies(const std::vector<const Question*>& questions) {
    std::vector<Question> result;
    result.reserve(questions.size());
    for (const Question* question : questions) {
        result.push_back(*question);
    }
    return result;
}

// The line naming a skill that rose a tier: "Skill name → Capable".
std::string tierUpLine(const ContentPack& content, const std::string& skillId, Tier tier) {
    const Skill* skill = content.skill(skillId);
    return (skill != nullptr ? skill->name : skillId) + " \u2192 " + std::string(label(tier));
}

} // namespace

AnswerOutcome AppController::answer(const Question& question, std::int64_t choice,
                                    std::chrono::microseconds took) {
    const bool correct = choice == question.answer;
    const DateTime t = now();

    // Only indexed questions are scheduled; case-study questions move the rating alone.
    if (content().question(question.id) != nullptr) {
        CardState& card = _state.cards[question.id];
        card.id = question.id;
        _fsrs.review(card, fsrs::gradeFromAnswer(correct, took), t);
    }

    SkillRating& skillRating = _state.skills[question.skillId];
    const Tier before = mastery::tier(skillRating);
    mastery::update(skillRating, t, correct, question.difficulty);
    const Tier after = mastery::tier(skillRating);

    Reward reward(correct ? game::kXpCorrectAnswer : game::kXpWrongAnswer);
    if (after > before) {
        reward.xp += game::kXpTierUp;
        reward.tierUps.push_back(tierUpLine(content(), question.skillId, after));
    }

    _state.questionsAnswered += 1;
    _state.unloggedStudySeconds += cappedSeconds(took, kAnswerSecondsCap);

    _activity();
    reward = _settle(std::move(reward));
    _commit();
    return AnswerOutcome{.correct = correct, .reward = std::move(reward)};
}

std::vector<Question> AppController::lessonCheck(std::string_view skillId) const {
    const Skill* skill = content().skill(skillId);
    if (skill == nullptr) {
        return {};
    }
    std::vector<Question> questions = skill->questions;
    std::stable_sort(questions.begin(), questions.end(), [](const Question& a, const Question& b) {
        return a.difficulty < b.difficulty;
    });
    if (questions.size() > kLessonCheckSize) {
        questions.resize(kLessonCheckSize);
    }
    return questions;
}

Reward AppController::completeLesson(const std::string& skillId, std::chrono::microseconds took) {
    const bool first = _state.lessonsDone.insert(skillId);
    _state.unloggedStudySeconds += cappedSeconds(took, kLessonSecondsCap);
    _activity();
    Reward reward = _settle(Reward(first ? game::kXpLessonFirst : game::kXpLessonAgain));
    _commit();
    return reward;
}

Reward AppController::completeCase(const std::string& caseId, std::int64_t score) {
    // No study day and no study time: the case's answers already recorded both.
    const std::int64_t* best = _state.caseBest.find(caseId);
    const bool first = best == nullptr;
    if (first || *best < score) {
        _state.caseBest.set(caseId, score);
    }
    Reward reward = _settle(Reward(first ? game::kXpCaseFirst : game::kXpCaseAgain));
    _commit();
    return reward;
}

std::vector<Question> AppController::practiceSkill(std::string_view skillId) const {
    const Skill* skill = content().skill(skillId);
    if (skill == nullptr) {
        return {};
    }
    std::vector<Question> questions = skill->questions;
    std::mt19937 random = assessment::systemRandom();
    std::shuffle(questions.begin(), questions.end(), random);
    return questions;
}

std::vector<Question> AppController::practiceRealm(std::string_view realmId) const {
    std::vector<Question> questions = copies(content().realm(realmId).questions());
    std::mt19937 random = assessment::systemRandom();
    std::shuffle(questions.begin(), questions.end(), random);
    if (questions.size() > kRealmPracticeSize) {
        questions.resize(kRealmPracticeSize);
    }
    return questions;
}

std::vector<Question> AppController::dueQuestions() const {
    const DateTime t = now();
    std::vector<const CardState*> due;
    for (const auto& [id, card] : _state.cards) {
        if (card.due && *card.due <= t) {
            due.push_back(&card);
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const CardState* a, const CardState* b) { return *a->due < *b->due; });
    std::vector<Question> questions;
    for (const CardState* card : due) {
        // A question that left the content is no longer asked.
        if (const Question* question = content().question(card->id)) {
            questions.push_back(*question);
        }
    }
    return questions;
}

std::int64_t AppController::dueCount() const {
    return static_cast<std::int64_t>(dueQuestions().size());
}

std::vector<Question> AppController::buildReviewSession() const {
    std::mt19937 random = assessment::systemRandom();
    std::vector<Question> session = dueQuestions();
    if (session.size() > kReviewSessionSize) {
        session.resize(kReviewSessionSize);
    }

    if (session.size() < kReviewSessionSize) {
        std::vector<const Question*> pool = content().coreQuestions();
        for (const Realm& track : content().tracks()) {
            if (isStudying(track.id)) {
                const std::vector<const Question*> questions = track.questions();
                pool.insert(pool.end(), questions.begin(), questions.end());
            }
        }
        std::vector<const Question*> fresh;
        for (const Question* question : pool) {
            if (!_state.cards.contains(question->id)) {
                fresh.push_back(question);
            }
        }
        std::shuffle(fresh.begin(), fresh.end(), random);
        // Easy questions of finished lessons first; unread skills and harder
        // questions later. Within a key the shuffle stands.
        const auto key = [this](const Question* question) {
            const bool lessonDone = _state.lessonsDone.contains(question->skillId);
            const bool easy = question->difficulty == 1;
            return (lessonDone ? 0 : 2) + (easy ? 0 : 1);
        };
        std::stable_sort(fresh.begin(), fresh.end(),
                         [&key](const Question* a, const Question* b) { return key(a) < key(b); });
        const std::size_t wanted = kReviewSessionSize - session.size();
        for (std::size_t i = 0; i < fresh.size() && i < wanted; ++i) {
            session.push_back(*fresh[i]);
        }
    }

    std::shuffle(session.begin(), session.end(), random);
    return session;
}

MockExam AppController::newMock(const std::vector<std::string>& realmIds) const {
    // The first assessment draws without regard to practice; later ones save
    // practised questions for when the unpractised run out.
    OrderedSet seen;
    if (!_state.mocks.empty()) {
        for (const auto& [id, card] : _state.cards) {
            seen.insert(id);
        }
    }
    return assessment::buildMock(content(), realmIds, seen);
}

MockExam AppController::newModuleMock(std::string_view realmId) const {
    return assessment::buildModuleMock(content().realm(realmId));
}

Reward AppController::recordMock(const MockExam& exam, const OrderedMap<std::int64_t>& answers,
                                 std::int64_t seconds, const std::vector<std::string>& realmIds,
                                 MockKind kind) {
    const DateTime t = now();
    const double passMark =
        kind == MockKind::module ? assessment::kModulePassMark : assessment::kMockPassMark;
    MockResult result = assessment::scoreMock(exam, answers, t, kind, realmIds, seconds, passMark);
    const bool passed = assessment::passed(result);
    _state.mocks.push_back(std::move(result));

    // Tier-ups inside an exam are named but earn nothing beyond the result's XP.
    Reward reward(passed ? game::kXpMockPassed : game::kXpMockOther);
    for (const Question& question : exam.allQuestions()) {
        const std::int64_t* chosen = answers.find(question.id);
        const bool correct = chosen != nullptr && *chosen == question.answer;

        CardState& card = _state.cards[question.id];
        card.id = question.id;
        _fsrs.review(card, correct ? Grade::good : Grade::again, t);

        SkillRating& skillRating = _state.skills[question.skillId];
        const Tier before = mastery::tier(skillRating);
        mastery::update(skillRating, t, correct, question.difficulty);
        const Tier after = mastery::tier(skillRating);
        if (after > before) {
            reward.tierUps.push_back(tierUpLine(content(), question.skillId, after));
        }
        _state.questionsAnswered += 1;
    }
    _state.unloggedStudySeconds += std::clamp<std::int64_t>(seconds, 0, kMockSecondsCap);

    _activity();
    reward = _settle(std::move(reward));
    _commit();
    return reward;
}

double AppController::realmReadiness(std::string_view realmId) const {
    return mastery::realmReadiness(content().realm(realmId), _state.skills);
}

double AppController::overallReadiness() const {
    return mastery::overallReadiness(content(), _state.skills);
}

std::vector<MockResult> AppController::moduleResults(std::string_view realmId) const {
    std::vector<MockResult> results;
    for (const MockResult& result : _state.mocks) {
        if (result.kind == MockKind::module &&
            std::find(result.realms.begin(), result.realms.end(), realmId) != result.realms.end()) {
            results.push_back(result);
        }
    }
    return results;
}

std::optional<MockResult> AppController::bestModuleResult(std::string_view realmId) const {
    std::optional<MockResult> best;
    for (MockResult& result : moduleResults(realmId)) {
        if (!best || assessment::score(result) > assessment::score(*best)) {
            best = std::move(result);
        }
    }
    return best;
}

std::optional<std::int64_t> AppController::caseBest(std::string_view caseId) const {
    const std::int64_t* best = _state.caseBest.find(caseId);
    return best != nullptr ? std::optional<std::int64_t>(*best) : std::nullopt;
}

SkillRating AppController::rating(std::string_view skillId) const {
    const SkillRating* stored = _state.skills.find(skillId);
    return stored != nullptr ? *stored : SkillRating{};
}

Tier AppController::tierOf(std::string_view skillId) const {
    return mastery::tier(rating(skillId));
}

std::optional<MockResult> AppController::lastMock() const {
    return _state.mocks.empty() ? std::nullopt : std::optional<MockResult>(_state.mocks.back());
}

} // namespace orvanta
