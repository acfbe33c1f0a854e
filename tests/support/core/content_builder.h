#pragma once

#include "core/data/content_pack.h"

#include <string>
#include <vector>

namespace orvanta::test {

// Builds small content packs in a line:
//   ContentBuilder().realm("comms").skill("comms.pr", 4).realm("brand").skill("brand.health",
//   2).build()
// Skills get questions "<skill>.q01"… whose correct option is 0 of four.
class ContentBuilder {
public:
    // Starts a core realm; later skills go into it.
    ContentBuilder& realm(const std::string& id, const std::string& name = {});
    // Starts a track realm with module data.
    ContentBuilder& track(const std::string& id, ModuleInfo module = {.level = 4,
                                                                      .credits = 10,
                                                                      .examQuestions = 30,
                                                                      .examMinutes = 60,
                                                                      .outline = "Outline.",
                                                                      .mandatory = false});
    // Adds a skill with `questions` questions of the given difficulties (cycled).
    ContentBuilder& skill(const std::string& id, int questions = 3,
                          std::vector<int> difficulties = {2}, const std::string& name = {});
    // Adds a case study whose questions are on the given skills, one each.
    ContentBuilder& caseStudy(const std::string& id, const std::string& track,
                              const std::vector<std::string>& skills);

    ContentPack build() const;

private:
    Realm& current();

    std::vector<Realm> _realms;
    std::vector<Realm> _tracks;
    std::vector<CaseStudy> _cases;
    bool _inTrack = false;
};

// A question of `skillId` with four options, the first correct.
Question makeQuestion(const std::string& id, const std::string& skillId, int difficulty = 2);

} // namespace orvanta::test
