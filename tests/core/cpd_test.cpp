#include "core/domain/cpd.h"

#include "core/data/format_error.h"
#include "support/core/test_files.h"
#include "support/core/test_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using test::at;
using testing::ElementsAre;
using testing::IsEmpty;

// Training: capped at 5 hours, evidence required. Reading: capped at 35, no
// evidence needed. 35 hours a year, reflections of at least 50 characters.
CpdRules smallRules() {
    return CpdRules::fromJson(test::readTestJson("rules/small_rules.json"));
}

const std::string kReflection(60, 'r');

CpdEntry entry(const DateTime& date, double hours, std::string type = "informal",
               std::string evidence = "", std::string reflection = kReflection) {
    CpdEntry e;
    e.id = date.toString() + type;
    e.title = "Activity";
    e.type = std::move(type);
    e.hours = hours;
    e.date = date;
    e.evidence = std::move(evidence);
    e.reflection = std::move(reflection);
    return e;
}

const CpdYear k2025 = CpdYear::containing(at(2025, 6, 1), 1);

TEST(CpdRules, ReadsEveryFieldAndIgnoresUnlistedKeys) {
    const CpdRules rules = smallRules();
    EXPECT_EQ(rules.annualHours, 35.0);
    EXPECT_EQ(rules.reflectionMinChars, 50);
    EXPECT_EQ(rules.consecutiveYearsForChartered, 3);
    ASSERT_EQ(rules.types.size(), 2u);
    EXPECT_EQ(rules.types[0], (CpdActivityType{.id = "formal",
                                               .label = "Training",
                                               .maxHours = 5,
                                               .evidenceRequired = true,
                                               .examples = "Courses with a certificate."}));
    EXPECT_EQ(rules.types[1].maxHours, 35.0);
    EXPECT_EQ(rules.lastVerified, "March 2026");
    EXPECT_EQ(rules.sourceUrl, "https://example.org/cpd");
    EXPECT_EQ(rules.transitionCutoff, at(2026, 9, 1));
    EXPECT_EQ(rules.transitionYears, 3);
}

TEST(CpdRules, UnknownTypeIdFallsBackToTheFirstType) {
    const CpdRules rules = smallRules();
    EXPECT_EQ(rules.type("informal").label, "Reading");
    EXPECT_EQ(rules.type("onTheJob").label, "Training");
}

TEST(CpdRules, ShippedRulesReadAndEachCapIsItsShareOfTheYear) {
    std::ifstream in(ORVANTA_ASSETS "/rules/cim_cpd_rules.json", std::ios::binary);
    ASSERT_TRUE(in);
    const Json json = Json::parse(in);
    const CpdRules rules = CpdRules::fromJson(json);

    std::vector<std::string> ids;
    for (std::size_t i = 0; i < rules.types.size(); ++i) {
        ids.push_back(rules.types[i].id);
        const auto capPct = json["types"][i]["capPct"].get<std::int64_t>();
        EXPECT_DOUBLE_EQ(rules.types[i].maxHours, rules.annualHours * capPct / 100)
            << rules.types[i].id;
    }
    EXPECT_THAT(ids, ElementsAre("formal", "onTheJob", "professional", "informal", "other"));
}

struct RulesFault {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* path;
};

void PrintTo(const RulesFault& row, std::ostream* os) {
    *os << row.name;
}

class CpdRulesStrictness : public testing::TestWithParam<RulesFault> {};

TEST_P(CpdRulesStrictness, FailsNamingTheKey) {
    Json json = test::readTestJson("rules/small_rules.json");
    GetParam().spoil(json);
    try {
        CpdRules::fromJson(json);
        FAIL() << "read a spoilt rules file";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.path(), GetParam().path) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CpdRulesStrictness,
    testing::Values(
        RulesFault{"MissingId", [](Json& j) { j.erase("id"); }, "id"},
        RulesFault{"LabelNotText", [](Json& j) { j["label"] = 1; }, "label"},
        RulesFault{"AnnualHoursAsText", [](Json& j) { j["annualHours"] = "35"; }, "annualHours"},
        RulesFault{"ReflectionMinimumWithFraction", [](Json& j) { j["reflectionMinChars"] = 50.0; },
                   "reflectionMinChars"},
        RulesFault{"YearsNull", [](Json& j) { j["consecutiveYearsForChartered"] = nullptr; },
                   "consecutiveYearsForChartered"},
        RulesFault{"NoTypes", [](Json& j) { j["types"] = Json::array(); }, "types"},
        RulesFault{"TypeNotObject", [](Json& j) { j["types"][1] = "formal"; }, "types[1]"},
        RulesFault{"CapPercentageWithFraction", [](Json& j) { j["types"][0]["capPct"] = 14.5; },
                   "types[0].capPct"},
        RulesFault{"MissingMaxHours", [](Json& j) { j["types"][1].erase("maxHours"); },
                   "types[1].maxHours"},
        RulesFault{"EvidenceRuleAsText", [](Json& j) { j["types"][0]["evidenceRequired"] = "yes"; },
                   "types[0].evidenceRequired"},
        RulesFault{"CutoffNotIso", [](Json& j) { j["transitionCutoff"] = "1 September 2026"; },
                   "transitionCutoff"},
        RulesFault{"MissingTransitionYears", [](Json& j) { j.erase("transitionYears"); },
                   "transitionYears"},
        RulesFault{"NotAnObject", [](Json& j) { j = Json::array(); }, ""}),
    [](const testing::TestParamInfo<RulesFault>& row) { return std::string(row.param.name); });

struct YearCase {
    const char* name;
    DateTime date;
    std::int64_t renewalMonth;
    const char* label;
    DateTime deadline;
};

void PrintTo(const YearCase& row, std::ostream* os) {
    *os << row.name;
}

class CpdYearContaining : public testing::TestWithParam<YearCase> {};

TEST_P(CpdYearContaining, AlignsToTheRenewalMonth) {
    const YearCase& row = GetParam();
    const CpdYear year = CpdYear::containing(row.date, row.renewalMonth);
    EXPECT_EQ(year.label(), row.label);
    EXPECT_EQ(year.deadline, row.deadline);
    EXPECT_TRUE(year.contains(row.date));
}

INSTANTIATE_TEST_SUITE_P(
    Months, CpdYearContaining,
    testing::Values(YearCase{"JanuaryLastDay", at(2025, 12, 31, 23, 59), 1,
                             "Jan 2025 \u2013 Dec 2025", at(2026, 1, 31, 23, 59, 59)},
                    YearCase{"DecemberBeforeRenewal", at(2025, 11, 30, 12), 12,
                             "Dec 2024 \u2013 Nov 2025", at(2025, 12, 31, 23, 59, 59)},
                    YearCase{"DecemberRenewalDay", at(2025, 12, 1), 12, "Dec 2025 \u2013 Nov 2026",
                             at(2026, 12, 31, 23, 59, 59)},
                    YearCase{"MarchBeforeRenewal", at(2026, 2, 15), 3, "Mar 2025 \u2013 Feb 2026",
                             at(2026, 3, 31, 23, 59, 59)},
                    YearCase{"SeptemberAcrossNewYear", at(2026, 1, 10), 9,
                             "Sep 2025 \u2013 Aug 2026", at(2026, 9, 30, 23, 59, 59)},
                    YearCase{"FebruaryDeadlineInLeapYear", at(2023, 2, 1), 2,
                             "Feb 2023 \u2013 Jan 2024", at(2024, 2, 29, 23, 59, 59)},
                    // Stored months outside 1 to 12 are read as the nearest of them.
                    YearCase{"MonthZeroReadAsJanuary", at(2025, 5, 5), 0,
                             "Jan 2025 \u2013 Dec 2025", at(2026, 1, 31, 23, 59, 59)},
                    YearCase{"MonthThirteenReadAsDecember", at(2025, 5, 5), 13,
                             "Dec 2024 \u2013 Nov 2025", at(2025, 12, 31, 23, 59, 59)}),
    [](const testing::TestParamInfo<YearCase>& row) { return std::string(row.param.name); });

TEST(CpdYear, StartBelongsToTheYearAndEndToTheNext) {
    const CpdYear year = CpdYear::containing(at(2025, 4, 1), 3);
    EXPECT_EQ(year.start, at(2025, 3, 1));
    EXPECT_EQ(year.end, at(2026, 3, 1));
    EXPECT_TRUE(year.contains(at(2025, 3, 1)));
    EXPECT_TRUE(year.contains(at(2026, 3, 1).addMicros(-1)));
    EXPECT_FALSE(year.contains(at(2026, 3, 1)));
    EXPECT_EQ(CpdYear::containing(at(2026, 3, 1), 3).start, year.end);
}

TEST(CpdYear, PreviousYearEndsWhereThisOneStarts) {
    // The renewal month starts in winter time and the year before starts in summer.
    const CpdYear year = CpdYear::containing(at(2025, 11, 2), 11);
    const CpdYear before = year.previous(11);
    EXPECT_EQ(before.start, at(2024, 11, 1));
    EXPECT_EQ(before.end, year.start);
    EXPECT_EQ(before.previous(11).label(), "Nov 2023 \u2013 Oct 2024");
}

TEST(CpdSummary, TakesOnlyTheYearsEntriesNewestFirstKeepingLogOrderForTies) {
    std::vector<CpdEntry> entries{entry(at(2025, 3, 3, 9), 1), entry(at(2024, 12, 31, 23), 1),
                                  entry(at(2025, 5, 1), 1),    entry(at(2025, 3, 3, 9), 2),
                                  entry(at(2026, 1, 1), 1),    entry(at(2025, 3, 3, 9), 3)};
    const CpdYearSummary summary = cpd::summarise(k2025, smallRules(), entries);
    std::vector<double> hours;
    for (const CpdEntry& e : summary.entries) {
        hours.push_back(e.hours);
    }
    EXPECT_THAT(hours, ElementsAre(1, 1, 2, 3));
    EXPECT_EQ(summary.entries[0].date, at(2025, 5, 1));
    EXPECT_EQ(summary.loggedHours(), 7);
}

TEST(CpdSummary, HasATallyForEveryTypeAndCountsUnknownTypesUnderTheFirst) {
    const CpdYearSummary summary =
        cpd::summarise(k2025, smallRules(), {entry(at(2025, 2, 1), 2, "mentoring", "cert.pdf")});
    ASSERT_EQ(summary.tallies.size(), 2u);
    EXPECT_EQ(summary.tallies.find("formal")->logged, 2);
    EXPECT_EQ(summary.tallies.find("formal")->counted, 2);
    EXPECT_EQ(summary.tallies.find("informal")->logged, 0);
}

TEST(CpdSummary, AYearWithEntriesNeedsAtLeastOneType) {
    CpdRules rules = smallRules();
    rules.types.clear();
    EXPECT_NO_THROW(cpd::summarise(k2025, rules, {}));
    EXPECT_THROW(cpd::summarise(k2025, rules, {entry(at(2025, 2, 1), 1)}), std::out_of_range);
}

struct TrainingCase {
    const char* name;
    double evidenced;
    double unevidenced;
    double counted;
    double contribution;
    std::vector<std::string> warnings;
};

void PrintTo(const TrainingCase& row, std::ostream* os) {
    *os << row.name;
}

class CpdCapsAndEvidence : public testing::TestWithParam<TrainingCase> {};

TEST_P(CpdCapsAndEvidence, CapAppliesOnlyWhenAddingUpAndOnlyToEvidencedHours) {
    const TrainingCase& row = GetParam();
    std::vector<CpdEntry> entries{
        entry(at(2025, 4, 1), row.evidenced, "formal", "certificate.pdf")};
    if (row.unevidenced > 0) {
        entries.push_back(entry(at(2025, 4, 2), row.unevidenced, "formal", " \t\n"));
    }
    const CpdYearSummary summary = cpd::summarise(k2025, smallRules(), entries);
    const TypeTally& training = *summary.tallies.find("formal");
    EXPECT_EQ(training.logged, row.evidenced + row.unevidenced);
    EXPECT_EQ(training.counted, row.counted);
    EXPECT_EQ(summary.countedHours(), row.contribution);
    EXPECT_EQ(summary.warnings(), row.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Training, CpdCapsAndEvidence,
    testing::Values(TrainingCase{"UnevidencedHoursDoNotCount",
                                 4,
                                 3,
                                 4,
                                 4,
                                 {"3 hrs of training need evidence before they count."}},
                    TrainingCase{"EvidencedHoursAboveTheCap",
                                 7,
                                 0,
                                 7,
                                 5,
                                 {"Training is capped at 5 hrs. 2 hrs above the cap won't count."}},
                    TrainingCase{
                        "FractionalOverage",
                        7.5,
                        0,
                        7.5,
                        5,
                        {"Training is capped at 5 hrs. 2.5 hrs above the cap won't count."}},
                    // Over the cap counts evidenced hours only; the rest has its own warning.
                    TrainingCase{"BothWarningsCapFirst",
                                 6,
                                 1.25,
                                 6,
                                 5,
                                 {"Training is capped at 5 hrs. 1 hrs above the cap won't count.",
                                  "1.3 hrs of training need evidence before they count."}}),
    [](const testing::TestParamInfo<TrainingCase>& row) { return std::string(row.param.name); });

TEST(CpdSummary, CapsApplyToEachYearSeparately) {
    const std::vector<CpdEntry> entries{entry(at(2024, 6, 1), 5, "formal", "a"),
                                        entry(at(2025, 6, 1), 5, "formal", "b")};
    EXPECT_EQ(cpd::summarise(k2025, smallRules(), entries).countedHours(), 5);
    EXPECT_EQ(cpd::summarise(k2025.previous(1), smallRules(), entries).countedHours(), 5);
}

TEST(CpdSummary, EnoughHoursWithAShortReflectionIsNotComplete) {
    std::vector<CpdEntry> entries{entry(at(2025, 1, 5), 30),
                                  entry(at(2025, 2, 5), 5, "informal", "", "Too short.")};
    const CpdYearSummary one = cpd::summarise(k2025, smallRules(), entries);
    EXPECT_EQ(one.countedHours(), 35);
    EXPECT_EQ(one.progress(), 1.0);
    EXPECT_EQ(one.hoursRemaining(), 0);
    EXPECT_FALSE(one.complete());
    EXPECT_THAT(one.warnings(),
                ElementsAre("1 entry needs a fuller reflection (at least 50 characters)."));

    entries.push_back(entry(at(2025, 3, 5), 0, "informal", "", std::string(80, ' ')));
    EXPECT_THAT(cpd::summarise(k2025, smallRules(), entries).warnings(),
                ElementsAre("2 entries need a fuller reflection (at least 50 characters)."));

    entries.erase(entries.begin() + 1, entries.end());
    entries.push_back(entry(at(2025, 2, 5), 5));
    const CpdYearSummary complete = cpd::summarise(k2025, smallRules(), entries);
    EXPECT_TRUE(complete.complete());
    EXPECT_THAT(complete.warnings(), IsEmpty());
}

TEST(CpdSummary, ProgressStaysWithinOneAndRemainingHoursAboveZero) {
    const CpdYearSummary summary =
        cpd::summarise(k2025, smallRules(), {entry(at(2025, 1, 5), 50, "informal")});
    EXPECT_EQ(summary.countedHours(), 35);
    EXPECT_EQ(summary.progress(), 1.0);
    EXPECT_EQ(summary.hoursRemaining(), 0);

    const CpdYearSummary empty = cpd::summarise(k2025, smallRules(), {});
    EXPECT_EQ(empty.progress(), 0.0);
    EXPECT_EQ(empty.hoursRemaining(), 35);
    EXPECT_FALSE(empty.complete());
}

struct ReflectionCase {
    const char* name;
    std::string reflection;
    bool isShort;
};

void PrintTo(const ReflectionCase& row, std::ostream* os) {
    *os << row.name;
}

class CpdReflectionLength : public testing::TestWithParam<ReflectionCase> {};

TEST_P(CpdReflectionLength, CountsUtf16UnitsWithoutSurroundingWhiteSpace) {
    const CpdYearSummary summary = cpd::summarise(
        k2025, smallRules(), {entry(at(2025, 1, 5), 1, "informal", "", GetParam().reflection)});
    EXPECT_EQ(summary.shortReflections, GetParam().isShort ? 1 : 0);
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CpdReflectionLength,
    testing::Values(ReflectionCase{"FiftyAsciiCharacters", std::string(50, 'a'), false},
                    ReflectionCase{"FortyNineAsciiCharacters", std::string(49, 'a'), true},
                    // Two UTF-8 bytes each, one unit each.
                    ReflectionCase{"FiftyAccentedLetters", repeat("\u00e9", 50), false},
                    ReflectionCase{"FortyNineAccentedLetters", repeat("\u00e9", 49), true},
                    // Four UTF-8 bytes each, two units each.
                    ReflectionCase{"TwentyFiveEmoji", repeat("\U0001F680", 25), false},
                    ReflectionCase{"TwentyFourEmojiAndOneLetter", repeat("\U0001F680", 24) + "a",
                                   true},
                    ReflectionCase{"OnlySpaces", std::string(60, ' '), true},
                    // No-break, ideographic and line-separator spaces are trimmed too.
                    ReflectionCase{"PaddedWithUnicodeSpaces",
                                   "\u00a0\u3000" + std::string(49, 'a') + "\u2028\u202f", true},
                    ReflectionCase{"InnerSpacesCount", "a" + std::string(48, ' ') + "a", false}),
    [](const testing::TestParamInfo<ReflectionCase>& row) { return std::string(row.param.name); });

TEST(CpdSummary, EvidenceOfOnlyWhiteSpaceIsNoEvidence) {
    EXPECT_FALSE(cpd::hasEvidence(entry(at(2025, 1, 1), 1, "formal", " \u00a0\t")));
    EXPECT_TRUE(cpd::hasEvidence(entry(at(2025, 1, 1), 1, "formal", " x ")));
}

struct RunCase {
    const char* name;
    std::vector<int> completeYears;
    std::int64_t expected;
};

void PrintTo(const RunCase& row, std::ostream* os) {
    *os << row.name;
}

class CpdConsecutiveYears : public testing::TestWithParam<RunCase> {};

TEST_P(CpdConsecutiveYears, CountsBackFromTheCurrentOrLastYear) {
    // Renewal month 1; the current year is 2026, under way with 10 hours.
    std::vector<CpdEntry> entries{entry(at(2026, 2, 1), 10)};
    for (int year : GetParam().completeYears) {
        entries.push_back(entry(at(year, 3, 10), 35));
    }
    EXPECT_EQ(cpd::consecutiveCompleteYears(smallRules(), entries, 1, at(2026, 6, 15)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, CpdConsecutiveYears,
                         testing::Values(RunCase{"LastTwoCompleteCurrentUnderWay", {2024, 2025}, 2},
                                         RunCase{"CurrentCompleteToo", {2024, 2025, 2026}, 3},
                                         RunCase{"GapLastYear", {2024}, 0},
                                         RunCase{"GapLastYearCurrentComplete", {2024, 2026}, 1},
                                         RunCase{"NothingComplete", {}, 0},
                                         RunCase{"AtMostElevenYears",
                                                 {2013, 2014, 2015, 2016, 2017, 2018, 2019, 2020,
                                                  2021, 2022, 2023, 2024, 2025, 2026},
                                                 11}),
                         [](const testing::TestParamInfo<RunCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(CpdConsecutiveYears, AShortReflectionBreaksTheRun) {
    const std::vector<CpdEntry> entries{entry(at(2025, 3, 10), 35), entry(at(2024, 3, 10), 35),
                                        entry(at(2024, 4, 1), 1, "informal", "", "Short.")};
    EXPECT_EQ(cpd::consecutiveCompleteYears(smallRules(), entries, 1, at(2026, 6, 15)), 1);
}

struct FormatCase {
    double hours;
    const char* text;
};

void PrintTo(const FormatCase& row, std::ostream* os) {
    *os << row.text;
}

class CpdHoursFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(CpdHoursFormat, WholeWithoutDecimalsOtherwiseOneDecimalHalfAwayFromZero) {
    EXPECT_EQ(cpd::_fmt(GetParam().hours), GetParam().text) << GetParam().hours;
}

// Ties are decided on the exact binary value: 0.25, 0.75 and 1.25 are exact and
// round up; 0.35 and 1.15 are stored just below and round down.
INSTANTIATE_TEST_SUITE_P(
    Hours, CpdHoursFormat,
    testing::Values(FormatCase{12, "12"}, FormatCase{0, "0"}, FormatCase{-0.0, "0"},
                    FormatCase{35, "35"}, FormatCase{12.5, "12.5"}, FormatCase{0.25, "0.3"},
                    FormatCase{0.75, "0.8"}, FormatCase{1.25, "1.3"}, FormatCase{0.35, "0.3"},
                    FormatCase{1.15, "1.1"}, FormatCase{2.96, "3.0"}, FormatCase{8.75, "8.8"},
                    FormatCase{17.5, "17.5"}, FormatCase{0.04, "0.0"}, FormatCase{0.05, "0.1"},
                    FormatCase{0.1 + 0.2, "0.3"}, FormatCase{9.95, "9.9"},
                    FormatCase{-2.25, "-2.3"}, FormatCase{1e15 + 0.5, "1000000000000000.5"}));

} // namespace
} // namespace orvanta
