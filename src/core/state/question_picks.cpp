#include "core/state/question_picks.h"

#include "core/data/user_state.h"

#include <algorithm>

namespace orvanta::learner {
namespace {

std::vector<Question> copies(const std::vector<const Question*>& questions) {
    std::vector<Question> result;
    result.reserve(questions.size());
    for (const Question* question : questions) {
        result.push_back(*question);
    }
    return result;
}

} // namespace

std::vector<Question> lessonCheck(const ContentPack& content, std::string_view skillId) {
    const Skill* skill = content.skill(skillId);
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

std::vector<Question> practiceSkill(const ContentPack& content, std::string_view skillId,
                                    std::mt19937& random) {
    const Skill* skill = content.skill(skillId);
    if (skill == nullptr) {
        return {};
    }
    std::vector<Question> questions = skill->questions;
    std::shuffle(questions.begin(), questions.end(), random);
    return questions;
}

std::vector<Question> practiceRealm(const ContentPack& content, std::string_view realmId,
                                    std::mt19937& random) {
    std::vector<Question> questions = copies(content.realm(realmId).questions());
    std::shuffle(questions.begin(), questions.end(), random);
    if (questions.size() > kRealmPracticeSize) {
        questions.resize(kRealmPracticeSize);
    }
    return questions;
}

std::vector<Question> dueQuestions(const UserState& state, const ContentPack& content,
                                   const DateTime& now) {
    std::vector<const CardState*> due;
    for (const auto& [id, card] : state.cards) {
        if (card.due && *card.due <= now) {
            due.push_back(&card);
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const CardState* a, const CardState* b) { return *a->due < *b->due; });
    std::vector<Question> questions;
    for (const CardState* card : due) {
        // A question that left the content is no longer asked.
        if (const Question* question = content.question(card->id)) {
            questions.push_back(*question);
        }
    }
    return questions;
}

std::vector<Question> reviewSession(const UserState& state, const ContentPack& content,
                                    const DateTime& now, std::mt19937& random) {
    std::vector<Question> session = dueQuestions(state, content, now);
    if (session.size() > kReviewSessionSize) {
        session.resize(kReviewSessionSize);
    }

    if (session.size() < kReviewSessionSize) {
        std::vector<const Question*> pool = content.coreQuestions();
        for (const Realm& track : content.tracks()) {
            if (state.profile.studyTracks.contains(track.id)) {
                const std::vector<const Question*> questions = track.questions();
                pool.insert(pool.end(), questions.begin(), questions.end());
            }
        }
        std::vector<const Question*> fresh;
        for (const Question* question : pool) {
            if (!state.cards.contains(question->id)) {
                fresh.push_back(question);
            }
        }
        std::shuffle(fresh.begin(), fresh.end(), random);
        // Easy questions of finished lessons first; unread skills and harder
        // questions later. Within a key the shuffle stands.
        const auto key = [&state](const Question* question) {
            const bool lessonDone = state.lessonsDone.contains(question->skillId);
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

} // namespace orvanta::learner
