/*
 * Builds an expandable card for a question the learner got wrong, with the question as its header
 * and the answers and explanation in its body. The body is put together once in the constructor;
 * after that only the full question text changes, shown or hidden on each resize depending on
 * whether the header has room for it.
 */
#include "ui/learn/missed_question_card.h"

#include "core/data/content_pack.h"
#include "ui/components/label.h"
#include "ui/learn/learn_text.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// An index outside the options gives an empty text instead of reading past the end: with four
// options, 0 to 3 are valid, while -1 and 4 are not.
QString optionText(const Question& question, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(question.options.size())) {
        return {};
    }
    return learn::text(question.options[static_cast<std::size_t>(index)]);
}

} // namespace

MissedQuestionCard::MissedQuestionCard(const Question& question, std::optional<std::int64_t> chosen,
                                       QWidget* parent)
    : ExpansionCard(learn::text(question.stem), parent)
    , _stem(wrappedLabel(learn::text(question.stem), TypeStyle::bodyLarge)) {
    setObjectName(QStringLiteral("missedCard"));
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(theme::kSpace8);
    // The header shows the question on one line; the whole of it opens here.
    _stem->setObjectName(QStringLiteral("missedStem"));
    column->addWidget(_stem);
    // Without a chosen answer, both this line and the reason why it is wrong are left out.
    if (chosen) {
        auto* yours = wrappedLabel(QStringLiteral("Your answer: ") + optionText(question, *chosen),
                                   TypeStyle::bodyMedium);
        yours->setObjectName(QStringLiteral("yourAnswer"));
        yours->setFixedColor(QColor::fromRgb(theme::kRed));
        column->addWidget(yours);
        // A reason made up of blanks counts as none, so no empty row appears.
        if (const QString why = learn::text(question.whyNot(*chosen)).trimmed(); !why.isEmpty()) {
            auto* whyNot = wrappedLabel(why, TypeStyle::bodyMedium);
            whyNot->setObjectName(QStringLiteral("missedWhy"));
            column->addWidget(whyNot);
        }
    }
    auto* correct =
        wrappedLabel(QStringLiteral("Correct answer: ") + optionText(question, question.answer),
                     TypeStyle::bodyMedium);
    correct->setObjectName(QStringLiteral("correctAnswer"));
    correct->setFixedColor(QColor::fromRgb(theme::kGreen));
    column->addWidget(correct);
    auto* explanation = wrappedLabel(learn::text(question.explanation), TypeStyle::bodyMedium,
                                     &ColorRoles::onSurfaceVariant);
    explanation->setObjectName(QStringLiteral("missedExplanation"));
    column->addWidget(explanation);
    setBody(body);
}

void MissedQuestionCard::resizeEvent(QResizeEvent* event) {
    ExpansionCard::resizeEvent(event);
    // Runs after the base class has handled the new size, as the header's width decides the
    // outcome.
    _fitStem();
}

void MissedQuestionCard::_fitStem() {
    // The header's title runs between its padding and the arrow.
    constexpr int kHeaderChrome = 2 * theme::kSpace16 + theme::kIconSize + theme::kSpace8;
    const QAbstractButton* button = header();
    const int room = button->width() - kHeaderChrome;
    // Measures with the titleMedium font; if the header used another, the result would no longer
    // match what is cut off.
    const bool cut = QFontMetrics(Theme::instance().font(TypeStyle::titleMedium))
                         .horizontalAdvance(button->text()) > room;
    // Acts only when the state has to change: hidden but cut, or shown but fitting. Without this
    // test each resize would ask for a new layout. isHidden() is used because isVisible() is also
    // false while the card is collapsed.
    if (_stem->isHidden() == cut) {
        _stem->setVisible(cut);
        updateGeometry();
    }
}

} // namespace orvanta
