#include "ui/startup_error.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace orvanta {

void reportStartupError(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (QGuiApplication::platformName() == QStringLiteral("offscreen") ||
        QGuiApplication::platformName() == QStringLiteral("minimal")) {
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvanta"), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace orvanta
