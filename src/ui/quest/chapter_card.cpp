/*
 * Shows one chapter of the quest as an expandable card with a painted round marker in front. Data
 * enters the card through setChapter, which stores a copy of the chapter, derives the header texts
 * from that copy, picks the marker's look and rebuilds the mission rows only when they differ. The
 * stored copy is therefore also what the next call is compared with. The marker holds just a
 * number and a look, and paints itself from those and the current theme.
 */
#include "ui/quest/chapter_card.h"

#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kMissionIcon = 20;

// Passes the length along, so the text is not cut at an embedded zero byte.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ChapterMarker::ChapterMarker(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("chapterMarker"));
    // The marker paints its own colours, so a theme change has to trigger a repaint. qOverload<>
    // picks the update() without arguments from its overloads.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ChapterMarker::setChapter(std::int64_t number, Look look) {
    _number = number;
    _look = look;
    update();
}

void ChapterMarker::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc is the largest circle that fits, centred on the longer side: a 40 by 32 widget
    // gives side 32 with the disc 4 from the left and 0 from the top.
    const qreal side = std::min(width(), height());
    const QRectF disc((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // These two colours are the waiting look; the switch replaces them for the other looks.
    QColor fill = c.surfaceContainerHighest;
    QColor ink = c.onSurfaceVariant;
    switch (_look) {
    case Look::complete:
        fill = QColor::fromRgb(theme::kGreen);
        ink = Qt::white;
        break;
    case Look::active:
        fill = QColor::fromRgb(theme::kGold);
        ink = QColor::fromRgb(theme::kNavy);
        break;
    case Look::waiting:
        break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    if (_look == Look::complete) {
        // At the usual side of 32 the icon is about 19.8 wide, which leaves some 6 pixels of green
        // on either side.
        const qreal icon = side * 0.62;
        theme::paintIcon(
            painter, QRectF(disc.center().x() - icon / 2, disc.center().y() - icon / 2, icon, icon),
            theme::icon("check"), ink);
        // The check stands in for the number, so the text below must not be drawn over it.
        return;
    }
    QFont font = Theme::instance().font(TypeStyle::titleSmall);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(disc, Qt::AlignCenter, QString::number(_number));
}

ChapterCard::ChapterCard(QWidget* parent)
    : ExpansionCard(QString(), parent)
    , _marker(new ChapterMarker()) {
    setObjectName(QStringLiteral("chapterCard"));
    setLeading(_marker);
    setTitleWeight(QFont::Bold);
}

// Can be called on every refresh: the texts and the marker are set each time, while the rows and
// the expanded state are touched only on a real change. Both comparisons need the previous values,
// so they come before the members are overwritten.
void ChapterCard::setChapter(const Chapter& chapter, bool active) {
    // _shown forces the first build. Without it, a first chapter with no missions would equal the
    // default _chapter and never get a body.
    const bool missionsChanged = !_shown || chapter.missions != _chapter.missions;
    // True only on the step from not active to active. If the learner closes the active card, the
    // next refresh with active still true leaves it closed.
    const bool becameActive = active && (!_shown || !_active);
    _chapter = chapter;
    _active = active;
    _shown = true;

    // title() and subtitle() read _chapter, so they give the new texts only after the assignment
    // above.
    header()->setText(title());
    header()->setAccessibleName(title());
    setSubtitle(subtitle());
    // Complete wins over active: a chapter that is both shows the check, though it still gets the
    // gold accent below.
    _marker->setChapter(chapter.number, chapter.complete() ? ChapterMarker::Look::complete
                                        : active           ? ChapterMarker::Look::active
                                                           : ChapterMarker::Look::waiting);
    setAccent(active ? QColor::fromRgb(theme::kGold) : QColor());
    if (missionsChanged) {
        setBody(_missionRows(chapter));
    }
    // The chapter the learner is on opens by itself; the others keep
    // whatever the learner chose.
    if (becameActive) {
        setExpanded(true, Animate::no);
    }
    header()->update();
}

QString ChapterCard::title() const {
    return QStringLiteral("Chapter ") + QString::number(_chapter.number) + QStringLiteral(": ") +
           fromUtf8(_chapter.title);
}

QString ChapterCard::subtitle() const {
    return QString::number(_chapter.doneCount()) + QStringLiteral("/") +
           QString::number(_chapter.missions.size()) + QStringLiteral(" missions · ") +
           fromUtf8(_chapter.goal);
}

// Builds a fresh widget without a parent, which setChapter hands straight to setBody. It reads
// only the chapter passed in, so it does not depend on the stored copy.
QWidget* ChapterCard::_missionRows(const Chapter& chapter) const {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("missions"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::kSpace8);
    for (const Mission& mission : chapter.missions) {
        auto* row = new QHBoxLayout();
        row->setSpacing(theme::kSpace12);
        auto* icon =
            new IconView(theme::icon(mission.done ? "check_circle" : "radio_button_unchecked"),
                         kMissionIcon, &ColorRoles::outline);
        icon->setObjectName(mission.done ? QStringLiteral("missionDone")
                                         : QStringLiteral("missionOpen"));
        if (mission.done) {
            icon->setFixedColor(QColor::fromRgb(theme::kGreen));
        }
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(0);
        auto* title = wrappedLabel(fromUtf8(mission.title), TypeStyle::bodyMedium);
        title->setObjectName(QStringLiteral("missionTitle"));
        texts->addWidget(title);
        // The hint depends on selfReported alone, so it stays under the title after the mission is
        // done.
        if (mission.selfReported) {
            auto* note = wrappedLabel(QStringLiteral("Update this in your profile"),
                                      TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant);
            note->setObjectName(QStringLiteral("missionNote"));
            texts->addWidget(note);
        }
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    return body;
}

} // namespace orvanta
