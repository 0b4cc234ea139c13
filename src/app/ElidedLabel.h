#pragma once

#include <QLabel>

// One line of plain text that may shrink below its text: what does not fit is cut with "…",
// at the end or in the middle, and the whole text is the label's accessible name.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFitted();

    Qt::TextElideMode m_mode;
    QString m_fullText;
};
