/*
 * Builds a dialog with a wrapped message, a read-only list and a Close button, and opens it
 * without waiting for it to close.
 */
#include "NoticeList.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QDialog *NoticeList::open(QWidget *window) const
{
    auto *dialog = new QDialog(window);
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    auto *shownMessage = new QLabel(message, dialog);
    shownMessage->setWordWrap(true);
    layout->addWidget(shownMessage);
    auto *shownList = new QPlainTextEdit(text, dialog);
    shownList->setObjectName(objectName);
    shownList->setReadOnly(true);
    shownList->setLineWrapMode(QPlainTextEdit::NoWrap);
    shownList->setAccessibleName(accessibleName);
    layout->addWidget(shownList, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close has the reject role, so the button box reports it through rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(640, 320);
    // Blocks only the parent window and returns at once; the pointer is valid until the dialog
    // closes and deletes itself.
    dialog->open();
    return dialog;
}
