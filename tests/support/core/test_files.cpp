#include "support/core/test_files.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvanta::test {

std::string readTestData(const std::string& relativePath) {
    const std::string path = std::string(ORVANTA_TEST_DATA) + "/" + relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing test data: " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json readTestJson(const std::string& relativePath) {
    return Json::parse(readTestData(relativePath));
}

} // namespace orvanta::test
