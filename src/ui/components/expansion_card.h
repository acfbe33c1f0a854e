#pragma once

#include "ui/theme/animated_value.h"
#include "ui/theme/icons.h"

#include <QWidget>

class QAbstractButton;

namespace orvanta {

// A card with a header row (optional icon, title, optional subtitle and a
// turning arrow) that opens to show its body. The header is one focusable
// button named by the title whose checked state says whether it is open;
// Space or Enter toggle it.
class ExpansionCard : public QWidget {
    Q_OBJECT

public:
    explicit ExpansionCard(const QString& title, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setIcon(Icon icon);
    // The body shown when open; the card takes ownership.
    void setBody(QWidget* body);
    QWidget* body() const { return _body; }
    QAbstractButton* header() const { return _header; }

    bool isExpanded() const;
    void setExpanded(bool expanded, Animate animate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ExpansionHeader;
    void _relayout();
    int _headerHeight() const;
    int _bodyHeight(int width) const;

    QAbstractButton* _header;
    QWidget* _body = nullptr;
    AnimatedValue* _open;
};

} // namespace orvanta
