#pragma once

#include "ui/components/card.h"
#include "ui/page/page_context.h"

#include <QWidget>

#include <string>
#include <vector>

namespace orvanta {

class Bar;
class Button;
class IconView;
class Label;
class NextStepCard;
class PageBody;
class Switch;
class TierChip;
class TopBar;
struct CaseStudy;
struct Realm;
struct Skill;

// A track's Level 4 module: its facts, outline, the "I'm studying this
// module" switch, readiness, best module exam and the exam button (shown only
// when the app can open module exams).
class ModulePanel : public Card {
    Q_OBJECT

public:
    ModulePanel(const Realm& realm, const PageContext& context, QWidget* parent = nullptr);

    void refresh();

private:
    AppController& _controller;
    std::string _realmId;
    Switch* _studying;
    Bar* _bar;
    Label* _ready;
    Label* _best;
    Button* _exam;
};

// A skill of a realm: lesson done or not, tier, "Needs a refresh" and the
// confident mastery bar. Clicking opens the lesson.
class SkillTile : public Card {
    Q_OBJECT

public:
    SkillTile(const Skill& skill, const QColor& color, AppController& controller,
              QWidget* parent = nullptr);

    const std::string& skillId() const { return _skillId; }
    bool showsLessonDone() const { return _lessonDone; }
    bool showsNeedsRefresh() const;
    void refresh();

private:
    AppController& _controller;
    std::string _skillId;
    bool _lessonDone = false;
    IconView* _badge;
    TierChip* _tier;
    Label* _refresh;
    Bar* _bar;
};

// A case study of a realm, with its best run once it has one. Clicking opens
// the case.
class CaseTile : public Card {
    Q_OBJECT

public:
    CaseTile(const CaseStudy& caseStudy, const QColor& color, AppController& controller,
             QWidget* parent = nullptr);

    const std::string& caseId() const { return _caseId; }
    bool showsBest() const { return _hasBest; }
    void refresh();

private:
    AppController& _controller;
    std::string _caseId;
    bool _hasBest = false;
    IconView* _badge;
    Label* _detail;
};

// A realm's page: tagline, what to do next ("Review 3 due", "Start with: …",
// "Continue: …"), module panel (tracks), practice, skills and case studies.
// Refreshes in place on every change.
class RealmScreen : public QWidget {
    Q_OBJECT

public:
    RealmScreen(PageContext context, std::string realmId, QWidget* parent = nullptr);

    const std::string& realmId() const { return _realmId; }

    void openPractice();
    void openLesson(const std::string& skillId);
    void openCase(const std::string& caseId);
    // Does what the next-step card suggests.
    void openNextStep();

private:
    void _refresh();
    void _refreshNextStep();

    PageContext _context;
    std::string _realmId;
    TopBar* _topBar;
    PageBody* _body;
    NextStepCard* _nextStep = nullptr;
    ModulePanel* _module = nullptr;
    Button* _practice;
    std::vector<SkillTile*> _skills;
    std::vector<CaseTile*> _cases;
};

} // namespace orvanta
