#include "support/ui/app_rig.h"

#include "core/domain/cpd_rules.h"
#include "support/app/qt_wait.h"

#include <QDir>

#include <utility>

namespace orvanta::test {

AppRig::AppRig(DateTime now, ContentPack content)
    : _store(_folder.path(), QStringLiteral("state"))
    , _clock(now) {
    _controller = run(AppController::create(std::make_shared<ContentPack>(std::move(content)),
                                            std::make_shared<CpdRules>(), _store, _clock.clock()));
}

void AppRig::onboard(const std::string& name) {
    Profile profile;
    profile.name = name;
    _controller->completeOnboarding(profile, StreakMode::daily, 3);
    waitFor(_controller->flushSaves());
}

void AppRig::breakWrites() {
    QDir(_folder.path()).mkdir(QStringLiteral("state.json.tmp"));
}

void AppRig::mendWrites() {
    QDir(_folder.path()).rmdir(QStringLiteral("state.json.tmp"));
}

} // namespace orvanta::test
