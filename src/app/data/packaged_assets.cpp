#include "app/data/packaged_assets.h"

#include "core/data/format_error.h"
#include "core/domain/cpd_rules.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace orvanta {
namespace {

const std::string kRulesAsset = "assets/rules/cim_cpd_rules.json";

bool isSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' ||
        path.find(':') != std::string::npos) {
        return false;
    }
    const QStringList parts =
        QString::fromStdString(path).split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

QString packagedDataFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

AssetReader fileAssetReader(const QString& dataFolder) {
    return [dataFolder](const std::string& path) -> std::optional<std::string> {
        if (!isSafeAssetPath(path)) {
            return std::nullopt;
        }
        QFile file(QDir(dataFolder).filePath(QString::fromStdString(path)));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll().toStdString();
    };
}

PackagedContent loadPackagedContent(const AssetReader& assets) {
    PackagedContent result;
    try {
        result.content = std::make_shared<const ContentPack>(ContentPack::load(assets));
    } catch (const std::exception& error) {
        throw PackagedAssetError(std::string("The study content could not be loaded: ") +
                                 error.what() + ".");
    }

    const std::optional<std::string> text = assets(kRulesAsset);
    if (!text) {
        throw PackagedAssetError("The CPD rules could not be loaded: " + kRulesAsset +
                                 " is missing or cannot be read.");
    }
    try {
        const Json json = Json::parse(*text);
        if (!json.is_object()) {
            throw FormatError("", "expected an object");
        }
        result.rules = std::make_shared<const CpdRules>(CpdRules::fromJson(json));
    } catch (const FormatError& error) {
        throw PackagedAssetError("The CPD rules could not be loaded: " + kRulesAsset + ": " +
                                 error.what() + ".");
    } catch (const Json::exception& error) {
        throw PackagedAssetError("The CPD rules could not be loaded: " + kRulesAsset +
                                 " is not valid JSON (" + error.what() + ").");
    }
    return result;
}

} // namespace orvanta
