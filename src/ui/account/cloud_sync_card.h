#pragma once

#include "app/sync/cloud_sync.h"
#include "core/data/date_time.h"
#include "ui/components/card.h"
#include "ui/page/page_context.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace orvanta {

class Button;
class IconView;
class Label;
class OutlinedTextField;

// Where the learner signs in to cloud backup with an e-mailed code, sees how
// the last sync went and signs out. It follows the sync engine and changes its
// form in place: the text fields are made once and keep what was typed.
// The compact form (first-run and confirmation pages) leaves out the sign-in
// form's heading and introduction and the "Sync now" / "Sign out" row, and its
// code button reads "Confirm".
class CloudSyncCard : public Card {
    Q_OBJECT

public:
    // `context.sync` must be set; it outlives the card.
    explicit CloudSyncCard(const PageContext& context, bool compact = false,
                           QWidget* parent = nullptr);
    ~CloudSyncCard() override;

    enum class Form { notConfigured, signIn, code, signedIn };

    static constexpr int kResendWaitSeconds = 60;

    // What the signed-in view says about a sync that ended at `time`.
    static QString syncedLabel(const std::optional<DateTime>& time, const DateTime& now);

    bool isCompact() const { return _compact; }
    Form form() const { return _form; }
    bool isBusy() const { return _busy; }
    // Seconds left before a code can be sent again; 0 when it can.
    int countdown() const { return _countdown; }

private:
    QWidget* _buildNotConfigured();
    QWidget* _buildSignIn();
    QWidget* _buildCode();
    QWidget* _buildSignedIn();
    void _refresh();
    void _relabel();
    void _sendCode();
    void _verifyCode();
    void _resend();
    void _signOutNow();
    // Marks the card busy (its buttons disabled) until `action` finishes, then
    // hands its result to `then` if the card is still there.
    void _run(QCoro::Task<bool> action, std::function<void(bool)> then = {});
    void _startWait();
    void _tick();

    PageContext _context;
    CloudSync& _sync;
    bool _compact;
    Form _form = Form::signIn;
    bool _busy = false;
    int _countdown = 0;
    std::chrono::microseconds _waitStarted{0};

    QWidget* _notConfigured = nullptr;
    QWidget* _signInForm = nullptr;
    QWidget* _codeForm = nullptr;
    QWidget* _signedIn = nullptr;

    OutlinedTextField* _email = nullptr;
    Button* _send = nullptr;
    Label* _sentTo = nullptr;
    OutlinedTextField* _code = nullptr;
    Button* _verify = nullptr;
    Button* _different = nullptr;
    Button* _sendAgain = nullptr;
    Label* _formError = nullptr;

    IconView* _statusIcon = nullptr;
    Label* _statusTitle = nullptr;
    Label* _statusSubtitle = nullptr;
    Label* _statusError = nullptr;
    QWidget* _actions = nullptr;
    Button* _syncNow = nullptr;
    Button* _signOut = nullptr;

    QTimer* _countdownTimer;
    QTimer* _relabelTimer;
};

} // namespace orvanta
