#pragma once

#include "core/data/date_time.h"
#include "core/data/profile.h"
#include "ui/components/dropdown.h"

#include <QWidget>

#include <optional>

namespace orvanta {

class Label;
class Slider;

// The profile facts the first-run profile page and the Profile tab both ask
// for, with the same controls and rules on each.
namespace membership {

// How many years the joining-year list offers: this year and the thirty before it.
inline constexpr int kYearsShown = 31;
inline constexpr int kMaxYearsExperience = 25;

// "January" to "December" for 1 to 12; a month outside that range is read as
// the nearest one.
QString monthName(std::int64_t month);
// The five grades in rank order, each shown by its label, holding the grade's
// number as data.
void addGradeItems(Dropdown& dropdown);
// Member since: the first day of the renewal month in the year of joining,
// and none without a graded or affiliate membership or without a year.
std::optional<DateTime> memberSince(MembershipGrade grade, std::optional<int> year,
                                    std::int64_t renewalMonth);

} // namespace membership

// "Years of marketing experience: n", a slider from 0 to 25 and beneath it
// the membership grade those years suggest.
class ExperienceField : public QWidget {
    Q_OBJECT

public:
    explicit ExperienceField(QWidget* parent = nullptr);

    int years() const;
    // Shows a stored value without announcing it as the learner's change.
    void setYears(std::int64_t years);

    // The hint under the years of experience.
    static QString hint(int years);

Q_SIGNALS:
    // The learner moved the slider.
    void yearsChanged(int years);

private:
    void _show(int years);

    Label* _text;
    Slider* _slider;
    Label* _hint;
};

// The drop-down "Year you joined CIM": "Not sure" (no year), then this year
// down to thirty years before it.
class JoinedYearField : public Dropdown {
    Q_OBJECT

public:
    explicit JoinedYearField(int currentYear, QWidget* parent = nullptr);

    std::optional<int> year() const;
    // Shows a stored year without announcing it as the learner's change; a
    // year outside the list (from another device) is added in its place.
    void setYear(std::optional<int> year);

Q_SIGNALS:
    // The learner chose an entry.
    void yearChosen(std::optional<int> year);

private:
    bool _quiet = false;
};

} // namespace orvanta
