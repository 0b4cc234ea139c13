#pragma once

#include "FrameCoalescer.h"

#include <QWidget>

#include <memory>

class AppModel;
class BatchSummary;
class QAction;
class AppPanels;
class ElidedLinkButton;
class FileRevealer;
class Preferences;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The strip at the bottom of the window: format, quality and the options that fit the format on
// the first row; the destination (or the batch's progress) and Convert or Stop on the second.
// Every control writes straight into the preferences, so a choice is saved as it is made.
class ConversionBar : public QWidget
{
    Q_OBJECT
public:
    // The window's commands the bar's buttons stand for; the window decides when they run.
    struct Actions
    {
        QAction *convert = nullptr;
        QAction *stop = nullptr;
        QAction *pause = nullptr;
        QAction *showFailed = nullptr;
    };

    ConversionBar(AppModel &model, AppPanels &panels, std::shared_ptr<FileRevealer> revealer, BatchSummary &summary,
                  Actions actions, QWidget *parent = nullptr);

    // Brings the batch figures up to date now instead of at the end of the frame.
    void refreshBatchNow();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFirstRow();
    void buildSecondRow();
    void refreshFormat();
    void refreshOptions();
    void refreshDestination();
    void refreshBatch();
    void layOut();
    void chooseDestination(int index);
    void refreshButtons();
    void refreshSummary();
    void convertOrStop();

    AppModel &m_model;
    AppPanels &m_panels;
    Preferences &m_preferences;
    std::shared_ptr<FileRevealer> m_revealer;
    Actions m_actions;
    FrameCoalescer m_batchFrame;

    BatchSummary &m_summary;
    QWidget *m_summaryRow = nullptr;
    QLabel *m_summaryLabel = nullptr;
    ElidedLinkButton *m_showFailed = nullptr;
    QWidget *m_firstRow = nullptr;
    QWidget *m_mainPickers = nullptr;
    QWidget *m_optionPickers = nullptr;
    QComboBox *m_format = nullptr;
    QComboBox *m_preset = nullptr;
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
    QPushButton *m_pauseButton = nullptr;
};
