#include "ui/prove/mock_setup_screen.h"

#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/assessment.h"
#include "ui/components/button.h"
#include "ui/components/check_box.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/realm_color.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/learn/study_page.h"
#include "ui/prove/mock_exam_screen.h"
#include "ui/theme/icons.h"

#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

MockSetupScreen::MockSetupScreen(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _body(new PageBody(720))
    , _start(new Button(Button::Kind::filled, QString())) {
    setObjectName(QStringLiteral("mockSetupScreen"));
    _body->setObjectName(QStringLiteral("setupBody"));
    learn::layOutStudyPage(*this, new TopBar(QStringLiteral("Practice assessment")), _body,
                           _context.navigator);

    const auto indent = [](Label* label) {
        label->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
        return label;
    };
    auto* heading =
        indent(wrappedLabel(QStringLiteral("Choose ") + learn::number(assessment::kMockRealmCount) +
                                QStringLiteral(" capability areas"),
                            TypeStyle::titleLarge));
    heading->setObjectName(QStringLiteral("setupHeading"));
    heading->setWeight(QFont::Bold);
    _body->addWidget(heading);
    _body->addWidget(indent(wrappedLabel(
        QStringLiteral("You'll answer a general section first, then a section on each area you "
                       "choose. No feedback until the end, just like the real thing."),
        TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant)));

    auto* rows = new QVBoxLayout();
    rows->setSpacing(0);
    for (const Realm& realm : _context.controller.content().realms()) {
        auto* row = new CheckBox(learn::text(realm.name));
        row->setObjectName(QStringLiteral("areaRow"));
        row->setIcon(theme::iconFor(learn::text(realm.icon)), theme::realmColor(realm.color));
        const std::size_t at = _rows.size();
        connect(row, &QAbstractButton::clicked, this, [this, at](bool on) { _toggle(at, on); });
        rows->addWidget(row);
        _rows.push_back(row);
        _realmIds.push_back(realm.id);
    }
    _body->addLayout(rows);

    _start->setObjectName(QStringLiteral("startButton"));
    _start->setIcon(theme::icon("play_arrow"));
    _start->setText(QStringLiteral("Start · ") + learn::number(assessment::kMockQuestionCount) +
                    QStringLiteral(" questions · ") + learn::number(assessment::kMockMinutes) +
                    QStringLiteral(" min"));
    connect(_start, &QAbstractButton::clicked, this, &MockSetupScreen::start);
    _body->addSpacing(theme::kSpace8);
    _body->addWidget(_start, 0, Qt::AlignLeft);
    _start->setEnabled(false);
    _context.follow(this, [this] { _refresh(); });
}

void MockSetupScreen::_toggle(std::size_t row, bool on) {
    const std::string& id = _realmIds[row];
    const auto found = std::find(_chosen.begin(), _chosen.end(), id);
    if (on && found == _chosen.end()) {
        if (std::ssize(_chosen) >= assessment::kMockRealmCount) {
            // A third tick is ignored.
            _rows[row]->setChecked(false, Animate::no);
            return;
        }
        _chosen.push_back(id);
    } else if (!on && found != _chosen.end()) {
        _chosen.erase(found);
    }
    _start->setEnabled(std::ssize(_chosen) == assessment::kMockRealmCount);
}

void MockSetupScreen::_refresh() {
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        _rows[i]->setSupportingText(
            learn::percentText(_context.controller.realmReadiness(_realmIds[i])) +
            QStringLiteral(" ready"));
    }
}

void MockSetupScreen::start() {
    if (std::ssize(_chosen) != assessment::kMockRealmCount) {
        return;
    }
    MockExam exam = _context.controller.newMock(_chosen);
    _context.navigator.replace(this,
                               new MockExamScreen(_context, std::move(exam), _chosen,
                                                  assessment::kMockMinutes, MockKind::chartered));
}

} // namespace orvanta
