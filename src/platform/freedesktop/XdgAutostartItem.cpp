// SPDX-License-Identifier: MIT
#include "XdgAutostartItem.h"

#include "AtomicFile.h"
#include "DesktopEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace orvel {

namespace {

// The translators' context of launch at login's failures.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(XdgAutostartItem)
};

// Marks the entries Orvel wrote, as opposed to the user's own.
const QString ourMarker = QStringLiteral("X-Orvel-Autostart");

QString autostartFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configHome) ? configHome : QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

std::optional<DesktopEntry> readEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DesktopEntry::parse(file.readAll());
}

bool isOurs(const DesktopEntry &entry) { return entry.value(ourMarker) == u"true"; }

} // namespace

XdgAutostartItem::XdgAutostartItem(QString id, QString executable)
    : id_(std::move(id)),
      executable_(std::move(executable)),
      folder_(autostartFolder()),
      entryPath_(folder_ + u'/' + id_ + QStringLiteral(".desktop"))
{
}

bool XdgAutostartItem::isEnabled()
{
    const std::optional<DesktopEntry> entry = readEntry(entryPath_);
    // Desktops switch an entry off in place with either key.
    return entry && isOurs(*entry) && entry->value(QStringLiteral("Hidden")) != u"true"
        && entry->value(QStringLiteral("X-GNOME-Autostart-enabled")) != u"false";
}

std::optional<QString> XdgAutostartItem::setEnabled(bool enabled) { return enabled ? enable() : disable(); }

std::optional<QString> XdgAutostartItem::enable()
{
    const std::optional<QString> program = DesktopEntry::execProgram(executable_);
    if (!program)
        //: %1 is the program's path
        return Texts::tr("Orvel cannot be launched at login from this location: %1").arg(executable_);
    if (!QDir().mkpath(folder_))
        return Texts::tr("The folder %1 could not be created.").arg(folder_);

    // Replaces a file of the user's under the same name too: asking for launch
    // at login overrides an earlier "don't".
    const QString contents = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Orvel\n"
                                            "Comment=Starts Orvel when you log in\n"
                                            "Comment[de]=Startet Orvel bei der Anmeldung\n"
                                            "Comment[es]=Inicia Orvel al iniciar sesión\n"
                                            "Comment[fr]=Lance Orvel à l'ouverture de session\n"
                                            "Comment[pt_BR]=Inicia o Orvel ao entrar na sessão\n"
                                            "Exec=%1\n"
                                            "Icon=%2\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n"
                                            "%3=true\n")
                                 .arg(*program, id_, ourMarker);
    if (const std::optional<QString> error = writeFileAtomically(entryPath_, contents.toUtf8()))
        //: %1 is a file, %2 the system's reason
        return Texts::tr("The file %1 could not be written: %2").arg(entryPath_, *error);
    return std::nullopt;
}

std::optional<QString> XdgAutostartItem::disable()
{
    const std::optional<DesktopEntry> entry = readEntry(entryPath_);
    if (!entry || !isOurs(*entry))
        return std::nullopt;
    QFile file(entryPath_);
    if (!file.remove())
        //: %1 is a file, %2 the system's reason
        return Texts::tr("The file %1 could not be removed: %2").arg(entryPath_, file.errorString());
    return std::nullopt;
}

} // namespace orvel
