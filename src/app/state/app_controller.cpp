#include "app/state/app_controller.h"

#include "app/data/state_store.h"
#include "app/state/sync_hook.h"
#include "core/data/content_pack.h"
#include "core/data/format_error.h"
#include "core/data/user_state_text.h"
#include "core/domain/cpd_rules.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>

#include <random>

namespace orvanta {

AppController::AppController(std::shared_ptr<const ContentPack> content,
                             std::shared_ptr<const CpdRules> rules, std::optional<UserState> state,
                             StateStore& store, Clock clock, QObject* parent)
    : QObject(parent)
    , _content(std::move(content))
    , _rules(std::move(rules))
    , _store(store)
    , _clock(std::move(clock))
    , _state(state ? std::move(*state) : UserState{}) {}

AppController::~AppController() = default;

QCoro::Task<std::unique_ptr<AppController>>
AppController::create(std::shared_ptr<const ContentPack> content,
                      std::shared_ptr<const CpdRules> rules, StateStore& store, Clock clock) {
    std::optional<UserState> state;
    if (const std::optional<Json> document = co_await store.load()) {
        bool unreadable = false;
        try {
            state = UserState::fromJson(*document);
        } catch (const FormatError&) {
            unreadable = true;
        }
        if (unreadable) {
            co_await store.keepUnreadableCopy();
        }
    }
    auto controller = std::make_unique<AppController>(std::move(content), std::move(rules),
                                                      std::move(state), store, std::move(clock));
    if (const QString& copy = store.setAsideCopy(); !copy.isEmpty()) {
        const QFileInfo kept(copy);
        controller->_startupNotice =
            QStringLiteral("Your saved progress couldn't be read, so Orvanta started afresh. "
                           "The unreadable file was kept as ") +
            kept.fileName() + QStringLiteral(" in ") +
            QDir::toNativeSeparators(kept.absolutePath()) + QStringLiteral(".");
    }
    controller->_state.streak.grantWeeklyFreeze(controller->now());
    co_return controller;
}

void AppController::_commit() {
    Q_EMIT changed();
    _saveState();
    if (_sync != nullptr) {
        _sync->localChanged();
    }
}

QFuture<void> AppController::flushSaves() {
    return _saveState();
}

QFuture<void> AppController::_saveState() {
    // A snapshot costs a fraction of encoding; the writer encodes it in its turn,
    // so a large state does not hold up the window.
    return _store.saveSnapshot([snapshot = std::make_shared<const UserStateSnapshot>(_state)] {
        return snapshot->toJsonText();
    });
}

QCoro::Task<> AppController::resetAll() {
    if (_sync != nullptr) {
        co_await _sync->forgetDevice();
    }
    try {
        co_await _store.clear();
    } catch (const StateStoreError&) { // NOLINT(bugprone-empty-catch)
        // The fresh state replaces the file at the next commit anyway.
    }
    _state = UserState{};
    Q_EMIT changed();
}

void AppController::completeOnboarding(Profile profile, StreakMode mode,
                                       std::int64_t weeklyTarget) {
    profile.onboarded = true;
    _state.profile = std::move(profile);
    _state.streak.mode = mode;
    _state.streak.weeklyTarget = weeklyTarget;
    _commit();
}

void AppController::updateProfile(const std::function<void(Profile&)>& edit) {
    edit(_state.profile);
    _commit();
}

void AppController::setStudying(const std::string& trackId, bool studying) {
    if (studying) {
        _state.profile.studyTracks.insert(trackId);
    } else {
        _state.profile.studyTracks.erase(trackId);
    }
    _commit();
}

bool AppController::isStudying(const std::string& trackId) const {
    return _state.profile.studyTracks.contains(trackId);
}

std::string AppController::newId() const {
    std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> draw(0, 9998);
    return std::to_string(now().toEpochMicros()) + std::to_string(draw(generator));
}

} // namespace orvanta
