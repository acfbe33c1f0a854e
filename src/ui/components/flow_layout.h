#pragma once

#include <QLayout>

#include <vector>

namespace orvanta {

// Items left to right at their preferred sizes, wrapping onto the next line
// when the width runs out, as a row of chips does on a narrow window.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int spacing = 0, QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measuring unless `apply`) and returns
    // the height used.
    int _place(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> _items;
};

} // namespace orvanta
