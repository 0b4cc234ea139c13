/*
 * Builds the preferences window and keeps it in step with the stored settings, the updater and the
 * ffmpeg tools. The constructor creates the sections first, because naming, connecting and
 * refreshing all use the widgets they make. Controls write to Preferences at once; its signals
 * lead to refreshPreferences(), which shows the stored values with the controls' signals blocked.
 * refreshUpdate() and refreshTools() do the same for the update state and the tools, and both end
 * by fitting the window's height to its content.
 */
#include "SettingsView.h"

#include "AppColors.h"
#include "AppPanels.h"
#include "NamePatternPicker.h"
#include "NormalizationPicker.h"
#include "ObjectNames.h"
#include "media/Formatting.h"
#include "model/AppModel.h"
#include "update/Updater.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The toggles and their captions share a column; the caption sits under the toggle's text.
QWidget *toggleWithCaption(QCheckBox *toggle, QLabel *caption)
{
    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(toggle);
    // The indent is the width of the check box plus its gap to the text, both asked of the style.
    // A style with a 16 pixel box and a 6 pixel gap indents the caption by 22, right under the
    // first letter.
    const int indent = toggle->style()->pixelMetric(QStyle::PM_IndicatorWidth)
        + toggle->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    caption->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(caption);
    return row;
}

// Changes the one palette role a QLabel draws its text with and keeps the others.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Without `panels` the view makes its own as a child, which is deleted with it; panels passed in
// stay with their owner. The updater is kept only when the application updates itself, so the
// other methods can test `m_updater` alone and need not ask for the source again.
SettingsView::SettingsView(AppModel &model, Updater *updater, QWidget *parent, AppPanels *panels,
                           UpdateSource updateSource)
    : QWidget(parent, Qt::Window)
    , m_model(model)
    , m_panels(panels ? panels : new AppPanels(model, AppPanels::desktopDialogs([this] { return this; }), this))
    , m_updater(updateSource == UpdateSource::application ? updater : nullptr)
    , m_updateSource(updateSource)
{
    setWindowTitle(tr("Preferences"));
    setFixedWidth(fixedWidth);
    // A window of settings closes the way dialogs do; every change is in effect already. Ctrl+W
    // is not among every desktop's bindings for closing, so it is named too.
    QList<QKeySequence> closing = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence &more : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Two shortcuts with the same keys in one window are ambiguous to Qt, which then emits
        // activatedAmbiguously instead of activated, and the window would not close. So Escape and
        // Ctrl+W are added just where the desktop does not bind them already.
        if (!closing.contains(more))
            closing.append(more);
    }
    for (const QKeySequence &keys : std::as_const(closing)) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(conversionSection());
    layout->addWidget(new NormalizationPicker(m_model.preferences()));
    m_names = new NamePatternPicker(m_model);
    layout->addWidget(m_names);
    layout->addWidget(updatesSection());
    layout->addWidget(ffmpegSection());
    // The install toggle and its caption are made only when the application updates itself, so
    // this list can hold null pointers for them.
    nameObjects({{m_concurrency, "concurrencyStepper"},
                 {m_hardware, "hardwareToggle"},
                 {m_hardwareCaption, "hardwareCaptionLabel"},
                 {m_keepSubfolders, "keepSubfoldersToggle"},
                 {m_sound, "soundToggle"},
                 {m_keepDates, "keepDatesToggle"},
                 {m_skipExisting, "skipExistingToggle"},
                 {m_companions, "companionsToggle"},
                 {m_cueEncoding, "cueEncodingPicker"},
                 {m_replayGain, "replayGainToggle"},
                 {m_albumGain, "albumGainToggle"},
                 {m_installAutomatically, "installAutomaticallyToggle"},
                 {m_installAutomaticallyCaption, "installAutomaticallyCaption"},
                 {m_version, "versionLabel"},
                 {m_updateStatus, "updateStatusLabel"},
                 {m_checkNow, "checkNowButton"},
                 {m_restartNow, "restartNowButton"},
                 {m_location, "locationLabel"},
                 {m_ffmpegVersion, "ffmpegVersionLabel"},
                 {m_automaticDetection, "automaticDetectionButton"},
                 {m_searchAgain, "searchAgainButton"},
                 {m_choose, "chooseButton"}});

    // The custom ffmpeg path is among these because the button for automatic detection is shown
    // only while a path is set.
    Preferences &preferences = m_model.preferences();
    for (const auto notify : {&Preferences::maxConcurrentJobsChanged, &Preferences::hardwareAccelerationChanged,
                              &Preferences::preserveFolderStructureChanged, &Preferences::playSoundWhenDoneChanged,
                              &Preferences::keepSourceDatesChanged, &Preferences::skipAlreadyConvertedChanged,
                              &Preferences::copyCompanionFilesChanged, &Preferences::cueSheetEncodingChanged,
                              &Preferences::replayGainChanged, &Preferences::installUpdatesAutomaticallyChanged,
                              &Preferences::customFFmpegPathChanged})
        connect(&preferences, notify, this, &SettingsView::refreshPreferences);
    connect(&m_model, &AppModel::toolsChanged, this, &SettingsView::refreshTools);
    connect(&m_model, &AppModel::ffmpegVersionChanged, this, &SettingsView::refreshTools);
    connect(&m_model, &AppModel::hardwareEncodersChanged, this, &SettingsView::refreshTools);
    // Restart Now is disabled during a batch, so the update row has to follow the start and end of
    // conversions too.
    connect(&m_model, &AppModel::isConvertingChanged, this, &SettingsView::refreshUpdate);
    if (m_updater)
        connect(m_updater, &Updater::phaseChanged, this, &SettingsView::refreshUpdate);
    // Nothing has been filled in until here. refreshPreferences() does not fit the height itself;
    // the two calls after it do, with the final visibility of its button taken into account.
    refreshPreferences();
    refreshUpdate();
    refreshTools();
}

// Speaks of the encoders that were found, not of whether the toggle is on.
QString SettingsView::hardwareCaption(const HardwareEncoders &encoders)
{
    if (encoders.encoders.isEmpty())
        return tr("No working VA-API encoder was found: video is encoded in software.");
    return tr("H.264 and HEVC are encoded by the graphics chip: much faster, with slightly larger files at the same "
              "quality.");
}

QString SettingsView::versionLine(const QString &version, qint64 build)
{
    return tr("Version %1 (build %2)").arg(version).arg(build);
}

// A reason why this copy cannot update wins over any phase. Otherwise the phase gives the text;
// for a failure or an older version on offer, that is the message the phase carries.
QString SettingsView::updateStatus(const std::optional<QString> &cannotUpdate, const UpdatePhase &phase)
{
    if (cannotUpdate)
        return *cannotUpdate;
    // Not every phase has a manifest. The version is then empty, and the texts for idle, checking
    // and up to date do not use it.
    const QString version = phase.manifest() ? phase.manifest()->version : QString();
    // Without a default label a compiler can warn when a new kind is not handled here; the empty
    // return below covers a value outside the enum.
    switch (phase.kind()) {
    case UpdatePhase::Kind::idle: return tr("Not checked yet");
    case UpdatePhase::Kind::checking: return tr("Checking\u2026");
    case UpdatePhase::Kind::upToDate: return tr("You have the latest version");
    case UpdatePhase::Kind::downloading: return tr("Downloading version %1\u2026").arg(version);
    case UpdatePhase::Kind::ready: return tr("Version %1 is ready").arg(version);
    case UpdatePhase::Kind::installing: return tr("Installing version %1\u2026").arg(version);
    case UpdatePhase::Kind::failed:
    case UpdatePhase::Kind::olderOffered: return phase.message();
    }
    return {};
}

QColor SettingsView::missingColor()
{
    return AppColors::failureText();
}

// Makes a small, muted label: a 10 point font becomes 9 points. Wrapping makes its height depend
// on the width, which is why fitHeight() asks the layout for a height at the window's width.
QLabel *SettingsView::caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    // The colour comes from the view's palette at this moment and is set on the label itself.
    setTextColor(label, palette().color(QPalette::PlaceholderText));
    return label;
}

QWidget *SettingsView::conversionSection()
{
    auto *section = new QGroupBox(tr("Conversion"));
    auto *form = new QFormLayout(section);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    Preferences &preferences = m_model.preferences();
    m_concurrency = new QSpinBox;
    // The range comes before the connection below. A new spin box starts at 0, and raising it to 1
    // emits valueChanged, which would otherwise be stored as if the person had chosen it.
    m_concurrency->setRange(1, 16);
    m_concurrency->setSingleStep(1);
    // Holding an arrow down keeps a steady pace, which suits a range of just 16 values.
    m_concurrency->setAccelerated(false);
    connect(m_concurrency, &QSpinBox::valueChanged, &preferences, &Preferences::setMaxConcurrentJobs);
    auto *concurrencyRow = new QHBoxLayout;
    auto *concurrencyLabel = new QLabel(tr("Simultaneous conversions"));
    // The label names the stepper for a screen reader, not the section's title.
    concurrencyLabel->setBuddy(m_concurrency);
    concurrencyRow->addWidget(concurrencyLabel);
    concurrencyRow->addStretch();
    concurrencyRow->addWidget(m_concurrency);
    form->addRow(concurrencyRow);

    m_hardware = new QCheckBox(tr("Hardware acceleration (VA-API)"));
    connect(m_hardware, &QCheckBox::toggled, &preferences, &Preferences::setHardwareAcceleration);
    // Empty for now: refreshTools() writes the text, as it depends on the encoders found.
    m_hardwareCaption = caption({});
    form->addRow(toggleWithCaption(m_hardware, m_hardwareCaption));

    m_keepSubfolders = new QCheckBox(tr("Keep subfolders"));
    connect(m_keepSubfolders, &QCheckBox::toggled, &preferences, &Preferences::setPreserveFolderStructure);
    form->addRow(toggleWithCaption(
        m_keepSubfolders,
        caption(tr("With a custom destination folder, recreates the structure of the added folders."))));

    // Titles that say enough by themselves: the window must fit small screens.
    m_keepDates = new QCheckBox(tr("Keep the source's dates"));
    m_keepDates->setToolTip(tr("Each converted file gets the modification date of the file it was made from."));
    connect(m_keepDates, &QCheckBox::toggled, &preferences, &Preferences::setKeepSourceDates);
    form->addRow(m_keepDates);

    m_skipExisting = new QCheckBox(tr("Skip files already converted"));
    m_skipExisting->setToolTip(
        tr("A file whose converted file is already there, at least as new, is not converted again."));
    connect(m_skipExisting, &QCheckBox::toggled, &preferences, &Preferences::setSkipAlreadyConverted);
    form->addRow(m_skipExisting);

    // refreshPreferences() enables this one only while Keep subfolders is on.
    m_companions = new QCheckBox(tr("Copy covers, lyrics and cue sheets"));
    m_companions->setToolTip(tr("Cover images, .lrc and .cue files beside the music are copied too; a cue sheet then "
                                "names the converted files."));
    connect(m_companions, &QCheckBox::toggled, &preferences, &Preferences::setCopyCompanionFiles);
    form->addRow(m_companions);

    // A sheet that is neither marked nor valid UTF-8 may be in any of the encodings rippers
    // used: whoever knows where the albums came from says which.
    m_cueEncoding = new QComboBox;
    // The person sees the label, while the name in the item data is what gets stored and looked up
    // again.
    for (const CueSheetEncoding::Choice &choice : CueSheetEncoding::offered())
        m_cueEncoding->addItem(choice.label, choice.name);
    m_cueEncoding->setAccessibleName(tr("Cue sheet encoding"));
    m_cueEncoding->setToolTip(tr("For cue sheets not written in UTF-8. Automatic reads them as Western "
                                 "(Windows-1252). Applies to albums added after the change."));
    connect(m_cueEncoding, &QComboBox::activated, &preferences, [this, &preferences](int index) {
        preferences.setCueSheetEncoding(m_cueEncoding->itemData(index).toString());
    });
    auto *cueEncodingCaption = new QLabel(tr("Cue sheet encoding"));
    cueEncodingCaption->setBuddy(m_cueEncoding);
    auto *cueEncodingRow = new QHBoxLayout;
    cueEncodingRow->addWidget(cueEncodingCaption);
    cueEncodingRow->addStretch();
    cueEncodingRow->addWidget(m_cueEncoding);
    form->addRow(cueEncodingRow);

    // Two check boxes edit one setting with three values: off, track and album. The first switches
    // between off and the rest, the second between track and album.
    m_replayGain = new QCheckBox(tr("Write ReplayGain values"));
    m_replayGain->setToolTip(tr("Each file's loudness is measured while it converts and written into FLAC, Ogg, Opus, "
                                "MP3, AIFF and WMA files, so players can even out the volume."));
    m_albumGain = new QCheckBox(tr("Album values for each folder"));
    m_albumGain->setToolTip(tr("The files of one folder, or the tracks of one cue sheet, also get their loudness "
                               "together; they take their names once the last of them is converted."));
    connect(m_replayGain, &QCheckBox::toggled, &preferences, [this, &preferences](bool on) {
        // Reads the album box as it stands now. Switching off in album mode stores off, and the
        // refresh that follows unticks the album box; switching on again therefore gives track,
        // not album.
        const ReplayGainMode album = m_albumGain->isChecked() ? ReplayGainMode::album : ReplayGainMode::track;
        preferences.setReplayGain(on ? album : ReplayGainMode::off);
    });
    // Unticking means track and not off, because this box is enabled only while ReplayGain is on.
    connect(m_albumGain, &QCheckBox::toggled, &preferences,
            [&preferences](bool on) { preferences.setReplayGain(on ? ReplayGainMode::album : ReplayGainMode::track); });
    form->addRow(m_replayGain);
    form->addRow(m_albumGain);

    m_sound = new QCheckBox(tr("Play a sound when finished"));
    connect(m_sound, &QCheckBox::toggled, &preferences, &Preferences::setPlaySoundWhenDone);
    form->addRow(m_sound);
    return section;
}

QWidget *SettingsView::updatesSection()
{
    auto *section = new QGroupBox(tr("Updates"));
    auto *form = new QFormLayout(section);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    // With another source of updates the toggle and its caption are not made and their pointers
    // stay null, so code that uses them has to check first.
    if (m_updateSource == UpdateSource::application) {
        m_installAutomatically = new QCheckBox(tr("Install updates automatically"));
        connect(m_installAutomatically, &QCheckBox::toggled, &m_model.preferences(),
                &Preferences::setInstallUpdatesAutomatically);
        m_installAutomaticallyCaption =
            caption(tr("Updates download in the background and install when you quit the app."));
        form->addRow(toggleWithCaption(m_installAutomatically, m_installAutomaticallyCaption));
    }

    // A copy run outside an app folder has no Info.plist for the updater to read; the version
    // it was built as is the truth then.
    const std::optional<QString> version = m_updater ? m_updater->version() : std::nullopt;
    // build() is asked only when there is a version, and a version exists only with an updater, so
    // the pointer is not null here.
    m_version = new QLabel(version ? versionLine(*version, m_updater->build())
                                   : versionLine(QStringLiteral(PELORIN_VERSION), PELORIN_BUILD));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // refreshUpdate() fills this in; it can be selected so that a failure message can be copied.
    m_updateStatus = caption({});
    m_updateStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *versionColumn = new QVBoxLayout;
    versionColumn->setSpacing(2);
    versionColumn->addWidget(m_version);
    versionColumn->addWidget(m_updateStatus);

    // Both buttons share the row, and refreshUpdate() shows at most one of them: Restart Now once
    // an update is ready, Check Now before that, and neither where a package manager brings the
    // updates.
    m_checkNow = new QPushButton(tr("Check Now"));
    m_restartNow = new QPushButton(tr("Restart Now"));
    // Without an updater the buttons stay unconnected; refreshUpdate() then disables or hides
    // them.
    if (m_updater) {
        connect(m_checkNow, &QPushButton::clicked, m_updater, &Updater::check);
        connect(m_restartNow, &QPushButton::clicked, m_updater, &Updater::installAndRestart);
    }
    // The status takes the width the button leaves, so a long reason wraps instead of pushing it out.
    auto *row = new QHBoxLayout;
    row->addLayout(versionColumn, 1);
    row->addWidget(m_checkNow, 0, Qt::AlignVCenter);
    row->addWidget(m_restartNow, 0, Qt::AlignVCenter);
    form->addRow(row);
    return section;
}

QWidget *SettingsView::ffmpegSection()
{
    auto *section = new QGroupBox(tr("ffmpeg"));
    auto *form = new QFormLayout(section);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_location = new QLabel;
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A long path wraps within the fixed width instead of being cut off, and fitHeight() makes
    // room for the extra lines.
    m_location->setWordWrap(true);
    form->addRow(tr("Location"), m_location);
    m_ffmpegVersion = new QLabel;
    m_ffmpegVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_ffmpegVersion->setWordWrap(true);
    form->addRow(tr("Version"), m_ffmpegVersion);

    m_choose = new QPushButton(tr("Choose\u2026"));
    // The panels run the choice of a folder or file. The view learns of the result through the
    // signals of the model and the preferences.
    connect(m_choose, &QPushButton::clicked, m_panels, &AppPanels::chooseFFmpegLocation);
    m_automaticDetection = new QPushButton(tr("Use Automatic Detection"));
    // Clears the stored path first, so that the search after it no longer finds a custom location
    // to go by. The search runs even when no path was stored.
    connect(m_automaticDetection, &QPushButton::clicked, this, [this] {
        if (!m_model.preferences().customFFmpegPath().isEmpty())
            m_model.preferences().setCustomFFmpegPath({});
        m_model.refreshTools();
    });
    m_searchAgain = new QPushButton(tr("Search Again"));
    connect(m_searchAgain, &QPushButton::clicked, &m_model, &AppModel::refreshTools);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addWidget(m_automaticDetection);
    buttons->addStretch();
    buttons->addWidget(m_searchAgain);
    form->addRow(buttons);
    return section;
}

void SettingsView::refreshPreferences()
{
    // Showing the stored values is not a change: without the blockers each control would write
    // its value straight back, defaults included, into a settings file nobody touched.
    const QSignalBlocker blockConcurrency(m_concurrency);
    // toggled fires on setChecked() too, not just on a click, so the toggles connected to setters
    // need blocking. The blockers last until the end of the method and cover all the calls below.
    const QSignalBlocker blockHardware(m_hardware);
    const QSignalBlocker blockKeepSubfolders(m_keepSubfolders);
    const QSignalBlocker blockSound(m_sound);
    const QSignalBlocker blockKeepDates(m_keepDates);
    const QSignalBlocker blockSkipExisting(m_skipExisting);
    const QSignalBlocker blockCompanions(m_companions);
    const QSignalBlocker blockCueEncoding(m_cueEncoding);
    // Both ReplayGain boxes must be blocked together: each handler writes the whole setting, so
    // showing track mode could otherwise store an intermediate value while the second box still
    // has its old state.
    const QSignalBlocker blockReplayGain(m_replayGain);
    const QSignalBlocker blockAlbumGain(m_albumGain);
    // The toggle may be null here; QSignalBlocker accepts that and does nothing.
    const QSignalBlocker blockInstall(m_installAutomatically);
    const Preferences &preferences = m_model.preferences();
    // The spin box clamps to its range: a stored 20 shows as 16, and with the signal blocked the
    // stored value stays as it is.
    m_concurrency->setValue(preferences.maxConcurrentJobs());
    m_hardware->setChecked(preferences.hardwareAcceleration());
    m_keepSubfolders->setChecked(preferences.preserveFolderStructure());
    m_sound->setChecked(preferences.playSoundWhenDone());
    m_keepDates->setChecked(preferences.keepSourceDates());
    m_skipExisting->setChecked(preferences.skipAlreadyConverted());
    m_companions->setChecked(preferences.copyCompanionFiles());
    // A disabled toggle keeps showing its stored value, so turning Keep subfolders on again brings
    // the earlier choice back.
    m_companions->setEnabled(preferences.preserveFolderStructure());
    // A stored name that is not on offer gives -1 from findData() and shows as the first entry,
    // without being overwritten.
    m_cueEncoding->setCurrentIndex(std::max(0, m_cueEncoding->findData(preferences.cueSheetEncoding())));
    // Off leaves both boxes unticked and the second disabled, track ticks the first, album ticks
    // both.
    m_replayGain->setChecked(preferences.replayGain() != ReplayGainMode::off);
    m_albumGain->setChecked(preferences.replayGain() == ReplayGainMode::album);
    m_albumGain->setEnabled(preferences.replayGain() != ReplayGainMode::off);
    if (m_installAutomatically)
        m_installAutomatically->setChecked(preferences.installUpdatesAutomatically());
    m_automaticDetection->setVisible(!preferences.customFFmpegPath().isEmpty());
}

// Derives the whole update row from the updater's state and the running batch, keeping nothing
// from the call before, so it can run at any time after the sections exist.
void SettingsView::refreshUpdate()
{
    // The status line and the two hidden buttons are all there is to set in this case: the install
    // toggle was not made, and there is no updater to ask.
    if (m_updateSource == UpdateSource::packageManager) {
        m_updateStatus->setText(tr("Updates come from your system's package manager."));
        m_checkNow->setVisible(false);
        m_restartNow->setVisible(false);
        fitHeight();
        return;
    }
    // An application copy can lack an updater. It is then treated like one that cannot update,
    // with an idle phase standing in so that the code below needs no further null checks.
    const std::optional<QString> cannotUpdate =
        m_updater ? m_updater->cannotUpdate() : std::optional(tr("This build cannot update itself"));
    const UpdatePhase phase = m_updater ? m_updater->phase() : UpdatePhase::idle();
    m_updateStatus->setText(updateStatus(cannotUpdate, phase));

    const bool ready = phase.kind() == UpdatePhase::Kind::ready;
    // Restart Now appears with a ready update and takes the place of Check Now. During a batch it
    // stays visible but disabled, since a restart would cut the conversions off.
    m_restartNow->setVisible(ready);
    m_restartNow->setEnabled(!m_model.isConverting());
    m_checkNow->setVisible(!ready);
    // Disabled during a check, so that a second one is not started on top of it, and where the
    // copy cannot update at all.
    m_checkNow->setEnabled(!cannotUpdate && phase.kind() != UpdatePhase::Kind::checking);
    // Automatic installation means nothing where this copy cannot update: the switch is off
    // limits and its caption gives way to the status, which says why.
    if (m_installAutomatically) {
        m_installAutomatically->setEnabled(!cannotUpdate);
        m_installAutomaticallyCaption->setVisible(!cannotUpdate);
    }
    // The status may have wrapped onto more lines and the caption may have come or gone, so the
    // height is worked out last.
    fitHeight();
}

// The phase has a signal connected here, but the reason a copy cannot update has none, so it is
// asked for again whenever the window appears. Doing this before the base class call gives the
// window its right height from the start.
void SettingsView::showEvent(QShowEvent *event)
{
    refreshUpdate();
    QWidget::showEvent(event);
}

// Shows where ffmpeg was found, its version and what the encoders allow. It runs for three
// separate model signals, so it must cope with tools that are known before their version is.
void SettingsView::refreshTools()
{
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    // Missing tools are tested first, because the branches after this one dereference them. The
    // failure colour set here is replaced by the secondary one as soon as tools turn up.
    if (!m_model.tools()) {
        m_location->setText(tr("Not found"));
        setTextColor(m_location, missingColor());
    } else if (m_model.tools()->isBundled()) {
        m_location->setText(tr("Built into the app"));
        setTextColor(m_location, secondary);
    } else {
        // Shows the folder and not the program: /usr/bin/ffmpeg gives /usr/bin, which is then
        // abbreviated for display.
        const QString folder = QFileInfo(m_model.tools()->ffmpeg.toLocalFile()).absolutePath();
        m_location->setText(Formatting::abbreviatedPath(QUrl::fromLocalFile(folder)));
        setTextColor(m_location, secondary);
    }
    // A dash stands in while no version is known, whether ffmpeg is missing or has not reported
    // one yet.
    m_ffmpegVersion->setText(m_model.ffmpegVersion().value_or(QStringLiteral("\u2014")));
    m_hardwareCaption->setText(hardwareCaption(m_model.hardwareEncoders()));
    fitHeight();
}

// The window is exactly as tall as its content at its fixed width, and follows it.
void SettingsView::fitHeight()
{
    // Wrapped labels need more height the narrower they are, so the layout is asked for its height
    // at the fixed width. The plain size hint serves a layout whose height does not depend on the
    // width. Fixing the height also keeps the person from resizing the window, so each change of
    // text or visibility that alters the content's height needs a call here.
    setFixedHeight(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(fixedWidth)
                                                 : layout()->totalSizeHint().height());
}
