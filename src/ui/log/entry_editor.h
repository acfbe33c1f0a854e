#pragma once

#include "core/data/cpd_entry.h"
#include "core/data/date_time.h"
#include "ui/components/dialog.h"
#include "ui/page/page_context.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QAbstractButton;

namespace orvanta {

class Button;
class CheckBox;
class Dropdown;
class IconButton;
class Label;
class OutlinedTextArea;
class OutlinedTextField;
class PageBody;
class TopBar;

// The page on which one CPD activity is written or edited: title, type,
// hours, date, capability area, a reflection in three parts and evidence. It
// checks them and hands the entry to the controller; a new entry's reward is
// shown before the page closes. Going back discards the working copy.
class EntryEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr double kHoursStep = 0.25;
    static constexpr double kMinHours = 0.25;
    // One entry's limit, whatever the rules' annual hours.
    static constexpr double kMaxHours = 35.0;

    // With `existing` it edits that entry; with `draftStudyHours` it drafts an
    // entry from in-app study time; with neither it starts a blank one.
    EntryEditor(PageContext context, std::optional<CpdEntry> existing,
                std::optional<double> draftStudyHours, QWidget* parent = nullptr);

    bool isEditing() const { return _editing; }

    // The working copy.
    std::string typeId() const { return _type; }
    double hours() const { return _hours; }
    DateTime date() const { return _date; }
    std::optional<std::string> realm() const { return _realm; }
    // The reflection as it would be stored.
    std::string reflection() const;

    // The date picker: from the first day of the oldest loggable year to
    // today. Returns the open dialog; none while one is already open.
    Dialog* openDatePicker();
    // A picked day means that day at local midnight.
    void pickDate(const Date& day);

    // Checks the form and saves the entry, as the save button does.
    void save();
    // Asks whether to delete the entry; only "Delete" removes it.
    Dialog* askDelete();

private:
    void _buildForm(const std::optional<CpdEntry>& existing);
    void _step(double by);
    void _showHours();
    void _showType();
    void _showCounter();
    void _close();

    PageContext _context;
    bool _editing;
    bool _fromDraft;
    std::optional<CpdEntry> _original;
    std::string _type;
    double _hours;
    DateTime _date;
    std::optional<std::string> _realm;
    bool _saving = false;

    TopBar* _topBar;
    PageBody* _body;
    OutlinedTextField* _title = nullptr;
    Dropdown* _typeChoice = nullptr;
    Label* _typeHelp = nullptr;
    QAbstractButton* _minus = nullptr;
    QAbstractButton* _plus = nullptr;
    Label* _hoursLabel = nullptr;
    QAbstractButton* _dateButton = nullptr;
    Label* _dateLabel = nullptr;
    Dropdown* _realmChoice = nullptr;
    OutlinedTextArea* _learned = nullptr;
    OutlinedTextArea* _apply = nullptr;
    OutlinedTextArea* _impact = nullptr;
    Label* _counter = nullptr;
    OutlinedTextField* _evidence = nullptr;
    CheckBox* _confirm = nullptr;
    Button* _save = nullptr;
    QPointer<Dialog> _datePicker;
};

// Pushes the entry editor as a new page and gives it.
EntryEditor* openEntryEditor(const PageContext& context, std::optional<CpdEntry> existing,
                             std::optional<double> draftStudyHours);

} // namespace orvanta
