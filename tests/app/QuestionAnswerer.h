#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers the next modal question the application puts up, as the person would: `answer` gets
// the box while it is up (to read it, press a key or click a button). The question is looked
// for on every pass of the event loop until it comes; `asked` counts the questions answered.
class QuestionAnswerer
{
public:
    QuestionAnswerer()
    {
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { look(); });
    }

    int asked = 0;
    QString text;
    QString defaultButton;

    void answerNext(std::function<void(QMessageBox &)> answer)
    {
        m_answer = std::move(answer);
        m_poll.start();
    }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_poll.stop();
        ++asked;
        text = box->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        m_answer(*box);
    }

    QTimer m_poll;
    std::function<void(QMessageBox &)> m_answer;
};

// Presses the button of `box` titled `text`.
inline void clickButton(QMessageBox &box, const QString &text)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == text)
            return button->click();
    }
    box.reject();
}
