// Date-times: whatever the reader takes, the writer writes back to text that
// reads as the same value.
#include "core/data/date_time.h"
#include "fuzz_input.h"

#include <cstdlib>

using namespace orvanta;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/London", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);
    const std::optional<DateTime> parsed = DateTime::parse(text);
    if (!parsed) {
        return 0;
    }
    const std::string written = parsed->toString();
    const std::optional<DateTime> again = DateTime::parse(written);
    if (!again) {
        fuzz::broken("written date-time does not read back", written);
    }
    if (*again != *parsed) {
        fuzz::broken("date-time read back differs", written);
    }
    (void)Date::fromKey(text);
    return 0;
}
