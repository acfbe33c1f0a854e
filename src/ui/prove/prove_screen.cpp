#include "ui/prove/prove_screen.h"

#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/assessment.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/clamped_label.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/progress_ring.h"
#include "ui/components/realm_color.h"
#include "ui/components/section_title.h"
#include "ui/learn/learn_text.h"
#include "ui/prove/mock_setup_screen.h"
#include "ui/theme/icons.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace orvanta {

namespace {

constexpr int kRingSize = 110;
constexpr qreal kRingStroke = 12;
constexpr double kGoodReadiness = 0.7;

constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "7 Mar 2025".
QString dayText(const Date& date) {
    const auto month = static_cast<std::size_t>(std::clamp(date.month, 1, 12) - 1);
    return QString::number(date.day) + QStringLiteral(" ") + QString::fromLatin1(kMonths[month]) +
           QStringLiteral(" ") + QString::number(date.year);
}

// A realm's name, or its id when the content no longer has it.
QString realmName(const ContentPack& content, const std::string& id) {
    try {
        return learn::text(content.realm(id).name);
    } catch (const std::out_of_range&) {
        return learn::text(id);
    }
}

Label* indented(Label* label) {
    label->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
    return label;
}

} // namespace

ProveScreen::ProveScreen(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _body(new PageBody(900))
    , _exemption(new Card(Card::Kind::elevated))
    , _ring(new ProgressRing(kRingSize, kRingStroke))
    , _percent(new Label(QString(), TypeStyle::headlineSmall))
    , _practice(new Button(Button::Kind::filled, QStringLiteral("Take a practice assessment")))
    , _attemptsBox(new QWidget())
    , _attemptColumn(new QVBoxLayout(_attemptsBox)) {
    setObjectName(QStringLiteral("proveScreen"));
    _body->setObjectName(QStringLiteral("proveBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_body);
    const ContentPack& content = _context.controller.content();

    _body->addWidget(new SectionTitle(QStringLiteral("Assessment readiness")));

    _exemption->setObjectName(QStringLiteral("exemptionCard"));
    {
        auto* row = new QHBoxLayout();
        row->setSpacing(theme::kSpace16);
        auto* icon = new IconView(theme::icon("verified"), 32);
        icon->setFixedColor(QColor::fromRgb(theme::kGreen));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(theme::kSpace4);
        auto* title = wrappedLabel(QStringLiteral("You're exempt from the Chartered assessment"),
                                   TypeStyle::titleMedium);
        title->setWeight(QFont::Bold);
        texts->addWidget(title);
        texts->addWidget(wrappedLabel(
            QStringLiteral("You told us you hold a Level 7 marketing qualification. Practice "
                           "still sharpens your CPD."),
            TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant));
        row->addLayout(texts, 1);
        _exemption->contentLayout()->addLayout(row);
    }
    _body->addWidget(_exemption);

    auto* readiness = new Card(Card::Kind::elevated);
    readiness->setObjectName(QStringLiteral("readinessCard"));
    {
        _ring->setObjectName(QStringLiteral("readinessRing"));
        _ring->setFixedSize(_ring->sizeHint());
        _percent->setObjectName(QStringLiteral("readinessPercent"));
        _percent->setWeight(QFont::Bold);
        _ring->setChild(_percent);
        auto* row = new QHBoxLayout();
        row->setSpacing(theme::kSpace24);
        row->addWidget(_ring, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(theme::kSpace4);
        auto* title = wrappedLabel(QStringLiteral("Overall readiness"), TypeStyle::titleLarge);
        title->setWeight(QFont::Bold);
        texts->addWidget(title);
        texts->addWidget(wrappedLabel(
            QStringLiteral("Based on how you answer across all ") +
                learn::number(static_cast<std::int64_t>(content.coreSkills().size())) +
                QStringLiteral(" skills. Untested skills count as zero, so practise widely."),
            TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant));
        texts->addSpacing(theme::kSpace8);
        _practice->setObjectName(QStringLiteral("practiceAssessmentButton"));
        _practice->setIcon(theme::icon("sports_martial_arts"));
        connect(_practice, &QAbstractButton::clicked, this, &ProveScreen::openSetup);
        texts->addWidget(_practice, 0, Qt::AlignLeft);
        row->addLayout(texts, 1);
        readiness->contentLayout()->addLayout(row);
    }
    _body->addWidget(readiness);

    _body->addWidget(new SectionTitle(QStringLiteral("By capability area")));
    auto* areas = new Card(Card::Kind::elevated);
    areas->setObjectName(QStringLiteral("areaCard"));
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(theme::kSpace12);
    grid->setVerticalSpacing(theme::kSpace12);
    const int percentWidth = QFontMetrics(Theme::instance().font(TypeStyle::labelLarge))
                                 .horizontalAdvance(QStringLiteral("100%")) +
                             theme::kSpace4;
    int line = 0;
    for (const Realm& realm : content.realms()) {
        const QColor color = theme::realmColor(realm.color);
        auto* icon = new IconView(theme::iconFor(learn::text(realm.icon)));
        icon->setFixedColor(color);
        auto* name = new ClampedLabel(learn::text(realm.name), 1, TypeStyle::bodyMedium,
                                      &ColorRoles::onSurface);
        name->setObjectName(QStringLiteral("areaName"));
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setToolTip(learn::text(realm.name));
        auto* bar = new Bar(8);
        bar->setObjectName(QStringLiteral("areaBar"));
        bar->setColor(color);
        bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        auto* percent = new Label(QString(), TypeStyle::labelLarge);
        percent->setObjectName(QStringLiteral("areaPercent"));
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        percent->setMinimumWidth(percentWidth);
        grid->addWidget(icon, line, 0, Qt::AlignVCenter);
        grid->addWidget(name, line, 1, Qt::AlignVCenter);
        grid->addWidget(bar, line, 2, Qt::AlignVCenter);
        grid->addWidget(percent, line, 3, Qt::AlignVCenter);
        _areaBars.push_back(bar);
        _areaPercents.push_back(percent);
        ++line;
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    areas->contentLayout()->addLayout(grid);
    _body->addWidget(areas);

    _attemptsBox->setObjectName(QStringLiteral("pastAttempts"));
    _attemptColumn->setContentsMargins(0, 0, 0, 0);
    _attemptColumn->setSpacing(0);
    _attemptColumn->addWidget(new SectionTitle(QStringLiteral("Past attempts")));
    _body->addWidget(_attemptsBox);

    auto* smallPrint = indented(wrappedLabel(
        QStringLiteral("Practice assessments use original questions in a similar format to "
                       "CIM's: a general section plus ") +
            learn::number(assessment::kMockRealmCount) + QStringLiteral(" areas you choose, ") +
            learn::number(assessment::kMockQuestionCount) +
            QStringLiteral(" questions in total. CIM doesn't publish its pass mark or time limit, "
                           "so the ") +
            learn::percentText(assessment::kMockPassMark) + QStringLiteral(" pass mark and ") +
            learn::number(assessment::kMockMinutes) +
            QStringLiteral("-minute timer here are practice settings."),
        TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant));
    smallPrint->setObjectName(QStringLiteral("smallPrint"));
    _body->addSpacing(theme::kSpace16);
    _body->addWidget(smallPrint);

    _context.follow(this, [this] { _refresh(); });
}

void ProveScreen::openSetup() {
    _context.navigator.push(new MockSetupScreen(_context));
}

void ProveScreen::_refresh() {
    AppController& controller = _context.controller;
    _exemption->setVisible(controller.state().profile.hasLevel7);
    const double overall = controller.overallReadiness();
    _ring->setValue(overall);
    _ring->setColor(QColor::fromRgb(overall >= kGoodReadiness ? theme::kGreen : theme::kGold));
    _percent->setText(learn::percentText(overall));
    _ring->setAccessibleName(QStringLiteral("Overall readiness ") + learn::percentText(overall));
    const auto& realms = controller.content().realms();
    for (std::size_t i = 0; i < realms.size(); ++i) {
        const double readiness = controller.realmReadiness(realms[i].id);
        _areaBars[i]->setValue(readiness);
        _areaPercents[i]->setText(learn::percentText(readiness));
    }
    _showAttempts();
}

void ProveScreen::_showAttempts() {
    // The cards hold no input, so they are simply made again.
    for (Card* card : _attempts) {
        _attemptColumn->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    _attempts.clear();
    const std::vector<MockResult>& mocks = _context.controller.state().mocks;
    _attemptsBox->setVisible(!mocks.empty());
    const auto shown = std::min<std::size_t>(mocks.size(), kAttemptsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        Card* card = _attemptCard(mocks[mocks.size() - 1 - i]);
        _attemptColumn->addWidget(card);
        _attempts.push_back(card);
    }
}

Card* ProveScreen::_attemptCard(const MockResult& result) const {
    const bool passed = assessment::passed(result);
    const std::int64_t correct = assessment::correct(result);
    const std::int64_t total = assessment::total(result);
    QString first =
        learn::number(correct) + QStringLiteral("/") + learn::number(total) + QStringLiteral(" · ");
    if (result.kind == MockKind::module) {
        first += learn::text(assessment::gradeBand(assessment::score(result))) +
                 QStringLiteral(" (Level 4 module)");
    } else {
        first += passed ? QStringLiteral("Passed") : QStringLiteral("Not passed yet");
    }
    QStringList names;
    for (const std::string& id : result.realms) {
        names << realmName(_context.controller.content(), id);
    }
    const QString second =
        dayText(result.date.date()) + QStringLiteral(" · ") + names.join(QStringLiteral(", "));

    auto* card = new Card(Card::Kind::elevated);
    card->setObjectName(QStringLiteral("attemptCard"));
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace16);
    auto* icon = new IconView(theme::icon(passed ? "emoji_events" : "replay"), theme::kIconSize,
                              &ColorRoles::onSurfaceVariant);
    icon->setObjectName(QStringLiteral("attemptIcon"));
    if (passed) {
        icon->setFixedColor(QColor::fromRgb(theme::kGold));
    }
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* top = wrappedLabel(first, TypeStyle::bodyLarge);
    top->setObjectName(QStringLiteral("attemptScore"));
    top->setWeight(QFont::DemiBold);
    texts->addWidget(top);
    auto* bottom = wrappedLabel(second, TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
    bottom->setObjectName(QStringLiteral("attemptDetail"));
    texts->addWidget(bottom);
    row->addLayout(texts, 1);
    card->contentLayout()->addLayout(row);
    card->setAccessibleName(first + QStringLiteral(", ") + second);
    return card;
}

} // namespace orvanta
