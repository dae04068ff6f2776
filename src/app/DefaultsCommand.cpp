#include "DefaultsCommand.h"

#include "core/JsonCodec.h"
#include "core/Localization.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvel {

namespace {

enum class ValueType { string, integer, real, boolean };

QString usageText()
{
    return localized(QStringLiteral("usage :\n"
                                    "  orvel defaults read [clé]\n"
                                    "  orvel defaults write clé [--int|--double|--bool|--string] valeur\n"
                                    "  orvel defaults delete clé\n"),
                     QStringLiteral("usage:\n"
                                    "  orvel defaults read [key]\n"
                                    "  orvel defaults write key [--int|--double|--bool|--string] value\n"
                                    "  orvel defaults delete key\n"));
}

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
    return localized(QStringLiteral("aucune valeur enregistrée pour la clé « %1 »"),
                     QStringLiteral("no value stored for key \"%1\""))
        .arg(key);
}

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
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default:
        return QString::fromUtf8(jsonEncode(value, true)).trimmed();
    }
}

std::optional<QVariant> parseValue(ValueType type, const QString &text)
{
    bool ok = false;
    switch (type) {
    case ValueType::string:
        return text;
    case ValueType::integer: {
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
        return localized(QStringLiteral("« %1 » n’est pas un nombre entier"), QStringLiteral("\"%1\" is not an integer"))
            .arg(text);
    case ValueType::real:
        return localized(QStringLiteral("« %1 » n’est pas un nombre"), QStringLiteral("\"%1\" is not a number")).arg(text);
    case ValueType::boolean:
        return localized(QStringLiteral("« %1 » n’est pas un booléen (true, false, yes, no, 1 ou 0)"),
                         QStringLiteral("\"%1\" is not a boolean (true, false, yes, no, 1 or 0)"))
            .arg(text);
    case ValueType::string:
        break;
    }
    return {};
}

// The program reads its own keys with one typed reader each; a string where it
// expects a number (or the reverse) would silently read as zero.
void warnOnTypeMismatch(QTextStream &err, const QString &key, ValueType written)
{
    const auto &table = settingDefinitions();
    auto it = std::find_if(table.begin(), table.end(), [&](const SettingDefinition &d) { return d.key == key; });
    if (it == table.end())
        return;
    const bool expectsString = it->type == SettingType::string;
    if (expectsString == (written == ValueType::string))
        return;
    QString hint;
    switch (it->type) {
    case SettingType::string: hint = QStringLiteral("--string"); break;
    case SettingType::integer: hint = QStringLiteral("--int"); break;
    case SettingType::real: hint = QStringLiteral("--double"); break;
    case SettingType::boolean: hint = QStringLiteral("--bool"); break;
    }
    err << "orvel defaults: "
        << localized(QStringLiteral("attention : Orvel lit « %1 » avec %2 ; cette valeur comptera pour zéro"),
                     QStringLiteral("warning: Orvel reads \"%1\" as %2; this value will count as zero"))
               .arg(key, hint)
        << '\n';
}

int read(const QStringList &args, QTextStream &out, QTextStream &err)
{
    SettingsStore &store = SettingsStore::standard();
    if (args.isEmpty()) {
        out << QString::fromUtf8(jsonEncode(store.persistentDomain(), true));
        out.flush();
        return 0;
    }
    if (args.size() > 1)
        return usageError(err, localized(QStringLiteral("trop d’arguments"), QStringLiteral("too many arguments")));
    const QVariantMap domain = store.persistentDomain();
    auto it = domain.constFind(args.first());
    if (it == domain.cend())
        return failure(err, noValueMessage(args.first()), 1);
    out << plainText(*it) << '\n';
    out.flush();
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
            return usageError(err, localized(QStringLiteral("option inconnue %1"), QStringLiteral("unknown option %1"))
                                       .arg(arg));
        afterFlag = false;
        positional << arg;
    }
    if (positional.size() < 2)
        return usageError(err, localized(QStringLiteral("il faut une clé et une valeur"),
                                         QStringLiteral("a key and a value are needed")));
    if (positional.size() > 2)
        return usageError(err, localized(QStringLiteral("trop d’arguments"), QStringLiteral("too many arguments")));
    const QString &key = positional[0];
    const QString &text = positional[1];
    if (key.isEmpty())
        return usageError(err, localized(QStringLiteral("la clé est vide"), QStringLiteral("the key is empty")));
    const ValueType valueType = type.value_or(ValueType::string);
    const std::optional<QVariant> value = parseValue(valueType, text);
    if (!value)
        return failure(err, malformedMessage(valueType, text), 2);
    if (!SettingsStore::standard().setValue(key, *value))
        return failure(err,
                       localized(QStringLiteral("impossible d’enregistrer %1"), QStringLiteral("could not save %1"))
                           .arg(SettingsStore::standard().filePath()),
                       1);
    warnOnTypeMismatch(err, key, valueType);
    err.flush();
    return 0;
}

int remove(const QStringList &args, QTextStream &err)
{
    if (args.size() != 1)
        return usageError(err, localized(QStringLiteral("il faut une clé"), QStringLiteral("a key is needed")));
    SettingsStore &store = SettingsStore::standard();
    const QString &key = args.first();
    if (!store.persistentDomain().contains(key))
        return failure(err, noValueMessage(key), 1);
    if (!store.remove(key))
        return failure(err,
                       localized(QStringLiteral("impossible d’enregistrer %1"), QStringLiteral("could not save %1"))
                           .arg(store.filePath()),
                       1);
    return 0;
}

} // namespace

int runDefaultsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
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
        return usageError(err, localized(QStringLiteral("il manque l’action"), QStringLiteral("missing action")));
    return usageError(err, localized(QStringLiteral("action inconnue %1"), QStringLiteral("unknown action %1")).arg(verb));
}

} // namespace orvel
