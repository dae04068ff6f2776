// SPDX-License-Identifier: MIT
#include "SwayBindings.h"

#include "core/CommandLineSlot.h"
#include "core/ModifierFlags.h"
#include "platform/wayland/shared/KeysymNames.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace orvel {

namespace {

// sway's own names of the modifiers, and the bit each stands for.
std::uint32_t modifierBit(const QString &name)
{
    // Lowered so that "Mod4" and "mod4" are the same modifier.
    const QString n = name.toLower();
    if (n == QLatin1String("ctrl") || n == QLatin1String("control"))
        return carbon::control;
    if (n == QLatin1String("mod1") || n == QLatin1String("alt"))
        return carbon::option;
    if (n == QLatin1String("shift"))
        return carbon::shift;
    if (n == QLatin1String("mod4") || n == QLatin1String("super"))
        return carbon::command;
    // No known modifier; displayedKeys then shows the name as written.
    return 0;
}

QString displayedKeys(const QString &combination)
{
    QStringList parts = combination.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    // A combination of nothing but plus signs has no key to take, so it is returned as it stands.
    if (parts.isEmpty())
        return combination;
    // The last part is the key. Taking it out leaves only modifiers for the loop below.
    const QString key = QString::fromStdString(shownKeysymName(parts.takeLast().toStdString()));
    std::uint32_t bits = 0;
    QString others;
    for (const QString &part : parts) {
        if (const std::uint32_t bit = modifierBit(part))
            bits |= bit;
        else
            others += part + QLatin1Char('+'); // Mod5, Mod3...: as sway names them
    }
    // Known modifiers come first whatever their order in the config: "Mod5+Ctrl+x" gives the
    // glyphs for Ctrl, then "Mod5+", then the key.
    return modifierGlyphs(bits) + others + key;
}

// Walks a config line by line and collects the bindings that run Orvel's commands. Variables, open
// blocks and results are shared with included texts, which are read at the point of their include
// line; order therefore matters, as a variable applies only to lines after its `set`.
class ConfigReader {
public:
    explicit ConfigReader(const std::function<QStringList(const QString &)> &include) : include_(include) {}

    void read(const QString &text, int depth = 0)
    {
        // A trailing backslash continues the line.
        const QString joined = QString(text).replace(QRegularExpression(QStringLiteral("\\\\\\n")), QStringLiteral(" "));
        for (const QString &raw : joined.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (line == QLatin1String("}")) {
                // A closing brace without an open block is ignored, since popping an empty vector
                // is undefined.
                if (!blocks_.empty())
                    blocks_.pop_back();
                continue;
            }
            if (line.endsWith(QLatin1Char('{'))) {
                const QString head = line.chopped(1).trimmed();
                // Blocks other than binding blocks are tracked too, so that their closing braces
                // pair up and their contents can be passed over.
                blocks_.push_back(head.startsWith(QLatin1String("bindsym")) || head.startsWith(QLatin1String("bindcode"))
                                      ? Block::bindings
                                      : Block::other);
                continue;
            }
            if (!blocks_.empty()) {
                // The size test admits only a binding block at the top level. One nested in a mode
                // block makes the size 2, and its keys are skipped.
                if (blocks_.back() == Block::bindings && blocks_.size() == 1)
                    binding(substituted(line));
                continue;
            }
            line_(line, depth);
        }
    }

    std::map<ShortcutSlot, QString> bound;

private:
    enum class Block { bindings, other };

    void line_(const QString &line, int depth)
    {
        // The first whitespace, space or tab, ends the command word.
        const qsizetype space = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString word = space < 0 ? line : line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space).trimmed();
        if (word == QLatin1String("set")) {
            const qsizetype gap = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
            // The value is expanded when it is set: after `set $a Mod4`, the line `set $b
            // $a+Shift` stores "Mod4+Shift".
            if (gap > 0 && rest.startsWith(QLatin1Char('$')))
                variables_.emplace_back(rest.left(gap), substituted(rest.mid(gap).trimmed()));
            // The longest name first: $mod is no prefix of $modifier's value.
            std::sort(variables_.begin(), variables_.end(),
                      [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
        } else if (word == QLatin1String("bindsym") || word == QLatin1String("bindcode")) {
            binding(substituted(rest));
        } else if (word == QLatin1String("include") && depth < 8) {
            // The depth limit ends the recursion when a file includes itself, directly or through
            // others.
            for (const QString &text : include_(substituted(rest)))
                read(text, depth + 1);
        }
    }

    // "[--flag...] keys command..."
    void binding(const QString &text)
    {
        QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Flags stand before the keys: "--locked Mod4+x exec orvel capture-screen" leaves "Mod4+x"
        // as the first word.
        while (!words.isEmpty() && words.first().startsWith(QLatin1String("--")))
            words.removeFirst();
        if (words.size() < 2)
            return;
        const QString keys = words.takeFirst();
        // Only bindings that start a program matter. The exec word stays in the list and is part
        // of what commandLineSlot receives.
        if (words.first() != QLatin1String("exec") && words.first() != QLatin1String("exec_always"))
            return;
        const std::optional<ShortcutSlot> slot = commandLineSlot(words.join(QLatin1Char(' ')));
        // A later binding of the same command is dropped, also when it comes from an included
        // file.
        if (slot && !bound.count(*slot))
            bound[*slot] = displayedKeys(keys);
    }

    QString substituted(QString text) const
    {
        // Follows the order kept by the sort in line_, so $modifier is replaced before $mod could
        // eat its beginning.
        for (const auto &[name, value] : variables_)
            text.replace(name, value);
        return text;
    }

    // A reference, so the caller's function must outlive the reader.
    const std::function<QStringList(const QString &)> &include_;
    std::vector<std::pair<QString, QString>> variables_;
    std::vector<Block> blocks_;
};

} // namespace

std::map<ShortcutSlot, QString> orvelBindingsInSwayConfig(const QString &config,
                                                          const std::function<QStringList(const QString &)> &include)
{
    ConfigReader reader(include);
    reader.read(config);
    return reader.bound;
}

} // namespace orvel
