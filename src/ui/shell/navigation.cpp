#include "ui/shell/navigation.h"

#include "ui/components/icon_view.h"
#include "ui/components/paint.h"
#include "ui/components/realm_color.h"
#include "ui/components/state_layer.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace orvanta {

namespace {

constexpr int kRailWidth = 88;          // the rail, with room for the longest label
constexpr int kBarHeight = 80;          // the bottom bar
constexpr int kRailIndicatorWidth = 56; // the pill behind a rail icon
constexpr int kBarIndicatorWidth = 64;  // the pill behind a bar icon
constexpr int kIndicatorHeight = 32;    // both pills
constexpr int kIconLabelGap = 4;        // between the pill and the label
constexpr int kRailMedalSize = 40;      // the gold medal at the top of the rail
constexpr int kDestinationHeight = 56;  // pill, gap and label

class AccessibleDestination : public QAccessibleWidget {
public:
    explicit AccessibleDestination(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<QAbstractButton*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = static_cast<QAbstractButton*>(widget())->isChecked();
        return state;
    }
};

QAccessibleInterface* destinationAccessible(const QString&, QObject* object) {
    if (auto* destination = qobject_cast<NavigationDestination*>(object)) {
        return new AccessibleDestination(destination);
    }
    return nullptr;
}

} // namespace

NavigationDestination::NavigationDestination(Icon icon, const QString& label, int indicatorWidth,
                                             QWidget* parent)
    : QAbstractButton(parent)
    , _icon(icon)
    , _indicatorWidth(indicatorWidth)
    , _state(new StateLayer(this))
    , _selection(
          new AnimatedValue(this, 0.0, theme::kMedium2, theme::Easing::emphasizedDecelerate)) {
    static const bool installed = [] {
        QAccessible::installFactory(destinationAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setText(label);
    setCheckable(true);
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void NavigationDestination::setSelected(bool selected, Animate animate) {
    setChecked(selected);
    _selection->setTarget(selected ? 1.0 : 0.0, animate);
}

QSize NavigationDestination::sizeHint() const {
    const QFontMetrics metrics(Theme::instance().font(TypeStyle::labelMedium));
    const int width = std::max(_indicatorWidth, metrics.horizontalAdvance(text()));
    return {width + 2 * theme::kFocusMargin, kDestinationHeight + 2 * theme::kFocusMargin};
}

void NavigationDestination::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorRoles& colors = Theme::instance().colors();
    const qreal selected = _selection->value();

    const QRectF area = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                -theme::kFocusMargin, -theme::kFocusMargin);
    const QRectF indicator(area.center().x() - _indicatorWidth / 2.0, area.top(), _indicatorWidth,
                           kIndicatorHeight);
    const qreal radius = kIndicatorHeight / 2.0;
    // The pill grows out from its centre as the destination becomes selected.
    if (selected > 0.0) {
        const qreal grown = _indicatorWidth * (0.5 + 0.5 * selected);
        const QRectF pill(indicator.center().x() - grown / 2, indicator.top(), grown,
                          kIndicatorHeight);
        paint::roundedFill(painter, pill, radius,
                           theme::withAlpha(colors.secondaryContainer, selected));
    }
    const QColor content =
        theme::mix(colors.onSurfaceVariant, colors.onSecondaryContainer, selected);
    if (const qreal layer = _state->opacity(); layer > 0.0) {
        paint::roundedFill(painter, indicator, radius, theme::withAlpha(content, layer));
    }
    const QRectF glyph(indicator.center() - QPointF(theme::kIconSize / 2.0, theme::kIconSize / 2.0),
                       QSizeF(theme::kIconSize, theme::kIconSize));
    theme::paintIcon(painter, glyph, _icon, content);

    QFont font = Theme::instance().font(TypeStyle::labelMedium);
    if (isChecked()) {
        font.setWeight(QFont::Bold);
    }
    painter.setFont(font);
    painter.setPen(theme::mix(colors.onSurfaceVariant, colors.onSurface, selected));
    const QRectF label(area.left() - theme::kFocusMargin, indicator.bottom() + kIconLabelGap,
                       area.width() + 2 * theme::kFocusMargin,
                       Theme::instance().lineHeight(TypeStyle::labelMedium));
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, text());

    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, indicator, radius);
    }
}

void NavigationDestination::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

Navigation::Navigation(Kind kind, const std::vector<Item>& items, QWidget* parent)
    : QWidget(parent)
    , _kind(kind) {
    QBoxLayout* layout = nullptr;
    if (kind == Kind::rail) {
        setObjectName(QStringLiteral("navigationRail"));
        setFixedWidth(kRailWidth);
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, theme::kSpace16, 0, theme::kSpace16);
        layout->setSpacing(theme::kSpace8);
        auto* medal = new IconView(theme::icon("workspace_premium"), kRailMedalSize);
        medal->setObjectName(QStringLiteral("railMedal"));
        theme::followGraphicTone(*medal, QColor::fromRgb(theme::kGold));
        layout->addWidget(medal, 0, Qt::AlignHCenter);
        layout->addSpacing(theme::kSpace24);
    } else {
        setObjectName(QStringLiteral("navigationBar"));
        setFixedHeight(kBarHeight);
        layout = new QHBoxLayout(this);
        layout->setContentsMargins(theme::kSpace8, theme::kSpace8, theme::kSpace8, 0);
        layout->setSpacing(0);
    }
    const int indicatorWidth = kind == Kind::rail ? kRailIndicatorWidth : kBarIndicatorWidth;
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
        auto* destination =
            new NavigationDestination(items[index].icon, items[index].label, indicatorWidth, this);
        connect(destination, &QAbstractButton::clicked, this, [this, index] {
            setCurrentIndex(index, Animate::yes);
            Q_EMIT chosen(index);
        });
        if (kind == Kind::rail) {
            layout->addWidget(destination, 0, Qt::AlignHCenter);
        } else {
            layout->addWidget(destination, 1, Qt::AlignTop);
        }
        _destinations.push_back(destination);
    }
    if (kind == Kind::rail) {
        layout->addStretch(1);
    }
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void Navigation::setCurrentIndex(int index, Animate animate) {
    _current = index;
    for (int i = 0; i < count(); ++i) {
        _destinations[i]->setSelected(i == index, animate);
    }
}

void Navigation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorRoles& colors = Theme::instance().colors();
    if (_kind == Kind::rail) {
        painter.fillRect(rect(), colors.surface);
        // The thin divider between the rail and the pages.
        painter.fillRect(QRect(width() - 1, 0, 1, height()), colors.outlineVariant);
    } else {
        painter.fillRect(rect(), colors.surfaceContainer);
    }
}

} // namespace orvanta
