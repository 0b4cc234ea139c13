#include "SettingsErrorBanner.h"

#include "WarningSymbol.h"
#include "settings/Preferences.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

SettingsErrorBanner::SettingsErrorBanner(Preferences &preferences, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    layout->addWidget(new WarningSymbol(20, this));
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // One line, the path cut in the middle when the window is narrow; the tooltip has it all.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_message, 1);
    auto *note = new QLabel(tr("Your choices still apply until Pelorin quits."), this);
    QPalette muted = note->palette();
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    note->setPalette(muted);
    layout->addWidget(note);
    m_dismiss = new QPushButton(tr("Dismiss"), this);
    layout->addWidget(m_dismiss);

    connect(m_dismiss, &QPushButton::clicked, this, &QWidget::hide);
    connect(&preferences, &Preferences::writeFailed, this, &SettingsErrorBanner::report);
    connect(&preferences, &Preferences::writeRecovered, this, &SettingsErrorBanner::recover);
    setVisible(false);
    // A failure before the window existed is told as well.
    if (preferences.writeError())
        report(*preferences.writeError());
}

void SettingsErrorBanner::report(const SettingsError &error)
{
    if (m_told)
        return;
    m_told = true;
    m_fullMessage = error.errorDescription();
    m_message->setToolTip(m_fullMessage);
    m_message->setAccessibleName(m_fullMessage);
    setVisible(true);
    showMessage();
}

void SettingsErrorBanner::recover()
{
    m_told = false;
    setVisible(false);
}

void SettingsErrorBanner::showMessage()
{
    m_message->setText(
        m_message->fontMetrics().elidedText(m_fullMessage, Qt::ElideMiddle, std::max(0, m_message->width())));
}

void SettingsErrorBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showMessage();
}

void SettingsErrorBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor tint = WarningSymbol::bannerYellow();
    tint.setAlphaF(0.12);
    painter.fillRect(rect(), tint);
    // The line under the strip, as the dividers between the window's parts draw it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Mid));
}
