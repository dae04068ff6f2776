#include "paste/PasteArmer.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>

using namespace orvel;

namespace {

// Records what the armer shows instead of putting a window on screen.
struct CountdownLog {
    int made = 0;
    int shown = 0;
    int orderedOut = 0;
    QStringList texts;
    bool onScreen() const { return shown > orderedOut; }
};

class FakeCountdown final : public CountdownDisplay {
public:
    explicit FakeCountdown(CountdownLog &log) : log_(log) { ++log_.made; }
    void show(const QPointF &) override { ++log_.shown; }
    void setText(const QString &text) override
    {
        if (log_.texts.isEmpty() || log_.texts.last() != text)
            log_.texts << text;
    }
    void orderOut() override { ++log_.orderedOut; }

private:
    CountdownLog &log_;
};

QString countdown(int n) { return QStringLiteral("Click where to paste · %1 s  (⎋ cancels)").arg(n); }

} // namespace

class PasteArmerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<PasteArmer> armer;
    CountdownLog log;
    QList<bool> outcomes;

    std::function<void(bool)> record()
    {
        return [this](bool pasted) { outcomes << pasted; };
    }
    std::size_t monitors() const { return fake->input.active() + fake->local.active(); }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->screenSource.setMonitors({{0, 0, 1440, 900, true, {}}});
        fake->screenSource.setPointer(RootPoint{100, 100});
        log = {};
        outcomes.clear();
        armer = std::make_unique<PasteArmer>(*fake, [this] { return std::make_unique<FakeCountdown>(log); });
    }
    void cleanup()
    {
        armer.reset();
        fake.reset();
    }

    void timesOutCountingDown()
    {
        armer->arm(2, record());
        QVERIFY(armer->isArmed());
        QVERIFY(log.onScreen());
        QCOMPARE(monitors(), std::size_t(3));
        fake->clock.advance(0.99);
        QCOMPARE(log.texts, (QStringList{countdown(2)}));
        fake->clock.advance(0.2);
        QCOMPARE(log.texts, (QStringList{countdown(2), countdown(1)}));
        fake->clock.advance(0.7);
        QVERIFY(outcomes.isEmpty());
        fake->clock.advance(0.2); // the tick at 2.0 s reaches the deadline
        QCOMPARE(outcomes, QList<bool>{false});
        QCOMPARE(log.texts.last(), countdown(1)); // 0 is never shown
        QVERIFY(!log.onScreen());
        QCOMPARE(monitors(), std::size_t(0));
        QCOMPARE(fake->clock.pending(), std::size_t(0));
        QCOMPARE(fake->keys.pastes, 0);
    }

    void escapeCancels_data()
    {
        QTest::addColumn<bool>("inOrvel");
        QTest::newRow("another program in front") << false;
        QTest::newRow("Orvel itself in front") << true;
    }

    void escapeCancels()
    {
        QFETCH(bool, inOrvel);
        armer->arm(5, record());
        // Any other key passes and leaves the wait running.
        QVERIFY(!fake->local.keyDown(0));
        fake->input.keyDown(0);
        QVERIFY(armer->isArmed());

        if (inOrvel)
            QVERIFY2(fake->local.keyDown(53), "Escape must go no further");
        else
            fake->input.keyDown(53);
        QCOMPARE(outcomes, QList<bool>{false});
        QVERIFY(!log.onScreen());
        QCOMPARE(monitors(), std::size_t(0));
        fake->clock.advance(10);
        QCOMPARE(outcomes.size(), 1);
    }

    void secondArmReplacesTheFirst()
    {
        QList<bool> first;
        armer->arm(5, [&first](bool p) { first << p; });
        fake->clock.advance(1);
        armer->arm(3, record());
        QCOMPARE(log.made, 2);
        QCOMPARE(log.orderedOut, 1); // one window on screen at a time
        QCOMPARE(monitors(), std::size_t(3));
        fake->clock.advance(3.1);
        QVERIFY(first.isEmpty());
        QCOMPARE(outcomes, QList<bool>{false});
    }

    void cancelOnlyEndsARunningWait()
    {
        armer->cancel(); // idle: nothing
        QVERIFY(outcomes.isEmpty());
        armer->arm(5, record());
        armer->cancel();
        armer->cancel();
        QCOMPARE(outcomes, QList<bool>{false});
    }

    void zeroOrNegativeEndsAtTheFirstTick_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
    }

    void zeroOrNegativeEndsAtTheFirstTick()
    {
        QFETCH(int, seconds);
        armer->arm(seconds, record());
        QCOMPARE(log.texts, QStringList{countdown(0)});
        fake->clock.advance(0.19);
        QVERIFY(outcomes.isEmpty());
        fake->clock.advance(0.01);
        QCOMPARE(outcomes, QList<bool>{false});
    }

    void clickPastesOnce()
    {
        armer->arm(5, record());
        fake->clock.advance(1);
        fake->input.leftMouseUp();
        QVERIFY2(!log.onScreen(), "the window closes at the mouse-up");
        QVERIFY(!armer->isArmed());
        QCOMPARE(monitors(), std::size_t(0));
        // Pasting: a cancel or another click changes nothing.
        armer->cancel();
        fake->input.leftMouseUp();
        fake->clock.advance(0.17);
        QCOMPARE(fake->keys.pastes, 0);
        QVERIFY(outcomes.isEmpty());
        fake->clock.advance(0.01);
        QCOMPARE(fake->keys.pastes, 1);
        QCOMPARE(outcomes, QList<bool>{true});
        fake->clock.advance(10);
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(fake->keys.pastes, 1);
    }

    void clickWithoutTheRightToPaste()
    {
        fake->keys.trusted = false;
        armer->arm(5, record());
        fake->input.leftMouseUp();
        fake->clock.advance(0.18);
        QCOMPARE(outcomes, QList<bool>{true});
        QCOMPARE(fake->keys.pastes, 0);
    }

    void sendPasteDirectly()
    {
        // Untrusted: the completion runs at once and nothing is sent.
        fake->keys.trusted = false;
        int done = 0;
        armer->sendPaste(RunningApplication{42, 7}, 0.25, [&done] { ++done; });
        QCOMPARE(done, 1);
        QVERIFY(fake->desktop.activations.empty());

        // Trusted: the application comes forward first, the keystroke follows the delay.
        fake->keys.trusted = true;
        fake->desktop.front = RunningApplication{1, 1};
        armer->sendPaste(RunningApplication{42, 7}, 0.25, [&done] { ++done; });
        QCOMPARE(fake->desktop.activations.size(), std::size_t(1));
        fake->clock.advance(0.24);
        QCOMPARE(fake->keys.pastes, 0);
        fake->clock.advance(0.01);
        QCOMPARE(fake->keys.pastes, 1);
        QCOMPARE(done, 2);

        // Already in front: no activation.
        armer->sendPaste(RunningApplication{42, 7}, 0, nullptr);
        QCOMPARE(fake->desktop.activations.size(), std::size_t(1));
        fake->clock.advance(0);
        QCOMPARE(fake->keys.pastes, 2);
    }

    void refusedMonitorsStillTimeOut()
    {
        fake->input.refuse = true;
        armer->arm(1, record());
        fake->clock.advance(1.0);
        QCOMPARE(outcomes, QList<bool>{false});
    }

    void goneArmerIgnoresLateEvents()
    {
        armer->arm(5, record());
        fake->input.leftMouseUp();
        armer.reset();
        fake->clock.advance(1);
        QCOMPARE(fake->keys.pastes, 0);
        QVERIFY(outcomes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PasteArmerTest)
#include "tst_pastearmer.moc"
