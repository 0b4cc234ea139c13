/*
 * Draws a tinted notice with an install hint and buttons, and has the model look for ffmpeg again
 * on a click, a key press or the window's activation. The constructor wires up the buttons and
 * keys; showing the banner then puts an event filter on the top-level window, which is how
 * activation is noticed. Each of these ends in AppModel::refreshTools(), and nothing here hides
 * the banner afterwards.
 */
#include "FFmpegMissingBanner.h"

#include "AppPanels.h"
#include "WarningSymbol.h"
#include "model/AppModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

FFmpegMissingBanner::FFmpegMissingBanner(AppModel &model, AppPanels &panels, std::optional<QString> installCommand,
                                         QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(new WarningSymbol(24, this));
    // Screen readers hear the notice as one piece: what is wrong and what to do.
    setAccessibleName(tr("ffmpeg not found"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(tr("ffmpeg not found"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    m_hint = new QLabel(installCommand ? tr("Install it from a terminal: %1").arg(*installCommand)
                                       : tr("Install ffmpeg with your distribution's package manager."),
                        this);
    m_hint->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Plain text keeps Qt from guessing that a hint containing characters such as < is markup.
    m_hint->setTextFormat(Qt::PlainText);
    setAccessibleDescription(m_hint->text());
    texts->addWidget(m_hint);
    layout->addLayout(texts);
    layout->addStretch(1);

    m_copy = new QPushButton(tr("Copy Command"), this);
    // An explicit hide outlasts the parent being shown, so without a command the button stays
    // hidden.
    m_copy->setVisible(installCommand.has_value());
    layout->addWidget(m_copy);
    m_choose = new QPushButton(tr("Choose…"), this);
    m_choose->setAccessibleName(tr("Choose the folder that holds ffmpeg"));
    layout->addWidget(m_choose);
    m_tryAgain = new QPushButton(tr("Try Again"), this);
    m_tryAgain->setAccessibleName(tr("Look for ffmpeg again"));
    m_tryAgain->setDefault(true);
    layout->addWidget(m_tryAgain);

    connect(m_copy, &QPushButton::clicked, this, [this, command = installCommand.value_or(QString())] {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(command);
        // Said on the button for a moment, so the click is seen to have done something.
        const QString label = tr("Copy Command");
        m_copy->setText(tr("Copied"));
        // The button is the timer's context object, so the call is dropped if the button is
        // destroyed within the two seconds.
        QTimer::singleShot(2000, m_copy, [this, label] { m_copy->setText(label); });
    });
    connect(m_choose, &QPushButton::clicked, &panels, &AppPanels::chooseFFmpegLocation);
    connect(m_tryAgain, &QPushButton::clicked, &model, &AppModel::refreshTools);
    // The default button of the window while the banner shows (a shortcut only acts while visible).
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are separate keys to Qt, so each gets its own shortcut.
        // Both go through click(), which shares the connection above and does nothing while the
        // button is disabled.
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_tryAgain, &QPushButton::click);
    }
}

void FFmpegMissingBanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is looked up at show time because the banner may have been placed in another one
    // since construction. Installing the same filter again moves it instead of adding a second, so
    // repeated shows don't multiply the calls.
    window()->installEventFilter(this);
}

bool FFmpegMissingBanner::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the window's other events too, so it picks out activation, and it leaves the
    // model alone once that has its tools. The base class's result is returned so that the window
    // still handles the event itself.
    if (watched == window() && event->type() == QEvent::WindowActivate && isVisible() && !m_model.tools())
        m_model.refreshTools();
    return QWidget::eventFilter(watched, event);
}

void FFmpegMissingBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), WarningSymbol::bannerTint());
}
