// SPDX-License-Identifier: MIT
#include "DesktopProgram.h"
#include "NotificationServer.h"
#include "PrivateSessionBus.h"
#include "ReportServer.h"
#include "SelectionOwner.h"
#include "X11TestMain.h"
#include "XvfbSession.h"

#include "app/AppDelegate.h"
#include "app/StatusItem.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "paste/PasteArmer.h"
#include "platform/Platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

using namespace orvel;

// Lets PasteOutcome be a column of a test table, for addColumn and QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(orvel::PasteOutcome)

namespace {

// The size of the virtual screen, passed on in main(). Chromium's --window-size repeats these
// numbers as text, so change them together.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 800;
// The paste page's two fields fill the upper and the lower half of the window.
const QPoint richField(screenWidth / 2, screenHeight / 4);
// Half of the width and three quarters of the height: (640, 600), the middle of the lower field.
// The rich field's point is (640, 200).
const QPoint plainField(screenWidth / 2, screenHeight * 3 / 4);

QString fieldOf(const QJsonObject &report) { return report.value(QStringLiteral("field")).toString(); }

// The whole report on one line, for failure messages.
QString describe(const QJsonObject &report) { return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)); }

// The tray icon, as far as the symbols it is given go.
class SymbolLog final : public StatusItem {
public:
    explicit SymbolLog(QStringList &symbols) : symbols_(symbols) {}
    void setSymbol(const QString &name) override { symbols_ << name; }
    void setMenu(const MenuModel &) override {}

private:
    QStringList &symbols_;
};

} // namespace

// Orvel's clipboard and automatic paste against the programs people paste
// screenshots into, each a real window on this test's display: what arrives
// in each, by mode.
class InteropTest : public QObject {
    Q_OBJECT
    XvfbSession &x;
    QTemporaryDir home;
    PrivateSessionBus bus;
    std::unique_ptr<ReportServer> server;
    QString stored;
    QByteArray jpeg;
    std::map<QString, std::unique_ptr<DesktopProgram>> browsers;
    std::unique_ptr<DesktopProgram> gimp;
    std::unique_ptr<NotificationServer> notices;
    QStringList symbols;
    std::unique_ptr<AppDelegate> app;

    QString path(const QString &name) const { return home.filePath(name); }
    // What the path mode pastes: the file's path followed by one space.
    QString pathText() const { return stored + QLatin1Char(' '); }

    QProcessEnvironment environment() const
    {
        // Read anew at each call, so it carries the HOME, XDG folders and bus address that
        // initTestCase has set by then. Programs started with it stay within the test's own
        // session.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1")); // no accessibility bus to wait for
        return e;
    }

    // The mode has to be stored before the capture is published or the publishing helper is
    // started, and the tests keep that order.
    void setMode(const QString &mode) { QVERIFY(SettingsStore::standard().setValue(keys::pasteMode, mode)); }

    // The first visible window of a class (or with `what` "--name", whose
    // title has these words), waiting for it to appear.
    QString windowOf(const QString &wmClass, int timeoutMs = 60000, const QString &what = QStringLiteral("--class"))
    {
        QString id;
        (void)QTest::qWaitFor(
            [&] {
                QByteArray out;
                QProcess search;
                search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", what, wmClass});
                search.waitForFinished(5000);
                out = search.readAllStandardOutput().trimmed();
                id = QString::fromLatin1(out.split('\n').value(0));
                return !id.isEmpty();
            },
            timeoutMs);
        return id;
    }

    // With --sync xdotool returns only once the window is active, so the click and keys that
    // follow go to it.
    bool activate(const QString &window) { return x.run(QStringLiteral("xdotool"), {"windowactivate", "--sync", window}); }

    // Orvel's wait for a click after a capture, then its paste: the click at
    // `at` goes to the program there, and the paste follows in the way that
    // program takes it. The outcome is what the user is shown: the tray's
    // check mark alone for a paste, a "Not pasted" notification otherwise.
    std::optional<PasteOutcome> clickToPaste(QPoint at)
    {
        symbols.clear();
        notices->clear();
        CaptureResult result;
        result.fileURL = QUrl::fromLocalFile(stored);
        result.width = 800;
        result.height = 500;
        result.bytes = jpeg.size();
        app->finishCapture(result, std::nullopt);
        if (!x.run(QStringLiteral("xdotool"),
                   {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}))
            return std::nullopt;
        const bool ended = QTest::qWaitFor(
            [&] { return symbols.contains(StatusItem::success) || !notices->posted().isEmpty(); }, 20000);
        if (!ended)
            return std::nullopt;
        QTest::qWait(300); // a notification that would follow the check mark
        const NotificationServer::Posted posted = notices->posted();
        if (posted.isEmpty())
            return PasteOutcome::pasted;
        if (posted.size() != 1 || symbols.contains(StatusItem::success) ||
            posted.first().first != QLatin1String("Not pasted")) {
            qWarning() << "symbols" << symbols << "notifications" << posted;
            return PasteOutcome::failed;
        }
        lastNotice = posted.first().second;
        return lastNotice.contains(QLatin1String("took nothing from the clipboard")) ? PasteOutcome::ignored
                                                                                      : PasteOutcome::refused;
    }
    QString lastNotice;

    // The browser, started once and kept for every row, with the paste page loaded.
    DesktopProgram *browser(const QString &name)
    {
        // A reference into the map, so filling the slot below keeps the browser for later rows.
        auto &slot = browsers[name];
        if (slot)
            return slot.get();
        const QString url = server->pageUrl().toString();
        // Counted before the start, so the wait below sees this browser's own page load. If
        // Chromium has already reported, the count is 1 and Firefox has to bring it to 2.
        const qsizetype before = server->ready.size();
        // Both browsers get a profile below the temporary home and open the page in kiosk mode.
        // There the page fills the screen, which puts its two fields under richField and
        // plainField.
        if (name == QLatin1String("chromium")) {
            // Loopback only: every other host name resolves to nothing.
            slot = std::make_unique<DesktopProgram>(
                QStringLiteral("chromium"),
                QStringList{"--no-sandbox", "--user-data-dir=" + path(QStringLiteral("chromium")), "--no-first-run",
                            "--no-default-browser-check", "--disable-background-networking",
                            "--disable-component-update", "--disable-sync", "--disable-gpu", "--password-store=basic",
                            "--disable-features=Translate,MediaRouter,OptimizationHints",
                            "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1", "--ozone-platform=x11",
                            "--window-position=0,0", "--window-size=1280,800", "--kiosk", url},
                environment());
        } else {
            const QString profile = path(QStringLiteral("firefox"));
            // Firefox has not created its profile yet, and the preferences file can only be
            // written into an existing folder.
            QDir().mkpath(profile);
            // Firefox reads user.js when it starts, so the file has to be complete before the
            // program is launched.
            QFile prefs(profile + QStringLiteral("/user.js"));
            prefs.open(QIODevice::WriteOnly);
            // No first-run pages, no updates or reports, and every host but
            // this machine behind a proxy that does not exist.
            prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                        "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                        "user_pref(\"startup.homepage_welcome_url\", \"\");\n"
                        "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                        "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                        "user_pref(\"app.update.enabled\", false);\n"
                        "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                        "user_pref(\"network.proxy.type\", 1);\n"
                        "user_pref(\"network.proxy.http\", \"127.0.0.1\");\n"
                        "user_pref(\"network.proxy.http_port\", 9);\n"
                        "user_pref(\"network.proxy.ssl\", \"127.0.0.1\");\n"
                        "user_pref(\"network.proxy.ssl_port\", 9);\n"
                        "user_pref(\"network.proxy.no_proxies_on\", \"127.0.0.1\");\n"
                        "user_pref(\"network.captive-portal-service.enabled\", false);\n"
                        "user_pref(\"network.connectivity-service.enabled\", false);\n"
                        "user_pref(\"extensions.update.enabled\", false);\n"
                        "user_pref(\"browser.safebrowsing.update.enabled\", false);\n"
                        "user_pref(\"dom.disable_open_during_load\", false);\n");
            prefs.close();
            // Both instance options keep Firefox from handing the address to another running
            // Firefox, whose process this test would not control.
            slot = std::make_unique<DesktopProgram>(
                QStringLiteral("firefox-esr"),
                QStringList{"--no-remote", "--new-instance", "--profile", profile, "--kiosk", url}, environment());
        }
        // A running process is not enough: the page itself has to post to /ready, which shows that
        // its script runs and reaches the server.
        if (!slot->start() || !QTest::qWaitFor([&] { return server->ready.size() > before; }, 90000)) {
            qWarning("%s did not load the page: %s", qPrintable(name), slot->output().right(3000).constData());
            // Dropping the program stops its process group. The empty slot also lets the next row
            // try a fresh start instead of getting a browser that never loaded the page.
            slot.reset();
            return nullptr;
        }
        QTest::qWait(1000); // the first paint, after which clicks reach the page
        return slot.get();
    }

    QString browserWindow(const QString &name)
    {
        return windowOf(name == QLatin1String("chromium") ? QStringLiteral("chromium") : QStringLiteral("firefox"));
    }

    // The report of the next paste into the page.
    std::optional<QJsonObject> nextReport(qsizetype before)
    {
        // `before` is the number of reports counted ahead of the paste. With 2 reports before,
        // this waits for a third and returns the one at index 2, even if more have followed.
        if (!QTest::qWaitFor([&] { return server->reports.size() > before; }, 20000))
            return std::nullopt;
        return server->reports.at(before);
    }

    static bool hasImage(const QJsonObject &report, const QString &type)
    {
        // The type must match exactly and the size be above zero, so an empty file does not count.
        // A report without a file list gives an empty array and therefore false.
        for (const QJsonValue &f : report.value(QStringLiteral("files")).toArray())
            if (f.toObject().value(QStringLiteral("type")).toString() == type && f.toObject().value(QStringLiteral("size")).toInt() > 0)
                return true;
        return false;
    }

    void checkBrowserRow(const QString &name, const QString &expect)
    {
        DesktopProgram *program = browser(name);
        QVERIFY(program);
        const QString window = browserWindow(name);
        QVERIFY(!window.isEmpty());
        QVERIFY(activate(window));
        // Only a path is pasted into the plain text field; pictures and files go to the rich one,
        // which can take them.
        const bool text = expect == QLatin1String("path");
        // Has to be read before the click, or a quick report would already be counted and
        // nextReport would wait for another.
        const qsizetype before = server->reports.size();
        QCOMPARE(clickToPaste(text ? plainField : richField), std::optional(PasteOutcome::pasted));
        const std::optional<QJsonObject> report = nextReport(before);
        QVERIFY2(report, "no paste event reached the page");
        const QString seen = describe(*report);
        // Confirms that the click hit the intended half of the page before the content is judged.
        QCOMPARE(fieldOf(*report), text ? QStringLiteral("plain") : QStringLiteral("rich"));
        if (expect == QLatin1String("path")) {
            QCOMPARE(report->value(QStringLiteral("content")).toString(), pathText());
        } else if (expect == QLatin1String("image")) {
            // As an image file of the paste event, or inserted into the field.
            QVERIFY2(hasImage(*report, QStringLiteral("image/png")) ||
                         !report->value(QStringLiteral("images")).toArray().isEmpty(),
                     qPrintable(seen));
        } else if (expect == QLatin1String("attached")) {
            // The file as a file of the paste event, or its picture inserted; never its address as text.
            QVERIFY2(hasImage(*report, QStringLiteral("image/jpeg")) ||
                         !report->value(QStringLiteral("images")).toArray().isEmpty(),
                     qPrintable(seen));
            QVERIFY2(!report->value(QStringLiteral("content")).toString().contains(QLatin1String("file:")), qPrintable(seen));
        } else if (expect == QLatin1String("file")) {
            // Stricter than the image case: exactly one file with the stored file's name, type and
            // size. A picture that was encoded again under another name would fail.
            const QJsonArray files = report->value(QStringLiteral("files")).toArray();
            QVERIFY2(files.size() == 1, qPrintable(seen));
            const QJsonObject file = files.at(0).toObject();
            QCOMPARE(file.value(QStringLiteral("name")).toString(), QFileInfo(stored).fileName());
            QCOMPARE(file.value(QStringLiteral("type")).toString(), QStringLiteral("image/jpeg"));
            QCOMPARE(file.value(QStringLiteral("size")).toInt(), int(jpeg.size()));
            QVERIFY2(!report->value(QStringLiteral("content")).toString().contains(QLatin1String("file:")), qPrintable(seen));
        }
    }

    // A terminal running `cat > file`: what it read is what was pasted.
    void checkTerminalRow(const QString &terminal, const QString &expect, PasteOutcome outcome)
    {
        const QString out = path(QStringLiteral("typed-") + terminal);
        // Two rows use xterm and two xfce4-terminal. A file left by the earlier one would look as
        // if cat had already started.
        QFile::remove(out);
        const QString command = QStringLiteral("cat > '%1'").arg(out);
        // The two terminals take the command through different options. --disable-server keeps
        // xfce4-terminal from passing the window to another instance, so this process lives
        // exactly as long as its window.
        DesktopProgram program(terminal,
                               terminal == QLatin1String("xterm")
                                   ? QStringList{"-geometry", "100x30+0+0", "-e", "sh", "-c", command}
                                   : QStringList{"--disable-server", "--geometry=100x30+0+0", "-x", "sh", "-c", command},
                               environment());
        QVERIFY(program.start());
        const QString window = windowOf(terminal == QLatin1String("xterm") ? QStringLiteral("XTerm")
                                                                          : QStringLiteral("Xfce4-terminal"));
        QVERIFY2(!window.isEmpty(), program.output().constData());
        QVERIFY(activate(window));
        // The shell creates the output file for the redirection just before it runs cat, so the
        // file's existence is the sign to go on.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 20000); // the shell has started cat
        QTest::qWait(300);
        // The terminal opens at the top left corner of the screen, so this point lies within its
        // text area. Rows with a picture or a file expect a refusal here.
        QCOMPARE(clickToPaste(QPoint(200, 200)), std::optional(outcome));
        // The pasted text needs time to reach the terminal before Return is pressed after it.
        QTest::qWait(500);
        // The line ends, then the input: cat writes what it read and leaves.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "Return"}));
        // Ctrl+D ends the input only at the start of a line, which is why Return comes first. cat
        // then exits, the shell with it, and the terminal closes.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+d"}));
        QTRY_COMPARE_WITH_TIMEOUT(program.running(), false, 20000);
        QFile typed(out);
        QVERIFY(typed.open(QIODevice::ReadOnly));
        // The line feed comes from the Return above. A refused paste must leave just that line
        // feed, which proves that nothing was typed.
        QCOMPARE(QString::fromUtf8(typed.readAll()), (expect == QLatin1String("path") ? pathText() : QString()) + "\n");
    }

    void checkEntryRow(const QString &expect)
    {
        DesktopProgram zenity(QStringLiteral("zenity"),
                              {"--entry", "--title=orvel-entry", "--text=Paste here", "--width=600"}, environment());
        // The program class merges both channels by default. Here standard output must hold the
        // entry's text alone, without warnings from the toolkit; this has to be set before the
        // start.
        zenity.process().setProcessChannelMode(QProcess::SeparateChannels);
        QVERIFY(zenity.start());
        const QString window = windowOf(QStringLiteral("zenity"));
        QVERIFY(!window.isEmpty());
        QVERIFY(activate(window));
        QTest::qWait(300);
        // The entry has the focus from the start; the click lands on the dialog's text.
        QByteArray geometry;
        QVERIFY(x.run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window}, &geometry));
        // Reads one number from lines such as X=120: value("X=") gives 120. A missing line gives
        // 0.
        const auto value = [&](const char *key) {
            for (const QByteArray &line : geometry.split('\n'))
                if (line.startsWith(key))
                    return line.mid(qstrlen(key)).toInt();
            return 0;
        };
        QCOMPARE(clickToPaste(QPoint(value("X=") + 30, value("Y=") + 20)), std::optional(PasteOutcome::pasted));
        QTest::qWait(500);
        // Return accepts the dialog: zenity prints the entry with a line feed and exits.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(zenity.running(), false, 20000);
        const QString entered = QString::fromUtf8(zenity.process().readAllStandardOutput());
        QCOMPARE(entered, (expect == QLatin1String("path") ? pathText() : QString()) + "\n");
    }

    // pcmanfm showing an empty folder: a paste there copies the file in.
    void checkFileManagerRow(std::function<void()> paste)
    {
        const QString drop = path(QStringLiteral("Drop"));
        // Several rows paste the same file name here, and a copy from an earlier row would pass
        // for a new one.
        QDir(drop).removeRecursively();
        QVERIFY(QDir().mkpath(drop));
        DesktopProgram pcmanfm(QStringLiteral("pcmanfm"), {"--no-desktop", drop}, environment());
        QVERIFY(pcmanfm.start());
        const QString window = windowOf(QStringLiteral("pcmanfm"));
        QVERIFY2(!window.isEmpty(), pcmanfm.output().constData());
        QVERIFY(activate(window));
        QTest::qWait(500);
        paste();
        const QString copy = drop + QLatin1Char('/') + QFileInfo(stored).fileName();
        // A missing file has size 0 and a half-written one is smaller, so this waits until the
        // copy is complete. Its bytes are compared only after that.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(copy).size() == jpeg.size(), pcmanfm.output().constData(), 20000);
        QFile copied(copy);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), jpeg);
    }

    // The point at fractions (fx, fy) of a window's width and height.
    QPoint pointIn(const QString &window, double fx, double fy)
    {
        QByteArray geometry;
        if (!x.run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window}, &geometry))
            return {};
        QMap<QByteArray, int> g;
        for (const QByteArray &line : geometry.split('\n'))
            if (line.contains('='))
                g[line.left(line.indexOf('='))] = line.mid(line.indexOf('=') + 1).toInt();
        return QPoint(g["X"] + int(g["WIDTH"] * fx), g["Y"] + int(g["HEIGHT"] * fy));
    }

    void clickFileManagerToPaste()
    {
        // Right of the side pane, below the tool bars: the empty folder view.
        QCOMPARE(clickToPaste(pointIn(windowOf(QStringLiteral("pcmanfm")), 0.75, 2.0 / 3)),
                 std::optional(PasteOutcome::pasted));
    }

    // Thunar, or GIMP with an image open in its one window (started once),
    // as when a user pastes into them. Where the program takes none of the
    // mode's forms, the keystroke reaches it, it reads nothing, and Orvel
    // says so by the program's name.
    void checkThunarOrGimpRow(const QString &program, PasteOutcome outcome)
    {
        const bool isGimp = program == QLatin1String("gimp");
        const QString drop = path(QStringLiteral("Drop"));
        QDir(drop).removeRecursively();
        QVERIFY(QDir().mkpath(drop));
        std::unique_ptr<DesktopProgram> thunar;
        if (isGimp && !gimp) {
            const QString canvas = path(QStringLiteral("canvas.png"));
            QImage white(400, 300, QImage::Format_RGB32);
            white.fill(Qt::white);
            QVERIFY(white.save(canvas));
            gimp = std::make_unique<DesktopProgram>(
                QStringLiteral("gimp"), QStringList{"--new-instance", "--no-splash", "--no-data", "--no-fonts", canvas},
                environment());
            QVERIFY(gimp->start());
        } else if (!isGimp) {
            thunar = std::make_unique<DesktopProgram>(QStringLiteral("thunar"), QStringList{drop}, environment());
            QVERIFY(thunar->start());
        }
        DesktopProgram &target = isGimp ? *gimp : *thunar;
        // GIMP's image window, by the file it shows.
        const QString window = isGimp ? windowOf(QStringLiteral("canvas"), 120000, QStringLiteral("--name"))
                                      : windowOf(QStringLiteral("thunar"));
        QVERIFY2(!window.isEmpty(), target.output().right(3000).constData());
        QVERIFY(activate(window));
        QTest::qWait(isGimp ? 2000 : 500); // the image on its canvas, the folder listed
        QCOMPARE(clickToPaste(pointIn(window, isGimp ? 0.5 : 0.75, isGimp ? 0.5 : 2.0 / 3)), std::optional(outcome));
        const QString copy = drop + QLatin1Char('/') + QFileInfo(stored).fileName();
        if (outcome == PasteOutcome::pasted) {
            if (!isGimp) { // the file copied into the folder shown
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(copy).size() == jpeg.size(), 20000);
                QFile copied(copy);
                QVERIFY(copied.open(QIODevice::ReadOnly));
                QCOMPARE(copied.readAll(), jpeg);
            }
            return;
        }
        QByteArray names;
        QVERIFY(x.run(QStringLiteral("xprop"), {"-id", window, "WM_CLASS"}, &names));
        // WM_CLASS(STRING) = "gimp", "Gimp": the class, as the program wrote it.
        const QString shown = QString::fromUtf8(names.split('"').value(3));
        QVERIFY2(!shown.isEmpty(), names.constData());
        QCOMPARE(lastNotice, shown + QStringLiteral(" took nothing from the clipboard; the capture is still there, "
                                                    "Ctrl+V pastes it elsewhere"));
        QCOMPARE(QDir(drop).entryList(QDir::Files), QStringList{});
    }

public:
    explicit InteropTest(XvfbSession &session) : x(session) {}

private slots:
    void initTestCase()
    {
        QVERIFY2(x.ok(), qPrintable(x.error()));
        QVERIFY(home.isValid());
        QVERIFY(bus.ok());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral(".config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", path(QStringLiteral(".cache")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", path(QStringLiteral(".local/share")).toLocal8Bit());
        registerDefaultSettings();
        // The update check stays on this machine; a wait lasts past any row's click.
        QVERIFY(SettingsStore::standard().setValue(QStringLiteral("qel.remote.origin"), QStringLiteral("http://127.0.0.1:9")));
        QVERIFY(SettingsStore::standard().setValue(keys::waitSeconds, 30));
        notices = std::make_unique<NotificationServer>(QString::fromLatin1(bus.address()));
        QVERIFY(notices->start());
        AppDelegate::Parts parts;
        parts.makeStatusItem = [this] { return std::make_unique<SymbolLog>(symbols); };
        parts.capture = [](const CaptureTarget &) -> CaptureResult { throw std::runtime_error("no capture here"); };
        app = std::make_unique<AppDelegate>(platform(), std::move(parts));
        app->applicationDidFinishLaunching();

        QFile page(QStringLiteral(INTEROP_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        server = std::make_unique<ReportServer>(page.readAll());

        // A capture as Orvel stores it.
        QVERIFY(QDir().mkpath(path(QStringLiteral("Pictures/Orvel"))));
        stored = path(QStringLiteral("Pictures/Orvel/orvel-20261216-120000.jpg"));
        QImage shot(800, 500, QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                shot.setPixel(x, y, qRgb((x / 40) % 2 ? 230 : 40, y * 255 / shot.height(), (x + y) & 255));
        QVERIFY(shot.save(stored, "JPEG", 72));
        QFile f(stored);
        QVERIFY(f.open(QIODevice::ReadOnly));
        jpeg = f.readAll();
    }

    void cleanupTestCase()
    {
        browsers.clear();
        gimp.reset();
        app.reset();
    }

    // The capture outlives Orvel with a clipboard manager of the desktop
    // running: after Quit (which need not wait for a manager that has copied
    // everything, and never answers the hand-over), the user's own Ctrl+V
    // still pastes it.
    void survivesQuitWithAClipboardManager_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("picture, into chromium") << "imageJPEG";
        QTest::newRow("file, into pcmanfm") << "fileURL";
        QTest::newRow("path, into chromium") << "path";
    }
    void survivesQuitWithAClipboardManager()
    {
        QFETCH(QString, mode);
        // The manager sits in a tray and keeps its history in the cache folder.
        DesktopProgram tray(QStringLiteral("trayer"), {}, environment());
        QVERIFY(tray.start());
        DesktopProgram manager(QStringLiteral("xfce4-clipman"), {}, environment());
        QVERIFY(manager.start());
        // Up once it has claimed the manager's role.
        QTRY_VERIFY2_WITH_TIMEOUT(selectionOwner("CLIPBOARD_MANAGER") != XCB_NONE, manager.output().constData(), 20000);
        QVERIFY2(manager.running(), manager.output().constData());
        setMode(mode);

        QProcess orvel;
        QProcessEnvironment logged = environment();
        logged.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvel.clipboard.debug=true"));
        orvel.setProcessEnvironment(logged);
        orvel.start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("clipboard_publish_helper")),
                    {stored, QStringLiteral("--until-eof")});
        QVERIFY(orvel.waitForStarted());
        // The manager copies what it sees when the clipboard changes hands;
        // Orvel says so of each form it would hand over at quit.
        const QStringList kept = mode == QLatin1String("imageJPEG") ? QStringList{"image/png"}
                                 : mode == QLatin1String("fileURL")
                                     ? QStringList{"text/uri-list", "x-special/gnome-copied-files"}
                                     : QStringList{"text/plain;charset=utf-8", "text/plain"};
        QByteArray said;
        const auto copied = [&] {
            said += orvel.readAllStandardError();
            return std::all_of(kept.begin(), kept.end(), [&](const QString &type) {
                return said.contains("the clipboard manager copied \"" + type.toUtf8() + '"');
            });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(copied(), said.constData(), 20000);
        // It goes on with the forms it reads besides (and makes its history
        // entry): done once it has asked for nothing for a second.
        QElapsedTimer quiet;
        quiet.start();
        for (qsizetype seen = said.size(); quiet.elapsed() < 1000;) {
            QTest::qWait(100);
            said += orvel.readAllStandardError();
            if (said.size() != std::exchange(seen, said.size()))
                quiet.restart();
        }
        // With everything copied, Quit has nothing to wait for.
        QElapsedTimer quitting;
        quitting.start();
        orvel.closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(orvel.state(), QProcess::NotRunning, 10000);
        QVERIFY2(quitting.elapsed() < 300, qPrintable(QString::number(quitting.elapsed())));
        said += orvel.readAllStandardError();
        QVERIFY2(said.contains("has copied every form already"), said.constData());
        QCOMPARE(orvel.exitCode(), 0);
        // The manager takes the clipboard over once its owner is gone.
        QTRY_VERIFY_WITH_TIMEOUT(selectionOwner("CLIPBOARD") != XCB_NONE, 10000);

        const auto userPastes = [this](QPoint at) {
            QVERIFY(x.run(QStringLiteral("xdotool"), {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                                      "click", "1", "sleep", "0.3", "key", "ctrl+v"}));
        };
        if (mode == QLatin1String("fileURL")) {
            checkFileManagerRow([&] {
                QByteArray geometry;
                const QString window = windowOf(QStringLiteral("pcmanfm"));
                QVERIFY(x.run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window}, &geometry));
                QMap<QByteArray, int> g;
                for (const QByteArray &line : geometry.split('\n'))
                    if (line.contains('='))
                        g[line.left(line.indexOf('='))] = line.mid(line.indexOf('=') + 1).toInt();
                userPastes(QPoint(g["X"] + g["WIDTH"] * 3 / 4, g["Y"] + g["HEIGHT"] * 2 / 3));
            });
            return;
        }
        QVERIFY(browser(QStringLiteral("chromium")));
        QVERIFY(activate(browserWindow(QStringLiteral("chromium"))));
        const bool picture = mode == QLatin1String("imageJPEG");
        const qsizetype before = server->reports.size();
        userPastes(picture ? richField : plainField);
        const std::optional<QJsonObject> report = nextReport(before);
        QVERIFY2(report, "no paste event reached the page");
        if (picture)
            QVERIFY2(hasImage(*report, QStringLiteral("image/png")), qPrintable(describe(*report)));
        else
            QCOMPARE(report->value(QStringLiteral("content")).toString(), pathText());
    }

    // Each row: a program, a mode, and what must arrive there after Orvel's
    // own wait for the click and paste, and what Orvel then tells the user.
    void pastesWhereTheUserClicks_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<PasteOutcome>("outcome");
        const auto ok = PasteOutcome::pasted;
        QTest::newRow("chromium, picture") << "chromium" << "imageJPEG" << "image" << ok;
        QTest::newRow("chromium, file") << "chromium" << "fileURL" << "file" << ok;
        QTest::newRow("chromium, path") << "chromium" << "path" << "path" << ok;
        QTest::newRow("firefox, picture") << "firefox" << "imageJPEG" << "image" << ok;
        QTest::newRow("firefox, file") << "firefox" << "fileURL" << "attached" << ok;
        QTest::newRow("firefox, path") << "firefox" << "path" << "path" << ok;
        QTest::newRow("gtk entry, path") << "entry" << "path" << "path" << ok;
        QTest::newRow("xfce4-terminal, path") << "xfce4-terminal" << "path" << "path" << ok;
        QTest::newRow("xterm, path") << "xterm" << "path" << "path" << ok;
        QTest::newRow("xfce4-terminal, picture: nothing typed") << "xfce4-terminal" << "imageJPEG" << "nothing"
                                                                << PasteOutcome::refused;
        QTest::newRow("xterm, file: nothing typed") << "xterm" << "fileURL" << "nothing" << PasteOutcome::refused;
        QTest::newRow("pcmanfm, file") << "pcmanfm" << "fileURL" << "copied" << ok;
        const auto none = PasteOutcome::ignored;
        QTest::newRow("thunar, file") << "thunar" << "fileURL" << "copied" << ok;
        QTest::newRow("thunar, picture: not pasted") << "thunar" << "imageJPEG" << "nothing" << none;
        QTest::newRow("thunar, path: not pasted") << "thunar" << "path" << "nothing" << none;
        QTest::newRow("gimp, picture") << "gimp" << "imageJPEG" << "image" << ok;
        QTest::newRow("gimp, file: not pasted") << "gimp" << "fileURL" << "nothing" << none;
        QTest::newRow("gimp, path: not pasted") << "gimp" << "path" << "nothing" << none;
    }
    void pastesWhereTheUserClicks()
    {
        QFETCH(QString, program);
        QFETCH(QString, mode);
        QFETCH(QString, expect);
        QFETCH(PasteOutcome, outcome);
        setMode(mode);
        if (program == QLatin1String("thunar") || program == QLatin1String("gimp"))
            checkThunarOrGimpRow(program, outcome);
        else if (program == QLatin1String("chromium") || program == QLatin1String("firefox"))
            checkBrowserRow(program, expect);
        else if (program == QLatin1String("entry"))
            checkEntryRow(expect);
        else if (program == QLatin1String("pcmanfm"))
            checkFileManagerRow([this] { clickFileManagerToPaste(); });
        else
            checkTerminalRow(program, expect, outcome);
    }
};

int main(int argc, char **argv)
{
    // The screen gets the same size from which the click points in the paste page were computed.
    return runOnVirtualDisplay<InteropTest>(argc, argv, XvfbSession::Options{screenWidth, screenHeight, true});
}

#include "tst_interop.moc"
