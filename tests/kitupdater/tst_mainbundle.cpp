// SPDX-License-Identifier: MIT
// Which installed form an executable runs in, from the files around it: the
// updater replaces only a relocatable bundle, never a system package's files.

#include "kit/MainBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace orvel;

// Builds small folder trees and checks which layout and root MainBundle::locate() reports for an
// executable's folder inside them. A row of locate_data() lists what to create, which folder to
// ask about and the expected answer; locate() creates it in a new temporary folder, so no row sees
// another's files. Registering Layout as a meta type lets it pass through a QTest column and
// QFETCH.
Q_DECLARE_METATYPE(MainBundle::Layout)

class TestMainBundle : public QObject {
    Q_OBJECT

private slots:
    void locate_data();
    void locate();
};

void TestMainBundle::locate_data()
{
    QTest::addColumn<QStringList>("files"); // made under a fresh folder; a trailing / makes a folder
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<MainBundle::Layout>("layout");
    QTest::addColumn<QString>("root"); // empty for a build tree

    QTest::newRow("relocatable bundle")
        << QStringList{"Orvel.app/Info.json", "Orvel.app/bin/", "Orvel.app/libexec/orvel-capture"}
        << "Orvel.app/bin" << MainBundle::Layout::bundle << "Orvel.app";
    // The expected root is the prefix, not the folder that holds Info.json.
    QTest::newRow("system package under /usr")
        << QStringList{"usr/bin/", "usr/libexec/orvel/orvel-capture", "usr/share/orvel/Info.json"} << "usr/bin"
        << MainBundle::Layout::system << "usr";
    QTest::newRow("package information without its libexec folder")
        << QStringList{"usr/bin/", "usr/share/orvel/Info.json"} << "usr/bin" << MainBundle::Layout::buildTree
        << QString();
    QTest::newRow("libexec folder without the package information")
        << QStringList{"usr/bin/", "usr/libexec/orvel/"} << "usr/bin" << MainBundle::Layout::buildTree << QString();
    QTest::newRow("bundle information wins over package information")
        << QStringList{"x/Info.json", "x/bin/", "x/libexec/orvel/", "x/share/orvel/Info.json"} << "x/bin"
        << MainBundle::Layout::bundle << "x";
    QTest::newRow("build tree: bin/ with nothing around it")
        << QStringList{"build/bin/", "build/CMakeCache.txt"} << "build/bin" << MainBundle::Layout::buildTree
        << QString();
    // The same surroundings as in the row above; only the folder's name differs, and that alone
    // turns the answer into a build tree.
    QTest::newRow("information beside a folder not named bin")
        << QStringList{"usr/sbin/", "usr/Info.json", "usr/libexec/orvel/", "usr/share/orvel/Info.json"}
        << "usr/sbin" << MainBundle::Layout::buildTree << QString();
}

void TestMainBundle::locate()
{
    QFETCH(QStringList, files);
    QFETCH(QString, executableFolder);
    QFETCH(MainBundle::Layout, layout);
    QFETCH(QString, root);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &path : files) {
        const QString full = dir.filePath(path);
        if (path.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(full));
            continue;
        }
        // Opening a file for writing does not create its folders, so they are made first.
        QVERIFY(QDir().mkpath(QFileInfo(full).absolutePath()));
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every file gets the same empty JSON object, so the rows differ in which paths exist and
        // not in what the files say.
        file.write("{}\n");
    }

    const MainBundle::Location where = MainBundle::locate(dir.filePath(executableFolder));
    QCOMPARE(where.layout, layout);
    // An empty root is compared as empty, because joining it to the temporary folder would give
    // that folder's own path.
    QCOMPARE(where.root, root.isEmpty() ? QString() : QDir::cleanPath(dir.filePath(root)));
}

QTEST_GUILESS_MAIN(TestMainBundle)
#include "tst_mainbundle.moc"
