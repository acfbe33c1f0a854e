// The CPD rules: a document either builds the rules or fails with FormatError.
#include "core/data/format_error.h"
#include "core/data/json_limits.h"
#include "core/domain/cpd_rules.h"
#include "fuzz_input.h"

#include <nlohmann/json.hpp>

using namespace orvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Json document;
    try {
        document = parseBoundedJson(fuzz::bytesOf(data, size));
    } catch (const FormatError&) {
        return 0;
    } catch (const Json::exception&) {
        return 0;
    }
    try {
        const CpdRules rules = CpdRules::fromJson(document);
        (void)rules;
    } catch (const FormatError&) {
        return 0;
    }
    return 0;
}
