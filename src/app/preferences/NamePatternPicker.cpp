/*
 * Edits the output name pattern and the replacement of unsafe characters, with an example beneath.
 * The combo box and the text field show one pattern: picking a preset fills the field, and typing
 * moves the combo box to the matching preset or to Custom. Valid edits go to Preferences, whose
 * change signals lead back to refreshPreferences(), which sets the widgets from the stored values.
 * The example is made from the field's text, so it also follows text that is not stored.
 */
#include "NamePatternPicker.h"

#include "AppColors.h"
#include "ObjectNames.h"
#include "model/OutputNaming.h"
#include "model/PatternedName.h"
#include "settings/NamePattern.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

// The default source looks at the model's list on each call, so it follows rows that come and go.
// An empty list gives a null item, which example() answers with a request to add a file.
NamePatternPicker::NamePatternPicker(AppModel &model, QWidget *parent)
    : QGroupBox(tr("Output names"), parent)
    , m_model(model)
    , m_source(
          [this]() -> AppModel::Item { return m_model.items().isEmpty() ? AppModel::Item() : m_model.items().first(); })
{
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_presets = new QComboBox;
    for (const NamePreset &preset : NamePreset::all())
        m_presets->addItem(preset.label, preset.pattern);
    // Custom must stay last and without data: the handler below knows it by its invalid QVariant,
    // and both refreshes reach it as count() - 1.
    m_presets->addItem(tr("Custom"));
    form->addRow(tr("Name"), m_presets);

    m_pattern = new QLineEdit;
    m_pattern->setToolTip(tr("Fields: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} "
                             "{filename}; {track:02} pads with zeros, and / makes a folder."));
    form->addRow(tr("Pattern"), m_pattern);

    m_example = new QLabel;
    m_example->setWordWrap(true);
    m_example->setTextFormat(Qt::PlainText);
    form->addRow(m_example);

    m_replaceUnsafe = new QCheckBox(tr("Replace characters other systems cannot store"));
    m_replaceUnsafe->setToolTip(tr("For FAT and exFAT disks and Windows shares: < > : \" | ? * \\ become _, and "
                                   "names do not end in a dot or a space. On by default for a custom destination."));
    form->addRow(m_replaceUnsafe);
    nameObjects({{m_presets, "namePresetPicker"},
                 {m_pattern, "namePatternField"},
                 {m_example, "nameExampleLabel"},
                 {m_replaceUnsafe, "replaceUnsafeToggle"}});

    Preferences &preferences = m_model.preferences();
    // Only what the person does is written: showing the stored values is not a change.
    connect(m_presets, &QComboBox::activated, this, [this](int index) {
        const QVariant pattern = m_presets->itemData(index);
        if (pattern.isValid())
            m_pattern->setText(pattern.toString());
        else
            m_pattern->setFocus();
        // setText() does not emit textEdited, so a picked preset has to be passed on by hand.
        patternEdited(m_pattern->text());
    });
    // textEdited comes from typing and not from setText(), so refreshPreferences() can fill the
    // field without being taken for an edit.
    connect(m_pattern, &QLineEdit::textEdited, this, &NamePatternPicker::patternEdited);
    // clicked, unlike toggled, is not emitted by setChecked(), so showing the stored value writes
    // nothing.
    connect(m_replaceUnsafe, &QCheckBox::clicked, &preferences, [&preferences](bool on) {
        preferences.setUnsafeCharacters(on ? UnsafeCharacters::replace : UnsafeCharacters::keep);
    });
    for (const auto notify :
         {&Preferences::namePatternChanged, &Preferences::unsafeCharactersChanged, &Preferences::outputLocationChanged,
          &Preferences::outputFolderPathChanged, &Preferences::formatChanged})
        connect(&preferences, notify, this, &NamePatternPicker::refreshPreferences);
    connect(&m_model, &AppModel::itemsInserted, this, &NamePatternPicker::refreshExample);
    connect(&m_model, &AppModel::itemsRemoved, this, &NamePatternPicker::refreshExample);
    connect(&m_model, &AppModel::itemsReset, this, &NamePatternPicker::refreshExample);
    // The example's tags come from the item's info, so other changes, such as progress through a
    // conversion, need no new example.
    connect(&m_model, &AppModel::itemChanged, this, [this](qsizetype, ConversionItem::Fields fields) {
        if (fields.testFlag(ConversionItem::Field::info))
            refreshExample();
    });
    refreshPreferences();
}

void NamePatternPicker::setExampleSource(ExampleSource source)
{
    m_source = std::move(source);
    refreshExample();
}

// Parses the pattern, builds the path components from the item's tags and joins them with slashes.
// A pattern that does not parse gives its error text, and this is tested before the missing item,
// so a wrong pattern is reported even with an empty list.
QString NamePatternPicker::example(const QString &pattern, const ConversionItem *item, OutputFormat format,
                                   bool replaceUnsafe)
{
    const auto parsed = NamePattern::parse(pattern);
    if (!parsed)
        return parsed.error().errorDescription();
    if (!item)
        return tr("Add a file to see an example of its name.");
    const QString baseName = OutputNaming::baseName(item->url());
    QStringList names;
    // A pattern that is just the file's own name skips the tags and falls through to the base name
    // below. An item whose info is not there yet is named from empty tags.
    if (!parsed->isFileName())
        names = PatternedName::components(*parsed, item->info() ? PatternedName::tagsOf(*item->info()) : MediaTags(),
                                          baseName, PatternedName::Rules{replaceUnsafe, 255});
    // Also covers a pattern whose components all come out empty, and guarantees that names.last()
    // has an element to work on.
    if (names.isEmpty())
        names = {baseName};
    // Only the last component is a file and gets the extension; those before it are folders.
    // Components "Artist" and "Title" with the extension mp3 give "Artist/Title.mp3".
    names.last() = OutputNaming::fileName(names.last(), 0, format.fileExtension(),
                                          parsed->isFileName() ? std::nullopt : std::optional<qsizetype>(255));
    return tr("Example: %1").arg(names.join(QLatin1Char('/')));
}

void NamePatternPicker::refreshExample()
{
    const AppModel::Item item = m_source ? m_source() : AppModel::Item();
    const Preferences &preferences = m_model.preferences();
    const QString text = m_pattern->text();
    m_example->setText(example(text, item.get(), preferences.format(), preferences.replacesUnsafeCharacters()));
    QPalette palette = m_example->palette();
    // The normal colour is read from the picker, not from the label, whose own palette may still
    // hold the failure colour from the previous text.
    palette.setColor(QPalette::WindowText,
                     NamePattern::isValid(text) ? this->palette().color(QPalette::WindowText)
                                                : AppColors::failureText());
    m_example->setPalette(palette);
}

void NamePatternPicker::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshExample();
}

// Replaces the field's text when it is valid or still empty, as it is at construction, and differs
// from the stored pattern. Skipping an equal text matters while typing: a stored edit comes
// straight back here, and setText() would move the cursor to the end.
void NamePatternPicker::refreshPreferences()
{
    const QSignalBlocker blockPresets(m_presets);
    const QSignalBlocker blockReplace(m_replaceUnsafe);
    const Preferences &preferences = m_model.preferences();
    // A text being typed that is no pattern yet stays as typed.
    if (NamePattern::isValid(m_pattern->text()) || m_pattern->text().isEmpty())
        if (m_pattern->text() != preferences.namePattern())
            m_pattern->setText(preferences.namePattern());
    // findData() gives -1 for a pattern that is no preset, which selects Custom, the last entry.
    const int preset = m_presets->findData(m_pattern->text());
    m_presets->setCurrentIndex(preset >= 0 ? preset : m_presets->count() - 1);
    m_replaceUnsafe->setChecked(preferences.replacesUnsafeCharacters());
    refreshExample();
}

// Invalid text leaves the last valid pattern stored. No preference signal follows in that case, so
// the combo box and the example are brought up to date here as well.
void NamePatternPicker::patternEdited(const QString &text)
{
    if (NamePattern::isValid(text))
        m_model.preferences().setNamePattern(text);
    const QSignalBlocker blockPresets(m_presets);
    const int preset = m_presets->findData(text);
    m_presets->setCurrentIndex(preset >= 0 ? preset : m_presets->count() - 1);
    refreshExample();
}
