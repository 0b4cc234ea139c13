/*
 * Builds a centred column of symbol, title, hint and button once in the constructor, and passes
 * the button's click on as `choose()`. What happens then is up to whoever is connected to that
 * signal.
 */
#include "DropPlaceholder.h"

#include "AppIcons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DropPlaceholder::DropPlaceholder(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(14);
    // This stretch and the one after the button share the spare height, which keeps the column in
    // the middle.
    layout->addStretch();

    auto *symbol = new QLabel(this);
    QColor tertiary = symbol->palette().color(QPalette::WindowText);
    tertiary.setAlphaF(0.3);
    // Drawn once, with the text colour and pixel ratio of this moment.
    symbol->setPixmap(AppIcons::tinted(AppIcons::dropFiles(), 54, devicePixelRatioF(), tertiary));
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol);

    auto *title = new QLabel(tr("Drop audio and video files or folders here"), this);
    QFont titleFont = title->font();
    // Relative to the user's font: 10 points become 12.5.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);

    auto *hint = new QLabel(tr("Subfolders are included."), this);
    QPalette hintPalette = hint->palette();
    QColor secondary = hintPalette.color(QPalette::WindowText);
    secondary.setAlphaF(0.6);
    hintPalette.setColor(QPalette::WindowText, secondary);
    hint->setPalette(hintPalette);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);

    layout->addSpacing(4);
    m_choose = new QPushButton(tr("Choose Files…"), this);
    // Added to the natural size, so longer translations still fit.
    m_choose->setMinimumHeight(m_choose->sizeHint().height() + 6);
    m_choose->setMinimumWidth(m_choose->sizeHint().width() + 24);
    layout->addWidget(m_choose, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(m_choose, &QPushButton::clicked, this, &DropPlaceholder::choose);
}
