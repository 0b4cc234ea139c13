#include "AppTranslations.h"
#include "mainwindow/StatusBadge.h"
#include "preferences/SettingsView.h"

#include "TestHelpers.h"
#include "WindowHarness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>

namespace {

// The name a screen reader gives a control: the label it is labelled by, where it has one
// (this is how a picker is named on Linux), else its own name. A name that is only the
// control's value (a picker without a label is heard as its entry, "High") or only the title
// of the group box around it names nothing: the result is empty then.
QString labelledName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {};
    const auto labels = accessible->relations(QAccessible::Label);
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    const QString name = accessible->text(QAccessible::Name);
    const bool valued = qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
        || qobject_cast<QLineEdit *>(widget);
    if (valued && name == accessible->text(QAccessible::Value))
        return {};
    if (const auto *group = qobject_cast<QGroupBox *>(widget->parentWidget());
        group && widget->accessibleName().isEmpty() && name == group->title())
        return {};
    return name;
}

bool isControl(QWidget *widget)
{
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
        || qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QProgressBar *>(widget)
        || qobject_cast<QLineEdit *>(widget);
}

// Every control a person can reach or read the state of under `root`: the visible ones, or
// with `hiddenToo` those shown in other states as well (a field's own parts are not counted).
QList<QWidget *> controls(QWidget &root, bool hiddenToo = false)
{
    QList<QWidget *> found;
    for (QWidget *widget : root.findChildren<QWidget *>()) {
        const bool part = qobject_cast<QAbstractSpinBox *>(widget->parentWidget())
            || qobject_cast<QComboBox *>(widget->parentWidget());
        if (isControl(widget) && !part && (hiddenToo || widget->isVisibleTo(&root)))
            found << widget;
    }
    return found;
}

QStringList silentIn(const QList<QWidget *> &widgets)
{
    QStringList silent;
    for (QWidget *widget : widgets)
        if (labelledName(widget).trimmed().isEmpty())
            silent << QString::fromLatin1(widget->metaObject()->className()) + str(" ") + widget->objectName();
    return silent;
}

} // namespace

// What a screen reader hears: each control by its name (the caption beside it, not its value),
// each row by what the row shows.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTranslations::install(QLocale(QLocale::English)); }

    // Each picker of the bar is heard by its caption, or by the name a caption would give it
    // where none is shown, whatever entry it shows.
    void barPickersAreHeardByTheirCaptions_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("name");
        QTest::newRow("format") << int(OutputFormat::flac) << str("formatPicker") << str("Format");
        QTest::newRow("quality") << int(OutputFormat::flac) << str("presetPicker") << str("Quality");
        QTest::newRow("sample rate") << int(OutputFormat::flac) << str("sampleRatePicker") << str("Sample Rate");
        QTest::newRow("channels") << int(OutputFormat::flac) << str("channelsPicker") << str("Channels");
        QTest::newRow("resolution") << int(OutputFormat::mp4) << str("resolutionPicker") << str("Resolution");
        QTest::newRow("destination") << int(OutputFormat::mp3) << str("destinationPicker") << str("Save to");
    }
    void barPickersAreHeardByTheirCaptions()
    {
        QFETCH(int, format);
        QFETCH(QString, picker);
        QFETCH(QString, name);
        Harness h(std::nullopt, [format](Preferences &preferences) {
            preferences.setFormat(OutputFormat::Case(format));
            if (OutputFormat::Case(format) == OutputFormat::mp4)
                preferences.setPresetID(str("high"));
            preferences.setOutputFolderPath(str("/tmp"));
            preferences.setOutputLocation(OutputLocation::customFolder);
        });
        auto *combo = child<QComboBox>(h.bar(), qPrintable(picker));
        QVERIFY(combo->isVisibleTo(&h.bar()));
        QCOMPARE(labelledName(combo), name);
        QVERIFY(!combo->currentText().isEmpty());
        QVERIFY(combo->currentText() != name);
    }

    // No control of the window (its toolbar, banners and bar) or the preferences is silent:
    // every control, shown now or in another state (audio, video, a custom folder, a batch, a
    // toolbar too narrow for its buttons), every control of the preferences.
    void everyControlHasAName()
    {
        QStringList silent;
        for (const OutputFormat::Case format : {OutputFormat::flac, OutputFormat::mp4, OutputFormat::gif}) {
            Harness h(std::nullopt, [format](Preferences &preferences) {
                preferences.setFormat(format);
                preferences.setOutputFolderPath(str("/tmp"));
                preferences.setOutputLocation(OutputLocation::customFolder);
            });
            silent << silentIn(controls(*h.window, true));
        }
        Harness h(std::nullopt);
        SettingsView preferences(h.model(), nullptr);
        preferences.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preferences));
        const QList<QWidget *> settings = controls(preferences, true);
        QVERIFY(settings.size() >= 10);
        silent << silentIn(settings);
        silent.removeDuplicates();
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(str(", "))));
    }

    // A converted row offers its "Show in File Manager" button to a screen reader, as a child
    // of the row and as the row's action; both show the converted file.
    void theRevealButtonIsExposed()
    {
        Harness h(std::nullopt);
        h.model().append({{QUrl::fromLocalFile(str("/media/song.wav")), std::nullopt},
                          {QUrl::fromLocalFile(str("/media/other.wav")), std::nullopt}});
        QTRY_COMPARE(h.window->listModel().rowCount(), 2);
        h.item(0).setOutputURL(QUrl::fromLocalFile(str("/media/song.mp3")));
        h.item(0).setStatus(ConversionStatus::done);
        h.item(1).setStatus(ConversionStatus::ready);
        h.window->refreshNow();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&h.view());
        QVERIFY(list);
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface *done = list->child(0);
        QAccessibleInterface *ready = list->child(1);
        QVERIFY(done && ready);
        QCOMPARE(done->role(), QAccessible::ListItem);
        QCOMPARE(done->text(QAccessible::Name), h.row(0).data(Qt::AccessibleTextRole).toString());
        QCOMPARE(list->indexOfChild(ready), 1);
        QCOMPARE(ready->childCount(), 0);
        QVERIFY(!ready->actionInterface()->actionNames().contains(str("Show in File Manager")));

        QCOMPARE(done->childCount(), 1);
        QAccessibleInterface *button = done->child(0);
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), str("Show in File Manager"));
        QCOMPARE(button->parent(), done);
        QVERIFY(done->rect().contains(button->rect()));
        QCOMPARE(list->childAt(button->rect().center().x(), button->rect().center().y()), done);
        QCOMPARE(done->childAt(button->rect().center().x(), button->rect().center().y()), button);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(h.revealer->revealed, QList<QUrl>{QUrl::fromLocalFile(str("/media/song.mp3"))});

        QVERIFY(done->actionInterface()->actionNames().contains(str("Show in File Manager")));
        done->actionInterface()->doAction(str("Show in File Manager"));
        QCOMPARE(h.revealer->revealed.size(), 2);
        // The row stays the same object while rows before it come and go.
        h.model().remove({h.item(1).id()});
        QTRY_COMPARE(list->childCount(), 1);
        QCOMPARE(list->child(0), done);
    }

    // A row is heard with the word its badge shows.
    void rowsAreHeardAsTheyAreShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("ready") << int(ConversionStatus::ready);
        QTest::newRow("queued") << int(ConversionStatus::waiting);
        QTest::newRow("stopped") << int(ConversionStatus::cancelled);
    }
    void rowsAreHeardAsTheyAreShown()
    {
        QFETCH(int, status);
        Harness h(std::nullopt);
        h.model().append({{QUrl::fromLocalFile(str("/media/song.wav")), std::nullopt}});
        QTRY_COMPARE(h.window->listModel().rowCount(), 1);
        h.item(0).setStatus(ConversionStatus::Kind(status));
        h.window->refreshNow();
        const QString shown = StatusBadge::word(ConversionStatus::Kind(status));
        QVERIFY(!shown.isEmpty());
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&h.view());
        QVERIFY(list);
        QStringList names;
        for (int row = 0; row < list->childCount(); ++row)
            if (QAccessibleInterface *cell = list->child(row); cell && cell->role() != QAccessible::ColumnHeader)
                names << cell->text(QAccessible::Name);
        QCOMPARE(names, QStringList{str("song.wav, ") + shown});
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
