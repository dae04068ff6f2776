// SPDX-License-Identifier: MIT
#include "core/Settings.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>
#include <map>

using namespace orvel;

// Checks the settings readers against the shared standard store, from the registered defaults
// through damaged stored values to the bounds applied on reading. initTestCase redirects the
// configuration directory and registers the defaults once. init then deletes the file before each
// test function and each data row, so a row starts from those defaults and its own stored value
// alone. The table-driven reader tests push one QVariant through store() and compare what the
// typed reader makes of it.
class SettingsTest : public QObject {
    Q_OBJECT
    QTemporaryDir config;

    static SettingsStore &store() { return SettingsStore::standard(); }

    // Stores a value, or clears the key for an invalid QVariant.
    static void store(const QString &key, const QVariant &value)
    {
        // The validity test lets a data row say "nothing stored" with an empty QVariant. A failed
        // QVERIFY returns from this helper only, so the calling test still goes on to its own
        // comparison.
        if (value.isValid())
            QVERIFY(store().setValue(key, value));
        else
            store().remove(key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(config.isValid());
        // Has to come before the first call to store(), so that the standard store takes its path
        // from the temporary directory.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        registerDefaultSettings();
        // Guards the user's own settings, because init() deletes whatever this path names. When
        // the comparison fails, Qt Test runs none of the test functions and so does not call
        // init() either.
        QCOMPARE(store().filePath(), config.filePath(QStringLiteral("orvel/defaults.json")));
    }

    // Removing the file behind the store's back is enough to reset it, because the store notices
    // outside deletions. The registered defaults live in memory and survive, and a file that isn't
    // there yet only makes remove() return false.
    void init() { QFile::remove(store().filePath()); }

    void standardPathFollowsXdg_data()
    {
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("set") << QByteArray("/srv/cfg") << QStringLiteral("/srv/cfg/orvel/defaults.json");
        QTest::newRow("trailing slash") << QByteArray("/srv/cfg/") << QStringLiteral("/srv/cfg/orvel/defaults.json");
        QTest::newRow("unset") << QByteArray() << home + QStringLiteral("/.config/orvel/defaults.json");
        // The XDG specification wants absolute paths, so "cfg" counts as if the variable were
        // unset.
        QTest::newRow("relative is ignored") << QByteArray("cfg") << home + QStringLiteral("/.config/orvel/defaults.json");
    }
    void standardPathFollowsXdg()
    {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        if (xdgConfigHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        const QString path = SettingsStore::standardPath();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests with this row's directory. initTestCase has set the variable, so there
        // is a value to put back.
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(path, expected);
    }

    void registeredDefaultsBeforeAnyChoice()
    {
        QCOMPARE(pasteMode(), PasteMode::fileURL);
        QCOMPARE(pasteBehavior(), PasteBehavior::waitForClick);
        QCOMPARE(effectiveMaxSide(), 1800);
        QCOMPARE(jpegQuality(), 0.72);
        QCOMPARE(effectiveWaitSeconds(), 5);
        QCOMPARE(playSound(), false);
        QCOMPARE(store().string(keys::shortcutInteractive), std::optional<QString>(QStringLiteral("21:6400")));
        QCOMPARE(store().string(keys::shortcutFullScreen), std::optional<QString>(QStringLiteral("23:6400")));
        // Reading must not save: after all the readers above, the defaults still exist in memory
        // only.
        QVERIFY(store().persistentDomain().isEmpty());
        QVERIFY(!QFile::exists(store().filePath()));
    }

    // Each registered default has the type its readers expect, else the
    // program would start with zeros.
    void tableDefaultsMatchTheirTypes()
    {
        for (const SettingDefinition &d : settingDefinitions()) {
            QVERIFY2(d.registeredDefault.isValid(), qPrintable(d.key));
            QCOMPARE(settingValue(d.key), d.registeredDefault);
            switch (d.type) {
            case SettingType::string:
                QCOMPARE(d.registeredDefault.typeId(), QMetaType::QString);
                break;
            case SettingType::integer:
                // Whole numbers are kept as 64-bit values, so a table entry written as a plain int
                // would fail here.
                QCOMPARE(d.registeredDefault.typeId(), QMetaType::LongLong);
                break;
            case SettingType::real:
                QCOMPARE(d.registeredDefault.typeId(), QMetaType::Double);
                break;
            case SettingType::boolean:
                QCOMPARE(d.registeredDefault.typeId(), QMetaType::Bool);
                break;
            }
        }
    }

    void pasteModeReader_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<PasteMode>("expected");
        QTest::newRow("fileURL") << QVariant(QStringLiteral("fileURL")) << PasteMode::fileURL;
        QTest::newRow("imageJPEG") << QVariant(QStringLiteral("imageJPEG")) << PasteMode::imageJPEG;
        QTest::newRow("path") << QVariant(QStringLiteral("path")) << PasteMode::path;
        // A second accepted spelling of imageJPEG. Names are otherwise matched exactly, including
        // case, as the next rows show.
        QTest::newRow("image") << QVariant(QStringLiteral("image")) << PasteMode::imageJPEG;
        QTest::newRow("ImageJPEG") << QVariant(QStringLiteral("ImageJPEG")) << PasteMode::fileURL;
        QTest::newRow("jpeg") << QVariant(QStringLiteral("jpeg")) << PasteMode::fileURL;
        QTest::newRow("Path") << QVariant(QStringLiteral("Path")) << PasteMode::fileURL;
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << PasteMode::fileURL;
        // The reader wants a string, so a number is not taken as a position in the enum and falls
        // back to fileURL.
        QTest::newRow("index as number") << QVariant(1) << PasteMode::fileURL;
        QTest::newRow("nothing stored") << QVariant() << PasteMode::fileURL;
    }
    void pasteModeReader()
    {
        QFETCH(QVariant, stored);
        QFETCH(PasteMode, expected);
        store(keys::pasteMode, stored);
        QCOMPARE(pasteMode(), expected);
    }

    void pasteBehaviorReader_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<PasteBehavior>("expected");
        QTest::newRow("waitForClick") << QVariant(QStringLiteral("waitForClick")) << PasteBehavior::waitForClick;
        QTest::newRow("immediate") << QVariant(QStringLiteral("immediate")) << PasteBehavior::immediate;
        QTest::newRow("manual") << QVariant(QStringLiteral("manual")) << PasteBehavior::manual;
        QTest::newRow("Manual") << QVariant(QStringLiteral("Manual")) << PasteBehavior::waitForClick;
        QTest::newRow("other word") << QVariant(QStringLiteral("later")) << PasteBehavior::waitForClick;
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << PasteBehavior::waitForClick;
        QTest::newRow("boolean") << QVariant(true) << PasteBehavior::waitForClick;
    }
    void pasteBehaviorReader()
    {
        QFETCH(QVariant, stored);
        QFETCH(PasteBehavior, expected);
        store(keys::pasteBehavior, stored);
        QCOMPARE(pasteBehavior(), expected);
    }

    void rawValuesReadBack()
    {
        for (PasteMode m : {PasteMode::fileURL, PasteMode::imageJPEG, PasteMode::path}) {
            store(keys::pasteMode, rawValue(m));
            QCOMPARE(pasteMode(), m);
        }
        for (PasteBehavior b : {PasteBehavior::waitForClick, PasteBehavior::immediate, PasteBehavior::manual}) {
            store(keys::pasteBehavior, rawValue(b));
            QCOMPARE(pasteBehavior(), b);
        }
    }

    void useSiteBounds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("expected");
        const QString maxSide = keys::maxSide, wait = keys::waitSeconds, quality = keys::quality,
                      sound = keys::playSound;
        const double intMax = std::numeric_limits<int>::max();

        QTest::newRow("maxSide 100") << maxSide << QVariant(100) << 400.0;
        QTest::newRow("maxSide 0") << maxSide << QVariant(0) << 400.0;
        QTest::newRow("maxSide negative") << maxSide << QVariant(-1800) << 400.0;
        QTest::newRow("maxSide 400") << maxSide << QVariant(400) << 400.0;
        QTest::newRow("maxSide 401") << maxSide << QVariant(401) << 401.0;
        QTest::newRow("maxSide 3000") << maxSide << QVariant(3000) << 3000.0;
        QTest::newRow("maxSide as double") << maxSide << QVariant(2400.9) << 2400.0;
        // Text is not parsed: the integer reader gives 0, which the lower bound lifts to 400. The
        // registered 1800 plays no part, because a stored value hides it even when its type is
        // wrong.
        QTest::newRow("maxSide as string") << maxSide << QVariant(QStringLiteral("1200")) << 400.0;
        // 2 to the power of 40 has only zeros in its low 32 bits, so a plain cast would give 0 and
        // then 400. The expected result shows that the value is capped at the int maximum instead.
        QTest::newRow("maxSide beyond int") << maxSide << QVariant(qint64(1) << 40) << intMax;
        QTest::newRow("maxSide not stored") << maxSide << QVariant() << 1800.0;

        QTest::newRow("wait 0") << wait << QVariant(0) << 2.0;
        QTest::newRow("wait 1") << wait << QVariant(1) << 2.0;
        QTest::newRow("wait 2") << wait << QVariant(2) << 2.0;
        QTest::newRow("wait 3") << wait << QVariant(3) << 3.0;
        QTest::newRow("wait 90, no upper bound") << wait << QVariant(90) << 90.0;
        QTest::newRow("wait as double") << wait << QVariant(7.8) << 7.0;
        QTest::newRow("wait as string") << wait << QVariant(QStringLiteral("30")) << 2.0;
        QTest::newRow("wait as dictionary") << wait << QVariant(QVariantMap{{"s", 30}}) << 2.0;

        // The quality reader applies no bounds, so its callers receive 1.4 or -1 just as stored.
        QTest::newRow("quality 1.4 unclamped") << quality << QVariant(1.4) << 1.4;
        QTest::newRow("quality -1 unclamped") << quality << QVariant(-1.0) << -1.0;
        QTest::newRow("quality integer") << quality << QVariant(1) << 1.0;
        QTest::newRow("quality as string") << quality << QVariant(QStringLiteral("0.5")) << 0.0;
        QTest::newRow("quality not stored") << quality << QVariant() << 0.72;

        QTest::newRow("sound true") << sound << QVariant(true) << 1.0;
        QTest::newRow("sound false") << sound << QVariant(false) << 0.0;
        QTest::newRow("sound as 1") << sound << QVariant(1) << 1.0;
        QTest::newRow("sound as string true") << sound << QVariant(QStringLiteral("true")) << 0.0;
        QTest::newRow("sound as string YES") << sound << QVariant(QStringLiteral("YES")) << 0.0;
    }
    void useSiteBounds()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(double, expected);
        // Wraps the four readers in one signature, with a boolean turned into 1 or 0, so that a
        // single table covers them. A key without an entry makes at() throw.
        const std::map<QString, std::function<double()>> rules{
            {keys::maxSide, [] { return double(effectiveMaxSide()); }},
            {keys::waitSeconds, [] { return double(effectiveWaitSeconds()); }},
            {keys::quality, [] { return jpegQuality(); }},
            {keys::playSound, [] { return playSound() ? 1.0 : 0.0; }},
        };
        store(key, stored);
        QCOMPARE(rules.at(key)(), expected);
    }
};

// Provides a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
