// SPDX-License-Identifier: MIT
#include "DefaultsCommand.h"

#include "core/JsonCodec.h"
#include "core/Localization.h"
#include "core/ModifierFlags.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Shortcut.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <optional>

namespace orvel {

namespace {

// Reads, writes and deletes stored settings from the shell. runDefaultsCommand picks the verb and
// passes on the remaining arguments; write turns text into a typed value, checks it against the
// table of known settings and then saves it. This type is the link between the command's flags,
// the settings table's types and the parser. Keys outside the table are accepted too, but get no
// check of their meaning. Status 0 means done, 1 a missing key or a failed save, and 2 bad usage
// or a value that was refused.
enum class ValueType { string, integer, real, boolean };

// The translators' context of what `orvel defaults` prints.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(DefaultsCommand)
};

QString usageText()
{
    //: `orvel defaults --help`: translate the words "key" and "value" only
    return Texts::tr("usage:\n"
                     "  orvel defaults read [key]\n"
                     "  orvel defaults write key [--int|--double|--bool|--string] value\n"
                     "  orvel defaults delete key\n");
}

// Prints the problem followed by the full usage and returns 2, so that callers can report and
// leave in one statement. failure() does the same without the usage, for commands that were well
// formed, and takes its status from the caller.
int usageError(QTextStream &err, const QString &problem)
{
    err << "orvel defaults: " << problem << "\n\n" << usageText();
    err.flush();
    return 2;
}

int failure(QTextStream &err, const QString &message, int status)
{
    err << "orvel defaults: " << message << '\n';
    err.flush();
    return status;
}

QString noValueMessage(const QString &key)
{
    return Texts::tr("no value stored for key \"%1\"").arg(key);
}

// A file that cannot be read is not an empty one: printing {} or "no value"
// would say it is.
std::optional<QString> unreadableMessage(const SettingsStore &store)
{
    const QString why = store.readError();
    if (why.isEmpty())
        return std::nullopt;
    //: %1 is the settings file, %2 the system's reason, such as "Permission denied"
    return Texts::tr("could not read %1: %2").arg(store.filePath(), why);
}

QString notSavedMessage(const SettingsStore &store, const QString &why)
{
    //: %1 is the settings file, %2 the system's reason, such as "Read-only file system"
    return Texts::tr("could not save %1: %2").arg(store.filePath(), why);
}

// A settings file that could not be read is moved aside as it is found,
// whatever the action: the user learns that its settings are gone, and where
// the copy is, from the command that did it.
class SetAsideReport {
public:
    explicit SetAsideReport(QTextStream &err)
    {
        SettingsStore::standard().setSetAsideHandler([&err](const QString &copy) {
            //: %1 is the settings file, %2 the full path of the copy it was moved to
            err << "orvel defaults: "
                << Texts::tr("warning: %1 could not be read and was moved to %2; the settings it held are back to "
                             "their defaults")
                       .arg(SettingsStore::standard().filePath(), copy)
                << '\n';
            err.flush();
        });
    }
    ~SetAsideReport() { SettingsStore::standard().setSetAsideHandler({}); }
    SetAsideReport(const SetAsideReport &) = delete;
    SetAsideReport &operator=(const SetAsideReport &) = delete;
};

std::optional<ValueType> typeFlag(const QString &arg)
{
    if (arg == QLatin1String("--int"))
        return ValueType::integer;
    if (arg == QLatin1String("--double"))
        return ValueType::real;
    if (arg == QLatin1String("--bool"))
        return ValueType::boolean;
    if (arg == QLatin1String("--string"))
        return ValueType::string;
    return std::nullopt;
}

// Strings as they are, numbers and booleans plainly, dictionaries and lists as JSON.
QString plainText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        // The shortest digits that read back to the same double, so 0.72 prints as 0.72 and not
        // with a tail of rounding digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default:
        // read() adds its own line end, so white space around the JSON text is dropped here.
        return QString::fromUtf8(jsonEncode(value, true)).trimmed();
    }
}

// Returns nothing when the text does not fit the type, which write() turns into malformedMessage.
// A string always fits.
std::optional<QVariant> parseValue(ValueType type, const QString &text)
{
    bool ok = false;
    switch (type) {
    case ValueType::string:
        return text;
    case ValueType::integer: {
        // With base 10 fixed, "010" is ten and "0x10" is refused. The value is held as a LongLong,
        // one of the types that plainText and readerTakes look for.
        const qlonglong v = text.toLongLong(&ok, 10);
        if (ok)
            return QVariant::fromValue(v);
        return std::nullopt;
    }
    case ValueType::real: {
        const double v = text.toDouble(&ok);
        if (ok && std::isfinite(v))
            return v;
        return std::nullopt;
    }
    case ValueType::boolean: {
        // Case and surrounding spaces do not matter, so " YES " is true. Words outside the two
        // lists, such as "on", are refused rather than taken as false.
        const QString word = text.trimmed().toLower();
        if (word == QLatin1String("true") || word == QLatin1String("yes") || word == QLatin1String("1"))
            return true;
        if (word == QLatin1String("false") || word == QLatin1String("no") || word == QLatin1String("0"))
            return false;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

QString malformedMessage(ValueType type, const QString &text)
{
    switch (type) {
    case ValueType::integer:
        return Texts::tr("\"%1\" is not an integer").arg(text);
    case ValueType::real:
        return Texts::tr("\"%1\" is not a number").arg(text);
    case ValueType::boolean:
        //: Keep the words true, false, yes and no: they are what the command understands
        return Texts::tr("\"%1\" is not a boolean (true, false, yes, no, 1 or 0)").arg(text);
    case ValueType::string:
        break;
    }
    return {};
}

ValueType valueType(SettingType type)
{
    switch (type) {
    case SettingType::string: return ValueType::string;
    case SettingType::integer: return ValueType::integer;
    case SettingType::real: return ValueType::real;
    case SettingType::boolean: return ValueType::boolean;
    }
    return ValueType::string;
}

QString flagOf(ValueType type)
{
    switch (type) {
    case ValueType::string: return QStringLiteral("--string");
    case ValueType::integer: return QStringLiteral("--int");
    case ValueType::real: return QStringLiteral("--double");
    case ValueType::boolean: return QStringLiteral("--bool");
    }
    return {};
}

// The texts the program understands in a string setting; empty when any text will do.
QStringList acceptedWords(const QString &key)
{
    // These lists are repeated by hand from the enums, so a new paste mode or behaviour has to be
    // added here as well, or write() will refuse it.
    if (key == keys::pasteMode)
        // "image" is the older name the reader still takes for imageJPEG.
        return {rawValue(PasteMode::fileURL), rawValue(PasteMode::imageJPEG), rawValue(PasteMode::path),
                QStringLiteral("image")};
    if (key == keys::pasteBehavior)
        return {rawValue(PasteBehavior::waitForClick), rawValue(PasteBehavior::immediate),
                rawValue(PasteBehavior::manual)};
    return {};
}

// The modifiers a stored shortcut adds up, in the names the desktop shows:
// "Ctrl 4096, Alt 2048, Shift 512, Super 256".
QString modifierNumbers()
{
    QStringList named;
    for (std::uint32_t bit : {carbon::control, carbon::option, carbon::shift, carbon::command})
        named << modifierGlyphs(bit).chopped(1) + QLatin1Char(' ') + QString::number(bit);
    return named.join(QStringLiteral(", "));
}

bool isShortcutKey(const QString &key) { return key == keys::shortcutInteractive || key == keys::shortcutFullScreen; }

// A text Orvel would not understand in one of its string settings: the reader
// would quietly fall back to the default.
std::optional<QString> refusedText(const QString &key, const QString &text)
{
    if (const QStringList words = acceptedWords(key); !words.isEmpty() && !words.contains(text))
        //: %1 is the value given, %2 the setting's key, %3 the values it takes
        return Texts::tr("\"%1\" is not a value of %2 (possible values: %3)")
            .arg(text, key, words.join(QStringLiteral(", ")));
    if (!isShortcutKey(key))
        return std::nullopt;
    const std::optional<Shortcut> shortcut = decodeShortcut(text);
    if (!shortcut)
        //: %2 is a stored shortcut such as 21:6400
        return Texts::tr("\"%1\" is not a shortcut (key code:modifiers, for example %2)")
            .arg(text, storageString(defaultShortcut(ShortcutSlot::interactive)));
    switch (shortcutFault(*shortcut)) {
    case ShortcutFault::unknownKey:
        //: %1 is the value given, such as 99999:4096; %2 its key code, the number before the colon
        return Texts::tr("\"%1\" is not a shortcut Orvel can use: %2 is not the code of a key it takes")
            .arg(text, QString::number(shortcut->keyCode));
    case ShortcutFault::unknownModifiers:
        //: %1 is the value given; %2 lists the modifiers with their numbers, such as "Ctrl 4096, Alt 2048, Shift 512, Super 256"
        return Texts::tr("\"%1\" is not a shortcut Orvel can use: its modifiers are a sum of %2, and nothing else")
            .arg(text, modifierNumbers());
    case ShortcutFault::noModifier:
        //: %1 is the value given; %2 lists the modifiers with their numbers, such as "Ctrl 4096, Alt 2048, Shift 512, Super 256"
        return Texts::tr("\"%1\" is not a shortcut Orvel can use: it needs Ctrl, Alt or Super (its modifiers are a sum of %2)")
            .arg(text, modifierNumbers());
    case ShortcutFault::none:
        break;
    }
    return std::nullopt;
}

QString plainNumber(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// A number Orvel would not make use of: the reader would raise it or the
// program would never reach it.
std::optional<QString> refusedNumber(const SettingDefinition &setting, const QVariant &value)
{
    if (isWithinRange(setting, value))
        return std::nullopt;
    //: %1 is a setting's key, %2 and %3 the smallest and the largest value it takes
    return Texts::tr("%1 must be between %2 and %3")
        .arg(setting.key, plainNumber(setting.range->minimum), plainNumber(setting.range->maximum));
}

// How Orvel's typed readers take a stored value: a string where a number is
// read (or the reverse) counts as zero.
bool readerTakes(SettingType type, const QVariant &value)
{
    const bool isString = value.typeId() == QMetaType::QString;
    // A string setting takes only a string. A numeric or boolean setting takes any of the three
    // types below, so a boolean stored for an integer setting raises no warning.
    if (type == SettingType::string)
        return isString;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QString countsAsZeroMessage(const QString &key, SettingType type)
{
    //: %1 is a setting's key, %2 a type flag such as --int
    return Texts::tr("warning: Orvel reads \"%1\" as %2; this value will count as zero").arg(key, flagOf(valueType(type)));
}

int read(const QStringList &args, QTextStream &out, QTextStream &err)
{
    SettingsStore &store = SettingsStore::standard();
    if (args.size() > 1)
        return usageError(err, Texts::tr("too many arguments"));
    const QVariantMap domain = store.persistentDomain();
    if (const std::optional<QString> unreadable = unreadableMessage(store))
        return failure(err, *unreadable, 1);
    if (args.isEmpty()) {
        out << QString::fromUtf8(jsonEncode(domain, true));
        out.flush();
        return 0;
    }
    auto it = domain.constFind(args.first());
    if (it == domain.cend())
        return failure(err, noValueMessage(args.first()), 1);
    out << plainText(*it) << '\n';
    out.flush();
    if (const SettingDefinition *known = findSetting(args.first()); known && !readerTakes(known->type, *it)) {
        err << "orvel defaults: " << countsAsZeroMessage(args.first(), known->type) << '\n';
        err.flush();
    }
    return 0;
}

int write(const QStringList &args, QTextStream &err)
{
    std::optional<ValueType> type;
    bool afterFlag = false;
    QStringList positional;
    for (const QString &arg : args) {
        if (!afterFlag && !type) {
            if (const std::optional<ValueType> flag = typeFlag(arg)) {
                type = flag;
                afterFlag = true;
                continue;
            }
        }
        if (!afterFlag && arg.startsWith(QLatin1String("--")))
            return usageError(err, Texts::tr("unknown option %1").arg(arg));
        afterFlag = false;
        positional << arg;
    }
    if (positional.size() < 2)
        return usageError(err, Texts::tr("a key and a value are needed"));
    if (positional.size() > 2)
        return usageError(err, Texts::tr("too many arguments"));
    const QString &key = positional[0];
    const QString &text = positional[1];
    if (key.isEmpty())
        return usageError(err, Texts::tr("the key is empty"));
    // A key Orvel knows is written with the type Orvel reads it with, unless
    // a flag says otherwise.
    const SettingDefinition *known = findSetting(key);
    const ValueType writtenType = type.value_or(known ? valueType(known->type) : ValueType::string);
    const std::optional<QVariant> value = parseValue(writtenType, text);
    if (!value)
        return failure(err, malformedMessage(writtenType, text), 2);
    if (known && writtenType == ValueType::string)
        if (const std::optional<QString> refused = refusedText(key, text))
            return failure(err, *refused, 2);
    if (known && readerTakes(known->type, *value))
        if (const std::optional<QString> refused = refusedNumber(*known, *value))
            return failure(err, *refused, 2);
    QString whyNot;
    if (!SettingsStore::standard().setValue(key, *value, &whyNot))
        return failure(err, notSavedMessage(SettingsStore::standard(), whyNot), 1);
    if (known && !readerTakes(known->type, *value))
        err << "orvel defaults: " << countsAsZeroMessage(key, known->type) << '\n';
    err.flush();
    return 0;
}

int remove(const QStringList &args, QTextStream &err)
{
    if (args.size() != 1)
        return usageError(err, Texts::tr("a key is needed"));
    SettingsStore &store = SettingsStore::standard();
    const QString &key = args.first();
    const bool stored = store.persistentDomain().contains(key);
    if (const std::optional<QString> unreadable = unreadableMessage(store))
        return failure(err, *unreadable, 1);
    if (!stored)
        return failure(err, noValueMessage(key), 1);
    QString whyNot;
    if (!store.remove(key, &whyNot))
        return failure(err, notSavedMessage(store, whyNot), 1);
    return 0;
}

} // namespace

int runDefaultsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    installTranslations();
    const SetAsideReport setAsideReport(err);
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("read"))
        return read(rest, out, err);
    if (verb == QLatin1String("write"))
        return write(rest, err);
    if (verb == QLatin1String("delete"))
        return remove(rest, err);
    if (verb == QLatin1String("help") || verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        out << usageText();
        out.flush();
        return 0;
    }
    if (verb.isEmpty())
        //: The action is read, write or delete
        return usageError(err, Texts::tr("missing action"));
    return usageError(err, Texts::tr("unknown action %1").arg(verb));
}

} // namespace orvel
