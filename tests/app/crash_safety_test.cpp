#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <string>

namespace {

// A writer killed at any moment leaves behind a whole, readable document: the
// old one or the new one, never a torn one.
TEST(StateStoreCrashSafety, KilledWriterAlwaysLeavesAWholeDocument) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("state.json"));
    int documentsSeen = 0;
    for (int round = 0; round < 25; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(ORVANTA_STATE_WRITER), {folder.path()});
        ASSERT_TRUE(writer.waitForStarted(5000));
        ASSERT_TRUE(writer.waitForReadyRead(5000));
        QThread::msleep(QRandomGenerator::global()->bounded(1, 60));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(5000));

        QFile file(path);
        if (!file.exists()) {
            continue; // killed before the first rename
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto document = nlohmann::json::parse(bytes.toStdString(), nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << "torn document in round " << round;
        ASSERT_EQ(document["payload"].get<std::string>().size(),
                  document["check"].get<std::size_t>());
        ++documentsSeen;
    }
    EXPECT_GT(documentsSeen, 0);
}

} // namespace
