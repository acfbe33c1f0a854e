#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace orvanta {

// The scrolling body of a page: its elements top to bottom in a column
// centred at the top, no wider than maxWidth (760 or 900 on the screens),
// with page margins (24 from 840 px wide, else 16) and room below the last
// element so a floating button never covers it.
class PageBody : public QScrollArea {
    Q_OBJECT

public:
    explicit PageBody(int maxWidth = 760, QWidget* parent = nullptr);

    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void addLayout(QLayout* layout);
    void addSpacing(int size);
    QVBoxLayout* column() const { return _column; }
    int maxWidth() const { return _maxWidth; }
    void setMaxWidth(int maxWidth);
    // The column widget (for finding children in tests).
    QWidget* columnWidget() const { return _columnWidget; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _restyle();

    int _maxWidth;
    QWidget* _columnWidget;
    QVBoxLayout* _column;
};

} // namespace orvanta
