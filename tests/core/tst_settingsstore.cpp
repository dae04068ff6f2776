// SPDX-License-Identifier: MIT
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace orvel;

// Checks the settings store, which keeps values in a JSON file and falls back on registered
// defaults held in memory. Each test, and each data row, works on a path of its own from
// freshPath. A second store opened on the same path has nothing cached, so it shows what really
// reached the disk, or plays another process editing the file. The tests cover typed reads,
// damaged files, outside edits, concurrent use and failed writes. The declaration below lets an
// optional string be a data column.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing parent folders and rewrites an existing file in place, keeping its inode. A
// failed check returns from this helper only, not from the test that called it.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

timespec mtimeOf(const QString &path)
{
    // Zeroed first, so that a stat that fails gives time 0 and not leftover stack contents.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // The full timespec is returned because one test depends on a difference of a single
    // nanosecond.
    return st.st_mtim;
}

// Returns bare file names; callers put the folder in front before they open a copy.
QStringList corruptCopies(const QString &path)
{
    const QFileInfo info(path);
    return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
}

// Gives the file an mtime an hour back, so that no read takes it for an edit in progress.
bool makeOld(const QString &path)
{
    timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    // utimensat takes the access time first and the modification time second; both are set 3600
    // seconds back.
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Counted up for each path handed out, so data rows of one test do not share a file either.
    int cases = 0;

    // Every test gets a directory of its own, as if on a fresh account.
    QString freshPath() { return tmp.filePath(QStringLiteral("case%1/orvel/defaults.json").arg(++cases)); }

private slots:
    void typedReaders_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("real");
        QTest::addColumn<bool>("boolean");
        // An optional, because "no string here" and "an empty string" are different answers.
        QTest::addColumn<std::optional<QString>>("string");
        const std::optional<QString> none;
        QTest::newRow("integer") << QVariant(42) << qint64(42) << 42.0 << true << none;
        QTest::newRow("zero") << QVariant(0) << qint64(0) << 0.0 << false << none;
        QTest::newRow("negative") << QVariant(-7) << qint64(-7) << -7.0 << true << none;
        // Doubles are cut towards zero, as the next row shows: -2.9 gives -2, where rounding down
        // would give -3.
        QTest::newRow("double truncates") << QVariant(2.9) << qint64(2) << 2.9 << true << none;
        QTest::newRow("negative double truncates") << QVariant(-2.9) << qint64(-2) << -2.9 << true << none;
        // The boolean looks at the number itself: 0.4 is true although its integer form is 0.
        QTest::newRow("small double") << QVariant(0.4) << qint64(0) << 0.4 << true << none;
        QTest::newRow("true") << QVariant(true) << qint64(1) << 1.0 << true << none;
        QTest::newRow("false") << QVariant(false) << qint64(0) << 0.0 << false << none;
        // Text is not parsed: "1200" reads as 0 and "true" as false, and only string() returns it.
        // In the same way string() does not turn numbers into text.
        QTest::newRow("numeric string") << QVariant(QStringLiteral("1200")) << qint64(0) << 0.0 << false
                                        << std::optional<QString>(QStringLiteral("1200"));
        QTest::newRow("string true") << QVariant(QStringLiteral("true")) << qint64(0) << 0.0 << false
                                     << std::optional<QString>(QStringLiteral("true"));
        // A stored empty string is a value and must not come back as missing.
        QTest::newRow("empty string") << QVariant(QStringLiteral("")) << qint64(0) << 0.0 << false
                                      << std::optional<QString>(QStringLiteral(""));
        QTest::newRow("dictionary") << QVariant(QVariantMap{{QStringLiteral("a"), 1}}) << qint64(0) << 0.0 << false
                                    << none;
        QTest::newRow("list") << QVariant(QVariantList{1, 2}) << qint64(0) << 0.0 << false << none;
        QTest::newRow("missing") << QVariant() << qint64(0) << 0.0 << false << none;
    }
    // The same rules whether the value was just stored, comes back from the
    // file, or is only registered.
    void typedReaders()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, integer);
        QFETCH(double, real);
        QFETCH(bool, boolean);
        QFETCH(std::optional<QString>, string);

        const QString path = freshPath();
        SettingsStore writer(path);
        writer.setValue(QStringLiteral("k"), value);
        SettingsStore reader(path);
        // It has another path, so its values can come from the registered defaults alone.
        SettingsStore registeredOnly(freshPath());
        registeredOnly.registerDefaults({{QStringLiteral("k"), value}});

        for (SettingsStore *store : {&writer, &reader, &registeredOnly}) {
            QCOMPARE(store->integer(QStringLiteral("k")), integer);
            QCOMPARE(store->real(QStringLiteral("k")), real);
            QCOMPARE(store->boolean(QStringLiteral("k")), boolean);
            QCOMPARE(store->string(QStringLiteral("k")), string);
        }
    }

    void registeredValuesStayInMemory()
    {
        const QString path = freshPath();
        SettingsStore store(path);
        store.registerDefaults({{QStringLiteral("maxSide"), 1800}, {QStringLiteral("mode"), QStringLiteral("path")}});
        QCOMPARE(store.integer(QStringLiteral("maxSide")), 1800);
        // Defaults are not part of the persistent domain, and registering them must not create a
        // file.
        QVERIFY(store.persistentDomain().isEmpty());
        QVERIFY(!QFile::exists(path));

        store.setValue(QStringLiteral("maxSide"), 1200);
        QCOMPARE(store.integer(QStringLiteral("maxSide")), 1200);
        // Only the changed key is saved. Had "mode" been written too, a later change of its
        // default would no longer reach the user.
        QCOMPARE(store.persistentDomain().keys(), QStringList{QStringLiteral("maxSide")});

        store.remove(QStringLiteral("maxSide"));
        // Removing the saved value uncovers the registered default again, so the answer is 1800
        // and not 0.
        QCOMPARE(store.integer(QStringLiteral("maxSide")), 1800);
        QCOMPARE(store.string(QStringLiteral("mode")), std::optional<QString>(QStringLiteral("path")));
    }

    void valuesKeepTheirTypeOnDisk()
    {
        const QString path = freshPath();
        {
            SettingsStore store(path);
            store.setValue(QStringLiteral("maxSide"), 1800);
            // The hard case for JSON: a double written as a plain 1 would read back as an integer.
            store.setValue(QStringLiteral("quality"), 1.0);
            store.setValue(QStringLiteral("playSound"), true);
            store.setValue(QStringLiteral("mode"), QStringLiteral("fileURL"));
            store.setValue(QStringLiteral("dict"), QVariantMap{{QStringLiteral("ratio"), 0.5}});
        }
        const QVariantMap back = SettingsStore(path).persistentDomain();
        // Integers come back as 64-bit values, whatever width they were stored with.
        QCOMPARE(back.value("maxSide").typeId(), QMetaType::LongLong);
        QCOMPARE(back.value("quality").typeId(), QMetaType::Double);
        QCOMPARE(back.value("playSound").typeId(), QMetaType::Bool);
        QCOMPARE(back.value("mode").typeId(), QMetaType::QString);
        QCOMPARE(back.value("dict").toMap().value("ratio"), QVariant(0.5));

        // Plain JSON that any tool reads, and nothing left over from the writes.
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(readFile(path), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(doc.isObject());
        QCOMPARE(doc.object().size(), 5);
        // Hidden files are listed as well, so a temporary file cannot escape the check by its
        // name.
        const QStringList leftovers = QDir(QFileInfo(path).absolutePath())
                                          .entryList(QDir::Files | QDir::Hidden)
                                          .filter(QStringLiteral(".tmp"));
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(' ')));
    }

    void corruptFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // Tells whether the damage is first met by a read or by a write; both paths have to move
        // the file aside.
        QTest::addColumn<bool>("writeFirst");
        QTest::newRow("cut short, read") << QByteArray("{\"maxSide\": 12") << false;
        QTest::newRow("cut short, written") << QByteArray("{\"maxSide\": 12") << true;
        // Valid JSON, but settings need an object at the top level, so an array or a lone string
        // counts as damage too.
        QTest::newRow("array") << QByteArray("[1, 2]") << false;
        QTest::newRow("string") << QByteArray("\"maxSide\"") << true;
        QTest::newRow("empty file") << QByteArray() << false;
        // The length is given because the data starts with a zero byte, at which a plain string
        // literal would end.
        QTest::newRow("binary") << QByteArray("\x00\xff\x12{", 4) << true;
        // Valid JSON, but larger than the program ever writes.
        const QByteArray small("{\"maxSide\": 12}");
        // Trailing spaces are legal in JSON, so only the size is wrong: 15 bytes of document and
        // 1048562 spaces make 1048577, one more than 1 MiB.
        QTest::newRow("over 1 MiB") << small + QByteArray(1024 * 1024 + 1 - small.size(), ' ') << false;
    }
    void corruptFileIsMovedAside()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, writeFirst);
        const QString path = freshPath();
        writeFile(path, contents);

        SettingsStore store(path);
        QStringList told;
        store.setSetAsideHandler([&told](const QString &copy) { told << copy; });
        // Skipped for the "written" rows, so that the setValue below is the first to meet the
        // damaged file.
        if (!writeFirst) {
            QCOMPARE(store.integer(QStringLiteral("maxSide")), 0);
            QVERIFY(store.persistentDomain().isEmpty());
        }
        store.setValue(QStringLiteral("quality"), 0.5);
        QCOMPARE(store.real(QStringLiteral("quality")), 0.5);

        const QStringList copies = corruptCopies(path);
        QCOMPARE(copies.size(), 1);
        const QString copy = QFileInfo(path).absolutePath() + QLatin1Char('/') + copies.first();
        // The copy keeps the damaged bytes exactly, so the user can still recover settings from it
        // by hand.
        QCOMPARE(readFile(copy), contents);
        // Nothing is salvaged from the damaged file; the new one holds only the key written after
        // it.
        QCOMPARE(SettingsStore(path).persistentDomain(), QVariantMap({{QStringLiteral("quality"), 0.5}}));
        // Told once, with the copy's full path, however often the store reads after.
        QCOMPARE(told, QStringList{copy});
        // Once the file is moved aside, the path can be read again, so no error remains.
        QCOMPARE(store.readError(), QString());
    }

    // A copy made by another store (another process) is that one's to tell.
    void onlyTheStoreThatSetsTheFileAsideTellsOfIt()
    {
        const QString path = freshPath();
        SettingsStore app(path);
        QStringList told;
        app.setSetAsideHandler([&told](const QString &copy) { told << copy; });
        // This first read takes place while there is no file, so this store has seen nothing
        // damaged.
        QVERIFY(app.persistentDomain().isEmpty());
        writeFile(path, "{\"maxSide\": 12");
        // An old time stamp rules out an edit in progress, so the next store can move the file
        // aside.
        QVERIFY(makeOld(path));
        QVERIFY(SettingsStore(path).persistentDomain().isEmpty());
        QCOMPARE(corruptCopies(path).size(), 1);
        // By now the damaged file has gone from the path, and to this store it is simply missing,
        // which is nothing to tell.
        QVERIFY(app.persistentDomain().isEmpty());
        QCOMPARE(told, QStringList());
    }

    // Whatever keeps a change from being saved or the file from being read
    // comes back in the system's own words, whatever their wording here.
    void failuresGiveTheSystemsReason_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("saveError");
        QTest::addColumn<int>("readError"); // 0: read fine
        // The values are errno codes; the test turns them into text with strerror, so the
        // comparison works in whatever language the system uses.
        QTest::newRow("a folder where the file should be") << "folder" << QVariant(900) << EISDIR << EISDIR;
        QTest::newRow("a file where the folder should be") << "blocker" << QVariant(900) << ENOTDIR << ENOTDIR;
        // The text alone is exactly 1 MiB, and the JSON around it takes it over the limit. Nothing
        // is written, so reading afterwards finds no error.
        QTest::newRow("a value too large for the file")
            << "" << QVariant(QString(1024 * 1024, QLatin1Char('x'))) << EFBIG << 0;
    }
    void failuresGiveTheSystemsReason()
    {
        QFETCH(QString, setup);
        QFETCH(QVariant, value);
        QFETCH(int, saveError);
        QFETCH(int, readError);
        QString path = freshPath();
        if (setup == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (setup == QLatin1String("blocker")) {
            // Puts a regular file where the "orvel" folder would go, so the path below it can be
            // neither created nor opened.
            writeFile(QFileInfo(path).absolutePath(), "not a folder");
        }
        SettingsStore store(path);
        QString whyNot;
        QVERIFY(!store.setValue(QStringLiteral("k"), value, &whyNot));
        QCOMPARE(whyNot, QString::fromLocal8Bit(std::strerror(saveError)));
        QVERIFY(!whyNot.isEmpty());
        // Even a change that changes nothing is refused while the file cannot be read.
        whyNot.clear();
        // The key was never saved, so there is nothing to delete. The call succeeds in the row
        // where the file can be read and is refused in the other two.
        QCOMPARE(store.remove(QStringLiteral("k"), &whyNot), readError == 0);
        QCOMPARE(whyNot, readError ? QString::fromLocal8Bit(std::strerror(readError)) : QString());
        QCOMPARE(SettingsStore(path).readError(),
                 readError ? QString::fromLocal8Bit(std::strerror(readError)) : QString());
        // Nothing was moved aside: it is not the file's contents that are wrong.
        QCOMPARE(corruptCopies(path), QStringList());
        // The rename that finishes a save must not have replaced the folder either.
        if (setup == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir());
    }

    // The second copy follows the first within moments, and its name still has to differ;
    // otherwise it would overwrite the settings kept in the first one.
    void aSecondCorruptionGetsItsOwnCopy()
    {
        const QString path = freshPath();
        writeFile(path, "first");
        QVERIFY(SettingsStore(path).persistentDomain().isEmpty());
        writeFile(path, "second");
        QVERIFY(SettingsStore(path).persistentDomain().isEmpty());
        const QStringList copies = corruptCopies(path);
        QCOMPARE(copies.size(), 2);
        QStringList contents;
        for (const QString &name : copies)
            contents << QString::fromLatin1(readFile(QFileInfo(path).absolutePath() + QLatin1Char('/') + name));
        // The folder lists copies by name, which need not be the order they were made in.
        contents.sort();
        QCOMPARE(contents, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    }

    void editsFromOutsideAreSeen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("replaced by rename") << QStringLiteral("rename");
        QTest::newRow("rewritten in place, same size, 1 ns later") << QStringLiteral("inplace");
        QTest::newRow("deleted") << QStringLiteral("delete");
        QTest::newRow("another store") << QStringLiteral("store");
    }
    void editsFromOutsideAreSeen()
    {
        QFETCH(QString, how);
        const QString path = freshPath();
        writeFile(path, "{\"maxSide\": 1100}");
        SettingsStore store(path);
        store.registerDefaults({{QStringLiteral("maxSide"), 1800}});
        // Fills the store's cache, so that each edit below has to be noticed against values
        // already read.
        QCOMPARE(store.integer(QStringLiteral("maxSide")), 1100);

        if (how == QLatin1String("rename")) {
            // QSaveFile writes a temporary file and renames it over the path: the inode changes
            // while the size stays the same, as 1100 and 2200 have equally many digits.
            QSaveFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\"maxSide\": 2200}");
            QVERIFY(f.commit());
            QCOMPARE(store.integer(QStringLiteral("maxSide")), 2200);
        } else if (how == QLatin1String("inplace")) {
            // Same inode, same size: only the nanoseconds of the mtime tell.
            const timespec before = mtimeOf(path);
            writeFile(path, "{\"maxSide\": 2200}");
            // The rewrite gave the file the current time; this puts back the old one plus a
            // nanosecond, leaving the smallest possible difference to detect.
            timespec times[2] = {before, before};
            times[1].tv_nsec += 1;
            // Carries into the seconds: 999999999 plus 1 is out of range for tv_nsec, and
            // utimensat would refuse it.
            if (times[1].tv_nsec >= 1000000000) {
                times[1].tv_nsec -= 1000000000;
                times[1].tv_sec += 1;
            }
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            QCOMPARE(store.integer(QStringLiteral("maxSide")), 2200);
        } else if (how == QLatin1String("delete")) {
            QVERIFY(QFile::remove(path));
            // The cached 1100 must be dropped with the file, leaving the registered default.
            QCOMPARE(store.integer(QStringLiteral("maxSide")), 1800);
        } else {
            SettingsStore(path).setValue(QStringLiteral("maxSide"), 2200);
            QCOMPARE(store.integer(QStringLiteral("maxSide")), 2200);
        }
    }

    // Each write rereads the file under the lock, so an edit made meanwhile by
    // someone else survives.
    void writesKeepOtherWritersEdits()
    {
        const QString path = freshPath();
        SettingsStore app(path);
        // Plays the other process. Its read below loads the first edit before it adds its own.
        SettingsStore shell(path);
        app.setValue(QStringLiteral("maxSide"), 1200);
        QCOMPARE(shell.integer(QStringLiteral("maxSide")), 1200);
        shell.setValue(QStringLiteral("quality"), 0.9);
        app.setValue(QStringLiteral("playSound"), true); // app's cache predates the shell's edit
        const QVariantMap domain = SettingsStore(path).persistentDomain();
        QCOMPARE(domain.value("maxSide"), QVariant::fromValue<qlonglong>(1200));
        QCOMPARE(domain.value("quality"), QVariant(0.9));
        QCOMPARE(domain.value("playSound"), QVariant(true));
    }

    // Two stores on one file stand for two processes: only the file lock
    // keeps their interleaved read-modify-writes from losing keys.
    void concurrentWritersLoseNothing()
    {
        const QString path = freshPath();
        constexpr int perWriter = 40;
        // Each thread makes its own store, so the two share no memory or mutex of the store
        // object, only the path.
        auto writer = [&path](const QString &prefix) {
            SettingsStore store(path);
            for (int i = 0; i < perWriter; ++i)
                store.setValue(prefix + QString::number(i), i);
        };
        std::thread a(writer, QStringLiteral("a"));
        std::thread b(writer, QStringLiteral("b"));
        // Both writers have to finish before the file is read, or the count below would come up
        // short.
        a.join();
        b.join();
        const QVariantMap domain = SettingsStore(path).persistentDomain();
        // 40 keys from each writer make 80. A write based on an outdated read would drop the
        // other's latest key and lower this number.
        QCOMPARE(domain.size(), 2 * perWriter);
        for (int i = 0; i < perWriter; ++i) {
            QCOMPARE(domain.value(QStringLiteral("a%1").arg(i)).toInt(), i);
            QCOMPARE(domain.value(QStringLiteral("b%1").arg(i)).toInt(), i);
        }
    }

    // The capture worker reads while the main thread writes.
    void readersRunWhileWriting()
    {
        SettingsStore store(freshPath());
        // The default is 0 and the writes start at 1, so a reader's values can only grow, from
        // before the first write onwards.
        store.registerDefaults({{QStringLiteral("n"), 0}});
        constexpr int writes = 60;
        std::atomic<bool> done{false};
        std::atomic<int> regressions{0};
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r) {
            readers.emplace_back([&] {
                qint64 last = 0;
                while (!done) {
                    const qint64 n = store.integer(QStringLiteral("n"));
                    const QVariantMap domain = store.persistentDomain();
                    // Two ways to go backwards: a value lower than the last one read, or a domain
                    // older than the value read just before it. If n was 7, a domain holding 7 or
                    // 8 is fine and 6 is counted. A domain without the key is normal before the
                    // first write.
                    if (n < last || (domain.contains("n") && domain.value("n").toLongLong() < n))
                        ++regressions;
                    last = n;
                }
            });
        }
        for (int i = 1; i <= writes; ++i)
            store.setValue(QStringLiteral("n"), i);
        // Set after the last write, so the readers stay active during all 60.
        done = true;
        for (std::thread &t : readers)
            t.join();
        // Checked on the main thread after the joins; the readers only count, in an atomic.
        QCOMPARE(regressions.load(), 0);
        QCOMPARE(store.integer(QStringLiteral("n")), writes);
    }

    void failedWritesStillHoldForTheRun()
    {
        // A regular file where the settings directory should be: nothing can be saved.
        const QString blocker = tmp.filePath(QStringLiteral("blocker%1").arg(++cases));
        writeFile(blocker, "not a directory");
        SettingsStore store(blocker + QStringLiteral("/orvel/defaults.json"));
        // The call reports the failure, but the value is still used until the program ends, so a
        // user's choice works even when it cannot be saved.
        QVERIFY(!store.setValue(QStringLiteral("maxSide"), 900));
        QCOMPARE(store.integer(QStringLiteral("maxSide")), 900);
        QVERIFY(!store.remove(QStringLiteral("maxSide")));
        // The failed removal holds in memory too. No default is registered here, so the answer is
        // 0.
        QCOMPARE(store.integer(QStringLiteral("maxSide")), 0);
    }

    void valuesTheFileCouldNotHoldAreNotWritten_data()
    {
        QTest::addColumn<QVariant>("value");
        // Readable on its own, one level too deep once inside the file.
        QVariant deep = QVariantList{1};
        // The list starts at one level and gains 255 here, which makes 256; the object around all
        // settings adds one more.
        for (int i = 1; i < 256; ++i)
            deep = QVariantList{deep};
        QTest::newRow("256 levels deep") << deep;
        QTest::newRow("over 1 MiB") << QVariant(QString(1024 * 1024, QLatin1Char('x')));
    }
    void valuesTheFileCouldNotHoldAreNotWritten()
    {
        QFETCH(QVariant, value);
        const QString path = freshPath();
        SettingsStore store(path);
        QVERIFY(store.setValue(QStringLiteral("quality"), 0.5));
        // The limits are checked before the file is replaced. A file beyond them would be taken
        // for damaged at the next start, and all settings would be lost with it.
        QVERIFY(!store.setValue(QStringLiteral("k"), value));
        // The settings written before are still there for the next run.
        QCOMPARE(SettingsStore(path).persistentDomain(), QVariantMap({{QStringLiteral("quality"), 0.5}}));
        QCOMPARE(corruptCopies(path), QStringList());
    }

    void temporaryFilesOfKilledWritersAreRemoved()
    {
        const QString path = freshPath();
        const QString dir = QFileInfo(path).absolutePath();
        // What a writer killed between creating its temporary file and the rename leaves.
        writeFile(path + QStringLiteral(".tmp-Ab3xZ9"), "{\"half\": ");
        // Leftovers are recognised by the settings file's own name, ".tmp-" and six letters or
        // digits.
        writeFile(path + QStringLiteral(".tmp-000000"), "");
        // Not of that pattern: somebody else's.
        writeFile(path + QStringLiteral(".tmp-notes.txt"), "keep");
        writeFile(dir + QStringLiteral("/other.json.tmp-Ab3xZ9"), "keep");
        // It is the write that clears the leftovers away.
        QVERIFY(SettingsStore(path).setValue(QStringLiteral("quality"), 0.5));
        QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // The lock file stays after the write. The two foreign files stay too: "notes.txt" does
        // not fit the suffix, and "other.json" is not this store's file.
        QCOMPARE(left, QStringList({QStringLiteral("defaults.json"), QStringLiteral("defaults.json.lock"),
                                    QStringLiteral("defaults.json.tmp-notes.txt"),
                                    QStringLiteral("other.json.tmp-Ab3xZ9")}));
    }

    void inPlaceEditsCaughtMidwayAreNotMovedAside()
    {
        // An editor (or a shell redirection) rewrites the file in place: it is
        // truncated, then written in several pieces. Readers meanwhile see an
        // empty or cut-off document, which is no reason to discard the file.
        const QString path = freshPath();
        // The padding is long enough for the middle of the document to fall inside it, so the
        // first half is never valid JSON by itself.
        const QByteArray document = "{\"maxSide\": 1200, \"pad\": \"" + QByteArray(20000, 'x') + "\"}";
        writeFile(path, document);
        // Each save truncates and writes the document in two pieces a moment
        // apart, and the next follows a moment later: readers keep finding it
        // empty or cut in half.
        const qsizetype half = document.size() / 2;
        QProcess writer;
        // The path and the two halves are passed as $1, $2 and $3, so the shell needs no quoting
        // of the document. The redirection covers the whole group, so the file is truncated once
        // and both pieces go into the same open file.
        writer.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("while :; do { printf '%s' \"$2\"; sleep 0.005; printf '%s' \"$3\"; } > \"$1\"; sleep 0.005; done"),
                      QStringLiteral("sh"), path, QString::fromLatin1(document.left(half)),
                      QString::fromLatin1(document.mid(half))});
        QVERIFY(writer.waitForStarted());
        int wrong = 0;
        // Each round opens a new store with no cached value, so it has to cope with whatever state
        // the file is in at that moment.
        for (int i = 0; i < 200; ++i)
            if (SettingsStore(path).integer(QStringLiteral("maxSide")) != 1200)
                ++wrong;
        // Wrong answers are only counted in the loop: a check failing there would leave the test
        // with the shell still writing.
        writer.kill();
        QVERIFY(writer.waitForFinished());
        QCOMPARE(corruptCopies(path), QStringList());
        // Keeping the file is not enough: each of the 200 reads has to wait for the complete
        // document and return 1200, never the 0 of a missing key.
        QCOMPARE(wrong, 0);
    }

    void unstorableValuesAreRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        // JSON has no way to write this or infinity, and no type for raw bytes.
        QTest::newRow("not a number") << QVariant(qQNaN());
        QTest::newRow("infinity") << QVariant(qInf());
        QTest::newRow("byte array") << QVariant(QByteArray("raw"));
        // The check goes into nested values; the outer dictionary alone would be acceptable.
        QTest::newRow("dictionary holding a byte array")
            << QVariant(QVariantMap{{QStringLiteral("raw"), QByteArray("x")}});
    }
    void unstorableValuesAreRefused()
    {
        QFETCH(QVariant, value);
        const QString path = freshPath();
        SettingsStore store(path);
        QVERIFY(!store.setValue(QStringLiteral("k"), value));
        // A refused value is not kept in memory either, unlike one that is valid but could not be
        // saved, as in failedWritesStillHoldForTheRun.
        QVERIFY(!store.object(QStringLiteral("k")).isValid());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
