#include "ui/shell/startup_notice.h"

#include "app/state/app_controller.h"
#include "ui/components/snackbar.h"

#include <QTimer>
#include <QWidget>

namespace orvanta {

void showStartupNoticeOnce(AppController& controller, QWidget* page) {
    QTimer::singleShot(0, page, [&controller, page] {
        const QString notice = controller.startupNotice();
        if (notice.isEmpty()) {
            return;
        }
        controller.clearStartupNotice();
        // With an action the message stays long enough to read the file's name.
        Snackbar::show(page, notice, QStringLiteral("OK"));
    });
}

} // namespace orvanta
