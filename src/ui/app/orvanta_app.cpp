#include "ui/app/orvanta_app.h"

#include "ui/app/root_page.h"
#include "ui/theme/theme.h"

#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr QSize kStartSize{1100, 760};
constexpr QSize kSmallestSize{360, 520};

} // namespace

OrvantaApp::OrvantaApp(AppController& controller, CloudSync* sync, AppUpdater* updater,
                       QWidget* parent)
    : QWidget(parent)
    , _scope(controller, sync, updater)
    , _root(nullptr) {
    // The one supported locale: dates and numbers read the same everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setObjectName(QStringLiteral("orvantaApp"));
    setWindowTitle(QStringLiteral("Orvanta"));
    setMinimumSize(kSmallestSize);
    resize(kStartSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _root = new RootPage(_scope);
    layout->addWidget(_root);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

OrvantaApp::~OrvantaApp() = default;

void OrvantaApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::instance().colors().pageBackground);
}

} // namespace orvanta
