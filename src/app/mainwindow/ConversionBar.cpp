/*
 * Builds the rows in which the person picks format, quality, options and destination, and starts,
 * pauses or stops a batch. A choice is written to the preferences, whose change signals call the
 * refresh methods that set the widgets, so the store and not the widget holds the truth. The state
 * of the batch comes from the model in the same way, with bursts folded by a frame coalescer. The
 * buttons trigger the window's actions and copy their text, icon and enabled state. The build
 * methods must run before any refresh, as they create the widgets.
 */
#include "ConversionBar.h"

#include "AppIcons.h"
#include "AppPanels.h"
#include "BatchProgressBar.h"
#include "BatchStatusText.h"
#include "BatchSummary.h"
#include "ElidedLinkButton.h"
#include "FileListModel.h"
#include "ObjectNames.h"
#include "media/Formatting.h"
#include "model/AppModel.h"
#include "platform/FileRevealer.h"
#include "settings/Preferences.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least caption width in pixels; rowCaptionWidth() goes above it only for longer translations.
constexpr int captionWidth = 58;

// The width of the captions that start the two rows, the same for both so that the pickers after
// them line up, and wide enough for the longer one in the language shown.
int rowCaptionWidth(const QWidget &bar)
{
    const QFontMetrics metrics(bar.font());
    // If the two texts measure 40 and 45 pixels, the candidates are 58, 42 and 47 and the width
    // stays 58; a translation of 70 pixels makes it 72 in both rows.
    return std::max({captionWidth, metrics.horizontalAdvance(ConversionBar::tr("Format")) + 2,
                     metrics.horizontalAdvance(ConversionBar::tr("Save to")) + 2});
}

// `fixedWidth` 0: as wide as the text.
QLabel *caption(const QString &text, QWidget *parent, int fixedWidth)
{
    auto *label = new QLabel(text, parent);
    QPalette palette = label->palette();
    QColor secondary = palette.color(QPalette::WindowText);
    // Dimmed through transparency and not a fixed grey, so the caption suits both light and dark
    // themes.
    secondary.setAlphaF(0.65);
    palette.setColor(QPalette::WindowText, secondary);
    label->setPalette(palette);
    if (fixedWidth > 0)
        label->setFixedWidth(fixedWidth);
    return label;
}

QComboBox *picker(const QString &accessibleName, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setAccessibleName(accessibleName);
    // The width follows the entries, which matters because refreshFormat() refills some pickers
    // and layOut() measures them.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// A picker without a caption on screen. A screen reader on Linux names a picker by the label it
// belongs to, never by the picker's own name (which it takes for the value), so the picker gets
// a label that is never shown.
QComboBox *uncaptionedPicker(const QString &name, QWidget *parent)
{
    QComboBox *combo = picker(name, parent);
    auto *label = new QLabel(name, parent);
    label->setBuddy(combo);
    label->hide();
    return combo;
}

// Selects the entry whose data is `value`, without telling anyone: the store already has it.
void select(QComboBox *combo, const QVariant &value)
{
    const int index = combo->findData(value);
    // A value that is not in the list gives -1 and leaves the selection as it is. The pickers are
    // connected through activated(), which Qt emits only for the person's own choice, so selecting
    // here does not write back to the preferences.
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// A group of widgets laid out in a row, with no margins of its own.
QWidget *group(QWidget *parent, int spacing, QHBoxLayout **layout)
{
    auto *widget = new QWidget(parent);
    *layout = new QHBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

} // namespace

// The model, its preferences, the panels and the summary are held by reference and the actions by
// pointer, so all of them must outlive the bar. The revealer may be null.
ConversionBar::ConversionBar(AppModel &model, AppPanels &panels, std::shared_ptr<FileRevealer> revealer,
                             BatchSummary &summary, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_panels(panels)
    , m_preferences(model.preferences())
    , m_revealer(std::move(revealer))
    , m_actions(actions)
    , m_summary(summary)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(12);
    // What the last batch did, over the rows, until something changes.
    m_summaryRow = new QWidget(this);
    auto *summaryLayout = new QHBoxLayout(m_summaryRow);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->setSpacing(6);
    m_summaryLabel = new QLabel(m_summaryRow);
    summaryLayout->addWidget(m_summaryLabel);
    m_showFailed = new ElidedLinkButton(m_summaryRow);
    // The text and tooltip are taken from the action once, here; unlike the main and pause
    // buttons, this link does not follow later changes of its action.
    m_showFailed->setText(m_actions.showFailed->text());
    m_showFailed->setToolTip(m_actions.showFailed->toolTip());
    connect(m_showFailed, &ElidedLinkButton::clicked, m_actions.showFailed, &QAction::trigger);
    summaryLayout->addWidget(m_showFailed);
    summaryLayout->addStretch(1);
    layout->addWidget(m_summaryRow);
    // Both rows must exist before the lines below, which put them in the layout, name their
    // widgets and connect the refresh methods that use them.
    buildFirstRow();
    buildSecondRow();
    layout->addWidget(m_firstRow);
    // The second row has no member of its own and is reached as the parent of the stack inside it.
    layout->addWidget(m_statusStack->parentWidget());
    nameObjects({{m_summaryRow, "summaryRow"},
                 {m_summaryLabel, "summaryLabel"},
                 {m_showFailed, "showFailedButton"},
                 {m_firstRow, "firstRow"},
                 {m_mainPickers, "mainPickers"},
                 {m_optionPickers, "optionPickers"},
                 {m_format, "formatPicker"},
                 {m_preset, "presetPicker"},
                 {m_sampleRate, "sampleRatePicker"},
                 {m_channels, "channelsPicker"},
                 {m_resolution, "resolutionPicker"},
                 {m_destination, "destinationPicker"},
                 {m_folderButton, "folderButton"},
                 {m_changeFolder, "changeFolderButton"},
                 {m_destinationGroup, "destinationGroup"},
                 {m_progressGroup, "progressGroup"},
                 {m_progressLabel, "progressLabel"},
                 {m_progressBar, "progressBar"},
                 {m_mainButton, "mainButton"},
                 {m_pauseButton, "pauseButton"}});

    // A new format brings other presets and sample rates, so the lists are rebuilt; the options
    // further down only need their selection and visibility set again.
    connect(&m_preferences, &Preferences::formatChanged, this, &ConversionBar::refreshFormat);
    connect(&m_preferences, &Preferences::presetByFormatChanged, this, &ConversionBar::refreshFormat);
    connect(&m_preferences, &Preferences::sampleRateChanged, this, &ConversionBar::refreshOptions);
    connect(&m_preferences, &Preferences::channelsChanged, this, &ConversionBar::refreshOptions);
    connect(&m_preferences, &Preferences::resolutionChanged, this, &ConversionBar::refreshOptions);
    connect(&m_preferences, &Preferences::outputLocationChanged, this, &ConversionBar::refreshDestination);
    connect(&m_preferences, &Preferences::outputFolderPathChanged, this, &ConversionBar::refreshDestination);

    // Whether a batch runs, and how far it is, follows the model; bursts of item changes are
    // folded into one refresh per frame.
    connect(&m_model, &AppModel::isConvertingChanged, this, &ConversionBar::refreshBatch);
    // State changes refresh at once, without waiting for the frame, so the buttons and the shown
    // page switch without delay.
    connect(&m_model, &AppModel::isStoppingChanged, this, &ConversionBar::refreshBatch);
    connect(&m_model, &AppModel::isPausedChanged, this, &ConversionBar::refreshBatch);
    connect(&m_model, &AppModel::toolsChanged, this, &ConversionBar::refreshBatch);
    connect(&m_model, &AppModel::batchChanged, &m_batchFrame, &FrameCoalescer::request);
    connect(&m_model, &AppModel::itemsInserted, &m_batchFrame, &FrameCoalescer::request);
    connect(&m_model, &AppModel::itemsRemoved, &m_batchFrame, &FrameCoalescer::request);
    connect(&m_model, &AppModel::itemsReset, &m_batchFrame, &FrameCoalescer::request);
    // Only status and progress show in the bar, so changes to other fields of an item ask for no
    // refresh.
    connect(&m_model, &AppModel::itemChanged, this, [this](qsizetype, ConversionItem::Fields fields) {
        if (fields.testAnyFlags(ConversionItem::Field::status | ConversionItem::Field::progress))
            m_batchFrame.request();
    });
    connect(&m_batchFrame, &FrameCoalescer::due, this, &ConversionBar::refreshBatch);
    connect(&m_batchFrame, &FrameCoalescer::due, this, &ConversionBar::refreshSummary);
    // The count of files that cannot be converted depends on the format, so it is made again for
    // each new one.
    connect(&m_preferences, &Preferences::formatChanged, this, &ConversionBar::refreshSummary);
    connect(&m_summary, &BatchSummary::changed, this, &ConversionBar::refreshSummary);
    refreshSummary();

    // The buttons follow the window's commands: their names, and whether they can be pressed.
    for (QAction *action : {m_actions.convert, m_actions.stop, m_actions.pause})
        connect(action, &QAction::changed, this, &ConversionBar::refreshButtons);

    // No signal has told the widgets their first values, so each part is filled once here.
    // refreshFormat() also sets the options and the layout of the first row, and refreshBatch()
    // also sets the buttons.
    refreshFormat();
    refreshDestination();
    refreshBatch();
}

void ConversionBar::buildFirstRow()
{
    // Two groups that sit side by side, or one above the other when the window is narrow.
    m_firstRow = new QWidget(this);
    // Made as a QBoxLayout and not a QHBoxLayout because layOut() casts to this type and changes
    // its direction.
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight, m_firstRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QHBoxLayout *mainLayout = nullptr;
    m_mainPickers = group(m_firstRow, 16, &mainLayout);
    QHBoxLayout *optionsLayout = nullptr;
    m_optionPickers = group(m_firstRow, 16, &optionsLayout);
    // The row gives way below its natural width: layOut() then stacks the groups.
    m_firstRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    QHBoxLayout *formatLayout = nullptr;
    QWidget *formatGroup = group(m_mainPickers, 6, &formatLayout);
    QLabel *formatCaption = caption(tr("Format"), formatGroup, rowCaptionWidth(*this));
    formatLayout->addWidget(formatCaption);
    m_format = picker(tr("Format"), formatGroup);
    // A screen reader names a picker by the label it belongs to (on Linux, not by its own name).
    formatCaption->setBuddy(m_format);
    // The picker is the parent of the model, so the model is deleted with it.
    auto *formats = new QStandardItemModel(m_format);
    const auto addSection = [&](const QString &title, const QList<OutputFormat> &entries) {
        auto *header = new QStandardItem(title);
        // Without flags a section title can be neither chosen nor highlighted. It also carries no
        // user data, so select() cannot land on it by a format's value.
        header->setFlags(Qt::NoItemFlags);
        QFont bold = m_format->font();
        bold.setBold(true);
        header->setFont(bold);
        formats->appendRow(header);
        for (const OutputFormat &format : entries) {
            auto *entry = new QStandardItem(format.displayName());
            entry->setData(format.rawValue(), Qt::UserRole);
            formats->appendRow(entry);
        }
    };
    addSection(tr("Audio"), OutputFormat::audioFormats());
    addSection(tr("Video"), OutputFormat::videoFormats());
    m_format->setModel(formats);
    formatLayout->addWidget(m_format);
    mainLayout->addWidget(formatGroup);

    QHBoxLayout *presetLayout = nullptr;
    QWidget *presetGroup = group(m_mainPickers, 6, &presetLayout);
    QLabel *presetCaption = caption(tr("Quality"), presetGroup, 0);
    presetLayout->addWidget(presetCaption);
    m_preset = picker(tr("Quality"), presetGroup);
    presetCaption->setBuddy(m_preset);
    m_preset->setMinimumWidth(165);
    presetLayout->addWidget(m_preset);
    mainLayout->addWidget(presetGroup);

    m_sampleRate = uncaptionedPicker(tr("Sample Rate"), m_optionPickers);
    m_sampleRate->setToolTip(tr("Sample rate"));
    optionsLayout->addWidget(m_sampleRate);

    m_channels = uncaptionedPicker(tr("Channels"), m_optionPickers);
    m_channels->setToolTip(tr("Audio channels"));
    for (AudioChannels channels : allAudioChannels())
        m_channels->addItem(label(channels), rawValue(channels));
    optionsLayout->addWidget(m_channels);

    m_resolution = uncaptionedPicker(tr("Resolution"), m_optionPickers);
    m_resolution->setToolTip(tr("Reduces the resolution (never enlarges)"));
    for (VideoResolution resolution : allVideoResolutions())
        m_resolution->addItem(label(resolution), rawValue(resolution));
    optionsLayout->addWidget(m_resolution);
    row->addWidget(m_mainPickers, 0, Qt::AlignLeft);
    row->addWidget(m_optionPickers, 0, Qt::AlignLeft);
    row->addStretch(1);

    // The lookup returns nothing for data that names no format, and then the stored format stays.
    // The pickers below guard their values in the same way, apart from the preset, whose id is
    // stored as it is.
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        if (const auto format = OutputFormat::fromRawValue(m_format->itemData(index).toString()))
            m_preferences.setFormat(*format);
    });
    connect(m_preset, &QComboBox::activated, this,
            [this](int index) { m_preferences.setPresetID(m_preset->itemData(index).toString()); });
    // Sample rates are kept as numbers, while the other pickers keep their values as strings,
    // hence toLongLong().
    connect(m_sampleRate, &QComboBox::activated, this, [this](int index) {
        if (const auto rate = audioSampleRateFromRawValue(m_sampleRate->itemData(index).toLongLong()))
            m_preferences.setSampleRate(*rate);
    });
    connect(m_channels, &QComboBox::activated, this, [this](int index) {
        if (const auto channels = audioChannelsFromRawValue(m_channels->itemData(index).toString()))
            m_preferences.setChannels(*channels);
    });
    connect(m_resolution, &QComboBox::activated, this, [this](int index) {
        if (const auto resolution = videoResolutionFromRawValue(m_resolution->itemData(index).toString()))
            m_preferences.setResolution(*resolution);
    });
}

void ConversionBar::buildSecondRow()
{
    QHBoxLayout *row = nullptr;
    QWidget *secondRow = group(this, 12, &row);
    // The same 30 pixels as the two buttons, so the row does not get lower when a page with
    // smaller widgets is shown.
    secondRow->setMinimumHeight(30);
    // Holds the destination page and the progress page in one place; refreshBatch() chooses
    // between them, while the buttons stay beside the stack.
    m_statusStack = new QStackedWidget(secondRow);

    QHBoxLayout *destinationLayout = nullptr;
    m_destinationGroup = group(m_statusStack, 6, &destinationLayout);
    QLabel *destinationCaption = caption(tr("Save to"), m_destinationGroup, rowCaptionWidth(*this));
    destinationLayout->addWidget(destinationCaption);
    m_destination = picker(tr("Save to"), m_destinationGroup);
    destinationCaption->setBuddy(m_destination);
    m_destination->addItem(tr("Same folder as source"), rawValue(OutputLocation::sourceFolder));
    m_destination->addItem(tr("Custom folder"), rawValue(OutputLocation::customFolder));
    destinationLayout->addWidget(m_destination);
    m_destination->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The path takes its natural width and is the only part of the row that gives way.
    m_folderButton = new ElidedLinkButton(m_destinationGroup);
    m_folderButton->setIcon(AppIcons::folder());
    destinationLayout->addWidget(m_folderButton);
    m_changeFolder = new QPushButton(tr("Change…"), m_destinationGroup);
    m_changeFolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    destinationLayout->addWidget(m_changeFolder);
    destinationLayout->addStretch(1);
    m_statusStack->addWidget(m_destinationGroup);

    QHBoxLayout *progressLayout = nullptr;
    m_progressGroup = group(m_statusStack, 12, &progressLayout);
    m_progressLabel = caption(QString(), m_progressGroup, 0);
    progressLayout->addWidget(m_progressLabel);
    m_progressBar = new BatchProgressBar(m_progressGroup);
    // Steps of a tenth of a percent, so a long batch moves smoothly; refreshBatch() scales its
    // fraction to this range.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setAccessibleName(tr("Batch progress"));
    progressLayout->addWidget(m_progressBar, 1);
    m_statusStack->addWidget(m_progressGroup);
    row->addWidget(m_statusStack, 1);

    m_pauseButton = new QPushButton(secondRow);
    m_pauseButton->setMinimumHeight(30);
    m_pauseButton->setIconSize(QSize(16, 16));
    row->addWidget(m_pauseButton);

    m_mainButton = new QPushButton(secondRow);
    m_mainButton->setMinimumWidth(100);
    m_mainButton->setMinimumHeight(30);
    m_mainButton->setIconSize(QSize(16, 16));
    row->addWidget(m_mainButton);

    connect(m_destination, &QComboBox::activated, this, &ConversionBar::chooseDestination);
    // The result is not needed: a chosen folder reaches the bar through the preferences' signal,
    // and a cancelled dialog changes nothing.
    connect(m_changeFolder, &QPushButton::clicked, this, [this] { m_panels.chooseOutputFolder(); });
    connect(m_folderButton, &ElidedLinkButton::clicked, this, [this] {
        // Does nothing when no folder is stored or no revealer was given.
        if (const auto folder = m_preferences.outputFolderURL(); folder && m_revealer)
            m_revealer->openFolder(*folder);
    });
    connect(m_mainButton, &QPushButton::clicked, this, &ConversionBar::convertOrStop);
    connect(m_pauseButton, &QPushButton::clicked, m_actions.pause, &QAction::trigger);
}

void ConversionBar::refreshFormat()
{
    const OutputFormat format = m_preferences.format();
    select(m_format, format.rawValue());
    // Clearing drops the selection as well, so the list is filled first and the stored preset
    // selected afterwards.
    m_preset->clear();
    for (const QualityPreset &preset : format.presets())
        m_preset->addItem(preset.label, preset.id);
    select(m_preset, m_preferences.presetID());

    m_sampleRate->clear();
    for (AudioSampleRate rate : format.sampleRateOptions())
        m_sampleRate->addItem(label(rate), rawValue(rate));
    // Selects the stored rate in the list just refilled, and sets again which options are visible,
    // since that depends on format and preset.
    refreshOptions();
}

void ConversionBar::refreshOptions()
{
    const OutputFormat format = m_preferences.format();
    select(m_sampleRate, rawValue(m_preferences.sampleRate()));
    select(m_channels, rawValue(m_preferences.channels()));
    select(m_resolution, rawValue(m_preferences.resolution()));
    // Options that do not apply are hidden; their stored values stay for later.
    const bool video = format.isVideo();
    // A list with a single rate offers no choice, so the picker appears only for audio formats
    // with two or more.
    m_sampleRate->setVisible(!video && format.sampleRateOptions().size() >= 2);
    m_channels->setVisible(!video);
    // Visible for video formats other than GIF, and there only while the preset is not "copy".
    m_resolution->setVisible(video && format != OutputFormat::gif
                             && m_preferences.presetID() != QLatin1StringView("copy"));
    // Hidden pickers take no room, so showing or hiding one can change whether the two groups fit
    // side by side.
    layOut();
}

void ConversionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ConversionBar::layOut()
{
    auto *row = static_cast<QBoxLayout *>(m_firstRow->layout());
    // These widths do not depend on the row's direction, so switching it cannot change the answer
    // and set off a flip back and forth.
    const int main = m_mainPickers->sizeHint().width();
    const int options = m_optionPickers->sizeHint().width();
    // The row's own size hint is ignored, so this minimum is what keeps the wider group whole when
    // the groups are stacked.
    m_firstRow->setMinimumWidth(std::max(main, options));
    const int available =
        contentsRect().width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    // With groups of 380 and 250 pixels and a spacing of 10, 640 are needed. A bar 700 wide has
    // 660 left after its margins of 20 a side and keeps one line; at 670 it has 630 and stacks
    // them.
    const bool fits = main + row->spacing() + options <= available;
    const QBoxLayout::Direction direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (row->direction() != direction)
        row->setDirection(direction);
}

void ConversionBar::refreshDestination()
{
    select(m_destination, rawValue(m_preferences.outputLocation()));
    const std::optional<QUrl> folder = m_preferences.outputFolderURL();
    // A custom location without a stored folder has no path to show, so link and button stay
    // hidden then too.
    const bool custom = m_preferences.outputLocation() == OutputLocation::customFolder && folder;
    m_folderButton->setVisible(custom);
    m_changeFolder->setVisible(custom);
    if (!custom)
        return;
    // Shown without the trailing separator the stored folder URL carries.
    const QString path = QDir::cleanPath(folder->toLocalFile());
    m_folderButton->setText(Formatting::abbreviatedPath(QUrl::fromLocalFile(path)));
    m_folderButton->setToolTip(tr("Open %1 in File Manager").arg(path));
    m_folderButton->setAccessibleName(m_folderButton->toolTip());
}

void ConversionBar::chooseDestination(int index)
{
    // With a folder already stored, the test below ends before the dialog is opened, and switching
    // back to the custom folder asks nothing.
    const bool custom = m_destination->itemData(index).toString() == rawValue(OutputLocation::customFolder);
    // The first choice of a custom folder asks for the folder; cancelling keeps things as they were.
    if (custom && !m_preferences.outputFolderURL() && !m_panels.chooseOutputFolder()) {
        // The picker already shows the entry just clicked, so it is set back to the stored
        // location.
        refreshDestination();
        return;
    }
    m_preferences.setOutputLocation(custom ? OutputLocation::customFolder : OutputLocation::sourceFolder);
    refreshDestination();
}

void ConversionBar::refreshBatchNow()
{
    // Emits the pending due(), if there is one, which refreshes batch and summary and leaves no
    // late refresh for the next frame. The call after it covers the case where nothing was
    // pending.
    m_batchFrame.flush();
    refreshBatch();
}

void ConversionBar::refreshBatch()
{
    const bool converting = m_model.isConverting();
    // Until the last stopped conversion has ended, the batch is still on screen and nothing
    // can start.
    const bool stopping = m_model.isStopping();
    // Format and options are locked until the last conversion has ended, not just until the stop
    // is asked for.
    m_firstRow->setEnabled(!converting && !stopping);
    m_statusStack->setCurrentWidget(converting || stopping ? m_progressGroup : m_destinationGroup);
    if (converting || stopping) {
        m_progressLabel->setText(BatchStatusText::forBar(m_model));
        // A progress of 0.4567 becomes 457. The clamp keeps a value outside 0 to 1 within the
        // bar's range, since QProgressBar ignores values beyond it.
        m_progressBar->setValue(int(std::lround(std::clamp(m_model.batchProgress(), 0.0, 1.0) * 1000)));
    }
    refreshButtons();
}

void ConversionBar::refreshSummary()
{
    // The result of an ended batch goes before the forecast below; the two share one label, so
    // only one can show.
    if (m_summary.isShown()) {
        m_summaryRow->setVisible(true);
        // With failures the text ends in a dash that leads over to the link beside it, as in "8
        // converted, 1 failed —".
        m_summaryLabel->setText(m_summary.failed() > 0 ? tr("%1 \u2014").arg(m_summary.text()) : m_summary.text());
        m_showFailed->setVisible(m_summary.failed() > 0);
        return;
    }
    // Otherwise, before a batch, how many listed files the chosen format cannot be made from.
    m_showFailed->setVisible(false);
    const OutputFormat format = m_preferences.format();
    int cannot = 0;
    int analysed = 0;
    for (const auto &item : m_model.items()) {
        const ConversionStatus::Kind kind = item->status().kind();
        // Counts only files that have been analysed and still wait for conversion; without the
        // analysis it cannot be said whether the format fits.
        if (!item->info() || (kind != ConversionStatus::ready && kind != ConversionStatus::waiting))
            continue;
        ++analysed;
        // cannotConvert() returns a text, and one that is not empty counts as 1. With five files
        // listed, four of them analysed and one unfit, the label speaks of 1 of 4.
        cannot += !FileListModel::cannotConvert(*item, format).isEmpty();
    }
    m_summaryRow->setVisible(cannot > 0 && !m_model.isConverting());
    // %n takes the number of analysed files, which also selects the plural form; %1 and %2 are
    // filled afterwards.
    m_summaryLabel->setText(
        tr("%1 of %n file(s) cannot be converted to %2", nullptr, analysed).arg(cannot).arg(format.displayName()));
}

void ConversionBar::refreshButtons()
{
    // Gives the shortcut as the platform writes it, read from the action so that the tooltip keeps
    // up with a changed shortcut.
    const auto keys = [](const QAction *action) { return action->shortcut().toString(QKeySequence::NativeText); };
    const bool converting = m_model.isConverting();
    m_pauseButton->setVisible(converting);
    m_pauseButton->setText(m_actions.pause->text());
    m_pauseButton->setIcon(m_actions.pause->icon());
    m_pauseButton->setEnabled(m_actions.pause->isEnabled());
    m_pauseButton->setToolTip(m_model.isPaused() ? tr("Go on converting (%1)").arg(keys(m_actions.pause))
                                                 : tr("Hold the running conversions (%1)").arg(keys(m_actions.pause)));
    if (converting) {
        m_mainButton->setText(m_actions.stop->text());
        m_mainButton->setIcon(m_actions.stop->icon());
        m_mainButton->setToolTip(tr("Stop converting (%1)").arg(keys(m_actions.stop)));
        m_mainButton->setEnabled(m_actions.stop->isEnabled());
        // Takes back the accent colours that the convert state below sets; otherwise the stop
        // button would keep them.
        m_mainButton->setPalette(palette());
        return;
    }
    m_mainButton->setText(m_actions.convert->text());
    m_mainButton->setIcon(m_actions.convert->icon());
    // While stopping, the batch may no longer count as converting, so the button is back to its
    // convert form and the tooltip tells why it has to wait.
    m_mainButton->setToolTip(m_model.isStopping() ? tr("Waiting for the stopped conversions to end")
                                                  : tr("Convert the files (%1)").arg(keys(m_actions.convert)));
    m_mainButton->setEnabled(m_actions.convert->isEnabled());
    // The prominent look: the accent colour behind the label, while the button can be
    // pressed; disabled it keeps the style's own look, so it reads as disabled.
    QPalette prominent = palette();
    // The disabled group is left out on purpose of the look described above: its colours stay
    // those of the bar's palette.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        prominent.setColor(group, QPalette::Button, palette().color(group, QPalette::Highlight));
        prominent.setColor(group, QPalette::ButtonText, palette().color(group, QPalette::HighlightedText));
    }
    m_mainButton->setPalette(prominent);
}

// Asks the model at the moment of the click and not the button's text, and goes through the same
// actions as the window's other commands.
void ConversionBar::convertOrStop()
{
    (m_model.isConverting() ? m_actions.stop : m_actions.convert)->trigger();
}
