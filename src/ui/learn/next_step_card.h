#pragma once

#include "ui/components/card.h"
#include "ui/theme/icons.h"

#include <QColor>

namespace orvanta {

class IconView;
class Label;

// A clickable card that suggests what to study next: a round badge, a small
// overline ("Continue where you left off"), the step in bold ("Continue:
// Brand health"), a line of detail and a chevron.
class NextStepCard : public Card {
    Q_OBJECT

public:
    // The card is washed with `color` (a realm's) and the badge and overline
    // take it in a readable tone; an invalid colour means the theme's primary
    // colour and no wash.
    explicit NextStepCard(const QString& overline, const QColor& color = {},
                          QWidget* parent = nullptr);

    void setStep(Icon icon, const QString& title, const QString& line);

private:
    IconView* _badge;
    Label* _overline;
    Label* _title;
    Label* _line;
};

} // namespace orvanta
