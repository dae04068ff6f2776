// SPDX-License-Identifier: MIT
// A build tree's capture tool on KWin: refused KWin's screenshot interface
// until scripts/kwin-grants.sh (which scripts/run.sh runs in a Plasma
// session) writes its desktop entries and refreshes KDE's index, then served
// by it in the same session, without a new login.
#include "WaylandSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

// One run of the build's capture tool: its exit status, what it said.
int captureTool(const QString &file, QByteArray &said)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVEL_CAPTURE_DEBUG"), QStringLiteral("1"));
    tool.setProcessEnvironment(env);
    tool.start(bin(QStringLiteral("orvel-capture")), {QStringLiteral("-x"), file});
    if (!tool.waitForFinished(30000))
        return -1;
    said = tool.readAllStandardError();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace

class KWinBuildGrantsTest : public QObject {
    Q_OBJECT
private slots:
    void buildTreeToolGetsKWinsScreenshots()
    {
        WaylandSession session({});
        QVERIFY2(session.ok(), qPrintable(session.error()));
        if (!session.kwinOffersScreenshots())
            QSKIP("this KWin loads no screenshot effect without a GPU render node");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("screen.png"));
        QByteArray said;
        captureTool(file, said);
        QVERIFY2(!said.contains("picture from KWin"), said.constData());

        QProcess grants;
        grants.start(QStringLiteral("bash"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/scripts/kwin-grants.sh"), qEnvironmentVariable("ORVEL_BIN_DIR")});
        QVERIFY(grants.waitForFinished(60000));
        QVERIFY2(grants.exitCode() == 0, grants.readAllStandardError().constData());
        // Both executables named, each with its grants, neither in menus.
        const QDir apps(session.home() + QStringLiteral("/.local/share/applications"));
        const QStringList entries = apps.entryList({QStringLiteral("org.orvel.Orvel.build-*.desktop")}, QDir::Files);
        QCOMPARE(entries.size(), 2);
        for (const QString &name : entries) {
            QFile entry(apps.filePath(name));
            QVERIFY(entry.open(QIODevice::ReadOnly));
            const QByteArray text = entry.readAll();
            const bool tool = name.endsWith(QLatin1String(".capture.desktop"));
            const QString exe = QFileInfo(bin(tool ? QStringLiteral("orvel-capture") : QStringLiteral("orvel"))).canonicalFilePath();
            QVERIFY2(text.contains(("Exec=\"" + exe + "\"\n").toUtf8()), text.constData());
            QVERIFY(text.contains("X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n"));
            QCOMPARE(text.contains("X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n"), !tool);
            QVERIFY(text.contains("NoDisplay=true\n"));
        }

        // KWin reads the refreshed index by itself.
        QTRY_VERIFY2_WITH_TIMEOUT(captureTool(file, said) == 0 && said.contains("picture from KWin"), said.constData(),
                                  15000);
        QCOMPARE(QImage(file).size(), QSize(1280, 720));
    }
};

QTEST_GUILESS_MAIN(KWinBuildGrantsTest)
#include "tst_kwin_build_grants.moc"
