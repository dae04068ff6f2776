// SPDX-License-Identifier: MIT
#include "MainBundle.h"

#include "OrvelBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>

namespace orvel {

namespace {

// Every value here is text, the build number included, because buildNumber() answers 0 for any
// other type.
QVariantMap compiledInInfo()
{
    return {{QStringLiteral("CFBundleIdentifier"), QStringLiteral(ORVEL_BUNDLE_IDENTIFIER)},
            {QStringLiteral("CFBundleVersion"), QStringLiteral(ORVEL_BUILD_NUMBER)},
            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ORVEL_VERSION)},
            {QStringLiteral("CFBundleDisplayName"), QStringLiteral("Orvel")},
            {QStringLiteral("CFBundleName"), QStringLiteral("Orvel")}};
}

// Where each form keeps its information keys and resources, from its root.
QString informationFolder(const MainBundle::Location &where)
{
    return where.layout == MainBundle::Layout::system ? where.root + QStringLiteral("/share/orvel") : where.root;
}

// Callers must turn away Layout::buildTree first: its empty root would give "/Resources", at the
// top of the file system.
QString resourceFolder(const MainBundle::Location &where)
{
    return where.layout == MainBundle::Layout::system ? where.root + QStringLiteral("/share/orvel")
                                                      : where.root + QStringLiteral("/Resources");
}

} // namespace

// The form is judged from folder names and files on disk alone. A folder not called "bin" counts
// as a build tree whatever lies around it, and a bundle's Info.json wins when the markers of both
// forms exist.
MainBundle::Location MainBundle::locate(const QString &executableFolder)
{
    const QDir bin(executableFolder);
    if (bin.dirName() != QLatin1String("bin"))
        return {};
    // "/usr/bin" becomes "/usr/bin/.." and then "/usr". cleanPath() works on the text alone, so
    // symbolic links are not followed.
    const QString root = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("..")));
    if (QFileInfo(root + QStringLiteral("/Info.json")).isFile())
        return {Layout::bundle, root};
    // A package's information sits under share/ rather than beside bin/, so
    // nothing that looks for a bundle's Info.json ever takes the prefix for one.
    if (QFileInfo(root + QStringLiteral("/share/orvel/Info.json")).isFile()
        && QFileInfo(root + QStringLiteral("/libexec/orvel")).isDir())
        return {Layout::system, root};
    return {};
}

MainBundle::Location MainBundle::locate() { return locate(QCoreApplication::applicationDirPath()); }

std::optional<QString> MainBundle::path()
{
    const Location where = locate();
    if (where.layout == Layout::bundle)
        return where.root;
    return std::nullopt;
}

std::optional<QVariantMap> MainBundle::infoAt(const QString &bundlePath)
{
    QFile file(QDir(bundlePath).filePath(QStringLiteral("Info.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most 1 MiB. An object cut short there no longer parses, so it ends as nullopt like
    // any other malformed file.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1 << 20));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}

QVariantMap MainBundle::info()
{
    const Location where = locate();
    if (where.layout == Layout::buildTree)
        return compiledInInfo();
    // An installed form with an unreadable Info.json gives an empty map, not the compiled-in
    // values; buildNumber() then makes 0 of it.
    return infoAt(informationFolder(where)).value_or(QVariantMap());
}

qint64 MainBundle::buildNumber(const QVariantMap &info)
{
    const QVariant value = info.value(QStringLiteral("CFBundleVersion"));
    // A JSON number such as 412 is refused here; the text "412" passes.
    if (value.typeId() != QMetaType::QString)
        return 0;
    const QByteArray digits = value.toString().toLatin1();
    const char *first = digits.constData();
    const char *last = first + digits.size();
    if (first == last)
        return 0;
    // from_chars() accepts a leading minus but no plus, so the plus is stepped over by hand.
    if (*first == '+')
        ++first;
    // Refuses a lone "+", and also "+-5", which from_chars() would otherwise read as -5 once the
    // plus is gone.
    if (first == last || (*first == '-' && first != digits.constData()))
        return 0;
    qint64 number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    // "12a" stops before the last character and a value beyond 64 bits sets the error; both give
    // 0, which a caller cannot tell from a real "0".
    return error == std::errc() && end == last ? number : 0;
}

std::optional<QString> MainBundle::resource(const QString &name)
{
    const Location where = locate();
    if (where.layout == Layout::buildTree)
        return std::nullopt;
    // A folder counts as a resource too, since only existence is tested. An absolute name would
    // bypass the resource folder, because filePath() returns it unchanged.
    const QString file = QDir(resourceFolder(where)).filePath(name);
    if (!QFileInfo::exists(file))
        return std::nullopt;
    return file;
}

} // namespace orvel
