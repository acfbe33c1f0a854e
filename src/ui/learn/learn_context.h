#pragma once

#include "ui/app/follow_changes.h"

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <string>

class QWidget;

namespace orvanta {

class AppController;
struct Reward;

// Where study pages open on top of each other: a realm over the Learn tab, a
// lesson over the realm, a quiz over the lesson. Pages are owned by the
// navigator once given to it.
class PageNavigator {
public:
    virtual ~PageNavigator() = default;

    // Shows `page` on top of the current one.
    virtual void push(QWidget* page) = 0;
    // Puts `page` where `current` is and closes `current`, so going back from
    // `page` leads to what was under `current`.
    virtual void replace(QWidget* current, QWidget* page) = 0;
    // Closes `page` and shows what was under it.
    virtual void pop(QWidget* page) = 0;
    // The page on top, none when only the home pages show.
    virtual QWidget* top() const = 0;
};

// Shows the reward dialog over context's window and completes once it has
// closed.
using RewardPresenter =
    std::function<QCoro::Task<>(QWidget* context, const Reward& reward, const QString& title)>;

// Monotonic time since an arbitrary start: answer and lesson times are
// differences of two readings, so moving the wall clock never bends them.
using Stopwatch = std::function<std::chrono::microseconds()>;

// The system's monotonic clock.
Stopwatch monotonicStopwatch();

// What the study pages need from the app around them.
struct LearnContext {
    AppController& controller;
    PageNavigator& navigator;
    RewardPresenter showReward;
    Stopwatch stopwatch = monotonicStopwatch();
    // Opens the module exam of a track on top of `from`; none hides the
    // module panel's exam button.
    std::function<void(QWidget* from, const std::string& realmId)> openModuleExam = {};
};

} // namespace orvanta
