#ifdef _WIN32

#include "platform/user_seal.h"

#include <gtest/gtest.h>

namespace orvanta::platform {
namespace {

constexpr std::string_view kPurpose = "orvanta-session-v1";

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

} // namespace
} // namespace orvanta::platform

#endif
