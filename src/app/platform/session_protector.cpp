#include "app/platform/session_protector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
#include "platform/user_seal.h"
#else
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr char kPrefix[] = "v1.";
// Binds the sealed text to its purpose.
constexpr unsigned char kAssociated[] = "orvanta-session-v1";

struct CipherContext {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(context); }
    CipherContext() = default;
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
};

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytesOf(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

std::optional<QByteArray> readKey(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    QByteArray key(kKeyBytes, '\0');
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                  (info.st_mode & 077) == 0 && info.st_size == kKeyBytes;
    if (usable) {
        usable = ::read(fd, key.data(), kKeyBytes) == kKeyBytes;
    }
    ::close(fd);
    if (!usable) {
        return std::nullopt;
    }
    return key;
}

// Writes a new key under a temporary name and links it into place, so a reader
// never sees half a key and two writers cannot both win.
std::optional<QByteArray> createKey(const QString& path) {
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(bytesOf(key), kKeyBytes) != 1) {
        return std::nullopt;
    }
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".new-" + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::nullopt;
    }
    const bool written = ::write(fd, key.constData(), kKeyBytes) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temporary.constData(), target.constData()) == 0;
    ::unlink(temporary.constData());
    if (!linked) {
        return std::nullopt;
    }
    return key;
}

} // namespace

KeyFileProtector::KeyFileProtector(QString keyFile)
    : _keyFile(std::move(keyFile)) {}

QString KeyFileProtector::defaultKeyFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("session.key"));
}

std::optional<QByteArray> KeyFileProtector::key(bool create) {
    if (_key) {
        return _key;
    }
    if (auto existing = readKey(_keyFile)) {
        _key = std::move(existing);
        return _key;
    }
    if (!create) {
        return std::nullopt;
    }
    // Missing, or not this user's alone: whatever it sealed is no longer
    // trusted, and a fresh key takes its place.
    ::unlink(QFile::encodeName(_keyFile).constData());
    _key = createKey(_keyFile);
    if (!_key) {
        _key = readKey(_keyFile); // another process made it first
    }
    return _key;
}

std::optional<std::string> KeyFileProtector::protect(const std::string& plain) {
    const auto secret = key(true);
    if (!secret) {
        return std::nullopt;
    }
    QByteArray nonce(kNonceBytes, '\0');
    if (RAND_bytes(bytesOf(nonce), kNonceBytes) != 1) {
        return std::nullopt;
    }
    const QByteArray input = QByteArray::fromStdString(plain);
    QByteArray cipher(input.size(), '\0');
    QByteArray tag(kTagBytes, '\0');
    CipherContext cipherContext;
    int length = 0;
    int finalLength = 0;
    const bool sealed =
        cipherContext.context != nullptr &&
        EVP_EncryptInit_ex(cipherContext.context, EVP_aes_256_gcm(), nullptr, bytesOf(*secret),
                           bytesOf(nonce)) == 1 &&
        EVP_EncryptUpdate(cipherContext.context, nullptr, &length, kAssociated,
                          sizeof(kAssociated) - 1) == 1 &&
        EVP_EncryptUpdate(cipherContext.context, bytesOf(cipher), &length, bytesOf(input),
                          static_cast<int>(input.size())) == 1 &&
        EVP_EncryptFinal_ex(cipherContext.context, bytesOf(cipher) + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipherContext.context, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) ==
            1;
    if (!sealed) {
        return std::nullopt;
    }
    const QByteArray sealedBytes = nonce + cipher + tag;
    return kPrefix + sealedBytes.toBase64().toStdString();
}

std::optional<std::string> KeyFileProtector::unprotect(const std::string& sealed) {
    const std::string_view prefix(kPrefix);
    if (sealed.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const auto bytes = fromBase64(sealed.substr(prefix.size()));
    if (!bytes || bytes->size() < kNonceBytes + kTagBytes) {
        return std::nullopt;
    }
    const auto secret = key(false);
    if (!secret) {
        return std::nullopt;
    }
    const QByteArray nonce = bytes->left(kNonceBytes);
    const QByteArray cipher = bytes->mid(kNonceBytes, bytes->size() - kNonceBytes - kTagBytes);
    QByteArray tag = bytes->right(kTagBytes);
    QByteArray plain(cipher.size(), '\0');
    CipherContext cipherContext;
    int length = 0;
    int finalLength = 0;
    const bool opened =
        cipherContext.context != nullptr &&
        EVP_DecryptInit_ex(cipherContext.context, EVP_aes_256_gcm(), nullptr, bytesOf(*secret),
                           bytesOf(nonce)) == 1 &&
        EVP_DecryptUpdate(cipherContext.context, nullptr, &length, kAssociated,
                          sizeof(kAssociated) - 1) == 1 &&
        EVP_DecryptUpdate(cipherContext.context, bytesOf(plain), &length, bytesOf(cipher),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipherContext.context, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) ==
            1 &&
        EVP_DecryptFinal_ex(cipherContext.context, bytesOf(plain) + length, &finalLength) == 1;
    if (!opened) {
        return std::nullopt;
    }
    return plain.toStdString();
}

std::unique_ptr<SessionProtector> SessionProtector::platform() {
    return std::make_unique<KeyFileProtector>(KeyFileProtector::defaultKeyFile());
}

#endif

} // namespace orvanta
