/*
 * Shows one of four views for cloud sync: not set up, email entry, code entry or signed in. The
 * sync object holds the real state; its changed signal leads to _refresh, which derives
 * visibility, texts and enabled buttons from it. Sending a code, verifying it and signing out pass
 * through _run, which marks the card busy until the call settles. Two timers work beside this: one
 * counts down to the next allowed resend, the other renews the age of the last sync.
 */
#include "ui/account/cloud_sync_card.h"

#include "app/state/app_controller.h"
#include "ui/components/button.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/text_field.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace orvanta {

namespace {

using namespace std::chrono_literals;

// How often the countdown reads the clock; the label changes once a second.
constexpr auto kCountdownTick = 200ms;
// How often "Synced 5 min ago" is worked out again while it shows.
constexpr auto kRelabelEvery = 60s;

// The result of an engine call, or false when it failed outright: the card
// is never left busy.
QCoro::Task<bool> settled(QCoro::Task<bool> task) {
    bool result = false;
    try {
        result = co_await std::move(task);
    } catch (...) {
        result = false;
    }
    co_return result;
}

// Gives a task without a result the bool that _run expects. An exception passes through here and
// becomes false in settled.
QCoro::Task<bool> finished(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

QVBoxLayout* column(QWidget* widget, int spacing = theme::kSpace12) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

Label* boldLabel(const QString& text) {
    auto* label = wrappedLabel(text, TypeStyle::titleMedium);
    label->setWeight(QFont::Bold);
    return label;
}

// Starts hidden and empty; _refresh supplies the text and decides when it shows. The name is the
// object name by which the label can be found.
Label* errorLabel(const char* name) {
    auto* label = wrappedLabel(QString(), TypeStyle::bodySmall, &ColorRoles::error);
    label->setObjectName(QString::fromLatin1(name));
    label->hide();
    return label;
}

// An icon beside a title and a subtitle, as in a two-line list row.
struct StatusRow {
    QWidget* widget;
    IconView* icon;
    Label* title;
    Label* subtitle;
};

StatusRow statusRow(Icon icon, const QString& title, const QString& subtitle) {
    auto* widget = new QWidget();
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(theme::kSpace16);
    auto* iconView = new IconView(icon, theme::kIconSize);
    row->addWidget(iconView, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* titleLabel = wrappedLabel(title, TypeStyle::bodyLarge);
    auto* subtitleLabel =
        wrappedLabel(subtitle, TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    // The stretch gives the texts all the width that the icon leaves.
    row->addLayout(texts, 1);
    return {widget, iconView, titleLabel, subtitleLabel};
}

} // namespace

// The context must carry a sync object, which is dereferenced at once and kept by reference, so it
// has to outlive the card. The compact form leaves out the introduction and the visible action
// buttons.
CloudSyncCard::CloudSyncCard(const PageContext& context, bool compact, QWidget* parent)
    : Card(Card::Kind::outlined, parent)
    , _context(context)
    , _sync(*context.sync)
    , _compact(compact)
    , _countdownTimer(new QTimer(this))
    , _relabelTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("cloudSyncCard"));
    _countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    _countdownTimer->setInterval(kCountdownTick);
    _relabelTimer->setObjectName(QStringLiteral("relabelTimer"));
    _relabelTimer->setInterval(kRelabelEvery);
    connect(_countdownTimer, &QTimer::timeout, this, &CloudSyncCard::_tick);
    connect(_relabelTimer, &QTimer::timeout, this, &CloudSyncCard::_relabel);

    QVBoxLayout* layout = contentLayout();
    layout->setSpacing(0);
    // All views are built once and stay alive; switching between them only changes visibility, so
    // typed text survives a refresh. The shared form error sits below both forms in the layout.
    _notConfigured = _buildNotConfigured();
    _signInForm = _buildSignIn();
    _codeForm = _buildCode();
    _formError = errorLabel("syncFormError");
    _formError->setContentsMargins(0, theme::kSpace8, 0, 0);
    _signedIn = _buildSignedIn();
    layout->addWidget(_notConfigured);
    layout->addWidget(_signInForm);
    layout->addWidget(_codeForm);
    layout->addWidget(_formError);
    layout->addWidget(_signedIn);
    // Both steps come last because _refresh uses the widgets made by every builder above. The
    // direct call shows the present state without waiting for a signal.
    connect(&_sync, &CloudSync::changed, this, &CloudSyncCard::_refresh);
    _refresh();
}

CloudSyncCard::~CloudSyncCard() = default;

QWidget* CloudSyncCard::_buildNotConfigured() {
    const StatusRow row =
        statusRow(theme::icon("cloud_off"), QStringLiteral("Cloud sync isn't set up in this build"),
                  QStringLiteral("Your progress is saved on this device."));
    row.widget->setObjectName(QStringLiteral("syncNotConfigured"));
    return row.widget;
}

QWidget* CloudSyncCard::_buildSignIn() {
    auto* form = new QWidget();
    form->setObjectName(QStringLiteral("signInForm"));
    QVBoxLayout* layout = column(form);
    if (!_compact) {
        layout->addWidget(boldLabel(QStringLiteral("Back up and sync")));
        layout->addWidget(wrappedLabel(
            QStringLiteral("Sign in to keep your progress and CPD log safe and in step on your "
                           "phone, computer and browser."),
            TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant));
    }
    _email = new OutlinedTextField(QStringLiteral("Email"));
    _email->setObjectName(QStringLiteral("emailField"));
    _email->setLeadingIcon(theme::icon("mail"));
    // These hints only guide on-screen keyboards and don't validate anything, so _sendCode still
    // trims and checks the text.
    _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                            Qt::ImhNoPredictiveText);
    layout->addWidget(_email);
    _send = new Button(Button::Kind::filled, QStringLiteral("Email me a sign-in code"));
    _send->setObjectName(QStringLiteral("sendCodeButton"));
    _send->setIcon(theme::icon("send"));
    layout->addWidget(_send, 0, Qt::AlignLeft);
    // The return key and the button lead to the same handler. The field isn't disabled while busy,
    // so the handler has to check that itself.
    connect(_email, &OutlinedTextField::returnPressed, this, &CloudSyncCard::_sendCode);
    connect(_send, &Button::clicked, this, &CloudSyncCard::_sendCode);
    return form;
}

QWidget* CloudSyncCard::_buildCode() {
    auto* form = new QWidget();
    form->setObjectName(QStringLiteral("codeForm"));
    QVBoxLayout* layout = column(form);
    layout->addWidget(boldLabel(QStringLiteral("Check your email")));
    _sentTo = wrappedLabel(QString(), TypeStyle::bodyMedium);
    _sentTo->setObjectName(QStringLiteral("sentTo"));
    layout->addWidget(_sentTo);

    auto* wait = new QHBoxLayout();
    wait->setSpacing(theme::kSpace12);
    wait->addWidget(
        new IconView(theme::icon("schedule"), theme::kSmallIconSize, &ColorRoles::onSurfaceVariant),
        0, Qt::AlignTop);
    wait->addWidget(
        wrappedLabel(QStringLiteral("It can take a few minutes to arrive, especially with Hotmail "
                                    "and Outlook. If it isn't in your inbox, check Junk. If you "
                                    "send again, use the code in the newest email."),
                     TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant),
        1);
    layout->addLayout(wait);

    _code = new OutlinedTextField(QStringLiteral("Code"));
    _code->setObjectName(QStringLiteral("codeField"));
    _code->setLeadingIcon(theme::icon("pin"));
    _code->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    layout->addWidget(_code);
    // Only the caption differs in the compact form; the action is the same.
    _verify = new Button(Button::Kind::filled,
                         _compact ? QStringLiteral("Confirm") : QStringLiteral("Sign in"));
    _verify->setObjectName(QStringLiteral("verifyButton"));
    layout->addWidget(_verify, 0, Qt::AlignLeft);

    auto* links = new QHBoxLayout();
    links->setSpacing(theme::kSpace8);
    _different = new Button(Button::Kind::text, QStringLiteral("Use a different email"));
    _different->setObjectName(QStringLiteral("differentEmailButton"));
    _sendAgain = new Button(Button::Kind::text, QStringLiteral("Send again"));
    _sendAgain->setObjectName(QStringLiteral("sendAgainButton"));
    links->addWidget(_different);
    links->addStretch(1);
    links->addWidget(_sendAgain);
    layout->addLayout(links);

    connect(_code, &OutlinedTextField::returnPressed, this, &CloudSyncCard::_verifyCode);
    connect(_verify, &Button::clicked, this, &CloudSyncCard::_verifyCode);
    // No view is switched here: the card follows when the sync object reports its new status.
    connect(_different, &Button::clicked, this, [this] { _sync.cancelSignIn(); });
    connect(_sendAgain, &Button::clicked, this, &CloudSyncCard::_resend);
    return form;
}

QWidget* CloudSyncCard::_buildSignedIn() {
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("signedInView"));
    QVBoxLayout* layout = column(view);
    // The texts start empty because _refresh fills them in. The row's parts are kept as members so
    // that it can change them in place.
    const StatusRow row = statusRow(theme::icon("cloud_done"), QString(), QString());
    row.widget->setObjectName(QStringLiteral("syncStatusRow"));
    _statusIcon = row.icon;
    _statusIcon->setObjectName(QStringLiteral("syncStatusIcon"));
    _statusTitle = row.title;
    _statusTitle->setObjectName(QStringLiteral("syncStatusTitle"));
    _statusSubtitle = row.subtitle;
    _statusSubtitle->setObjectName(QStringLiteral("syncStatusSubtitle"));
    layout->addWidget(row.widget);
    _statusError = errorLabel("syncStatusError");
    layout->addWidget(_statusError);

    _syncNow = new Button(Button::Kind::outlined, QStringLiteral("Sync now"));
    _syncNow->setObjectName(QStringLiteral("syncNowButton"));
    _syncNow->setIcon(theme::icon("sync"));
    _signOut = new Button(Button::Kind::text, QStringLiteral("Sign out"));
    _signOut->setObjectName(QStringLiteral("signOutButton"));
    if (!_compact) {
        _actions = new QWidget();
        auto* actions = new QHBoxLayout(_actions);
        actions->setContentsMargins(0, theme::kSpace4, 0, 0);
        actions->setSpacing(theme::kSpace8);
        actions->addWidget(_syncNow);
        actions->addWidget(_signOut);
        actions->addStretch(1);
        layout->addWidget(_actions);
    } else {
        // The compact form still creates both buttons, since _refresh sets their enabled state
        // without checking for null. No layout adopts them here, so they get their parent by hand,
        // and they're hidden or they would appear with the view.
        _syncNow->setParent(view);
        _signOut->setParent(view);
        _syncNow->hide();
        _signOut->hide();
    }
    // This call doesn't pass through _run, so it neither sets the busy flag nor waits for a
    // result; progress comes back through the sync status.
    connect(_syncNow, &Button::clicked, this, [this] { _sync.syncNow(); });
    connect(_signOut, &Button::clicked, this, &CloudSyncCard::_signOutNow);
    return view;
}

// Recomputes the whole card from the sync status, the busy flag and the countdown, so it can be
// called at any time and any number of times. Whoever changes one of those values must call it
// afterwards.
void CloudSyncCard::_refresh() {
    const SyncStatus status = _sync.status();
    // Every status not named here counts as signed in, including syncing, offline and error.
    _form = status == SyncStatus::notConfigured  ? Form::notConfigured
            : status == SyncStatus::signedOut    ? Form::signIn
            : status == SyncStatus::awaitingCode ? Form::code
                                                 : Form::signedIn;
    _notConfigured->setVisible(_form == Form::notConfigured);
    _signInForm->setVisible(_form == Form::signIn);
    _codeForm->setVisible(_form == Form::code);
    _signedIn->setVisible(_form == Form::signedIn);

    const QString error = _sync.lastError();
    // One error text feeds two labels, and the current view decides which may show: the form label
    // under the email and code forms, the status label in the signed-in view.
    const bool form = _form == Form::signIn || _form == Form::code;
    _formError->setText(error);
    _formError->setVisible(form && !error.isEmpty());
    // Offline: the subtitle already says so.
    _statusError->setText(error);
    _statusError->setVisible(_form == Form::signedIn && !error.isEmpty() &&
                             status != SyncStatus::offline);

    _sentTo->setText(QStringLiteral("We sent a code to ") + _sync.email() + QStringLiteral("."));
    _send->setEnabled(!_busy);
    _verify->setEnabled(!_busy);
    _different->setEnabled(!_busy);
    // With 12 seconds left the button reads "Send again in 12s" and stays disabled; at 0 the plain
    // caption returns and only the busy flag can still block it.
    _sendAgain->setText(_countdown < 1 ? QStringLiteral("Send again")
                                       : QStringLiteral("Send again in %1s").arg(_countdown));
    _sendAgain->setEnabled(!_busy && _countdown <= 0);
    // Depends on the status instead of the busy flag, because a sync can run without any action
    // started through _run.
    _syncNow->setEnabled(status != SyncStatus::syncing);
    _signOut->setEnabled(!_busy);

    _statusTitle->setText(QStringLiteral("Signed in as ") + _sync.email());
    switch (status) {
    case SyncStatus::syncing:
        _statusIcon->setIcon(theme::icon("sync"));
        _statusIcon->setColorRole(&ColorRoles::primary);
        _statusSubtitle->setText(QStringLiteral("Syncing…"));
        break;
    case SyncStatus::offline:
        _statusIcon->setIcon(theme::icon("cloud_off"));
        _statusIcon->setColorRole(&ColorRoles::outline);
        _statusSubtitle->setText(QStringLiteral("Offline. Will sync when you're back online."));
        break;
    case SyncStatus::error:
        _statusIcon->setIcon(theme::icon("sync_problem"));
        _statusIcon->setFixedColor(QColor::fromRgb(theme::kRed));
        _statusSubtitle->setText(QStringLiteral("Last sync didn't finish"));
        break;
    // Also reached in the signed-out states, where it writes to a view that is hidden at that
    // moment.
    default:
        _statusIcon->setIcon(theme::icon("cloud_done"));
        _statusIcon->setFixedColor(QColor::fromRgb(theme::kGreen));
        _relabel();
        break;
    }
    if (_form == Form::signedIn) {
        // Starting an active timer would begin its 60 seconds again, so frequent refreshes could
        // keep putting off the next relabel.
        if (!_relabelTimer->isActive()) {
            _relabelTimer->start();
        }
    } else {
        _relabelTimer->stop();
    }
}

void CloudSyncCard::_relabel() {
    const SyncStatus status = _sync.status();
    // The timer also runs during these states, whose subtitles come from _refresh and mustn't be
    // overwritten with a sync time.
    if (status == SyncStatus::syncing || status == SyncStatus::offline ||
        status == SyncStatus::error) {
        return;
    }
    _statusSubtitle->setText(syncedLabel(_sync.syncedAt(), _context.controller.now()));
}

// Picks the coarsest unit that fits and drops fractions: 59 seconds is "just now", 150 seconds is
// "2 min ago", 7300 seconds is "2 h ago". From 24 hours on it shows the date of the sync itself,
// without leading zeros, as in 5/3/2024. Without a time it says only "Synced".
QString CloudSyncCard::syncedLabel(const std::optional<DateTime>& time, const DateTime& now) {
    if (!time) {
        return QStringLiteral("Synced");
    }
    const double seconds = DateTime::secondsBetween(*time, now);
    // A sync time later than now, as after the clock was set back, gives a negative number and
    // lands here too.
    if (seconds < 60) {
        return QStringLiteral("Synced just now");
    }
    if (seconds < 60 * 60) {
        return QStringLiteral("Synced %1 min ago").arg(static_cast<int>(seconds / 60));
    }
    if (seconds < 24 * 60 * 60) {
        return QStringLiteral("Synced %1 h ago").arg(static_cast<int>(seconds / (60 * 60)));
    }
    const Date date = time->date();
    return QStringLiteral("Synced %1/%2/%3").arg(date.day).arg(date.month).arg(date.year);
}

// Runs one action with the buttons locked. The callers check the busy flag before they start the
// action, since this method doesn't refuse a second one. The callback is optional and receives
// false both for a refusal and for an exception.
void CloudSyncCard::_run(QCoro::Task<bool> action, std::function<void(bool)> then) {
    _busy = true;
    _refresh();
    // Passing the card as context ties the continuation to its lifetime: if the card is destroyed
    // first, the lambda isn't called on a dead object. The flag is cleared and the view refreshed
    // before the callback, which therefore sees an idle card.
    QCoro::connect(settled(std::move(action)), this, [this, then = std::move(then)](bool done) {
        _busy = false;
        _refresh();
        if (then) {
            then(done);
        }
    });
}

void CloudSyncCard::_sendCode() {
    const QString email = _email->text().trimmed();
    // Only the presence of an @ is checked. Anything else about the address is left to the sync
    // call, and a rejected text returns without a message.
    if (_busy || !email.contains(QLatin1Char('@'))) {
        return;
    }
    _run(_sync.sendCode(email), [this](bool sent) {
        if (sent) {
            _startWait();
        }
    });
}

void CloudSyncCard::_verifyCode() {
    const QString code = _code->text().trimmed();
    if (_busy || code.isEmpty()) {
        return;
    }
    _run(_sync.verifyCode(code), [this](bool accepted) {
        // A refused code stays in the field so that it can be corrected; an accepted one is
        // cleared, leaving the field empty for a later sign-in.
        if (accepted) {
            _code->setText(QString());
        }
    });
}

void CloudSyncCard::_resend() {
    // Repeats the guard that the disabled button already gives, so the wait holds however this is
    // called.
    if (_busy || _countdown > 0) {
        return;
    }
    // Uses the address held by the sync object, the same one shown above the code field, and not
    // the current text of the email field.
    _run(_sync.sendCode(_sync.email()), [this](bool sent) {
        if (sent) {
            _startWait();
        }
    });
}

void CloudSyncCard::_signOutNow() {
    if (_busy) {
        return;
    }
    // Signing out needs no follow-up here, so no callback is given; the refresh in _run shows the
    // outcome.
    _run(finished(_sync.signOut()));
}

// Called only after a code was sent successfully, so a failed send doesn't make the user wait. A
// second call starts the full wait afresh.
void CloudSyncCard::_startWait() {
    _countdownTimer->stop();
    _waitStarted = _context.stopwatch();
    _countdown = kResendWaitSeconds;
    _countdownTimer->start();
    _refresh();
}

void CloudSyncCard::_tick() {
    // Whole seconds on the monotonic clock since the code went: moving the
    // wall clock neither shortens nor stretches the wait.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(_context.stopwatch() - _waitStarted);
    // Elapsed time is cut to whole seconds: after 3.4 seconds, 3 are taken off. A late tick can't
    // spoil the count, since each one is worked out from the start time and not from the previous
    // tick.
    const int left = kResendWaitSeconds - static_cast<int>(elapsed.count());
    // Clamped at zero, because a delayed tick may arrive well after the wait has ended.
    const int countdown = left < 0 ? 0 : left;
    if (countdown < 1) {
        _countdownTimer->stop();
    }
    // Several ticks fall within one second, so the card is refreshed only when the shown number
    // changes.
    if (countdown != _countdown) {
        _countdown = countdown;
        _refresh();
    }
}

} // namespace orvanta
