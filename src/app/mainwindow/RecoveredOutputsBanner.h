#pragma once

#include <QStringList>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;

// The strip at the top of the window when this start finished files a run that was killed had
// converted and checked, but not yet given their names: "2 files converted before Pelorin
// stopped were finished.", with the list to look at and "Dismiss". Told once, at the start.
class RecoveredOutputsBanner : public QWidget
{
    Q_OBJECT
public:
    // `outputs`: where the finished files are now; none hides the banner for good.
    explicit RecoveredOutputsBanner(const QStringList &outputs, QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *showListButton() const { return m_showList; }
    QPushButton *dismissButton() const { return m_dismiss; }
    // The finished files, one path a line.
    QString listText() const;
    QDialog *showList();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_outputs;
    QLabel *m_message;
    QPushButton *m_showList;
    QPushButton *m_dismiss;
};
