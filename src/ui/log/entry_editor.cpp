/*
 * Builds the form page for one CPD activity and turns it into a stored entry. The constructor
 * seeds the working copy (type, hours, date, area) from an existing entry, from draft study hours
 * or from defaults, and _buildForm makes the fields. Picking a type, hours, date or area changes
 * the working copy at once, while the text fields are read when the counter or save() needs them.
 * save() runs its checks in order and hands the entry to the controller, then the page closes, for
 * a new entry only after its reward. _saving blocks a second save or a delete once one has begun.
 */
#include "ui/log/entry_editor.h"

#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/cpd.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/check_box.h"
#include "ui/components/dialog.h"
#include "ui/components/dropdown.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/section_title.h"
#include "ui/components/snackbar.h"
#include "ui/components/text_area.h"
#include "ui/components/text_field.h"
#include "ui/components/top_bar.h"
#include "ui/log/log_text.h"
#include "ui/page/page_navigator.h"
#include "ui/theme/icons.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

constexpr int kFormWidth = 720;
// Both minimums are compared with logpage::ruleLength, the measure also used for the reflection's
// total. The title is trimmed first, so "  ab " fails at 2.
constexpr int kTitleMin = 3;
constexpr int kLearnedMin = 20;
// Results of two separate dialogs, so they may share a value. Each must differ from
// Overlay::kDismissed, or Cancel would act like the confirming button.
constexpr int kDelete = 1;
constexpr int kPick = 1;

// The calendar widget works in QDate and the entry in Date. The two helpers pass year, month and
// day across unchanged, with months counted from 1.
QDate toQDate(const Date& day) {
    return QDate(day.year, day.month, day.day);
}

Date fromQDate(const QDate& day) {
    return Date{day.year(), day.month(), day.day()};
}

// A small outlined box with a caption over its content: the hours stepper
// and the date.
Card* captionedBox(const QString& caption, QLayout* content) {
    // The box has no parent yet; the layout it is added to gives it one. The caption goes in first
    // so that it stands above the content.
    auto* box = new Card(Card::Kind::outlined);
    box->contentLayout()->setContentsMargins(theme::kSpace16, theme::kSpace8, theme::kSpace8,
                                             theme::kSpace8);
    box->contentLayout()->setSpacing(0);
    box->contentLayout()->addWidget(
        new Label(caption, TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant));
    box->contentLayout()->addLayout(content);
    return box;
}

// The stock calendar in the theme's colours: the dialog's container, the
// primary colour for the chosen day, days out of range dimmed, weekends like
// weekdays and the month arrows as the app's icons.
void styleCalendar(QCalendarWidget* calendar) {
    // The colours are copied into palettes and text formats here, so a calendar keeps the ones it
    // was built with. openDatePicker builds a new calendar each time and so picks up the current
    // theme.
    const ColorRoles& c = Theme::instance().colors();
    QPalette palette = calendar->palette();
    // Active and Inactive get the same colours, so the calendar looks the same when its window
    // loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role :
             {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button}) {
            palette.setColor(group, role, c.surfaceContainerHigh);
        }
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            palette.setColor(group, role, c.onSurface);
        }
        palette.setColor(group, QPalette::Highlight, c.primary);
        palette.setColor(group, QPalette::HighlightedText, c.onPrimary);
    }
    // Qt paints days outside the minimum and maximum date with the Disabled group, so this is what
    // dims them.
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity));
    palette.setColor(QPalette::Disabled, QPalette::Base, c.surfaceContainerHigh);
    calendar->setPalette(palette);

    // Qt gives Saturday and Sunday a red text of its own, and only a weekday format replaces it;
    // the palette alone would leave them red.
    QTextCharFormat weekday;
    weekday.setForeground(c.onSurface);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekday);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekday);
    QTextCharFormat header;
    header.setForeground(c.onSurfaceVariant);
    calendar->setHeaderTextFormat(header);

    // The bar and its arrows are found by the object names Qt gives them internally. If a lookup
    // finds nothing, that part keeps its stock look and the rest still works.
    if (auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette barPalette = palette;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            // Qt fills the navigation bar with the Highlight role, which is the primary colour in
            // the day grid. The bar needs its own palette so that it blends with the dialog while
            // the chosen day stays primary.
            barPalette.setColor(group, QPalette::Highlight, c.surfaceContainerHigh);
            barPalette.setColor(group, QPalette::HighlightedText, c.onSurface);
        }
        bar->setPalette(barPalette);
        // A palette set on a widget itself wins over the one inherited from its parent, so the
        // bar's children are given theirs directly.
        for (QWidget* child : bar->findChildren<QWidget*>()) {
            child->setPalette(barPalette);
        }
    }
    const auto arrow = [&](const char* name, const char* icon) {
        if (auto* button = calendar->findChild<QToolButton*>(QLatin1String(name))) {
            button->setIcon(theme::toQIcon(theme::icon(icon), c.onSurfaceVariant));
        }
    };
    arrow("qt_calendar_prevmonth", "chevron_left");
    arrow("qt_calendar_nextmonth", "chevron_right");
}

} // namespace

// The initialisers depend on their order: context is moved into _context, so the date must come
// from _context.controller, and _type and _hours look at what was passed in. An existing entry
// wins over draft hours. With draftStudyHours 1.75 and no entry the copy starts as "informal" with
// 1.75 hours; with neither it starts as "formal" with 1 hour, dated now.
EntryEditor::EntryEditor(PageContext context, std::optional<CpdEntry> existing,
                         std::optional<double> draftStudyHours, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _editing(existing.has_value())
    , _fromDraft(!existing && draftStudyHours.has_value())
    , _original(existing)
    , _type(existing ? existing->type : (_fromDraft ? "informal" : "formal"))
    , _hours(existing ? existing->hours : draftStudyHours.value_or(1.0))
    , _date(existing ? existing->date : _context.controller.now())
    , _realm(existing ? existing->realm : std::nullopt)
    , _topBar(new TopBar(_editing ? QStringLiteral("Edit CPD activity")
                                  : QStringLiteral("Log CPD activity")))
    , _body(new PageBody(kFormWidth)) {
    setObjectName(QStringLiteral("entryEditor"));
    _body->setObjectName(QStringLiteral("editorBody"));
    connect(_topBar, &TopBar::backClicked, this, [this] { _close(); });
    if (_editing) {
        auto* remove = new IconButton(theme::icon("delete"), QStringLiteral("Delete activity"));
        remove->setObjectName(QStringLiteral("deleteEntry"));
        connect(remove, &QAbstractButton::clicked, this, [this] { askDelete(); });
        // The title bar's row ends with its actions.
        _topBar->layout()->addWidget(remove);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_topBar);
    layout->addWidget(_body, 1);
    // Comes last because the form is added to _body and reads the working copy set above.
    _buildForm(existing);
}

// Makes the fields from top to bottom, which is also their order on the page. Values are put in
// before the change signals are connected, so filling the form doesn't run the handlers while
// later widgets are still null. The _show methods at the end then bring the dependent texts into
// line.
void EntryEditor::_buildForm(const std::optional<CpdEntry>& existing) {
    const AppController& controller = _context.controller;
    const CpdRules& rules = controller.rules();

    _title = new OutlinedTextField(QStringLiteral("What did you do?"));
    _title->setObjectName(QStringLiteral("titleField"));
    _title->setHintText(QStringLiteral("e.g. CIM webinar on AI in B2B marketing"));
    if (existing) {
        _title->setText(logpage::text(existing->title));
    } else if (_fromDraft) {
        _title->setText(QStringLiteral("Orvanta study: lessons and practice questions"));
    }
    _body->addWidget(_title);

    _typeChoice = new Dropdown(QStringLiteral("Activity type"));
    _typeChoice->setObjectName(QStringLiteral("typeChoice"));
    // The label is for reading and the id travels as the item's data, so _type is matched and
    // stored by id whatever the label says.
    for (const CpdActivityType& type : rules.types) {
        _typeChoice->addItem(logpage::text(type.label) + QStringLiteral(" (max ") +
                                 logpage::hours(type.maxHours) + QStringLiteral(" hrs/yr)"),
                             logpage::text(type.id));
    }
    // An id the rules no longer have shows as their first type, and stays as
    // it is unless the learner picks a type.
    const int typeIndex = _typeChoice->findData(logpage::text(_type));
    // Set before the connection below. Otherwise falling back to index 0 for an unknown id could
    // run the handler and overwrite _type with the first type's id.
    _typeChoice->setCurrentIndex(typeIndex >= 0 ? typeIndex : 0);
    connect(_typeChoice, &Dropdown::currentIndexChanged, this, [this](int) {
        // _type has to change before _showType runs, since that method reads it to choose the help
        // text and the evidence label.
        _type = logpage::utf8(_typeChoice->currentData().toString());
        _showType();
    });
    _body->addWidget(_typeChoice);
    _typeHelp = wrappedLabel(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant);
    _typeHelp->setObjectName(QStringLiteral("typeHelp"));
    _typeHelp->setContentsMargins(theme::kFocusMargin + theme::kSpace16, 0, theme::kFocusMargin, 0);
    _body->addWidget(_typeHelp);

    // Hours and date side by side.
    auto* stepper = new QHBoxLayout();
    stepper->setSpacing(theme::kSpace4);
    auto* minus = new IconButton(theme::icon("remove"), QStringLiteral("Fewer hours"));
    minus->setObjectName(QStringLiteral("hoursMinus"));
    auto* plus = new IconButton(theme::icon("add"), QStringLiteral("More hours"));
    plus->setObjectName(QStringLiteral("hoursPlus"));
    _minus = minus;
    _plus = plus;
    _hoursLabel = new Label(QString(), TypeStyle::titleLarge);
    _hoursLabel->setObjectName(QStringLiteral("hoursValue"));
    _hoursLabel->setAlignment(Qt::AlignCenter);
    _hoursLabel->setMinimumWidth(56);
    stepper->addWidget(_minus);
    stepper->addWidget(_hoursLabel, 1);
    stepper->addWidget(_plus);
    connect(_minus, &QAbstractButton::clicked, this, [this] { _step(-kHoursStep); });
    connect(_plus, &QAbstractButton::clicked, this, [this] { _step(kHoursStep); });

    auto* dateRow = new QHBoxLayout();
    auto* dateButton = new Button(Button::Kind::text, QString());
    // The button stays empty until the end of this method. It is kept as a QAbstractButton in
    // _dateButton, and pickDate relies on it being a Button when it casts it back.
    dateButton->setObjectName(QStringLiteral("dateButton"));
    dateButton->setIcon(theme::icon("calendar_today"));
    _dateButton = dateButton;
    dateRow->addWidget(_dateButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    dateRow->addStretch(1);
    connect(_dateButton, &QAbstractButton::clicked, this, [this] { openDatePicker(); });

    auto* boxes = new QHBoxLayout();
    boxes->setSpacing(theme::kSpace12 - 2 * theme::kFocusMargin);
    Card* hoursBox = captionedBox(QStringLiteral("Hours"), stepper);
    hoursBox->setObjectName(QStringLiteral("hoursBox"));
    Card* dateBox = captionedBox(QStringLiteral("Date"), dateRow);
    dateBox->setObjectName(QStringLiteral("dateBox"));
    boxes->addWidget(hoursBox, 1);
    boxes->addWidget(dateBox, 1);
    _body->addLayout(boxes);

    _realmChoice = new Dropdown(QStringLiteral("Capability area (optional)"));
    _realmChoice->setObjectName(QStringLiteral("realmChoice"));
    // This item carries no data, so currentData() is an invalid QVariant for it, which the handler
    // below turns into "no area". As the first item it is also what an entry without an area
    // shows.
    _realmChoice->addItem(QStringLiteral("Not linked"));
    const ContentPack& content = controller.content();
    // Realms and tracks are both lists of Realm, so one loop over two pointers adds them in turn.
    // The stored id doesn't say which of the two lists it came from.
    for (const auto* list : {&content.realms(), &content.tracks()}) {
        for (const Realm& realm : *list) {
            _realmChoice->addItem(logpage::text(realm.name), logpage::text(realm.id));
        }
    }
    if (_realm) {
        int index = _realmChoice->findData(logpage::text(*_realm));
        if (index < 0) {
            // An area the content no longer has is kept, shown by its id,
            // unless the learner picks another.
            _realmChoice->addItem(logpage::text(*_realm), logpage::text(*_realm));
            // The added item is last, so its index is the count minus one. Its data is the id
            // itself, so picking another area and then this one again restores the same value.
            index = _realmChoice->count() - 1;
        }
        _realmChoice->setCurrentIndex(index);
    }
    connect(_realmChoice, &Dropdown::currentIndexChanged, this, [this](int) {
        const QVariant chosen = _realmChoice->currentData();
        // An invalid variant means "Not linked" and clears _realm; otherwise the item's id is
        // stored.
        _realm = chosen.isValid() ? std::optional(logpage::utf8(chosen.toString())) : std::nullopt;
    });
    _body->addWidget(_realmChoice);

    _body->addWidget(new SectionTitle(QStringLiteral("Reflection")));
    auto* asks = wrappedLabel(QStringLiteral("CIM asks for a short reflection on every activity. "
                                             "Write it in your own words."),
                              TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant);
    asks->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
    _body->addWidget(asks);
    _learned = new OutlinedTextArea(QStringLiteral("What did you learn?"), 3, 8);
    _learned->setObjectName(QStringLiteral("learnedField"));
    _apply = new OutlinedTextArea(QStringLiteral("How will you apply it?"), 2, 5);
    _apply->setObjectName(QStringLiteral("applyField"));
    _impact = new OutlinedTextArea(QStringLiteral("What impact could it have? (optional)"), 2, 5);
    _impact->setObjectName(QStringLiteral("impactField"));
    if (existing) {
        // The stored reflection, prefixes and all, comes back whole here, so
        // saving without touching the other two keeps it as it was.
        _learned->setText(logpage::text(existing->reflection));
    }
    // Made without a colour role because _showCounter sets a fixed colour, depending on whether
    // the minimum is reached.
    _counter = new Label(QString(), TypeStyle::bodySmall);
    _counter->setObjectName(QStringLiteral("reflectionCounter"));
    _counter->setContentsMargins(theme::kFocusMargin + theme::kSpace16, 0, theme::kFocusMargin, 0);
    // Connected only now, when all three areas and the counter exist. _showCounter reads every
    // area through reflection() and writes to _counter, so a signal from the setText above would
    // have met null pointers.
    for (OutlinedTextArea* area : {_learned, _apply, _impact}) {
        _body->addWidget(area);
        connect(area, &OutlinedTextArea::textChanged, this, &EntryEditor::_showCounter);
    }
    _body->addWidget(_counter);

    // The label is left empty here because _showType words it by whether the chosen type requires
    // evidence.
    _evidence = new OutlinedTextField(QString());
    _evidence->setObjectName(QStringLiteral("evidenceField"));
    _evidence->setHintText(
        QStringLiteral("Certificate link, file location, or a short description"));
    if (existing) {
        _evidence->setText(logpage::text(existing->evidence));
    }
    _body->addSpacing(theme::kSpace8);
    _body->addWidget(_evidence);

    _confirm = new CheckBox(
        QStringLiteral("I confirm this activity, its hours and the reflection are accurate."));
    _confirm->setObjectName(QStringLiteral("confirmBox"));
    // An entry being edited starts out confirmed, so a small change can be saved without ticking
    // the box again. A new entry starts unconfirmed and save() refuses it until the box is ticked.
    _confirm->setChecked(_editing, Animate::no);
    // Ticking the box clears the error that save() put on it. Unticking raises none; the next
    // save() checks again.
    connect(_confirm, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) {
            _confirm->setError(false);
        }
    });
    _body->addWidget(_confirm);

    _save = new Button(Button::Kind::filled,
                       _editing ? QStringLiteral("Save changes") : QStringLiteral("Log activity"));
    _save->setObjectName(QStringLiteral("saveEntry"));
    _save->setIcon(theme::icon("save"));
    connect(_save, &QAbstractButton::clicked, this, &EntryEditor::save);
    _body->addSpacing(theme::kSpace8);
    _body->addWidget(_save, 0, Qt::AlignLeft);

    // These need the finished form: _showType writes to _evidence, which is made long after the
    // type choice, and _showCounter reads all three reflection areas.
    _showType();
    _showHours();
    _showCounter();
    dateButton->setText(logpage::fmtDate(_date));
    dateButton->setAccessibleName(QStringLiteral("Date, ") + logpage::fmtDate(_date));
}

// Put together anew from the three areas on each call. The counter and save() both use it, so the
// length the learner sees is the length that is checked and stored.
std::string EntryEditor::reflection() const {
    return logpage::assembleReflection(_learned->text(), _apply->text(), _impact->text());
}

void EntryEditor::_step(double by) {
    // Each press moves a quarter hour; a value already past a limit (a long
    // draft) comes back inside by steps.
    if ((by < 0 && _hours <= kMinHours) || (by > 0 && _hours >= kMaxHours)) {
        return;
    }
    // A quarter is exact in binary, so hours that start on a quarter reach the limits exactly:
    // 34.75 goes to 35.0, where a further press on plus is refused, and 0.5 goes to 0.25, where
    // minus is.
    _hours += by;
    _showHours();
}

// Uses the same limits as _step, so a button is enabled just when its press would do something. A
// draft of 36.5 hours shows plus disabled and minus enabled until steps bring it below 35.
void EntryEditor::_showHours() {
    _hoursLabel->setText(logpage::hours(_hours));
    _hoursLabel->setAccessibleName(QStringLiteral("Hours, ") + logpage::hours(_hours));
    _minus->setEnabled(_hours > kMinHours);
    _plus->setEnabled(_hours < kMaxHours);
}

void EntryEditor::_showType() {
    const CpdRules& rules = _context.controller.rules();
    // Without any types there is nothing to look up, so the help text stays as it is and the
    // evidence counts as optional.
    if (rules.types.empty()) {
        _evidence->setLabel(QStringLiteral("Evidence (optional)"));
        return;
    }
    const CpdActivityType& type = rules.type(_type);
    QString help = logpage::text(type.examples);
    if (type.evidenceRequired) {
        help += QStringLiteral(" Evidence required.");
    }
    _typeHelp->setText(help);
    // The label informs but doesn't block: save() stores the entry whatever the evidence field
    // holds, and the log marks an entry that needs evidence on its tile.
    _evidence->setLabel(type.evidenceRequired ? QStringLiteral("Evidence (required for this type)")
                                              : QStringLiteral("Evidence (optional)"));
}

void EntryEditor::_showCounter() {
    const std::int64_t minimum = _context.controller.rules().reflectionMinChars;
    const std::int64_t length = logpage::ruleLength(reflection());
    // With a minimum of 100, a reflection of 80 shows "80 / 100 characters minimum" in orange, and
    // 100 already turns it green, the same boundary as in save(). Green covers the total only;
    // what was learned has a minimum of its own.
    _counter->setText(QString::number(length) + QStringLiteral(" / ") + QString::number(minimum) +
                      QStringLiteral(" characters minimum"));
    _counter->setFixedColor(QColor(length < minimum ? theme::kOrange : theme::kGreen));
}

Dialog* EntryEditor::openDatePicker() {
    // _datePicker is a QPointer, so it becomes null by itself when the dialog is destroyed, and
    // the picker can then be opened again.
    if (_datePicker) {
        return nullptr;
    }
    const AppController& controller = _context.controller;
    // The list runs from the newest year to the oldest, so the last one holds the earliest day
    // that can be picked. It must not be empty.
    const Date first = controller.loggableYears().back().start.date();
    const Date today = controller.now().date();
    auto* dialog = new Dialog(this, QStringLiteral("Date of the activity"));
    dialog->setObjectName(QStringLiteral("datePicker"));
    auto* calendar = new QCalendarWidget();
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setMinimumDate(toQDate(first));
    calendar->setMaximumDate(toQDate(today));
    // An older entry's date can lie before the first day on offer, and then the calendar starts on
    // that first day. Only OK or activating a day takes the date over; Cancel leaves the entry's
    // own date as it was.
    const Date shown = std::clamp(_date.date(), first, today);
    calendar->setSelectedDate(toQDate(shown));
    // The stock calendar draws the rest of this month like days that can be
    // picked: dim them.
    QTextCharFormat later;
    later.setForeground(
        theme::withAlpha(Theme::instance().colors().onSurface, theme::kDisabledContentOpacity));
    // Starts tomorrow and stops when the month changes. If today is 28 January it dims 29, 30 and
    // 31 and ends at 1 February; on the last day of a month it dims nothing.
    for (QDate day = toQDate(today).addDays(1); day.month() == today.month; day = day.addDays(1)) {
        calendar->setDateTextFormat(day, later);
    }
    calendar->setAccessibleName(QStringLiteral("Date of the activity"));
    // The weekend formats set in here don't undo the dimming above, because Qt lays a date's own
    // format over that of its weekday.
    styleCalendar(calendar);
    dialog->contentLayout()->addWidget(calendar);
    dialog->addAction(QStringLiteral("Cancel"), Overlay::kDismissed);
    dialog->addAction(QStringLiteral("OK"), kPick);
    // Enter or a double click on a day picks it at once.
    connect(calendar, &QCalendarWidget::activated, dialog, [dialog] { dialog->done(kPick); });
    // OK and activating a day both end in kPick, so the date is read in this one place. The
    // calendar lives inside the dialog and is asked for its date while the dialog finishes.
    connect(dialog, &Overlay::finished, this, [this, calendar](int result) {
        if (result == kPick) {
            pickDate(fromQDate(calendar->selectedDate()));
        }
    });
    _datePicker = dialog;
    dialog->open();
    // Focus moves once the dialog is open, so the arrow keys work on the days straight away.
    calendar->setFocus(Qt::OtherFocusReason);
    return dialog;
}

// Takes the day as given; the range is kept by the calendar's minimum and maximum, not here. The
// time of day that a new entry had from now() is dropped.
void EntryEditor::pickDate(const Date& day) {
    _date = DateTime::fromParts(day);
    auto* button = static_cast<Button*>(_dateButton);
    button->setText(logpage::fmtDate(_date));
    button->setAccessibleName(QStringLiteral("Date, ") + logpage::fmtDate(_date));
    // The new date's text may be wider or narrower than the old one, so the layout has to ask the
    // button for its size again.
    button->updateGeometry();
}

// Title and learned text are checked together so that both errors show at once; then come the
// total length and the confirmation. The first failing stage returns with nothing stored and the
// page still open. Once all pass, _saving keeps a second click from adding the entry again while
// the reward is showing.
void EntryEditor::save() {
    if (_saving) {
        return;
    }
    const AppController& controller = _context.controller;
    const std::int64_t minimum = controller.rules().reflectionMinChars;

    const QString title = logpage::trimmed(_title->text());
    const bool titleOk = logpage::ruleLength(logpage::utf8(title)) >= kTitleMin;
    _title->setErrorText(titleOk ? QString() : QStringLiteral("Give the activity a short title"));
    // Measured alone, so long answers in the other two areas can't make up for an empty one here.
    // An empty error text clears what an earlier attempt left.
    const bool learnedOk = logpage::ruleLength(logpage::utf8(_learned->text())) >= kLearnedMin;
    _learned->setErrorText(learnedOk ? QString() : QStringLiteral("Describe what you learned"));
    // The focus goes to the title if it failed, even when both did, and otherwise to the learned
    // area. The cast gives the two different field classes a common type for the conditional.
    if (!titleOk || !learnedOk) {
        (titleOk ? static_cast<QWidget*>(_learned) : _title)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The assembled text is measured, including the prefixes that joining adds, and the same
    // string is stored below. With a minimum of 100, a learned text of 30 passes the check above
    // but still stops here if the whole comes to 60.
    const std::string reflectionText = reflection();
    if (logpage::ruleLength(reflectionText) < minimum) {
        Snackbar::show(this, QStringLiteral("Add a little more reflection (at least ") +
                                 QString::number(minimum) +
                                 QStringLiteral(" characters in total)."));
        return;
    }
    if (!_confirm->isChecked()) {
        _confirm->setError(true);
        Snackbar::show(this, QStringLiteral("Please confirm the entry is accurate."));
        return;
    }

    // Editing starts from a copy of the original, so what the form doesn't set, such as the id and
    // fromApp, is carried over. _original is filled whenever _editing is true.
    CpdEntry entry = _editing ? *_original : CpdEntry{};
    if (!_editing) {
        entry.id = controller.newId();
        entry.fromApp = _fromDraft;
    }
    entry.title = logpage::utf8(title);
    entry.type = _type;
    entry.hours = _hours;
    entry.date = _date;
    entry.reflection = reflectionText;
    entry.evidence = logpage::utf8(logpage::trimmed(_evidence->text()));
    entry.realm = _realm;

    // Set before the controller is called and not reset anywhere, because from here the page is on
    // its way to closing.
    _saving = true;
    if (_editing) {
        _context.controller.updateCpdEntry(entry);
        _close();
        return;
    }
    const Reward reward = _context.controller.addCpdEntry(std::move(entry));
    // The page closes only when the reward has been shown. Passing this as the context means the
    // callback is dropped if the editor is destroyed before that.
    QCoro::connect(_context.showReward(this, reward, QStringLiteral("CPD logged")), this,
                   [this] { _close(); });
}

Dialog* EntryEditor::askDelete() {
    // A new entry isn't stored yet, so there is nothing to delete and no dialog opens.
    if (!_editing) {
        return nullptr;
    }
    auto* dialog = new Dialog(this, QStringLiteral("Delete this activity?"),
                              QStringLiteral("This removes it from your CPD log."));
    dialog->setObjectName(QStringLiteral("deleteDialog"));
    dialog->addAction(QStringLiteral("Cancel"), Overlay::kDismissed);
    Button* remove = dialog->addAction(QStringLiteral("Delete"), kDelete);
    remove->setContentRole(&ColorRoles::error);
    connect(dialog, &Overlay::finished, this, [this](int result) {
        // Cancel changes nothing. The _saving check also covers a save that began before the
        // answer came, so the entry isn't updated and deleted both.
        if (result != kDelete || _saving) {
            return;
        }
        _saving = true;
        _context.controller.deleteCpdEntry(_original->id);
        _close();
    });
    dialog->open();
    return dialog;
}

void EntryEditor::_close() {
    // The learner may already have left the page another way.
    if (_context.navigator.top() == this) {
        _context.navigator.pop(this);
    }
}

EntryEditor* openEntryEditor(const PageContext& context, std::optional<CpdEntry> existing,
                             std::optional<double> draftStudyHours) {
    // Covers three uses: an entry to edit, hours to draft from, or neither for a blank form. The
    // entry arrives by value, so the form works on its own copy and the log is unchanged until
    // save().
    auto* editor = new EntryEditor(context, std::move(existing), draftStudyHours);
    context.navigator.push(editor);
    return editor;
}

} // namespace orvanta
