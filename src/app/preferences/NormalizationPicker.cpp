/*
 * Edits the loudness target and the album switch, and notes what the choice means for the output
 * format. Edits go straight to Preferences; its signals, the one for the format included, lead to
 * refresh(), which sets the controls from the stored values with their signals blocked.
 */
#include "NormalizationPicker.h"

#include "ObjectNames.h"
#include "settings/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

NormalizationPicker::NormalizationPicker(Preferences &preferences, QWidget *parent)
    : QGroupBox(tr("Loudness"), parent)
    , m_preferences(preferences)
{
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_target = new QComboBox;
    // The raw value travels as item data, so the handler and refresh() do not depend on the order
    // of the entries.
    for (LoudnessTarget target : allLoudnessTargets())
        m_target->addItem(label(target), rawValue(target));
    m_target->setAccessibleName(tr("Normalize loudness"));
    m_target->setToolTip(tr("Each file is measured first, then converted at the chosen loudness with its true peak at "
                            "most −1 dBTP. Audio formats only."));
    auto *targetLabel = new QLabel(tr("Normalize loudness"));
    targetLabel->setBuddy(m_target);
    form->addRow(targetLabel, m_target);
    connect(m_target, &QComboBox::activated, &preferences, [this](int index) {
        // A raw value that matches no target is stored as off.
        m_preferences.setNormalization(
            loudnessTargetFromRawValue(m_target->itemData(index).toLongLong()).value_or(LoudnessTarget::off));
    });

    m_albums = new QCheckBox(tr("Keep each album's relative levels"));
    m_albums->setToolTip(tr("The files of one folder get one gain, from their loudness together."));
    connect(m_albums, &QCheckBox::toggled, &preferences, &Preferences::setNormalizeAlbums);
    form->addRow(m_albums);

    m_note = new QLabel;
    m_note->setWordWrap(true);
    form->addRow(m_note);

    nameObjects(
        {{m_target, "normalizationPicker"}, {m_albums, "normalizeAlbumsToggle"}, {m_note, "normalizationNote"}});
    connect(&preferences, &Preferences::normalizationChanged, this, &NormalizationPicker::refresh);
    connect(&preferences, &Preferences::normalizeAlbumsChanged, this, &NormalizationPicker::refresh);
    connect(&preferences, &Preferences::formatChanged, this, &NormalizationPicker::refresh);
    refresh();
}

void NormalizationPicker::refresh()
{
    const QSignalBlocker blockTarget(m_target);
    // setChecked() emits toggled, which is connected to the setter, so without the blocker a
    // refresh would write to the preferences.
    const QSignalBlocker blockAlbums(m_albums);
    const LoudnessTarget target = m_preferences.normalization();
    // findData() gives -1 for a target that is not listed; max() turns that into the first entry.
    m_target->setCurrentIndex(std::max(0, m_target->findData(rawValue(target))));
    m_albums->setChecked(m_preferences.normalizeAlbums());
    // The album switch is greyed out while the target is off but still shows its stored state,
    // which applies again once a target is chosen.
    m_albums->setEnabled(target != LoudnessTarget::off);
    const OutputFormat format = m_preferences.format();
    QString note;
    // Video is tested first, so a video format gets this note even if it is lossless too. With the
    // target off the note stays empty and its label is hidden, leaving no gap.
    if (target != LoudnessTarget::off && format.isVideo())
        note = tr("%1 is a video format: its files are converted without normalizing.").arg(format.displayName());
    else if (target != LoudnessTarget::off && format.isLossless())
        note = tr("Normalized %1 files will not be bit-identical to their sources.").arg(format.displayName());
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}
