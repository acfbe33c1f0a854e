#pragma once

#include "ui/page/page_navigator.h"
#include "ui/page/stopwatch.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <string>

class QWidget;

namespace orvanta {

class AppController;
class AppUpdater;
class CloudSync;
struct Reward;

// Shows the reward dialog over context's window and completes once it has
// closed.
using RewardPresenter =
    std::function<QCoro::Task<>(QWidget* context, const Reward& reward, const QString& title)>;

// What every page is given by the window around it: the controller it reads
// and calls, where it opens further pages, how it shows a reward, the clock it
// times with, and the sync engine and updater made once at start-up. Pages
// copy it; it holds references and functions only, never learner data.
struct PageContext {
    AppController& controller;
    PageNavigator& navigator;
    RewardPresenter showReward;
    Stopwatch stopwatch = monotonicStopwatch();
    // None when the page runs without them (tests, tools).
    CloudSync* sync = nullptr;
    AppUpdater* updater = nullptr;
    // Switches the home shell's tab; none outside the home pages.
    std::function<void(int tab)> selectTab = {};
    // Opens the module exam of a track on top of `from`; none hides the
    // module panel's exam button.
    std::function<void(QWidget* from, const std::string& realmId)> openModuleExam = {};

    // Calls `refresh` now and again after every change of the learner's
    // state, for as long as `page` lives (see followChanges).
    void follow(QWidget* page, std::function<void()> refresh) const;
};

} // namespace orvanta
