/*
 * Shows the CPD log of one of three years: progress ring, hours per type against their caps,
 * warnings, an offer to log study time, and the year's activities. The constructor lays out the
 * fixed widgets once, and _refresh fills them from the controller's summary, running when the
 * followed state changes and when another year is picked. _yearIndex is the shared choice: the
 * summary, the copied record and the PDF all take their year from it through shownYear(). Writing
 * and changing entries is left to the entry editor, which the buttons and tiles open.
 */
#include "ui/log/log_screen.h"

#include "app/state/app_controller.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/clamped_label.h"
#include "ui/components/floating_button.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/paint.h"
#include "ui/components/progress_ring.h"
#include "ui/components/section_title.h"
#include "ui/components/segmented_button.h"
#include "ui/components/snackbar.h"
#include "ui/log/cpd_record_pdf.h"
#include "ui/log/entry_editor.h"
#include "ui/log/log_text.h"
#include "ui/theme/icons.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kRingSize = 140;
constexpr qreal kRingStroke = 14.0;
constexpr int kCapBarHeight = 6;
// Opacities from 0 to 1, handed to theme::withAlpha: 0.10 lays the colour on at a tenth of its
// strength, so the text on top stays readable.
constexpr qreal kWarningTint = 0.10;
constexpr qreal kStudyTint = 0.14;
constexpr qreal kBadgeTint = 0.15;
constexpr int kBadgeSize = 48;

// An entry's hours in bold in its type's colour on a disc of that colour.
class HoursBadge : public QWidget {
public:
    HoursBadge(const QString& text, const QColor& color)
        : _text(text)
        , _color(color) {
        setObjectName(QStringLiteral("hoursBadge"));
        setFixedSize(kBadgeSize, kBadgeSize);
        // The font is looked up at paint time, so a theme change needs only a repaint. qOverload
        // picks the update() without arguments from its overloads.
        connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect());
        // The badge is a fixed square of 48, so a radius of half its width, 24, makes the rounded
        // fill a full circle.
        paint::roundedFill(painter, disc, disc.width() / 2, theme::withAlpha(_color, kBadgeTint));
        QFont font = Theme::instance().font(TypeStyle::titleSmall);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(_color);
        painter.drawText(disc, Qt::AlignCenter | Qt::TextSingleLine, _text);
    }

private:
    QString _text;
    QColor _color;
};

} // namespace

// Lays out a label and an amount on one line with the bar below. The texts stay empty until
// setTally, which can be called again to reuse the row for new numbers.
CapRow::CapRow(QWidget* parent)
    : QWidget(parent)
    , _label(new Label(QString(), TypeStyle::bodyMedium))
    , _amount(new Label(QString(), TypeStyle::labelLarge, &ColorRoles::onSurfaceVariant))
    , _bar(new Bar(kCapBarHeight)) {
    setObjectName(QStringLiteral("capRow"));
    _label->setObjectName(QStringLiteral("capLabel"));
    _amount->setObjectName(QStringLiteral("capAmount"));
    _bar->setObjectName(QStringLiteral("capBar"));
    auto* line = new QHBoxLayout();
    line->setSpacing(theme::kSpace8);
    line->addWidget(_label, 1);
    line->addWidget(_amount);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::kSpace4);
    column->addLayout(line);
    column->addWidget(_bar);
}

void CapRow::setTally(const TypeTally& tally) {
    const double cap = tally.type.maxHours;
    // Hours above the cap don't count, so they are cut off here too: with 12 counted and a cap of
    // 10, the row reads "10 / 10 max" and the bar is full rather than past its end.
    const double counted = std::min(tally.counted, cap);
    _label->setText(logpage::text(tally.type.label));
    _amount->setText(logpage::hours(counted) + QStringLiteral(" / ") + logpage::hours(cap) +
                     QStringLiteral(" max"));
    _bar->setColor(logpage::typeColor(tally.type.id));
    // The bar takes a share from 0 to 1, so 4 of 10 hours gives 0.4. A cap of zero shows an empty
    // bar instead of dividing by zero.
    _bar->setValue(cap > 0 ? counted / cap : 0.0);
}

// Takes what it needs from the entry while it is built and keeps only the id, the colour and the
// hours text. It doesn't follow later changes; the log screen makes new tiles instead.
EntryTile::EntryTile(const CpdEntry& entry, const CpdRules& rules, QWidget* parent)
    : Card(Card::Kind::outlined, parent)
    , _entryId(entry.id)
    , _color(logpage::typeColor(entry.type))
    , _hoursText(logpage::hours(entry.hours))
    , _detail(new Label(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant)) {
    setObjectName(QStringLiteral("entryTile"));
    setClickable(true);
    // With Ignored the layout disregards the tile's preferred width, so a long title can't make
    // the page wider; the tile takes the width it is given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const CpdActivityType& type = rules.type(entry.type);
    const bool noEvidence = logpage::needsEvidence(rules, entry);
    const bool shortReflection = logpage::reflectionTooShort(rules, entry);
    // Either shortcoming flags the tile, which changes the mark at its end from a green tick to an
    // orange error. The detail line below says which one it is, and names both when both apply.
    _flagged = noEvidence || shortReflection;

    auto* badge = new HoursBadge(logpage::hours(entry.hours), _color);
    auto* title = new ClampedLabel(logpage::text(entry.title), 2, TypeStyle::bodyLarge,
                                   &ColorRoles::onSurface);
    title->setObjectName(QStringLiteral("entryTitle"));
    QString detail =
        logpage::text(type.label) + QStringLiteral(" · ") + logpage::fmtDate(entry.date);
    if (noEvidence) {
        detail += QStringLiteral(" · needs evidence");
    }
    if (shortReflection) {
        detail += QStringLiteral(" · reflection too short");
    }
    _detail->setText(detail);
    _detail->setObjectName(QStringLiteral("entryDetail"));
    _detail->setWordWrap(true);
    // The tile acts as one button, so its name carries everything a screen reader should say. It
    // uses the full title, although the visible one is cut after two lines.
    setAccessibleName(logpage::text(entry.title) + QStringLiteral(", ") +
                      logpage::hours(entry.hours) + QStringLiteral(" hrs, ") + detail);

    auto* mark = new IconView(theme::icon(_flagged ? "error" : "check_circle"));
    mark->setObjectName(QStringLiteral("entryMark"));
    mark->setFixedColor(QColor(_flagged ? theme::kOrange : theme::kGreen));

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(_detail);
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace16);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    contentLayout()->addLayout(row);
}

QString EntryTile::hoursText() const {
    return _hoursText;
}

// Makes and places each widget that lasts as long as the screen. Year-dependent texts start out
// empty, and the cap rows, warning cards and tiles get empty layouts to be filled by _refresh.
LogScreen::LogScreen(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _body(new PageBody(900))
    , _years(new SegmentedButton())
    , _ring(new ProgressRing(kRingSize, kRingStroke))
    , _ringHours(new Label(QString(), TypeStyle::headlineMedium))
    , _ringTarget(new Label(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant))
    , _yearLabel(new Label(QString(), TypeStyle::titleMedium))
    , _status(wrappedLabel(QString(), TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant))
    , _caps(new QVBoxLayout())
    , _warnings(new QVBoxLayout())
    , _study(new Card(Card::Kind::filled))
    , _studyLine(wrappedLabel(QString(), TypeStyle::bodyLarge))
    , _draft(new Button(Button::Kind::text, QStringLiteral("Draft entry")))
    , _activities(nullptr)
    , _copy(new Button(Button::Kind::text, QStringLiteral("Copy record")))
    , _pdf(new Button(Button::Kind::text, QStringLiteral("Save as PDF…")))
    , _empty(wrappedLabel(QStringLiteral("No activities yet. Webinars, courses, reading, new "
                                         "projects at work and mentoring can all count."),
                          TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant))
    , _tileColumn(new QVBoxLayout())
    , _footnote(wrappedLabel(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant))
    , _log(new FloatingButton(theme::icon("add"), QStringLiteral("Log CPD"))) {
    setObjectName(QStringLiteral("logScreen"));
    _body->setObjectName(QStringLiteral("logBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_body);

    _body->addWidget(new SectionTitle(QStringLiteral("CPD log")));

    _years->setObjectName(QStringLiteral("yearChoice"));
    _years->setAccessibleName(QStringLiteral("CPD year"));
    // The number of segments is tied to the 0 to 2 range in showYear and shownYear and to the loop
    // in _refresh, so these must change together.
    for (int i = 0; i < 3; ++i) {
        _years->addSegment(QString());
    }
    // Connected once the segments exist, since showYear leads to _refresh, which writes to all
    // three of them.
    connect(_years, &SegmentedButton::currentIndexChanged, this, &LogScreen::showYear);
    _body->addWidget(_years);

    // The year: ring, label and status, then one row per activity type.
    auto* yearCard = new Card(Card::Kind::elevated);
    yearCard->setObjectName(QStringLiteral("yearCard"));
    _ring->setObjectName(QStringLiteral("yearRing"));
    // Holding the ring at its preferred size leaves the rest of the row to the heading beside it.
    _ring->setFixedSize(_ring->sizeHint());
    auto* centre = new QWidget();
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    _ringHours->setObjectName(QStringLiteral("ringHours"));
    _ringHours->setWeight(QFont::Bold);
    _ringHours->setAlignment(Qt::AlignHCenter);
    _ringTarget->setObjectName(QStringLiteral("ringTarget"));
    _ringTarget->setAlignment(Qt::AlignHCenter);
    centreColumn->addWidget(_ringHours);
    centreColumn->addWidget(_ringTarget);
    _ring->setChild(centre);
    _yearLabel->setObjectName(QStringLiteral("yearLabel"));
    _yearLabel->setWeight(QFont::Bold);
    _yearLabel->setWordWrap(true);
    _status->setObjectName(QStringLiteral("yearStatus"));
    auto* heading = new QVBoxLayout();
    heading->setSpacing(theme::kSpace4);
    // The stretches above and below keep the year label and status centred against the ring,
    // however many lines the text wraps to.
    heading->addStretch(1);
    heading->addWidget(_yearLabel);
    heading->addWidget(_status);
    heading->addStretch(1);
    auto* top = new QHBoxLayout();
    top->setSpacing(theme::kSpace24);
    top->addWidget(_ring, 0, Qt::AlignVCenter);
    top->addLayout(heading, 1);
    yearCard->contentLayout()->addLayout(top);
    yearCard->contentLayout()->addSpacing(theme::kSpace16);
    _caps->setSpacing(theme::kSpace12);
    yearCard->contentLayout()->addLayout(_caps);
    _body->addWidget(yearCard);

    _warnings->setSpacing(0);
    // An empty layout that marks where the warnings go, between the year card and the study card.
    // _refreshWarnings fills it, and with no warnings it holds no cards.
    _body->addLayout(_warnings);

    // Unlogged study time, offered as a draft entry.
    _study->setObjectName(QStringLiteral("studyCard"));
    _study->setContainerRole(&ColorRoles::surface);
    // The tint is laid over the plain surface role, so the card reads as a faint gold in whatever
    // theme is active.
    _study->setTint(theme::withAlpha(QColor(theme::kGold), kStudyTint));
    auto* sparkle = new IconView(theme::icon("auto_awesome"));
    sparkle->setFixedColor(QColor(theme::kGold));
    _studyLine->setObjectName(QStringLiteral("studyLine"));
    _studyLine->setWeight(QFont::Medium);
    auto* studyHelp =
        wrappedLabel(QStringLiteral("Log it as informal learning? You'll write the reflection "
                                    "yourself."),
                     TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
    auto* studyTexts = new QVBoxLayout();
    studyTexts->setSpacing(2);
    studyTexts->addWidget(_studyLine);
    studyTexts->addWidget(studyHelp);
    auto* studyRow = new QHBoxLayout();
    studyRow->setSpacing(theme::kSpace16);
    studyRow->addWidget(sparkle, 0, Qt::AlignTop);
    studyRow->addLayout(studyTexts, 1);
    studyRow->addWidget(_draft, 0, Qt::AlignVCenter);
    _study->contentLayout()->addLayout(studyRow);
    _draft->setObjectName(QStringLiteral("draftEntry"));
    // _draftHours is read when the button is clicked, not when it is connected, so the draft
    // starts with the hours of the latest refresh.
    connect(_draft, &QAbstractButton::clicked, this,
            [this] { openEntryEditor(_context, std::nullopt, _draftHours); });
    _body->addWidget(_study);

    // The activities, with the record as text or as a PDF.
    auto* actions = new QWidget();
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    _pdf->setObjectName(QStringLiteral("savePdf"));
    _pdf->setIcon(theme::icon("picture_as_pdf"));
    _copy->setObjectName(QStringLiteral("copyRecord"));
    _copy->setIcon(theme::icon("content_copy"));
    actionRow->addWidget(_pdf);
    actionRow->addWidget(_copy);
    connect(_copy, &QAbstractButton::clicked, this, &LogScreen::copyRecord);
    connect(_pdf, &QAbstractButton::clicked, this, &LogScreen::chooseRecordPdf);
    // Made here and not among the initialisers because it takes the finished row of buttons as its
    // trailing widget.
    _activities = new SectionTitle(QString(), actions);
    _activities->setObjectName(QStringLiteral("activitiesTitle"));
    _body->addWidget(_activities);

    _empty->setObjectName(QStringLiteral("emptyText"));
    _empty->setAlignment(Qt::AlignHCenter);
    _empty->setContentsMargins(theme::kSpace24, theme::kSpace16, theme::kSpace24, theme::kSpace16);
    _body->addWidget(_empty);
    _tileColumn->setSpacing(theme::kSpace4);
    _body->addLayout(_tileColumn);

    _footnote->setObjectName(QStringLiteral("rulesFootnote"));
    // Set once, as the rules stay the same while the app runs; _refresh leaves it alone.
    _footnote->setText(logpage::rulesFootnote(_context.controller.rules()));
    _footnote->setContentsMargins(theme::kFocusMargin, theme::kSpace16, theme::kFocusMargin, 0);
    _body->addWidget(_footnote);

    _log->setObjectName(QStringLiteral("logCpd"));
    // The button floats above the page and isn't part of the layout, so the body needs the extra
    // room set below to let its last lines scroll clear of it.
    _log->placeOver(this);
    _body->setRoomBelow(PageBody::kFloatingButtonRoom);
    connect(_log, &QAbstractButton::clicked, this,
            [this] { openEntryEditor(_context, std::nullopt, std::nullopt); });

    // Comes last because _refresh writes to nearly every widget and layout made above.
    _context.follow(this, [this] { _refresh(); });
}

// The list is asked for anew on each call, so _yearIndex means a position, with 0 for the year
// under way, and not a fixed year. The list must hold at least three years; at() would throw for
// an index beyond its end.
CpdYear LogScreen::shownYear() const {
    const std::vector<CpdYear> years = _context.controller.loggableYears();
    return years.at(static_cast<std::size_t>(std::clamp(_yearIndex, 0, 2)));
}

void LogScreen::showYear(int index) {
    // An index outside the three segments is ignored, and the year shown stays as it was.
    if (index < 0 || index > 2) {
        return;
    }
    _yearIndex = index;
    // Reached both from the control's own signal and from direct calls. If setCurrentIndex signals
    // back into this method, the index already matches and the exchange ends there. _yearIndex is
    // set first so that such a nested call sees the new year.
    if (_years->currentIndex() != index) {
        _years->setCurrentIndex(index);
    }
    _refresh();
}

// Rebuilds everything that depends on the state or the chosen year, with one summary feeding all
// parts so that they agree. Cap rows are reused, while warnings and tiles are made afresh.
void LogScreen::_refresh() {
    const AppController& controller = _context.controller;
    const std::vector<CpdYear> years = controller.loggableYears();
    for (int i = 0; i < 3; ++i) {
        const QString text = i == 0 ? QStringLiteral("This year")
                                    : logpage::text(years[static_cast<std::size_t>(i)].label());
        _years->segment(i)->setText(text);
        // The first segment reads only "This year", so its spoken name adds the year's own label;
        // the other two already show theirs.
        _years->segment(i)->setAccessibleName(
            i == 0 ? text + QStringLiteral(", ") + logpage::text(years[0].label()) : text);
        _years->segment(i)->update();
    }

    const CpdYear year = shownYear();
    const CpdYearSummary summary = controller.cpdSummary(year);
    const CpdRules& rules = controller.rules();
    const bool complete = summary.complete();
    // The colour follows whether the year is complete, while the filled part follows the progress.
    // The two come from separate answers of the summary.
    _ring->setColor(QColor(complete ? theme::kGreen : theme::kGold));
    _ring->setValue(summary.progress());
    _ringHours->setText(logpage::hours(summary.countedHours()));
    _ringTarget->setText(QStringLiteral("of ") + logpage::hours(rules.annualHours) +
                         QStringLiteral(" hrs"));
    _yearLabel->setText(logpage::text(year.label()));
    _status->setText(logpage::statusLine(summary, year, controller.now()));

    // The rules never change while the app runs; the rows are made once.
    const std::size_t types = summary.tallies.size();
    // Adds only the rows that are missing: with five types the first refresh makes five, and later
    // ones make none. This also ensures there is a row for each tally in the loop below.
    while (_capRows.size() < types) {
        auto* row = new CapRow();
        _caps->addWidget(row);
        _capRows.push_back(row);
    }
    std::size_t at = 0;
    // Rows are matched to types by position, so a row belongs to whichever tally comes at its
    // place in this order. setTally replaces label, colour and numbers together, which keeps each
    // row consistent.
    for (const auto& [id, tally] : summary.tallies) {
        _capRows[at++]->setTally(tally);
    }

    _refreshWarnings(summary.warnings());

    // In-app study time belongs to the year under way only.
    _draftHours = logpage::draftHours(controller.state().unloggedStudySeconds);
    // Below a quarter of an hour there is nothing worth drafting, as that is also the editor's
    // smallest amount: 0.2 hours hides the card and 0.25 shows it. For an earlier year it stays
    // hidden whatever the hours.
    const bool offerDraft = _yearIndex == 0 && _draftHours >= 0.25;
    _study->setVisible(offerDraft);
    _studyLine->setText(QStringLiteral("You've studied about ") + logpage::hours(_draftHours) +
                        QStringLiteral(" hrs in Orvanta"));

    const int count = static_cast<int>(summary.entries.size());
    _activities->setText(QStringLiteral("Activities (") + QString::number(count) +
                         QStringLiteral(")"));
    // A year without activities has nothing to put in a record, so both exports are off while the
    // empty text shows.
    _copy->setEnabled(count > 0);
    _pdf->setEnabled(count > 0);
    _empty->setVisible(count == 0);
    _refreshTiles(summary);
}

void LogScreen::_refreshWarnings(const std::vector<std::string>& warnings) {
    // Deleting a widget also takes it out of its layout, so _warnings needs no separate clearing.
    // The list must be emptied afterwards, as its pointers no longer lead anywhere.
    for (Card* card : _warningCards) {
        delete card;
    }
    _warningCards.clear();
    for (const std::string& warning : warnings) {
        auto* card = new Card(Card::Kind::filled);
        card->setObjectName(QStringLiteral("warningCard"));
        card->setContainerRole(&ColorRoles::surface);
        card->setTint(theme::withAlpha(QColor(theme::kOrange), kWarningTint));
        auto* icon = new IconView(theme::icon("warning_amber"));
        icon->setFixedColor(QColor(theme::kOrange));
        auto* text = wrappedLabel(logpage::text(warning));
        text->setObjectName(QStringLiteral("warningText"));
        auto* row = new QHBoxLayout();
        row->setSpacing(theme::kSpace12);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        card->contentLayout()->addLayout(row);
        // Cards are added in the summary's order, and the list beside the layout is what the next
        // refresh uses to delete them.
        _warnings->addWidget(card);
        _warningCards.push_back(card);
    }
}

void LogScreen::_refreshTiles(const CpdYearSummary& summary) {
    // Tiles are deleted at once and not later through the event loop. A refresh must therefore not
    // be started from inside a tile's own click; the handler below only opens the editor.
    for (EntryTile* tile : _tiles) {
        delete tile;
    }
    _tiles.clear();
    for (const CpdEntry& entry : summary.entries) {
        auto* tile = new EntryTile(entry, summary.rules);
        // The id is copied into the handler because the entry belongs to a summary that is gone by
        // the time of the click. The handler then looks the entry up again.
        connect(tile, &Card::clicked, this, [this, id = entry.id] { _openEntry(id); });
        _tileColumn->addWidget(tile);
        _tiles.push_back(tile);
    }
}

void LogScreen::_openEntry(const std::string& id) {
    const std::vector<CpdEntry>& entries = _context.controller.state().cpd;
    // Searches the entries of all years in the current state, so the editor gets the entry as it
    // is now and not as it was when the tile was made. An id that is no longer there opens
    // nothing. Passing *found copies the entry, so the stored one isn't touched by the form.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const CpdEntry& entry) { return entry.id == id; });
    if (found != entries.end()) {
        openEntryEditor(_context, *found, std::nullopt);
    }
}

void LogScreen::copyRecord() {
    // Exports the year on screen, not always the current one. The text replaces whatever was on
    // the clipboard.
    const std::string record = _context.controller.exportCpd(shownYear());
    QGuiApplication::clipboard()->setText(logpage::text(record));
    Snackbar::show(this, QStringLiteral("CPD record copied. Paste it into CIM's CPD platform or "
                                        "a document."));
}

void LogScreen::chooseRecordPdf() {
    // Only one save dialog at a time: another click brings the open one to the front.
    if (_pdfDialog) {
        _pdfDialog->raise();
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt gives an empty path when it can't determine a documents folder, and the home folder
    // stands in for it.
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    const QString suggested = QDir(folder).filePath(cpdpdf::defaultFileName(shownYear()));
    // Opened without a nested event loop; the answer comes back as a signal.
    auto* dialog = new QFileDialog(window(), QStringLiteral("Save CPD record as PDF"), suggested,
                                   QStringLiteral("PDF documents (*.pdf)"));
    dialog->setObjectName(QStringLiteral("pdfSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Adds the ending when the learner types a name without one: "record" is saved as
    // "record.pdf".
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(suggested);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    _pdfDialog = dialog;
    // fileSelected comes only when a file is accepted, so cancelling writes nothing.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { saveRecordPdf(path); });
    // open() makes the dialog modal to this window, so the learner can't switch the year between
    // the suggested name and the saving, which asks for the shown year again.
    dialog->open();
}

// Kept apart from the dialog, so a record can be written to a path directly. The summary is worked
// out at this moment and so includes changes made since the last refresh.
bool LogScreen::saveRecordPdf(const QString& path) {
    const AppController& controller = _context.controller;
    const CpdYear year = shownYear();
    const QString problem =
        cpdpdf::write(path, year, controller.cpdSummary(year), controller.state().profile);
    // An empty text means success. Anything else is already a sentence for the learner and is
    // shown as it is.
    if (!problem.isEmpty()) {
        Snackbar::show(this, problem);
        return false;
    }
    // Names the file without its folders, so "/docs/record.pdf" is announced as "record.pdf".
    Snackbar::show(this, QStringLiteral("CPD record saved as ") + QFileInfo(path).fileName() +
                             QStringLiteral("."));
    return true;
}

} // namespace orvanta
