#pragma once

#include "ui/theme/animated_value.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QBoxLayout;

namespace orvanta {

class StateLayer;

// One destination of the rail or the bottom bar: an icon on a pill that fills
// in when it is selected, and its label below. Screen readers see a page tab
// named by the label; Space, Enter and Return choose it.
class NavigationDestination : public QAbstractButton {
    Q_OBJECT

public:
    NavigationDestination(Icon icon, const QString& label, int indicatorWidth,
                          QWidget* parent = nullptr);

    void setSelected(bool selected, Animate animate);
    bool isSelected() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Icon _icon;
    int _indicatorWidth;
    StateLayer* _state;
    AnimatedValue* _selection;
};

// The five destinations, as a side rail (at the left of a wide window, with
// the gold medal icon at its top) or as a bottom bar (narrow windows). Both
// show the labels always; the shell keeps one of each and shows one.
class Navigation : public QWidget {
    Q_OBJECT

public:
    enum class Kind { rail, bar };

    struct Item {
        Icon icon;
        QString label;
    };

    Navigation(Kind kind, const std::vector<Item>& items, QWidget* parent = nullptr);

    Kind kind() const { return _kind; }
    int count() const { return static_cast<int>(_destinations.size()); }
    NavigationDestination* destination(int index) const { return _destinations.at(index); }
    int currentIndex() const { return _current; }
    // Marks a destination as selected without announcing it.
    void setCurrentIndex(int index, Animate animate);

Q_SIGNALS:
    // The learner chose a destination.
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind _kind;
    std::vector<NavigationDestination*> _destinations;
    int _current = -1;
};

} // namespace orvanta
