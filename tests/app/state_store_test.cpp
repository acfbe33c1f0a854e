#include "app/data/state_store.h"

#include "support/app/qt_wait.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace orvanta {
namespace {

Json document(int n) {
    return Json{{"n", n}};
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList corruptCopies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("state.json.corrupt-*")}, QDir::Files);
}

class FileStateStoreTest : public testing::Test {
protected:
    QTemporaryDir _folder;
    FileStateStore _store{_folder.path(), QStringLiteral("state")};

    QString path() const { return _store.file(); }
    std::optional<Json> load() { return test::run(_store.load()); }
};

TEST_F(FileStateStoreTest, SavesLandInOrderAndTheFileEndsWithTheLast) {
    _store.save(document(1));
    _store.save(document(2));
    QFuture<void> last = _store.save(document(3));
    test::waitFor(last);
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":3})"));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".tmp")));
    EXPECT_FALSE(_store.saveProblem());
}

TEST_F(FileStateStoreTest, EncodesAtOnceSoLaterChangesDoNotReachTheWrite) {
    Json doc = document(1);
    QFuture<void> done = _store.save(doc);
    doc["n"] = 99;
    test::waitFor(done);
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":1})"));
}

TEST_F(FileStateStoreTest, PlainAndSnapshotSavesKeepTheOrderOfTheCalls) {
    // The snapshot's encoder runs on the writer, after the writes queued before it.
    auto snapshot = std::make_shared<Json>(document(2));
    _store.save(document(1));
    _store.saveSnapshot([snapshot] { return snapshot->dump(); });
    QFuture<void> last = _store.save(document(3));
    test::waitFor(last);
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":3})"));

    test::waitFor(_store.saveSnapshot([snapshot] { return snapshot->dump(); }));
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":2})"));
    EXPECT_FALSE(_store.saveProblem());
}

TEST_F(FileStateStoreTest, SnapshotThatCannotBeEncodedCountsAsAFailedWrite) {
    test::waitFor(_store.save(document(1)));
    test::waitFor(_store.saveSnapshot([]() -> std::string { return Json("\xff").dump(); }));
    EXPECT_TRUE(_store.saveProblem());
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":1})"));
    test::waitFor(_store.save(document(2)));
    EXPECT_FALSE(_store.saveProblem());
}

TEST_F(FileStateStoreTest, FailedWriteRaisesTheFlagAndALaterSuccessLowersIt) {
    test::waitFor(_store.save(document(1)));
    // A folder where the temporary file must go makes the write fail, even for root.
    ASSERT_TRUE(QDir(_folder.path()).mkdir(QStringLiteral("state.json.tmp")));
    QSignalSpy changes(&_store, &StateStore::saveProblemChanged);

    test::waitFor(_store.save(document(2)));
    EXPECT_TRUE(_store.saveProblem());
    EXPECT_FALSE(_store.lastProblem().isEmpty());
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":1})")) << "the earlier whole document stays";

    // A save queued behind a failing one still runs.
    test::waitFor(_store.save(document(3)));
    EXPECT_TRUE(_store.saveProblem());

    ASSERT_TRUE(QDir(_folder.path()).rmdir(QStringLiteral("state.json.tmp")));
    test::waitFor(_store.save(document(4)));
    EXPECT_FALSE(_store.saveProblem());
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":4})"));
    ASSERT_EQ(changes.count(), 2);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_FALSE(changes.at(1).at(0).toBool());
}

TEST_F(FileStateStoreTest, MissingFolderIsCreated) {
    FileStateStore nested(_folder.filePath(QStringLiteral("a/b")), QStringLiteral("sync"));
    test::waitFor(nested.save(document(1)));
    EXPECT_TRUE(QFile::exists(_folder.filePath(QStringLiteral("a/b/sync.json"))));
}

TEST_F(FileStateStoreTest, LoadsAnObject) {
    writeFile(path(), R"({"n":5})");
    EXPECT_EQ(load(), document(5));
    EXPECT_TRUE(corruptCopies(_folder.path()).isEmpty());
}

TEST_F(FileStateStoreTest, NoFileLoadsAsNone) {
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_TRUE(corruptCopies(_folder.path()).isEmpty());
}

TEST_F(FileStateStoreTest, LoneTemporaryFileLoadsAsNoneAndIsOverwrittenByTheNextSave) {
    writeFile(path() + QStringLiteral(".tmp"), R"({"n":1)");
    EXPECT_EQ(load(), std::nullopt);
    test::waitFor(_store.save(document(2)));
    EXPECT_EQ(fileBytes(path()), QByteArray(R"({"n":2})"));
}

struct UnreadableCase {
    const char* name;
    QByteArray bytes;
};

class FileStateStoreUnreadable : public FileStateStoreTest,
                                 public testing::WithParamInterface<UnreadableCase> {};

TEST_P(FileStateStoreUnreadable, IsSetAsideAndLoadsAsNone) {
    writeFile(path(), GetParam().bytes);
    EXPECT_EQ(load(), std::nullopt);
    const QStringList copies = corruptCopies(_folder.path());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies[0].mid(QStringLiteral("state.json.corrupt-").size()).toLongLong() > 0);
    EXPECT_EQ(fileBytes(_folder.filePath(copies[0])), GetParam().bytes)
        << "the copy keeps the content";
    EXPECT_TRUE(QFile::exists(path())) << "the file stays in place";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileStateStoreUnreadable,
    testing::Values(UnreadableCase{"JsonArray", "[]"}, UnreadableCase{"NotJson", "{\"n\":"},
                    UnreadableCase{"NotUtf8", "{\"n\":\"\xff\xfe\"}"}, UnreadableCase{"Empty", ""}),
    [](const testing::TestParamInfo<UnreadableCase>& row) { return std::string(row.param.name); });

TEST_F(FileStateStoreTest, FileThatCanNeitherBeReadNorCopiedStopsTheLoad) {
    // A folder in the document's place can be neither read nor copied.
    ASSERT_TRUE(QDir(_folder.path()).mkdir(QStringLiteral("state.json")));
    EXPECT_THROW(load(), StateStoreError);
}

TEST_F(FileStateStoreTest, ClearRightAfterSaveDeletesAfterTheWrite) {
    _store.save(document(1));
    test::run(_store.clear());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(_store.saveProblem());
}

TEST_F(FileStateStoreTest, ClearLeavesSetAsideCopies) {
    writeFile(path(), "[]");
    (void)load();
    test::run(_store.clear());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(corruptCopies(_folder.path()).size(), 1);
}

TEST(FileStateStoreFolder, FollowsAppDataWhenSet) {
    const QByteArray saved = qgetenv("APPDATA");
    qputenv("APPDATA", "/tmp/roaming");
    EXPECT_EQ(FileStateStore::defaultDirectory(), QStringLiteral("/tmp/roaming/Orvanta"));
    qunsetenv("APPDATA");
    EXPECT_TRUE(FileStateStore::defaultDirectory().endsWith(QStringLiteral("/Orvanta")));
    EXPECT_NE(FileStateStore::defaultDirectory(), QStringLiteral("/tmp/roaming/Orvanta"));
    if (!saved.isEmpty()) {
        qputenv("APPDATA", saved);
    }
}

} // namespace
} // namespace orvanta
