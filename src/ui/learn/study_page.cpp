#include "ui/learn/study_page.h"

#include "core/data/content_pack.h"
#include "ui/components/label.h"
#include "ui/components/realm_color.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/page/page_context.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace orvanta::learn {

namespace {

// Escape and Alt+Left go back wherever the back arrow would. Escape reaches
// the page when nothing inside it used the key; Alt+Left is a shortcut, as
// buttons take plain arrows to move the focus. Dialogs and sheets sit over
// the window, not the page, so they keep their keys to themselves.
class BackKeys : public QObject {
public:
    BackKeys(QWidget& page, PageNavigator& navigator)
        : QObject(&page)
        , _page(page)
        , _navigator(navigator) {
        page.installEventFilter(this);
        auto* altLeft = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &page);
        altLeft->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(altLeft, &QShortcut::activated, this, [this] { _back(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &_page && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if ((key->key() == Qt::Key_Escape && plain) || key->key() == Qt::Key_Back) {
                _back();
                return true;
            }
        }
        return false;
    }

private:
    void _back() {
        if (_navigator.top() == &_page) {
            _navigator.pop(&_page);
        }
    }

    QWidget& _page;
    PageNavigator& _navigator;
};

// A hairline along the bottom of the top bar that shows once the page's
// content has scrolled under the bar.
class ScrolledUnderLine : public QWidget {
public:
    ScrolledUnderLine(TopBar& bar, QAbstractScrollArea& body)
        : QWidget(&bar)
        , _bar(bar) {
        setObjectName(QStringLiteral("scrolledUnderLine"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        bar.installEventFilter(this);
        QObject::connect(body.verticalScrollBar(), &QScrollBar::valueChanged, this,
                         [this](int value) { setVisible(value > 0); });
        QObject::connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
        _place();
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &_bar && event->type() == QEvent::Resize) {
            _place();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::instance().colors().outlineVariant);
    }

private:
    void _place() {
        setGeometry(0, _bar.height() - 1, _bar.width(), 1);
        raise();
    }

    TopBar& _bar;
};

} // namespace

QVBoxLayout* layOutStudyPage(QWidget& page, TopBar* topBar, QWidget* body,
                             PageNavigator& navigator) {
    QObject::connect(topBar, &TopBar::backClicked, &page,
                     [&page, &navigator] { navigator.pop(&page); });
    new BackKeys(page, navigator);
    if (auto* scrolling = qobject_cast<QAbstractScrollArea*>(body)) {
        new ScrolledUnderLine(*topBar, *scrolling);
    }
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    layout->addWidget(body, 1);
    return layout;
}

Label* minutesOverline(const Realm& realm, std::int64_t minutes) {
    auto* overline = new Label(text(realm.name).toUpper() + QStringLiteral(" · ") +
                                   number(minutes) + QStringLiteral(" MIN"),
                               TypeStyle::labelLarge);
    theme::followTextTone(*overline, theme::realmColor(realm.color));
    // A long realm name wraps rather than widening the page.
    overline->setWordWrap(true);
    return overline;
}

} // namespace orvanta::learn
