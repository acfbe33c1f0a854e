#pragma once

#include "app/state/clock.h"
#include "core/data/user_state.h"

#include <QFuture>
#include <QObject>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvanta {

class ContentPack;
struct CpdRules;
class StateStore;
class SyncHook;

// The one owner of the learner's live state. Pages read it and call its
// operations; every operation that changes the state ends in `_commit`, which
// notifies the pages, hands the whole state to the store and tells the sync
// engine.
class AppController : public QObject {
    Q_OBJECT

public:
    // `state` none means a fresh default state.
    AppController(std::shared_ptr<const ContentPack> content, std::shared_ptr<const CpdRules> rules,
                  std::optional<UserState> state, StateStore& store, Clock clock = systemClock(),
                  QObject* parent = nullptr);
    ~AppController() override;

    // Builds the controller from the stored document: an unreadable one is set
    // aside and the learner starts fresh. Grants the week's streak freeze; saves
    // nothing (the first commit writes the state, grant included).
    static QCoro::Task<std::unique_ptr<AppController>>
    create(std::shared_ptr<const ContentPack> content, std::shared_ptr<const CpdRules> rules,
           StateStore& store, Clock clock = systemClock());

    const ContentPack& content() const { return *_content; }
    const CpdRules& rules() const { return *_rules; }
    StateStore& store() const { return _store; }
    const UserState& state() const { return _state; }
    DateTime now() const { return _clock(); }

    // The sync engine, set once at start-up; none until then.
    void setSync(SyncHook* sync) { _sync = sync; }
    SyncHook* sync() const { return _sync; }

    // Queues a save of the current state; the result finishes once it and every
    // earlier save are done. Neither notifies nor tells the sync engine.
    QFuture<void> flushSaves();
    // Wipes this device's progress: forgets the device in the sync engine, deletes
    // the state document and starts fresh. The cloud copy is kept.
    QCoro::Task<> resetAll();
    // Takes a document merged with the cloud as the live state: notifies and
    // saves, but does not tell the sync engine (it sent the document). False,
    // with nothing changed, when the document cannot be read as a state.
    bool applySynced(const Json& document);

    void completeOnboarding(Profile profile, StreakMode mode, std::int64_t weeklyTarget);
    void updateProfile(const std::function<void(Profile&)>& edit);
    void setStudying(const std::string& trackId, bool studying);
    bool isStudying(const std::string& trackId) const;

    // A new unique id: the current time in microseconds since the epoch followed
    // by a random number from 0 to 9998.
    std::string newId() const;

Q_SIGNALS:
    // The state changed; everything that shows it should read it again.
    void changed();

protected:
    UserState& mutableState() { return _state; }
    void replaceState(UserState state) { _state = std::move(state); }
    void _commit();

private:
    std::shared_ptr<const ContentPack> _content;
    std::shared_ptr<const CpdRules> _rules;
    StateStore& _store;
    Clock _clock;
    UserState _state;
    SyncHook* _sync = nullptr;
};

} // namespace orvanta
