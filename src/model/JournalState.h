#pragma once

#include "model/FileIdentity.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class QIODevice;

// What a part-file journal says, its lines replayed: the part files in flight, the output each
// finished one was about to become (and the placeholder claiming that name), and the folders the
// run made for its outputs. One JSON array a line:
//   ["+", part]                          a part file is being written
//   ["-", part]                          it is gone (renamed or deleted), with what was said of it
//   ["complete", part, output, identity] it is finished and checked, and about to take `output`
//   ["placeholder", part, identity]      an empty file claims `output` for it (written before the
//                                        create with the time it will get, again after with its node)
//   ["folder", path, identity]           the run made this folder
//   ["folder done", path]                the folder is the run's no longer (it holds outputs, or went)
// A reader that knows only "+" and "-" takes the rest for lines it cannot read and skips them.
struct JournalState
{
    struct Commit
    {
        QString output;
        FileIdentity part;
        std::optional<FileIdentity> placeholder;
    };
    struct Part
    {
        std::optional<Commit> commit;
    };

    QHash<QString, Part> parts;
    QHash<QString, FileIdentity> folders;

    bool isEmpty() const { return parts.isEmpty() && folders.isEmpty(); }

    // The events replayed; a line cut short by a crash, or one not understood, is skipped.
    static JournalState read(QIODevice &journal);
    void apply(const QByteArray &line);
    // The whole state as the lines that make it.
    QByteArray lines() const;

    static QByteArray added(const QString &part);
    static QByteArray removed(const QString &part);
    static QByteArray complete(const QString &part, const QString &output, const FileIdentity &identity);
    static QByteArray placeholder(const QString &part, const FileIdentity &identity);
    static QByteArray folder(const QString &path, const FileIdentity &identity);
    static QByteArray folderDone(const QString &path);
};
