#pragma once

#include <QByteArray>
#include <QString>

#ifndef _WIN32
#include "platform/user_seal.h"
#endif

#include <memory>
#include <optional>
#include <string>

namespace orvanta {

// Seals the stored cloud session so that only the same user of this computer can
// open it: a copied sync.json is useless elsewhere.
class SessionProtector {
public:
    virtual ~SessionProtector() = default;

    // The sealed text, or none when nothing can be sealed right now.
    virtual std::optional<std::string> protect(const std::string& plain) = 0;
    // The original text, or none when it cannot be opened here (another user's
    // or computer's, or damaged).
    virtual std::optional<std::string> unprotect(const std::string& sealed) = 0;

    // On Windows the system's per-user data protection; elsewhere a key file
    // readable only by this user in the per-user settings folder, outside the
    // data folder.
    static std::unique_ptr<SessionProtector> platform();

protected:
    SessionProtector() = default;
    SessionProtector(const SessionProtector&) = default;
    SessionProtector& operator=(const SessionProtector&) = default;
};

#ifndef _WIN32
// AES-256-GCM under a random key kept in `keyFile` with mode 0600. The key is
// made on first use; a key file that others can read is replaced, which leaves
// sessions sealed under it unopenable (the learner signs in again).
class KeyFileProtector final : public SessionProtector {
public:
    explicit KeyFileProtector(QString keyFile);

    static QString defaultKeyFile();

    std::optional<std::string> protect(const std::string& plain) override;
    std::optional<std::string> unprotect(const std::string& sealed) override;

    const QString& keyFile() const { return _keyFile; }

private:
    QString _keyFile;
    ::orvanta::platform::KeyFileSeal _seal;
};
#endif

} // namespace orvanta
