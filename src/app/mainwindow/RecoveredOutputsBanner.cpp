/*
 * Shows a one-line notice that files from an interrupted run were finished, with buttons to list
 * them or dismiss it. The message and tooltip are made once in the constructor from the given
 * paths, and the list window reuses the same message and text.
 */
#include "RecoveredOutputsBanner.h"

#include "NoticeList.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

RecoveredOutputsBanner::RecoveredOutputsBanner(const QStringList &outputs, QWidget *parent)
    : QWidget(parent)
    , m_outputs(outputs)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    m_message = new QLabel(
        tr("%n files converted before Pelorin stopped were finished.", nullptr, int(m_outputs.size())), this);
    m_message->setWordWrap(true);
    m_message->setAccessibleName(m_message->text());
    m_message->setToolTip(listText());
    layout->addWidget(m_message, 1);
    m_showList = new QPushButton(tr("Show List\u2026"), this);
    m_showList->setAccessibleDescription(tr("Lists the finished files and where they are"));
    layout->addWidget(m_showList);
    m_dismiss = new QPushButton(tr("Dismiss"), this);
    m_dismiss->setAccessibleName(tr("Dismiss the finished files notice"));
    layout->addWidget(m_dismiss);
    setAccessibleName(tr("Files finished after an interruption"));

    connect(m_showList, &QPushButton::clicked, this, &RecoveredOutputsBanner::showList);
    // Dismissing only hides the widget; the list of outputs is left as it is.
    connect(m_dismiss, &QPushButton::clicked, this, &QWidget::hide);
    // With no outputs the banner starts hidden, so the window can add it to its layout in every
    // case.
    setVisible(!m_outputs.isEmpty());
}

// One path a line, without a line break after the last; on Windows the slashes become backslashes.
QString RecoveredOutputsBanner::listText() const
{
    QStringList lines;
    for (const QString &output : m_outputs)
        lines << QDir::toNativeSeparators(output);
    return lines.join(QLatin1Char('\n'));
}

QDialog *RecoveredOutputsBanner::showList()
{
    const NoticeList list{tr("Finished Files"), m_message->text(), listText(), QStringLiteral("finishedList"),
                          tr("Finished files")};
    return list.open(window());
}

void RecoveredOutputsBanner::paintEvent(QPaintEvent *)
{
    // A plain notice: the files are whole, nothing is wrong with them.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(104));
    // The bottom row of pixels serves as the dividing line, painted over the slightly darkened
    // background.
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Mid));
}
