// Runs the loopback cloud by hand, so a development build can sign in and sync
// without a real project. Sign-in codes are printed here instead of e-mailed;
// access tokens are short-lived so that refreshing is exercised. Everything is
// kept in memory and forgotten when it stops.
#include "support/app/local_cloud.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::atomic<bool> stopping{false};

void stop(int) {
    stopping = true;
}

} // namespace

int main(int argc, char** argv) {
    orvanta::test::LocalCloud::Options options;
    options.port = 54321;
    options.printCodes = true;
    options.accessTokenLifetime = std::chrono::seconds(120);
    std::string files;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--port") {
            options.port = std::atoi(value.c_str());
        } else if (name == "--files") {
            files = value;
        } else if (name == "--token-seconds") {
            options.accessTokenLifetime = std::chrono::seconds(std::atoi(value.c_str()));
        } else {
            std::fprintf(stderr,
                         "usage: devcloud [--port N] [--files FOLDER] [--token-seconds N]\n");
            return 2;
        }
    }
    orvanta::test::LocalCloud cloud(options);
    if (!files.empty() && !cloud.serveFiles(files)) {
        std::fprintf(stderr, "cannot serve %s\n", files.c_str());
        return 1;
    }
    std::printf("devcloud on %s\n", cloud.baseUrl().c_str());
    std::printf("Build with -DORVANTA_CLOUD_URL=%s -DORVANTA_CLOUD_KEY=%s\n",
                cloud.baseUrl().c_str(), cloud.apiKey().c_str());
    std::printf("Press Ctrl+C to stop.\n");
    std::fflush(stdout);
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return 0;
}
