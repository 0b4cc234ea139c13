#pragma once

#include "FrameCoalescer.h"

#include <QWidget>

#include <memory>

class AppModel;
class AppPanels;
class ElidedLinkButton;
class FileRevealer;
class Preferences;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QStackedWidget;

// The strip at the bottom of the window: format, quality and the options that fit the format on
// the first row; the destination (or the batch's progress) and Convert or Stop on the second.
// Every control writes straight into the preferences, so a choice is saved as it is made.
class ConversionBar : public QWidget
{
    Q_OBJECT
public:
    ConversionBar(AppModel &model, AppPanels &panels, std::shared_ptr<FileRevealer> revealer,
                  QWidget *parent = nullptr);

    QWidget *firstRow() const { return m_firstRow; }
    QComboBox *formatPicker() const { return m_format; }
    QComboBox *presetPicker() const { return m_preset; }
    QComboBox *sampleRatePicker() const { return m_sampleRate; }
    QComboBox *channelsPicker() const { return m_channels; }
    QComboBox *resolutionPicker() const { return m_resolution; }
    QComboBox *destinationPicker() const { return m_destination; }
    ElidedLinkButton *folderButton() const { return m_folderButton; }
    QPushButton *changeFolderButton() const { return m_changeFolder; }
    QWidget *destinationGroup() const { return m_destinationGroup; }
    QWidget *progressGroup() const { return m_progressGroup; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QPushButton *mainButton() const { return m_mainButton; }

    // Brings the batch figures up to date now instead of at the end of the frame.
    void refreshBatchNow();

private:
    void buildFirstRow();
    void buildSecondRow();
    void refreshFormat();
    void refreshOptions();
    void refreshDestination();
    void refreshBatch();
    void chooseDestination(int index);
    void convertOrStop();

    AppModel &m_model;
    AppPanels &m_panels;
    Preferences &m_preferences;
    std::shared_ptr<FileRevealer> m_revealer;
    FrameCoalescer m_batchFrame;

    QWidget *m_firstRow = nullptr;
    QComboBox *m_format = nullptr;
    QComboBox *m_preset = nullptr;
    QWidget *m_sampleRateBox = nullptr;
    QComboBox *m_sampleRate = nullptr;
    QComboBox *m_channels = nullptr;
    QComboBox *m_resolution = nullptr;
    QStackedWidget *m_statusStack = nullptr;
    QWidget *m_destinationGroup = nullptr;
    QComboBox *m_destination = nullptr;
    ElidedLinkButton *m_folderButton = nullptr;
    QPushButton *m_changeFolder = nullptr;
    QWidget *m_progressGroup = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_mainButton = nullptr;
};
