#pragma once

#include "ui/app/app_scope.h"

#include <QWidget>

namespace orvanta {

class RootPage;

// The whole user interface: the app's one window, titled "Orvanta", in the
// light or dark theme as the system is, holding the root page. It owns the
// scope every page reads.
class OrvantaApp : public QWidget {
    Q_OBJECT

public:
    explicit OrvantaApp(AppController& controller, CloudSync* sync = nullptr,
                        AppUpdater* updater = nullptr, QWidget* parent = nullptr);
    ~OrvantaApp() override;

    const AppScope& scope() const { return _scope; }
    RootPage* root() const { return _root; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppScope _scope;
    RootPage* _root;
};

} // namespace orvanta
