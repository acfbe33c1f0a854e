#pragma once

#include "ui/page/page_context.h"

#include <QWidget>

#include <string>

namespace orvanta {

class PageBody;

// A case study's scenario, then the button that swaps this page for the
// case's questions. The case must exist in the content.
class CaseStudyScreen : public QWidget {
    Q_OBJECT

public:
    CaseStudyScreen(PageContext context, std::string caseId, QWidget* parent = nullptr);

    const std::string& caseId() const { return _caseId; }

    // Replaces this page with the quiz over the case's questions.
    void startQuestions();

private:
    PageContext _context;
    std::string _caseId;
    PageBody* _body;
};

} // namespace orvanta
