/*
 * Provides the membership controls and the rules behind them: month names, grade entries, the date
 * a membership began, a slider for years of experience and a drop-down for the year of joining.
 * Both fields separate two paths. A change made in the control is shown and announced by the
 * field's own signal, while setYears and setYear show a stored value silently, so loading a
 * profile does not write it back.
 */
#include "ui/profile/membership_fields.h"

#include "ui/components/label.h"
#include "ui/components/slider.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace orvanta {

namespace membership {

QString monthName(std::int64_t month) {
    static constexpr std::array<const char*, 12> kMonths{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // Clamping first keeps at() in range: month 0 gives January and 13 gives December.
    return QString::fromLatin1(
        kMonths.at(static_cast<std::size_t>(std::clamp<std::int64_t>(month, 1, 12) - 1)));
}

void addGradeItems(Dropdown& dropdown) {
    for (int grade = 0; grade < static_cast<int>(kMembershipGradeNames.size()); ++grade) {
        const std::string_view text = label(static_cast<MembershipGrade>(grade));
        dropdown.addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                         grade);
    }
}

std::optional<DateTime> memberSince(MembershipGrade grade, std::optional<int> year,
                                    std::int64_t renewalMonth) {
    if (grade == MembershipGrade::none || !year) {
        return std::nullopt;
    }
    const int month = static_cast<int>(std::clamp<std::int64_t>(renewalMonth, 1, 12));
    // A membership with year 2019 and renewal month 4 gives 1 April 2019.
    return DateTime::fromParts(Date{*year, month, 1});
}

} // namespace membership

ExperienceField::ExperienceField(QWidget* parent)
    : QWidget(parent)
    , _text(new Label(QString(), TypeStyle::bodyLarge))
    , _slider(new Slider())
    , _hint(wrappedLabel(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::kSpace4);
    _text->setObjectName(QStringLiteral("yearsText"));
    _slider->setObjectName(QStringLiteral("yearsSlider"));
    _slider->setAccessibleName(QStringLiteral("Years of marketing experience"));
    _slider->setRange(0, membership::kMaxYearsExperience);
    // Set before valueChanged is connected, so this starting value is not announced as a choice.
    _slider->setValue(3);
    _hint->setObjectName(QStringLiteral("yearsHint"));
    column->addWidget(_text);
    column->addWidget(_slider);
    column->addWidget(_hint);
    connect(_slider, &QAbstractSlider::valueChanged, this, [this](int years) {
        _show(years);
        Q_EMIT yearsChanged(years);
    });
    _show(_slider->value());
}

int ExperienceField::years() const {
    return _slider->value();
}

void ExperienceField::setYears(std::int64_t years) {
    // The slider and the text have different limits: a stored 30 puts the slider at 25 while the
    // text and hint use 30. A stored -2 shows as 0 in both.
    const int shown =
        static_cast<int>(std::clamp<std::int64_t>(years, _slider->minimum(), _slider->maximum()));
    {
        // Unblocked, valueChanged would emit yearsChanged with the clamped number, and a listener
        // could store 25 over the learner's 30.
        const QSignalBlocker quiet(_slider);
        _slider->setValue(shown);
    }
    _slider->update();
    // A stored count above the slider's range is still the learner's own.
    _show(static_cast<int>(std::max<std::int64_t>(years, 0)));
}

void ExperienceField::_show(int years) {
    _text->setText(QStringLiteral("Years of marketing experience: ") + QString::number(years));
    _hint->setText(hint(years));
}

QString ExperienceField::hint(int years) {
    // The bands are 0 to 1, 2 to 4, 5 to 14, and 15 upwards.
    if (years < 2) {
        return QStringLiteral(
            "Affiliate for now; Associate needs about 2 years in a marketing role");
    }
    if (years <= 4) {
        return QStringLiteral("Associate (ACIM) is likely");
    }
    if (years <= 14) {
        return QStringLiteral("Member (MCIM) is likely");
    }
    return QStringLiteral("Fellow (FCIM) may be possible");
}

JoinedYearField::JoinedYearField(int currentYear, QWidget* parent)
    : Dropdown(QStringLiteral("Year you joined CIM"), parent) {
    setObjectName(QStringLiteral("joinedField"));
    // This entry carries no data, which is how year() tells it from a real year.
    addItem(QStringLiteral("Not sure"));
    // With 2026 as the current year the entries run from 2026 down to 1996.
    for (int back = 0; back < membership::kYearsShown; ++back) {
        addItem(QString::number(currentYear - back), currentYear - back);
    }
    setCurrentIndex(0);
    setSupportingText(QStringLiteral("Matters for the 2026 rule-change transition."));
    connect(this, &Dropdown::currentIndexChanged, this, [this] {
        // The flag silences yearChosen alone; currentIndexChanged still reaches other listeners,
        // which blocking the signals would prevent.
        if (!_quiet) {
            Q_EMIT yearChosen(year());
        }
    });
}

std::optional<int> JoinedYearField::year() const {
    const QVariant chosen = currentData();
    return chosen.isValid() ? std::optional<int>(chosen.toInt()) : std::nullopt;
}

void JoinedYearField::setYear(std::optional<int> year) {
    int index = year ? findData(*year) : 0;
    if (index < 0) {
        // The list runs from the newest year down; the stray year goes where
        // it belongs in that order.
        std::vector<std::pair<QString, QVariant>> items;
        for (int i = 0; i < count(); ++i) {
            items.emplace_back(itemText(i), itemData(i));
        }
        // The search starts after "Not sure" and stops at the first older year. In a list from
        // 2026 to 1996, 2027 lands before 2026, while 1990 finds nothing older and goes to the
        // end.
        auto at = std::find_if(items.begin() + 1, items.end(),
                               [&](const auto& item) { return item.second.toInt() < *year; });
        items.insert(at, {QString::number(*year), *year});
        // Clearing and refilling can move the current index, which must not count as a choice.
        _quiet = true;
        clear();
        for (const auto& [text, value] : items) {
            addItem(text, value);
        }
        _quiet = false;
        // The rebuilt list has new positions, so the index is looked up again; the added year
        // stays in the list from now on.
        index = findData(*year);
    }
    _quiet = true;
    setCurrentIndex(index);
    _quiet = false;
}

} // namespace orvanta
