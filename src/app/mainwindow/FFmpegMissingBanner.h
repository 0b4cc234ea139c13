#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class AppPanels;
class QLabel;
class QPushButton;

// The strip at the top of the window while ffmpeg cannot be found: how to install it, a button
// that copies the install command, one to choose the tools' folder and one to look again
// (the Return key presses it).
class FFmpegMissingBanner : public QWidget
{
    Q_OBJECT
public:
    // `installCommand` is the distribution's own command; without one the hint stays general.
    FFmpegMissingBanner(AppModel &model, AppPanels &panels, std::optional<QString> installCommand,
                        QWidget *parent = nullptr);

    QLabel *hint() const { return m_hint; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *tryAgainButton() const { return m_tryAgain; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The window coming to the front while the banner shows looks again: the person may have
    // just installed ffmpeg in a terminal.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppModel &m_model;
    QLabel *m_hint;
    QPushButton *m_copy;
    QPushButton *m_choose;
    QPushButton *m_tryAgain;
};
