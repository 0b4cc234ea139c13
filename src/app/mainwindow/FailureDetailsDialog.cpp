/*
 * Wraps a report that arrives as finished text in a dialog. The constructor does all the work, and
 * the text box is the one place the report is kept, so Copy reads it back from there.
 */
#include "FailureDetailsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FailureDetailsDialog::FailureDetailsDialog(const QString &fileName, const QString &report, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Why %1 Failed").arg(fileName));
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // Set after setReadOnly, which resets these flags itself; the other way round, selecting by
    // keyboard would be lost.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setPlainText(report);
    m_text->setAccessibleName(tr("Failure details"));
    layout->addWidget(m_text);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // An action button triggers neither accepted nor rejected, so the dialog stays open after
    // copying.
    m_copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    m_copy->setAccessibleDescription(tr("Copies the details to the clipboard"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_text->toPlainText()); });
    resize(640, 420);
}
