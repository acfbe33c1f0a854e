#include "app/platform/single_instance.h"

#include "support/app/qt_wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <thread>

namespace orvanta {
namespace {

class SingleInstanceTest : public testing::Test {
protected:
    QTemporaryDir _folder;
    const QString _name =
        QStringLiteral("orvanta-test-") + QUuid::createUuid().toString(QUuid::Id128);

    QString lockFile() const {
        return QDir(_folder.path()).filePath(_name + QStringLiteral(".lock"));
    }
};

TEST_F(SingleInstanceTest, SecondCopyAsksTheFirstToComeForward) {
    SingleInstance first(_name, _folder.path());
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    SingleInstance second(_name, _folder.path());
    EXPECT_EQ(second.claim(), SingleInstance::Claim::forwarded);
    EXPECT_TRUE(test::waitUntil([&] { return activations.count() == 1; }));
}

TEST_F(SingleInstanceTest, LockAndSocketOfAnEndedCopyAreTakenOver) {
    {
        SingleInstance ended(_name, _folder.path());
        ASSERT_EQ(ended.claim(), SingleInstance::Claim::first);
    }
    SingleInstance next(_name, _folder.path());
    EXPECT_EQ(next.claim(), SingleInstance::Claim::first);
}

// A copy that has taken the lock but has no socket yet (it started a moment
// earlier) is never run alongside: the claim is the lock, not the socket.
TEST_F(SingleInstanceTest, CopyHoldingTheLockIsNeverRunAlongside) {
    QLockFile other(lockFile());
    ASSERT_TRUE(other.tryLock(0));
    SingleInstance late(_name, _folder.path(), 300);
    EXPECT_EQ(late.claim(), SingleInstance::Claim::unreachable);
}

// A quitting copy no longer comes forward; a launch meanwhile waits for it to
// end and then starts normally.
TEST_F(SingleInstanceTest, QuittingCopyStopsAnsweringAndTheNextStartsOnceItEnds) {
    SingleInstance quitting(_name, _folder.path());
    ASSERT_EQ(quitting.claim(), SingleInstance::Claim::first);
    QSignalSpy activations(&quitting, &SingleInstance::activationRequested);
    quitting.stopAnswering();
    SingleInstance early(_name, _folder.path(), 300);
    EXPECT_EQ(early.claim(), SingleInstance::Claim::unreachable);
    EXPECT_EQ(activations.count(), 0);

    // The quitting copy ends while the launch waits: the launch becomes the first.
    const QString other = _name + QStringLiteral("-b");
    QLockFile ending(QDir(_folder.path()).filePath(other + QStringLiteral(".lock")));
    ASSERT_TRUE(ending.tryLock(0));
    std::thread end([&ending] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ending.unlock();
    });
    SingleInstance next(other, _folder.path(), 5000);
    EXPECT_EQ(next.claim(), SingleInstance::Claim::first);
    end.join();
}

} // namespace
} // namespace orvanta
