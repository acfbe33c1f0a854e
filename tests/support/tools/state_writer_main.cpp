// Saves ever-growing documents through a file store as fast as it can, until
// killed. Each document carries its sequence number and a payload whose length
// depends on it, so a torn write cannot pass for a whole one. Given a card
// count, it saves a learner's state of that many cards instead, as the
// controller does (a snapshot encoded by the writer), its XP counting the saves.
#include "app/data/state_store.h"
#include "core/data/user_state_text.h"
#include "state_fixture.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: state_writer <folder> [cards]\n");
        return 2;
    }
    orvanta::FileStateStore store(QString::fromLocal8Bit(argv[1]), QStringLiteral("state"));
    const int cards = argc > 2 ? std::atoi(argv[2]) : -1;
    orvanta::UserState state;
    if (cards >= 0) {
        state = orvanta::bench::realisticState(cards, orvanta::ContentPack{});
    }
    std::int64_t sequence = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &store, [&] {
        if (cards >= 0) {
            state.xp = sequence;
            // One save in flight at a time, like a learner answering quickly.
            if (store.pending().isFinished()) {
                store.saveSnapshot([snapshot = std::make_shared<const orvanta::UserStateSnapshot>(
                                        state)] { return snapshot->toJsonText(); });
            }
            if (sequence == 0) {
                std::printf("started\n");
                std::fflush(stdout);
            }
            ++sequence;
            return;
        }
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
