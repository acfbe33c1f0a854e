#pragma once

#include "ui/components/bottom_sheet.h"

#include <QString>

#include <QCoroTask>

namespace orvanta {

struct Reward;

// The sheet that celebrates a reward: a gold medal (with a promotion) or
// sparkle, the caller's title, "+N XP", the promotion, one row per skill that
// rose a tier and one per badge unlocked, and "Continue". "Continue", a tap
// outside it, a drag down and Escape all close it.
class RewardSheet : public BottomSheet {
    Q_OBJECT

public:
    static constexpr int kContinued = 1; // closed with "Continue"

    // Opens the sheet over host's window; listen to finished().
    static RewardSheet* openOver(QWidget* host, const Reward& reward, const QString& title);

private:
    RewardSheet(QWidget* host, const Reward& reward, const QString& title);
};

// Shows the reward sheet over context's window and completes once it has
// closed, however it was closed (or when the window went away first). Runs no
// nested event loop.
QCoro::Task<> showReward(QWidget* context, const Reward& reward, const QString& title);

} // namespace orvanta
