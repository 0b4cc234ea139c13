#pragma once

#include <QWidget>

class QPushButton;

// What the file list area shows while the list is empty: an invitation to drop files, and a
// button that opens the add panel.
class DropPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit DropPlaceholder(QWidget *parent = nullptr);

    QPushButton *chooseButton() const { return m_choose; }

Q_SIGNALS:
    void choose();

private:
    QPushButton *m_choose;
};
