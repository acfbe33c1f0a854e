#include "platform/user_seal.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orvanta::platform {
namespace {

constexpr std::string_view kPurpose = "orvanta-session-v1";

#ifdef _WIN32

TEST(UserSeal, OpensWhatItSealedForTheSamePurpose) {
    const std::string session = std::string("{\"access\":\"token\xE2\x80\x99s\"}\0tail", 30);
    const auto sealed = sealForUser(session, kPurpose);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(sealed->find("token"), std::string::npos);
    EXPECT_EQ(openForUser(*sealed, kPurpose), session);
}

TEST(UserSeal, RefusesATamperedBlobAnotherPurposeAndNoise) {
    const auto sealed = sealForUser("secret session", kPurpose);
    ASSERT_TRUE(sealed.has_value());
    // A changed bit in the encrypted data or in the signature after it.
    for (const std::size_t fromEnd : {std::size_t{1}, std::size_t{30}, std::size_t{60}}) {
        std::string tampered = *sealed;
        char& byte = tampered[tampered.size() - fromEnd];
        byte = static_cast<char>(byte ^ 0x01);
        EXPECT_FALSE(openForUser(tampered, kPurpose).has_value()) << fromEnd;
    }
    EXPECT_FALSE(openForUser(sealed->substr(0, sealed->size() - 1), kPurpose).has_value());
    EXPECT_FALSE(openForUser(*sealed, "another-purpose").has_value());
    EXPECT_FALSE(openForUser("not a sealed blob", kPurpose).has_value());
}

#else

TEST(KeyFileSeal, OpensWhatItSealedWithTheSameKeyAndPurposeOnly) {
    test::ScratchFolder scratch;
    KeyFileSeal seal(scratch.path() / "keys" / "session.key");
    const auto sealed = seal.seal("secret session", kPurpose);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(KeyFileSeal(seal.keyFile()).open(*sealed, kPurpose), "secret session");
    EXPECT_FALSE(seal.open(*sealed, "another-purpose").has_value());
    std::string tampered = *sealed;
    tampered.back() = static_cast<char>(tampered.back() ^ 0x01);
    EXPECT_FALSE(seal.open(tampered, kPurpose).has_value());
    EXPECT_FALSE(seal.open(sealed->substr(0, 20), kPurpose).has_value());
    EXPECT_FALSE(KeyFileSeal(scratch.path() / "other.key").open(*sealed, kPurpose).has_value());
}

TEST(KeyFileSeal, ReplacesAKeyOthersCanRead) {
    test::ScratchFolder scratch;
    const auto keyFile = scratch.path() / "session.key";
    const auto sealed = KeyFileSeal(keyFile).seal("secret session", kPurpose);
    ASSERT_TRUE(sealed.has_value());
    ASSERT_EQ(::chmod(keyFile.c_str(), 0644), 0);
    KeyFileSeal reopened(keyFile);
    EXPECT_FALSE(reopened.open(*sealed, kPurpose).has_value());
    ASSERT_TRUE(reopened.seal("new session", kPurpose).has_value());
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

#endif

} // namespace
} // namespace orvanta::platform
