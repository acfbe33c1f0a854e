#include "ui/account/confirm_email_screen.h"

#include "ui/account/cloud_sync_card.h"
#include "ui/components/brand_logo.h"
#include "ui/components/button.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kColumnWidth = 560;
constexpr qreal kLogoSize = 96;

} // namespace

ConfirmEmailScreen::ConfirmEmailScreen(const PageContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("confirmEmailPage"));

    auto* column = new QWidget();
    column->setObjectName(QStringLiteral("confirmEmailColumn"));
    column->setMaximumWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::kSpace16);
    layout->addWidget(new BrandLogo(kLogoSize), 0, Qt::AlignHCenter);
    auto* heading = wrappedLabel(QStringLiteral("Confirm your email"), TypeStyle::headlineMedium);
    heading->setObjectName(QStringLiteral("confirmEmailHeading"));
    heading->setWeight(QFont::ExtraBold);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    auto* intro = wrappedLabel(
        QStringLiteral("Orvanta now backs up your progress and CPD log to your account and keeps "
                       "it in step on all your devices. We'll email you a code to confirm your "
                       "email. Everything on this device is kept."),
        TypeStyle::bodyLarge, &ColorRoles::onSurfaceVariant);
    layout->addWidget(intro);
    layout->addWidget(new CloudSyncCard(context, true));

    auto* devices = new QHBoxLayout();
    devices->setSpacing(theme::kSpace12);
    devices->addWidget(new IconView(theme::icon("devices"), theme::kIconSize), 0, Qt::AlignTop);
    devices->addWidget(wrappedLabel(QStringLiteral("Already use Orvanta on another device? Use the "
                                                   "same email and the two are combined."),
                                    TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant),
                       1);
    layout->addLayout(devices);
    auto* carryOn = new Button(Button::Kind::text, QStringLiteral("Continue on this device"));
    carryOn->setObjectName(QStringLiteral("continueOnDeviceButton"));
    layout->addWidget(carryOn, 0, Qt::AlignHCenter);
    connect(carryOn, &Button::clicked, this, &ConfirmEmailScreen::continueOnThisDevice);

    // Centred both ways while it fits; scrolls when the window is short.
    auto* content = new QWidget();
    auto* centre = new QVBoxLayout(content);
    centre->setContentsMargins(theme::kSpace24, theme::kSpace24, theme::kSpace24, theme::kSpace24);
    centre->addStretch(1);
    auto* across = new QHBoxLayout();
    across->addStretch(0);
    across->addWidget(column, 1);
    across->addStretch(0);
    centre->addLayout(across);
    centre->addStretch(1);

    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ConfirmEmailScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::instance().colors().pageBackground);
}

} // namespace orvanta
