/*
 * Checks how FileListModel turns an AppModel's items into rows: which rows come and go, how item
 * changes are gathered into signals, and what text a row gives for its name, detail and tooltip.
 * Each test builds a fixture without tools, lays a list over the fixture's model, changes the
 * model or its items, and reads the outcome through the list's indexes. The list is declared after
 * the fixture, so it is destroyed first, while the model it refers to still exists. Tests with a
 * "_data" partner run once per row of that table.
 */
#include "mainwindow/FileListModel.h"
#include "mainwindow/FileRowDelegate.h"

#include "ModelFixture.h"
#include "TestHelpers.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// A model that finds no tools: items stay as the test sets them, nothing is analysed.
std::unique_ptr<ModelFixture> modelWithoutTools()
{
    // The empty search list keeps an ffmpeg installed on the test machine from being found, so
    // results do not depend on where the tests run.
    return std::make_unique<ModelFixture>(std::function<void(Preferences &)>{}, [](AppModel::Options &options) {
        options.toolSearchFolders = QStringList();
    });
}

QList<ScannedFile> files(const QStringList &names)
{
    QList<ScannedFile> scanned;
    // The paths need not exist, because the entries go straight to append() and nothing reads the
    // files without tools.
    for (const QString &name : names)
        scanned.append({QUrl::fromLocalFile(QStringLiteral("/media/") + name), std::nullopt});
    return scanned;
}

QStringList shownNames(const FileListModel &list)
{
    QStringList names;
    // data() without a role asks for Qt::DisplayRole, so these are the names as shown, with line
    // breaks and tabs already replaced by symbols.
    for (int row = 0; row < list.rowCount(); ++row)
        names << list.index(row).data().toString();
    return names;
}

MediaInfo stereoFlac()
{
    MediaInfo info;
    // The summary in detailAndTooltip_data() spells out these values: 225 seconds read as 3:45 and
    // 44100 Hz as 44.1 kHz. Change both together.
    info.duration = 225;
    info.audio = AudioStreamInfo{};
    info.audio->codec = QStringLiteral("flac");
    info.audio->sampleRate = 44100;
    info.audio->channels = 2;
    info.audio->bitsPerSample = 16;
    return info;
}

} // namespace

// A row of the detail table for a file done because its output was already there.
constexpr int alreadyConverted = 100;

class TestFileListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows must arrive and leave through insert and remove signals. The tester checks that those
    // signals agree with the row count, and the reset spy has to stay at zero, since a reset would
    // make a view drop its selection.
    void rowsFollowTheModelsRanges()
    {
        auto fixture = modelWithoutTools();
        AppModel &model = *fixture->model;
        FileListModel list(model);
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&list, &QAbstractItemModel::modelReset);

        model.append(files(strings({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})));
        model.append(files(strings({"f.wav", "a.wav"}))); // a.wav is listed already
        QCOMPARE(shownNames(list), strings({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav"}));

        // Two separate ranges go in one call.
        model.remove({model.items().at(1)->id(), model.items().at(2)->id(), model.items().at(4)->id()});
        // Rows 1 and 2 (b, c) form one range and row 4 (e) another. If the first removal shifted
        // the second range, the wrong file would go and this comparison would show it.
        QCOMPARE(shownNames(list), strings({"a.wav", "d.wav", "f.wav"}));

        model.removeAll();
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(resets.count(), 0);
    }

    // Taking every other one of 1000 rows leaves no two removed rows next to each other, so one
    // call has to deal with 500 ranges of a single row.
    void removalOfVeryManyRangesReadsTheListAgain()
    {
        auto fixture = modelWithoutTools();
        AppModel &model = *fixture->model;
        FileListModel list(model);
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList names;
        for (int index = 0; index < 1000; ++index)
            names << QStringLiteral("%1.wav").arg(index);
        model.append(files(names));

        QSet<QUuid> everyOther;
        for (int row = 0; row < 1000; row += 2)
            everyOther.insert(model.items().at(row)->id());
        model.remove(everyOther);
        QCOMPARE(list.rowCount(), 500);
        // The even rows went, so row n now shows the file numbered 2n + 1: row 0 is 1.wav and row
        // 499 is 999.wav.
        QCOMPARE(list.index(0).data().toString(), str("1.wav"));
        QCOMPARE(list.index(499).data().toString(), str("999.wav"));
    }

    void changesAreGatheredIntoOneSignalPerRow()
    {
        auto fixture = modelWithoutTools();
        AppModel &model = *fixture->model;
        FileListModel list(model);
        model.append(files(strings({"a.wav", "b.wav", "c.wav"})));
        // The spy starts after the append, so it counts just the changes made below.
        QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);

        const AppModel::Item first = model.items().at(0);
        const AppModel::Item third = model.items().at(2);
        first->setStatus(ConversionStatus::converting);
        for (int step = 1; step <= 20; ++step)
            first->setProgress(step / 100.0);
        third->setSpeed(2.5);
        QCOMPARE(changes.count(), 0); // nothing until the frame ends
        // Waiting runs the event loop, which is what lets the gathered changes out. The 22 setter
        // calls above must end as two signals, one for each touched row.
        QTRY_COMPARE(changes.count(), 2);

        // The signals are sorted by row because the test does not rely on the order in which the
        // rows are reported.
        QHash<int, QList<int>> rolesByRow;
        for (const QList<QVariant> &change : std::as_const(changes)) {
            const auto topLeft = change.at(0).value<QModelIndex>();
            // Equal corners mean that a signal covers a single row, so the untouched b.wav between
            // the two is not swept in.
            QCOMPARE(change.at(1).value<QModelIndex>(), topLeft);
            rolesByRow.insert(topLeft.row(), change.at(2).value<QList<int>>());
        }
        QCOMPARE(rolesByRow.keys().size(), 2);
        QVERIFY(rolesByRow.value(0).contains(FileListModel::StatusRole));
        QVERIFY(rolesByRow.value(0).contains(FileListModel::ProgressRole));
        // Only the speed of the third item changed, so its role list must match exactly, with
        // nothing carried over from the first row.
        QCOMPARE(rolesByRow.value(2), QList<int>{FileListModel::SpeedRole});
    }

    void changeOfARowThatMovedOrLeft()
    {
        auto fixture = modelWithoutTools();
        AppModel &model = *fixture->model;
        FileListModel list(model);
        model.append(files(strings({"a.wav", "b.wav", "c.wav"})));
        QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);

        // Changes must be tied to the item and not to the row number. Once a.wav and b.wav are
        // gone, c.wav sits at row 0 and has to be reported there, while b.wav must not be
        // reported.
        model.items().at(2)->setProgress(0.5); // c.wav, row 2 when it changed
        model.items().at(1)->setProgress(0.5); // b.wav, removed before the frame ends
        const AppModel::Item removed = model.items().at(1);
        model.remove({model.items().at(0)->id(), removed->id()});
        // Sending the gathered changes by hand makes the count exact at this point, without
        // waiting for the frame to end.
        list.flushChanges();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().data().toString(), str("c.wav"));
    }

    // A name holding a line break is shown and spoken on one line, the break as a symbol.
    // Each track of an album file is a row of its own, its number and title before the album's
    // name (which a narrow row cuts first); the detail line gives the track's length once analysed.
    void albumTracksShowTheirNumberAndTitle()
    {
        auto fixture = modelWithoutTools();
        AppModel &model = *fixture->model;
        FileListModel list(model);
        // The sheet covers three cases: a plain title, a title holding a tab, and a track without
        // a title. The second track starts at 1:00 and the third at 3:00, which gives the second
        // its length of 2:00.
        const auto sheet =
            CueSheet::read("FILE \"Album.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"Intro\"\nINDEX 01 00:00:00\n"
                           "TRACK 02 AUDIO\nTITLE \"Line\tTab\"\nINDEX 01 01:00:00\n"
                           "TRACK 03 AUDIO\nINDEX 01 03:00:00\n");
        QVERIFY(sheet);
        const auto shared = std::make_shared<const CueSheet>(*sheet);
        QList<ScannedFile> tracks;
        for (int index = 0; index < 3; ++index) {
            // The fragments #01 to #03 give the tracks different URLs although they belong to one
            // file.
            ScannedFile track{QUrl(QStringLiteral("file:///media/Album.flac#0%1").arg(index + 1)), std::nullopt};
            track.cueTrack = CueTrackRef{shared, 0, index, {}};
            tracks << track;
        }
        model.append(files(strings({"a.wav"})) + tracks);
        QCOMPARE(shownNames(list),
                 QStringList({QStringLiteral("a.wav"), QStringLiteral("01 Intro \u00b7 Album.flac"),
                              QStringLiteral("02 Line\u2409Tab \u00b7 Album.flac"),
                              QStringLiteral("03 \u00b7 Album.flac")}));
        // A row too narrow for its name keeps a track's number and title and cuts the album's name;
        // a file's name keeps its extension.
        const QFontMetrics metrics(QGuiApplication::font());
        // The width has room for the number, the title and two letters of the album, so something
        // must be cut and the title can still stay whole.
        const int width = metrics.horizontalAdvance(QStringLiteral("01 Intro \u00b7 Al\u2026"));
        const QString track =
            FileRowDelegate::shownName(*model.items().at(1), list.index(1).data().toString(), metrics, width);
        QVERIFY2(track.startsWith(QStringLiteral("01 Intro")) && !track.endsWith(QStringLiteral(".flac")),
                 qPrintable(track));
        const QString file = FileRowDelegate::shownName(
            *model.items().at(0), QStringLiteral("A Rather Long Recording Name.wav"), metrics, width);
        // The full name has 32 characters, so a shorter result that still ends in ".wav" proves
        // the cut was made before the extension.
        QVERIFY2(file.endsWith(QStringLiteral(".wav")) && file.size() < 32, qPrintable(file));
        // Item 2 is the second track, because a.wav holds row 0. narrow() reduces the whole file's
        // 3:45 to the track's own part.
        const std::expected<MediaInfo, QString> second = model.items().at(2)->cueTrack()->narrow(stereoFlac());
        QVERIFY(second);
        model.items().at(2)->setInfo(*second);
        model.items().at(2)->setStatus(ConversionStatus::ready);
        QVERIFY2(list.index(2).data(FileListModel::DetailRole).toString().endsWith(QStringLiteral("2:00")),
                 qPrintable(list.index(2).data(FileListModel::DetailRole).toString()));
    }

    // Each control character becomes one symbol, so "\r\n" yields two. U+2028 is included because
    // it breaks a line just as "\n" does.
    void namesShowOnOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << str("song.wav") << str("song.wav");
        QTest::newRow("line break") << str("first\nsecond.wav") << QString::fromUtf8("first\u23CEsecond.wav");
        QTest::newRow("carriage return and break") << str("a\r\nb.wav") << QString::fromUtf8("a\u23CE\u23CEb.wav");
        QTest::newRow("tab") << str("a\tb.wav") << QString::fromUtf8("a\u2409b.wav");
        QTest::newRow("line separator") << QString::fromUtf8("a\u2028b.wav") << QString::fromUtf8("a\u23CEb.wav");
    }
    void namesShowOnOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        auto fixture = modelWithoutTools();
        FileListModel list(*fixture->model);
        fixture->model->append(files({name}));
        const QModelIndex row = list.index(0);
        QCOMPARE(row.data().toString(), shown);
        // The spoken text goes on after the name, so only its beginning is compared.
        const QString spoken = row.data(Qt::AccessibleTextRole).toString();
        QVERIFY2(spoken.startsWith(shown), qPrintable(spoken));
    }

    void detailAndTooltip_data()
    {
        QTest::addColumn<int>("kind"); // a ConversionStatus::Kind, or alreadyConverted
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<bool>("hasOutput");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("tooltip");

        const QString summary = QString::fromUtf8("FLAC \u00b7 44.1 kHz \u00b7 Stereo \u00b7 16 bit \u00b7 3:45");
        const QString source = str("/media/song.flac");
        // Nothing analyses it while no ffmpeg is found: the row says what it waits for.
        QTest::newRow("waiting for analysis without tools")
            << int(ConversionStatus::probing) << false << false
            << str("Waiting for ffmpeg: see the notice above the list") << source;
        QTest::newRow("ready") << int(ConversionStatus::ready) << true << false << summary << source;
        QTest::newRow("queued") << int(ConversionStatus::waiting) << true << false << summary << source;
        QTest::newRow("stopped") << int(ConversionStatus::cancelled) << true << false << summary << source;
        QTest::newRow("done") << int(ConversionStatus::done) << true << true << QString::fromUtf8("\u2192 song.mp3")
                              << str("/out/song.mp3");
        // Measured for ReplayGain: the loudness follows the output's name.
        QTest::newRow("done and measured")
            << int(ConversionStatus::done) << true << true
            << QString::fromUtf8("\u2192 song.mp3 \u00b7 -21.1 LUFS, peak -18.1 dBTP") << str("/out/song.mp3");
        QTest::newRow("already converted")
            << alreadyConverted << true << true << QString::fromUtf8("Already converted \u2192 song.mp3")
            << str("/out/song.mp3");
        // With no output to point at, the detail stays empty and the tooltip falls back to the
        // source path.
        QTest::newRow("done without output") << int(ConversionStatus::done) << true << false << QString() << source;
        QTest::newRow("failed") << int(ConversionStatus::failed) << true << false << str("Encoder exploded")
                                << str("Encoder exploded\nClick the warning sign, double-click or press Enter for "
                                       "the details.");
    }

    void detailAndTooltip()
    {
        QFETCH(int, kind);
        QFETCH(bool, analysed);
        QFETCH(bool, hasOutput);
        QFETCH(QString, detail);
        QFETCH(QString, tooltip);

        auto fixture = modelWithoutTools();
        AppModel &model = *fixture->model;
        FileListModel list(model);
        model.append({{QUrl::fromLocalFile(str("/media/song.flac")), std::nullopt}});
        const AppModel::Item item = model.items().first();
        if (analysed)
            item->setInfo(stereoFlac());
        if (hasOutput)
            item->setOutputURL(QUrl::fromLocalFile(str("/out/song.mp3")));
        // The loudness hangs on the row's tag and not on a column, so renaming that row in the
        // table means changing this string too.
        if (QByteArrayView(QTest::currentDataTag()) == "done and measured")
            item->setLoudness(Loudness{-21.1, -18.1, 225});
        // alreadyConverted lies outside ConversionStatus::Kind and must be caught before the cast
        // below. A failure also needs its own branch, because it carries a message.
        if (kind == alreadyConverted)
            item->setStatus(ConversionStatus::alreadyConverted());
        else
            item->setStatus(kind == ConversionStatus::failed ? ConversionStatus::failure(str("Encoder exploded"))
                                                             : ConversionStatus(ConversionStatus::Kind(kind)));

        const QModelIndex row = list.index(0);
        QCOMPARE(row.data(FileListModel::DetailRole).toString(), detail);
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), tooltip);
        QCOMPARE(row.data().toString(), str("song.flac"));
        QCOMPARE(FileListModel::item(row), item.get());
        QCOMPARE(list.indexOf(item->id()), row);
        QVERIFY(!row.data(FileListModel::AnalysingRole).toBool());
        // The same item reads "Analyzing…" when the flag is false, so the waiting text comes from
        // the missing tools and not from the status alone.
        if (kind == ConversionStatus::probing)
            QCOMPARE(FileListModel::detail(*item, false), QString::fromUtf8("Analyzing\u2026"));
    }
};

QTEST_MAIN(TestFileListModel)
#include "tst_filelistmodel.moc"
