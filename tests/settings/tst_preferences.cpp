/*
 * Checks how Preferences reads, validates, saves and announces the user's choices, with a real
 * JSON file in a temporary folder. A test opens a store with SettingsFile, builds Preferences on
 * the store's bare pointer, then looks at the getters, the signals, or the file parsed
 * independently by readFile(). The settings path is the state the tests share, and init() clears
 * it before each test function and data row. Setters do not write at once: the file changes when
 * the event loop runs, at flush(), or at destruction, so a test must do one of these before it
 * reads the file.
 */
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// One object serves the whole run, so m_dir is a single folder for all tests. Whatever a test
// leaves there besides the settings file itself is still present for the next one.
class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("Pelorin.json")); }

    // Must run before the store is opened on path(), since the tests check what is loaded from the
    // bytes already there. Truncating matters because a shorter document would otherwise keep the
    // tail of a longer one.
    void writeFile(const QByteArray &bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Bytes still in QFile's buffer would be written at close, after the time is set below,
        // and would put the modification time back to the present.
        file.flush();
        // QSettings keeps the last file it read and rereads only when size or time differ: two
        // rows of the same length written in one millisecond would otherwise read as one.
        static int rewrites = 0;
        // The counter is static and only grows, so the offset is 1 s for the first file written, 2
        // s for the second and so on; the clock alone could give two rows the same time.
        file.setFileTime(QDateTime::currentDateTime().addSecs(++rewrites), QFileDevice::FileModificationTime);
    }
    // Parses the file without going through SettingsFile, so it shows what is really on disk. A
    // missing or unparsable file gives an empty object, which lets QTRY_COMPARE poll before the
    // first write has happened.
    QJsonObject readFile()
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private Q_SLOTS:
    // QtTest calls this before every test function and again before each data row, so no row sees
    // the settings of the one before. Files moved aside as corrupt are not touched here.
    void init() { QFile::remove(path()); }

    void freshStoreGivesDefaults()
    {
        auto store = SettingsFile::open(path());
        // The second argument is the number of cores, from which the default job count is derived.
        // A fixed 4 makes that default 2 on any machine that runs the tests.
        Preferences preferences(store.get(), 4);
        QCOMPARE(preferences.format(), OutputFormat(OutputFormat::mp3));
        QCOMPARE(preferences.presetID(), str("320"));
        QCOMPARE(preferences.resolution(), VideoResolution::original);
        QCOMPARE(preferences.sampleRate(), AudioSampleRate::original);
        QCOMPARE(preferences.channels(), AudioChannels::original);
        QCOMPARE(preferences.outputLocation(), OutputLocation::sourceFolder);
        QVERIFY(preferences.preserveFolderStructure());
        QVERIFY(preferences.hardwareAcceleration());
        QVERIFY(preferences.playSoundWhenDone());
        QVERIFY(preferences.installUpdatesAutomatically());
        QVERIFY(preferences.keepSourceDates());
        QVERIFY(!preferences.skipAlreadyConverted());
        QVERIFY(preferences.copyCompanionFiles());
        QCOMPARE(preferences.cueSheetEncoding(), str("automatic"));
        QCOMPARE(preferences.maxConcurrentJobs(), 2);
        QVERIFY(!preferences.outputFolderURL());
        // Loading writes nothing back.
        QVERIFY(!QFile::exists(path()));

        // The settings handed to a conversion carry the chosen preset, while both encoder
        // collections stay empty: nothing in the preferences fills them.
        const ConversionSettings settings = preferences.conversionSettings();
        QCOMPARE(settings.presetID, str("320"));
        QVERIFY(settings.softwareEncoders.isEmpty());
        QVERIFY(settings.hardwareEncoders.encoders.isEmpty());
    }

    // What the picker offers: Automatic first, then what this Qt decodes, each once; a name is
    // found in any case, and nothing else is.
    void cueSheetEncodingsOffered()
    {
        const QList<CueSheetEncoding::Choice> offered = CueSheetEncoding::offered();
        // How many encodings there are depends on the Qt in use, so only a lower bound is checked
        // here and a few particular names below.
        QVERIFY(offered.size() > 3);
        QCOMPARE(offered.first().name, str("automatic"));
        QSet<QString> names;
        for (const CueSheetEncoding::Choice &choice : offered) {
            QVERIFY2(CueSheetEncoding::isOffered(choice.name), qPrintable(choice.name));
            QVERIFY(!choice.label.isEmpty());
            names.insert(choice.name);
        }
        // A set drops duplicates, so equal sizes prove that no name is offered twice.
        QCOMPARE(names.size(), offered.size());
        QVERIFY(names.contains(str("ISO-8859-1")));
        QVERIFY(names.contains(str("windows-1252")));
        // The lookup ignores case but returns the offered spelling: WINDOWS-1251 comes back as
        // windows-1251. UTF-8 and the empty name are not on offer and give no value, rather than
        // falling back to automatic.
        QCOMPARE(CueSheetEncoding::fromName(u"WINDOWS-1251"), std::optional(str("windows-1251")));
        QCOMPARE(CueSheetEncoding::fromName(u"Automatic"), std::optional(str("automatic")));
        QCOMPARE(CueSheetEncoding::fromName(u"UTF-8"), std::nullopt);
        QCOMPARE(CueSheetEncoding::fromName(u""), std::nullopt);
    }

    // The default is half the cores, rounded down, and no more than 8: 5 cores give 2 jobs, 7 give
    // 3, 16 give 8, and 20 would give 10 but stay at 8.
    void defaultConcurrency_data()
    {
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("jobs");
        QTest::newRow("four cores") << 4 << 2;
        QTest::newRow("five cores") << 5 << 2;
        QTest::newRow("six cores") << 6 << 3;
        QTest::newRow("seven cores") << 7 << 3;
        QTest::newRow("eight cores") << 8 << 4;
        QTest::newRow("ten cores") << 10 << 5;
        QTest::newRow("sixteen cores") << 16 << 8;
        QTest::newRow("twenty cores") << 20 << 8;
    }
    void defaultConcurrency()
    {
        QFETCH(int, cores);
        QFETCH(int, jobs);
        auto store = SettingsFile::open(path());
        // Nothing is stored, so the value read is the computed default and not a saved choice.
        QCOMPARE(Preferences(store.get(), cores).maxConcurrentJobs(), jobs);
    }

    // Each row is a stored JSON document and what one property reads from it.
    void loadingRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("stored false survives")
            << QByteArray(R"({"preserveFolders": false})") << str("preserveFolderStructure") << QVariant(false);
        // The text is not interpreted. Only a JSON boolean counts, so the default, true, applies;
        // the skip row below has the default false and therefore reads false even from "yes".
        QTest::newRow("text no reads as yes")
            << QByteArray(R"({"preserveFolders": "no"})") << str("preserveFolderStructure") << QVariant(true);
        QTest::newRow("number is not a boolean")
            << QByteArray(R"({"playSound": 0})") << str("playSoundWhenDone") << QVariant(true);
        QTest::newRow("skip text reads as its default off")
            << QByteArray(R"({"skipAlreadyConverted": "yes"})") << str("skipAlreadyConverted") << QVariant(false);
        QTest::newRow("stored skip survives")
            << QByteArray(R"({"skipAlreadyConverted": true})") << str("skipAlreadyConverted") << QVariant(true);
        QTest::newRow("stored dates off survives")
            << QByteArray(R"({"keepSourceDates": false})") << str("keepSourceDates") << QVariant(false);
        QTest::newRow("concurrency 16 kept")
            << QByteArray(R"({"concurrency": 16})") << str("maxConcurrentJobs") << QVariant(16);
        QTest::newRow("concurrency 1 kept")
            << QByteArray(R"({"concurrency": 1})") << str("maxConcurrentJobs") << QVariant(1);
        // Too large a count is not cut down to 16, the highest value kept in these rows, but
        // dropped in favour of the default 2. Zero and negative counts are dropped the same way.
        QTest::newRow("concurrency 40 beyond the stepper")
            << QByteArray(R"({"concurrency": 40})") << str("maxConcurrentJobs") << QVariant(2);
        QTest::newRow("concurrency 0 runs nothing")
            << QByteArray(R"({"concurrency": 0})") << str("maxConcurrentJobs") << QVariant(2);
        QTest::newRow("concurrency negative")
            << QByteArray(R"({"concurrency": -3})") << str("maxConcurrentJobs") << QVariant(2);
        QTest::newRow("concurrency text ignored")
            << QByteArray(R"({"concurrency": "40"})") << str("maxConcurrentJobs") << QVariant(2);
        QTest::newRow("concurrency fraction ignored")
            << QByteArray(R"({"concurrency": 2.5})") << str("maxConcurrentJobs") << QVariant(2);
        QTest::newRow("concurrency beyond int ignored")
            << QByteArray(R"({"concurrency": 99999999999})") << str("maxConcurrentJobs") << QVariant(2);
        QTest::newRow("unknown format") << QByteArray(R"({"format": "MP3"})") << str("format")
                                        << QVariant::fromValue(OutputFormat(OutputFormat::mp3));
        QTest::newRow("known format") << QByteArray(R"({"format": "webm"})") << str("format")
                                      << QVariant::fromValue(OutputFormat(OutputFormat::webm));
        QTest::newRow("odd sample rate") << QByteArray(R"({"sampleRate": 22050})") << str("sampleRate")
                                         << QVariant::fromValue(AudioSampleRate::original);
        // 48000 is a usable rate as a number, but as text it is ignored: the JSON type has to
        // match, not just the digits.
        QTest::newRow("sample rate as text") << QByteArray(R"({"sampleRate": "48000"})") << str("sampleRate")
                                             << QVariant::fromValue(AudioSampleRate::original);
        QTest::newRow("stored sample rate") << QByteArray(R"({"sampleRate": 96000})") << str("sampleRate")
                                            << QVariant::fromValue(AudioSampleRate::hz96000);
        QTest::newRow("custom folder") << QByteArray(R"({"outputLocation": "customFolder", "outputFolder": "/x"})")
                                       << str("outputLocation") << QVariant::fromValue(OutputLocation::customFolder);
        QTest::newRow("folder path of wrong type")
            << QByteArray(R"({"outputFolder": 5})") << str("outputFolderPath") << QVariant(QString());
        // Presets are stored as an object from format to preset. These rows store no format, so
        // mp3 is current and its entry is the one looked up; "999" is not among its presets, and
        // the default "320" is used.
        QTest::newRow("stale preset ignored")
            << QByteArray(R"({"presets": {"mp3": "999"}})") << str("presetID") << QVariant(str("320"));
        QTest::newRow("stored preset used")
            << QByteArray(R"({"presets": {"mp3": "v2"}})") << str("presetID") << QVariant(str("v2"));
        // "24" is a valid choice for flac, as the relaunch test shows, but a preset is checked
        // against the format it is stored under.
        QTest::newRow("preset of another format ignored")
            << QByteArray(R"({"presets": {"mp3": "24"}})") << str("presetID") << QVariant(str("320"));
        // The object is accepted or rejected as a whole: the number under aac also discards the
        // valid "v2" under mp3, so mp3 returns to "320".
        QTest::newRow("one non-text preset drops all")
            << QByteArray(R"({"presets": {"mp3": "v2", "aac": 128}})") << str("presetID") << QVariant(str("320"));
        QTest::newRow("highest verified build")
            << QByteArray(R"({"highestVerifiedBuild": 42})") << str("highestVerifiedBuild") << QVariant(qint64(42));
        // A build number below zero, or one stored as text, reads as 0, the same as having none.
        QTest::newRow("negative verified build")
            << QByteArray(R"({"highestVerifiedBuild": -5})") << str("highestVerifiedBuild") << QVariant(qint64(0));
        QTest::newRow("verified build as text")
            << QByteArray(R"({"highestVerifiedBuild": "42"})") << str("highestVerifiedBuild") << QVariant(qint64(0));
        QTest::newRow("last successful check")
            << QByteArray(R"({"lastSuccessfulUpdateCheck": "2026-12-15T07:00:00.000Z"})")
            << str("lastSuccessfulUpdateCheck")
            << QVariant(QDateTime(QDate(2026, 12, 15), QTime(7, 0), QTimeZone::utc()));
        QTest::newRow("stored name pattern") << QByteArray(R"({"namePattern": "{artist}/{title}"})")
                                             << str("namePattern") << QVariant(str("{artist}/{title}"));
        // A pattern is validated on loading. An unknown placeholder, or a path that climbs out
        // with "..", makes the whole pattern fall back to {filename}; no part of it is kept.
        QTest::newRow("name pattern that is no pattern")
            << QByteArray(R"({"namePattern": "{nope}"})") << str("namePattern") << QVariant(str("{filename}"));
        QTest::newRow("climbing name pattern")
            << QByteArray(R"({"namePattern": "../{title}"})") << str("namePattern") << QVariant(str("{filename}"));
        QTest::newRow("unsafe characters kept")
            << QByteArray(R"({"unsafeCharacters": "keep"})") << str("unsafeCharacters")
            << QVariant::fromValue(UnsafeCharacters::keep);
        QTest::newRow("unknown unsafe characters choice")
            << QByteArray(R"({"unsafeCharacters": true})") << str("unsafeCharacters")
            << QVariant::fromValue(UnsafeCharacters::automatic);
        QTest::newRow("stored cue sheet encoding") << QByteArray(R"({"cueSheetEncoding": "Shift_JIS"})")
                                                   << str("cueSheetEncoding") << QVariant(str("Shift_JIS"));
        QTest::newRow("cue sheet encoding not offered")
            << QByteArray(R"({"cueSheetEncoding": "UTF-7"})") << str("cueSheetEncoding") << QVariant(str("automatic"));
        // Stored names must match the offered spelling exactly. This is stricter than
        // CueSheetEncoding::fromName(), which finds a name in any case.
        QTest::newRow("cue sheet encoding in another case") << QByteArray(R"({"cueSheetEncoding": "shift_jis"})")
                                                            << str("cueSheetEncoding") << QVariant(str("automatic"));
        QTest::newRow("unreadable check time") << QByteArray(R"({"lastSuccessfulUpdateCheck": "yesterday"})")
                                               << str("lastSuccessfulUpdateCheck") << QVariant(QDateTime());
    }
    void loadingRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        writeFile(json);
        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        // The property is read by name through Qt's meta-object system, so one test body covers
        // all types. A misspelt name gives an invalid QVariant, which does not equal the expected
        // value, and the row fails.
        QCOMPARE(preferences.property(qPrintable(property)), expected);
    }

    // Left to itself, the replacement of what other systems cannot store follows the
    // destination: on for a custom folder, off beside the sources.
    void unsafeCharactersFollowTheDestination_data()
    {
        QTest::addColumn<UnsafeCharacters>("choice");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("automatic beside the sources") << UnsafeCharacters::automatic << false << false;
        QTest::newRow("automatic in a custom folder") << UnsafeCharacters::automatic << true << true;
        QTest::newRow("replace beside the sources") << UnsafeCharacters::replace << false << true;
        QTest::newRow("keep in a custom folder") << UnsafeCharacters::keep << true << false;
    }
    void unsafeCharactersFollowTheDestination()
    {
        QFETCH(UnsafeCharacters, choice);
        QFETCH(bool, custom);
        QFETCH(bool, replaces);
        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        preferences.setUnsafeCharacters(choice);
        // The folder is set in every row, also where the location stays beside the sources. The
        // automatic rows thus show that the chosen location decides, not whether a folder path is
        // present.
        preferences.setOutputFolderPath(str("/media/stick"));
        preferences.setOutputLocation(custom ? OutputLocation::customFolder : OutputLocation::sourceFolder);
        QCOMPARE(preferences.replacesUnsafeCharacters(), replaces);
    }

    // The first block plays the earlier run. Leaving it destroys the preferences before the store
    // they point to, as locals go in reverse order, and the pending changes are written then; the
    // file can be read straight afterwards without waiting.
    void valuesSurviveARelaunchWithTheirTypes()
    {
        {
            auto store = SettingsFile::open(path());
            Preferences preferences(store.get(), 4);
            preferences.setFormat(OutputFormat::flac);
            // The format has to be set first, because a preset is filed under the current format:
            // "24" lands under flac, where the check on the JSON below looks for it.
            preferences.setPresetID(str("24"));
            preferences.setSampleRate(AudioSampleRate::hz96000);
            preferences.setPreserveFolderStructure(false);
            preferences.setMaxConcurrentJobs(7);
            preferences.setOutputLocation(OutputLocation::customFolder);
            preferences.setOutputFolderPath(str("/tmp/out put"));
            preferences.setHighestVerifiedBuild(123);
            preferences.setLastSuccessfulUpdateCheck(
                QDateTime(QDate(2026, 12, 15), QTime(7, 30, 15, 250), QTimeZone::utc()));
        }
        const QJsonObject json = readFile();
        QCOMPARE(json.value(QLatin1String("format")).toString(), str("flac"));
        // The types are checked in the file itself, because a boolean stored as text would be
        // ignored on the next load.
        QVERIFY(json.value(QLatin1String("preserveFolders")).isBool());
        QCOMPARE(json.value(QLatin1String("sampleRate")).toInteger(), 96000);
        QCOMPARE(json.value(QLatin1String("presets")).toObject().value(QLatin1String("flac")).toString(), str("24"));

        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        QCOMPARE(preferences.format(), OutputFormat(OutputFormat::flac));
        QCOMPARE(preferences.presetID(), str("24"));
        QCOMPARE(preferences.sampleRate(), AudioSampleRate::hz96000);
        QCOMPARE(preferences.preserveFolderStructure(), false);
        QCOMPARE(preferences.maxConcurrentJobs(), 7);
        // The stored path has no trailing slash, but the URL does: it marks the path as a folder.
        // The space in the name has to survive too.
        QCOMPARE(preferences.outputFolderURL(), QUrl::fromLocalFile(str("/tmp/out put/")));
        QCOMPARE(preferences.highestVerifiedBuild(), 123);
        QCOMPARE(preferences.lastSuccessfulUpdateCheck(),
                 QDateTime(QDate(2026, 12, 15), QTime(7, 30, 15, 250), QTimeZone::utc()));
    }

    void everySetSavesButOnlyChangesNotify()
    {
        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        QSignalSpy spy(&preferences, &Preferences::playSoundWhenDoneChanged);
        preferences.setPlaySoundWhenDone(true); // equal to the default
        QCOMPARE(spy.count(), 0);
        preferences.setPlaySoundWhenDone(false);
        QCOMPARE(spy.count(), 1);
        // The fallback passed to toBool() is true, the opposite of what is expected, so a file or
        // key that does not exist yet cannot pass for a stored false.
        QTRY_COMPARE(readFile().value(QLatin1String("playSound")).toBool(true), false);
        preferences.setPlaySoundWhenDone(false);
        QCOMPARE(spy.count(), 1);
    }

    // A value set back to its default leaves the file, so the file holds only what differs.
    void aValueBackAtItsDefaultLeavesTheFile_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<QVariant>("fallback");
        QTest::newRow("concurrency") << str("maxConcurrentJobs") << str("concurrency") << QVariant(5) << QVariant(2);
        QTest::newRow("switch") << str("playSoundWhenDone") << str("playSound") << QVariant(false) << QVariant(true);
        QTest::newRow("format") << str("format") << str("format")
                                << QVariant::fromValue(OutputFormat(OutputFormat::flac))
                                << QVariant::fromValue(OutputFormat(OutputFormat::mp3));
        // The key checked is the whole "presets" object: once its only entry is back at the
        // default, no empty object may stay behind.
        QTest::newRow("preset") << str("presetID") << str("presets") << QVariant(str("192")) << QVariant(str("320"));
        QTest::newRow("folder") << str("outputFolderPath") << str("outputFolder") << QVariant(str("/tmp/x"))
                                << QVariant(QString());
    }
    void aValueBackAtItsDefaultLeavesTheFile()
    {
        QFETCH(QString, property);
        QFETCH(QString, key);
        QFETCH(QVariant, changed);
        QFETCH(QVariant, fallback);
        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        preferences.setMaxConcurrentJobs(3); // keeps the file from being empty
        // setProperty() returns true only for a declared property that accepts the value, so a
        // wrong name or type in a row is caught here.
        QVERIFY(preferences.setProperty(qPrintable(property), changed));
        // Writes now instead of on a later pass of the event loop, so the file can be checked on
        // the next line. In the concurrency row the key is there with 5 and gone after the return
        // to 2.
        preferences.flush();
        QVERIFY(readFile().contains(key));
        QVERIFY(preferences.setProperty(qPrintable(property), fallback));
        preferences.flush();
        QCOMPARE(preferences.property(qPrintable(property)), fallback);
        QVERIFY2(!readFile().contains(key), qPrintable(key));
    }

    void changesOfOnePassReachTheFileTogether()
    {
        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        preferences.setFormat(OutputFormat::flac);
        preferences.setMaxConcurrentJobs(5);
        preferences.setPlaySoundWhenDone(false);
        // Nothing written while the pass that set them goes on ...
        QVERIFY(!QFile::exists(path()));
        // ... then everything at once.
        QTRY_VERIFY(QFile::exists(path()));
        // Read once, without retrying: all three values have to be there as soon as the file
        // exists, which separate writes would not ensure.
        const QJsonObject json = readFile();
        QCOMPARE(json.value(QLatin1String("format")).toString(), str("flac"));
        QCOMPARE(json.value(QLatin1String("concurrency")).toInteger(), 5);
        QCOMPARE(json.value(QLatin1String("playSound")).toBool(true), false);
    }

    void pendingChangesAreWrittenAtDestruction()
    {
        {
            auto store = SettingsFile::open(path());
            Preferences preferences(store.get(), 4);
            // The event loop does not run between this change and the end of the block, so only
            // the destructor can have written the file.
            preferences.setFormat(OutputFormat::opus);
        }
        QCOMPARE(readFile().value(QLatin1String("format")).toString(), str("opus"));
    }

    void aFailedWriteIsReported()
    {
        // A file where the folder should be: the preferences can never be written there.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        // A plain file in place of a folder stops the write for any user, whereas missing
        // permissions would not stop root.
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString unwritable = blocker + QStringLiteral("/Pelorin/Pelorin.json");
        auto store = SettingsFile::open(unwritable);
        Preferences preferences(store.get(), 4);
        QSignalSpy failed(&preferences, &Preferences::writeFailed);
        preferences.setFormat(OutputFormat::wav);
        // wait() counts only signals that arrive while it runs, so the failure has to be reported
        // from the event loop and not from within the setter.
        QVERIFY(failed.wait());
        QVERIFY(preferences.writeError());
        QVERIFY(preferences.writeError()->errorDescription().contains(unwritable));
        // The choice still holds for this run.
        QCOMPARE(preferences.format(), OutputFormat(OutputFormat::wav));

        // With the folder free to be made, the next write goes through and says so once.
        QVERIFY(QFile::remove(blocker));
        QSignalSpy recovered(&preferences, &Preferences::writeRecovered);
        preferences.setFormat(OutputFormat::flac);
        QVERIFY(recovered.wait());
        QVERIFY(!preferences.writeError());
        QVERIFY(QFileInfo::exists(unwritable));
        preferences.setFormat(OutputFormat::mp3);
        preferences.flush();
        // A further successful write must not announce recovery again: the signal marks the change
        // from failing to working, not each write.
        QCOMPARE(recovered.count(), 1);
        QCOMPARE(failed.count(), 1);
    }

    // The rates are raw values, with 0 standing for original. A rate the new format does not offer
    // becomes original and not the nearest one offered: 96000 is reset for opus and mp3 but kept
    // for flac.
    void formatChangeResetsUnofferedSampleRate_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("expected");
        QTest::newRow("wav to opus at 96k") << int(OutputFormat::wav) << 96000 << int(OutputFormat::opus) << 0;
        QTest::newRow("wav to flac keeps 96k") << int(OutputFormat::wav) << 96000 << int(OutputFormat::flac) << 96000;
        QTest::newRow("wav to mp4 keeps 48k") << int(OutputFormat::wav) << 48000 << int(OutputFormat::mp4) << 48000;
        QTest::newRow("wav to mp3 drops 96k") << int(OutputFormat::wav) << 96000 << int(OutputFormat::mp3) << 0;
    }
    void formatChangeResetsUnofferedSampleRate()
    {
        QFETCH(int, from);
        QFETCH(int, rate);
        QFETCH(int, to);
        QFETCH(int, expected);
        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        preferences.setFormat(static_cast<OutputFormat::Case>(from));
        // The conversion result is dereferenced unchecked, so each rate in the table has to be one
        // that audioSampleRateFromRawValue() knows.
        preferences.setSampleRate(*audioSampleRateFromRawValue(rate));
        preferences.setResolution(VideoResolution::p720);
        preferences.setFormat(static_cast<OutputFormat::Case>(to));
        QCOMPARE(rawValue(preferences.sampleRate()), expected);
        // Only the sample rate is adjusted; the resolution keeps its value through the change,
        // even between audio formats.
        QCOMPARE(preferences.resolution(), VideoResolution::p720);
        // Holds for the reset rows whether the key is stored as 0 or absent, since a missing key
        // also reads as 0.
        QTRY_COMPARE(readFile().value(QLatin1String("sampleRate")).toInteger(), expected);
    }

    void eachFormatRemembersItsPreset()
    {
        auto store = SettingsFile::open(path());
        Preferences preferences(store.get(), 4);
        preferences.setPresetID(str("192"));
        preferences.setFormat(OutputFormat::aac);
        // aac has no choice of its own yet and shows its default; the "192" set under mp3 is not
        // carried over but comes back with mp3.
        QCOMPARE(preferences.presetID(), str("256"));
        preferences.setFormat(OutputFormat::mp3);
        QCOMPARE(preferences.presetID(), str("192"));
    }

    void corruptFileIsMovedAsideNotOverwritten_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("broken json") << QByteArray("{\"format\": \"flac\",");
        QTest::newRow("array instead of object") << QByteArray("[1, 2]");
        // The explicit length is needed because the data begins with a zero byte, at which a plain
        // C string would end. The 12 bytes are the 11 written out and the literal's terminator.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe garbage", 12);
    }
    void corruptFileIsMovedAsideNotOverwritten()
    {
        QFETCH(QByteArray, contents);
        // init() removes only the settings file. A copy left by a row that stopped early would
        // make this row's file go to .corrupt.1 and fail the name check.
        QFile::remove(path() + str(".corrupt"));
        writeFile(contents);
        SettingsFile::OpenedSettings opened = SettingsFile::openReportingMoves(path());
        auto store = std::move(opened.settings);
        QVERIFY(opened.movedAside);
        const QString aside = *opened.movedAside;
        QCOMPARE(aside, path() + str(".corrupt"));
        Preferences preferences(store.get(), 4);
        QCOMPARE(preferences.format(), OutputFormat(OutputFormat::mp3));
        preferences.setFormat(OutputFormat::ogg);

        QFile moved(aside);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        // Compared after a setting was changed, to show that the moved file keeps its exact bytes
        // while new settings go to a fresh file at the original path.
        QCOMPARE(moved.readAll(), contents);
        QTRY_COMPARE(readFile().value(QLatin1String("format")).toString(), str("ogg"));

        // A second corrupt file does not replace the first one moved aside.
        writeFile(contents);
        QCOMPARE(SettingsFile::openReportingMoves(path()).movedAside, path() + str(".corrupt.1"));
        QFile::remove(path() + str(".corrupt.1"));
        QFile::remove(aside);
    }
};

// Runs without a display, but still with an application object, whose event loop the delayed
// writes and the waiting checks depend on.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
