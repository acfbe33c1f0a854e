// The controller's rank and streak views, the CPD log and its years, and the
// path to Chartered status.
#include "app/state/app_controller.h"

#include "core/data/content_pack.h"
#include "core/domain/cpd_export.h"
#include "core/domain/cpd_rules.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

Rank AppController::rank() const {
    return game::rankOf(_state.xp);
}

std::optional<Rank> AppController::nextRank() const {
    return game::nextRank(_state.xp);
}

double AppController::rankProgressValue() const {
    return game::rankProgress(_state.xp);
}

std::int64_t AppController::streak() const {
    return _state.streak.current(now());
}

void AppController::setStreakMode(StreakMode mode, std::int64_t weeklyTarget) {
    _state.streak.mode = mode;
    _state.streak.weeklyTarget = weeklyTarget;
    _commit();
}

Reward AppController::addCpdEntry(CpdEntry entry) {
    // Study time turned into an entry is no longer waiting to be logged.
    if (entry.fromApp) {
        const double seconds = entry.hours * 3600;
        if (seconds >= static_cast<double>(_state.unloggedStudySeconds)) {
            _state.unloggedStudySeconds = 0;
        } else if (seconds > 0) {
            _state.unloggedStudySeconds =
                std::max<std::int64_t>(_state.unloggedStudySeconds - std::llround(seconds), 0);
        }
    }
    const bool evidenced = cpd::hasEvidence(entry);
    _state.cpd.push_back(std::move(entry));
    _activity();
    Reward reward =
        _settle(Reward(evidenced ? game::kXpCpdWithEvidence : game::kXpCpdWithoutEvidence));
    _commit();
    return reward;
}

void AppController::updateCpdEntry(const CpdEntry& entry) {
    // An edit is not study: no XP and no study day, and the study time an entry
    // made from the app once took stays taken. Badges it now earns are kept.
    const auto found = std::find_if(_state.cpd.begin(), _state.cpd.end(),
                                    [&entry](const CpdEntry& e) { return e.id == entry.id; });
    if (found != _state.cpd.end()) {
        *found = entry;
    }
    _settle(Reward());
    _commit();
}

void AppController::deleteCpdEntry(std::string_view id) {
    std::erase_if(_state.cpd, [id](const CpdEntry& e) { return e.id == id; });
    _commit();
}

CpdYearSummary AppController::cpdSummary() const {
    return cpdSummary(currentCpdYear());
}

CpdYearSummary AppController::cpdSummary(const CpdYear& year) const {
    return cpd::summarise(year, rules(), _state.cpd);
}

CpdYear AppController::currentCpdYear() const {
    return CpdYear::containing(now(), _state.profile.renewalMonth);
}

std::vector<CpdYear> AppController::loggableYears() const {
    const std::int64_t month = _state.profile.renewalMonth;
    const CpdYear current = currentCpdYear();
    const CpdYear before = current.previous(month);
    return {current, before, before.previous(month)};
}

std::int64_t AppController::cpdYearsComplete() const {
    return cpd::consecutiveCompleteYears(rules(), _state.cpd, _state.profile.renewalMonth, now());
}

std::int64_t AppController::daysToDeadline() const {
    constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
    return DateTime::microsBetween(now(), currentCpdYear().deadline) / kMicrosPerDay;
}

std::string AppController::exportCpd(const CpdYear& year) const {
    return cpd::exportText(year, cpdSummary(year), _state.profile);
}

Eligibility AppController::eligibility() const {
    const Profile& profile = _state.profile;
    return eligibility::checkEligibility({.assessmentPassed = profile.assessmentPassed,
                                          .cpdYearsComplete = cpdYearsComplete(),
                                          .grade = profile.grade,
                                          .hasLevel7 = profile.hasLevel7,
                                          .memberSince = profile.memberSince,
                                          .rules = rules(),
                                          .yearsExperience = profile.yearsExperience});
}

std::vector<Chapter> AppController::chapters() const {
    // The last chapter asks for readiness in every capability area: tracks are
    // optional study and do not hold it back.
    std::vector<double> readiness;
    for (const Realm& realm : content().realms()) {
        readiness.push_back(mastery::realmReadiness(realm, _state.skills));
    }
    const Stats current = stats();
    return eligibility::chapters({.profile = _state.profile,
                                  .stats = current,
                                  .countedHoursThisYear = cpdSummary().countedHours(),
                                  .rules = rules(),
                                  .realmReadiness = std::move(readiness)});
}

std::size_t AppController::activeChapter() const {
    return eligibility::activeChapter(chapters());
}

} // namespace orvanta
