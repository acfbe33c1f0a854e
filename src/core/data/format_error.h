#pragma once

#include <stdexcept>
#include <string>

namespace orvanta {

// A stored or packaged document does not fit its format. The message names the
// key path and what was expected there: "profile.grade: expected one of none, …".
class FormatError : public std::runtime_error {
public:
    FormatError(std::string path, std::string problem)
        : std::runtime_error(path.empty() ? problem : path + ": " + problem)
        , _path(std::move(path))
        , _problem(std::move(problem)) {}

    const std::string& path() const { return _path; }
    const std::string& problem() const { return _problem; }

private:
    std::string _path;
    std::string _problem;
};

} // namespace orvanta
