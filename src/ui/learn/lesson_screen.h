#pragma once

#include "ui/page/page_context.h"

#include <QWidget>

#include <chrono>
#include <string>

namespace orvanta {

class Button;
class PageBody;
class TopBar;

// A skill's lesson: its text, key points and example, then "Complete lesson
// and check yourself" (reward, then three check questions in place of the
// lesson) and "Practise this skill". The skill must exist in the content.
class LessonScreen : public QWidget {
    Q_OBJECT

public:
    LessonScreen(PageContext context, std::string skillId, QWidget* parent = nullptr);

    const std::string& skillId() const { return _skillId; }

    void openPractice();

private:
    // Records the lesson with the time since the page opened, shows the
    // reward and then swaps this page for the check questions.
    void _complete();

    PageContext _context;
    std::string _skillId;
    // When the page opened, on the monotonic stopwatch.
    std::chrono::microseconds _openedAt;
    bool _completing = false;
    TopBar* _topBar;
    PageBody* _body;
    Button* _completeButton;
    Button* _practise;
};

} // namespace orvanta
