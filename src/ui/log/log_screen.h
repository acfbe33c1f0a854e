#pragma once

#include "core/data/cpd_entry.h"
#include "core/domain/cpd.h"
#include "ui/components/card.h"
#include "ui/page/page_context.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace orvanta {

class Bar;
class Button;
class EntryEditor;
class FloatingButton;
class IconView;
class Label;
class PageBody;
class ProgressRing;
class SectionTitle;
class SegmentedButton;

// One activity type's hours in a year: its label, the counted hours up to the
// cap against the cap, and a bar in the type's colour.
class CapRow : public QWidget {
    Q_OBJECT

public:
    explicit CapRow(QWidget* parent = nullptr);

    void setTally(const TypeTally& tally);

private:
    Label* _label;
    Label* _amount;
    Bar* _bar;
};

// One logged activity: its hours on a badge in the type's colour, its title,
// the type, the date and what the entry still lacks. Clicking opens it.
class EntryTile : public Card {
    Q_OBJECT

public:
    EntryTile(const CpdEntry& entry, const CpdRules& rules, QWidget* parent = nullptr);

    const std::string& entryId() const { return _entryId; }
    QString hoursText() const;
    QColor badgeColor() const { return _color; }
    // The orange error icon, else the green check.
    bool flagged() const { return _flagged; }

private:
    std::string _entryId;
    QColor _color;
    bool _flagged = false;
    QString _hoursText;
    Label* _detail;
};

// The Log tab: one CPD year at a time (this year or one of the two before
// it) with its counted hours, deadline, caps and warnings, a prompt to log
// in-app study time, the year's activities, and the record as text or PDF.
// Refreshes in place on every change of the learner's state.
class LogScreen : public QWidget {
    Q_OBJECT

public:
    explicit LogScreen(PageContext context, QWidget* parent = nullptr);

    // 0 is the current year, 1 and 2 the two before it.
    int yearIndex() const { return _yearIndex; }
    void showYear(int index);
    CpdYear shownYear() const;

    // Puts the shown year's record on the clipboard and says so.
    void copyRecord();
    // Asks where to save the shown year's record as a PDF; writes it once a
    // file is chosen.
    void chooseRecordPdf();
    // Writes the shown year's record to path and says how it went; true when
    // it was written.
    bool saveRecordPdf(const QString& path);

private:
    void _refresh();
    void _refreshWarnings(const std::vector<std::string>& warnings);
    void _refreshTiles(const CpdYearSummary& summary);
    void _openEntry(const std::string& id);

    PageContext _context;
    int _yearIndex = 0;
    PageBody* _body;
    SegmentedButton* _years;
    ProgressRing* _ring;
    Label* _ringHours;
    Label* _ringTarget;
    Label* _yearLabel;
    Label* _status;
    QVBoxLayout* _caps;
    std::vector<CapRow*> _capRows;
    QVBoxLayout* _warnings;
    std::vector<Card*> _warningCards;
    Card* _study;
    Label* _studyLine;
    Button* _draft;
    double _draftHours = 0.0;
    SectionTitle* _activities;
    Button* _copy;
    Button* _pdf;
    Label* _empty;
    QVBoxLayout* _tileColumn;
    std::vector<EntryTile*> _tiles;
    Label* _footnote;
    FloatingButton* _log;
    QPointer<QFileDialog> _pdfDialog;
};

} // namespace orvanta
