#include "ui/theme/system_appearance.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

#ifdef Q_OS_WIN
#include "platform/appearance_settings.h"

#include <qt_windows.h>
#endif

#ifdef ORVANTA_HAS_DBUS
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#endif

namespace orvanta {

SystemAppearance::SystemAppearance(QObject* parent)
    : QObject(parent) {}

void SystemAppearance::setBrightness(std::optional<Brightness> brightness) {
    if (_brightness == brightness) {
        return;
    }
    _brightness = brightness;
    Q_EMIT changed();
}

void SystemAppearance::setReducedMotion(bool reduced) {
    if (_reducedMotion == reduced) {
        return;
    }
    _reducedMotion = reduced;
    Q_EMIT changed();
}

namespace {

#ifndef Q_OS_WIN
// A dark platform palette draws light text on a dark window.
std::optional<Brightness> brightnessFromPalette(const QPalette& palette) {
    const bool dark = palette.color(QPalette::WindowText).lightness() >
                      palette.color(QPalette::Window).lightness();
    return dark ? std::optional(Brightness::dark) : std::nullopt;
}
#endif

#ifdef Q_OS_WIN

class WindowsAppearance : public SystemAppearance, public QAbstractNativeEventFilter {
public:
    WindowsAppearance() {
        read();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~WindowsAppearance() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SETTINGCHANGE) {
            read();
        }
        return false;
    }

private:
    void read() {
        // A missing value (older Windows) means light apps.
        const platform::AppearanceSettings settings = platform::readAppearanceSettings();
        setBrightness(settings.appsUseLightTheme.value_or(true) ? Brightness::light
                                                                : Brightness::dark);
        if (settings.animations) {
            setReducedMotion(!*settings.animations);
        }
    }
};

#elif defined(ORVANTA_HAS_DBUS)

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");

QVariant unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

class PortalAppearance : public SystemAppearance {
    Q_OBJECT

public:
    PortalAppearance()
        : _fallback(brightnessFromPalette(QGuiApplication::palette())) {
        setBrightness(_fallback);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return;
        }
        bus.connect(kPortalService, kPortalPath, kPortalSettings, QStringLiteral("SettingChanged"),
                    this, SLOT(_settingChanged(QString, QString, QDBusVariant)));
        read(kAppearance, QStringLiteral("color-scheme"), true);
        read(kAppearance, QStringLiteral("reduced-motion"), true);
        read(kGnomeInterface, QStringLiteral("enable-animations"), true);
    }

private Q_SLOTS:
    void _settingChanged(const QString& space, const QString& key, const QDBusVariant& value) {
        apply(space, key, unwrapped(value.variant()));
    }

private:
    // ReadOne is the current call; portals before 1.17 only have Read,
    // whose answer is wrapped one level deeper.
    void read(const QString& space, const QString& key, bool readOne) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kPortalSettings,
            readOne ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
        call << space << key;
        auto* watcher =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, space, key, readOne](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    const QDBusPendingReply<QVariant> reply = *finished;
                    if (reply.isError()) {
                        if (readOne && reply.error().type() == QDBusError::UnknownMethod) {
                            read(space, key, false);
                        }
                        return;
                    }
                    apply(space, key, unwrapped(reply.value()));
                });
    }

    void apply(const QString& space, const QString& key, const QVariant& value) {
        if (space == kAppearance && key == QStringLiteral("color-scheme")) {
            // 1 prefers dark, 2 prefers light, 0 states nothing (GNOME's "Light").
            const uint scheme = value.toUInt();
            setBrightness(scheme == 1   ? std::optional(Brightness::dark)
                          : scheme == 2 ? std::optional(Brightness::light)
                                        : _fallback);
        } else if (space == kAppearance && key == QStringLiteral("reduced-motion")) {
            _portalReduced = value.toUInt() == 1;
            setReducedMotion(_portalReduced || !_gnomeAnimations);
        } else if (space == kGnomeInterface && key == QStringLiteral("enable-animations")) {
            _gnomeAnimations = value.toBool();
            setReducedMotion(_portalReduced || !_gnomeAnimations);
        }
    }

    std::optional<Brightness> _fallback;
    bool _portalReduced = false;
    bool _gnomeAnimations = true;
};

#else

class PaletteAppearance : public SystemAppearance {
public:
    PaletteAppearance() { setBrightness(brightnessFromPalette(QGuiApplication::palette())); }
};

#endif

} // namespace

std::unique_ptr<SystemAppearance> readPlatformAppearance() {
#ifdef Q_OS_WIN
    return std::make_unique<WindowsAppearance>();
#elif defined(ORVANTA_HAS_DBUS)
    return std::make_unique<PortalAppearance>();
#else
    return std::make_unique<PaletteAppearance>();
#endif
}

} // namespace orvanta

#ifdef ORVANTA_HAS_DBUS
#include "system_appearance.moc"
#endif
