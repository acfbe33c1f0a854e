#pragma once

#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QWidget>

namespace orvanta {

class Label;
class StateLayer;

// A round icon-only button (the top bar's back arrow). Its accessible name
// says what it does.
class IconButton : public QAbstractButton {
    Q_OBJECT

public:
    IconButton(Icon icon, const QString& accessibleName, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Icon _icon;
    StateLayer* _state;
};

// The bar at the top of a page opened over another: a back arrow and the
// page's title.
class TopBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 64;

    explicit TopBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QAbstractButton* backButton() const { return _back; }
    // Adds a widget at the bar's end (an exam's clock).
    void addTrailing(QWidget* widget);

Q_SIGNALS:
    void backClicked();

private:
    IconButton* _back;
    Label* _title;
};

} // namespace orvanta
