#include "support/app/controller_harness.h"

#include "support/app/qt_wait.h"
#include "support/core/test_files.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

namespace orvanta::test {

ControllerHarness::ControllerHarness(ContentPack content, std::optional<UserState> stored,
                                     DateTime start, std::shared_ptr<const CpdRules> rules)
    : clock(start)
    , _content(std::make_shared<ContentPack>(std::move(content))) {
    if (!_folder.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    _store = std::make_unique<FileStateStore>(_folder.path(), QStringLiteral("state"));
    if (stored) {
        QFile file(_store->file());
        if (!file.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("cannot write the stored state");
        }
        file.write(QByteArray::fromStdString(stored->toJson().dump()));
    }
    _controller = run(AppController::create(_content, rules ? std::move(rules) : smallRules(),
                                            *_store, clock.clock()));
}

ControllerHarness::~ControllerHarness() {
    if (_store) {
        _store->waitForWrites(5000);
    }
}

const Question& ControllerHarness::question(std::string_view id) const {
    const Question* found = _content->question(id);
    if (found == nullptr) {
        throw std::out_of_range("no question " + std::string(id));
    }
    return *found;
}

UserState ControllerHarness::saved() {
    if (!_store->waitForWrites(10000)) {
        ADD_FAILURE() << "queued saves did not finish";
    }
    QFile file(_store->file());
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "state.json cannot be read";
        return {};
    }
    return UserState::fromJson(Json::parse(file.readAll().toStdString()));
}

} // namespace orvanta::test
