#include "app/platform/session_protector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
#include "platform/user_seal.h"
#else
#include <string_view>
#endif

namespace orvanta {
namespace {

std::optional<QByteArray> fromBase64(const std::string& text) {
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return *decoded;
}

} // namespace

#ifdef _WIN32

namespace {

// Bound to the signed-in Windows user; no prompt is ever shown. The purpose
// ties the sealed data to this use, so other programs' protected data is not
// accepted as a session.
class DpapiProtector final : public SessionProtector {
public:
    std::optional<std::string> protect(const std::string& plain) override {
        const auto sealed = ::orvanta::platform::sealForUser(plain, kPurpose);
        if (!sealed) {
            return std::nullopt;
        }
        return QByteArray::fromStdString(*sealed).toBase64().toStdString();
    }

    std::optional<std::string> unprotect(const std::string& sealed) override {
        const auto bytes = fromBase64(sealed);
        if (!bytes) {
            return std::nullopt;
        }
        return ::orvanta::platform::openForUser(std::string_view(bytes->constData(), bytes->size()),
                                                kPurpose);
    }

private:
    static constexpr std::string_view kPurpose = "orvanta-session-v1";
};

} // namespace

std::unique_ptr<SessionProtector> SessionProtector::platform() {
    return std::make_unique<DpapiProtector>();
}

#else

namespace {

constexpr char kPrefix[] = "v1.";
// Binds the sealed text to its purpose.
constexpr std::string_view kPurpose = "orvanta-session-v1";

} // namespace

KeyFileProtector::KeyFileProtector(QString keyFile)
    : _keyFile(std::move(keyFile))
    , _seal(QFileInfo(_keyFile).filesystemFilePath()) {}

QString KeyFileProtector::defaultKeyFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("session.key"));
}

std::optional<std::string> KeyFileProtector::protect(const std::string& plain) {
    const auto sealed = _seal.seal(plain, kPurpose);
    if (!sealed) {
        return std::nullopt;
    }
    return kPrefix + QByteArray::fromStdString(*sealed).toBase64().toStdString();
}

std::optional<std::string> KeyFileProtector::unprotect(const std::string& sealed) {
    const std::string_view prefix(kPrefix);
    if (sealed.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const auto bytes = fromBase64(sealed.substr(prefix.size()));
    if (!bytes) {
        return std::nullopt;
    }
    return _seal.open(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                      kPurpose);
}

std::unique_ptr<SessionProtector> SessionProtector::platform() {
    return std::make_unique<KeyFileProtector>(KeyFileProtector::defaultKeyFile());
}

#endif

} // namespace orvanta
