/*
 * Turns the write signals of Preferences into a strip that is shown or hidden. writeFailed leads
 * to report(), which fills the label and shows the strip; writeRecovered leads to recover(), which
 * hides it and clears m_told. The Dismiss button only hides the widget, so m_told stays set and
 * further failures are passed over until a write succeeds.
 */
#include "SettingsErrorBanner.h"

#include "ElidedLabel.h"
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
    setAccessibleName(tr("Settings not saved"));
    // The path is cut in the middle when the window is narrow; the tooltip has it all.
    m_message = new ElidedLabel(Qt::ElideMiddle, this);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(m_message, 1);
    auto *note = new QLabel(tr("Your choices still apply until Pelorin quits."), this);
    QPalette muted = note->palette();
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    note->setPalette(muted);
    layout->addWidget(note);
    m_dismiss = new QPushButton(tr("Dismiss"), this);
    m_dismiss->setAccessibleName(tr("Dismiss the settings notice"));
    layout->addWidget(m_dismiss);

    connect(m_dismiss, &QPushButton::clicked, this, &QWidget::hide);
    connect(&preferences, &Preferences::writeFailed, this, &SettingsErrorBanner::report);
    connect(&preferences, &Preferences::writeRecovered, this, &SettingsErrorBanner::recover);
    // Hidden before the stored error is looked at: report() shows the strip, and hiding it
    // afterwards would lose that notice.
    setVisible(false);
    // A failure before the window existed is told as well.
    if (preferences.writeError())
        report(*preferences.writeError());
}

void SettingsErrorBanner::report(const SettingsError &error)
{
    // The flag decides, not visibility, because a dismissed strip is hidden too and must stay so.
    if (m_told)
        return;
    m_told = true;
    m_message->setFullText(error.errorDescription());
    m_message->setToolTip(error.errorDescription());
    // Assistive technology gets the whole text here, even while the label is cut.
    setAccessibleDescription(error.errorDescription());
    setVisible(true);
}

QString SettingsErrorBanner::message() const
{
    return m_message->fullText();
}

void SettingsErrorBanner::recover()
{
    // Clearing the flag lets the next writeFailed through report() again.
    m_told = false;
    setVisible(false);
}

void SettingsErrorBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), WarningSymbol::bannerTint());
    // The line under the strip, as the dividers between the window's parts draw it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Mid));
}
