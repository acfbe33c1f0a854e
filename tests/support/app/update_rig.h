#pragma once

#include "app/update/windows_update.h"
#include "support/app/release_kit.h"
#include "support/app/release_server.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace orvanta::test {

// Everything an update needs, on this machine: an installed app folder, a work
// folder, the loopback release server holding a signed release 11 of a complete
// app, and the child-process and exit seams, which record what they were asked.
class UpdateRig {
public:
    static inline const std::string kManifestPath =
        "/storage/v1/object/public/releases/windows/latest.json";
    static inline const std::string kPackagePath =
        "/storage/v1/object/public/releases/windows/orvanta-11.zip";

    UpdateRig();

    struct ProcessCall {
        QString program;
        QStringList arguments;
    };

    QTemporaryDir root;
    QString installDir;
    QString workDir;
    ReleaseServer server;
    // The package on the server and the manifest for it, signed by the maker.
    QByteArray package;
    Json manifest;
    std::vector<ProcessCall> processCalls;
    ProcessResult processResult;
    std::vector<int> exits;
    // What happened, in order: "flush", "launch", "exit".
    std::vector<std::string> events;

    // Settings for a Windows build against the server, with short limits.
    WindowsUpdate::Settings settings();

    // Puts `json` on the server as the manifest.
    void publish(const Json& json);
    // Serves `bytes` as the package and publishes a manifest signed for them.
    void publishPackage(const QByteArray& bytes, const ManifestInput& input = {});
    QString packageFile() const;
    QString stagingFolder() const;
};

} // namespace orvanta::test
