/*
 * Keeps the full text apart from the shown one and cuts it afresh on every text change and resize,
 * so widening brings letters back.
 */
#include "ElidedLabel.h"

#include <algorithm>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget *parent)
    : QLabel(parent)
    , m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    // Ignored lets the layout go below the text's width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    setAccessibleName(text);
    showFitted();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitted();
}

void ElidedLabel::showFitted()
{
    setText(fontMetrics().elidedText(m_fullText, m_mode, std::max(0, width())));
}
