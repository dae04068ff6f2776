// SPDX-License-Identifier: MIT
#include "SwayConfigKeys.h"

#include "SwayBindings.h"
#include "SwayIpc.h"
#include "core/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvel {

namespace {

// The translators' context of where sway keeps the keys.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(SwayConfigKeys)
};

// The files an include line names, as sway finds them: ~ for the home
// folder, relative to the including config's folder, a pattern in the last
// part of the path.
QStringList includedTexts(const QString &pattern, const QString &configFolder)
{
    QString path = pattern;
    if (path.size() >= 2 && (path.startsWith(QLatin1Char('"')) || path.startsWith(QLatin1Char('\''))))
        path = path.mid(1, path.size() - 2);
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    const QFileInfo where(QDir(configFolder), path);
    const QDir folder = where.dir();
    QStringList texts;
    for (const QString &name : folder.entryList({where.fileName()}, QDir::Files | QDir::Readable, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

} // namespace

std::optional<DesktopKeys> SwayConfigKeys::desktopKeys()
{
    //: Where a sway user binds keys; follows "bound", as in "Ctrl+Alt+Super+4 — bound in sway's config"
    DesktopKeys keys{Texts::tr("in sway's config"), {}, {}};
    SwayIpc sway;
    const std::optional<QJsonDocument> config = sway.request(SwayMessage::getConfig);
    if (!config) {
        qCDebug(lcHotkeys) << "sway's config: sway did not give it";
        return keys;
    }
    const std::optional<QJsonDocument> version = sway.request(SwayMessage::getVersion);
    const QString file = version ? version->object().value(QStringLiteral("loaded_config_file_name")).toString() : QString();
    const QString folder = file.isEmpty() ? QDir::homePath() : QFileInfo(file).absolutePath();
    keys.bound = orvelBindingsInSwayConfig(config->object().value(QStringLiteral("config")).toString(),
                                           [&folder](const QString &pattern) { return includedTexts(pattern, folder); });
    for (const auto &[slot, combination] : keys.bound)
        qCDebug(lcHotkeys).noquote() << "sway's config binds" << combination << "to"
                                     << (slot == ShortcutSlot::interactive ? "capture-interactive" : "capture-screen");
    if (keys.bound.empty())
        qCDebug(lcHotkeys) << "sway's config binds no key to Orvel's commands";
    return keys;
}

} // namespace orvel
