#!/usr/bin/env python3
"""Finds questions in the study content that can be answered without knowing the topic.

Usage: content_lint.py [CONTENT_FOLDER] [--max-score 0.35] [--min-set 30] [--max-alike 0.85]

CONTENT_FOLDER is the folder that holds manifest.json (assets/content by default).
Prints, for every realm, track and case-study set, how well a learner would score by
using each surface strategy alone, then lists near-duplicate questions and
explanations that point at an option's position. Exits with 1 when a set of at
least --min-set questions lets any strategy score above --max-score, when two
questions are more alike than --max-alike, or when an explanation names a
position (options are shown shuffled, so "the first option" means nothing).

Scoring: a strategy that picks among tied options gets the matching share of a
point; a strategy that only applies to some questions (the only option with
digits, the only distinct first word, the only option with evidence words) guesses at random (a quarter point)
where it does not apply. A set with no cues therefore scores about 25% on each.
"""

from __future__ import annotations

import argparse
import difflib
import json
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

STOPWORDS = set(
    """a an the and or but if of to in on at by for with from as into onto than then that this these
    those is are was were be been being it its it's their there they them his her he she you your we
    our us i me my which what who whom whose when where why how do does did done has have had not no
    so such can could would should will shall may might must most more less least very also only just
    about after before over under between while each any all some other another same one two three
    four most best first next same own out up down off being because through without within""".split()
)

WORD = re.compile(r"[a-z0-9]+(?:'[a-z]+)?")


def words(text: str) -> list[str]:
    return WORD.findall(text.lower().replace("\u2019", "'"))


def stemmed(word: str) -> str:
    for suffix in ("ing", "ed", "es", "s"):
        if word.endswith(suffix) and len(word) - len(suffix) >= 4:
            return word[: -len(suffix)]
    return word


def content_words(text: str) -> set[str]:
    return {stemmed(w) for w in words(text) if len(w) > 2 and w not in STOPWORDS}


# Each strategy returns the share of a point it earns on one question.


def length_rank_share(options: list[str], key: int, rank: int) -> float:
    """Chance that picking the option at `rank` (0 = longest) in length order picks the key,
    with ties in length broken at random."""
    lengths = [len(o) for o in options]
    longer = sum(1 for n in lengths if n > lengths[key])
    tied = sum(1 for n in lengths if n == lengths[key])
    return 1.0 / tied if longer <= rank < longer + tied else 0.0


def stem_overlap_share(stem: str, options: list[str], key: int) -> float:
    stem_words = content_words(stem)
    shared = [len(content_words(o) & stem_words) for o in options]
    best = max(shared)
    winners = [i for i, n in enumerate(shared) if n == best]
    return 1.0 / len(winners) if key in winners else 0.0


def only_digits_share(options: list[str], key: int) -> float:
    with_digits = [i for i, o in enumerate(options) if re.search(r"\d", o)]
    if len(with_digits) == 1:
        return 1.0 if with_digits[0] == key else 0.0
    return 1.0 / len(options)


EVIDENCE_WORDS = re.compile(
    r"\b(?:evidence|evidenced|tests?|testing|tested|data|research|measured?|measures|measuring|pilot|"
    r"trials?|proof|prove|verif(?:y|ied|iable)|agreed|explicit)\b",
    re.IGNORECASE,
)


def only_evidence_words_share(options: list[str], key: int) -> float:
    with_words = [i for i, o in enumerate(options) if EVIDENCE_WORDS.search(o)]
    if len(with_words) == 1:
        return 1.0 if with_words[0] == key else 0.0
    return 1.0 / len(options)


def first_word(option: str) -> str:
    found = words(option)
    return found[0] if found else ""


def distinct_first_word_share(options: list[str], key: int) -> float:
    firsts = [first_word(o) for o in options]
    singles = [i for i, w in enumerate(firsts) if firsts.count(w) == 1]
    if len(singles) == 1 and len(options) - 1 > 1:
        return 1.0 if singles[0] == key else 0.0
    return 1.0 / len(options)


STRATEGIES = [
    ("longest", lambda q: length_rank_share(q.options, q.answer, 0), True),
    ("2nd-long", lambda q: length_rank_share(q.options, q.answer, 1), True),
    ("3rd-long", lambda q: length_rank_share(q.options, q.answer, 2), False),
    ("shortest", lambda q: length_rank_share(q.options, q.answer, len(q.options) - 1), True),
    ("stem-words", lambda q: stem_overlap_share(q.stem, q.options, q.answer), True),
    ("only-digits", lambda q: only_digits_share(q.options, q.answer), True),
    ("first-word", lambda q: distinct_first_word_share(q.options, q.answer), True),
    ("evidence", lambda q: only_evidence_words_share(q.options, q.answer), False),
]

POSITION_WORDS = re.compile(
    r"\b(?:(?:first|second|third|fourth|last|final|top|bottom)\s+(?:option|alternative|answer|choice)s?"
    r"|options?\s+[a-d1-4]\b|(?:answer|choice)\s+[a-d]\b"
    r"|the\s+(?:first|last)\s+(?:two|three)\b|(?:options?|answers?|choices?)\s+(?:above|below))",
    re.IGNORECASE,
)


@dataclass
class Question:
    id: str
    stem: str
    options: list[str]
    answer: int
    explanation: str


@dataclass
class QuestionSet:
    name: str
    questions: list[Question] = field(default_factory=list)


def read_question(raw: dict) -> Question:
    return Question(raw["id"], raw["stem"], list(raw["options"]), int(raw["answer"]), raw["explanation"])


def load_sets(folder: Path) -> list[QuestionSet]:
    manifest = json.loads((folder / "manifest.json").read_text(encoding="utf-8"))
    sets: list[QuestionSet] = []
    for group, kind in (("realms", "realm"), ("tracks", "track")):
        for name in manifest.get(group) or []:
            realm = json.loads((folder / name).read_text(encoding="utf-8"))
            qs = QuestionSet(f"{kind} {realm['id']}")
            for skill in realm["skills"]:
                qs.questions.extend(read_question(q) for q in skill["questions"])
            sets.append(qs)
    core_ids = set()
    for name in manifest.get("realms") or []:
        core_ids.add(json.loads((folder / name).read_text(encoding="utf-8"))["id"])
    core_cases = QuestionSet("cases (core realms)")
    track_cases = QuestionSet("cases (tracks)")
    for name in manifest.get("caseStudies") or []:
        cases = json.loads((folder / name).read_text(encoding="utf-8"))
        qs = QuestionSet(f"cases {cases['track']}")
        for case in cases["cases"]:
            qs.questions.extend(read_question(q) for q in case["questions"])
        sets.append(qs)
        (core_cases if cases["track"] in core_ids else track_cases).questions.extend(qs.questions)
    sets.extend([core_cases, track_cases])
    return sets


def normalised(q: Question) -> list[str]:
    # Options are shown shuffled, so their written order must not matter.
    return words(q.stem) + [w for o in sorted(q.options, key=str.lower) for w in words(o)]


def alike_pairs(questions: list[Question], limit: float) -> list[tuple[float, str, str]]:
    texts = [normalised(q) for q in questions]
    found = []
    for i in range(len(questions)):
        matcher = difflib.SequenceMatcher(None, autojunk=False)
        matcher.set_seq2(texts[i])
        for j in range(i + 1, len(questions)):
            if questions[i].id == questions[j].id:
                continue
            matcher.set_seq1(texts[j])
            if matcher.real_quick_ratio() <= limit or matcher.quick_ratio() <= limit:
                continue
            ratio = matcher.ratio()
            if ratio > limit:
                found.append((ratio, questions[i].id, questions[j].id))
    return sorted(found, reverse=True)


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", nargs="?", default="assets/content")
    parser.add_argument("--max-score", type=float, default=0.35)
    parser.add_argument("--min-set", type=int, default=30)
    parser.add_argument("--max-alike", type=float, default=0.85)
    args = parser.parse_args(argv)

    sets = load_sets(Path(args.folder))
    everything = QuestionSet("all questions")
    seen = set()
    for qs in sets:
        for q in qs.questions:
            if q.id not in seen:
                seen.add(q.id)
                everything.questions.append(q)

    problems: list[str] = []
    header = f"{'set':<34}{'n':>5}" + "".join(f"{name:>12}" for name, _, _ in STRATEGIES)
    print(header)
    print("-" * len(header))
    for qs in sets + [everything]:
        n = len(qs.questions)
        if n == 0:
            continue
        row = f"{qs.name:<34}{n:>5}"
        for name, strategy, gated in STRATEGIES:
            score = sum(strategy(q) for q in qs.questions) / n
            over = gated and n >= args.min_set and score > args.max_score
            row += f"{score * 100:>10.1f}%{'!' if over else ' '}"
            if over:
                problems.append(f"{qs.name}: '{name}' scores {score * 100:.1f}% over {n} questions")
        print(row)
    print(
        f"\n'!' marks a strategy above {args.max_score * 100:.0f}% on a set of {args.min_set} or more "
        "questions; 3rd-long and evidence (the only option that speaks of evidence, tests or data) are "
        "shown for information. Random guessing scores 25%."
    )

    pairs = alike_pairs(everything.questions, args.max_alike)
    for ratio, a, b in pairs:
        problems.append(f"{a} and {b} are {ratio * 100:.0f}% alike")
    for q in everything.questions:
        hit = POSITION_WORDS.search(q.explanation)
        if hit:
            problems.append(f"{q.id}: explanation names an option's position ('{hit.group(0)}')")

    if problems:
        print(f"\n{len(problems)} problem(s):")
        for p in problems:
            print(f"  {p}")
        return 1
    print("\nNo problems found.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
