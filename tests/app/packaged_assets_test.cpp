#include "app/data/packaged_assets.h"

#include "core/data/asset_files.h"
#include "core/domain/cpd_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvanta {
namespace {

using testing::HasSubstr;

const std::filesystem::path kShipped = std::filesystem::path(ORVANTA_ASSETS).parent_path();

TEST(PackagedAssets, ShippedContentAndRulesLoad) {
    const PackagedContent packaged = loadPackagedContent(assetFolderReader(kShipped));
    EXPECT_EQ(packaged.content->realms().size(), 8u);
    EXPECT_EQ(packaged.rules->annualHours, 35.0);
}

std::string problemWith(const std::filesystem::path& root) {
    try {
        (void)loadPackagedContent(assetFolderReader(root));
    } catch (const PackagedAssetError& error) {
        return error.what();
    }
    return "loaded";
}

class BrokenPackage : public testing::Test {
protected:
    void SetUp() override {
        _root =
            std::filesystem::temp_directory_path() /
            ("orvanta-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(_root);
        std::filesystem::copy(kShipped / "assets", _root / "assets",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(_root); }
    std::filesystem::path _root;
};

TEST_F(BrokenPackage, MissingManifestNamesTheFile) {
    std::filesystem::remove(_root / "assets/content/manifest.json");
    EXPECT_THAT(problemWith(_root), HasSubstr("assets/content/manifest.json"));
}

TEST_F(BrokenPackage, MissingRulesNameTheFile) {
    std::filesystem::remove(_root / "assets/rules/cim_cpd_rules.json");
    EXPECT_EQ(problemWith(_root),
              "The CPD rules could not be loaded: assets/rules/cim_cpd_rules.json "
              "is missing or cannot be read.");
}

TEST_F(BrokenPackage, RulesThatAreNotJsonNameTheFile) {
    std::ofstream(_root / "assets/rules/cim_cpd_rules.json") << "{\"annualHours\": ";
    EXPECT_THAT(problemWith(_root), HasSubstr("assets/rules/cim_cpd_rules.json is not valid JSON"));
}

TEST_F(BrokenPackage, RulesWithAWrongKeyNameTheKey) {
    std::ofstream(_root / "assets/rules/cim_cpd_rules.json") << R"({"id": "x"})";
    EXPECT_THAT(problemWith(_root), HasSubstr("assets/rules/cim_cpd_rules.json: label"));
}

} // namespace
} // namespace orvanta
