#include "core/data/content_pack.h"

#include <stdexcept>

namespace orvanta {

std::vector<const Question*> Realm::questions() const {
    std::vector<const Question*> result;
    for (const Skill& s : skills) {
        for (const Question& q : s.questions) {
            result.push_back(&q);
        }
    }
    return result;
}

ContentPack::ContentPack(std::vector<Realm> realms, std::vector<Realm> tracks,
                         std::vector<CaseStudy> caseStudies)
    : _realms(std::move(realms))
    , _tracks(std::move(tracks))
    , _caseStudies(std::move(caseStudies)) {
    for (const std::vector<Realm>* group : {&_realms, &_tracks}) {
        for (const Realm& r : *group) {
            for (const Skill& s : r.skills) {
                _skillIndex.set(s.id, &s);
                for (const Question& q : s.questions) {
                    _questionIndex.set(q.id, &q);
                }
            }
        }
    }
}

const Realm& ContentPack::realm(std::string_view id) const {
    for (const std::vector<Realm>* group : {&_realms, &_tracks}) {
        for (const Realm& r : *group) {
            if (r.id == id) {
                return r;
            }
        }
    }
    throw std::out_of_range("no such realm: " + std::string(id));
}

const Skill* ContentPack::skill(std::string_view id) const {
    const Skill* const* found = _skillIndex.find(id);
    return found ? *found : nullptr;
}

const Question* ContentPack::question(std::string_view id) const {
    const Question* const* found = _questionIndex.find(id);
    return found ? *found : nullptr;
}

const CaseStudy* ContentPack::caseStudy(std::string_view id) const {
    for (const CaseStudy& c : _caseStudies) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

std::vector<const CaseStudy*> ContentPack::casesFor(std::string_view realmId) const {
    std::vector<const CaseStudy*> result;
    for (const CaseStudy& c : _caseStudies) {
        if (c.track == realmId) {
            result.push_back(&c);
        }
    }
    return result;
}

std::vector<const Skill*> ContentPack::coreSkills() const {
    std::vector<const Skill*> result;
    for (const Realm& r : _realms) {
        for (const Skill& s : r.skills) {
            result.push_back(&s);
        }
    }
    return result;
}

std::vector<const Question*> ContentPack::coreQuestions() const {
    std::vector<const Question*> result;
    for (const Realm& r : _realms) {
        for (const Skill& s : r.skills) {
            for (const Question& q : s.questions) {
                result.push_back(&q);
            }
        }
    }
    return result;
}

} // namespace orvanta
