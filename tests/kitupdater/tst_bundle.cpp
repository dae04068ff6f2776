// SPDX-License-Identifier: MIT
// The installed program: `cmake --install` of this build tree into a
// temporary prefix gives a bundle that runs from wherever it lands.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Installs the build tree once and checks the result: which files are there and which are not, the
// contents of Info.json, whether the program starts, and what the desktop entries launch.
// initTestCase() runs first and sets prefix_ and bundle_, which the other tests only read; if it
// fails, Qt Test runs none of them. Everything is written below workspace_, a temporary folder
// that is removed together with the test object. The tests leave the installed tree as it is, so
// they do not depend on each other's order.
class TestBundle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hasTheBundleLayout_data();
    void hasTheBundleLayout();
    void leavesOutTheSystemPackage_data();
    void leavesOutTheSystemPackage();
    void infoHoldsTheFiveKeys();
    void runsFromTheBundle();
    void runsAfterTheBundleIsMoved();
    void desktopEntryLaunchesTheBundle_data();
    void desktopEntryLaunchesTheBundle();

private:
    QTemporaryDir workspace_;
    QString prefix_;
    QString bundle_;
};

void TestBundle::initTestCase()
{
    QVERIFY(workspace_.isValid());
    // Spaces and quotes in the prefix: the desktop entry must still name it.
    prefix_ = workspace_.filePath(QStringLiteral("pre fix \"q\" $HOME"));
    bundle_ = prefix_ + QStringLiteral("/Orvel.app");
    QProcess install;
    // Puts cmake's error output into the same stream, so that readAll() below can show it when the
    // install fails.
    install.setProcessChannelMode(QProcess::MergedChannels);
    // The arguments go to cmake as a list, without a shell, so the spaces, quotes and $HOME in the
    // prefix arrive unchanged.
    install.start(QStringLiteral(ORVEL_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(ORVEL_BUILD_DIR), QStringLiteral("--prefix"), prefix_});
    // Four minutes, as the default of 30 seconds could be too short for an install.
    QVERIFY(install.waitForFinished(240000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

void TestBundle::hasTheBundleLayout_data()
{
    QTest::addColumn<QString>("path"); // relative to the prefix
    QTest::addColumn<bool>("executable");
    QTest::newRow("information") << QStringLiteral("Orvel.app/Info.json") << false;
    QTest::newRow("program") << QStringLiteral("Orvel.app/bin/orvel") << true;
    QTest::newRow("capture tool") << QStringLiteral("Orvel.app/libexec/orvel-capture") << true;
    QTest::newRow("desktop module") << QStringLiteral("Orvel.app/libexec/orvel-desktop.so") << false;
    QTest::newRow("capture tool's Wayland module")
        << QStringLiteral("Orvel.app/libexec/orvel-capture-wayland.so") << false;
    QTest::newRow("legal notice") << QStringLiteral("Orvel.app/Resources/Legal") << false;
    QTest::newRow("icon in the bundle") << QStringLiteral("Orvel.app/Resources/AppIcon.svg") << false;
    // The identifier is a string literal from the build, joined to its neighbours by the
    // preprocessor's literal concatenation, so it must stay a quoted macro.
    QTest::newRow("icon in the theme") << QStringLiteral(
        "share/icons/hicolor/scalable/apps/" ORVEL_TEST_BUNDLE_IDENTIFIER ".svg")
                                       << false;
    QTest::newRow("desktop entry") << QStringLiteral("share/applications/" ORVEL_TEST_BUNDLE_IDENTIFIER ".desktop")
                                   << false;
}

void TestBundle::hasTheBundleLayout()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(prefix_ + QLatin1Char('/') + path);
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QVERIFY(file.size() > 0);
    // Compared both ways: a module or an icon with the execute bit fails just as a program without
    // it does.
    QCOMPARE(file.isExecutable(), executable);
}

// A plain install gives the bundle alone. The system package's files are
// installed only when the package is made: in the same prefix they would be a
// second copy of the program, one that updates of the bundle leave behind.
void TestBundle::leavesOutTheSystemPackage_data()
{
    QTest::addColumn<QString>("path"); // relative to the prefix
    QTest::newRow("program under the prefix") << QStringLiteral("bin");
    QTest::newRow("capture tool folder") << QStringLiteral("libexec");
    QTest::newRow("package information") << QStringLiteral("share/orvel");
    QTest::newRow("manual page") << QStringLiteral("share/man");
    QTest::newRow("package documentation") << QStringLiteral("share/doc");
}

void TestBundle::leavesOutTheSystemPackage()
{
    QFETCH(QString, path);
    // exists() is true for files and folders alike, so even an empty folder left in the prefix
    // fails. "bin" here means the one beside the bundle, not the one within it.
    QVERIFY2(!QFileInfo::exists(prefix_ + QLatin1Char('/') + path), qPrintable(path));
}

void TestBundle::infoHoldsTheFiveKeys()
{
    QFile file(bundle_ + QStringLiteral("/Info.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject expected{{QStringLiteral("CFBundleIdentifier"), QStringLiteral(ORVEL_TEST_BUNDLE_IDENTIFIER)},
        {QStringLiteral("CFBundleVersion"), QStringLiteral(ORVEL_TEST_BUILD_NUMBER)},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ORVEL_TEST_VERSION)},
        {QStringLiteral("CFBundleDisplayName"), QStringLiteral("Orvel")},
        {QStringLiteral("CFBundleName"), QStringLiteral("Orvel")}};
    // Comparing whole objects catches an extra key as well as a missing one. The values must be
    // JSON strings: a build number written as a bare number would not match.
    QCOMPARE(doc.object(), expected);
}

// Returns what the program prints for --version. On failure it returns a text starting with
// "failed: " instead, which cannot equal the expected line, so the caller's QCOMPARE prints the
// program's error output. A program that does not start, or runs longer than 30 seconds, ends up
// there too.
static QString versionOf(const QString &program)
{
    QProcess run;
    run.start(program, {QStringLiteral("--version")});
    if (!run.waitForFinished(30000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(run.readAllStandardError());
    return QString::fromUtf8(run.readAllStandardOutput());
}

void TestBundle::runsFromTheBundle()
{
    // With version 1.2 and build 34 the whole output must be "Orvel 1.2 (34)" and a line break,
    // with nothing before or after.
    QCOMPARE(versionOf(bundle_ + QStringLiteral("/bin/orvel")),
        QStringLiteral("Orvel " ORVEL_TEST_VERSION " (" ORVEL_TEST_BUILD_NUMBER ")\n"));
}

void TestBundle::runsAfterTheBundleIsMoved()
{
    const QString moved = workspace_.filePath(QStringLiteral("elsewhere/Orvel.app"));
    // Makes only the parent folder. If the target itself existed, cp would put the bundle inside
    // it, as Orvel.app/Orvel.app.
    QVERIFY(QDir().mkpath(QFileInfo(moved).absolutePath()));
    QProcess copy;
    // The -a option keeps modes and links, so the copied program stays executable.
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), bundle_, moved});
    QVERIFY(copy.waitForFinished());
    QCOMPARE(copy.exitCode(), 0);
    QCOMPARE(versionOf(moved + QStringLiteral("/bin/orvel")),
        QStringLiteral("Orvel " ORVEL_TEST_VERSION " (" ORVEL_TEST_BUILD_NUMBER ")\n"));
}

// Each executable that KWin must let read the screen or type has an entry
// naming it, with the grant.
void TestBundle::desktopEntryLaunchesTheBundle_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("program");
    // The complete line as it must stand in the entry; a longer list of interfaces would not
    // match.
    QTest::addColumn<QString>("grant");
    QTest::newRow("program") << QStringLiteral(ORVEL_TEST_BUNDLE_IDENTIFIER ".desktop") << QStringLiteral("/bin/orvel")
                             << QStringLiteral("X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input");
    QTest::newRow("capture tool") << QStringLiteral(ORVEL_TEST_BUNDLE_IDENTIFIER ".capture.desktop")
                                  << QStringLiteral("/libexec/orvel-capture")
                                  << QStringLiteral("X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2");
}

void TestBundle::desktopEntryLaunchesTheBundle()
{
    QFETCH(QString, entry);
    QFETCH(QString, program);
    QFETCH(QString, grant);
    QFile file(prefix_ + QStringLiteral("/share/applications/") + entry);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    // Matches the start of the line, so a longer name beginning with Orvel passes as well.
    QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("^Name=Orvel"))).isEmpty());
    QVERIFY(lines.contains(QStringLiteral("Icon=" ORVEL_TEST_BUNDLE_IDENTIFIER)));
    QVERIFY(lines.contains(grant));

    // Undo the two escaping levels a launcher undoes (the string rule, then
    // the quoting rule) and the path must be the bundle's program.
    const QStringList exec = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
    // Exactly one command line, which also makes exec[0] below valid.
    QCOMPARE(exec.size(), 1);
    // Drops the five characters of "Exec=".
    QString value = exec[0].mid(5);
    QString unescaped;
    // First level: a backslash goes and the character after it stays. For the q in the prefix, the
    // file's \\"q\\" becomes \"q\" here, and plain "q" in the second loop.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size())
            ++i;
        unescaped += value[i];
    }
    // The value must be a single quoted argument; anything after the closing quote, such as a
    // field code, fails.
    QVERIFY2(unescaped.startsWith(QLatin1Char('"')) && unescaped.endsWith(QLatin1Char('"')), qPrintable(unescaped));
    QString argument;
    const QString quoted = unescaped.mid(1, unescaped.size() - 2);
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        // Second level: an escaped character is taken as it is and skips the check below. A quote,
        // backtick or dollar sign that appears without its backslash fails the test, since the
        // quoting rule requires one.
        if (quoted[i] == QLatin1Char('\\') && i + 1 < quoted.size())
            ++i;
        else
            QVERIFY2(!QStringLiteral("\"`$").contains(quoted[i]), qPrintable(quoted));
        argument += quoted[i];
    }
    // The result must hold the prefix's spaces, quotes and $HOME literally, with nothing expanded.
    QCOMPARE(argument, bundle_ + program);
}

// No GUI application is needed: the checks use files and child processes only.
QTEST_GUILESS_MAIN(TestBundle)
#include "tst_bundle.moc"
