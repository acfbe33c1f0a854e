/*
 * Lays out one fixed set of widgets and dresses it anew from the updater's status on each changed
 * signal. The buttons only call dismiss or install on the updater and alter nothing here; what
 * comes of it returns through the signal into _refresh. The banner flag, fixed at construction,
 * decides whether "Later" can appear.
 */
#include "ui/update/update_panel.h"

#include "app/update/app_updater.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/clamped_label.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace orvanta {

namespace {

constexpr int kBodyLines = 6;
// 1024 * 1024 bytes, so 10000000 bytes read as 9.5 MB, not 10.0.
constexpr double kBytesPerMb = 1048576.0;

} // namespace

UpdatePanel::UpdatePanel(AppUpdater& updater, bool banner, QWidget* parent)
    : QWidget(parent)
    , _updater(updater)
    , _banner(banner)
    , _title(new Label(QString(), TypeStyle::titleMedium))
    , _body(new ClampedLabel(QString(), kBodyLines, TypeStyle::bodySmall))
    , _bar(new Bar(4))
    , _later(new Button(Button::Kind::text, QStringLiteral("Later")))
    , _update(new Button(Button::Kind::filled, QStringLiteral("Update")))
    , _retry(new Button(Button::Kind::filled, QStringLiteral("Try again"))) {
    setObjectName(QStringLiteral("updatePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace8);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(theme::kSpace12);
    auto* icon = new IconView(theme::icon("system_update"), theme::kIconSize);
    icon->setFixedColor(QColor::fromRgb(theme::kGold));
    titleRow->addWidget(icon, 0, Qt::AlignVCenter);
    _title->setObjectName(QStringLiteral("updateTitle"));
    _title->setWeight(QFont::Bold);
    _title->setWordWrap(true);
    titleRow->addWidget(_title, 1);
    layout->addLayout(titleRow);

    _body->setObjectName(QStringLiteral("updateBody"));
    layout->addWidget(_body);
    _bar->setObjectName(QStringLiteral("updateProgress"));
    _bar->setAccessibleName(QStringLiteral("Download progress"));
    layout->addWidget(_bar);

    _later->setObjectName(QStringLiteral("updateLater"));
    _update->setObjectName(QStringLiteral("updateInstall"));
    _update->setIcon(theme::icon("system_update"));
    _retry->setObjectName(QStringLiteral("updateRetry"));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(theme::kSpace8);
    buttons->addStretch(1);
    buttons->addWidget(_later);
    buttons->addWidget(_retry);
    buttons->addWidget(_update);
    layout->addLayout(buttons);

    connect(_later, &Button::clicked, this, [this] { _updater.dismiss(); });
    connect(_update, &Button::clicked, this, [this] { _updater.install(); });
    // A retry makes the same install call as "Update"; it does not ask for a new check.
    connect(_retry, &Button::clicked, this, [this] { _updater.install(); });
    connect(&_updater, &AppUpdater::changed, this, &UpdatePanel::_refresh);
    _refresh();
}

// Takes the progress as a fraction from 0 to 1. The percentage is rounded to the nearest whole
// number and the size to one decimal: 0.416 and 1572864 bytes give 41.6, then 42, and 1.5, so the
// text is "42% of 1.5 MB".
QString UpdatePanel::downloadText(double progress, qint64 bytes) {
    const auto percent = static_cast<long long>(std::llround(progress * 100.0));
    return QStringLiteral("%1% of %2 MB")
        .arg(percent)
        .arg(QString::number(static_cast<double>(bytes) / kBytesPerMb, 'f', 1));
}

// Each branch turns on only the flags it needs, and visibility is set from the flags and the body
// after the switch, so nothing stays on screen from the previous status. Installing sets no flag:
// it has no bar and no buttons.
void UpdatePanel::_refresh() {
    const std::optional<AppRelease>& release = _updater.release();
    const QString version = release ? release->version : QString();
    const QString message = _updater.msg().value_or(QString());
    QString title;
    QString body;
    bool downloading = false;
    bool offer = false;
    bool retry = false;
    switch (_updater.status()) {
    case UpdateStatus::downloading:
        title = QStringLiteral("Downloading version ") + version + QStringLiteral("…");
        // Without a release the size counts as 0 bytes and reads "0.0 MB".
        body = downloadText(_updater.progress(), release ? release->size : 0);
        downloading = true;
        break;
    case UpdateStatus::installing:
        title = QStringLiteral("Installing version ") + version + QStringLiteral("…");
        body = QStringLiteral(
            "Orvanta will close and reopen by itself in a few seconds. Your progress is kept.");
        break;
    case UpdateStatus::failed:
        title = QStringLiteral("Update didn't finish");
        body = message.isEmpty() ? QStringLiteral("Something went wrong.") : message;
        retry = true;
        break;
    // Any status without a branch of its own is shown as an offer. A message the updater holds
    // goes on its own line under the notes, and an empty part is left out, so it adds no blank
    // line.
    default: {
        title = QStringLiteral("Version ") + version + QStringLiteral(" is available");
        QStringList lines;
        if (release && !release->notes.isEmpty()) {
            lines << release->notes;
        }
        if (!message.isEmpty()) {
            lines << message;
        }
        // One per line: a line separator is what the clamped text breaks at.
        body = lines.join(QChar(QChar::LineSeparator));
        offer = true;
        break;
    }
    }
    _title->setText(title);
    _body->setText(body);
    // A hidden widget takes no room in a Qt layout, so an empty body leaves no gap above the
    // buttons.
    _body->setVisible(!body.isEmpty());
    _bar->setVisible(downloading);
    if (downloading) {
        _bar->setValue(_updater.progress());
    }
    // "Later" needs both an offer and the banner. After a failure the banner shows "Try again"
    // alone, as the profile card does.
    _later->setVisible(offer && _banner);
    _update->setVisible(offer);
    _retry->setVisible(retry);
}

} // namespace orvanta
