// SPDX-License-Identifier: MIT
#include "GnomeCustomShortcuts.h"

#include "core/CommandLineSlot.h"
#include "core/Logging.h"
#include "core/ModifierFlags.h"
#include "platform/wayland/shared/KeysymNames.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace orvel {

namespace {

// The translators' context of where GNOME keeps the keys.
struct Texts {
    // Gives this plain struct a tr() with the named context, so the text can be translated without
    // the class being a QObject.
    Q_DECLARE_TR_FUNCTIONS(GnomeCustomShortcuts)
};

// Serves both as the schema holding the list of shortcuts and as the prefix of the schema for each
// one.
const QString mediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");

// One value, as GNOME's own tool prints it; nothing when it cannot say.
std::optional<QString> setting(const QString &schema, const QString &key)
{
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key});
    // waitForFinished also returns false when the tool could not be started, so a system without
    // gsettings ends up here too. A hung tool holds the caller for 3 seconds per setting.
    if (!gsettings.waitForFinished(3000) || gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0) {
        gsettings.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while it still
        // runs.
        gsettings.waitForFinished();
        return std::nullopt;
    }
    return QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
}

std::uint32_t modifierBit(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("primary") || n == QLatin1String("control") || n == QLatin1String("ctrl")
        || n == QLatin1String("ctl"))
        return carbon::control;
    if (n == QLatin1String("alt") || n == QLatin1String("mod1"))
        return carbon::option;
    if (n == QLatin1String("shift") || n == QLatin1String("shft"))
        return carbon::shift;
    if (n == QLatin1String("super") || n == QLatin1String("mod4"))
        return carbon::command;
    // 0 means the name is not known; shownAccelerator then shows it as written.
    return 0;
}

} // namespace

QStringList gvariantStrings(const QString &text)
{
    QStringList strings;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar quote = text[i];
        // Brackets, commas and a type prefix such as @as are skipped here, so a list and a single
        // string go through the same loop.
        if (quote != u'\'' && quote != u'"')
            continue;
        QString value;
        // Only the quote character that opened the string closes it, so "it's" stays whole. The
        // loop stops on the closing quote and the outer ++i steps past it.
        for (++i; i < text.size() && text[i] != quote; ++i) {
            // Takes the character after a backslash as it is, so an escaped quote does not end the
            // string: 'a\'b' gives a'b.
            if (text[i] == u'\\' && i + 1 < text.size())
                ++i;
            value += text[i];
        }
        strings << value;
    }
    return strings;
}

QString shownAccelerator(const QString &accelerator)
{
    static const QRegularExpression modifier(QStringLiteral("<([^>]*)>"));
    std::uint32_t bits = 0;
    QString others;
    QRegularExpressionMatchIterator it = modifier.globalMatch(accelerator);
    qsizetype end = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Only modifiers that follow each other from the very start count. For <Alt><Shift>4 the
        // matches start at 0 and 5, end becomes 12, and the rest, 4, is the key.
        if (match.capturedStart() != end)
            break;
        end = match.capturedEnd();
        if (const std::uint32_t bit = modifierBit(match.captured(1)))
            bits |= bit;
        else
            others += match.captured(1) + QLatin1Char('+');
    }
    const QString key = accelerator.mid(end).trimmed();
    // Also covers an accelerator made of modifiers alone, which has no key to show.
    if (key.isEmpty() || key == QLatin1String("disabled"))
        return {};
    return modifierGlyphs(bits) + others + QString::fromStdString(shownKeysymName(key.toStdString()));
}

std::map<ShortcutSlot, QString> orvelBindingsInGnomeShortcuts(const std::vector<std::pair<QString, QString>> &shortcuts)
{
    std::map<ShortcutSlot, QString> bound;
    for (const auto &[command, binding] : shortcuts) {
        const std::optional<ShortcutSlot> slot = commandLineSlot(command);
        const QString keys = shownAccelerator(binding);
        // A disabled binding does not take the slot, so a later shortcut for the same command can
        // still fill it.
        if (slot && !keys.isEmpty() && !bound.count(*slot))
            bound[*slot] = keys;
    }
    return bound;
}

// Runs gsettings once for the list and twice per shortcut, one after the other, while the caller
// waits: four shortcuts take nine runs.
std::optional<DesktopKeys> GnomeCustomShortcuts::desktopKeys()
{
    //: Where a GNOME user adds custom shortcuts; follows "bound", as in "Ctrl+Alt+Super+4 — bound in GNOME's keyboard settings"
    DesktopKeys keys{Texts::tr("in GNOME's keyboard settings"), {}, {}};
    const std::optional<QString> paths = setting(mediaKeys, QStringLiteral("custom-keybindings"));
    if (!paths) {
        qCDebug(lcHotkeys) << "GNOME's custom shortcuts: gsettings could not read them";
        return keys;
    }
    std::vector<std::pair<QString, QString>> shortcuts;
    for (const QString &path : gvariantStrings(*paths)) {
        // The schema of a single shortcut has no fixed place, so gsettings needs its path after
        // the colon.
        const QString schema = mediaKeys + QStringLiteral(".custom-keybinding:") + path;
        const std::optional<QString> command = setting(schema, QStringLiteral("command"));
        const std::optional<QString> binding = setting(schema, QStringLiteral("binding"));
        // A shortcut that cannot be read is left out and the others still count. value(0) gives an
        // empty string when no quoted text was printed, and an empty binding is dropped later.
        if (command && binding)
            shortcuts.emplace_back(gvariantStrings(*command).value(0), gvariantStrings(*binding).value(0));
    }
    keys.bound = orvelBindingsInGnomeShortcuts(shortcuts);
    for (const auto &[slot, combination] : keys.bound)
        qCDebug(lcHotkeys).noquote() << "GNOME's custom shortcuts bind" << combination << "to"
                                     << (slot == ShortcutSlot::interactive ? "capture-interactive" : "capture-screen");
    if (keys.bound.empty())
        qCDebug(lcHotkeys) << "GNOME's custom shortcuts bind no key to Orvel's commands";
    return keys;
}

} // namespace orvel
