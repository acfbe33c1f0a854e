#pragma once

#include "ui/page/page_context.h"

#include <QWidget>

namespace orvanta {

class PageStack;

// The app's one window, titled "Orvanta", in the light or dark theme as the
// system is. From the top: the banners, shown above every page (the
// save-problem banner, then the update banner), then the pages: the root page
// with the pages opened over it. It owns the context every page is given.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(AppController& controller, CloudSync* sync = nullptr,
                        AppUpdater* updater = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    const PageContext& context() const { return _context; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The page on top may keep the window open to ask first (CloseGuard).
    void closeEvent(QCloseEvent* event) override;

private:
    PageStack* _pages;
    PageContext _context;
};

} // namespace orvanta
