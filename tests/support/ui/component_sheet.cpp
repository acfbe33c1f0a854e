#include "support/ui/component_sheet.h"

#include "ui/components/bar.h"
#include "ui/components/brand_logo.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/check_box.h"
#include "ui/components/chip.h"
#include "ui/components/dropdown.h"
#include "ui/components/expansion_card.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/progress_ring.h"
#include "ui/components/radio_row.h"
#include "ui/components/section_title.h"
#include "ui/components/segmented_button.h"
#include "ui/components/slider.h"
#include "ui/components/switch.h"
#include "ui/components/text_field.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta::test {

QWidget* buildComponentSheet() {
    auto* page = new PageBody(900);
    page->setObjectName(QStringLiteral("componentSheet"));

    auto* hero = new QHBoxLayout();
    hero->addWidget(new BrandLogo(120));
    auto* heroText = new QVBoxLayout();
    auto* title = new Label(QStringLiteral("Orvanta"), TypeStyle::headlineLarge);
    title->setWeight(QFont::Black);
    heroText->addWidget(title);
    heroText->addWidget(new Label(QStringLiteral("Your quest to become a Chartered Marketer."),
                                  TypeStyle::bodyLarge, &ColorRoles::onSurfaceVariant));
    auto* xp = new QHBoxLayout();
    auto* sparkle = new IconView(theme::icon("auto_awesome"), 20);
    sparkle->setFixedColor(QColor::fromRgb(theme::kGold));
    xp->addWidget(sparkle);
    xp->addWidget(
        new Label(QStringLiteral("1250 XP"), TypeStyle::titleMedium, &ColorRoles::goldText));
    xp->addStretch(1);
    heroText->addLayout(xp);
    hero->addLayout(heroText, 1);
    page->addLayout(hero);

    page->addWidget(new SectionTitle(QStringLiteral("Buttons")));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(0);
    buttons->addWidget(new Button(Button::Kind::filled, QStringLiteral("Begin my quest")));
    auto* tonal = new Button(Button::Kind::tonal, QStringLiteral("Practice"));
    tonal->setIcon(theme::icon("sports_martial_arts"));
    buttons->addWidget(tonal);
    buttons->addWidget(new Button(Button::Kind::outlined, QStringLiteral("Export")));
    buttons->addWidget(new Button(Button::Kind::text, QStringLiteral("Back")));
    auto* disabled = new Button(Button::Kind::filled, QStringLiteral("Start"));
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addStretch(1);
    page->addLayout(buttons);

    page->addWidget(new SectionTitle(QStringLiteral("Chips and segments")));
    auto* chips = new QHBoxLayout();
    chips->setSpacing(0);
    auto* selected = new Chip(Chip::Kind::filter, QStringLiteral("Strategy"));
    selected->setChecked(true);
    chips->addWidget(selected);
    chips->addWidget(new Chip(Chip::Kind::filter, QStringLiteral("Digital")));
    auto* assist = new Chip(Chip::Kind::assist, QStringLiteral("Copy"));
    assist->setIcon(theme::icon("content_copy"));
    chips->addWidget(assist);
    auto* segments = new SegmentedButton();
    segments->addSegment(QStringLiteral("Daily"));
    segments->addSegment(QStringLiteral("Weekly"));
    segments->setCurrentIndex(1);
    chips->addSpacing(theme::kSpace16);
    chips->addWidget(segments);
    chips->addStretch(1);
    page->addLayout(chips);

    page->addWidget(new SectionTitle(
        QStringLiteral("Progress"),
        new Label(QStringLiteral("62%"), TypeStyle::labelLarge, &ColorRoles::onSurfaceVariant)));
    auto* progress = new Card(Card::Kind::elevated);
    auto* progressRow = new QHBoxLayout();
    auto* ring = new ProgressRing(72, 6);
    ring->setValue(0.62);
    ring->setChild(new Label(QStringLiteral("62%"), TypeStyle::titleMedium));
    progressRow->addWidget(ring);
    auto* done = new ProgressRing(72, 6);
    done->setColor(QColor::fromRgb(theme::kGreen));
    done->setValue(1.0);
    done->setChild(new IconView(theme::icon("check"), 28, &ColorRoles::success));
    progressRow->addWidget(done);
    auto* bars = new QVBoxLayout();
    bars->addWidget(new Label(QStringLiteral("Readiness"), TypeStyle::titleMedium));
    auto* bar = new Bar(8);
    bar->setValue(0.45);
    bars->addWidget(bar);
    auto* greenBar = new Bar(8);
    greenBar->setColor(QColor::fromRgb(theme::kGreen));
    greenBar->setValue(0.8);
    bars->addWidget(greenBar);
    progressRow->addLayout(bars, 1);
    progress->contentLayout()->addLayout(progressRow);
    page->addWidget(progress);

    page->addWidget(new SectionTitle(QStringLiteral("Cards")));
    auto* cards = new QHBoxLayout();
    cards->setSpacing(0);
    for (const auto& [kind, name] :
         {std::pair{Card::Kind::filled, "Filled"}, std::pair{Card::Kind::elevated, "Elevated"},
          std::pair{Card::Kind::outlined, "Outlined"}}) {
        auto* card = new Card(kind);
        card->contentLayout()->addWidget(
            new Label(QString::fromLatin1(name), TypeStyle::titleMedium));
        auto* body = new Label(QStringLiteral("Level up 36 skills across 8 capability areas."),
                               TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
        body->setWordWrap(true);
        card->contentLayout()->addWidget(body);
        cards->addWidget(card, 1);
    }
    page->addLayout(cards);
    auto* banner = new Card(Card::Kind::filled);
    banner->setContainerRole(&ColorRoles::errorContainer);
    auto* bannerRow = new QHBoxLayout();
    bannerRow->addWidget(new IconView(theme::icon("warning"), 24, &ColorRoles::onErrorContainer));
    auto* bannerText = new Label(
        QStringLiteral("Your latest progress couldn't be saved on this device. Check there's free "
                       "space, then try again."),
        TypeStyle::bodyMedium, &ColorRoles::onErrorContainer);
    bannerText->setWordWrap(true);
    bannerRow->addWidget(bannerText, 1);
    auto* retry = new Button(Button::Kind::text, QStringLiteral("Try again"));
    retry->setContentRole(&ColorRoles::onErrorContainer);
    bannerRow->addWidget(retry);
    banner->contentLayout()->addLayout(bannerRow);
    page->addWidget(banner);

    page->addWidget(new SectionTitle(QStringLiteral("Fields")));
    auto* fields = new QHBoxLayout();
    fields->setSpacing(theme::kSpace16);
    auto* name = new OutlinedTextField(QStringLiteral("Your name"));
    name->setText(QStringLiteral("Ada Lovelace"));
    fields->addWidget(name, 1, Qt::AlignTop);
    auto* empty = new OutlinedTextField(QStringLiteral("Hours"));
    empty->setSupportingText(QStringLiteral("Whole or half hours"));
    fields->addWidget(empty, 1, Qt::AlignTop);
    auto* month = new Dropdown(QStringLiteral("Membership renewal month"));
    for (const char* m : {"January", "February", "March"}) {
        month->addItem(QString::fromLatin1(m));
    }
    month->setSupportingText(QStringLiteral("Not a member yet? Pick the month you plan to join."));
    fields->addWidget(month, 1, Qt::AlignTop);
    page->addLayout(fields);
    auto* error = new OutlinedTextField(QStringLiteral("Reflection"));
    error->setErrorText(QStringLiteral("Add a reflection of at least one sentence"));
    page->addWidget(error);

    page->addWidget(new SectionTitle(QStringLiteral("Choices")));
    auto* choices = new Card(Card::Kind::outlined);
    auto* daily = new RadioRow(QStringLiteral("Daily streak"));
    daily->setSupportingText(QStringLiteral(
        "A few minutes every day. A free streak freeze each week covers a missed day."));
    daily->setChecked(true, Animate::no);
    auto* weekly = new RadioRow(QStringLiteral("Weekly goal"));
    weekly->setSupportingText(
        QStringLiteral("Study a set number of days each week. Great for busy professionals."));
    auto* radios = new QWidget();
    auto* radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    radioColumn->setSpacing(0);
    radios->layout()->addWidget(daily);
    radios->layout()->addWidget(weekly);
    choices->contentLayout()->addWidget(radios);
    auto* level7 = new Switch(QStringLiteral("I hold a Level 7 marketing qualification"));
    level7->setSupportingText(QStringLiteral(
        "e.g. CIM Level 7 or a marketing master's; this exempts you from the assessment."));
    level7->setChecked(true, Animate::no);
    choices->contentLayout()->addWidget(level7);
    auto* off = new Switch(QStringLiteral("Reminders"));
    choices->contentLayout()->addWidget(off);
    auto* evidence = new CheckBox(QStringLiteral("Evidence attached"));
    evidence->setChecked(true, Animate::no);
    choices->contentLayout()->addWidget(evidence);
    choices->contentLayout()->addWidget(new CheckBox(QStringLiteral("Reflection written")));
    auto* years =
        new Label(QStringLiteral("Years of marketing experience: 3"), TypeStyle::bodyLarge);
    choices->contentLayout()->addWidget(years);
    auto* slider = new Slider();
    slider->setRange(0, 25);
    slider->setValue(3);
    choices->contentLayout()->addWidget(slider);
    page->addWidget(choices);

    page->addWidget(new SectionTitle(QStringLiteral("Expansion")));
    auto* closed = new ExpansionCard(QStringLiteral("Past attempts"));
    closed->setSubtitle(QStringLiteral("3 attempts, best 78%"));
    closed->setIcon(theme::icon("timer"));
    closed->setBody(new Label(QStringLiteral("No attempts yet.")));
    page->addWidget(closed);
    auto* open = new ExpansionCard(QStringLiteral("How CPD hours count"));
    auto* openBody = new Label(
        QStringLiteral("Each activity type counts up to its cap; reflections are needed for "
                       "every entry."),
        TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
    openBody->setWordWrap(true);
    open->setBody(openBody);
    open->setExpanded(true, Animate::no);
    page->addWidget(open);
    return page;
}

} // namespace orvanta::test
