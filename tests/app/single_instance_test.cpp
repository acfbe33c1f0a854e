#include "app/platform/single_instance.h"

#include "support/app/qt_wait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUuid>

namespace orvanta {
namespace {

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward) {
    const QString name =
        QStringLiteral("orvanta-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    SingleInstance second(name);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::forwarded);
    EXPECT_TRUE(test::waitUntil([&] { return activations.count() == 1; }));
}

TEST(SingleInstance, StaleSocketOfACrashedCopyIsTakenOver) {
    const QString name =
        QStringLiteral("orvanta-test-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        SingleInstance crashed(name);
        ASSERT_EQ(crashed.claim(), SingleInstance::Claim::first);
    }
    SingleInstance next(name);
    EXPECT_EQ(next.claim(), SingleInstance::Claim::first);
}

} // namespace
} // namespace orvanta
