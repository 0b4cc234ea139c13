#pragma once

#include <QCoreApplication>
#include <QString>

// Why an output file could not be given its place: its folder, or its final name.
class OutputFileError
{
public:
    enum Kind : quint8 {
        folderNotCreated, // the output folder could not be made; carries the system's description
        nameTaken, // something that is not ours already has the final name
        moveFailed, // the finished file could not take its final name; carries the system's description
    };

    static OutputFileError folderFailure(const QString &message) { return OutputFileError(folderNotCreated, message); }
    static OutputFileError nameTakenByAnother() { return OutputFileError(nameTaken, {}); }
    static OutputFileError moveFailure(const QString &message) { return OutputFileError(moveFailed, message); }

    Kind kind() const { return m_kind; }
    bool is(Kind kind) const { return m_kind == kind; }
    const QString &message() const { return m_message; }

    QString errorDescription() const
    {
        if (!m_message.isEmpty())
            return m_message;
        switch (m_kind) {
        case folderNotCreated:
            return QCoreApplication::translate("OutputFileError", "The output folder could not be created");
        case nameTaken:
            return QCoreApplication::translate("OutputFileError", "A file with the output's name already exists");
        case moveFailed:
            return QCoreApplication::translate("OutputFileError", "The converted file could not be given its name");
        }
        return {};
    }

    friend bool operator==(const OutputFileError &, const OutputFileError &) = default;

private:
    OutputFileError(Kind kind, const QString &message)
        : m_kind(kind)
        , m_message(message)
    {}

    Kind m_kind;
    QString m_message;
};
