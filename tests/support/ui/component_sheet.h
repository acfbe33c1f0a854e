#pragma once

class QWidget;

namespace orvanta::test {

// A page showing every shared component in a few states, for looking at the
// design in light and dark.
QWidget* buildComponentSheet();

} // namespace orvanta::test
