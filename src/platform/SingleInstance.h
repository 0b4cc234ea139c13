#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Keeps one running copy of the application per user session. The first launch claims the
// session-wide name and then hears about later launches; a later launch hands its files to the
// first one and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr)
        : QObject(parent)
    {}

    // Makes this process the one that serves the session. False when another process already
    // does (or when the name could not be claimed at all).
    virtual bool claim() = 0;
    // From a later launch: asks the serving process to add `files`, or only to come to the
    // front when there are none, handing over the token the desktop gave this launch to bring a
    // window forward (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11) when it has one.
    // False when no serving process answered.
    virtual bool forward(const QList<QUrl> &files) = 0;

Q_SIGNALS:
    // The token another launch was started with, just before its activation or open request:
    // Wayland lets a window come to the front only with such a token.
    void activationTokenReceived(const QString &token);
    // Another launch asked the serving process to come to the front.
    void activationRequested();
    // Another launch asked the serving process to add these files, in this order.
    void openRequested(const QList<QUrl> &files);
    // Another launch was also given these addresses of other machines (sftp://…), just before its
    // open or activation request: nothing here to read, but its user hears of them in the window.
    void addressesGiven(const QList<QUrl> &addresses);
};
