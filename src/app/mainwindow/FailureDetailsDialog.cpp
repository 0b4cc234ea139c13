/*
 * Turns a failed item into plain text and shows that text in a read-only window. The static
 * report() builds the text from the item, quoting the command for a shell; the constructor takes
 * only finished strings, so the dialog keeps no link to the item and doesn't follow later changes
 * to it.
 */
#include "FailureDetailsDialog.h"

#include "model/ConversionItem.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The command as a shell would take it back: arguments with anything beyond the safe characters
// go in single quotes.
QString shellQuoted(const QStringList &command)
{
    // The + needs at least one character, so an empty argument fails the match and is written as
    // '', which keeps its place in the command.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    QStringList words;
    for (const QString &word : command) {
        // A single quote can't appear inside single quotes, so each one closes the quoting, adds
        // an escaped quote and opens it again: -i stays bare, my clip.mov becomes 'my clip.mov'
        // and it's.mov becomes 'it'\''s.mov'. The word is copied first because replace() changes
        // its string in place.
        if (plain.match(word).hasMatch())
            words << word;
        else
            words << QLatin1Char('\'') + QString(word).replace(QLatin1Char('\''), QStringLiteral("'\\''"))
                    + QLatin1Char('\'');
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

FailureDetailsDialog::FailureDetailsDialog(const QString &fileName, const QString &report, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Why %1 Failed").arg(fileName));
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // Set after setReadOnly(), which resets these flags itself.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setPlainText(report);
    m_text->setAccessibleName(tr("Failure details"));
    layout->addWidget(m_text);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role neither accepts nor rejects, so the dialog stays open after copying.
    m_copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    m_copy->setAccessibleDescription(tr("Copies the details to the clipboard"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_text->toPlainText()); });
    resize(640, 420);
}

QString FailureDetailsDialog::report(const ConversionItem &item)
{
    // The path and the message are there for any item; the command and the output follow only when
    // they were recorded, each after a blank line under its own heading.
    QString report = item.url().toLocalFile() + QStringLiteral("\n\n") + item.status().message();
    const FailureDetails *details = item.failureDetails();
    if (!details)
        return report;
    if (!details->command.isEmpty())
        report += QStringLiteral("\n\n") + tr("Command:") + QLatin1Char('\n') + shellQuoted(details->command);
    if (!details->output.isEmpty())
        report += QStringLiteral("\n\n") + tr("Last lines from ffmpeg:") + QLatin1Char('\n') + details->output;
    return report;
}
