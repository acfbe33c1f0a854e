/*
 * Shows the sheet of components in a real window, once per theme, and checks that a pixel near its
 * top left corner has the theme's page background colour. The check runs whether or not a folder
 * is named; the folder only adds the saving. Each pass pins the theme before it builds the sheet,
 * and since locals are destroyed in reverse, the sheet is gone before its pins are.
 */
#include "support/ui/component_sheet.h"
#include "support/ui/theme_pins.h"

#include "ui/components/dialog.h"
#include "ui/components/snackbar.h"

#include <QDir>
#include <QTest>
#include <QWidget>

#include <gmock/gmock.h>

#include <memory>

namespace {

using namespace orvanta;

// Renders the sheet of components in both themes and, when ORVANTA_SHOTS_DIR
// names a folder, saves them there as PNG files to look at.
TEST(ComponentSheet, RendersEveryComponentInLightAndDark) {
    const QString folder = qEnvironmentVariable("ORVANTA_SHOTS_DIR");
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        test::ThemePins pins(brightness, true);
        std::unique_ptr<QWidget> sheet(test::buildComponentSheet());
        sheet->resize(1000, 1900);
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        const QImage image = test::paintedImage(*sheet);
        EXPECT_EQ(image.pixelColor(2, 2), Theme::instance().colors().pageBackground);
        const QString name =
            brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(folder + QStringLiteral("/components-") + name + QStringLiteral(".png"));

            // The plain sheet is saved before anything opens over it, so components-light.png
            // shows the bare page and dialog-light.png the same widget with the dialog and the
            // snackbar together.
            auto* dialog = new Dialog(sheet.get(), QStringLiteral("Reset all progress?"),
                                      QStringLiteral("Your XP, skills and CPD log will be cleared. "
                                                     "This can't be undone."));
            dialog->addAction(QStringLiteral("Cancel"), Overlay::kDismissed);
            dialog->addAction(QStringLiteral("Reset"), 1);
            dialog->open();
            Snackbar::show(sheet.get(), QStringLiteral("CPD entry deleted"),
                           QStringLiteral("Undo"));
            test::paintedImage(*sheet).save(folder + QStringLiteral("/dialog-") + name +
                                            QStringLiteral(".png"));
        }
    }
}

} // namespace
