#include "MainBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace orvel {

namespace {

QVariantMap compiledInInfo()
{
    return {{QStringLiteral("CFBundleIdentifier"), QStringLiteral(ORVEL_BUNDLE_IDENTIFIER)},
            {QStringLiteral("CFBundleVersion"), QStringLiteral(ORVEL_BUILD_NUMBER)},
            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ORVEL_VERSION)},
            {QStringLiteral("CFBundleDisplayName"), QStringLiteral("Orvel")},
            {QStringLiteral("CFBundleName"), QStringLiteral("Orvel")}};
}

} // namespace

std::optional<QString> MainBundle::path()
{
    // <bundle>/bin/<executable>, with Info.json beside bin/.
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString candidate = QDir::cleanPath(bin.filePath(QStringLiteral("..")));
    if (bin.dirName() == QLatin1String("bin") && QFileInfo(candidate + QStringLiteral("/Info.json")).isFile())
        return candidate;
    return std::nullopt;
}

std::optional<QVariantMap> MainBundle::infoAt(const QString &bundlePath)
{
    QFile file(QDir(bundlePath).filePath(QStringLiteral("Info.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1 << 20));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}

QVariantMap MainBundle::info()
{
    if (const auto bundle = path())
        return infoAt(*bundle).value_or(QVariantMap());
    return compiledInInfo();
}

qint64 MainBundle::buildNumber(const QVariantMap &info)
{
    const QVariant value = info.value(QStringLiteral("CFBundleVersion"));
    if (value.typeId() != QMetaType::QString)
        return 0;
    const QByteArray digits = value.toString().toLatin1();
    const char *first = digits.constData();
    const char *last = first + digits.size();
    if (first == last)
        return 0;
    if (*first == '+')
        ++first;
    if (first == last || (*first == '-' && first != digits.constData()))
        return 0;
    qint64 number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last ? number : 0;
}

std::optional<QString> MainBundle::resource(const QString &name)
{
    const auto bundle = path();
    if (!bundle)
        return std::nullopt;
    const QString file = QDir(*bundle).filePath(QStringLiteral("Resources/") + name);
    if (!QFileInfo::exists(file))
        return std::nullopt;
    return file;
}

} // namespace orvel
