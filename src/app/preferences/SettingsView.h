#pragma once

#include "UpdateSource.h"
#include "settings/ConversionSettings.h"
#include "update/UpdatePhase.h"

#include <QWidget>

#include <optional>

class AppModel;
class AppPanels;
class NamePatternPicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class Updater;

// The preferences window: a non-modal window, 500 wide, as tall as its content, with the
// "Conversion", "Output names", "Updates" and "ffmpeg" sections. Every control writes straight into the
// preferences store and follows it; nothing waits for a confirmation. The update status and
// buttons follow the updater's phase, so a check started elsewhere shows here too.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fixedWidth = 500;

    // `updater` may be null: this build then cannot update itself. `panels` null: the desktop's
    // dialogs over this window. Model, updater and panels must outlive the window. Where the
    // package manager updates this copy, the Updates section shows the version and says so.
    SettingsView(AppModel &model, Updater *updater, QWidget *parent = nullptr, AppPanels *panels = nullptr,
                 UpdateSource updateSource = UpdateSource::application);

    // The output names section, whose example the shell makes from the window's selection.
    NamePatternPicker *namePatternPicker() const { return m_names; }

    // What the located ffmpeg offers for video, under the hardware acceleration toggle.
    static QString hardwareCaption(const HardwareEncoders &encoders);
    // "Version 1.2 (build 34)".
    static QString versionLine(const QString &version, qint64 build);
    // The line under the version: why this copy cannot update itself when it cannot, else
    // where the updater stands.
    static QString updateStatus(const std::optional<QString> &cannotUpdate, const UpdatePhase &phase);

    // "Not found" shows in this colour.
    static QColor missingColor();

protected:
    // Whether this copy can update itself is not announced, so it is looked at again each time
    // the window comes up.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *conversionSection();
    QWidget *updatesSection();
    QWidget *ffmpegSection();
    QLabel *caption(const QString &text);
    void refreshTools();
    void refreshPreferences();
    void refreshUpdate();
    void fitHeight();

    AppModel &m_model;
    AppPanels *m_panels;
    Updater *m_updater;
    UpdateSource m_updateSource;
    NamePatternPicker *m_names = nullptr;
    QSpinBox *m_concurrency = nullptr;
    QCheckBox *m_hardware = nullptr;
    QLabel *m_hardwareCaption = nullptr;
    QCheckBox *m_keepSubfolders = nullptr;
    QCheckBox *m_sound = nullptr;
    QCheckBox *m_keepDates = nullptr;
    QCheckBox *m_skipExisting = nullptr;
    QCheckBox *m_companions = nullptr;
    QComboBox *m_cueEncoding = nullptr;
    QCheckBox *m_replayGain = nullptr;
    QCheckBox *m_albumGain = nullptr; // album values too; only with ReplayGain on
    QCheckBox *m_installAutomatically = nullptr;
    QLabel *m_installAutomaticallyCaption = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_updateStatus = nullptr;
    QPushButton *m_checkNow = nullptr;
    QPushButton *m_restartNow = nullptr;
    QLabel *m_location = nullptr;
    QLabel *m_ffmpegVersion = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_automaticDetection = nullptr;
    QPushButton *m_searchAgain = nullptr;
};
