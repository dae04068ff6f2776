// SPDX-License-Identifier: MIT
#include "core/Localization.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace orvel;

namespace {

// One message of a catalog: context, source and disambiguation make its key.
struct Message {
    // The same source may occur in several contexts with different translations, as "Launch at
    // login" does in AppDelegate and StatusMenu.
    QString context;
    QString source;
    QString comment;
    // Set for a message that depends on a count; its translation then holds one text per plural
    // form.
    bool numerus = false;
    QString type; // of its translation: "" when finished
    QStringList translations; // one, or one per plural form
};
using Key = std::tuple<QString, QString, QString>;
using Catalog = QMap<Key, Message>;

// Reads a .ts file in one forward pass, gathering a message piece by piece and storing it once its
// translation is reached. On failure it sets error and returns what it has read so far, so callers
// must check error first; on success error is left untouched.
Catalog readCatalog(const QString &path, QString &error)
{
    Catalog catalog;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return catalog;
    }
    QXmlStreamReader xml(&file);
    QString context;
    // Lives outside the loop because the parts of a message arrive as separate elements, in
    // separate turns.
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"name")
            context = xml.readElementText();
        else if (name == u"message") {
            // Starts from a blank message that keeps just the current context. Otherwise the
            // plural forms of the previous message would stay in the list and the new ones be
            // added to them.
            message = Message{context, {}, {}, xml.attributes().value(QStringLiteral("numerus")) == u"yes", {}, {}};
        } else if (name == u"source")
            message.source = xml.readElementText();
        else if (name == u"comment")
            message.comment = xml.readElementText();
        else if (name == u"translation") {
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            // The translation of a plural message contains numerusform elements, and
            // readElementText() raises an error on child elements, so those are left to the branch
            // below. Storing here relies on source and comment standing before translation in the
            // file.
            if (!message.numerus) {
                message.translations = {xml.readElementText()};
                catalog.insert({message.context, message.source, message.comment}, message);
            }
        } else if (name == u"numerusform") {
            message.translations << xml.readElementText();
            // Stored again after each form: insert() replaces the entry under the same key, so the
            // last form leaves the complete list.
            catalog.insert({message.context, message.source, message.comment}, message);
        }
    }
    // A parse error also makes atEnd() true, so a malformed file ends the loop early and is
    // noticed here.
    if (xml.hasError())
        error = xml.errorString();
    return catalog;
}

QString catalogPath(const QString &language)
{
    return QStringLiteral(ORVEL_TRANSLATIONS_DIR "/orvel_%1.ts").arg(language);
}

// Leaves out the disambiguation, so two messages that differ in nothing else read alike in a
// failure.
QString describe(const Key &key) { return std::get<0>(key) + QStringLiteral(": ") + std::get<1>(key); }

// The placeholders a text holds, each as often as it holds it.
QStringList placeholders(const QString &text)
{
    // A percent sign counts only before digits or an n: "%1×%2 · %3 KB" gives %1, %2 and %3, while
    // "Light (85%)" gives none.
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    // Sorted because a translation may put its placeholders in another order than the source.
    found.sort();
    return found;
}

} // namespace

// The translation catalogs: each complete, in step with the sources, and the
// compiled catalogs built into the program say the same.
class CatalogsTest : public QObject {
    Q_OBJECT
    QMap<QString, Catalog> catalogs;
    Catalog sources; // what lupdate finds in the sources today

private slots:
    void initTestCase()
    {
        // The order counts too, so a language added to the program must be added here in the same
        // place.
        QCOMPARE(catalogLanguages(), (QStringList{"fr", "de", "es", "pt_BR"}));
        for (const QString &language : catalogLanguages()) {
            QString error;
            catalogs[language] = readCatalog(catalogPath(language), error);
            QVERIFY2(error.isEmpty(), qPrintable(language + QStringLiteral(": ") + error));
            QVERIFY(!catalogs[language].isEmpty());
        }
        // A fresh extraction, as scripts/update-translations.sh makes it.
        QTemporaryDir dir;
        // The directory is deleted when this function returns, so the extraction has to be read
        // into sources before that.
        QVERIFY(dir.isValid());
        const QString extracted = dir.filePath(QStringLiteral("sources.ts"));
        QProcess lupdate;
        // The src and tools arguments below are relative to this directory.
        lupdate.setWorkingDirectory(QStringLiteral(ORVEL_SOURCE_DIR));
        // The output file does not exist yet, so lupdate has no older messages to merge in and the
        // result reflects the sources alone.
        lupdate.start(QStringLiteral(ORVEL_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
                       QStringLiteral("src"), QStringLiteral("tools"), QStringLiteral("-ts"), extracted});
        // Also false when lupdate could not be started, in which case errorString() gives the
        // reason.
        QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
        QCOMPARE(lupdate.exitCode(), 0);
        QString error;
        sources = readCatalog(extracted, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A floor that stops the run here when the extraction found next to nothing, instead of
        // reporting nearly every catalog entry as outdated.
        QVERIFY(sources.size() > 100);
    }

    // A tr() added without its translations, or a catalog left behind by a
    // changed text, fails here: run scripts/update-translations.sh and translate.
    void everyCatalogHoldsExactlyTheSourceTexts_data()
    {
        // One row per language, named by its code. Two other tests call this function for their
        // own rows.
        QTest::addColumn<QString>("language");
        for (const QString &language : catalogLanguages())
            QTest::newRow(qPrintable(language)) << language;
    }
    void everyCatalogHoldsExactlyTheSourceTexts()
    {
        QFETCH(QString, language);
        const Catalog &catalog = catalogs[language];
        // Both directions are needed: this loop finds texts a catalog lacks, the next one entries
        // whose source is gone. Context and disambiguation belong to the key, so a change in
        // either shows up as well.
        for (auto it = sources.cbegin(); it != sources.cend(); ++it)
            QVERIFY2(catalog.contains(it.key()), qPrintable(QStringLiteral("not in the catalog: ") + describe(it.key())));
        for (auto it = catalog.cbegin(); it != catalog.cend(); ++it)
            QVERIFY2(sources.contains(it.key()), qPrintable(QStringLiteral("no longer in the sources: ") + describe(it.key())));
    }

    void everyMessageIsTranslated_data() { everyCatalogHoldsExactlyTheSourceTexts_data(); }
    void everyMessageIsTranslated()
    {
        QFETCH(QString, language);
        // Straight quotes and three dots are the sources' shorthand; each
        // catalog writes its language's own signs.
        static const QRegularExpression shorthand(QStringLiteral("\"|\\.\\.\\."));
        for (const Message &message : catalogs[language]) {
            const QString where = describe({message.context, message.source, message.comment});
            // lupdate marks an entry that still needs work with a type such as "unfinished"; a
            // finished one has none.
            QVERIFY2(message.type.isEmpty(), qPrintable(message.type + QStringLiteral(": ") + where));
            // With an empty list the loop below would check nothing and let the message through.
            QVERIFY2(!message.translations.isEmpty(), qPrintable(where));
            for (const QString &translation : message.translations) {
                QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(QStringLiteral("empty: ") + where));
                // Applies to each plural form on its own, so a singular that spells out the number
                // instead of using %n fails.
                QCOMPARE(placeholders(translation), placeholders(message.source));
                QVERIFY2(!translation.contains(shorthand), qPrintable(translation));
                // Line breaks are part of the layout (terminal usage, menu lines).
                QCOMPARE(translation.endsWith(QLatin1Char('\n')), message.source.endsWith(QLatin1Char('\n')));
            }
            if (message.numerus)
                QVERIFY2(message.translations.size() >= 2, qPrintable(where));
        }
    }

    // The French catalog keeps the texts Orvel had before it had catalogs.
    void frenchIsTheFormerFrench_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("french");
        QTest::newRow("quality") << "StatusMenu" << "Light (85%)" << "" << "Légère (85 %)";
        QTest::newRow("shift") << "Shortcut" << "Shift" << "modifier" << "Maj";
        QTest::newRow("backspace") << "Shortcut" << "Backspace" << "key" << "Retour arrière";
        QTest::newRow("quit") << "QelKitMenu" << "Quit %1" << "" << "Quitter %1";
        QTest::newRow("not pasted")
            << "AppDelegate" << "%1 · %2; it is on the clipboard, Ctrl+V pastes it elsewhere" << ""
            << "%1 · %2 ; elle est dans le presse-papiers, Ctrl+V pour la coller ailleurs";
        // This row and the next share their source text and differ in context, so they fail if the
        // two French texts are ever merged.
        QTest::newRow("launch at login, the notification") << "AppDelegate" << "Launch at login" << ""
                                                           << "Lancement au démarrage";
        QTest::newRow("launch at login, the menu") << "StatusMenu" << "Launch at login" << "" << "Lancer au démarrage";
        QTest::newRow("summary") << "CaptureResult" << "%1×%2 · %3 KB" << "" << "%1×%2 · %3 Ko";
    }
    void frenchIsTheFormerFrench()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, comment);
        QFETCH(QString, french);
        const Key key{context, source, comment};
        // Checked first because operator[] would add an empty message for an unknown key and hide
        // that it was missing.
        QVERIFY(catalogs[QStringLiteral("fr")].contains(key));
        QCOMPARE(catalogs[QStringLiteral("fr")][key].translations, QStringList{french});
    }

    // What the build compiled into the program answers every message as its catalog does.
    void builtInCatalogsMatchTheirSources_data() { everyCatalogHoldsExactlyTheSourceTexts_data(); }
    void builtInCatalogsMatchTheirSources()
    {
        QFETCH(QString, language);
        // Registers the compiled catalogs by hand, which Qt requires when a resource is linked in
        // from a static library.
        Q_INIT_RESOURCE(orvel_translations);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/orvel_%1.qm").arg(language)));
        // Compares the language recorded inside the compiled catalog, which the file name alone
        // does not prove.
        QCOMPARE(translator.language(), language);
        for (const Message &message : catalogs[language]) {
            const QByteArray context = message.context.toUtf8();
            const QByteArray source = message.source.toUtf8();
            const QByteArray comment = message.comment.toUtf8();
            // tr() passes a null pointer when no disambiguation is given, and this does the same.
            // The pointer refers to the byte array above, which must stay alive during the calls.
            const char *disambiguation = message.comment.isEmpty() ? nullptr : comment.constData();
            // QTranslator itself leaves %n in the text, as replacing it is up to
            // QCoreApplication::translate(), so the answers can be compared with the catalog's
            // texts directly.
            if (message.numerus) {
                // One and many: the first and the last form in every language here.
                QCOMPARE(translator.translate(context, source, disambiguation, 1), message.translations.first());
                QCOMPARE(translator.translate(context, source, disambiguation, 5), message.translations.last());
            } else {
                // An unknown message comes back as a null string, which differs from the catalog's
                // text and so fails here.
                QCOMPARE(translator.translate(context, source, disambiguation), message.translations.first());
            }
        }
    }
};

QTEST_GUILESS_MAIN(CatalogsTest)
#include "tst_catalogs.moc"
