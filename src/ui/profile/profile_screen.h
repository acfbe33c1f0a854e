#pragma once

#include "ui/page/page_context.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace orvanta {

class BadgeTile;
class CareerLadder;
class Dialog;
class Dropdown;
class ExperienceField;
class JoinedYearField;
class Label;
class ListTile;
class PageBody;
class SectionTitle;
class SegmentedButton;
class Slider;
class Switch;

// The Profile tab: the career ladder, the badges, the CIM details the
// Chartered path depends on, the study habit, cloud sync and app updates,
// and resetting all data. Every change is one controller call that saves it
// at once; the controls follow the state in place, so a change from
// elsewhere (a sync) shows at once without disturbing what has focus.
class ProfileScreen : public QWidget {
    Q_OBJECT

public:
    explicit ProfileScreen(PageContext context, QWidget* parent = nullptr);

    // The sync card goes under "Cloud sync": give one only when the app has a
    // sync engine. The update card goes under "App updates". Each section
    // shows once its card is given; the page takes ownership.
    void setSyncCard(QWidget* card);
    void setUpdateCard(QWidget* card);

    // Open the dialogs as their tiles do, and give them.
    Dialog* openNameDialog();
    Dialog* openResetDialog();

private:
    QWidget* _buildDetails();
    QWidget* _buildHabit();
    QWidget* _buildAbout();
    // A section title and an empty place for a card, hidden until it has one.
    QWidget* _slot(const QString& title);
    static void _fill(QWidget* section, QWidget* card);
    void _refresh();

    PageContext _context;
    PageBody* _body;
    CareerLadder* _ladder;
    SectionTitle* _badgesTitle;
    std::vector<BadgeTile*> _badges;
    ListTile* _name = nullptr;
    Dropdown* _grade = nullptr;
    ExperienceField* _experience = nullptr;
    Dropdown* _renewal = nullptr;
    JoinedYearField* _joined = nullptr;
    Switch* _level7 = nullptr;
    Switch* _assessment = nullptr;
    Switch* _chartered = nullptr;
    SegmentedButton* _mode = nullptr;
    Label* _daysText = nullptr;
    Slider* _days = nullptr;
    Label* _best = nullptr;
    QWidget* _syncSection = nullptr;
    QWidget* _updateSection = nullptr;
    ListTile* _reset = nullptr;
};

} // namespace orvanta
