/*
 * Encrypts and authenticates small secrets with OpenSSL under a key loaded from, or created in, a
 * private file. Sealing may create the key; opening only reads it. Both go through key(), which
 * caches the key in the object after the first success. The sealed text is the nonce, the cipher
 * text and the tag joined together, and the purpose is authenticated but not stored, so opening
 * must be given the same one.
 */
#include "platform/user_seal.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace orvanta::platform {
namespace {

// These sizes fix the stored format: a 100-byte secret seals to 12 + 100 + 16 = 128 bytes.
// Changing one makes existing data unreadable.
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

// Frees the context on every return path. Copying is deleted because two owners would free it
// twice.
struct CipherContext {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(context); }
    CipherContext() = default;
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
};

const unsigned char* bytesOf(std::string_view data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

unsigned char* bytesOf(std::string& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

std::optional<std::string> readKey(const std::filesystem::path& path) {
    // O_NOFOLLOW makes the open fail when the key's name is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::string key(kKeyBytes, '\0');
    // The checks use the open descriptor, so they describe the same file that is read below. Mask
    // 077 rejects access for group or others: 0600 passes, 0640 doesn't.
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
std::optional<std::string> createKey(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string key(kKeyBytes, '\0');
    if (RAND_bytes(bytesOf(key), kKeyBytes) != 1) {
        return std::nullopt;
    }
    const std::string& target = path.native();
    // The process id keeps the temporary names of different processes apart; a leftover from an
    // earlier process with the same id is removed first.
    const std::string temporary = target + ".new-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::nullopt;
    }
    // The bytes are flushed before the final name exists, so that name isn't given to a key still
    // waiting to be written.
    const bool written = ::write(fd, key.data(), kKeyBytes) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike rename, link fails when the target already exists, so a second writer can't overwrite
    // the first one's key.
    const bool linked = written && ::link(temporary.c_str(), target.c_str()) == 0;
    ::unlink(temporary.c_str());
    if (!linked) {
        return std::nullopt;
    }
    return key;
}

} // namespace

KeyFileSeal::KeyFileSeal(std::filesystem::path keyFile)
    : _keyFile(std::move(keyFile)) {}

// Tries the cached copy, then the file, then creation if allowed. A failure isn't cached, so a
// later call tries again.
std::optional<std::string> KeyFileSeal::key(bool create) {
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
    ::unlink(_keyFile.c_str());
    _key = createKey(_keyFile);
    if (!_key) {
        _key = readKey(_keyFile); // another process made it first
    }
    return _key;
}

std::optional<std::string> KeyFileSeal::seal(std::string_view plain, std::string_view purpose) {
    const auto secret = key(true);
    if (!secret) {
        return std::nullopt;
    }
    // Each seal needs a fresh nonce, because GCM loses its protection when one repeats under the
    // same key.
    std::string nonce(kNonceBytes, '\0');
    if (RAND_bytes(bytesOf(nonce), kNonceBytes) != 1) {
        return std::nullopt;
    }
    std::string cipher(plain.size(), '\0');
    std::string tag(kTagBytes, '\0');
    CipherContext cipherContext;
    int length = 0;
    int finalLength = 0;
    // The steps run in order and stop at the first failure. The update with a null output feeds in
    // the purpose as authenticated data, which must come before the text. The tag exists only
    // after the final step.
    const bool sealed =
        cipherContext.context != nullptr &&
        EVP_EncryptInit_ex(cipherContext.context, EVP_aes_256_gcm(), nullptr, bytesOf(*secret),
                           bytesOf(nonce)) == 1 &&
        EVP_EncryptUpdate(cipherContext.context, nullptr, &length, bytesOf(purpose),
                          static_cast<int>(purpose.size())) == 1 &&
        EVP_EncryptUpdate(cipherContext.context, bytesOf(cipher), &length, bytesOf(plain),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(cipherContext.context, bytesOf(cipher) + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipherContext.context, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) ==
            1;
    if (!sealed) {
        return std::nullopt;
    }
    return nonce + cipher + tag;
}

std::optional<std::string> KeyFileSeal::open(std::string_view sealed, std::string_view purpose) {
    // Shorter input can't hold a nonce and a tag, and the size subtraction below would wrap
    // around. Exactly 28 bytes is an empty secret.
    if (sealed.size() < kNonceBytes + kTagBytes) {
        return std::nullopt;
    }
    // A new key couldn't open existing data, so none is created here.
    const auto secret = key(false);
    if (!secret) {
        return std::nullopt;
    }
    const std::string_view nonce = sealed.substr(0, kNonceBytes);
    const std::string_view cipher =
        sealed.substr(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
    std::string tag(sealed.substr(sealed.size() - kTagBytes));
    std::string plain(cipher.size(), '\0');
    CipherContext cipherContext;
    int length = 0;
    int finalLength = 0;
    // The expected tag must be set before the final step, which compares it. Until that succeeds,
    // the decrypted bytes are unverified and aren't returned.
    const bool opened =
        cipherContext.context != nullptr &&
        EVP_DecryptInit_ex(cipherContext.context, EVP_aes_256_gcm(), nullptr, bytesOf(*secret),
                           bytesOf(nonce)) == 1 &&
        EVP_DecryptUpdate(cipherContext.context, nullptr, &length, bytesOf(purpose),
                          static_cast<int>(purpose.size())) == 1 &&
        EVP_DecryptUpdate(cipherContext.context, bytesOf(plain), &length, bytesOf(cipher),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipherContext.context, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) ==
            1 &&
        EVP_DecryptFinal_ex(cipherContext.context, bytesOf(plain) + length, &finalLength) == 1;
    if (!opened) {
        return std::nullopt;
    }
    return plain;
}

} // namespace orvanta::platform
