#include "core/domain/mastery.h"

#include "core/data/content_pack.h"
#include "core/data/date_time.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

std::string_view label(Tier tier) {
    return kTierLabels[static_cast<std::size_t>(tier)];
}

int position(Tier tier) {
    return static_cast<int>(tier) + 1;
}

namespace mastery {

namespace {

double sigmoid(double x) {
    return 1.0 / (1.0 + std::exp(-x));
}

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

std::optional<SkillRating> find(const OrderedMap<SkillRating>& ratings, std::string_view id) {
    const SkillRating* found = ratings.find(id);
    return found ? std::optional(*found) : std::nullopt;
}

} // namespace

double probability(const SkillRating& rating) {
    return sigmoid(rating.rating);
}

double expected(const SkillRating& rating, std::int64_t difficulty) {
    const double offset = difficulty == 1 ? -1.0 : difficulty == 3 ? 1.0 : 0.0;
    return sigmoid(rating.rating - offset);
}

void update(SkillRating& rating, const DateTime& now, bool correct, std::int64_t difficulty) {
    const double e = expected(rating, difficulty);
    // Early answers move the rating most; from the 19th on the step stays at 0.25.
    const double k = std::max(0.9 / (1.0 + 0.15 * static_cast<double>(rating.attempts)), 0.25);
    const double score = correct ? 1.0 : 0.0;
    rating.rating = std::clamp(rating.rating + k * (score - e), kMinRating, kMaxRating);
    ++rating.attempts;
    if (correct) {
        ++rating.correct;
    }
    rating.last = now;
}

Tier tier(const SkillRating& rating) {
    // Two answers say nothing yet, whatever they were.
    if (rating.attempts <= 2) {
        return Tier::aware;
    }
    const double p = probability(rating);
    if (p >= 0.88 && rating.attempts >= 12) {
        return Tier::expert;
    }
    if (p >= 0.75 && rating.attempts >= 6) {
        return Tier::skilled;
    }
    if (p >= 0.6) {
        return Tier::capable;
    }
    if (p >= 0.45) {
        return Tier::knowledgeable;
    }
    return Tier::aware;
}

bool needsRefresh(const SkillRating& rating, const DateTime& now) {
    if (!rating.last) {
        return false;
    }
    return DateTime::microsBetween(*rating.last, now) / kMicrosPerDay > kRefreshAfterDays;
}

double confidentMastery(const SkillRating& rating) {
    const double weight = std::min(
        static_cast<double>(rating.attempts) / static_cast<double>(kConfidentAttempts), 1.0);
    return probability(rating) * weight;
}

double readiness(const std::vector<std::optional<SkillRating>>& ratings) {
    if (ratings.empty()) {
        return 0;
    }
    double sum = 0;
    for (const std::optional<SkillRating>& rating : ratings) {
        sum += rating ? confidentMastery(*rating) : 0.0;
    }
    return sum / static_cast<double>(ratings.size());
}

double realmReadiness(const Realm& realm, const OrderedMap<SkillRating>& ratings) {
    std::vector<std::optional<SkillRating>> list;
    for (const Skill& skill : realm.skills) {
        list.push_back(find(ratings, skill.id));
    }
    return readiness(list);
}

double overallReadiness(const ContentPack& pack, const OrderedMap<SkillRating>& ratings) {
    std::vector<std::optional<SkillRating>> list;
    for (const Skill* skill : pack.coreSkills()) {
        list.push_back(find(ratings, skill->id));
    }
    return readiness(list);
}

std::int64_t percent(double readiness) {
    return static_cast<std::int64_t>(std::round(readiness * 100));
}

} // namespace mastery

} // namespace orvanta
