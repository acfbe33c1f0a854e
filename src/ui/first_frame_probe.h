#pragma once

class QWidget;

namespace orvanta {

// A measuring aid for start-up timing, off unless the environment variable
// ORVANTA_EXIT_AFTER_FIRST_FRAME is "1": once `window` has painted its first
// frame, prints one line to standard output,
//   first-frame-ms=<since the process started> rss-kb=<resident> peak-rss-kb=<peak>
// (memory where the platform tells it; on platforms without a record of the
// process start, the time counts from this call), and quits the application.
// Call before the window is shown.
void exitAfterFirstFrameIfAsked(QWidget& window);

} // namespace orvanta
