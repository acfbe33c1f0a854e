// Saves ever-growing documents through a file store as fast as it can, until
// killed. Each document carries its sequence number and a payload whose length
// depends on it, so a torn write cannot pass for a whole one.
#include "app/data/state_store.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: state_writer <folder>\n");
        return 2;
    }
    orvanta::FileStateStore store(QString::fromLocal8Bit(argv[1]), QStringLiteral("state"));
    std::int64_t sequence = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &store, [&] {
        orvanta::Json document = orvanta::Json::object();
        document["seq"] = sequence;
        document["payload"] =
            std::string(static_cast<std::size_t>(1000 + (sequence * 7919) % 60000), 'x');
        document["check"] = 1000 + (sequence * 7919) % 60000;
        store.save(document);
        if (sequence == 0) {
            std::printf("started\n");
            std::fflush(stdout);
        }
        ++sequence;
    });
    ticker.start(0);
    return QCoreApplication::exec();
}
