#include "AppTranslations.h"
#include "mainwindow/StatusBadge.h"
#include "preferences/SettingsView.h"

#include "TestHelpers.h"
#include "WindowHarness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>

namespace {

// The name a screen reader gives a control: the label it is labelled by, where it has one
// (this is how a picker is named on Linux), else its own name.
QString labelledName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {};
    const auto labels = accessible->relations(QAccessible::Label);
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return accessible->text(QAccessible::Name);
}

// Every control a person can reach or read the state of, visible now, under `root`.
QList<QWidget *> controls(QWidget &root)
{
    QList<QWidget *> found;
    for (QWidget *widget : root.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
            || qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QProgressBar *>(widget);
        if (control && widget->isVisibleTo(&root))
            found << widget;
    }
    return found;
}

} // namespace

// What a screen reader hears: each control by its name (the caption beside it, not its value),
// each row by what the row shows.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTranslations::install(QLocale(QLocale::English)); }

    // Each captioned picker of the bar is heard by its caption, whatever entry it shows.
    void barPickersAreHeardByTheirCaptions_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("name");
        QTest::newRow("format") << int(OutputFormat::flac) << str("formatPicker") << str("Format");
        QTest::newRow("quality") << int(OutputFormat::flac) << str("presetPicker") << str("Quality");
        QTest::newRow("destination") << int(OutputFormat::mp3) << str("destinationPicker") << str("Save to");
    }
    void barPickersAreHeardByTheirCaptions()
    {
        QFETCH(int, format);
        QFETCH(QString, picker);
        QFETCH(QString, name);
        Harness h(std::nullopt, [format](Preferences &preferences) {
            preferences.setFormat(OutputFormat::Case(format));
            preferences.setOutputFolderPath(str("/tmp"));
            preferences.setOutputLocation(OutputLocation::customFolder);
        });
        auto *combo = child<QComboBox>(h.bar(), qPrintable(picker));
        QVERIFY(combo->isVisibleTo(&h.bar()));
        QCOMPARE(labelledName(combo), name);
        QVERIFY(!combo->currentText().isEmpty());
    }

    // No control of the bar, the window's toolbar or the preferences is silent.
    void everyControlHasAName()
    {
        Harness h(std::nullopt);
        QStringList silent;
        for (QWidget *widget : controls(*h.window))
            if (labelledName(widget).trimmed().isEmpty())
                silent << QString::fromLatin1(widget->metaObject()->className()) + str(" ") + widget->objectName();
        SettingsView preferences(h.model(), nullptr);
        preferences.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preferences));
        const QList<QWidget *> settings = controls(preferences);
        QVERIFY(settings.size() >= 10);
        for (QWidget *widget : settings)
            if (labelledName(widget).trimmed().isEmpty())
                silent << QString::fromLatin1(widget->metaObject()->className()) + str(" ") + widget->objectName();
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(str(", "))));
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
        QCOMPARE(names, QStringList{str("song.wav, ") + shown.toLower()});
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
