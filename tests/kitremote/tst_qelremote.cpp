// SPDX-License-Identifier: MIT
#include "StatusServer.h"
#include "core/JsonCodec.h"
#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "kit/QelAlert.h"
#include "kit/QelRemote.h"
#include "kit/QelStatusUrl.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace orvel;

namespace {

// The language this process is expected to speak, known from outside the
// code under test: the French run sets LANGUAGE=fr.
bool expectFrench() { return qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("fr")); }
// Gives the wording expected for this run. The literals hold UTF-8 bytes, so they go through
// fromUtf8() to keep accents such as the one in "à jour" intact for comparison with alert titles
// and bodies.
QString text(const char *fr, const char *en) { return QString::fromUtf8(expectFrench() ? fr : en); }

// Answers every alert with a chosen button and keeps what was shown.
class RecordingPresenter final : public QelAlertPresenter {
public:
    // Stands in for a person at the alert: it returns at once with the preset code, so a fetch
    // that leads to an offer runs to its end without blocking. The codes follow button order: 1000
    // is the first button, 1001 the second and 1002 the third.
    int run(const QelAlert &alert) override
    {
        // A copy is kept, so a test can still compare title, body and buttons after the alert
        // itself is gone.
        shown << alert;
        return answer;
    }
    QList<QelAlert> shown;
    // The default is the second button, "Later", which neither installs nor records a skipped
    // build. A test that doesn't care about the answer therefore leaves no trace in the settings.
    int answer = 1001;
};

// Builds the bundle dictionary a remote reads its own version and name from. Called with a build
// alone, it describes version 1.4 under the default display name and leaves CFBundleName out.
QVariantMap info(const QVariant &version, const QVariant &shortVersion = QStringLiteral("1.4"),
                 const QVariant &displayName = QStringLiteral("Orvel"), const QVariant &name = QVariant())
{
    QVariantMap map;
    const auto put = [&map](const char *key, const QVariant &value) {
        // An invalid QVariant means that the key is absent, which is not the same as an empty
        // string: info("") stores an empty CFBundleVersion, while info(QVariant()) stores none.
        if (value.isValid())
            map.insert(QString::fromLatin1(key), value);
    };
    put("CFBundleVersion", version);
    put("CFBundleShortVersionString", shortVersion);
    put("CFBundleDisplayName", displayName);
    put("CFBundleName", name);
    return map;
}

// Text that can't be decoded, and JSON whose top level is not an object, both come out as an empty
// map. Expected values built with this must therefore come from valid object literals, or a
// comparison could pass on two empty maps.
QVariantMap decoded(const QByteArray &json) { return jsonDecode(json).value_or(QVariant()).toMap(); }

// A JSON object of exactly `size` bytes.
QByteArray documentOfSize(qsizetype size)
{
    // The head takes 25 bytes and the tail 2, so `size` must be at least 27. For 64 * 1024 = 65536
    // bytes the padding is 65509 characters. The build number 7 is below the usual 42, so such a
    // document brings no offer.
    const QByteArray head = R"({"latest_build":7,"pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

using Answers = QList<StatusServer::Answer>;

} // namespace

// Drives a real QelRemote over real loopback sockets, but with time under the test's control.
// init() renews the fixture for each test function and each data row; a test then scripts the
// server's answers, makes a remote, launches it, and compares the requests seen, the alerts shown,
// the status in memory and the status on disk. The remotes work on the store and clock held here,
// so each test lets its remote go before those are replaced.
class QelRemoteTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SettingsStore> store;
    // Time limits and the refresh timer run on this clock, which moves when a test calls
    // advance(); network traffic still runs in real time. Tests that reach a limit have to combine
    // both: wait for the bytes, then move the clock. pending() shows how many timers are left.
    std::unique_ptr<ManualScheduler> clock;
    std::unique_ptr<StatusServer> server;
    RecordingPresenter presenter;
    // The status maps handed to the install handler, one per accepted update. An empty list proves
    // that no installation was asked for.
    QList<QVariantMap> installs;

    // Tests open a second SettingsStore on this path to read what was really written to disk,
    // rather than what the fixture's own store holds in memory.
    QString storePath() const { return dir->filePath(QStringLiteral("defaults.json")); }

    // Build 42 is the reference for the offers: a document naming 43 is newer, 42 is equal and 41
    // is older. Nothing is requested until launch() or fetch() is called.
    std::unique_ptr<QelRemote> makeRemote(const QString &build = QStringLiteral("42"))
    {
        QelRemoteOptions options;
        // The build is captured by value because the function object is kept in the options and
        // may be called after this function has returned.
        options.bundleInfo = [build] { return info(build); };
        return std::make_unique<QelRemote>(*clock, *store, options);
    }

    // Starts the remote and waits for its launch-time fetch.
    bool launched(QelRemote &remote, const QString &app = QStringLiteral("orvel"))
    {
        // The spy has to exist before launch(), or a signal sent early would be missed. A false
        // result has two possible causes: no signal came within the wait, or the fetch ended
        // without accepting a document.
        QSignalSpy finished(&remote, &QelRemote::fetchFinished);
        remote.launch(app);
        if (!finished.wait())
            return false;
        return finished.first().first().toBool();
    }

    // Runs one fetch to its end. A server that stays silent is left to the
    // request's time limit, reached by moving the clock rather than by waiting.
    std::optional<bool> fetched(QelRemote &remote, bool offer, bool silent = false)
    {
        // Stays empty until the callback runs, so the caller can tell "finished and refused"
        // (false) from "did not finish" (nullopt).
        std::optional<bool> result;
        // The request list may already hold earlier entries, so the arrival of this request is
        // recognised by growth and not by the list being non-empty.
        const int before = int(server->requests.size());
        remote.fetch(offer, [&result](bool accepted) { result = accepted; });
        if (silent) {
            if (!QTest::qWaitFor([&] { return server->requests.size() > before; }))
                return std::nullopt;
            // The clock moves only after the server has the request, so that the limit runs out on
            // a request really under way. Ten seconds is enough for the idle limit while staying
            // below the fifteen allowed for the whole request.
            clock->advance(10);
        }
        (void)QTest::qWaitFor([&] { return result.has_value(); });
        return result;
    }

private slots:
    void initTestCase()
    {
        // Guards the French run against silently checking English twice.
        QCOMPARE(uiLanguage() == QLatin1String("fr"), expectFrench());
    }

    // Qt Test calls this before each test function and, for data-driven ones, before each row, so
    // no settings, timers or recorded requests carry over from one row to the next.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        store = std::make_unique<SettingsStore>(storePath());
        clock = std::make_unique<ManualScheduler>();
        server = std::make_unique<StatusServer>();
        QVERIFY(server->isListening());
        // The origin goes into the settings before any remote is made, which points the client at
        // the loopback server. Tests of other origins overwrite this value.
        store->setValue(QelRemote::originKey, server->origin());
        // The presenter and the install list are plain members that live as long as the test
        // object, so unlike the objects recreated above they have to be emptied by hand.
        presenter.shown.clear();
        presenter.answer = 1001;
        installs.clear();
        setAlertPresenter(&presenter);
        QelRemote::setInstallHandler([this](const QVariantMap &status) { installs << status; });
    }

    void cleanup()
    {
        // The presenter, the install handler and the application proxy are process-wide. Qt Test
        // runs this after a failed test too, so a proxy set by one row can't redirect the
        // connections of the next.
        setAlertPresenter(nullptr);
        QelRemote::setInstallHandler({});
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void acceptedDocumentIsCachedAndTakenBackAtStart()
    {
        // Build 41 is older than 42, so the launch brings no offer. The null and the nested
        // "extra" entry are there to be dropped before the document is kept.
        const QByteArray body = R"({"latest_build":41,"latest_version":"1.3","notes":null,
            "download_url":"https://orvel.app/a.tar.gz","extra":{"list":[1,null,{"k":null,"v":2}]}})";
        server->answer({StatusServer::json(body)});
        auto remote = makeRemote();
        QVERIFY(launched(*remote));

        QCOMPARE(server->requests.size(), 1);
        const StatusServer::Request &request = server->requests.first();
        QCOMPARE(request.method, "GET");
        QCOMPARE(request.target, "/status/orvel.json");
        QCOMPARE(request.headers.value("cache-control"), "no-cache");
        // The header joins the application identifier and the build number from the bundle, here
        // "orvel" and 42.
        QCOMPARE(request.headers.value("x-qel-app"), "orvel/42");

        QVariantMap expected = decoded(body);
        // A null is no value, and only the entries the program reads are kept;
        // the copy in memory matches the cache.
        expected.remove(QStringLiteral("notes"));
        expected.remove(QStringLiteral("extra"));
        QCOMPARE(remote->status(), expected);
        QCOMPARE(remote->latestBuild(), 41);
        QCOMPARE(SettingsStore(storePath()).object(QelRemote::statusKey).toMap(), expected);
        QVERIFY(presenter.shown.isEmpty());

        // Next run, offline: the cached document is back at once, even though it
        // names a newer build than this one, no alert comes of it.
        remote.reset();
        // Reopening the store from disk leaves the file as the one source of the cached document.
        // The first remote is released beforehand because it was working on the store being
        // replaced.
        store = std::make_unique<SettingsStore>(storePath());
        server->answer({StatusServer::http(404, {})});
        auto next = makeRemote(QStringLiteral("40"));
        QSignalSpy finished(next.get(), &QelRemote::fetchFinished);
        next->launch(QStringLiteral("orvel"));
        // This is compared before the event loop has run again, so the cached status must be
        // loaded inside launch() itself and not by the fetch, which ends later with a 404 and must
        // leave it alone.
        QCOMPARE(next->status(), expected);
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(next->status(), expected);
        QVERIFY(presenter.shown.isEmpty());
    }

    void fetchOutcome_data()
    {
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("requests"); // -1: the client may retry

        using S = StatusServer;
        const QByteArray doc = R"({"latest_build":50,"notes":"n"})";
        QTest::newRow("200 with an object") << Answers{S::json(doc)} << true << 1;
        // 65536 bytes is the largest accepted body. The row "announced body over the limit" has
        // one byte more, so the two together pin the exact boundary.
        QTest::newRow("body exactly at the limit") << Answers{S::json(documentOfSize(64 * 1024))} << true << 1;
        // The answers are used in order: the first request gets the 302, the second gets the
        // document. Hence two requests for one accepted fetch.
        QTest::newRow("redirect within the origin")
            << Answers{S::http(302, {}, {"Location: /status/moved.json"}), S::json(doc)} << true << 2;

        QTest::newRow("404") << Answers{S::http(404, doc)} << false << 1;
        QTest::newRow("304") << Answers{S::http(304, {})} << false << 1;
        QTest::newRow("204") << Answers{S::http(204, {})} << false << 1;
        // The body is a perfectly good object, so it is the status code alone that gets it
        // refused. A success code other than 200 doesn't count.
        QTest::newRow("201 with an object") << Answers{S::http(201, doc)} << false << 1;
        QTest::newRow("500 with an object") << Answers{S::http(500, doc)} << false << 1;
        QTest::newRow("top-level array") << Answers{S::json(R"([{"latest_build":50}])")} << false << 1;
        QTest::newRow("top-level number") << Answers{S::json("50")} << false << 1;
        QTest::newRow("garbage") << Answers{S::json("{\"latest_build\": 50,")} << false << 1;
        // The start of the body is valid JSON. The row shows that the whole body has to be one
        // document, not just a readable prefix.
        QTest::newRow("object then garbage") << Answers{S::json(doc + " x")} << false << 1;
        QTest::newRow("empty body") << Answers{S::json({})} << false << 1;
        QTest::newRow("announced body over the limit")
            << Answers{S::json(documentOfSize(64 * 1024 + 1))} << false << 1;
        // Without a Content-Length the client can't refuse on the headers and has to notice the
        // excess while the body arrives.
        QTest::newRow("unannounced body over the limit")
            << Answers{S::unsized(200, documentOfSize(256 * 1024))} << false << 1;
        // The target keeps the port and changes the host name, and a valid document waits as
        // second answer. If the redirect were followed, the row would show two requests and an
        // accepted fetch.
        QTest::newRow("redirect to another host")
            << Answers{S::http(302, {}, {"Location: http://localhost:{port}/status/orvel.json"}), S::json(doc)} << false
            << 1;
        QTest::newRow("closed without an answer") << Answers{S::hangUp()} << false << -1;
        QTest::newRow("never answers") << Answers{S::silence()} << false << 1;
    }

    void fetchOutcome()
    {
        QFETCH(Answers, answers);
        QFETCH(bool, accepted);
        QFETCH(int, requests);

        // A first document is accepted and cached, so that a failing fetch has something to lose:
        // after each refused answer, build 30 must still be there, in memory and on disk.
        const QByteArray previous = R"({"latest_build":30,"download_url":"https://orvel.app/30.tar.gz"})";
        server->answer({StatusServer::json(previous)});
        auto remote = makeRemote();
        QVERIFY(launched(*remote));
        QCOMPARE(remote->status(), decoded(previous));

        server->requests.clear();
        server->answer(answers);
        // The fetch runs with offer set to false, as build 50 is newer than 42 and these rows are
        // about the document, not the alert. The `silent` flag of the first answer decides whether
        // the clock has to be moved.
        const std::optional<bool> result = fetched(*remote, false, answers.first().silent);
        QVERIFY(result.has_value());
        QCOMPARE(*result, accepted);
        if (requests >= 0)
            QCOMPARE(server->requests.size(), requests);

        // For an accepted answer the expected value is the remote's own status, so these rows
        // check that it changed and that the file agrees with it, not its exact content. For a
        // refused one it is the earlier document.
        const QVariantMap expected = accepted ? remote->status() : decoded(previous);
        if (accepted)
            QVERIFY(remote->status() != decoded(previous));
        QCOMPARE(remote->status(), expected);
        QCOMPARE(SettingsStore(storePath()).object(QelRemote::statusKey).toMap(), expected);
        // A request given up must leave no timer behind.
        QCOMPARE(clock->pending(), std::size_t(1));
    }

    // The document is cached inside the settings file: whatever the server
    // sends, the file must stay readable, with every setting in it.
    void hostileDocumentsLeaveTheSettingsReadable_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QVariantMap>("kept");
        // Wraps `inner` in `depth` arrays: nested(2, "1") gives [[1]]. The surrounding JSON object
        // adds one more level, so nested(255, "1") makes a document 256 deep.
        const auto nested = [](int depth, const QByteArray &inner) {
            return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
        };
        // 256 deep: the most the settings reader takes, one level less than the
        // document gets once it is stored inside the file. About 1 KB.
        QTest::newRow("256 deep, about 1 KB")
            << R"({"latest_build":9,"extra":)" + nested(255, "1") + "}" << QVariantMap{{"latest_build", 9}};
        // Indented in the file, each level of depth costs every line after it.
        QByteArray wide = nested(200, "0" + QByteArray(30000, ',').replace(",", ",0"));
        // The list has 30001 zeros: 1 + 30000 * 2 = 60001 bytes, plus 400 brackets and 22 bytes
        // for the object around it. That makes 60423 bytes, still under the 65536 limit, so the
        // size check doesn't refuse it.
        QTest::newRow("60 KB, deep and wide") << R"({"notes":"n","extra":)" + wide + "}"
                                              << QVariantMap{{"notes", "n"}};
        // A known key is kept only with a value of the expected type. The build as text, the notes
        // as an object, the signature as an array and the null address are dropped one by one, and
        // the document as a whole is still accepted.
        QTest::newRow("known keys of other types")
            << QByteArray(R"({"latest_build":"9","notes":{"a":[1]},"signature":[],"download_url":null,)"
                          R"("latest_version":"1.5"})")
            << QVariantMap{{"latest_version", "1.5"}};
    }
    void hostileDocumentsLeaveTheSettingsReadable()
    {
        QFETCH(QByteArray, body);
        QFETCH(QVariantMap, kept);
        QVERIFY(body.size() <= QelRemote::maxBodySize);
        // Two unrelated settings, a real and a string, share the file with the cached document.
        // Reading them back later shows that storing the document did not cost the other entries.
        store->setValue(QStringLiteral("quality"), 0.9);
        store->setValue(QStringLiteral("shortcutInteractive"), QStringLiteral("21:4352"));
        server->answer({StatusServer::json(body)});
        auto remote = makeRemote();
        QVERIFY(launched(*remote));
        QVariantMap expected = kept;
        // The rows write the build as a plain int. It is widened here so that the expected map
        // holds 64-bit integers.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (it->typeId() == QMetaType::Int)
                *it = QVariant::fromValue(qlonglong(it->toInt()));
        QCOMPARE(remote->status(), expected);

        // What the next run reads back: everything, from a file of a sensible size.
        SettingsStore next(storePath());
        QCOMPARE(next.real(QStringLiteral("quality")), 0.9);
        QCOMPARE(next.string(QStringLiteral("shortcutInteractive")), QStringLiteral("21:4352"));
        QCOMPARE(next.object(QelRemote::statusKey).toMap(), expected);
        // The second body alone is about 60 KB, so a file under 4096 bytes shows that the unknown
        // "extra" entry was dropped before writing and not merely hidden on reading.
        QVERIFY(QFileInfo(storePath()).size() < 4096);
        QCOMPARE(QDir(dir->path()).entryList({QStringLiteral("*.corrupt-*")}), QStringList());
    }

    // A server that sends a byte now and then never lets the idle limit run
    // out; the request as a whole still has 15 seconds.
    void trickledBodyIsCutOffAfterFifteenSeconds()
    {
        server->answer({StatusServer::json(R"({"latest_build":30})")});
        auto remote = makeRemote();
        QVERIFY(launched(*remote));
        server->requests.clear();
        // 2000 bytes at one per 100 ms would take 200 seconds, so the body can't complete while
        // the test runs and any result must come from a limit.
        server->answer({StatusServer::dribble(documentOfSize(2000), 100)});

        std::optional<bool> result;
        remote->fetch(false, [&result](bool accepted) { result = accepted; });
        QVERIFY(QTest::qWaitFor([&] { return !server->requests.isEmpty(); }));
        // Each step stays within the idle limit, bytes keep coming in between.
        for (int step = 0; step < 3; ++step) {
            // Checked at 0, 5 and 10 seconds on the clock: the request must still be running at
            // each of them, which it is only if arriving bytes restart the idle limit.
            QVERIFY(!result);
            const int sent = server->bytesDribbled;
            // At least two more bytes must leave the server before the clock moves, so there is
            // fresh traffic between any two steps of five seconds.
            QVERIFY(QTest::qWaitFor([&] { return server->bytesDribbled > sent + 1; }));
            QTest::qWait(20); // let the client take the bytes in
            clock->advance(5);
        }
        // Three steps of five seconds have brought the clock to 15. The wait here is real time,
        // for the cancelled request to report back, and is far shorter than the rest of the body
        // would need.
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
        QCOMPARE(*result, false);
        QCOMPARE(clock->now(), 15.0);
        QCOMPARE(remote->latestBuild(), 30);
        QCOMPARE(clock->pending(), std::size_t(1));
    }

    void refusedOriginsSendNothing_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("app");
        // Every row ends in a failed fetch. What differs is whether the recording server saw a
        // connection at all.
        QTest::addColumn<bool>("reachesNetwork");

        QTest::newRow("http to a remote name") << "http://status.example.com" << "orvel" << false;
        QTest::newRow("http to a remote address") << "http://192.0.2.7:8080" << "orvel" << false;
        QTest::newRow("http to a name dressed as loopback") << "http://127.0.0.1.example.com" << "orvel" << false;
        // The origin is an allowed one, so the identifier is the sole ground for refusal. The same
        // goes for the empty identifier.
        QTest::newRow("identifier leaving the folder") << "https://status.example.com" << "../orvel" << false;
        QTest::newRow("empty identifier") << "https://status.example.com" << "" << false;
        // The same proxy sees an allowed origin: the rows above are refused, not lost.
        QTest::newRow("https to a remote name") << "https://status.example.com" << "orvel" << true;
    }

    void refusedOriginsSendNothing()
    {
        QFETCH(QString, origin);
        QFETCH(QString, app);
        QFETCH(bool, reachesNetwork);

        // Every connection goes through the recording server, so nothing leaves
        // the machine and any attempt shows up there.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server->port()));
        // The 403 also answers CONNECT, so no tunnel is opened for the allowed https origin. Its
        // fetch fails as well, but only after a connection has been counted.
        server->answer({StatusServer::http(403, {})});
        store->setValue(QelRemote::originKey, origin);
        auto remote = makeRemote();
        QCOMPARE(launched(*remote, app), false);
        QCOMPARE(server->connections > 0, reachesNetwork);
    }

    // These rows call the address builder directly, without server or clock. The first group must
    // give an address, the second must be refused.
    void statusAddress_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("address"); // empty: refused

        const QString none;
        QTest::newRow("default origin") << QelRemote::defaultOrigin << "orvel" << "https://orvel.org/status/orvel.json";
        QTest::newRow("trailing slash") << "https://orvel.app/" << "orvel" << "https://orvel.app/status/orvel.json";
        QTest::newRow("https with a port") << "https://orvel.app:8443" << "orvel" << "https://orvel.app:8443/status/orvel.json";
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080" << "orvel" << "http://127.0.0.1:8080/status/orvel.json";
        QTest::newRow("http elsewhere in 127/8") << "http://127.201.3.4" << "orvel" << "http://127.201.3.4/status/orvel.json";
        QTest::newRow("http on ::1") << "http://[::1]:8080" << "orvel" << "http://[::1]:8080/status/orvel.json";
        QTest::newRow("http on localhost") << "http://localhost:9" << "orvel" << "http://localhost:9/status/orvel.json";
        // The host comes back in lower case, so the comparison with "localhost" must not depend on
        // how the setting was typed.
        QTest::newRow("http on LOCALHOST") << "http://LOCALHOST:9" << "orvel" << "http://localhost:9/status/orvel.json";
        QTest::newRow("dotted identifier") << "https://orvel.app" << "orvel.beta" << "https://orvel.app/status/orvel.beta.json";

        QTest::newRow("http to a remote name") << "http://orvel.app" << "orvel" << none;
        QTest::newRow("http to a private address") << "http://10.0.0.1" << "orvel" << none;
        QTest::newRow("http to another IPv6 address") << "http://[::2]" << "orvel" << none;
        QTest::newRow("http to 128.0.0.1") << "http://128.0.0.1" << "orvel" << none;
        QTest::newRow("http to a loopback-looking name") << "http://localhost.example.com" << "orvel" << none;
        QTest::newRow("another scheme") << "ftp://127.0.0.1" << "orvel" << none;
        QTest::newRow("a file") << "file:///tmp" << "orvel" << none;
        QTest::newRow("no scheme") << "orvel.app" << "orvel" << none;
        QTest::newRow("empty origin") << "" << "orvel" << none;
        // An origin is a scheme, a host and an optional port. A path, a query or credentials make
        // it refused rather than trimmed; a single trailing slash is the tolerated exception.
        QTest::newRow("origin with a path") << "https://orvel.app/x" << "orvel" << none;
        QTest::newRow("origin with a query") << "https://orvel.app?x=1" << "orvel" << none;
        QTest::newRow("origin with credentials") << "https://u:p@orvel.app" << "orvel" << none;
        // The identifier becomes one file name under /status/. Dots inside it are fine, as in
        // "orvel.beta", but a slash, "..", a space or a question mark would change the address or
        // need escaping.
        QTest::newRow("identifier with a slash") << "https://orvel.app" << "a/b" << none;
        QTest::newRow("identifier ..") << "https://orvel.app" << ".." << none;
        QTest::newRow("identifier with a space") << "https://orvel.app" << "a b" << none;
        QTest::newRow("identifier with a query") << "https://orvel.app" << "a?b" << none;
        QTest::newRow("empty identifier") << "https://orvel.app" << "" << none;
    }

    void statusAddress()
    {
        QFETCH(QString, origin);
        QFETCH(QString, app);
        QFETCH(QString, address);
        const std::optional<QUrl> url = qelStatusUrl(origin, app);
        // A refusal arrives as an empty optional and is turned into an empty string, which matches
        // the empty address in the rows.
        QCOMPARE(url ? url->toString() : QString(), address);
    }

    void launchHappensOnceThenEveryHalfHour()
    {
        server->answer({StatusServer::json(R"({"latest_build":43})")});
        auto remote = makeRemote();
        QVERIFY(launched(*remote));
        QCOMPARE(presenter.shown.size(), 1); // the launch-time offer

        // A second launch must change nothing, not even the identifier. Events are processed
        // afterwards so that anything it had queued would show up in the checks below.
        remote->launch(QStringLiteral("other"));
        QCoreApplication::processEvents();
        QCOMPARE(remote->app(), QStringLiteral("orvel"));
        // Only the refresh timer: no second timer, no fetch under way.
        QCOMPARE(clock->pending(), std::size_t(1));

        // One second short of the interval the timer must not have fired: a fetch under way would
        // add its own timers to the pending count. The next advance(1) lands exactly on the
        // interval.
        clock->advance(QelRemote::refreshInterval - 1);
        QCOMPARE(clock->pending(), std::size_t(1));
        QSignalSpy finished(remote.get(), &QelRemote::fetchFinished);
        clock->advance(1);
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(server->requests.size(), 2);
        // The target proves that the timer fetch still uses the identifier of the first launch and
        // not "other".
        QCOMPARE(server->requests.last().target, "/status/orvel.json");
        // A timer fetch that finds the newer build keeps quiet.
        QCOMPARE(presenter.shown.size(), 1);
    }

    void classLevelEntriesFromAnotherThread()
    {
        // The shared instance stays for the rest of the process: only this test makes it.
        installPlatform(std::make_unique<FakePlatform>());
        // The shared instance uses the standard store, not the fixture's, so the loopback origin
        // has to be written there before start() is called.
        SettingsStore::standard().setValue(QelRemote::originKey, server->origin());
        server->answer({StatusServer::json(R"({"latest_build":0})")});

        // The entry points block their thread while the main thread runs them.
        std::unique_ptr<QThread> worker(QThread::create([] {
            QelRemote::start(QStringLiteral("orvel"));
            // The second start must be ignored like a second launch. The loop over the requests
            // below confirms it, since both targets name "orvel".
            QelRemote::start(QStringLiteral("other"));
            QelRemote::checkNow();
        }));
        worker->start();
        // This wait keeps the main event loop running, which the blocked worker depends on.
        // QThread::wait() processes no events, so calling it first would leave each thread waiting
        // for the other.
        QTRY_COMPARE(presenter.shown.size(), 1);
        QVERIFY(worker->wait());
        QTRY_COMPARE(server->requests.size(), 2); // the launch-time fetch and the manual one
        for (const StatusServer::Request &request : server->requests)
            QCOMPARE(request.target, "/status/orvel.json");
        QelRemote &shared = QelRemote::shared();
        // The calls came from the worker, yet the instance must belong to the main thread, whose
        // event loop serves it.
        QCOMPARE(shared.thread(), QCoreApplication::instance()->thread());
        QCOMPARE(shared.status(), decoded(R"({"latest_build":0})"));
        QCOMPARE(presenter.shown.first().title, text("%1 est à jour", "%1 is up to date").arg(shared.displayName()));
    }

    void bundleValues_data()
    {
        QTest::addColumn<QVariantMap>("bundle");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<QString>("displayName");

        const QVariant none;
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("plain") << info("42") << qint64(42) << "1.4" << "Orvel";
        // One leading sign is allowed, "+" or "-", followed by digits alone. Leading zeros are
        // harmless: "007" is 7.
        QTest::newRow("plus sign") << info("+42") << qint64(42) << "1.4" << "Orvel";
        QTest::newRow("minus sign") << info("-7") << qint64(-7) << "1.4" << "Orvel";
        QTest::newRow("leading zeros") << info("007") << qint64(7) << "1.4" << "Orvel";
        QTest::newRow("largest") << info("9223372036854775807") << max << "1.4" << "Orvel";
        QTest::newRow("smallest") << info("-9223372036854775808") << min << "1.4" << "Orvel";
        // One more than the largest 64-bit value gives 0 and is not clamped. Any text that isn't
        // entirely a number in range, such as " 42" or "4.2", also counts as build 0.
        QTest::newRow("overflow") << info("9223372036854775808") << qint64(0) << "1.4" << "Orvel";
        QTest::newRow("two signs") << info("+-4") << qint64(0) << "1.4" << "Orvel";
        QTest::newRow("sign alone") << info("+") << qint64(0) << "1.4" << "Orvel";
        QTest::newRow("empty") << info("") << qint64(0) << "1.4" << "Orvel";
        QTest::newRow("space") << info(" 42") << qint64(0) << "1.4" << "Orvel";
        QTest::newRow("trailing letter") << info("42a") << qint64(0) << "1.4" << "Orvel";
        QTest::newRow("dotted") << info("4.2") << qint64(0) << "1.4" << "Orvel";
        // The build must be a string in the bundle. The integer 42 is ignored, although its value
        // would fit.
        QTest::newRow("a number, not text") << info(42) << qint64(0) << "1.4" << "Orvel";
        // Without a usable short version the build number is shown instead, in its parsed form:
        // "-3" for build -3, and "0" when there is no build either.
        QTest::newRow("no short version") << info("42", none) << qint64(42) << "42" << "Orvel";
        QTest::newRow("short version not text") << info("-3", 1.5) << qint64(-3) << "-3" << "Orvel";
        QTest::newRow("nothing usable") << info(none, none) << qint64(0) << "0" << "Orvel";
        // The name is taken from the display name, then from the bundle name, and last from a
        // fixed text. A value that isn't a string is passed over as if it were absent. The fixed
        // text is expected unchanged in both language runs.
        QTest::newRow("bundle name only") << info("1", "1", none, "Orvel Name") << qint64(1) << "1" << "Orvel Name";
        QTest::newRow("display name not text") << info("1", "1", 5, "Orvel Name") << qint64(1) << "1" << "Orvel Name";
        QTest::newRow("no name") << info("1", "1", none, none) << qint64(1) << "1" << "Cette application";
    }

    void bundleValues()
    {
        QFETCH(QVariantMap, bundle);
        QFETCH(qint64, build);
        QFETCH(QString, shortVersion);
        QFETCH(QString, displayName);
        QelRemoteOptions options;
        options.bundleInfo = [bundle] { return bundle; };
        // The remote is never launched here: the bundle values have to be available right after
        // construction.
        QelRemote remote(*clock, *store, options);
        QCOMPARE(remote.buildNumber(), build);
        QCOMPARE(remote.shortVersion(), shortVersion);
        QCOMPARE(remote.displayName(), displayName);
    }

    // The launch-time offer; this build is 42, version 1.4.
    void automaticOffer_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<qint64>("skipped"); // 0: none stored
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title"); // empty: no alert
        QTest::addColumn<QString>("body");
        QTest::addColumn<qint64>("skippedAfter");

        // Without a usable latest_version the title falls back to the build number, hence "43"
        // here and "1.5" in the rows that name a version.
        const QString offer43 = text("Nouvelle version de Orvel : 43", "New version of Orvel: 43");
        const QString plainBody = text("Vous avez la version 1.4. L'application se relancera toute seule.",
                                       "You have version 1.4. The app will relaunch by itself.");
        const QString none;

        // Notes come first, then a blank line, then the fixed sentence. Empty, null or non-text
        // notes leave the fixed sentence alone, with no blank line in front.
        QTest::newRow("newer, with notes, later")
            << QByteArray(R"({"latest_build":43,"latest_version":"1.5","notes":"Plus rapide."})") << qint64(0) << 1001
            << text("Nouvelle version de Orvel : 1.5", "New version of Orvel: 1.5") << "Plus rapide.\n\n" + plainBody
            << qint64(0);
        QTest::newRow("newer, skipped with the third button")
            << QByteArray(R"({"latest_build":43,"latest_version":"1.5"})") << qint64(0) << 1002
            << text("Nouvelle version de Orvel : 1.5", "New version of Orvel: 1.5") << plainBody << qint64(43);
        QTest::newRow("newer, update") << QByteArray(R"({"latest_build":43})") << qint64(0) << 1000 << offer43
                                       << plainBody << qint64(0);
        QTest::newRow("equal") << QByteArray(R"({"latest_build":42})") << qint64(0) << 1001 << none << none << qint64(0);
        QTest::newRow("older") << QByteArray(R"({"latest_build":41})") << qint64(0) << 1001 << none << none << qint64(0);
        QTest::newRow("latest_build as a string")
            << QByteArray(R"({"latest_build":"43"})") << qint64(0) << 1001 << none << none << qint64(0);
        // A fraction is not rounded: 43.5 is no build number at all, while 43.0 in the next row is
        // whole and counts as 43.
        QTest::newRow("latest_build not whole")
            << QByteArray(R"({"latest_build":43.5})") << qint64(0) << 1001 << none << none << qint64(0);
        QTest::newRow("latest_build whole, written with a fraction")
            << QByteArray(R"({"latest_build":43.0})") << qint64(0) << 1001 << offer43 << plainBody << qint64(0);
        QTest::newRow("latest_build true") << QByteArray(R"({"latest_build":true})") << qint64(0) << 1001 << none << none
                                           << qint64(0);
        QTest::newRow("skipped build") << QByteArray(R"({"latest_build":43})") << qint64(43) << 1001 << none << none
                                       << qint64(43);
        // A skip covers the one build it names. With 43 skipped, 44 is offered, and answering
        // "Later" leaves the stored 43 as it was.
        QTest::newRow("an older build was skipped")
            << QByteArray(R"({"latest_build":44,"latest_version":"1.6"})") << qint64(43) << 1001
            << text("Nouvelle version de Orvel : 1.6", "New version of Orvel: 1.6") << plainBody << qint64(43);
        QTest::newRow("a later skip replaces an earlier one")
            << QByteArray(R"({"latest_build":44})") << qint64(43) << 1002
            << text("Nouvelle version de Orvel : 44", "New version of Orvel: 44") << plainBody << qint64(44);
        QTest::newRow("latest_version a number")
            << QByteArray(R"({"latest_build":43,"latest_version":2})") << qint64(0) << 1001 << offer43 << plainBody
            << qint64(0);
        QTest::newRow("empty notes") << QByteArray(R"({"latest_build":43,"notes":""})") << qint64(0) << 1001 << offer43
                                     << plainBody << qint64(0);
        QTest::newRow("null notes") << QByteArray(R"({"latest_build":43,"notes":null})") << qint64(0) << 1001 << offer43
                                    << plainBody << qint64(0);
        QTest::newRow("notes not text") << QByteArray(R"({"latest_build":43,"notes":["a"]})") << qint64(0) << 1001
                                        << offer43 << plainBody << qint64(0);
    }

    void automaticOffer()
    {
        QFETCH(QByteArray, document);
        QFETCH(qint64, skipped);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(qint64, skippedAfter);

        // Zero means that no build was skipped, and then the key is left out altogether, so that
        // the remote meets settings in which nobody has pressed the third button.
        if (skipped)
            store->setValue(QelRemote::skippedKey, skipped);
        // This must be set before launched(), because the offer is shown and answered while that
        // call is still waiting.
        presenter.answer = answer;
        server->answer({StatusServer::json(document)});
        auto remote = makeRemote();
        QVERIFY(launched(*remote));

        if (title.isEmpty()) {
            QVERIFY(presenter.shown.isEmpty());
        } else {
            QCOMPARE(presenter.shown.size(), 1);
            const QelAlert &alert = presenter.shown.first();
            QCOMPARE(alert.title, title);
            QCOMPARE(alert.body, body);
            // The order matters as much as the wording, because the answer codes count from the
            // first button: 1000 updates, 1001 does nothing and 1002 skips the build.
            QCOMPARE(alert.buttons, QStringList({text("Mettre à jour", "Update"), text("Plus tard", "Later"),
                                                 text("Ignorer cette version", "Skip this version")}));
        }
        QCOMPARE(SettingsStore(storePath()).integer(QelRemote::skippedKey), skippedAfter);
        // An installation is expected only if an alert was shown and its first button was chosen.
        // The handler must then get the same status the remote holds.
        const bool installed = !title.isEmpty() && answer == 1000;
        QCOMPARE(installs.size(), installed ? 1 : 0);
        if (installed)
            QCOMPARE(installs.first(), remote->status());
    }

    // The "Check for Updates…" command; this build is 42, version 1.4.
    void manualCheck_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<qint64>("skipped");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("installs");

        using S = StatusServer;
        // An offer the user asked for has no "Skip this version" button, unlike the one at launch.
        // The skipped build can therefore not change here.
        const QStringList offerButtons{text("Mettre à jour", "Update"), text("Plus tard", "Later")};
        const QString offerBody = text("Vous avez la version 1.4. L'application se relancera toute seule.",
                                       "You have version 1.4. The app will relaunch by itself.");
        const QString upToDate = text("Orvel est à jour", "Orvel is up to date");
        const QString upToDateBody = text("Version 1.4 — aucune nouvelle version pour l'instant.",
                                          "Version 1.4 — no newer version for now.");
        const QString failed = text("Impossible de vérifier les mises à jour", "Updates could not be checked");
        const QString failedBody = text("Vérifiez la connexion Internet puis réessayez.",
                                        "Check the internet connection and try again.");

        QTest::newRow("newer") << true << Answers{S::json(R"({"latest_build":43,"latest_version":"1.5","notes":"N"})")}
                               << qint64(0) << 1001 << text("Nouvelle version de Orvel : 1.5", "New version of Orvel: 1.5")
                               << "N\n\n" + offerBody << offerButtons << 0;
        QTest::newRow("newer, update") << true << Answers{S::json(R"({"latest_build":43})")} << qint64(0) << 1000
                                       << text("Nouvelle version de Orvel : 43", "New version of Orvel: 43") << offerBody
                                       << offerButtons << 1;
        QTest::newRow("skipped build is still offered")
            << true << Answers{S::json(R"({"latest_build":43})")} << qint64(43) << 1001
            << text("Nouvelle version de Orvel : 43", "New version of Orvel: 43") << offerBody << offerButtons << 0;
        // The answer is 1000 on purpose: on a plain message this code must not start an
        // installation.
        QTest::newRow("equal") << true << Answers{S::json(R"({"latest_build":42})")} << qint64(0) << 1000 << upToDate
                               << upToDateBody << QStringList() << 0;
        QTest::newRow("older") << true << Answers{S::json(R"({"latest_build":12})")} << qint64(0) << 1000 << upToDate
                               << upToDateBody << QStringList() << 0;
        // A document without a usable build number is still an accepted document, so the result is
        // "up to date" and not a failure. Failure is kept for fetches that bring no document, such
        // as the 404 and the array below.
        QTest::newRow("latest_build as a string") << true << Answers{S::json(R"({"latest_build":"43"})")} << qint64(0)
                                                  << 1000 << upToDate << upToDateBody << QStringList() << 0;
        QTest::newRow("no latest_build") << true << Answers{S::json("{}")} << qint64(0) << 1000 << upToDate
                                         << upToDateBody << QStringList() << 0;
        QTest::newRow("404") << true << Answers{S::http(404, {})} << qint64(0) << 1000 << failed << failedBody
                             << QStringList() << 0;
        QTest::newRow("not an object") << true << Answers{S::json("[]")} << qint64(0) << 1000 << failed << failedBody
                                       << QStringList() << 0;
        // Without a launch no identifier is known, so the check must fail without sending a
        // request, though the server has a newer build ready.
        QTest::newRow("never started") << false << Answers{S::json(R"({"latest_build":43})")} << qint64(0) << 1000
                                       << failed << failedBody << QStringList() << 0;
    }

    void manualCheck()
    {
        QFETCH(bool, started);
        QFETCH(Answers, answers);
        QFETCH(qint64, skipped);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QStringList, buttons);
        QFETCH(int, installs);

        if (skipped)
            store->setValue(QelRemote::skippedKey, skipped);
        auto remote = makeRemote();
        if (started) {
            // Offline at launch, so that the launch-time offer stays out of the way.
            QCOMPARE(launched(*remote), false);
        }
        // Removes the request made by the launch, so that the count below covers the manual check
        // alone.
        server->requests.clear();
        server->answer(answers);
        presenter.answer = answer;

        QSignalSpy finished(remote.get(), &QelRemote::checkFinished);
        remote->check();
        // wait() counts signals that arrive after it has begun, so checkFinished must come from
        // the event loop and not from inside check(), even in the row where no request is sent.
        QVERIFY(finished.wait());
        QCOMPARE(server->requests.size(), started ? 1 : 0);
        QCOMPARE(presenter.shown.size(), 1);
        const QelAlert &alert = presenter.shown.first();
        QCOMPARE(alert.title, title);
        QCOMPARE(alert.body, body);
        QCOMPARE(alert.buttons, buttons);
        // The fetched column `installs` hides the member of the same name, so the recorded
        // installations need `this->`.
        QCOMPARE(this->installs.size(), installs);
        // The manual check never touches the skipped build.
        QCOMPARE(SettingsStore(storePath()).integer(QelRemote::skippedKey), skipped);
    }
};

// Creates a QCoreApplication, enough for sockets, signals and event loops, so the tests run
// without a display. The moc output is included below because a class with Q_OBJECT is defined in
// this .cpp.
QTEST_GUILESS_MAIN(QelRemoteTest)
#include "tst_qelremote.moc"
