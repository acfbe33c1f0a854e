#pragma once

#include "ui/page/page_context.h"

#include <QWidget>

#include <array>
#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace orvanta {

class Label;
class Navigation;
class XpChip;

// The home pages: a top bar with the selected tab's title and the XP chip,
// and the five tab pages,
// all kept alive so each keeps its own state (such as its scroll position).
// From 840 px wide a side rail at the left chooses the tab, below that a
// bottom bar. Every start opens on Quest.
class HomeShell : public QWidget {
    Q_OBJECT

public:
    enum Tab { quest = 0, learn, log, prove, profile };
    static constexpr int kTabCount = 5;

    explicit HomeShell(PageContext context, QWidget* parent = nullptr);

    int currentTab() const { return _current; }
    // Shows a tab, as choosing it in the navigation does. The Quest page gets
    // this as its way of switching tabs.
    void selectTab(int index);
    std::function<void(int)> tabSelector();

    QWidget* page(int index) const;
    // Puts `page` in place of a tab's page; the shell owns it.
    void setPage(int index, QWidget* page);
    bool isRailShown() const { return _wide; }
    QString title() const;

Q_SIGNALS:
    void tabChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _makePage(int index);
    void _placeNavigation();

    PageContext _context;
    int _current = quest;
    bool _wide = false;
    Navigation* _rail;
    Navigation* _bar;
    QWidget* _topBar;
    Label* _title;
    XpChip* _xp;
    QStackedWidget* _pages;
};

} // namespace orvanta
