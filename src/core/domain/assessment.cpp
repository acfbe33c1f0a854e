#include "core/domain/assessment.h"

#include "core/data/date_time.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

namespace orvanta {

std::vector<Question> MockExam::allQuestions() const {
    std::vector<Question> result;
    for (const MockSection& section : sections) {
        result.insert(result.end(), section.questions.begin(), section.questions.end());
    }
    return result;
}

namespace assessment {

namespace {

// Most questions a core realm offers to the general section.
constexpr std::size_t kGeneralPoolSize = 99;
// Passes over the pools before the general section gives up filling.
constexpr std::size_t kGeneralPasses = 20;

// The realm's questions not yet used, shuffled, then those the learner has not
// seen moved ahead of those they have. The partition is stable so each group
// keeps its shuffled order.
std::vector<const Question*> candidates(const Realm& realm, const OrderedSet& used,
                                        const OrderedSet& seen, std::mt19937& random) {
    std::vector<const Question*> result;
    for (const Question* question : realm.questions()) {
        if (!used.contains(question->id)) {
            result.push_back(question);
        }
    }
    std::shuffle(result.begin(), result.end(), random);
    std::stable_partition(result.begin(), result.end(),
                          [&](const Question* question) { return !seen.contains(question->id); });
    return result;
}

} // namespace

std::mt19937 systemRandom() {
    std::random_device device;
    std::array<std::random_device::result_type, 8> entropy{};
    std::generate(entropy.begin(), entropy.end(), std::ref(device));
    std::seed_seq seed(entropy.begin(), entropy.end());
    return std::mt19937(seed);
}

MockExam buildMock(const ContentPack& pack, const std::vector<std::string>& realmIds,
                   const OrderedSet& seen, std::mt19937& random) {
    OrderedSet used;
    std::vector<MockSection> chosenSections;
    for (const std::string& id : realmIds) {
        const Realm& realm = pack.realm(id);
        const std::vector<const Question*> pool = candidates(realm, used, seen, random);
        MockSection section{.title = realm.name, .questions = {}};
        const std::size_t take =
            std::min(pool.size(), static_cast<std::size_t>(kMockRealmQuestions));
        for (std::size_t i = 0; i < take; ++i) {
            section.questions.push_back(*pool[i]);
            used.insert(pool[i]->id);
        }
        chosenSections.push_back(std::move(section));
    }

    std::vector<std::vector<const Question*>> pools;
    for (const Realm& realm : pack.realms()) {
        std::vector<const Question*> pool = candidates(realm, used, seen, random);
        if (pool.size() > kGeneralPoolSize) {
            pool.resize(kGeneralPoolSize);
        }
        pools.push_back(std::move(pool));
    }
    // One question from each realm in turn, pass after pass, so the section
    // spreads across every area before any area gives a second question.
    const auto generalSize = static_cast<std::size_t>(kMockGeneralQuestions);
    MockSection general{.title = std::string(kGeneralSectionTitle), .questions = {}};
    for (std::size_t pass = 0; general.questions.size() < generalSize && pass < kGeneralPasses;
         ++pass) {
        for (const std::vector<const Question*>& pool : pools) {
            if (pool.size() > pass && general.questions.size() < generalSize) {
                general.questions.push_back(*pool[pass]);
            }
        }
    }
    std::shuffle(general.questions.begin(), general.questions.end(), random);

    MockExam exam;
    exam.sections.push_back(std::move(general));
    std::move(chosenSections.begin(), chosenSections.end(), std::back_inserter(exam.sections));
    return exam;
}

MockExam buildMock(const ContentPack& pack, const std::vector<std::string>& realmIds,
                   const OrderedSet& seen) {
    std::mt19937 random = systemRandom();
    return buildMock(pack, realmIds, seen, random);
}

MockExam buildModuleMock(const Realm& realm, std::mt19937& random) {
    MockSection section{.title = realm.name, .questions = {}};
    for (const Question* question : realm.questions()) {
        section.questions.push_back(*question);
    }
    std::shuffle(section.questions.begin(), section.questions.end(), random);
    // The module's figures describe the practice exam set here: a draw of that
    // many questions from a bank at least twice as large, so two attempts
    // differ. A bank smaller than the figure is asked whole.
    if (realm.module && realm.module->examQuestions > 0 &&
        static_cast<std::size_t>(realm.module->examQuestions) < section.questions.size()) {
        section.questions.resize(static_cast<std::size_t>(realm.module->examQuestions));
    }
    MockExam exam;
    exam.sections.push_back(std::move(section));
    return exam;
}

MockExam buildModuleMock(const Realm& realm) {
    std::mt19937 random = systemRandom();
    return buildModuleMock(realm, random);
}

std::int64_t moduleMockMinutes(const MockExam& exam) {
    std::int64_t count = 0;
    for (const MockSection& section : exam.sections) {
        count += static_cast<std::int64_t>(section.questions.size());
    }
    return kMinutesPerModuleQuestion * count;
}

MockResult scoreMock(const MockExam& exam, const OrderedMap<std::int64_t>& chosen,
                     const DateTime& finishedAt, MockKind kind,
                     const std::vector<std::string>& realmIds, std::int64_t seconds,
                     double passMark) {
    MockResult result;
    result.date = finishedAt;
    result.realms = realmIds;
    result.seconds = seconds;
    result.kind = kind;
    for (const MockSection& section : exam.sections) {
        SectionResult sectionResult{.title = section.title,
                                    .correct = 0,
                                    .total = static_cast<std::int64_t>(section.questions.size()),
                                    .passMark = passMark};
        for (const Question& question : section.questions) {
            const std::int64_t* answer = chosen.find(question.id);
            if (answer != nullptr && *answer == question.answer) {
                ++sectionResult.correct;
            }
        }
        result.sections.push_back(std::move(sectionResult));
    }
    return result;
}

bool passed(const SectionResult& section) {
    const double fraction = section.total == 0 ? 0.0
                                               : static_cast<double>(section.correct) /
                                                     static_cast<double>(section.total);
    return fraction >= section.passMark;
}

bool passed(const MockResult& result) {
    return std::all_of(result.sections.begin(), result.sections.end(),
                       [](const SectionResult& section) { return passed(section); });
}

std::int64_t correct(const MockResult& result) {
    std::int64_t sum = 0;
    for (const SectionResult& section : result.sections) {
        sum += section.correct;
    }
    return sum;
}

std::int64_t total(const MockResult& result) {
    std::int64_t sum = 0;
    for (const SectionResult& section : result.sections) {
        sum += section.total;
    }
    return sum;
}

double score(const MockResult& result) {
    const std::int64_t count = total(result);
    return count == 0 ? 0.0 : static_cast<double>(correct(result)) / static_cast<double>(count);
}

std::string_view gradeBand(double score) {
    if (score >= 0.8) {
        return "Distinction";
    }
    if (score >= 0.7) {
        return "Merit";
    }
    if (score >= 0.6) {
        return "Pass";
    }
    return "Fail";
}

} // namespace assessment

} // namespace orvanta
