// SPDX-License-Identifier: MIT
#include "platform/freedesktop/XdgAutostartItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvel;

namespace {

// Checks the autostart entry that XdgAutostartItem writes, reads and removes, using real files in
// a temporary configuration folder. init makes a new folder for each test and points
// XDG_CONFIG_HOME at it, so the item under test and the helpers here look at the same place. The
// Exec line is checked both as literal text and by decoding it with execArguments, an independent
// reader that refuses doubtful input. Other tests plant files of their own first, to see which
// ones count as enabled, which are removed and what a failed write leaves behind.
const QString entryName = QStringLiteral("org.orvel.Orvel.desktop");

// Reads an Exec value back the way launchers do: the string escapes first,
// then the quoting of each argument, then the field codes. Nothing when a
// launcher would reject it or read it differently.
std::optional<QStringList> execArguments(const QString &value)
{
    // First stage: one level of backslash escapes is removed from the whole value, before quotes
    // mean anything. A backslash meant for the quoting stage is therefore doubled in the file.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            unescaped += value[i];
            continue;
        }
        // A backslash as the last character escapes nothing, so the value is rejected.
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case 's': unescaped += u' '; break;
        case 'n': unescaped += u'\n'; break;
        case 't': unescaped += u'\t'; break;
        case 'r': unescaped += u'\r'; break;
        case '\\': unescaped += u'\\'; break;
        // An unknown escape is rejected rather than passed on: "\$" fails here, while "\\$"
        // becomes "\$" and reaches the quoting stage.
        default: return std::nullopt;
        }
    }

    // Characters that may not stand outside quotes. The space is missing because it separates
    // arguments, and '%' because the last stage deals with it.
    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument from no argument: "" yields one empty string, while a run of
    // spaces yields nothing.
    bool inArgument = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == u' ') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            // The loop header has no end condition because reaching the end inside quotes is an
            // error, not a way out. On success i rests on the closing quote, which the outer loop
            // then steps over.
            for (++i;; ++i) {
                if (i == unescaped.size())
                    return std::nullopt;
                if (unescaped[i] == u'"')
                    break;
                if (unescaped[i] == u'\\') {
                    // Inside quotes a backslash may precede only these four characters. For
                    // example, "/opt/\\$HOME" in the file is "/opt/\$HOME" after the first stage
                    // and yields /opt/$HOME here.
                    if (++i == unescaped.size() || !QStringLiteral("\"`$\\").contains(unescaped[i]))
                        return std::nullopt;
                }
                current += unescaped[i];
            }
        } else if (reserved.contains(c)) {
            return std::nullopt;
        } else {
            current += c;
        }
    }
    if (inArgument)
        arguments << current;

    // Last stage, run on each argument after the quotes are gone, since quoting does not protect a
    // '%'.
    for (QString &argument : arguments) {
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != u'%') {
                expanded += argument[i];
            } else if (i + 1 < argument.size() && argument[i + 1] == u'%') {
                expanded += u'%';
                // Skips the second '%' so that it cannot start another pair: "100%%u" becomes
                // "100%u", with the u as plain text.
                ++i;
            } else {
                // A single '%' would be a field code that a launcher replaces or drops, so the
                // program would not get the path as written. A '%' at the very end is rejected
                // too.
                return std::nullopt;
            }
        }
        argument = expanded;
    }
    return arguments;
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier contents and creates the folders on the way. A failed QVERIFY marks the
// test as failed but returns only from this helper; the calling test goes on.
void writeAll(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The lines of the entry's main group as key → value.
QMap<QString, QString> keys(const QByteArray &contents)
{
    QMap<QString, QString> map;
    const QStringList lines = QString::fromUtf8(contents).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // Group headers, which have no '=', and lines that start with one are skipped. The split
        // is at the first '=', so a value may hold more of them; spaces are kept, and a repeated
        // key keeps its last value.
        if (equals > 0)
            map.insert(line.left(equals), line.mid(equals + 1));
    }
    return map;
}

// Hidden and system entries are listed too, so a leftover temporary file with a leading dot or a
// dangling link shows up. A missing folder gives an empty list, just like an empty one.
QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class XdgAutostartItemTest : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> config;

    QString autostart() const { return config->filePath(QStringLiteral("autostart")); }
    QString entryPath() const { return autostart() + u'/' + entryName; }

private slots:
    void init()
    {
        // Destroys the folder of the previous test, with its contents, before making a new one.
        config.emplace();
        QVERIFY(config->isValid());
        // Keeps the tests out of the developer's own configuration. It also restores the variable
        // after folderFollowsTheConfigurationHome has changed or removed it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
    }

    // The entry starts exactly the running program, whatever its path holds,
    // and turning launch at login off removes it without a trace.
    void enablingWritesAnEntryThatStartsTheProgram_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("execLine");
        QTest::newRow("plain") << "/usr/bin/orvel"
                               << "/usr/bin/orvel";
        QTest::newRow("spaces") << "/opt/My Apps/Orvel.app/bin/orvel"
                                << "\"/opt/My Apps/Orvel.app/bin/orvel\"";
        // Two layers of escaping: quoting turns " into \", and the string escape then doubles the
        // backslash, so the file holds \\" for each quote in the path.
        QTest::newRow("double quotes") << "/opt/say \"hi\"/orvel"
                                       << "\"/opt/say \\\\\"hi\\\\\"/orvel\"";
        QTest::newRow("dollar and backtick") << "/opt/$HOME/`id`/orvel"
                                             << "\"/opt/\\\\$HOME/\\\\`id\\\\`/orvel\"";
        // One backslash in the path becomes two by quoting and four by the string escape; the
        // eight in this literal are those four.
        QTest::newRow("backslash") << "/opt/back\\slash/orvel"
                                   << "\"/opt/back\\\\\\\\slash/orvel\"";
        // The percent sign is doubled but needs no quotes, so the value stays bare. In the next
        // row it is the space that brings the quotes.
        QTest::newRow("percent, a field code otherwise") << "/opt/100%u/orvel"
                                                         << "/opt/100%%u/orvel";
        QTest::newRow("percent and space") << "/opt/50 %/orvel"
                                           << "\"/opt/50 %%/orvel\"";
        // An apostrophe forces the quotes but is not escaped inside them.
        QTest::newRow("apostrophe") << "/home/o'neil/orvel"
                                    << "\"/home/o'neil/orvel\"";
        QTest::newRow("shell characters") << "/opt/a;b|c&d>e<f*g?h#i(j)k~l/orvel"
                                          << "\"/opt/a;b|c&d>e<f*g?h#i(j)k~l/orvel\"";
        QTest::newRow("non-ASCII") << "/home/zoé/Applications/オルヴェル/orvel"
                                   << "/home/zoé/Applications/オルヴェル/orvel";
    }
    void enablingWritesAnEntryThatStartsTheProgram()
    {
        QFETCH(QString, executable);
        QFETCH(QString, execLine);
        XdgAutostartItem item(QStringLiteral("org.orvel.Orvel"), executable);
        QCOMPARE(item.entryPath(), entryPath());

        // The result is an error message, so nullopt means success.
        QCOMPARE(item.setEnabled(true), std::nullopt);
        QVERIFY(item.isEnabled());
        // Written in one step: nothing but the entry in the folder.
        QCOMPARE(everythingIn(autostart()), QStringList{entryName});

        const QByteArray contents = readAll(entryPath());
        QVERIFY(contents.startsWith("[Desktop Entry]\n"));
        const QMap<QString, QString> entry = keys(contents);
        QCOMPARE(entry.value(QStringLiteral("Exec")), execLine);
        // Decoding has to give exactly one argument, equal to the path. This catches a mistake
        // that the expected literal might share with the writer.
        QCOMPARE(execArguments(entry.value(QStringLiteral("Exec"))), QStringList{executable});
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Orvel"));
        QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("org.orvel.Orvel"));
        QCOMPARE(entry.value(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("true"));
        QVERIFY(!entry.value(QStringLiteral("Comment")).isEmpty());
        QVERIFY(!entry.contains(QStringLiteral("Hidden")));
        // An entry readable by its owner alone, as temporary files usually are, would fail here.
        QVERIFY(QFileInfo(entryPath()).permissions().testFlag(QFileDevice::ReadOther));

        // Enabling again rewrites the one entry.
        QCOMPARE(item.setEnabled(true), std::nullopt);
        QCOMPARE(everythingIn(autostart()), QStringList{entryName});

        QCOMPARE(item.setEnabled(false), std::nullopt);
        QVERIFY(!item.isEnabled());
        QCOMPARE(everythingIn(autostart()), QStringList());
    }

    // A path no launcher can start as written is refused with a message.
    void unlaunchablePathsAreRefused_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::newRow("equals sign") << "/opt/a=b/orvel";
        QTest::newRow("line break") << "/opt/a\nb/orvel";
        QTest::newRow("tab") << "/opt/a\tb/orvel";
    }
    void unlaunchablePathsAreRefused()
    {
        QFETCH(QString, executable);
        XdgAutostartItem item(QStringLiteral("org.orvel.Orvel"), executable);
        const std::optional<QString> message = item.setEnabled(true);
        // The first half guards the second, which would otherwise read an empty optional. The path
        // has to appear in the message unchanged, line break or tab included.
        QVERIFY(message && message->contains(executable));
        QVERIFY(!QFileInfo::exists(entryPath()));
        QVERIFY(!item.isEnabled());
    }

    // Only an entry Orvel wrote and the desktop has not switched off reads as
    // enabled; turning launch at login off removes only such an entry and
    // leaves the user's own files as they are.
    void onlyOurVisibleEntryCounts_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("enabled");
        // Separate from enabled because a hidden or switched-off entry with the marker is not
        // enabled and yet is still removed.
        QTest::addColumn<bool>("ours");
        // The X-Orvel-Autostart line is what makes an entry count as Orvel's. Rows that append to
        // this text add their key to the same group, as no other group header follows.
        const QByteArray ours = "[Desktop Entry]\nType=Application\nName=Orvel\nExec=/usr/bin/orvel\n"
                                "X-Orvel-Autostart=true\n";
        QTest::newRow("ours") << ours << true << true;
        QTest::newRow("ours, hidden") << ours + "Hidden=true\n" << false << true;
        QTest::newRow("ours, switched off by the desktop") << ours + "X-GNOME-Autostart-enabled=false\n" << false
                                                           << true;
        // The marker has to be recognised despite a comment before the header, carriage returns at
        // the line ends and spaces around '='.
        QTest::newRow("ours, spaces around the equal signs")
            << QByteArray("# edited by hand\n[Desktop Entry]\r\nType = Application\r\nX-Orvel-Autostart = true\r\n")
            << true << true;
        QTest::newRow("the user's own entry") << QByteArray("[Desktop Entry]\nType=Application\nExec=orvel\n")
                                              << false << false;
        QTest::newRow("the user's hidden override") << QByteArray("[Desktop Entry]\nHidden=true\n") << false
                                                    << false;
        // The marker counts only in the [Desktop Entry] group, so this file is neither enabled nor
        // removed.
        QTest::newRow("marker in another group")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=orvel\n[Desktop Action x]\nX-Orvel-Autostart=true\n")
            << false << false;
        QTest::newRow("marker commented out")
            << QByteArray("[Desktop Entry]\nType=Application\n#X-Orvel-Autostart=true\n") << false << false;
        QTest::newRow("not a desktop entry") << QByteArray("\x89PNG\r\n\x1a\n") << false << false;
    }
    void onlyOurVisibleEntryCounts()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        QFETCH(bool, ours);
        writeAll(entryPath(), contents);
        XdgAutostartItem item(QStringLiteral("org.orvel.Orvel"), QStringLiteral("/usr/bin/orvel"));

        QCOMPARE(item.isEnabled(), enabled);
        // Turning off also succeeds when the file belongs to the user; leaving it alone is not an
        // error.
        QCOMPARE(item.setEnabled(false), std::nullopt);
        QVERIFY(!item.isEnabled());
        if (ours)
            QVERIFY(!QFileInfo::exists(entryPath()));
        else
            QCOMPARE(readAll(entryPath()), contents);
    }

    // Asking for launch at login overrides the user's earlier "don't".
    void enablingReplacesTheUsersHiddenOverride()
    {
        writeAll(entryPath(), "[Desktop Entry]\nHidden=true\n");
        XdgAutostartItem item(QStringLiteral("org.orvel.Orvel"), QStringLiteral("/usr/bin/orvel"));
        QCOMPARE(item.setEnabled(true), std::nullopt);
        QVERIFY(item.isEnabled());
        // The old key must not survive: the "ours, hidden" row above shows that Hidden=true makes
        // even an entry with the marker read as disabled.
        QVERIFY(!keys(readAll(entryPath())).contains(QStringLiteral("Hidden")));
    }

    // The folder follows XDG_CONFIG_HOME when it is an absolute path, else
    // ~/.config.
    void folderFollowsTheConfigurationHome_data()
    {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<bool>("usesHome");
        QTest::newRow("set") << QByteArray("config") << false;
        // An empty value stands for removing the variable, not for setting it to an empty string.
        QTest::newRow("unset") << QByteArray() << true;
        QTest::newRow("relative, hence invalid") << QByteArray("relative/config") << true;
    }
    void folderFollowsTheConfigurationHome()
    {
        QFETCH(QByteArray, configHome);
        QFETCH(bool, usesHome);
        const QByteArray savedHome = qgetenv("HOME");
        // Moves ~ into the temporary folder, so the fallback to ~/.config also stays away from the
        // real home.
        qputenv("HOME", QFile::encodeName(config->filePath(QStringLiteral("home"))));
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else if (configHome.startsWith("relative"))
            qputenv("XDG_CONFIG_HOME", configHome);
        else
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->filePath(QString::fromUtf8(configHome))));

        XdgAutostartItem item(QStringLiteral("org.orvel.Orvel"), QStringLiteral("/usr/bin/orvel"));
        const std::optional<QString> result = item.setEnabled(true);
        // Restored before any check, because a failing one would return and leave later tests with
        // the wrong home.
        qputenv("HOME", savedHome);
        QCOMPARE(result, std::nullopt);
        const QString expected = usesHome ? config->filePath(QStringLiteral("home/.config/autostart/")) + entryName
                                          : config->filePath(QStringLiteral("config/autostart/")) + entryName;
        // HOME already has its old value again, so the item must have settled its path by the end
        // of setEnabled. For the relative row this is home/.config/autostart inside the temporary
        // folder.
        QCOMPARE(item.entryPath(), expected);
        QVERIFY(QFileInfo::exists(expected));
    }

    // A failure reaches the user as a message naming what could not be
    // written, and leaves no entry and no temporary file.
    void failuresLeaveNothingBehind_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("named");
        // A regular file where the folder belongs: creating it fails, even as root.
        QTest::newRow("the autostart folder cannot be created") << "autostart" << "autostart";
        // A folder under the entry's name: the final rename fails.
        QTest::newRow("the entry cannot be written") << "autostart/" + entryName << "autostart/" + entryName;
    }
    void failuresLeaveNothingBehind()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, named);
        const QString blockerPath = config->filePath(blocker);
        // The name decides the kind of obstacle: a folder where the entry file belongs, or a
        // regular file where the autostart folder belongs.
        if (blocker.endsWith(QStringLiteral(".desktop")))
            QVERIFY(QDir().mkpath(blockerPath));
        else
            writeAll(blockerPath, "not a folder");
        // Empty in the first row, where autostart is a file and lists nothing; in the second it
        // holds the blocking folder, which has to survive.
        const QStringList before = everythingIn(autostart());

        XdgAutostartItem item(QStringLiteral("org.orvel.Orvel"), QStringLiteral("/usr/bin/orvel"));
        const std::optional<QString> message = item.setEnabled(true);
        QVERIFY(message);
        QVERIFY2(message->contains(config->filePath(named)), qPrintable(*message));
        QVERIFY(!item.isEnabled());
        QCOMPARE(everythingIn(autostart()), before);
        // Looks one level higher as well, so a temporary file left beside the autostart folder
        // would be noticed.
        QCOMPARE(everythingIn(config->path()), QStringList{QStringLiteral("autostart")});
        // Turning it off is still fine: there is nothing of ours to remove.
        QCOMPARE(item.setEnabled(false), std::nullopt);
    }

    // By default the entry starts the running program.
    void defaultsToTheRunningProgram()
    {
        XdgAutostartItem item;
        QCOMPARE(item.setEnabled(true), std::nullopt);
        // Compared after decoding, since the path of the test program may itself need quotes or
        // escapes.
        QCOMPARE(execArguments(keys(readAll(entryPath())).value(QStringLiteral("Exec"))),
                 QStringList{QCoreApplication::applicationFilePath()});
    }
};

// Creates a QCoreApplication before the tests run, which applicationFilePath relies on, and needs
// no display.
QTEST_GUILESS_MAIN(XdgAutostartItemTest)

#include "tst_xdgautostartitem.moc"
