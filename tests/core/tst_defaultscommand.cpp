// SPDX-License-Identifier: MIT
#include "app/DefaultsCommand.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace orvel;

namespace {

// What one call of the command left behind. The status starts at -1, which no test expects (they
// use 0, 1 and 2), so a status that was never set cannot pass for a result.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Calls the command inside this process, with the arguments that would follow "orvel defaults" in
// a shell. Standard output and error are caught apart, because many tests check that one of them
// stayed empty.
Outcome run(const QStringList &args)
{
    // The streams write into the strings of o, so the inner block ends them first: whatever a
    // stream may still hold is flushed by its destructor before o is returned.
    Outcome o;
    {
        QTextStream out(&o.out);
        QTextStream err(&o.err);
        o.status = runDefaultsCommand(args, out, err);
    }
    return o;
}

// An integer as the store hands it back. A plain QVariant(1200) would hold an int, and the
// typeId() comparisons in write() and knownKeysTakeTheirType() would fail although the numbers are
// equal.
QVariant typed(qlonglong v) { return QVariant::fromValue(v); }

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one look alike.
// Compare the result with contents that are not empty, as the corrupt copy test does.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The system's words for an errno value, as this system words them.
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

// Runs the defaults command against a settings file in a temporary folder and checks exit status,
// both outputs and what a separate store then finds in the file. Status 0 means done, 1 that the
// key is absent or the file could not be read or saved, 2 that the arguments were refused. QTest
// calls init() before each data row as well as each plain test, so a row starts without a file and
// must seed() what it needs.
class DefaultsCommandTest : public QObject {
    Q_OBJECT
    QTemporaryDir config;

    // Has to be the very path SettingsStore::standard() works out from XDG_CONFIG_HOME;
    // initTestCase() checks that the two agree.
    QString path() const { return config.filePath(QStringLiteral("orvel/defaults.json")); }

    // The parent of path(), also where the copies of unreadable files appear. It does not exist
    // until a test or a store creates it.
    QString folder() const { return config.filePath(QStringLiteral("orvel")); }

    // The copies of unreadable files, by full path.
    QStringList corruptCopies() const
    {
        // The part of the name after "corrupt-" is not known in advance, so the copies are found
        // by pattern. A folder that does not exist gives an empty list. Full paths are returned
        // because the command's warning quotes them.
        QStringList copies;
        const QDir dir(folder());
        for (const QString &name : dir.entryList({QStringLiteral("defaults.json.corrupt-*")}, QDir::Files))
            copies << dir.absoluteFilePath(name);
        return copies;
    }

    // What the running program sees: a store of its own on the same file.
    QVariantMap storedByApp() const { return SettingsStore(path()).persistentDomain(); }

    // Stores values the way the program does, through a store of its own that is gone before the
    // command runs. This goes past the command's argument checks, so a test can plant a value of
    // an unsuitable type. A failing QVERIFY here marks the test as failed but returns only from
    // seed(), not from the caller.
    void seed(const QVariantMap &values)
    {
        SettingsStore app(path());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QVERIFY(app.setValue(it.key(), it.value()));
    }

private slots:
    void initTestCase()
    {
        // Must be set before the first use of SettingsStore::standard(), or the store could settle
        // on another folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        // The tests compare messages word for word in English, whatever language the machine is
        // set to.
        qputenv("LANGUAGE", "en");
        // Keeps the tests off the user's own settings: if the standard store pointed elsewhere,
        // this fails, and QTest runs no test function after a failed initTestCase().
        QCOMPARE(SettingsStore::standard().filePath(), path());
    }

    // A fresh account: no settings file, no copies of earlier ones.
    void init()
    {
        QFile::remove(folder()); // left as a file by a test that failed midway
        // Also true when the folder does not exist, as before the first test. If a plain file
        // stood in its place, the line above has removed it; on a real folder that call fails,
        // which is why its result is not checked.
        QVERIFY(QDir(folder()).removeRecursively());
    }

    // The key "k" is one Orvel does not know, so nothing but the flag decides the type, and
    // without a flag the value is a string.
    void write_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QVariant>("stored"); // under "k"
        QTest::addColumn<QString>("warning");
        const QString none;
        QTest::newRow("string by default") << QStringList{"write", "k", "hello world"} << QVariant("hello world") << none;
        QTest::newRow("--string") << QStringList{"write", "k", "--string", "12"} << QVariant("12") << none;
        // What follows --string is taken literally, even if it is spelled like a flag, so the text
        // "--int" can be stored.
        QTest::newRow("string that looks like a flag") << QStringList{"write", "k", "--string", "--int"}
                                                       << QVariant("--int") << none;
        QTest::newRow("--int") << QStringList{"write", "k", "--int", "1200"} << typed(1200) << none;
        // The flag may stand on either side of the value; both orders must give the same integer.
        QTest::newRow("--int after the value") << QStringList{"write", "k", "1200", "--int"} << typed(1200) << none;
        QTest::newRow("--int negative") << QStringList{"write", "k", "--int", "-3"} << typed(-3) << none;
        QTest::newRow("--double") << QStringList{"write", "k", "--double", "0.72"} << QVariant(0.72) << none;
        // "1" must come back as the double 1.0, not the integer 1. Only the typeId() comparison in
        // write() tells the two apart.
        QTest::newRow("--double integral stays double") << QStringList{"write", "k", "--double", "1"}
                                                        << QVariant(1.0) << none;
        QTest::newRow("--bool true") << QStringList{"write", "k", "--bool", "true"} << QVariant(true) << none;
        // Upper and mixed case are accepted for booleans, as are yes, no, 1 and 0; all are stored
        // as a real boolean, not as the word given.
        QTest::newRow("--bool YES") << QStringList{"write", "k", "--bool", "YES"} << QVariant(true) << none;
        QTest::newRow("--bool 1") << QStringList{"write", "k", "--bool", "1"} << QVariant(true) << none;
        QTest::newRow("--bool no") << QStringList{"write", "k", "--bool", "no"} << QVariant(false) << none;
        QTest::newRow("--bool False") << QStringList{"write", "k", "--bool", "False"} << QVariant(false) << none;
        QTest::newRow("--bool 0") << QStringList{"write", "k", "--bool", "0"} << QVariant(false) << none;
    }

    // Without a type flag, a key Orvel knows is written with the type Orvel reads it with.
    void knownKeysTakeTheirType_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("quality") << QStringList{"write", "quality", "0.9"} << QVariant(0.9);
        // No flag and no decimal point, yet the value is stored as a double, because the type
        // comes from the key and not from the look of the text.
        QTest::newRow("quality integral") << QStringList{"write", "quality", "1"} << QVariant(1.0);
        QTest::newRow("maxSide") << QStringList{"write", "maxSide", "1200"} << typed(1200);
        QTest::newRow("waitSeconds") << QStringList{"write", "waitSeconds", "9"} << typed(9);
        QTest::newRow("playSound") << QStringList{"write", "playSound", "yes"} << QVariant(true);
        QTest::newRow("pasteMode") << QStringList{"write", "pasteMode", "path"} << QVariant("path");
        // An older name is accepted and stored as typed, not rewritten to a current one.
        QTest::newRow("pasteMode older name") << QStringList{"write", "pasteMode", "image"} << QVariant("image");
        QTest::newRow("pasteBehavior") << QStringList{"write", "pasteBehavior", "manual"} << QVariant("manual");
        // A shortcut is written as key code, colon, sum of modifiers. Here 4352 is Ctrl 4096 plus
        // Super 256.
        QTest::newRow("shortcut") << QStringList{"write", "shortcutFullScreen", "23:4352"} << QVariant("23:4352");
        // The edges of the ranges the program uses.
        QTest::newRow("quality at its least") << QStringList{"write", "quality", "0"} << QVariant(0.0);
        QTest::newRow("quality at its most") << QStringList{"write", "quality", "1.0"} << QVariant(1.0);
        QTest::newRow("maxSide at its least") << QStringList{"write", "maxSide", "400"} << typed(400);
        QTest::newRow("maxSide at its most") << QStringList{"write", "maxSide", "32767"} << typed(32767);
        QTest::newRow("waitSeconds at its least") << QStringList{"write", "waitSeconds", "2"} << typed(2);
        QTest::newRow("waitSeconds at its most") << QStringList{"write", "waitSeconds", "9999"} << typed(9999);
        // 4608 is Ctrl 4096 plus Shift 512: Shift is allowed as long as another modifier comes
        // with it.
        QTest::newRow("shortcut with Shift among its modifiers")
            << QStringList{"write", "shortcutInteractive", "21:4608"} << QVariant("21:4608");
        // 256 is Super alone, which is enough without Ctrl or Alt.
        QTest::newRow("shortcut on F12 with Super") << QStringList{"write", "shortcutFullScreen", "111:256"}
                                                    << QVariant("111:256");
    }
    void knownKeysTakeTheirType()
    {
        QFETCH(QStringList, args);
        QFETCH(QVariant, stored);
        const Outcome o = run(args);
        QCOMPARE(o.status, 0);
        QCOMPARE(o.err, QString());
        // args[1] is the key, so each row must keep the order action, key, value. The value is
        // read by a new store, which proves that it reached the file.
        const QVariant back = storedByApp().value(args[1]);
        // Compared apart from the value, because QVariant treats equal numbers of different types
        // as equal: 1.0 stored as the integer 1 would pass the next line.
        QCOMPARE(back.typeId(), stored.typeId());
        QCOMPARE(back, stored);
    }
    void write()
    {
        QFETCH(QStringList, args);
        QFETCH(QVariant, stored);
        const Outcome o = run(args);
        QCOMPARE(o.status, 0);
        // A successful write prints nothing at all, on either output.
        QCOMPARE(o.out, QString());
        QCOMPARE(o.err, QString());
        const QVariant back = storedByApp().value(QStringLiteral("k"));
        QCOMPARE(back.typeId(), stored.typeId());
        QCOMPARE(back, stored);
    }

    // The message column is a piece that standard error must contain. Rows that begin with "orvel
    // defaults:" and end with a newline pin down the whole line; the others check only the part
    // that matters to them.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an integer") << QStringList{"write", "k", "--int", "12abc"} << 2
                                        << QStringLiteral("\"12abc\" is not an integer");
        QTest::newRow("fraction for --int") << QStringList{"write", "k", "--int", "1.5"} << 2
                                            << QStringLiteral("\"1.5\" is not an integer");
        // Twenty nines are about 1e20, beyond the largest signed 64-bit integer of about 9.2e18.
        // The value is refused rather than clamped to that limit.
        QTest::newRow("integer overflow") << QStringList{"write", "k", "--int", "99999999999999999999"} << 2
                                          << QStringLiteral("is not an integer");
        QTest::newRow("not a number") << QStringList{"write", "k", "--double", "abc"} << 2
                                      << QStringLiteral("\"abc\" is not a number");
        QTest::newRow("nan") << QStringList{"write", "k", "--double", "nan"} << 2 << QStringLiteral("is not a number");
        QTest::newRow("not a boolean") << QStringList{"write", "k", "--bool", "maybe"} << 2
                                       << QStringLiteral("\"maybe\" is not a boolean");
        QTest::newRow("quality not a number") << QStringList{"write", "quality", "high"} << 2
                                              << QStringLiteral("\"high\" is not a number");
        QTest::newRow("quality with a decimal comma") << QStringList{"write", "quality", "0,9"} << 2
                                                      << QStringLiteral("\"0,9\" is not a number");
        QTest::newRow("maxSide a word") << QStringList{"write", "maxSide", "big"} << 2
                                        << QStringLiteral("\"big\" is not an integer");
        QTest::newRow("waitSeconds a fraction") << QStringList{"write", "waitSeconds", "2.5"} << 2
                                                << QStringLiteral("\"2.5\" is not an integer");
        QTest::newRow("playSound a word") << QStringList{"write", "playSound", "loud"} << 2
                                          << QStringLiteral("\"loud\" is not a boolean");
        QTest::newRow("pasteMode unknown") << QStringList{"write", "pasteMode", "bogus"} << 2
                                           << QStringLiteral("\"bogus\" is not a value of pasteMode "
                                                             "(possible values: fileURL, imageJPEG, path, image)");
        // Names are matched with their case. An explicit --string does not switch off the check
        // against the list of possible values.
        QTest::newRow("pasteMode wrong case") << QStringList{"write", "pasteMode", "--string", "Path"} << 2
                                              << QStringLiteral("\"Path\" is not a value of pasteMode");
        QTest::newRow("pasteBehavior unknown") << QStringList{"write", "pasteBehavior", "later"} << 2
                                               << QStringLiteral("\"later\" is not a value of pasteBehavior "
                                                                 "(possible values: waitForClick, immediate, manual)");
        QTest::newRow("shortcut not decodable") << QStringList{"write", "shortcutInteractive", "Ctrl+4"} << 2
                                                << QStringLiteral("\"Ctrl+4\" is not a shortcut");
        // Numbers outside what the program uses.
        QTest::newRow("quality above 1") << QStringList{"write", "quality", "7"} << 2
                                         << QStringLiteral("orvel defaults: quality must be between 0 and 1\n");
        QTest::newRow("quality below 0") << QStringList{"write", "quality", "-1"} << 2
                                         << QStringLiteral("orvel defaults: quality must be between 0 and 1\n");
        // Just past the edge that "1.0" tests from the inside in knownKeysTakeTheirType_data():
        // the limit belongs to the range, and anything above it does not.
        QTest::newRow("quality just above 1") << QStringList{"write", "quality", "1.001"} << 2
                                              << QStringLiteral("quality must be between 0 and 1");
        QTest::newRow("maxSide too small") << QStringList{"write", "maxSide", "100"} << 2
                                           << QStringLiteral("orvel defaults: maxSide must be between 400 and 32767\n");
        QTest::newRow("maxSide too large") << QStringList{"write", "maxSide", "100000"} << 2
                                           << QStringLiteral("maxSide must be between 400 and 32767");
        // The range is applied to the number the program will end up with. It reads maxSide as an
        // integer, so 399.9 counts as 399 and falls below 400.
        QTest::newRow("maxSide read as 399") << QStringList{"write", "maxSide", "--double", "399.9"} << 2
                                             << QStringLiteral("maxSide must be between 400 and 32767");
        // A boolean counts as a number too: true is 1, far below 400.
        QTest::newRow("maxSide as a boolean") << QStringList{"write", "maxSide", "--bool", "true"} << 2
                                              << QStringLiteral("maxSide must be between 400 and 32767");
        QTest::newRow("waitSeconds negative") << QStringList{"write", "waitSeconds", "-5"} << 2
                                              << QStringLiteral("orvel defaults: waitSeconds must be between 2 and 9999\n");
        QTest::newRow("waitSeconds one short") << QStringList{"write", "waitSeconds", "1"} << 2
                                               << QStringLiteral("waitSeconds must be between 2 and 9999");
        QTest::newRow("waitSeconds too long") << QStringList{"write", "waitSeconds", "10000"} << 2
                                              << QStringLiteral("waitSeconds must be between 2 and 9999");
        // Shortcuts that decode, but to nothing the program can register.
        QTest::newRow("shortcut on no key") << QStringList{"write", "shortcutInteractive", "99999:1"} << 2
                                            << QStringLiteral("orvel defaults: \"99999:1\" is not a shortcut Orvel can "
                                                              "use: 99999 is not the code of a key it takes\n");
        // 4096 is Ctrl, a valid modifier, so the key code is the only reason left to refuse this
        // one. The same goes for the next row.
        QTest::newRow("shortcut on a code with no key") << QStringList{"write", "shortcutFullScreen", "52:4096"} << 2
                                                        << QStringLiteral("52 is not the code of a key it takes");
        QTest::newRow("shortcut on Shift itself") << QStringList{"write", "shortcutFullScreen", "56:4096"} << 2
                                                  << QStringLiteral("56 is not the code of a key it takes");
        // A key the program takes, with a sum of 0: the complaint is now about the modifiers. The
        // full text is compared, since it tells the user how to build the number.
        QTest::newRow("shortcut with no modifier") << QStringList{"write", "shortcutInteractive", "21:0"} << 2
                                                   << QStringLiteral("orvel defaults: \"21:0\" is not a shortcut Orvel "
                                                                     "can use: it needs Ctrl, Alt or Super (its modifiers "
                                                                     "are a sum of Ctrl 4096, Alt 2048, Shift 512, Super "
                                                                     "256)\n");
        // 512 is a known modifier, so the sum is valid, but Shift by itself does not meet the need
        // for Ctrl, Alt or Super.
        QTest::newRow("shortcut with Shift alone") << QStringList{"write", "shortcutInteractive", "21:512"} << 2
                                                   << QStringLiteral("\"21:512\" is not a shortcut Orvel can use: it "
                                                                     "needs Ctrl, Alt or Super");
        // 4097 is Ctrl 4096 plus 1. Ctrl is there, but the 1 left over belongs to none of the four
        // modifiers, so the whole sum is refused instead of dropping the remainder.
        QTest::newRow("shortcut with an unknown modifier") << QStringList{"write", "shortcutFullScreen", "23:4097"} << 2
                                                           << QStringLiteral("\"23:4097\" is not a shortcut Orvel can "
                                                                             "use: its modifiers are a sum of Ctrl 4096, "
                                                                             "Alt 2048, Shift 512, Super 256, and nothing "
                                                                             "else");
        // 5120 is Ctrl 4096 plus 1024, and 1024 is not among the four modifiers that may be added
        // up.
        QTest::newRow("shortcut with Caps Lock") << QStringList{"write", "shortcutFullScreen", "23:5120"} << 2
                                                 << QStringLiteral("its modifiers are a sum of");
        QTest::newRow("missing value") << QStringList{"write", "k"} << 2 << QStringLiteral("usage:");
        // Unlike the text after --string, a lone --int after the key is not taken as the value to
        // store.
        QTest::newRow("flag without value") << QStringList{"write", "k", "--int"} << 2 << QStringLiteral("usage:");
        QTest::newRow("nothing to write") << QStringList{"write"} << 2 << QStringLiteral("usage:");
        QTest::newRow("too many") << QStringList{"write", "k", "a", "b"} << 2 << QStringLiteral("too many arguments");
        QTest::newRow("unknown type") << QStringList{"write", "k", "--float", "1"} << 2
                                      << QStringLiteral("unknown option --float");
        QTest::newRow("empty key") << QStringList{"write", "", "x"} << 2 << QStringLiteral("the key is empty");
        QTest::newRow("no action") << QStringList{} << 2 << QStringLiteral("usage:");
        QTest::newRow("unknown action") << QStringList{"remove", "k"} << 2 << QStringLiteral("unknown action remove");
        QTest::newRow("read two keys") << QStringList{"read", "a", "b"} << 2 << QStringLiteral("usage:");
        QTest::newRow("delete without key") << QStringList{"delete"} << 2 << QStringLiteral("usage:");
        // This request is well formed, hence status 1 and not 2. The key is absent because init()
        // leaves no settings file.
        QTest::newRow("read absent key") << QStringList{"read", "k"} << 1
                                         << QStringLiteral("no value stored for key \"k\"");
        QTest::newRow("delete absent key") << QStringList{"delete", "k"} << 1
                                           << QStringLiteral("no value stored for key \"k\"");
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Outcome o = run(args);
        QCOMPARE(o.status, status);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QCOMPARE(o.out, QString());
        // There was no file before the command ran, so one found here would have been created by
        // it. Refused arguments must leave no trace on disk, and neither may looking up or
        // deleting an absent key.
        QVERIFY(!QFile::exists(path()));
    }

    // A type flag that differs from the key's own type is obeyed, with a warning that names the
    // flag to use. So the text "1200" is stored as text with status 0, although without a flag the
    // same argument becomes an integer.
    void writingAStringWhereTheProgramReadsANumberWarns()
    {
        const Outcome o = run({"write", "maxSide", "--string", "1200"});
        QCOMPARE(o.status, 0);
        QVERIFY2(o.err.contains(QStringLiteral("--int")), qPrintable(o.err));
        QCOMPARE(storedByApp().value("maxSide"), QVariant("1200"));
        // Writing the same key again with the right type replaces the text and ends the warning.
        QCOMPARE(run({"write", "maxSide", "--int", "1200"}).err, QString());
        // The opposite mismatch, a number for a key read as a string. Only the fact that something
        // is said is checked, not the words.
        QVERIFY(!run({"write", "pasteMode", "--int", "1"}).err.isEmpty());
    }

    void readingAValueOfTheWrongTypeSaysSo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("warning"); // empty: none
        // This row has the most complete wording; the ones below look only for the key and the
        // type it is read as.
        QTest::newRow("quality as text") << "quality" << QVariant("0.9")
                                         << "warning: Orvel reads \"quality\" as --double; this value will count as zero";
        QTest::newRow("maxSide as text") << "maxSide" << QVariant("big") << "reads \"maxSide\" as --int";
        QTest::newRow("pasteMode as a number") << "pasteMode" << typed(1) << "reads \"pasteMode\" as --string";
        // Numbers and booleans convert into one another, so 1200.0 for an integer key, or 1 for a
        // boolean one, is still usable and gives no warning.
        QTest::newRow("maxSide as a double") << "maxSide" << QVariant(1200.0) << QString();
        QTest::newRow("playSound as a number") << "playSound" << typed(1) << QString();
        // The same text that draws a warning under "quality" passes here, because no type is known
        // for "k".
        QTest::newRow("unknown key as text") << "k" << QVariant("0.9") << QString();
    }
    void readingAValueOfTheWrongTypeSaysSo()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, warning);
        seed({{key, value}});
        const Outcome o = run({"read", key});
        // A mismatch does not make reading fail: the value is still printed with status 0, and the
        // warning goes to standard error, where a script that captures the output does not pick it
        // up.
        QCOMPARE(o.status, 0);
        QVERIFY(!o.out.isEmpty());
        if (warning.isEmpty())
            QCOMPARE(o.err, QString());
        else
            QVERIFY2(o.err.contains(warning), qPrintable(o.err));
    }

    void read_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("printed");
        // A single string is printed bare, without JSON quotes or backslashes, so a shell can use
        // it directly.
        QTest::newRow("string raw") << QVariant("a \"quoted\" text") << QStringLiteral("a \"quoted\" text\n");
        QTest::newRow("integer") << typed(1800) << QStringLiteral("1800\n");
        QTest::newRow("double") << QVariant(0.72) << QStringLiteral("0.72\n");
        QTest::newRow("boolean") << QVariant(false) << QStringLiteral("false\n");
        // A value with parts is printed as indented JSON. The keys come out sorted, as QVariantMap
        // holds them, which makes the exact text predictable.
        QTest::newRow("dictionary as JSON") << QVariant(QVariantMap{{"etag", "x"}, {"n", 2}})
                                            << QStringLiteral("{\n  \"etag\": \"x\",\n  \"n\": 2\n}\n");
    }
    void read()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, printed);
        seed({{QStringLiteral("k"), value}});
        const Outcome o = run({"read", "k"});
        QCOMPARE(o.status, 0);
        QCOMPARE(o.out, printed);
        QCOMPARE(o.err, QString());
    }

    void readWholeDomain()
    {
        // No file exists yet, and that is not an error: the domain is simply empty.
        QCOMPARE(run({"read"}).out, QStringLiteral("{}\n"));
        seed({{"maxSide", typed(1200)}, {"quality", 1.0}, {"pasteMode", "path"}});
        const Outcome o = run({"read"});
        QCOMPARE(o.status, 0);
        // The order is that of the keys, not that of writing. The double keeps its ".0", which is
        // what tells it from an integer such as 1200 in the same output.
        QCOMPARE(o.out, QStringLiteral("{\n  \"maxSide\": 1200,\n  \"pasteMode\": \"path\",\n  \"quality\": 1.0\n}\n"));
    }

    void deleteRemovesOnlyThatKey()
    {
        seed({{"maxSide", typed(1200)}, {"quality", 0.5}});
        const Outcome o = run({"delete", "maxSide"});
        QCOMPARE(o.status, 0);
        // The whole map is compared, so the test would notice both a lost "quality" and anything
        // the command added.
        QCOMPARE(storedByApp(), QVariantMap({{"quality", 0.5}}));
        // The key is gone by now, so the same command reports it as absent.
        QCOMPARE(run({"delete", "maxSide"}).status, 1);
    }

    // The shell and the running program each keep their own view of the
    // file; every edit on one side shows on the other at its next read.
    void editsCrossBetweenProgramAndShell()
    {
        // This one store lives through the whole test, unlike the short-lived ones of
        // storedByApp(). It has to notice by itself that the command changed the file under it.
        SettingsStore app(path());
        // A registered default is not written to the file; it answers only while no value is
        // stored. That is how the last steps can tell a deleted key (1800) from a stored one
        // (2400).
        app.registerDefaults({{"maxSide", 1800}});
        QCOMPARE(app.integer("maxSide"), 1800);

        QCOMPARE(run({"write", "maxSide", "--int", "2400"}).status, 0);
        QCOMPARE(app.integer("maxSide"), 2400);

        app.setValue("quality", 0.6);
        // The other direction: no explicit save or sync stands between the program's setValue()
        // and the command's read.
        QCOMPARE(run({"read", "quality"}).out, QStringLiteral("0.6\n"));

        QCOMPARE(run({"delete", "maxSide"}).status, 0);
        QCOMPARE(app.integer("maxSide"), 1800);
        // The command's delete must work on the file as the program last left it. Had it saved an
        // earlier view, the 0.6 would be lost.
        QCOMPARE(app.real("quality"), 0.6);
    }

    // Whichever action finds a file it cannot make sense of moves it aside,
    // says so and where the copy is, and goes on with an empty one.
    void anUnreadableFileIsSetAsideAndTold_data()
    {
        // "after" is everything the settings hold once the action is done: nothing, or just the
        // value that was written.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QVariantMap>("after");
        QTest::newRow("read") << QStringList{"read"} << 0 << QStringLiteral("{}\n") << QVariantMap();
        // Status 1 comes from the missing key, not from the damaged file: the command goes on with
        // empty settings, and maxSide is not in them.
        QTest::newRow("read a key") << QStringList{"read", "maxSide"} << 1 << QString() << QVariantMap();
        QTest::newRow("write") << QStringList{"write", "quality", "0.5"} << 0 << QString()
                               << QVariantMap{{"quality", 0.5}};
        QTest::newRow("delete") << QStringList{"delete", "maxSide"} << 1 << QString() << QVariantMap();
    }
    void anUnreadableFileIsSetAsideAndTold()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QVariantMap, after);
        // JSON cut off before its closing brace, as an interrupted write might leave it. The 12
        // must not be picked up as a value.
        const QByteArray contents = "{\"maxSide\": 12";
        QVERIFY(QDir().mkpath(folder()));
        {
            // The block closes the file, so its bytes are on disk before its time is changed and
            // the command opens it. A later flush would also set a new modification time.
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(contents), contents.size());
        }
        // An hour old: no edit in progress that a read should wait for.
        timespec times[2] {};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        // Access and modification time are set together, since utimensat() takes both.
        times[1] = times[0];
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path()).constData(), times, 0), 0);

        const Outcome o = run(args);
        QCOMPARE(o.status, status);
        QCOMPARE(o.out, out);
        const QStringList copies = corruptCopies();
        // Exactly one copy, with the same bytes: the file is moved aside as it was, so the user
        // can still recover settings from it by hand.
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(copies.first()), contents);
        const QString told = QStringLiteral("orvel defaults: warning: %1 could not be read and was moved to %2; the "
                                            "settings it held are back to their defaults\n")
                                 .arg(path(), copies.first());
        // Only the start is compared, because reading or deleting a key goes on to report that no
        // value is stored for it.
        QVERIFY2(o.err.startsWith(told), qPrintable(o.err));
        // One action may look at the file more than once, but the user must hear of the damage a
        // single time.
        QCOMPARE(o.err.count(QStringLiteral("could not be read")), 1);
        QCOMPARE(storedByApp(), after);
        // Told once: the next action finds an ordinary file, or none.
        QCOMPARE(run({"read"}).err, QString());
    }

    // A folder where the file should be: the file cannot be read nor
    // replaced, and every action says why in the system's words.
    void aFolderInPlaceOfTheFileIsAnError_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("failed");
        QTest::newRow("read") << QStringList{"read"} << QStringLiteral("could not read");
        QTest::newRow("read a key") << QStringList{"read", "maxSide"} << QStringLiteral("could not read");
        QTest::newRow("write") << QStringList{"write", "maxSide", "1200"} << QStringLiteral("could not save");
        // Delete fails with "could not read", while write fails with "could not save": the key has
        // to be looked up before it can be removed.
        QTest::newRow("delete") << QStringList{"delete", "maxSide"} << QStringLiteral("could not read");
    }
    void aFolderInPlaceOfTheFileIsAnError()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, failed);
        // Makes a folder that itself bears the name defaults.json, together with its parent.
        QVERIFY(QDir().mkpath(path()));
        const Outcome o = run(args);
        QCOMPARE(o.status, 1);
        QCOMPARE(o.out, QString());
        // The complete error text is compared, so neither a second message nor the warning about a
        // moved file may appear beside it.
        QCOMPARE(o.err, QStringLiteral("orvel defaults: %1 %2: %3\n").arg(failed, path(), systemText(EISDIR)));
        // A folder is not treated as a damaged settings file: it stays where it is, and no copy is
        // made.
        QVERIFY(QFileInfo(path()).isDir());
        QCOMPARE(corruptCopies(), QStringList());
    }

    // The folder cannot be made: the reason is the system's, not a guess.
    void aSaveThatFailsSaysWhy()
    {
        // Opening for writing creates an empty file where the settings folder should be; the
        // temporary QFile closes it at the end of the statement. Creating anything below that path
        // then fails with ENOTDIR.
        QVERIFY(QFile(folder()).open(QIODevice::WriteOnly));
        const Outcome o = run({"write", "maxSide", "1200"});
        QCOMPARE(o.status, 1);
        QCOMPARE(o.err, QStringLiteral("orvel defaults: could not save %1: %2\n").arg(path(), systemText(ENOTDIR)));
        // Clears the way for the next test. If a check above fails, this line is not reached, and
        // init() removes the file instead.
        QVERIFY(QFile::remove(folder()));
    }

    void helpGoesToStandardOutput()
    {
        // Help that was asked for is a success and goes to standard output. The usage text after a
        // mistake goes to standard error with status 2, as the rows of refused_data() show.
        const Outcome o = run({"help"});
        QCOMPARE(o.status, 0);
        QVERIFY(o.out.contains(QStringLiteral("orvel defaults write key [--int|--double|--bool|--string] value")));
    }
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(DefaultsCommandTest)
#include "tst_defaultscommand.moc"
