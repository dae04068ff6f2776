// SPDX-License-Identifier: MIT
#include "core/JsonCodec.h"

#include <QTest>

using namespace orvel;

// Checks JSON decoding and encoding together: the kind of each number, the refusal of malformed
// text, escapes, and a write followed by a read. QtTest runs the private slots in turn and feeds a
// slot the rows of its _data companion one at a time. jsonDecode answers with an optional: empty
// means the text was refused, so tests that use the value first check that there is one. The tests
// share no state and may run in any order.
class JsonCodecTest : public QObject {
    Q_OBJECT

private slots:
    void decodesNumbersKeepingTheirKind_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariant>("expected");
        // A plain 1800 would make an Int variant and fail the type check; fromValue pins the
        // expected type to LongLong.
        QTest::newRow("integer") << QByteArray("1800") << QVariant::fromValue<qlonglong>(1800);
        QTest::newRow("negative integer") << QByteArray("-3") << QVariant::fromValue<qlonglong>(-3);
        // A fraction or an exponent makes a double even when the value is whole, so 1.0 must not
        // come back as the integer 1.
        QTest::newRow("integral double") << QByteArray("1.0") << QVariant(1.0);
        QTest::newRow("fraction") << QByteArray("0.72") << QVariant(0.72);
        QTest::newRow("exponent") << QByteArray("1e3") << QVariant(1000.0);
        // Twenty digits exceed the int64 maximum, so the value becomes the nearest double, 1e20.
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << QVariant(1e20);
        // Must stay exact: passed through a double, it would round up to 9223372036854775808.
        QTest::newRow("int64 max") << QByteArray("9223372036854775807")
                                   << QVariant::fromValue<qlonglong>(9223372036854775807LL);
    }
    void decodesNumbersKeepingTheirKind()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVariant, expected);
        const std::optional<QVariant> v = jsonDecode(text);
        QVERIFY(v);
        // QVariant can call 1 and 1.0 equal, so the type is compared on its own.
        QCOMPARE(v->typeId(), expected.typeId());
        QCOMPARE(*v, expected);
    }

    void rejectsWhatIsNotJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("unclosed object") << QByteArray("{\"a\": 1");
        QTest::newRow("trailing text") << QByteArray("{} x");
        QTest::newRow("two documents") << QByteArray("{}{}");
        QTest::newRow("trailing comma") << QByteArray("{\"a\": 1,}");
        QTest::newRow("single quotes") << QByteArray("{'a': 1}");
        QTest::newRow("leading zero") << QByteArray("01");
        QTest::newRow("bare fraction") << QByteArray("1.");
        // The compiler turns \t into a real tab byte, which JSON forbids unescaped inside a
        // string.
        QTest::newRow("control character in string") << QByteArray("\"a\tb\"");
        QTest::newRow("bad escape") << QByteArray("\"\\x41\"");
        QTest::newRow("NaN") << QByteArray("NaN");
        // Nothing is closed, so this is malformed at any depth; the point is that the decoder
        // returns at all instead of exhausting the stack.
        QTest::newRow("nesting beyond reason") << QByteArray(10000, '[');
    }
    void rejectsWhatIsNotJson()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!jsonDecode(text));
    }

    void roundTripsSettingsValues()
    {
        // A whole double written as a bare 2 would decode as an integer, so the encoder has to
        // keep the fraction visible.
        QVariantMap nested{{QStringLiteral("ratio"), 2.0}, {QStringLiteral("count"), qlonglong(3)}};
        const QVariantMap original{
            {QStringLiteral("quality"), 1.0},
            {QStringLiteral("maxSide"), qlonglong(1800)},
            {QStringLiteral("playSound"), true},
            {QStringLiteral("text"), QStringLiteral("quote \" backslash \\ newline \n tab \t bell \a é ⌘ 😀")},
            {QStringLiteral("dict"), nested},
            {QStringLiteral("list"), QVariantList{qlonglong(1), 0.5, QStringLiteral("x"), false}},
            {QStringLiteral("empty"), QVariantMap()},
        };
        for (bool indented : {true, false}) {
            const QByteArray text = jsonEncode(original, indented);
            const std::optional<QVariant> back = jsonDecode(text);
            QVERIFY2(back, text.constData());
            const QVariantMap map = back->toMap();
            QCOMPARE(map, original);
            QCOMPARE(map.value("quality").typeId(), QMetaType::Double);
            QCOMPARE(map.value("dict").toMap().value("ratio").typeId(), QMetaType::Double);
            QCOMPARE(map.value("maxSide").typeId(), QMetaType::LongLong);
        }
    }

    void decodesEscapes()
    {
        const std::optional<QVariant> v = jsonDecode("\"a\\u00e9\\ud83d\\ude00\\/\\\"\"");
        QVERIFY(v);
        QCOMPARE(v->toString(), QStringLiteral("aé😀/\""));
    }

    // Escapes of half a character (found by the fuzzer) read as an unknown
    // character, so the value is written back and read again unchanged.
    void loneSurrogatesSurviveAWriteUnchanged_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("low half alone") << QByteArray("\"a\\ude00b\"") << QStringLiteral("a\uFFFDb");
        // The d000 after the escape has no backslash, so it is four ordinary characters and not a
        // second half.
        QTest::newRow("high half, then a letter") << QByteArray("\"\\ud83dd000\"") << QStringLiteral("\uFFFDd000");
        QTest::newRow("high half at the end") << QByteArray("\"x\\ud83d\"") << QStringLiteral("x\uFFFD");
        // Pairing restarts at the second high half: the first is replaced, the second joins the
        // low half.
        QTest::newRow("two high halves, then a low") << QByteArray("\"\\ud83d\\ud83d\\ude00\"")
                                                     << QStringLiteral("\uFFFD😀");
    }
    void loneSurrogatesSurviveAWriteUnchanged()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const std::optional<QVariant> v = jsonDecode(json);
        QVERIFY(v);
        QCOMPARE(v->toString(), expected);
        const std::optional<QVariant> again = jsonDecode(jsonEncode(*v, false));
        QVERIFY(again);
        QCOMPARE(again->toString(), expected);
    }
};

QTEST_GUILESS_MAIN(JsonCodecTest)
#include "tst_jsoncodec.moc"
