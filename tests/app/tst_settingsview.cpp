#include "media/Formatting.h"
#include "preferences/SettingsView.h"

#include "FakeTools.h"
#include "ModelFixture.h"
#include "TestHelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The window over a real model whose tools are looked for only in `toolsFolder` (none when
// empty), and which finds no graphics chip.
struct Harness
{
    QTemporaryDir noRenderNodes;
    std::unique_ptr<ModelFixture> fixture;
    std::unique_ptr<SettingsView> view;

    explicit Harness(const QString &customFolder = {})
    {
        fixture = std::make_unique<ModelFixture>(
            [customFolder](Preferences &preferences) { preferences.setCustomFFmpegPath(customFolder); },
            [this](AppModel::Options &options) {
                options.toolSearchFolders = QStringList();
                options.renderNodeDirectory = noRenderNodes.path();
            });
        view = std::make_unique<SettingsView>(*fixture->model);
        view->show();
    }

    Preferences &preferences() const { return *fixture->preferences; }
};

QStringList sectionTitles(const QWidget &view)
{
    QStringList titles;
    for (const QGroupBox *box : view.findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
        titles << box->title();
    return titles;
}

QStringList toggleTitles(const QWidget &view)
{
    QStringList titles;
    for (const QCheckBox *box : view.findChildren<QCheckBox *>())
        titles << box->text();
    return titles;
}

bool isShown(const QWidget *widget)
{
    return widget->isVisibleTo(widget->window());
}

} // namespace

class TestSettingsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectionsRowsAndTexts()
    {
        Harness h;
        SettingsView &view = *h.view;
        QCOMPARE(view.width(), 500);
        QVERIFY(!view.isModal());
        QCOMPARE(sectionTitles(view), strings({"Conversion", "Updates", "ffmpeg"}));
        QCOMPARE(toggleTitles(view),
                 strings({"Hardware acceleration (VA-API)", "Keep subfolders", "Play a sound when finished",
                          "Install updates automatically"}));
        QCOMPARE(view.concurrencyStepper()->minimum(), 1);
        QCOMPARE(view.concurrencyStepper()->maximum(), 16);
        QCOMPARE(view.versionLabel()->text(), str("Version %1 (build 1)").arg(QString::fromLatin1(PELORIN_VERSION)));
        QCOMPARE(view.chooseButton()->text(), str("Choose…"));
        QCOMPARE(view.searchAgainButton()->text(), str("Search Again"));
        // The window is as tall as its content: every caption is wholly visible.
        for (const QLabel *label : view.findChildren<QLabel *>()) {
            if (label->wordWrap() && isShown(label))
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
    }

    void hardwareCaption_data()
    {
        QTest::addColumn<QStringList>("encoders");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no working encoder")
            << QStringList() << str("No working VA-API encoder was found: video is encoded in software.");
        QTest::newRow("H.264 and HEVC") << strings({"h264_vaapi", "hevc_vaapi"})
                                        << str("H.264 and HEVC are encoded by the graphics chip: much faster, "
                                               "with slightly larger files at the same quality.");
    }

    void hardwareCaption()
    {
        QFETCH(QStringList, encoders);
        QFETCH(QString, caption);
        const HardwareEncoders set{QSet<QString>(encoders.cbegin(), encoders.cend()),
                                   encoders.isEmpty() ? QString() : str("/dev/dri/renderD128")};
        QCOMPARE(SettingsView::hardwareCaption(set), caption);
        if (encoders.isEmpty()) {
            Harness h; // finds no render node, so no encoder
            QCOMPARE(h.view->hardwareCaptionLabel()->text(), caption);
        }
    }

    void controlsWriteThePreferencesAndFollowThem()
    {
        Harness h;
        SettingsView &view = *h.view;
        Preferences &preferences = h.preferences();

        view.concurrencyStepper()->setValue(7);
        QCOMPARE(preferences.maxConcurrentJobs(), 7);
        view.concurrencyStepper()->setValue(0);
        QCOMPARE(preferences.maxConcurrentJobs(), 1);
        view.concurrencyStepper()->setValue(40);
        QCOMPARE(preferences.maxConcurrentJobs(), 16);
        preferences.setMaxConcurrentJobs(3);
        QCOMPARE(view.concurrencyStepper()->value(), 3);

        const QList<std::pair<QCheckBox *, bool (Preferences::*)() const>> toggles{
            {view.hardwareToggle(), &Preferences::hardwareAcceleration},
            {view.keepSubfoldersToggle(), &Preferences::preserveFolderStructure},
            {view.soundToggle(), &Preferences::playSoundWhenDone},
            {view.installAutomaticallyToggle(), &Preferences::installUpdatesAutomatically},
        };
        for (const auto &[toggle, read] : toggles) {
            const bool before = (preferences.*read)();
            QCOMPARE(toggle->isChecked(), before);
            toggle->click();
            QVERIFY2((preferences.*read)() == !before, qPrintable(toggle->text()));
        }
        preferences.setPlaySoundWhenDone(true);
        QVERIFY(view.soundToggle()->isChecked());
    }

    void toolsNotFound()
    {
        Harness h;
        SettingsView &view = *h.view;
        QCOMPARE(view.locationLabel()->text(), str("Not found"));
        QCOMPARE(view.locationLabel()->palette().color(QPalette::WindowText), SettingsView::missingColor());
        QVERIFY(view.locationLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(view.ffmpegVersionLabel()->text(), str("—"));
        QVERIFY(!isShown(view.automaticDetectionButton()));
    }

    void chosenFolderThenAutomaticDetection()
    {
        QTemporaryDir home;
        const QString tools = makeFakeTools(home.filePath(str("my tools")), 0.1);
        Harness h(tools);
        SettingsView &view = *h.view;
        QCOMPARE(view.locationLabel()->text(), Formatting::abbreviatedPath(QUrl::fromLocalFile(tools)));
        QVERIFY(view.locationLabel()->palette().color(QPalette::WindowText) != SettingsView::missingColor());
        QVERIFY(isShown(view.automaticDetectionButton()));
        QVERIFY(QTest::qWaitFor([&] { return view.ffmpegVersionLabel()->text() != str("—"); }, 20000));
        QCOMPARE(view.ffmpegVersionLabel()->text(), *h.fixture->model->ffmpegVersion());

        view.automaticDetectionButton()->click();
        QCOMPARE(h.preferences().customFFmpegPath(), QString());
        QVERIFY(!isShown(view.automaticDetectionButton()));
        QVERIFY(QTest::qWaitFor([&] { return view.locationLabel()->text() == str("Not found"); }, 20000));
        QVERIFY(QTest::qWaitFor([&] { return view.ffmpegVersionLabel()->text() == str("—"); }, 20000));
    }
};

QTEST_MAIN(TestSettingsView)
#include "tst_settingsview.moc"
